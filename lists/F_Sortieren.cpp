/*
 * Shows a sort dialog with one radio column per sort priority. Each column is an exclusive
 * QButtonGroup whose button ids are field indices, so checkedId yields the chosen field or -1. The
 * constructor loads a TSortAuswahl and Auswahl reads it back. ErweiterteSortierung converts a key
 * list to a selection and back through SortAuswahlAus and SchluesselAus, and SortDialogEinrichten
 * registers the dialog with the sort logic.
 */
#include "lists/F_Sortieren.h"

#include "base/F_Allgemein.h"
#include "base/F_Knopfzeile.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const char* const Spaltentitel[3] = {"&1.", "&2.", "&3."};
const char* const Spaltenhinweise[3] = {"Erstes Sortierkriterium", "Zweites Sortierkriterium",
                                        "Drittes Sortierkriterium"};

// Chooses the field in an option column; -1 (or any unknown field) leaves
// the column without a chosen field.
void WaehleFeld(QButtonGroup& spalte, int feld) {
  // An exclusive group won't let its checked button be unchecked, so exclusivity is lifted while
  // buttons are set. This lets a column end with none checked.
  spalte.setExclusive(false);
  for (QAbstractButton* knopf : spalte.buttons()) knopf->setChecked(spalte.id(knopf) == feld);
  spalte.setExclusive(true);
}

}  // namespace

TfrmOLASort::TfrmOLASort(const TSortAuswahl& auswahl, QWidget* eltern) : QDialog(eltern) {
  setWindowTitle(QStringLiteral("Sortierreihenfolge wählen"));
  auto* gruppe = new QGroupBox(QStringLiteral("Reihenfolge"));
  auto* gitter = new QGridLayout(gruppe);
  // Row 0 holds the column titles; priority k occupies grid column k+1, and column 0 holds the
  // field labels.
  for (int k = 0; k < 3; ++k) {
    auto* titel = new QLabel(QString::fromUtf8(Spaltentitel[k]));
    titel->setToolTip(QString::fromUtf8(Spaltenhinweise[k]));
    gitter->addWidget(titel, 0, k + 1, Qt::AlignHCenter);
    Spalten[static_cast<size_t>(k)] = new QButtonGroup(this);
  }
  for (int feld = 0; feld < SortfeldAnzahl; ++feld) {
    gitter->addWidget(new QLabel(SortfeldBeschriftung(feld)), feld + 1, 0);
    for (int k = 0; k < 3; ++k) {
      auto* knopf = new QRadioButton;
      knopf->setToolTip(QString::fromUtf8(Spaltenhinweise[k]));
      knopf->setAccessibleName(SortfeldBeschriftung(feld) + QLatin1Char(' ') + QString::number(k + 1));
      // The button id is the field index, which is what checkedId in Auswahl returns.
      Spalten[static_cast<size_t>(k)]->addButton(knopf, feld);
      gitter->addWidget(knopf, feld + 1, k + 1, Qt::AlignHCenter);
    }
  }
  // The "Absteigend" row comes after the last field row, which is SortfeldAnzahl.
  gitter->addWidget(new QLabel(QStringLiteral("Absteigend")), SortfeldAnzahl + 1, 0);
  for (int k = 0; k < 3; ++k) {
    auto* kasten = new QCheckBox;
    kasten->setToolTip(QStringLiteral("Absteigende sortierreihenfolge"));
    kntrAbsteigend[static_cast<size_t>(k)] = kasten;
    gitter->addWidget(kasten, SortfeldAnzahl + 1, k + 1, Qt::AlignHCenter);
  }
  // Loads the initial state after all buttons exist, so WaehleFeld sees every button of each
  // column.
  for (size_t k = 0; k < 3; ++k) {
    WaehleFeld(*Spalten[k], auswahl.Feld[k]);
    kntrAbsteigend[k]->setChecked(auswahl.Absteigend[k]);
  }

  befSortieren = new QPushButton(QStringLiteral("&Sortieren"));
  befSortieren->setToolTip(QStringLiteral("Sortiervorgang einleiten"));
  befSortieren->setDefault(true);
  befSchliessen = new QPushButton(QStringLiteral("Schließen"));
  connect(befSortieren, &QPushButton::clicked, this, &QDialog::accept);
  connect(befSchliessen, &QPushButton::clicked, this, &QDialog::reject);
  auto* knoepfe = Knopfzeile({befSortieren, befSchliessen});
  auto* gesamt = new QVBoxLayout(this);
  gesamt->addWidget(gruppe);
  gesamt->addLayout(knoepfe);
}

TSortAuswahl TfrmOLASort::Auswahl() const {
  TSortAuswahl auswahl;
  for (size_t k = 0; k < 3; ++k) {
    auswahl.Feld[k] = Spalten[k]->checkedId();  // -1 without a chosen field
    auswahl.Absteigend[k] = kntrAbsteigend[k]->isChecked();
  }
  return auswahl;
}

namespace {

bool ZeigeSortDialog(TSortAuswahl& auswahl, QWidget* eltern) {
  // auswahl is overwritten only after "&Sortieren"; closing or Schließen leaves it untouched.
  TfrmOLASort fenster(auswahl, eltern);
  BeimMauszeiger(fenster);
  if (fenster.exec() != QDialog::Accepted) return false;
  auswahl = fenster.Auswahl();
  return true;
}

}  // namespace

bool ErweiterteSortierung(std::vector<int>& schluessel, QWidget* eltern) {
  TSortAuswahl auswahl = SortAuswahlAus(schluessel);
  if (!ZeigeSortDialog(auswahl, eltern)) return false;
  schluessel = SchluesselAus(auswahl);
  return true;
}

void SortDialogEinrichten() {
  // The registered dialog opens without a parent window.
  SetzeSortDialog([](TSortAuswahl& auswahl) { return ZeigeSortDialog(auswahl, nullptr); });
}
