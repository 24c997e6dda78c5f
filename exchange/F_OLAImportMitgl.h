#pragma once
// The window "Mitglieder importieren": the members of another database are
// looked up by number or name, collected in a list, and copied with a
// chosen target and handling of users (TOLA::ImportiereMitglieder).

#include "exchange/U_Mitgliederauswahl.h"

#include <QDialog>

#include <functional>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TMitglied;
class TOLA;

class TfrmOLAImpMitgl : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmOLAImpMitgl(QWidget* eltern = nullptr);
  ~TfrmOLAImpMitgl() override;

  // Shows the source's description and club; no member found yet.
  void SetzeQuelle(const TOLA& quelle);

  // After OK: the chosen members in list order, target (0 list, 1 archive)
  // and user handling (0 copy, 1 drop); -1 while not chosen.
  std::vector<const TMitglied*> Gewaehlt() const { return Auswahl.Mitglieder(); }
  int ZielIndex() const;
  int BenutzerIndex() const;
  const TMitglied* GefundenesMitglied() const { return FGefunden; }

  QTabWidget* Register1;
  // "Infos und Ziel"
  QLineEdit* txtBeschreibung;
  QLineEdit* txtVerein;
  QLineEdit* txtOrt;
  QRadioButton* optZielListe;
  QRadioButton* optZielArchiv;
  QRadioButton* optBenutzerKopieren;
  QRadioButton* optBenutzerVerfallen;
  // "Mitglied importieren"
  QLineEdit* txtMGN;
  QPushButton* befMGN;
  QLineEdit* txtName;
  QPushButton* befZurueck;
  QPushButton* befVor;
  QLabel* lblName;
  QLabel* lblAdresse;
  QLabel* lblGeburtsdatum;
  QLabel* lblAbteilungen;
  QPushButton* befImportieren;
  // "Gewählte Mitglieder"
  QListWidget* lstImport;
  QPushButton* befEntfernen;
  QPushButton* befAlle;
  QPushButton* befAlleEntfernen;
  QPushButton* befAbbrechen;
  QPushButton* befOK;

 public slots:
  void NummerSuchen();
  void NameSuchen(const QString& text);
  void Blaettern(int richtung);
  void Importieren();
  void Entfernen();
  void AlleImportieren();
  void AlleEntfernen();
  void OKClick();

 private:
  QWidget* BaueInfoseite();
  QWidget* BaueSuchseite();
  QWidget* BaueListenseite();
  void ZeigeMitglied(const TMitglied& mitglied);
  void ListeZeigen();
  void StandardKnopf(QWidget* fokus);

  const TOLA* Quelle = nullptr;
  const TMitglied* FGefunden = nullptr;
  TMitgliederauswahl Auswahl;
  QButtonGroup* optZiel;
  QButtonGroup* optBenutzer;
  QMetaObject::Connection FFokus;
};

// "Mitglieder importieren...": the other file chosen by 'dateiwahl' (empty
// = cancelled) is opened with its own login, its members are picked in the
// window and copied. Returns the number imported (the caller reloads when
// it is above 0).
int MitgliederImportieren(QWidget* eltern, TOLA& datenbank, const std::function<QString()>& dateiwahl);
// The window over an opened source and the copy; the number imported.
int ImportiereAusQuelle(QWidget* eltern, TOLA& datenbank, const TOLA& quelle);
