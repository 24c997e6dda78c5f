#pragma once
// "Ehrungen aktualisieren": the honour due at a reference date for every
// (selected) member, with a preview of the honours list. The rules are
// lists/U_MassenaenderungEhrungen.h.

#include <QDialog>

#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class TOLA;

// Shows the honours list "Vereinsehrungen (Jubiläumsliste)" for the date
// (the table window's standard table 5); set by the window that owns tables.
using TEhrungsvorschau = std::function<void(TOLA& datenbank, qint32 datum, bool nurSelektierte, QWidget* eltern)>;
void SetzeEhrungsvorschau(TEhrungsvorschau vorschau);

class TfrmOLAEhrungenAkt : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmOLAEhrungenAkt(TOLA& datenbank, QWidget* eltern = nullptr);

  QLineEdit* txtBezDat;  // "&Bezugsdatum:"
  QCheckBox* kntrSel;    // "&Selektion berücksichtigen"
  QPushButton *befVorschau, *befAktualisieren, *befAbbrechen;

 private:
  void Vorschau();
  TOLA& FDatenbank;
};

// "&Mehrfachänderungen" -> "Ehrungen aktualisieren...": true when honours were updated.
bool EhrungenAktualisierenFenster(TOLA& datenbank, QWidget* eltern = nullptr);
