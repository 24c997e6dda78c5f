/*
 * Provides the exit dialog for a member and the removal functions built on it. The dialog is
 * prefilled from Austritt::Vorgabe. Each of the three action buttons calls Waehle, which accepts
 * only when Austritt::PruefeWahl approves date and reason; Abbrechen rejects. AustrittErfassen
 * runs the dialog, then either applies the choice to one member or hands it back for the
 * selection. MitgliedEntfernen and SelektierteEntfernen then remove members from the database and
 * show its report.
 */
#include "shell/F_Austritt.h"

#include "core/U_Mitglied.h"
#include "core/U_OLA.h"
#include "base/F_Allgemein.h"
#include "base/U_Datum.h"
#include "base/U_Interaktion.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmOLAEntf::TfrmOLAEntf(const TMitglied& mitglied, bool alleSelektierten, QWidget* eltern) : QDialog(eltern) {
  setWindowTitle(QStringLiteral("Mitglied löschen"));
  const Austritt::TVorgabe vorgabe = Austritt::Vorgabe(mitglied, alleSelektierten, Heute());
  auto* haupt = new QVBoxLayout(this);
  lblText = new QLabel(vorgabe.Text, this);
  QFont fett = lblText->font();
  fett.setBold(true);
  lblText->setFont(fett);
  lblHinweis = new QLabel(vorgabe.Hinweis, this);
  lblHinweis->setWordWrap(true);
  haupt->addWidget(lblText);
  haupt->addWidget(lblHinweis);

  auto* felder = new QFormLayout;
  cboDatum = new QComboBox(this);
  cboDatum->setEditable(true);
  // Dates typed in are not added to the list. The offered dates come from Austritt::Termine for
  // today.
  cboDatum->setInsertPolicy(QComboBox::NoInsert);
  cboDatum->setMaxVisibleItems(12);
  cboDatum->setToolTip(QStringLiteral("Datum zum automatischen Löschen des Mitglieds"));
  cboDatum->addItems(Austritt::Termine(Heute()));
  // The preset date is set as edit text after the items are added, so it is what the field shows.
  cboDatum->setEditText(vorgabe.Datum);
  txtGrund = new QLineEdit(vorgabe.Grund, this);
  felder->addRow(QStringLiteral("Austrittsdatum:"), cboDatum);
  felder->addRow(QStringLiteral("Begründung:"), txtGrund);
  haupt->addLayout(felder);

  auto* vorschlaege = new QGroupBox(QStringLiteral("Vorschläge für den Austrittsgrund"), this);
  auto* spalten = new QHBoxLayout(vorschlaege);
  grpVorschlaege = new QButtonGroup(this);
  // One radio button per suggested reason. A click copies its text into the reason field, which
  // stays editable.
  for (const QString& grund : Austritt::Gruende()) {
    auto* knopf = new QRadioButton(grund, vorschlaege);
    grpVorschlaege->addButton(knopf);
    spalten->addWidget(knopf);
  }
  connect(grpVorschlaege, &QButtonGroup::buttonClicked, this,
          [this](QAbstractButton* knopf) { txtGrund->setText(knopf->text()); });
  haupt->addWidget(vorschlaege);

  befTermin = new QPushButton(QStringLiteral("Nach Austrittsdatum"), this);
  befSofort = new QPushButton(QStringLiteral("Sofortiges löschen"), this);
  befWiderrufen = new QPushButton(QStringLiteral("Löschen widerrufen"), this);
  befAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
  // Revoking is offered only when the preset says a scheduled exit can be revoked.
  befWiderrufen->setEnabled(vorgabe.WiderrufMoeglich);
  auto* knoepfe = new QHBoxLayout;
  for (QPushButton* k : {befTermin, befSofort, befWiderrufen, befAbbrechen}) knoepfe->addWidget(k);
  haupt->addLayout(knoepfe);
  connect(befTermin, &QPushButton::clicked, this, [this] { Waehle(Austritt::TAktion::Termin); });
  connect(befSofort, &QPushButton::clicked, this, [this] { Waehle(Austritt::TAktion::Sofort); });
  connect(befWiderrufen, &QPushButton::clicked, this, [this] { Waehle(Austritt::TAktion::Widerrufen); });
  connect(befAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmOLAEntf::Waehle(Austritt::TAktion aktion) {
  Austritt::TWahl wahl;
  // When the check fails, the dialog stays open and the stored choice is left as it was.
  if (!Austritt::PruefeWahl(aktion, cboDatum->currentText(), txtGrund->text(), wahl)) return;
  FWahl = wahl;
  accept();
}

bool AustrittErfassen(QWidget* eltern, TOLA& datenbank, TMitglied& mitglied, bool alleSelektierten,
                      Austritt::TWahl* wahl) {
  TfrmOLAEntf fenster(mitglied, alleSelektierten, eltern);
  BeimMauszeiger(fenster);
  fenster.exec();
  // The choice is handed back even after a cancel, carrying whatever the dialog then holds.
  if (wahl) *wahl = fenster.Wahl();
  // For the selection the member is left untouched, and only "Sofortiges löschen" counts as
  // removal now.
  if (alleSelektierten) return fenster.Wahl().Aktion == Austritt::TAktion::Sofort;
  // For one member, Austritt::Anwenden applies the choice and decides the result.
  return Austritt::Anwenden(datenbank, mitglied, fenster.Wahl());
}

bool MitgliedEntfernen(QWidget* eltern, TOLA& datenbank, TMitglied& mitglied, TMitglied** weiter) {
  if (!AustrittErfassen(eltern, datenbank, mitglied, false)) return false;
  QString bericht;
  // Entferne yields the neighbour to continue with and fills a report, which is shown only if not
  // empty.
  TMitglied* nachbar = datenbank.Entferne(mitglied, bericht);
  if (weiter) *weiter = nachbar;
  if (!bericht.isEmpty()) ZeigeBericht(bericht);
  return true;
}

int SelektierteEntfernen(QWidget* eltern, TOLA& datenbank, TMitglied& aktuell) {
  Austritt::TWahl wahl;
  // sofort is true only for "Sofortiges löschen". A scheduled exit also goes on, with sofort
  // false, passing date and reason to EntferneSelektierte. Revoking and cancelling remove nothing
  // and return 0.
  const bool sofort = AustrittErfassen(eltern, datenbank, aktuell, true, &wahl);
  if (wahl.Aktion != Austritt::TAktion::Termin && wahl.Aktion != Austritt::TAktion::Sofort) return 0;
  QString bericht;
  const int anzahl = datenbank.EntferneSelektierte(wahl.Datum, wahl.Grund, sofort, bericht);
  if (!bericht.isEmpty()) ZeigeBericht(bericht);
  return anzahl;
}
