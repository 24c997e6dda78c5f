#pragma once
// "Versionsinfo": the program's version history in a read-only text area.

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

class TfrmVersionInfo : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmVersionInfo(QWidget* eltern = nullptr);

  QPlainTextEdit* txtVersionen;
  QPushButton* befSchliessen;
};
