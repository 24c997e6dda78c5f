#pragma once
// The report window: a longer list of findings that the user can read,
// copy and print. Callers create it, add their lines and show it modeless;
// closing frees it.

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QPlainTextEdit;
class QPrinter;
class QPushButton;

class TfrmMeldung : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmMeldung(QWidget* eltern = nullptr);

  QPlainTextEdit* Text;
  QPushButton* Button3;  // "Drucken"
  QPushButton* Button2;  // "Kopieren"
  QPushButton* Button1;  // "Schließen"
  // Stands for the system-menu item of other platforms; setting 206 gives
  // its state when the window shows.
  QCheckBox* kntrVordergrund;

  void ZeileHinzufuegen(const QString& zeile);
  QStringList Zeilen() const;
  // What "Kopieren" puts on the clipboard: the title, CR LF, then CR LF and
  // each line.
  QString Kopiertext() const;
  // Prints every line from the top of the page, a new page when the next
  // line would reach the bottom margin. False when the printer cannot start.
  bool DruckeAuf(QPrinter& drucker) const;

 public slots:
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void VordergrundUmschalten(bool vorne);

 protected:
  void showEvent(QShowEvent* ereignis) override;

 private:
  bool VordergrundGesetzt = false;
};
