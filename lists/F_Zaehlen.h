#pragma once
// "Bestandszählung": men, women and all members in an age, birth-year or
// birth-date range, collected as lines that can be copied. The counting is
// lists/U_Zaehlung.h.

#include "lists/U_Zaehlung.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;

class TfrmOLAZaehlen : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmOLAZaehlen(const TOLA& datenbank, QWidget* eltern = nullptr);

  QTabWidget* Seiten;  // "Berechnung nach": "Alter", "Geburtsjahr", "Geburtsdatum"
  QLineEdit *txtAltV, *txtAltB;
  QComboBox* txtBezDat;
  QLineEdit *txtGebV, *txtGebB, *txtDatV, *txtDatB;
  QCheckBox* kntrAbteilung;
  QLineEdit* txtAbteilung;
  QCheckBox* kntrSelektion;
  QTreeWidget* lstErgebnis;
  QPushButton *befAuflisten, *befNeu, *befKopieren, *befSchliessen;

  TZaehlFelder Felder() const;
  const QStringList& Zeilen() const { return FZeilen; }

 protected:
  void showEvent(QShowEvent* ereignis) override;

 private:
  void AuflistenClick();
  void ListeZeigen();

  const TOLA& FDatenbank;
  QStringList FZeilen;
};

// "Extras" -> "&Bestandszählung...".
void Bestandszaehlung(const TOLA& datenbank, QWidget* eltern = nullptr);
