#pragma once
// The window "Datei importieren": a delimited text file shown as a grid,
// a member field chosen per column (click on a column header), and one new
// member per data row added to the member list or the archive. The rules
// are those of TTextimport; the window shows the grid and lets the user
// edit its cells before the import.

#include "exchange/U_Textimport.h"

#include <QDialog>

#include <functional>

class QButtonGroup;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;
class TOLA;

class TfrmOLAImport : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmOLAImport(TOLA& datenbank, QWidget* eltern = nullptr);

  QPlainTextEdit* memHinweis;
  QSpinBox* txtKopf;
  QRadioButton* optListe;
  QRadioButton* optArchiv;
  QPushButton* befLaden;
  QPushButton* befImport;
  QPushButton* befSchliessen;
  QTableWidget* Tabelle;
  QMenu* PopupMenu1;

  // The file chooser of "&Datei laden..." (tests replace it); empty = cancelled.
  using TDateiwahl = std::function<QString(QWidget* eltern)>;
  static void SetzeDateiwahl(TDateiwahl wahl);

  // Reads the file and shows its grid; false when it could not be read.
  bool LadeDatei(const QString& name);
  // Gives the column (1..) a field, as the field menu does.
  void WaehleFeld(int spalte, int code);
  // Field codes of the columns (1..) as the engine holds them.
  const TTextimport& Import() const { return FImport; }

 public slots:
  void befLadenClick();
  void befImportClick();

 private:
  void BaueFeldmenue();
  // Fills the grid from the engine (LadeTabelle has run).
  void ZeigeTabelle();
  void KopfGeklickt(int spalte);
  // The cells the user may have edited go back to the engine.
  void UebernimmZellen();

  TOLA& Datenbank;
  TTextimport FImport;
  QButtonGroup* Ziel;
  int FMenuSpalte = 0;
};

// "Textdatei &importieren...": shows the window; true when members were
// imported (the caller reloads its list).
bool TextdateiImportieren(QWidget* eltern, TOLA& datenbank);
