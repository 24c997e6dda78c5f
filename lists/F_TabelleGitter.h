#pragma once
// The grid of the table window: a lazy model over the table (cells are
// computed again when they are painted, so edits of members show at once),
// the cell painter with marks, colours and grid lines, and the view with a
// fixed first column.

#include "lists/U_Tabelle.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QStyledItemDelegate>
#include <QTableView>

class TMitglied;

// Role of the status symbol of the first column (index of Zustandssymbol).
inline constexpr int SymbolRolle = Qt::UserRole + 1;

class TTabellenModell : public QAbstractTableModel {
 public:
  explicit TTabellenModell(TTabelle& tabelle, QObject* eltern = nullptr);

  int rowCount(const QModelIndex& eltern = {}) const override;
  int columnCount(const QModelIndex& eltern = {}) const override;
  QVariant data(const QModelIndex& index, int rolle) const override;
  QVariant headerData(int abschnitt, Qt::Orientation richtung, int rolle) const override;

  // After the table changed (filled, columns moved or hidden, fonts): the
  // cell surroundings and fonts are taken again and every view resets.
  void Neu();
  // The member of a data row (0-based); null in free mode, in an archive
  // table and for a member that has gone.
  TMitglied* MitgliedInZeile(int zeile) const;
  // The grid's first column is fixed: its cells are never filled yellow.
  bool ErsteSpalteFest = false;
  // Fonts of the grid; in free mode the caller sets them.
  QFont Zeilenschrift, Kopfschrift;
  QColor Zeilenfarbe, Kopffarbe;

 private:
  TTabelle& FTabelle;
  TZellenUmfeld FUmfeld;
};

// Paints data cells: text 2 pixels from the left edge, centred vertically;
// the status symbol 18 pixels left of the first column's right edge; the
// chosen grid lines.
class TTabellenDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* zeichner, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  bool Horizontal = true;
  bool Vertikal = true;
  bool Fest = false;  // cells of the fixed column: button face
};

// The grid: range selection, movable columns, the first column fixed on
// request, a click on the first column selects the row, the wheel moves one
// row, and the dotted green print margin when asked for.
class TTabellenGitter : public QTableView {
 public:
  explicit TTabellenGitter(QWidget* eltern = nullptr);
  void SetzeModell(TTabellenModell* modell);
  // After a reset of the model: widths, heights, fixed column.
  void Uebernimm(const TTabellenmasse& masse, bool ersteFest);
  QTableView* FesteSpalte() const { return FFest; }
  TTabellenDelegate* Zeichner() const { return FZeichner; }
  void SetzeGitterlinien(bool horizontal, bool vertikal);
  // x of the print margin in grid pixels; < 0 = not shown.
  void SetzeDruckrand(int x);
  // The block the selection spans (grid rows: header = 0).
  TTabellenBlock Auswahlblock() const;
  void WaehleZeile(int zeile);

 protected:
  void resizeEvent(QResizeEvent* ereignis) override;
  QModelIndex moveCursor(CursorAction aktion, Qt::KeyboardModifiers tasten) override;
  void scrollTo(const QModelIndex& index, ScrollHint hinweis = EnsureVisible) override;
  void paintEvent(QPaintEvent* ereignis) override;
  void wheelEvent(QWheelEvent* ereignis) override;
  void mousePressEvent(QMouseEvent* ereignis) override;
  bool eventFilter(QObject* objekt, QEvent* ereignis) override;

 private:
  void FestLage();
  QTableView* FFest;
  TTabellenDelegate* FZeichner;
  TTabellenDelegate* FFestZeichner;
  bool FMitFest = false;
  int FDruckrand = -1;
};
