#include "config/F_OLAStammdat.h"

#include "config/F_OLABeitrKlass.h"
#include "config/F_OLAKonten.h"
#include "config/F_Stammdatenhilfe.h"
#include "base/F_Allgemein.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

using Stammdatenhilfe::Datumsfeld;
using Stammdatenhilfe::Eingabe;
using Stammdatenhilfe::Zahlfeld;

namespace {

TVereinsvorlagenDialog& Vorlagendialog() {
  static TVereinsvorlagenDialog dialog;
  return dialog;
}

TArchivmitgliedDialog& Archivmitgliedsdialog() {
  static TArchivmitgliedDialog dialog;
  return dialog;
}

QPushButton* Knopf(const QString& text, const QString& name, QWidget* eltern) {
  auto* knopf = new QPushButton(text, eltern);
  knopf->setObjectName(name);
  return knopf;
}

// The buttons beside a list, top-aligned.
QVBoxLayout* Knopfspalte(std::initializer_list<QPushButton*> knoepfe) {
  auto* spalte = new QVBoxLayout;
  for (QPushButton* knopf : knoepfe) spalte->addWidget(knopf);
  spalte->addStretch();
  return spalte;
}

enum TVorlagenaktion { vaHinzufuegen, vaAendern, vaDuplizieren };

}  // namespace

void SetzeVereinsvorlagenDialog(TVereinsvorlagenDialog dialog) { Vorlagendialog() = std::move(dialog); }
void SetzeArchivmitgliedDialog(TArchivmitgliedDialog dialog) { Archivmitgliedsdialog() = std::move(dialog); }

// ---- building ------------------------------------------------------------------------------------

TfrmOLAStammdat::TfrmOLAStammdat(TStammdatenbearbeitung& formular, QWidget* eltern)
    : QDialog(eltern), Formular(formular) {
  setObjectName(QStringLiteral("frmOLAStammdat"));
  setWindowTitle(QStringLiteral("Vereinsstammdaten"));
  Seiten = new QTabWidget(this);
  Seiten->setObjectName(QStringLiteral("Seiten"));
  Seiten->addTab(BaueVerein(), QStringLiteral("&Vereinsdaten"));
  Seiten->addTab(BaueGruppen(), QStringLiteral("&Gruppen"));
  Seiten->addTab(BaueTabellen(), QStringLiteral("&Tabellen"));
  Seiten->addTab(BaueJubilaeen(), QStringLiteral("&Jubiläen"));
  Seiten->addTab(BaueBeitraege(), QStringLiteral("&Beiträge"));
  Seiten->addTab(BaueKonten(), QStringLiteral("&Konten"));
  Seiten->addTab(BaueArchiv(), QStringLiteral("Archiv"));
  Seiten->setTabVisible(sArchiv, Formular.ArchivSichtbar());

  auto* knoepfe = new QDialogButtonBox(this);
  befOK = knoepfe->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  befOK->setObjectName(QStringLiteral("befOK"));
  befAbbrechen = knoepfe->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
  befAbbrechen->setObjectName(QStringLiteral("befAbbrechen"));
  connect(knoepfe, &QDialogButtonBox::accepted, this, &TfrmOLAStammdat::accept);
  connect(knoepfe, &QDialogButtonBox::rejected, this, &TfrmOLAStammdat::reject);

  auto* spalte = new QVBoxLayout(this);
  spalte->addWidget(Seiten);
  spalte->addWidget(knoepfe);
  resize(620, 520);
  Laden();
  Seiten->setCurrentIndex(sVerein);
}

QWidget* TfrmOLAStammdat::BaueVerein() {
  auto* seite = new QWidget;
  seite->setObjectName(QStringLiteral("TabVerein"));
  txtVerein = Eingabe(QStringLiteral("txtVerein"), 50, seite);
  txtPLZ = Eingabe(QStringLiteral("txtPLZ"), 5, seite);
  txtPLZ->setFixedWidth(70);
  txtOrt = Eingabe(QStringLiteral("txtOrt"), 50, seite);
  txtGruendung = Datumsfeld(QStringLiteral("txtGruendung"), 10, seite);
  txtNummern = Eingabe(QStringLiteral("txtNummern"), 100, seite);
  auto* form = new QFormLayout(seite);
  form->addRow(QStringLiteral("Vereinsbezeichnung:"), txtVerein);
  auto* ort = new QHBoxLayout;
  ort->addWidget(txtPLZ);
  ort->addWidget(txtOrt, 1);
  form->addRow(QStringLiteral("Ort des Vereins:"), ort);
  form->addRow(QStringLiteral("Gründungsdatum:"), txtGruendung);
  form->addRow(QStringLiteral("Vereinsnummern:"), txtNummern);
  return seite;
}

QWidget* TfrmOLAStammdat::BaueGruppen() {
  auto* seite = new QWidget;
  seite->setObjectName(QStringLiteral("TabGruppen"));
  tabGruppen = new QTableWidget(MaxGruppen, 2, seite);
  tabGruppen->setObjectName(QStringLiteral("tabGruppen"));
  tabGruppen->setHorizontalHeaderLabels({QStringLiteral("Nr."), QStringLiteral("Bezeichnung")});
  tabGruppen->verticalHeader()->hide();
  tabGruppen->horizontalHeader()->setStretchLastSection(true);
  tabGruppen->setColumnWidth(0, 40);
  for (int k = 1; k <= MaxGruppen; ++k) {
    auto* nummer = new QTableWidgetItem(QString::number(k));
    nummer->setFlags(Qt::ItemIsEnabled);
    tabGruppen->setItem(k - 1, 0, nummer);
    tabGruppen->setItem(k - 1, 1, new QTableWidgetItem);
  }
  txtGruppenAnzahl = Zahlfeld(QStringLiteral("txtGruppenAnzahl"), 0, MaxGruppen, seite);
  auto* anzahl = new QHBoxLayout;
  anzahl->addWidget(new QLabel(QStringLiteral("Begrenzung der anzuzeigenden Gruppen auf:"), seite));
  anzahl->addWidget(txtGruppenAnzahl);
  anzahl->addStretch();
  cmbRuecklastschrift = new QComboBox(seite);
  cmbRuecklastschrift->setObjectName(QStringLiteral("cmbRuecklastschrift"));
  auto* ruecklastschrift = new QHBoxLayout;
  auto* ruecklastschriftText = new QLabel(QStringLiteral("&Gruppe für Rücklastschriften:"), seite);
  ruecklastschriftText->setBuddy(cmbRuecklastschrift);
  ruecklastschrift->addWidget(ruecklastschriftText);
  ruecklastschrift->addWidget(cmbRuecklastschrift, 1);
  auto* spalte = new QVBoxLayout(seite);
  spalte->addWidget(tabGruppen);
  spalte->addLayout(anzahl);
  spalte->addLayout(ruecklastschrift);
  return seite;
}

QWidget* TfrmOLAStammdat::BaueTabellen() {
  auto* seite = new QWidget;
  seite->setObjectName(QStringLiteral("TabTabellen"));
  auto* rahmen = new QGroupBox(QStringLiteral("Benutzerdefinierte Tabellen für diesen Verein"), seite);
  lstTabellen = new QListWidget(rahmen);
  lstTabellen->setObjectName(QStringLiteral("lstTabellen"));
  lstTabellen->setDragDropMode(QAbstractItemView::InternalMove);
  lstTabellen->setDefaultDropAction(Qt::MoveAction);
  befTabHinzu = Knopf(QStringLiteral("Hinzufügen"), QStringLiteral("befTabHinzu"), rahmen);
  befTabAendern = Knopf(QStringLiteral("Ändern"), QStringLiteral("befTabAendern"), rahmen);
  befTabDupl = Knopf(QStringLiteral("Duplizieren"), QStringLiteral("befTabDupl"), rahmen);
  befTabEntf = Knopf(QStringLiteral("Entfernen"), QStringLiteral("befTabEntf"), rahmen);
  auto* zeile = new QHBoxLayout(rahmen);
  zeile->addWidget(lstTabellen, 1);
  zeile->addLayout(Knopfspalte({befTabHinzu, befTabAendern, befTabDupl, befTabEntf}));
  auto* spalte = new QVBoxLayout(seite);
  spalte->addWidget(rahmen);

  const bool mitDialog = bool(Vorlagendialog());
  for (QPushButton* knopf : {befTabHinzu, befTabAendern, befTabDupl}) knopf->setEnabled(mitDialog);
  connect(befTabHinzu, &QPushButton::clicked, this, [this] { TabelleBearbeiten(vaHinzufuegen); });
  connect(befTabAendern, &QPushButton::clicked, this, [this] { TabelleBearbeiten(vaAendern); });
  connect(befTabDupl, &QPushButton::clicked, this, [this] { TabelleBearbeiten(vaDuplizieren); });
  connect(lstTabellen, &QListWidget::itemDoubleClicked, this, [this] {
    if (Vorlagendialog()) TabelleBearbeiten(vaAendern);
  });
  connect(befTabEntf, &QPushButton::clicked, this, [this] {
    Formular.VorlageEntfernen(lstTabellen->currentRow());
    FuelleTabellen();
  });
  // dragging an entry moves the template with it
  connect(lstTabellen->model(), &QAbstractItemModel::rowsMoved, this,
          [this](const QModelIndex&, int von, int, const QModelIndex&, int vor) {
            if (FFuellt) return;
            Formular.VerschiebeVorlage(von, vor > von ? vor - 1 : vor);
          });
  return seite;
}

TfrmOLAStammdat::TStichtaggruppe TfrmOLAStammdat::BaueStichtag(const QString& titel, const QString& name,
                                                              QWidget* eltern) {
  TStichtaggruppe g;
  g.Rahmen = new QGroupBox(titel, eltern);
  g.Rahmen->setObjectName(name);
  const QStringList arten = {QStringLiteral("Aktuelles Datum"), QStringLiteral("Datum des letzten Jahres:"),
                             QStringLiteral("Datum des aktuellen Jahres:"), QStringLiteral("Fest eingestelltes Datum:")};
  auto* gitter = new QGridLayout(g.Rahmen);
  for (int i = 0; i < 4; ++i) {
    g.Art[size_t(i)] = new QRadioButton(arten[i], g.Rahmen);
    g.Art[size_t(i)]->setObjectName(name + QStringLiteral("Art") + QString::number(i));
    gitter->addWidget(g.Art[size_t(i)], i, 0);
  }
  g.LetztesJahr = Datumsfeld(name + QStringLiteral("Letztes"), 6, g.Rahmen);
  g.AktuellesJahr = Datumsfeld(name + QStringLiteral("Aktuelles"), 6, g.Rahmen);
  g.Fest = Datumsfeld(name + QStringLiteral("Fest"), 10, g.Rahmen);
  gitter->addWidget(g.LetztesJahr, 1, 1);
  gitter->addWidget(new QLabel(QStringLiteral("[TT.MM.]"), g.Rahmen), 1, 2);
  gitter->addWidget(g.AktuellesJahr, 2, 1);
  gitter->addWidget(new QLabel(QStringLiteral("[TT.MM.]"), g.Rahmen), 2, 2);
  gitter->addWidget(g.Fest, 3, 1);
  gitter->addWidget(new QLabel(QStringLiteral("[TT.MM.JJJJ]"), g.Rahmen), 3, 2);
  gitter->setColumnStretch(3, 1);
  return g;
}

QWidget* TfrmOLAStammdat::BaueJubilaeen() {
  auto* seite = new QWidget;
  seite->setObjectName(QStringLiteral("TabJubilaeen"));
  txtGeburtstage = Eingabe(QStringLiteral("txtGeburtstage"), 255, seite);
  txtEhrungen = Eingabe(QStringLiteral("txtEhrungen"), 255, seite);
  txtGebJahre = Zahlfeld(QStringLiteral("txtGebJahre"), 0, 32, seite);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Geburtstage:"), txtGeburtstage);
  form->addRow(QStringLiteral("Ehrungen:"), txtEhrungen);
  form->addRow(QString(), new QLabel(QStringLiteral("Einträge mit Semikolon trennen!"), seite));
  form->addRow(QStringLiteral("Jahre, auf die Geburtstagslisten begrenzt werden:"), txtGebJahre);
  Stichtag = BaueStichtag(QStringLiteral("Stichtag für Alters- und Mitgliedschaftsberechnung"),
                          QStringLiteral("Stichtag"), seite);
  auto* spalte = new QVBoxLayout(seite);
  spalte->addLayout(form);
  spalte->addWidget(Stichtag.Rahmen);
  spalte->addStretch();
  return seite;
}

TfrmOLAStammdat::TSchluesselliste TfrmOLAStammdat::BaueSchluesselliste(const QString& name, QWidget* eltern) {
  TSchluesselliste s;
  s.Liste = new QTreeWidget(eltern);
  s.Liste->setObjectName(QStringLiteral("lst") + name);
  s.Liste->setRootIsDecorated(false);
  s.Liste->setColumnCount(2);
  s.Liste->setHeaderLabels({QStringLiteral("Schlüssel"), QStringLiteral("Bezeichnung")});
  s.Liste->setColumnWidth(0, 80);
  s.Hinzufuegen = Knopf(QStringLiteral("Hinzufügen"), QStringLiteral("bef") + name + QStringLiteral("Hinzu"), eltern);
  s.Aendern = Knopf(QStringLiteral("Ändern"), QStringLiteral("bef") + name + QStringLiteral("Aendern"), eltern);
  s.Entfernen = Knopf(QStringLiteral("Entfernen"), QStringLiteral("bef") + name + QStringLiteral("Entf"), eltern);
  connect(s.Liste, &QTreeWidget::itemSelectionChanged, this, [s] {
    const bool gewaehlt = !s.Liste->selectedItems().isEmpty();
    s.Aendern->setEnabled(gewaehlt);
    s.Entfernen->setEnabled(gewaehlt);
  });
  connect(s.Liste, &QTreeWidget::itemDoubleClicked, s.Aendern, &QPushButton::click);
  return s;
}

QWidget* TfrmOLAStammdat::BaueBeitraege() {
  auto* seite = new QWidget;
  seite->setObjectName(QStringLiteral("TabBeitraege"));
  BeitragsStichtag = BaueStichtag(QStringLiteral("&Stichtag für Altersklasseneinteilung (Beitragsberechnung)"),
                                  QStringLiteral("BeitragsStichtag"), seite);
  auto* rahmen = new QGroupBox(QStringLiteral("Beitragsklassen zur Bestimmung des Mitgliedsbeitrags"), seite);
  Klassen = BaueSchluesselliste(QStringLiteral("Klassen"), rahmen);
  auto* zeile = new QHBoxLayout(rahmen);
  zeile->addWidget(Klassen.Liste, 1);
  zeile->addLayout(Knopfspalte({Klassen.Hinzufuegen, Klassen.Aendern, Klassen.Entfernen}));
  auto* spalte = new QVBoxLayout(seite);
  spalte->addWidget(BeitragsStichtag.Rahmen);
  spalte->addWidget(rahmen, 1);

  auto klasse = [this](TBtrKlasse& k) { return BearbeiteBeitragsklasse(this, Formular.Datenbank(), k); };
  connect(Klassen.Hinzufuegen, &QPushButton::clicked, this, [this, klasse] {
    Formular.BeitragsklasseHinzufuegen(klasse);
    FuelleKlassen();
  });
  connect(Klassen.Aendern, &QPushButton::clicked, this, [this, klasse] {
    Formular.BeitragsklasseAendern(GewaehlterSchluessel(Klassen), klasse);
    FuelleKlassen();
  });
  connect(Klassen.Entfernen, &QPushButton::clicked, this, [this] {
    Formular.BeitragsklasseEntfernen(GewaehlterSchluessel(Klassen));
    FuelleKlassen();
  });
  return seite;
}

QWidget* TfrmOLAStammdat::BaueKonten() {
  auto* seite = new QWidget;
  seite->setObjectName(QStringLiteral("TabKonten"));
  auto* rahmen = new QGroupBox(QStringLiteral("Vereinskonten für das Ausfühungen von Buchungen"), seite);
  Konten = BaueSchluesselliste(QStringLiteral("Konten"), rahmen);
  auto* zeile = new QHBoxLayout(rahmen);
  zeile->addWidget(Konten.Liste, 1);
  zeile->addLayout(Knopfspalte({Konten.Hinzufuegen, Konten.Aendern, Konten.Entfernen}));
  kntrNull = new QCheckBox(QStringLiteral("N&ullbeträge bei Mitgliedsbeitragseinzug melden"), seite);
  kntrNull->setObjectName(QStringLiteral("kntrNull"));
  auto* spalte = new QVBoxLayout(seite);
  spalte->addWidget(rahmen, 1);
  spalte->addWidget(kntrNull);

  auto konto = [this](TVereinskonto& k) { return BearbeiteVereinskonto(this, Formular.Datenbank(), k); };
  connect(Konten.Hinzufuegen, &QPushButton::clicked, this, [this, konto] {
    Formular.VereinskontoHinzufuegen(konto);
    FuelleKonten();
  });
  connect(Konten.Aendern, &QPushButton::clicked, this, [this, konto] {
    Formular.VereinskontoAendern(GewaehlterSchluessel(Konten), konto);
    FuelleKonten();
  });
  connect(Konten.Entfernen, &QPushButton::clicked, this, [this] {
    Formular.VereinskontoEntfernen(GewaehlterSchluessel(Konten));
    FuelleKonten();
  });
  return seite;
}

QWidget* TfrmOLAStammdat::BaueArchiv() {
  auto* seite = new QWidget;
  seite->setObjectName(QStringLiteral("TabArchiv"));
  auto* rahmen = new QGroupBox(QStringLiteral("Liste ehemaliger Mitglieder"), seite);
  auto* hinweis = new QLabel(QStringLiteral("In dieser Liste können Sie ehem. Mitglieder bearbeiten oder durch "
                                            "Anwählen ein Lösch-Kennzeichen setzen."),
                             rahmen);
  hinweis->setWordWrap(true);
  lstArchiv = new QTreeWidget(rahmen);
  lstArchiv->setObjectName(QStringLiteral("lstArchiv"));
  lstArchiv->setRootIsDecorated(false);
  lstArchiv->setColumnCount(4);
  lstArchiv->setHeaderLabels(
      {QStringLiteral("(Entf.) Name"), QStringLiteral("Wohnort"), QStringLiteral("Geburt"), QStringLiteral("Austritt")});
  lstArchiv->setContextMenuPolicy(Qt::ActionsContextMenu);
  lstArchiv->viewport()->installEventFilter(this);
  auto* alle = new QAction(QStringLiteral("Alle zum Entfernen markieren"), lstArchiv);
  alle->setObjectName(QStringLiteral("mnuAlleMarkieren"));
  auto* keine = new QAction(QStringLiteral("Alle Markierungen aufheben"), lstArchiv);
  keine->setObjectName(QStringLiteral("mnuKeineMarkieren"));
  lstArchiv->addActions({alle, keine});
  befArBearbeiten = Knopf(QStringLiteral("Bearbeiten"), QStringLiteral("befArBearbeiten"), rahmen);
  befArEntfernen = Knopf(QStringLiteral("Entfernen"), QStringLiteral("befArEntfernen"), rahmen);
  befArLoeschen = Knopf(QStringLiteral("Archiv löschen"), QStringLiteral("befArLoeschen"), rahmen);
  auto* blau = new QLabel(QStringLiteral("Mitglieder, die synchronisiert werden, sind blau."), rahmen);
  blau->setStyleSheet(QStringLiteral("color: blue"));
  auto* rot = new QLabel(QStringLiteral("Mitglieder, die nach Synchronisierzeit gelöscht werden, sind rot."), rahmen);
  rot->setStyleSheet(QStringLiteral("color: red"));

  auto* zeile = new QHBoxLayout;
  zeile->addWidget(lstArchiv, 1);
  zeile->addLayout(Knopfspalte({befArBearbeiten, befArEntfernen, befArLoeschen}));
  auto* innen = new QVBoxLayout(rahmen);
  innen->addWidget(hinweis);
  innen->addLayout(zeile, 1);
  innen->addWidget(blau);
  innen->addWidget(rot);
  auto* spalte = new QVBoxLayout(seite);
  spalte->addWidget(rahmen);

  connect(lstArchiv, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* eintrag, int spalte) {
    if (FFuellt || spalte != 0) return;
    const int i = lstArchiv->indexOfTopLevelItem(eintrag);
    Formular.Markiere(i, eintrag->checkState(0) == Qt::Checked);
    FaerbeArchiveintrag(i);
  });
  auto alleMarkieren = [this](bool wert) {
    Formular.MarkiereAlle(wert);
    FuelleArchiv();
  };
  connect(alle, &QAction::triggered, this, [alleMarkieren] { alleMarkieren(true); });
  connect(keine, &QAction::triggered, this, [alleMarkieren] { alleMarkieren(false); });
  connect(befArBearbeiten, &QPushButton::clicked, this, &TfrmOLAStammdat::ArchivBearbeiten);
  connect(lstArchiv, &QTreeWidget::itemDoubleClicked, this, &TfrmOLAStammdat::ArchivBearbeiten);
  connect(befArEntfernen, &QPushButton::clicked, this, [this] {
    if (Formular.ArchiveintragEntfernen(GewaehlterArchiveintrag())) FuelleArchiv();
  });
  connect(befArLoeschen, &QPushButton::clicked, this, [this] {
    if (Formular.ArchivLeeren()) FuelleArchiv();
  });
  return seite;
}

// ---- values ---------------------------------------------------------------------------------------

void TfrmOLAStammdat::LadeStichtag(const TStichtaggruppe& gruppe, const TStichtagwerte& werte) {
  gruppe.Art[size_t(qBound(0, werte.Art, 3))]->setChecked(true);
  gruppe.LetztesJahr->setText(werte.LetztesJahr);
  gruppe.AktuellesJahr->setText(werte.AktuellesJahr);
  gruppe.Fest->setText(werte.Fest);
}

TStichtagwerte TfrmOLAStammdat::LeseStichtag(const TStichtaggruppe& gruppe) const {
  TStichtagwerte werte;
  for (int i = 0; i < 4; ++i)
    if (gruppe.Art[size_t(i)]->isChecked()) werte.Art = i;
  werte.LetztesJahr = gruppe.LetztesJahr->text();
  werte.AktuellesJahr = gruppe.AktuellesJahr->text();
  werte.Fest = gruppe.Fest->text();
  return werte;
}

// The first entry follows the group names; a number stays chosen even when
// its name changes.
void TfrmOLAStammdat::FuelleRuecklastschriftGruppe(int wert) {
  cmbRuecklastschrift->clear();
  cmbRuecklastschrift->addItem(QStringLiteral("die Gruppe \"Rücklastschrift\", falls vorhanden"), 0);
  for (int k = 1; k <= MaxGruppen; ++k) {
    const QString name = tabGruppen->item(k - 1, 1)->text();
    cmbRuecklastschrift->addItem(QStringLiteral("%1: %2").arg(k).arg(name), k);
  }
  cmbRuecklastschrift->addItem(QStringLiteral("keine"), int(TStammdaten::kKeineGruppe));
  const int index = cmbRuecklastschrift->findData(wert);
  cmbRuecklastschrift->setCurrentIndex(index >= 0 ? index : 0);
}

void TfrmOLAStammdat::Laden() {
  const TStammdatenwerte& w = Formular.Werte;
  txtVerein->setText(w.Vereinsbezeichnung);
  txtPLZ->setText(w.Postleitzahl);
  txtOrt->setText(w.Ort);
  txtGruendung->setText(w.Gruendungsdatum);
  txtNummern->setText(w.Vereinsnummern);
  for (int k = 0; k < MaxGruppen; ++k) tabGruppen->item(k, 1)->setText(w.Gruppenname[size_t(k)]);
  txtGruppenAnzahl->setValue(w.GruppenAnzahl);
  FuelleRuecklastschriftGruppe(w.RuecklastschriftGruppe);
  txtGeburtstage->setText(w.JubilaeumsAlter);
  txtEhrungen->setText(w.EhrungsJahre);
  txtGebJahre->setValue(w.GeburtstagsJahre);
  LadeStichtag(Stichtag, w.Stichtag);
  LadeStichtag(BeitragsStichtag, w.BeitragsStichtag);
  kntrNull->setChecked(w.NullbetraegeMelden);
  FuelleTabellen();
  FuelleKlassen();
  FuelleKonten();
  FuelleArchiv();
}

void TfrmOLAStammdat::LeseWerte() {
  TStammdatenwerte& w = Formular.Werte;
  w.Vereinsbezeichnung = txtVerein->text();
  w.Postleitzahl = txtPLZ->text();
  w.Ort = txtOrt->text();
  w.Gruendungsdatum = txtGruendung->text();
  w.Vereinsnummern = txtNummern->text();
  for (int k = 0; k < MaxGruppen; ++k) w.Gruppenname[size_t(k)] = tabGruppen->item(k, 1)->text();
  w.GruppenAnzahl = txtGruppenAnzahl->value();
  w.RuecklastschriftGruppe = cmbRuecklastschrift->currentData().toInt();
  w.JubilaeumsAlter = txtGeburtstage->text();
  w.EhrungsJahre = txtEhrungen->text();
  w.GeburtstagsJahre = txtGebJahre->value();
  w.Stichtag = LeseStichtag(Stichtag);
  w.BeitragsStichtag = LeseStichtag(BeitragsStichtag);
  w.NullbetraegeMelden = kntrNull->isChecked();
}

void TfrmOLAStammdat::accept() {
  LeseWerte();
  if (Formular.Speichern()) QDialog::accept();
}

// ---- lists ----------------------------------------------------------------------------------------

void TfrmOLAStammdat::FuelleTabellen() {
  FFuellt = true;
  const int gewaehlt = lstTabellen->currentRow();
  lstTabellen->clear();
  for (int i = 0; i < Formular.AnzahlVorlagen(); ++i) lstTabellen->addItem(Formular.Vorlage(i).Titel);
  lstTabellen->setCurrentRow(qMin(gewaehlt, lstTabellen->count() - 1));
  FFuellt = false;
}

void TfrmOLAStammdat::TabelleBearbeiten(int aktion) {
  // the group names as entered now, also when not yet confirmed
  LeseWerte();
  TStammdatenbearbeitung::TVorlagenDialog dialog = [this](TTabVorlage& vorlage, const QStringList& namen,
                                                           int anzahl) {
    return Vorlagendialog() && Vorlagendialog()(this, vorlage, namen, anzahl);
  };
  const int i = lstTabellen->currentRow();
  bool geaendert = false;
  if (aktion == vaHinzufuegen) geaendert = Formular.VorlageHinzufuegen(dialog);
  else if (aktion == vaDuplizieren) geaendert = i >= 0 && Formular.VorlageDuplizieren(i, dialog);
  else geaendert = Formular.VorlageAendern(i, dialog);
  if (!geaendert) return;
  FuelleTabellen();
  lstTabellen->setCurrentRow(aktion == vaAendern ? i : lstTabellen->count() - 1);
}

void TfrmOLAStammdat::FuelleSchluessel(const TSchluesselliste& liste, const QStringList& eintraege) {
  liste.Liste->clear();
  for (const QString& eintrag : eintraege) {
    const qsizetype trenner = eintrag.indexOf(QLatin1Char(';'));
    new QTreeWidgetItem(liste.Liste, {eintrag.left(trenner), eintrag.mid(trenner + 1)});
  }
  liste.Aendern->setEnabled(false);
  liste.Entfernen->setEnabled(false);
}

QString TfrmOLAStammdat::GewaehlterSchluessel(const TSchluesselliste& liste) const {
  const QList<QTreeWidgetItem*> gewaehlt = liste.Liste->selectedItems();
  return gewaehlt.isEmpty() ? QString() : gewaehlt.first()->text(0);
}

void TfrmOLAStammdat::FuelleKlassen() { FuelleSchluessel(Klassen, Formular.Beitragsklassen()); }
void TfrmOLAStammdat::FuelleKonten() { FuelleSchluessel(Konten, Formular.Vereinskonten()); }

void TfrmOLAStammdat::FuelleArchiv() {
  FFuellt = true;
  lstArchiv->clear();
  for (int i = 0; i < Formular.AnzahlArchiv(); ++i) {
    auto* eintrag = new QTreeWidgetItem(lstArchiv, Formular.Archivzeile(i));
    eintrag->setFlags(eintrag->flags() | Qt::ItemIsUserCheckable);
    eintrag->setCheckState(0, Formular.Markiert(i) ? Qt::Checked : Qt::Unchecked);
    FaerbeArchiveintrag(i);
  }
  PasseArchivspaltenAn();
  FFuellt = false;
}

void TfrmOLAStammdat::FaerbeArchiveintrag(int i) {
  QTreeWidgetItem* eintrag = lstArchiv->topLevelItem(i);
  if (!eintrag) return;
  QColor farbe = palette().color(QPalette::Text);
  switch (Formular.Archivfarbe(i)) {
    case TArchivfarbe::Rot:
      farbe = Qt::red;
      break;
    case TArchivfarbe::Blau:
      farbe = Qt::blue;
      break;
    case TArchivfarbe::Schwarz:
      break;
  }
  const bool vorher = FFuellt;
  FFuellt = true;  // colouring changes the item, which is no new mark
  for (int spalte = 0; spalte < 4; ++spalte) eintrag->setForeground(spalte, farbe);
  FFuellt = vorher;
}

void TfrmOLAStammdat::PasseArchivspaltenAn() {
  const int breite = lstArchiv->viewport()->width();
  lstArchiv->setColumnWidth(0, breite * 35 / 100);
  for (int spalte = 1; spalte < 4; ++spalte) lstArchiv->setColumnWidth(spalte, breite * 20 / 100);
}

bool TfrmOLAStammdat::eventFilter(QObject* objekt, QEvent* ereignis) {
  // the column shares follow the list's width, known only once it is laid out
  if (objekt == lstArchiv->viewport() && ereignis->type() == QEvent::Resize) PasseArchivspaltenAn();
  return QDialog::eventFilter(objekt, ereignis);
}

int TfrmOLAStammdat::GewaehlterArchiveintrag() const {
  QTreeWidgetItem* eintrag = lstArchiv->currentItem();
  return eintrag ? lstArchiv->indexOfTopLevelItem(eintrag) : -1;
}

void TfrmOLAStammdat::ArchivBearbeiten() {
  const int i = GewaehlterArchiveintrag();
  if (!Archivmitgliedsdialog()) return;
  const bool geaendert = Formular.ArchivmitgliedBearbeiten(
      i, [this](TOLA& datenbank, TMitglied& mitglied) { return Archivmitgliedsdialog()(this, datenbank, mitglied); });
  if (!geaendert) return;
  FuelleArchiv();
  lstArchiv->setCurrentItem(lstArchiv->topLevelItem(i));
}

// ---- entry point ----------------------------------------------------------------------------------

bool BearbeiteVereinsstammdaten(QWidget* eltern, TOLA& datenbank) {
  TStammdatenbearbeitung formular(datenbank);
  TfrmOLAStammdat fenster(formular, eltern);
  return fenster.exec() == QDialog::Accepted;
}
