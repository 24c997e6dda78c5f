/*
 * Provides three database commands on contributions: listing each member's contribution at a
 * computing date, checking the payments of all payers, and taking over provisional pay dates. The
 * first two derive from TZahlungsBefehl. Its PruefeAufruf turns the required --datum into
 * Rechendatum, which their MitDatenbank then reads together with the partial-year and selection
 * switches. Both print either tab-separated text or, with --json, one JSON object. The third
 * command saves the database only when at least one member was changed.
 */
#include "cli/BefehleBeitraege.h"

#include "cli/Sitzung.h"
#include "core/U_Zahlungen.h"
#include "base/U_Datum.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>

namespace {

// Writes the flags in uppercase hexadecimal with a 0x prefix, for example 26 becomes "0x1A".
QString Hex(quint32 flags) { return QStringLiteral("0x") + QString::number(flags, 16).toUpper(); }

// An amount in whole cents as JSON number; -1 stays -1.
double AufCent(double betrag) { return std::round(betrag * 100.0) / 100.0; }

// Any negative amount is the marker for a contribution that could not be computed and is printed
// as "-1". For example, -0.5 also becomes "-1".
QString BetragOderFehler(float betrag) { return betrag < 0 ? QStringLiteral("-1") : BetragText(betrag); }

// Options both commands share: the computing date and which members.
class TZahlungsBefehl : public TDatenbankBefehl {
 public:
  // Both subclasses get the date, partial-year and selection options plus --json from this
  // constructor, so they add no options of their own.
  TZahlungsBefehl(QString name, QString beschreibung) : TDatenbankBefehl(std::move(name), std::move(beschreibung)) {
    Parser.addOption(QCommandLineOption(QStringLiteral("datum"), QStringLiteral("Das Rechendatum."),
                                        QStringLiteral("TT.MM.JJJJ")));
    Parser.addOption(QCommandLineOption(QStringLiteral("ohne-teilberechnung"),
                                        QStringLiteral("Immer den vollen Jahresbeitrag rechnen.")));
    Parser.addOption(
        QCommandLineOption(QStringLiteral("nur-selektierte"), QStringLiteral("Nur selektierte Mitglieder.")));
    JsonOption();
  }

 protected:
  // The computing date is required.
  int PruefeAufruf() override {
    // The value is empty when --datum is missing, so one IstDatum check covers both cases and only
    // the message differs.
    const QString text = Parser.value(QStringLiteral("datum"));
    if (!IstDatum(text))
      return AufrufFehler(text.isEmpty() ? QStringLiteral("Das Rechendatum fehlt (--datum TT.MM.JJJJ).")
                                         : QStringLiteral("Ungültiges Rechendatum: \"%1\".").arg(text));
    Rechendatum = TextZuDatum(text);
    return ausOK;
  }
  bool OhneTeilberechnung() const { return Parser.isSet(QStringLiteral("ohne-teilberechnung")); }
  bool NurSelektierte() const { return Parser.isSet(QStringLiteral("nur-selektierte")); }

  // Holds 0 until PruefeAufruf has parsed a valid date.
  qint32 Rechendatum = 0;
};

class TBeitraegeBefehl : public TZahlungsBefehl {
 public:
  TBeitraegeBefehl()
      : TZahlungsBefehl(QStringLiteral("beitraege"),
                        QStringLiteral("Berechnet den Beitrag jedes Mitglieds zum Rechendatum, prüft die Zahldaten "
                                       "und nennt die Summe der Zahlungen.")) {}

 protected:
  // Listing contributions only needs the right to view them, unlike the checking commands below.
  quint32 NoetigesRecht() const override { return Recht::BeitragAnzeigen; }

  // PruefeZahlungen runs first, limited to invoice and direct-debit payers, and leaves the total
  // in lauf.Summe. The listing loop afterwards does not filter by payment type, only by selection.
  int MitDatenbank(TOLA& db) override {
    TZahlungsParameter lauf;
    lauf.Zahlarten = ZahlartBit(zaRechnung) | ZahlartBit(zaLastschrift);
    lauf.NurSelektierte = NurSelektierte();
    PruefeZahlungen(db, Rechendatum, OhneTeilberechnung(), lauf);

    QJsonArray liste;
    if (!Json()) Aus() << "Nummer\tName\tBeitragsklasse\tBetrag\tVerwendungszweck\tFlags\tHinweise\n";
    for (const auto& m : db.Mitglieder) {
      // This mirrors the selection filter given to PruefeZahlungen, so the list covers the same
      // members as the run.
      if (lauf.NurSelektierte && !m->Selektiert) continue;
      TBtrKlasse* klasse = nullptr;
      // klasse starts as null and goes through PruefeZahldaten before Beitrag reads it, so the
      // check has to come first.
      const quint32 flags = PruefeZahldaten(*m, Rechendatum, klasse, false);
      const TBeitrag beitrag = Beitrag(klasse, *m, Rechendatum, false, OhneTeilberechnung());
      if (Json()) {
        liste.append(QJsonObject{{"Nummer", m->NummerText()},
                                 {"Name", m->NameVorname()},
                                 {"Beitragsklasse", m->Beitragsschluessel},
                                 {"Betrag", beitrag.Betrag < 0 ? -1.0 : AufCent(beitrag.Betrag)},
                                 {"Verwendungszweck", beitrag.Verwendungszweck},
                                 {"Flags", Hex(flags)},
                                 {"Flagtexte", ZahldatenText(flags)},
                                 {"Hinweise", m->HinweiseIntern}});
      } else {
        Aus() << m->NummerText() << '\t' << m->NameVorname() << '\t' << m->Beitragsschluessel << '\t'
              << BetragOderFehler(beitrag.Betrag) << '\t' << beitrag.Verwendungszweck << '\t' << Hex(flags) << '\t'
              << m->HinweiseIntern << '\n';
      }
    }
    // JSON mode collects all rows into one object, and Anzahl is the number of members actually
    // listed.
    if (Json()) {
      const QJsonObject gesamt{{"Rechendatum", DatumText(Rechendatum)},
                               {"Anzahl", liste.size()},
                               {"Summe", AufCent(lauf.Summe)},
                               {"Mitglieder", liste}};
      GibJsonAus(gesamt);
    } else {
      // In text mode the summary line follows the tab-separated rows.
      Aus() << "Rechendatum: " << DatumText(Rechendatum) << ", Summe: " << BetragText(lauf.Summe) << " €\n";
    }
    return ausOK;
  }
};

class TPruefeZahlungenBefehl : public TZahlungsBefehl {
 public:
  TPruefeZahlungenBefehl()
      : TZahlungsBefehl(QStringLiteral("pruefe-zahlungen"),
                        QStringLiteral("Überprüft die Zahlungen aller Zahler (Rechnung und Lastschrift) und nennt "
                                       "die Mitglieder mit Fehlern oder Hinweisen.")) {}

 protected:
  // The menu command of the contribution runs asks for all three rights at once.
  quint32 NoetigesRecht() const override {
    return Recht::BeitragAnzeigen | Recht::BeitragBearbeiten | Recht::Beitragseinzug;
  }

  int MitDatenbank(TOLA& db) override {
    // UeberpruefeZahlungen does the whole check. This command only formats its result: the members
    // in FehlerListe, the total and the message.
    const TPruefergebnis ergebnis = UeberpruefeZahlungen(db, Rechendatum, OhneTeilberechnung(), NurSelektierte());
    // ergebnis is const, so the message is copied to allow the line-ending replacement below.
    QString meldung = ergebnis.Meldung;
    if (Json()) {
      QJsonArray liste;
      for (const TMitglied* m : ergebnis.FehlerListe)
        liste.append(QJsonObject{{"Nummer", m->NummerText()}, {"Name", m->NameVorname()}, {"Hinweise", m->HinweiseIntern}});
      const QJsonObject gesamt{{"Rechendatum", DatumText(ergebnis.Rechendatum)},
                               {"Summe", AufCent(ergebnis.Summe)},
                               {"Meldung", meldung},
                               {"Fehlerliste", liste}};
      GibJsonAus(gesamt);
      // JSON mode returns here, so none of the text output below is printed.
      return ausOK;
    }
    for (const TMitglied* m : ergebnis.FehlerListe)
      Aus() << m->NummerText() << '\t' << m->NameVorname() << '\t' << m->HinweiseIntern << '\n';
    // A blank line separates the member rows from the message only when the result reports a
    // table.
    if (ergebnis.Tabelle) Aus() << '\n';
    // Windows line endings in the message are turned into plain newlines for terminal output.
    Aus() << meldung.replace(QStringLiteral("\r\n"), QStringLiteral("\n")) << '\n';
    return ausOK;
  }
};

// "Vorläufige Rechendaten übernehmen" of the window program.
class TVorlaeufigUebernehmenBefehl : public TDatenbankBefehl {
 public:
  TVorlaeufigUebernehmenBefehl()
      : TDatenbankBefehl(QStringLiteral("vorlaeufig-uebernehmen"),
                         QStringLiteral("Überschreibt das Bezahlt-bis-Datum jedes Mitglieds mit einem vorläufigen "
                                        "Zahldatum (aus einem Einzug oder Rechnungslauf mit --vorlaeufig-setzen) "
                                        "durch dieses und speichert die Datenbank.")) {}

 protected:
  quint32 NoetigesRecht() const override {
    return Recht::BeitragAnzeigen | Recht::BeitragBearbeiten | Recht::Beitragseinzug;
  }
  // The command changes the database, unlike the listing commands, which leave it as it is.
  bool SchreibtDatenbank() const override { return true; }

  int MitDatenbank(TOLA& db) override {
    // A count of 0 means nothing changed, so the file is left untouched instead of being saved.
    const int anzahl = UebernehmeVorlaeufigeDaten(db);
    if (anzahl == 0) {
      Aus() << "Kein Mitglied hat ein vorläufiges Zahldatum; die Datenbank bleibt unverändert.\n";
      return ausOK;
    }
    // The message with the number of members is handed to Speichere, which produces this command's
    // result.
    return Speichere(db, QStringLiteral("Vorläufige Zahldaten von %1 Mitgliedern übernommen.\n").arg(anzahl));
  }
};

}  // namespace

// Each command class is registered once here.
void RegistriereBeitragsBefehle() {
  RegistriereBefehl<TVorlaeufigUebernehmenBefehl>();
  RegistriereBefehl<TBeitraegeBefehl>();
  RegistriereBefehl<TPruefeZahlungenBefehl>();
}
