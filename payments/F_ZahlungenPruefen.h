#pragma once
// "Mitgliedsbeiträge überprüfen": runs the payment check over all members
// at a computing date and shows how the total splits over the contribution
// and age classes. Also the result tables of the payment runs, which the
// invoice window shares.

#include "core/U_Zahlungen.h"

#include <QDialog>

#include <vector>

class QCalendarWidget;
class QCheckBox;
class QPushButton;
class QTreeWidget;
class TfrmTab;
class TMitglied;
class TOLA;

class TfrmZahlungenPruefen : public QDialog {
 public:
  explicit TfrmZahlungenPruefen(TOLA& datenbank, QWidget* eltern = nullptr);

  // Puts the proposed computing date into the calendar.
  void DatumVorschlagen();
  // "Berechnen": the run, its findings, then the report.
  void Berechnen();
  // The report lines as shown.
  QStringList Zeilen() const;

  QCalendarWidget* calDatum;
  QCheckBox* chkGanzesJahr;
  QPushButton* befBerechnen;
  QPushButton* befSchliessen;
  QTreeWidget* lstReport;

 private:
  void ZeigeZeilen(const QStringList& zeilen);
  TOLA& FDatenbank;
  QStringList FZeilen;
};

// "Mitgliedsbeiträge überprüfen", shown modally.
void ZeigeZahlungenPruefen(QWidget* eltern, TOLA& datenbank);

// A result table of a payment run over the members: the standard table of
// the type (stEinzugsfehler, stRechnungszahler) with the club's Stichtag as
// reference date and `datum` as computing date, its title extended by
// `titelzusatz`. Modeless; frees itself when closed.
TfrmTab* ZeigeZahlungstabelle(QWidget* eltern, TOLA& datenbank, int typ, const std::vector<TMitglied*>& mitglieder,
                              qint32 datum, const QString& titelzusatz = QString());
// What "Überprüfe Zahlungen" shows after its run: the findings table (when
// there are findings), then the information with the sum.
void ZeigePruefergebnis(QWidget* eltern, TOLA& datenbank, const TPruefergebnis& ergebnis);

