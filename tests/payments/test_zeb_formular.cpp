// The booking form of the debit/credit batch window: the grid of remittance
// lines, reading a form back into a booking with its refusals, the master
// data form, the totals texts, the bank check without IBAN and editing one
// booking at a time.

#include "payments/U_Bank.h"
#include "payments/U_BankVerzeichnis.h"
#include "payments/U_ZEBFormular.h"

#include "BankTestdaten.h"
#include "hilfe/TestInteraktion.h"
#include "payments/ZEBTestdaten.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ZEBTest;

namespace {

TZEBFormular GutesFormular() {
  TZEBFormular f;
  f.Kontoinhaber = QStringLiteral("  Erika Muster  ");
  f.Bankleitzahl = QStringLiteral("370 400 44");
  f.Kontonummer = QStringLiteral("532 013 000");
  f.Betrag = QStringLiteral("12,50");
  f.Zeile(1) = QStringLiteral(" Beitrag 2014 ");
  f.Zeile(2) = QStringLiteral("Zeile zwei, die viel zu lang geraten ist");
  f.Zeile(14) = QStringLiteral("letzte");
  return f;
}

}  // namespace

TEST(ZEBFormular, RasterzellenZeigenDieZeilenZweiBisVierzehn) {
  std::vector<int> zeilen;
  for (int zeile = 0; zeile < ZEBFormular::Zeilen; ++zeile)
    for (int spalte = 0; spalte < ZEBFormular::Spalten; ++spalte) zeilen.push_back(ZEBZellenzeile(spalte, zeile));
  EXPECT_EQ(zeilen, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 0}));
  EXPECT_EQ(ZEBZellenzeile(2, 0), 0);
  EXPECT_EQ(ZEBZellenzeile(0, 7), 0);
}

TEST(ZEBFormular, BaueBuchungNimmtDieFelderAufUndWeistInDieserReihenfolgeAb) {
  TZEBBuchung b;
  ASSERT_EQ(BaueZEBBuchung(GutesFormular(), b), QString());
  EXPECT_EQ(b.Kontoinhaber, "Erika Muster");
  EXPECT_EQ(b.Bankleitzahl, "37040044");
  EXPECT_EQ(b.Kontonummer, "0532013000");
  EXPECT_FLOAT_EQ(b.Betrag, 12.5f);
  EXPECT_EQ(b.Zeile(1), "Beitrag 2014");
  EXPECT_EQ(b.Zeile(2), "Zeile zwei, die viel zu lan");
  EXPECT_EQ(b.Zeile(14), "letzte");
  // The form shows the booking the way it was typed (display forms of the numbers).
  const TZEBFormular zurueck = ZEBFormularAus(b);
  EXPECT_EQ(zurueck.Bankleitzahl, "370 400 44");
  EXPECT_EQ(zurueck.Kontonummer, "532 013 000");
  EXPECT_EQ(zurueck.Betrag, "12,50");

  struct TFall {
    const char* name;
    std::function<void(TZEBFormular&)> aendern;
    QString fehler;
  };
  const QString ungueltig = QStringLiteral("Bitte geben Sie einen gültigen Buchungsbetrag ein!");
  const std::vector<TFall> faelle = {
      {"Punkt statt Komma", [](TZEBFormular& f) { f.Betrag = "12.50"; }, ungueltig},
      {"mehrere Kommas", [](TZEBFormular& f) { f.Betrag = "1,2,3"; }, ungueltig},
      {"nur Komma", [](TZEBFormular& f) { f.Betrag = ","; }, ungueltig},
      {"leerer Betrag", [](TZEBFormular& f) { f.Betrag = ""; }, ungueltig},
      {"Betrag vor Name", [](TZEBFormular& f) { f.Betrag = "x"; f.Kontoinhaber = " "; }, ungueltig},
      {"kein Kontoinhaber", [](TZEBFormular& f) { f.Kontoinhaber = "   "; },
       QStringLiteral("Bitte geben Sie einen Kontoinhaber ein!")},
      {"Betrag null", [](TZEBFormular& f) { f.Betrag = "0,00"; },
       QStringLiteral("Bitte geben Sie einen Betrag größer als null ein!")},
      {"kein Verwendungszweck", [](TZEBFormular& f) { f.Zeile(1) = "  "; },
       QStringLiteral("Bitte geben Sie einen Verwendungszweck ein!")},
  };
  for (const TFall& fall : faelle) {
    TZEBFormular f = GutesFormular();
    fall.aendern(f);
    TZEBBuchung unberuehrt;
    EXPECT_EQ(BaueZEBBuchung(f, unberuehrt), fall.fehler) << fall.name;
    EXPECT_EQ(unberuehrt, TZEBBuchung()) << fall.name;
  }

  // Empty bank data is stored as zeros.
  TZEBFormular ohneBank = GutesFormular();
  ohneBank.Bankleitzahl.clear();
  ohneBank.Kontonummer = "  ";
  ASSERT_EQ(BaueZEBBuchung(ohneBank, b), QString());
  EXPECT_EQ(b.Bankleitzahl, "00000000");
  EXPECT_EQ(b.Kontonummer, "0000000000");
}

TEST(ZEBFormular, StammdatenPruefenUndUebernehmen) {
  TZEBStammFormular f;
  f.Referenznummer = "4711";
  f.Bankname = " Beispielbank ";
  f.Vereinsbezeichnung = " TSV ";
  f.Beschreibung = QString(60, u'x');
  f.Bankleitzahl = "370 400 44";
  f.Kontonummer = "532 013 000";
  EXPECT_EQ(PruefeZEBStammdaten(f), QString());
  TZEBStammsatz stamm;
  stamm.Kennung = "05 000 LASTSCHRIFTEN";
  UebernimmZEBStammdaten(f, stamm);
  EXPECT_EQ(stamm.Kennung, "05 000 LASTSCHRIFTEN");
  EXPECT_EQ(stamm.Referenznummer, "0000004711");
  EXPECT_EQ(stamm.Bankname, "Beispielbank");
  EXPECT_EQ(stamm.Vereinsbezeichnung, "TSV");
  EXPECT_EQ(stamm.Beschreibung, QString(54, u'x'));
  EXPECT_EQ(stamm.Bankleitzahl, "37040044");
  EXPECT_EQ(stamm.Kontonummer, "0532013000");

  struct TFall {
    std::function<void(TZEBStammFormular&)> aendern;
    QString fehler;
  };
  const std::vector<TFall> faelle = {
      {[](TZEBStammFormular& s) { s.Referenznummer = "47a1"; }, "Ungültige Referenznummer."},
      {[](TZEBStammFormular& s) { s.Referenznummer = ""; }, "Ungültige Referenznummer."},
      {[](TZEBStammFormular& s) { s.Vereinsbezeichnung = " "; }, "Keine Vereinsbezeichnung angegeben."},
      {[](TZEBStammFormular& s) { s.Bankname = ""; }, "Kein Bankname angegeben."},
  };
  for (const TFall& fall : faelle) {
    TZEBStammFormular g = f;
    fall.aendern(g);
    EXPECT_EQ(PruefeZEBStammdaten(g), fall.fehler);
  }
}

TEST(ZEBFormular, SummenTexte) {
  TZEBSumme summe;
  summe.Buchungen = 2;
  summe.Bankleitzahlen = 2LL * 12345678;
  summe.Kontonummern = 9876543210LL * 3;
  summe.BetraegeCent = 123450;
  const TZEBSummenTexte t = ZEBSummenTexte(summe);
  EXPECT_EQ(t.Anzahl, "2");
  EXPECT_EQ(t.Betraege, "1.234,50");
  EXPECT_EQ(t.Bankleitzahlen, "24691356");
  EXPECT_EQ(t.Kontonummern, "29629629630");
  EXPECT_EQ(ZEBFenstertitel(TZEB::Gutschriften, "/a/b/x.gsv"), "Gutschriften - [x.gsv]");
  EXPECT_EQ(ZEBFenstertitel(TZEB::Lastschriften, "y.lsv"), "Lastschriften - [y.lsv]");
  EXPECT_EQ(ZEBBetragBeschriftung(TZEB::Lastschriften), "Abbuchungsbetrag");
  EXPECT_EQ(ZEBBetragBeschriftung(TZEB::Gutschriften), "Überweisungsbetrag");
}

TEST(ZEBFormular, BankpruefungOhneIBANPrueftBankleitzahlUndKonto) {
  TTestInteraktion interaktion;
  TVerzeichnisOrdner ordner{{{"37040044", "13", "Commerzbank", "000000"}}};
  TBank bank{QStringList{ordner.Pfad()}};
  ASSERT_TRUE(bank.Geoeffnet());
  EXPECT_TRUE(bank.FrageKonto("37040044", "532013000", false));
  EXPECT_TRUE(bank.FrageKonto("", "", true));
  EXPECT_TRUE(interaktion.Meldungen.empty());
  EXPECT_FALSE(bank.FrageKonto("", "", false));
  EXPECT_EQ(interaktion.Meldungen.back().text, "Bitte geben Sie eine vollständige Bankverbindung an!");
  EXPECT_FALSE(bank.FrageKonto("3704004", "532013000", true));
  EXPECT_EQ(interaktion.Meldungen.back().text, "Eine Bankleitzahl ist immer achtstellig. Prüfen Sie bitte Ihre Eingabe!");
  interaktion.Antworten = {erNein};
  EXPECT_FALSE(bank.FrageKonto("37040044", "542013000", true));
  EXPECT_EQ(interaktion.Meldungen.back().art, mtFrage);
}

class ZEBBearbeitung : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<TBuchung> buchungen;
    for (const char* name : {"A", "B", "C", "D", "E"}) buchungen.push_back({name, "37040044", "0532013000", 10, {"Beitrag"}});
    const QString pfad = ordner.filePath("stapel.lsv");
    ASSERT_TRUE(Schreibe(pfad, ZEBTest::Datei(Stammsatz(), buchungen)));
    zeb = TZEB::Oeffne(pfad);
    ASSERT_NE(zeb, nullptr);
    bearbeitung = std::make_unique<TZEBBearbeitung>(*zeb, [this](const QString& blz, const QString& konto) {
      gefragt << blz + "/" + konto;
      return true;
    });
  }
  QTemporaryDir ordner;
  TTestInteraktion interaktion;
  std::unique_ptr<TZEB> zeb;
  std::unique_ptr<TZEBBearbeitung> bearbeitung;
  QStringList gefragt;
};

TEST_F(ZEBBearbeitung, VerlassenFragtUndAbbrechenBleibt) {
  TZEBFormular f = bearbeitung->Formular();
  f.Kontoinhaber = "Neu";
  bearbeitung->MarkiereGeaendert();
  interaktion.Antworten = {erAbbrechen};
  EXPECT_FALSE(bearbeitung->GeheZu(2, f));
  EXPECT_EQ(bearbeitung->Nummer(), 1);
  EXPECT_TRUE(bearbeitung->Geaendert());
  EXPECT_EQ(interaktion.Meldungen.back().text,
            "Das aktuelle Formular wurde geändert. Sollen die Änderungen gespeichert werden?");
  EXPECT_EQ(interaktion.Meldungen.back().knoepfe, kJa | kNein | kAbbrechen);

  interaktion.Antworten = {erJa};
  EXPECT_TRUE(bearbeitung->GeheZu(2, f));
  EXPECT_EQ(bearbeitung->Nummer(), 2);
  EXPECT_EQ(zeb->LiesSatz(1).Kontoinhaber, "Neu");
  EXPECT_EQ(gefragt, QStringList{"37040044/532013000"});  // display form without blanks

  // A refused save stays on the form.
  f = bearbeitung->Formular();
  f.Betrag = "12.50";
  bearbeitung->MarkiereGeaendert();
  interaktion.Antworten = {erJa};
  EXPECT_FALSE(bearbeitung->GeheZu(3, f));
  EXPECT_EQ(bearbeitung->Nummer(), 2);
  EXPECT_EQ(interaktion.Meldungen.back().text, "Bitte geben Sie einen gültigen Buchungsbetrag ein!");
  interaktion.Antworten = {erNein};
  EXPECT_TRUE(bearbeitung->GeheZu(3, f));
  EXPECT_EQ(zeb->LiesSatz(2).Kontoinhaber, "B");
}

TEST_F(ZEBBearbeitung, EntfernenZeigtDieNachgerueckteBuchung) {
  bearbeitung->Zeige(3);
  EXPECT_TRUE(bearbeitung->Entferne());
  EXPECT_EQ(bearbeitung->Nummer(), 3);
  EXPECT_EQ(bearbeitung->Formular().Kontoinhaber, "D");
  EXPECT_EQ(bearbeitung->Anzahl(), 4);

  interaktion.Antworten = {erNein};
  EXPECT_FALSE(bearbeitung->Entferne());
  EXPECT_EQ(bearbeitung->Anzahl(), 4);

  while (bearbeitung->Anzahl() > 1) ASSERT_TRUE(bearbeitung->Entferne());
  EXPECT_FALSE(bearbeitung->Entferne());
  EXPECT_EQ(interaktion.Meldungen.back().text, "Mindestens ein Formular muß vorhanden sein.");
  EXPECT_EQ(interaktion.Meldungen.back().art, mtWarnung);

  EXPECT_TRUE(bearbeitung->Hinzufuegen(bearbeitung->Formular()));
  EXPECT_EQ(bearbeitung->Nummer(), 2);
  EXPECT_EQ(bearbeitung->Formular().Bankleitzahl, "");  // a blank booking
}
