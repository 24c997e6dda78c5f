#include "payments/F_SEPADialoge.h"

#include "base/F_Allgemein.h"
#include "config/F_SchlAuswahl.h"
#include "core/U_OLA.h"
#include "core/U_Stammdaten.h"
#include "base/U_Zeichensatz.h"
#include "payments/U_SEPA.h"
#include "payments/U_SEPAFormular.h"
#include "payments/U_SEPAListe.h"
#include "base/U_Datum.h"
#include "base/U_Einstellungen.h"
#include "base/U_Interaktion.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

QLineEdit* NurLesen(QWidget* eltern) {
  auto* feld = new QLineEdit(eltern);
  feld->setReadOnly(true);
  return feld;
}

QDialogButtonBox* OKAbbrechen(QDialog* dialog, QPushButton*& ok) {
  auto* knoepfe = new QDialogButtonBox(dialog);
  ok = knoepfe->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  knoepfe->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
  QObject::connect(knoepfe, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return knoepfe;
}

}  // namespace

// ---- Buchungsstammdaten ----------------------------------------------------------

TfrmSEPAStammdat::TfrmSEPAStammdat(TSepa& sepa, TOLA& datenbank, QWidget* eltern)
    : QDialog(eltern), FSepa(sepa), FDatenbank(datenbank) {
  setWindowTitle(QStringLiteral("Buchungsstammdaten"));
  auto* form = new QFormLayout;
  txtDatei = new QLineEdit(this);
  txtDatei->setMaxLength(54);
  txtDatum = new QLineEdit(this);
  txtDatum->setInputMask(QStringLiteral("99.99.9999;_"));
  txtEKS = new QLineEdit(this);
  txtEKS->setMaxLength(5);
  befKonto = new QPushButton(QString::fromUtf8("Konto wählen..."), this);
  auto* schluessel = new QHBoxLayout;
  schluessel->addWidget(txtEKS);
  schluessel->addWidget(befKonto);
  schluessel->addStretch();
  optEinmalig = new QRadioButton(QStringLiteral("Einmalige Lastschriften"), this);
  optWiederkehrend = new QRadioButton(QStringLiteral("Wiederkehrende Lastschriften"), this);
  auto* sequenz = new QVBoxLayout;
  sequenz->addWidget(optEinmalig);
  sequenz->addWidget(optWiederkehrend);
  form->addRow(QStringLiteral("Dateibeschreibung:"), txtDatei);
  FeldbreiteZeichen(*txtDatei, 40);
  FeldbreiteZeichen(*txtDatum, 12);
  FeldbreiteZeichen(*txtEKS, 7);
  form->addRow(QStringLiteral("Abbuchungsdatum:"), txtDatum);
  form->addRow(QString::fromUtf8("Verknüpfter Kontoschlüssel:"), schluessel);
  form->addRow(QStringLiteral("SEPA-Sequenz:"), sequenz);

  fraKonto = new QGroupBox(QStringLiteral("Bankverbindung / SEPA-Angaben"), this);
  auto* konto = new QFormLayout(fraKonto);
  txtBankname = NurLesen(fraKonto);
  txtIBAN = NurLesen(fraKonto);
  txtGlaeubiger = NurLesen(fraKonto);
  txtInhaber = NurLesen(fraKonto);
  konto->addRow(QStringLiteral("Geldinstitut"), txtBankname);
  konto->addRow(QStringLiteral("IBAN"), txtIBAN);
  konto->addRow(QString::fromUtf8("Gläubiger-ID:"), txtGlaeubiger);
  konto->addRow(QString::fromUtf8("Gläubiger-Name:"), txtInhaber);
  FeldbreiteZeichen(*txtBankname, 40);
  FeldbreiteZeichen(*txtIBAN, 42);
  FeldbreiteZeichen(*txtGlaeubiger, 35);

  auto* haupt = new QVBoxLayout(this);
  haupt->addLayout(form);
  haupt->addWidget(fraKonto);
  haupt->addWidget(OKAbbrechen(this, befOK));

  const TSepaStammsatz stamm = sepa.LiesStammsatz();
  txtDatei->setText(stamm.Beschreibung);
  txtDatum->setText(DatumText(static_cast<int>(std::floor(stamm.Abbuchungsdatum))));
  txtEKS->setText(stamm.Kontoschluessel);
  (stamm.Wiederkehrend() ? optWiederkehrend : optEinmalig)->setChecked(true);
  KontoAnzeigen();

  connect(txtEKS, &QLineEdit::textEdited, this, [this](const QString& text) {
    const int pos = txtEKS->cursorPosition();
    txtEKS->setText(Cp1252::Gross(text));
    txtEKS->setCursorPosition(pos);
    KontoAnzeigen();
  });
  connect(befKonto, &QPushButton::clicked, this, [this] {
    QString schluessel = txtEKS->text();
    if (ZeigeSchlAuswahl(this, FDatenbank, schluessel, saVereinskonto)) {
      txtEKS->setText(schluessel.left(5));
      KontoAnzeigen();
    }
  });
  connect(befOK, &QPushButton::clicked, this, [this] { Uebernehmen(); });
}

void TfrmSEPAStammdat::KontoAnzeigen() {
  const TVereinskonto* konto = FDatenbank.Stammdaten.Vereinskonto(txtEKS->text().remove(u' '));
  fraKonto->setTitle(konto ? QString::fromUtf8("Verknüpfung: ") + konto->Bezeichnung
                           : QStringLiteral("Bankverbindung / SEPA-Angaben"));
  txtBankname->setText(konto ? konto->Bankname : QString());
  txtIBAN->setText(konto ? IBANInGruppen(konto->IBAN) : QString());
  txtGlaeubiger->setText(konto ? konto->Glaeubigerident : QString());
  txtInhaber->setText(konto ? konto->Kontoinhaber : QString());
}

void TfrmSEPAStammdat::Uebernehmen() {
  if (!IstDatum(txtDatum->text())) {
    Meldung(QString::fromUtf8("Bitte geben Sie ein gültiges Abbuchungsdatum ein!"), mtFehler, kOK, 1);
    return;
  }
  TSepaStammsatz stamm = FSepa.LiesStammsatz();
  stamm.Beschreibung = txtDatei->text().trimmed();
  stamm.Abbuchungsdatum = TextZuDatum(txtDatum->text());
  stamm.Sequenz = optEinmalig->isChecked() ? 0 : 2;
  stamm.Kontoschluessel = txtEKS->text().remove(u' ');
  FSepa.SchreibeStammsatz(stamm);
  accept();
}

// ---- DTA-Datei erstellen -------------------------------------------------------------

TfrmSEPADatum::TfrmSEPADatum(int vorschlag, QWidget* eltern) : QDialog(eltern) {
  setWindowTitle(QStringLiteral("DTA-Datei erstellen"));
  const int heute = Heute();
  dtpDatum = new TDatumsfeld(this);
  dtpDatum->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  dtpDatum->setCalendarPopup(true);
  dtpDatum->setDateRange(DatumNachTag(heute + 1), DatumNachTag(heute + 14));
  dtpDatum->setDate(DatumNachTag(StartAbbuchungsdatum(vorschlag, heute)));
  auto* haupt = new QVBoxLayout(this);
  haupt->addWidget(new QLabel(QStringLiteral("Abbuchungsdatum:"), this));
  haupt->addWidget(dtpDatum);
  haupt->addWidget(OKAbbrechen(this, befOK));
  connect(befOK, &QPushButton::clicked, this, [this] { Pruefen(); });
}

void TfrmSEPADatum::Pruefen() {
  const int datum = TagNachDatum(dtpDatum->date());
  if (const QString fehler = PruefeAbbuchungsdatum(datum, Heute()); !fehler.isEmpty()) {
    Meldung(fehler, mtFehler, kOK, 1);
    return;
  }
  FDatum = datum;
  accept();
}

int FrageAbbuchungsdatum(int vorschlag, QWidget* eltern) {
  TfrmSEPADatum dialog(vorschlag, eltern);
  return dialog.exec() == QDialog::Accepted ? dialog.Datum() : 0;
}

// ---- Zahlung suchen ---------------------------------------------------------------

TfrmSEPASuchen::TfrmSEPASuchen(TSuche suche, QWidget* eltern)
    : QDialog(eltern, Qt::Tool | Qt::WindowStaysOnTopHint), FSuche(std::move(suche)) {
  setWindowTitle(QStringLiteral("Zahlung suchen"));
  setModal(false);
  txtSuchen = new QLineEdit(this);
  befSuchen = new QPushButton(QStringLiteral("Suchen"), this);
  befSuchen->setDefault(true);
  befSchliessen = new QPushButton(QString::fromUtf8("Schließen"), this);
  chkAuto = new QCheckBox(QStringLiteral("&Automatisch suchen"), this);
  chkAuto->setChecked(EinstellungLesen(202) == QStringLiteral("1"));
  auto* knoepfe = new QHBoxLayout;
  knoepfe->addWidget(chkAuto);
  knoepfe->addStretch();
  knoepfe->addWidget(befSuchen);
  knoepfe->addWidget(befSchliessen);
  auto* haupt = new QVBoxLayout(this);
  haupt->addWidget(txtSuchen);
  haupt->addLayout(knoepfe);
  connect(befSuchen, &QPushButton::clicked, this, [this] { Suchen(); });
  connect(befSchliessen, &QPushButton::clicked, this, &QDialog::hide);
  connect(txtSuchen, &QLineEdit::textEdited, this, [this] { TextGeaendert(); });
}

void TfrmSEPASuchen::Suchen() {
  if (FSuche(txtSuchen->text(), TSuchart::Weiter)) return;
  Meldung(QStringLiteral("Keinen weiteren Datensatz gefunden."), mtInformation, kOK, 1);
  txtSuchen->selectAll();
}

void TfrmSEPASuchen::TextGeaendert() {
  if (chkAuto->isChecked())
    FSuche(txtSuchen->text(), TSuchart::VonAnfang);
  else
    FSuche(txtSuchen->text(), TSuchart::ErsteZeigen);
}

void TfrmSEPASuchen::showEvent(QShowEvent* ereignis) {
  const int x = EinstellungLesenZahl(217), y = EinstellungLesenZahl(218);
  if (x > 0 || y > 0) move(x, y);
  QDialog::showEvent(ereignis);
}

void TfrmSEPASuchen::hideEvent(QHideEvent* ereignis) {
  EinstellungSchreibenZahl(217, pos().x());
  EinstellungSchreibenZahl(218, pos().y());
  QDialog::hideEvent(ereignis);
}
