#pragma once
// The exit dialog "Mitglied löschen": remove a member now, schedule its
// removal at an exit date, or revoke a scheduled one (shell/U_Nummern.h).

#include "shell/U_Nummern.h"

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TMitglied;
class TOLA;

class TfrmOLAEntf : public QDialog {
  Q_OBJECT
 public:
  TfrmOLAEntf(const TMitglied& mitglied, bool alleSelektierten, QWidget* eltern = nullptr);
  // The button chosen, with date and reason; Abbrechen when closed otherwise.
  const Austritt::TWahl& Wahl() const { return FWahl; }

  QComboBox* cboDatum = nullptr;
  QLineEdit* txtGrund = nullptr;
  QLabel* lblText = nullptr;
  QLabel* lblHinweis = nullptr;
  QButtonGroup* grpVorschlaege = nullptr;
  QPushButton* befTermin = nullptr;
  QPushButton* befSofort = nullptr;
  QPushButton* befWiderrufen = nullptr;
  QPushButton* befAbbrechen = nullptr;

 private:
  void Waehle(Austritt::TAktion aktion);
  Austritt::TWahl FWahl;
};

// The exit dialog for the member (with 'alleSelektierten' for every selected
// member: the member is then left as it is and the choice is handed back in
// 'wahl' for the removal of the selection). Returns true when the member(s)
// are to be removed now.
bool AustrittErfassen(QWidget* eltern, TOLA& datenbank, TMitglied& mitglied, bool alleSelektierten,
                      Austritt::TWahl* wahl = nullptr);

// "Mitglied löschen" for one member: the exit dialog, then with "Sofortiges
// löschen" the removal (its report shown). True when the member was removed;
// 'weiter' then gets the neighbour to continue with.
bool MitgliedEntfernen(QWidget* eltern, TOLA& datenbank, TMitglied& mitglied, TMitglied** weiter = nullptr);
// The same once for every selected member ('aktuell' presets date and
// reason); returns the number removed.
int SelektierteEntfernen(QWidget* eltern, TOLA& datenbank, TMitglied& aktuell);
