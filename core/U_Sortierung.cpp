/*
 * Sorts and compares members by key lists and maps the sort menu and dialog to such lists.
 * Vergleiche works out the values of one pair on each call. Sortierreihenfolge first computes
 * every key's values once per member (collator sort keys for texts, doubles for the rest) and then
 * stable-sorts positions over them. TOLA::Sortiere and SortiereMitglieder apply that order to the
 * member list or to table rows. The sort-field table turns dialog indexes into column ids, and the
 * dialog window is reached through a function object that the window layer registers.
 */
#include "core/U_Sortierung.h"

#include "core/U_Mitglied.h"
#include "core/U_OLA.h"
#include "base/U_Datum.h"
#include "base/U_Interaktion.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QLocale>
#include <QString>

#include <algorithm>
#include <cstdlib>
#include <numeric>

namespace {

// The limit applies to positions in the raw list before filtering, so in a list of 300 keys the
// last 44 never count, even when earlier ones are no sort keys.
constexpr size_t HoechstensSchluessel = 256;

// Texts compare case-sensitively by the German collation.
const QCollator& Sortierfolge() {
  // Built once, on first use. Numeric mode is off, so digits compare character by character: "10"
  // sorts before "9".
  static const QCollator folge = [] {
    QCollator c(QLocale(QLocale::German, QLocale::Germany));
    c.setCaseSensitivity(Qt::CaseSensitive);
    c.setNumericMode(false);
    return c;
  }();
  return folge;
}

// The text of a text key, null for other ids.
const QString* Textwert(const TMitglied& m, int spalte) {
  switch (spalte) {
    case 21: return &m.Nachname;
    case 22: return &m.Vorname;
    case 41: return &m.Strasse;
    case 42: return &m.Postleitzahl;
    case 43: return &m.Wohnort;
    case 46: return &m.Land;
    case 69: return &m.Abteilungen;
    default: return nullptr;
  }
}

bool IstTextspalte(int spalte) {
  switch (spalte) {
    case 21: case 22: case 41: case 42: case 43: case 46: case 69: return true;
    default: return false;
  }
}

// The value of a numeric key.
double Zahlwert(const TMitglied& m, int spalte, qint32 datum) {
  // Every numeric id that IstSortierbar accepts has a case here. The default of 0 makes any other
  // id compare equal.
  switch (spalte) {
    case 3: return m.Mitgliedsnummer;
    case 27: return m.Geschlecht ? 0 : 1;  // male before female
    case 28: return m.Geburtsdatum;
    case 29: return m.Alter(datum);
    case 30: return m.Altersjubilaeum(datum).Alter;
    case 31: return m.Altersjubilaeum(datum).Tag;
    case 32: return m.Geburtstagsindex();
    case 61: return m.Eintrittsdatum;
    case 65: return m.Mitgliedschaftsjahre(datum);
    case 67: return m.FaelligeEhrung(datum);
    case 70: return m.Austrittsdatum;
    case 162: return m.Ersteller.Zeit;
    case 164: return m.LetzteAenderung();
    default: return 0;
  }
}

// Unordered values such as NaN give 0, so they never decide a comparison.
int Vorzeichen(double a, double b) { return a < b ? -1 : (a > b ? 1 : 0); }
int Vorzeichen(int wert) { return wert < 0 ? -1 : (wert > 0 ? 1 : 0); }

// An explicit date wins. Otherwise the Stichtag of the member's database is used, and today when
// there is no database or its Stichtag is 0.
qint32 Bezugsdatum(const TMitglied& m, qint32 datum) {
  if (datum != 0) return datum;
  const TOLA* db = m.Datenbank();
  return db && db->Stammdaten.Stichtag != 0 ? db->Stammdaten.Stichtag : Heute();
}

// The keys that compare at all, at most 256.
std::vector<int> WirksameSchluessel(const std::vector<int>& schluessel) {
  // Keeps both the order and the sign of the surviving keys, so descending keys stay descending.
  std::vector<int> wirksam;
  for (size_t i = 0; i < schluessel.size() && i < HoechstensSchluessel; ++i)
    if (IstSortierbar(schluessel[i])) wirksam.push_back(schluessel[i]);
  return wirksam;
}

// The sort values of one key for every member of a list, computed once.
struct TSpaltenwerte {
  int Spalte = 0;
  bool Absteigend = false;
  std::vector<QCollatorSortKey> Texte;
  std::vector<double> Zahlen;

  // An empty text vector marks a numeric key. Descending keys simply negate the result.
  int Vergleiche(size_t a, size_t b) const {
    const int ergebnis = Texte.empty() ? Vorzeichen(Zahlen[a], Zahlen[b]) : Vorzeichen(Texte[a].compare(Texte[b]));
    return Absteigend ? -ergebnis : ergebnis;
  }
};

}  // namespace

bool IstSortierbar(int spalte) {
  // The absolute value lets descending ids pass. Id 0, which SchluesselAus emits for an empty
  // dialog column, is rejected.
  switch (std::abs(spalte)) {
    case 3: case 21: case 22: case 27: case 28: case 29: case 30: case 31: case 32: case 41: case 42: case 43:
    case 46: case 61: case 65: case 67: case 69: case 70: case 162: case 164:
      return true;
    default:
      return false;
  }
}

int Vergleiche(const TMitglied& a, const TMitglied& b, const std::vector<int>& schluessel, qint32 datum) {
  // The reference date comes from a alone, so a and b are always measured against the same day.
  const qint32 bezug = Bezugsdatum(a, datum);
  // Filtering and value lookup are repeated on every call, so sorting many members this way costs
  // more than Sortierreihenfolge.
  for (const int s : WirksameSchluessel(schluessel)) {
    const int spalte = std::abs(s);
    const QString* textA = Textwert(a, spalte);
    const int ergebnis = textA ? Vorzeichen(Sortierfolge().compare(*textA, *Textwert(b, spalte)))
                               : Vorzeichen(Zahlwert(a, spalte, bezug), Zahlwert(b, spalte, bezug));
    if (ergebnis != 0) return s < 0 ? -ergebnis : ergebnis;
  }
  return 0;
}

std::vector<size_t> Sortierreihenfolge(const std::vector<const TMitglied*>& mitglieder,
                                       const std::vector<int>& schluessel, qint32 datum) {
  // With no members or no effective key, the identity order 0, 1, 2, … is returned.
  std::vector<size_t> reihenfolge(mitglieder.size());
  std::iota(reihenfolge.begin(), reihenfolge.end(), size_t(0));
  const std::vector<int> wirksam = WirksameSchluessel(schluessel);
  if (mitglieder.empty() || wirksam.empty()) return reihenfolge;
  // The first member's database supplies the reference date for the whole list.
  const qint32 bezug = Bezugsdatum(*mitglieder.front(), datum);
  // Memory grows with members times effective keys, one value per member for each key.
  std::vector<TSpaltenwerte> werte(wirksam.size());
  for (size_t k = 0; k < wirksam.size(); ++k) {
    TSpaltenwerte& w = werte[k];
    w.Spalte = std::abs(wirksam[k]);
    w.Absteigend = wirksam[k] < 0;
    if (IstTextspalte(w.Spalte)) {
      w.Texte.reserve(mitglieder.size());
      for (const TMitglied* m : mitglieder) w.Texte.push_back(Sortierfolge().sortKey(*Textwert(*m, w.Spalte)));
    } else {
      w.Zahlen.reserve(mitglieder.size());
      for (const TMitglied* m : mitglieder) w.Zahlen.push_back(Zahlwert(*m, w.Spalte, bezug));
    }
  }
  // The comparator returns false when all keys are equal, which keeps the ordering strict.
  // stable_sort then keeps fully equal members in their original relative order.
  std::stable_sort(reihenfolge.begin(), reihenfolge.end(), [&werte](size_t a, size_t b) {
    for (const TSpaltenwerte& w : werte)
      if (const int ergebnis = w.Vergleiche(a, b)) return ergebnis < 0;
    return false;
  });
  return reihenfolge;
}

void SortiereMitglieder(std::vector<TMitglied*>& mitglieder, const std::vector<int>& schluessel, qint32 datum) {
  // Rows whose member has gone keep their order behind the others.
  const auto ende = std::stable_partition(mitglieder.begin(), mitglieder.end(), [](const TMitglied* m) { return m; });
  const std::vector<const TMitglied*> da(mitglieder.begin(), ende);
  const std::vector<size_t> reihenfolge = Sortierreihenfolge(da, schluessel, datum);
  // Only the first reihenfolge.size() slots are rewritten, so the null entries stay behind them.
  // The const_cast only undoes the conversion made for da.
  for (size_t i = 0; i < reihenfolge.size(); ++i) mitglieder[i] = const_cast<TMitglied*>(da[reihenfolge[i]]);
}

// ---- sort fields, sort menu and the extended sort dialog ----

namespace {

struct TSortfeld {
  const char* name;
  const char* beschriftung;
  int spalte;
};

// Dialog and menu indexes are positions in this array, so reordering it changes which field an
// index means. The entry count must stay equal to SortfeldAnzahl.
constexpr std::array<TSortfeld, SortfeldAnzahl> Sortfelder{{
    {"Mitgliedsnummer", "Mitgliedsnummer", 3},
    {"Geschlecht", "Geschlecht", 27},
    {"Nachname", "Nachname", 21},
    {"Vorname", "Vorname", 22},
    {"Straße", "Straße", 41},
    {"Postleitzahl", "Postleitzahl", 42},
    {"Wohnort", "Wohnort", 43},
    {"Land", "Land", 46},
    {"Geburtstag", "Geburtstag", 32},
    {"Geburtsdatum", "Geburtsdatum", 28},
    {"Alter bis Austritt", "Alter (bis zum Austritt)", 29},
    {"Altersjubiläum", "Altersjubiläum", 30},
    {"Altersjub.-Datum", "Altersjubiläumsdatum", 31},
    {"Eintrittsdatum", "Eintrittsdatum", 61},
    {"Mitgliedschaft bis Austritt", "Mitgliedschaft (bis zum Austritt)", 65},
    {"Ehrungsjubiläum", "Ehrungsjubiläum", 67},
    {"Austrittsdatum", "Austrittsdatum", 70},
    {"Abteilung", "Abteilung", 69},
    {"Erstelldatum", "Erstelldatum", 162},
    {"Änderungsdatum", "Änderungsdatum", 164},
}};

bool IstSortfeld(int index) { return index >= 0 && index < SortfeldAnzahl; }

// Holds an empty function until SetzeSortDialog is called.
TSortDialog& SortDialog() {
  static TSortDialog dialog;
  return dialog;
}

}  // namespace

QString SortfeldName(int index) {
  return IstSortfeld(index) ? QString::fromUtf8(Sortfelder[index].name) : QStringLiteral("Keine Sortierung");
}

QString SortfeldBeschriftung(int index) {
  return IstSortfeld(index) ? QString::fromUtf8(Sortfelder[index].beschriftung) : QString();
}

int SortfeldSpalte(int index) { return IstSortfeld(index) ? Sortfelder[index].spalte : 0; }

// Uses the absolute value, so -28 finds index 9 (Geburtsdatum). Id 0 and non-field ids give -1.
int SpalteSortfeld(int id) {
  for (int i = 0; i < SortfeldAnzahl; ++i)
    if (Sortfelder[i].spalte == std::abs(id)) return i;
  return -1;
}

// Example: tag 22 sorts by age, then by birth date descending, then by last and first name.
std::vector<int> FesteSortierung(int tag) {
  switch (tag) {
    case 10: return {21, 22, 3};
    case 11: return {22, 21, 3};
    case 12: return {46, 42, 43, 41};
    case 20: return {32, 21, 22};
    case 21: return {28, 21, 22};
    case 22: return {29, -28, 21, 22};
    case 30: return {61, 21, 22};
    case 31: return {65, -61, 21, 22};
    case 32: return {-70, 21, 22};
    case 40: return {3, 21, 22};
    case 41: return {164, 21, 22};
    default: return {};
  }
}

TSortAuswahl SortAuswahlAus(const std::vector<int>& schluessel) {
  TSortAuswahl auswahl;
  // Keys beyond the third are dropped. Dialog columns without a key keep Feld 0, which is the
  // first field in the table.
  for (size_t k = 0; k < auswahl.Feld.size() && k < schluessel.size(); ++k) {
    auswahl.Feld[k] = SpalteSortfeld(schluessel[k]);
    auswahl.Absteigend[k] = schluessel[k] < 0;
  }
  return auswahl;
}

std::vector<int> SchluesselAus(const TSortAuswahl& auswahl) {
  std::vector<int> schluessel;
  // Always pushes three entries. A column with Feld -1 gives 0, even when marked descending, and
  // later filtering ignores it.
  for (size_t k = 0; k < auswahl.Feld.size(); ++k) {
    const int spalte = SortfeldSpalte(auswahl.Feld[k]);
    schluessel.push_back(auswahl.Absteigend[k] ? -spalte : spalte);
  }
  return schluessel;
}

void SetzeSortDialog(TSortDialog dialog) { SortDialog() = std::move(dialog); }

bool WaehleSortierung(std::vector<int>& schluessel) {
  TSortAuswahl auswahl = SortAuswahlAus(schluessel);
  // Without a registered dialog, or when the dialog is cancelled, the caller's keys stay
  // untouched.
  if (!SortDialog() || !SortDialog()(auswahl)) return false;
  schluessel = SchluesselAus(auswahl);
  return true;
}

bool SortierSchluessel(int tag, std::vector<int>& schluessel) {
  std::vector<int> fest = FesteSortierung(tag);
  // Tag 0 and any other unknown tag open the dialog seeded with the current keys.
  if (fest.empty()) return WaehleSortierung(schluessel);
  schluessel = std::move(fest);
  return true;
}

void TOLA::Sortiere(const std::vector<int>& schluessel, qint32 datum, bool archiv) {
  auto& liste = archiv ? Archiv : Mitglieder;
  const size_t vorher = liste.size();
  // When nothing would sort, the list stays as it is, but the invalidation below still runs.
  if (!liste.empty() && !WirksameSchluessel(schluessel).empty()) {
    std::vector<const TMitglied*> zeiger;
    zeiger.reserve(liste.size());
    for (const auto& m : liste) zeiger.push_back(m.get());
    const std::vector<size_t> reihenfolge = Sortierreihenfolge(zeiger, schluessel, datum);
    std::vector<std::unique_ptr<TMitglied>> sortiert;
    sortiert.reserve(liste.size());
    // The order is a permutation of 0..n-1, so each pointer is moved exactly once and none is left
    // behind.
    for (const size_t i : reihenfolge) sortiert.push_back(std::move(liste[i]));
    liste = std::move(sortiert);
  }
  // Remembered positions and co-financed lists in list order are stale now.
  TMitglied::NeueGeneration();
  IndexVeraltet();
  ZaehleNeu();
  // The count can differ only if the moves above lost entries. Any difference is reported as
  // fatal.
  if (liste.size() != vorher)
    Meldung(archiv ? QStringLiteral("Fataler Programmfehler: Achtung, die Anzahl der Mitglieder im Archiv hat sich beim "
                                    "Sortieren geändert. Speichern Sie die Datei sicherheitshalber unter einem anderen "
                                    "Namen ab!")
                   : QStringLiteral("Fataler Programmfehler: Achtung, die Anzahl der Mitglieder hat sich beim Sortieren "
                                    "geändert. Speichern Sie die Datei sicherheitshalber unter einem anderen Namen ab!"),
            mtFehler);
}
