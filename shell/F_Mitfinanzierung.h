#pragma once
// The co-financing window "Mitfinanzierungen": a sizeable tool window over
// the main window listing the members the current member pays for; a click
// makes one of them current.

#include <QDialog>
#include <QStringList>

#include <functional>

class QListWidget;

class TfrmOLAMitfin : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmOLAMitfin(QWidget* eltern = nullptr);

  // Entries "number;name" (the main window's display fills them).
  void SetzeEintraege(const QStringList& eintraege);

  // Makes the member with the number current.
  std::function<bool(int nummer)> ZeigeNummer;
  // Shown or hidden: menu tick, image and tool button follow.
  std::function<void(bool sichtbar)> SichtbarkeitGeaendert;

  QListWidget* Liste = nullptr;

 protected:
  void showEvent(QShowEvent* ereignis) override;
  void hideEvent(QHideEvent* ereignis) override;
  bool eventFilter(QObject* objekt, QEvent* ereignis) override;
};
