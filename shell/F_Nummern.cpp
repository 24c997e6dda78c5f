#include "shell/F_Nummern.h"

#include "core/U_Mitglied.h"
#include "core/U_OLA.h"
#include "base/F_Allgemein.h"
#include "shell/U_Nummern.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QHBoxLayout* Knopfzeile(std::initializer_list<QPushButton*> knoepfe) {
  auto* zeile = new QHBoxLayout;
  zeile->addStretch();
  for (QPushButton* k : knoepfe) zeile->addWidget(k);
  return zeile;
}

}  // namespace

// ---- renumbering ------------------------------------------------------------------------------------

TfrmOLANeueNr::TfrmOLANeueNr(TOLA& datenbank, std::function<void()> reihenfolge, QWidget* eltern)
    : QDialog(eltern), FDatenbank(datenbank) {
  setWindowTitle(QStringLiteral("Neue Mitgliedsnummern vergeben"));
  auto* haupt = new QVBoxLayout(this);
  auto* felder = new QFormLayout;
  txtStart = new QLineEdit(QStringLiteral("1"), this);
  txtStart->setToolTip(QStringLiteral("Erste Mitgliedsnummer"));
  txtSchritt = new QLineEdit(QStringLiteral("1"), this);
  txtSchritt->setToolTip(QStringLiteral("Schritt zwischen den Mitgliedsnummern"));
  felder->addRow(QStringLiteral("Startnummer:"), txtStart);
  felder->addRow(QStringLiteral("Schrittweite:"), txtSchritt);
  haupt->addLayout(felder);
  auto* warnung = new QLabel(QStringLiteral("Achtung: Nach Vergabe der neuen Mitgliedsnummern können die alten nicht "
                                            "wieder hergestellt werden."),
                             this);
  warnung->setWordWrap(true);
  haupt->addWidget(warnung);
  befReihenfolge = new QPushButton(QStringLiteral("Reihenfolge..."), this);
  befAusfuehren = new QPushButton(QStringLiteral("Ausführen..."), this);
  auto* befAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
  haupt->addLayout(Knopfzeile({befReihenfolge, befAusfuehren, befAbbrechen}));
  befReihenfolge->setEnabled(static_cast<bool>(reihenfolge));
  connect(befReihenfolge, &QPushButton::clicked, this, [reihenfolge] {
    if (reihenfolge) reihenfolge();
  });
  connect(befAusfuehren, &QPushButton::clicked, this, [this] {
    if (Nummern::NeuVergeben(FDatenbank, txtStart->text(), txtSchritt->text())) accept();
  });
  connect(befAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
}

// ---- changing one number ------------------------------------------------------------------------------

TfrmOLAAendereMGN::TfrmOLAAendereMGN(TOLA& datenbank, TMitglied& aktuell, QWidget* eltern)
    : QDialog(eltern), FDatenbank(datenbank), FAktuell(aktuell) {
  setWindowTitle(QStringLiteral("Mitgliedsnummer ändern"));
  auto* haupt = new QVBoxLayout(this);
  auto* nummern = new QGroupBox(QStringLiteral("Mitgliedernummer"), this);
  auto* felder = new QFormLayout(nummern);
  txtMGN1 = new QLineEdit(aktuell.NummerText(), nummern);
  txtMGN2 = new QLineEdit(aktuell.NummerText(), nummern);
  felder->addRow(QStringLiteral("A&lte Nummer:"), txtMGN1);
  felder->addRow(QStringLiteral("&Neue Nummer:"), txtMGN2);
  haupt->addWidget(nummern);
  auto* auswirkung = new QGroupBox(QStringLiteral("Auswirkung:"), this);
  auto* wahl = new QVBoxLayout(auswirkung);
  optGlobal = new QRadioButton(QStringLiteral("&Globale Durchführung (inkl. Verweisen)"), auswirkung);
  optNurAktuell = new QRadioButton(QStringLiteral("&Nur aktueller Datensatz"), auswirkung);
  optGlobal->setChecked(true);
  wahl->addWidget(optGlobal);
  wahl->addWidget(optNurAktuell);
  haupt->addWidget(auswirkung);
  befAusfuehren = new QPushButton(QStringLiteral("Ausführen"), this);
  auto* befAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
  haupt->addLayout(Knopfzeile({befAusfuehren, befAbbrechen}));

  connect(optNurAktuell, &QRadioButton::toggled, this, [this](bool nurAktuell) {
    txtMGN1->setEnabled(!nurAktuell);
    if (nurAktuell) txtMGN1->setText(FAktuell.NummerText());
  });
  connect(befAusfuehren, &QPushButton::clicked, this, [this] {
    if (Nummern::AendereNummer(FDatenbank, FAktuell, txtMGN1->text(), txtMGN2->text(), optGlobal->isChecked()))
      accept();
  });
  connect(befAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
}

// ---- free numbers -------------------------------------------------------------------------------------

TfrmOLAFreieMGN::TfrmOLAFreieMGN(const TOLA& datenbank, QWidget* eltern) : QDialog(eltern), FDatenbank(datenbank) {
  setWindowTitle(QStringLiteral("Freie Mitgliedsnummern"));
  auto* haupt = new QVBoxLayout(this);
  haupt->addWidget(new QLabel(QStringLiteral("Freie Zwischennummern:"), this));
  lstFrei = new QListWidget(this);
  lstFrei->setViewMode(QListView::ListMode);
  lstFrei->setFlow(QListView::LeftToRight);
  lstFrei->setWrapping(true);
  lstFrei->setGridSize(QSize(70, 20));  // five columns in the window's width
  lstFrei->setMinimumWidth(5 * 70 + 30);
  haupt->addWidget(lstFrei, 1);
  auto* felder = new QFormLayout;
  lblKleinste = new QLabel(this);
  lblHoechste = new QLabel(this);
  felder->addRow(QStringLiteral("Kleinste Mitgliedsnummer:"), lblKleinste);
  felder->addRow(QStringLiteral("Höchste Mitgliedsnummer:"), lblHoechste);
  haupt->addLayout(felder);
  auto* befSchliessen = new QPushButton(QStringLiteral("Schließen"), this);
  haupt->addLayout(Knopfzeile({befSchliessen}));
  connect(befSchliessen, &QPushButton::clicked, this, &QDialog::accept);
}

void TfrmOLAFreieMGN::showEvent(QShowEvent* ereignis) {
  QDialog::showEvent(ereignis);
  const Nummern::TFreieAnzeige anzeige = Nummern::FreieNummernAnzeige(FDatenbank);
  lstFrei->clear();
  lstFrei->addItems(anzeige.Nummern);
  lblKleinste->setText(anzeige.Kleinste);
  lblHoechste->setText(anzeige.Hoechste);
}

// ---- entry points -------------------------------------------------------------------------------------

bool NeueMitgliedsnummern(QWidget* eltern, TOLA& datenbank, std::function<void()> reihenfolge) {
  TfrmOLANeueNr fenster(datenbank, std::move(reihenfolge), eltern);
  BeimMauszeiger(fenster);
  return fenster.exec() == QDialog::Accepted;
}

bool MitgliedsnummerAendern(QWidget* eltern, TOLA& datenbank, TMitglied& aktuell) {
  TfrmOLAAendereMGN fenster(datenbank, aktuell, eltern);
  BeimMauszeiger(fenster);
  return fenster.exec() == QDialog::Accepted;
}

void FreieMitgliedsnummern(QWidget* eltern, const TOLA& datenbank) {
  TfrmOLAFreieMGN fenster(datenbank, eltern);
  BeimMauszeiger(fenster);
  fenster.exec();
}
