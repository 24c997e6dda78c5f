#pragma once
// The window "Programmeinstellungen": nine pages of per-installation settings.

#include "config/U_Einstellungsformular.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTreeWidget;
class TFarbBox;

class TfrmEinstellungen : public QDialog {
 public:
  // Modal results.
  enum : int { erOKGeschrieben = 1, erAbgebrochen = 2, erJetztPruefen = 4 };
  // Pages a caller may open directly.
  enum : int { seiteDrucken = 4, seiteZubehoer = 6 };

  explicit TfrmEinstellungen(QWidget* eltern = nullptr);

  // Edits one entry of a list (tables: a table template text, accessories:
  // "Titel;Befehl;Parameter;Verzeichnis"); false on cancel.
  std::function<bool(bool tabelle, QString& text)> EintragBearbeiten;

  QTabWidget* Register1;
  // "&Optionen"
  QCheckBox *kntrEndeMeldung, *kntrDateiMerken, *kntrEinspeichern, *kntrMeldungVorne, *kntrAutoSuchen, *kntrJubiSort,
      *kntrJubiSel, *kntrSonderzeichen;
  // "&Aut. Sortieren"
  QCheckBox* kntrAutoSort;
  QGroupBox* grpSortKrit;
  QRadioButton *optSortName, *optSortNummer;
  // "&Sicherungskopie"
  QCheckBox* kntrSicherung;
  QGroupBox* grpSiVerz;
  QRadioButton *optSiDatei, *optSiVerz;
  QLineEdit* txtSiVerz;
  QPushButton* befSiVerz;
  // "FTP-Aktualisierung"
  QCheckBox* kntrFTPAuto;
  QGroupBox* grpFTPAbstand;
  QSpinBox* txtFTPTage;
  QCheckBox* kntrFTPJedesmal;
  QSpinBox* txtFTPVersuche;
  QCheckBox* kntrFTPPassiv;
  // "&Drucken"
  QLineEdit *txtRandOben, *txtRandLinks, *txtRandRechts, *txtRandUnten;
  QSpinBox* txtZeilenabstand;
  QLineEdit *txtBlockZeilen, *txtBlockAbstand;
  QCheckBox* kntrSchattierung;
  TFarbBox* cboSchattierfarbe;
  // "&Tabellen"
  QListWidget* lstTabellen;
  QPushButton *befTabBearbeiten, *befTabHinzu, *befTabEntf;
  // "&Zubehör"
  QCheckBox* kntrZubehoer;
  QTreeWidget* lstProgramme;
  QPushButton *befProgBearbeiten, *befProgHinzu, *befProgEntf;
  // "Programm-Update"
  QCheckBox* kntrUpdate;
  QSpinBox* txtUpdateTage;
  QLineEdit *txtServer, *txtProxy, *txtPort, *txtProxyName, *txtProxyKennw;
  QPushButton* befJetztPruefen;
  // "Aut. Anmeldung"
  QLineEdit *txtAutoLogin, *txtAutoKennwort;

  QPushButton *befOK, *befAbbrechen;

  // The fields as the window holds them now.
  TEinstellungsformular Formular() const;
  void reject() override;

 private:
  TEinstellungsformular FGelesen;

  QWidget* SeiteOptionen();
  QWidget* SeiteSortieren();
  QWidget* SeiteSicherung();
  QWidget* SeiteFtp();
  QWidget* SeiteDrucken();
  QWidget* SeiteTabellen();
  QWidget* SeiteZubehoer();
  QWidget* SeiteUpdate();
  QWidget* SeiteAnmeldung();
  void Fuellen(const TEinstellungsformular& f);
  void Sichtbarkeit();
  void Schliessen(int ergebnis);
  void Bearbeiten(bool tabelle, bool neu);
  void Entfernen(bool tabelle);
};

// Shows the settings window on the page; returns its modal result.
int ZeigeEinstellungen(int seite = 0, QWidget* eltern = nullptr);
// The font window "Schriftarten einstellen".
void ZeigeSchriftarten(QWidget* eltern = nullptr);
