/*
 * Builds the clean-up dialog: six check boxes, each tied to one field of the choice record FWahl
 * through a pointer-to-member, and an OK button that passes FDatenbank and FWahl to
 * BereinigeMitFrage. A click goes through SetzeBereinigung and then Anzeigen. Anzeigen copies the
 * whole record back into all six boxes, so the boxes show whatever SetzeBereinigung left in FWahl,
 * not just the state that was clicked.
 */
#include "lists/F_Bereinigen.h"

#include "lists/U_MassenaenderungBereinigung.h"
#include "base/F_Allgemein.h"
#include "base/F_Knopfzeile.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
using TB = TOLA::TBereinigung;
}

TfrmOLABereinigen::TfrmOLABereinigen(TOLA& datenbank, QWidget* eltern)
    : QDialog(eltern), FDatenbank(datenbank), FWahl(BereinigungVorgabe()) {
  setWindowTitle(QStringLiteral("Datenbank bereinigen"));
  auto* aktion = new QGroupBox(QStringLiteral("Aktion"));
  auto* liste = new QVBoxLayout(aktion);
  // Creates one box, adds it to the group's column and connects its click. The pointer-to-member
  // feld tells SetzeBereinigung which field of FWahl the box stands for, so this one lambda serves
  // all six boxes.
  const auto kasten = [this, liste](const QString& text, bool TB::*feld) {
    auto* k = new QCheckBox(text);
    liste->addWidget(k);
    // clicked is emitted only for user actions, not for setChecked, so the refresh in Anzeigen
    // does not re-enter this handler.
    connect(k, &QCheckBox::clicked, this, [this, feld](bool an) {
      SetzeBereinigung(FWahl, feld, an);
      Anzeigen();
    });
    return k;
  };
  kntrLeerzeichen = kasten(QStringLiteral("Leerzeichen vor und nach Textfeldern entfernen"), &TB::Leerzeichen);
  kntrInhaberKomma = kasten(QStringLiteral("Bei Kontoinhaber Namen mit Komma trennen"), &TB::InhaberKomma);
  kntrInhaberOhneKomma = kasten(QStringLiteral("Bei Kontoinhaber erstes Komma entfernen"), &TB::InhaberOhneKomma);
  kntrAbteilungKapital = kasten(QStringLiteral("Bei Abteilung erster Buchstabe in Großschrift"), &TB::AbteilungKapital);
  kntrAbteilungGross = kasten(QStringLiteral("Bei Abteilung alle Zeichen in Großschrift"), &TB::AbteilungGross);
  kntrEinfacheLeerzeichen =
      kasten(QStringLiteral("Max. 1 aufeinanderfolgende Leerzeichen in Textfeldern"), &TB::EinfacheLeerzeichen);
  // Must follow the six kasten calls, because Anzeigen dereferences every box pointer; it puts the
  // defaults from BereinigungVorgabe into the boxes.
  Anzeigen();

  befOK = new QPushButton(QStringLiteral("OK"));
  befOK->setDefault(true);
  befOK->setToolTip(QStringLiteral("Datensatz speichern"));
  befAbbrechen = new QPushButton(QStringLiteral("Abbrechen"));
  connect(befOK, &QPushButton::clicked, this, [this] {
    // A false result keeps the dialog open with the current choices unchanged.
    if (BereinigeMitFrage(FDatenbank, FWahl)) accept();
  });
  connect(befAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
  auto* knoepfe = Knopfzeile({befOK, befAbbrechen});
  auto* gesamt = new QVBoxLayout(this);
  gesamt->addWidget(aktion);
  gesamt->addLayout(knoepfe);
}

// Mirrors all six fields of FWahl into the boxes. setChecked emits no clicked, so this cannot loop
// back through SetzeBereinigung.
void TfrmOLABereinigen::Anzeigen() {
  kntrLeerzeichen->setChecked(FWahl.Leerzeichen);
  kntrInhaberKomma->setChecked(FWahl.InhaberKomma);
  kntrInhaberOhneKomma->setChecked(FWahl.InhaberOhneKomma);
  kntrAbteilungKapital->setChecked(FWahl.AbteilungKapital);
  kntrAbteilungGross->setChecked(FWahl.AbteilungGross);
  kntrEinfacheLeerzeichen->setChecked(FWahl.EinfacheLeerzeichen);
}

// Runs the dialog modally, placed near the mouse pointer. True only when OK was accepted, which
// needs BereinigeMitFrage to have returned true.
bool DatenbankBereinigen(TOLA& datenbank, QWidget* eltern) {
  TfrmOLABereinigen fenster(datenbank, eltern);
  BeimMauszeiger(fenster);
  return fenster.exec() == QDialog::Accepted;
}
