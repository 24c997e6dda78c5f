/*
 * Builds the honours update dialog: a reference-date field, a selection box and three buttons,
 * with the preview supplied from outside as a stored function. Aktualisieren passes the date text
 * and the box state to EhrungenAktualisieren and closes the dialog only on success. Vorschau first
 * checks and converts the date, then calls the stored preview. The preview function must be set
 * through SetzeEhrungsvorschau before a dialog is built, or that dialog's preview button stays
 * disabled.
 */
#include "lists/F_Ehrungen.h"

#include "core/U_OLA.h"
#include "lists/F_Eingabefelder.h"
#include "lists/U_MassenaenderungEhrungen.h"
#include "base/F_Allgemein.h"
#include "base/F_Knopfzeile.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Function-local static: created on first use and shared by every dialog. It stays empty until
// SetzeEhrungsvorschau is called.
TEhrungsvorschau& Vorschaufunktion() {
  static TEhrungsvorschau vorschau;
  return vorschau;
}
}  // namespace

void SetzeEhrungsvorschau(TEhrungsvorschau vorschau) { Vorschaufunktion() = std::move(vorschau); }

TfrmOLAEhrungenAkt::TfrmOLAEhrungenAkt(TOLA& datenbank, QWidget* eltern) : QDialog(eltern), FDatenbank(datenbank) {
  setWindowTitle(QStringLiteral("Ehrungen aktualisieren"));
  txtBezDat = new QLineEdit(EhrungenBezugsdatumVorgabe());
  txtBezDat->setMaxLength(10);
  // A comma typed in the date becomes a full stop while typing; the field holds at most ten
  // characters.
  KommaAlsPunkt(txtBezDat);
  auto* info = new QLabel(QStringLiteral(
      "Info: Bis Juni schlägt OLA den 31. Dezember des aktuellen Jahres vor, ab Juli den des nächsten Jahres."));
  info->setWordWrap(true);
  auto* berechnung = new QGroupBox(QStringLiteral("Berechnung"));
  auto* form = new QFormLayout(berechnung);
  form->addRow(QStringLiteral("&Bezugsdatum:"), txtBezDat);
  form->addRow(info);

  kntrSel = new QCheckBox(QStringLiteral("&Selektion berücksichtigen"));
  // When EhrungenSelektionMoeglich denies it, the box is disabled, yet its checked state still
  // comes from EhrungenSelektionVorgabe and is passed on as it stands.
  kntrSel->setEnabled(EhrungenSelektionMoeglich(datenbank));
  kntrSel->setChecked(EhrungenSelektionVorgabe(datenbank));

  befVorschau = new QPushButton(QStringLiteral("Vorschau..."));
  befVorschau->setDefault(true);
  // Checked only once, at construction, so a preview set later does not enable the button of a
  // dialog that is already open.
  befVorschau->setEnabled(static_cast<bool>(Vorschaufunktion()));
  befAktualisieren = new QPushButton(QStringLiteral("Aktualisieren"));
  befAbbrechen = new QPushButton(QStringLiteral("Abbrechen"));
  connect(befVorschau, &QPushButton::clicked, this, &TfrmOLAEhrungenAkt::Vorschau);
  connect(befAktualisieren, &QPushButton::clicked, this, [this] {
    // A false result keeps the dialog open with the entered date.
    if (EhrungenAktualisieren(FDatenbank, txtBezDat->text(), kntrSel->isChecked())) accept();
  });
  connect(befAbbrechen, &QPushButton::clicked, this, &QDialog::reject);

  auto* knoepfe = Knopfzeile({befVorschau, befAktualisieren, befAbbrechen});
  auto* gesamt = new QVBoxLayout(this);
  gesamt->addWidget(berechnung);
  gesamt->addWidget(kntrSel);
  gesamt->addLayout(knoepfe);
}

void TfrmOLAEhrungenAkt::Vorschau() {
  qint32 datum = 0;
  // An invalid date stops the preview here.
  if (!PruefeEhrungsdatum(txtBezDat->text(), datum)) return;
  // Checked again because the stored function may have been replaced or cleared after the button
  // was enabled.
  if (Vorschaufunktion()) Vorschaufunktion()(FDatenbank, datum, kntrSel->isChecked(), this);
}

bool EhrungenAktualisierenFenster(TOLA& datenbank, QWidget* eltern) {
  TfrmOLAEhrungenAkt fenster(datenbank, eltern);
  BeimMauszeiger(fenster);
  return fenster.exec() == QDialog::Accepted;
}
