/*
 * The program-info dialog: a white panel with title, edition text and years, the rights and
 * disclaimer texts, a consent check box and an underlined "OK" label. On each show the window's
 * number sets the mode, which decides whether the box is open or ticked and locked. Any left click
 * on the window closes it. The overridden done turns every way of closing into a result that
 * depends only on the box.
 */
#include "shell/F_Ueber.h"

#include "base/F_Allgemein.h"
#include "base/U_Programm.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

// Centered label helper. punkte 0 keeps the default size; bold is always set explicitly, so false
// clears it.
QLabel* Beschriftung(const QString& text, int punkte = 0, bool fett = false) {
  auto* bez = new QLabel(text);
  bez->setAlignment(Qt::AlignCenter);
  QFont schrift = bez->font();
  if (punkte > 0) schrift.setPointSize(punkte);
  schrift.setBold(fett);
  bez->setFont(schrift);
  return bez;
}

}  // namespace

TfrmUeber::TfrmUeber(QWidget* eltern) : QDialog(eltern) {
  setWindowTitle(QStringLiteral("Programminfo"));
  setObjectName(QStringLiteral("frmUeber"));

  // autoFillBackground is needed for the panel to paint its white Window colour; the text is
  // forced to black to match.
  auto* panel = new QFrame;
  panel->setFrameShape(QFrame::StyledPanel);
  panel->setAutoFillBackground(true);
  QPalette weiss = panel->palette();
  weiss.setColor(QPalette::Window, Qt::white);
  weiss.setColor(QPalette::WindowText, Qt::black);
  panel->setPalette(weiss);
  bezProgInfoVer = Beschriftung(Ausgabetext());
  bezProgInfoVer->setObjectName(QStringLiteral("bezProgInfoVer"));
  auto* panelLayout = new QVBoxLayout(panel);
  panelLayout->addWidget(Beschriftung(QStringLiteral("OLA"), 36, true));
  panelLayout->addWidget(Beschriftung(QStringLiteral("Mitgliederverwaltung"), 14, true));
  panelLayout->addWidget(bezProgInfoVer);
  panelLayout->addWidget(Beschriftung(QStringLiteral("Entwickelt 2001–2019")));

  bezProgInfoLiz = new QLabel(QStringLiteral("Alle Rechte am Programm liegen beim Autor."));
  bezProgInfoLiz->setObjectName(QStringLiteral("bezProgInfoLiz"));
  auto* haftung = new QLabel(QStringLiteral(
      "Eine Gewährleistung für die Funktionsfähigkeit der Software und die Korrektheit der Ergebnisse, sowie "
      "eine Haftung für Schäden an der Hard- oder Software, sowie den Daten des Benutzers wird ausgeschlossen. "
      "Dies gilt auch für die Programmbestandteile, die nicht vom Autor selbst stammen."));
  haftung->setWordWrap(true);
  kntrGelesen = new QCheckBox(QStringLiteral("Ich hab's gelesen und bin einverstanden."));
  kntrGelesen->setObjectName(QStringLiteral("kntrGelesen"));
  // "OK" is a label, not a button; it closes the window only through the window's
  // mouseReleaseEvent.
  bezOK = Beschriftung(QStringLiteral("OK"));
  QFont unterstrichen = bezOK->font();
  unterstrichen.setUnderline(true);
  bezOK->setFont(unterstrichen);
  bezOK->setCursor(Qt::PointingHandCursor);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(panel);
  layout->addWidget(bezProgInfoLiz);
  layout->addWidget(haftung);
  layout->addWidget(kntrGelesen);
  layout->addWidget(bezOK);
  // The width is fixed, so the disclaimer wraps at a constant width and only the height follows
  // the layout.
  setFixedWidth(420);
}

void TfrmUeber::SetzeModus(int modus) {
  // Any value other than mdInformieren, unknown numbers included, behaves like confirmation: box
  // unticked and editable.
  const bool informieren = modus == mdInformieren;
  kntrGelesen->setChecked(informieren);
  kntrGelesen->setEnabled(!informieren);
}

void TfrmUeber::showEvent(QShowEvent* ereignis) {
  // The mode is set before the base show, so the box is already right when the window first
  // paints.
  SetzeModus(FensterNummer(*this));
  QDialog::showEvent(ereignis);
}

// Labels and the panel pass their clicks on to the window; the check box
// keeps its own.
void TfrmUeber::mouseReleaseEvent(QMouseEvent* ereignis) {
  // close() on a visible dialog goes through reject() and so reaches the overridden done.
  if (ereignis->button() == Qt::LeftButton) close();
  QDialog::mouseReleaseEvent(ereignis);
}

// The requested code is ignored: Escape, the title bar and a click all end as Accepted only with
// the box ticked. In informing mode that means always Accepted.
void TfrmUeber::done(int) { QDialog::done(kntrGelesen->isChecked() ? QDialog::Accepted : QDialog::Rejected); }
