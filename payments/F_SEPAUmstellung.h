#pragma once
// "Umstellung der Datenbank auf SEPA": computes the missing IBANs of all
// members and generates mandate references with a common mandate date.
// Both actions stay locked until both confirmations are ticked.

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class TBank;
class TOLA;

class TfrmOLASepaUmst : public QDialog {
 public:
  TfrmOLASepaUmst(TOLA& datenbank, TBank& bank, QWidget* eltern = nullptr);

  void IBANBerechnen();
  void MandateGenerieren();

  QPushButton* befIBAN;
  QLineEdit* txtMandDat;
  QPushButton* befMandate;
  QCheckBox* CheckBox1;
  QCheckBox* CheckBox2;
  QPushButton* befSchliessen;

 private:
  void Freischalten();
  TOLA& FDatenbank;
  TBank& FBank;
};

// Shows the dialog modally with the program's bank directory; the caller
// refreshes the member display afterwards.
void ZeigeSepaUmstellung(QWidget* eltern, TOLA& datenbank);
