#pragma once
// The window "Dateioptionen und Benutzerverwaltung": own access, file
// options, user accounts with their rights, FTP access data and key.

#include "config/U_Dateieinstellungen.h"

#include <QDialog>

#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QSpinBox;
class QTabBar;
class QTabWidget;
class TOLA;
class TBenutzer;

// Loads a picture file (".BMP", ".JPG", ".JPEG", any case) as the user's own
// login picture: scaled down to at most 64 x 64, stored as JPEG with quality
// 98, Bildindex 255. False for another extension or an unreadable file.
bool LadeBild(TBenutzer& benutzer, const QString& datei);

class TfrmOLADateiEinst : public QDialog {
 public:
  explicit TfrmOLADateiEinst(TOLA& datenbank, QWidget* eltern = nullptr);
  ~TfrmOLADateiEinst() override;

  // The prompts of the window; tests answer them without a dialog. An input
  // gets title, question and the preset text (changed on OK); false on cancel.
  std::function<bool(const QString& titel, const QString& frage, QString& text, bool verdeckt)> Eingabe;
  // The picture file to load, empty when the dialog was cancelled.
  std::function<QString()> BildWaehlen;

  TDateieinstellungen Daten;

  QTabWidget* regAuswahl;
  QWidget *seiteEigener, *seiteDatei, *seiteBenutzer, *seiteFtp;
  // "&Eigener Zugang"
  QGroupBox* grpPersLogin;
  QLabel* bezPersLogin;
  QLineEdit *txtPersKennw1, *txtPersKennw2;
  QComboBox* cboPersBild;
  QListWidget* lstPersSchutz;
  // "&Dateieoptionen"
  QLineEdit *txtDatBez, *txtDatAutor;
  QSpinBox* txtMGNFormat;
  QCheckBox *kntrNullMeld, *kntrVerschleiert, *kntrOhneIDs, *kntrAustrListe;
  QSpinBox* txtAustrSyncTage;
  // "&Benutzerprofile"
  QTabBar* regBenutzer;
  QLineEdit *txtBenName, *txtBenFunkt;
  QListWidget* lstBenRechte;
  QComboBox* cboBenBild;
  QDateEdit* txtBenDatum;
  QPushButton *befBenNeu, *befBenEntf, *befBenKennw, *befBenVerwaiste;
  QMenu* mnuRechte;
  QMenu* mnuRechteVon;
  // "&FTP-Zugang"
  QLineEdit *txtFTPServ, *txtFTPName, *txtFTPKenn, *txtFTPDatei;
  QCheckBox* kntrFTPDeaktivieren;
  QCheckBox* kntrFTPUnverschluesselt;
  QLabel* bezFTPVerbindung;
  QPushButton* befFTPVerbindung;
  QLabel* bezFTPDat;
  QPushButton* befFTPSchluessel;
  QMenu* mnuFTPSchluessel;
  QAction *actNeuerSchluessel, *actSchluesselEntfernen;
  QCheckBox* kntrAufFTPLaden;

  QPushButton *befOK, *befAbbrechen;

  // The copy shown on the user page, or null.
  TBenutzer* GezeigterBenutzer() const { return FGezeigt; }
  void BenutzerAnzeigen();
  void BenutzerSpeichern();
  void RechteVonBenutzer(int index);
  void RechteAusVorlage(int vorlage);
  void RechteMenueAufbauen();

  void reject() override;

 private:
  TBenutzer* FGezeigt = nullptr;
  int FLetzteSeite = -1;
  bool FFuellt = false;

  void BaueEigenerZugang();
  void BaueDateioptionen();
  void BaueBenutzerprofile();
  void BaueFtpZugang();
  void Fuellen();
  void FuelleBildbox(QComboBox& box);
  void ZeigeBild(QComboBox& box, const TBenutzer* benutzer);
  void BildGewaehlt(QComboBox& box, TBenutzer* benutzer, int eintrag);
  void SeiteGewechselt(int seite);
  void RechteAbhaengigkeit();
  // The ticks as stored: a disabled governed entry counts with the tick it kept.
  std::vector<bool> GespeicherteRechte() const;
  void NeuerBenutzer();
  void EntferneBenutzer();
  void KennwortAendern();
  void NeuerSchluessel();
  void SchluesselEntfernen();
  void AufFtpLadenGeklickt(bool an);
  void UnverschluesseltGeklickt(bool an);
  void VerbindungPruefen();
  void OK();
  void FelderInDaten();
};

struct TDateieinstellungenErgebnis {
  bool Bestaetigt = false;
  bool NeuGenerieren = false;
};
// Shows the window modally for the database.
TDateieinstellungenErgebnis ZeigeDateieinstellungen(TOLA& datenbank, QWidget* eltern = nullptr);
