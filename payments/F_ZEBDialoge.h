#pragma once
// The dialogs of the debit/credit batch window: the batch's master record,
// the control totals and the mass change of remittance lines and amounts.
// (The search tool window is the one the SEPA window uses.)

#include <QDialog>

#include <array>

class QCheckBox;
class QLineEdit;
class QPushButton;
class TOLA;
class TZEB;

// "Buchungsstammdaten": record 0 of the batch; OK checks and writes it.
class TfrmZEBStammdat : public QDialog {
 public:
  TfrmZEBStammdat(TZEB& zeb, TOLA* datenbank, QWidget* eltern = nullptr);

  QLineEdit* txtRNr;
  QLineEdit* txtBank;
  QLineEdit* txtName;
  QLineEdit* txtDatei;
  QLineEdit* txtBLZ;
  QLineEdit* txtKNR;
  QPushButton* befKonto;
  QPushButton* befOK;

 private:
  void KontoWaehlen();
  void Uebernehmen();
  TZEB& FZeb;
  TOLA* FDatenbank;
};

// "Zahlungen summieren": the control totals, read only.
class TfrmZEBSummieren : public QDialog {
 public:
  TfrmZEBSummieren(const TZEB& zeb, QWidget* eltern = nullptr);

  QLineEdit* txtAnzahl;
  QLineEdit* txtBetraege;
  QLineEdit* txtKonten;
  QLineEdit* txtBLZ;
};

// "Verwendungszweckfelder und Beträge setzen": OK asks and changes every booking.
class TfrmZEBZweck : public QDialog {
 public:
  TfrmZEBZweck(TZEB& zeb, QWidget* eltern = nullptr);

  std::array<QLineEdit*, 14> txtV;  // txtV01 .. txtV14
  QLineEdit* txtEUR;
  QCheckBox* kntrAnf;
  QPushButton* befOK;

 private:
  void Uebernehmen();
  TZEB& FZeb;
};
