#pragma once
// The table window "Tabelle": members as a grid, one row per member and one
// column per column id of its own copy of a table template; or, in free
// mode, a grid the caller fills. Sorts, moves and hides columns, jumps to a
// member in the main window, copies to the clipboard, saves as text and
// prints. Modeless; frees itself when closed.
//
//   ZeigeStandardtabelle(hauptfenster, db, stPersoenlich);
//   ZeigeListe(hauptfenster, db, zeilen, vorlage);      // a fixed row list
//   auto* frei = new TfrmTab(hauptfenster);             // free mode
//   frei->Tabelle().SetzeKopf(...); frei->Tabelle().HaengeZeileAn(...); frei->Anzeigen();

#include "lists/U_Tabelle.h"
#include "lists/U_Tabellendruck.h"

#include <QMainWindow>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QTableView;
class TDruckziel;
class TTabellenGitter;
class TTabellenModell;

class TMitglied;

// What a table window needs of the main window. The main window hands itself
// to the table windows when it is built (SetzeHauptfensterFuerTabellen) and
// takes itself back when it goes.
class IHauptfensterFuerTabellen {
 public:
  struct TSortierpunkt {
    QString Titel;
    int Tag = 0;
    bool TrennerDavor = false;
  };

  virtual ~IHauptfensterFuerTabellen() = default;
  // Shows and raises the main window; false while it is disabled.
  virtual bool NachVorneHolen() = 0;
  // Makes the member current in the main window; false when it is not in its list.
  virtual bool MitgliedZeigen(TMitglied* mitglied) = 0;
  // The entries of the main window's sort menu, in menu order.
  virtual std::vector<TSortierpunkt> Sortierpunkte() const = 0;
};

void SetzeHauptfensterFuerTabellen(IHauptfensterFuerTabellen* hauptfenster);
IHauptfensterFuerTabellen* HauptfensterFuerTabellen();

class TfrmTab : public QMainWindow {
  Q_OBJECT

 public:
  // Free mode: no database.
  explicit TfrmTab(QWidget* eltern = nullptr);
  // Member mode over a table (own row list or a fixed one).
  explicit TfrmTab(std::unique_ptr<TTabelle> tabelle, QWidget* eltern = nullptr);
  ~TfrmTab() override;

  TTabelle& Tabelle() { return *FTabelle; }
  // Member mode: sort (unless already sorted and filled), fill, size; then show.
  void Anzeigen(bool schonGefuellt = false);
  // The database object was replaced by another one.
  void Aktualisiere(TOLA* neu);

  // FuelleTabelle: grid, caption, status bar; false without columns.
  bool FuelleTabelle();
  void OptimaleBreite();
  // Sort keys of a tag of the main window's sort menu (the sort dialog for
  // any other tag), or by the column at a display position.
  void SortiereMitTag(int tag);
  void SortiereNachSpalte(int spalte);
  // Moves the column at display position von to nach.
  void VerschiebeSpalte(int von, int nach);
  // "Spalte ausblenden": the selected columns leave the template.
  void BlendeAuswahlAus();
  // Clipboard: plain text and RTF of the whole table or the selection.
  void KopiereTabelle();
  void KopiereAuswahl();
  // The member of the single selected row becomes current in the main window.
  bool MitgliedAufrufen();
  // Export: the save dialog, or straight into a file.
  void AlsTextSpeichern();
  bool Exportiere(const QString& datei, TExportFormat format);
  // Printing: the dialog, or straight onto a target with given settings.
  void Drucken();
  // The error text, empty on success (also when cancelled: *abgebrochen).
  QString DruckeAuf(TDruckziel& ziel, const TTabellendruck& druck, bool* abgebrochen = nullptr);

  // ---- parts, for the menus and tests ----
  TTabellenGitter* Gitter() const { return FGitter; }
  TTabellenModell* Modell() const { return FModell; }
  QAction* Aktion(const QString& name) const;
  QMenu* Kontextmenue() const { return FKontext; }
  QString Statustext(int panel) const;
  // The context menu's entries refreshed for the current selection.
  void KontextmenueVorbereiten();

 protected:
  bool event(QEvent* ereignis) override;
  void resizeEvent(QResizeEvent* ereignis) override;

 private:
  void Aufbauen();
  // The block as tab-separated text and as RTF on the clipboard.
  void KopiereBlock(const TTabellenBlock& b);
  void MenuesAufbauen();
  void Einstellungen();
  void Groesse();
  void Neuzeichnen();
  int BildschirmPpi() const;
  std::unique_ptr<TTabelle> FTabelle;
  TTabellenModell* FModell = nullptr;
  TTabellenGitter* FGitter = nullptr;
  QMenu* FKontext = nullptr;
  QList<QLabel*> FStatus;
  bool FAngemeldet = false;
  // Client width and column widths when scaling with the window began.
  int FSchnappBreite = 0;
  std::vector<int> FSchnappSpalten;
};

// The window over a template's own row list; null (and no window) when no
// member qualifies.
TfrmTab* ZeigeTabelle(QWidget* eltern, TOLA& datenbank, const TTabVorlage& vorlage);
// The window over a fixed row list; shown even when the list is empty.
TfrmTab* ZeigeListe(QWidget* eltern, TOLA& datenbank, TTabellenZeilen zeilen, const TTabVorlage& vorlage);
// A standard table by type (U_Standardtabellen.h); datum > 0 is the
// reference date. Null after the information when no member qualifies.
TfrmTab* ZeigeStandardtabelle(QWidget* eltern, TOLA& datenbank, int typ, qint32 datum = 0,
                              bool nurSelektierte = false);

// Windows the table window opens but other units provide; without one the
// menu entry is disabled. Properties: (parent, template, database, mode of
// U_Tabellenvorlage.h) → accepted. Selection: (parent, database) → done.
using TEigenschaftenFenster = std::function<bool(QWidget*, TTabVorlage&, TOLA&, int)>;
using TSelektionsFenster = std::function<bool(QWidget*, TOLA&)>;
void SetzeTabellenEigenschaftenFenster(TEigenschaftenFenster fenster);
void SetzeTabellenSelektionsFenster(TSelektionsFenster fenster);
