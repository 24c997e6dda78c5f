#include "payments/U_SEPATexte.h"

#include <gtest/gtest.h>

#include <ostream>

// Readable texts in failure messages.
[[maybe_unused]] static void PrintTo(const QString& text, std::ostream* aus) { *aus << '"' << text.toStdString() << '"'; }

namespace {

// Restores the process-wide switch after each test.
class SEPATexte : public ::testing::Test {
 protected:
  void TearDown() override { ErweiterteZeichen = false; }
};

}  // namespace

TEST_F(SEPATexte, FiltereTextErsetztUndKuerzt) {
  struct Fall {
    const char* text;
    int limit;
    bool erweitert;
    const char* erwartet;
  } faelle[] = {
      {"Müller & Söhne", 70, false, "Muller + Sohne"},
      {"Müller & Söhne", 70, true, "Müller & Söhne"},
      {"Straße 5$%*", -1, false, "Strase 5..."},
      {"Straße 5$%*", -1, true, "Straße 5$%*"},
      {"ÄÖÜäöü", -1, false, "AOUaou"},
      {"a@b_c\"d<e>f", -1, true, "a b c d e f"},
      {"A\r\nB\tC\x01", -1, true, "A  B C "},
      {"é ñ € §", -1, true, "e n    "},  // only what is no letter becomes a blank
      {"Az09 '()+,-./:?", -1, false, "Az09 '()+,-./:?"},
      {"abcdef", 3, false, "abc"},
      {"abc", 0, false, ""},
      {"abc", 3, false, "abc"},
  };
  for (const Fall& f : faelle) {
    EXPECT_EQ(FiltereText(QString::fromUtf8(f.text), f.limit, f.erweitert), QString::fromUtf8(f.erwartet)) << f.text;
  }
}

TEST_F(SEPATexte, SchalterIstDerVorgabewert) {
  const QString name = QStringLiteral("Müller & Söhne");
  EXPECT_EQ(FiltereText(name, 70), QStringLiteral("Muller + Sohne"));
  EXPECT_FALSE(TextGueltig(name, 70));
  ErweiterteZeichen = true;
  EXPECT_EQ(FiltereText(name, 70), name);
  EXPECT_TRUE(TextGueltig(name, 70));
}

TEST_F(SEPATexte, TextGueltigPrueftAuchDieLaenge) {
  EXPECT_FALSE(TextGueltig(QString(71, u'A'), 70));
  EXPECT_TRUE(TextGueltig(QString(70, u'A'), 70));
  EXPECT_TRUE(TextGueltig(QString(71, u'A'), -1));
  EXPECT_FALSE(TextGueltig(QStringLiteral("a_b"), -1));
}

TEST_F(SEPATexte, ZeichenErlaubtUndUmschreiben) {
  struct Fall {
    const char* text;
    bool erlaubt;
  } faelle[] = {
      {"", true},
      {"müller, hans-jürgen", true},
      {"Straße 1/2 & Co. 10% $*", true},
      {"René", false},
      {"a_b", false},
      {"x@y", false},
      {"A\r\nB", false},
  };
  for (const Fall& f : faelle) EXPECT_EQ(ZeichenErlaubt(QString::fromUtf8(f.text)), f.erlaubt) << f.text;

  EXPECT_TRUE(ZeichenErlaubt(Umschreiben(QStringLiteral("René"))));
  EXPECT_EQ(Umschreiben(QStringLiteral("ÁáÉéÍíÓóÚúÝýÀàÈèÌìÒòÙùÂâÊêÎîÔôÛû")),
            QStringLiteral("AaEeIiOoUuYyAaEeIiOoUuAaEeIiOoUu"));
  EXPECT_EQ(Umschreiben(QStringLiteral("Äßñ")), QStringLiteral("Äßn"));
  EXPECT_EQ(Umschreiben(QStringLiteral("Zoë Østergård-Łukasz & Æsa")), QStringLiteral("Zoe Ostergard-Lukasz & AEsa"));
}

// Letters with diacritics keep their base letter, ligatures their letters;
// the table's own pairs come first, and only what is no letter or digit
// and has no replacement becomes a blank.
TEST_F(SEPATexte, BuchstabenBehaltenIhrenGrundbuchstaben) {
  struct Fall {
    const char* text;
    bool erweitert;
    const char* erwartet;
  } faelle[] = {
      {"Zoë Berger", false, "Zoe Berger"},
      {"Ñandú Çelik", false, "Nandu Celik"},
      {"ë ç ñ ø å ł Ñ Ç", false, "e c n o a l N C"},
      {"æ Æ œ Œ ß", false, "ae AE oe OE s"},
      {"Dvořák Šťastný Ğül Đorđe Þór", false, "Dvorak Stastny Gul Dorde THor"},
      {"ﬁne Ĳssel", false, "fine IJssel"},
      {"Müller & Sœhne", true, "Müller & Soehne"},  // the extended set keeps ü and &
      {"Müller", false, "Muller"},                  // the table says ü -> u
      {"Jörg → 5€ №1 ½", false, "Jorg   5   1  "},  // arrows, currency, signs, fractions: blanks
      {"Γιώργος Иван", false, "            "},     // no Latin letters
      {"x² ٣", false, "x2 3"},                    // digits of other forms and scripts
  };
  for (const Fall& f : faelle)
    EXPECT_EQ(FiltereText(QString::fromUtf8(f.text), -1, f.erweitert), QString::fromUtf8(f.erwartet)) << f.text;
  EXPECT_EQ(FiltereKennung(QStringLiteral("Zoë-ß 1"), 35, false), QStringLiteral("Zoe-s-1"));
}

TEST_F(SEPATexte, KennungenNutzenDenKennungsZeichensatz) {
  ErweiterteZeichen = true;  // the identifier set never includes the extended additions
  struct Fall {
    const char* text;
    int limit;
    bool mitLeerzeichen;
    const char* erwartet;
  } faelle[] = {
      {"M-2024/17 (a)", 35, true, "M-2024/17 (a)"},
      {"M-2024/17 (a)", 35, false, "M-2024/17-(a)"},
      {"Mä&ß_1", 35, true, "Ma+s 1"},
      {"Mä&ß_1", 35, false, "Ma+s-1"},
      {"50% $", 35, true, "50. ."},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789X", 35, true, "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345678"},
  };
  for (const Fall& f : faelle) {
    const QString text = QString::fromUtf8(f.text);
    const QString erwartet = QString::fromUtf8(f.erwartet);
    EXPECT_EQ(FiltereKennung(text, f.limit, f.mitLeerzeichen), erwartet) << f.text;
    EXPECT_EQ(KennungGueltig(text, f.limit, f.mitLeerzeichen), text == erwartet) << f.text;
  }
}
