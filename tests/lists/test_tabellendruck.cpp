// The page frame and the table printout as page descriptions, with fixed
// font metrics: a font of size n is 10 n pixels high and every character
// 5 n pixels wide. The settings are the defaults (A4 at 600 dpi, margins
// 10/20/10/10 mm, fonts 101 Arial 14, 102/103 Arial 8, 111/112 Arial 10).

#include "lists/U_Seite.h"
#include "lists/U_Tabellendruck.h"
#include "base/U_Einstellungen.h"

#include <QTemporaryDir>

#include <memory>

#include <gtest/gtest.h>

namespace {

class TFesteSchrift : public TDruckmesser {
 public:
  int Hoehe(const TSchrift& s) const override { return s.Groesse * 10; }
  int Breite(const TSchrift& s, const QString& text) const override { return int(text.size()) * s.Groesse * 5; }
};

class Tabellendruck : public ::testing::Test {
 protected:
  void SetUp() override { SetzeEinstellungsdatei(ordner.filePath("ola.ini")); }
  void TearDown() override { SetzeEinstellungsdatei(QString()); }

  // A free table of n rows with unique cells "Zr/c".
  std::unique_ptr<TTabelle> Tabelle(int zeilen, int spalten = 3, int breite = 100) {
    auto tabelle = std::make_unique<TTabelle>();
    TTabelle& t = *tabelle;
    QStringList kopf;
    for (int c = 1; c <= spalten; ++c) kopf << QStringLiteral("K%1").arg(c);
    t.SetzeKopf(kopf);
    for (int r = 1; r <= zeilen; ++r) {
      QStringList zeile;
      for (int c = 1; c <= spalten; ++c) zeile << QStringLiteral("Z%1/%2").arg(r).arg(c);
      t.HaengeZeileAn(zeile);
    }
    t.Masse.Spaltenbreiten.assign(spalten, breite);
    t.Vereinsname = "TSV Beispiel";
    t.Titelzeilen = {"Liste", "Benutzer: Kasse"};
    t.Infozeilen = {"Stand: 01.01.2024", "Bezug: 31.12.2024"};
    return tabelle;
  }

  TTabellendruck Druck(int bis) {
    TTabellendruck d;
    d.Von = 1;
    d.Bis = bis;
    d.Optionen = toDruckerSchriften | toNichtSkalieren;  // fonts 111/112 at factor 1
    d.Fusszeile = "OLA32 9.9";
    return d;
  }

  // The texts of a page that start with the prefix, with their boxes.
  static std::vector<const TZeichenschritt*> Texte(const TDruckseite& seite, const QString& anfang) {
    std::vector<const TZeichenschritt*> treffer;
    for (const TZeichenschritt& s : seite.Schritte)
      if (s.Art == TZeichenschritt::Text && s.Inhalt.startsWith(anfang)) treffer.push_back(&s);
    return treffer;
  }
  static std::vector<const TZeichenschritt*> Flaechen(const TDruckseite& seite) {
    std::vector<const TZeichenschritt*> treffer;
    for (const TZeichenschritt& s : seite.Schritte)
      if (s.Art == TZeichenschritt::Flaeche) treffer.push_back(&s);
    return treffer;
  }

  QTemporaryDir ordner;
  TFesteSchrift messer;
  const TSeitenmasse masse = Seitenmasse(A4Drucker(), DruckabstaendeAusEinstellungen());
};

}  // namespace

TEST_F(Tabellendruck, SeitenmasseA4UndDrucker) {
  // 4958 px / 210 mm and 7016 px / 297 mm.
  EXPECT_EQ(masse.Links, 472);
  EXPECT_EQ(masse.Rechts, 236);
  EXPECT_EQ(masse.Oben, 236);
  EXPECT_EQ(masse.Unten, 236);
  EXPECT_EQ(masse.Breite, 4250);
  EXPECT_EQ(masse.Hoehe, 6544);
  EXPECT_EQ(masse.PixelProMm, 24);
  EXPECT_EQ(masse.Blockabstand, 35);
  EXPECT_FALSE(masse.DruckerVorhanden);

  // A printer with an unprintable border: the margins shrink by the offsets
  // and never become negative.
  TDruckerDaten d = A4Drucker();
  d.Vorhanden = true;
  d.PhysBreite = 4958 + 200;
  d.OffsetLinks = 100;
  TDruckabstaende a;
  a.LinksMm = 2;
  const TSeitenmasse m = Seitenmasse(d, a);
  EXPECT_EQ(m.Links, 0);  // 47 - 100
  EXPECT_EQ(m.Rechts, 236 - 100);
  EXPECT_TRUE(m.DruckerVorhanden);
}

TEST_F(Tabellendruck, SeitenumbruchMitKopfAufJederSeite) {
  // Page 1: header to y = 656, table header 100, double rule 36 -> rows from
  // 792 in steps of 100 while y + 100 < 6780: 59 rows. Later pages: short
  // header to 416, rows from 552: 62 rows.
  const auto t = Tabelle(130);
  const auto seiten = DruckeTabelle(*t, masse, messer, Druck(130));
  ASSERT_EQ(seiten.size(), 3u);
  const int erwartet[] = {59, 62, 9};
  int zeile = 1;
  for (size_t p = 0; p < seiten.size(); ++p) {
    const auto zellen = Texte(seiten[p], "Z");
    ASSERT_EQ(zellen.size(), size_t(erwartet[p] * 3)) << p;
    EXPECT_EQ(zellen.front()->Inhalt, QStringLiteral("Z%1/1").arg(zeile));
    EXPECT_EQ(zellen.front()->Rechteck.top(), p == 0 ? 792 : 552);
    for (const auto* z : zellen) EXPECT_LE(z->Rechteck.bottom(), masse.Oben + masse.Hoehe);
    zeile += erwartet[p];
    // The table header repeats on every page.
    EXPECT_EQ(Texte(seiten[p], "K").size(), 3u);
    EXPECT_EQ(Texte(seiten[p], "Seite ").size(), 1u);
    EXPECT_EQ(Texte(seiten[p], "Seite ").front()->Inhalt, QStringLiteral("Seite %1").arg(p + 1));
  }
  // Page 1 carries the club name and the left and right lines; later pages
  // only the first left line.
  EXPECT_EQ(Texte(seiten[0], "TSV Beispiel").size(), 1u);
  EXPECT_EQ(Texte(seiten[0], "Bezug: ").size(), 1u);
  EXPECT_EQ(Texte(seiten[1], "Liste").size(), 1u);
  EXPECT_TRUE(Texte(seiten[1], "Bezug: ").empty());

  // Footer: on the last page, at the bottom line, half the row font.
  const auto fuss = Texte(seiten[2], "OLA32 ");
  ASSERT_EQ(fuss.size(), 1u);
  EXPECT_EQ(fuss[0]->Rechteck.top(), 6680);
  EXPECT_EQ(fuss[0]->Rechteck.right() + 1, masse.Links + masse.Breite);
  EXPECT_EQ(fuss[0]->Schrift.Groesse, 5);
  EXPECT_TRUE(Texte(seiten[0], "OLA32 ").empty());
}

TEST_F(Tabellendruck, FusszeileNurMitDreiFreienZeilen) {
  // 121 rows fill page 2 to y = 6752: no footer.
  EXPECT_TRUE(Texte(DruckeTabelle(*Tabelle(121), masse, messer, Druck(121)).back(), "OLA32 ").empty());
  // One row from the middle: a full page header and the footer.
  TTabellendruck einzeln = Druck(0);
  einzeln.Von = einzeln.Bis = 70;
  const auto seiten = DruckeTabelle(*Tabelle(121), masse, messer, einzeln);
  ASSERT_EQ(seiten.size(), 1u);
  EXPECT_EQ(Texte(seiten[0], "TSV Beispiel").size(), 1u);
  ASSERT_EQ(Texte(seiten[0], "Z").size(), 3u);
  EXPECT_EQ(Texte(seiten[0], "Z").front()->Inhalt, "Z70/1");
  EXPECT_EQ(Texte(seiten[0], "OLA32 ").size(), 1u);
}

TEST_F(Tabellendruck, SchattierungBeginntAufJederSeiteUngeschattet) {
  TTabellendruck d = Druck(70);
  d.Schattierung = true;
  d.Schattierfarbe = 0xC0C0C0;
  const auto seiten = DruckeTabelle(*Tabelle(70), masse, messer, d);
  ASSERT_EQ(seiten.size(), 2u);
  for (size_t p = 0; p < 2; ++p) {
    const auto flaechen = Flaechen(seiten[p]);
    const auto zellen = Texte(seiten[p], "Z");
    const int zeilen = int(zellen.size()) / 3;
    ASSERT_EQ(flaechen.size(), size_t(zeilen / 2)) << p;
    // The bands lie behind the 2nd, 4th, ... row of the page.
    for (size_t i = 0; i < flaechen.size(); ++i) {
      EXPECT_EQ(flaechen[i]->Rechteck.top(), zellen[(2 * i + 1) * 3]->Rechteck.top());
      EXPECT_EQ(flaechen[i]->Rechteck.width(), masse.Breite);
      EXPECT_EQ(flaechen[i]->Farbe, 0xC0C0C0u);
    }
  }
}

TEST_F(Tabellendruck, SpaltenOhneSkalierungWerdenAbgeschnitten) {
  // (300 + 2) × 600 ÷ 96 = 1887 pixels per column: the third starts at 3774
  // and is cut to 476, the fourth starts beyond the page and is not printed.
  const auto spalten = DruckSpalten({300, 300, 300, 300}, masse, toNichtSkalieren, 96);
  ASSERT_EQ(spalten.size(), 4u);
  EXPECT_EQ(spalten[2], std::make_pair(3774, 476));
  EXPECT_LE(spalten[3].second, 0);
  const auto seiten = DruckeTabelle(*Tabelle(1, 4, 300), masse, messer, Druck(1));
  EXPECT_EQ(Texte(seiten[0], "Z1/3").front()->Rechteck.width(), 476);
  EXPECT_TRUE(Texte(seiten[0], "Z1/4").empty());
  EXPECT_TRUE(Texte(seiten[0], "K4").empty());

  // Scaled: the columns share the printable width in proportion.
  const auto skaliert = DruckSpalten({100, 300}, masse, toVerkleinern, 96);
  EXPECT_EQ(skaliert[0], std::make_pair(0, 1063));
  EXPECT_EQ(skaliert[1], std::make_pair(1063, 3187));  // 3188 cut at the edge
}

TEST_F(Tabellendruck, BloeckeUndZellenMitTabs) {
  TTabellendruck d = Druck(10);
  d.BlockEintraege = 5;
  auto t = Tabelle(10, 1);
  t->HaengeZeileAn({"a\tb"});
  d.Bis = 11;
  const auto seiten = DruckeTabelle(*t, masse, messer, d);
  const auto zellen = Texte(seiten[0], "Z");
  ASSERT_EQ(zellen.size(), 10u);
  // After five rows the block gap (1.5 mm = 35 px).
  EXPECT_EQ(zellen[5]->Rechteck.top() - zellen[4]->Rechteck.top(), 100 + 35);
  EXPECT_EQ(zellen[4]->Rechteck.top() - zellen[3]->Rechteck.top(), 100);
  EXPECT_EQ(Texte(seiten[0], "a").front()->Inhalt, QString::fromUtf8("a»b"));
}

TEST_F(Tabellendruck, SchriftenAusEinstellungen) {
  const TSchrift verein = DruckSchrift(101);
  EXPECT_EQ(verein, (TSchrift{"Arial", 14, fsFett, 255}));
  EXPECT_EQ(SchriftAusText("Courier New;9;0;0;1;1", 1.5), (TSchrift{"Courier New", 14, fsKursiv | fsUnterstrichen, 0}));
  EXPECT_EQ(SchriftAusText("", 1.0).Groesse, 10);
}

TEST_F(Tabellendruck, ZellenBleibenInIhrerSpalte) {
  // (100 + 2) × 600 ÷ 96 = 637 pixels per column, less 24 (1 mm) to the
  // neighbour: 613 pixels, twelve characters of 50 pixels.
  struct TFall {
    QString text, gedruckt;
  } faelle[] = {
      {"Bonn", "Bonn"},
      {"ABCDEFGHIJKL", "ABCDEFGHIJKL"},
      {"ABCDEFGHIJKLM", QString::fromUtf8("ABCDEFGHIJK…")},
      {"Mönchengladbach-Rheydt", QString::fromUtf8("Mönchenglad…")},
      {"Bad Münstereifel", QString::fromUtf8("Bad Münster…")},
      {"Rothenburg ob der Tauber", QString::fromUtf8("Rothenburg…")},  // no space before the dots
  };
  for (const TFall& f : faelle) {
    auto t = Tabelle(1, 3);
    t->SetzeZelle(0, 1, f.text);
    const auto seiten = DruckeTabelle(*t, masse, messer, Druck(1));
    ASSERT_EQ(seiten.size(), 1u);
    const auto zelle = Texte(seiten[0], f.text.left(3));
    ASSERT_EQ(zelle.size(), 1u) << f.text.toStdString();
    EXPECT_EQ(zelle[0]->Inhalt, f.gedruckt) << f.text.toStdString();
    EXPECT_LE(messer.Breite(zelle[0]->Schrift, zelle[0]->Inhalt), zelle[0]->Rechteck.width() - masse.PixelProMm);
    // The neighbour keeps its place and text.
    ASSERT_EQ(Texte(seiten[0], "Z1/2").size(), 1u);
    EXPECT_EQ(Texte(seiten[0], "Z1/2").front()->Rechteck.left(), masse.Links + 637);
  }
}

TEST_F(Tabellendruck, BreiteTabellenNieUnterDerMindestschrift) {
  // The page takes 680 screen pixels at 96 ppi. Nine columns of 100 shrink
  // to 76 % of the template fonts (10 and 11 pt -> 8 pt); thirty would need
  // 2 pt: they keep 7 pt and go into column groups, each on its own pages.
  struct TFall {
    int spalten;
    quint8 optionen;
    int seiten;  // 0: more than one
  } faelle[] = {
      {3, toEigeneSchriften | toVerkleinern, 1},
      {9, toEigeneSchriften | toVerkleinern, 1},
      {30, toEigeneSchriften | toVerkleinern, 0},
      {30, toEigeneSchriften | toSeitenbreite, 0},
      {30, toDruckerSchriften | toVerkleinern, 0},
  };
  for (const TFall& f : faelle) {
    const auto t = Tabelle(3, f.spalten);
    TTabellendruck d = Druck(3);
    d.Optionen = f.optionen;
    const auto seiten = DruckeTabelle(*t, masse, messer, d);
    if (f.seiten > 0)
      EXPECT_EQ(seiten.size(), size_t(f.seiten)) << f.spalten;
    else
      EXPECT_GT(seiten.size(), 1u) << f.spalten;
    // Every cell and header exactly once, readable, inside the page.
    for (int c = 1; c <= f.spalten; ++c) {
      int kopf = 0;
      for (const auto& seite : seiten)
        for (const auto* k : Texte(seite, QStringLiteral("K%1").arg(c)))
          if (k->Inhalt == QStringLiteral("K%1").arg(c)) ++kopf;
      EXPECT_EQ(kopf, 1) << f.spalten << " K" << c;
      for (int r = 1; r <= 3; ++r) {
        int treffer = 0;
        for (const auto& seite : seiten)
          for (const auto* z : Texte(seite, QStringLiteral("Z%1/%2").arg(r).arg(c)))
            if (z->Inhalt == QStringLiteral("Z%1/%2").arg(r).arg(c)) ++treffer;
        EXPECT_EQ(treffer, 1) << f.spalten << " Z" << r << "/" << c;
      }
    }
    for (const auto& seite : seiten)
      for (const auto* z : Texte(seite, "Z")) {
        EXPECT_GE(z->Schrift.Groesse, kMindestSchriftgrad) << f.spalten;
        EXPECT_LE(z->Rechteck.right(), masse.Links + masse.Breite) << f.spalten;
      }
  }
}

TEST_F(Tabellendruck, SpaltengruppenUndQuerformat) {
  using TGruppen = std::vector<std::vector<int>>;
  struct TFall {
    std::vector<int> breiten;
    int fuehrende;
    TGruppen gruppen;
  } faelle[] = {
      {{1000, 1000}, 1, {{0, 1}}},
      {{500, 2000, 2000, 2000}, 0, {{0, 1}, {2, 3}}},
      // The leading column on every page.
      {{500, 2000, 2000, 2000}, 1, {{0, 1}, {0, 2}, {0, 3}}},
      // Number and name lead.
      {{300, 400, 2000, 2000, 2000}, 2, {{0, 1, 2}, {0, 1, 3}, {0, 1, 4}}},
      // Only as many as fit into two fifths of the page.
      {{300, 1500, 2000, 2000}, 2, {{0, 1, 2}, {0, 3}}},
      {{1800, 2000, 2000}, 1, {{0, 1}, {2}}},
      {{5000, 100}, 0, {{0}, {1}}},
  };
  for (const TFall& f : faelle) {
    const auto gruppen = Spaltengruppen(f.breiten, 4250, f.fuehrende);
    TGruppen spalten;
    for (const auto& g : gruppen) {
      spalten.push_back(g.Spalten);
      int x = 0;
      for (const auto& [links, breite] : g.Lage) {
        EXPECT_EQ(links, x);
        EXPECT_LE(links + breite, 4250);
        x += breite;
      }
    }
    EXPECT_EQ(spalten, f.gruppen) << f.breiten.size() << " " << f.fuehrende;
  }
  EXPECT_EQ(Spaltengruppen({5000}, 4250, 0)[0].Lage[0].second, 4250);

  // Upright the page holds 680 screen pixels.
  EXPECT_FALSE(BrauchtQuerformat({300, 380}, masse, 96));
  EXPECT_TRUE(BrauchtQuerformat({300, 381}, masse, 96));
  EXPECT_FALSE(BrauchtQuerformat({}, masse, 96));
}
