#pragma once
// The folder chooser "Verzeichnis wählen": a folder tree, the current folder
// and "Neu..." for a new sub-folder.

#include <QDialog>

class QFileSystemModel;
class QLabel;
class QPushButton;
class QTreeView;

class TfrmVerzAuswahl : public QDialog {
 public:
  explicit TfrmVerzAuswahl(QWidget* eltern = nullptr);

  QTreeView* tvVerzeichnisse;
  QLabel* bezVerzeichnis;
  QPushButton *befOK, *befAbbrechen, *befNeu;

  QString Verzeichnis() const;
  void SetzeVerzeichnis(const QString& verzeichnis);
  // "Neu...": creates the sub-folder of the current folder and moves there.
  bool NeuesVerzeichnis(const QString& name);

 private:
  QFileSystemModel* FModell;
};

// The folder chooser on the folder: true and the chosen folder after "OK",
// false and the text unchanged after "Abbrechen".
bool VerzeichnisWaehlen(QString& verzeichnis, QWidget* eltern = nullptr);
