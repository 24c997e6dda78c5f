#pragma once
// The dialog "Ehrungsliste erstellen": the date at which honours are due
// and whether only the selected members are listed.

#include <QDialog>
#include <QtGlobal>

class QCalendarWidget;
class QCheckBox;
class QLabel;
class TOLA;

struct TEhrungslistenWahl {
  qint32 Datum = 0;
  bool NurSelektierte = false;
};

// The calendar's first date when the caller passes none: 31 December of
// this year until June, of the next year from July on.
qint32 EhrungslistenVorschlag(qint32 heute);

class TfrmOLATabEhrung : public QDialog {
  Q_OBJECT
 public:
  TfrmOLATabEhrung(const TOLA& datenbank, qint32 datum, QWidget* eltern = nullptr);
  TEhrungslistenWahl Wahl() const;

  QCalendarWidget* Kalender = nullptr;
  QCheckBox* chkSelektiert = nullptr;
  QLabel* lblAuswahl = nullptr;

 private:
  void AuswahlZeigen();
};

// Shows the dialog at the mouse pointer; true and the choice after OK (the
// tick is remembered in the settings).
bool EhrungslisteErstellen(const TOLA& datenbank, TEhrungslistenWahl& wahl, QWidget* eltern = nullptr);
