#pragma once
// "Kontoauszug abgleichen": opens a bank statement, shows every entry with
// the member proposed for it, how sure the proposal is and what would be
// done; the user ticks entries, names another member by number or name, and
// "Übernehmen" applies the ticked ones after a backup and shows the report.

#include "payments/U_Auszugsabgleich.h"
#include "payments/U_Kontoauszug.h"

#include <QDialog>

#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class TOLA;

class TfrmKontoauszug : public QDialog {
 public:
  enum Spalte {
    spUebernehmen, spTag, spBetrag, spName, spZweck, spArt, spMitglied, spSicherheit, spBegruendung, spAktion, spGrund
  };

  explicit TfrmKontoauszug(TOLA& datenbank, QWidget* eltern = nullptr);

  // Reads the statement and shows its proposals; false after a message when
  // the file cannot be read.
  bool LadeDatei(const QString& name);
  // "Übernehmen": the ticked entries, after the rights check and a backup.
  void Uebernehmen();

  // Asked for the statement's file name by "Öffnen..."; a file dialog unless
  // set otherwise. Empty: cancelled.
  std::function<QString()> Dateiwahl;
  // The report of the last "Übernehmen", as shown.
  QString LetzterBericht() const { return FBericht; }

  QLabel* lblDatei;
  QPushButton* befOeffnen;
  QTableWidget* tabPosten;
  QPushButton* befUebernehmen;
  QPushButton* befSchliessen;

 private:
  void Oeffnen();
  void ZeigeVorschlaege();
  void ZeigeZeile(int zeile);
  QString Aktion(TAbgleichArt art) const;
  void MitgliedGeaendert(QTableWidgetItem* eintrag);

  TOLA& FDatenbank;
  TKontoauszug FAuszug;
  std::vector<TAbgleichVorschlag> FVorschlaege;
  QString FBericht;
  bool FFuellt = false;
};

// The window, shown modally.
void ZeigeKontoauszug(QWidget* eltern, TOLA& datenbank);
