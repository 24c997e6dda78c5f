/*
 * Builds the program's main window: a tool bar with a search box and navigation buttons, two
 * frames of read-only captioned fields for the current member's personal and contribution data, a
 * scroll bar over the member list and a three-panel status bar. The window keeps the current
 * member and its 1-based position in TDaten; moves go through ZeigeMitglied or BildlaufGeaendert,
 * which set that pair and the scroll bar, and Aktualisieren then fills the fields from
 * MitgliedAnzeige and updates buttons and menu. Opening, creating, saving and closing files are
 * handed to THauptfensterAblauf, after which the list, menus and window height are rebuilt. The
 * search box has two modes: digits and Enter look up a member number, while letters switch to a
 * name search whose hits fill its drop-down list. The window registers itself for the table
 * windows when constructed and withdraws only its own registration when destroyed.
 */
#include "shell/F_Hauptfenster.h"

#include "core/U_Mitglied.h"
#include "core/U_OLA.h"
#include "payments/U_Bank.h"
#include "base/F_Allgemein.h"
#include "config/F_AnmeldungBilder.h"
#include "lists/F_Tabelle.h"
#include "payments/F_SEPA.h"
#include "payments/F_ZEB.h"
#include "shell/F_Hauptmenue.h"
#include "shell/U_Hauptmenue.h"
#include "shell/F_Update.h"
#include "core/U_AktDatenbank.h"
#include "base/U_Datum.h"
#include "base/U_Einstellungen.h"
#include "shell/U_Hauptfenster.h"
#include "shell/U_Hauptfensterablauf.h"
#include "base/U_Interaktion.h"
#include "base/U_Programm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <map>
#include <memory>

namespace {

// Fixed width of the window; both frames are 12 pixels narrower (608), matching the 6-pixel left
// and right margins of the central layout.
constexpr int kClientBreite = 620;
constexpr int kZusatzhoehe = 120;  // tool bar, scroll bar, status bar and margins
// Vertical pitch between rows of fields, so row r of a frame starts at kRahmenKopf + r * 40, e.g.
// row 3 at 24 + 120 = 144.
constexpr int kZeilenabstand = 40;
// Room left at the top of a group box for its title before the first row of fields.
constexpr int kRahmenKopf = 24;
constexpr int kSpalte = 144;  // 137 + 7 gap
// Height of every field's line edit and of the small buttons placed beside fields.
constexpr int kFeldHoehe = 24;
// Row height of the search box's drop-down items, returned by TSuchDelegate::sizeHint.
constexpr int kEintragHoehe = 21;

// Text colour of the personal-data fields; kBlau is used for the contribution and payment fields.
const QColor kRot(128, 0, 0);
const QColor kBlau(0, 0, 128);
const QColor kGrau(128, 128, 128);

// Holds the folders handed in through SetzeBankordner until ProgrammStart loads the bank directory
// from them; as a function-local static it exists on first use, so the setter can run before any
// window is built.
QStringList& Bankordner() {
  static QStringList ordner;
  return ordner;
}

// Hook that creates a member with a given number, set through SetzeNeuesMitgliedFenster; while it
// is empty, NummerEingegeben cannot add the member the user agreed to create.
std::function<bool(TfrmOLA&, int)>& NeuesMitgliedFenster() {
  static std::function<bool(TfrmOLA&, int)> fenster;
  return fenster;
}

// The window font: Trebuchet MS where installed, else a sans font that is.
QFont Fensterschrift() {
  QFont schrift(QFontDatabase::hasFamily(QStringLiteral("Trebuchet MS")) ? QStringLiteral("Trebuchet MS")
                                                                          : QStringLiteral("Liberation Sans"));
  // A pixel size rather than a point size, so the text matches the layout, which is laid out in
  // fixed pixels.
  schrift.setPixelSize(15);
  return schrift;
}

// A read-only field with its caption sitting on the upper edge.
class TFeld : public QWidget {
 public:
  // The caption sits at the top and the line edit starts 3 pixels above the caption's lower edge,
  // so the two overlap slightly; the widget's own height is the edit's offset plus kFeldHoehe.
  TFeld(const QString& beschriftung, const QColor& farbe, int breite, QWidget* eltern) : QWidget(eltern) {
    Beschriftung = new QLabel(beschriftung, this);
    QFont klein = Fensterschrift();
    klein.setPixelSize(12);
    Beschriftung->setFont(klein);
    Beschriftung->setStyleSheet(QStringLiteral("color: rgb(128,128,128); background: transparent;"));
    Beschriftung->move(1, 0);
    Beschriftung->adjustSize();
    // Read-only with click focus only: text can be selected and copied, but Tab does not stop in
    // these fields.
    Edit = new QLineEdit(this);
    Edit->setReadOnly(true);
    Edit->setFocusPolicy(Qt::ClickFocus);
    QFont fett = Fensterschrift();
    fett.setBold(true);
    Edit->setFont(fett);
    // The colour must be stored before SetzeHintergrund, which builds the whole style sheet from
    // it.
    FFarbe = farbe;
    SetzeHintergrund(false);
    Edit->move(0, Beschriftung->height() - 3);
    SetzeBreite(breite);
  }
  // Resizes edit and widget together; AnzeigeFuellen uses it to widen a field when its neighbour
  // is hidden.
  void SetzeBreite(int breite) {
    Edit->resize(breite, kFeldHoehe);
    resize(breite, Edit->y() + kFeldHoehe);
  }
  void SetzeText(const QString& text) {
    // Cursor back to 0 so that a text longer than the field shows its beginning rather than its
    // end.
    Edit->setText(text);
    Edit->setCursorPosition(0);
  }
  // The short hint: the text before "|".
  void SetzeHinweis(const QString& hinweis) { Edit->setToolTip(hinweis.section(QLatin1Char('|'), 0, 0)); }
  // Replaces the whole style sheet each time, so switching the red background off restores plain
  // coloured text; used to mark a rejected IBAN.
  void SetzeHintergrund(bool rot) {
    Edit->setStyleSheet(QStringLiteral("QLineEdit { color: %1; %2 }")
                            .arg(FFarbe.name(), rot ? QStringLiteral("background: rgb(255,0,0);") : QString()));
  }
  // Public so the constructor can line small buttons up with the edit and Element can hand the
  // edit out.
  QLabel* Beschriftung;
  QLineEdit* Edit;

 private:
  QColor FFarbe;
};

// A 32 x 32 tool-bar picture: a rounded tile with a symbol.
QPixmap Kachel(const QColor& farbe, const std::function<void(QPainter&)>& symbol) {
  QPixmap bild(32, 32);
  bild.fill(Qt::transparent);
  QPainter p(&bild);
  p.setRenderHint(QPainter::Antialiasing);
  // The border is a darker shade of the fill; the white pen and brush set next are what the symbol
  // lambda draws with unless it changes them.
  p.setPen(QPen(farbe.darker(140), 1.5));
  p.setBrush(farbe);
  p.drawRoundedRect(QRectF(2.5, 2.5, 27, 27), 6, 6);
  p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::white);
  symbol(p);
  return bild;
}

QPixmap TextKachel(const QColor& farbe, const QString& text) {
  return Kachel(farbe, [&text](QPainter& p) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    // Single characters are drawn at 18 pixels; longer labels such as "MF" drop to 11 so they fit
    // the 28-pixel square.
    f.setPixelSize(text.size() > 1 ? 11 : 18);
    p.setFont(f);
    p.drawText(QRect(2, 2, 28, 28), Qt::AlignCenter, text);
  });
}

// A triangle on a blue tile: vor points it right for the next member, otherwise left for the
// previous one.
QPixmap Pfeil(bool vor) {
  return Kachel(QColor(40, 110, 180), [vor](QPainter& p) {
    QPolygonF dreieck;
    if (vor)
      dreieck << QPointF(11, 8) << QPointF(23, 16) << QPointF(11, 24);
    else
      dreieck << QPointF(21, 8) << QPointF(9, 16) << QPointF(21, 24);
    // No outline, so the triangle is filled by the white brush from Kachel without the 3-pixel pen
    // thickening its edges.
    p.setPen(Qt::NoPen);
    p.drawPolygon(dreieck);
  });
}

// Note pictures: 21 = no note (sheet with "+"), 22 = notes present.
QPixmap NotizBild(bool vorhanden) {
  QPixmap bild(32, 32);
  bild.fill(Qt::transparent);
  QPainter p(&bild);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(120, 100, 20), 1.5));
  p.setBrush(vorhanden ? QColor(255, 220, 60) : QColor(245, 245, 235));
  p.drawRect(QRectF(6.5, 3.5, 19, 25));
  if (vorhanden) {
    // Draws four ruled lines, at y = 10, 14, 18 and 22.
    for (int y = 10; y <= 22; y += 4) p.drawLine(10, y, 22, y);
  } else {
    p.setPen(QPen(QColor(0, 120, 0), 3));
    p.drawLine(16, 10, 16, 22);
    p.drawLine(10, 16, 22, 16);
  }
  return bild;
}

// Picks the picture index for Zustandssymbol: 0 male, 1 female, 2 honorary member, 3 selected, 4
// left; a value outside the switch falls back to 0.
int SymbolIndex(const TMitglied& m) {
  switch (m.Symbolart()) {
    case TSymbolart::Selektiert:
      return 3;
    case TSymbolart::Austritt:
      return 4;
    case TSymbolart::Ehrenmitglied:
      return 2;
    case TSymbolart::Maennlich:
      return 0;
    case TSymbolart::Weiblich:
      return 1;
  }
  return 0;
}

// Role under which each search hit stores its member pointer, separate from Qt::UserRole, which
// addItem fills.
constexpr int kMitgliedRolle = Qt::UserRole + 1;

// Members travel through QVariant as integer addresses; an item without this role yields 0 and so
// nullptr, which both the delegate and the activated handler check.
TMitglied* MitgliedVon(const QVariant& wert) { return reinterpret_cast<TMitglied*>(wert.value<quintptr>()); }

// Draws the search box's items: icon, name and, 200 pixels further, the place.
class TSuchDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const bool gewaehlt = option.state & QStyle::State_Selected;
    p->fillRect(option.rect, gewaehlt ? QColor(200, 220, 255) : Qt::white);
    TMitglied* m = MitgliedVon(index.data(kMitgliedRolle));
    p->setPen(Qt::black);
    p->setFont(option.font);
    // Items without a member pointer are drawn as plain text, indented 4 pixels.
    if (!m) {
      p->drawText(option.rect.adjusted(4, 0, 0, 0), Qt::AlignVCenter, index.data().toString());
      return;
    }
    p->drawPixmap(option.rect.topLeft() + QPoint(2, 2), Zustandssymbol(SymbolIndex(*m)));
    // Text starts after a 2-pixel margin, the 16-pixel icon and an 8-pixel gap, i.e. 26 pixels in;
    // the place column starts 200 pixels further, at 226.
    const QRect text = option.rect.adjusted(2 + 16 + 8, 0, 0, 0);
    p->drawText(text, Qt::AlignVCenter, NameMitTitel(*m));
    p->drawText(text.adjusted(200, 0, 0, 0), Qt::AlignVCenter, m->Wohnort);
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // Only the height is fixed; the width stays what the default delegate computes.
    return {QStyledItemDelegate::sizeHint(option, index).width(), kEintragHoehe};
  }
};

}  // namespace

// The main window as the table windows see it.
class TTabellenzugang : public IHauptfensterFuerTabellen {
 public:
  // Holds a reference to the window, so it must not outlive it; the destructor withdraws it from
  // the table windows before deleting it.
  explicit TTabellenzugang(TfrmOLA& fenster) : FFenster(fenster) {}

  // A disabled main window is left where it is, and the caller learns so through false.
  bool NachVorneHolen() override {
    if (!FFenster.isEnabled()) return false;
    FFenster.show();
    FFenster.raise();
    FFenster.activateWindow();
    return true;
  }

  // The member is shown even while the window is disabled; only raising and activating are skipped
  // then. False means the member is not in the open database.
  bool MitgliedZeigen(TMitglied* mitglied) override {
    if (!FFenster.ZeigeMitgliedObjekt(mitglied)) return false;
    if (FFenster.isEnabled()) {
      FFenster.raise();
      FFenster.activateWindow();
    }
    return true;
  }

  // Collects the commands filed under the sort submenu of Extras, in command-list order, with
  // title, tag and separator flag.
  std::vector<TSortierpunkt> Sortierpunkte() const override {
    std::vector<TSortierpunkt> punkte;
    for (const TBefehlsEintrag& e : Befehlsliste())
      if (e.Menue == QStringLiteral("&Extras/&Datensätze sortieren")) punkte.push_back({e.Titel, e.Tag, e.TrennerDavor});
    return punkte;
  }

 private:
  TfrmOLA& FFenster;
};

// Private state of the window, reached through d and deleted in the destructor.
struct TfrmOLA::TDaten {
  std::unique_ptr<TTabellenzugang> Tabellenzugang;
  // Current member; set together with AktPosition by ZeigeMitglied, NeuLaden and
  // BildlaufGeaendert, and nulled on close.
  TMitglied* AktMitglied = nullptr;
  // 1-based, matching the scroll bar's minimum of 1.
  int AktPosition = 1;
  // True while the search box is in name search: letters typed, text red, hits listed.
  bool Suchmodus = false;
  // Which of the two note pictures the blinking timer showed last.
  bool NotizBlinken = false;
  // Taken from the display only when hints are built; emptied when collecting is switched off or
  // no member is shown.
  QStringList Mitfinanzierte;
  bool MitfinanzierteSammeln = false;
  std::unique_ptr<THauptfensterAblauf> Ablauf;
  std::unique_ptr<TBank> Bank;

  QComboBox* cboSuche = nullptr;
  // Buttons and fields are kept by object name, so Knopf and Element find them by the names given
  // in the constructor.
  std::map<QString, QToolButton*> Knoepfe;
  std::map<QString, TFeld*> Felder;
  QGroupBox* Rahmen1 = nullptr;
  QGroupBox* Rahmen2 = nullptr;
  QTabWidget* raZahlart = nullptr;
  QScrollBar* bldlPos = nullptr;
  // Status panels: 0 the date, 1 member and selection counts, 2 the record number or the current
  // hint.
  QLabel* Panel[3] = {nullptr, nullptr, nullptr};
  QMenu* mnuNotizenPopup = nullptr;
  QTimer* Timer1 = nullptr;
  // Bild21 is the empty note sheet; Bild22 the notes picture, or the last note author's picture
  // once NotizenAufbauen finds one.
  QPixmap Bild21, Bild22;
};

// Read by ProgrammStart, so it must be called before the start to take effect.
void TfrmOLA::SetzeBankordner(const QStringList& ordner) { Bankordner() = ordner; }

void TfrmOLA::SetzeNeuesMitgliedFenster(std::function<bool(TfrmOLA&, int)> fenster) {
  NeuesMitgliedFenster() = std::move(fenster);
}

TfrmOLA::TfrmOLA(QWidget* parent) : QMainWindow(parent), d(new TDaten) {
  setObjectName(QStringLiteral("frmOLA"));
  setWindowTitle(kAnwendungstitel);
  setFont(Fensterschrift());
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  // Registered before anything else so table windows can reach this window; the destructor undoes
  // it.
  d->Tabellenzugang = std::make_unique<TTabellenzugang>(*this);
  SetzeHauptfensterFuerTabellen(d->Tabellenzugang.get());
  // The flow reads the current window title and reports a changed database through
  // DatenbankGewechselt.
  d->Ablauf = std::make_unique<THauptfensterAblauf>(
      this, [this] { return windowTitle(); }, [this](TOLA* neu) { DatenbankGewechselt(neu); });
  // File dialogs are installed only when none are set yet, so a pair installed earlier is kept;
  // both lambdas return an empty string when the user cancels.
  if (!Dateidialoge().Oeffnen)
    SetzeDateidialoge({[this](const QString& vorschlag) {
                         QFileDialog dialog(this, QStringLiteral("Datei öffnen"));
                         dialog.setNameFilters({QStringLiteral("Mitgliederverwaltung (*.ola)"),
                                                QStringLiteral("Sicherungskopien (*.~la)"),
                                                QStringLiteral("Alle Dateien (*)")});
                         dialog.setDefaultSuffix(QStringLiteral("ola"));
                         // Only existing files can be picked for opening; the save dialog below
                         // also accepts new names.
                         dialog.setFileMode(QFileDialog::ExistingFile);
                         if (!vorschlag.isEmpty()) dialog.selectFile(vorschlag);
                         return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
                       },
                       [this](const QString& titel, const QString& vorschlag) {
                         QFileDialog dialog(this, titel);
                         dialog.setAcceptMode(QFileDialog::AcceptSave);
                         dialog.setNameFilters(
                             {QStringLiteral("Mitgliederverwaltung (*.ola)"), QStringLiteral("Alle Dateien (*)")});
                         dialog.setDefaultSuffix(QStringLiteral("ola"));
                         if (!vorschlag.isEmpty()) dialog.selectFile(vorschlag);
                         return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
                       }});

  // ---- tool bar ----
  auto* leiste = addToolBar(QStringLiteral("Symbolleiste"));
  leiste->setObjectName(QStringLiteral("Symbolleiste"));
  leiste->setMovable(false);
  leiste->setFloatable(false);
  leiste->setIconSize(QSize(32, 32));
  // The tool bar cannot be hidden through its toggle action, and with the window's context menu
  // switched off not by a right click either.
  leiste->toggleViewAction()->setEnabled(false);
  setContextMenuPolicy(Qt::NoContextMenu);

  d->cboSuche = new QComboBox(leiste);
  d->cboSuche->setObjectName(QStringLiteral("cboSuche"));
  d->cboSuche->setEditable(true);
  // Typed text is never added as an item and no completer runs: the list holds only the hits
  // SuchtextGeaendert puts there.
  d->cboSuche->setInsertPolicy(QComboBox::NoInsert);
  d->cboSuche->setCompleter(nullptr);
  d->cboSuche->setMaxVisibleItems(kSuchtrefferMax);
  d->cboSuche->setFixedWidth(150);
  d->cboSuche->setItemDelegate(new TSuchDelegate(d->cboSuche));
  d->cboSuche->setEditText(kSuchfeldStart);
  // Real key and focus events reach the box itself, which hands them to its
  // line directly (past any filter); events sent to the line go to the line.
  d->cboSuche->installEventFilter(this);
  d->cboSuche->lineEdit()->installEventFilter(this);
  leiste->addWidget(d->cboSuche);
  leiste->addSeparator();

  // Creates a tool-bar button and records it under its object name; umschalter makes it checkable.
  auto knopf = [&](const char* name, const QPixmap& bild, const QString& hinweis, bool umschalter = false) {
    auto* k = new QToolButton(leiste);
    k->setObjectName(QLatin1String(name));
    k->setIcon(bild);
    k->setIconSize(QSize(32, 32));
    k->setToolTip(hinweis);
    k->setCheckable(umschalter);
    k->setAutoRaise(true);
    leiste->addWidget(k);
    d->Knoepfe[QLatin1String(name)] = k;
    return k;
  };
  knopf("befZur", Pfeil(false), QStringLiteral("Vorheriges Mitglied"));
  knopf("befVor", Pfeil(true), QStringLiteral("Nächstes Mitglied"));
  knopf("befMitfin", TextKachel(QColor(120, 80, 170), QStringLiteral("MF")), QStringLiteral("Mitfinanzierte Mitglieder"),
        true);
  d->Bild21 = NotizBild(false);
  d->Bild22 = NotizBild(true);
  // With MenuButtonPopup a click on the button itself and a click on its arrow are separate: the
  // arrow opens the note list.
  QToolButton* befNotiz = knopf("befNotiz", d->Bild21, QString());
  d->mnuNotizenPopup = new QMenu(this);
  d->mnuNotizenPopup->setObjectName(QStringLiteral("mnuNotizenPopup"));
  befNotiz->setMenu(d->mnuNotizenPopup);
  befNotiz->setPopupMode(QToolButton::MenuButtonPopup);
  knopf("befBearb", TextKachel(QColor(60, 140, 60), QStringLiteral("✎")), QStringLiteral("Mitglied bearbeiten"));
  knopf("befHinz", TextKachel(QColor(60, 140, 60), QStringLiteral("+")), QStringLiteral("Mitglied hinzufügen"));
  knopf("befEntf", TextKachel(QColor(190, 50, 40), QStringLiteral("−")), QStringLiteral("Mitglied entfernen"));
  knopf("befSel", TextKachel(QColor(0, 130, 130), QStringLiteral("✓")), QStringLiteral("Mitglied selektieren"), true);
  knopf("befGesSel", TextKachel(QColor(0, 130, 130), QStringLiteral("Σ")), QStringLiteral("Gesamtselektion"));
  knopf("befTabelle", TextKachel(QColor(90, 90, 90), QStringLiteral("▦")), QStringLiteral("Tabellen"));

  // ---- frames ----
  auto* mitte = new QWidget(this);
  auto* spalte = new QVBoxLayout(mitte);
  spalte->setContentsMargins(6, 4, 6, 2);
  spalte->setSpacing(4);
  setCentralWidget(mitte);

  // Places a field in a frame's grid: column c at x0 + c * 144, row r at 24 + r * 40, e.g. txtGDt
  // (row 1, column 2) at x = 8 + 288 = 296, y = 64.
  auto feld = [&](QWidget* eltern, const char* name, const char* beschriftung, const QColor& farbe, int x0, int zeile,
                  int spalteNr, int breite) {
    auto* f = new TFeld(QString::fromUtf8(beschriftung), farbe, breite, eltern);
    f->setObjectName(QLatin1String(name));
    f->move(x0 + spalteNr * kSpalte, kRahmenKopf + zeile * kZeilenabstand);
    d->Felder[QLatin1String(name)] = f;
    return f;
  };
  // Puts a 36-pixel button 4 pixels right of the given field, level with its edit rather than its
  // caption.
  auto kleinerKnopf = [&](QWidget* eltern, const char* name, const QString& text, TFeld* neben) {
    auto* k = new QToolButton(eltern);
    k->setObjectName(QLatin1String(name));
    k->setText(text);
    k->setGeometry(neben->x() + neben->width() + 4, neben->y() + neben->Edit->y(), 36, kFeldHoehe);
    d->Knoepfe[QLatin1String(name)] = k;
    return k;
  };

  d->Rahmen1 = new QGroupBox(QStringLiteral("Persönliche Daten"), mitte);
  d->Rahmen1->setObjectName(QStringLiteral("Rahmen1"));
  QWidget* r1 = d->Rahmen1;
  const int x1 = 8;
  feld(r1, "txtNNa", "Name", kRot, x1, 0, 0, kBreiteMittel);
  feld(r1, "txtVNa", "Vorname", kRot, x1, 0, 2, kBreiteSchmal);
  feld(r1, "txtTit", "Titel", kRot, x1, 0, 3, kBreiteSchmal);
  feld(r1, "txtZus", "Zusatz", kRot, x1, 1, 0, kBreiteSchmal);
  feld(r1, "txtGes", "Geschlecht", kRot, x1, 1, 1, kBreiteSchmal);
  feld(r1, "txtGDt", "Geburtsdatum", kRot, x1, 1, 2, kBreiteSchmal);
  feld(r1, "txtEDt", "Eintrittsdatum", kRot, x1, 1, 3, kBreiteSchmal);
  feld(r1, "txtStr", "Straße", kRot, x1, 2, 0, kBreiteMittel);
  feld(r1, "txtPLZ", "PLZ", kRot, x1, 2, 2, kBreiteSchmal);
  feld(r1, "txtOrt", "Wohnort", kRot, x1, 2, 3, kBreiteSchmal);
  feld(r1, "txtLand", "Land", kRot, x1, 3, 0, kBreiteSchmal);
  feld(r1, "txtEhr", "Ehrung", kRot, x1, 3, 1, kBreiteSchmal);
  feld(r1, "txtAbt", "Abteilungen", kRot, x1, 3, 2, kBreiteSchmal);
  feld(r1, "txtEMG", "Ehrenmitgl. seit", kRot, x1, 3, 3, kBreiteSchmal);
  feld(r1, "txtTel", "Festnetz", kRot, x1, 4, 0, kBreiteSchmal);
  feld(r1, "txtMob", "Mobilfunk", kRot, x1, 4, 1, kBreiteSchmal);
  // Narrowed by 40 pixels to make room for the button placed beside it.
  TFeld* mail = feld(r1, "txtMail", "E-Mail, Fax...", kRot, x1, 4, 2, kBreiteMittel - 40);
  kleinerKnopf(r1, "befMail", QStringLiteral("@"), mail);
  feld(r1, "txtGru", "Gruppenzuordnung", kRot, x1, 5, 0, kBreiteMittel);
  TFeld* http = feld(r1, "txtHTTP", "Homepage, Link...", kRot, x1, 5, 2, kBreiteMittel - 40);
  kleinerKnopf(r1, "befHttp", QStringLiteral("www"), http);
  // 24 + 6 * 40 + 4 = 268 pixels high for six rows of fields.
  d->Rahmen1->setFixedSize(kClientBreite - 12, kRahmenKopf + 6 * kZeilenabstand + 4);
  spalte->addWidget(d->Rahmen1);

  d->Rahmen2 = new QGroupBox(QStringLiteral("Beitragsdaten"), mitte);
  d->Rahmen2->setObjectName(QStringLiteral("Rahmen2"));
  QWidget* r2 = d->Rahmen2;
  feld(r2, "txtBtrKlasse", "Beitragsklasse", kBlau, x1, 0, 0, kBreiteMittel);
  feld(r2, "txtBetrag", "Betrag", kBlau, x1, 0, 2, kBreiteSchmal);
  feld(r2, "txtZahlDt", "Gezahlt bis zum", kBlau, x1, 0, 3, kBreiteSchmal);
  d->raZahlart = new QTabWidget(r2);
  d->raZahlart->setObjectName(QStringLiteral("raZahlart"));
  // Three rows on each payment page: 3 * 40 + 6 = 126 pixels.
  const int seitenHoehe = 3 * kZeilenabstand + 6;
  auto* rechnung = new QWidget;
  auto* hinweis = new QLabel(QStringLiteral("Mitglied zahlt den Beitrag per Rechnung"), rechnung);
  hinweis->setGeometry(12, 16, 560, 24);
  auto* lastschrift = new QWidget;
  auto* mitfin = new QWidget;
  d->raZahlart->addTab(rechnung, QStringLiteral("Rechnung"));
  d->raZahlart->addTab(lastschrift, QStringLiteral("Lastschrift"));
  d->raZahlart->addTab(mitfin, QStringLiteral("Mitfinanziert"));
  // Rows on the pages start at the top: shift by the frame head.
  const int x2 = 4;
  auto seitenfeld = [&](QWidget* seite, const char* name, const char* text, int zeile, int spalteNr, int breite) {
    TFeld* f = feld(seite, name, text, kBlau, x2, zeile, spalteNr, breite);
    // Row 0 thus lands at y = 24 - 24 + 4 = 4, row 2 at 104 - 24 + 4 = 84.
    f->move(f->x(), f->y() - kRahmenKopf + 4);
    return f;
  };
  seitenfeld(lastschrift, "txtKIn", "Kontoinhaber", 0, 0, kBreiteMittel);
  seitenfeld(lastschrift, "txtSepaMand", "SEPA-Mandat", 0, 2, kBreiteSchmal);
  seitenfeld(lastschrift, "txtSepaDate", "Mand.-Datum", 0, 3, kBreiteSchmal);
  seitenfeld(lastschrift, "txtBLZ", "Bankleitzahl", 1, 0, kBreiteSchmal);
  seitenfeld(lastschrift, "txtKNr", "Kontonummer", 1, 1, kBreiteSchmal);
  seitenfeld(lastschrift, "txtSepaIBAN", "IBAN", 1, 2, kBreiteMittel);
  seitenfeld(lastschrift, "txtBnk", "Geldinstitut", 2, 0, kBreiteMittel);
  seitenfeld(lastschrift, "txtEKO", "Vereinskonto, Empfängerkonto", 2, 2, kBreiteMittel);
  TFeld* znr = seitenfeld(mitfin, "txtZNr", "Nummer", 0, 0, kBreiteSchmal - 40);
  kleinerKnopf(mitfin, "befZWechsel", QStringLiteral(">>>"), znr);
  seitenfeld(mitfin, "txtZNa", "Zahlendes Mitglied", 0, 1, kBreiteMittel);
  seitenfeld(mitfin, "txtZGd", "Geburtsdatum", 0, 3, kBreiteSchmal);
  seitenfeld(mitfin, "txtZAd", "Adresse", 1, 0, kBreiteMittel);
  seitenfeld(mitfin, "txtZBa", "Bankleitzahl", 1, 2, kBreiteSchmal);
  seitenfeld(mitfin, "txtZKo", "Kontonummer", 1, 3, kBreiteSchmal);
  seitenfeld(mitfin, "txtZIb", "IBAN", 2, 0, kBreiteMittel);
  seitenfeld(mitfin, "txtZEK", "Vereinskonto, Empfängerkonto", 2, 2, kBreiteMittel);
  // The tab widget starts below the first row of contribution fields: 24 + 40 + 2 = 66.
  const int tabY = kRahmenKopf + kZeilenabstand + 2;
  // Its height is the tab bar's own size hint plus the page height, so frame 2 follows the style's
  // tab size.
  d->raZahlart->setGeometry(4, tabY, kClientBreite - 12 - 8, d->raZahlart->tabBar()->sizeHint().height() + seitenHoehe);
  d->Rahmen2->setFixedSize(kClientBreite - 12, tabY + d->raZahlart->height() + 6);
  spalte->addWidget(d->Rahmen2);

  d->bldlPos = new QScrollBar(Qt::Horizontal, mitte);
  d->bldlPos->setObjectName(QStringLiteral("bldlPos"));
  // Range 1..1 until ListeNeu sets it to the member count.
  d->bldlPos->setMinimum(1);
  d->bldlPos->setMaximum(1);
  spalte->addWidget(d->bldlPos);
  spalte->addStretch();

  // ---- status bar ----
  auto* status = statusBar();
  status->setObjectName(QStringLiteral("StatusBar1"));
  status->setSizeGripEnabled(false);
  // The first two panels get fixed widths; 0 marks the last panel, which takes the remaining space
  // with stretch 1.
  const int breiten[] = {90, 120, 0};
  for (int i = 0; i < 3; ++i) {
    d->Panel[i] = new QLabel(status);
    d->Panel[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    QFont klein = Fensterschrift();
    klein.setPixelSize(13);
    d->Panel[i]->setFont(klein);
    if (breiten[i] > 0) {
      d->Panel[i]->setFixedWidth(breiten[i]);
      d->Panel[i]->setAlignment(Qt::AlignCenter);
      status->addWidget(d->Panel[i]);
    } else {
      status->addWidget(d->Panel[i], 1);
    }
  }

  // ---- behaviour ----
  d->Timer1 = new QTimer(this);
  // One toggle per second makes the notes button blink while the shown member has notes.
  d->Timer1->setInterval(1000);
  connect(d->Timer1, &QTimer::timeout, this, [this] {
    d->NotizBlinken = !d->NotizBlinken;
    // NotizBlinken true shows the empty sheet, false the notes picture; NotizenAufbauen starts
    // from false.
    Knopf(QStringLiteral("befNotiz"))->setIcon(d->NotizBlinken ? d->Bild21 : d->Bild22);
  });
  // Knopf finds these buttons only because knopf and kleinerKnopf registered them above; connected
  // before that, Knopf would return nullptr.
  connect(Knopf(QStringLiteral("befZur")), &QToolButton::clicked, this, &TfrmOLA::Vorheriges);
  connect(Knopf(QStringLiteral("befVor")), &QToolButton::clicked, this, &TfrmOLA::Naechstes);
  connect(Knopf(QStringLiteral("befMail")), &QToolButton::clicked, this, [this] { OeffneAdresse(true); });
  connect(Knopf(QStringLiteral("befHttp")), &QToolButton::clicked, this, [this] { OeffneAdresse(false); });
  connect(Knopf(QStringLiteral("befZWechsel")), &QToolButton::clicked, this, [this] {
    bool ok = false;
    // The paying member's number is read from the field's text; text that is not a number does
    // nothing.
    const int nummer = d->Felder.at(QStringLiteral("txtZNr"))->Edit->text().toInt(&ok);
    if (ok) ZeigeNummer(nummer);
  });
  // Dragging moves the member live with hints skipped; the release then refreshes once more with
  // hints.
  connect(d->bldlPos, &QScrollBar::valueChanged, this, &TfrmOLA::BildlaufGeaendert);
  connect(d->bldlPos, &QScrollBar::sliderReleased, this, [this] { Aktualisieren(true); });
  // textEdited fires only for the user's typing, not for setEditText, so the program's own text
  // changes start no search.
  connect(d->cboSuche->lineEdit(), &QLineEdit::textEdited, this, &TfrmOLA::SuchtextGeaendert);
  // Activating a hit shows that member; items without a pointer are ignored.
  connect(d->cboSuche, qOverload<int>(&QComboBox::activated), this, [this](int index) {
    if (TMitglied* m = MitgliedVon(d->cboSuche->itemData(index, kMitgliedRolle))) ZeigeMitgliedObjekt(m);
  });
  // The item's data is the note index set in NotizenAufbauen.
  connect(d->mnuNotizenPopup, &QMenu::triggered, this,
          [this](QAction* eintrag) { emit NotizGewaehlt(eintrag->data().toInt()); });

  // The menu is built last, once all buttons and fields exist, followed by the first menu state,
  // height and display.
  FMenue = new THauptmenue(*this);
  MenuesAktualisieren();
  HoeheAnpassen();
  Aktualisieren(true);
  // Centred on the screen.
  if (QScreen* schirm = QGuiApplication::primaryScreen()) move(schirm->availableGeometry().center() - rect().center());
}

// Withdraws the registration only while it is still this window's, so a window registered later
// keeps its own.
TfrmOLA::~TfrmOLA() {
  if (HauptfensterFuerTabellen() == d->Tabellenzugang.get()) SetzeHauptfensterFuerTabellen(nullptr);
  delete d;
}

// ---- start ----

bool TfrmOLA::ProgrammStart(const QStringList& argumente) {
  WartenFortschritt(1.0);
  // Without a bank directory the start is abandoned and the caller gets false.
  d->Bank = LadeBankverzeichnis(Bankordner(), TOhneBankverzeichnis::Beenden);
  if (!d->Bank) return false;
  d->Panel[0]->setText(StatusDatum(Heute()));
  show();
  repaint();
  // A file named on the command line is opened while the wait display stays up; any result other
  // than 1 falls back to a new file.
  if (!argumente.isEmpty()) {
    if (DateiOeffnen(argumente.first()) != 1) DateiNeu();
    WartenSchliessen();
  } else {
    // Without a file argument the wait display closes before the open dialog, which proposes the
    // last file only when setting 229 reads 1.
    WartenSchliessen();
    const QString vorschlag = EinstellungLesenZahl(229) == 1 ? EinstellungLesen(esLetzteDatei) : QString();
    if (DateiOeffnenMitVorschlag(QString(), vorschlag) != 1) DateiNeu();
  }
  PruefeUpdate(this, true);  // only when due and a server is set
  return true;
}

// ---- database ----

TOLA* TfrmOLA::Datenbank() const { return AktDatenbank(); }

int TfrmOLA::DateiOeffnen(const QString& name) { return DateiOeffnenMitVorschlag(name, QString()); }

int TfrmOLA::DateiOeffnenMitVorschlag(const QString& name, const QString& vorschlag) {
  // Only result 1 counts as opened; then list and menus are rebuilt, and other results leave the
  // window as it was.
  const int ergebnis = d->Ablauf->DateiOeffnen(name, vorschlag);
  if (ergebnis == 1) {
    NeuLaden();
    MenuesAktualisieren();
  }
  return ergebnis;
}

void TfrmOLA::DateiNeu() {
  // When the flow creates no new file, the window is left untouched.
  if (!d->Ablauf->DateiNeu()) return;
  NeuLaden();
  MenuesAktualisieren();
}

int TfrmOLA::DateiSpeichernUnter(bool kopie) {
  // Menus are refreshed whatever the result.
  const int ergebnis = d->Ablauf->DateiSpeichernUnter(kopie);
  MenuesAktualisieren();
  return ergebnis;
}

bool TfrmOLA::DatenSichern(int grund) {
  const bool weiter = d->Ablauf->DatenSichern(grund);
  MenuesAktualisieren();
  return weiter;
}

// The payment windows hold a batch and perhaps a changed form: the main
// window goes only after they have been closed. When the session ends they
// are asked to close first; one that stays open keeps the program running.
bool TfrmOLA::ZahlungsfensterGeschlossen() {
  // ZEB is checked before SEPA; only the first open window is reported and brought back, and false
  // lets the caller stop.
  if (SitzungEndet()) {
    SchliesseZEBFenster();
    SchliesseSepaFenster();
  }
  if (ZEBFensterOffen()) {
    Meldung(QStringLiteral("Bitte schließen Sie erst die Last- und Gutschriftenverwaltung, um fortfahren zu können."),
            mtWarnung);
    HoleZEBZurueck();
    return false;
  }
  if (SepaFensterOffen()) {
    Meldung(QStringLiteral("Bitte schließen Sie erst die SEPA-Lastschriftenverwaltung, um fortfahren zu können."),
            mtWarnung);
    HoleSepaZurueck();
    return false;
  }
  return true;
}

// A null database is ignored and nothing is reloaded.
void TfrmOLA::DatenbankGewechselt(TOLA* neu) {
  // The flow's owner has made neu the open database already.
  if (!neu) return;
  NeuLaden();
  MenuesAktualisieren();
}

// Kept in the flow, so flow and window read the same flag.
bool TfrmOLA::SitzungEndet() const { return d->Ablauf->SitzungEndet; }
void TfrmOLA::SetzeSitzungEndet(bool wert) { d->Ablauf->SitzungEndet = wert; }

// ---- display ----

void TfrmOLA::HoeheAnpassen() {
  const TOLA* db = AktDatenbank();
  const TBenutzer* benutzer = db ? db->AktBenutzer() : nullptr;
  // The contribution frame shows with no database open or when the current user has the right;
  // with a database but no user it is hidden.
  const bool beitrag = !db || (benutzer && benutzer->HatRecht(Recht::BeitragAnzeigen));
  d->Rahmen2->setVisible(beitrag);
  // Height = 268 + frame 2's height when shown + 120, plus the menu bar's height when visible; the
  // width stays 620.
  const int client = d->Rahmen1->height() + (beitrag ? d->Rahmen2->height() : 0) + kZusatzhoehe;
  setFixedSize(kClientBreite, client + (menuBar()->isVisible() ? menuBar()->sizeHint().height() : 0));
}

QStringList TfrmOLA::Mitfinanzierte() const { return d->Mitfinanzierte; }

void TfrmOLA::SetzeMitfinanzierteSammeln(bool sammeln) {
  // An unchanged value returns at once with no redraw; switching off discards the collected list.
  if (d->MitfinanzierteSammeln == sammeln) return;
  d->MitfinanzierteSammeln = sammeln;
  if (!sammeln) d->Mitfinanzierte.clear();
  Aktualisieren(true);
}

void TfrmOLA::NeuLaden() {
  TOLA* db = AktDatenbank();
  // A reload starts again at position 1 and the first member, or no member when no database is
  // open.
  d->AktPosition = 1;
  ListeNeu();
  d->AktMitglied = db ? db->ErstesMitglied() : nullptr;
  // Signals are blocked so BildlaufGeaendert does not try to step from the old member to position
  // 1.
  d->bldlPos->blockSignals(true);
  d->bldlPos->setValue(1);
  d->bldlPos->blockSignals(false);
  HoeheAnpassen();
  Aktualisieren(true);
}

void TfrmOLA::ListeNeu() {
  const TOLA* db = AktDatenbank();
  // An empty or missing database still gets range 1..1; the page step is a tenth plus one, e.g.
  // 250 members give 26, 5 members give 1.
  const int anzahl = db ? std::max(1, db->AnzahlMitglieder()) : 1;
  d->bldlPos->blockSignals(true);
  d->bldlPos->setRange(1, anzahl);
  d->bldlPos->setPageStep(anzahl / 10 + 1);
  d->bldlPos->blockSignals(false);
  // The typed text is kept while the old hits, which hold pointers into the previous list, are
  // dropped.
  const QString text = d->cboSuche->currentText();
  d->cboSuche->blockSignals(true);
  d->cboSuche->clear();
  d->cboSuche->setEditText(text);
  d->cboSuche->blockSignals(false);
}

void TfrmOLA::MenuesAktualisieren() {
  // Menu state and window height are refreshed together, since both depend on the open database
  // and its user.
  if (FMenue) FMenue->Aktualisieren();
  HoeheAnpassen();
}

void TfrmOLA::AnzeigeFuellen(bool mitHinweisen) {
  const TOLA* db = AktDatenbank();
  TMitglied* m = d->AktMitglied;
  // Both db and the current member are dereferenced, so callers must have checked both, as
  // Aktualisieren does.
  const TMitgliedAnzeige a = MitgliedAnzeige(*db, *m, AktBankverzeichnis(), mitHinweisen, d->MitfinanzierteSammeln);
  for (const auto& [name, text] : a.Felder)
    if (auto it = d->Felder.find(name); it != d->Felder.end()) it->second->SetzeText(text);
  d->Rahmen1->setTitle(a.Rahmen1);
  d->Rahmen2->setTitle(a.Rahmen2);
  d->raZahlart->setCurrentIndex(a.Zahlart);
  // In name search the typed text is left alone.
  if (!d->Suchmodus) d->cboSuche->setEditText(a.Suchtext);
  Knopf(QStringLiteral("befMail"))->setEnabled(a.MailAktiv);
  Knopf(QStringLiteral("befHttp"))->setEnabled(a.HttpAktiv);
  d->Felder.at(QStringLiteral("txtHTTP"))->setVisible(a.LinkSichtbar);
  Knopf(QStringLiteral("befHttp"))->setVisible(a.LinkSichtbar);
  // With the link hidden, the group field takes the full width; with the honours date hidden, the
  // departments field widens to medium.
  d->Felder.at(QStringLiteral("txtGru"))->SetzeBreite(a.LinkSichtbar ? kBreiteMittel : kBreiteVoll);
  d->Felder.at(QStringLiteral("txtEMG"))->setVisible(a.EhrenSichtbar);
  d->Felder.at(QStringLiteral("txtAbt"))->SetzeBreite(a.EhrenSichtbar ? kBreiteSchmal : kBreiteMittel);
  d->Felder.at(QStringLiteral("txtSepaIBAN"))->SetzeHintergrund(a.IBANAbgelehnt);
  d->Felder.at(QStringLiteral("txtZahlDt"))->SetzeHinweis(a.HinweisZahlDt);
  // Hints, the co-financed list and the note menu are rebuilt only with hints, which dragging the
  // scroll bar skips.
  if (mitHinweisen) {
    d->Mitfinanzierte = a.Mitfinanzierte;
    d->Felder.at(QStringLiteral("txtNNa"))->SetzeHinweis(a.HinweisName);
    NotizenAufbauen();
  }
  // Blocked so setting the check fires no toggle handlers while the display only follows the
  // member.
  Knopf(QStringLiteral("befSel"))->blockSignals(true);
  Knopf(QStringLiteral("befSel"))->setChecked(m->Selektiert);
  Knopf(QStringLiteral("befSel"))->blockSignals(false);
}

void TfrmOLA::NotizenAufbauen() {
  const TOLA* db = AktDatenbank();
  const TMitglied& m = *d->AktMitglied;
  d->mnuNotizenPopup->clear();
  // Separator entries become menu separators; the others become actions carrying their note index.
  for (const TNotizEintrag& e : NotizEintraege(*db, m)) {
    if (e.Trenner) {
      d->mnuNotizenPopup->addSeparator();
      continue;
    }
    QAction* eintrag = d->mnuNotizenPopup->addAction(e.Text);
    eintrag->setData(e.Index);
    // Only entries with an index of 0 or more refer to a note and may get the author's picture.
    if (e.Index >= 0)
      if (const TBenutzer* autor = m.Notizen[e.Index].Verfasser.GetZiel(*db)) {
        QPixmap bild;
        if (Bild64(*autor, bild)) eintrag->setIcon(bild);
      }
  }
  QToolButton* befNotiz = Knopf(QStringLiteral("befNotiz"));
  befNotiz->setToolTip(NotizHinweis(m));
  const int anzahl = m.Notizen.Anzahl();
  // Without notes the blinking stops and the empty sheet stays.
  if (anzahl == 0) {
    d->Timer1->stop();
    befNotiz->setIcon(d->Bild21);
    return;
  }
  // The picture of the last note's author replaces picture 22.
  d->Bild22 = NotizBild(true);
  if (const TBenutzer* autor = m.Notizen[anzahl - 1].Verfasser.GetZiel(*db)) {
    QPixmap bild;
    if (Bild32(*autor, bild)) d->Bild22 = bild;
  }
  befNotiz->setIcon(d->Bild22);
  // Starting from false, the first tick switches to the empty sheet, the next back to the notes
  // picture, and so on.
  d->NotizBlinken = false;
  d->Timer1->start();
}

void TfrmOLA::Aktualisieren(bool mitHinweisen) {
  const TOLA* db = AktDatenbank();
  setWindowTitle(Fenstertitel(db));
  const int anzahl = db ? db->AnzahlMitglieder() : 0;
  // Counts appear only with a database; the record panel shows the position even with none.
  d->Panel[1]->setText(db ? StatusAnzahl(anzahl, db->AnzahlSelektiert()) : QString());
  d->Panel[2]->setText(StatusDatensatz(d->AktPosition));
  bool vorgaenger = false, nachfolger = false, selektiert = false;
  // Neighbours are probed with Verschiebe by -1 and +1; their existence enables the arrow buttons
  // and the menu's navigation.
  if (db && d->AktMitglied) {
    AnzeigeFuellen(mitHinweisen);
    vorgaenger = db->Verschiebe(d->AktMitglied, -1) != nullptr;
    nachfolger = db->Verschiebe(d->AktMitglied, 1) != nullptr;
    selektiert = d->AktMitglied->Selektiert;
  } else {
    // With nothing to show, every field is blanked and the blinking stops.
    for (auto& [name, f] : d->Felder) f->SetzeText(QString());
    d->Mitfinanzierte.clear();
    d->Timer1->stop();
  }
  Knopf(QStringLiteral("befZur"))->setEnabled(vorgaenger);
  Knopf(QStringLiteral("befVor"))->setEnabled(nachfolger);
  if (FMenue) FMenue->NavigationAktualisieren(vorgaenger, nachfolger, selektiert);
  // Emitted after buttons and menu are updated, so listeners see the final state.
  emit AnzeigeAktualisiert();
}

// ---- navigation ----

void TfrmOLA::ZeigeMitglied(TMitglied* mitglied, int position) {
  // A null member is ignored; the position is taken as given and must belong to the member.
  if (!mitglied) return;
  d->AktMitglied = mitglied;
  d->AktPosition = position;
  // Moved silently so BildlaufGeaendert does not step a second time.
  d->bldlPos->blockSignals(true);
  d->bldlPos->setValue(position);
  d->bldlPos->blockSignals(false);
  Aktualisieren(true);
}

bool TfrmOLA::ZeigeNummer(int nummer) {
  const TOLA* db = AktDatenbank();
  // The check keeps the number within quint16: 70000 would otherwise wrap to 4464 and find another
  // member.
  if (!db || nummer < 1 || nummer > 65535) return false;
  const TOLA::TFund fund = db->MitgliedNr(static_cast<quint16>(nummer));
  if (!fund.Mitglied) return false;
  ZeigeMitglied(fund.Mitglied, fund.Position);
  return true;
}

bool TfrmOLA::ZeigeMitgliedObjekt(TMitglied* mitglied) {
  const TOLA* db = AktDatenbank();
  // 0 or less from Position means the member is not in the open database.
  const int position = db && mitglied ? db->Position(mitglied) : 0;
  if (position <= 0) return false;
  ZeigeMitglied(mitglied, position);
  return true;
}

bool TfrmOLA::SucheNachName(const QString& text, bool vonAnfang) {
  const TOLA* db = AktDatenbank();
  if (!db) return false;
  // From the start, the search begins with no member at position 0; otherwise from the current
  // member, and Suche sets position to the hit's.
  int position = vonAnfang ? 0 : d->AktPosition;
  TMitglied* m = db->Suche(vonAnfang ? nullptr : d->AktMitglied, text, position);
  if (!m) return false;
  ZeigeMitglied(m, position);
  return true;
}

TMitglied* TfrmOLA::AktMitgliedHolen() const { return d->AktMitglied; }
int TfrmOLA::AktNummerHolen() const { return d->AktMitglied ? d->AktMitglied->Mitgliedsnummer : 0; }
int TfrmOLA::AktPosition() const { return d->AktPosition; }

// One step through the list, or through the selected members when some are
// selected.
void TfrmOLA::Blaettere(int schritt) {
  const TOLA* db = AktDatenbank();
  if (!db || !d->AktMitglied) return;
  // Without a selection the step runs through the whole list and the position follows
  // arithmetically, e.g. position 7 and step -1 give 6.
  if (db->AnzahlSelektiert() == 0) {
    if (TMitglied* m = db->Verschiebe(d->AktMitglied, schritt))
      ZeigeMitglied(m, d->AktPosition + schritt);
    else
      Meldung(QStringLiteral("Es ist kein weiterer Datensatz vorhanden."), mtFehler);
    return;
  }
  int position = d->AktPosition;
  // With a selection the search runs backward for a negative step and sets position itself.
  if (TMitglied* m = db->NaechstesSelektiertes(d->AktMitglied, schritt < 0, position))
    ZeigeMitglied(m, position);
  else
    Meldung(QStringLiteral("Es ist kein weiterer Datensatz selektiert."), mtInformation);
}

void TfrmOLA::Naechstes() { Blaettere(1); }
void TfrmOLA::Vorheriges() { Blaettere(-1); }

void TfrmOLA::BildlaufGeaendert(int position) {
  const TOLA* db = AktDatenbank();
  if (!db || !d->AktMitglied || position == d->AktPosition) return;
  // The move is relative, e.g. from position 5 to 12 it steps 7 members forward.
  TMitglied* m = db->Verschiebe(d->AktMitglied, position - d->AktPosition);
  if (!m) {
    // The member stays as it was and only the title reports the failure.
    setWindowTitle(QStringLiteral("Fehler: Mitglieder nicht gefunden"));
    return;
  }
  d->AktMitglied = m;
  d->AktPosition = position;
  // While the slider is held, the lighter refresh without hints is used.
  Aktualisieren(!d->bldlPos->isSliderDown());
}

void TfrmOLA::wheelEvent(QWheelEvent* ereignis) {
  // Accepted in every case, so the wheel never reaches the parent; Ctrl with the wheel does
  // nothing.
  ereignis->accept();
  if (ereignis->modifiers() == Qt::ControlModifier) return;
  const TOLA* db = AktDatenbank();
  if (!db || !d->AktMitglied) return;
  // Each event moves exactly one member whatever the delta's size: up forward, down back; at the
  // list's end nothing happens and no message is shown.
  const int richtung = ereignis->angleDelta().y() > 0 ? 1 : ereignis->angleDelta().y() < 0 ? -1 : 0;
  if (richtung == 0) return;
  if (TMitglied* m = db->Verschiebe(d->AktMitglied, richtung)) ZeigeMitglied(m, d->AktPosition + richtung);
}

// ---- search box ----

void TfrmOLA::SuchmodusBeenden() {
  d->Suchmodus = false;
  // Clears the red text set when name search began.
  d->cboSuche->lineEdit()->setStyleSheet(QString());
  Aktualisieren(true);
}

void TfrmOLA::SuchtextGeaendert(const QString& text) {
  const TOLA* db = AktDatenbank();
  // Searching runs only in name search with no hit chosen; text beginning "Nr." is not searched.
  if (!db || !d->Suchmodus || d->cboSuche->currentIndex() >= 0 || text.startsWith(QStringLiteral("Nr."))) return;
  const std::vector<TMitglied*> treffer = Suchtreffer(*db, text);
  QLineEdit* zeile = d->cboSuche->lineEdit();
  // clear and setEditText move the cursor, so its position is saved and restored.
  const int cursor = zeile->cursorPosition();
  // Signals are blocked while the list is rebuilt, so clearing and refilling fire no index or
  // activation handlers.
  d->cboSuche->blockSignals(true);
  d->cboSuche->clear();
  for (TMitglied* m : treffer)
    d->cboSuche->addItem(SuchEintrag(*m), QVariant::fromValue(reinterpret_cast<quintptr>(m)));
  // The pointer goes in again under kMitgliedRolle, where the delegate and the activated handler
  // read it; treffer and the items share their order.
  for (int i = 0; i < d->cboSuche->count(); ++i)
    d->cboSuche->setItemData(i, QVariant::fromValue(reinterpret_cast<quintptr>(treffer[i])), kMitgliedRolle);
  // No item current, so the typed text is not replaced by the first hit.
  d->cboSuche->setCurrentIndex(-1);
  d->cboSuche->setEditText(text);
  zeile->setCursorPosition(cursor);
  d->cboSuche->blockSignals(false);
  if (treffer.empty()) {
    d->cboSuche->hidePopup();
    return;
  }
  if (!d->cboSuche->view()->isVisible()) {
    // The list is made wider than the 150-pixel box so that names and places fit.
    d->cboSuche->view()->setMinimumWidth(400);
    d->cboSuche->showPopup();
    // Typing goes on in the box.
    zeile->setFocus();
  }
}

void TfrmOLA::NummerEingegeben() {
  TOLA* db = AktDatenbank();
  QLineEdit* zeile = d->cboSuche->lineEdit();
  // A result of SuchnummerPruefen above 0 is taken as a member number.
  const int nummer = db ? SuchnummerPruefen(d->cboSuche->currentText().trimmed()) : 0;
  if (nummer > 0 && !ZeigeNummer(nummer)) {
    // Member numbers end at 65535: a larger one can be neither found nor created.
    if (nummer <= 65535 && FrageNeueNummer()) {
      // The member is created only with the right to add members and a hook that reports success;
      // then the list is resized and the new count reported.
      if (db->PruefeRecht(Recht::MitgliederHinzufuegen) && NeuesMitgliedFenster() &&
          NeuesMitgliedFenster()(*this, nummer)) {
        ListeNeu();
        MeldeAufgenommen(AktDatenbank()->AnzahlMitglieder());
      }
    } else if (d->AktMitglied) {
      // Otherwise the box returns to the shown member's entry.
      d->cboSuche->setEditText(SuchEintrag(*d->AktMitglied));
    }
  }
  // Focus and selection come back so that the next typed number replaces the text.
  d->cboSuche->setFocus();
  zeile->selectAll();
}

bool TfrmOLA::eventFilter(QObject* objekt, QEvent* ereignis) {
  // Only the search box and its line are handled; events of other objects go to the base class.
  if (objekt != d->cboSuche && objekt != d->cboSuche->lineEdit()) return QMainWindow::eventFilter(objekt, ereignis);
  switch (ereignis->type()) {
    case QEvent::FocusIn: {
      // Emptied when the user enters the box (click, Tab, access key). When
      // the window comes back with the focus in the box, the number stays,
      // selected, so that a number typed replaces it.
      const Qt::FocusReason grund = static_cast<QFocusEvent*>(ereignis)->reason();
      // For the line any non-popup focus counts as entering; for the box only mouse, Tab, Back-Tab
      // and access keys do.
      const bool betreten = objekt == d->cboSuche->lineEdit()
                                ? grund != Qt::PopupFocusReason
                                : grund == Qt::MouseFocusReason || grund == Qt::TabFocusReason ||
                                      grund == Qt::BacktabFocusReason || grund == Qt::ShortcutFocusReason;
      if (betreten)
        d->cboSuche->setEditText(QString());
      else if (grund != Qt::PopupFocusReason && !d->Suchmodus)
        d->cboSuche->lineEdit()->selectAll();
      break;
    }
    case QEvent::FocusOut: {
      // Leaving the box for another control ends the name search; the box
      // losing the focus to its own list, or with the whole window (its list
      // opening as a window of its own does that on some desktops), does not.
      const Qt::FocusReason grund = static_cast<QFocusEvent*>(ereignis)->reason();
      if (grund != Qt::PopupFocusReason && grund != Qt::ActiveWindowFocusReason && !d->cboSuche->view()->isVisible()) {
        SuchmodusBeenden();
        const QString text = d->cboSuche->currentText();
        // The hits are dropped but the text stays.
        d->cboSuche->blockSignals(true);
        d->cboSuche->clear();
        d->cboSuche->setEditText(text);
        d->cboSuche->blockSignals(false);
      }
      break;
    }
    case QEvent::KeyPress: {
      auto* taste = static_cast<QKeyEvent*>(ereignis);
      const int k = taste->key();
      // A letter outside name search starts it before the key reaches the line, so the following
      // textEdited already finds Suchmodus true.
      if (k >= Qt::Key_A && k <= Qt::Key_Z && !d->Suchmodus) {
        d->Suchmodus = true;
        d->cboSuche->lineEdit()->setStyleSheet(QStringLiteral("color: rgb(255,0,0);"));
        d->cboSuche->setCurrentIndex(-1);
      } else if (k >= Qt::Key_0 && k <= Qt::Key_9 && d->Suchmodus) {
        SuchmodusBeenden();
        d->cboSuche->setEditText(QString());
      } else if (k == Qt::Key_Escape) {
        // Escape is consumed after ending the name search.
        SuchmodusBeenden();
        return true;
      } else if ((k == Qt::Key_Up || k == Qt::Key_Down) && !d->cboSuche->view()->isVisible()) {
        d->bldlPos->setFocus();
        Aktualisieren(true);
        return true;
      } else if ((k == Qt::Key_Return || k == Qt::Key_Enter) && !d->Suchmodus) {
        NummerEingegeben();
        return true;
      }
      // Keys not consumed above pass on to the line, so typed letters and digits still appear in
      // it.
      break;
    }
    default:
      break;
  }
  return QMainWindow::eventFilter(objekt, ereignis);
}

// ---- links ----

void TfrmOLA::OeffneAdresse(bool mail) {
  if (!d->AktMitglied) return;
  const QString text = (mail ? d->AktMitglied->EMail : d->AktMitglied->Link).trimmed();
  QUrl adresse;
  if (mail) {
    adresse = QUrl(QStringLiteral("mailto:") + text);
  } else {
    // fromUserInput adds a scheme to text typed without one, e.g. a bare host name becomes an http
    // address.
    adresse = QUrl::fromUserInput(text);
  }
  const QString schema = adresse.scheme().toLower();
  // Only http, https and mailto are opened; anything else, or an invalid address, gives an error
  // message.
  if (!adresse.isValid() || (schema != QStringLiteral("http") && schema != QStringLiteral("https") &&
                             schema != QStringLiteral("mailto"))) {
    Meldung(QStringLiteral("Die Adresse \"") + text + QStringLiteral("\" kann nicht geöffnet werden."), mtFehler);
    return;
  }
  QDesktopServices::openUrl(adresse);
}

// ---- parts for the menu and for tests ----

QToolButton* TfrmOLA::Knopf(const QString& name) const {
  // An unknown name gives nullptr.
  const auto it = d->Knoepfe.find(name);
  return it == d->Knoepfe.end() ? nullptr : it->second;
}

QMenu* TfrmOLA::NotizMenue() const { return d->mnuNotizenPopup; }
QComboBox* TfrmOLA::Suchfeld() const { return d->cboSuche; }

QWidget* TfrmOLA::Element(const QString& name) const {
  // For a field the line edit is returned, not the captioned widget around it.
  if (const auto it = d->Felder.find(name); it != d->Felder.end()) return it->second->Edit;
  if (name == QStringLiteral("Rahmen1")) return d->Rahmen1;
  if (name == QStringLiteral("Rahmen2")) return d->Rahmen2;
  if (name == QStringLiteral("raZahlart")) return d->raZahlart;
  if (name == QStringLiteral("bldlPos")) return d->bldlPos;
  return nullptr;
}

// Panel numbers outside 0..2 give an empty string.
QString TfrmOLA::Statustext(int panel) const { return panel >= 0 && panel < 3 ? d->Panel[panel]->text() : QString(); }

// ---- window events ----

void TfrmOLA::changeEvent(QEvent* ereignis) {
  // The date panel is refreshed whenever the window becomes active, so it shows the current day
  // after the date has changed.
  if (ereignis->type() == QEvent::ActivationChange && isActiveWindow()) d->Panel[0]->setText(StatusDatum(Heute()));
  QMainWindow::changeEvent(ereignis);
}

// Hints of menus and buttons go to the third status panel (instead of
// covering all three); when the hint ends the record number returns.
bool TfrmOLA::event(QEvent* ereignis) {
  if (ereignis->type() == QEvent::StatusTip) {
    const QString hinweis = static_cast<QStatusTipEvent*>(ereignis)->tip();
    // An empty hint brings back the record number.
    d->Panel[2]->setText(hinweis.isEmpty() ? StatusDatensatz(d->AktPosition) : hinweis);
    return true;
  }
  return QMainWindow::event(ereignis);
}

void TfrmOLA::closeEvent(QCloseEvent* ereignis) {
  // Open payment windows or a refusal by the flow keep the window open; menus are refreshed and
  // the close is ignored.
  if (!ZahlungsfensterGeschlossen() || !d->Ablauf->BeendenErlaubt()) {
    MenuesAktualisieren();
    ereignis->ignore();
    return;
  }
  // The blinking stops and the member pointer is dropped before the flow closes the database.
  d->Timer1->stop();
  d->AktMitglied = nullptr;
  d->Ablauf->Schliessen();
  ereignis->accept();
}
