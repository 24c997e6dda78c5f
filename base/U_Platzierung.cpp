/*
 * Clamps a requested window position so that the window stays on the desktop and sits clear of the
 * bottom band, and splits a list line into column spans from a list of widths. All of it is
 * integer arithmetic on Qt geometry values.
 */
#include "base/U_Platzierung.h"

#include <algorithm>

QPoint PlatziertePosition(QPoint gewuenscht, QSize fenster, const QRect& desktop, int bildschirmhoehe) {
  const int desktopRechts = desktop.left() + desktop.width();
  const int desktopUnten = desktop.top() + desktop.height();
  int x = std::max(gewuenscht.x(), desktop.left());
  int y = std::max(gewuenscht.y(), desktop.top());
  // Because the right-edge clamp comes after the left one, a window wider than the desktop ends up
  // left of desktop.left().
  x = std::min(x, desktopRechts - fenster.width());
  // Example: desktop top 0 and height 1000, screen height 1000, window height 200 gives y at most
  // 1000 - 200 - 50 = 750.
  y = std::min(y, desktopUnten - fenster.height() - bildschirmhoehe / 20);
  return {x, y};
}

QPoint PositionBeimMauszeiger(QPoint zeiger, QSize fenster) {
  // Example: a 300×200 window at pointer (500,400) gets (440,360).
  return {zeiger.x() - fenster.width() / 5, zeiger.y() - fenster.height() / 5};
}

std::vector<TSpalte> SpaltenAufteilen(const QRect& zeile, const QList<int>& breiten, bool mitKontrollkaestchen) {
  std::vector<TSpalte> spalten;
  const int zeilenRechts = zeile.left() + zeile.width();
  int kante = zeile.left();
  for (qsizetype j = 0; j < breiten.size(); ++j) {
    TSpalte spalte;
    spalte.Links = kante;
    // The last column's width only decides its visibility, not where it ends.
    if (j + 1 == breiten.size())
      spalte.Rechts = zeilenRechts;
    else if (j == 0 && mitKontrollkaestchen)
      spalte.Rechts = breiten[0];
    else
      spalte.Rechts = kante + breiten[j];
    // Example: with a check box and breiten {10, 0}, column 1 runs from 10 to the line end but
    // stays hidden because its width is 0.
    spalte.Sichtbar = breiten[j] >= 1 && spalte.Rechts > spalte.Links;
    spalten.push_back(spalte);
    kante = spalte.Rechts;
  }
  return spalten;
}
