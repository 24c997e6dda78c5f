#include "calendar/U_Feiertage.h"

#include <QFile>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

TEST(Feiertage, ListeEinesJahresInMenueReihenfolge) {
  const QStringList erwartet = {
      "06.01.2019 Heilig Drei König (6. Januar)",
      "04.03.2019 Rosenmontag (48 Tage vor Ostern)",
      "21.04.2019 Ostersonntag (So. n. 1. Vollmond im Frühling)",
      "01.05.2019 Tag der Arbeit (1. Mai)",
      "12.05.2019 Muttertag (2. Maisonntag)",
      "30.05.2019 Christi Himmelfahrt (39 Tage n. Ostern)",
      "09.06.2019 Pfingstsonntag (49 Tage nach Ostern)",
      "20.06.2019 Fronleichnam (60 Tage nach Ostern)",
      "15.08.2019 Mariä Himmelfahrt (15. August)",
      "03.10.2019 Tag der Deutschen Einheit (3. Oktober)",
      "01.11.2019 Allerheiligen (1. November)",
      "20.11.2019 Buß- und Bettag (Mittwoch vor 23. Nov.)",
      "01.12.2019 Erster Advent (drei Wochen vor 4. Adv.)",
      "22.12.2019 Vierter Advent (Sonntag vor 25. Dez.)",
      "25.12.2019 1. Weihnachtsfeiertag (25. Dezember)",
  };
  EXPECT_EQ(FeiertagsZeilen(2019), erwartet);
}

struct TFall {
  int Tag;
  QDate Erwartet;
};

// The years where a rule sits at its edge: Easter at its earliest and latest
// dates and in both exceptions of the formula, 1 May and 25 December on a
// Sunday, 23 November on a Wednesday.
TEST(Feiertage, RegelnAnIhrenGrenzen) {
  const TFall faelle[] = {
      {2, QDate(1818, 3, 22)},  {2, QDate(1943, 4, 25)},  {2, QDate(1954, 4, 18)},  {2, QDate(1981, 4, 19)},
      {2, QDate(2018, 4, 1)},   {11, QDate(2018, 2, 12)}, {12, QDate(2018, 5, 13)}, {12, QDate(2022, 5, 8)},
      {14, QDate(2022, 12, 18)}, {15, QDate(2022, 11, 27)}, {13, QDate(2022, 11, 16)}, {11, QDate(2024, 2, 12)},
  };
  for (const TFall& f : faelle)
    EXPECT_EQ(FeiertagDatum(f.Tag, f.Erwartet.year(), QDate()), f.Erwartet) << "Tag " << f.Tag;
}

TEST(Feiertage, HeuteUndUnbekannteNummer) {
  const QDate heute(2021, 7, 14);
  EXPECT_EQ(FeiertagDatum(TagHeute, 1990, heute), heute);
  EXPECT_EQ(FeiertagDatum(99, 1990, heute), QDate(1990, 1, 1));
}

// The table holds the Easter Sunday of python3-dateutil for 1900..2500, one
// "JJJJ TT.MM.JJJJ" a line (written and checked by ostern_vergleich.py).
TEST(Feiertage, OsternWieDateutil) {
  QFile datei(KALENDER_TESTDATEN "/ostern_1900_2500.txt");
  ASSERT_TRUE(datei.open(QIODevice::ReadOnly | QIODevice::Text));
  QTextStream tabelle(&datei);
  int jahre = 0;
  for (QString zeile; tabelle.readLineInto(&zeile);) {
    const QStringList teile = zeile.split(' ');
    ASSERT_EQ(teile.size(), 2) << zeile.toStdString();
    EXPECT_EQ(Ostersonntag(teile[0].toInt()), QDate::fromString(teile[1], "dd.MM.yyyy")) << zeile.toStdString();
    ++jahre;
  }
  EXPECT_EQ(jahre, 601);
}

// Every year of the Gregorian calendar: each computed day lies in its window
// and falls on its weekday.
TEST(Feiertage, BerechneteTageLiegenImmerInIhremFenster) {
  for (int jahr = 1583; jahr <= 9999; ++jahr) {
    const QDate ostern = Ostersonntag(jahr);
    ASSERT_TRUE(ostern.isValid()) << jahr;
    ASSERT_EQ(ostern.dayOfWeek(), 7) << jahr;
    ASSERT_TRUE(ostern >= QDate(jahr, 3, 22) && ostern <= QDate(jahr, 4, 25)) << jahr;

    const QDate mutter = Muttertag(jahr);
    ASSERT_EQ(mutter.dayOfWeek(), 7) << jahr;
    ASSERT_TRUE(mutter >= QDate(jahr, 5, 8) && mutter <= QDate(jahr, 5, 14)) << jahr;

    const QDate buss = BussUndBettag(jahr);
    ASSERT_EQ(buss.dayOfWeek(), 3) << jahr;
    ASSERT_TRUE(buss >= QDate(jahr, 11, 16) && buss <= QDate(jahr, 11, 22)) << jahr;

    const QDate advent = VierterAdvent(jahr);
    ASSERT_EQ(advent.dayOfWeek(), 7) << jahr;
    ASSERT_TRUE(advent >= QDate(jahr, 12, 18) && advent <= QDate(jahr, 12, 24)) << jahr;
  }
}

}  // namespace
