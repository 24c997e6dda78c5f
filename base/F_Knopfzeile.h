#pragma once
// The row of buttons at the foot (or side) of a dialog: the buttons side by
// side at the right end, after a stretch.

#include <QList>

class QHBoxLayout;
class QPushButton;

QHBoxLayout* Knopfzeile(const QList<QPushButton*>& knoepfe);
