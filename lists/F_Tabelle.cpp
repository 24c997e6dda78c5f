#include "lists/F_Tabelle.h"

#include "core/U_AktDatenbank.h"

#include "core/U_OLA.h"
#include "core/U_Sortierung.h"
#include "base/U_Zeichensatz.h"
#include "lists/F_Druck.h"
#include "lists/F_TabelleDrucken.h"
#include "lists/F_TabelleGitter.h"
#include "lists/U_Druckauswahl.h"
#include "lists/U_Standardtabellen.h"
#include "lists/U_Tabellenvorlage.h"
#include "base/F_Allgemein.h"
#include "base/U_Einstellungen.h"
#include "base/U_Interaktion.h"

#include <QApplication>
#include <QHash>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>

#include <array>

namespace {
IHauptfensterFuerTabellen* gHauptfenster = nullptr;
}  // namespace

void SetzeHauptfensterFuerTabellen(IHauptfensterFuerTabellen* hauptfenster) { gHauptfenster = hauptfenster; }
IHauptfensterFuerTabellen* HauptfensterFuerTabellen() { return gHauptfenster; }

namespace {

TEigenschaftenFenster& EigenschaftenFenster() {
  static TEigenschaftenFenster fenster;
  return fenster;
}
TSelektionsFenster& SelektionsFenster() {
  static TSelektionsFenster fenster;
  return fenster;
}

// Measures cell texts in the grid's fonts.
class TBildschirmmesser : public TTextmesser {
 public:
  TBildschirmmesser(const QFont& zeile, const QFont& kopf) : FZeile(zeile), FKopf(kopf) { FZeichen.fill(-1); }
  // Rows are measured as the sum of their characters' advances, each taken
  // from the font once: a whole club is measured in a blink, and a column
  // comes out at most the kerning wider than shaping the text would give.
  // Headers, few and short, are shaped.
  int Breite(const QString& text, bool kopf) const override {
    if (kopf) return FKopf.horizontalAdvance(text);
    int breite = 0;
    for (const QChar c : text) breite += Vorschub(c);
    return breite;
  }
  int Hoehe(bool kopf) const override { return (kopf ? FKopf : FZeile).height(); }

 private:
  int Vorschub(QChar c) const {
    const char16_t u = c.unicode();
    if (u < FZeichen.size()) {
      int& w = FZeichen[u];
      if (w < 0) w = FZeile.horizontalAdvance(c);
      return w;
    }
    auto it = FWeitere.constFind(u);
    if (it == FWeitere.cend()) it = FWeitere.insert(u, FZeile.horizontalAdvance(c));
    return it.value();
  }

  QFontMetrics FZeile, FKopf;
  mutable std::array<int, 0x180> FZeichen;
  mutable QHash<char16_t, int> FWeitere;
};

// While a table is built the pointer shows the hourglass.
struct TSanduhr {
  TSanduhr() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TSanduhr() { QApplication::restoreOverrideCursor(); }
};

const QString ExportFilter[] = {
    QStringLiteral("Textdateien (*.txt) mit Tabs als Trennzeichen (*.txt)"),
    QStringLiteral("Textdateien (*.csv) mit Semikolon als Trennzeichen (*.csv)"),
    QStringLiteral("Textdateien (*.csv) mit Komma als Trennzeichen (*.csv)"),
    QStringLiteral("Formatierte Textdatei (Rich-Text-Format) (*.rtf)"),
};
const TExportFormat ExportFormate[] = {TExportFormat::Tab, TExportFormat::Semikolon, TExportFormat::Komma,
                                       TExportFormat::Rtf};

}  // namespace

void SetzeTabellenEigenschaftenFenster(TEigenschaftenFenster fenster) { EigenschaftenFenster() = std::move(fenster); }
void SetzeTabellenSelektionsFenster(TSelektionsFenster fenster) { SelektionsFenster() = std::move(fenster); }

// ---- life --------------------------------------------------------------------------------

TfrmTab::TfrmTab(QWidget* eltern) : QMainWindow(eltern), FTabelle(std::make_unique<TTabelle>()) { Aufbauen(); }

TfrmTab::TfrmTab(std::unique_ptr<TTabelle> tabelle, QWidget* eltern)
    : QMainWindow(eltern), FTabelle(tabelle ? std::move(tabelle) : std::make_unique<TTabelle>()) {
  Aufbauen();
}

TfrmTab::~TfrmTab() {
  // The clipboard keeps what was copied from here.
  // The grid and the model read the table: they go before it.
  delete FGitter;
  delete FModell;
  if (FAngemeldet) FensterAbmelden(FTabelle->Datenbank(), this);
}

void TfrmTab::Aufbauen() {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowFlag(Qt::Window);
  setObjectName(QStringLiteral("frmTab"));
  resize(760, 480);
  FModell = new TTabellenModell(*FTabelle, this);
  FGitter = new TTabellenGitter(this);
  FGitter->SetzeModell(FModell);
  setCentralWidget(FGitter);
  for (int i = 0; i < 4; ++i) {
    auto* feld = new QLabel(this);
    feld->setMinimumWidth(i == 3 ? 200 : 110);
    statusBar()->addWidget(feld, i == 3 ? 1 : 0);
    FStatus << feld;
  }
  if (FTabelle->Freimodus()) {
    // The grid of a free table uses the display font.
    QFont schrift;
    QColor farbe;
    SchriftLesen(31, schrift, &farbe);
    FModell->Zeilenschrift = FModell->Kopfschrift = schrift;
    FModell->Zeilenfarbe = FModell->Kopffarbe = farbe;
  }
  MenuesAufbauen();

  connect(FGitter->horizontalHeader(), &QHeaderView::sectionMoved, this, [this](int, int von, int nach) {
    // The template's column order follows; the grid is rebuilt afterwards.
    QTimer::singleShot(0, this, [this, von, nach] {
      // The header goes back to its logical order; the data follow the template.
      QHeaderView* kopf = FGitter->horizontalHeader();
      const QSignalBlocker sperre(kopf);
      kopf->moveSection(nach, von);
      VerschiebeSpalte(von, nach);
    });
  });
  connect(FGitter->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this,
          [this](int spalte) { SortiereNachSpalte(spalte); });
  connect(FGitter, &QAbstractItemView::doubleClicked, this, [this] { MitgliedAufrufen(); });
  FGitter->setContextMenuPolicy(Qt::CustomContextMenu);
  FGitter->FesteSpalte()->setContextMenuPolicy(Qt::CustomContextMenu);
  auto kontext = [this](QWidget* quelle, const QPoint& punkt) {
    KontextmenueVorbereiten();
    FKontext->popup(quelle->mapToGlobal(punkt));
  };
  connect(FGitter, &QWidget::customContextMenuRequested, this, [=, this](const QPoint& p) { kontext(FGitter, p); });
  connect(FGitter->FesteSpalte(), &QWidget::customContextMenuRequested, this,
          [=, this](const QPoint& p) { kontext(FGitter->FesteSpalte(), p); });

  if (TOLA* db = FTabelle->Datenbank()) {
    db->Anmelden(this, [this] { return windowTitle(); }, [this](TOLA* neu) {
      if (neu) {
        Aktualisiere(neu);
        return;
      }
      // The database goes away with its owner: the table has nothing left to show.
      FAngemeldet = false;
      hide();
      deleteLater();
    });
    FAngemeldet = true;
  }
  Einstellungen();
}

void TfrmTab::MenuesAufbauen() {
  const bool frei = FTabelle->Freimodus();
  auto aktion = [this](QMenu* menue, const QString& name, const QString& titel, auto ziel) {
    QAction* a = menue->addAction(titel);
    a->setObjectName(name);
    connect(a, &QAction::triggered, this, ziel);
    return a;
  };

  QMenu* tabelle = menuBar()->addMenu(QStringLiteral("&Tabelle"));
  QAction* eigenschaften = aktion(tabelle, QStringLiteral("mnuEigenschaften"),
                                  QStringLiteral("Tabelleneigenschaften..."), [this] {
                                    TOLA* db = FTabelle->Datenbank();
                                    if (!db || !EigenschaftenFenster()) return;
                                    const int modus = FTabelle->EigeneListe() ? vmFilterTabelle : vmFesteListe;
                                    if (!EigenschaftenFenster()(this, FTabelle->Vorlage, *db, modus)) return;
                                    Neuzeichnen();
                                  });
  eigenschaften->setEnabled(!frei && static_cast<bool>(EigenschaftenFenster()));
  eigenschaften->setVisible(!frei);
  QAction* selektion = aktion(tabelle, QStringLiteral("mnuSelektion"), QStringLiteral("Mitglieder-Selektion..."), [this] {
    TOLA* db = FTabelle->Datenbank();
    if (!db || !SelektionsFenster()) return;
    SelektionsFenster()(this, *db);
    Neuzeichnen();
  });
  selektion->setEnabled(!frei && static_cast<bool>(SelektionsFenster()));
  aktion(tabelle, QStringLiteral("mnuOptimal"), QStringLiteral("Optimale Spaltenbreite"), [this] { OptimaleBreite(); });
  QAction* skalieren = aktion(tabelle, QStringLiteral("mnuSkalieren"), QStringLiteral("Spalten mit Fenster skalieren"),
                              [this](bool an) {
                                EinstellungSchreibenZahl(260, an ? 1 : 0);
                                FSchnappSpalten.clear();
                              });
  skalieren->setCheckable(true);
  tabelle->addSeparator();
  aktion(tabelle, QStringLiteral("mnuDrucken"), QStringLiteral("&Drucken..."), [this] { Drucken(); });
  aktion(tabelle, QStringLiteral("mnuEinrichten"), QStringLiteral("Drucker &einrichten..."),
         [this] { DruckerEinrichten(this); });
  aktion(tabelle, QStringLiteral("mnuSpeichern"), QStringLiteral("Als Textdatei speichern unter..."),
         [this] { AlsTextSpeichern(); });
  tabelle->addSeparator();
  aktion(tabelle, QStringLiteral("mnuSchliessen"), QStringLiteral("Sch&ließen"), [this] { close(); });

  QMenu* bearbeiten = menuBar()->addMenu(QStringLiteral("&Bearbeiten"));
  aktion(bearbeiten, QStringLiteral("mnuTabelleKopieren"), QStringLiteral("Tabelle kopieren"),
         [this] { KopiereTabelle(); });
  QAction* auswahl = aktion(bearbeiten, QStringLiteral("mnuAuswahlKopieren"), QStringLiteral("Auswahl kopieren"),
                            [this] { KopiereAuswahl(); });
  auswahl->setShortcut(QKeySequence::Copy);
  bearbeiten->menuAction()->setVisible(!frei);
  if (frei) addAction(auswahl);  // Ctrl+C still copies

  // The sort entries of the main window, same captions and order.
  QMenu* sortieren = menuBar()->addMenu(QStringLiteral("&Sortieren"));
  sortieren->setObjectName(QStringLiteral("mnuSortieren"));
  auto sortEintraege = [this](QMenu* menue) {
    if (!gHauptfenster) return;
    for (const IHauptfensterFuerTabellen::TSortierpunkt& e : gHauptfenster->Sortierpunkte()) {
      if (e.TrennerDavor) menue->addSeparator();
      QAction* a = menue->addAction(e.Titel);
      const int tag = e.Tag;
      connect(a, &QAction::triggered, this, [this, tag] { SortiereMitTag(tag); });
    }
  };
  sortEintraege(sortieren);
  sortieren->menuAction()->setVisible(!frei);

  QMenu* format = menuBar()->addMenu(QStringLiteral("Format"));
  QMenu* schrift = format->addMenu(QStringLiteral("Schriftart"));
  schrift->setEnabled(!frei);
  auto schriftWahl = [this](bool kopf) {
    TFormat& f = kopf ? FTabelle->Vorlage.KopfFormat : FTabelle->Vorlage.ZeilenFormat;
    if (f.SchriftWaehlen()) {
      FModell->Neu();
      FGitter->Uebernimm(FTabelle->Masse, FTabelle->ErsteSpalteFest());
    }
  };
  aktion(schrift, QStringLiteral("mnuKopfSchrift"), QStringLiteral("Kopfzeile..."), [=] { schriftWahl(true); });
  aktion(schrift, QStringLiteral("mnuTabSchrift"), QStringLiteral("Tabelle..."), [=] { schriftWahl(false); });
  QMenu* gitter = format->addMenu(QStringLiteral("Gitternetz anzeigen"));
  QAction* h = aktion(gitter, QStringLiteral("mnuHorizontal"), QStringLiteral("Horizontale Linien"), [this](bool an) {
    EinstellungSchreibenZahl(248, an ? 1 : 0);
    Einstellungen();
  });
  QAction* v = aktion(gitter, QStringLiteral("mnuVertikal"), QStringLiteral("Vertikale Linien"), [this](bool an) {
    EinstellungSchreibenZahl(249, an ? 1 : 0);
    Einstellungen();
  });
  QAction* rand = aktion(format, QStringLiteral("mnuDruckrand"), QStringLiteral("Druckrand anzeigen"), [this](bool an) {
    EinstellungSchreibenZahl(259, an ? 1 : 0);
    Einstellungen();
  });
  for (QAction* a : {h, v, rand}) a->setCheckable(true);

  QAction* ola = menuBar()->addAction(QStringLiteral("&OLA"));
  ola->setObjectName(QStringLiteral("mnuOLA"));
  connect(ola, &QAction::triggered, this, [] {
    if (gHauptfenster && gHauptfenster->NachVorneHolen()) return;
    Meldung(QStringLiteral("Das Hauptfenster ist momentan nicht aktivierbar."), mtFehler);
  });

  // Context menu of the grid.
  FKontext = new QMenu(this);
  QMenu* kontextSort = FKontext->addMenu(QStringLiteral("Tabelle sortieren"));
  kontextSort->menuAction()->setObjectName(QStringLiteral("popSortieren"));
  sortEintraege(kontextSort);
  aktion(FKontext, QStringLiteral("popEigenschaften"), QStringLiteral("Tabelleneigenschaften..."),
         [eigenschaften] { eigenschaften->trigger(); })
      ->setEnabled(eigenschaften->isEnabled());
  QAction* trenner = FKontext->addSeparator();
  aktion(FKontext, QStringLiteral("popAusblenden"), QStringLiteral("Spalte ausblenden"), [this] { BlendeAuswahlAus(); });
  aktion(FKontext, QStringLiteral("popAuswahlKopieren"), QStringLiteral("Auswahl kopieren"), [this] { KopiereAuswahl(); });
  aktion(FKontext, QStringLiteral("popTabelleKopieren"), QStringLiteral("Tabelle kopieren"), [this] { KopiereTabelle(); });
  aktion(FKontext, QStringLiteral("popMitglied"), QStringLiteral("Mitglied aufrufen"), [this] { MitgliedAufrufen(); });
  FKontext->addSeparator();
  aktion(FKontext, QStringLiteral("popSchliessen"), QStringLiteral("Schließen"), [this] { close(); });
  if (frei) {
    kontextSort->menuAction()->setVisible(false);
    Aktion(QStringLiteral("popEigenschaften"))->setVisible(false);
    trenner->setVisible(false);
  }
}

QAction* TfrmTab::Aktion(const QString& name) const {
  for (QAction* a : findChildren<QAction*>())
    if (a->objectName() == name) return a;
  return nullptr;
}

void TfrmTab::KontextmenueVorbereiten() {
  QAction* ausblenden = Aktion(QStringLiteral("popAusblenden"));
  const TTabellenBlock b = FGitter->Auswahlblock();
  ausblenden->setEnabled(!FTabelle->Freimodus());
  ausblenden->setText(FTabelle->AusblendenText(b.SpalteVon, b.SpalteBis));
}

QString TfrmTab::Statustext(int panel) const { return panel >= 0 && panel < FStatus.size() ? FStatus[panel]->text() : QString(); }

// ---- showing ----------------------------------------------------------------------------------

void TfrmTab::Anzeigen(bool schonGefuellt) {
  {
    TSanduhr sanduhr;
    if (!schonGefuellt) FTabelle->Sortiere();
    if (schonGefuellt && !FTabelle->Freimodus()) FTabelle->SetzeKopfzeilen();
    if (schonGefuellt || FTabelle->Freimodus()) {
      FModell->Neu();
      FGitter->Uebernimm(FTabelle->Masse, FTabelle->ErsteSpalteFest());
      for (int i = 0; i < FStatus.size(); ++i) FStatus[i]->setText(FTabelle->Statusfelder().value(i));
      if (!FTabelle->Freimodus()) setWindowTitle(FTabelle->Vorlage.Titel);
    } else {
      FuelleTabelle();
    }
    OptimaleBreite();
  }
  show();
}

bool TfrmTab::FuelleTabelle() {
  if (!FTabelle->Fuelle()) return false;
  if (!FTabelle->Freimodus()) setWindowTitle(FTabelle->Vorlage.Titel);
  FModell->Neu();
  FGitter->Uebernimm(FTabelle->Masse, FTabelle->ErsteSpalteFest());
  const QStringList felder = FTabelle->Statusfelder();
  for (int i = 0; i < FStatus.size(); ++i) FStatus[i]->setText(felder.value(i));
  Einstellungen();
  return true;
}

void TfrmTab::OptimaleBreite() {
  const TBildschirmmesser messer(FModell->Zeilenschrift, FModell->Kopfschrift);
  const TTabellenmasse& masse = FTabelle->OptimaleBreite(messer);
  FGitter->Uebernimm(masse, FTabelle->ErsteSpalteFest());
  const int gesamt = masse.Gesamtbreite() + 50;
  const QScreen* bildschirm = screen();
  if (bildschirm && bildschirm->availableGeometry().width() < gesamt)
    setWindowState(windowState() | Qt::WindowMaximized);
  else if (!(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)) && width() < gesamt)
    resize(gesamt, height());
  FSchnappSpalten.clear();
}

void TfrmTab::Neuzeichnen() {
  TSanduhr sanduhr;
  FTabelle->BaueZeilenNeu();
  FTabelle->Sortiere();
  FuelleTabelle();
  OptimaleBreite();
}

void TfrmTab::Aktualisiere(TOLA* neu) {
  // The registration moves with the database object (UebertrageFenster).
  FTabelle->Aktualisiere(neu);
  TSanduhr sanduhr;
  FTabelle->Sortiere();
  FuelleTabelle();
  OptimaleBreite();
}

int TfrmTab::BildschirmPpi() const { return logicalDpiX() > 0 ? logicalDpiX() : 96; }

void TfrmTab::Einstellungen() {
  const bool h = EinstellungLesenZahl(248) > 0;
  const bool v = EinstellungLesenZahl(249) > 0;
  const bool rand = EinstellungLesenZahl(259) > 0;
  FGitter->SetzeGitterlinien(h, v);
  Aktion(QStringLiteral("mnuHorizontal"))->setChecked(h);
  Aktion(QStringLiteral("mnuVertikal"))->setChecked(v);
  Aktion(QStringLiteral("mnuDruckrand"))->setChecked(rand);
  Aktion(QStringLiteral("mnuSkalieren"))->setChecked(EinstellungLesenZahl(260) > 0);
  const TSeitenmasse masse = Seitenmasse(A4Drucker(), DruckabstaendeAusEinstellungen());
  FGitter->SetzeDruckrand(rand ? Druckbreite(masse, BildschirmPpi()) : -1);
}

bool TfrmTab::event(QEvent* ereignis) {
  if (ereignis->type() == QEvent::WindowActivate) Einstellungen();
  return QMainWindow::event(ereignis);
}

void TfrmTab::resizeEvent(QResizeEvent* ereignis) {
  QMainWindow::resizeEvent(ereignis);
  const QAction* skalieren = Aktion(QStringLiteral("mnuSkalieren"));
  if (!skalieren || !skalieren->isChecked() || isMinimized() || !isVisible()) return;
  const int spalten = FModell->columnCount();
  if (FSchnappSpalten.empty()) {
    if (ereignis->oldSize().width() <= 0) return;
    FSchnappBreite = ereignis->oldSize().width();
    for (int s = 0; s < spalten; ++s) FSchnappSpalten.push_back(FGitter->columnWidth(s));
  }
  if (FSchnappBreite <= 0 || static_cast<int>(FSchnappSpalten.size()) != spalten) return;
  for (int s = 0; s < spalten; ++s) {
    const int breite = std::max(30, static_cast<int>(static_cast<qint64>(width()) * FSchnappSpalten[s] / FSchnappBreite));
    FGitter->setColumnWidth(s, breite);
    if (s < static_cast<int>(FTabelle->Masse.Spaltenbreiten.size())) FTabelle->Masse.Spaltenbreiten[s] = breite;
  }
}

// ---- columns and sorting --------------------------------------------------------------------------

void TfrmTab::VerschiebeSpalte(int von, int nach) {
  FTabelle->VerschiebeSpalte(von, nach);
  FModell->Neu();
  FGitter->Uebernimm(FTabelle->Masse, FTabelle->ErsteSpalteFest());
  FGitter->viewport()->update();
}

void TfrmTab::BlendeAuswahlAus() {
  if (FTabelle->Freimodus()) return;
  const TTabellenBlock b = FGitter->Auswahlblock();
  if (b.SpalteVon < 0 || b.SpalteBis < b.SpalteVon) return;
  FTabelle->BlendeSpaltenAus(b.SpalteVon, b.SpalteBis);  // fills again
  FModell->Neu();
  const QStringList felder = FTabelle->Statusfelder();
  for (int i = 0; i < FStatus.size(); ++i) FStatus[i]->setText(felder.value(i));
  OptimaleBreite();
}

void TfrmTab::SortiereMitTag(int tag) {
  if (FTabelle->Freimodus()) return;
  std::vector<int> schluessel(FTabelle->Vorlage.Sortierung.begin(), FTabelle->Vorlage.Sortierung.end());
  if (!SortierSchluessel(tag, schluessel)) return;
  FTabelle->Vorlage.Sortierung = QVector<qint32>(schluessel.begin(), schluessel.end());
  TSanduhr sanduhr;
  FTabelle->Sortiere();
  FuelleTabelle();  // column widths stay
}

void TfrmTab::SortiereNachSpalte(int spalte) {
  if (FTabelle->Freimodus()) return;
  const qint32 id = FTabelle->Vorlage.Spalte(spalte);
  if (!IstSortierbar(id)) return;
  // A second double click on the same header sorts descending.
  const bool absteigend = FTabelle->Vorlage.Sortierung == QVector<qint32>{id};
  FTabelle->Vorlage.Sortierung = {absteigend ? -id : id};
  TSanduhr sanduhr;
  FTabelle->Sortiere();
  FuelleTabelle();
}

// ---- member -------------------------------------------------------------------------------------

bool TfrmTab::MitgliedAufrufen() {
  if (FTabelle->Freimodus() || FTabelle->Zeilenanzahl() == 0) return false;
  const TTabellenBlock b = FGitter->Auswahlblock();
  if (b.ZeileVon != b.ZeileBis || b.ZeileVon < 1) return false;
  TMitglied* mitglied = FModell->MitgliedInZeile(b.ZeileVon - 1);
  if (!mitglied) return false;
  return gHauptfenster && gHauptfenster->MitgliedZeigen(mitglied);
}

// ---- clipboard and export ------------------------------------------------------------------------

namespace {

QByteArray Zeilentext(const QStringList& zeilen) {
  QByteArray daten;
  for (const QString& z : zeilen) {
    daten += Cp1252::Kodiere(z);
    daten += "\r\n";
  }
  return daten;
}

}  // namespace

void TfrmTab::KopiereTabelle() { KopiereBlock(FTabelle->GanzeTabelle()); }

void TfrmTab::KopiereAuswahl() {
  const TTabellenBlock b = FGitter->Auswahlblock();
  if (b.SpalteBis >= b.SpalteVon && b.ZeileBis >= b.ZeileVon) KopiereBlock(b);
}

void TfrmTab::KopiereBlock(const TTabellenBlock& b) {
  auto* daten = new QMimeData;
  daten->setText(FTabelle->ErzeugeText(b, TExportFormat::Tab, BildschirmPpi()).join(QStringLiteral("\r\n")) +
                 QStringLiteral("\r\n"));
  const QByteArray rtf = Zeilentext(FTabelle->ErzeugeText(b, TExportFormat::Rtf, BildschirmPpi()));
  daten->setData(QStringLiteral("text/rtf"), rtf);
  daten->setData(QStringLiteral("application/rtf"), rtf);
  QApplication::clipboard()->setMimeData(daten);
}

bool TfrmTab::Exportiere(const QString& datei, TExportFormat format) {
  const QStringList eingaben{FTabelle->Datenbank() ? FTabelle->Datenbank()->Dateiname : QString()};
  const QString fehler =
      SpeichereTabelle(datei, FTabelle->ErzeugeText(FTabelle->GanzeTabelle(), format, BildschirmPpi()), eingaben);
  if (fehler.isEmpty()) return true;
  Meldung(fehler, mtFehler);
  return false;
}

void TfrmTab::AlsTextSpeichern() {
  QFileDialog dialog(this, QStringLiteral("Tabelle als Textdatei speichern"));
  dialog.setObjectName(QStringLiteral("dlgExport"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  QStringList filter;
  for (const QString& f : ExportFilter) filter << f;
  dialog.setNameFilters(filter);
  dialog.setDefaultSuffix(QStringLiteral("txt"));
  connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, filter](const QString& f) {
    const int i = filter.indexOf(f);
    dialog.setDefaultSuffix(i == 3 ? QStringLiteral("rtf") : i > 0 ? QStringLiteral("csv") : QStringLiteral("txt"));
  });
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const int index = std::max<qsizetype>(0, filter.indexOf(dialog.selectedNameFilter()));
  Exportiere(dialog.selectedFiles().constFirst(), ExportFormate[index]);
}

// ---- printing --------------------------------------------------------------------------------------

QString TfrmTab::DruckeAuf(TDruckziel& ziel, const TTabellendruck& druck, bool* abgebrochen) {
  bool abbruch = false;
  const TTabelle& tabelle = *FTabelle;
  const QString fehler = ::DruckeAuf(
      ziel, QStringLiteral("OLA Tabellenausdruck"), QStringLiteral("Drucke Tabelle"),
      [&](const TSeitenmasse& masse, const TDruckmesser& messer) {
        return DruckeTabelle(tabelle, masse, messer, druck, [&](double anteil) {
          WartenFortschritt(anteil);
          if (WartenAbgebrochen()) abbruch = true;
          return !abbruch;
        });
      },
      abgebrochen);
  if (abgebrochen) *abgebrochen = *abgebrochen || abbruch;
  return fehler;
}

void TfrmTab::Drucken() {
  if (FTabelle->Zeilenanzahl() == 0) return;
  TfrmTabDrucken dialog(FTabelle->Titelzeilen.value(0), FTabelle->Zeilenanzahl(), FTabelle->Vorlage.Optionen, this);
  if (BrauchtQuerformat(FTabelle->Masse.Spaltenbreiten, Seitenmasse(A4Drucker(), DruckabstaendeAusEinstellungen()),
                        BildschirmPpi()))
    dialog.SchlageQuerformatVor();
  BeimMauszeiger(dialog);
  if (dialog.exec() != QDialog::Accepted) return;
  if (FTabelle->Titelzeilen.isEmpty()) FTabelle->Titelzeilen << QString();
  FTabelle->Titelzeilen[0] = dialog.Titel();
  FTabelle->Vorlage.Optionen = MitDruckSkalierung(FTabelle->Vorlage.Optionen, dialog.Skalierung());

  TTabellendruck druck = TabellendruckAusEinstellungen(*FTabelle);
  druck.Von = dialog.Auswahl().Von;
  druck.Bis = dialog.Auswahl().Bis;
  druck.Optionen = FTabelle->Vorlage.Optionen;
  druck.BildschirmPpi = BildschirmPpi();
  std::unique_ptr<TDruckziel> ziel = dialog.Ziel();
  bool abgebrochen = false;
  const QString fehler = DruckeAuf(*ziel, druck, &abgebrochen);
  MeldeDruckergebnis(fehler, abgebrochen);
}

// ---- opening -------------------------------------------------------------------------------------------

TfrmTab* ZeigeTabelle(QWidget* eltern, TOLA& datenbank, const TTabVorlage& vorlage) {
  auto tabelle = std::make_unique<TTabelle>(&datenbank, vorlage);
  if (tabelle->Zeilen().Verweise.empty()) return nullptr;
  auto* fenster = new TfrmTab(std::move(tabelle), eltern);
  fenster->Anzeigen();
  return fenster;
}

TfrmTab* ZeigeListe(QWidget* eltern, TOLA& datenbank, TTabellenZeilen zeilen, const TTabVorlage& vorlage) {
  auto* fenster = new TfrmTab(std::make_unique<TTabelle>(&datenbank, std::move(zeilen), vorlage), eltern);
  fenster->Anzeigen();
  return fenster;
}

TfrmTab* ZeigeStandardtabelle(QWidget* eltern, TOLA& datenbank, int typ, qint32 datum, bool nurSelektierte) {
  std::unique_ptr<TTabelle> tabelle;
  {
    TSanduhr sanduhr;
    tabelle = ErzeugeStandardtabelle(datenbank, typ, datum, nurSelektierte);
  }
  if (!tabelle) return nullptr;
  auto* fenster = new TfrmTab(std::move(tabelle), eltern);
  fenster->Anzeigen(true);
  return fenster;
}
