#include "payments/F_Schrittdialog.h"

#include "base/F_Knopfzeile.h"
#include "base/U_Interaktion.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

TfrmSchrittdialog::TfrmSchrittdialog(const QString& titel, QString abschluss, QWidget* eltern)
    : QDialog(eltern), FAbschluss(std::move(abschluss)) {
  setWindowTitle(titel);
  lblSchritt = new QLabel(this);
  QFont fett = lblSchritt->font();
  fett.setBold(true);
  lblSchritt->setFont(fett);
  pagSeiten = new QStackedWidget(this);
  befZurueck = new QPushButton(QStringLiteral("Zurück"), this);
  befWeiter = new QPushButton(QStringLiteral("Weiter"), this);
  befWeiter->setDefault(true);
  befAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
  auto* haupt = new QVBoxLayout(this);
  haupt->addWidget(lblSchritt);
  haupt->addWidget(pagSeiten, 1);
  haupt->addLayout(Knopfzeile({befZurueck, befWeiter, befAbbrechen}));
  connect(befZurueck, &QPushButton::clicked, this, [this] { Blaettern(-1); });
  connect(befWeiter, &QPushButton::clicked, this, [this] { Blaettern(+1); });
  connect(befAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
}

int TfrmSchrittdialog::Seite() const { return pagSeiten->currentIndex(); }
int TfrmSchrittdialog::Seitenanzahl() const { return pagSeiten->count(); }

void TfrmSchrittdialog::NeueSeite(const QString& schritt, QWidget* seite, std::function<QString()> pruefung) {
  FSchritte.push_back(schritt);
  FPruefungen.push_back(std::move(pruefung));
  pagSeiten->addWidget(seite);
  SeiteAnzeigen();
}

void TfrmSchrittdialog::Blaettern(int richtung) {
  const int seite = Seite();
  if (seite < 0) return;
  if (richtung > 0) {
    if (const auto& pruefung = FPruefungen[static_cast<size_t>(seite)]; pruefung) {
      if (const QString fehler = pruefung(); !fehler.isEmpty()) {
        Meldung(fehler, mtFehler, kOK, 1);
        return;
      }
    }
    if (seite + 1 >= Seitenanzahl()) {
      if (Abschliessen()) accept();
      return;
    }
  }
  pagSeiten->setCurrentIndex(std::clamp(seite + richtung, 0, Seitenanzahl() - 1));
  SeiteAnzeigen();
}

void TfrmSchrittdialog::SeiteAnzeigen() {
  const int seite = Seite();
  lblSchritt->setText(FSchritte[static_cast<size_t>(seite)]);
  befZurueck->setEnabled(seite > 0);
  befWeiter->setText(seite + 1 == Seitenanzahl() ? FAbschluss : QStringLiteral("Weiter"));
}

QWidget* TfrmSchrittdialog::Spalte(QWidget* eltern, std::initializer_list<QWidget*> inhalt) {
  auto* seite = new QWidget(eltern);
  auto* lage = new QVBoxLayout(seite);
  for (QWidget* w : inhalt) lage->addWidget(w);
  lage->addStretch();
  return seite;
}
