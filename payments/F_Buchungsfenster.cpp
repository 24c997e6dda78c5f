/*
 * Event handling, construction and position display of the booking window. Almost every user
 * action from buttons and menus is wrapped in Geschuetzt. Hiding the window closes the batch
 * through SchliesseStapel, and closing it first asks Verlassen. OrdneAn uses fraFormular and
 * bldlPos, so BaueRahmen and BaueLeiste must run before it. hideEvent, SucheUmschalten and
 * ZeigeStand use both the buttons and the menu actions, so those must exist before these run.
 */
#include "payments/F_Buchungsfenster.h"

#include "base/F_Allgemein.h"
#include "lists/F_Druck.h"
#include "payments/F_SEPADialoge.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHideEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <QWheelEvent>

void TfrmBuchungsfenster::showEvent(QShowEvent* ereignis) {
  // Only shows that are not spontaneous notify the callback, which is optional.
  if (!ereignis->spontaneous() && SichtbarkeitGeaendert) SichtbarkeitGeaendert(true);
  QMainWindow::showEvent(ereignis);
}

void TfrmBuchungsfenster::HoleZurueck() {
  // showNormal comes first so a minimised window returns at its normal size before it is raised.
  if (isMinimized()) showNormal();
  show();
  raise();
  activateWindow();
}

void TfrmBuchungsfenster::closeEvent(QCloseEvent* ereignis) {
  // When Verlassen refuses, the ignored event keeps the window open.
  if (!Verlassen()) {
    ereignis->ignore();
    return;
  }
  QMainWindow::closeEvent(ereignis);
}

void TfrmBuchungsfenster::hideEvent(QHideEvent* ereignis) {
  if (!ereignis->spontaneous()) {  // minimised: the batch stays open
    // FSuchen may be null here; both search toggles are reset so they match the hidden panel.
    if (FSuchen) FSuchen->hide();
    befSuchen->setChecked(false);
    mnuSuchen->setChecked(false);
    SchliesseStapel();
    if (SichtbarkeitGeaendert) SichtbarkeitGeaendert(false);
  }
  QMainWindow::hideEvent(ereignis);
}

void TfrmBuchungsfenster::wheelEvent(QWheelEvent* ereignis) {
  // Wheel up shows the next booking and wheel down the previous one; a zero vertical delta does
  // nothing. The event is always accepted, and unlike the buttons this path does not go through
  // Geschuetzt.
  if (ereignis->angleDelta().y() > 0)
    Naechste();
  else if (ereignis->angleDelta().y() < 0)
    Vorherige();
  ereignis->accept();
}

void TfrmBuchungsfenster::SucheUmschalten() {
  // Needs FSuchen to exist; the button and the menu action both follow the panel's new visibility.
  FSuchen->setVisible(!FSuchen->isVisible());
  befSuchen->setChecked(FSuchen->isVisible());
  mnuSuchen->setChecked(FSuchen->isVisible());
}

// ---- building ---------------------------------------------------------------------------

QLineEdit* TfrmBuchungsfenster::Feld(QWidget* eltern, int laenge) {
  auto* feld = new QLineEdit(eltern);
  feld->setMaxLength(laenge);
  return feld;
}

QPushButton* TfrmBuchungsfenster::Knopf(const QString& text, QWidget* eltern) { return new QPushButton(text, eltern); }

QWidget* TfrmBuchungsfenster::BaueRahmen() {
  auto* mitte = new QWidget(this);
  setCentralWidget(mitte);
  fraFormular = new QGroupBox(mitte);
  txtBank = Feld(fraFormular, 60);
  // Read-only and without focus, so tabbing skips the bank field.
  txtBank->setReadOnly(true);
  txtBank->setFocusPolicy(Qt::NoFocus);
  return mitte;
}

void TfrmBuchungsfenster::BaueLeiste(QWidget* mitte) {
  bldlPos = new QScrollBar(Qt::Horizontal, mitte);
  bldlPos->setMinimum(1);
  connect(bldlPos, &QScrollBar::valueChanged, this, [this](int wert) {
    // Ignored while there is no current booking (0) or when the value already equals the current
    // number.
    if (AktuelleNummer() > 0 && wert != AktuelleNummer()) Geschuetzt([this, wert] { GeheZu(wert); });
  });
  BaueKnoepfe(mitte);
}

void TfrmBuchungsfenster::OrdneAn(QWidget* mitte, const QList<QPushButton*>& knoepfe, int spalten) {
  auto* leiste = new QGridLayout;
  // Buttons are placed row by row: with 3 columns, button 4 goes to row 1, column 1.
  for (int i = 0; i < knoepfe.size(); ++i) leiste->addWidget(knoepfe[i], i / spalten, i % spalten);
  auto* lage = new QVBoxLayout(mitte);
  // Stretch 1 gives the form all spare height.
  lage->addWidget(fraFormular, 1);
  lage->addWidget(bldlPos);
  lage->addLayout(leiste);
}

void TfrmBuchungsfenster::BaueKnoepfe(QWidget* mitte) {
  auto knopf = [mitte](const QString& text) { return Knopf(text, mitte); };
  befStammdaten = knopf(QStringLiteral("Stammdaten"));
  befDrucken = knopf(QStringLiteral("Zahlungen Drucken"));
  befSuchen = knopf(QStringLiteral("Suchen"));
  // Checkable so it shows whether the search panel is open, kept in step with mnuSuchen.
  befSuchen->setCheckable(true);
  befVorherige = knopf(QStringLiteral("Verherige Buchung anzeigen"));
  befNaechste = knopf(QStringLiteral("Nächste Buchung anzeigen"));
  befSpeichern = knopf(QStringLiteral("Änderung speichern"));
  befNeueBuchung = knopf(QStringLiteral("Neue Buchung"));
  befLoeschen = knopf(QStringLiteral("Buchung löschen"));
  befSortieren = knopf(QStringLiteral("Nach Name sortieren"));

  connect(befStammdaten, &QPushButton::clicked, this, [this] { Geschuetzt([this] { Stammdaten(); }); });
  connect(befDrucken, &QPushButton::clicked, this, [this] { Geschuetzt([this] { Drucken(); }); });
  connect(befSuchen, &QPushButton::clicked, this, [this] { SucheUmschalten(); });
  connect(befVorherige, &QPushButton::clicked, this, [this] { Geschuetzt([this] { Vorherige(); }); });
  connect(befNaechste, &QPushButton::clicked, this, [this] { Geschuetzt([this] { Naechste(); }); });
  connect(befSpeichern, &QPushButton::clicked, this, [this] { Geschuetzt([this] { Speichern(); }); });
  connect(befNeueBuchung, &QPushButton::clicked, this, [this] { Geschuetzt([this] { Hinzufuegen(); }); });
  connect(befLoeschen, &QPushButton::clicked, this, [this] { Geschuetzt([this] { Entfernen(); }); });
  connect(befSortieren, &QPushButton::clicked, this, [this] { Geschuetzt([this] { Sortiere(1); }); });
}

void TfrmBuchungsfenster::BaueDateiMenue(QMenu* datei, const QString& druckenText) {
  datei->addAction(QStringLiteral("Ö&ffnen..."), this, [this] { Geschuetzt([this] { Oeffnen(); }); });
  datei->addAction(QStringLiteral("&Speichern unter..."), this, [this] { Geschuetzt([this] { SpeichernUnter(); }); });
  datei->addSeparator();
  datei->addAction(QStringLiteral("Buchungsstammdaten..."), this, [this] { Geschuetzt([this] { Stammdaten(); }); });
  datei->addSeparator();
  mnuDrucken = datei->addAction(druckenText, this, [this] { Geschuetzt([this] { Drucken(); }); });
  // Printer setup and closing are not wrapped in Geschuetzt; close() still goes through closeEvent
  // and Verlassen.
  datei->addAction(QStringLiteral("Drucker &einrichten..."), this, [this] { DruckerEinrichten(this); });
  datei->addSeparator();
  datei->addAction(QStringLiteral("Sch&ließen"), this, [this] { close(); });
}

void TfrmBuchungsfenster::BaueBearbeitenMenue(QMenu* bearbeiten, const QString& naechsteText,
                                              const QString& vorherigeText) {
  mnuSuchen = bearbeiten->addAction(QStringLiteral("&Suchen..."), this, [this] { SucheUmschalten(); });
  mnuSuchen->setShortcut(Qt::Key_F3);
  mnuSuchen->setCheckable(true);
  bearbeiten->addSeparator();
  mnuNaechste = bearbeiten->addAction(naechsteText, this, [this] { Geschuetzt([this] { Naechste(); }); });
  // PageUp moves to the next booking and PageDown to the previous one, matching the wheel
  // directions.
  mnuNaechste->setShortcut(Qt::Key_PageUp);
  mnuVorherige = bearbeiten->addAction(vorherigeText, this, [this] { Geschuetzt([this] { Vorherige(); }); });
  mnuVorherige->setShortcut(Qt::Key_PageDown);
  bearbeiten->addAction(QStringLiteral("Speichern"), this, [this] { Geschuetzt([this] { Speichern(); }); })
      ->setShortcut(Qt::Key_F5);
  bearbeiten->addAction(QStringLiteral("Hinzufügen"), this, [this] { Geschuetzt([this] { Hinzufuegen(); }); })
      ->setShortcut(Qt::Key_F6);
  bearbeiten->addAction(QStringLiteral("Entfernen"), this, [this] { Geschuetzt([this] { Entfernen(); }); })
      ->setShortcut(Qt::Key_F7);
}

void TfrmBuchungsfenster::BaueOlaEintrag() {
  menuBar()->addAction(QStringLiteral("&OLA"), this, [this] {
    // Brings the parent window to the front when there is one; otherwise does nothing.
    if (QWidget* haupt = parentWidget()) {
      haupt->raise();
      haupt->activateWindow();
    }
  });
}

// ---- showing ----------------------------------------------------------------------------

void TfrmBuchungsfenster::ZeigeStand(int nummer, int anzahl, bool vorherige, bool naechste) {
  {
    // The blocker is scoped so that a new maximum, which can clamp the value, does not emit
    // valueChanged and trigger GeheZu. The maximum is at least 1 because the minimum is 1.
    const QSignalBlocker sperre(bldlPos);
    bldlPos->setMaximum(std::max(1, anzahl));
  }
  SetzePosition(nummer);
  befVorherige->setEnabled(vorherige);
  mnuVorherige->setEnabled(vorherige);
  befNaechste->setEnabled(naechste);
  mnuNaechste->setEnabled(naechste);
}

void TfrmBuchungsfenster::SetzePosition(int nummer) {
  const QSignalBlocker sperre(bldlPos);
  bldlPos->setValue(nummer);
}

QString TfrmBuchungsfenster::StandardDateiDialog(const QString& titel, const QStringList& filter, int erster,
                                                 const QString& endung, const QString& vorschlag, bool speichern,
                                                 int* gewaehlt) {
  // An empty suggestion starts the dialog in the current directory.
  QFileDialog dialog(this, titel, vorschlag.isEmpty() ? QDir::currentPath() : vorschlag);
  dialog.setNameFilters(filter);
  // A filter index outside the list leaves the dialog's default filter.
  if (erster >= 0 && erster < filter.size()) dialog.selectNameFilter(filter[erster]);
  dialog.setDefaultSuffix(endung);
  dialog.setAcceptMode(speichern ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(speichern ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  // On cancel, or when no file is chosen, the result is empty and *gewaehlt is left unchanged.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  // The index of the chosen filter in the list, or -1 when it is not found.
  if (gewaehlt) *gewaehlt = static_cast<int>(filter.indexOf(dialog.selectedNameFilter()));
  return dialog.selectedFiles().first();
}
