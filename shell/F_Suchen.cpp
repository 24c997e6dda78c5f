/*
 * A small tool window for finding members by name. The owner supplies the searching itself through
 * the callbacks SucheNachName and ZumErstenMitglied, and learns about showing and hiding through
 * SichtbarkeitGeaendert; a callback left unset is skipped. The auto-search flag and the window
 * position live in numbered settings. The position is written on every hide and read back on every
 * show, so the window reopens where it was closed.
 */
#include "shell/F_Suchen.h"

#include "base/F_Allgemein.h"
#include "base/U_Einstellungen.h"
#include "base/U_Interaktion.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Setting keys: the auto-search flag and the window's left and top position.
constexpr quint16 kAutomatischSuchen = 202;
constexpr quint16 kLinks = 215;
constexpr quint16 kOben = 216;
}  // namespace

TfrmOLASuchen::TfrmOLASuchen(QWidget* eltern) : QDialog(eltern, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setWindowTitle(QStringLiteral("Mitglied suchen"));
  setModal(false);
  auto* haupt = new QVBoxLayout(this);
  txtName = new QLineEdit(this);
  txtName->setObjectName(QStringLiteral("txtName"));
  chkAutomatisch = new QCheckBox(QStringLiteral("&Automatisch suchen"), this);
  // The box is ticked only when the stored value is exactly 1; any other value leaves it off.
  chkAutomatisch->setChecked(EinstellungLesenZahl(kAutomatischSuchen) == 1);
  befSuchen = new QPushButton(QStringLiteral("Suchen"), this);
  befSuchen->setDefault(true);
  auto* befSchliessen = new QPushButton(QStringLiteral("Schließen"), this);
  haupt->addWidget(txtName);
  auto* zeile = new QHBoxLayout;
  zeile->addWidget(chkAutomatisch);
  zeile->addStretch();
  zeile->addWidget(befSuchen);
  zeile->addWidget(befSchliessen);
  haupt->addLayout(zeile);

  // With auto-search on, every edit searches again from the beginning (true), so the hit tracks
  // the whole text typed so far; with it off, the edit only resets the current member.
  connect(txtName, &QLineEdit::textEdited, this, [this](const QString& text) {
    if (chkAutomatisch->isChecked()) {
      if (SucheNachName) SucheNachName(text, true);
    } else if (ZumErstenMitglied) {
      // "Suchen" then starts from the top.
      ZumErstenMitglied();
    }
  });
  connect(befSuchen, &QPushButton::clicked, this, &TfrmOLASuchen::Suchen);
  connect(befSchliessen, &QPushButton::clicked, this, &QWidget::hide);
}

void TfrmOLASuchen::Suchen() {
  // Continues from the current member (false). An unset callback counts as "not found", so the
  // message appears and the text is selected for retyping.
  if (SucheNachName && SucheNachName(txtName->text(), false)) return;
  Meldung(QStringLiteral("Keinen weiteren Datensatz gefunden."), mtInformation);
  txtName->selectAll();
}

void TfrmOLASuchen::showEvent(QShowEvent* ereignis) {
  QDialog::showEvent(ereignis);
  PlatziereFenster(*this, EinstellungLesenZahl(kLinks), EinstellungLesenZahl(kOben));
  if (SichtbarkeitGeaendert) SichtbarkeitGeaendert(true);
}

void TfrmOLASuchen::hideEvent(QHideEvent* ereignis) {
  QDialog::hideEvent(ereignis);
  EinstellungSchreibenZahl(kLinks, x());
  EinstellungSchreibenZahl(kOben, y());
  if (SichtbarkeitGeaendert) SichtbarkeitGeaendert(false);
}

void TfrmOLASuchen::changeEvent(QEvent* ereignis) {
  QDialog::changeEvent(ereignis);
  // Each time the window becomes active, the name field gets focus with its text selected, so
  // typing replaces the last search.
  if (ereignis->type() == QEvent::ActivationChange && isActiveWindow()) {
    txtName->setFocus();
    txtName->selectAll();
  }
}
