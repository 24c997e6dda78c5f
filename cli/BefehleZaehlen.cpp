/*
 * Implements two commands. "zaehle" turns each range option into one count job copied from a
 * common template, collects the count lines of all jobs and prints them, followed by statistics if
 * --statistik is set. "ersetze" maps --spalte onto one field of TErsetzKriterien in PruefeAufruf,
 * before any login. In MitDatenbank it then either only counts the matching members or, with --ja,
 * performs the replacement and saves the file. FKriterien is filled before the database is opened
 * and read only after it.
 */
#include "cli/BefehleZaehlen.h"

#include "cli/Sitzung.h"
#include "base/U_Zeichensatz.h"
#include "lists/U_Massenaenderung.h"
#include "lists/U_Statistik.h"
#include "lists/U_Zaehlung.h"

namespace {

// "VON..BIS"; a single value is both bounds.
void LeseBereich(const QString& wert, QString& von, QString& bis) {
  // Only the first ".." splits the text: "18..65" gives "18" and "65", "30" gives "30" twice,
  // "..5" gives "" and "5", and "1..2..3" gives "1" and "2..3"; nothing is trimmed or validated
  // here.
  const qsizetype trenner = wert.indexOf(QStringLiteral(".."));
  von = trenner < 0 ? wert : wert.left(trenner);
  bis = trenner < 0 ? wert : wert.mid(trenner + 2);
}

class TZaehle : public TDatenbankBefehl {
 public:
  TZaehle()
      : TDatenbankBefehl(QStringLiteral("zaehle"),
                         QStringLiteral("Bestandszählung: Männer, Frauen und gesamt je Alters-, Geburtsjahr- oder "
                                        "Geburtsdatumsbereich; mit --statistik auch die Durchschnitte.")) {
    Parser.addOption(QCommandLineOption(QStringLiteral("alter"),
                                        QStringLiteral("Altersbereich VON..BIS (mehrfach möglich)."),
                                        QStringLiteral("BEREICH")));
    Parser.addOption(QCommandLineOption(QStringLiteral("geburtsjahr"),
                                        QStringLiteral("Geburtsjahrbereich VON..BIS (mehrfach möglich)."),
                                        QStringLiteral("BEREICH")));
    Parser.addOption(QCommandLineOption(QStringLiteral("geburtsdatum"),
                                        QStringLiteral("Geburtsdatumsbereich TT.MM.JJJJ..TT.MM.JJJJ (mehrfach möglich)."),
                                        QStringLiteral("BEREICH")));
    Parser.addOption(QCommandLineOption(QStringLiteral("bezug"),
                                        QStringLiteral("Bezugsdatum für das Alter (Vorgabe: Beitragsstichtag)."),
                                        QStringLiteral("TT.MM.JJJJ")));
    Parser.addOption(QCommandLineOption(QStringLiteral("abteilung"),
                                        QStringLiteral("Nur Mitglieder dieser Abteilungen."), QStringLiteral("LISTE")));
    Parser.addOption(
        QCommandLineOption(QStringLiteral("nur-selektierte"), QStringLiteral("Nur selektierte Mitglieder zählen.")));
    Parser.addOption(QCommandLineOption(QStringLiteral("statistik"),
                                        QStringLiteral("Zusätzlich Durchschnittsalter und -mitgliedschaft ausgeben.")));
  }

 protected:
  int MitDatenbank(TOLA& db) override {
    // Every job starts as a copy of these defaults plus the common options, so --abteilung,
    // --bezug and --nur-selektierte apply to all ranges.
    TZaehlFelder vorlage = ZaehlVorgabe(db);
    vorlage.NurSelektierte = Parser.isSet(QStringLiteral("nur-selektierte"));
    // The reference date is passed on as the raw option text, without the date parsing that
    // "tabelle" uses.
    if (Parser.isSet(QStringLiteral("bezug"))) vorlage.Bezugsdatum = Parser.value(QStringLiteral("bezug"));
    if (Parser.isSet(QStringLiteral("abteilung"))) {
      vorlage.MitAbteilung = true;
      vorlage.Abteilung = Parser.value(QStringLiteral("abteilung"));
    }
    std::vector<TZaehlFelder> auftraege;
    // The jobs run grouped by kind (all age ranges, then birth years, then birth dates), not in
    // the order the options were given.
    for (const QString& b : Parser.values(QStringLiteral("alter"))) {
      TZaehlFelder f = vorlage;
      f.Seite = TZaehlSeite::Alter;
      LeseBereich(b, f.AltVon, f.AltBis);
      auftraege.push_back(f);
    }
    for (const QString& b : Parser.values(QStringLiteral("geburtsjahr"))) {
      TZaehlFelder f = vorlage;
      f.Seite = TZaehlSeite::Geburtsjahr;
      LeseBereich(b, f.GebVon, f.GebBis);
      auftraege.push_back(f);
    }
    for (const QString& b : Parser.values(QStringLiteral("geburtsdatum"))) {
      TZaehlFelder f = vorlage;
      f.Seite = TZaehlSeite::Geburtsdatum;
      LeseBereich(b, f.DatVon, f.DatBis);
      // Commas become dots, so "01,02,1990..31,12,1999" is read like the dotted form.
      f.DatVon.replace(u',', u'.');
      f.DatBis.replace(u',', u'.');
      auftraege.push_back(f);
    }
    // With no range option at all, a single job counts with the template itself.
    if (auftraege.empty()) auftraege.push_back(vorlage);

    QStringList zeilen;
    // The first job that fails ends the command with ausFehler before anything is printed.
    for (const TZaehlFelder& f : auftraege)
      if (!Auflisten(db, f, zeilen)) return ausFehler;
    // The copy text uses CR LF; for the terminal it is turned into plain LF.
    Aus() << ZaehlungKopiertext(zeilen).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) << "\n";
    if (Parser.isSet(QStringLiteral("statistik"))) {
      Aus() << "\n";
      // ErstelleStatistik receives only the database, so the count options such as --abteilung or
      // --nur-selektierte do not reach the statistics.
      for (const QString& zeile : StatistikStatuszeilen(ErstelleStatistik(db))) Aus() << zeile << "\n";
    }
    return ausOK;
  }
};

class TErsetze : public TDatenbankBefehl {
 public:
  TErsetze()
      : TDatenbankBefehl(QStringLiteral("ersetze"),
                         QStringLiteral("Mitgliedsdaten ersetzen: ein Feld vieler Mitglieder auf einmal ändern "
                                        "(wie \"Mehrfachänderungen\") und die Datei speichern.")) {
    Parser.addOption(QCommandLineOption(
        QStringLiteral("spalte"),
        QStringLiteral("Das Feld: Spaltennummer oder Name (strasse 41, plz 42, ort 43, land 46, abteilungen 69, "
                       "ehrung 63, beitragsschluessel 81, bezahlt 85, zahlart 86, blz 102, kontoinhaber 105, "
                       "empfaengerkonto 106, buchungsdatum 109, gruppe 141)."),
        QStringLiteral("ID")));
    Parser.addOption(QCommandLineOption(
        QStringLiteral("wert"),
        QStringLiteral("Der neue Wert; bei zahlart rechnung|lastschrift|mitfinanzierung, bei gruppe "
                       "setzen|loeschen."),
        QStringLiteral("TEXT")));
    Parser.addOption(QCommandLineOption(
        QStringLiteral("suche"),
        QStringLiteral("Nur Werte, die (in Großschrift) gleich TEXT sind; Vorgabe \"*\" (alle). Bei gruppe die "
                       "Gruppennummer."),
        QStringLiteral("TEXT")));
    Parser.addOption(QCommandLineOption(QStringLiteral("nur-selektierte"),
                                        QStringLiteral("Änderungen nur auf selektierte Mitglieder anwenden.")));
    Parser.addOption(QCommandLineOption(QStringLiteral("ja"),
                                        QStringLiteral("Die Sicherheitsfrage mit \"Ja\" beantworten (sonst wird "
                                                       "nur gezählt).")));
    ErsetzenOption();
  }

 protected:
  int PruefeAufruf() override {
    // Both options are checked here, before login, so a missing one costs no password prompt.
    if (!Parser.isSet(QStringLiteral("spalte")) || !Parser.isSet(QStringLiteral("wert")))
      return AufrufFehler(QStringLiteral("--spalte und --wert werden gebraucht."));
    FKriterien.NurSelektierte = Parser.isSet(QStringLiteral("nur-selektierte"));
    // The search text defaults to "*" and is stored uppercased with Cp1252::Gross, matching the
    // help text that compares in capitals.
    const QString suche = Parser.isSet(QStringLiteral("suche")) ? Parser.value(QStringLiteral("suche")) : QStringLiteral("*");
    QString wert = Parser.value(QStringLiteral("wert"));
    // A failed text check ends with ausFehler, not with the call-error code.
    if (!PruefeText(QStringLiteral("wert"), wert)) return ausFehler;
    // The column is trimmed and lowercased, so "PLZ" and " 42" both select the postcode field.
    const QString fehler = SetzeZeile(Parser.value(QStringLiteral("spalte")).trimmed().toLower(),
                                      Cp1252::Gross(suche), wert, FKriterien);
    return fehler.isEmpty() ? ausOK : AufrufFehler(fehler);
  }
  quint32 NoetigesRecht() const override { return Recht::Massenaenderungen; }

  int MitDatenbank(TOLA& db) override {
    // Without --ja only matching members are counted: nothing is changed or saved, and the exit
    // code is ausOK.
    if (!Parser.isSet(QStringLiteral("ja"))) {
      const int anzahl = ZaehleErsetzungen(db, FKriterien);
      Aus() << anzahl << " Mitglieder passen (nichts geändert; mit --ja ausführen).\n";
      return ausOK;
    }
    // The interaction set up while opening may have answered "Nein"; switching to erJa here makes
    // Meldung answer any later question during the replacement with "Ja".
    Interaktion.FrageAntwort = erJa;
    if (!FuehreErsetzungAus(db, FKriterien)) return ausFehler;
    // A failed save returns ausFehler; only a successful save prints the message.
    return Speichere(db, QStringLiteral("Geändert und gespeichert.\n"));
  }

 private:
  // Returns an empty string on success or the error text. A column matches a table row by its name
  // or its decimal number and switches that row on with the search text and the new value; two
  // rows also uppercase the value. Zahlart and gruppe are not in the table and are handled after
  // it with their own value rules.
  static QString SetzeZeile(const QString& spalte, const QString& suche, const QString& wert, TErsetzKriterien& k) {
    const struct {
      const char* name;
      int id;
      TErsetzZeile TErsetzKriterien::*zeile;
      bool gross;
    } zeilen[] = {
        {"strasse", 41, &TErsetzKriterien::Strasse, false},
        {"plz", 42, &TErsetzKriterien::Postleitzahl, false},
        {"ort", 43, &TErsetzKriterien::Wohnort, false},
        {"land", 46, &TErsetzKriterien::Land, false},
        {"abteilungen", 69, &TErsetzKriterien::Abteilungen, false},
        {"ehrung", 63, &TErsetzKriterien::Ehrung, false},
        {"beitragsschluessel", 81, &TErsetzKriterien::Beitragsschluessel, true},
        {"bezahlt", 85, &TErsetzKriterien::GezahltBis, false},
        {"blz", 102, &TErsetzKriterien::Bankleitzahl, false},
        {"kontoinhaber", 105, &TErsetzKriterien::Kontoinhaber, false},
        {"empfaengerkonto", 106, &TErsetzKriterien::Empfaengerkonto, true},
        {"buchungsdatum", 109, &TErsetzKriterien::Erstlastschrift, false},
    };
    for (const auto& z : zeilen) {
      // "strasse" and "41" select the same row; the first matching row wins.
      if (spalte != QLatin1String(z.name) && spalte != QString::number(z.id)) continue;
      // Sets the row to active, the search text and the value, uppercased only where the row's
      // gross flag is true.
      k.*(z.zeile) = {true, suche, z.gross ? Cp1252::Gross(wert) : wert};
      return {};
    }
    // The lowercased value w is used only by the zahlart and gruppe cases below.
    const QString w = wert.trimmed().toLower();
    if (spalte == QStringLiteral("zahlart") || spalte == QStringLiteral("86")) {
      const QStringList arten{QStringLiteral("rechnung"), QStringLiteral("lastschrift"), QStringLiteral("mitfinanzierung")};
      // The payment kind is stored as its position in the list, so "Lastschrift" gives 1, and an
      // unknown word gives -1, which is an error.
      k.Zahlart = arten.indexOf(w);
      if (k.Zahlart < 0) return QStringLiteral("zahlart: rechnung, lastschrift oder mitfinanzierung erwartet.");
      k.ZahlartAktiv = true;
      return {};
    }
    if (spalte == QStringLiteral("gruppe") || spalte == QStringLiteral("141")) {
      bool ok = false;
      // For gruppe the group number comes from --suche, so the default "*" fails toInt and is
      // reported as an error; only 1 to 32 are accepted.
      k.Gruppe = suche.toInt(&ok);
      if (!ok || k.Gruppe < 1 || k.Gruppe > 32) return QStringLiteral("gruppe: --suche mit der Gruppennummer 1..32.");
      if (w != QStringLiteral("setzen") && w != QStringLiteral("loeschen"))
        return QStringLiteral("gruppe: --wert setzen oder loeschen.");
      k.GruppeAktiv = true;
      // "setzen" sets the group, and "loeschen" clears it.
      k.GruppeSetzen = w == QStringLiteral("setzen");
      return {};
    }
    return QStringLiteral("Unbekannte Spalte \"%1\".").arg(spalte);
  }

  // Filled by PruefeAufruf through SetzeZeile and used by both branches of MitDatenbank.
  TErsetzKriterien FKriterien;
};

}  // namespace

void RegistriereZaehlBefehle() {
  RegistriereBefehl<TZaehle>();
  RegistriereBefehl<TErsetze>();
}
