#include "payments/U_SEPARegeln.h"

#include "payments/U_IBANVerzeichnis.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

TEST(SEPARegeln, IBANGueltig) {
  struct Fall {
    const char* iban;
    bool gueltig;
  } faelle[] = {
      {"DE89370400440532013000", true},
      {"de89 3704 0044 0532 0130 00", true},  // normalised
      {" DE89370400440532013000 ", true},
      {"DE88370400440532013000", false},     // check digits
      {"GB82WEST12345698765432", true},      // letters inside the account part
      {"GB29NWBK60161331926819", true},
      {"NL91ABNA0417164300", true},
      {"IE29AIBK93115212345678", true},
      {"FR1420041010050500013M02606", true},
      {"DE543704004405320130001", false},    // 23 characters, MOD 97 gives 1
      {"GB24NWBK6016133192681", false},      // 21 characters, MOD 97 gives 1
      {"NL251BNA0417164300", false},         // a digit where the bank code has letters
      {"DE0537040044053201300A", false},     // a letter where Germany has digits
      {"XY43370400440532013000", false},     // no such country
      {"NO9386011117947", true},             // the shortest IBAN: 15 characters
      {"NO938601111794", false},             // 14 characters
      {"DE89-370400440532013000", false},    // other characters
      {"DE89370400440532013000Ä", false},
      {"MT84MALT011000012345MTLCAST001S", true},
      {"LC55HEMM000100010012001200023015", true},
      {"", false},
      {"DE893704004405320130001234567890123", false},  // 35 characters
  };
  for (const Fall& f : faelle) EXPECT_EQ(IBANGueltig(QString::fromUtf8(f.iban)), f.gueltig) << f.iban;
}

// Each country's length is the country code, the check digits and its
// account format; codes are sorted and unique, so the table reads like the registry.
TEST(SEPARegeln, IBANVerzeichnisIstInSichStimmig) {
  const std::vector<TIBANLand>& laender = IBANLaender();
  EXPECT_EQ(laender.size(), 89u);
  const char* vorher = "";
  for (const TIBANLand& l : laender) {
    EXPECT_LT(std::strcmp(vorher, l.Land), 0) << l.Land;
    vorher = l.Land;
    int laenge = 4;
    for (const char* p = l.Aufbau; *p != '\0'; ++p)
      if (*p >= '0' && *p <= '9' && (p == l.Aufbau || p[-1] < '0' || p[-1] > '9')) laenge += std::atoi(p);
    EXPECT_EQ(laenge, l.Laenge) << l.Land;
    EXPECT_EQ(IBANLandZu(QString::fromLatin1(l.Land)), &l);
  }
  EXPECT_EQ(IBANLandZu(u"de"), nullptr);
  EXPECT_EQ(IBANLandZu(u"D"), nullptr);
}

TEST(SEPARegeln, BICUndDeutscheIBAN) {
  EXPECT_TRUE(BICGueltig("PBNKDEFF"));
  EXPECT_TRUE(BICGueltig("pbnk deff xxx"));
  EXPECT_FALSE(BICGueltig("PBNKDEF"));
  EXPECT_FALSE(BICGueltig("PBNKDEFFXX"));
  EXPECT_FALSE(BICGueltig("PBNK-EFFXXX"));
  EXPECT_TRUE(IstDeutscheIBAN(" de12"));
  EXPECT_FALSE(IstDeutscheIBAN("AT12"));
}

TEST(SEPARegeln, GlaeubigerID) {
  EXPECT_TRUE(GlaeubigerIDGueltig("DE98ZZZ09999999999"));
  EXPECT_TRUE(GlaeubigerIDGueltig("de98 abc 09999999999"));  // business code takes no part
  EXPECT_FALSE(GlaeubigerIDGueltig("DE97ZZZ09999999999"));
  EXPECT_FALSE(GlaeubigerIDGueltig("DE98ZZZ"));                 // shorter than 8
  EXPECT_FALSE(GlaeubigerIDGueltig("DE98ZZZ0999999999_"));
  EXPECT_FALSE(GlaeubigerIDGueltig("DE98ZZZ099999999990000000000000000000"));  // 36
}

TEST(SEPARegeln, Modulo97WieDirekteRechnung) {
  const char* zahlen[] = {"0", "96", "97", "123456789", "1234567890", "3704004405320130001314",
                          "9999999999999999999999999999999999", "0000000000000000000000000000000001"};
  for (const char* z : zahlen) {
    int direkt = 0;
    for (const char* p = z; *p != '\0'; ++p) direkt = (direkt * 10 + (*p - '0')) % 97;
    EXPECT_EQ(Modulo97(z), direkt) << z;
  }
  EXPECT_EQ(Modulo97(""), -1);
  EXPECT_EQ(Modulo97("12a"), -1);
}
