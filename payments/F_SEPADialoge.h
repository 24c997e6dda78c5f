#pragma once
// The small dialogs of the SEPA window: the batch's master data, the
// collection date and the search tool window.

#include <QDialog>

#include <functional>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TOLA;
class TSepa;

// "Buchungsstammdaten": description, collection date, key, sequence and the
// linked club account; OK writes record 0.
class TfrmSEPAStammdat : public QDialog {
 public:
  TfrmSEPAStammdat(TSepa& sepa, TOLA& datenbank, QWidget* eltern = nullptr);

  QLineEdit* txtDatei;
  QLineEdit* txtDatum;
  QLineEdit* txtEKS;
  QRadioButton* optEinmalig;
  QRadioButton* optWiederkehrend;
  QGroupBox* fraKonto;
  QLineEdit* txtBankname;
  QLineEdit* txtIBAN;
  QLineEdit* txtGlaeubiger;
  QLineEdit* txtInhaber;
  QPushButton* befKonto;
  QPushButton* befOK;

 private:
  void KontoAnzeigen();
  void Uebernehmen();
  TSepa& FSepa;
  TOLA& FDatenbank;
};

// "DTA-Datei erstellen": the collection date, tomorrow .. today + 14.
class TfrmSEPADatum : public QDialog {
 public:
  TfrmSEPADatum(int vorschlag, QWidget* eltern = nullptr);
  int Datum() const { return FDatum; }

  QDateEdit* dtpDatum;
  QPushButton* befOK;

 private:
  void Pruefen();
  int FDatum = 0;
};
// Asks for the collection date; 0 when cancelled.
int FrageAbbuchungsdatum(int vorschlag, QWidget* eltern);

// "Zahlung suchen": a tool window on top, not modal. The window that owns it
// answers the searches: Weiter searches after the booking shown, VonAnfang
// from booking 1 (both show what they find and return true), ErsteZeigen
// only shows booking 1.
enum class TSuchart { Weiter, VonAnfang, ErsteZeigen };
class TfrmSEPASuchen : public QDialog {
 public:
  using TSuche = std::function<bool(const QString& text, TSuchart art)>;
  TfrmSEPASuchen(TSuche suche, QWidget* eltern = nullptr);

  QLineEdit* txtSuchen;
  QPushButton* befSuchen;
  QPushButton* befSchliessen;
  QCheckBox* chkAuto;

 protected:
  void showEvent(QShowEvent* ereignis) override;
  void hideEvent(QHideEvent* ereignis) override;

 private:
  void Suchen();
  void TextGeaendert();
  TSuche FSuche;
};
