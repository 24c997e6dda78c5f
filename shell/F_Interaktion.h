#pragma once
// The window side of the interaction: message boxes, the wait window
// `TfrmWarten` and the login prompts, installed with SetzeInteraktion at
// start-up.

#include "base/U_Interaktion.h"

#include <QDialog>
#include <QList>
#include <QPointer>

#include <memory>

class QLabel;
class QMessageBox;
class QProgressBar;
class QPushButton;

// The message box of a message, ready to be shown: caption, icon of the
// kind, the buttons of the button set (KnoepfeDerMeldung) with German texts
// and the default button. Each button carries its result code.
std::unique_ptr<QMessageBox> MeldungsfensterBauen(const QString& text, int art, int knoepfe, int vorgabe,
                                                  QWidget* eltern = nullptr);
// The result code of the button that closed the box (the escape answer or,
// without one, the default when none was clicked).
int MeldungsErgebnis(const QMessageBox& fenster);

// The wait window: one for the whole run. While it shows, the other
// top-level windows are disabled and the busy cursor is on.
class TfrmWarten : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmWarten(IInteraktion* fragen = nullptr);
  ~TfrmWarten() override;

  QLabel* bezBitte;
  QLabel* bezInfo;
  QLabel* Bild;
  QProgressBar* Balken;
  QPushButton* Button1;

  bool Abgebrochen = false;
  bool AbbruchGesperrt = false;

  // Shows the window with the text (again): clears the cancel flag, enables
  // the cancel button, disables the other windows.
  void Zeigen(const QString& text);
  // Sets the bar (0..20), repaints and processes pending events.
  void Fortschritt(int position);
  void SperreAbbruch(bool gesperrt);
  // Hides the window around a message; the cancel flag survives.
  void Verbergen();
  void WiederZeigen();
  // Closes it: normal cursor, exactly the disabled windows enabled again.
  void Schliessen();

  // The windows disabled while the wait window shows.
  QList<QPointer<QWidget>> GesperrteFenster() const { return Gesperrt; }

 public slots:
  void Button1Click();
  void reject() override;  // Escape and the window's close mean "Abbrechen"

 private:
  void Sperren();
  void Freigeben();

  IInteraktion* Fragen;  // asks the cancel question; null = the process-wide one
  bool Aktiv = false;
  QList<QPointer<QWidget>> Gesperrt;
};

class TFensterInteraktion : public IInteraktion {
 public:
  TFensterInteraktion();
  ~TFensterInteraktion() override;

  int Meldung(const QString& text, int art, int knoepfe, int vorgabe) override;
  bool MitFenstern() const override { return true; }
  void WartenAnzeigen(const QString& text) override;
  void WartenBalken(int position) override;
  bool WartenAbgebrochen() override;
  void WartenAbbruchSperren(bool gesperrt) override;
  void WartenVerbergen() override;
  void WartenWiederZeigen() override;
  void WartenSchliessen() override;
  // The login window TfrmLogin; it checks profile and password itself.
  bool AnmeldungErfragen(const TOLA& datenbank, QString& name, QString& kennwort) override;
  // The password window TfrmKennwort with "Die Datei " + the file name.
  bool KennwortErfragen(const TOLA& datenbank, const QString& name, QString& kennwort) override;
  // An input dialog with hidden echo.
  bool GeheimnisErfragen(const QString& titel, const QString& frage, QString& wert) override;
  // A TfrmMeldung, shown modeless; it frees itself when closed.
  void ZeigeBericht(const QString& text) override;

  TfrmWarten& Warten() { return *frmWarten; }

 private:
  std::unique_ptr<TfrmWarten> frmWarten;
  QString LetzterWartetext;
};
