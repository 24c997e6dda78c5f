#pragma once
// The accessory window "Zubehör-Eigenschaften" of the program settings: the
// title of the menu item, the program or document, its parameters and the
// working folder, each with a chooser.

#include <QDialog>
#include <QString>

#include <functional>

class QLineEdit;
class QPushButton;

class TfrmZubBearbeiten : public QDialog {
 public:
  explicit TfrmZubBearbeiten(const QString& eintrag, QWidget* eltern = nullptr);

  // The entry as the settings hold it.
  QString Eintrag() const;

  // The file chooser of the "..." buttons (title, filter to select): the
  // chosen file or empty. The folder chooser of the working folder.
  std::function<QString(const QString& titel, const QString& filter)> DateiWaehlen;
  std::function<bool(QString& verzeichnis)> OrdnerWaehlen;

  QLineEdit *txtTitel, *txtBefehl, *txtParameter, *txtVerzeichnis;
  QPushButton *befBefehl, *befParameter, *befVerzeichnis, *befOK, *befAbbrechen;

  // The filters the file chooser offers, in order.
  static const QStringList& Dateifilter();

 protected:
  void accept() override;
};

// The window on the entry: true and the new entry after "OK".
bool BearbeiteZubehoer(QString& eintrag, QWidget* eltern = nullptr);
