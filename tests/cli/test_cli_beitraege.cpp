// ola-cli beitraege and pruefe-zahlungen on a small club file.

#include "core/U_OLA.h"
#include "base/U_Datum.h"

#include "hilfe/TestInteraktion.h"

#include "cli/CliTest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Reorders day, month, year into TagAus's year, month, day order so the fixture dates read as
// written.
int D(int tag, int monat, int jahr) { return TagAus(jahr, monat, tag); }

// Three members: 001 pays 60 € by invoice for itself and 30 € for 002, 003
// has no valid payment mode. The user "Mia" may not see contributions.
class CliBeitraege : public CliTest {
protected:
  void SetUp() override {
    TTestInteraktion ia;
    TOLA db;
    db.Erzeuge(false, true);
    // Adds a contribution class with a single age class holding the full yearly amount and the
    // purpose text; "E" gets 60 and "K" gets 30.
    auto klasse = [&](const char *schluessel, float betrag, const char *zweck) {
      TBtrKlasse &k = db.Stammdaten.Beitragsklassen.Neu();
      k.Schluessel = QString::fromUtf8(schluessel);
      k.Teilberechnung = 2;
      k.FaktorText = true;
      TAltKlasse &a = k.NeueAltersklasse();
      a.Betrag = betrag;
      a.Verwendungszweck = QString::fromUtf8(zweck);
    };
    klasse("E", 60, "Beitrag");
    klasse("K", 30, "Kind");
    // Every member starts as an invoice payer, paid up to the end of 2023. A calculation date in
    // 2024 therefore owes from 1 January on: six months to 30.06.2024 and the whole year to
    // 31.12.2024.
    auto mitglied = [&](quint16 nummer, const char *name,
                        const char *schluessel) -> TMitglied & {
      TMitglied &m = db.HaengeAn(TMitglied::Neu(db, nummer));
      m.Nachname = QString::fromUtf8(name);
      m.Vorname = QStringLiteral("Eva");
      m.Geburtsdatum = D(1, 1, 1980);
      m.Beitragsschluessel = QString::fromUtf8(schluessel);
      m.Zahlart = zaRechnung;
      m.GezahltBis = D(31, 12, 2023);
      m.Eintrittsdatum = D(1, 1, 2000);  // the fee period starts no earlier
      return m;
    };
    TMitglied &zahler = mitglied(1, "Anders", "E");
    TMitglied &kind = mitglied(2, "Anders", "K");
    kind.Zahlart = zaMitfinanziert;
    // The child's payer reference points at member 001. So 001's hints list 002's share as well,
    // while 001's own Betrag stays 30.
    kind.Zahler = std::make_unique<TVerweisMitgl>();
    kind.Zahler->SetzeMitglied(&zahler);
    mitglied(3, "Engel", "E").Zahlart = 3;
    NeueBenutzerinMia(db, Recht::PersoenlicheEinstellungen);
    // The fixture is written to the file the command-line runs open; each test starts a separate
    // process on it.
    ASSERT_TRUE(db.SpeichereUnter(datei, false));
  }

};

} // namespace

TEST_F(CliBeitraege, BeitraegeAlsJson) {
  const TLauf lauf =
      Starte({"beitraege", datei, "--datum", "30.06.2024", "--json"});
  ASSERT_EQ(lauf.ausgang, 0) << lauf.fehler.toStdString();
  const QJsonObject json = QJsonDocument::fromJson(lauf.aus.toUtf8()).object();
  EXPECT_EQ(json["Rechendatum"].toString(), "30.06.2024");
  // The 45 matches 30 for 001 plus 6/12 of 30 for 002, with the flagged 003 not counted in the
  // sum.
  EXPECT_EQ(json["Summe"].toDouble(), 45.0);
  const QJsonArray mitglieder = json["Mitglieder"].toArray();
  ASSERT_EQ(mitglieder.size(), 3);
  const QJsonObject erstes = mitglieder[0].toObject();
  EXPECT_EQ(erstes["Nummer"].toString(), "001");
  EXPECT_EQ(erstes["Name"].toString(), "Anders, Eva");
  EXPECT_EQ(erstes["Beitragsklasse"].toString(), "E");
  EXPECT_EQ(erstes["Betrag"].toDouble(), 30.0);
  EXPECT_EQ(erstes["Verwendungszweck"].toString(), "6/12xBeitrag");
  // 0x0 means no flags. 003's 0x10 below pairs with the payment-mode text.
  EXPECT_EQ(erstes["Flags"].toString(), "0x0");
  EXPECT_EQ(erstes["Hinweise"].toString(),
            "001 Anders, Eva (6/12xBeitrag); 002 Anders, Eva (6/12xKind)");
  const QJsonObject drittes = mitglieder[2].toObject();
  EXPECT_EQ(drittes["Flags"].toString(), "0x10");
  EXPECT_EQ(drittes["Flagtexte"].toString(), "Falsche oder keine Zahlart");

  // Without partial calculation the full yearly amounts appear: 002 owes 30,00, and the sum 90,00
  // is 60 plus 30, again without 003.
  const TLauf text = Starte(
      {"beitraege", datei, "--datum", "30.06.2024", "--ohne-teilberechnung"});
  ASSERT_EQ(text.ausgang, 0) << text.fehler.toStdString();
  EXPECT_TRUE(text.aus.contains("002\tAnders, Eva\tK\t30,00\tKind\t0x0\t\n"))
      << text.aus.toStdString();
  EXPECT_TRUE(text.aus.contains("Summe: 90,00 €")) << text.aus.toStdString();

  // The test expects exit code 2 when --datum is missing, and also for the impossible date
  // 31.02.2024.
  EXPECT_EQ(Starte({"beitraege", datei}).ausgang, 2);
  EXPECT_EQ(Starte({"beitraege", datei, "--datum", "31.02.2024"}).ausgang, 2);
  // Mia logs in with her password "mia" but has only the personal-settings right. Exit code 4
  // shows that she is refused the contribution list.
  EXPECT_EQ(
      Starte({"beitraege", datei, "--datum", "30.06.2024", "--benutzer", "Mia"},
             "mia")
          .ausgang,
      4);
}

TEST_F(CliBeitraege, PruefeZahlungen) {
  const TLauf lauf =
      Starte({"pruefe-zahlungen", datei, "--datum", "31.12.2024"});
  ASSERT_EQ(lauf.ausgang, 0) << lauf.fehler.toStdString();
  // At 31.12.2024 only 003 is reported. The correct contributions add up to the full year, 60 plus
  // 30.
  EXPECT_EQ(
      lauf.aus,
      QStringLiteral("003\tEngel, Eva\tFalsche oder keine Zahlart\n\n"
                     "Es wurden Fehler oder Hinweise festgestellt.\n\n"
                     "Die Summe der korrekten Beiträge lautet: 90,00 €.\n"));
  EXPECT_EQ(Starte({"pruefe-zahlungen", datei, "--datum", "31.12.2024",
                    "--benutzer", "Mia"},
                   "mia")
                .ausgang,
            4);
}
