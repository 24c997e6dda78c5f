// ola-cli zaehle and ersetze: counting lines and averages, bulk replace with
// its trial run and the question answered by --ja.

#include "core/U_OLA.h"

#include "hilfe/TestInteraktion.h"
#include "base/U_Datum.h"

#include "cli/CliTest.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Fixture that stores 31.12.2024 as both fixed reference dates, so ages and membership years are
// computed against that day. It adds four members: two men and two women, all joined on 1.1.2010,
// with places differing in case and one member without a department.
class CliZaehlen : public CliTest {
protected:
  void SetUp() override {
    TTestInteraktion ia;
    TOLA db;
    db.Erzeuge(false, true);
    db.Stammdaten.StichtagArt = 3;
    db.Stammdaten.StichtagFest = TagAus(2024, 12, 31);
    db.Stammdaten.BeitragsStichtagArt = 3;
    db.Stammdaten.BeitragsStichtagFest = TagAus(2024, 12, 31);
    const struct {
      quint16 nummer;
      bool mann;
      int geburtsjahr;
      const char *ort;
      const char *abteilung;
    } mitglieder[] = {
        {1, true, 1960, "Berlin", "Tennis"},
        {2, false, 2000, "Bonn", "Fußball"},
        {3, true, 1990, "berlin", "Tennis"},
        {4, false, 1950, "Köln", ""},
    };
    for (const auto &m : mitglieder) {
      TMitglied &neu = db.HaengeAn(TMitglied::Neu(db, m.nummer));
      neu.Nachname = QStringLiteral("N%1").arg(m.nummer);
      neu.Geschlecht = m.mann;
      neu.Geburtsdatum = TagAus(m.geburtsjahr, 1, 1);
      neu.Eintrittsdatum = TagAus(2010, 1, 1);
      neu.Wohnort = QString::fromUtf8(m.ort);
      neu.Abteilungen = QString::fromUtf8(m.abteilung);
    }
    ASSERT_TRUE(db.SpeichereUnter(datei, false));
  }

  // Reads every member's Wohnort back from disk in stored order, to see what ersetze actually
  // saved.
  QStringList Orte() {
    QStringList orte;
    LiesDatei([&](const TOLA &db) {
      for (const auto &m : db.Mitglieder)
        orte << m->Wohnort;
    });
    return orte;
  }
};

} // namespace

TEST_F(CliZaehlen, ZaehleZeilenUndStatistik) {
  // Ages at 31.12.2024: 64, 24, 34, 74.
  const TLauf lauf =
      Starte({"zaehle", datei, "--alter", "0..99", "--alter", "30..70",
              "--geburtsjahr", "1990", "--geburtsdatum", "1,1,1950..31.12.1960",
              "--statistik"});
  ASSERT_EQ(lauf.ausgang, 0) << lauf.fehler.toStdString();
  EXPECT_EQ(
      lauf.aus,
      QString::fromUtf8(
          "OLA Bestandszählung\n\nvon\tbis\tMänner\tFrauen\tgesamt\n"
          "0\t99\t2\t2\t4\n30\t70\t2\t0\t2\n1990\t1990\t1\t0\t1\n"
          "01.01.1950\t31.12.1960\t1\t1\t2\n\n"
          "Durchschnittliches Alter: 49,0 Jahre\n"
          "Durchschnittliche Mitgliedschaft: 14,0 Jahre\nMitglieder: 4\n"));

  const TLauf filter = Starte(
      {"zaehle", datei, "--abteilung", "tennis", "--bezug", "31.12.2034"});
  ASSERT_EQ(filter.ausgang, 0) << filter.fehler.toStdString();
  EXPECT_TRUE(filter.aus.endsWith("\n0\t99\t2\t0\t2\n"))
      << filter.aus.toStdString();

  // A range whose von exceeds bis is rejected with exit 1 and an explanation.
  const TLauf falsch = Starte({"zaehle", datei, "--alter", "50..10"});
  EXPECT_EQ(falsch.ausgang, 1);
  EXPECT_TRUE(falsch.fehler.contains(
      QString::fromUtf8("Das Alter bei \"von\" muß kleiner")))
      << falsch.fehler.toStdString();
}

TEST_F(CliZaehlen, ErsetzeZaehltOhneJaUndAendertMitJa) {
  // Without --ja ersetze only counts. "berlin" matches "Berlin" and "berlin" regardless of case,
  // and the file stays unchanged.
  const TLauf probe = Starte({"ersetze", datei, "--spalte", "ort", "--suche",
                              "berlin", "--wert", "Potsdam"});
  ASSERT_EQ(probe.ausgang, 0) << probe.fehler.toStdString();
  EXPECT_TRUE(probe.aus.startsWith("2 Mitglieder passen"))
      << probe.aus.toStdString();
  EXPECT_EQ(Orte(), QStringList({"Berlin", "Bonn", "berlin",
                                 QString::fromUtf8("Köln")}));

  // Column number 43 acts on the same field as "ort", as the stored places show.
  const TLauf lauf = Starte({"ersetze", datei, "--spalte", "43", "--suche",
                             "berlin", "--wert", "Potsdam", "--ja"});
  ASSERT_EQ(lauf.ausgang, 0) << lauf.fehler.toStdString();
  EXPECT_EQ(Orte(), QStringList({"Potsdam", "Bonn", "Potsdam",
                                 QString::fromUtf8("Köln")}));

  // Direct debit for members without an account: skipped and said so.
  const TLauf zahlart = Starte({"ersetze", datei, "--spalte", "zahlart",
                                "--wert", "lastschrift", "--ja"});
  EXPECT_EQ(zahlart.ausgang, 1);
  EXPECT_TRUE(zahlart.fehler.contains("4 Mitglieder ohne Bankverbindung"))
      << zahlart.fehler.toStdString();

  // An unknown column name is a usage error, exit 2.
  const TLauf unbekannt =
      Starte({"ersetze", datei, "--spalte", "farbe", "--wert", "rot"});
  EXPECT_EQ(unbekannt.ausgang, 2);
}

TEST_F(CliZaehlen, ErsetzeNimmtNurSpeicherbareZeichen) {
  const QStringList vorher = Orte();
  // Without --ersetzen, every character outside the storable set is listed with its code point and
  // nothing is saved. ó is not listed, so it is storable.
  const TLauf abgelehnt = Starte({"ersetze", datei, "--spalte", "ort", "--suche", "berlin", "--wert",
                                  QString::fromUtf8("Łódź"), "--ja"});
  EXPECT_EQ(abgelehnt.ausgang, 1) << abgelehnt.fehler.toStdString();
  EXPECT_TRUE(abgelehnt.fehler.contains(QString::fromUtf8("„Ł“ (U+0141), „ź“ (U+017A)")))
      << abgelehnt.fehler.toStdString();
  EXPECT_EQ(Orte(), vorher);

  // Even with --ersetzen, characters without a similar letter abort the whole run, and no member
  // is changed.
  const TLauf ohneErsatz = Starte({"ersetze", datei, "--spalte", "ort", "--suche", "berlin", "--wert",
                                   QString::fromUtf8("北京"), "--ja", "--ersetzen"});
  EXPECT_EQ(ohneErsatz.ausgang, 1);
  EXPECT_TRUE(ohneErsatz.fehler.contains(QString::fromUtf8("keinen ähnlichen Buchstaben")));
  EXPECT_EQ(Orte(), vorher);

  const TLauf ersetzt = Starte({"ersetze", datei, "--spalte", "ort", "--suche", "berlin", "--wert",
                                QString::fromUtf8("Łódź"), "--ja", "--ersetzen"});
  ASSERT_EQ(ersetzt.ausgang, 0) << ersetzt.fehler.toStdString();
  EXPECT_EQ(Orte(), QStringList({QString::fromUtf8("Lódz"), "Bonn", QString::fromUtf8("Lódz"),
                                 QString::fromUtf8("Köln")}));
}
