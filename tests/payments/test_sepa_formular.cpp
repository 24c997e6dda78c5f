// The booking form of the SEPA window: reading amounts and dates, building a
// booking with its refusals in order, and the change tracking while moving
// through a batch.

#include "payments/U_SEPA.h"
#include "payments/U_SEPAFormular.h"
#include "base/U_Datum.h"

#include "hilfe/TestInteraktion.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(SepaFormular, BetraegeNurAlsRichtigeDezimalzahl) {
  struct Fall {
    const char* text;
    bool gueltig;
    double wert;
  };
  const Fall faelle[] = {
      {"12,50", true, 12.5}, {"12.50", true, 12.5}, {" 7 ", true, 7},   {",5", true, 0.5},  {"3,", true, 3},
      {"-4,25", true, -4.25}, {"1,2,3", false, 0}, {",", false, 0},     {"", false, 0},     {"12a", false, 0},
      {"1 000", false, 0},   {"1e5", false, 0},   {"--1", false, 0},   {"nan", false, 0},
  };
  for (const Fall& f : faelle) {
    double wert = -99;
    EXPECT_EQ(LiesBetrag(QString::fromUtf8(f.text), wert), f.gueltig) << f.text;
    if (f.gueltig) {
      EXPECT_DOUBLE_EQ(wert, f.wert) << f.text;
    }
  }
  EXPECT_EQ(FormularBetrag(1234.5), "1234,50");
  EXPECT_EQ(GesamtbetragText(1234.5), QString::fromUtf8("1.234,50 €"));
}

TEST(SepaFormular, MandatsdatumLeerOderTagMonatJahr) {
  double datum = -1;
  EXPECT_TRUE(LiesMandatsdatum("  ", datum));
  EXPECT_EQ(datum, 0);
  EXPECT_TRUE(LiesMandatsdatum("1.2.2024", datum));
  EXPECT_EQ(datum, TagAus(2024, 2, 1));
  for (const char* falsch : {"2024-02-01", "31.02.2024", "1.2.24", "gestern"})
    EXPECT_FALSE(LiesMandatsdatum(falsch, datum)) << falsch;
  EXPECT_EQ(MandatsdatumText(0), "");
  EXPECT_EQ(MandatsdatumText(TagAus(2024, 2, 1) + 0.75), "01.02.2024");
}

TEST(SepaFormular, BuchungAusDemFormularMitDenRefusalsInReihenfolge) {
  TSepaFormular gut{" Adam, Eva ", "DE89 3704 0044 0532 0130 00", "M 1", "12,50", "01.02.2024", " Beitrag\r\n",
                    " K1 "};
  TSepaBuchung b;
  ASSERT_EQ(BaueBuchung(gut, b), "");
  EXPECT_EQ(b.Kontoinhaber, "Adam, Eva");
  EXPECT_EQ(b.IBAN, "DE89370400440532013000");
  EXPECT_EQ(b.Mandatsreferenz, "M1");
  EXPECT_EQ(b.Cent(), 1250);
  EXPECT_EQ(b.Mandatsdatum, TagAus(2024, 2, 1));
  EXPECT_EQ(b.Verwendungszweck, "Beitrag");
  EXPECT_EQ(b.Kundenreferenz, "K1");
  EXPECT_EQ(FormularAus(b).IBAN, "DE89 3704 0044 0532 0130 00");

  struct Fall {
    std::function<void(TSepaFormular&)> aendern;
    const char* fehler;
  };
  const Fall faelle[] = {
      // the amount comes first, even with an empty holder
      {[](TSepaFormular& f) { f.Betrag = "1,2,3"; f.Kontoinhaber.clear(); },
       "Bitte geben Sie einen gültigen Buchungsbetrag ein!"},
      {[](TSepaFormular& f) { f.Kontoinhaber = "  "; }, "Bitte geben Sie einen Kontoinhaber ein!"},
      {[](TSepaFormular& f) { f.Mandatsdatum = "2024-02-01"; },
       "Bitte geben Sie das Mandatsdatum als TT.MM.JJJJ ein oder lassen Sie es leer!"},
      {[](TSepaFormular& f) { f.Betrag = "0,004"; }, "Bitte geben Sie einen Betrag größer als null ein!"},
      {[](TSepaFormular& f) { f.Betrag = "-5"; f.Verwendungszweck.clear(); },
       "Bitte geben Sie einen Betrag größer als null ein!"},
      {[](TSepaFormular& f) { f.Verwendungszweck = " \r\n "; }, "Bitte geben Sie einen Verwendungszweck ein!"},
      {[](TSepaFormular& f) { f.IBAN.clear(); f.Mandatsdatum.clear(); }, ""},
  };
  for (const Fall& fall : faelle) {
    TSepaFormular f = gut;
    fall.aendern(f);
    TSepaBuchung unberuehrt;
    unberuehrt.Kontoinhaber = "alt";
    EXPECT_EQ(BaueBuchung(f, unberuehrt), QString::fromUtf8(fall.fehler));
    if (*fall.fehler) {
      EXPECT_EQ(unberuehrt.Kontoinhaber, "alt");
    }
  }
}

TEST(SepaFormular, Beschriftungen) {
  EXPECT_EQ(FormularTitel(3, 5, false), "Formular 3 von 5");
  EXPECT_EQ(FormularTitel(3, 5, true), QString::fromUtf8("Formular 3 von 5 (geändert)"));
  EXPECT_EQ(ZweckBeschriftung(12), "Verwendungszweck (12/140 Zeichen)");
  EXPECT_EQ(SepaFenstertitel("/a/b/Beiträge.rok"), QString::fromUtf8("SEPA-Lastschriften - [Beiträge.rok]"));
}

// Business days between tomorrow and fourteen days ahead; today is Sunday
// 10.03.2024, so day 13 is a Saturday and day 14 a Sunday.
TEST(SepaFormular, AbbuchungsdatumZwischenMorgenUndVierzehnTagen) {
  const int heute = TagAus(2024, 3, 10);
  EXPECT_EQ(StartAbbuchungsdatum(heute - 5, heute), heute + 1);
  EXPECT_EQ(StartAbbuchungsdatum(heute + 1, heute), heute + 1);
  EXPECT_EQ(StartAbbuchungsdatum(heute + 12, heute), heute + 12);
  EXPECT_EQ(StartAbbuchungsdatum(heute + 13, heute), heute + 12);  // the Friday before
  EXPECT_EQ(StartAbbuchungsdatum(heute + 40, heute), heute + 12);
  EXPECT_EQ(StartAbbuchungsdatum(heute + 6, heute), heute + 8);    // Saturday -> Monday
  // Maundy Thursday 2024: tomorrow is Good Friday, then Easter Monday.
  EXPECT_EQ(StartAbbuchungsdatum(0, TagAus(2024, 3, 28)), TagAus(2024, 4, 2));
  EXPECT_EQ(PruefeAbbuchungsdatum(heute, heute),
            QString::fromUtf8("Bitte geben Sie kein Datum an, welches heute ist oder in der Vergangenheit liegt."));
  EXPECT_EQ(PruefeAbbuchungsdatum(heute + 15, heute), "Das Buchungsdatum darf maximal 14 Tage im Voraus liegen.");
  EXPECT_EQ(PruefeAbbuchungsdatum(heute + 12, heute), "");
  EXPECT_EQ(PruefeAbbuchungsdatum(heute + 14, heute),
            QString::fromUtf8("Der 24.03.2024 ist kein Bankgeschäftstag (TARGET2). Nächster Geschäftstag: 25.03.2024."));
  EXPECT_EQ(BeitragsBeschreibung(TagAus(2025, 12, 31), heute), QString::fromUtf8("Mitgliedsbeiträge 2025 vom 10.03.2024"));
}

class SepaBearbeitungTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sepa = TSepa::Anlegen(ordner.filePath("b.rok"));
    ASSERT_TRUE(sepa);
    for (int i = 1; i <= 5; ++i) {
      TSepaBuchung b;
      b.Kontoinhaber = QStringLiteral("Name%1").arg(i);
      b.Betrag = 10.0f * i;
      b.Verwendungszweck = "Beitrag";
      ASSERT_TRUE(sepa->HaengeAn(b));
    }
    bearbeitung = std::make_unique<TSepaBearbeitung>(*sepa, [this](const QString& iban) {
      gefragteIBAN << iban;
      return ibanAnnehmen;
    });
  }
  QString LetzteMeldung() const { return ia.Meldungen.empty() ? QString() : ia.Meldungen.back().text; }

  QTemporaryDir ordner;
  TTestInteraktion ia;
  std::unique_ptr<TSepa> sepa;
  std::unique_ptr<TSepaBearbeitung> bearbeitung;
  QStringList gefragteIBAN;
  bool ibanAnnehmen = true;
};

TEST_F(SepaBearbeitungTest, GeaendertesFormularVerlassenJaNeinAbbrechen) {
  bearbeitung->Zeige(2);
  TSepaFormular f = bearbeitung->Formular();
  f.Betrag = "99";
  bearbeitung->MarkiereGeaendert();

  ia.Antworten = {erAbbrechen};
  EXPECT_FALSE(bearbeitung->GeheZu(3, f));
  EXPECT_EQ(bearbeitung->Nummer(), 2);
  EXPECT_TRUE(bearbeitung->Geaendert());

  ia.Antworten = {erNein};
  EXPECT_TRUE(bearbeitung->GeheZu(3, f));
  EXPECT_EQ(bearbeitung->Nummer(), 3);
  EXPECT_EQ(sepa->LiesBuchung(2).Cent(), 2000);

  bearbeitung->Zeige(2);
  bearbeitung->MarkiereGeaendert();
  f.Betrag = "1,2,3";  // "Ja" with a form that cannot be saved stays
  ia.Antworten = {erJa};
  EXPECT_FALSE(bearbeitung->GeheZu(3, f));
  EXPECT_EQ(bearbeitung->Nummer(), 2);
  EXPECT_EQ(LetzteMeldung(), QString::fromUtf8("Bitte geben Sie einen gültigen Buchungsbetrag ein!"));

  f.Betrag = "99";
  ia.Antworten = {erJa};
  EXPECT_TRUE(bearbeitung->GeheZu(3, f));
  EXPECT_EQ(sepa->LiesBuchung(2).Cent(), 9900);
  EXPECT_FALSE(bearbeitung->Geaendert());
}

TEST_F(SepaBearbeitungTest, IBANFrageZwischenDenPruefungen) {
  TSepaFormular f = bearbeitung->Formular();
  f.IBAN = "DE89 3704";
  f.Betrag = "0";
  ibanAnnehmen = false;
  EXPECT_FALSE(bearbeitung->Speichere(f));
  EXPECT_EQ(gefragteIBAN, QStringList{"DE893704"});
  EXPECT_TRUE(ia.Meldungen.empty());  // the IBAN dialogue refused, nothing more
  ibanAnnehmen = true;
  EXPECT_FALSE(bearbeitung->Speichere(f));  // amount 0 refused after the IBAN was accepted
  EXPECT_EQ(LetzteMeldung(), QString::fromUtf8("Bitte geben Sie einen Betrag größer als null ein!"));
  f.Betrag = "1,2,3";  // an unreadable amount never reaches the IBAN question
  gefragteIBAN.clear();
  EXPECT_FALSE(bearbeitung->Speichere(f));
  EXPECT_TRUE(gefragteIBAN.isEmpty());
}

TEST_F(SepaBearbeitungTest, FremdeZeichenNurMitZustimmungUndNieAlsFragezeichen) {
  TSepaFormular f = bearbeitung->Formular();
  f.IBAN = "DE89 3704 0044 0532 0130 00";
  f.Betrag = "12,50";
  f.Kontoinhaber = QStringLiteral("Yılmaz, Ayşe");
  ia.Antworten = {erNein};
  EXPECT_FALSE(bearbeitung->Speichere(f));
  EXPECT_EQ(sepa->LiesBuchung(1).Kontoinhaber, "Name1");
  ia.Antworten = {erJa};
  ASSERT_TRUE(bearbeitung->Speichere(f));
  EXPECT_EQ(sepa->LiesBuchung(1).Kontoinhaber, "Yilmaz, Ayse");
  f.Kontoinhaber = QStringLiteral("Yilmaz, Ayse");
  f.Verwendungszweck = QStringLiteral("Beitrag 北");  // no near letter: refused without a question
  ia.Meldungen.clear();
  EXPECT_FALSE(bearbeitung->Speichere(f));
  ASSERT_EQ(ia.Meldungen.size(), 1u);
  EXPECT_TRUE(LetzteMeldung().startsWith(QStringLiteral("Das Feld „Verwendungszweck“")));
  EXPECT_EQ(sepa->LiesBuchung(1).Verwendungszweck, "Beitrag");
}

TEST_F(SepaBearbeitungTest, LoeschenUndHinzufuegen) {
  bearbeitung->Zeige(3);
  ia.Antworten = {erNein};
  EXPECT_FALSE(bearbeitung->Entferne(bearbeitung->Formular()));
  EXPECT_EQ(bearbeitung->Anzahl(), 5);
  ia.Antworten = {erJa};
  EXPECT_TRUE(bearbeitung->Entferne(bearbeitung->Formular()));
  EXPECT_EQ(bearbeitung->Anzahl(), 4);
  EXPECT_EQ(bearbeitung->Nummer(), 3);
  EXPECT_EQ(bearbeitung->Formular().Kontoinhaber, "Name4");

  bearbeitung->Zeige(4);
  ia.Antworten = {erJa};
  EXPECT_TRUE(bearbeitung->Entferne(bearbeitung->Formular()));  // the last one: the new last is shown
  EXPECT_EQ(bearbeitung->Nummer(), 3);
  EXPECT_FALSE(bearbeitung->HatNaechste());

  EXPECT_TRUE(bearbeitung->Hinzufuegen(bearbeitung->Formular()));
  EXPECT_EQ(bearbeitung->Nummer(), 4);
  EXPECT_EQ(bearbeitung->Formular().Kontoinhaber, "");

  for (int i = 0; i < 3; ++i) {
    ia.Antworten = {erJa};
    bearbeitung->Entferne(bearbeitung->Formular());
  }
  EXPECT_EQ(bearbeitung->Anzahl(), 1);
  EXPECT_FALSE(bearbeitung->Entferne(bearbeitung->Formular()));
  EXPECT_EQ(LetzteMeldung(), QString::fromUtf8("Mindestens ein Formular muß vorhanden sein."));
}

}  // namespace
