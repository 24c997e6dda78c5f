#include "base/F_Knopfzeile.h"

#include <QHBoxLayout>
#include <QPushButton>

QHBoxLayout* Knopfzeile(const QList<QPushButton*>& knoepfe) {
  auto* zeile = new QHBoxLayout;
  zeile->addStretch();
  for (QPushButton* knopf : knoepfe) zeile->addWidget(knopf);
  return zeile;
}
