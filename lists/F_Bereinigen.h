#pragma once
// "Datenbank bereinigen": six clean-up choices; the rules are
// lists/U_MassenaenderungBereinigung.h.

#include "core/U_OLA.h"

#include <QDialog>

class QCheckBox;
class QPushButton;

class TfrmOLABereinigen : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmOLABereinigen(TOLA& datenbank, QWidget* eltern = nullptr);

  QCheckBox *kntrLeerzeichen, *kntrInhaberKomma, *kntrInhaberOhneKomma, *kntrAbteilungKapital, *kntrAbteilungGross,
      *kntrEinfacheLeerzeichen;
  QPushButton *befOK, *befAbbrechen;

  TOLA::TBereinigung Wahl() const { return FWahl; }

 private:
  void Anzeigen();
  TOLA& FDatenbank;
  TOLA::TBereinigung FWahl;
};

// "&Mehrfachänderungen" -> "Datenbank bereinigen...": true when it ran.
bool DatenbankBereinigen(TOLA& datenbank, QWidget* eltern = nullptr);
