// Counting and statistics: the counting lines of every page with their
// checks and filters, the copy text, the histograms with their averages and
// the smoothing of the chart.

#include "core/U_OLA.h"
#include "hilfe/TestInteraktion.h"
#include "lists/U_Statistik.h"
#include "lists/U_Zaehlung.h"
#include "base/U_Datum.h"
#include "base/U_Einstellungen.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <numeric>

namespace {

int D(int tag, int monat, int jahr) { return TagAus(jahr, monat, tag); }

class Zaehlung : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ordner.isValid());
    SetzeEinstellungsdatei(ordner.filePath("ola.ini"));
    db.Erzeuge(false, true);
    db.Stammdaten.Stichtag = D(31, 12, 2024);
    db.Stammdaten.BeitragsStichtag = D(31, 12, 2024);
    db.Stammdaten.Vereinsbezeichnung = "TSV Beispiel";
    // Ages at 31.12.2024: 64, 24, 74 (exit 2020: 69), 34, 40.
    Neu(1, true, D(1, 1, 1960), D(1, 1, 1990)).Abteilungen = "Fußball";
    Neu(2, false, D(1, 1, 2000), D(1, 1, 2010)).Abteilungen = "Tennis";
    TMitglied& m3 = Neu(3, true, D(15, 6, 1950), D(1, 1, 1970));
    m3.Austrittsdatum = D(1, 6, 2020);
    m3.Abteilungen = "Tennis, Fußball";
    Neu(4, false, D(1, 1, 1990), D(1, 1, 2020)).Anrechnungsjahre = 3;
    Neu(5, false, D(31, 12, 1984), D(1, 1, 2024));
    db.ZaehleNeu();
  }
  void TearDown() override { SetzeEinstellungsdatei(QString()); }

  TMitglied& Neu(quint16 nummer, bool mann, qint32 geburt, qint32 eintritt) {
    TMitglied& m = db.HaengeAn(TMitglied::Neu(db, nummer));
    m.Nachname = QStringLiteral("N%1").arg(nummer);
    m.Geschlecht = mann;
    m.Geburtsdatum = geburt;
    m.Eintrittsdatum = eintritt;
    return m;
  }
  TZaehlFelder Felder(TZaehlSeite seite, const QString& von, const QString& bis) {
    TZaehlFelder f = ZaehlVorgabe(db);
    f.Seite = seite;
    if (seite == TZaehlSeite::Alter) f.AltVon = von, f.AltBis = bis;
    if (seite == TZaehlSeite::Geburtsjahr) f.GebVon = von, f.GebBis = bis;
    if (seite == TZaehlSeite::Geburtsdatum) f.DatVon = von, f.DatBis = bis;
    return f;
  }

  QTemporaryDir ordner;
  TTestInteraktion ia;
  TOLA db;
};

TEST_F(Zaehlung, ZeilenJeSeite) {
  const struct {
    TZaehlSeite seite;
    const char *von, *bis, *zeile;
  } faelle[] = {
      {TZaehlSeite::Alter, "0", "99", "0;99;2;3;5"},
      // von = bis counts exactly that value; the member who left counts
      // with the age at exit (69, not 74).
      {TZaehlSeite::Alter, "69", "69", "69;69;1;0;1"},
      {TZaehlSeite::Alter, "74", "74", "74;74;0;0;0"},
      {TZaehlSeite::Alter, " 24", "40 ", "24;40;0;3;3"},
      {TZaehlSeite::Geburtsjahr, "1984", "1984", "1984;1984;0;1;1"},
      {TZaehlSeite::Geburtsjahr, "1950", "1960", "1950;1960;2;0;2"},
      {TZaehlSeite::Geburtsdatum, "15,6,1950", "1.1.1960", "15.06.1950;01.01.1960;2;0;2"},
      {TZaehlSeite::Geburtsdatum, "31.12.1984", "31.12.1984", "31.12.1984;31.12.1984;0;1;1"},
  };
  for (const auto& f : faelle) {
    QStringList zeilen{"alt"};
    TZaehlFelder felder = Felder(f.seite, f.von, f.bis);
    if (f.seite == TZaehlSeite::Geburtsdatum) {
      // The window turns a typed comma into a full stop.
      felder.DatVon.replace(u',', u'.');
    }
    ASSERT_TRUE(Auflisten(db, felder, zeilen)) << f.zeile;
    EXPECT_EQ(zeilen, QStringList({"alt", f.zeile}));
  }
  EXPECT_TRUE(ia.Meldungen.empty());
}

TEST_F(Zaehlung, FehlerHaltenAnUndLassenDieListe) {
  const struct {
    QString TZaehlFelder::*feld;
    const char *wert, *meldung;
  } faelle[] = {
      {&TZaehlFelder::AltBis, "x", "'x' ist kein gültiger Integerwert"},
      // Every field is converted, whatever page is active.
      {&TZaehlFelder::GebVon, "", "'' ist kein gültiger Integerwert"},
      {&TZaehlFelder::DatBis, "31.02.2000", "'31.02.2000' ist kein gültiges Datum."},
      {&TZaehlFelder::Bezugsdatum, "morgen", "'morgen' ist kein gültiges Datum."},
      {&TZaehlFelder::AltVon, "100", "Das Alter bei \"von\" muß kleiner als das Alter bei \"bis\" sein."},
      {&TZaehlFelder::GebBis, "1800", "Das Jahr bei \"von\" muß kleiner als das Jahr bei \"bis\" sein."},
      {&TZaehlFelder::DatVon, "01.01.2200", "Das Anfangsdatum muß vor dem Enddatum liegen."},
  };
  for (const auto& f : faelle) {
    ia.Meldungen.clear();
    TZaehlFelder felder = Felder(TZaehlSeite::Alter, "0", "99");
    felder.*(f.feld) = QString::fromUtf8(f.wert);
    QStringList zeilen{"alt"};
    EXPECT_FALSE(Auflisten(db, felder, zeilen));
    EXPECT_EQ(zeilen, QStringList{"alt"});
    ASSERT_EQ(ia.Meldungen.size(), 1u);
    EXPECT_EQ(ia.Meldungen[0].text, QString::fromUtf8(f.meldung));
    EXPECT_EQ(ia.Meldungen[0].art, mtFehler);
  }
}

TEST_F(Zaehlung, AbteilungUndSelektionFiltern) {
  db.SetzeSelektion(*db.Mitglieder[0], true);
  db.SetzeSelektion(*db.Mitglieder[1], true);
  TZaehlFelder f = Felder(TZaehlSeite::Alter, "0", "150");
  f.MitAbteilung = true;
  f.Abteilung = "tennis";
  EXPECT_EQ(Zaehle(db, f).Zeile, "0;150;1;1;2");
  f.NurSelektierte = true;
  EXPECT_EQ(Zaehle(db, f).Zeile, "0;150;0;1;1");
  f.MitAbteilung = false;
  EXPECT_EQ(Zaehle(db, f).Zeile, "0;150;1;1;2");
}

TEST_F(Zaehlung, VorgabenUndSelektionsfeld) {
  const TZaehlFelder f = ZaehlVorgabe(db);
  EXPECT_EQ(f.Bezugsdatum, "31.12.2024");
  EXPECT_EQ(f.AltVon, "0");
  EXPECT_EQ(f.GebBis, "2100");
  EXPECT_FALSE(ZaehlSelektionMoeglich(db));
  EinstellungSchreibenZahl(226, 1);
  EXPECT_FALSE(ZaehlSelektionVorgabe(db));
  db.SetzeSelektion(*db.Mitglieder[2], true);
  EXPECT_TRUE(ZaehlSelektionMoeglich(db));
  EXPECT_TRUE(ZaehlSelektionVorgabe(db));
  EinstellungSchreibenZahl(226, 0);
  EXPECT_FALSE(ZaehlSelektionVorgabe(db));
}

TEST(Monatsenden, SechsunddreissigVomVorjahrBisZumFolgejahr) {
  const QStringList liste = Monatsenden(TagAus(2024, 7, 10));
  ASSERT_EQ(liste.size(), 36);
  EXPECT_EQ(liste.first(), "31.01.2023");
  EXPECT_EQ(liste[13], "29.02.2024");
  EXPECT_EQ(liste[25], "28.02.2025");
  EXPECT_EQ(liste[3], "30.04.2023");
  EXPECT_EQ(liste.last(), "31.12.2025");
}

TEST(Zaehltext, KopierenMitTabulatoren) {
  EXPECT_EQ(ZaehlungKopiertext({"0;99;2;3;5", "01.01.1900;31.12.2100;1;0;1"}),
            QString::fromUtf8("OLA Bestandszählung\r\n\r\nvon\tbis\tMänner\tFrauen\tgesamt"
                              "\r\n0\t99\t2\t3\t5\r\n01.01.1900\t31.12.2100\t1\t0\t1"));
}

// ---- statistics ----

TEST_F(Zaehlung, StatistikHistogrammeUndDurchschnitte) {
  // A member of 200 years is left out of the histogram but is part of the
  // average.
  Neu(6, true, D(1, 1, 1824), D(1, 1, 2024));
  const TStatistik s = ErstelleStatistik(db);
  EXPECT_EQ(s.Anzahl, 6);
  // Highest age 69: member 3 counted at his exit, not with 74.
  ASSERT_EQ(s.Alter.size(), 70u);
  const auto gleich = [](const THistogrammEintrag& e, float m, float w) {
    return e.Maenner == m && e.Frauen == w && e.Alle == m + w;
  };
  EXPECT_TRUE(gleich(s.Alter[69], 1, 0));
  EXPECT_TRUE(gleich(s.Alter[40], 0, 1));
  EXPECT_TRUE(gleich(s.Alter[41], 0, 0));
  // Membership years: 34, 14, 50 (exit), 4 + 3 credited, 0, 0.
  ASSERT_EQ(s.Mitgliedschaft.size(), 51u);
  EXPECT_TRUE(gleich(s.Mitgliedschaft[0], 1, 1));
  EXPECT_TRUE(gleich(s.Mitgliedschaft[7], 0, 1));
  EXPECT_TRUE(gleich(s.Mitgliedschaft[50], 1, 0));
  EXPECT_EQ(&s.Histogramm(dtVereinszugehoerigkeit), &s.Mitgliedschaft);
  EXPECT_EQ(StatistikStatuszeilen(s),
            QStringList({"Durchschnittliches Alter: 71,8 Jahre", "Durchschnittliche Mitgliedschaft: 17,5 Jahre",
                         "Mitglieder: 6"}));
  EXPECT_EQ(DiagrammTitel(db), QStringList({"TSV Beispiel", "Bezugsdatum: 31.12.2024"}));
  EXPECT_EQ(AchsenTitel(dtAltersverteilung), "Alter in Jahren");
  EXPECT_EQ(AchsenTitel(dtVereinszugehoerigkeit), "Mitgliedschaft in Jahren");
}

TEST(Statistik, OhneMitgliederKeineDivisionDurchNull) {
  TTestInteraktion ia;
  TOLA leer;
  leer.Erzeuge(false, true);
  const TStatistik s = ErstelleStatistik(leer);
  EXPECT_TRUE(s.Alter.empty());
  EXPECT_TRUE(s.Mitgliedschaft.empty());
  EXPECT_EQ(StatistikStatuszeilen(s), QStringList({"Durchschnittliches Alter: 0,0 Jahre",
                                                   "Durchschnittliche Mitgliedschaft: 0,0 Jahre", "Mitglieder: 0"}));
  EXPECT_TRUE(Glaette(s.Alter, 15).empty());
}

TEST(Glaettung, KernJeBreite) {
  const struct {
    int breite;
    std::vector<int> gewichte;
    int summe;
  } faelle[] = {
      {1, {1}, 1},
      {0, {1}, 1},
      {3, {1, 2, 1}, 4},
      {5, {1, 2, 3, 2, 1}, 9},
      {15, {1, 2, 3, 4, 5, 6, 7, 8, 7, 6, 5, 4, 3, 2, 1}, 64},
      {30, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}, 240},
  };
  for (const auto& f : faelle) {
    const std::vector<double> kern = Glaettungskern(f.breite);
    ASSERT_EQ(kern.size(), f.gewichte.size()) << f.breite;
    for (size_t i = 0; i < kern.size(); ++i) EXPECT_DOUBLE_EQ(kern[i], double(f.gewichte[i]) / f.summe) << f.breite;
  }
}

TEST(Glaettung, KeinFilterRohStarkVerteiltAufDreissigJahre) {
  THistogramm h(100);
  h[40] = {1, 0, 1};
  h[60] = {0, 2, 2};
  const THistogramm roh = Glaette(h, 1);
  for (size_t i = 0; i < h.size(); ++i) {
    EXPECT_EQ(roh[i].Maenner, h[i].Maenner);
    EXPECT_EQ(roh[i].Alle, h[i].Alle);
  }
  const THistogramm stark = Glaette(h, 30);
  int belegt = 0;
  double summe = 0;
  for (size_t i = 0; i < stark.size(); ++i) {
    if (stark[i].Maenner > 0) {
      ++belegt;
      EXPECT_GE(i, 26u);
      EXPECT_LE(i, 55u);
    }
    summe += stark[i].Maenner;
    EXPECT_FLOAT_EQ(stark[i].Alle, stark[i].Maenner + stark[i].Frauen);
  }
  EXPECT_EQ(belegt, 30);
  EXPECT_NEAR(summe, 1.0, 1e-5);
  EXPECT_FLOAT_EQ(stark[40].Maenner, 15.0f / 240);
}

TEST(Glaettung, KurvenFallenAnDenEndenAb) {
  const THistogramm h{{4, 0, 4}, {0, 0, 0}, {0, 0, 0}, {0, 8, 8}};
  const THistogramm g = Glaette(h, 3);
  ASSERT_EQ(g.size(), 4u);
  EXPECT_FLOAT_EQ(g[0].Maenner, 2);  // 2/4 * 4, the left neighbour is missing
  EXPECT_FLOAT_EQ(g[1].Maenner, 1);
  EXPECT_FLOAT_EQ(g[2].Frauen, 2);
  EXPECT_FLOAT_EQ(g[3].Frauen, 4);
  EXPECT_FLOAT_EQ(g[3].Alle, 4);
}

}  // namespace
