#pragma once
// Where windows go and how a list line is split into columns: the
// arithmetic only, so it can be checked without a screen.

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <vector>

// The top-left corner for a window of the given size wanted at `gewuenscht`:
// raised to the desktop's left and top, then lowered so that it ends at the
// desktop's right edge and one twentieth of the screen height above its
// bottom edge. `desktop` is the whole desktop, `bildschirmhoehe` the height
// of the main screen.
QPoint PlatziertePosition(QPoint gewuenscht, QSize fenster, const QRect& desktop, int bildschirmhoehe);

// Where a window goes when it opens beside the mouse pointer: a fifth of its
// width and height up and to the left of the pointer (before PlatziertePosition).
QPoint PositionBeimMauszeiger(QPoint zeiger, QSize fenster);

// One column of a list line: its horizontal span inside the line and whether
// it shows a field at all.
struct TSpalte {
  int Links = 0;
  int Rechts = 0;  // exclusive
  bool Sichtbar = false;
};

// Column j runs from the previous column's right edge to that edge + width j;
// the last column reaches the right edge of the line. With a check box in
// front (check-list boxes), column 0 ends at the absolute position width 0.
// A column with a width below 1 stays empty.
std::vector<TSpalte> SpaltenAufteilen(const QRect& zeile, const QList<int>& breiten, bool mitKontrollkaestchen);
