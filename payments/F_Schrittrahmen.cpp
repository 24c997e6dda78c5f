#include "payments/F_Schrittrahmen.h"
#include "shell/F_Knopfzeile.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

TSchrittrahmen BaueSchrittrahmen(QDialog* dialog) {
  TSchrittrahmen r;
  r.Schritt = new QLabel(dialog);
  QFont fett = r.Schritt->font();
  fett.setBold(true);
  r.Schritt->setFont(fett);
  r.Seiten = new QStackedWidget(dialog);
  r.Zurueck = new QPushButton(QStringLiteral("Zurück"), dialog);
  r.Weiter = new QPushButton(QStringLiteral("Weiter"), dialog);
  r.Weiter->setDefault(true);
  r.Abbrechen = new QPushButton(QStringLiteral("Abbrechen"), dialog);
  auto* knoepfe = Knopfzeile({r.Zurueck, r.Weiter, r.Abbrechen});
  auto* haupt = new QVBoxLayout(dialog);
  haupt->addWidget(r.Schritt);
  haupt->addWidget(r.Seiten, 1);
  haupt->addLayout(knoepfe);
  return r;
}
