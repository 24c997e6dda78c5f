#include "core/U_Stammdaten.h"
#include "payments/U_Bank.h"
#include "payments/U_BankInfo.h"
#include "payments/U_Zahlungsbericht.h"

#include "BankTestdaten.h"

#include <gtest/gtest.h>

namespace {

struct TAlter {
  int bis;
  float summe;
  int anzahl;
};

TBtrKlasse& Klasse(TStammdaten& s, const QString& schluessel, bool familie, std::initializer_list<TAlter> alter) {
  TBtrKlasse& k = s.Beitragsklassen.Neu();
  k.Schluessel = schluessel;
  k.Bezeichnung = QStringLiteral("Klasse ") + schluessel;
  k.Familienbeitrag = familie;
  int nr = 0;
  for (const TAlter& a : alter) {
    TAltKlasse& ak = k.NeueAltersklasse();
    ak.Verwendungszweck = QStringLiteral("Zweck %1").arg(++nr);
    ak.BisAlter = static_cast<quint8>(a.bis);
    ak.Summe = a.summe;
    ak.Anzahl = a.anzahl;
  }
  return k;
}

}  // namespace

TEST(Zahlungsbericht, LeerOhneSummeOderMitglieder) {
  struct TFall {
    float summe;
    int anzahl;
  };
  for (const TFall f : {TFall{0, 3}, TFall{50, 0}, TFall{-10, 2}}) {
    TStammdaten s;
    Klasse(s, "A", false, {{150, f.summe, f.anzahl}});
    EXPECT_TRUE(ZahlungsberichtZeilen(s).isEmpty()) << f.summe << " " << f.anzahl;
  }
  TStammdaten ohneKlassen;
  EXPECT_TRUE(ZahlungsberichtZeilen(ohneKlassen).isEmpty());
}

TEST(Zahlungsbericht, ZeilenProKlasseUndAltersklasse) {
  TStammdaten s;
  Klasse(s, "E", false, {{17, 60, 2}, {150, 1140, 19}});
  Klasse(s, "F", true, {{150, 800, 1}});
  Klasse(s, "X", false, {{150, 0, 0}});
  // T = 2000, N = 22.
  const QStringList erwartet = {
      "Die Summe an Beiträgen entsteht durch;22 Mitglieder.",
      "Die Gesamtsumme der Beiträge lautet;2.000,00 €.",
      "",
      "Auflistung:",
      "-",
      "Beitragsklasse E:;Klasse E",
      "Option:;Altersklassen",
      "Rechenanzahl:;21 Mitglieder;95,5 %",
      "Rechensumme:;1.200,00 €;60,0 %;-37,1 %",
      "",
      "  >  Altersklasse 1:;Zweck 1",
      "  >  Alter:;bis 17 Jahre",
      "  >  Teilrechenanzahl:;2 Mitglieder;9,1 %",
      "  >  Teilrechensumme:;60,00 €;3,0 %;-67,0 %",
      "",
      "  >  Altersklasse 2:;Zweck 2",
      "  >  Alter:;bis 150 Jahre",
      "  >  Teilrechenanzahl:;19 Mitglieder;86,4 %",
      "  >  Teilrechensumme:;1.140,00 €;57,0 %;-34,0 %",
      "",
      "-",
      "Beitragsklasse F:;Klasse F",
      "Option:;Familienbeitrag",
      "Rechenanzahl:;1 Mitglied;4,5 %",
      "Rechensumme:;800,00 €;40,0 %;+780,0 %",
      "-",
      "Beitragsklasse X:;Klasse X",
      "Option:;Altersklassen",
      "Rechenanzahl:;0 Mitglieder;0,0 %",
      "Rechensumme:;0,00 €;0,0 %;0,0 %",
  };
  EXPECT_EQ(ZahlungsberichtZeilen(s), erwartet);
}

TEST(Zahlungsbericht, BalanceVorzeichenNachGerundetemWert) {
  struct TFall {
    double summe;
    int anzahl;
    double gesamtsumme;
    int gesamtanzahl;
    const char* text;
  };
  const TFall faelle[] = {
      {30, 1, 60, 2, "0,0 %"},           // shares agree
      {100.0 / 3, 1, 100, 3, "0,0 %"},   // agree up to rounding: no sign either way
      {100.0004, 1, 300, 3, "0,0 %"},
      {99.9996, 1, 300, 3, "0,0 %"},
      {45, 1, 60, 2, "+50,0 %"},
      {15, 1, 60, 2, "-50,0 %"},
      {0, 0, 60, 2, "0,0 %"},            // no members in the part
  };
  for (const TFall& f : faelle)
    EXPECT_EQ(BalanceText(f.summe, f.anzahl, f.gesamtsumme, f.gesamtanzahl), f.text) << f.summe;
}

TEST(Bankdatenanzeige, VerfahrenUndIBANRegel) {
  struct TFall {
    QString text;
    QString erwartet;
  };
  const TFall faelle[] = {
      {PruefverfahrenText(6, true), "006 (implementiert)"},
      {PruefverfahrenText(33, false), "033 (nicht implementiert)"},
      {PruefverfahrenText(133, false), "133 (nicht implementiert)"},
      {IBANRegelText(0, 0, true), "0000.00 (implementiert)"},
      {IBANRegelText(5, 1, false), "0005.01 (nicht implementiert)"},
  };
  for (const TFall& f : faelle) EXPECT_EQ(f.text, f.erwartet);
}

TEST(Bankdatenanzeige, TexteDesGefundenenSatzes) {
  TTestbank mitRegel("12345678", "06", "Musterbank");
  TTestbank andere("12345679", "12", "Zweitbank", "000501");  // 12: a free method number
  TVerzeichnisOrdner ordner({mitRegel, andere});
  TBank bank(QStringList{ordner.Pfad()});
  ASSERT_TRUE(bank.SucheBLZ("12345678"));
  TBankdatenTexte t = BankdatenTexte(bank);
  EXPECT_EQ(t.Bezeichnung, "Musterbank");
  EXPECT_EQ(t.Kurzbezeichnung, "Musterbank kurz");
  EXPECT_EQ(t.Sitz, "10115 Berlin");
  EXPECT_EQ(t.BIC, "TESTDEFFXXX");
  EXPECT_EQ(t.Pruefverfahren, "006 (implementiert)");
  EXPECT_EQ(t.IBANRegel, "0000.00 (implementiert)");
  ASSERT_TRUE(bank.SucheBLZ("12345679"));
  t = BankdatenTexte(bank);
  EXPECT_EQ(t.Pruefverfahren, "012 (nicht implementiert)");
  EXPECT_EQ(t.IBANRegel, "0005.01 (nicht implementiert)");
}
