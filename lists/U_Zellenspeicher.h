#pragma once
// The cell texts of a table in one block: every cell of a row after the
// other in a single text, with the end of each cell noted. A table of the
// whole club (hundreds of thousands of cells) then costs little more than
// its characters instead of a separate text object per cell. Cells changed
// later are kept beside the block; columns are moved by a mapping from
// display position to stored position, so no text is copied.

#include <QString>
#include <QStringList>
#include <QStringView>

#include <unordered_map>
#include <vector>

class TZellenspeicher {
 public:
  // Drops every row and sets the number of columns.
  void Leere(int spalten);
  // Room for that many rows of about that many characters each.
  void Reserviere(int zeilen, int zeichenProZeile);

  // Appends one cell to the row being built; a row is complete after
  // Spalten() cells.
  void FuegeAn(QStringView text);
  // Appends a whole row: missing cells are empty, extra ones are dropped.
  void HaengeZeileAn(const QStringList& zellen);

  int Spalten() const { return FSpalten; }
  int Zeilen() const { return FSpalten > 0 ? static_cast<int>(FEnde.size() / FSpalten) : 0; }

  // The text of a cell; spalte is the display position, zeile 0-based.
  // Valid until the next change of the store.
  QStringView Zelle(int spalte, int zeile) const;
  // Replaces the text of a cell (outside the grid nothing).
  void Setze(int spalte, int zeile, const QString& text);
  // Moves the column at display position von to nach.
  void VerschiebeSpalte(int von, int nach);

 private:
  qsizetype Index(int spalte, int zeile) const {
    return static_cast<qsizetype>(zeile) * FSpalten + FFolge[spalte];
  }

  int FSpalten = 0;
  QString FText;
  std::vector<quint32> FEnde;       // end of each cell in FText, row after row
  std::vector<int> FFolge;          // display position -> stored column
  std::unordered_map<qsizetype, QString> FGeaendert;  // cells set after filling
};
