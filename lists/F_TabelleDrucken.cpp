#include "lists/F_TabelleDrucken.h"

#include "config/F_Einstellungen.h"
#include "lists/F_Druck.h"
#include "base/U_Interaktion.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmTabDrucken::TfrmTabDrucken(const QString& titel, int zeilen, quint8 optionen, QWidget* eltern)
    : QDialog(eltern), FZeilen(zeilen) {
  setWindowTitle(QStringLiteral("Tabelle ausdrucken"));
  setObjectName(QStringLiteral("frmTabDrucken"));
  auto* haupt = new QVBoxLayout(this);

  auto* felder = FFelder = new QFormLayout;
  edtTitel = new QLineEdit(titel, this);
  felder->addRow(QStringLiteral("&Titel:"), edtTitel);
  auto* zeilenZeile = new QHBoxLayout;
  edtVon = new QLineEdit(QStringLiteral("1"), this);
  edtBis = new QLineEdit(QString::number(zeilen), this);
  zeilenZeile->addWidget(edtVon);
  zeilenZeile->addWidget(new QLabel(QStringLiteral("bis"), this));
  zeilenZeile->addWidget(edtBis);
  felder->addRow(QStringLiteral("&Zeilen von:"), zeilenZeile);
  // A label of a row of several fields leads to the first of them.
  if (auto* label = qobject_cast<QLabel*>(felder->labelForField(zeilenZeile))) label->setBuddy(edtVon);
  edtExemplare = new QLineEdit(QStringLiteral("1"), this);
  felder->addRow(QStringLiteral("&Exemplare:"), edtExemplare);
  haupt->addLayout(felder);

  auto* skalierung = grpSkalierung = new QGroupBox(QStringLiteral("Skalierung bei diesem Ausdruck"), this);
  auto* skalierungLayout = new QVBoxLayout(skalierung);
  const QString texte[3] = {
      QStringLiteral("keine Skalierung, Tabelle wird an grüner Linie abgeschnitten"),
      QStringLiteral("Tabelle wird auf Seitenbreite verkleinert, wenn nötig"),
      QStringLiteral("Tabelle wird auf Seitenbreite angepaßt (ggf. vergrößert)"),
  };
  for (int i = 0; i < 3; ++i) {
    rbSkalierung[i] = new QRadioButton(texte[i], skalierung);
    skalierungLayout->addWidget(rbSkalierung[i]);
  }
  rbSkalierung[DruckSkalierungAus(optionen)]->setChecked(true);
  haupt->addWidget(skalierung);

  auto* drucker = new QGroupBox(QStringLiteral("Drucker"), this);
  auto* druckerLayout = new QFormLayout(drucker);
  cmbDrucker = new QComboBox(drucker);
  cmbDrucker->addItems(Systemdrucker());
  cmbDrucker->addItem(PdfEintrag());
  const int vorgabe = cmbDrucker->findText(Programmdrucker().printerName());
  if (vorgabe >= 0) cmbDrucker->setCurrentIndex(vorgabe);
  druckerLayout->addRow(QStringLiteral("&Drucker:"), cmbDrucker);
  auto* pdfZeile = new QHBoxLayout;
  edtPdfDatei = new QLineEdit(drucker);
  btnPdfDatei = new QPushButton(QStringLiteral("..."), drucker);
  pdfZeile->addWidget(edtPdfDatei);
  pdfZeile->addWidget(btnPdfDatei);
  druckerLayout->addRow(QStringLiteral("PDF-&Datei:"), pdfZeile);
  if (auto* label = qobject_cast<QLabel*>(druckerLayout->labelForField(pdfZeile))) label->setBuddy(edtPdfDatei);
  auto* lage = new QHBoxLayout;
  rbHochformat = new QRadioButton(QStringLiteral("&Hochformat"), drucker);
  rbQuerformat = new QRadioButton(QStringLiteral("&Querformat"), drucker);
  (Programmdrucker().pageLayout().orientation() == QPageLayout::Landscape ? rbQuerformat : rbHochformat)
      ->setChecked(true);
  lage->addWidget(rbHochformat);
  lage->addWidget(rbQuerformat);
  druckerLayout->addRow(QStringLiteral("Ausrichtung:"), lage);
  haupt->addWidget(drucker);

  auto* knoepfe = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  btnOK = knoepfe->button(QDialogButtonBox::Ok);
  btnOK->setText(QStringLiteral("&Drucken"));
  knoepfe->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
  auto* einrichten = knoepfe->addButton(QStringLiteral("&Einrichten..."), QDialogButtonBox::ActionRole);
  btnSchriftart = knoepfe->addButton(QStringLiteral("&Schriftart..."), QDialogButtonBox::ActionRole);
  btnAbstaende = knoepfe->addButton(QStringLiteral("&Abstände..."), QDialogButtonBox::ActionRole);
  haupt->addWidget(knoepfe);

  connect(knoepfe, &QDialogButtonBox::accepted, this, &TfrmTabDrucken::accept);
  connect(knoepfe, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(einrichten, &QPushButton::clicked, this, [this] {
    DruckerEinrichten(this);
    (Programmdrucker().pageLayout().orientation() == QPageLayout::Landscape ? rbQuerformat : rbHochformat)
        ->setChecked(true);
  });
  connect(btnSchriftart, &QPushButton::clicked, this, [this] { ZeigeSchriftarten(this); });
  connect(btnAbstaende, &QPushButton::clicked, this,
          [this] { ZeigeEinstellungen(TfrmEinstellungen::seiteDrucken, this); });
  for (QRadioButton* lage : {rbHochformat, rbQuerformat})
    connect(lage, &QRadioButton::clicked, this, [this] { FAusrichtungGewaehlt = true; });
  connect(cmbDrucker, &QComboBox::currentIndexChanged, this, &TfrmTabDrucken::DruckerGewaehlt);
  connect(btnPdfDatei, &QPushButton::clicked, this, [this] {
    const QString datei = QFileDialog::getSaveFileName(this, QStringLiteral("Ausdruck als PDF-Datei speichern"),
                                                       edtPdfDatei->text(), QStringLiteral("PDF-Dateien (*.pdf)"));
    if (!datei.isEmpty()) edtPdfDatei->setText(datei);
  });
  DruckerGewaehlt();
}

void TfrmTabDrucken::FuerBuchungen() {
  setWindowTitle(QStringLiteral("Buchungen ausdrucken"));
  auto beschrifte = [this](int zeile, const QString& text) {
    QLayoutItem* eintrag = FFelder->itemAt(zeile, QFormLayout::LabelRole);
    if (auto* label = eintrag ? qobject_cast<QLabel*>(eintrag->widget()) : nullptr) label->setText(text);
  };
  beschrifte(0, QStringLiteral("&Beschreibung der Buchungsliste:"));
  beschrifte(1, QStringLiteral("&Datensätze von:"));
  grpSkalierung->hide();
  adjustSize();
}

void TfrmTabDrucken::SchlageQuerformatVor() {
  rbQuerformat->setChecked(true);
  FAusrichtungGewaehlt = false;
}

void TfrmTabDrucken::DruckerGewaehlt() {
  edtPdfDatei->setEnabled(Pdf());
  btnPdfDatei->setEnabled(Pdf());
}

QString TfrmTabDrucken::Titel() const { return edtTitel->text(); }

int TfrmTabDrucken::Skalierung() const {
  for (int i = 0; i < 3; ++i)
    if (rbSkalierung[i]->isChecked()) return i;
  return dsVerkleinern;
}

bool TfrmTabDrucken::Querformat() const { return rbQuerformat->isChecked(); }

bool TfrmTabDrucken::Pdf() const { return cmbDrucker->currentText() == PdfEintrag(); }

std::unique_ptr<TDruckziel> TfrmTabDrucken::Ziel() const {
  if (Pdf()) return TDruckziel::Pdf(edtPdfDatei->text().trimmed(), Querformat());
  return TDruckziel::Drucker(cmbDrucker->currentText(), Querformat(), FAuswahl.Exemplare);
}

void TfrmTabDrucken::accept() {
  const QString fehler = PruefeDruckauswahl(edtVon->text(), edtBis->text(), edtExemplare->text(), FZeilen, FAuswahl);
  if (!fehler.isEmpty()) {
    Meldung(fehler, mtFehler);
    return;
  }
  if (Pdf() && edtPdfDatei->text().trimmed().isEmpty()) {
    Meldung(QStringLiteral("Bitte geben Sie den Namen der PDF-Datei an."), mtFehler);
    return;
  }
  if (!Pdf()) {
    Programmdrucker().setPrinterName(cmbDrucker->currentText());
  }
  if (FAusrichtungGewaehlt)
    Programmdrucker().setPageOrientation(Querformat() ? QPageLayout::Landscape : QPageLayout::Portrait);
  QDialog::accept();
}
