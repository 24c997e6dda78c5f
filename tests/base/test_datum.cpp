#include "base/U_Datum.h"

#include <gtest/gtest.h>

namespace {

// Freezes "today" for one test and gives the system clock back afterwards.
class Datum : public ::testing::Test {
 protected:
  void TearDown() override { EchteUhrVerwenden(); }
};

double Stempel(int jahr, int monat, int tag, int h, int m, int s, int ms = 0) {
  return ZeitstempelAus(TagAus(jahr, monat, tag), ((h * 60 + m) * 60 + s) * 1000 + ms);
}

}  // namespace

TEST_F(Datum, TagnummerAufDerSkalaVon1899) {
  EXPECT_EQ(TagAus(1899, 12, 30), 0);
  EXPECT_EQ(TagAus(1999, 12, 31), 36525);
  EXPECT_EQ(TagAus(1899, 12, 29), -1);
  EXPECT_EQ(DatumNachTag(36525), QDate(1999, 12, 31));
  EXPECT_EQ(TagNachDatum(QDate()), 0);
  EXPECT_EQ(DatumText(TagAus(2019, 3, 5)), "05.03.2019");
  EXPECT_EQ(DatumText(0), "30.12.1899");
  EXPECT_EQ(DatumText(0, true), "");
}

TEST_F(Datum, TextZuDatumLiestNurGueltigeDaten) {
  struct Fall {
    const char* text;
    int erwartet;  // 0 = conversion error
  } faelle[] = {
      {"05.03.2019", TagAus(2019, 3, 5)}, {" 5.3.2019 ", TagAus(2019, 3, 5)}, {"29.02.2020", TagAus(2020, 2, 29)},
      {"01.02.63", 0},                    {"24.12", 0},                       {"24.12.", 0},
      {"29.02.2019", 0},                  {"32.01.2019", 0},                  {"01.13.2019", 0},
      {"", 0},                            {"05.03.201", 0},                   {"05-03-2019", 0},
      {"05.03.2019x", 0},                 {"5.3.2019.1", 0},                  {"-1.03.2019", 0},
      {"05..2019", 0},                    {"005.03.2019", 0},                 {"00.00.0000", 0},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.text);
    EXPECT_EQ(IstDatum(f.text), f.erwartet != 0);
    if (f.erwartet != 0)
      EXPECT_EQ(TextZuDatum(f.text), f.erwartet);
    else
      EXPECT_THROW(TextZuDatum(f.text), EKonvertierungsfehler);
  }
  try {
    TextZuDatum("31.04.2019");
    ADD_FAILURE() << "31.04.2019 gelesen";
  } catch (const EKonvertierungsfehler& e) {
    EXPECT_EQ(e.Meldung(), "'31.04.2019' ist kein gültiges Datum.");
  }
}

TEST_F(Datum, HeuteUndJahresendenFolgenDerEingestelltenUhr) {
  SetzeHeuteFuerTests(TagAus(2019, 6, 30));
  EXPECT_EQ(Heute(), TagAus(2019, 6, 30));
  EXPECT_EQ(JahresEnde(), TagAus(2019, 12, 31));
  EXPECT_EQ(BezugsJahresEnde(), TagAus(2019, 12, 31));
  SetzeJetztFuerTests(Stempel(2019, 7, 1, 0, 0, 1));
  EXPECT_EQ(Heute(), TagAus(2019, 7, 1));
  EXPECT_EQ(BezugsJahresEnde(), TagAus(2020, 12, 31));
  EXPECT_EQ(ZeitText(Jetzt()), "01.07.2019, 00:00:01");
  EchteUhrVerwenden();
  EXPECT_EQ(DatumNachTag(Heute()), QDate::currentDate());
}

TEST_F(Datum, JahreUndMonateZwischen) {
  const int von = TagAus(2000, 6, 15);
  EXPECT_EQ(JahreZwischen(von, TagAus(2019, 6, 14)), 18);
  EXPECT_EQ(JahreZwischen(von, TagAus(2019, 6, 15)), 19);
  EXPECT_EQ(JahreZwischen(von, TagAus(2000, 12, 31)), 0);
  EXPECT_EQ(JahreZwischen(TagAus(2019, 6, 15), von), 0);
  EXPECT_EQ(JahreZwischen(TagAus(2000, 2, 29), TagAus(2001, 2, 28)), 0);
  EXPECT_EQ(JahreZwischen(TagAus(2000, 2, 29), TagAus(2001, 3, 1)), 1);

  EXPECT_EQ(MonateZwischen(von, von - 1), -1);
  EXPECT_EQ(MonateZwischen(von, von), 0);
  EXPECT_EQ(MonateZwischen(von, TagAus(2000, 7, 14)), 0);
  EXPECT_EQ(MonateZwischen(von, TagAus(2000, 7, 15)), 1);
  EXPECT_EQ(MonateZwischen(von, TagAus(2001, 5, 31)), 11);
}

TEST_F(Datum, TageOhneSchalttagZaehltDen29FebruarNicht) {
  struct Fall {
    int von, bis, erwartet;
  } faelle[] = {
      {TagAus(2019, 1, 1), TagAus(2020, 1, 1), 365},
      {TagAus(2020, 1, 1), TagAus(2021, 1, 1), 365},
      {TagAus(2020, 2, 29), TagAus(2020, 3, 1), 0},  // only the leap day itself
      {TagAus(2020, 2, 28), TagAus(2020, 2, 29), 1},  // the to-day is not counted
      {TagAus(2020, 3, 1), TagAus(2020, 3, 1), 0},
      {TagAus(2020, 3, 1), TagAus(2020, 2, 1), 0},
      {TagAus(1896, 1, 1), TagAus(1904, 1, 1), 2920},  // 1900 is no leap year
      {TagAus(1600, 1, 1), TagAus(2000, 1, 1), 400 * 365},
  };
  for (const auto& f : faelle) EXPECT_EQ(TageOhneSchalttag(f.von, f.bis), f.erwartet) << DatumText(f.von).toStdString();
}

TEST_F(Datum, AddiereJahreVom29Februar) {
  const int schalttag = TagAus(2020, 2, 29);
  EXPECT_EQ(AddiereJahre(schalttag, 1), TagAus(2021, 3, 1));
  EXPECT_EQ(AddiereJahre(schalttag, -1), TagAus(2019, 2, 28));
  EXPECT_EQ(AddiereJahre(schalttag, 4), TagAus(2024, 2, 29));
  EXPECT_EQ(AddiereJahre(schalttag, 0), schalttag);
  EXPECT_EQ(AddiereJahre(TagAus(2019, 3, 1), -1), TagAus(2018, 3, 1));
}

TEST_F(Datum, ZeitZuZahlUndZurueck) {
  const double zeit = Stempel(2019, 3, 5, 13, 4, 5);
  const std::int64_t zahl = ZeitZuZahl(zeit);
  EXPECT_EQ(zahl, std::int64_t(TagAus(2019, 3, 5)) * 1'000'000 + 130405);
  EXPECT_EQ(ZahlZuZeit(zahl), zeit);
  EXPECT_EQ(ZeitText(zeit), "05.03.2019, 13:04:05");

  // Every second of a day survives the round trip (no truncation to the second before).
  const int tag = TagAus(2019, 3, 5);
  for (int s = 0; s < 86400; ++s) {
    const double t = ZeitstempelAus(tag, s * 1000);
    ASSERT_EQ(ZeitZuZahl(t) % 1'000'000, (s / 3600) * 10000 + (s / 60 % 60) * 100 + s % 60) << s;
    ASSERT_EQ(ZahlZuZeit(ZeitZuZahl(t)), t) << s;
  }

  // Invalid time parts give midnight; a day before 30.12.1899 keeps its time.
  EXPECT_EQ(ZahlZuZeit(std::int64_t(tag) * 1'000'000 + 250000), double(tag));
  EXPECT_EQ(ZahlZuZeit(std::int64_t(tag) * 1'000'000 + 126000), double(tag));
  EXPECT_EQ(ZahlZuZeit(std::int64_t(tag) * 1'000'000 + 120060), double(tag));
  EXPECT_EQ(ZeitZuZahl(-1.25), -1'000'000 + 60000);
  EXPECT_EQ(ZahlZuZeit(-1'000'000 + 60000), -1.25);
}

TEST_F(Datum, MillisekundenWerdenAbgeschnitten) {
  EXPECT_EQ(OhneMillisekunden(Stempel(2019, 3, 5, 13, 4, 5, 999)), Stempel(2019, 3, 5, 13, 4, 5));
  EXPECT_EQ(ZeitZuZahl(Stempel(2019, 3, 5, 13, 4, 5, 999)) % 1'000'000, 130405);
  // Just below midnight rounds to the next day.
  const double kurzVorMitternacht = TagAus(2019, 3, 5) + 0.9999999999;
  EXPECT_EQ(ZeitText(kurzVorMitternacht), "06.03.2019, 00:00:00");
  EXPECT_EQ(ZeitZuZahl(std::nan("")), 0);
  EXPECT_EQ(ZeitZuZahl(1e300), std::int64_t(INT32_MAX - 1) * 1'000'000);
}

TEST_F(Datum, PlatzhalterJeweilsNurBeimErstenMal) {
  const int jan19 = TagAus(2019, 1, 1), dez19 = TagAus(2019, 12, 31);
  struct Fall {
    QString text;
    int von, bis;
    QString erwartet;
  } faelle[] = {
      {"Beitrag %Jahre%", jan19, dez19, "Beitrag 2019"},
      {"Beitrag %Jahre%", TagAus(2019, 7, 1), TagAus(2020, 6, 30), "Beitrag 2019+20"},
      {"Beitrag %Jahre%", TagAus(2018, 1, 1), TagAus(2020, 12, 31), "Beitrag 2018-20"},
      {"%jahre% und %Jahre%", jan19, dez19, "2019 und %Jahre%"},
      {"%JAHRVON2%/%JahrVon4%-%JahrBis2%/%JahrBis4%", TagAus(2009, 3, 4), TagAus(2010, 5, 6), "09/2009-10/2010"},
      {"%DatVon4% %DatVon6% %DatVon8%", TagAus(2009, 3, 4), dez19, "03/09 04.03.09 04.03.2009"},
      {"%DatBis4% %DatBis6% %DatBis8% %DatBis8%", jan19, TagAus(2000, 2, 1), "02/00 01.02.00 01.02.2000 %DatBis8%"},
      {"ohne Platzhalter %Jahr%", jan19, dez19, "ohne Platzhalter %Jahr%"},
  };
  for (const auto& f : faelle) EXPECT_EQ(ErsetzePlatzhalter(f.text, f.von, f.bis), f.erwartet) << f.text.toStdString();
}
