/*
 * Builds the dialog that edits a table template and the functions that open it. A tick-list combo
 * box keeps its ticks as check states in its own item model, adds two action rows that tick or
 * untick everything, and paints a summary of the ticks in place of a current item. The dialog
 * copies the template, turns it into a dialog state (FStart) and fills its tab pages from that
 * state. Zustand reads the widgets back into a copy of FStart, and OKClick writes the result into
 * the dialog's own template through DialogInVorlage. The free functions run the dialog modally and
 * copy the edited template back only when OK was pressed, keeping the caller's Rechendatum.
 */
#include "lists/F_Tabellenvorlage.h"

#include "core/U_OLA.h"
#include "core/U_Sortierung.h"
#include "lists/F_Druck.h"
#include "base/F_Allgemein.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QFontDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QStylePainter>
#include <QTabWidget>
#include <QVBoxLayout>

#include "base/F_Knopfzeile.h"
#include "base/U_Datum.h"

// ---- the checked combo box --------------------------------------------------------------

TKontrollListe::TKontrollListe(TZusammenfassung zusammenfassung, QWidget* eltern)
    : QComboBox(eltern), Modell(new QStandardItemModel(this)), FZusammenfassung(std::move(zusammenfassung)) {
  // The combo box uses this model so that its items can carry check states; Setze fills it.
  setModel(Modell);
  // The filter on the popup's viewport catches mouse releases, so a click ticks an entry instead
  // of closing the list (see eventFilter).
  view()->viewport()->installEventFilter(this);
}

void TKontrollListe::Setze(const QStringList& namen, const std::vector<bool>& ticks) {
  // Clearing also removes the two action rows, so Setze can be called again without piling them
  // up.
  Modell->clear();
  Anzahl = static_cast<int>(namen.size());
  for (int i = 0; i < Anzahl; ++i) {
    auto* eintrag = new QStandardItem(namen[i]);
    eintrag->setCheckable(true);
    // If the ticks vector is shorter than the name list, the remaining entries start unticked;
    // three names with ticks {true} give Checked, Unchecked, Unchecked.
    eintrag->setCheckState(static_cast<size_t>(i) < ticks.size() && ticks[static_cast<size_t>(i)] ? Qt::Checked
                                                                                                  : Qt::Unchecked);
    Modell->appendRow(eintrag);
  }
  // The two action rows sit at indexes Anzahl and Anzahl + 1, which Klick depends on; they are not
  // checkable.
  Modell->appendRow(new QStandardItem(QStringLiteral("&Alle wählen")));
  Modell->appendRow(new QStandardItem(QStringLiteral("&Alle abwählen")));
  // Repaints the closed box so that the summary matches the new ticks.
  update();
}

std::vector<bool> TKontrollListe::Ticks() const {
  std::vector<bool> ticks;
  // Only the first Anzahl rows are read, so the two action rows never appear in the result.
  for (int i = 0; i < Anzahl; ++i) ticks.push_back(Modell->item(i)->checkState() == Qt::Checked);
  return ticks;
}

void TKontrollListe::Klick(int i) {
  // Rows outside the list are ignored, such as the -1 that indexAt returns for empty space below
  // the last entry.
  if (i < 0 || i >= Anzahl + 2) return;
  if (i < Anzahl) {
    QStandardItem* eintrag = Modell->item(i);
    eintrag->setCheckState(eintrag->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
  } else {
    // Row Anzahl ticks every entry and row Anzahl + 1 unticks every entry; with four names, a
    // click on row 5 unticks rows 0 to 3.
    for (int k = 0; k < Anzahl; ++k) Modell->item(k)->setCheckState(i == Anzahl ? Qt::Checked : Qt::Unchecked);
  }
  update();
}

void TKontrollListe::paintEvent(QPaintEvent*) {
  QStylePainter zeichner(this);
  QStyleOptionComboBox option;
  initStyleOption(&option);
  // The closed box shows the summary built from the current ticks instead of the current item's
  // text, and shows no icon.
  option.currentText = Zusammenfassung();
  option.currentIcon = QIcon();
  zeichner.drawComplexControl(QStyle::CC_ComboBox, option);
  zeichner.drawControl(QStyle::CE_ComboBoxLabel, option);
}

bool TKontrollListe::eventFilter(QObject* objekt, QEvent* ereignis) {
  // A click ticks the entry and leaves the list open.
  if (objekt == view()->viewport() && ereignis->type() == QEvent::MouseButtonRelease) {
    // Returning true consumes the release, so the popup stays open and the clicked row does not
    // become the combo box's current item.
    Klick(view()->indexAt(static_cast<QMouseEvent*>(ereignis)->position().toPoint()).row());
    return true;
  }
  return QComboBox::eventFilter(objekt, ereignis);
}

// ---- the column lists ---------------------------------------------------------------------

namespace {

// Entries are "001;Name": sorted by the text, drawn by the name only.
class TFeldDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    // Only the displayed text is cut: the item keeps its prefix, so sorting and FeldId still see
    // it. section(';', 1) returns everything after the first semicolon.
    option->text = option->text.section(QLatin1Char(';'), 1);
  }
};

// Ids 0, 20, 40 … 160 are headings, nine in all; for example 60 is a heading, while 61 and 180 are
// not.
bool IstUeberschrift(int id) { return id >= 0 && id <= 160 && id % 20 == 0; }

QListWidgetItem* NeuerEintrag(const QString& feld, const QPalette& palette) {
  auto* eintrag = new QListWidgetItem(feld);
  if (IstUeberschrift(FeldId(feld))) {
    QFont fett = eintrag->font();
    fett.setBold(true);
    eintrag->setFont(fett);
    eintrag->setBackground(palette.color(QPalette::ToolTipBase));
    // Without the selectable and drag flags, a heading cannot be selected or dragged into the
    // chosen list.
    eintrag->setFlags(Qt::ItemIsEnabled);  // neither chosen nor dragged
  }
  return eintrag;
}

QListWidget* Feldliste(QWidget* eltern) {
  auto* liste = new QListWidget(eltern);
  liste->setItemDelegate(new TFeldDelegate(liste));
  // Dragging moves items within a list and between the two lists; with overwrite mode off, a drop
  // inserts an item instead of replacing the one under it.
  liste->setDragDropMode(QAbstractItemView::DragDrop);
  liste->setDefaultDropAction(Qt::MoveAction);
  liste->setDragDropOverwriteMode(false);
  liste->setDropIndicatorShown(true);
  return liste;
}

// Labels of the three sort levels, indexed in the same way as cboSortierung and kntrAbsteigend.
const char* const Sortiertitel[3] = {"Zuerst sortieren nach...", "anschließend nach...", "zuletzt nach..."};

}  // namespace

// ---- the dialog ------------------------------------------------------------------------------

TfrmOLABenutzerTab::TfrmOLABenutzerTab(const TTabVorlage& vorlage, const QStringList& gruppennamen, int modus,
                                       QWidget* eltern)
    : QDialog(eltern) {
  FVorlage.KopiereVon(vorlage);
  // Both dates are set explicitly after KopiereVon, so the dialog's copy carries the caller's
  // values.
  FVorlage.Bezugsdatum = vorlage.Bezugsdatum;
  FVorlage.Rechendatum = vorlage.Rechendatum;
  // FStart is the source every widget is filled from and the base Zustand starts from, so state
  // fields without a widget keep their start values.
  FStart = DialogAusVorlage(FVorlage, static_cast<int>(gruppennamen.size()));
  setWindowTitle(VorlagenDialogTitel(modus));
  Seiten = new QTabWidget;
  // Parts a mode does not show stay hidden children of the dialog.
  const auto verstecke = [this](QWidget* teil) {
    // A part hidden in this way is still owned by the dialog and deleted with it, and Zustand can
    // read its widgets in every mode.
    teil->setParent(this);
    teil->hide();
  };

  // "Allgemein"
  auto* allgemein = new QWidget;
  auto* form = new QFormLayout(allgemein);
  txtTitel = new QLineEdit(FStart.Titel);
  form->addRow(QStringLiteral("Titel bzw. Überschrift:"), txtTitel);
  // A Bezugsdatum of 0 shows today's date in the field.
  dtpBezugsdatum = new TDatumsfeld(DatumNachTag(FStart.Bezugsdatum != 0 ? FStart.Bezugsdatum : Heute()));
  dtpBezugsdatum->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  dtpBezugsdatum->setCalendarPopup(true);
  if (ZeigtBezugsdatum(modus)) form->addRow(QStringLiteral("Bezugsdatum:"), dtpBezugsdatum);
  else verstecke(dtpBezugsdatum);
  befKopfschrift = new QPushButton(QStringLiteral("Kopfzeile..."));
  befZeilenschrift = new QPushButton(QStringLiteral("Tabelle..."));
  befKopfschrift->setFont(QtSchrift(FVorlage.KopfFormat.Schrift()));
  befZeilenschrift->setFont(QtSchrift(FVorlage.ZeilenFormat.Schrift()));
  // Each font button opens the font choice for its own format and then takes the chosen font
  // itself as a preview.
  connect(befKopfschrift, &QPushButton::clicked, this, [this] { SchriftWaehlen(FVorlage.KopfFormat, befKopfschrift); });
  connect(befZeilenschrift, &QPushButton::clicked, this,
          [this] { SchriftWaehlen(FVorlage.ZeilenFormat, befZeilenschrift); });
  auto* schriften = new QGroupBox(QStringLiteral("Schriften"));
  auto* schriftZeile = new QHBoxLayout(schriften);
  schriftZeile->addWidget(befKopfschrift);
  schriftZeile->addWidget(befZeilenschrift);
  if (ZeigtSchriften(modus)) form->addRow(schriften);
  else verstecke(schriften);
  Seiten->addTab(allgemein, QStringLiteral("Allgemein"));

  // "Filterung"
  auto* filterung = new QWidget;
  auto* filterForm = new QFormLayout(filterung);
  txtAbteilungen = new QLineEdit(FStart.Abteilungen);
  txtAbteilungen->setToolTip(QStringLiteral("Mehrere durch Komma trennen. Alle=*"));
  filterForm->addRow(QStringLiteral("Abteilungen:"), txtAbteilungen);
  cboKriterien = new TKontrollListe([](const std::vector<bool>& ticks) {
    quint8 bits = 0;
    // Tick i adds the Bit of criterion i to the mask; ticks beyond the list of criteria are
    // ignored before KriterienText names the mask.
    for (size_t i = 0; i < ticks.size() && i < VorlagenKriterien().size(); ++i)
      if (ticks[i]) bits |= VorlagenKriterien()[i].Bit;
    return KriterienText(bits);
  });
  QStringList kriterien;
  std::vector<bool> kriterienTicks;
  for (const TKriterium& k : VorlagenKriterien()) {
    kriterien << k.Name;
    // An entry starts ticked when its criterion's bit is set in FStart.Kriterien.
    kriterienTicks.push_back(FStart.Kriterien & k.Bit);
  }
  cboKriterien->Setze(kriterien, kriterienTicks);
  filterForm->addRow(QStringLiteral("Kriterien:"), cboKriterien);
  cboGruppen = new TKontrollListe([gruppennamen](const std::vector<bool>& ticks) {
    quint32 maske = 0;
    // Tick k sets bit k of a 32-bit mask, so ticks {true, false, true} give mask 5; ticks from
    // index 32 on do not count in the summary.
    for (size_t k = 0; k < ticks.size() && k < 32; ++k)
      if (ticks[k]) maske |= 1u << k;
    return GruppenText(maske, gruppennamen);
  });
  cboGruppen->Setze(gruppennamen, FStart.Gruppen);
  filterForm->addRow(QStringLiteral("Gruppen:"), cboGruppen);
  if (ZeigtFilterung(modus)) Seiten->addTab(filterung, QStringLiteral("Filterung"));
  else verstecke(filterung);

  // "Sortierung" and "Drucken" (not for program templates)
  auto* sortierung = new QWidget;
  auto* sortForm = new QGridLayout(sortierung);
  for (size_t i = 0; i < 3; ++i) {
    auto* liste = new QComboBox;
    // The field entries are followed by "keine Sortierung" at index SortfeldAnzahl, so Sortfeld[i]
    // is used directly as the combo box index, and Zustand reads currentIndex back in the same
    // way.
    for (int feld = 0; feld < SortfeldAnzahl; ++feld) liste->addItem(SortfeldName(feld));
    liste->addItem(QStringLiteral("keine Sortierung"));
    liste->setCurrentIndex(FStart.Sortfeld[i]);
    auto* absteigend = new QCheckBox(QStringLiteral("absteigend"));
    absteigend->setChecked(FStart.Absteigend[i]);
    cboSortierung[i] = liste;
    kntrAbsteigend[i] = absteigend;
    // Each level takes two grid rows: first its label across both columns, then the combo box and
    // the check box; levels 0, 1 and 2 use rows 0–1, 2–3 and 4–5.
    const int zeile = static_cast<int>(i) * 2;
    sortForm->addWidget(new QLabel(QString::fromUtf8(Sortiertitel[i])), zeile, 0, 1, 2);
    sortForm->addWidget(liste, zeile + 1, 0);
    sortForm->addWidget(absteigend, zeile + 1, 1);
  }
  // Row 6, below the last level, takes the spare height so that the levels stay at the top.
  sortForm->setRowStretch(6, 1);

  auto* drucken = new QWidget;
  auto* druckSpalte = new QVBoxLayout(drucken);
  auto* schriftart = new QGroupBox(QStringLiteral("Schriftart beim Drucken"));
  auto* schriftartListe = new QVBoxLayout(schriftart);
  optSchriftVorlage = new QRadioButton(QStringLiteral("Schrift aus dieser Vorlage verwenden"));
  optSchriftProgramm = new QRadioButton(QStringLiteral("aus Programmeinstellungen übernehmen"));
  schriftartListe->addWidget(optSchriftVorlage);
  schriftartListe->addWidget(optSchriftProgramm);
  (FStart.Schriftwahl == dsProgramm ? optSchriftProgramm : optSchriftVorlage)->setChecked(true);
  auto* skalierung = new QGroupBox(QStringLiteral("Skalierung beim Drucken"));
  auto* skalierListe = new QVBoxLayout(skalierung);
  optNichtSkalieren = new QRadioButton(QStringLiteral("nicht skalieren"));
  optVerkleinern = new QRadioButton(QStringLiteral("auf Seitenbreite verkleinern"));
  optAnpassen = new QRadioButton(QStringLiteral("auf Seitenbreite anpassen"));
  for (QRadioButton* k : {optNichtSkalieren, optVerkleinern, optAnpassen}) skalierListe->addWidget(k);
  (FStart.Skalierung == skNicht ? optNichtSkalieren : FStart.Skalierung == skAnpassen ? optAnpassen : optVerkleinern)
      ->setChecked(true);
  druckSpalte->addWidget(schriftart);
  druckSpalte->addWidget(skalierung);
  druckSpalte->addStretch();
  // In vmProgramm mode these pages are hidden, but Zustand still reads their widgets, which then
  // hold FStart's values.
  if (modus != vmProgramm) {
    Seiten->addTab(sortierung, QStringLiteral("Sortierung"));
    Seiten->addTab(drucken, QStringLiteral("Drucken"));
  } else {
    verstecke(sortierung);
    verstecke(drucken);
  }

  // "Spalten"
  auto* spalten = new QWidget;
  auto* spaltenGitter = new QGridLayout(spalten);
  lstVerfuegbar = Feldliste(spalten);
  lstVerfuegbar->setSelectionMode(QAbstractItemView::ExtendedSelection);
  lstGewaehlt = Feldliste(spalten);
  lstGewaehlt->setSelectionMode(QAbstractItemView::SingleSelection);
  QStringList verfuegbar = VerfuegbareFelder();
  // Fields that are already chosen are removed from the catalogue, so a field shows in only one
  // list; removeOne drops only the first match.
  for (const QString& feld : FStart.Gewaehlt) verfuegbar.removeOne(feld);
  for (const QString& feld : verfuegbar) lstVerfuegbar->addItem(NeuerEintrag(feld, palette()));
  for (const QString& feld : FStart.Gewaehlt) lstGewaehlt->addItem(NeuerEintrag(feld, palette()));
  // Only the list of available fields is sorted, by the whole text including its prefix; the
  // chosen list keeps FStart's order.
  lstVerfuegbar->setSortingEnabled(true);
  lstVerfuegbar->sortItems();
  connect(lstVerfuegbar, &QListWidget::itemDoubleClicked, this, &TfrmOLABenutzerTab::Waehle);
  connect(lstGewaehlt, &QListWidget::itemDoubleClicked, this, &TfrmOLABenutzerTab::Abwaehlen);
  spaltenGitter->addWidget(new QLabel(QStringLiteral("Verfügbare Felder:")), 0, 0);
  spaltenGitter->addWidget(new QLabel(QStringLiteral("Gewählte Spalten in der Tabelle:")), 0, 1);
  spaltenGitter->addWidget(lstVerfuegbar, 1, 0);
  spaltenGitter->addWidget(lstGewaehlt, 1, 1);
  Seiten->addTab(spalten, QStringLiteral("Spalten"));

  befOK = new QPushButton(QStringLiteral("OK"));
  befOK->setDefault(true);
  befAbbrechen = new QPushButton(QStringLiteral("Abbrechen"));
  connect(befOK, &QPushButton::clicked, this, &TfrmOLABenutzerTab::OKClick);
  connect(befAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
  auto* knoepfe = Knopfzeile({befOK, befAbbrechen});
  auto* gesamt = new QVBoxLayout(this);
  gesamt->addWidget(Seiten);
  gesamt->addLayout(knoepfe);
  Seiten->setCurrentIndex(0);
  resize(620, 480);
}

void TfrmOLABenutzerTab::Waehle(QListWidgetItem* eintrag) {
  // Headings and items from the other list are refused, so a heading cannot reach the chosen
  // columns by a double click.
  if (!eintrag || IstUeberschrift(FeldId(eintrag->text())) || eintrag->listWidget() != lstVerfuegbar) return;
  // takeItem removes the item without deleting it, so the same object moves into lstGewaehlt and
  // becomes current there.
  QListWidgetItem* neu = lstVerfuegbar->takeItem(lstVerfuegbar->row(eintrag));
  lstGewaehlt->addItem(neu);
  lstGewaehlt->setCurrentItem(neu);
}

void TfrmOLABenutzerTab::Abwaehlen(QListWidgetItem* eintrag) {
  if (!eintrag || eintrag->listWidget() != lstGewaehlt) return;
  // The returned item goes into the sorted list of available fields, so it lands in its sorted
  // place.
  lstVerfuegbar->addItem(lstGewaehlt->takeItem(lstGewaehlt->row(eintrag)));
}

TVorlagenDialog TfrmOLABenutzerTab::Zustand() const {
  // Starting from FStart keeps every state field that has no widget on these pages.
  TVorlagenDialog d = FStart;
  d.Titel = txtTitel->text();
  d.Abteilungen = txtAbteilungen->text();
  // The date is read even when its field is hidden, so in that case the start value comes back.
  d.Bezugsdatum = TagNachDatum(dtpBezugsdatum->date());
  d.Kriterien = 0;
  const std::vector<bool> kriterien = cboKriterien->Ticks();
  for (size_t i = 0; i < kriterien.size() && i < VorlagenKriterien().size(); ++i)
    if (kriterien[i]) d.Kriterien |= VorlagenKriterien()[i].Bit;
  d.Gruppen = cboGruppen->Ticks();
  for (size_t i = 0; i < 3; ++i) {
    d.Sortfeld[i] = cboSortierung[i]->currentIndex();
    d.Absteigend[i] = kntrAbsteigend[i]->isChecked();
  }
  d.Schriftwahl = optSchriftProgramm->isChecked() ? dsProgramm : dsVorlage;
  d.Skalierung = optNichtSkalieren->isChecked() ? skNicht : optAnpassen->isChecked() ? skAnpassen : skVerkleinern;
  d.Gewaehlt.clear();
  // The chosen fields are stored with their prefixes, in the order shown in the chosen list,
  // including any order set by dragging.
  for (int i = 0; i < lstGewaehlt->count(); ++i) d.Gewaehlt << lstGewaehlt->item(i)->text();
  return d;
}

void TfrmOLABenutzerTab::OKClick() {
  // DialogInVorlage writes into FVorlage, which callers then read through Vorlage().
  DialogInVorlage(Zustand(), FVorlage);
  accept();
}

void TfrmOLABenutzerTab::SchriftWaehlen(TFormat& format, QPushButton* knopf) {
  // The button's font changes only when the font choice was confirmed.
  if (format.SchriftWaehlen()) knopf->setFont(QtSchrift(format.Schrift()));
}

// ---- what the callers use -------------------------------------------------------------------

namespace {

bool Bearbeite(TTabVorlage& vorlage, const QStringList& gruppen, int modus, QWidget* eltern) {
  // The dialog works on its own copy, so the caller's template stays unchanged unless OK is
  // pressed.
  TfrmOLABenutzerTab fenster(vorlage, gruppen, modus, eltern);
  BeimMauszeiger(fenster);
  if (fenster.exec() != QDialog::Accepted) return false;
  // Rechendatum is saved before the copy and restored after it, so editing never changes it, while
  // Bezugsdatum comes from the dialog.
  const qint32 rechendatum = vorlage.Rechendatum;
  vorlage.KopiereVon(fenster.Vorlage());
  vorlage.Bezugsdatum = fenster.Vorlage().Bezugsdatum;
  vorlage.Rechendatum = rechendatum;
  return true;
}

}  // namespace

bool BearbeiteVorlage(TTabVorlage& vorlage, const TOLA& datenbank, int modus, QWidget* eltern) {
  QStringList gruppen;
  // The count is clamped to 0 through MaxGruppen, so a negative or oversized value does not lead
  // to reads outside Gruppenname.
  const int anzahl = std::clamp<int>(datenbank.Stammdaten.GruppenAnzahl, 0, MaxGruppen);
  for (int k = 0; k < anzahl; ++k) gruppen << datenbank.Stammdaten.Gruppenname[static_cast<size_t>(k)];
  return Bearbeite(vorlage, gruppen, modus, eltern);
}

bool BearbeiteVereinsvorlage(TTabVorlage& vorlage, const QStringList& gruppennamen, QWidget* eltern) {
  return Bearbeite(vorlage, gruppennamen, vmVerein, eltern);
}

bool BearbeiteProgrammvorlage(QString& text, QWidget* eltern) {
  TTabVorlage vorlage;
  // The text is parsed into a new template and edited without group names; on Cancel the text is
  // left as it was.
  vorlage.VorlageAusText(text);
  if (!Bearbeite(vorlage, {}, vmProgramm, eltern)) return false;
  text = vorlage.VorlageAlsText();
  return true;
}

void SchriftDialogEinrichten() {
  // The callback returns false when the dialog is cancelled, and then leaves the font unchanged.
  SetzeSchriftDialog([](TSchrift& schrift) {
    bool ok = false;
    const QFont gewaehlt = QFontDialog::getFont(&ok, QtSchrift(schrift), nullptr, QStringLiteral("Schriftart"));
    if (!ok) return false;
    schrift.Name = gewaehlt.family();
    // pointSize is -1 for a font sized in pixels, so the size is kept at 1 or more.
    schrift.Groesse = std::max(1, gewaehlt.pointSize());
    // The style combines one flag for each of bold, italic, underline and strike-out.
    schrift.Stil = static_cast<quint8>((gewaehlt.bold() ? fsFett : 0) | (gewaehlt.italic() ? fsKursiv : 0) |
                                       (gewaehlt.underline() ? fsUnterstrichen : 0) |
                                       (gewaehlt.strikeOut() ? fsDurchgestrichen : 0));
    return true;
  });
}
