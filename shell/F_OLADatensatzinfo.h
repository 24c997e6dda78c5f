#pragma once
// "Datensatzinfo": who created, last changed and scheduled the removal of a
// member, with the users' pictures, and the member's size in the file.

#include <QDialog>

class QLabel;
class QPushButton;
class TMitglied;
class TOLA;

class TfrmOLADatensatzinfo : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmOLADatensatzinfo(QWidget* eltern = nullptr);

  QLabel* imgErsteller;
  QLabel* imgBearbeiter;
  QLabel* imgEntferner;
  QLabel* bezErstellt;
  QLabel* bezGeaendert;
  QLabel* bezAustritt;
  QLabel* bezSpeicher;
  QPushButton* befOK;

  void Fuellen(const TOLA& datenbank, const TMitglied& mitglied);
};
