// Countries of the SEPA direct debit and the structured address of a payer.

#include "payments/U_Postanschrift.h"
#include "payments/U_SEPALaender.h"

#include <gtest/gtest.h>

namespace {

TEST(SepaLaender, GebietJeLand) {
  struct Fall {
    const char* land;
    TSepaGebiet gebiet;
  } faelle[] = {
      {"DE", TSepaGebiet::EWR},           {"AT", TSepaGebiet::EWR},           {"NL", TSepaGebiet::EWR},
      {"FR", TSepaGebiet::EWR},           {"IS", TSepaGebiet::EWR},           {"LI", TSepaGebiet::EWR},
      {"NO", TSepaGebiet::EWR},           {"HR", TSepaGebiet::EWR},           {"CH", TSepaGebiet::AusserhalbEWR},
      {"GB", TSepaGebiet::AusserhalbEWR}, {"MC", TSepaGebiet::AusserhalbEWR}, {"SM", TSepaGebiet::AusserhalbEWR},
      {"AD", TSepaGebiet::AusserhalbEWR}, {"VA", TSepaGebiet::AusserhalbEWR}, {"GI", TSepaGebiet::AusserhalbEWR},
      {"JE", TSepaGebiet::AusserhalbEWR}, {"AL", TSepaGebiet::AusserhalbEWR}, {"RS", TSepaGebiet::AusserhalbEWR},
      {"TR", TSepaGebiet::KeinSepa},      {"US", TSepaGebiet::KeinSepa},      {"", TSepaGebiet::KeinSepa},
      {"de", TSepaGebiet::KeinSepa},  // codes are upper case
  };
  for (const Fall& f : faelle) EXPECT_EQ(SepaGebiet(QString::fromLatin1(f.land)), f.gebiet) << f.land;
}

TEST(SepaLaender, LaenderCodeAusDemFeldLand) {
  struct Fall {
    const char* land;
    const char* code;
  } faelle[] = {
      {"Deutschland", "DE"}, {" schweiz ", "CH"},      {"Österreich", "AT"}, {"Großbritannien", "GB"},
      {"United Kingdom", "GB"}, {"Niederlande", "NL"}, {"ch", "CH"},         {"FL", "LI"},
      {"D", "DE"},           {"Frankreich", "FR"},     {"BR", "BR"},  // a code of the IBAN registry
      {"", ""},              {"Atlantis", ""},         {"XY", ""},
  };
  for (const Fall& f : faelle) EXPECT_EQ(LaenderCodeZu(QString::fromUtf8(f.land)), QString::fromLatin1(f.code)) << f.land;
  EXPECT_EQ(IBANLand(QStringLiteral(" ch93 0076 2011 6238 5295 7")), QStringLiteral("CH"));
  EXPECT_EQ(IBANLand(QStringLiteral("12")), QString());
}

TEST(SepaLaender, GleicheBankNachBankkennungDerIBAN) {
  struct Fall {
    const char* alt;
    const char* neu;
    bool gleich;
  } faelle[] = {
      {"DE02120300000000202051", "DE14120300000000202999", true},   // same bank code 12030000
      {"DE02120300000000202051", "DE02500105170137075030", false},  // another bank
      {"AT611904300234573201", "AT491904300234573999", true},       // bank code 19043
      {"GB29NWBK60161331926819", "GB19NWBK60161331926999", true},   // NWBK
      {"GB29NWBK60161331926819", "GB94BARC10201530093459", false},
      {"DE02120300000000202051", "AT611904300234573201", false},    // another country
      {"SE4550000000058398257466", "SE4550000000058398257466", true},  // equal IBANs
      {"SE4550000000058398257466", "SE4550000000058398257467", false},  // position unknown: another bank
  };
  for (const Fall& f : faelle)
    EXPECT_EQ(GleicheBank(QString::fromLatin1(f.alt), QString::fromLatin1(f.neu)), f.gleich) << f.alt << " " << f.neu;
}

TEST(Postanschrift, HausnummerWirdAbgetrennt) {
  struct Fall {
    const char* strasse;
    const char* name;
    const char* nummer;
  } faelle[] = {
      {"Bahnhofstr. 12a", "Bahnhofstr.", "12a"},
      {"Hauptstraße 1 ", "Hauptstraße", "1"},
      {"Am Hang 3-5", "Am Hang", "3-5"},
      {"Lindenweg 7 b", "Lindenweg", "7 b"},
      {"Lindenweg 12/1", "Lindenweg", "12/1"},
      {"Hauptstr.12", "Hauptstr.", "12"},
      {"Straße des 17. Juni 5", "Straße des 17. Juni", "5"},
      {"Straße des 17. Juni", "Straße des 17. Juni", ""},
      {"10 Downing Street", "Downing Street", "10"},
      {"12, rue de la Paix", "rue de la Paix", "12"},
      {"Rue du Rhône", "Rue du Rhône", ""},
      {"", "", ""},
  };
  for (const Fall& f : faelle) {
    const TStrassenteile t = TeileStrasse(QString::fromUtf8(f.strasse));
    EXPECT_EQ(t.Strasse, QString::fromUtf8(f.name)) << f.strasse;
    EXPECT_EQ(t.Hausnummer, QString::fromUtf8(f.nummer)) << f.strasse;
  }
}

TEST(Postanschrift, LandAusDemFeldSonstAusDerIBAN) {
  const TPostalAddress genf = Postanschrift(QStringLiteral("Rue du Rhône 8"), QStringLiteral("1204"),
                                            QStringLiteral(" Genève "), QStringLiteral("Schweiz"),
                                            QStringLiteral("DE02120300000000202051"));
  EXPECT_EQ(genf.StrtNm, QStringLiteral("Rue du Rhône"));
  EXPECT_EQ(genf.BldgNb, QStringLiteral("8"));
  EXPECT_EQ(genf.PstCd, QStringLiteral("1204"));
  EXPECT_EQ(genf.TwnNm, QStringLiteral("Genève"));
  EXPECT_EQ(genf.Ctry, QStringLiteral("CH"));  // the member lives in Switzerland, whatever the bank
  EXPECT_TRUE(genf.Vollstaendig());
  const TPostalAddress london = Postanschrift(QStringLiteral("10 Downing Street"), QStringLiteral("SW1A 2AA"),
                                              QStringLiteral("London"), QStringLiteral("Utopia"),
                                              QStringLiteral("GB29NWBK60161331926819"));
  EXPECT_EQ(london.Ctry, QStringLiteral("GB"));
  EXPECT_FALSE(Postanschrift(QStringLiteral("Weg 1"), QString(), QString(), QString(),
                             QStringLiteral("GB29NWBK60161331926819"))
                   .Vollstaendig());  // no town
}

}  // namespace
