#pragma once
// What the two batch windows (SEPA direct debits and the older debit and
// credit batches) share: the buttons under the form for paging, saving,
// adding, removing, searching, sorting, the master record and printing; the
// file and edit menu entries of the same commands; and the "&OLA" entry that
// brings the main window forward. Each window adds its own buttons and
// entries and implements the commands.

#include <QList>
#include <QMainWindow>

#include <functional>

class QAction;
class QGroupBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollBar;
class TfrmSEPASuchen;

class TfrmBuchungsfenster : public QMainWindow {
 public:
  using QMainWindow::QMainWindow;

  // Called with true when the window is shown, false when it hides (not
  // when it is only minimised): the main window swaps its menu "&Beiträge"
  // for the entry that brings this window back.
  std::function<void(bool sichtbar)> SichtbarkeitGeaendert;

  // Restored when minimised, raised and activated.
  void HoleZurueck();

  // ---- commands (menu items and buttons call these) ----
  virtual bool Oeffnen() = 0;
  virtual bool SpeichernUnter() = 0;
  virtual bool Stammdaten() = 0;
  virtual bool Drucken() = 0;
  // Shows or hides the search window; button and menu item follow.
  void SucheUmschalten();
  virtual void Naechste() = 0;
  virtual void Vorherige() = 0;
  virtual bool Speichern() = 0;
  virtual bool Hinzufuegen() = 0;
  virtual bool Entfernen() = 0;
  virtual void Sortiere(int schluessel) = 0;

  // ---- form frame, bank name (shown only) and position bar ----
  QGroupBox* fraFormular = nullptr;
  QLineEdit* txtBank = nullptr;
  QScrollBar* bldlPos = nullptr;
  // ---- buttons ----
  QPushButton* befStammdaten = nullptr;
  QPushButton* befDrucken = nullptr;
  QPushButton* befSuchen = nullptr;
  QPushButton* befVorherige = nullptr;
  QPushButton* befNaechste = nullptr;
  QPushButton* befSpeichern = nullptr;
  QPushButton* befNeueBuchung = nullptr;
  QPushButton* befLoeschen = nullptr;
  QPushButton* befSortieren = nullptr;
  // ---- menu items whose state follows the form ----
  QAction* mnuDrucken = nullptr;
  QAction* mnuSuchen = nullptr;
  QAction* mnuNaechste = nullptr;
  QAction* mnuVorherige = nullptr;

 protected:
  void showEvent(QShowEvent* ereignis) override;
  // Closing asks to leave the form first.
  void closeEvent(QCloseEvent* ereignis) override;
  // Hiding (not minimising) hides the search window and closes the batch.
  void hideEvent(QHideEvent* ereignis) override;
  // The wheel pages through the bookings.
  void wheelEvent(QWheelEvent* ereignis) override;

  // Leaves the form: saves or drops its changes after asking; false = stay.
  virtual bool Verlassen() = 0;
  // Forgets the batch (closed) and shows the empty window.
  virtual void SchliesseStapel() = 0;

  // Shows the booking with that number (1-based) after leaving the form;
  // false when the user stayed or nothing is open.
  virtual bool GeheZu(int nummer) = 0;
  // The number of the booking shown; 0 when no batch is open.
  virtual int AktuelleNummer() const = 0;

  TfrmSEPASuchen* FSuchen = nullptr;

  static QLineEdit* Feld(QWidget* eltern, int laenge);
  static QPushButton* Knopf(const QString& text, QWidget* eltern);
  // The central widget with the form frame and the bank name field in it;
  // the window fills and lays out the frame itself.
  QWidget* BaueRahmen();
  // The position bar (its moves page to that booking) and the shared
  // buttons below the form, as children of mitte.
  void BaueLeiste(QWidget* mitte);
  // Form, position bar and the buttons in rows of 'spalten'.
  void OrdneAn(QWidget* mitte, const QList<QPushButton*>& knoepfe, int spalten);
  // Position bar, paging buttons and menu items for the booking shown.
  void ZeigeStand(int nummer, int anzahl, bool vorherige, bool naechste);
  // The position bar back on the booking shown (the user stayed on the form).
  void SetzePosition(int nummer);
  // The file dialog: title, filters (Qt form), the one chosen first, default
  // suffix, proposed folder or name, save (overwrite prompt) or open. The
  // name, empty when cancelled; 'gewaehlt' gets the chosen filter's index.
  QString StandardDateiDialog(const QString& titel, const QStringList& filter, int erster, const QString& endung,
                              const QString& vorschlag, bool speichern, int* gewaehlt = nullptr);
  // "Ö&ffnen...", "&Speichern unter...", "Buchungsstammdaten...", the print
  // entry with its caption, "Drucker &einrichten..." and "Sch&ließen".
  void BaueDateiMenue(QMenu* datei, const QString& druckenText);
  // "&Suchen..." (F3), the paging entries with their captions (Page Up and
  // Page Down), "Speichern" (F5), "Hinzufügen" (F6), "Entfernen" (F7).
  void BaueBearbeitenMenue(QMenu* bearbeiten, const QString& naechsteText, const QString& vorherigeText);
  // "&OLA" on the menu bar: brings the main window forward.
  void BaueOlaEintrag();

 private:
  void BaueKnoepfe(QWidget* mitte);
};
