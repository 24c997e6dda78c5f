/*
 * Builds the main window's menu bar, wires its tool buttons, keeps the run-time menus current and
 * runs every menu and button command. The constructor's order matters: BaueMenues fills the
 * title-to-menu and command-to-action maps in TDaten, and the later steps look up entries in those
 * maps. Every action and button ends in Ausfuehren, which catches errors and hands the command to
 * BefehlAusfuehren. BefehlAusfuehren tries each group of commands in turn: file and info commands
 * first, then database commands, member commands, window commands and sorting, with the guards
 * alone for the rest. TMenueStil draws every menu's items, and THauptmenue::Aktualisieren rebuilds
 * the database-dependent menus and item states on each refresh.
 */
#include "shell/F_Hauptmenue.h"
#include "base/U_Allgemein.h"

#include "core/U_OLA.h"
#include "core/U_Sortierung.h"
#include "exchange/F_OLAImport.h"
#include "exchange/F_OLAImportMitgl.h"
#include "exchange/U_Textexport.h"
#include "lists/F_Tabelle.h"
#include "lists/U_Tabelle.h"
#include "base/F_Allgemein.h"
#include "shell/F_Austritt.h"
#include "config/F_Einstellungen.h"
#include "shell/F_Fensterbefehle.h"
#include "config/F_AnmeldungBilder.h"
#include "shell/F_Hauptfenster.h"
#include "shell/F_Info.h"
#include "shell/F_Mitfinanzierung.h"
#include "shell/F_Mitglied.h"
#include "shell/F_Notiz.h"
#include "shell/F_Nummern.h"
#include "shell/F_Suchen.h"
#include "shell/F_Ueber.h"
#include "shell/F_Zubehoer.h"
#include "shell/U_Hauptfensterablauf.h"
#include "base/U_Interaktion.h"
#include "shell/U_Zubehoer.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>
#include <QToolButton>

#include <algorithm>
#include <map>
#include <optional>
#include <set>

namespace {

// Menus whose items show the authors' pictures (member notes, "Aufgaben").
constexpr char kNotizmenue[] = "ola_notizmenue";
// An accessory item remembers the process id of its last start here (gone
// with the item when the menus are rebuilt).
constexpr char kZubehoerProzess[] = "ola_prozess";

// ---- owner-drawn menus ----------------------------------------------------------------

// Draws the items below the menu bar: white ground, a grey strip for the
// pictures, a rounded blue selection, note items with the author's picture.
class TMenueStil : public QProxyStyle {
 public:
  // One style object serves all menus. It is parented to the application so it is deleted with it.
  // The QPointer turns null if it is ever destroyed, and the next call then creates a new one.
  static TMenueStil* Gemeinsam() {
    static QPointer<TMenueStil> stil;
    if (!stil) {
      stil = new TMenueStil;
      stil->setParent(qApp);
    }
    return stil;
  }

  // Enlarges menu items to make room for the picture strip. Separators get at least 9 px of
  // height. Note menus get 40 px more width, and 34 px height for items with a picture (32 px
  // picture plus margin). Other menus without any icon get 50 px more width for the 20 px text
  // indent. Example: a 100x22 note item with a picture becomes 140x34.
  QSize sizeFromContents(ContentsType typ, const QStyleOption* option, const QSize& groesse,
                         const QWidget* widget) const override {
    QSize s = QProxyStyle::sizeFromContents(typ, option, groesse, widget);
    const auto* eintrag = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (typ != CT_MenuItem || !eintrag) return s;
    if (eintrag->menuItemType == QStyleOptionMenuItem::Separator) return QSize(s.width(), std::max(s.height(), 9));
    if (IstNotizmenue(widget)) {
      s.rwidth() += 40;
      if (eintrag->menuItemType != QStyleOptionMenuItem::Separator && !eintrag->icon.isNull())
        s.setHeight(34);
    } else if (eintrag->maxIconWidth == 0) {
      s.rwidth() += 50;
    }
    return s;
  }

  // Only items inside a QMenu are owner-drawn. Menu bar entries and every other element keep the
  // base style's drawing.
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* zeichner,
                   const QWidget* widget) const override {
    const auto* eintrag = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element != CE_MenuItem || !eintrag || !qobject_cast<const QMenu*>(widget)) {
      QProxyStyle::drawControl(element, option, zeichner, widget);
      return;
    }
    ZeichneEintrag(*eintrag, *zeichner, IstNotizmenue(widget));
  }

 private:
  // Note menus are marked by this property, which BaueMenues sets on "Aufgaben" and on the
  // window's member note drop-down.
  static bool IstNotizmenue(const QWidget* widget) { return widget && widget->property(kNotizmenue).toBool(); }

  // Paints in a fixed order: ground, strip, then either the separator or the selection, then tick
  // or icon, label, key text and submenu arrow. save/restore keep the pen, font and render hints
  // from leaking into later items.
  void ZeichneEintrag(const QStyleOptionMenuItem& e, QPainter& z, bool notiz) const {
    const QRect r = e.rect;
    z.save();
    z.fillRect(r, Qt::white);
    // The strip is 38 px in note menus, 25 px when the menu has any icon (maxIconWidth > 0) and
    // absent otherwise. The text indent below follows these widths.
    const int streifen = notiz ? 38 : (e.maxIconWidth > 0 ? 25 : 0);
    if (streifen > 0) z.fillRect(QRect(r.left(), r.top(), streifen, r.height()), QColor(240, 240, 240));

    if (e.menuItemType == QStyleOptionMenuItem::Separator) {
      // With the 9 px minimum separator height, y is top + 4. The grey line with a white line
      // under it gives an etched look, starting right of the strip.
      const int y = r.top() + std::min(4, r.height() / 2);
      z.setPen(QColor(160, 160, 160));
      z.drawLine(r.left() + streifen, y, r.right(), y);
      z.setPen(Qt::white);
      z.drawLine(r.left() + streifen, y + 1, r.right(), y + 1);
      z.restore();
      return;
    }

    // Disabled items never look selected, even under the mouse, so their text keeps the disabled
    // colour.
    const bool gewaehlt = (e.state & State_Selected) && (e.state & State_Enabled);
    if (gewaehlt) {
      QPainterPath pfad;
      // The half-pixel inset puts the antialiased 1 px outline inside the item rect, so
      // neighbouring items do not overpaint it.
      pfad.addRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
      z.setRenderHint(QPainter::Antialiasing);
      z.fillPath(pfad, QColor(50, 150, 255));
      z.setPen(Qt::blue);
      z.drawPath(pfad);
      z.setRenderHint(QPainter::Antialiasing, false);
    }

    const QIcon::Mode modus = (e.state & State_Enabled) ? QIcon::Normal : QIcon::Disabled;
    // A checked item shows only the tick; its icon is not drawn.
    if (e.checked) {
      QStyleOptionMenuItem haken = e;
      haken.rect = QRect(r.left() + 2, r.top() + 2, 16, 16);
      proxy()->drawPrimitive(PE_IndicatorMenuCheckMark, &haken, &z, nullptr);
    } else if (!e.icon.isNull()) {
      // The 32 px note picture fits the 34 px height that sizeFromContents gives note items with a
      // picture.
      const int seite = notiz ? 32 : 16;
      z.drawPixmap(r.left() + 2, r.top() + 1, e.icon.pixmap(seite, seite, modus));
    }

    QColor farbe = Qt::black;
    if (!(e.state & State_Enabled))
      farbe = e.palette.color(QPalette::Disabled, QPalette::Text);
    else if (gewaehlt)
      farbe = Qt::white;
    z.setPen(farbe);
    z.setFont(e.font);
    // Text starts past the strip: 44 px after the 38 px note strip, 30 after the 25 px strip, 20
    // with no strip.
    const int links = notiz ? 44 : (e.maxIconWidth > 0 ? 30 : 20);
    QString text = e.text;
    QString taste;
    // The key text follows a tab in the item text, including the text BaueMenues writes for keys
    // already taken. Splitting it here draws the label left-aligned and the key right-aligned in
    // the same rectangle.
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    if (tab >= 0) {
      taste = text.mid(tab + 1);
      text.truncate(tab);
    }
    const QRect textRahmen(r.left() + links, r.top(), r.width() - links - 10, r.height());
    z.drawText(textRahmen, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic | Qt::TextSingleLine, text);
    if (!taste.isEmpty()) z.drawText(textRahmen, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, taste);
    if (e.menuItemType == QStyleOptionMenuItem::SubMenu) {
      QStyleOption pfeil = e;
      pfeil.rect = QRect(r.right() - 12, r.top() + (r.height() - 8) / 2, 8, 8);
      // The arrow takes the text colour, so it turns white on a selected item.
      pfeil.palette.setColor(QPalette::ButtonText, farbe);
      proxy()->drawPrimitive(PE_IndicatorArrowRight, &pfeil, &z, nullptr);
    }
    z.restore();
  }
};

// Null menus are ignored; all menus share the one style object.
void Stilisieren(QMenu* menue) {
  if (menue) menue->setStyle(TMenueStil::Gemeinsam());
}

// The author's picture of a note item; a blank picture keeps every note
// item of the same height.
QIcon Autorenbild(const TBenutzer* autor) {
  QPixmap bild = NeuesBitmap(32);
  // Without an author the item still gets the blank 32 px picture, so sizeFromContents gives it
  // the same 34 px height.
  if (autor) Bild32(*autor, bild);
  return QIcon(bild);
}

// The main window as the command logic sees it.
class TFensterZugriff : public IHauptfenster {
 public:
  // Forwards the command logic's calls to the window by reference. It lives in TDaten, which
  // THauptmenue owns, and THauptmenue is a child of that same window.
  explicit TFensterZugriff(TfrmOLA& fenster) : F(fenster) {}
  TOLA* Datenbank() const override { return F.Datenbank(); }
  TMitglied* AktMitglied() const override { return F.AktMitgliedHolen(); }
  bool ZeigeNummer(int nummer) override { return F.ZeigeNummer(nummer); }
  void ListeNeu() override { F.ListeNeu(); }
  void NeuLaden() override { F.NeuLaden(); }
  // The command logic always refreshes with hints.
  void Aktualisieren() override { F.Aktualisieren(true); }
  void MenuesAktualisieren() override { F.MenuesAktualisieren(); }

 private:
  TfrmOLA& F;
};

// Commands that run now; every other command waits for its window and
// stays disabled.
const std::set<TBefehl>& Verfuegbar() {
  using B = TBefehl;
  // Built once on first use. Actions and buttons read their enabled state from it only when they
  // are created.
  static const std::set<TBefehl> befehle = {
      B::DateiNeu, B::DateiOeffnen, B::SpeichernUnter, B::KopieSpeichernUnter, B::Vergleichen, B::Beenden,
      B::Datensatzinfo, B::Vorheriges, B::Naechstes, B::AnschriftKopieren, B::DatenKopieren, B::Selektiert,
      B::MitfinanzierteSelektieren, B::SelektionUmkehren, B::SelektionZuruecksetzen, B::SelektionSpeichern,
      B::SelektionLaden, B::Nachfragen, B::SelektionStatus, B::VorlaeufigeDaten, B::NachNachname,
      B::NachVorname, B::NachAdresse, B::NachGeburtstag, B::NachGeburtsdatum, B::NachAlter, B::NachEintritt,
      B::NachMitgliedschaft, B::NachAustritt, B::NachNummer, B::NachAenderung, B::TextExport, B::Benutzerwechsel,
      B::DateiInfo, B::DatensatzinfoInfo, B::Versionsaenderungen, B::Programmausgabe, B::Bearbeiten,
      B::Hinzufuegen, B::Duplizieren, B::Entfernen, B::NummerAendern, B::NeueNummern, B::FreieNummern,
      B::SelektierteLoeschen, B::TextImport, B::Importieren, B::Suchen, B::Mitfinanzierungen, B::NotizOeffnen, B::NotizNeu, B::VereinsnotizOeffnen, B::VereinsnotizNeu,
  };
  // Adds the window commands to the fixed set, so those commands start enabled as well.
  static const std::set<TBefehl> mitFenstern = [] {
    std::set<TBefehl> alle = befehle;
    alle.insert(Fensterbefehle().begin(), Fensterbefehle().end());
    return alle;
  }();
  return mitFenstern;
}

// Returns an empty string when cancelled or when no file was chosen. Save mode accepts new names
// and adds the default suffix when the name has none, e.g. "liste" with "ola" gives "liste.ola".
// Open mode accepts existing files only. The chosen path is trimmed.
QString StandardDateiDialog(QWidget* eltern, const QString& titel, const QString& filter, const QString& endung,
                            bool speichern) {
  QFileDialog dialog(eltern, titel, QString(), filter);
  dialog.setAcceptMode(speichern ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(speichern ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setDefaultSuffix(endung);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  return dialog.selectedFiles().first().trimmed();
}

const QString kOlaFilter = QStringLiteral("Mitgliederverwaltung (*.ola);;Sicherungskopien (*.~la);;Alle Dateien (*)");
const QString kSelektionsFilter = QStringLiteral("OLA-Selektionslisten (*.ols);;Alle Dateien (*)");

}  // namespace

// Shared state of the menu object, created in the constructor with the window it serves and
// deleted in the destructor.
struct THauptmenue::TDaten {
  TfrmOLA& fenster;
  TFensterZugriff zugriff;
  // One action per command. A later list entry with the same command replaces the earlier one
  // here, and the earlier item can then no longer be reached through Aktion.
  std::map<TBefehl, QAction*> aktionen{};
  std::map<QString, QMenu*> menues{};  // by title path
  // Only the run-time items of "&Tabellen" are tracked, so the menu's fixed items survive each
  // rebuild.
  std::vector<QAction*> tabellenpunkte{};
  TDateiDialog dateiDialog{};
  // Both tool windows are children of the main window and are created in BaueWerkzeugfenster; they
  // stay null until then.
  TfrmOLASuchen* suchen = nullptr;
  TfrmOLAMitfin* mitfin = nullptr;
  // "&Zubehör" while it holds no item: a plain entry of the menu bar in
  // place of the menu (an empty menu does not open).
  QAction* zubehoerLeer = nullptr;
  // "&ZEB" and "SE&PA": plain entries of the menu bar while a payment
  // window is shown, with what their click does.
  std::map<QString, QAction*> zahlungseintraege{};
  // Click handler per payment entry. It is emptied when the entry is hidden, so a hidden entry's
  // old handler cannot run.
  std::map<QString, std::function<void()>> zurueck{};

  // A dialog set through SetzeDateiDialog takes the place of the Qt file dialog for every file
  // choice of the menu commands.
  QString Dateiwahl(const QString& titel, const QString& filter, const QString& endung, bool speichern) {
    if (dateiDialog) return dateiDialog(titel, filter, endung, speichern);
    return StandardDateiDialog(&fenster, titel, filter, endung, speichern);
  }
  TOLA* Db() const { return fenster.Datenbank(); }
};

// BaueMenues must run first, because the later steps and the run-time menus look up the actions
// and menus it creates.
THauptmenue::THauptmenue(TfrmOLA& fenster) : QObject(&fenster), d(new TDaten{fenster, TFensterZugriff(fenster)}) {
  BaueMenues();
  VerbindeKnoepfe();
  BaueWerkzeugfenster();
  FtpAnbinden();
  FensterdialogeEinrichten();
  // A number typed into the search box that no member has may become a new
  // member through the edit window.
  NotizfensterAnmelden(&fenster, [this] { return ReservierungPruefen(d->zugriff); });
  // Numbers must fit a quint16, so only 1 to 65535 can open the edit window. For example, 0 or
  // 70000 returns false at once, as does a missing database.
  TfrmOLA::SetzeNeuesMitgliedFenster([](TfrmOLA& f, int nummer) {
    TOLA* db = f.Datenbank();
    return db && nummer > 0 && nummer <= 65535 && MitgliedHinzufuegen(&f, *db, quint16(nummer)) != nullptr;
  });
}

THauptmenue::~THauptmenue() { delete d; }

// Affects every later file choice made through Dateiwahl.
void THauptmenue::SetzeDateiDialog(TDateiDialog dialog) { d->dateiDialog = std::move(dialog); }

// Returns null for a command that has no menu item.
QAction* THauptmenue::Aktion(TBefehl befehl) const {
  const auto it = d->aktionen.find(befehl);
  return it == d->aktionen.end() ? nullptr : it->second;
}

QMenu* THauptmenue::Menue(const QString& titel) const {
  const auto it = d->menues.find(titel);
  return it == d->menues.end() ? nullptr : it->second;
}

// Unknown titles are ignored. The "&Beiträge" menu is hidden while at least one payment entry
// shows. Example: showing ZEB hides Beiträge; hiding ZEB while SEPA is still hidden shows Beiträge
// again.
void THauptmenue::ZeigeZahlungseintrag(const QString& titel, bool sichtbar, std::function<void()> zurueck) {
  const auto eintrag = d->zahlungseintraege.find(titel);
  if (eintrag == d->zahlungseintraege.end()) return;
  eintrag->second->setVisible(sichtbar);
  d->zurueck[titel] = sichtbar ? std::move(zurueck) : std::function<void()>();
  bool einerSichtbar = false;
  for (const auto& [name, aktion] : d->zahlungseintraege) einerSichtbar |= aktion->isVisible();
  Menue(QStringLiteral("&Beiträge"))->menuAction()->setVisible(!einerSichtbar);
}

TfrmOLASuchen* THauptmenue::Suchfenster() const { return d->suchen; }
TfrmOLAMitfin* THauptmenue::Mitfinanzierungsfenster() const { return d->mitfin; }

// ---- building -----------------------------------------------------------------------

void THauptmenue::BaueMenues() {
  // Starts from an empty bar; the top menus are keyed by their exact titles, mnemonic '&'
  // included, and later lookups must use the same text.
  QMenuBar* leiste = d->fenster.menuBar();
  leiste->clear();
  for (const TMenueKopf& kopf : Hauptmenues()) {
    QMenu* menue = leiste->addMenu(kopf.Titel);
    menue->menuAction()->setStatusTip(kopf.Hinweis);
    menue->setToolTipsVisible(true);
    Stilisieren(menue);
    d->menues[kopf.Titel] = menue;
  }
  Menue(QStringLiteral("Aufgaben"))->setProperty(kNotizmenue, true);
  // The placeholder sits just before the real menu, with the same title and hint.
  // BaueLaufzeitmenues shows at most one of the two.
  QMenu* zubehoer = Menue(QStringLiteral("&Zubehör"));
  d->zubehoerLeer = new QAction(zubehoer->title(), leiste);
  d->zubehoerLeer->setStatusTip(zubehoer->menuAction()->statusTip());
  d->zubehoerLeer->setVisible(false);
  leiste->insertAction(zubehoer->menuAction(), d->zubehoerLeer);
  connect(d->zubehoerLeer, &QAction::triggered, this, [this] {
    // Leads to the accessories page of the settings, then the menus follow.
    const int ergebnis = ZeigeEinstellungen(TfrmEinstellungen::seiteZubehoer, &d->fenster);
    d->fenster.MenuesAktualisieren();
    // The update check also goes through Ausfuehren, so any error it raises is caught and shown.
    if (ergebnis == TfrmEinstellungen::erJetztPruefen) Ausfuehren(TBefehl::UpdatePruefen);
  });
  // The ZEB and SEPA menus start hidden here. Their plain entries, placed before them in the bar,
  // are shown only through ZeigeZahlungseintrag.
  for (const QString& titel : {QStringLiteral("&ZEB"), QStringLiteral("SE&PA")}) {
    QAction* menue = Menue(titel)->menuAction();
    menue->setVisible(false);
    QAction* eintrag = new QAction(titel, leiste);
    eintrag->setStatusTip(menue->statusTip());
    eintrag->setVisible(false);
    leiste->insertAction(menue, eintrag);
    connect(eintrag, &QAction::triggered, this, [this, titel] {
      // Runs the stored handler only when one is set.
      if (const auto z = d->zurueck.find(titel); z != d->zurueck.end() && z->second) z->second();
    });
    d->zahlungseintraege[titel] = eintrag;
  }

  // The first item naming a key gets the shortcut. Each later item naming the same key only shows
  // it in native form after a tab, so pressing the key never fires two actions. Example: two items
  // with "Ctrl+F"; the second shows "Title\tCtrl+F" but does not react to the key.
  std::set<QString> belegteTasten;
  for (const TBefehlsEintrag& e : Befehlsliste()) {
    if (e.Menue.isEmpty()) continue;
    // A title not yet in the map inserts null, which is replaced by a submenu. The text before the
    // first '/' must name an existing top menu, and everything after it becomes the submenu title.
    // Example: "A/B" adds submenu "B" under menu "A", and "A/B" is then found directly.
    QMenu*& menue = d->menues[e.Menue];
    if (!menue) {  // a submenu "Menü/Untermenü"
      QMenu* oben = Menue(e.Menue.section(QLatin1Char('/'), 0, 0));
      menue = oben->addMenu(e.Menue.section(QLatin1Char('/'), 1));
      Stilisieren(menue);
    }
    // A separator is never added as the first item of a menu.
    if (e.TrennerDavor && !menue->isEmpty()) menue->addSeparator();
    QAction* aktion = menue->addAction(e.Titel);
    if (!e.Taste.isEmpty()) {
      // A key stands for one action only; a second item naming it just shows it.
      if (belegteTasten.insert(e.Taste).second)
        aktion->setShortcut(QKeySequence::fromString(e.Taste, QKeySequence::PortableText));
      else
        aktion->setText(e.Titel + QLatin1Char('\t') +
                        QKeySequence::fromString(e.Taste, QKeySequence::PortableText).toString(QKeySequence::NativeText));
    }
    // Only non-negative tags are stored as action data.
    if (e.Tag >= 0) aktion->setData(e.Tag);
    // Commands outside Verfuegbar stay disabled.
    aktion->setEnabled(Verfuegbar().count(e.Befehl) > 0);
    const TBefehl befehl = e.Befehl;
    connect(aktion, &QAction::triggered, this, [this, befehl] { Ausfuehren(befehl); });
    d->aktionen[befehl] = aktion;
  }
  // The "Nachfragen" item starts ticked and disabled. Aktualisieren and the command itself return
  // it to that state after clearing the remembered answer.
  Aktion(TBefehl::Selektiert)->setCheckable(true);
  Aktion(TBefehl::Mitfinanzierungen)->setCheckable(true);
  Aktion(TBefehl::Nachfragen)->setCheckable(true);
  Aktion(TBefehl::Nachfragen)->setChecked(true);
  Aktion(TBefehl::Nachfragen)->setEnabled(false);
  // The window's note drop-down gets the same picture drawing as "Aufgaben".
  if (QMenu* notizen = d->fenster.NotizMenue()) {
    notizen->setProperty(kNotizmenue, true);
    Stilisieren(notizen);
  }
}

void THauptmenue::VerbindeKnoepfe() {
  // With Shift held a button runs its second command.
  const auto knopf = [this](const char* name, TBefehl befehl, std::optional<TBefehl> mitShift = std::nullopt) {
    QToolButton* k = d->fenster.Knopf(QString::fromLatin1(name));
    if (!k) return;
    k->setEnabled(Verfuegbar().count(befehl) > 0);
    connect(k, &QToolButton::clicked, this, [this, befehl, mitShift] {
      Ausfuehren(mitShift && TasteGedrueckt(Qt::ShiftModifier) ? *mitShift : befehl);
    });
  };
  knopf("befMitfin", TBefehl::Mitfinanzierungen);
  knopf("befBearb", TBefehl::Bearbeiten);
  knopf("befHinz", TBefehl::Hinzufuegen);
  knopf("befEntf", TBefehl::Entfernen);
  knopf("befSel", TBefehl::Selektiert);
  knopf("befGesSel", TBefehl::Gesamtselektion, TBefehl::Listenselektion);
  knopf("befTabelle", TBefehl::PersoenlicheDaten, TBefehl::Vereinsdaten);
  // The note button: a new note when the member has none, else the last.
  if (QToolButton* k = d->fenster.Knopf(QStringLiteral("befNotiz"))) {
    // Always enabled. With no notes, Anzahl() - 1 is -1, which NotizAusfuehren treats as a new
    // note; with 3 notes, index 2 opens the last one.
    k->setEnabled(true);
    connect(k, &QToolButton::clicked, this, [this] {
      TMitglied* m = d->fenster.AktMitgliedHolen();
      if (m) MitgliedsnotizOeffnen(m->Notizen.Anzahl() - 1);
    });
  }
  // The drop-down's items send their note index, with -1 for a new note.
  connect(&d->fenster, &TfrmOLA::NotizGewaehlt, this, [this](int index) { MitgliedsnotizOeffnen(index); });
}

void THauptmenue::BaueLaufzeitmenues() {
  // The database may be null here. It is passed on to the table and task item lists as it is.
  TOLA* db = d->Db();

  // 1. accessories
  QMenu* zubehoer = Menue(QStringLiteral("&Zubehör"));
  zubehoer->clear();
  const std::vector<TLaufzeitPunkt> zubehoerpunkte = Zubehoerpunkte();
  // When accessories are to be shown, exactly one of the menu and the placeholder is visible,
  // depending on whether any item exists; otherwise neither is.
  zubehoer->menuAction()->setVisible(ZubehoerAnzeigen() && !zubehoerpunkte.empty());
  d->zubehoerLeer->setVisible(ZubehoerAnzeigen() && zubehoerpunkte.empty());
  for (const TLaufzeitPunkt& p : zubehoerpunkte) {
    QAction* a = zubehoer->addAction(p.Titel);
    a->setStatusTip(p.Hinweis);
    a->setToolTip(p.Hinweis);
    a->setData(p.Tag);
    const int nummer = p.Tag;
    // A second click brings the running program to the front.
    connect(a, &QAction::triggered, a, [a, nummer] {
      qint64 prozess = a->property(kZubehoerProzess).toLongLong();
      ZubehoerKlicken(nummer, prozess, ProzessfensterNachVorn);
      a->setProperty(kZubehoerProzess, prozess);
    });
  }

  // 2. tables
  QMenu* tabellen = Menue(QStringLiteral("&Tabellen"));
  // deleteLater defers each deletion until control returns to the event loop, so an action whose
  // signal is still being handled is not destroyed under it.
  for (QAction* a : d->tabellenpunkte) {
    tabellen->removeAction(a);
    a->deleteLater();
  }
  d->tabellenpunkte.clear();
  for (const TLaufzeitPunkt& p : Tabellenpunkte(db)) {
    // Separators are tracked too, so the next rebuild removes them along with the items.
    QAction* a = p.Art == TPunktArt::Trenner ? tabellen->addSeparator() : tabellen->addAction(p.Titel);
    if (p.Art != TPunktArt::Trenner) {
      a->setStatusTip(p.Hinweis);
      a->setToolTip(p.Hinweis);
      a->setData(p.Tag);
      const TPunktArt art = p.Art;
      const int tag = p.Tag;
      // Kind and tag are captured by value, so each item keeps its own table after the loop moves
      // on.
      connect(a, &QAction::triggered, this, [this, art, tag] { BenutzertabelleZeigen(d->fenster, art, tag); });
    }
    d->tabellenpunkte.push_back(a);
  }

  // 3. club notes
  QMenu* aufgaben = Menue(QStringLiteral("Aufgaben"));
  // The whole menu is run-time content and is emptied completely.
  aufgaben->clear();
  for (const TLaufzeitPunkt& p : Aufgabenpunkte(db)) {
    if (p.Art == TPunktArt::Trenner) {
      aufgaben->addSeparator();
      continue;
    }
    QAction* a = aufgaben->addAction(p.Titel);
    if (p.Art == TPunktArt::Vereinsnotiz) a->setIcon(Autorenbild(p.Autor));
    a->setData(p.Tag);
    // Items that are not club notes pass -1, which VereinsnotizOeffnen treats as a new note.
    const int index = p.Art == TPunktArt::Vereinsnotiz ? p.Tag : -1;
    connect(a, &QAction::triggered, this, [this, index] { VereinsnotizOeffnen(index); });
  }
}

// The find and co-financing windows are created once and live as long as
// the main window; their menu items are ticked while they are shown.
void THauptmenue::BaueWerkzeugfenster() {
  TfrmOLA& f = d->fenster;
  d->suchen = new TfrmOLASuchen(&f);
  // The callbacks capture the window by reference. The window parents both tool windows and
  // outlives them.
  d->suchen->SucheNachName = [&f](const QString& text, bool vonAnfang) { return f.SucheNachName(text, vonAnfang); };
  d->suchen->ZumErstenMitglied = [&f] {
    // The first member is always shown at position 1.
    if (TOLA* db = f.Datenbank()) f.ZeigeMitglied(db->ErstesMitglied(), 1);
  };
  d->suchen->SichtbarkeitGeaendert = [this](bool sichtbar) { Aktion(TBefehl::Suchen)->setChecked(sichtbar); };

  d->mitfin = new TfrmOLAMitfin(&f);
  d->mitfin->ZeigeNummer = [&f](int nummer) { return f.ZeigeNummer(nummer); };
  // Showing or hiding ticks the menu item and the button and switches collecting in the window on
  // or off. On show the list is filled at once, because nothing was collected while the window was
  // hidden.
  d->mitfin->SichtbarkeitGeaendert = [this](bool sichtbar) {
    Aktion(TBefehl::Mitfinanzierungen)->setChecked(sichtbar);
    if (QToolButton* k = d->fenster.Knopf(QStringLiteral("befMitfin"))) {
      k->setCheckable(true);
      k->setChecked(sichtbar);
    }
    d->fenster.SetzeMitfinanzierteSammeln(sichtbar);
    if (sichtbar) d->mitfin->SetzeEintraege(d->fenster.Mitfinanzierte());
  };
  // After each display refresh the co-financing list is refilled, but only while its window is
  // visible.
  connect(&f, &TfrmOLA::AnzeigeAktualisiert, this, [this] {
    if (d->mitfin->isVisible()) d->mitfin->SetzeEintraege(d->fenster.Mitfinanzierte());
  });
  Aktion(TBefehl::Suchen)->setCheckable(true);
}

// Shows and brings the window to the front, or hides it when it is already visible.
void THauptmenue::Umschalten(QWidget* fenster) {
  if (fenster->isVisible()) {
    fenster->hide();
    return;
  }
  fenster->show();
  fenster->raise();
  fenster->activateWindow();
}

void THauptmenue::Aktualisieren() {
  TOLA* db = d->Db();
  // The run-time menus are rebuilt first on every refresh (steps 1 to 3).
  BaueLaufzeitmenues();

  // 4. and 5. caption and colour
  d->fenster.setWindowTitle(Fenstertitel(db));
  QPalette palette = d->fenster.palette();
  // A checked-out database gets the fixed tint. Otherwise the application's window colour is set
  // again, which undoes an earlier tint.
  palette.setColor(QPalette::Window, IstAusgespeichert(db) ? QColor(kFarbeAusgespeichert[0], kFarbeAusgespeichert[1],
                                                                     kFarbeAusgespeichert[2])
                                                           : QApplication::palette().color(QPalette::Window));
  d->fenster.setPalette(palette);

  // 7. the remembered answer of the selection question
  if (db) db->GemerkteAntwort = 0;
  Aktion(TBefehl::Nachfragen)->setChecked(true);
  Aktion(TBefehl::Nachfragen)->setEnabled(false);

  // 8. and 9. archive and FTP items.
  const TMenueZustand zustand = MenueZustand(db);
  Aktion(TBefehl::Archiv)->setVisible(zustand.ArchivSichtbar);
  Aktion(TBefehl::Archiv)->setEnabled(zustand.ArchivAktiv);
  Aktion(TBefehl::Formulare)->setEnabled(zustand.Formulare);
  Aktion(TBefehl::Herunterladen)->setEnabled(zustand.Herunterladen);
  Aktion(TBefehl::Ausspeichern)->setEnabled(zustand.Ausspeichern);
  Aktion(TBefehl::Einspeichern)->setEnabled(zustand.Einspeichern);

  // 10. owner drawing of menus added since
  for (QMenu* menue : d->fenster.menuBar()->findChildren<QMenu*>()) Stilisieren(menue);
}

// Also makes the selection button checkable here, so its tick follows the shown member.
void THauptmenue::NavigationAktualisieren(bool hatVorgaenger, bool hatNachfolger, bool selektiert) {
  Aktion(TBefehl::Vorheriges)->setEnabled(hatVorgaenger);
  Aktion(TBefehl::Naechstes)->setEnabled(hatNachfolger);
  Aktion(TBefehl::Selektiert)->setChecked(selektiert);
  if (QToolButton* k = d->fenster.Knopf(QStringLiteral("befSel"))) {
    k->setCheckable(true);
    k->setChecked(selektiert);
  }
}

// ---- commands ----------------------------------------------------------------------

void THauptmenue::Ausfuehren(TBefehl befehl) {
  // An error that escapes a command closes its wait window and is shown.
  try {
    // Only std::exception is caught. The wait window is closed before the message, and what() is
    // read as local 8-bit text.
    BefehlAusfuehren(befehl);
  } catch (const std::exception& fehler) {
    WartenSchliessen();
    Meldung(QString::fromLocal8Bit(fehler.what()), mtFehler, kOK);
  }
}

void THauptmenue::BefehlAusfuehren(TBefehl befehl) {
  using B = TBefehl;
  TfrmOLA& f = d->fenster;
  TOLA* db = d->Db();
  // The current member is fetched once. Branches that run guards, which may replace the database,
  // fetch the database again through d->Db().
  TMitglied* mitglied = f.AktMitgliedHolen();

  // Commands in this first switch work without an open database.
  switch (befehl) {
    case B::DateiNeu: f.DateiNeu(); return;
    case B::DateiOeffnen: f.DateiOeffnen(); return;
    case B::SpeichernUnter: f.DateiSpeichernUnter(false); return;
    case B::KopieSpeichernUnter: f.DateiSpeichernUnter(true); return;
    case B::Vergleichen: ListeVergleichen(); return;
    case B::Beenden: f.close(); return;
    case B::Vorheriges: f.Vorheriges(); return;
    case B::Naechstes: f.Naechstes(); return;
    case B::Datensatzinfo:
    case B::DatensatzinfoInfo:
      if (mitglied) ZeigeDatensatzinfo(&f, *mitglied);
      return;
    case B::DateiInfo: ZeigeDateiinfo(&f); return;
    case B::Versionsaenderungen: ZeigeVersionsinfo(&f); return;
    case B::Programmausgabe: ZeigeModal<TfrmUeber>(TfrmUeber::mdInformieren, &f); return;
    default: break;
  }
  // Every later command needs an open database.
  if (!db) return;

  switch (befehl) {
    case B::AnschriftKopieren:
    case B::DatenKopieren:
      // The flag chooses the address-only text over the full data.
      if (mitglied) QApplication::clipboard()->setText(mitglied->ZwischenablageText(befehl == B::AnschriftKopieren));
      return;
    case B::Selektiert:
      // Toggles the current member's selection, then refreshes the display.
      if (mitglied) db->SetzeSelektion(*mitglied, !mitglied->Selektiert);
      f.Aktualisieren(true);
      return;
    case B::MitfinanzierteSelektieren:
      if (mitglied) db->SelektiereMitfinanzierte(*mitglied);
      f.Aktualisieren(true);
      return;
    case B::SelektionUmkehren:
      db->KehreSelektionUm();
      f.Aktualisieren(true);
      return;
    case B::SelektionZuruecksetzen: SelektionZuruecksetzen(d->zugriff); return;
    case B::SelektionSpeichern: SelektionSpeichern(); return;
    case B::SelektionLaden: SelektionLaden(); return;
    case B::Nachfragen:
      db->GemerkteAntwort = 0;
      Aktion(B::Nachfragen)->setChecked(true);
      Aktion(B::Nachfragen)->setEnabled(false);
      return;
    case B::SelektionStatus: SelektionStatus(*db); return;
    case B::Suchen: Umschalten(d->suchen); return;
    case B::Mitfinanzierungen:
      Umschalten(d->mitfin);
      f.Aktualisieren(true);
      return;
    case B::VorlaeufigeDaten: VorlaeufigeDatenUebernehmen(d->zugriff); return;
    case B::TextExport: TextExportieren(); return;
    case B::TextImport:
      // The guards may replace the database, so the import uses d->Db() fetched after them, not
      // db. A successful import reloads the list.
      if (PruefeBefehl(d->zugriff, befehl) && TextdateiImportieren(&f, *d->Db())) f.NeuLaden();
      return;
    case B::Importieren:
      // The file choice goes through Dateiwahl, so a dialog set with SetzeDateiDialog applies here
      // too. The list reloads only when at least one member was imported.
      if (PruefeBefehl(d->zugriff, befehl) &&
          MitgliederImportieren(&f, *d->Db(), [this] {
            return d->Dateiwahl(QStringLiteral("Mitglieder importieren"), kOlaFilter, QStringLiteral("ola"), false);
          }) > 0)
        f.NeuLaden();
      return;
    case B::Benutzerwechsel:
      // After a successful login both the display and the menus are refreshed, since rights and
      // the author may change.
      if (db->BenutzerAnmelden(false)) {
        f.Aktualisieren(true);
        f.MenuesAktualisieren();
      }
      return;
    default: break;
  }

  if (MitgliedsbefehlAusfuehren(befehl)) return;
  if (FensterbefehlAusfuehren(f, d->zugriff, befehl)) return;

  const TBefehlsEintrag& eintrag = BefehlsEintrag(befehl);
  // Sort commands are recognised by their menu title ending in "sortieren" and a positive tag. The
  // tag selects the key set through SortierSchluessel.
  if (eintrag.Menue.endsWith(QStringLiteral("sortieren")) && eintrag.Tag > 0) {
    SortiereListe(d->zugriff, SortierSchluessel(eintrag.Tag));
    return;
  }
  // Everything else needs a window that does not exist yet: the guards run,
  // so a user learns about a missing right first.
  PruefeBefehl(d->zugriff, befehl);
}

// The member commands with their windows; false for every other command.
// The guards come first: a reservation may replace the database and the
// current member, so both are fetched again after them.
bool THauptmenue::MitgliedsbefehlAusfuehren(TBefehl befehl) {
  using B = TBefehl;
  TfrmOLA& f = d->fenster;
  // Rebuilds the list before asking for the new member's position, then reports the new member
  // count.
  const auto aufgenommen = [&f](TMitglied* neu, const QString& text) {
    TOLA* db = f.Datenbank();
    f.ListeNeu();
    f.ZeigeMitglied(neu, db->Position(neu));
    Meldung(text + QStringLiteral("\r\n\r\nDer derzeitige Bestand beträgt ") +
                QString::number(db->AnzahlMitglieder()) + QStringLiteral(" Mitglieder."),
            mtInformation, kOK);
  };
  switch (befehl) {
    case B::Bearbeiten:
    case B::Hinzufuegen:
    case B::Duplizieren:
    case B::Entfernen:
    case B::NummerAendern:
    case B::NeueNummern:
    case B::FreieNummern:
    case B::SelektierteLoeschen:
      break;
    default:
      return false;
  }
  if (befehl == B::SelektierteLoeschen) {
    // The callback returns -1 when there is no database or no current member. When deletion
    // succeeds the list reloads; otherwise only the display refreshes.
    if (SelektierteMitgliederLoeschen(d->zugriff, [&f] {
          TOLA* db = f.Datenbank();
          TMitglied* aktuell = f.AktMitgliedHolen();
          return db && aktuell ? SelektierteEntfernen(&f, *db, *aktuell) : -1;
        }))
      f.NeuLaden();
    else
      f.Aktualisieren(true);
    return true;
  }
  // FreieNummern is the one member command that skips the guards.
  if (befehl != B::FreieNummern && !PruefeBefehl(d->zugriff, befehl)) return true;
  TOLA* db = f.Datenbank();
  TMitglied* mitglied = f.AktMitgliedHolen();
  if (!db || !mitglied) return true;
  switch (befehl) {
    case B::Bearbeiten:
      if (MitgliedBearbeiten(&f, *db, *mitglied)) f.Aktualisieren(true);
      break;
    case B::Hinzufuegen:
      if (TMitglied* neu = MitgliedHinzufuegen(&f, *db)) aufgenommen(neu, QStringLiteral("Das Mitglied wurde aufgenommen."));
      break;
    case B::Duplizieren:
      if (TMitglied* neu = MitgliedDuplizieren(&f, *db, *mitglied))
        aufgenommen(neu, QStringLiteral("Das duplizerte Mitglied wurde aufgenommen."));
      break;
    case B::Entfernen: {
      // The last member can never be removed; with one member the command only warns.
      if (db->AnzahlMitglieder() < 2) {
        Meldung(QStringLiteral("Mindestens ein Datensatz muß vorhanden sein."), mtWarnung, kOK);
        break;
      }
      TMitglied* weiter = nullptr;
      // Example with 5 members. Deleting position 5 leaves 4, and 4 < 5 moves the position to 4.
      // Deleting position 2 leaves 4 and keeps position 2, now holding the next member. Without a
      // successor, Verschiebe walks position - 1 steps from the first member, and a null result
      // falls back to the first member at position 1.
      int position = f.AktPosition();
      if (MitgliedEntfernen(&f, *db, *mitglied, &weiter)) {
        if (db->AnzahlMitglieder() < position) --position;
        f.ListeNeu();
        if (!weiter) weiter = db->Verschiebe(db->ErstesMitglied(), position - 1);
        f.ZeigeMitglied(weiter ? weiter : db->ErstesMitglied(), weiter ? position : 1);
      } else {
        f.Aktualisieren(true);
      }
      break;
    }
    case B::NummerAendern:
      MitgliedsnummerAendern(&f, *db, *mitglied);
      f.Aktualisieren(true);
      break;
    case B::NeueNummern:
      // "Reihenfolge..." sorts the list first: its order decides the numbers.
      NeueMitgliedsnummern(&f, *db, [this] {
        // Key set 10 is the preset. The list is sorted only when the choice is confirmed, so the
        // numbers follow that order.
        std::vector<int> schluessel = SortierSchluessel(10);
        if (WaehleSortierung(schluessel)) SortiereListe(d->zugriff, schluessel);
      });
      f.Aktualisieren(true);
      break;
    case B::FreieNummern:
      FreieMitgliedsnummern(&f, *db);
      break;
    default:
      break;
  }
  return true;
}

// Note index of the list, or -1 for a new note. Open: shown, and changed or
// deleted as the window says; new: appended when it was saved. The list is
// fetched after the guards: a reservation may replace the database.
bool THauptmenue::NotizAusfuehren(const std::function<TNotizListe*()>& liste, int index, TBefehl oeffnen,
                                  TBefehl neu) {
  // The list is read before the guards only to choose between the open and new guard. Example:
  // index 2 with 2 notes, index -1 or no list at all means a new note.
  TNotizListe* vorher = liste();
  const bool neueNotiz = !vorher || index < 0 || index >= vorher->Anzahl();
  if (!PruefeBefehl(d->zugriff, neueNotiz ? neu : oeffnen)) return false;
  TOLA* db = d->Db();
  // Fetched again after the guards, which may have replaced the database.
  TNotizListe* notizen = liste();
  if (!db || !notizen) return false;
  if (neueNotiz) {
    std::unique_ptr<TNotiz> notiz = TNotiz::NeueNotiz(db, db->AktBenutzer());
    // A null new note, e.g. a cancelled one, ends with false and nothing changed.
    if (!notiz) return false;
    notizen->HaengeAn(std::move(notiz));
  } else {
    // The index is checked again against the list fetched after the guards.
    if (index >= notizen->Anzahl()) return false;
    const int ergebnis = (*notizen)[index].Bearbeiten(db->AktBenutzer());
    // Only saving or deleting counts as a change. Any other result leaves the database unmarked.
    if (ergebnis != neGespeichert && ergebnis != neLoeschen) return false;
    if (ergebnis == neLoeschen) notizen->Entnimm(index);
  }
  db->MarkiereGeaendert();
  return true;
}

// The display is refreshed even when nothing changed, so the note drop-down is rebuilt.
void THauptmenue::MitgliedsnotizOeffnen(int index) {
  TfrmOLA& f = d->fenster;
  NotizAusfuehren(
      [&f]() -> TNotizListe* {
        TMitglied* m = f.AktMitgliedHolen();
        return m ? &m->Notizen : nullptr;
      },
      index, TBefehl::NotizOeffnen, TBefehl::NotizNeu);
  f.Aktualisieren(true);
}

// The menus are rebuilt only after a change, because "Aufgaben" lists the club notes.
void THauptmenue::VereinsnotizOeffnen(int index) {
  const auto liste = [this]() -> TNotizListe* { return d->Db() ? &d->Db()->Notizen : nullptr; };
  if (NotizAusfuehren(liste, index, TBefehl::VereinsnotizOeffnen, TBefehl::VereinsnotizNeu))
    d->fenster.MenuesAktualisieren();
}

void THauptmenue::ListeVergleichen() {
  TOLA* db = d->Db();
  if (!db) return;
  // The dialog comes back only when the open file itself is chosen. Cancelling, or a file that
  // fails to open, ends the command.
  for (;;) {
    const QString name = d->Dateiwahl(QStringLiteral("Datei zum Vergleichen wählen"), kOlaFilter,
                                      QStringLiteral("ola"), false);
    if (name.isEmpty()) return;
    if (GleicheDatei(name, db->Dateiname)) {
      Meldung(QStringLiteral("Diese Datei ist bereits geöffnet. Geben Sie eine andere Datei an!"), mtFehler, kOK);
      continue;
    }
    TWartefenster warten;
    std::unique_ptr<TOLA> andere = TOLA::Oeffne(name);
    if (!andere) return;
    // The wait window stays open while the other file opens and is compared, and closes before any
    // table appears.
    const TOLA::TVergleich vergleich = d->Db()->VergleicheMit(*andere);
    warten.Schliessen();
    if (!vergleich.Abgebrochen) {
      VergleichstabelleZeigen(*d->Db(), vergleich.Zusaetzlich, vergleich.TitelZusaetzlich, false);
      VergleichstabelleZeigen(*d->Db(), vergleich.Geaendert, vergleich.TitelGeaendert, false);
      // The other file closes now: its members are shown as texts.
      VergleichstabelleZeigen(*andere, vergleich.Fehlend, vergleich.TitelFehlend, true);
    }
    // The report is shown even when the comparison was cancelled; the tables are not.
    ZeigeBericht(VergleichsBericht(vergleich));
    d->fenster.Aktualisieren(true);
    return;
  }
}

// One group of the file comparison in its own table window; nothing for an
// empty group. A table over a database that is about to close keeps only
// the texts (free mode).
void THauptmenue::VergleichstabelleZeigen(TOLA& quelle, const std::vector<TMitglied*>& mitglieder,
                                          const QString& titel, bool nurTexte) {
  // Rows hold references to members of the source database. Without nurTexte the live list window
  // shows them.
  if (mitglieder.empty()) return;
  TTabVorlage vorlage;
  vorlage.Titel = titel;
  vorlage.Spalten.clear();
  for (int id : TOLA::TVergleich::Spalten()) vorlage.Spalten.append(id);
  TTabellenZeilen zeilen;
  for (const TMitglied* m : mitglieder) zeilen.Verweise.push_back(VerweisAuf(*m));
  if (!nurTexte) {
    ZeigeListe(&d->fenster, quelle, std::move(zeilen), vorlage);
    return;
  }
  // In text mode the headers and cells are copied into a table window, because the other database
  // is destroyed when ListeVergleichen returns. Rows count from 1 and columns from 0.
  TTabelle texte(&quelle, std::move(zeilen), vorlage);
  // Nothing is shown when the table cannot be filled.
  if (!texte.Fuelle()) return;
  auto* fenster = new TfrmTab(&d->fenster);
  fenster->Tabelle().Vorlage.Titel = titel;
  QStringList kopf;
  for (int s = 0; s < texte.Spaltenanzahl(); ++s) kopf << texte.Kopf(s);
  fenster->Tabelle().SetzeKopf(kopf);
  for (int z = 1; z <= texte.Zeilenanzahl(); ++z) {
    QStringList zellen;
    for (int s = 0; s < texte.Spaltenanzahl(); ++s) zellen << texte.Zelle(s, z);
    fenster->Tabelle().HaengeZeileAn(zellen);
  }
  fenster->Anzeigen();
}

void THauptmenue::SelektionSpeichern() {
  TOLA* db = d->Db();
  // Reached only with an open database, as BefehlAusfuehren returns earlier without one. A refused
  // save ends before any dialog opens.
  if (!SelektionSpeichernMoeglich(*db)) return;
  const QString name =
      d->Dateiwahl(QStringLiteral("Selektion speichern"), kSelektionsFilter, QStringLiteral("ols"), true);
  if (!name.isEmpty()) db->SpeichereSelektion(name);
}

void THauptmenue::SelektionLaden() {
  TOLA* db = d->Db();
  const QString name = d->Dateiwahl(QStringLiteral("Selektion laden"), kSelektionsFilter, QStringLiteral("ols"), false);
  if (name.isEmpty()) return;
  int ergebnis = -1;
  {
    TWartefenster warten(QStringLiteral("Lade Selektion"));
    ergebnis = db->LadeSelektion(name, true);
  }
  SelektionGeladenMelden(*db, ergebnis);
  d->fenster.Aktualisieren(true);
}

void THauptmenue::TextExportieren() {
  TOLA* db = d->Db();
  // The guards run before the file choice. An export is written only when ExportdateiErlaubt
  // accepts the chosen name, with ";" as the field separator.
  if (!PruefeBefehl(d->zugriff, TBefehl::TextExport)) return;
  const QString name = d->Dateiwahl(QStringLiteral("Datei exportieren"),
                                    QStringLiteral("Textdateien (*.txt);;Alle Dateien (*)"), QStringLiteral("txt"), true);
  if (name.isEmpty() || !ExportdateiErlaubt(*db, name)) return;
  ExportiereText(*db, name, QStringLiteral(";"));
}
