#pragma once
// The print dialog of the table window "Tabelle ausdrucken": title, row
// range, copies, scaling, orientation and the printer, where the system's
// printers and a PDF file are offered. OK checks the entries (numbers only,
// von before bis) and keeps the dialog open with a message otherwise.
// "Schriftart..." opens the font window of the program's print fonts,
// "Abstände..." the print page of the program settings (margins, line
// spacing, blocks); the printout reads both when it is made.

#include "lists/U_Druckauswahl.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QFormLayout;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TDruckziel;

class TfrmTabDrucken : public QDialog {
  Q_OBJECT

 public:
  TfrmTabDrucken(const QString& titel, int zeilen, quint8 optionen, QWidget* eltern = nullptr);

  // The same dialog for the bookings of a batch ("Buchungen ausdrucken"):
  // the description of the list instead of the title, records instead of
  // rows, no scaling.
  void FuerBuchungen();
  // A table wider than the upright page: landscape is preset. A choice the
  // user makes by hand becomes the printer's setting; the preset does not.
  void SchlageQuerformatVor();

  // After OK.
  QString Titel() const;
  const TDruckauswahl& Auswahl() const { return FAuswahl; }
  int Skalierung() const;
  bool Querformat() const;
  bool Pdf() const;
  // The chosen printer or PDF file as a print target.
  std::unique_ptr<TDruckziel> Ziel() const;

  QLineEdit* edtTitel;
  QLineEdit* edtVon;
  QLineEdit* edtBis;
  QLineEdit* edtExemplare;
  QRadioButton* rbSkalierung[3];
  QGroupBox* grpSkalierung;
  QRadioButton* rbHochformat;
  QRadioButton* rbQuerformat;
  QComboBox* cmbDrucker;
  QLineEdit* edtPdfDatei;
  QPushButton* btnPdfDatei;
  QPushButton* btnOK;
  QPushButton* btnSchriftart;
  QPushButton* btnAbstaende;

  void accept() override;

 private:
  void DruckerGewaehlt();
  QFormLayout* FFelder;
  int FZeilen;
  bool FAusrichtungGewaehlt = false;
  TDruckauswahl FAuswahl;
};
