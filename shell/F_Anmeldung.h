#pragma once
// The login window `TfrmLogin` with its owner-drawn user list, and the
// password window `TfrmKennwort` it and the rights check ask with.

#include "shell/U_Anmeldung.h"

#include <QDialog>
#include <QStyledItemDelegate>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TBenutzer;
class TOLA;

// The password window: two lines of text, a rule, the request, the masked
// input and "Bestätigen" / "Abbrechen". Centred over the main window.
class TfrmKennwort : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmKennwort(const TKennwortTexte& texte = {}, QWidget* eltern = nullptr);

  QLabel* Bild;
  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QLineEdit* txtKennwort;
  QPushButton* befOK;
  QPushButton* befAbbrechen;

  QString Kennwort() const;

 protected:
  void showEvent(QShowEvent* ereignis) override;
};

// One row of the user list: picture, login name (embossed in red for the
// user logged in now), full name and club function.
class TBenutzerZeile : public QStyledItemDelegate {
 public:
  TBenutzerZeile(const TOLA& datenbank, QObject* eltern);
  void paint(QPainter* zeichner, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  const TOLA& Datenbank;
};

// The login window over the users of a database. OK means a user was chosen
// and gave the right password (Gewaehlt, Kennwort).
class TfrmLogin : public QDialog {
  Q_OBJECT

 public:
  TfrmLogin(const TOLA& datenbank, QWidget* eltern = nullptr);

  QListWidget* lstBenutzer;

  // The user of a row (null outside the list).
  const TBenutzer* BenutzerDerZeile(int zeile) const;
  const TBenutzer* Gewaehlt() const { return FGewaehlt; }
  QString Kennwort() const { return FKennwort; }

 public slots:
  // Greets the selected user, checks the profile and asks for the password;
  // closes the window with OK when it is right.
  void WaehleBenutzer();

 protected:
  void showEvent(QShowEvent* ereignis) override;
  bool eventFilter(QObject* objekt, QEvent* ereignis) override;

 private:
  void Fuellen();
  // Selects the row under the pointer when it is fully visible.
  void ZeileUnterZeiger(const QPoint& punkt);

  const TOLA& Datenbank;
  const TBenutzer* FGewaehlt = nullptr;
  QString FKennwort;
  bool FGedrueckt = false;
};
