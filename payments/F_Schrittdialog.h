#pragma once
// The step-by-step dialogs (contribution collection, invoices): the bold
// step caption on top, the pages below it and the row "Zurück", "Weiter"
// (default), "Abbrechen". "Weiter" runs the check of the page shown; on the
// last page it carries the caption of the final step and completes the
// dialog.

#include <QDialog>
#include <QString>

#include <functional>
#include <initializer_list>
#include <vector>

class QLabel;
class QPushButton;
class QStackedWidget;

class TfrmSchrittdialog : public QDialog {
 public:
  int Seite() const;
  int Seitenanzahl() const;
  // "Zurück" (-1) and "Weiter" or the final step (+1).
  void Blaettern(int richtung);

  QLabel* lblSchritt;
  QStackedWidget* pagSeiten;
  QPushButton* befZurueck;
  QPushButton* befWeiter;
  QPushButton* befAbbrechen;

 protected:
  // 'abschluss' is the caption of "Weiter" on the last page.
  TfrmSchrittdialog(const QString& titel, QString abschluss, QWidget* eltern);
  // A page with its step caption and the check on "Weiter" (an empty text
  // passes, else it is shown as an error and the page stays).
  void NeueSeite(const QString& schritt, QWidget* seite, std::function<QString()> pruefung = {});
  // The final step after the last page's check; true closes the dialog
  // with "accepted".
  virtual bool Abschliessen() = 0;
  // A page of the widgets one below the other, the space left at the bottom.
  static QWidget* Spalte(QWidget* eltern, std::initializer_list<QWidget*> inhalt);

 private:
  void SeiteAnzeigen();
  QString FAbschluss;
  std::vector<QString> FSchritte;
  std::vector<std::function<QString()>> FPruefungen;
};
