#pragma once
// The column catalogue of member tables and the row filter of a table
// template.
//
// A table template (TTabVorlage) names its columns by id. This unit knows,
// for every id, the long name (column chooser), the short name (column
// header) and the text of a member's cell; BaueZeilen picks the members a
// template lists.
//
// Typical use by a table:
//   const TZellenUmfeld umfeld = ZellenUmfeld(db, vorlage.Rechendatum, vorlage.Bezugsdatum);
//   const TTabellenZeilen zeilen = BaueZeilen(db, vorlage);
//   const std::vector<TMitglied*> mitglieder = LoeseZeilenAuf(db, zeilen);  // null: gone
//   for (int s : vorlage.Spalten) kopf << Spaltenname(s, true);
//   ... Zellentext(*mitglieder[i], s, i + 1, umfeld) ...

#include "core/U_Mitglied.h"

#include <QString>

#include <vector>

class TBank;
class TOLA;
class TTabVorlage;

// ---- the catalogue ----------------------------------------------------------------

// One entry of the catalogue.
struct TSpalteninfo {
  int Id = 0;
  QString Lang;   // name in the column chooser
  QString Kurz;   // column header
  bool Ueberschrift = false;  // group heading of the chooser, no cell text
  bool Beitragsdaten = false;  // needs the right to see contribution data
};

// Every catalogue entry in chooser order (headings included).
const std::vector<TSpalteninfo>& Spaltenkatalog();
// The entry of an id; null for an unknown id.
const TSpalteninfo* Spalteninfo(int id);
// The long name (kurz = false) or the header (kurz = true); "?" when unknown.
QString Spaltenname(int id, bool kurz);
// Headings (0, 20, 40, ... 160) have no cell text.
bool IstSpaltenueberschrift(int id);
// Contribution, account and payer columns and unknown ids need the right
// to see contribution data.
bool BrauchtBeitragsrecht(int id);

// ---- cell texts -----------------------------------------------------------------

// What every cell of one table shares; built once per table.
struct TZellenUmfeld {
  qint32 Rechendatum = 0;  // computed contributions (column 84)
  qint32 Bezugsdatum = 0;  // ages, years, jubilees; never 0 after ZellenUmfeld
  bool BeitragSichtbar = true;
  TBank* Bank = nullptr;   // bank names (column 104); null: empty cells
};

// The surroundings for a database: the logged-in user's right to see
// contribution data, the program's bank directory, and the dates (a
// Bezugsdatum of 0 becomes the club's Stichtag, or today without one).
TZellenUmfeld ZellenUmfeld(const TOLA* datenbank, qint32 rechendatum, qint32 bezugsdatum);

// The text of a member's cell. lfdNr is the 1-based row number.
QString Zellentext(const TMitglied& mitglied, int id, int lfdNr, const TZellenUmfeld& umfeld);
// The same with the surroundings of the member's database.
QString Zellentext(const TMitglied& mitglied, int id, int lfdNr, qint32 rechendatum, qint32 bezugsdatum);

// ---- row filter ---------------------------------------------------------------------

// Bits of TTabVorlage::Optionen2.
namespace Zeilenfilter {
inline constexpr quint8 OhneSelektierte = 0x01;
inline constexpr quint8 OhneNichtSelektierte = 0x02;
inline constexpr quint8 OhneAusgetretene = 0x04;
inline constexpr quint8 NurAusgetretene = 0x08;
inline constexpr quint8 NurEhrenmitglieder = 0x10;
inline constexpr quint8 NurFaelligeEhrung = 0x20;
inline constexpr quint8 NurAltersjubilaeum = 0x40;
inline constexpr quint8 Archivtabelle = 0x80;
}  // namespace Zeilenfilter

// A row's reference to its member: number and birth date, like
// TVerweisMitgl, but a plain value (tables hold tens of thousands).
struct TZeilenVerweis {
  quint16 Mitgliedsnummer = 0;
  qint32 Geburtsdatum = 0;
};

// The rows of a table: references to members of the member list, or of the
// archive for an archive table, in list order.
struct TTabellenZeilen {
  bool Archiv = false;
  std::vector<TZeilenVerweis> Verweise;
};

// True when the template's conditions take a member of the member list.
bool ZeileGehoertZurTabelle(const TMitglied& mitglied, const TTabVorlage& vorlage);
// The members the template lists. An archive table is empty for a user
// without the archive right.
TTabellenZeilen BaueZeilen(const TOLA& datenbank, const TTabVorlage& vorlage);
TZeilenVerweis VerweisAuf(const TMitglied& mitglied);
// The member of every row, in row order; null for a member that has gone
// (removed, archived, renumbered) since the rows were built.
std::vector<TMitglied*> LoeseZeilenAuf(const TOLA& datenbank, const TTabellenZeilen& zeilen);
