// The extended sort dialog on the offscreen platform.

#include "lists/F_Sortieren.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs 'bedienen' on the sort dialog once it is shown modally.
void BeimDialog(std::function<void(TfrmOLASort&)> bedienen) {
  QTimer::singleShot(0, [bedienen] {
    auto* fenster = qobject_cast<TfrmOLASort*>(QApplication::activeModalWidget());
    ASSERT_NE(fenster, nullptr);
    bedienen(*fenster);
  });
}

TEST(Sortierdialog, ZeigtDieSchluesselUndLiefertDreiZurueck) {
  std::vector<int> schluessel{29, -28, 21, 22};
  BeimDialog([](TfrmOLASort& f) {
    EXPECT_EQ(f.windowTitle(), "Sortierreihenfolge wählen");
    EXPECT_EQ(f.Spalten[0]->checkedId(), SpalteSortfeld(29));
    EXPECT_EQ(f.Spalten[1]->checkedId(), SpalteSortfeld(28));
    EXPECT_TRUE(f.kntrAbsteigend[1]->isChecked());
    EXPECT_EQ(f.Spalten[2]->checkedId(), SpalteSortfeld(21));
    f.Spalten[2]->button(SpalteSortfeld(43))->click();  // "Wohnort"
    f.kntrAbsteigend[2]->setChecked(true);
    f.befSortieren->click();
  });
  ASSERT_TRUE(ErweiterteSortierung(schluessel));
  EXPECT_EQ(schluessel, (std::vector<int>{29, -28, -43}));
}

TEST(Sortierdialog, SchliessenLaesstDieListeUndUnbekannterSchluesselWaehltNichts) {
  std::vector<int> schluessel{1, 21};
  BeimDialog([](TfrmOLASort& f) {
    EXPECT_EQ(f.Spalten[0]->checkedId(), -1);
    EXPECT_EQ(f.Spalten[2]->checkedId(), 0);  // start state: "Mitgliedsnummer"
    f.befSchliessen->click();
  });
  EXPECT_FALSE(ErweiterteSortierung(schluessel));
  EXPECT_EQ(schluessel, (std::vector<int>{1, 21}));

  BeimDialog([](TfrmOLASort& f) { f.befSortieren->click(); });
  ASSERT_TRUE(ErweiterteSortierung(schluessel));
  EXPECT_EQ(schluessel, (std::vector<int>{0, 21, 3}));
}

TEST(Sortierdialog, EingerichtetFuerDasSortiermenue) {
  SortDialogEinrichten();
  std::vector<int> schluessel;
  BeimDialog([](TfrmOLASort& f) { f.befSortieren->click(); });
  ASSERT_TRUE(SortierSchluessel(0, schluessel));
  EXPECT_EQ(schluessel, (std::vector<int>{3, 3, 3}));
  SetzeSortDialog(nullptr);
}

}  // namespace
