#pragma once
// The debit/credit batch window ("Last- und Gutschriftenverwaltung"): an
// existing ".lsv"/".gsv" batch one booking at a time, with the commands to
// edit, search, sort, total and re-save it, its master record and the mass
// change of remittance lines and amounts.

#include "payments/F_Buchungsfenster.h"

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TDruckziel;
class TOLA;
class TZEB;
class TZEBBearbeitung;
class TfrmSEPASuchen;
struct TZEBFormular;

class TfrmZEB : public TfrmBuchungsfenster {
 public:
  // The database gives the club accounts of "Konto wählen..."; without one
  // that button is disabled.
  explicit TfrmZEB(TOLA* datenbank, QWidget* eltern = nullptr);
  ~TfrmZEB() override;

  // Opens the batch (or asks for one when the name is empty) and shows the
  // window; false when nothing was opened.
  bool OeffneUndZeige(const QString& datei = QString());

  // The file dialogs: title, filters (Qt form, one per entry), the entry
  // chosen first, default suffix, proposed name, save (overwrite prompt) or
  // open. Returns the name, empty when cancelled. Tests replace it.
  using TDateiDialog = std::function<QString(const QString& titel, const QStringList& filter, int erster,
                                             const QString& endung, const QString& vorschlag, bool speichern)>;
  TDateiDialog DateiDialog;
  // Where "&Drucken" prints: the system's default printer, or a PDF file
  // asked for through DateiDialog when the system has none; null = cancel.
  // Tests replace it.
  std::function<std::unique_ptr<TDruckziel>()> Druckziel;

  TZEB* Zeb() const { return FZeb.get(); }
  TZEBBearbeitung* Bearbeitung() const { return FBearbeitung.get(); }
  TfrmSEPASuchen* Suchfenster() const { return FSuchen; }

  // ---- commands (menu items and buttons call these) ----
  bool Oeffnen() override;
  bool SpeichernUnter() override;
  bool Stammdaten() override;
  bool Drucken() override;
  void Naechste() override;
  void Vorherige() override;
  bool Speichern() override;
  bool Hinzufuegen() override;
  bool Entfernen() override;
  void Sortiere(int schluessel) override;
  bool Summieren();
  bool Mehrfachaenderung();
  void Bankenverzeichnis();

  // ---- form ----
  QLineEdit* txtKin;
  QLineEdit* txtBLZ;
  QLineEdit* txtKNR;
  QLineEdit* txtBtr;
  QLabel* lblBtr;
  QLineEdit* txtV01;
  QTableWidget* tabVerZw;
  // ---- own buttons (the shared ones and their menu items: TfrmBuchungsfenster) ----
  QPushButton* befSummieren;

 private:
  void BaueFormular();
  void BaueMenues();
  void VerbindeFelder();
  std::unique_ptr<TZEB> DateiWaehlenUndOeffnen();
  void Uebernimm(std::unique_ptr<TZEB> zeb);
  void Aktualisieren(bool zumEnde = false);
  void ZeigeFormular();
  void FormularGeaendert();
  TZEBFormular FormularAusFeldern() const;
  bool Verlassen() override;
  void SchliesseStapel() override;
  bool GeheZu(int nummer) override;
  int AktuelleNummer() const override;
  bool KontoFragen(const QString& blz, const QString& konto);
  bool Suche(const QString& text, int art);

  TOLA* FDatenbank;
  std::unique_ptr<TZEB> FZeb;
  std::unique_ptr<TZEBBearbeitung> FBearbeitung;
  bool FLaedt = false;  // fields are being filled: no change tracking
};

// What the main window's "ZEB-Datei ö&ffnen..." calls: creates the window on
// first use (kept for the rest of the run), opens the batch file (asks for
// one when the name is empty) and shows the window. When nothing opens and
// the window is already showing a batch, it only comes to the front.
bool ZeigeZEB(QWidget* eltern, TOLA* db, const QString& datei = QString(),
              std::function<void(bool sichtbar)> sichtbarkeit = {});
// Restores the window and brings it to the front (when it exists).
void HoleZEBZurueck();
// True while the window is shown (also minimised).
bool ZEBFensterOffen();
// Asks the window to close (its form may be left first); false when it stays.
bool SchliesseZEBFenster();
