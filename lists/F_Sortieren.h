#pragma once
// The extended sort dialog "Sortierreihenfolge wählen": one row per sort
// field, three option columns for the priorities and an "Absteigend" box per
// column. The key logic is core/U_Sortierung.h.

#include "core/U_Sortierung.h"

#include <QDialog>

#include <array>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QPushButton;

class TfrmOLASort : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmOLASort(const TSortAuswahl& auswahl, QWidget* eltern = nullptr);

  std::array<QButtonGroup*, 3> Spalten;      // button id = sort field index
  std::array<QCheckBox*, 3> kntrAbsteigend;
  QPushButton *befSortieren, *befSchliessen;

  // The state of the columns and boxes now.
  TSortAuswahl Auswahl() const;
};

// The dialog over a key list: true and exactly three keys after
// "&Sortieren", false and the list unchanged otherwise.
bool ErweiterteSortierung(std::vector<int>& schluessel, QWidget* eltern = nullptr);
// Makes the logic's WaehleSortierung (and with it SortierSchluessel) use
// this dialog; called once at start-up.
void SortDialogEinrichten();
