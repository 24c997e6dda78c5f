#include "lists/F_TabelleGitter.h"

#include "core/U_Mitglied.h"
#include "core/U_OLA.h"
#include "lists/F_Druck.h"
#include "base/F_Allgemein.h"

#include <QHeaderView>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace {

const QColor Hellgelb(255, 255, 200);

int SymbolIndex(const TMitglied& m) {
  switch (m.Symbolart()) {
    case TSymbolart::Selektiert: return 3;
    case TSymbolart::Austritt: return 4;
    case TSymbolart::Ehrenmitglied: return 2;
    case TSymbolart::Maennlich: return 0;
    case TSymbolart::Weiblich: return 1;
  }
  return 0;
}

}  // namespace

// ---- model -----------------------------------------------------------------------------

TTabellenModell::TTabellenModell(TTabelle& tabelle, QObject* eltern) : QAbstractTableModel(eltern), FTabelle(tabelle) {
  Neu();
}

void TTabellenModell::Neu() {
  beginResetModel();
  if (!FTabelle.Freimodus()) {
    const TTabVorlage& v = FTabelle.Vorlage;
    FUmfeld = ZellenUmfeld(FTabelle.Datenbank(), v.Rechendatum, v.Bezugsdatum);
    Zeilenschrift = QtSchrift(v.ZeilenFormat.Schrift());
    Kopfschrift = QtSchrift(v.KopfFormat.Schrift());
    Zeilenfarbe = QtFarbe(v.ZeilenFormat.Farbe);
    Kopffarbe = QtFarbe(v.KopfFormat.Farbe);
  }
  endResetModel();
}

int TTabellenModell::rowCount(const QModelIndex& eltern) const {
  return eltern.isValid() ? 0 : FTabelle.Zeilenanzahl();
}

int TTabellenModell::columnCount(const QModelIndex& eltern) const {
  return eltern.isValid() ? 0 : FTabelle.Spaltenanzahl();
}

TMitglied* TTabellenModell::MitgliedInZeile(int zeile) const {
  const TOLA* db = FTabelle.Datenbank();
  const auto& verweise = FTabelle.Zeilen().Verweise;
  if (!db || FTabelle.Zeilen().Archiv || zeile < 0 || zeile >= static_cast<int>(verweise.size())) return nullptr;
  const TZeilenVerweis& v = verweise[zeile];
  TMitglied* m = v.Mitgliedsnummer != 0 ? db->MitgliedNr(v.Mitgliedsnummer).Mitglied : nullptr;
  return m && m->Geburtsdatum == v.Geburtsdatum ? m : nullptr;
}

QVariant TTabellenModell::data(const QModelIndex& index, int rolle) const {
  if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
  const int spalte = index.column();
  const int zeile = index.row() + 1;
  switch (rolle) {
    case Qt::DisplayRole: {
      // Computed again on every paint; a changed text replaces the stored one.
      const TMitglied* m = FTabelle.Vorlage.SpaltenAnzahl() == columnCount() ? MitgliedInZeile(index.row()) : nullptr;
      if (m) {
        const qint32 id = FTabelle.Vorlage.Spalte(spalte);
        const QString text = Zellentext(*m, id, zeile, FUmfeld);
        if (text != FTabelle.ZellenText(spalte, zeile)) FTabelle.SetzeZelle(spalte, zeile, text);
        return text;
      }
      return FTabelle.Zelle(spalte, zeile);
    }
    case Qt::FontRole: return Zeilenschrift;
    case Qt::ForegroundRole: return Zeilenfarbe;
    case Qt::BackgroundRole: {
      if (spalte == 0 && ErsteSpalteFest) return {};
      const TMitglied* m = MitgliedInZeile(index.row());
      if (m && m->Selektiert) return Hellgelb;
      return {};
    }
    case SymbolRolle: {
      if (spalte != 0) return {};
      if (const TMitglied* m = MitgliedInZeile(index.row())) return SymbolIndex(*m);
      return {};
    }
    default: return {};
  }
}

QVariant TTabellenModell::headerData(int abschnitt, Qt::Orientation richtung, int rolle) const {
  if (richtung != Qt::Horizontal) {
    if (rolle == Qt::DisplayRole) return abschnitt + 1;
    return {};
  }
  if (abschnitt < 0 || abschnitt >= columnCount()) return {};
  switch (rolle) {
    case Qt::DisplayRole: return FTabelle.Kopf(abschnitt);
    case Qt::FontRole: return Kopfschrift;
    case Qt::ForegroundRole: return Kopffarbe;
    case Qt::TextAlignmentRole: return int(Qt::AlignCenter);
    default: return {};
  }
}

// ---- cells -------------------------------------------------------------------------------

void TTabellenDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const QRect r = option.rect;
  const bool markiert = option.state & QStyle::State_Selected;
  QColor grund = option.palette.base().color();
  if (Fest) grund = option.palette.button().color();
  if (const QVariant farbe = index.data(Qt::BackgroundRole); farbe.isValid()) grund = farbe.value<QColor>();
  if (markiert && !Fest) grund = option.palette.highlight().color();
  p->fillRect(r, grund);

  QColor schrift = Qt::black;
  if (const QVariant farbe = index.data(Qt::ForegroundRole); farbe.isValid()) schrift = farbe.value<QColor>();
  if (markiert && !Fest) schrift = option.palette.highlightedText().color();
  if (const QVariant f = index.data(Qt::FontRole); f.isValid()) p->setFont(f.value<QFont>());
  p->setPen(schrift);
  p->save();
  p->setClipRect(r);
  p->drawText(r.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
              index.data(Qt::DisplayRole).toString());
  if (const QVariant symbol = index.data(SymbolRolle); symbol.isValid())
    p->drawPixmap(r.right() + 1 - 18, r.top() + (r.height() - 16) / 2, Zustandssymbol(symbol.toInt()));
  p->restore();

  p->setPen(option.palette.mid().color());
  if (Horizontal) p->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
  if (Vertikal) p->drawLine(r.right(), r.top(), r.right(), r.bottom());
}

// ---- grid ----------------------------------------------------------------------------------

namespace {

// The overlay that holds the fixed first column.
class TFesteSpalte : public QTableView {
 public:
  using QTableView::QTableView;
  TTabellenGitter* Gitter = nullptr;

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    const QModelIndex index = indexAt(e->position().toPoint());
    if (index.isValid() && e->button() == Qt::LeftButton) {
      Gitter->WaehleZeile(index.row());
      return;
    }
    QTableView::mousePressEvent(e);
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    if (indexAt(e->position().toPoint()).isValid()) emit Gitter->doubleClicked(indexAt(e->position().toPoint()));
  }
  void wheelEvent(QWheelEvent* e) override { QCoreApplication::sendEvent(Gitter->viewport(), e); }
};

}  // namespace

TTabellenGitter::TTabellenGitter(QWidget* eltern) : QTableView(eltern) {
  auto* fest = new TFesteSpalte(this);
  fest->Gitter = this;
  FFest = fest;
  FZeichner = new TTabellenDelegate(this);
  FFestZeichner = new TTabellenDelegate(this);
  FFestZeichner->Fest = true;
  setItemDelegate(FZeichner);
  FFest->setItemDelegate(FFestZeichner);
  setShowGrid(false);
  FFest->setShowGrid(false);
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setWordWrap(false);
  setCornerButtonEnabled(false);
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setSectionsMovable(true);
  horizontalHeader()->setHighlightSections(true);
  horizontalHeader()->setMinimumSectionSize(10);
  viewport()->setCursor(Qt::CrossCursor);

  FFest->setFocusPolicy(Qt::NoFocus);
  FFest->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FFest->setWordWrap(false);
  FFest->verticalHeader()->hide();
  FFest->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  FFest->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  FFest->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FFest->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FFest->setSelectionMode(QAbstractItemView::ContiguousSelection);
  FFest->viewport()->setCursor(Qt::ArrowCursor);
  FFest->hide();
  viewport()->stackUnder(FFest);

  connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int spalte, int, int breite) {
    if (spalte == 0 && FMitFest) {
      FFest->setColumnWidth(0, breite);
      FestLage();
    }
  });
  connect(verticalScrollBar(), &QAbstractSlider::valueChanged, FFest->verticalScrollBar(), &QAbstractSlider::setValue);
  connect(FFest->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(), &QAbstractSlider::setValue);
  horizontalHeader()->viewport()->installEventFilter(this);
}

void TTabellenGitter::SetzeModell(TTabellenModell* modell) {
  setModel(modell);
  FFest->setModel(modell);
  FFest->setSelectionModel(selectionModel());
}

void TTabellenGitter::Uebernimm(const TTabellenmasse& masse, bool ersteFest) {
  const int spalten = model() ? model()->columnCount() : 0;
  for (int s = 0; s < spalten && s < static_cast<int>(masse.Spaltenbreiten.size()); ++s)
    setColumnWidth(s, masse.Spaltenbreiten[s]);
  if (masse.Zeilenhoehe > 0) {
    verticalHeader()->setDefaultSectionSize(masse.Zeilenhoehe);
    FFest->verticalHeader()->setDefaultSectionSize(masse.Zeilenhoehe);
  }
  if (masse.Kopfhoehe > 0) {
    horizontalHeader()->setFixedHeight(masse.Kopfhoehe);
    FFest->horizontalHeader()->setFixedHeight(masse.Kopfhoehe);
  }
  FMitFest = ersteFest && spalten >= 2;
  if (auto* m = static_cast<TTabellenModell*>(model())) m->ErsteSpalteFest = FMitFest;
  FFest->setVisible(FMitFest);
  if (FMitFest) {
    for (int s = 0; s < spalten; ++s) FFest->setColumnHidden(s, s != 0);
    FFest->setColumnWidth(0, columnWidth(0));
    FestLage();
  }
}

void TTabellenGitter::FestLage() {
  FFest->setGeometry(frameWidth(), frameWidth(), columnWidth(0), viewport()->height() + horizontalHeader()->height());
  FFest->verticalScrollBar()->setValue(verticalScrollBar()->value());
}

void TTabellenGitter::SetzeGitterlinien(bool horizontal, bool vertikal) {
  for (TTabellenDelegate* z : {FZeichner, FFestZeichner}) {
    z->Horizontal = horizontal;
    z->Vertikal = vertikal;
  }
  viewport()->update();
  FFest->viewport()->update();
}

void TTabellenGitter::SetzeDruckrand(int x) {
  FDruckrand = x;
  viewport()->update();
}

TTabellenBlock TTabellenGitter::Auswahlblock() const {
  TTabellenBlock b{0, -1, 1, 0};
  const QItemSelection auswahl = selectionModel() ? selectionModel()->selection() : QItemSelection();
  bool erste = true;
  for (const QItemSelectionRange& r : auswahl) {
    if (erste) {
      b = {r.left(), r.right(), r.top() + 1, r.bottom() + 1};
      erste = false;
      continue;
    }
    b.SpalteVon = std::min(b.SpalteVon, r.left());
    b.SpalteBis = std::max(b.SpalteBis, r.right());
    b.ZeileVon = std::min(b.ZeileVon, r.top() + 1);
    b.ZeileBis = std::max(b.ZeileBis, r.bottom() + 1);
  }
  if (erste && currentIndex().isValid()) {
    const QModelIndex i = currentIndex();
    b = {i.column(), i.column(), i.row() + 1, i.row() + 1};
  }
  return b;
}

void TTabellenGitter::WaehleZeile(int zeile) {
  if (!model() || zeile < 0 || zeile >= model()->rowCount()) return;
  const int letzte = model()->columnCount() - 1;
  selectionModel()->setCurrentIndex(model()->index(zeile, 0), QItemSelectionModel::NoUpdate);
  selectionModel()->select(QItemSelection(model()->index(zeile, 0), model()->index(zeile, letzte)),
                           QItemSelectionModel::ClearAndSelect);
}

void TTabellenGitter::resizeEvent(QResizeEvent* e) {
  QTableView::resizeEvent(e);
  if (FMitFest) FestLage();
}

QModelIndex TTabellenGitter::moveCursor(CursorAction aktion, Qt::KeyboardModifiers tasten) {
  const QModelIndex aktuell = QTableView::moveCursor(aktion, tasten);
  if (FMitFest && aktion == MoveLeft && aktuell.column() > 0 && visualRect(aktuell).left() < FFest->columnWidth(0))
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + visualRect(aktuell).left() - FFest->columnWidth(0));
  return aktuell;
}

void TTabellenGitter::scrollTo(const QModelIndex& index, ScrollHint hinweis) {
  if (!FMitFest || index.column() > 0) QTableView::scrollTo(index, hinweis);
}

void TTabellenGitter::paintEvent(QPaintEvent* e) {
  QTableView::paintEvent(e);
  if (FDruckrand < 0) return;
  // Everything right of the line would be cut off on paper without scaling.
  const int x = FDruckrand - horizontalOffset();
  if (x < 0 || x > viewport()->width()) return;
  QPainter p(viewport());
  p.setPen(QPen(QColor(0, 255, 0), 1, Qt::DotLine));
  p.drawLine(x, 0, x, viewport()->height());
}

void TTabellenGitter::wheelEvent(QWheelEvent* e) {
  // One row per notch.
  const int schritte = e->angleDelta().y() / 120;
  if (schritte == 0) return QTableView::wheelEvent(e);
  verticalScrollBar()->setValue(verticalScrollBar()->value() - schritte);
  e->accept();
}

void TTabellenGitter::mousePressEvent(QMouseEvent* e) {
  const QModelIndex index = indexAt(e->position().toPoint());
  if (index.isValid() && index.column() == 0 && e->button() == Qt::LeftButton) {
    WaehleZeile(index.row());
    return;
  }
  QTableView::mousePressEvent(e);
}

bool TTabellenGitter::eventFilter(QObject* objekt, QEvent* ereignis) {
  // Releasing the button on the header repaints the grid (after a column drag).
  if (objekt == horizontalHeader()->viewport() && ereignis->type() == QEvent::MouseButtonRelease)
    viewport()->update();
  return QTableView::eventFilter(objekt, ereignis);
}
