// Font settings as text, printer scaling, window placement and list columns.

#include "base/U_Platzierung.h"
#include "base/U_Schrift.h"

#include <gtest/gtest.h>

TEST(Schrift, SechsFelderLesen) {
  const TSchriftAngabe verein = SchriftAngabeLesen(QStringLiteral("Arial;14;255;1;0;0"));
  EXPECT_EQ(verein.Name, "Arial");
  EXPECT_EQ(verein.Groesse, 14);
  EXPECT_EQ(verein.Rot(), 255);  // red lives in the low byte
  EXPECT_EQ(verein.Blau(), 0);
  EXPECT_TRUE(verein.Fett);
  EXPECT_FALSE(verein.Kursiv);
  EXPECT_TRUE(verein.Anwendbar());

  const TSchriftAngabe zusatz = SchriftAngabeLesen(QStringLiteral(" Courier New ;8;16711680; 1 ;1;2"));
  EXPECT_EQ(zusatz.Name, "Courier New");
  EXPECT_EQ(zusatz.Blau(), 255);
  EXPECT_EQ(zusatz.Rot(), 0);
  EXPECT_TRUE(zusatz.Fett);  // trimmed "1"
  EXPECT_TRUE(zusatz.Kursiv);
  EXPECT_FALSE(zusatz.Unterstrichen);  // only "1" is on
  EXPECT_EQ(SchriftAngabeText(verein), "Arial;14;255;1;0;0");
}

TEST(Schrift, UnbrauchbareFelder) {
  // No number counts as 0; a symbolic system colour (negative) counts as black.
  const TSchriftAngabe s = SchriftAngabeLesen(QStringLiteral("Tahoma;zehn;-2147483640"));
  EXPECT_EQ(s.Groesse, 0);
  EXPECT_EQ(s.Farbe, 0u);
  EXPECT_FALSE(s.Fett);
  EXPECT_FALSE(s.Anwendbar());
  EXPECT_FALSE(SchriftAngabeLesen(QString()).Anwendbar());
  EXPECT_FALSE(SchriftAngabeLesen(QStringLiteral(";10;0;0;0;0")).Anwendbar());
  EXPECT_EQ(SchriftFehlertext(QStringLiteral("X;0")),
            QStringLiteral("Programmausführungsfehler beim Einstellen der Schriftart X;0. Kontrollieren Sie bitte, "
                           "ob die Schrift korrekt installiert ist!"));
}

TEST(Schrift, DruckgroesseRundetHalbeZurGeradenZahl) {
  struct Fall {
    int groesse;
    float faktor;
    int erwartet;
  } faelle[] = {{10, 1.25f, 12}, {11, 1.5f, 16}, {3, 0.5f, 2}, {8, 4.17f, 33}, {10, 1.0f, 10}, {10, 0.0f, 0}};
  for (const Fall& f : faelle)
    EXPECT_EQ(SkalierteSchriftgroesse(f.groesse, f.faktor), f.erwartet) << f.groesse << " x " << f.faktor;
}

TEST(Platzierung, FensterBleibtAufDemDesktop) {
  const QRect desktop(0, 0, 1280, 1024);  // screen height 1024: 51 px kept free at the bottom
  const QSize fenster(400, 300);
  struct Fall {
    QPoint gewuenscht, erwartet;
  } faelle[] = {
      {{100, 100}, {100, 100}},
      {{-50, -20}, {0, 0}},         // raised to left and top
      {{1100, 900}, {880, 673}},    // 1280-400, 1024-300-51
      {{2000, 2000}, {880, 673}},
  };
  for (const Fall& f : faelle) EXPECT_EQ(PlatziertePosition(f.gewuenscht, fenster, desktop, 1024), f.erwartet);
  // Larger than the desktop: the right and bottom rule wins.
  EXPECT_EQ(PlatziertePosition({10, 10}, QSize(1500, 1100), desktop, 1024), QPoint(-220, -127));
  EXPECT_EQ(PositionBeimMauszeiger({500, 400}, fenster), QPoint(420, 340));
}

TEST(Platzierung, SpaltenEinerListenzeile) {
  const QRect zeile(10, 0, 300, 16);  // x 10..309
  auto spannen = [](const std::vector<TSpalte>& spalten) {
    std::vector<std::tuple<int, int, bool>> ergebnis;
    for (const TSpalte& s : spalten) ergebnis.emplace_back(s.Links, s.Rechts, s.Sichtbar);
    return ergebnis;
  };
  using T = std::vector<std::tuple<int, int, bool>>;
  EXPECT_EQ(spannen(SpaltenAufteilen(zeile, {50, 0, 80, 5}, false)),
            (T{{10, 60, true}, {60, 60, false}, {60, 140, true}, {140, 310, true}}));
  // Check-list box: column 0 ends at the absolute position 50.
  EXPECT_EQ(spannen(SpaltenAufteilen(zeile, {50, 30}, true)), (T{{10, 50, true}, {50, 310, true}}));
  // A last column of width 0 stays empty even though it reaches the edge.
  EXPECT_EQ(spannen(SpaltenAufteilen(zeile, {0}, false)), (T{{10, 310, false}}));
}
