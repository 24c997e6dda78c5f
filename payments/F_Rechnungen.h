#pragma once
// "Rechnungen für Mitgliedsbeiträge ausstoßen": three pages collect the
// computing date, the member selection and whether the provisional paid-until
// dates are set; OK runs the invoice computation and shows its tables.

#include "payments/F_Schrittdialog.h"

class QCalendarWidget;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TOLA;

class TfrmOLARechnungen : public TfrmSchrittdialog {
 public:
  explicit TfrmOLARechnungen(TOLA& datenbank, QWidget* eltern = nullptr);

  // page 1
  QCalendarWidget* calDatum;
  QCheckBox* chkGanzesJahr;
  QCheckBox* chkNullbeitrag;
  // page 2
  QRadioButton* optNurSelektierte;
  QRadioButton* optAlleMitglieder;
  QPushButton* befGesamtselektion;
  QPushButton* befListenselektion;
  // page 3
  QLabel* lblNeuesDatum;
  QRadioButton* optTestlauf;
  QRadioButton* optAktualisieren;

 private:
  QWidget* DatumSeite();
  QWidget* SelektionsSeite();
  QWidget* AktualisierungsSeite();
  void DatumAnzeigen();
  // OK: the option check, then the run and its tables; false when refused.
  bool Abschliessen() override;
  TOLA& FDatenbank;
};

// "Rechnungen für Mitgliedsbeiträge ausstoßen", shown modally. True when the
// run took place (the caller refreshes the member display).
bool ZeigeRechnungen(QWidget* eltern, TOLA& datenbank);
