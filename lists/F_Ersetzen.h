#pragma once
// "Mitgliedsdaten ersetzen": one search and replacement per field for many
// members at once. The passes, checks and questions are
// lists/U_Massenaenderung.h; this window collects the rows.

#include "lists/U_Massenaenderung.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;

// The controls of one row: enabling box, "Suchtext:", "Ersetzen durch:".
struct TErsetzFelder {
  QCheckBox* Aktiv = nullptr;
  QLineEdit* Suche = nullptr;
  QLineEdit* Ersatz = nullptr;
  TErsetzZeile Zeile() const;
};

class TfrmOLAErsetzen : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmOLAErsetzen(TOLA& datenbank, QWidget* eltern = nullptr);

  TErsetzFelder zStrasse, zPostleitzahl, zOrt, zLand, zAbteilungen, zEhrung;
  QCheckBox* kntrGruppe;
  QComboBox* lstGruppe;  // the 32 group names, nothing chosen at start
  QRadioButton *optSetzen, *optLoeschen;
  TErsetzFelder zBeitragsschluessel, zBezahlt;
  QCheckBox* kntrZahlart;
  QComboBox* cboZahlart;  // "Rechnung", "Lastschrift", "Mitfinanzierung"
  TErsetzFelder zEmpfaengerkonto, zBankleitzahl, zKontoinhaber, zBuchungsdatum;

  QCheckBox* kntrSelektion;
  QPushButton* befSelektion;
  QMenu* mnuSel;  // "Gesamtselektion...", "Listenselektion...", "Umkehren", "Zurücksetzen"
  QPushButton *befZaehlen, *befAusfuehren, *befSchliessen;
  QLabel* lblStatus;

  TErsetzKriterien Kriterien() const;
  // Refreshes the selection box and the status bar.
  void SelektionAnzeigen();

 protected:
  void showEvent(QShowEvent* ereignis) override;

 private:
  TOLA& FDatenbank;
};

// "&Mehrfachänderungen" -> "Mitgliedsdaten ersetzen...": true when members were changed.
bool MitgliedsdatenErsetzen(TOLA& datenbank, QWidget* eltern = nullptr);
