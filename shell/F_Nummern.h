#pragma once
// The member-number windows: renumbering all members, changing one number
// and the list of free numbers. The checks and operations are in
// shell/U_Nummern.h; these windows collect the fields.

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class TMitglied;
class TOLA;

class TfrmOLANeueNr : public QDialog {
  Q_OBJECT
 public:
  // 'reihenfolge' opens the sort window ("Reihenfolge..."); the button is
  // disabled without it.
  TfrmOLANeueNr(TOLA& datenbank, std::function<void()> reihenfolge, QWidget* eltern = nullptr);
  QLineEdit* txtStart = nullptr;
  QLineEdit* txtSchritt = nullptr;
  QPushButton* befReihenfolge = nullptr;
  QPushButton* befAusfuehren = nullptr;

 private:
  TOLA& FDatenbank;
};

class TfrmOLAAendereMGN : public QDialog {
  Q_OBJECT
 public:
  TfrmOLAAendereMGN(TOLA& datenbank, TMitglied& aktuell, QWidget* eltern = nullptr);
  QLineEdit* txtMGN1 = nullptr;
  QLineEdit* txtMGN2 = nullptr;
  QRadioButton* optGlobal = nullptr;
  QRadioButton* optNurAktuell = nullptr;
  QPushButton* befAusfuehren = nullptr;

 private:
  TOLA& FDatenbank;
  TMitglied& FAktuell;
};

class TfrmOLAFreieMGN : public QDialog {
  Q_OBJECT
 public:
  TfrmOLAFreieMGN(const TOLA& datenbank, QWidget* eltern = nullptr);
  QListWidget* lstFrei = nullptr;
  QLabel* lblKleinste = nullptr;
  QLabel* lblHoechste = nullptr;

 protected:
  void showEvent(QShowEvent* ereignis) override;

 private:
  const TOLA& FDatenbank;
};

// Entry points for the menu. True when numbers were changed.
bool NeueMitgliedsnummern(QWidget* eltern, TOLA& datenbank, std::function<void()> reihenfolge = {});
bool MitgliedsnummerAendern(QWidget* eltern, TOLA& datenbank, TMitglied& aktuell);
void FreieMitgliedsnummern(QWidget* eltern, const TOLA& datenbank);
