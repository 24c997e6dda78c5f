#pragma once
// "Vereinskonto bearbeiten": a club account with its bank connection. The
// rules live in TKontoformular; the window moves values between its
// controls and the form and offers the proposals when an empty field is
// entered.

#include "config/U_StammdatenformularKlassen.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

class TfrmOLAKonten : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmOLAKonten(TKontoformular& formular, QWidget* eltern = nullptr);

  void Laden();
  void LeseWerte();
  void accept() override;

  QLineEdit *txtSchl, *txtBez, *txtInhaber, *txtBLZ, *txtKNR, *txtIBAN, *txtGlaeubiger, *txtBank;
  QPushButton *befOK, *befAbbrechen;

 protected:
  bool eventFilter(QObject* objekt, QEvent* ereignis) override;
  void showEvent(QShowEvent* ereignis) override;

 private:
  void Betreten(QObject* feld);

  TKontoformular& Formular;
};

// Edits the account in place with the program's bank directory; true when
// confirmed. An account without a key is offered as new.
bool BearbeiteVereinskonto(QWidget* eltern, TOLA& datenbank, TVereinskonto& konto);
