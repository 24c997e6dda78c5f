#include "cli/BefehleSepa.h"

#include "cli/Sitzung.h"
#include "core/U_Mitglied.h"
#include "payments/SEPADirectDebit.h"
#include "payments/U_SEPA.h"
#include "payments/U_SEPAPruefung.h"
#include "base/U_Allgemein.h"
#include "base/U_Datum.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>

namespace {

QCommandLineOption Option(const char* name, const char* text, const char* wert = nullptr) {
  return wert ? QCommandLineOption(QString::fromLatin1(name), QString::fromUtf8(text), QString::fromLatin1(wert))
              : QCommandLineOption(QString::fromLatin1(name), QString::fromUtf8(text));
}

void ZeigeErgebnis(QTextStream& aus, const TSepa& sepa, const TBuchungslistenErgebnis& ergebnis) {
  aus << QStringLiteral("Buchungsliste: ") << sepa.Dateiname() << "\n"
      << QStringLiteral("Buchungen: ") << ergebnis.Buchungen << "\n"
      << QStringLiteral("Gesamtbetrag: ") << EuroText(sepa.Gesamtbetrag()) << "\n";
  if (!ergebnis.Fehlerliste.isEmpty()) {
    aus << QStringLiteral("\nFehler und Hinweise beim Einziehen von Mitgliedsbeiträgen (nicht übernommene Datensätze!):\n");
    for (const QString& zeile : ergebnis.Fehlerliste) aus << "  " << zeile << "\n";
  }
  if (!ergebnis.OhneMandat.isEmpty()) {
    aus << QStringLiteral("\nMandat muss noch erteilt werden (neue Mandatsreferenz mit heutigem Datum):\n");
    for (const QString& zeile : ergebnis.OhneMandat) aus << "  " << zeile << "\n";
  }
  if (!ergebnis.Kuerzungen.isEmpty()) {
    aus << QStringLiteral("\nAuf 35 Zeichen gekürzte Kontoinhaber:\n");
    for (const QString& zeile : ergebnis.Kuerzungen) aus << "  " << zeile << "\n";
  }
}

// The common part of "sepa einzug" and "sepa sonder".
class TEinzugBefehl : public TDatenbankBefehl {
 public:
  TEinzugBefehl(const char* name, const char* beschreibung) : TDatenbankBefehl(QString::fromLatin1(name), QString::fromUtf8(beschreibung)) {
    Parser.addOption(Option("konto", "Schlüssel des Vereinskontos, dem gutgeschrieben wird.", "SCHLUESSEL"));
    Parser.addOption(Option("ziel", "Die neue Buchungsliste (wird ersetzt, falls vorhanden).", "STAPEL.rok"));
    Parser.addOption(Option("vorlage", "Vorlage des Verwendungszwecks.", "TEXT"));
    Parser.addOption(Option("beschreibung", "Interne Beschreibung der Buchungsliste.", "TEXT"));
    Parser.addOption(Option("nur-selektierte", "Nur selektierte Mitglieder."));
    Parser.addOption(Option("kontoauswahl", "Nur Zahler, deren Empfängerkonto der Schlüssel ist."));
    ErsetzenOption();
  }

 protected:
  bool SchreibtDatenbank() const override { return AendertMitglieder(); }
  virtual bool BaueEinzug(const TOLA& db, TEinzug& einzug, int& ausgang) = 0;
  virtual bool AendertMitglieder() const { return false; }

  int PruefeAufruf() override {
    if (!Parser.isSet(QStringLiteral("konto")) || !Parser.isSet(QStringLiteral("ziel")))
      return AufrufFehler(QStringLiteral("--konto und --ziel sind anzugeben."));
    return ausOK;
  }
  quint32 NoetigesRecht() const override { return Recht::Beitragseinzug; }

  int MitDatenbank(TOLA& db) override {
    // Every value is checked before the batch is begun.
    const QString konto = Parser.value(QStringLiteral("konto"));
    if (!db.Stammdaten.Vereinskonto(konto)) {
      QStringList schluessel;
      for (int i = 0; i < db.Stammdaten.Vereinskonten.Anzahl(); ++i)
        schluessel << db.Stammdaten.Vereinskonten[i].Schluessel;
      Fehler() << "Es gibt kein Vereinskonto mit dem Schlüssel \"" << konto << "\" (vorhanden: "
               << (schluessel.isEmpty() ? QStringLiteral("keines") : schluessel.join(QStringLiteral(", "))) << ").\n";
      return ausFehler;
    }
    if (!ZielIstKeineEingabe(Parser.value(QStringLiteral("ziel")), {db.Dateiname})) return ausFehler;
    TEinzug einzug;
    int ausgang = ausOK;
    if (!BaueEinzug(db, einzug, ausgang)) return ausgang;
    QString& beschreibung = einzug.Beschreibung;
    QString& vorlage = einzug.Parameter.Vorlage;
    if (!PruefeText(QStringLiteral("beschreibung"), beschreibung) || !PruefeText(QStringLiteral("vorlage"), vorlage))
      return ausFehler;
    TBuchungslistenErgebnis ergebnis;
    const auto sepa = ErstelleEinzug(db, einzug, ergebnis);
    if (!sepa) return ausFehler;  // cancelled, nobody found or the file could not be created
    if (AendertMitglieder() && db.Modifiziert && !db.Speichere()) return ausFehler;
    ZeigeErgebnis(Aus(), *sepa, ergebnis);
    return ausOK;
  }

  QString Vorlage(const QString& vorgabe) const {
    return Parser.isSet(QStringLiteral("vorlage")) ? Parser.value(QStringLiteral("vorlage")) : vorgabe;
  }
  QString Beschreibung(const QString& vorgabe) const {
    return Parser.isSet(QStringLiteral("beschreibung")) ? Parser.value(QStringLiteral("beschreibung")) : vorgabe;
  }
};

class TSepaEinzug : public TEinzugBefehl {
 public:
  TSepaEinzug() : TEinzugBefehl("sepa einzug", "Mitgliedsbeiträge einziehen: erstellt eine SEPA-Buchungsliste.") {
    Parser.addOption(Option("datum", "Rechendatum (Vorgabe: Beitragsstichtag).", "TT.MM.JJJJ"));
    Parser.addOption(Option("wiederkehrend", "Wiederkehrende Lastschriften (Vorgabe)."));
    Parser.addOption(Option("einmalig", "Einmalige Lastschriften."));
    Parser.addOption(Option("ganzes-jahr", "Ohne Teilberechnung (ganzer Jahresbeitrag)."));
    Parser.addOption(Option("vorlaeufig-setzen", "Vorläufiges Zahldatum setzen (die Datenbank wird gespeichert)."));
  }

 protected:
  bool AendertMitglieder() const override { return Parser.isSet(QStringLiteral("vorlaeufig-setzen")); }

  bool BaueEinzug(const TOLA& db, TEinzug& einzug, int& ausgang) override {
    const qint32 datum = DatumOption(QStringLiteral("datum"));
    if (datum < 0) {
      ausgang = AufrufFehler(QStringLiteral("Ungültiges Rechendatum: \"%1\".").arg(Parser.value(QStringLiteral("datum"))));
      return false;
    }
    if (Parser.isSet(QStringLiteral("wiederkehrend")) && Parser.isSet(QStringLiteral("einmalig"))) {
      ausgang = AufrufFehler(QStringLiteral("--wiederkehrend und --einmalig schließen sich aus."));
      return false;
    }
    einzug = Beitragseinzug(Parser.value(QStringLiteral("ziel")), Beschreibung(QString::fromUtf8("Mitgliedsbeiträge")),
                            Vorlage(db.Stammdaten.Verwendungszweck), Parser.value(QStringLiteral("konto")));
    einzug.Parameter.Rechendatum = datum;
    einzug.Parameter.NurSelektierte = Parser.isSet(QStringLiteral("nur-selektierte"));
    einzug.Parameter.Kontoauswahl = Parser.isSet(QStringLiteral("kontoauswahl"));
    einzug.Parameter.GanzesJahr = Parser.isSet(QStringLiteral("ganzes-jahr"));
    einzug.Parameter.VorlaeufigSetzen = Parser.isSet(QStringLiteral("vorlaeufig-setzen"));
    einzug.Sequenz = Parser.isSet(QStringLiteral("einmalig")) ? 0 : 2;
    return true;
  }
};

class TSepaSonder : public TEinzugBefehl {
 public:
  TSepaSonder() : TEinzugBefehl("sepa sonder", "Sonderbuchungsliste: fester Betrag je Person als SEPA-Buchungsliste.") {
    Parser.addOption(Option("betrag", "Betrag je Person (z. B. 5,00).", "B"));
  }

 protected:
  bool BaueEinzug(const TOLA&, TEinzug& einzug, int& ausgang) override {
    qint64 cent = 0;
    if (!Parser.isSet(QStringLiteral("betrag")) || !LiesEuroBetrag(Parser.value(QStringLiteral("betrag")), cent) ||
        cent <= 0) {
      ausgang = AufrufFehler(QStringLiteral("--betrag verlangt einen positiven Betrag wie 5,00 oder 1.000,00 (\"%1\").")
                                 .arg(Parser.value(QStringLiteral("betrag"))));
      return false;
    }
    const double betrag = double(cent) / 100.0;
    einzug = Sonderbuchung(Parser.value(QStringLiteral("ziel")), Beschreibung(QStringLiteral("Sonderbeitrag")),
                           Vorlage(QStringLiteral("Sonderbeitrag")), Parser.value(QStringLiteral("konto")),
                           static_cast<float>(betrag), Parser.isSet(QStringLiteral("kontoauswahl")),
                           Parser.isSet(QStringLiteral("nur-selektierte")));
    return true;
  }
};

QJsonObject BuchungAlsJson(int nummer, const TSepaBuchung& b) {
  return {{"Nr", nummer},
          {"Kontoinhaber", b.Kontoinhaber},
          {"IBAN", b.IBAN},
          {"Mandatsreferenz", b.Mandatsreferenz},
          {"Mandatsdatum", DatumText(static_cast<int>(std::floor(b.Mandatsdatum)), true)},
          {"Buchungsart", b.Buchungsart},
          {"Betrag", CentText(b.Cent())},
          {"Kundenreferenz", b.Kundenreferenz},
          {"Verwendungszweck", b.Verwendungszweck}};
}

class TSepaZeige : public TLeseBefehl {
 public:
  TSepaZeige() : TLeseBefehl(QStringLiteral("sepa zeige"), QStringLiteral("Zeigt eine SEPA-Buchungsliste.")) {
    Parser.addPositionalArgument(QStringLiteral("STAPEL"), QStringLiteral("Die Buchungsliste (.rok)."));
    JsonOption();
    MindestArgumente = 1;
  }

 protected:
  int Ausfuehren() override {
    MeldungenEinrichten();
    const auto sepa = TSepa::Oeffne(Parser.positionalArguments().first());
    if (!sepa) return ausFehler;
    const TSepaStammsatz s = sepa->LiesStammsatz();
    const int n = sepa->AnzahlBuchungen();
    const QString datum = DatumText(static_cast<int>(std::floor(s.Abbuchungsdatum)), true);
    const QString sequenz = s.Wiederkehrend() ? QStringLiteral("RCUR") : QStringLiteral("OOFF");
    if (Json()) {
      QJsonArray buchungen;
      for (int i = 1; i <= n; ++i) buchungen.append(BuchungAlsJson(i, sepa->LiesBuchung(i)));
      const QJsonObject gesamt{{"Kontoschluessel", s.Kontoschluessel}, {"Abbuchungsdatum", datum},
                               {"Sequenz", sequenz},                   {"Beschreibung", s.Beschreibung},
                               {"Anzahl", n},                          {"Gesamtbetrag", CentText(sepa->GesamtCent())},
                               {"Buchungen", buchungen}};
      GibJsonAus(gesamt);
      return ausOK;
    }
    Aus() << QStringLiteral("Kontoschlüssel: ") << s.Kontoschluessel << "\nAbbuchungsdatum: " << datum << "\nSequenz: " << sequenz
          << "\nBeschreibung: " << s.Beschreibung << "\nBuchungen: " << n
          << "\nGesamtbetrag: " << EuroText(sepa->Gesamtbetrag()) << "\n";
    for (int i = 1; i <= n; ++i) {
      const TSepaBuchung b = sepa->LiesBuchung(i);
      QString zweck = b.Verwendungszweck;
      Aus() << "\n" << i << ": " << b.Kontoinhaber << " | " << b.IBAN << " | " << EuroText(b.Cent() / 100.0)
            << " | " << b.Mandatsreferenz << " | " << zweck.replace(QStringLiteral("\r\n"), QStringLiteral("//"))
            << "\n";
    }
    return ausOK;
  }
};

// The commands that read a batch together with its database.
class TStapelBefehl : public TDatenbankBefehl {
 public:
  TStapelBefehl(const char* name, const char* beschreibung)
      : TDatenbankBefehl(QString::fromLatin1(name), QString::fromUtf8(beschreibung), TDateiArgument{1}) {
    Parser.addPositionalArgument(QStringLiteral("STAPEL"), QStringLiteral("Die Buchungsliste (.rok)."));
    Parser.addPositionalArgument(QStringLiteral("DATEI"), QStringLiteral("Die Datenbankdatei."));
    MindestArgumente = 2;
  }

 protected:
  virtual int MitStapel(TOLA& db, TSepa& sepa) = 0;
  quint32 NoetigesRecht() const override { return Recht::Beitragseinzug; }
  int MitDatenbank(TOLA& db) override {
    const auto sepa = TSepa::Oeffne(Parser.positionalArguments().first());
    if (!sepa) return ausFehler;
    return MitStapel(db, *sepa);
  }
};

class TSepaPruefe : public TStapelBefehl {
 public:
  TSepaPruefe() : TStapelBefehl("sepa pruefe", "Überprüft eine SEPA-Buchungsliste (Ausgang 1 bei Befunden).") {}

 protected:
  int MitStapel(TOLA& db, TSepa& sepa) override {
    const TSepaPruefung pruefung = PruefeSepaDatei(sepa, db);
    if (pruefung.Fehlerfrei()) {
      Aus() << QStringLiteral("Keine Befunde.\n");
      return ausOK;
    }
    Aus() << pruefung.Fenstertitel << "\n" << pruefung.Spalten.join(QLatin1Char('\t')) << "\n";
    for (const QString& zeile : pruefung.Zeilen()) Aus() << zeile << "\n";
    return ausFehler;
  }
};

class TSepaXml : public TStapelBefehl {
 public:
  TSepaXml() : TStapelBefehl("sepa xml", "Schreibt die pain.008-Datei einer SEPA-Buchungsliste.") {
    Parser.addOption(Option("ziel", "Die XML-Datei.", "X.xml"));
    Parser.addOption(Option("version", "38 (pain.008.001.08, Vorgabe), 30 (pain.008.001.02) oder 29 (pain.008.003.02).", "V"));
    Parser.addOption(Option("abbuchung", "Abbuchungsdatum (Vorgabe: das der Buchungsliste).", "TT.MM.JJJJ"));
    Parser.addOption(Option("ignorieren", "Die Datei trotz Befunden schreiben."));
  }

 protected:
  int MitStapel(TOLA& db, TSepa& sepa) override {
    if (!Parser.isSet(QStringLiteral("ziel"))) return AufrufFehler(QStringLiteral("--ziel ist anzugeben."));
    const int version = Parser.isSet(QStringLiteral("version")) ? Parser.value(QStringLiteral("version")).toInt() : 38;
    if (!XmlVersionZu(version)) return AufrufFehler(QStringLiteral("--version verlangt 38, 30 oder 29."));
    const qint32 abbuchung = DatumOption(QStringLiteral("abbuchung"));
    if (abbuchung < 0) return AufrufFehler(QStringLiteral("Ungültiges Abbuchungsdatum."));
    QStringList befunde;
    const bool geschrieben = sepa.ErzeugeXML(db, Parser.value(QStringLiteral("ziel")), version, abbuchung,
                                             Parser.isSet(QStringLiteral("ignorieren")), &befunde);
    if (!geschrieben) return ausFehler;
    // The payers now remember what was collected from them. The XML file
    // stands either way; a database of the old format is never overwritten.
    if (db.Modifiziert && db.Dateiname.trimmed().isEmpty()) {
      Fehler() << QStringLiteral("Hinweis: Die Datenbank im alten Format wurde nicht gespeichert; was eingezogen "
                                 "wurde (IBAN und Mandatsreferenz), merkt sie sich erst nach dem Speichern unter "
                                 "einem neuen Namen.\n");
    } else if (db.Modifiziert && !db.Speichere()) {
      Fehler() << QStringLiteral("Die XML-Datei wurde geschrieben, die Datenbank aber nicht gespeichert.\n");
      return Speicherfehler();
    }
    for (const QString& b : befunde) Fehler() << b << "\n";
    Aus() << "Geschrieben: " << Parser.value(QStringLiteral("ziel")) << " (" << XmlVersionZu(version)->Schema << ", "
          << sepa.AnzahlBuchungen() << " Lastschriften, " << CentText(sepa.GesamtCent()) << " EUR)\n";
    return ausOK;
  }
};

}  // namespace

void RegistriereSepaBefehle() {
  RegistriereBefehl<TSepaEinzug>();
  RegistriereBefehl<TSepaSonder>();
  RegistriereBefehl<TSepaZeige>();
  RegistriereBefehl<TSepaPruefe>();
  RegistriereBefehl<TSepaXml>();
}
