#pragma once
// The note window "Notizeditor": subject, due date and the formatted text of
// one note; read-only until "Bearbeitungsmodus" is chosen (new notes start in
// edit mode). The text is kept as RTF (shell/U_RTF.h); a note that was only
// looked at hands back its bytes untouched.

#include "core/U_Notiz.h"
#include "shell/U_RTF.h"

#include <QDialog>

#include <functional>

class QAction;
class QActionGroup;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTextDocument;
class QTextEdit;
class QToolButton;
class TOLA;

// The document model and the editor's document, both ways.
void DokumentNachEditor(const TRtfDokument& dokument, QTextDocument& editor);
TRtfDokument DokumentAusEditor(const QTextDocument& editor);

class TfrmNotiz : public QDialog {
  Q_OBJECT
 public:
  TfrmNotiz(TOLA* datenbank, QWidget* eltern = nullptr);

  // Fills the window from the note; without an editing user it is a new
  // note and opens in edit mode.
  void Laden(const TNotiz& notiz, TBenutzer* bearbeiter);
  TNotizFensterErgebnis Ergebnis() const;
  void BearbeitungsmodusSetzen(bool an);
  bool Bearbeitungsmodus() const { return FBearbeiten; }

  // Checked before edit mode is switched on (the reservation guard); passes
  // when not set.
  std::function<bool()> ReservierungPruefen;

  // Exposed for the window tests.
  QTextEdit* Editor = nullptr;
  QLineEdit* txtBetreff = nullptr;
  QCheckBox* chkTermin = nullptr;
  QDateTimeEdit* dtpTermin = nullptr;
  QPushButton* befBearbeitenSpeichern = nullptr;
  QAction* mnuBearbeitungsmodus = nullptr;
  QAction* mnuSpeichern = nullptr;
  QAction* mnuLoeschen = nullptr;
  QAction* mnuGroesser = nullptr;
  QAction* mnuKleiner = nullptr;
  QAction* BoldButton = nullptr;
  QAction* ItalicButton = nullptr;
  QAction* UnderlineButton = nullptr;
  QAction* LeftAlign = nullptr;
  QAction* CenterAlign = nullptr;
  QAction* RightAlign = nullptr;
  QAction* BulletsButton = nullptr;
  QComboBox* lstFarbe = nullptr;
  QFontComboBox* lstSchriftart = nullptr;
  QComboBox* lstSchriftGr = nullptr;
  QMenu* mnuFormat = nullptr;
  QLabel* Statuszeile[3] = {};
  QLabel* lblVerfasser = nullptr;
  QLabel* lblBearbeiter = nullptr;
  QLabel* imgVerfasser = nullptr;  // 64 x 64 pictures of the two users
  QLabel* imgBearbeiter = nullptr;

 protected:
  void showEvent(QShowEvent* ereignis) override;

 private:
  void BaueOberflaeche();
  void BaueMenues(QWidget* leiste);
  void SymbolleisteAktualisieren();
  void ZeichenformatSetzen(const std::function<void(class QTextCharFormat&)>& aendern);
  void GroesseAendern(bool groesser);
  void AusrichtungSetzen(Qt::Alignment ausrichtung);
  void AufzaehlungSetzen(bool an);
  void KontextmenueZeigen(const QPoint& ort);
  void TextGeaendert();
  void BearbeitungsmodusWaehlen();
  // "Speichern": closes with 1 once the subject can be stored.
  void Speichern();

  TOLA* FDatenbank = nullptr;
  bool FBearbeiten = false;
  bool FAktualisiert = false;  // the toolbar is being updated: handlers do nothing
  bool FAutoBetreff = false;
  QByteArray FUrsprung;        // the note's RTF as loaded
  QMenu* mnuFrmtPopup = nullptr;
  QWidget* FBetreffleiste = nullptr;
  QWidget* FSymbolleiste = nullptr;
};

// Makes TNotiz::Bearbeiten show this window (call once at start-up);
// 'reservierung' is the reservation guard for "Bearbeitungsmodus".
void NotizfensterAnmelden(QWidget* eltern, std::function<bool()> reservierung = {});
