#pragma once
// The SEPA window: the current direct-debit batch one booking at a time,
// with the commands to edit, search, sort and check it and to write the
// pain.008 XML file; the main window opens it in one of five start modes.

#include "payments/F_Buchungsfenster.h"

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TOLA;
class TSepa;
class TSepaBearbeitung;
class TfrmSEPASuchen;
struct TSepaFormular;

// Start modes of the window (the "&Beiträge" menu of the main window).
enum TSepaStart : int {
  ssOeffnen = 0,          // "SEPA-Lastschriften öffnen..."
  ssAnlegen = 1,          // "SEPA-Lastschriften anlegen..."
  ssTestlauf = 2,         // "Testlauf für Bankeinzug..."
  ssBeitraege = 3,        // "Mitgliedsbeiträge einziehen..."
  ssSonderbuchungen = 4,  // "Sonderbuchungen einziehen..."
};

class TDruckziel;

class TfrmSEPA : public TfrmBuchungsfenster {
 public:
  explicit TfrmSEPA(TOLA& datenbank, QWidget* eltern = nullptr);
  ~TfrmSEPA() override;

  // Builds or opens the batch for the mode and shows the window; false
  // when the user cancelled or nothing could be built.
  bool Starte(int modus);

  // The file dialogs: title, filters (Qt form, one per entry), default
  // suffix, proposed name, save (overwrite prompt) or open. Returns the
  // name, empty when cancelled; 'filter' gets the index of the chosen
  // filter. Tests replace it.
  using TDateiDialog = std::function<QString(const QString& titel, const QStringList& filter, const QString& endung,
                                             const QString& vorschlag, bool speichern, int& gewaehlt)>;
  TDateiDialog DateiDialog;
  // The input box of "Mitglied einfügen"; false when cancelled. Tests replace it.
  std::function<bool(QString& eingabe)> NummerEingabe;
  // The member shown in the main window (for "Angezeigtes Mitglied ...").
  std::function<class TMitglied*()> AngezeigtesMitglied;

  TSepa* Sepa() const { return FSepa.get(); }
  TSepaBearbeitung* Bearbeitung() const { return FBearbeitung.get(); }

  // ---- commands (menu items and buttons call these) ----
  bool Neu();
  bool Oeffnen() override;
  bool SpeichernUnter() override;
  bool Stammdaten() override;
  void Naechste() override;
  void Vorherige() override;
  bool Speichern() override;
  bool Hinzufuegen() override;
  bool Entfernen() override;
  bool MitgliedPerNummer();
  bool AngezeigtesMitgliedEinfuegen();
  void Sortiere(int schluessel) override;
  bool PruefeBankverbindungen();
  bool ErzeugeXMLDatei();
  // The print dialog, then the batch list.
  bool Drucken() override;
  // The batch list of the records von..bis on the target; false after an
  // error or a cancel (with its message).
  bool DruckeBuchungen(TDruckziel& ziel, const QString& titel, int exemplare, int von, int bis);
  // The findings of the batch check in a table window "Nicht übernommene
  // Datensätze".
  void ZeigeBefunde(const struct TSepaPruefung& pruefung);
  // The bank information window for the bank of the IBAN shown.
  void ZeigeBankverzeichnis();

  // ---- form ----
  QLineEdit* txtName;
  QLineEdit* txtIBAN;
  QLineEdit* txtMand;
  QLineEdit* txtBetr;
  QLineEdit* txtDate;
  QPlainTextEdit* txtText;
  QLineEdit* txtKRef;
  QLabel* lblZweck;
  QLabel* stbDatum;
  QLabel* stbSumme;
  QLabel* stbHilfe;
  // ---- own buttons (the shared ones and their menu items: TfrmBuchungsfenster) ----
  QPushButton* befMitglied;
  QPushButton* befAktuellesMitglied;
  QPushButton* befXML;

  TfrmSEPASuchen* Suchfenster() const { return FSuchen; }

 protected:
  void changeEvent(QEvent* ereignis) override;

 private:
  void BaueFormular();
  void BaueMenues();
  void VerbindeFelder();
  bool Starte(std::unique_ptr<TSepa> sepa);
  bool BeitragsLauf(int modus);
  QString NeueDateiFragen(const QString& vorschlag);
  void Aktualisieren();
  void ZeigeFormular();
  void FormularGeaendert();
  void IBANAnzeigen();
  TSepaFormular FormularAusFeldern() const;
  bool Verlassen() override;
  void SchliesseStapel() override;
  bool GeheZu(int nummer) override;
  int AktuelleNummer() const override;
  bool IBANFragen(const QString& iban);
  bool FuegeEin(const class TMitglied& mitglied);
  bool Suche(const QString& text, int art);

  TOLA& FDatenbank;
  std::unique_ptr<TSepa> FSepa;
  std::unique_ptr<TSepaBearbeitung> FBearbeitung;
  bool FLaedt = false;  // fields are being filled: no change tracking
};

// What the main menu calls for the five "&Beiträge" commands: creates the
// window on first use (kept for the rest of the run) and starts it in the mode.
// angezeigt gives the member the main window shows (F12 inserts it).
// sichtbarkeit hears when the window shows and hides.
bool ZeigeSepa(QWidget* eltern, TOLA& db, int startmodus, std::function<class TMitglied*()> angezeigt = {},
               std::function<void(bool sichtbar)> sichtbarkeit = {});
// Restores the window and brings it to the front (when it exists).
void HoleSepaZurueck();
// True while the window is shown (also minimised).
bool SepaFensterOffen();
// Asks the window to close (its form may be left first); false when it stays.
bool SchliesseSepaFenster();
