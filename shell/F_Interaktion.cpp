/*
 * Builds the message boxes, the wait window with its progress bar and cancel button, and the
 * window-based IInteraktion that the core code calls for questions, logins and reports. Each
 * message button carries its result code as a property, so MeldungsErgebnis reads the answer back
 * from whichever button closed the box. TfrmWarten disables the other top-level windows and pushes
 * a wait cursor while shown, and undoes both on Verbergen. TFensterInteraktion owns one wait
 * window and forwards every Warten call to it.
 */
#include "shell/F_Interaktion.h"

#include "core/U_OLA.h"
#include "shell/F_Anmeldung.h"
#include "shell/F_Meldung.h"
#include "base/U_Programm.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Property name under which each button stores its result code; the box itself stores the default
// result under the same name as a fallback.
const char* const kErgebnisEigenschaft = "olaErgebnis";

// Unknown kinds fall back to the information icon.
QMessageBox::Icon SymbolDerArt(int art) {
  switch (art) {
    case mtWarnung: return QMessageBox::Warning;
    case mtFehler: return QMessageBox::Critical;
    case mtFrage: return QMessageBox::Question;
    default: return QMessageBox::Information;
  }
}

struct TKnopfArt {
  QString Text;
  QMessageBox::ButtonRole Rolle;
};

// erAbbrechen and erAbbruch share the reject role and differ only in the accelerator; Retry and
// Ignore count as accepting.
TKnopfArt KnopfDesErgebnisses(int ergebnis) {
  switch (ergebnis) {
    case erJa: return {QStringLiteral("&Ja"), QMessageBox::YesRole};
    case erNein: return {QStringLiteral("&Nein"), QMessageBox::NoRole};
    case erAbbrechen: return {QStringLiteral("Abbrechen"), QMessageBox::RejectRole};
    case erAbbruch: return {QStringLiteral("&Abbrechen"), QMessageBox::RejectRole};
    case erWiederholen: return {QStringLiteral("&Wiederholen"), QMessageBox::AcceptRole};
    case erIgnorieren: return {QStringLiteral("&Ignorieren"), QMessageBox::AcceptRole};
    default: return {QStringLiteral("OK"), QMessageBox::AcceptRole};
  }
}

// While a message shows, the pointer is the normal one even when the wait
// window has set the busy cursor.
class TNormalerZeiger {
 public:
  // The arrow is pushed only over an existing override cursor, and the destructor pops exactly
  // what was pushed, so the cursor stack stays balanced.
  TNormalerZeiger() : Aktiv(QGuiApplication::overrideCursor() != nullptr) {
    if (Aktiv) QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
  }
  ~TNormalerZeiger() {
    if (Aktiv) QGuiApplication::restoreOverrideCursor();
  }

 private:
  bool Aktiv;
};

// The window login and password windows belong to: the active one, else the
// visible main window.
QWidget* Besitzer() {
  // With no usable window this returns nullptr and the dialog opens without a parent.
  QWidget* fenster = QApplication::activeWindow();
  if (fenster && fenster->isEnabled()) return fenster;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->inherits("QMainWindow") && w->isVisible() && w->isEnabled()) return w;
  return nullptr;
}

}  // namespace

std::unique_ptr<QMessageBox> MeldungsfensterBauen(const QString& text, int art, int knoepfe, int vorgabe,
                                                  QWidget* eltern) {
  auto fenster = std::make_unique<QMessageBox>(eltern);
  fenster->setWindowTitle(kAnwendungstitel);
  fenster->setIcon(SymbolDerArt(art));
  fenster->setText(text);
  fenster->setTextFormat(Qt::PlainText);
  // Buttons appear in the order KnoepfeDerMeldung yields their results.
  const std::vector<int> ergebnisse = KnoepfeDerMeldung(knoepfe);
  const int vorgabeErgebnis = ErgebnisDerVorgabe(knoepfe, vorgabe);
  for (int ergebnis : ergebnisse) {
    const TKnopfArt art = KnopfDesErgebnisses(ergebnis);
    QPushButton* knopf = fenster->addButton(art.Text, art.Rolle);
    // Stores the result code for MeldungsErgebnis.
    knopf->setProperty(kErgebnisEigenschaft, ergebnis);
    if (ergebnis == vorgabeErgebnis) fenster->setDefaultButton(knopf);
    // Only erAbbrechen becomes the Escape button; erAbbruch does not.
    if (ergebnis == erAbbrechen) fenster->setEscapeButton(knopf);
  }
  // Like the platform's boxes: a lone OK button also answers Escape.
  if (ergebnisse.size() == 1) fenster->setEscapeButton(fenster->buttons().constFirst());
  // Used when the box closes with neither a clicked nor an Escape button.
  fenster->setProperty(kErgebnisEigenschaft, vorgabeErgebnis);
  return fenster;
}

// Tries the clicked button first, then the Escape button (box closed by Escape), then the default
// result stored on the box.
int MeldungsErgebnis(const QMessageBox& fenster) {
  const QAbstractButton* knopf = fenster.clickedButton();
  if (!knopf) knopf = fenster.escapeButton();
  return (knopf ? knopf : static_cast<const QObject*>(&fenster))->property(kErgebnisEigenschaft).toInt();
}

// ---- TfrmWarten ----

TfrmWarten::TfrmWarten(IInteraktion* fragen)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), Fragen(fragen) {
  setWindowTitle(QStringLiteral("Mitgliederverwaltung"));
  setObjectName(QStringLiteral("frmWarten"));

  bezBitte = new QLabel(QStringLiteral("Bitte warten!"));
  QFont fett = bezBitte->font();
  fett.setBold(true);
  bezBitte->setFont(fett);
  bezBitte->setAlignment(Qt::AlignCenter);

  bezInfo = new QLabel;
  bezInfo->setObjectName(QStringLiteral("bezInfo"));
  bezInfo->setWordWrap(true);
  bezInfo->setAlignment(Qt::AlignCenter);
  bezInfo->setMinimumWidth(260);

  Bild = new QLabel;
  Bild->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
  Bild->setFixedSize(32, 32);

  Balken = new QProgressBar;
  Balken->setObjectName(QStringLiteral("Balken"));
  // Fortschritt clamps into this 0 to 20 range, so 25 shows as 20 and -3 as 0.
  Balken->setRange(0, 20);
  Balken->setValue(0);
  Balken->setTextVisible(false);

  Button1 = new QPushButton(QStringLiteral("Abbrechen"));
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setAutoDefault(false);
  connect(Button1, &QPushButton::clicked, this, &TfrmWarten::Button1Click);

  auto* texte = new QVBoxLayout;
  texte->addWidget(bezBitte);
  texte->addWidget(bezInfo);
  auto* oben = new QHBoxLayout;
  oben->addWidget(Bild, 0, Qt::AlignTop);
  oben->addLayout(texte, 1);
  auto* knopfzeile = new QHBoxLayout;
  knopfzeile->addStretch();
  knopfzeile->addWidget(Button1);
  knopfzeile->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(oben);
  layout->addWidget(Balken);
  layout->addLayout(knopfzeile);
  setFixedWidth(360);
}

TfrmWarten::~TfrmWarten() { Schliessen(); }

void TfrmWarten::Zeigen(const QString& text) {
  bezInfo->setText(text);
  // Each new Zeigen clears an earlier cancel and enables the button again.
  Abgebrochen = false;
  SperreAbbruch(false);
  WiederZeigen();
}

void TfrmWarten::WiederZeigen() {
  adjustSize();
  // Aktiv makes centring, locking and the wait cursor happen once per showing; further calls only
  // resize and raise the window.
  if (!Aktiv) {
    if (const QScreen* bildschirm = QGuiApplication::primaryScreen()) {
      QRect rahmen = frameGeometry();
      rahmen.moveCenter(bildschirm->availableGeometry().center());
      move(rahmen.topLeft());
    }
    Sperren();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    Aktiv = true;
  }
  show();
  raise();
  repaint();
}

void TfrmWarten::Fortschritt(int position) {
  Balken->setValue(qBound(0, position, 20));
  if (isVisible()) repaint();
  // Processing events here is what lets a click on the cancel button be handled during long work.
  QCoreApplication::processEvents();
}

void TfrmWarten::SperreAbbruch(bool gesperrt) {
  AbbruchGesperrt = gesperrt;
  Button1->setEnabled(!gesperrt);
}

void TfrmWarten::Verbergen() {
  hide();
  // When the window was never activated, only hiding is done, so no cursor is popped that was not
  // pushed.
  if (!Aktiv) return;
  Aktiv = false;
  QGuiApplication::restoreOverrideCursor();
  Freigeben();
}

void TfrmWarten::Schliessen() { Verbergen(); }

void TfrmWarten::Button1Click() {
  // Ignores clicks once the user has cancelled or while cancelling is locked.
  if (Abgebrochen || AbbruchGesperrt) return;
  IInteraktion& fragen = Fragen ? *Fragen : Interaktion();
  // The question shows with the arrow on top of the wait cursor.
  QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
  const int antwort = fragen.Meldung(QStringLiteral("Wollen Sie den Vorgang wirklich abbrechen?"), mtFrage,
                                     kJa | kNein, 2);
  QGuiApplication::restoreOverrideCursor();
  // Only the answer Ja sets the flag; Nein leaves the work running.
  Abgebrochen = antwort == erJa;
}

// Escape and the close box ask the same question instead of closing the window.
void TfrmWarten::reject() { Button1Click(); }

// Disables each other visible, enabled top-level window except popups and tooltips, and records
// it; windows that were already disabled are not recorded, so Freigeben leaves them disabled.
void TfrmWarten::Sperren() {
  Gesperrt.clear();
  for (QWidget* fenster : QApplication::topLevelWidgets()) {
    if (fenster == this || !fenster->isVisible() || !fenster->isEnabled()) continue;
    if (fenster->windowType() == Qt::Popup || fenster->windowType() == Qt::ToolTip) continue;
    fenster->setEnabled(false);
    Gesperrt.append(fenster);
  }
}

void TfrmWarten::Freigeben() {
  // QPointer skips windows deleted while locked.
  for (const QPointer<QWidget>& fenster : Gesperrt)
    if (fenster) fenster->setEnabled(true);
  Gesperrt.clear();
}

// ---- TFensterInteraktion ----

TFensterInteraktion::TFensterInteraktion() : frmWarten(std::make_unique<TfrmWarten>(this)) {}

// Destroying frmWarten runs Schliessen, which restores the cursor and re-enables the locked
// windows.
TFensterInteraktion::~TFensterInteraktion() = default;

int TFensterInteraktion::Meldung(const QString& text, int art, int knoepfe, int vorgabe) {
  TNormalerZeiger zeiger;
  // A box belongs to the active window, unless that one is disabled (a
  // disabled parent would disable the box as well).
  QWidget* eltern = QApplication::activeWindow();
  // A null parent makes the box a top-level window.
  if (eltern && !eltern->isEnabled()) eltern = nullptr;
  std::unique_ptr<QMessageBox> fenster = MeldungsfensterBauen(text, art, knoepfe, vorgabe, eltern);
  fenster->exec();
  return MeldungsErgebnis(*fenster);
}

void TFensterInteraktion::WartenAnzeigen(const QString& text) { frmWarten->Zeigen(text); }
void TFensterInteraktion::WartenBalken(int position) { frmWarten->Fortschritt(position); }
// Reads the flag that Button1Click sets when the user confirms cancelling.
bool TFensterInteraktion::WartenAbgebrochen() { return frmWarten->Abgebrochen; }
void TFensterInteraktion::WartenAbbruchSperren(bool gesperrt) { frmWarten->SperreAbbruch(gesperrt); }
void TFensterInteraktion::WartenVerbergen() { frmWarten->Verbergen(); }
void TFensterInteraktion::WartenWiederZeigen() { frmWarten->WiederZeigen(); }
void TFensterInteraktion::WartenSchliessen() { frmWarten->Schliessen(); }

bool TFensterInteraktion::AnmeldungErfragen(const TOLA& datenbank, QString& name, QString& kennwort) {
  TNormalerZeiger zeiger;
  TfrmLogin fenster(datenbank, Besitzer());
  // Returns false both on cancel and when no user was chosen in the list.
  if (fenster.exec() != QDialog::Accepted || !fenster.Gewaehlt()) return false;
  name = fenster.Gewaehlt()->Name;
  kennwort = fenster.Kennwort();
  return true;
}

// The name is not used; the texts come from the database.
bool TFensterInteraktion::KennwortErfragen(const TOLA& datenbank, const QString&, QString& kennwort) {
  TNormalerZeiger zeiger;
  TfrmKennwort fenster(KennwortTexteDatei(datenbank), Besitzer());
  if (fenster.exec() != QDialog::Accepted) return false;
  kennwort = fenster.Kennwort();
  return true;
}

bool TFensterInteraktion::GeheimnisErfragen(const QString& titel, const QString& frage, QString& wert) {
  TNormalerZeiger zeiger;
  QInputDialog dialog(Besitzer());
  dialog.setWindowTitle(titel);
  dialog.setLabelText(frage);
  dialog.setTextEchoMode(QLineEdit::Password);
  // wert stays untouched when the dialog is cancelled.
  const bool ok = dialog.exec() == QDialog::Accepted;
  if (ok) wert = dialog.textValue();
  return ok;
}

void TFensterInteraktion::ZeigeBericht(const QString& text) {
  auto* fenster = new TfrmMeldung();  // WA_DeleteOnClose frees it
  // Lines are split only at CRLF; a bare newline stays inside one line.
  for (const QString& zeile : text.split(QStringLiteral("\r\n"))) fenster->ZeileHinzufuegen(zeile);
  // Over a modal window a report must be modal too, or its buttons (copy,
  // print) stay blocked until that window is closed.
  if (QApplication::activeModalWidget()) fenster->setWindowModality(Qt::ApplicationModal);
  fenster->show();
}
