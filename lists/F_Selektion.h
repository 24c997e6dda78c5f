#pragma once
// The selection windows: the criteria window "Gesamtselektion", the
// hand-picking window "Listenselektion" and the question "alle oder nur die
// selektierten Mitglieder?". The evaluation, checks and questions are in
// lists/U_Selektion.h; these windows collect the fields.

#include "lists/U_Selektion.h"

#include <QDialog>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TOLA;

// ---- "Gesamtselektion" ----------------------------------------------------------------

class TfrmOLASelGesamt : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmOLASelGesamt(TOLA& datenbank, QWidget* eltern = nullptr);
  ~TfrmOLASelGesamt() override;

  // "&Persönliche Angaben"
  QLineEdit *txtNamV, *txtNamB, *txtPLZV, *txtPLZB, *txtOrtV, *txtOrtB, *txtLandV, *txtLandB;
  QLineEdit *txtGebV, *txtGebB, *txtAltV, *txtAltB;
  QCheckBox *kntrGesM, *kntrGesW;
  // "&Vereinsbezogene Daten"
  QLineEdit *txtEinV, *txtEinB, *txtMitglV, *txtMitglB, *txtAusV, *txtAusB, *txtEhrV, *txtEhrB;
  QCheckBox* kntrEMG;  // three states: egal / Ehrenmitglied / kein Ehrenmitgl.
  QLineEdit* txtAbt;
  QComboBox* lstGruppen;
  // "&Beitragsdaten"
  QCheckBox *kntrRechnung, *kntrLastschrift, *kntrMitfin;
  QLineEdit *txtBTS, *txtEKS;
  QPushButton *befBTS, *befEKS;  // ">>>"
  QLineEdit *txtBezahltV, *txtBezahltB, *txtBlzV, *txtBlzB, *txtBuDtV, *txtBuDtB;
  // "&Datensatz"
  QLineEdit *txtErstV, *txtErstB, *txtBearbV, *txtBearbB;
  // top panel
  QCheckBox *kntrNurSel, *kntrSelBei;
  QLabel* lblStatus;
  QPushButton *befOK, *befAbbrechen;

  // The criteria as the fields hold them now.
  TSelKriterien Kriterien() const;

 protected:
  void showEvent(QShowEvent* ereignis) override;
  bool eventFilter(QObject* objekt, QEvent* ereignis) override;

 private:
  void OKClick();
  void EhrenmitgliedBeschriften();
  void SchluesselWaehlen(int art);

  TOLA& FDatenbank;
};

// ---- "Listenselektion" ----------------------------------------------------------------

class TfrmOLASelListe : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmOLASelListe(TOLA& datenbank, QWidget* eltern = nullptr);

  QTableWidget* Gitter;  // "MNr.", "Sel.", "Name", "Anschrift"
  QPushButton *befOK, *befAbbrechen;

  // Toggles the "Sel." cell of a data row.
  void ZeileUmschalten(int zeile);
  // Every member takes the flag of its row.
  void Uebernehmen();

 protected:
  void showEvent(QShowEvent* ereignis) override;
  void resizeEvent(QResizeEvent* ereignis) override;
  void closeEvent(QCloseEvent* ereignis) override;
  bool eventFilter(QObject* objekt, QEvent* ereignis) override;

 private:
  void Spaltenbreiten();

  TOLA& FDatenbank;
  int Mausbewegungen = 0;
};

// ---- the selection question ------------------------------------------------------------

class TfrmOLASelFrage : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmOLASelFrage(TSelFrage& frage, QWidget* eltern = nullptr);

  QLabel* lblStatus;
  QPushButton *befAlle, *befSelektiert, *befAbbrechen;
  QCheckBox* kntrMerken;  // "Antwort merken"

 protected:
  void showEvent(QShowEvent* ereignis) override;

 private:
  void Antworten(int ergebnis);
  TSelFrage& FFrage;
};

// ---- what the menus call ------------------------------------------------------------------

// "&Gesamtselektion...": true when a selection was applied.
bool Gesamtselektion(TOLA& datenbank, QWidget* eltern = nullptr);
// "&Listenselektion...": true when the flags were taken over.
bool Listenselektion(TOLA& datenbank, QWidget* eltern = nullptr);

// The question window over a prepared question (fills Ergebnis and AntwortMerken).
void ZeigeSelFrage(TSelFrage& frage, QWidget* eltern = nullptr);
// "Alle Mitglieder oder nur die selektierten?" for every window that lists
// members: 1 all, 2 only the selected ones, 0 cancelled. With the window
// interaction the question window asks; any other interaction (tests, the
// command line) gets the plain question. A menu item given ("Nachfragen")
// is enabled exactly when an answer is remembered and ticked when none is.
int FrageAlleOderSelektierte(TOLA& datenbank, QAction* nachfragen = nullptr);
