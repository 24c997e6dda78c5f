#include "config/F_OLABeitrKlass.h"

#include "config/F_Stammdatenhilfe.h"
#include "core/U_OLA.h"
#include "base/F_Allgemein.h"
#include "base/U_Interaktion.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Stammdatenformular;

TfrmOLABeitrKlass::TfrmOLABeitrKlass(TBeitragsklassenformular& formular, QWidget* eltern)
    : QDialog(eltern), Formular(formular) {
  setObjectName(QStringLiteral("frmOLABeitrKlass"));
  txtSchl = Stammdatenhilfe::Schluesselfeld(QStringLiteral("txtSchl"), this);
  txtBez = Stammdatenhilfe::Eingabe(QStringLiteral("txtBez"), 50, this);
  optAltersklassen = new QRadioButton(QStringLiteral("&Altersklassen"), this);
  optAltersklassen->setObjectName(QStringLiteral("optAltersklassen"));
  optFamilie = new QRadioButton(QStringLiteral("&Familienbeitrag"), this);
  optFamilie->setObjectName(QStringLiteral("optFamilie"));
  txtAnzahl = Stammdatenhilfe::Zahlfeld(QStringLiteral("txtAnzahl"), 1, MaxAltersklassen, this);
  befInfo = new QPushButton(QStringLiteral("Infos..."), this);
  befInfo->setObjectName(QStringLiteral("befInfo"));

  auto* kopf = new QGridLayout;
  auto* schluessel = new QLabel(QStringLiteral("&Schlüssel / Bezeichnung:"), this);
  schluessel->setBuddy(txtSchl);
  kopf->addWidget(schluessel, 0, 0);
  kopf->addWidget(txtSchl, 0, 1);
  kopf->addWidget(txtBez, 0, 2, 1, 3);
  kopf->addWidget(optAltersklassen, 1, 1);
  kopf->addWidget(optFamilie, 1, 2);
  auto* anzahl = new QLabel(QStringLiteral("A&nzahl:"), this);
  anzahl->setBuddy(txtAnzahl);
  kopf->addWidget(anzahl, 1, 3, Qt::AlignRight);
  kopf->addWidget(txtAnzahl, 1, 4);
  kopf->setColumnStretch(2, 1);

  Seiten = new QStackedWidget(this);
  Seiten->setObjectName(QStringLiteral("Seiten"));
  Seiten->addWidget(BaueAltersklassen());
  Seiten->addWidget(BaueFamilie());

  cboTeil = new QComboBox(this);
  cboTeil->setObjectName(QStringLiteral("cboTeil"));
  kntrFaktor = new QCheckBox(QStringLiteral("Faktoren <> 1 an Verwendungszweck hängen (z.B. \"Kind x0,8\")"), this);
  kntrFaktor->setObjectName(QStringLiteral("kntrFaktor"));

  auto* knoepfe = new QDialogButtonBox(this);
  befOK = knoepfe->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  befOK->setObjectName(QStringLiteral("befOK"));
  befAbbrechen = knoepfe->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
  befAbbrechen->setObjectName(QStringLiteral("befAbbrechen"));
  connect(knoepfe, &QDialogButtonBox::accepted, this, &TfrmOLABeitrKlass::accept);
  connect(knoepfe, &QDialogButtonBox::rejected, this, &TfrmOLABeitrKlass::reject);

  auto* unten = new QHBoxLayout;
  unten->addWidget(befInfo);
  unten->addStretch();
  unten->addWidget(knoepfe);

  auto* spalte = new QVBoxLayout(this);
  spalte->addLayout(kopf);
  spalte->addWidget(Seiten);
  spalte->addWidget(new QLabel(QStringLiteral("Wie soll OLA nicht-volle Beitragsperioden berechnen?"), this));
  spalte->addWidget(cboTeil);
  spalte->addWidget(kntrFaktor);
  spalte->addLayout(unten);

  connect(optAltersklassen, &QRadioButton::toggled, this, [this] { ArtGewaehlt(); });
  connect(txtAnzahl, &QSpinBox::valueChanged, this, [this] { AnzahlGeaendert(); });
  connect(befInfo, &QPushButton::clicked, this, [] { Meldung(Familieninfo(), mtInformation, kOK); });
  Laden();
}

QWidget* TfrmOLABeitrKlass::BaueAltersklassen() {
  auto* seite = new QWidget;
  seite->setObjectName(QStringLiteral("Altersklassen"));
  auto* gitter = new QGridLayout(seite);
  gitter->setContentsMargins(0, 0, 0, 0);
  gitter->addWidget(new QLabel(QStringLiteral("von:")), 0, 0);
  gitter->addWidget(new QLabel(QStringLiteral("bis:")), 0, 1);
  gitter->addWidget(new QLabel(QStringLiteral("Bezeichnung (Verwendungszweck):")), 0, 2);
  gitter->addWidget(new QLabel(QStringLiteral("Beitrag:")), 0, 3);
  for (int i = 0; i < MaxAltersklassen; ++i) {
    TZeile& z = Zeilen[size_t(i)];
    const QString nr = QString::number(i + 1);
    z.Von = Stammdatenhilfe::Eingabe(QStringLiteral("txtVon") + nr, 3, seite);
    z.Von->setReadOnly(true);
    z.Von->setFixedWidth(50);
    z.Bis = Stammdatenhilfe::Zahlfeld(QStringLiteral("txtBis") + nr, 0, 150, seite);
    z.Zweck = Stammdatenhilfe::Eingabe(QStringLiteral("txtZweck") + nr, 50, seite);
    z.Betrag = Stammdatenhilfe::Eingabe(QStringLiteral("txtBetrag") + nr, 12, seite);
    z.Betrag->setFixedWidth(90);
    z.Betrag->setAlignment(Qt::AlignRight);
    z.Zeile = z.Von;  // the row is shown and hidden through its controls
    gitter->addWidget(z.Von, i + 1, 0);
    gitter->addWidget(z.Bis, i + 1, 1);
    gitter->addWidget(z.Zweck, i + 1, 2);
    gitter->addWidget(z.Betrag, i + 1, 3);
    connect(z.Bis, &QSpinBox::valueChanged, this, [this, i] { BisGeaendert(i); });
  }
  gitter->setColumnStretch(2, 1);
  gitter->setRowStretch(MaxAltersklassen + 1, 1);
  return seite;
}

QWidget* TfrmOLABeitrKlass::BaueFamilie() {
  auto* seite = new QWidget;
  seite->setObjectName(QStringLiteral("Familie"));
  txtFamZweck = Stammdatenhilfe::Eingabe(QStringLiteral("txtFamZweck"), 50, seite);
  txtFamBetrag = Stammdatenhilfe::Eingabe(QStringLiteral("txtFamBetrag"), 12, seite);
  txtFamBetrag->setFixedWidth(90);
  txtFamBetrag->setAlignment(Qt::AlignRight);
  kntrFest = new QCheckBox(QStringLiteral("Feste Zahl erforderlich:"), seite);
  kntrFest->setObjectName(QStringLiteral("kntrFest"));
  kntrHoechst = new QCheckBox(QStringLiteral("Höchstzahl einhalten:"), seite);
  kntrHoechst->setObjectName(QStringLiteral("kntrHoechst"));
  // mutually exclusive, but both may be off
  connect(kntrFest, &QCheckBox::toggled, this, [this](bool an) {
    if (an) kntrHoechst->setChecked(false);
  });
  connect(kntrHoechst, &QCheckBox::toggled, this, [this](bool an) {
    if (an) kntrFest->setChecked(false);
  });
  txtZahl = Stammdatenhilfe::Zahlfeld(QStringLiteral("txtZahl"), 1, 9, seite);
  txtErwAlter = Stammdatenhilfe::Zahlfeld(QStringLiteral("txtErwAlter"), 0, 99, seite);

  auto* gitter = new QGridLayout(seite);
  gitter->setContentsMargins(0, 0, 0, 0);
  gitter->addWidget(new QLabel(QStringLiteral("Bezeichnung (Verwendungszweck):")), 0, 0);
  gitter->addWidget(new QLabel(QStringLiteral("Einmaliger Betrag:")), 0, 1);
  gitter->addWidget(txtFamZweck, 1, 0);
  gitter->addWidget(txtFamBetrag, 1, 1);
  auto* grenze = new QGroupBox(QStringLiteral("&Zahl von erwachsenen Personen einschränken"), seite);
  auto* g = new QGridLayout(grenze);
  g->addWidget(kntrFest, 0, 0);
  g->addWidget(kntrHoechst, 1, 0);
  g->addWidget(txtZahl, 0, 1, 2, 1, Qt::AlignVCenter);
  g->addWidget(new QLabel(QStringLiteral("Alter, ab dem die Person als erwachsen gilt:")), 2, 0);
  g->addWidget(txtErwAlter, 2, 1);
  gitter->addWidget(grenze, 2, 0, 1, 2);
  gitter->setColumnStretch(0, 1);
  gitter->setRowStretch(3, 1);
  return seite;
}

void TfrmOLABeitrKlass::Laden() {
  const TBeitragsklassenwerte& w = Formular.Werte;
  setWindowTitle(Formular.Titel());
  befOK->setText(Formular.Bestaetigung());
  cboTeil->clear();
  for (int i = 0; i < AnzahlTeilberechnungen; ++i) cboTeil->addItem(Teilberechnungstext(i));
  txtSchl->setText(w.Schluessel);
  txtBez->setText(w.Bezeichnung);
  cboTeil->setCurrentIndex(w.Teilberechnung);
  kntrFaktor->setChecked(w.FaktorText);
  // the lower bounds follow the rows above, so fill from the top
  for (int i = 0; i < MaxAltersklassen; ++i) {
    const TAltersklassenzeile& z = w.Zeilen[size_t(i)];
    Zeilen[size_t(i)].Bis->setMinimum(0);
    Zeilen[size_t(i)].Bis->setValue(z.BisAlter);
    Zeilen[size_t(i)].Zweck->setText(z.Verwendungszweck);
    Zeilen[size_t(i)].Betrag->setText(z.Betrag);
  }
  for (int i = 0; i < MaxAltersklassen; ++i) BisGeaendert(i);
  txtFamZweck->setText(w.FamilienText);
  txtFamBetrag->setText(w.FamilienBetrag);
  kntrHoechst->setChecked(w.Hoechstzahl);
  kntrFest->setChecked(w.FesteZahl && !w.Hoechstzahl);
  txtZahl->setValue(w.Zahl);
  txtErwAlter->setValue(w.ErwachsenAlter);
  txtAnzahl->setValue(w.Anzahl);
  (w.Familienbeitrag ? optFamilie : optAltersklassen)->setChecked(true);
  ArtGewaehlt();
  AnzahlGeaendert();
}

void TfrmOLABeitrKlass::LeseWerte() {
  TBeitragsklassenwerte& w = Formular.Werte;
  w.Schluessel = txtSchl->text();
  w.Bezeichnung = txtBez->text();
  w.Familienbeitrag = optFamilie->isChecked();
  w.Anzahl = txtAnzahl->value();
  for (int i = 0; i < MaxAltersklassen; ++i)
    w.Zeilen[size_t(i)] = {Zeilen[size_t(i)].Bis->value(), Zeilen[size_t(i)].Zweck->text(),
                           Zeilen[size_t(i)].Betrag->text()};
  w.FamilienText = txtFamZweck->text();
  w.FamilienBetrag = txtFamBetrag->text();
  w.FesteZahl = kntrFest->isChecked();
  w.Hoechstzahl = kntrHoechst->isChecked();
  w.Zahl = txtZahl->value();
  w.ErwachsenAlter = txtErwAlter->value();
  w.Teilberechnung = cboTeil->currentIndex();
  w.FaktorText = kntrFaktor->isChecked();
}

void TfrmOLABeitrKlass::accept() {
  LeseWerte();
  if (Formular.Speichern()) QDialog::accept();
}

void TfrmOLABeitrKlass::showEvent(QShowEvent* ereignis) {
  QDialog::showEvent(ereignis);
  txtSchl->setFocus();
}

void TfrmOLABeitrKlass::ArtGewaehlt() {
  const bool familie = optFamilie->isChecked();
  Seiten->setCurrentIndex(familie ? 1 : 0);
  txtAnzahl->setEnabled(!familie);
}

void TfrmOLABeitrKlass::AnzahlGeaendert() {
  const int n = txtAnzahl->value();
  for (int i = 0; i < MaxAltersklassen; ++i) {
    const bool sichtbar = i < n;
    const TZeile& z = Zeilen[size_t(i)];
    for (QWidget* feld : {static_cast<QWidget*>(z.Von), static_cast<QWidget*>(z.Bis), static_cast<QWidget*>(z.Zweck),
                          static_cast<QWidget*>(z.Betrag)})
      feld->setVisible(sichtbar);
  }
}

void TfrmOLABeitrKlass::BisGeaendert(int zeile) {
  if (zeile == 0) Zeilen[0].Von->setText(QStringLiteral("0"));
  if (zeile + 1 >= MaxAltersklassen) return;
  const int von = qMin(Zeilen[size_t(zeile)].Bis->value() + 1, 150);
  TZeile& naechste = Zeilen[size_t(zeile + 1)];
  naechste.Von->setText(QString::number(von));
  naechste.Bis->setMinimum(von);
}

bool BearbeiteBeitragsklasse(QWidget* eltern, TOLA& datenbank, TBtrKlasse& klasse) {
  TBeitragsklassenformular formular(datenbank, klasse);
  TfrmOLABeitrKlass fenster(formular, eltern);
  BeimMauszeiger(fenster);
  return fenster.exec() == QDialog::Accepted;
}
