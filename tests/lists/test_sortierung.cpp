// Sort fields, the sort menu's fixed lists, the extended sort dialog's
// logic and the sorting of table rows.

#include "core/U_OLA.h"
#include "core/U_Sortierung.h"
#include "hilfe/TestInteraktion.h"
#include "base/U_Datum.h"

#include <gtest/gtest.h>

namespace {

int D(int tag, int monat, int jahr) { return TagAus(jahr, monat, tag); }

// Scripts the dialog window: remembers the start state and applies a change.
struct TSkriptDialog {
  bool sortieren = true;
  std::function<void(TSortAuswahl&)> aendern;
  TSortAuswahl gesehen;
  int aufrufe = 0;
};

class SortDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetzeSortDialog([this](TSortAuswahl& a) {
      ++dialog.aufrufe;
      dialog.gesehen = a;
      if (dialog.aendern) dialog.aendern(a);
      return dialog.sortieren;
    });
  }
  void TearDown() override { SetzeSortDialog(nullptr); }
  TSkriptDialog dialog;
};

class Zeilensortierung : public ::testing::Test {
 protected:
  void SetUp() override {
    SetzeJetztFuerTests(D(15, 6, 2024) + 0.5);
    db.Erzeuge(false, true);
  }
  void TearDown() override { EchteUhrVerwenden(); }

  TMitglied& Neu(quint16 nummer, const QString& nachname) {
    TMitglied& m = db.HaengeAn(TMitglied::Neu(db, nummer));
    m.Nachname = nachname;
    m.Geburtsdatum = D(1, 1, 1980);
    return m;
  }
  std::vector<quint16> Nummern(const std::vector<TMitglied*>& liste) const {
    std::vector<quint16> n;
    for (const TMitglied* m : liste) n.push_back(m ? m->Mitgliedsnummer : 0);
    return n;
  }
  std::vector<TMitglied*> Alle() const {
    std::vector<TMitglied*> liste;
    for (const auto& m : db.Mitglieder) liste.push_back(m.get());
    return liste;
  }

  TTestInteraktion ia;
  TOLA db;
};

}  // namespace

TEST(Sortfelder, NamenUndSpalten) {
  const struct {
    int index;
    const char* name;
    const char* zeile;
    int spalte;
  } faelle[] = {
      {0, "Mitgliedsnummer", "Mitgliedsnummer", 3},
      {4, "Straße", "Straße", 41},
      {10, "Alter bis Austritt", "Alter (bis zum Austritt)", 29},
      {12, "Altersjub.-Datum", "Altersjubiläumsdatum", 31},
      {14, "Mitgliedschaft bis Austritt", "Mitgliedschaft (bis zum Austritt)", 65},
      {19, "Änderungsdatum", "Änderungsdatum", 164},
      {20, "Keine Sortierung", "", 0},
      {-1, "Keine Sortierung", "", 0},
  };
  for (const auto& f : faelle) {
    EXPECT_EQ(SortfeldName(f.index), QString::fromUtf8(f.name)) << f.index;
    EXPECT_EQ(SortfeldBeschriftung(f.index), QString::fromUtf8(f.zeile)) << f.index;
    EXPECT_EQ(SortfeldSpalte(f.index), f.spalte) << f.index;
  }
  // Every field is found back from its column, also descending; the twenty
  // columns are exactly the ids the comparison orders by.
  for (int i = 0; i < SortfeldAnzahl; ++i) {
    EXPECT_EQ(SpalteSortfeld(SortfeldSpalte(i)), i);
    EXPECT_EQ(SpalteSortfeld(-SortfeldSpalte(i)), i);
    EXPECT_TRUE(IstSortierbar(SortfeldSpalte(i)));
  }
  int sortierbar = 0;
  for (int id = 0; id <= 200; ++id) sortierbar += IstSortierbar(id);
  EXPECT_EQ(sortierbar, SortfeldAnzahl);
  EXPECT_EQ(SpalteSortfeld(1), -1);
  EXPECT_EQ(SpalteSortfeld(0), -1);
}

TEST(Sortmenue, FesteListen) {
  const struct {
    int tag;
    std::vector<int> schluessel;
  } faelle[] = {
      {10, {21, 22, 3}},  {11, {22, 21, 3}},       {12, {46, 42, 43, 41}}, {20, {32, 21, 22}},
      {21, {28, 21, 22}}, {22, {29, -28, 21, 22}}, {30, {61, 21, 22}},     {31, {65, -61, 21, 22}},
      {32, {-70, 21, 22}}, {40, {3, 21, 22}},      {41, {164, 21, 22}},
  };
  for (const auto& f : faelle) {
    std::vector<int> schluessel{99};
    EXPECT_TRUE(SortierSchluessel(f.tag, schluessel)) << f.tag;
    EXPECT_EQ(schluessel, f.schluessel) << f.tag;
  }
  // Other tags go to the dialog; without a dialog window nothing changes.
  std::vector<int> schluessel{21};
  EXPECT_FALSE(SortierSchluessel(0, schluessel));
  EXPECT_EQ(schluessel, std::vector<int>{21});
}

TEST_F(SortDialogTest, StartzustandUndErgebnis) {
  const struct {
    std::vector<int> vorher;
    TSortAuswahl start;
    std::vector<int> nachher;  // confirmed without changes
  } faelle[] = {
      // The menu starts with an empty list: member number three times.
      {{}, {{0, 0, 0}, {false, false, false}}, {3, 3, 3}},
      // A table sorted by age: the fourth key is dropped.
      {{29, -28, 21, 22}, {{10, 9, 2}, {false, true, false}}, {29, -28, 21}},
      // Key 1 is no sort field: no field in column 1, key 0 after confirming.
      {{1, 21, -3}, {{-1, 2, 0}, {false, false, true}}, {0, 21, -3}},
      // A single key: the other columns keep their start state.
      {{-70}, {{16, 0, 0}, {true, false, false}}, {-70, 3, 3}},
  };
  for (const auto& f : faelle) {
    std::vector<int> schluessel = f.vorher;
    EXPECT_TRUE(SortierSchluessel(0, schluessel));
    EXPECT_EQ(dialog.gesehen, f.start);
    EXPECT_EQ(schluessel, f.nachher);
  }
  dialog.aendern = [](TSortAuswahl& a) {
    a.Feld = {11, 2, -1};
    a.Absteigend = {true, false, true};
  };
  std::vector<int> schluessel;
  EXPECT_TRUE(WaehleSortierung(schluessel));
  EXPECT_EQ(schluessel, (std::vector<int>{-30, 21, 0}));
  // "Schließen" leaves the list alone.
  dialog.sortieren = false;
  schluessel = {21, 22};
  EXPECT_FALSE(WaehleSortierung(schluessel));
  EXPECT_EQ(schluessel, (std::vector<int>{21, 22}));
}

TEST_F(Zeilensortierung, DeutscheSortierfolgeUnabhaengigVomSystem) {
  const char* namen[] = {"Zander", "Öl", "Azur", "Äpfel", "Ost", "Apfel", "apfel"};
  quint16 nr = 1;
  for (const char* n : namen) Neu(nr++, QString::fromUtf8(n));
  std::vector<TMitglied*> zeilen = Alle();
  SortiereMitglieder(zeilen, {21}, 0);
  QStringList folge;
  for (const TMitglied* m : zeilen) folge << m->Nachname;
  EXPECT_EQ(folge.join(','), QString::fromUtf8("apfel,Apfel,Äpfel,Azur,Öl,Ost,Zander"));
  // The member list sorts the same way.
  db.Sortiere({21}, 0, false);
  EXPECT_EQ(Nummern(Alle()), Nummern(zeilen));
}

TEST_F(Zeilensortierung, StabilAltersjubilaeumUndAustritt) {
  const qint32 bezug = D(31, 12, 2024);
  // Jubilees within two years: 3 -> 65 (2025), 4 -> 70 (2026); 1, 2, 5 none.
  Neu(1, "A").Geburtsdatum = D(1, 1, 1980);
  Neu(2, "B").Geburtsdatum = D(1, 1, 1990);
  Neu(3, "C").Geburtsdatum = D(1, 6, 1960);
  Neu(4, "D").Geburtsdatum = D(1, 6, 1956);
  Neu(5, "E").Geburtsdatum = D(1, 1, 1985);
  db.Mitglieder[1]->Austrittsdatum = D(1, 1, 2020);
  db.Mitglieder[3]->Austrittsdatum = D(1, 1, 2023);
  db.IndexVeraltet();

  const struct {
    std::vector<int> schluessel;
    std::vector<quint16> nummern;
  } faelle[] = {
      {{30}, {1, 2, 5, 3, 4}},          // no jubilee (0) first, stable among them
      {{-30}, {4, 3, 1, 2, 5}},
      {{-70, 21, 22}, {4, 2, 1, 3, 5}},  // latest exit first, none last
      {{0, 99, -3}, {5, 4, 3, 2, 1}},    // unknown keys compare equal
      {{0}, {1, 2, 3, 4, 5}},
  };
  for (const auto& f : faelle) {
    std::vector<TMitglied*> zeilen = Alle();
    SortiereMitglieder(zeilen, f.schluessel, bezug);
    EXPECT_EQ(Nummern(zeilen), f.nummern) << f.schluessel[0];
    for (size_t i = 1; i < zeilen.size(); ++i)
      EXPECT_LE(Vergleiche(*zeilen[i - 1], *zeilen[i], f.schluessel, bezug), 0);
  }
  // Rows whose member has gone stay behind the others.
  std::vector<TMitglied*> zeilen{nullptr, db.Mitglieder[4].get(), db.Mitglieder[0].get()};
  SortiereMitglieder(zeilen, {3}, bezug);
  EXPECT_EQ(Nummern(zeilen), (std::vector<quint16>{1, 5, 0}));
}
