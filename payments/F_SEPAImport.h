#pragma once
// The step-by-step dialogs that build a batch from the members:
// "Mitgliedsbeiträge einziehen" (six pages) and "Sonderbuchungsliste
// erstellen" (five pages). Both share the pages for the club account, the
// account selection and the member selection.

#include "payments/F_Schrittdialog.h"

#include <QString>

#include <functional>
#include <vector>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class TOLA;

// What the dialogs collect.
struct TEinzugWahl {
  QString Beschreibung;
  QString Vorlage;
  qint32 Rechendatum = 0;
  bool GanzesJahr = false;
  bool VorlaeufigSetzen = false;
  QString Kontoschluessel;
  bool Kontoauswahl = false;
  bool NurSelektierte = false;
  double BetragProPerson = 0;  // special collection only
};

class TfrmSEPAEinzugBasis : public TfrmSchrittdialog {
 public:
  const TEinzugWahl& Wahl() const { return FWahl; }

  // shared pages
  QLineEdit* txtBeschreibung;
  QListWidget* lstKonten;
  QRadioButton* optKontoauswahl;
  QRadioButton* optAlleKonten;
  QRadioButton* optNurSelektierte;
  QRadioButton* optAlleMitglieder;
  QPushButton* befGesamtselektion;
  QPushButton* befListenselektion;

 protected:
  TfrmSEPAEinzugBasis(TOLA& datenbank, const QString& titel, QWidget* eltern);
  QWidget* BeschreibungsSeite(const QString& vorschlag);
  QWidget* KontenSeite();
  QWidget* KontoauswahlSeite();
  QWidget* MitgliederSeite();
  // Called on "Speichern" after the last check.
  virtual void Speichern() = 0;

  TOLA& FDatenbank;
  TEinzugWahl FWahl;

 private:
  bool Abschliessen() override;
};

// "Mitgliedsbeiträge einziehen".
class TfrmSEPAImportOLA : public TfrmSEPAEinzugBasis {
 public:
  explicit TfrmSEPAImportOLA(TOLA& datenbank, QWidget* eltern = nullptr);

  QLineEdit* txtZweck;
  QPushButton* befVariablen;
  QLineEdit* txtRechendatum;
  QRadioButton* optTestlauf;
  QRadioButton* optVorlaeufig;
  QCheckBox* chkGanzesJahr;

 protected:
  void Speichern() override;
};

// "Sonderbuchungsliste erstellen".
class TfrmSEPAImportOLASonder : public TfrmSEPAEinzugBasis {
 public:
  explicit TfrmSEPAImportOLASonder(TOLA& datenbank, QWidget* eltern = nullptr);

  QLineEdit* txtZweck;
  QLineEdit* txtBetrag;

 protected:
  void Speichern() override;
};

// The placeholder help of the purpose texts.
QString PlatzhalterHilfe();
