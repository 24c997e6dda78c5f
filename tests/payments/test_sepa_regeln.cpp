#include "payments/U_SEPARegeln.h"

#include <gtest/gtest.h>

#include <cstdint>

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
