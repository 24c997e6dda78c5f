#pragma once
// The find window "Mitglied suchen": a tool window over the main window that
// looks members up by name while typing or step by step.

#include <QDialog>

#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;

class TfrmOLASuchen : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmOLASuchen(QWidget* eltern = nullptr);

  // The main window's search (text, from the start?) -> found.
  std::function<bool(const QString& text, bool vonAnfang)> SucheNachName;
  // Makes the first member of the list current.
  std::function<void()> ZumErstenMitglied;
  // Shown or hidden: the menu tick and image follow.
  std::function<void(bool sichtbar)> SichtbarkeitGeaendert;

  QLineEdit* txtName = nullptr;
  QCheckBox* chkAutomatisch = nullptr;
  QPushButton* befSuchen = nullptr;

 protected:
  void showEvent(QShowEvent* ereignis) override;
  void hideEvent(QHideEvent* ereignis) override;
  void changeEvent(QEvent* ereignis) override;

 private:
  void Suchen();
};
