#include "calendar/U_KalenderRegeln.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

TEST(KalenderRegeln, BeschriftungMitIsoWoche) {
  const struct {
    QDate Datum;
    const char* Text;
  } faelle[] = {
      {QDate(2018, 12, 16), "Sonntag, 16. Dezember 2018 (KW 50)"},
      {QDate(2021, 1, 1), "Freitag, 1. Januar 2021 (KW 53)"},
      {QDate(2018, 12, 31), "Montag, 31. Dezember 2018 (KW 1)"},
      {QDate(2019, 3, 4), "Montag, 4. März 2019 (KW 10)"},
  };
  for (const auto& f : faelle) EXPECT_EQ(TagesBeschriftung(f.Datum), QString::fromUtf8(f.Text));
  EXPECT_EQ(HeuteBeschriftung(QDate(2019, 5, 1)), "heute, Mittwoch, 1. Mai 2019");
}

TEST(KalenderRegeln, NamenBleibenDeutschInAndererSprache) {
  const QLocale vorher;
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  const QString text = TagesBeschriftung(QDate(2018, 12, 16));
  QLocale::setDefault(vorher);
  EXPECT_EQ(text, "Sonntag, 16. Dezember 2018 (KW 50)");
}

TEST(KalenderRegeln, TagWirdAufMonatsendeGekuerzt) {
  EXPECT_EQ(MitMonat(QDate(2019, 1, 31), 2), QDate(2019, 2, 28));
  EXPECT_EQ(MitMonat(QDate(2020, 1, 31), 2), QDate(2020, 2, 29));
  EXPECT_EQ(MitMonat(QDate(2019, 3, 31), 4), QDate(2019, 4, 30));
  EXPECT_EQ(MitMonat(QDate(2019, 3, 15), 6), QDate(2019, 6, 15));
  EXPECT_EQ(MitJahr(QDate(2020, 2, 29), 2021), QDate(2021, 2, 28));
  EXPECT_EQ(MitJahr(QDate(2020, 2, 29), 2024), QDate(2024, 2, 29));
  EXPECT_EQ(MitJahr(QDate(2000, 2, 29), 1900), QDate(1900, 2, 28));  // 1900 is no leap year
}

TEST(KalenderRegeln, DoppelklickBlaettertUeberMonatsgrenzen) {
  const struct {
    QDate Vorher, Nachher;
  } faelle[] = {
      {QDate(2019, 1, 1), QDate(2018, 12, 31)},   {QDate(2019, 1, 31), QDate(2019, 2, 1)},
      {QDate(2019, 3, 15), QDate(2019, 3, 15)},   {QDate(2019, 2, 28), QDate(2019, 3, 1)},
      {QDate(2020, 2, 28), QDate(2020, 2, 28)},   {QDate(2020, 3, 1), QDate(2020, 2, 29)},
      {QDate(2019, 12, 31), QDate(2020, 1, 1)},   {QDate(1900, 1, 1), QDate(1900, 1, 1)},
      {QDate(2500, 12, 31), QDate(2500, 12, 31)},
  };
  for (const auto& f : faelle) EXPECT_EQ(NachDoppelklick(f.Vorher), f.Nachher) << f.Vorher.toString().toStdString();
}

TEST(KalenderRegeln, JahreDesJahresfelds) {
  EXPECT_FALSE(JahrUebernehmbar(0));
  EXPECT_FALSE(JahrUebernehmbar(1899));
  EXPECT_TRUE(JahrUebernehmbar(1900));
  EXPECT_TRUE(JahrUebernehmbar(2500));
  EXPECT_FALSE(JahrUebernehmbar(2501));
}

}  // namespace
