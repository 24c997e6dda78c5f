#pragma once
// "Datensatz bearbeiten": the modal window in which a member's data are
// entered when a member is added, duplicated or edited. The rules live in
// TMitgliedsbearbeitung (U_Mitgliedsformular.h); the window moves values
// between its controls and the form.

#include "shell/U_Mitgliedsformular.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTabWidget;

class TfrmOLABearbeiten : public QDialog {
  Q_OBJECT

 public:
  TfrmOLABearbeiten(TMitgliedsbearbeitung& formular, QWidget* eltern = nullptr);

  // Page indices of the notebook.
  enum TSeite : int { sPersoenlich = 0, sGruppen = 1, sBeitrag = 2, sAustritt = 3 };

  // Fills every control from the form and enables the pages.
  void Laden();
  // Reads the controls into the form values.
  void LeseWerte();

  void accept() override;

  QTabWidget* Seiten;
  QWidget *TabPers, *TabGru, *TabBtr, *TabAustr;
  QLineEdit *txtNNa, *txtVNa, *txtZus, *txtTitel, *txtStr, *txtPLZ, *txtOrt, *txtTel, *txtMob, *txtMail, *txtLink,
      *txtAbt, *txtEMG;
  QComboBox* txtLand;
  QRadioButton *optGe1, *optGe2;
  QDateEdit *txtGebDt, *txtEinDt, *txtZahlDt;
  QSpinBox *txtAnr, *txtEhr;
  QListWidget* lstGruppen;
  QLineEdit *txtBTS, *txtBLZ, *txtKNR, *txtIBAN, *txtBIC, *txtMandref, *txtMandDat, *txtKIN, *txtBnk, *txtEKS, *txtZMG;
  QPushButton *befBTS, *befEKS, *befZMG;
  QCheckBox* kntrZahlVorl;
  QRadioButton *optLastschrift, *optMitfin, *optRechnung;
  QStackedWidget* RaBeitr;
  QComboBox *txtADt, *txtATx;
  QGroupBox *grpEntfernung, *grpAufnahme, *grpBearbeitung;
  QPushButton *befOK, *befAbbrechen;

 protected:
  bool eventFilter(QObject* objekt, QEvent* ereignis) override;
  void showEvent(QShowEvent* ereignis) override;

 private:
  void GeschlechtsbildSetzen();
  QWidget* BauePersoenlich();
  QWidget* BaueGruppen();
  QWidget* BaueBeitrag();
  QWidget* BaueAustritt();
  QWidget* BaueSelbstzahlend();
  QWidget* BaueAnderesMitglied();
  QGroupBox* BaueErfassung(const QString& titel);
  void ZeigeErfassung(QGroupBox* gruppe, const TErfassungsangabe& angabe);
  void LadeGruppen();
  void ZahlartGewaehlt();
  void Betreten(QObject* feld);
  void Verlassen(QObject* feld);
  bool Taste(QObject* feld, int taste, bool losgelassen);
  void SchluesselWaehlen(int art);
  void ZahlerWaehlen();
  void GruppeUmbenennen(QListWidgetItem* eintrag);
  void Weiter();
  void SetzeText(QLineEdit* feld, const QString& text, bool markieren);
  void FokusAufErstesFeld();

  TMitgliedsbearbeitung& Formular;
  bool FImVerlassen = false;  // a message while leaving a field moves the focus again
};

// Entry points of the menu commands. The bank directory is the program's
// (AktBankverzeichnis). The page last shown for editing stays selected.
// "Bearbeiten": true when the member was changed.
bool MitgliedBearbeiten(QWidget* eltern, TOLA& datenbank, TMitglied& mitglied, bool archivmodus = false);
// "Hinzufügen": the new member appended to the list, null on cancel.
TMitglied* MitgliedHinzufuegen(QWidget* eltern, TOLA& datenbank, quint16 nummer = 0);
// "Duplizieren": the duplicate appended to the list, null on cancel.
TMitglied* MitgliedDuplizieren(QWidget* eltern, TOLA& datenbank, const TMitglied& vorlage);

