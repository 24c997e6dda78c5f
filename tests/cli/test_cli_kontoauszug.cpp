// ola-cli kontoauszug: the proposals for a statement, the database left as
// it was, damaged statements and wrong calls refused.

#include "cli/CliTest.h"

#include "base/U_Datum.h"
#include "core/U_OLA.h"
#include "hilfe/Dateihilfe.h"
#include "hilfe/TestInteraktion.h"
#include "payments/Kontoauszugtestdaten.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

class CliKontoauszug : public CliTest {
 protected:
  void SetUp() override {
    TTestInteraktion ia;
    TOLA db;
    db.Erzeuge(false, true);
    TMitglied& m = db.HaengeAn(TMitglied::Neu(db, 42));
    m.Nachname = QStringLiteral("Yilmaz");
    m.Vorname = QStringLiteral("Ayse");
    m.Konto = std::make_unique<TMitgliedskonto>();
    m.Konto->IBAN = QStringLiteral("DE12500105170648489890");
    m.Konto->Mandatsreferenz = QStringLiteral("M-42");
    ASSERT_TRUE(db.SpeichereUnter(datei, false));
    vorher = Lies(datei);

    TTestposten r;
    r.Betrag = QStringLiteral("45.50");
    r.Gutschrift = false;
    r.Name = QStringLiteral("Yilmaz, Ayse");
    r.IBAN = QStringLiteral("DE12500105170648489890");
    r.EndToEndId = QStringLiteral("42-20261201-1");
    r.Grund = QStringLiteral("MD06");
    r.Referenz = QStringLiteral("R-9");
    ASSERT_TRUE(Schreibe(ordner.filePath("auszug.xml"), Kontoauszugtest::Camt("054", "08", {r}).toUtf8()));
  }
  QByteArray vorher;
};

}  // namespace

TEST_F(CliKontoauszug, SchlaegtVorUndAendertNichts) {
  const TLauf lauf = Starte({"kontoauszug", datei, "--auszug", ordner.filePath("auszug.xml"), "--json"});
  ASSERT_EQ(lauf.ausgang, 0) << lauf.fehler.toStdString();
  const QJsonObject json = QJsonDocument::fromJson(lauf.aus.toUtf8()).object();
  EXPECT_EQ(json["Format"].toString(), "camt.054.001.08");
  const QJsonArray posten = json["Posten"].toArray();
  ASSERT_EQ(posten.size(), 1);
  const QJsonObject p = posten[0].toObject();
  EXPECT_EQ(p["Art"].toString(), QStringLiteral("Rücklastschrift"));
  EXPECT_EQ(p["Mitglied"].toString(), "042");
  EXPECT_EQ(p["Cent"].toInt(), -4550);
  EXPECT_EQ(p["Rueckgabegrund"].toString(), "MD06");
  EXPECT_EQ(Lies(datei), vorher);

  const TLauf text = Starte({"kontoauszug", datei, "--auszug", ordner.filePath("auszug.xml")});
  ASSERT_EQ(text.ausgang, 0);
  EXPECT_TRUE(text.aus.contains(QStringLiteral("MD06 Rückgabe auf Verlangen des Zahlers"))) << text.aus.toStdString();
}

TEST_F(CliKontoauszug, KaputteAuszuegeUndFalscheAufrufe) {
  ASSERT_TRUE(Schreibe(ordner.filePath("kaputt.xml"), Lies(ordner.filePath("auszug.xml")).left(300)));
  const struct {
    QStringList argumente;
    int ausgang;
    const char* meldung;
  } faelle[] = {
      {{"kontoauszug", datei}, 2, "--auszug ist anzugeben."},
      {{"kontoauszug", datei, "--auszug", ordner.filePath("fehlt.xml")}, 1, "kann nicht gelesen werden."},
      {{"kontoauszug", datei, "--auszug", ordner.filePath("kaputt.xml")}, 1, "kein gültiges XML (Zeile"},
  };
  for (const auto& f : faelle) {
    const TLauf lauf = Starte(f.argumente);
    EXPECT_EQ(lauf.ausgang, f.ausgang) << f.meldung;
    EXPECT_TRUE(lauf.fehler.contains(QString::fromUtf8(f.meldung))) << lauf.fehler.toStdString();
  }
  EXPECT_EQ(Lies(datei), vorher);
}
