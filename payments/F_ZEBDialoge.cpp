/*
 * Builds the three modal dialogs of the batch window, each working on a TZEB held by reference.
 * The master-record dialog fills its fields from the batch's master record through the
 * TZEBStammFormular form. On OK it checks the account, validates the form and writes the merged
 * record back. The totals dialog only shows texts formatted from the batch's Summiere result. The
 * remittance dialog starts from TZweckAenderung::Vorgabe(); on OK it checks the amount, asks for
 * confirmation and hands the change to SetzeVerwendungszwecke. A failed check leaves a dialog
 * open, because accept() is only reached after every check has passed.
 */
#include "payments/F_ZEBDialoge.h"

#include "config/F_SchlAuswahl.h"
#include "core/U_OLA.h"
#include "core/U_Stammdaten.h"
#include "payments/U_ZEB.h"
#include "payments/U_ZEBFormular.h"
#include "core/U_AktDatenbank.h"
#include "payments/U_Bank.h"
#include "base/U_Allgemein.h"
#include "base/U_Interaktion.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// An error message with a single OK button. The input dialogs use it so that a failed check
// reports the problem and then returns without closing.
void Fehler(const QString& text) { Meldung(text, mtFehler, kOK, 1); }

// setMaxLength limits typing to laenge characters and also cuts any text set later with setText. A
// stored value longer than the limit is therefore shortened when it is shown.
QLineEdit* Feld(QWidget* eltern, int laenge, const QString& hinweis = QString()) {
  auto* feld = new QLineEdit(eltern);
  feld->setMaxLength(laenge);
  feld->setToolTip(hinweis);
  return feld;
}

// A read-only, right-aligned field, used for the computed totals.
QLineEdit* Anzeige(QWidget* eltern) {
  auto* feld = new QLineEdit(eltern);
  feld->setReadOnly(true);
  feld->setAlignment(Qt::AlignRight);
  return feld;
}

// Only rejected is connected here. Each caller connects OK's clicked signal to its own check,
// which calls accept() itself. The button box's accepted signal is left unconnected, so OK alone
// never closes the dialog.
QDialogButtonBox* OKAbbrechen(QDialog* dialog, QPushButton*& ok) {
  auto* knoepfe = new QDialogButtonBox(dialog);
  ok = knoepfe->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  ok->setDefault(true);
  knoepfe->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
  QObject::connect(knoepfe, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return knoepfe;
}

}  // namespace

// ---- Buchungsstammdaten ----------------------------------------------------------

TfrmZEBStammdat::TfrmZEBStammdat(TZEB& zeb, TOLA* datenbank, QWidget* eltern)
    : QDialog(eltern), FZeb(zeb), FDatenbank(datenbank) {
  setWindowTitle(QStringLiteral("Buchungsstammdaten"));
  txtRNr = Feld(this, 10, QStringLiteral("Beliebige Referenznummer, maximal 10 Stellen"));
  txtBank = Feld(this, ZebDatei::FeldLaenge, QStringLiteral("Name des Instituts, das die Buchungen ausführt"));
  txtName = Feld(this, ZebDatei::FeldLaenge, QStringLiteral("Name des Auftraggebers"));
  txtDatei = Feld(this, ZEBFormular::BeschreibungLaenge, QStringLiteral("Interne Beschreibung der Buchungsliste"));
  txtBLZ = Feld(this, ZEBFormular::BLZLaenge, QStringLiteral("Bankleitzahl des Vereinskontos"));
  txtKNR = Feld(this, ZEBFormular::KontoLaenge, QStringLiteral("Nummer des Vereinskontos"));
  befKonto = new QPushButton(QStringLiteral("Konto wählen..."), this);
  befKonto->setToolTip(QStringLiteral("Daten von einem Vereinskonto übernehmen"));
  // Without a database there are no club accounts to pick from. KontoWaehlen also returns at once
  // when FDatenbank is null.
  befKonto->setEnabled(FDatenbank != nullptr);

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("&Referenznummer:"), txtRNr);
  form->addRow(QStringLiteral("&Empfänger:"), txtBank);
  auto* verein = new QLabel(QStringLiteral("&Vereinsbezeichnung:"), this);
  verein->setToolTip(QStringLiteral("DTA-Bezeichnung des Auftraggebers"));
  verein->setBuddy(txtName);
  form->addRow(verein, txtName);
  form->addRow(QStringLiteral("&Dateibeschreibung:"), txtDatei);
  auto* konto = new QHBoxLayout;
  konto->addWidget(txtBLZ);
  konto->addWidget(txtKNR, 1);
  konto->addWidget(befKonto);
  form->addRow(QStringLiteral("&BLZ / Kontonummer:"), konto);

  auto* haupt = new QVBoxLayout(this);
  haupt->addLayout(form);
  haupt->addWidget(OKAbbrechen(this, befOK));

  // The fields are filled after the layout is built. Each value is cut to its field's maximum
  // length by the limits set above.
  const TZEBStammFormular f = ZEBStammFormularAus(zeb.LiesStammsatz());
  txtRNr->setText(f.Referenznummer);
  txtBank->setText(f.Bankname);
  txtName->setText(f.Vereinsbezeichnung);
  txtDatei->setText(f.Beschreibung);
  txtBLZ->setText(f.Bankleitzahl);
  txtKNR->setText(f.Kontonummer);
  // The width is fixed at 520 pixels; the height comes from the layout's size hint.
  resize(520, sizeHint().height());

  connect(befKonto, &QPushButton::clicked, this, [this] { KontoWaehlen(); });
  connect(befOK, &QPushButton::clicked, this, [this] { Uebernehmen(); });
}

void TfrmZEBStammdat::KontoWaehlen() {
  if (!FDatenbank) return;
  QString schluessel;
  // Cancelling the key selection, or a key with no matching club account, returns without changing
  // any field.
  if (!ZeigeSchlAuswahl(this, *FDatenbank, schluessel, saVereinskonto)) return;
  const TVereinskonto* konto = FDatenbank->Stammdaten.Vereinskonto(schluessel);
  if (!konto) return;
  txtBLZ->setText(BLZText(konto->Bankleitzahl));
  txtKNR->setText(KontoText(konto->Kontonummer));
  // The bank name and club name are cut to ZebDatei::FeldLaenge, the same limit those two fields
  // have.
  txtBank->setText(konto->Bankname.left(ZebDatei::FeldLaenge));
  txtName->setText(FDatenbank->Stammdaten.Vereinsbezeichnung.left(ZebDatei::FeldLaenge));
}

void TfrmZEBStammdat::Uebernehmen() {
  TZEBStammFormular f;
  f.Referenznummer = txtRNr->text();
  f.Bankname = txtBank->text();
  f.Vereinsbezeichnung = txtName->text();
  f.Beschreibung = txtDatei->text();
  f.Bankleitzahl = txtBLZ->text();
  f.Kontonummer = txtKNR->text();
  // Spaces are removed from the bank code and account number before the account check. When
  // FrageZEBKonto returns false, the dialog stays open and keeps what was typed.
  if (!FrageZEBKonto(AktBankverzeichnis(), OhneLeerzeichen(f.Bankleitzahl), OhneLeerzeichen(f.Kontonummer), false))
    return;
  // PruefeZEBStammdaten returns an empty text when the form is valid; otherwise it returns the
  // message shown to the user.
  if (const QString fehler = PruefeZEBStammdaten(f); !fehler.isEmpty()) {
    Fehler(fehler);
    return;
  }
  // The merge starts from the stored record, not an empty one. Whatever UebernimmZEBStammdaten
  // leaves untouched keeps its stored value when the record is written back.
  TZEBStammsatz stamm = FZeb.LiesStammsatz();
  UebernimmZEBStammdaten(f, stamm);
  FZeb.SchreibeStammsatz(stamm);
  accept();
}

// ---- Zahlungen summieren -----------------------------------------------------------

TfrmZEBSummieren::TfrmZEBSummieren(const TZEB& zeb, QWidget* eltern) : QDialog(eltern) {
  setWindowTitle(QStringLiteral("Zahlungen summieren"));
  txtAnzahl = Anzeige(this);
  txtBetraege = Anzeige(this);
  txtKonten = Anzeige(this);
  txtBLZ = Anzeige(this);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Anzahl der Datensätze:"), txtAnzahl);
  form->addRow(QStringLiteral("Summe der Beträge in Euro:"), txtBetraege);
  form->addRow(QStringLiteral("Summe der Kontonummern:"), txtKonten);
  form->addRow(QStringLiteral("Summe der Bankleitzahlen:"), txtBLZ);
  auto* schliessen = new QPushButton(QStringLiteral("Schließen"), this);
  schliessen->setDefault(true);
  connect(schliessen, &QPushButton::clicked, this, &QDialog::accept);
  auto* haupt = new QVBoxLayout(this);
  haupt->addLayout(form);
  haupt->addWidget(schliessen, 0, Qt::AlignRight);

  // The totals are computed once, when the dialog is built, and are not refreshed while it is
  // open.
  const TZEBSummenTexte t = ZEBSummenTexte(zeb.Summiere());
  txtAnzahl->setText(t.Anzahl);
  txtBetraege->setText(t.Betraege);
  txtKonten->setText(t.Kontonummern);
  txtBLZ->setText(t.Bankleitzahlen);
}

// ---- Verwendungszweckfelder und Beträge setzen --------------------------------------

TfrmZEBZweck::TfrmZEBZweck(TZEB& zeb, QWidget* eltern) : QDialog(eltern), FZeb(zeb) {
  setWindowTitle(QStringLiteral("Verwendungszweckfelder und Beträge setzen"));
  // The default texts of all fields, the amount and the append flag come from
  // TZweckAenderung::Vorgabe.
  const TZweckAenderung vorgabe = TZweckAenderung::Vorgabe();
  // j counts from 1 for the numbered hints; the array index is j - 1.
  for (int j = 1; j <= ZebDatei::Zweckzeilen; ++j) {
    const QString hinweis = QStringLiteral("%1. Verwendungszweck").arg(j);
    QLineEdit* feld = Feld(this, ZebDatei::FeldLaenge, hinweis + QStringLiteral(", maximal 27 Zeichen"));
    feld->setText(vorgabe.Felder[size_t(j - 1)]);
    txtV[size_t(j - 1)] = feld;
  }
  txtEUR = Feld(this, ZEBFormular::MassenBetragLaenge);
  txtEUR->setText(vorgabe.Betrag);
  kntrAnf = new QCheckBox(QStringLiteral("Verwendungszweckfelder 2 bis 14 an vorhandene Felder anfügen"), this);
  kntrAnf->setChecked(vorgabe.Anfuegen);

  auto* oben = new QFormLayout;
  oben->addRow(QStringLiteral("Verwendungszweck 1:"), txtV[0]);
  auto* gruppe = new QGroupBox(QStringLiteral("Verwendungszweck 2 bis 14"), this);
  auto* raster = new QGridLayout(gruppe);
  for (int j = 2; j <= ZebDatei::Zweckzeilen; ++j) raster->addWidget(txtV[size_t(j - 1)], (j - 2) / 2, (j - 2) % 2);
  auto* unten = new QFormLayout;
  unten->addRow(QStringLiteral("Buchungsbetrag in Euro:"), txtEUR);

  auto* haupt = new QVBoxLayout(this);
  haupt->addLayout(oben);
  haupt->addWidget(gruppe);
  haupt->addWidget(kntrAnf);
  haupt->addLayout(unten);
  haupt->addWidget(new QLabel(QStringLiteral("# = keine Änderung im entsprechenden Feld"), this));
  haupt->addWidget(new QLabel(
      QStringLiteral("%SEPA% = Platzhalter für Mandatreferenznummer, muß im letzten Verwendungszweck stehen"), this));
  haupt->addWidget(OKAbbrechen(this, befOK));
  connect(befOK, &QPushButton::clicked, this, [this] { Uebernehmen(); });
}

void TfrmZEBZweck::Uebernehmen() {
  TZweckAenderung aenderung;
  // The remittance fields are taken exactly as typed; only the amount is trimmed.
  for (int j = 0; j < ZebDatei::Zweckzeilen; ++j) aenderung.Felder[size_t(j)] = txtV[size_t(j)]->text();
  aenderung.Betrag = txtEUR->text().trimmed();
  aenderung.Anfuegen = kntrAnf->isChecked();
  float betrag = 0;
  // "#" means the amount stays unchanged, so it is not parsed. Any other text, empty text
  // included, must pass ZEBBetragLesen. The parsed betrag serves only this check.
  if (aenderung.Betrag != QStringLiteral("#") && !ZEBBetragLesen(aenderung.Betrag, betrag)) {
    Fehler(QStringLiteral("Bitte geben Sie einen gültigen Buchungsbetrag ein!"));
    return;
  }
  // The confirmation question comes only after the amount has been accepted. Any answer other than
  // Ja keeps the dialog open with its inputs.
  if (Meldung(QStringLiteral("Wollen Sie wirklich einige Verwendungszweckfelder festsetzen? "
                             "Dies kann nicht mehr rückgängig gemacht werden."),
              mtFrage, kJa | kNein, 1) != erJa)
    return;
  // The dialog closes only when SetzeVerwendungszwecke reports success; otherwise it stays open.
  if (SetzeVerwendungszwecke(FZeb, aenderung)) accept();
}
