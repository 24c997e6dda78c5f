#include "shell/F_Meldung.h"

#include "lists/F_Druck.h"

#include "base/F_Allgemein.h"
#include "base/U_Einstellungen.h"
#include "base/U_Interaktion.h"
#include "base/U_Programm.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextBlock>
#include <QVBoxLayout>

namespace {

constexpr quint16 kEinstellungVorne = 206;
constexpr int kSchriftMeldung = 32;  // setting 132
// Print layout in printer dots at 600 dpi: left edge and first line, and
// the room kept free at the bottom of the page.
constexpr int kDruckAufloesung = 600;
constexpr int kDruckRand = 150;
constexpr int kDruckRandUnten = 100;

}  // namespace

TfrmMeldung::TfrmMeldung(QWidget* eltern) : QDialog(eltern) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Mitgliederverwaltung"));
  setSizeGripEnabled(true);
  setObjectName(QStringLiteral("frmMeldung"));

  Text = new QPlainTextEdit;
  Text->setObjectName(QStringLiteral("Text"));
  Text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Text->setLineWrapMode(QPlainTextEdit::NoWrap);
  SchriftLesen(kSchriftMeldung, *Text);

  Button3 = new QPushButton(QStringLiteral("Drucken"));
  Button2 = new QPushButton(QStringLiteral("Kopieren"));
  Button1 = new QPushButton(QStringLiteral("Schließen"));
  for (QPushButton* knopf : {Button3, Button2, Button1}) knopf->setAutoDefault(false);
  kntrVordergrund = new QCheckBox(QStringLiteral("&Immer im Vordergrund"));
  connect(Button1, &QPushButton::clicked, this, &TfrmMeldung::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TfrmMeldung::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TfrmMeldung::Button3Click);
  connect(kntrVordergrund, &QCheckBox::toggled, this, &TfrmMeldung::VordergrundUmschalten);

  auto* knopfzeile = new QHBoxLayout;
  knopfzeile->addWidget(kntrVordergrund);
  knopfzeile->addStretch();
  knopfzeile->addWidget(Button3);
  knopfzeile->addWidget(Button2);
  knopfzeile->addWidget(Button1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Text, 1);
  layout->addLayout(knopfzeile);
  resize(560, 380);
}

void TfrmMeldung::ZeileHinzufuegen(const QString& zeile) { Text->appendPlainText(zeile); }

QStringList TfrmMeldung::Zeilen() const {
  QStringList zeilen;
  if (Text->document()->isEmpty()) return zeilen;
  for (QTextBlock block = Text->document()->begin(); block.isValid(); block = block.next())
    zeilen << block.text();
  return zeilen;
}

QString TfrmMeldung::Kopiertext() const {
  const QString zeilenende = QStringLiteral("\r\n");
  QString text = kAnwendungstitel + zeilenende;
  for (const QString& zeile : Zeilen()) text += zeilenende + zeile;
  return text;
}

void TfrmMeldung::showEvent(QShowEvent* ereignis) {
  QDialog::showEvent(ereignis);
  if (VordergrundGesetzt) return;
  VordergrundGesetzt = true;
  kntrVordergrund->setChecked(EinstellungLesenZahl(kEinstellungVorne) == 1);
}

void TfrmMeldung::VordergrundUmschalten(bool vorne) {
  if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) == vorne) return;
  const bool sichtbar = isVisible();
  setWindowFlag(Qt::WindowStaysOnTopHint, vorne);
  if (sichtbar) show();  // changing the flags hides the window
}

void TfrmMeldung::Button1Click() { close(); }

void TfrmMeldung::Button2Click() { QGuiApplication::clipboard()->setText(Kopiertext()); }

void TfrmMeldung::Button3Click() {
  QPrinter drucker(QPrinter::HighResolution);
  drucker.setDocName(QStringLiteral("Mitgliederverwaltung"));
  QPrintDialog dialog(&drucker, this);
  if (dialog.exec() != QDialog::Accepted || !DruckdateiErlaubt(drucker)) return;
  if (!DruckeAuf(drucker)) Meldung(QStringLiteral("Drucker nicht bereit."), mtFehler);
}

bool TfrmMeldung::DruckeAuf(QPrinter& drucker) const {
  drucker.setDocName(QStringLiteral("Mitgliederverwaltung"));
  drucker.setResolution(kDruckAufloesung);
  QPainter zeichner;
  if (!zeichner.begin(&drucker)) return false;
  // The printout uses the font setting as it stands, in the printer's scale.
  DruckerSchriftLesen(kSchriftMeldung, zeichner, 1.0f);
  const QFontMetrics mass(zeichner.font(), &drucker);
  const int zeilenhoehe = mass.height();  // the full height of "ABC0XYZ"
  const int seitenhoehe = drucker.height();
  int y = kDruckRand;
  for (const QString& zeile : Zeilen()) {
    if (y + zeilenhoehe >= seitenhoehe - kDruckRandUnten && y > kDruckRand) {
      drucker.newPage();
      y = kDruckRand;
    }
    zeichner.drawText(kDruckRand, y + mass.ascent(), zeile);
    y += zeilenhoehe;
  }
  return zeichner.end();
}
