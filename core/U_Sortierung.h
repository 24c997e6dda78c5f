#pragma once
// Comparing members by a sort-key list: column ids of the column catalogue,
// compared key by key; a negative id sorts that key descending. The member
// list is sorted with TOLA::Sortiere, table rows with SortiereMitglieder;
// both use the same comparison on keys computed once per member.
//
// Texts compare by a fixed German collation (case-sensitive), never by the
// locale of the machine, so every computer sorts a file the same way.
//
// The twenty sort fields the dialogs offer, the fixed lists of the main
// window's sort menu and the logic of the extended sort dialog live here too.

#include <QString>

#include <array>
#include <functional>
#include <vector>

class TMitglied;

// -1, 0 or 1: the first key that differs decides; ids that are no sort key
// compare equal. datum is the reference date of ages and years (0: the
// Stichtag of a's database, today without one).
int Vergleiche(const TMitglied& a, const TMitglied& b, const std::vector<int>& schluessel, qint32 datum);

// True for a column id that compares members (its absolute value).
bool IstSortierbar(int spalte);

// The stable order of the members by the keys, as positions into the list
// (at most the first 256 keys count). datum as in Vergleiche.
std::vector<size_t> Sortierreihenfolge(const std::vector<const TMitglied*>& mitglieder,
                                       const std::vector<int>& schluessel, qint32 datum);
// Sorts a list of members (table rows) stably; null entries go to the end.
void SortiereMitglieder(std::vector<TMitglied*>& mitglieder, const std::vector<int>& schluessel, qint32 datum);

// ---- sort fields --------------------------------------------------------------------

inline constexpr int SortfeldAnzahl = 20;
// "Mitgliedsnummer", ...; "Keine Sortierung" outside 0..19.
QString SortfeldName(int index);
// The row label of the extended sort dialog; empty outside 0..19.
QString SortfeldBeschriftung(int index);
// The column id of a field; 0 outside 0..19.
int SortfeldSpalte(int index);
// The field whose column id is |id|; -1 when there is none.
int SpalteSortfeld(int id);

// ---- the sort menu and the extended sort dialog ---------------------------------------

// The fixed key list of a sort-menu tag (10, 11, 12, 20, 21, 22, 30, 31, 32,
// 40, 41); empty for any other tag.
std::vector<int> FesteSortierung(int tag);

// State of the extended sort dialog: per priority column the chosen field
// (-1: none chosen) and the "Absteigend" box.
struct TSortAuswahl {
  std::array<int, 3> Feld{0, 0, 0};
  std::array<bool, 3> Absteigend{false, false, false};
  bool operator==(const TSortAuswahl&) const = default;
};
// The dialog's start state for a key list: column k shows key k when there
// is one (no field when it is no sort field), else its start state.
TSortAuswahl SortAuswahlAus(const std::vector<int>& schluessel);
// Exactly three keys from the dialog (0 for a column without a field).
std::vector<int> SchluesselAus(const TSortAuswahl& auswahl);

// The window that shows the dialog: edits the state and returns true for
// "&Sortieren", false when closed otherwise. The window layer sets it.
using TSortDialog = std::function<bool(TSortAuswahl&)>;
void SetzeSortDialog(TSortDialog dialog);

// The extended sort dialog over a key list: true and three new keys after
// "&Sortieren"; false and the list unchanged otherwise (also without a
// dialog window).
bool WaehleSortierung(std::vector<int>& schluessel);
// The main window's sort-key routine: the fixed list of a tag, the
// extended dialog for any other tag.
bool SortierSchluessel(int tag, std::vector<int>& schluessel);
