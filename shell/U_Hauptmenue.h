#pragma once
// The window-free side of the main window's menus: every command with its
// rights masks and guard, the sort key lists, the rights check and the
// reservation guard in front of changing commands, the items of the menus
// built at run time, caption and colour, and the flows of the commands that
// need no window of their own.

#include "core/U_OLA.h"

#include <QString>

#include <functional>
#include <vector>


// What the commands need of the main window (TfrmOLA in the program, a
// small fake in tests).
class IHauptfenster {
 public:
  virtual ~IHauptfenster() = default;
  virtual TOLA* Datenbank() const = 0;
  virtual TMitglied* AktMitglied() const = 0;
  virtual bool ZeigeNummer(int nummer) = 0;
  virtual void ListeNeu() = 0;
  // Position 1, ListeNeu, first member current.
  virtual void NeuLaden() = 0;
  virtual void Aktualisieren() = 0;
  virtual void MenuesAktualisieren() = 0;
};

// ---- commands ------------------------------------------------------------------------

enum class TBefehl : int {
  // &Datei
  DateiNeu, DateiOeffnen, SpeichernUnter, KopieSpeichernUnter, Herunterladen, Ausspeichern, Einspeichern,
  Importieren, Vergleichen, DruckerEinrichten, StammdatenDrucken, Beenden,
  // &Mitglied
  Suchen, Mitfinanzierungen, Datensatzinfo, Vorheriges, Naechstes, Bearbeiten, Hinzufuegen, Duplizieren,
  Entfernen, NummerAendern, AnschriftKopieren, DatenKopieren, DatenDrucken, Selektiert, MitfinanzierteSelektieren,
  // &Tabellen
  PersoenlicheDaten, Vereinsdaten, Beitragsdaten, DetaillierteListe, Geburtstage, Ehrungen, Ehrenmitglieder,
  Austritte,
  // &Selektion
  Gesamtselektion, Listenselektion, SelektionUmkehren, SelektionZuruecksetzen, SelektionSpeichern,
  SelektionLaden, Nachfragen, SelektionStatus,
  // &Beiträge
  SepaOeffnen, SepaAnlegen, BeitraegePruefen, Testlauf, VorlaeufigeDaten, Rechnungen, BeitraegeEinziehen,
  KontoauszugAbgleichen,
  Sonderbuchungen, ZebOeffnen,
  // &Extras / &Datensätze sortieren
  NachNachname, NachVorname, NachAdresse, NachGeburtstag, NachGeburtsdatum, NachAlter, NachEintritt,
  NachMitgliedschaft, NachAustritt, NachNummer, NachAenderung, ErweiterteSortierung,
  // &Extras / &Mehrfachänderungen
  EhrungenAktualisieren, DatenErsetzen, NeueNummern, SelektierteLoeschen, Bereinigen, SepaUmstellung,
  TextImport, TextExport,
  // &Extras
  Bestandszaehlung, FreieNummern, Benutzerwechsel, Vereinsstammdaten, Dateioptionen, Archiv, Formulare,
  Bankverzeichnis, Schriftarten, Programmeinstellungen,
  // &Info
  DateiInfo, DatensatzinfoInfo, Statistik, Versionsaenderungen, UpdatePruefen, Programmausgabe,
  // notes (drop-down of befNotiz and "Aufgaben")
  NotizOeffnen, NotizNeu, VereinsnotizOeffnen, VereinsnotizNeu,
};

// The guard that follows the rights check.
enum class TWaechter : int { Keiner, Reservierung, ReservierungMitglied };

struct TBefehlsEintrag {
  TBefehl Befehl;
  QString Menue;   // "&Datei", "&Extras/&Datensätze sortieren"; empty: not in the menu bar
  QString Titel;
  QString Taste;   // portable key text ("F5", "Shift+F1", "Ctrl+A", "PgDown"); empty: none
  int Tag = -1;    // number of the item (sort and contribution items)
  std::vector<quint32> Masken;  // PruefeRecht: any one mask suffices; empty: no rights check
  TWaechter Waechter = TWaechter::Keiner;
  bool TrennerDavor = false;
};

// Every command in menu order.
const std::vector<TBefehlsEintrag>& Befehlsliste();
const TBefehlsEintrag& BefehlsEintrag(TBefehl befehl);

struct TMenueKopf {
  QString Titel;
  QString Hinweis;
};
// The menus of the menu bar in order (submenus are named by their path in
// TBefehlsEintrag::Menue).
const std::vector<TMenueKopf>& Hauptmenues();

// The rights masks the command checks for this user ("Dateioptionen und
// Benutzer..." depends on the online right).
std::vector<quint32> BefehlsMasken(TBefehl befehl, const TBenutzer* benutzer);

// Rights check and guard of the command on the window's database; false
// when one of them refused (the user has been told).
bool PruefeBefehl(IHauptfenster& fenster, TBefehl befehl);

// ---- sorting -----------------------------------------------------------------------

// The column list of a "&Datensätze sortieren" item by its tag; empty for
// an unknown tag (and for 0, whose list comes from the sort window).
std::vector<int> SortierSchluessel(int tag);
// The automatic sort after opening (setting 204); empty: no sort.
std::vector<int> AutoSortierSchluessel(int einstellung);
// Sorts the member list and makes the member with the previous current
// number current again.
void SortiereListe(IHauptfenster& fenster, const std::vector<int>& schluessel);

// ---- reservation guard ---------------------------------------------------------------

// Reserves the open database on the server (which may replace the database
// object); true on success. Set by the FTP synchronisation; while unset a
// shared database is treated as not shared.
using TReservierung = std::function<bool(TOLA& datenbank)>;
void SetzeReservierung(TReservierung reservierung);
bool ReservierungVorhanden();

// Text of the question of the reservation guard.
QString ReservierungsFrage();
// The database takes part in the FTP synchronisation / holds the reservation.
bool NimmtAmAbgleichTeil(const TOLA* datenbank);
bool IstAusgespeichert(const TOLA* datenbank);

bool ReservierungPruefen(IHauptfenster& fenster);
bool ReservierungPruefenMitglied(IHauptfenster& fenster);

// ---- run-time menus -------------------------------------------------------------------

enum class TPunktArt : int { Trenner, Vorlage, Einstellungstabelle, Vereinsnotiz, NeueVereinsnotiz, Zubehoer };

struct TLaufzeitPunkt {
  TPunktArt Art = TPunktArt::Trenner;
  QString Titel;
  QString Hinweis;
  int Tag = -1;  // template index, settings table 1.., note index, accessory 1..
  const TBenutzer* Autor = nullptr;  // note items: whose picture to draw
};

// "&Tabellen": nothing without a database; else a separator, the master data
// templates, and (setting 400 > 0) a separator and the settings tables.
std::vector<TLaufzeitPunkt> Tabellenpunkte(const TOLA* datenbank);
// "Aufgaben": the club notes, a separator when there is one, and the item
// for a new club note.
std::vector<TLaufzeitPunkt> Aufgabenpunkte(const TOLA* datenbank);
// Item text of a note: title + " (" + author + ")".
QString NotizTitel(const TOLA& datenbank, int index, const TBenutzer** autor = nullptr);
// "&Zubehör": shown when setting 205 is 1; one item per accessory 1..setting 300.
bool ZubehoerAnzeigen();
std::vector<TLaufzeitPunkt> Zubehoerpunkte();

// ---- caption, colour and enabled states ----------------------------------------------

// RGB of the window while the database is checked out by this user.
inline constexpr int kFarbeAusgespeichert[3] = {208, 223, 240};

QString Fenstertitel(const TOLA* datenbank);

struct TMenueZustand {
  bool ArchivSichtbar = false;
  bool ArchivAktiv = false;
  bool Formulare = false;
  bool Herunterladen = false;
  bool Ausspeichern = false;
  bool Einspeichern = false;
};
TMenueZustand MenueZustand(const TOLA* datenbank);

// ---- flows -----------------------------------------------------------------------

// "Vorläufige Rechendaten übernehmen...": guard, warning, take-over,
// refresh, information. True when the dates were taken over.
bool VorlaeufigeDatenUebernehmen(IHauptfenster& fenster);

// "&Selektierte Mitglieder löschen...": the exit dialog over the selected
// members is passed in; it returns the number removed (0 none, -1 cancelled).
// True when members were removed.
bool SelektierteMitgliederLoeschen(IHauptfenster& fenster, const std::function<int()>& austrittsdialog);

// The "&Selektion" commands that need no window.
// "Selektion &zurücksetzen": warning without a selection, else the question.
void SelektionZuruecksetzen(IHauptfenster& fenster);
// "S&tatus": how many members are selected.
void SelektionStatus(const TOLA& datenbank);
// "&Speichern...": false (and the information) when nothing is selected.
bool SelektionSpeichernMoeglich(const TOLA& datenbank);
// "L&aden...": the message after TOLA::LadeSelektion returned 'ergebnis'.
void SelektionGeladenMelden(const TOLA& datenbank, int ergebnis);

// "Textdatei &exportieren...": a chosen name that is the open database's
// file (GleicheDatei, U_Hauptfensterablauf.h) gives the error and false.
bool ExportdateiErlaubt(const TOLA& datenbank, const QString& name);

// A master data template item: an archive table needs the archive right
// (message without it). Sets the template's reference date.
bool VorlageZugriff(const TOLA& datenbank, TTabVorlage& vorlage);

// The comparison's report: the closing information and the members of the
// three groups.
QString VergleichsBericht(const TOLA::TVergleich& vergleich);
