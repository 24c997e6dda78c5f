#include "calendar/U_KalenderAufruf.h"

#include <gtest/gtest.h>

namespace {

using TArt = TKalenderAufruf::TArt;

TEST(KalenderAufruf, FeiertageNurFuerGregorianischeJahre) {
  const struct {
    const char* Jahr;
    bool Gueltig;
  } faelle[] = {
      {"2019", true}, {"1583", true}, {"9999", true},        {"1582", false}, {"0", false},
      {"abc", false}, {"", false},    {"+2019", false},      {" 2019", false}, {"20x9", false},
      {"-2019", false}, {"10000", false}, {"99999999999", false},
  };
  for (const auto& f : faelle) {
    const TKalenderAufruf a = LeseAufruf({"--feiertage", f.Jahr});
    EXPECT_TRUE(a.OhneFenster) << f.Jahr;
    EXPECT_EQ(a.Art, f.Gueltig ? TArt::Feiertage : TArt::Fehler) << f.Jahr;
    if (f.Gueltig) EXPECT_EQ(a.Jahr, QString(f.Jahr).toInt());
    else EXPECT_TRUE(a.Meldung.contains(QString("„%1“").arg(f.Jahr))) << a.Meldung.toStdString();
  }
}

TEST(KalenderAufruf, FeiertageOhneOderMitZuVielenAngaben) {
  for (const QStringList& argumente : {QStringList{"--feiertage"}, QStringList{"--feiertage", "2019", "2020"},
                                      QStringList{"--datum", "01.01.2019", "--feiertage", "2019"}}) {
    const TKalenderAufruf a = LeseAufruf(argumente);
    EXPECT_TRUE(a.OhneFenster);
    EXPECT_EQ(a.Art, TArt::Fehler) << argumente.join(' ').toStdString();
  }
}

TEST(KalenderAufruf, FensterMitStarttag) {
  EXPECT_EQ(LeseAufruf({}).Art, TArt::Fenster);
  EXPECT_FALSE(LeseAufruf({}).Datum.isValid());

  const TKalenderAufruf a = LeseAufruf({"--datum", "16.12.2018"});
  EXPECT_EQ(a.Art, TArt::Fenster);
  EXPECT_FALSE(a.OhneFenster);
  EXPECT_EQ(a.Datum, QDate(2018, 12, 16));

  for (const QStringList& argumente : {QStringList{"--datum"}, QStringList{"--datum", "31.02.2019"},
                                      QStringList{"--datum", "31.12.1899"}, QStringList{"--datum", "2019-01-01"},
                                      QStringList{"--unbekannt"}}) {
    const TKalenderAufruf b = LeseAufruf(argumente);
    EXPECT_EQ(b.Art, TArt::Fehler) << argumente.join(' ').toStdString();
    EXPECT_FALSE(b.OhneFenster);
  }
}

TEST(KalenderAufruf, Hilfe) {
  EXPECT_EQ(LeseAufruf({"--hilfe"}).Art, TArt::Hilfe);
  EXPECT_EQ(LeseAufruf({"--hilfe", "x"}).Art, TArt::Fehler);
}

}  // namespace
