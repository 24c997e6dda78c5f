#pragma once
// The program-info window "Programminfo". Shown with the number 0 it asks
// for the confirmation (check box open), with 1 it only informs (check box
// ticked and locked). A click anywhere closes it; its result is OK exactly
// when the check box is ticked.

#include <QDialog>

class QCheckBox;
class QLabel;

class TfrmUeber : public QDialog {
  Q_OBJECT

 public:
  enum TModus : int { mdBestaetigen = 0, mdInformieren = 1 };

  explicit TfrmUeber(QWidget* eltern = nullptr);

  QLabel* bezProgInfoVer;
  QLabel* bezProgInfoLiz;
  QCheckBox* kntrGelesen;
  QLabel* bezOK;

  // Sets the check box for the mode (done on showing from the window's number).
  void SetzeModus(int modus);

 public slots:
  void done(int) override;  // the result follows the check box

 protected:
  void showEvent(QShowEvent* ereignis) override;
  void mouseReleaseEvent(QMouseEvent* ereignis) override;
};
