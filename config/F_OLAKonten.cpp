#include "config/F_OLAKonten.h"

#include "config/F_Stammdatenhilfe.h"
#include "base/F_Allgemein.h"
#include "core/U_AktDatenbank.h"
#include "payments/U_Bank.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using Stammdatenhilfe::Eingabe;

TfrmOLAKonten::TfrmOLAKonten(TKontoformular& formular, QWidget* eltern) : QDialog(eltern), Formular(formular) {
  setObjectName(QStringLiteral("frmOLAKonten"));
  txtSchl = Stammdatenhilfe::Schluesselfeld(QStringLiteral("txtSchl"), this);
  txtBez = Eingabe(QStringLiteral("txtBez"), 50, this);
  txtInhaber = Eingabe(QStringLiteral("txtInhaber"), 70, this);
  txtBLZ = Eingabe(QStringLiteral("txtBLZ"), 10, this);
  txtBLZ->setFixedWidth(100);
  txtKNR = Eingabe(QStringLiteral("txtKNR"), 13, this);
  txtIBAN = Eingabe(QStringLiteral("txtIBAN"), 42, this);
  txtGlaeubiger = Eingabe(QStringLiteral("txtGlaeubiger"), 35, this);
  txtBank = Eingabe(QStringLiteral("txtBank"), 70, this);
  for (QLineEdit* feld : {txtInhaber, txtIBAN, txtBank}) feld->installEventFilter(this);

  auto* kopf = new QFormLayout;
  kopf->addRow(QStringLiteral("&Schlüssel:"), txtSchl);
  kopf->addRow(QStringLiteral("&Bezeichnung:"), txtBez);

  auto* bank = new QGroupBox(QStringLiteral("Bankverbindung / SEPA-Angaben"), this);
  auto* form = new QFormLayout(bank);
  form->addRow(QStringLiteral("Gläubiger-Name:"), txtInhaber);
  auto* blzKonto = new QHBoxLayout;
  blzKonto->addWidget(txtBLZ);
  blzKonto->addWidget(txtKNR, 1);
  form->addRow(QStringLiteral("&BLZ / Kto.-Nr.:"), blzKonto);
  // A label of a row of several fields leads to the first of them.
  if (auto* label = qobject_cast<QLabel*>(form->labelForField(blzKonto))) label->setBuddy(txtBLZ);
  form->addRow(QStringLiteral("&IBAN:"), txtIBAN);
  form->addRow(QStringLiteral("Gläubiger-ID:"), txtGlaeubiger);
  form->addRow(QStringLiteral("&Geldinstitut"), txtBank);
  FeldbreiteZeichen(*txtBank, 40);
  FeldbreiteZeichen(*txtIBAN, 42);
  FeldbreiteZeichen(*txtGlaeubiger, 35);

  auto* knoepfe = new QDialogButtonBox(this);
  befOK = knoepfe->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  befOK->setObjectName(QStringLiteral("befOK"));
  befAbbrechen = knoepfe->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
  befAbbrechen->setObjectName(QStringLiteral("befAbbrechen"));
  connect(knoepfe, &QDialogButtonBox::accepted, this, &TfrmOLAKonten::accept);
  connect(knoepfe, &QDialogButtonBox::rejected, this, &TfrmOLAKonten::reject);

  auto* spalte = new QVBoxLayout(this);
  spalte->addLayout(kopf);
  spalte->addWidget(bank);
  spalte->addWidget(knoepfe);
  resize(480, sizeHint().height());
  Laden();
}

void TfrmOLAKonten::Laden() {
  const TKontowerte& w = Formular.Werte;
  setWindowTitle(Formular.Titel());
  befOK->setText(Formular.Bestaetigung());
  txtSchl->setText(w.Schluessel);
  txtBez->setText(w.Bezeichnung);
  txtInhaber->setText(w.Kontoinhaber);
  txtBLZ->setText(w.Bankleitzahl);
  txtKNR->setText(w.Kontonummer);
  txtIBAN->setText(w.IBAN);
  txtGlaeubiger->setText(w.Glaeubigerident);
  txtBank->setText(w.Bankname);
}

void TfrmOLAKonten::LeseWerte() {
  TKontowerte& w = Formular.Werte;
  w.Schluessel = txtSchl->text();
  w.Bezeichnung = txtBez->text();
  w.Kontoinhaber = txtInhaber->text();
  w.Bankleitzahl = txtBLZ->text();
  w.Kontonummer = txtKNR->text();
  w.IBAN = txtIBAN->text();
  w.Glaeubigerident = txtGlaeubiger->text();
  w.Bankname = txtBank->text();
}

void TfrmOLAKonten::accept() {
  LeseWerte();
  if (Formular.Speichern()) QDialog::accept();
}

void TfrmOLAKonten::Betreten(QObject* feld) {
  LeseWerte();
  bool geaendert = false;
  if (feld == txtIBAN) geaendert = Formular.IBANVorschlagen();
  else if (feld == txtInhaber) geaendert = Formular.InhaberVorschlagen();
  else if (feld == txtBank) geaendert = Formular.BanknameVorschlagen();
  if (geaendert) Laden();
}

bool TfrmOLAKonten::eventFilter(QObject* objekt, QEvent* ereignis) {
  if (ereignis->type() == QEvent::FocusIn) Betreten(objekt);
  return QDialog::eventFilter(objekt, ereignis);
}

void TfrmOLAKonten::showEvent(QShowEvent* ereignis) {
  QDialog::showEvent(ereignis);
  txtSchl->setFocus();
}

bool BearbeiteVereinskonto(QWidget* eltern, TOLA& datenbank, TVereinskonto& konto) {
  TKontoformular formular(datenbank, konto, AktBankverzeichnis());
  TfrmOLAKonten fenster(formular, eltern);
  BeimMauszeiger(fenster);
  return fenster.exec() == QDialog::Accepted;
}
