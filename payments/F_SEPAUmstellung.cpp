#include "payments/F_SEPAUmstellung.h"

#include "payments/U_Bank.h"
#include "payments/U_SEPAUmstellung.h"
#include "base/F_Allgemein.h"
#include "core/U_AktDatenbank.h"
#include "base/U_Datum.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace {

QLabel* Text(const QString& text, QWidget* eltern) {
  auto* l = new QLabel(text, eltern);
  l->setWordWrap(true);
  return l;
}

}  // namespace

TfrmOLASepaUmst::TfrmOLASepaUmst(TOLA& datenbank, TBank& bank, QWidget* eltern)
    : QDialog(eltern), FDatenbank(datenbank), FBank(bank) {
  setWindowTitle(QStringLiteral("Umstellung der Datenbank auf SEPA"));

  auto* fraAktion = new QGroupBox(QStringLiteral("Aktion durchführen"), this);
  befIBAN = new QPushButton(QStringLiteral("IBAN berechnen"), fraAktion);
  txtMandDat = new QLineEdit(DatumText(Heute()), fraAktion);
  txtMandDat->setMaxLength(10);
  befMandate = new QPushButton(QStringLiteral("Mandate generieren"), fraAktion);
  auto* datum = new QFormLayout;
  datum->addRow(QStringLiteral("Datum des Mandats:"), txtMandDat);
  auto* aktion = new QVBoxLayout(fraAktion);
  aktion->addWidget(Text(
      QStringLiteral("Aus vorhandenen Bankleitzahlen und Kontonummern die IBAN berechnen, falls sie fehlt:"), fraAktion));
  aktion->addWidget(befIBAN, 0, Qt::AlignLeft);
  aktion->addSpacing(8);
  aktion->addWidget(Text(QStringLiteral("Aus Mitgliedsnummer, Vorname und Geburtsdatum Mandatsrefererenznummer "
                                        "generieren sowie folgendes Datum für diese Mandate eintragen:"),
                         fraAktion));
  aktion->addLayout(datum);
  aktion->addWidget(befMandate, 0, Qt::AlignLeft);

  auto* fraBestaetigung = new QGroupBox(QStringLiteral("Bestätigung:"), this);
  CheckBox1 = new QCheckBox(fraBestaetigung);
  CheckBox2 = new QCheckBox(fraBestaetigung);
  auto* bestaetigung = new QVBoxLayout(fraBestaetigung);
  auto zeile = [&](QCheckBox* kaestchen, const QString& text) {
    auto* lage = new QHBoxLayout;
    lage->addWidget(kaestchen, 0, Qt::AlignTop);
    QLabel* l = Text(text, fraBestaetigung);
    l->setBuddy(kaestchen);
    lage->addWidget(l, 1);
    bestaetigung->addLayout(lage);
  };
  zeile(CheckBox1, QStringLiteral("Die IBAN-Berechnung erfolgt nur bei Bankleitzahlen, die nach der BLZ-Datei der "
                                  "deutschen Bundesbank die IBAN-Regel 0 Revision 0 verwenden. Alle anderen IBAN müssen "
                                  "manuell bestimmt werden. Für falsch berechnete IBAN wird keinerlei Haftung "
                                  "übernommen."));
  zeile(CheckBox2, QStringLiteral("Die Umrechnung von Kontonummern und Bankleitzahlen auf die IBAN kann nicht mehr "
                                  "rückgängig gemacht werden."));

  befSchliessen = new QPushButton(QStringLiteral("Schließen"), this);
  auto* haupt = new QVBoxLayout(this);
  haupt->addWidget(fraAktion);
  haupt->addWidget(fraBestaetigung);
  haupt->addWidget(befSchliessen, 0, Qt::AlignRight);
  resize(520, 420);

  befIBAN->setEnabled(false);
  befMandate->setEnabled(false);
  connect(CheckBox2, &QCheckBox::toggled, this, &TfrmOLASepaUmst::Freischalten);
  connect(befIBAN, &QPushButton::clicked, this, &TfrmOLASepaUmst::IBANBerechnen);
  connect(befMandate, &QPushButton::clicked, this, &TfrmOLASepaUmst::MandateGenerieren);
  connect(befSchliessen, &QPushButton::clicked, this, &QDialog::reject);
}

// Only ticking or unticking the second confirmation re-decides; the first
// alone changes nothing.
void TfrmOLASepaUmst::Freischalten() {
  const bool frei = CheckBox1->isChecked() && CheckBox2->isChecked();
  befIBAN->setEnabled(frei);
  befMandate->setEnabled(frei);
}

void TfrmOLASepaUmst::IBANBerechnen() {
  TOLASEPAMitglieder mitglieder(FDatenbank);
  ::IBANBerechnen(FBank, mitglieder);
}

void TfrmOLASepaUmst::MandateGenerieren() {
  const QString text = txtMandDat->text();
  const QDate datum = IstDatum(text) ? DatumNachTag(TextZuDatum(text)) : QDate();
  TOLASEPAMitglieder mitglieder(FDatenbank);
  ::MandateGenerieren(mitglieder, datum);
}

void ZeigeSepaUmstellung(QWidget* eltern, TOLA& datenbank) {
  std::unique_ptr<TBank> eigene;
  TBank* bank = AktBankverzeichnis();
  if (!bank) {
    eigene = std::make_unique<TBank>();
    bank = eigene.get();
  }
  TfrmOLASepaUmst fenster(datenbank, *bank, eltern);
  BeimMauszeiger(fenster);
  fenster.exec();
}
