/*
 * Builds the three selection dialogs and the functions the menus call to open them. The criteria
 * dialog builds four coloured group boxes of von/bis fields with TZeilenbauer, gathers them into a
 * TSelKriterien in Kriterien() and closes only when SelektionBestaetigen accepts them. The list
 * dialog shows one table row per member in Mitglieder order, lets clicks toggle the "Sel." cell,
 * and Uebernehmen writes the marks back by row index. The question dialog writes its answer into
 * the caller's TSelFrage, and FrageAlleOderSelektierte briefly installs an interaction that opens
 * it, restoring the previous interaction afterwards.
 */
#include "lists/F_Selektion.h"

#include "core/U_Mitglied.h"
#include "core/U_OLA.h"
#include "lists/F_Eingabefelder.h"
#include "base/F_Allgemein.h"
#include "base/F_Knopfzeile.h"
#include "base/U_Einstellungen.h"
#include "base/U_Interaktion.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

// Setting keys for the criteria dialog's position; the constructor reads them and the destructor
// writes them.
constexpr quint16 EinstellungFensterX = 232;
constexpr quint16 EinstellungFensterY = 233;

const QColor FarbePersoenlich(128, 0, 0);  // maroon
const QColor FarbeVerein(0, 128, 0);       // green
const QColor FarbeBeitrag(0, 0, 128);      // navy

// Bold text in the colour of its group box.
void Einfaerben(QWidget* feld, const QColor& farbe) {
  // Setting Text, WindowText and ButtonText covers line edits, check boxes and the combo box,
  // which draw their text with different palette roles.
  QFont schrift = feld->font();
  schrift.setBold(true);
  feld->setFont(schrift);
  QPalette palette = feld->palette();
  palette.setColor(QPalette::Text, farbe);
  palette.setColor(QPalette::WindowText, farbe);
  palette.setColor(QPalette::ButtonText, farbe);
  feld->setPalette(palette);
}

// One row of a group box: label, then the von and bis fields (or one field).
class TZeilenbauer {
 public:
  // The grid is created on the group box, so the box owns it; Zeile is the next free grid row, and
  // every helper that fills a row advances it.
  TZeilenbauer(QGroupBox* gruppe, QColor farbe) : Gitter(new QGridLayout(gruppe)), Farbe(std::move(farbe)) {}

  QLineEdit* Feld(int laenge) {
    // Every field starts as "*", which the Abteilungen tooltip calls "Alle"; laenge caps how much
    // can be typed.
    auto* feld = new QLineEdit(QStringLiteral("*"));
    feld->setMaxLength(laenge);
    Einfaerben(feld, Farbe);
    return feld;
  }
  // "label  von  bis"
  void Bereich(const QString& text, QLineEdit*& von, QLineEdit*& bis, int laenge) {
    von = Feld(laenge);
    bis = Feld(laenge);
    // Only the von field gets an object name, the label text plus "von", e.g. "Nachname:von".
    von->setObjectName(text + QStringLiteral("von"));
    Gitter->addWidget(new QLabel(text), Zeile, 0);
    Gitter->addWidget(von, Zeile, 1);
    Gitter->addWidget(bis, Zeile, 2);
    ++Zeile;
  }
  // A single control spans both the von and bis columns (1 and 2).
  void Ganz(const QString& text, QWidget* feld) {
    Gitter->addWidget(new QLabel(text), Zeile, 0);
    Gitter->addWidget(feld, Zeile, 1, 1, 2);
    ++Zeile;
  }
  // Check boxes start ticked unless an is false, and take the group's colour.
  QCheckBox* Kasten(const QString& text, bool an = true) {
    auto* kasten = new QCheckBox(text);
    kasten->setChecked(an);
    Einfaerben(kasten, Farbe);
    return kasten;
  }
  // Header row labelling columns 1 and 2; it only affects the rows added after it.
  void Kopf() {
    Gitter->addWidget(new QLabel(QStringLiteral("von")), Zeile, 1);
    Gitter->addWidget(new QLabel(QStringLiteral("bis")), Zeile, 2);
    ++Zeile;
  }

  QGridLayout* Gitter;
  QColor Farbe;
  int Zeile = 0;
};

QString Text(const QLineEdit* feld) { return feld->text(); }

}  // namespace

// ---- "Gesamtselektion" ------------------------------------------------------------------

TfrmOLASelGesamt::TfrmOLASelGesamt(TOLA& datenbank, QWidget* eltern) : QDialog(eltern), FDatenbank(datenbank) {
  setWindowTitle(QStringLiteral("Gesamtselektion"));

  // "&Persönliche Angaben"
  auto* persoenlich = new QGroupBox(QStringLiteral("&Persönliche Angaben"));
  TZeilenbauer p(persoenlich, FarbePersoenlich);
  p.Kopf();
  p.Bereich(QStringLiteral("Nachname:"), txtNamV, txtNamB, 100);
  p.Bereich(QStringLiteral("Postleitzahl:"), txtPLZV, txtPLZB, 100);
  p.Bereich(QStringLiteral("Wohnort:"), txtOrtV, txtOrtB, 100);
  p.Bereich(QStringLiteral("Land:"), txtLandV, txtLandB, 100);
  p.Bereich(QStringLiteral("Geburtsdatum:"), txtGebV, txtGebB, 10);
  p.Bereich(QStringLiteral("Alter:"), txtAltV, txtAltB, 3);
  kntrGesM = p.Kasten(QStringLiteral("Männer"));
  kntrGesW = p.Kasten(QStringLiteral("Frauen"));
  auto* geschlecht = new QHBoxLayout;
  geschlecht->addWidget(kntrGesM);
  geschlecht->addWidget(kntrGesW);
  // The gender row bypasses the helpers, so Zeile is advanced here by hand.
  p.Gitter->addLayout(geschlecht, p.Zeile++, 1, 1, 2);

  // "&Vereinsbezogene Daten"
  auto* verein = new QGroupBox(QStringLiteral("&Vereinsbezogene Daten"));
  TZeilenbauer v(verein, FarbeVerein);
  v.Kopf();
  v.Bereich(QStringLiteral("Eintrittsdatum:"), txtEinV, txtEinB, 10);
  v.Bereich(QStringLiteral("Mitgliedschaft:"), txtMitglV, txtMitglB, 3);
  v.Bereich(QStringLiteral("Austrittsdatum:"), txtAusV, txtAusB, 10);
  v.Bereich(QStringLiteral("Ehrung:"), txtEhrV, txtEhrB, 3);
  kntrEMG = v.Kasten(QString());
  // Three states map to egal (partial), Ehrenmitglied (checked) and kein Ehrenmitgl. (unchecked);
  // it starts at egal.
  kntrEMG->setTristate(true);
  kntrEMG->setCheckState(Qt::PartiallyChecked);
  v.Ganz(QString(), kntrEMG);
  txtAbt = v.Feld(100);
  txtAbt->setToolTip(QStringLiteral("Mehrere durch Komma trennen. Alle=*"));
  v.Ganz(QStringLiteral("Abteilungen:"), txtAbt);
  lstGruppen = new QComboBox;
  Einfaerben(lstGruppen, FarbeVerein);
  lstGruppen->addItem(QStringLiteral("*"));
  // Clamped so that indexing Gruppenname stays within MaxGruppen; combo index 0 is "*" and index k
  // is group k. For example, with GruppenAnzahl 3 the items are "*" and names 0 to 2, at indices 0
  // to 3.
  const int gruppen = std::clamp<int>(datenbank.Stammdaten.GruppenAnzahl, 0, MaxGruppen);
  for (int k = 1; k <= gruppen; ++k) lstGruppen->addItem(datenbank.Stammdaten.Gruppenname[static_cast<size_t>(k - 1)]);
  lstGruppen->setCurrentIndex(0);
  v.Ganz(QStringLiteral("Gruppe:"), lstGruppen);

  // "&Beitragsdaten"
  auto* beitrag = new QGroupBox(QStringLiteral("&Beitragsdaten"));
  TZeilenbauer b(beitrag, FarbeBeitrag);
  // All three payment types start ticked.
  kntrRechnung = b.Kasten(QStringLiteral("Rechnung"));
  kntrLastschrift = b.Kasten(QStringLiteral("Lastschrift"));
  kntrMitfin = b.Kasten(QStringLiteral("Mitfinanziert"));
  auto* zahlart = new QHBoxLayout;
  zahlart->addWidget(kntrRechnung);
  zahlart->addWidget(kntrLastschrift);
  zahlart->addWidget(kntrMitfin);
  b.Gitter->addLayout(zahlart, b.Zeile++, 0, 1, 3);
  // A key row is one short field (5 characters) with a ">>>" button instead of a von/bis pair; it
  // spans columns 1 and 2 like Ganz.
  auto schluesselZeile = [&b](const QString& text, QLineEdit*& feld, QPushButton*& knopf) {
    feld = b.Feld(5);
    knopf = new QPushButton(QStringLiteral(">>>"));
    knopf->setMaximumWidth(40);
    auto* zeile = new QHBoxLayout;
    zeile->addWidget(feld);
    zeile->addWidget(knopf);
    b.Gitter->addWidget(new QLabel(text), b.Zeile, 0);
    b.Gitter->addLayout(zeile, b.Zeile++, 1, 1, 2);
  };
  schluesselZeile(QStringLiteral("Schlüssel"), txtBTS, befBTS);
  // The header is placed after the Schlüssel row because only the rows below it are ranges.
  b.Kopf();
  b.Bereich(QStringLiteral("Bezahlt-Datum:"), txtBezahltV, txtBezahltB, 10);
  schluesselZeile(QStringLiteral("V.-Konto"), txtEKS, befEKS);
  b.Bereich(QStringLiteral("Bankleitzahl:"), txtBlzV, txtBlzB, 8);
  b.Bereich(QStringLiteral("Erstbuchungsdatum:"), txtBuDtV, txtBuDtB, 10);

  // "&Datensatz"
  auto* satz = new QGroupBox(QStringLiteral("&Datensatz"));
  TZeilenbauer d(satz, Qt::black);
  d.Kopf();
  d.Bereich(QStringLiteral("Erstelldatum:"), txtErstV, txtErstB, 10);
  d.Bereich(QStringLiteral("Letzte Änderung:"), txtBearbV, txtBearbB, 10);

  // top panel
  lblStatus = new QLabel;
  // Both start unticked; showEvent enables them only when members are already selected.
  kntrNurSel = new QCheckBox(QStringLiteral("Nur selektierte Mitglieder berücksichtigen (UND)"));
  kntrSelBei = new QCheckBox(QStringLiteral("Vorhandene Selektion beibehalten (ODER)"));
  Einfaerben(kntrNurSel, Qt::black);
  Einfaerben(kntrSelBei, Qt::black);

  befOK = new QPushButton(QStringLiteral("OK"));
  befOK->setDefault(true);
  befAbbrechen = new QPushButton(QStringLiteral("Abbrechen"));

  auto* oben = new QVBoxLayout;
  oben->addWidget(lblStatus);
  oben->addWidget(kntrNurSel);
  oben->addWidget(kntrSelBei);
  auto* spalten = new QGridLayout;
  spalten->addWidget(persoenlich, 0, 0);
  spalten->addWidget(verein, 0, 1);
  spalten->addWidget(beitrag, 1, 0);
  spalten->addWidget(satz, 1, 1, Qt::AlignTop);
  auto* knoepfe = Knopfzeile({befOK, befAbbrechen});
  auto* gesamt = new QVBoxLayout(this);
  gesamt->addLayout(oben);
  gesamt->addLayout(spalten);
  gesamt->addLayout(knoepfe);

  // Behaviour of the controls.
  for (QLineEdit* feld : findChildren<QLineEdit*>()) Grossschreibung(feld);
  for (QLineEdit* feld : {txtGebV, txtGebB, txtAltV, txtAltB, txtEinV, txtEinB, txtMitglV, txtMitglB, txtAusV, txtAusB})
    KommaAlsPunkt(feld);
  // These two exclude each other: ticking one clears the other, though both may be off.
  connect(kntrNurSel, &QCheckBox::toggled, this, [this](bool an) { if (an) kntrSelBei->setChecked(false); });
  connect(kntrSelBei, &QCheckBox::toggled, this, [this](bool an) { if (an) kntrNurSel->setChecked(false); });
  // At least one gender stays ticked: unticking Männer ticks Frauen, and the reverse. If the other
  // is already ticked, nothing changes and no further signal fires.
  connect(kntrGesM, &QCheckBox::toggled, this, [this](bool an) { if (!an) kntrGesW->setChecked(true); });
  connect(kntrGesW, &QCheckBox::toggled, this, [this](bool an) { if (!an) kntrGesM->setChecked(true); });
  // The initial state was set before this connection, so the label is set once by hand here.
  connect(kntrEMG, &QCheckBox::stateChanged, this, [this] { EhrenmitgliedBeschriften(); });
  EhrenmitgliedBeschriften();
  // Clearing the von date of Erstbuchungsdatum resets its bis back to "*".
  connect(txtBuDtV, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (text.isEmpty()) txtBuDtB->setText(QStringLiteral("*"));
  });
  connect(befBTS, &QPushButton::clicked, this, [this] { SchluesselWaehlen(saBeitragsklasse); });
  connect(befEKS, &QPushButton::clicked, this, [this] { SchluesselWaehlen(saVereinskonto); });
  // Page Down or a right click in these fields also opens the key choice through eventFilter;
  // turning off the context menu keeps the standard edit menu from showing on that right click.
  for (QLineEdit* feld : {txtBTS, txtEKS}) {
    feld->installEventFilter(this);
    feld->setContextMenuPolicy(Qt::NoContextMenu);
  }
  connect(befOK, &QPushButton::clicked, this, &TfrmOLASelGesamt::OKClick);
  connect(befAbbrechen, &QPushButton::clicked, this, &QDialog::reject);

  // A stored position is used only when both coordinates are positive; otherwise the dialog keeps
  // its default placement.
  const int x = EinstellungLesenZahl(EinstellungFensterX), y = EinstellungLesenZahl(EinstellungFensterY);
  if (x > 0 && y > 0) PlatziereFenster(*this, x, y);
}

TfrmOLASelGesamt::~TfrmOLASelGesamt() {
  // The position is stored each time the dialog is destroyed, whether it was accepted or
  // cancelled.
  EinstellungSchreibenZahl(EinstellungFensterX, x());
  EinstellungSchreibenZahl(EinstellungFensterY, y());
}

void TfrmOLASelGesamt::showEvent(QShowEvent* ereignis) {
  QDialog::showEvent(ereignis);
  // The status and the enabled state of the AND/OR boxes are refreshed on every show, so they
  // follow the current selection count.
  lblStatus->setText(SelektionsStatus(FDatenbank));
  const bool selektiert = FDatenbank.AnzahlSelektiert() > 0;
  kntrNurSel->setEnabled(selektiert);
  kntrSelBei->setEnabled(selektiert);
}

bool TfrmOLASelGesamt::eventFilter(QObject* objekt, QEvent* ereignis) {
  // art is 0 for any object other than the two key fields, and those events go straight to the
  // base class.
  const int art = objekt == txtBTS ? saBeitragsklasse : objekt == txtEKS ? saVereinskonto : 0;
  if (art != 0) {
    const bool bildAb = ereignis->type() == QEvent::KeyPress &&
                        static_cast<QKeyEvent*>(ereignis)->key() == Qt::Key_PageDown;
    const bool rechts = ereignis->type() == QEvent::MouseButtonPress &&
                        static_cast<QMouseEvent*>(ereignis)->button() == Qt::RightButton;
    if (bildAb || rechts) {
      SchluesselWaehlen(art);
      // Returning true consumes the key or click, so the field itself never sees it.
      return true;
    }
  }
  return QDialog::eventFilter(objekt, ereignis);
}

void TfrmOLASelGesamt::EhrenmitgliedBeschriften() {
  switch (kntrEMG->checkState()) {
    case Qt::PartiallyChecked: kntrEMG->setText(QStringLiteral("&egal")); break;
    case Qt::Checked: kntrEMG->setText(QStringLiteral("&Ehrenmitglied")); break;
    case Qt::Unchecked: kntrEMG->setText(QStringLiteral("kein &Ehrenmitgl.")); break;
  }
}

void TfrmOLASelGesamt::SchluesselWaehlen(int art) {
  QLineEdit* feld = art == saBeitragsklasse ? txtBTS : txtEKS;
  TSchluesselAuswahl auswahl;
  // SchluesselAuswahl fills the list from the field's current text; if it returns false, nothing
  // opens and the field stays as it is.
  if (!FDatenbank.Stammdaten.SchluesselAuswahl(art, feld->text(), auswahl)) return;
  const int wahl = WaehleEintrag(this, auswahl.Titel, auswahl.Eintraege, auswahl.Vorauswahl, {60, 240}, 360);
  // A negative result from WaehleEintrag means nothing was chosen; otherwise the key of the chosen
  // entry replaces the field's text.
  if (wahl >= 0) feld->setText(SchluesselDesEintrags(auswahl.Eintraege[wahl]));
}

TSelKriterien TfrmOLASelGesamt::Kriterien() const {
  TSelKriterien k;
  k.NameVon = Text(txtNamV), k.NameBis = Text(txtNamB);
  k.PLZVon = Text(txtPLZV), k.PLZBis = Text(txtPLZB);
  k.OrtVon = Text(txtOrtV), k.OrtBis = Text(txtOrtB);
  k.LandVon = Text(txtLandV), k.LandBis = Text(txtLandB);
  k.GebVon = Text(txtGebV), k.GebBis = Text(txtGebB);
  k.AltVon = Text(txtAltV), k.AltBis = Text(txtAltB);
  k.Maenner = kntrGesM->isChecked(), k.Frauen = kntrGesW->isChecked();
  k.EinVon = Text(txtEinV), k.EinBis = Text(txtEinB);
  k.MitglVon = Text(txtMitglV), k.MitglBis = Text(txtMitglB);
  k.AusVon = Text(txtAusV), k.AusBis = Text(txtAusB);
  k.EhrVon = Text(txtEhrV), k.EhrBis = Text(txtEhrB);
  // Maps the tri-state box: partial gives Egal, checked gives Nur and unchecked gives Ohne.
  k.Ehrenmitglied = kntrEMG->checkState() == Qt::PartiallyChecked ? TEhrenmitgliedFilter::Egal
                    : kntrEMG->checkState() == Qt::Checked        ? TEhrenmitgliedFilter::Nur
                                                                  : TEhrenmitgliedFilter::Ohne;
  k.Abteilungen = Text(txtAbt);
  // currentIndex would be -1 on an empty combo; this clamps it to 0, the "*" entry.
  k.Gruppe = std::max(0, lstGruppen->currentIndex());
  k.Rechnung = kntrRechnung->isChecked(), k.Lastschrift = kntrLastschrift->isChecked();
  k.Mitfinanziert = kntrMitfin->isChecked();
  k.Beitragsschluessel = Text(txtBTS);
  k.BezahltVon = Text(txtBezahltV), k.BezahltBis = Text(txtBezahltB);
  k.Vereinskonto = Text(txtEKS);
  k.BlzVon = Text(txtBlzV), k.BlzBis = Text(txtBlzB);
  k.BuchungVon = Text(txtBuDtV), k.BuchungBis = Text(txtBuDtB);
  k.ErstelltVon = Text(txtErstV), k.ErstelltBis = Text(txtErstB);
  k.GeaendertVon = Text(txtBearbV), k.GeaendertBis = Text(txtBearbB);
  k.NurSelektierte = kntrNurSel->isChecked();
  k.SelektionBeibehalten = kntrSelBei->isChecked();
  return k;
}

void TfrmOLASelGesamt::OKClick() {
  // When SelektionBestaetigen returns false the dialog stays open with its fields unchanged.
  if (SelektionBestaetigen(FDatenbank, Kriterien())) accept();
}

// ---- "Listenselektion" ----------------------------------------------------------------

TfrmOLASelListe::TfrmOLASelListe(TOLA& datenbank, QWidget* eltern) : QDialog(eltern), FDatenbank(datenbank) {
  setWindowTitle(QStringLiteral("Listenselektion"));
  // One row per member, so row i always stands for Mitglieder[i]; Uebernehmen relies on this.
  Gitter = new QTableWidget(static_cast<int>(datenbank.Mitglieder.size()), 4);
  Gitter->setHorizontalHeaderLabels(
      {QStringLiteral("MNr."), QStringLiteral("Sel."), QStringLiteral("Name"), QStringLiteral("Anschrift")});
  Gitter->verticalHeader()->hide();
  Gitter->setSelectionBehavior(QAbstractItemView::SelectRows);
  Gitter->setSelectionMode(QAbstractItemView::SingleSelection);
  Gitter->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Gitter->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Gitter->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Gitter->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  // Mouse tracking delivers MouseMove without a pressed button, so the highlight can follow the
  // pointer.
  Gitter->setMouseTracking(true);
  // The table's mouse and wheel events arrive at its viewport, so the filter sits there rather
  // than on the table.
  Gitter->viewport()->installEventFilter(this);
  int zeile = 0;
  for (const auto& m : datenbank.Mitglieder) {
    // "X" in the "Sel." column marks a selected member; ZeileUmschalten and Uebernehmen compare
    // against this exact text.
    const QStringList zellen{m->NummerText(), m->Selektiert ? QStringLiteral("X") : QString(), m->NameVorname().trimmed(),
                             m->Adresse()};
    for (int spalte = 0; spalte < zellen.size(); ++spalte)
      Gitter->setItem(zeile, spalte, new QTableWidgetItem(zellen[spalte]));
    ++zeile;
  }
  if (Gitter->rowCount() > 0) Gitter->selectRow(0);

  befOK = new QPushButton(QStringLiteral("OK"));
  befOK->setDefault(true);
  befAbbrechen = new QPushButton(QStringLiteral("Abbrechen"));
  // OK first writes the marks back and then closes as accepted.
  connect(befOK, &QPushButton::clicked, this, [this] {
    Uebernehmen();
    accept();
  });
  connect(befAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
  auto* knoepfe = Knopfzeile({befOK, befAbbrechen});
  auto* gesamt = new QVBoxLayout(this);
  gesamt->addWidget(Gitter);
  gesamt->addLayout(knoepfe);
  resize(700, 500);
}

void TfrmOLASelListe::showEvent(QShowEvent* ereignis) {
  QDialog::showEvent(ereignis);
  // The dialog takes the main window's size and sits 40 pixels left of and above it; without a
  // parent it keeps its 700x500 size.
  if (QWidget* haupt = parentWidget() ? parentWidget()->window() : nullptr) {
    resize(haupt->size());
    move(haupt->pos() - QPoint(40, 40));
  }
  // Resetting the counter makes the first mouse moves after each show be ignored (see
  // eventFilter).
  Mausbewegungen = 0;
  Spaltenbreiten();
}

void TfrmOLASelListe::resizeEvent(QResizeEvent* ereignis) {
  QDialog::resizeEvent(ereignis);
  if (!isMinimized()) Spaltenbreiten();
}

void TfrmOLASelListe::Spaltenbreiten() {
  // The first two columns get 40 pixels each, and the rest is split 40/60. For example, an
  // 880-pixel viewport leaves 800, so Name gets 320 and Anschrift 480.
  const int rest = std::max(0, Gitter->viewport()->width() - 80);
  Gitter->setColumnWidth(0, 40);
  Gitter->setColumnWidth(1, 40);
  Gitter->setColumnWidth(2, rest * 40 / 100);
  Gitter->setColumnWidth(3, rest * 60 / 100);
}

void TfrmOLASelListe::ZeileUmschalten(int zeile) {
  QTableWidgetItem* zelle = Gitter->item(zeile, 1);
  // item returns null for a row outside the table, so a bad index does nothing.
  if (!zelle) return;
  zelle->setText(zelle->text() == QLatin1String("X") ? QString() : QStringLiteral("X"));
}

void TfrmOLASelListe::Uebernehmen() {
  // Bounded by both counts; member i takes the mark of row i, and column 1 exists in every row
  // because the constructor filled it.
  for (int i = 0; i < Gitter->rowCount() && i < static_cast<int>(FDatenbank.Mitglieder.size()); ++i)
    FDatenbank.SetzeSelektion(*FDatenbank.Mitglieder[static_cast<size_t>(i)],
                              Gitter->item(i, 1)->text() == QLatin1String("X"));
}

bool TfrmOLASelListe::eventFilter(QObject* objekt, QEvent* ereignis) {
  if (objekt != Gitter->viewport()) return QDialog::eventFilter(objekt, ereignis);
  switch (ereignis->type()) {
    // A press anywhere in a row selects it and toggles its mark; a press below the last row is
    // swallowed without effect.
    case QEvent::MouseButtonPress: {
      const int zeile = Gitter->rowAt(static_cast<QMouseEvent*>(ereignis)->position().toPoint().y());
      if (zeile >= 0) {
        Gitter->selectRow(zeile);
        ZeileUmschalten(zeile);
      }
      return true;
    }
    // The second click of a double click arrives as this event, so swallowing it means a fast
    // double click toggles only once.
    case QEvent::MouseButtonDblClick:
      return true;
    case QEvent::MouseMove: {
      // The highlight follows the pointer only after some real movement, so
      // a wheel step does not drag it along.
      if (++Mausbewegungen <= 10) return true;
      const int zeile = Gitter->rowAt(static_cast<QMouseEvent*>(ereignis)->position().toPoint().y());
      if (zeile >= 0) Gitter->selectRow(zeile);
      return true;
    }
    case QEvent::Wheel: {
      // Each wheel event moves exactly one step whatever its delta: a positive y scrolls up,
      // anything else down. With per-item scrolling one step is one row.
      const int schritte = static_cast<QWheelEvent*>(ereignis)->angleDelta().y() > 0 ? -1 : 1;
      QScrollBar* balken = Gitter->verticalScrollBar();
      balken->setValue(std::clamp(balken->value() + schritte, balken->minimum(), balken->maximum()));
      Mausbewegungen = 0;
      return true;
    }
    default:
      return QDialog::eventFilter(objekt, ereignis);
  }
}

void TfrmOLASelListe::closeEvent(QCloseEvent* ereignis) {
  // The close event is accepted in every case, so the window closes; the answer only decides
  // whether the marks are taken over.
  ereignis->accept();
  if (Meldung(QStringLiteral("Wollen Sie die Änderungen übernehmen?"), mtFrage, kJa | kNein) == erJa) {
    Uebernehmen();
    setResult(QDialog::Accepted);
    done(QDialog::Accepted);
  } else {
    done(QDialog::Rejected);
  }
}

// ---- the selection question ------------------------------------------------------------

TfrmOLASelFrage::TfrmOLASelFrage(TSelFrage& frage, QWidget* eltern) : QDialog(eltern), FFrage(frage) {
  setWindowTitle(QStringLiteral("Mitgliederverwaltung"));
  lblStatus = new QLabel(frage.Status);
  auto* text = new QLabel(QStringLiteral("Sollen alle Mitglieder aufgelistet werden oder nur die, die selektiert sind?"));
  text->setWordWrap(true);
  befAlle = new QPushButton(QStringLiteral("&Alle"));
  befSelektiert = new QPushButton(QStringLiteral("&Selektiert"));
  befAbbrechen = new QPushButton(QStringLiteral("Abbrechen"));
  kntrMerken = new QCheckBox(QStringLiteral("Antwort merken"));
  for (QPushButton* knopf : {befAlle, befSelektiert, befAbbrechen}) knopf->setAutoDefault(true);
  connect(befAlle, &QPushButton::clicked, this, [this] { Antworten(nsAlle); });
  connect(befSelektiert, &QPushButton::clicked, this, [this] { Antworten(nsSelektierte); });
  connect(befAbbrechen, &QPushButton::clicked, this, [this] { Antworten(nsAbgebrochen); });

  auto* knoepfe = new QHBoxLayout;
  knoepfe->addWidget(befAlle);
  knoepfe->addWidget(befSelektiert);
  knoepfe->addWidget(befAbbrechen);
  auto* gesamt = new QVBoxLayout(this);
  gesamt->addWidget(lblStatus);
  gesamt->addWidget(text);
  gesamt->addLayout(knoepfe);
  gesamt->addWidget(kntrMerken);
  // Ergebnis is preset to cancelled, so closing the window without a button leaves nsAbgebrochen.
  FFrage.Ergebnis = nsAbgebrochen;
}

void TfrmOLASelFrage::showEvent(QShowEvent* ereignis) {
  QDialog::showEvent(ereignis);
  // SelektiertVorgabe decides which answer Enter and the initial focus go to.
  QPushButton* fokus = FFrage.SelektiertVorgabe ? befSelektiert : befAlle;
  fokus->setDefault(true);
  fokus->setFocus();
}

void TfrmOLASelFrage::Antworten(int ergebnis) {
  FFrage.Ergebnis = ergebnis;
  // A cancel is never remembered, even when "Antwort merken" is ticked.
  FFrage.AntwortMerken = kntrMerken->isChecked() && ergebnis != nsAbgebrochen;
  if (ergebnis == nsAbgebrochen) reject();
  else accept();
}

// ---- what the menus call ------------------------------------------------------------------

bool Gesamtselektion(TOLA& datenbank, QWidget* eltern) {
  // The dialog lives on the stack; true only when OKClick accepted it.
  TfrmOLASelGesamt fenster(datenbank, eltern);
  return fenster.exec() == QDialog::Accepted;
}

bool Listenselektion(TOLA& datenbank, QWidget* eltern) {
  TfrmOLASelListe fenster(datenbank, eltern);
  return fenster.exec() == QDialog::Accepted;
}

void ZeigeSelFrage(TSelFrage& frage, QWidget* eltern) {
  TfrmOLASelFrage fenster(frage, eltern);
  // BeimMauszeiger is called before exec, so it applies before the dialog is shown.
  BeimMauszeiger(fenster);
  fenster.exec();
}

namespace {

// The window interaction with the question window added; everything else
// goes to the interaction it wraps.
class TSelFrageInteraktion : public IInteraktion, public ISelFrage {
 public:
  explicit TSelFrageInteraktion(IInteraktion& innen) : Innen(innen) {}
  // The question window opens without a parent.
  void FrageNurSelektierte(TSelFrage& frage) override { ZeigeSelFrage(frage); }
  int Meldung(const QString& text, int art, int knoepfe, int vorgabe) override {
    return Innen.Meldung(text, art, knoepfe, vorgabe);
  }
  void WartenAnzeigen(const QString& text) override { Innen.WartenAnzeigen(text); }
  void WartenBalken(int position) override { Innen.WartenBalken(position); }
  bool WartenAbgebrochen() override { return Innen.WartenAbgebrochen(); }
  void WartenAbbruchSperren(bool gesperrt) override { Innen.WartenAbbruchSperren(gesperrt); }
  void WartenVerbergen() override { Innen.WartenVerbergen(); }
  void WartenWiederZeigen() override { Innen.WartenWiederZeigen(); }
  void WartenSchliessen() override { Innen.WartenSchliessen(); }
  bool AnmeldungErfragen(const TOLA& db, QString& name, QString& kennwort) override {
    return Innen.AnmeldungErfragen(db, name, kennwort);
  }
  bool KennwortErfragen(const TOLA& db, const QString& name, QString& kennwort) override {
    return Innen.KennwortErfragen(db, name, kennwort);
  }
  bool GeheimnisErfragen(const QString& titel, const QString& frage, QString& wert) override {
    return Innen.GeheimnisErfragen(titel, frage, wert);
  }
  void ZeigeBericht(const QString& text) override { Innen.ZeigeBericht(text); }

 private:
  IInteraktion& Innen;
};

}  // namespace

int FrageAlleOderSelektierte(TOLA& datenbank, QAction* nachfragen) {
  // FrageNurSelektierte fills punkt, which then drives the state of the optional menu item.
  TNachfragenPunkt punkt;
  int ergebnis = nsAbgebrochen;
  IInteraktion& bisher = Interaktion();
  if (bisher.MitFenstern()) {
    TSelFrageInteraktion mitFenster(bisher);
    // The wrapper is a local, so the previous interaction must be reinstated before the block ends
    // and mitFenster is destroyed.
    SetzeInteraktion(&mitFenster);
    ergebnis = FrageNurSelektierte(datenbank, &punkt);
    SetzeInteraktion(&bisher);
  } else {
    ergebnis = FrageNurSelektierte(datenbank, &punkt);
  }
  // The menu item is optional; with null only the answer is returned.
  if (nachfragen) {
    nachfragen->setEnabled(punkt.Aktiv);
    nachfragen->setChecked(punkt.Markiert);
  }
  return ergebnis;
}
