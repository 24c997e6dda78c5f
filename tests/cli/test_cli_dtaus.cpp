// ola-cli on domestic debit and credit batches: listing and control totals,
// and the refusal of damaged files.

#include "hilfe/Prozesslauf.h"
#include "payments/ZEBTestdaten.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ZEBTest;

namespace {

// Runs the command line without a club database, with an ini file kept in the temporary folder.
class CliDtaus : public ::testing::Test {
 protected:
  // Each run gets ola.ini inside the test's temporary folder, so no settings outside it are read
  // or written.
  TLauf Cli(const QStringList& argumente) { return StarteCli(argumente, ordner.filePath("ola.ini")); }
  // Writes raw batch bytes under the given name and returns the path. A failed write is reported
  // with EXPECT and not ASSERT, so the caller still receives the path.
  QString Datei(const QByteArray& daten, const char* name = "stapel.lsv") {
    const QString pfad = ordner.filePath(QString::fromLatin1(name));
    EXPECT_TRUE(Schreibe(pfad, daten));
    return pfad;
  }
  QTemporaryDir ordner;
};

// Two debits on the same bank code 12345678 with account numbers 1 and 2 and amounts 10,00 and
// 5,50. These give simple control totals; the first carries two purpose lines.
const std::vector<TBuchung> kBuchungen = {{"Meier, Anna", "12345678", "0000000001", 10.0f, {"Beitrag", "2014"}},
                                          {"Schulz, Bernd", "12345678", "0000000002", 5.5f, {"Beitrag"}}};

TEST_F(CliDtaus, ZeigeUndSumme) {
  const QString stapel = Datei(ZEBTest::Datei(Stammsatz(), kBuchungen));

  const TLauf zeige = Cli({"dtaus", "zeige", stapel, "--json"});
  ASSERT_EQ(zeige.ausgang, 0) << zeige.fehler.toStdString();
  const QJsonObject json = QJsonDocument::fromJson(zeige.aus.toUtf8()).object();
  EXPECT_EQ(json.value("Art").toString(), "Lastschriften");
  EXPECT_EQ(json.value("Vereinsbezeichnung").toString(), "TSV Beispiel e.V.");
  EXPECT_EQ(json.value("Anzahl").toInt(), 2);
  EXPECT_DOUBLE_EQ(json.value("Summe").toDouble(), 15.5);
  const QJsonArray buchungen = json.value("Buchungen").toArray();
  ASSERT_EQ(buchungen.size(), 2);
  const QJsonObject erste = buchungen[0].toObject();
  EXPECT_EQ(erste.value("Kontoinhaber").toString(), "Meier, Anna");
  EXPECT_EQ(erste.value("Kontonummer").toString(), "0000000001");
  // The JSON always gives the purpose as an array of 14 entries here; the unused ones follow the
  // two given lines.
  EXPECT_EQ(erste.value("Verwendungszweck").toArray().size(), 14);
  EXPECT_EQ(erste.value("Verwendungszweck").toArray()[1].toString(), "2014");

  const TLauf text = Cli({"dtaus", "zeige", stapel});
  ASSERT_EQ(text.ausgang, 0) << text.fehler.toStdString();
  // In the text form the purpose lines are joined with "//" and the amount is written with a
  // German decimal comma.
  EXPECT_TRUE(text.aus.contains("1: Meier, Anna | 12345678 - 0000000001 | 10,00 € | Beitrag//2014"))
      << text.aus.toStdString();

  const TLauf summe = Cli({"dtaus", "summe", stapel});
  ASSERT_EQ(summe.ausgang, 0) << summe.fehler.toStdString();
  // The control totals follow from the bookings: 2 records, 10,00 + 5,50 = 15,50, account numbers
  // 1 + 2 = 3, and bank codes 2 × 12345678 = 24691356.
  EXPECT_EQ(summe.aus,
            "Anzahl der Datensätze: 2\n"
            "Summe der Beträge in Euro: 15,50\n"
            "Summe der Kontonummern: 3\n"
            "Summe der Bankleitzahlen: 24691356\n");
}

TEST_F(CliDtaus, BeschaedigteDateienWerdenAbgewiesen) {
  struct TFall {
    const char* name;
    QStringList argumente;
    QString meldung;
  };
  // Each damaged file is written under its own name: a header with an unexpected identifier, a
  // header cut to 100 bytes, and a batch whose second bank code contains a letter.
  const QString fremd = Datei(Stammsatz("SEPA-LASTSCHRIFTEN"), "fremd.lsv");
  const QString kurz = Datei(Stammsatz().left(100), "kurz.gsv");
  std::vector<TBuchung> falsch = kBuchungen;
  falsch[1].BLZ = "1234567X";
  const QString ziffern = Datei(ZEBTest::Datei(Stammsatz(), falsch), "ziffern.lsv");
  const std::vector<TFall> faelle = {
      {"fremde Kennung", {"dtaus", "zeige", fremd}, "Die Datei hat einen ungültigen Textschlüssel."},
      {"zu kurz", {"dtaus", "summe", kurz}, "Die Datei hat einen ungültigen Textschlüssel."},
      {"fehlt", {"dtaus", "zeige", ordner.filePath("fehlt.lsv")}, "existiert nicht."},
      {"keine Ziffern", {"dtaus", "summe", ziffern}, "1234567X"},
  };
  // Every case must exit with 1 and name its cause on stderr. A missing file is reported as not
  // existing, and the bad bank code is quoted as it stands.
  for (const TFall& fall : faelle) {
    SCOPED_TRACE(fall.name);
    const TLauf lauf = Cli(fall.argumente);
    EXPECT_EQ(lauf.ausgang, 1);
    EXPECT_TRUE(lauf.fehler.contains(fall.meldung)) << lauf.fehler.toStdString();
  }
  // Listing does not need the totals, so it still works on that file.
  EXPECT_EQ(Cli({"dtaus", "zeige", ziffern}).ausgang, 0);
}

// A file cut inside its last booking is refused unless --trotzdem-lesen;
// the message names the whole bookings.
TEST_F(CliDtaus, AbgeschnittenerSatzNurMitTrotzdemLesen) {
  // Dropping the final byte leaves the second booking incomplete, so only one whole booking
  // remains.
  QByteArray daten = ZEBTest::Datei(Stammsatz(), kBuchungen);
  daten.chop(1);
  const QString stapel = Datei(daten, "abgeschnitten.lsv");
  for (const char* befehl : {"zeige", "summe"}) {
    SCOPED_TRACE(befehl);
    const TLauf abgewiesen = Cli({"dtaus", befehl, stapel});
    EXPECT_EQ(abgewiesen.ausgang, 1);
    EXPECT_TRUE(abgewiesen.fehler.contains("Vollständig sind nur 1 Buchungen")) << abgewiesen.fehler.toStdString();
    const TLauf trotzdem = Cli({"dtaus", befehl, stapel, "--trotzdem-lesen"});
    EXPECT_EQ(trotzdem.ausgang, 0) << trotzdem.fehler.toStdString();
    // With --trotzdem-lesen both commands work on the single complete booking: zeige reports one
    // booking and summe reports one record.
    EXPECT_TRUE(trotzdem.aus.contains(QString::fromUtf8(std::string(befehl) == "zeige" ? "Buchungen: 1" : "Datensätze: 1")))
        << trotzdem.aus.toStdString();
  }
}

}  // namespace
