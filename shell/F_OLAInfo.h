#pragma once
// "Informationen zur Datei": everything worth knowing about the open
// database file, its users, its FTP state and the club's master data, as a
// list of "label;value" rows under a two-section header.

#include <QDialog>
#include <QStringList>

class QAction;
class QHeaderView;
class QListWidget;
class TDruckziel;
class TSpaltenDelegate;

class TfrmOLAInfo : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmOLAInfo(QWidget* eltern = nullptr);

  QAction* mnuSchliessen;
  QAction* mnuDrucken;
  QAction* mnuKopieren;
  QHeaderView* Kopf;
  QListWidget* lstInfo;

  // The rows shown (filled when the window is shown).
  QStringList Zeilen() const;
  // Where "Drucken" prints the master data; null: the default printer (or a
  // PDF file the user names when the system has no printer).
  TDruckziel* Druckziel = nullptr;

 public slots:
  // Puts the rows on the clipboard, tab-separated.
  void mnuKopierenClick();

 protected:
  void showEvent(QShowEvent* ereignis) override;

 private:
  void Fuellen();
  void KopfGeaendert();

  TSpaltenDelegate* Spalten;
};
