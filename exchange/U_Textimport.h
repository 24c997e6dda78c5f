#pragma once
// Text import: a delimited text file becomes a grid of cells, every grid
// column is given a member field, and each data row becomes one new member
// of the member list or of the archive.
//
// The engine holds what the import window shows; the window only draws the
// grid, lets the user edit cells and choose fields, and calls Importiere.

#include <QString>
#include <QStringList>

#include <vector>

class TOLA;
class TMitglied;

// ---- reading the file ----------------------------------------------------------

// Lines of a text file. Windows-1252 is the rule; a file with a UTF-8
// byte-order mark, or one whose bytes are valid UTF-8 and contain multi-byte
// sequences, is read as UTF-8; a file with a UTF-16 byte-order mark (either
// byte order) as UTF-16. A file that mixes UTF-8 lines with Windows-1252
// lines is refused, naming a line of each. Line ends are CR LF, LF or CR;
// the end of the last line adds no empty line.
struct TTextzeilen {
  bool Ok = false;
  bool Utf8 = false;      // the file was recognised as UTF-8
  bool Utf16 = false;     // the file was recognised as UTF-16
  QStringList Zeilen;
  QString Meldung;        // why the file was refused
};
// Reads the bytes; a Unicode text with characters outside Windows-1252 is
// refused, naming the first such line and its characters.
TTextzeilen ZerlegeText(const QByteArray& bytes);
// Reads the file; the platform's file error when it cannot be read.
TTextzeilen LeseTextdatei(const QString& name);

// ---- fields ----------------------------------------------------------------------

// The codes a grid column can be given (0 = ignored).
enum TImportfeld : int {
  ifFrei = 0,
  ifNummer = 10,
  ifNachname = 20, ifVorname = 21, ifTitel = 22, ifZusatz = 23, ifGeschlecht = 24, ifGeburtsdatum = 25,
  ifStrasse = 30, ifPLZ = 31, ifWohnort = 32, ifLand = 33, ifFestnetz = 34, ifMobil = 35, ifEMail = 36,
  ifLink = 37,
  ifEintritt = 40, ifEhrenmitglied = 41, ifAbteilungen = 42, ifAustritt = 43, ifAustrittsgrund = 44,
  ifAnrechnungsjahre = 45, ifEhrung = 46,
  ifBeitragsschluessel = 50, ifGezahltBis = 51, ifZahlart = 52,
  ifIBAN = 60, ifBankleitzahl = 61, ifKontonummer = 62, ifKontoinhaber = 63, ifMandatsreferenz = 64,
  ifMandatsdatum = 65, ifEmpfaengerkonto = 66, ifBIC = 67,
  ifZahler = 70,
  ifGruppen = 80,
  ifErsteller = 90, ifErstelldatum = 91, ifBearbeiter = 92, ifBearbeitungsdatum = 93,
};

// One entry of the field menu: the code, the menu text, the submenu it
// belongs to (empty for the top level) and the header text of the column.
struct TImportfeldInfo {
  int Code;
  QString Menuetext;
  QString Untermenue;
  QString Kopf;
};
// Every field in menu order.
const std::vector<TImportfeldInfo>& Importfelder();
// The header text of a code; "???" for an unknown one.
QString ImportfeldKopf(int code);

// Stores one cell into the member by the rules of the field. The member may
// belong to no database (trial pass): then payer and users are only checked.
// An empty account cell creates no account, and an empty mandate date is no
// date, so that the member export reads back as it was written.
// Throws EKonvertierungsfehler on a cell that cannot be read.
void SetzeFeld(int code, const QString& zelle, TMitglied& mitglied);

// Splits one line at the separator. A field that starts with a double quote
// is read up to the closing quote ("" inside stands for one quote), so the
// lines the member export writes come back unchanged.
QStringList ZerlegeZeile(const QString& zeile, const QString& trenner);

// ---- the engine --------------------------------------------------------------------

enum class TImportziel { Keins, Mitgliederliste, Archiv };

class TTextimport {
 public:
  // The file's lines, the header count and the separator found.
  QStringList Zeilen;
  int Kopfzeilen = 1;  // 0..100
  QString Trenner;

  // The grid: one entry per data row (rows 1.. of the window), each with
  // Spalten cells; Zuordnung holds the field code of each column.
  std::vector<QStringList> Tabelle;
  std::vector<int> Zuordnung;
  int Spalten = 0;
  bool TabelleSichtbar = false;

  // Reads the file into Zeilen and builds the grid; false (message shown)
  // when the file cannot be read.
  bool LadeDatei(const QString& name);
  // Builds the grid from Zeilen and the header count and clears every field
  // choice; false (information shown) when there are no data lines or no
  // separator.
  bool LadeTabelle();
  void SetzeKopfzeilen(int anzahl);

  // Gives column k (1..Spalten) a field.
  void SetzeZuordnung(int spalte, int code);
  QString Kopf(int spalte) const;

  // The import button. Asks before importing unless 'ohneFrage'; true when
  // members were added (the database is then marked as changed). A member
  // list that holds only the untouched member 001 of a new file gets the
  // imported members in its place (asked unless 'ohneFrage').
  bool Importiere(TOLA& datenbank, TImportziel ziel, bool ohneFrage = false);

 private:
  int NummernSpalte() const;
  // ohneVorhandene: the members of the target list are about to go (the
  // placeholder of a new file), their numbers are free.
  bool Probelauf(const TOLA& datenbank, TImportziel ziel, int nummernSpalte, bool ohneVorhandene,
                 std::vector<quint16>& nummern) const;
};
