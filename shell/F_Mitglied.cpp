#include "shell/F_Mitglied.h"

#include "base/U_Zeichensatz.h"
#include "payments/U_Bank.h"
#include "base/F_Allgemein.h"
#include "config/F_AnmeldungBilder.h"
#include "core/U_AktDatenbank.h"
#include "base/U_Datum.h"

#include <QAbstractItemView>
#include <QIcon>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The page shown last for editing; adding starts on the first page.
int gLetzteSeite = 0;

// Earliest date the pickers offer (day 0 of the day numbers).
const QDate kFruehestesDatum(1899, 12, 30);

QLineEdit* Eingabe(const char* name, int laenge, QWidget* eltern) {
  auto* feld = new QLineEdit(eltern);
  feld->setObjectName(QLatin1String(name));
  feld->setMaxLength(laenge);
  return feld;
}

TDatumsfeld* Datumsfeld(const char* name, QWidget* eltern) {
  auto* feld = new TDatumsfeld(eltern);
  feld->setObjectName(QLatin1String(name));
  feld->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  feld->setCalendarPopup(true);
  feld->setMinimumDate(kFruehestesDatum);
  feld->setMinimumWidth(130);
  return feld;
}

QSpinBox* Zahlfeld(const char* name, int schritt, QWidget* eltern) {
  auto* feld = new QSpinBox(eltern);
  feld->setObjectName(QLatin1String(name));
  feld->setRange(0, 100);
  feld->setSingleStep(schritt);
  return feld;
}

QPushButton* Auswahlknopf(const char* name, QWidget* eltern) {
  auto* knopf = new QPushButton(QStringLiteral(">>>"), eltern);
  knopf->setObjectName(QLatin1String(name));
  knopf->setAutoDefault(false);
  knopf->setFixedWidth(40);
  return knopf;
}

// A row of the page grids: the label, then the controls side by side.
// Short controls sit at the left (links) instead of spreading over the row.
void Zeile(QGridLayout* gitter, const QString& beschriftung, std::initializer_list<QWidget*> felder,
           bool links = false) {
  const int zeile = gitter->rowCount();
  gitter->setColumnMinimumWidth(0, 170);
  auto* label = new QLabel(beschriftung);
  gitter->addWidget(label, zeile, 0);
  auto* reihe = new QHBoxLayout;
  for (QWidget* feld : felder) reihe->addWidget(feld);
  if (links) reihe->addStretch(1);
  gitter->addLayout(reihe, zeile, 1);
  if (felder.size() > 0) label->setBuddy(*felder.begin());
}

QDate AlsDatum(qint32 tag) { return tag > 0 ? DatumNachTag(tag) : kFruehestesDatum; }

void Fett(QWidget* feld) {
  QFont schrift = feld->font();
  schrift.setBold(true);
  feld->setFont(schrift);
}

}  // namespace

TfrmOLABearbeiten::TfrmOLABearbeiten(TMitgliedsbearbeitung& formular, QWidget* eltern)
    : QDialog(eltern), Formular(formular) {
  setObjectName(QStringLiteral("frmOLABearbeiten"));
  setWindowTitle(QStringLiteral("Datensatz bearbeiten"));
  Seiten = new QTabWidget(this);
  Seiten->setObjectName(QStringLiteral("Seiten"));
  TabPers = BauePersoenlich();
  TabGru = BaueGruppen();
  TabBtr = BaueBeitrag();
  TabAustr = BaueAustritt();
  Seiten->addTab(TabPers, QStringLiteral("&Persönliche Daten"));
  Seiten->addTab(TabGru, QStringLiteral("&Gruppenzuordnung"));
  Seiten->addTab(TabBtr, QStringLiteral("&Mitgliedsbeitrag"));
  Seiten->addTab(TabAustr, QStringLiteral("&Austritt und Erfassung"));

  befOK = new QPushButton(QStringLiteral("OK"), this);
  befOK->setObjectName(QStringLiteral("befOK"));
  befOK->setDefault(true);
  befAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
  befAbbrechen->setObjectName(QStringLiteral("befAbbrechen"));
  befAbbrechen->setAutoDefault(false);
  connect(befOK, &QPushButton::clicked, this, &TfrmOLABearbeiten::accept);
  connect(befAbbrechen, &QPushButton::clicked, this, &TfrmOLABearbeiten::reject);
  auto* knoepfe = new QVBoxLayout;
  knoepfe->addSpacing(24);
  knoepfe->addWidget(befOK);
  knoepfe->addWidget(befAbbrechen);
  knoepfe->addStretch();
  auto* haupt = new QHBoxLayout(this);
  haupt->addWidget(Seiten, 1);
  haupt->addLayout(knoepfe);

  // Every edit, spin, combo and date control in bold; the helpers listen
  // for focus, keys and the right mouse button.
  for (QWidget* feld : findChildren<QWidget*>()) {
    if (qobject_cast<QLineEdit*>(feld) || qobject_cast<QSpinBox*>(feld) || qobject_cast<QComboBox*>(feld) ||
        qobject_cast<QDateEdit*>(feld))
      Fett(feld);
  }
  for (QWidget* feld : std::initializer_list<QWidget*>{txtPLZ, txtBTS, txtEKS, txtZMG, txtKIN, txtIBAN, txtMandref,
                                                       txtMandDat, txtEMG, txtBLZ, txtEinDt})
    feld->installEventFilter(this);
  HinweiseUmwandeln(*this);
  Seiten->setCurrentIndex(sPersoenlich);
}

// ---- building the pages ---------------------------------------------------------------------

QWidget* TfrmOLABearbeiten::BauePersoenlich() {
  auto* seite = new QWidget;
  seite->setObjectName(QStringLiteral("TabPers"));
  auto* gitter = new QGridLayout;
  txtNNa = Eingabe("txtNNa", 100, seite);
  txtVNa = Eingabe("txtVNa", 100, seite);
  txtZus = Eingabe("txtZus", 100, seite);
  txtTitel = Eingabe("txtTitel", 100, seite);
  optGe1 = new QRadioButton(QStringLiteral("M"), seite);
  optGe1->setObjectName(QStringLiteral("optGe1"));
  optGe2 = new QRadioButton(QStringLiteral("W"), seite);
  optGe2->setObjectName(QStringLiteral("optGe2"));
  // The window shows the male or female state icon of the main window.
  connect(optGe2, &QRadioButton::toggled, this, [this] { GeschlechtsbildSetzen(); });
  txtStr = Eingabe("txtStr", 100, seite);
  txtLand = new QComboBox(seite);
  txtLand->setObjectName(QStringLiteral("txtLand"));
  txtLand->setEditable(true);
  txtLand->lineEdit()->setMaxLength(100);
  txtLand->setInsertPolicy(QComboBox::NoInsert);
  for (const auto& [code, name] : Mitgliedsformular::Laender()) txtLand->addItem(name, code);
  txtLand->view()->setMinimumWidth(150);
  txtLand->setMaximumWidth(90);
  // Choosing a country writes its code.
  connect(txtLand, qOverload<int>(&QComboBox::activated), this,
          [this](int index) { txtLand->setEditText(txtLand->itemData(index).toString()); });
  txtPLZ = Eingabe("txtPLZ", 100, seite);
  txtPLZ->setMaximumWidth(90);
  txtOrt = Eingabe("txtOrt", 100, seite);
  txtTel = Eingabe("txtTel", 100, seite);
  txtMob = Eingabe("txtMob", 100, seite);
  txtMail = Eingabe("txtMail", 200, seite);
  txtLink = Eingabe("txtLink", 200, seite);
  txtGebDt = Datumsfeld("txtGebDt", seite);
  txtEinDt = Datumsfeld("txtEinDt", seite);
  txtAbt = Eingabe("txtAbt", 100, seite);
  txtAnr = Zahlfeld("txtAnr", 1, seite);
  txtEMG = Eingabe("txtEMG", 10, seite);
  txtEhr = Zahlfeld("txtEhr", 5, seite);

  Zeile(gitter, QStringLiteral("Nach- / Vorname:"), {txtNNa, txtVNa});
  Zeile(gitter, QStringLiteral("Zusatz / Titel / Geschl.:"), {txtZus, txtTitel, optGe1, optGe2});
  Zeile(gitter, QStringLiteral("Straße / Land:"), {txtStr, txtLand});
  Zeile(gitter, QStringLiteral("Postleitzahl / Ort:"), {txtPLZ, txtOrt});
  Zeile(gitter, QStringLiteral("Festnetz / Mobil:"), {txtTel, txtMob});
  Zeile(gitter, QStringLiteral("E-Mail-Kontakt:"), {txtMail});
  Zeile(gitter, QStringLiteral("Homepage od. Link:"), {txtLink});
  Zeile(gitter, QStringLiteral("Geb.- / Eintr.-Datum:"), {txtGebDt, txtEinDt});
  Zeile(gitter, QStringLiteral("Abteilungen:"), {txtAbt});
  auto* lblEMG = new QLabel(QStringLiteral("Ehrenmitglied seit:"), seite);
  lblEMG->setBuddy(txtEMG);
  auto* lblEhr = new QLabel(QStringLiteral("Ehr&ung:"), seite);
  lblEhr->setBuddy(txtEhr);
  Zeile(gitter, QStringLiteral("Anrechn:"), {txtAnr, lblEMG, txtEMG, lblEhr, txtEhr});

  auto* weiter = new QPushButton(QStringLiteral("Weiter..."), seite);
  weiter->setObjectName(QStringLiteral("befWeiter1"));
  weiter->setAutoDefault(false);
  connect(weiter, &QPushButton::clicked, this, &TfrmOLABearbeiten::Weiter);
  auto* spalte = new QVBoxLayout(seite);
  spalte->addLayout(gitter);
  spalte->addStretch();
  spalte->addWidget(weiter, 0, Qt::AlignRight);
  return seite;
}

QWidget* TfrmOLABearbeiten::BaueGruppen() {
  auto* seite = new QWidget;
  seite->setObjectName(QStringLiteral("TabGru"));
  lstGruppen = new QListWidget(seite);
  lstGruppen->setObjectName(QStringLiteral("lstGruppen"));
  connect(lstGruppen, &QListWidget::itemDoubleClicked, this, &TfrmOLABearbeiten::GruppeUmbenennen);
  auto* weiter = new QPushButton(QStringLiteral("Weiter..."), seite);
  weiter->setObjectName(QStringLiteral("befWeiter2"));
  weiter->setAutoDefault(false);
  connect(weiter, &QPushButton::clicked, this, &TfrmOLABearbeiten::Weiter);
  auto* spalte = new QVBoxLayout(seite);
  spalte->addWidget(lstGruppen, 1);
  spalte->addWidget(weiter, 0, Qt::AlignRight);
  return seite;
}

QWidget* TfrmOLABearbeiten::BaueSelbstzahlend() {
  auto* seite = new QWidget;
  seite->setObjectName(QStringLiteral("Selbstzahlend"));
  auto* gitter = new QGridLayout(seite);
  gitter->setContentsMargins(0, 0, 0, 0);
  txtBLZ = Eingabe("txtBLZ", 10, seite);
  txtKNR = Eingabe("txtKNR", 13, seite);
  txtIBAN = Eingabe("txtIBAN", 42, seite);
  txtBIC = Eingabe("txtBIC", 11, seite);
  txtBIC->setMaximumWidth(130);
  txtMandref = Eingabe("txtMandref", 35, seite);
  txtMandDat = Eingabe("txtMandDat", 10, seite);
  txtKIN = Eingabe("txtKIN", 35, seite);
  txtBnk = Eingabe("txtBnk", 200, seite);
  txtBnk->setReadOnly(true);
  txtEKS = Eingabe("txtEKS", 5, seite);
  txtEKS->setMaximumWidth(70);
  befEKS = Auswahlknopf("befEKS", seite);
  connect(befEKS, &QPushButton::clicked, this, [this] { SchluesselWaehlen(saVereinskonto); });
  Zeile(gitter, QStringLiteral("BLZ / Kontonr.:"), {txtBLZ, txtKNR});
  Zeile(gitter, QStringLiteral("IBAN / BIC:"), {txtIBAN, txtBIC});
  Zeile(gitter, QStringLiteral("Mandatsreferenz:"), {txtMandref});
  txtMandDat->setMaximumWidth(130);
  Zeile(gitter, QStringLiteral("Mandatsdatum:"), {txtMandDat}, true);
  Zeile(gitter, QStringLiteral("Kontoinhaber:"), {txtKIN});
  Zeile(gitter, QStringLiteral("Geldinstitut / Vereinskto.:"), {txtBnk, txtEKS, befEKS});
  gitter->setRowStretch(gitter->rowCount(), 1);
  return seite;
}

QWidget* TfrmOLABearbeiten::BaueAnderesMitglied() {
  auto* seite = new QWidget;
  seite->setObjectName(QStringLiteral("AnderesMitglied"));
  txtZMG = Eingabe("txtZMG", 5, seite);
  txtZMG->setMaximumWidth(80);
  befZMG = Auswahlknopf("befZMG", seite);
  connect(befZMG, &QPushButton::clicked, this, &TfrmOLABearbeiten::ZahlerWaehlen);
  auto* spalte = new QVBoxLayout(seite);
  spalte->setContentsMargins(0, 0, 0, 0);
  spalte->addWidget(new QLabel(QStringLiteral("Der Beitrag wird von folgendem Mitglied entrichtet:"), seite));
  auto* gitter = new QGridLayout;
  Zeile(gitter, QStringLiteral("Mitgliedsnummer:"), {txtZMG, befZMG}, true);
  gitter->setColumnStretch(2, 1);
  spalte->addLayout(gitter);
  auto* hinweis = new QLabel(
      QStringLiteral("Hinweis: Bei den vorgeschlagenen Mitgliedern müssen Nachname, Ort und PLZ übereinstimmen."),
      seite);
  hinweis->setWordWrap(true);
  spalte->addWidget(hinweis);
  spalte->addStretch();
  return seite;
}

QWidget* TfrmOLABearbeiten::BaueBeitrag() {
  auto* seite = new QWidget;
  seite->setObjectName(QStringLiteral("TabBtr"));
  auto* gitter = new QGridLayout;
  txtBTS = Eingabe("txtBTS", 5, seite);
  txtBTS->setMaximumWidth(70);
  befBTS = Auswahlknopf("befBTS", seite);
  connect(befBTS, &QPushButton::clicked, this, [this] { SchluesselWaehlen(saBeitragsklasse); });
  txtZahlDt = Datumsfeld("txtZahlDt", seite);
  kntrZahlVorl = new QCheckBox(seite);
  kntrZahlVorl->setObjectName(QStringLiteral("kntrZahlVorl"));
  optLastschrift = new QRadioButton(QStringLiteral("Lastschrift"), seite);
  optLastschrift->setObjectName(QStringLiteral("optLastschrift"));
  optMitfin = new QRadioButton(QStringLiteral("Mitfinanziert"), seite);
  optMitfin->setObjectName(QStringLiteral("optMitfin"));
  optRechnung = new QRadioButton(QStringLiteral("Rechnung"), seite);
  optRechnung->setObjectName(QStringLiteral("optRechnung"));
  for (QRadioButton* knopf : {optLastschrift, optMitfin, optRechnung})
    connect(knopf, &QRadioButton::toggled, this, [this](bool an) {
      if (an) ZahlartGewaehlt();
    });
  Zeile(gitter, QStringLiteral("Beitragsschlüssel:"), {txtBTS, befBTS}, true);
  Zeile(gitter, QStringLiteral("Beitrag bezahlt bis zum:"), {txtZahlDt}, true);
  Zeile(gitter, QStringLiteral("Vorläufiges Zahldatum:"), {kntrZahlVorl}, true);
  Zeile(gitter, QStringLiteral("Zahlart:"), {optLastschrift, optMitfin, optRechnung}, true);
  gitter->setColumnStretch(1, 1);

  RaBeitr = new QStackedWidget(seite);
  RaBeitr->setObjectName(QStringLiteral("RaBeitr"));
  RaBeitr->addWidget(BaueSelbstzahlend());
  RaBeitr->addWidget(BaueAnderesMitglied());
  auto* rechnung = new QLabel(QStringLiteral("Für dieses Mitglied muß eine Rechnung gestellt werden."));
  rechnung->setObjectName(QStringLiteral("Rechnung"));
  rechnung->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  RaBeitr->addWidget(rechnung);

  auto* spalte = new QVBoxLayout(seite);
  spalte->addLayout(gitter);
  spalte->addWidget(RaBeitr, 1);
  return seite;
}

QGroupBox* TfrmOLABearbeiten::BaueErfassung(const QString& titel) {
  auto* gruppe = new QGroupBox(titel);
  auto* bild = new QLabel(gruppe);
  bild->setObjectName(QStringLiteral("Bild"));
  bild->setFixedSize(64, 64);
  auto* durch = new QLabel(gruppe);
  durch->setObjectName(QStringLiteral("Durch"));
  auto* am = new QLabel(gruppe);
  am->setObjectName(QStringLiteral("Am"));
  auto* texte = new QVBoxLayout;
  texte->addWidget(durch);
  texte->addWidget(am);
  texte->addStretch();
  auto* reihe = new QHBoxLayout(gruppe);
  reihe->addWidget(bild);
  reihe->addLayout(texte, 1);
  return gruppe;
}

QWidget* TfrmOLABearbeiten::BaueAustritt() {
  auto* seite = new QWidget;
  seite->setObjectName(QStringLiteral("TabAustr"));
  auto* vormerken = new QGroupBox(QStringLiteral("Mitglied zum automatischen Löschen vormerken"), seite);
  auto* gitter = new QGridLayout(vormerken);
  txtADt = new QComboBox(vormerken);
  txtADt->setObjectName(QStringLiteral("txtADt"));
  txtADt->setEditable(true);
  txtADt->setInsertPolicy(QComboBox::NoInsert);
  txtADt->addItems(Mitgliedsformular::Austrittstermine());
  txtATx = new QComboBox(vormerken);
  txtATx->setObjectName(QStringLiteral("txtATx"));
  txtATx->setEditable(true);
  txtATx->setInsertPolicy(QComboBox::NoInsert);
  txtATx->addItems(Mitgliedsformular::Austrittsgruende());
  txtADt->setMinimumWidth(130);
  Zeile(gitter, QStringLiteral("Austrittsdatum:"), {txtADt}, true);
  Zeile(gitter, QStringLiteral("Begründung:"), {txtATx});
  gitter->setColumnStretch(1, 1);
  grpEntfernung = BaueErfassung(QStringLiteral("Austritt des Mitglieds vorgemerkt"));
  grpAufnahme = BaueErfassung(QStringLiteral("Aufnahme des Mitglieds in die Datenbank"));
  grpBearbeitung = BaueErfassung(QStringLiteral("Letzte Bearbeitung des Mitglieds"));
  auto* spalte = new QVBoxLayout(seite);
  spalte->addWidget(vormerken);
  spalte->addWidget(grpEntfernung);
  spalte->addWidget(grpAufnahme);
  spalte->addWidget(grpBearbeitung);
  spalte->addStretch();
  return seite;
}

// ---- loading and reading back -----------------------------------------------------------------

void TfrmOLABearbeiten::Laden() {
  const TMitgliedsformular& w = Formular.Werte;
  const TSeitenfreigabe seiten = Formular.Seiten();
  if (!Formular.Titel.isEmpty()) setWindowTitle(Formular.Titel);
  TabPers->setEnabled(seiten.Persoenlich);
  Seiten->setTabEnabled(sPersoenlich, seiten.Persoenlich);
  TabGru->setEnabled(seiten.Gruppen);
  Seiten->setTabEnabled(sGruppen, seiten.Gruppen);
  TabBtr->setEnabled(seiten.Beitrag);
  Seiten->setTabEnabled(sBeitrag, seiten.Beitrag);
  Seiten->setTabVisible(sBeitrag, seiten.BeitragSichtbar);
  TabAustr->setEnabled(seiten.Austritt);
  Seiten->setTabEnabled(sAustritt, seiten.Austritt);
  Seiten->setTabVisible(sAustritt, seiten.AustrittSichtbar);

  LadeGruppen();
  txtNNa->setText(w.Nachname);
  txtVNa->setText(w.Vorname);
  txtZus->setText(w.Zusatz);
  txtTitel->setText(w.Titel);
  (w.Maennlich ? optGe1 : optGe2)->setChecked(true);
  txtStr->setText(w.Strasse);
  txtLand->setEditText(w.Land);
  txtPLZ->setText(w.Postleitzahl);
  txtOrt->setText(w.Wohnort);
  txtTel->setText(w.Festnetz);
  txtMob->setText(w.Mobilruf);
  txtMail->setText(w.EMail);
  txtLink->setText(w.Link);
  txtGebDt->setDate(AlsDatum(w.Geburtsdatum));
  txtEinDt->setDate(AlsDatum(w.Eintrittsdatum));
  txtAbt->setText(w.Abteilungen);
  txtAnr->setValue(w.Anrechnungsjahre);
  txtEMG->setText(w.EhrenmitgliedSeit);
  txtEhr->setValue(w.Ehrung);

  txtBTS->setText(w.Beitragsschluessel);
  txtZahlDt->setDate(AlsDatum(w.GezahltBis));
  kntrZahlVorl->setChecked(w.VorlaeufigGesetzt);
  kntrZahlVorl->setEnabled(w.VorlaeufigAktiv);
  kntrZahlVorl->setText(w.VorlaeufigText);
  QRadioButton* zahlart = w.Zahlart == zaRechnung ? optRechnung : w.Zahlart == zaMitfinanziert ? optMitfin : optLastschrift;
  zahlart->setChecked(true);
  ZahlartGewaehlt();
  txtBLZ->setText(w.Bankleitzahl);
  txtKNR->setText(w.Kontonummer);
  txtIBAN->setText(w.IBAN);
  txtBIC->setText(w.BIC);
  txtMandref->setText(w.Mandatsreferenz);
  txtMandDat->setText(w.Mandatsdatum);
  txtKIN->setText(w.Kontoinhaber);
  txtBnk->setText(w.Bankname);
  txtEKS->setText(w.Empfaengerkonto);
  txtZMG->setText(w.Zahlernummer);

  txtADt->setEditText(w.Austrittsdatum);
  txtATx->setEditText(w.Austrittsgrund);
  ZeigeErfassung(grpEntfernung, Formular.Entfernung());
  ZeigeErfassung(grpAufnahme, Formular.Aufnahme());
  ZeigeErfassung(grpBearbeitung, Formular.LetzteBearbeitung());
}

void TfrmOLABearbeiten::LadeGruppen() {
  lstGruppen->clear();
  for (int k = 1; k <= Formular.Gruppenanzahl(); ++k) {
    auto* eintrag = new QListWidgetItem(Formular.Gruppenname(k), lstGruppen);
    eintrag->setFlags(eintrag->flags() | Qt::ItemIsUserCheckable);
    eintrag->setCheckState((Formular.Werte.Gruppen >> (k - 1)) & 1u ? Qt::Checked : Qt::Unchecked);
  }
}

void TfrmOLABearbeiten::ZeigeErfassung(QGroupBox* gruppe, const TErfassungsangabe& angabe) {
  gruppe->setVisible(angabe.Sichtbar);
  if (!angabe.Sichtbar) return;
  gruppe->findChild<QLabel*>(QStringLiteral("Durch"))->setText(angabe.Durch);
  gruppe->findChild<QLabel*>(QStringLiteral("Am"))->setText(angabe.Am);
  QPixmap bild;
  if (angabe.Benutzer && Bild64(*angabe.Benutzer, bild)) gruppe->findChild<QLabel*>(QStringLiteral("Bild"))->setPixmap(bild);
}

void TfrmOLABearbeiten::LeseWerte() {
  TMitgliedsformular& w = Formular.Werte;
  w.Nachname = txtNNa->text();
  w.Vorname = txtVNa->text();
  w.Zusatz = txtZus->text();
  w.Titel = txtTitel->text();
  w.Maennlich = optGe1->isChecked();
  w.Strasse = txtStr->text();
  w.Land = txtLand->currentText();
  w.Postleitzahl = txtPLZ->text();
  w.Wohnort = txtOrt->text();
  w.Festnetz = txtTel->text();
  w.Mobilruf = txtMob->text();
  w.EMail = txtMail->text();
  w.Link = txtLink->text();
  w.Geburtsdatum = TagNachDatum(txtGebDt->date());
  w.Eintrittsdatum = TagNachDatum(txtEinDt->date());
  w.Abteilungen = txtAbt->text();
  w.Anrechnungsjahre = txtAnr->value();
  w.EhrenmitgliedSeit = txtEMG->text();
  w.Ehrung = txtEhr->value();
  for (int i = 0; i < lstGruppen->count() && i < MaxGruppen; ++i) {
    const quint32 bit = 1u << i;
    w.Gruppen = lstGruppen->item(i)->checkState() == Qt::Checked ? (w.Gruppen | bit) : (w.Gruppen & ~bit);
  }
  w.Beitragsschluessel = txtBTS->text();
  w.GezahltBis = TagNachDatum(txtZahlDt->date());
  w.VorlaeufigGesetzt = kntrZahlVorl->isChecked();
  w.Zahlart = optRechnung->isChecked() ? zaRechnung : optMitfin->isChecked() ? zaMitfinanziert : zaLastschrift;
  w.Bankleitzahl = txtBLZ->text();
  w.Kontonummer = txtKNR->text();
  w.IBAN = txtIBAN->text();
  w.BIC = txtBIC->text();
  w.Mandatsreferenz = txtMandref->text();
  w.Mandatsdatum = txtMandDat->text();
  w.Kontoinhaber = txtKIN->text();
  w.Bankname = txtBnk->text();
  w.Empfaengerkonto = txtEKS->text();
  w.Zahlernummer = txtZMG->text();
  w.Austrittsdatum = txtADt->currentText();
  w.Austrittsgrund = txtATx->currentText();
}

void TfrmOLABearbeiten::accept() {
  LeseWerte();
  if (!Formular.PruefeOK()) return;
  QDialog::accept();
}

// ---- helpers --------------------------------------------------------------------------------------

void TfrmOLABearbeiten::ZahlartGewaehlt() {
  RaBeitr->setCurrentIndex(optMitfin->isChecked() ? 1 : optRechnung->isChecked() ? 2 : 0);
}

void TfrmOLABearbeiten::SetzeText(QLineEdit* feld, const QString& text, bool markieren) {
  feld->setText(text);
  if (markieren) feld->selectAll();
}

void TfrmOLABearbeiten::Betreten(QObject* feld) {
  LeseWerte();
  if (feld == txtKIN && Formular.KontoinhaberVorschlagen())
    SetzeText(txtKIN, Formular.Werte.Kontoinhaber, true);
  else if (feld == txtIBAN && Formular.IBANVorschlagen())
    SetzeText(txtIBAN, Formular.Werte.IBAN, true);
  else if (feld == txtMandref && Formular.MandatsreferenzVorschlagen())
    SetzeText(txtMandref, Formular.Werte.Mandatsreferenz, true);
  else if (feld == txtMandDat && Formular.MandatsdatumVorschlagen())
    SetzeText(txtMandDat, Formular.Werte.Mandatsdatum, true);
}

void TfrmOLABearbeiten::Verlassen(QObject* feld) {
  if (feld == txtEMG || feld == txtMandDat) {
    auto* eingabe = static_cast<QLineEdit*>(feld);
    QString text = eingabe->text();
    if (TMitgliedsbearbeitung::DatumsfeldVerlassen(text)) eingabe->setText(text);
    return;
  }
  LeseWerte();
  if (feld == txtBLZ || feld == txtIBAN) {
    Formular.BanknameAktualisieren();
    txtBnk->setText(Formular.Werte.Bankname);
  } else if (feld == txtEinDt && Formular.EintrittsdatumVerlassen()) {
    txtZahlDt->setDate(AlsDatum(Formular.Werte.GezahltBis));
  }
}

// Returns true when the key was used up.
bool TfrmOLABearbeiten::Taste(QObject* feld, int taste, bool losgelassen) {
  if (!losgelassen && taste == Qt::Key_PageDown) {
    if (feld == txtBTS) SchluesselWaehlen(saBeitragsklasse);
    else if (feld == txtEKS) SchluesselWaehlen(saVereinskonto);
    else if (feld == txtZMG) ZahlerWaehlen();
    else return false;
    return true;
  }
  if (losgelassen && feld == txtPLZ && taste != Qt::Key_Tab && taste != Qt::Key_Backtab &&
      taste != Qt::Key_Backspace && taste < Qt::Key_Escape &&
      TMitgliedsbearbeitung::PostleitzahlVollstaendig(txtPLZ->text()))
    txtOrt->setFocus();
  return false;
}

bool TfrmOLABearbeiten::eventFilter(QObject* objekt, QEvent* ereignis) {
  switch (ereignis->type()) {
    case QEvent::FocusIn:
      Betreten(objekt);
      break;
    case QEvent::FocusOut:
      if (!FImVerlassen) {
        FImVerlassen = true;
        Verlassen(objekt);
        FImVerlassen = false;
      }
      break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      auto* taste = static_cast<QKeyEvent*>(ereignis);
      if ((objekt == txtEMG || objekt == txtMandDat) && ereignis->type() == QEvent::KeyPress &&
          taste->text() == QStringLiteral(",")) {
        static_cast<QLineEdit*>(objekt)->insert(QStringLiteral("."));
        return true;
      }
      if ((objekt == txtBTS || objekt == txtEKS) && ereignis->type() == QEvent::KeyPress && !taste->text().isEmpty() &&
          taste->text().at(0).isLetter()) {
        static_cast<QLineEdit*>(objekt)->insert(Cp1252::Gross(taste->text()));
        return true;
      }
      if (Taste(objekt, taste->key(), ereignis->type() == QEvent::KeyRelease)) return true;
      break;
    }
    case QEvent::MouseButtonPress:
      if (static_cast<QMouseEvent*>(ereignis)->button() == Qt::RightButton) {
        if (objekt == txtBTS) SchluesselWaehlen(saBeitragsklasse);
        else if (objekt == txtEKS) SchluesselWaehlen(saVereinskonto);
        else if (objekt == txtZMG) ZahlerWaehlen();
        else break;
        return true;
      }
      break;
    case QEvent::ContextMenu:
      if (objekt == txtBTS || objekt == txtEKS || objekt == txtZMG) return true;
      break;
    default:
      break;
  }
  return QDialog::eventFilter(objekt, ereignis);
}

void TfrmOLABearbeiten::SchluesselWaehlen(int art) {
  LeseWerte();
  TSchluesselAuswahl auswahl;
  if (!Formular.Schluesselauswahl(art, auswahl)) return;
  const int wahl = WaehleEintrag(this, auswahl.Titel, auswahl.Eintraege, auswahl.Vorauswahl, {60, 240}, 360);
  if (wahl < 0) return;
  QLineEdit* feld = art == saBeitragsklasse ? txtBTS : txtEKS;
  feld->setText(SchluesselDesEintrags(auswahl.Eintraege[wahl]));
}

void TfrmOLABearbeiten::ZahlerWaehlen() {
  LeseWerte();
  const TOLA::TZahlerAuswahl auswahl = Formular.Zahlerauswahl();
  if (auswahl.Nummern.empty()) return;
  const int wahl = WaehleEintrag(this, QStringLiteral("Zahlendes Mitglied wählen"), auswahl.Eintraege,
                                 auswahl.Vorauswahl, {60, 200, 1}, 500);
  if (wahl < 0) return;
  Formular.ZahlerUebernehmen(auswahl.Nummern[static_cast<size_t>(wahl)]);
  txtZMG->setText(Formular.Werte.Zahlernummer);
}

void TfrmOLABearbeiten::GruppeUmbenennen(QListWidgetItem* eintrag) {
  const int k = lstGruppen->row(eintrag) + 1;
  if (!Formular.DarfGruppeUmbenennen()) return;
  bool ok = false;
  const QString name = QInputDialog::getText(this, QStringLiteral("Gruppe ändern"), TMitgliedsbearbeitung::GruppenFrage(k),
                                             QLineEdit::Normal, Formular.Gruppenname(k), &ok);
  if (!ok) return;
  Formular.BenenneGruppeUm(k, name);
  eintrag->setText(Formular.Gruppenname(k));
}

void TfrmOLABearbeiten::Weiter() {
  const int seite = Seiten->currentIndex();
  if (seite < sBeitrag) Seiten->setCurrentIndex(seite + 1);
  FokusAufErstesFeld();
}

void TfrmOLABearbeiten::FokusAufErstesFeld() {
  QWidget* felder[] = {txtNNa, lstGruppen, txtBTS, txtADt};
  const int seite = Seiten->currentIndex();
  if (seite < 0 || seite > sAustritt) return;
  if (Seiten->isTabEnabled(seite) && Seiten->isTabVisible(seite)) felder[seite]->setFocus();
}

void TfrmOLABearbeiten::GeschlechtsbildSetzen() {
  setWindowIcon(QIcon(Zustandssymbol(optGe2->isChecked() ? 1 : 0)));
}

void TfrmOLABearbeiten::showEvent(QShowEvent* ereignis) {
  QDialog::showEvent(ereignis);
  GeschlechtsbildSetzen();
  FokusAufErstesFeld();
}

// ---- picker -----------------------------------------------------------------------------------------


// ---- entry points -------------------------------------------------------------------------------------

namespace {

// Shows the window on the form; remembers the page for the next edit.
TFormularZeigen Fensteranzeige(QWidget* eltern, bool ersteSeite) {
  return [eltern, ersteSeite](TMitgliedsbearbeitung& formular) {
    TfrmOLABearbeiten fenster(formular, eltern);
    fenster.Laden();
    fenster.Seiten->setCurrentIndex(ersteSeite ? 0 : gLetzteSeite);
    BeimMauszeiger(fenster);
    const bool ok = fenster.exec() == QDialog::Accepted;
    gLetzteSeite = fenster.Seiten->currentIndex();
    return ok;
  };
}

}  // namespace

bool MitgliedBearbeiten(QWidget* eltern, TOLA& datenbank, TMitglied& mitglied, bool archivmodus) {
  return BearbeiteMitglied(datenbank, AktBankverzeichnis(), mitglied, archivmodus, Fensteranzeige(eltern, false));
}

TMitglied* MitgliedHinzufuegen(QWidget* eltern, TOLA& datenbank, quint16 nummer) {
  return NeuesMitglied(datenbank, AktBankverzeichnis(), nummer, Fensteranzeige(eltern, true));
}

TMitglied* MitgliedDuplizieren(QWidget* eltern, TOLA& datenbank, const TMitglied& vorlage) {
  return DupliziereMitglied(datenbank, AktBankverzeichnis(), vorlage, Fensteranzeige(eltern, true));
}
