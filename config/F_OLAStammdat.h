#pragma once
// "Vereinsstammdaten": the club master data window with its seven pages.
// The rules live in TStammdatenbearbeitung (U_Stammdatenformular.h); the
// window moves values between its controls and the form.

#include "config/U_Stammdatenformular.h"

#include <QDialog>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QTreeWidget;

class TfrmOLAStammdat : public QDialog {
  Q_OBJECT

 public:
  TfrmOLAStammdat(TStammdatenbearbeitung& formular, QWidget* eltern = nullptr);

  enum TSeite : int { sVerein = 0, sGruppen, sTabellen, sJubilaeen, sBeitraege, sKonten, sArchiv };

  void Laden();
  void LeseWerte();
  void accept() override;

  // One reference date: the four modes and their three fields.
  struct TStichtaggruppe {
    QGroupBox* Rahmen;
    std::array<QRadioButton*, 4> Art;
    QLineEdit *LetztesJahr, *AktuellesJahr, *Fest;
  };
  // A list of keys with its three buttons.
  struct TSchluesselliste {
    QTreeWidget* Liste;
    QPushButton *Hinzufuegen, *Aendern, *Entfernen;
  };

  QTabWidget* Seiten;
  // "&Vereinsdaten"
  QLineEdit *txtVerein, *txtPLZ, *txtOrt, *txtGruendung, *txtNummern;
  // "&Gruppen"
  QTableWidget* tabGruppen;
  QSpinBox* txtGruppenAnzahl;
  QComboBox* cmbRuecklastschrift;
  // "&Tabellen"
  QListWidget* lstTabellen;
  QPushButton *befTabHinzu, *befTabAendern, *befTabDupl, *befTabEntf;
  // "&Jubiläen"
  QLineEdit *txtGeburtstage, *txtEhrungen;
  QSpinBox* txtGebJahre;
  TStichtaggruppe Stichtag;
  // "&Beiträge"
  TStichtaggruppe BeitragsStichtag;
  TSchluesselliste Klassen;
  // "&Konten"
  TSchluesselliste Konten;
  QCheckBox* kntrNull;
  // "Archiv"
  QTreeWidget* lstArchiv;
  QPushButton *befArBearbeiten, *befArEntfernen, *befArLoeschen;
  QPushButton *befOK, *befAbbrechen;

 protected:
  bool eventFilter(QObject* objekt, QEvent* ereignis) override;

 private:
  void FuelleRuecklastschriftGruppe(int wert);
  QWidget* BaueVerein();
  QWidget* BaueGruppen();
  QWidget* BaueTabellen();
  QWidget* BaueJubilaeen();
  QWidget* BaueBeitraege();
  QWidget* BaueKonten();
  QWidget* BaueArchiv();
  TStichtaggruppe BaueStichtag(const QString& titel, const QString& name, QWidget* eltern);
  TSchluesselliste BaueSchluesselliste(const QString& name, QWidget* eltern);
  void LadeStichtag(const TStichtaggruppe& gruppe, const TStichtagwerte& werte);
  TStichtagwerte LeseStichtag(const TStichtaggruppe& gruppe) const;

  void FuelleTabellen();
  void TabelleBearbeiten(int aktion);
  void FuelleSchluessel(const TSchluesselliste& liste, const QStringList& eintraege);
  QString GewaehlterSchluessel(const TSchluesselliste& liste) const;
  void FuelleKlassen();
  void FuelleKonten();
  void FuelleArchiv();
  void FaerbeArchiveintrag(int i);
  void PasseArchivspaltenAn();
  int GewaehlterArchiveintrag() const;
  void ArchivBearbeiten();

  TStammdatenbearbeitung& Formular;
  bool FFuellt = false;
};

// The dialog of a club table template (mode 1): the template, the group
// names and the group count entered on the "&Gruppen" page; true when
// confirmed. Unset: the template buttons are disabled.
using TVereinsvorlagenDialog =
    std::function<bool(QWidget* eltern, TTabVorlage& vorlage, const QStringList& gruppennamen, int gruppenanzahl)>;
void SetzeVereinsvorlagenDialog(TVereinsvorlagenDialog dialog);

// The member window for a member of the archive ("Bearbeiten" of the
// archive page); set by the main program. True when the member was changed.
using TArchivmitgliedDialog = std::function<bool(QWidget* eltern, TOLA& datenbank, TMitglied& mitglied)>;
void SetzeArchivmitgliedDialog(TArchivmitgliedDialog dialog);

// "Extras" -> "&Vereinsstammdaten...": true when confirmed with OK.
// Contribution classes and club accounts changed in the window stay changed
// also after "Abbrechen".
bool BearbeiteVereinsstammdaten(QWidget* eltern, TOLA& datenbank);
