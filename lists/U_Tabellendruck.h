#pragma once
// The printout of a table as page descriptions: columns laid out on the
// paper width (cut, shrunk or scaled), a page header on every page with the
// table header repeated below it, rows shaded alternately and grouped in
// blocks, and the program's footer on the last page when it fits.
// Fonts never shrink below a readable size: a table too wide for that is
// printed in column groups, one group after the other, and every cell is
// shortened to its column so neighbours never run into each other.

#include "lists/U_Seite.h"
#include "lists/U_Tabelle.h"

#include <functional>

// The smallest font size (points) a table is printed in.
constexpr int kMindestSchriftgrad = 7;

struct TTabellendruck {
  int Von = 1;   // first and last data row printed (1-based)
  int Bis = 0;
  quint8 Optionen = toEigeneSchriften | toVerkleinern;  // template print bits
  int BildschirmPpi = 96;  // screen pixels per inch of the column widths
  bool Schattierung = false;       // setting 236
  quint32 Schattierfarbe = 12632256;  // setting 237
  int BlockEintraege = 0;          // setting 230: rows per block
  double Zeilenabstand = 1.0;      // setting 239 ÷ 100
  QString Fusszeile;               // "OLA32 " + version
};

// Shading, blocks, line spacing and footer from the settings; the rows are
// the whole table and the print bits those of its template.
TTabellendruck TabellendruckAusEinstellungen(const TTabelle& tabelle);

// The printable width in screen pixels.
int Druckbreite(const TSeitenmasse& masse, int bildschirmPpi);

// The x position (from the left margin) and width of every column on paper;
// columns beyond the printable width get width 0 or less.
std::vector<std::pair<int, int>> DruckSpalten(const std::vector<int>& bildschirmBreiten, const TSeitenmasse& masse,
                                              quint8 optionen, int bildschirmPpi);

// Columns printed side by side on one page: their display positions and,
// for each, x (from the left margin) and width on paper.
struct TSpaltengruppe {
  std::vector<int> Spalten;
  std::vector<std::pair<int, int>> Lage;
};

// Splits columns of the given paper widths into groups that fit the
// printable width, in display order. The first `fuehrende` columns (number
// and name) lead every group, so each page still shows whose row it is; as
// many of them as take at most two fifths of the width. A column wider than
// the page is cut.
std::vector<TSpaltengruppe> Spaltengruppen(const std::vector<int>& papierBreiten, int breite, int fuehrende);

// True when the columns (screen widths) are wider than the printable width
// of the upright page: the table is then better printed landscape.
bool BrauchtQuerformat(const std::vector<int>& bildschirmBreiten, const TSeitenmasse& hochformat, int bildschirmPpi);

// The pages of the printout. fortschritt (when given) gets the share done
// after each row and returns false to stop early (the rows so far stay).
std::vector<TDruckseite> DruckeTabelle(const TTabelle& tabelle, const TSeitenmasse& masse, const TDruckmesser& messer,
                                       const TTabellendruck& druck,
                                       const std::function<bool(double)>& fortschritt = {});
