#include "shell/F_Notiz.h"

#include "config/F_AnmeldungBilder.h"
#include "core/U_Benutzer.h"
#include "core/U_OLA.h"
#include "base/U_Allgemein.h"
#include "base/U_Datum.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFontComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>

// ---- document model <-> editor --------------------------------------------------------------------

namespace {

constexpr double kStandardPunkte = 12.0;

Qt::Alignment NachQt(TRtfAusrichtung a) {
  switch (a) {
    case TRtfAusrichtung::Mitte: return Qt::AlignHCenter;
    case TRtfAusrichtung::Rechts: return Qt::AlignRight;
    case TRtfAusrichtung::Links: break;
  }
  return Qt::AlignLeft;
}

TRtfAusrichtung AusQt(Qt::Alignment a) {
  if (a & Qt::AlignHCenter) return TRtfAusrichtung::Mitte;
  if (a & (Qt::AlignRight | Qt::AlignTrailing)) return TRtfAusrichtung::Rechts;
  return TRtfAusrichtung::Links;
}

QTextCharFormat NachQt(const TRtfZeichen& f) {
  QTextCharFormat z;
  if (!f.Schrift.isEmpty()) z.setFontFamilies(QStringList{f.Schrift});
  z.setFontPointSize(f.Halbpunkte / 2.0);
  z.setFontWeight(f.Fett ? QFont::Bold : QFont::Normal);
  z.setFontItalic(f.Kursiv);
  z.setFontUnderline(f.Unterstrichen);
  z.setForeground(QColor::fromRgb(f.Farbe));
  return z;
}

// Text without a font of its own is in the editor's font; it is named, so
// that other programs show the note in the same font.
TRtfZeichen AusQt(const QTextCharFormat& z, const QString& standardschrift) {
  TRtfZeichen f;
  const QStringList familien = z.fontFamilies().toStringList();
  f.Schrift = familien.isEmpty() ? standardschrift : familien.first();
  const double punkte = z.fontPointSize() > 0 ? z.fontPointSize() : kStandardPunkte;
  f.Halbpunkte = static_cast<int>(std::lround(punkte * 2));
  f.Fett = z.fontWeight() > QFont::Normal;
  f.Kursiv = z.fontItalic();
  f.Unterstrichen = z.fontUnderline();
  f.Farbe = z.foreground().style() == Qt::NoBrush ? 0u : (z.foreground().color().rgb() & 0xFFFFFFu);
  return f;
}

}  // namespace

void DokumentNachEditor(const TRtfDokument& dokument, QTextDocument& editor) {
  editor.clear();
  QTextCursor cursor(&editor);
  QTextList* liste = nullptr;
  bool erster = true;
  for (const TRtfAbsatz& absatz : dokument.Absaetze) {
    QTextBlockFormat block;
    block.setAlignment(NachQt(absatz.Ausrichtung));
    if (erster)
      cursor.setBlockFormat(block);
    else
      cursor.insertBlock(block);
    erster = false;
    if (!absatz.Aufzaehlung) {
      liste = nullptr;
    } else if (liste) {
      liste->add(cursor.block());
    } else {
      liste = cursor.createList(QTextListFormat::ListDisc);
    }
    for (const TRtfLauf& lauf : absatz.Laeufe) cursor.insertText(lauf.Text, NachQt(lauf.Format));
  }
  editor.setModified(false);
}

TRtfDokument DokumentAusEditor(const QTextDocument& editor) {
  TRtfDokument dokument;
  for (QTextBlock block = editor.begin(); block.isValid(); block = block.next()) {
    TRtfAbsatz absatz;
    absatz.Ausrichtung = AusQt(block.blockFormat().alignment());
    absatz.Aufzaehlung = block.textList() != nullptr;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment teil = it.fragment();
      if (teil.isValid()) Rtf::HaengeAn(absatz, teil.text(), AusQt(teil.charFormat(), editor.defaultFont().family()));
    }
    dokument.Absaetze.push_back(absatz);
  }
  return dokument;
}

// ---- the window -------------------------------------------------------------------------------------

namespace {

const QList<QPair<QString, QColor>>& Standardfarben() {
  static const QList<QPair<QString, QColor>> farben = {
      {QStringLiteral("Schwarz"), QColor(0, 0, 0)},        {QStringLiteral("Kastanienbraun"), QColor(128, 0, 0)},
      {QStringLiteral("Grün"), QColor(0, 128, 0)},         {QStringLiteral("Olivgrün"), QColor(128, 128, 0)},
      {QStringLiteral("Marineblau"), QColor(0, 0, 128)},   {QStringLiteral("Violett"), QColor(128, 0, 128)},
      {QStringLiteral("Petrol"), QColor(0, 128, 128)},     {QStringLiteral("Grau"), QColor(128, 128, 128)},
      {QStringLiteral("Silber"), QColor(192, 192, 192)},   {QStringLiteral("Rot"), QColor(255, 0, 0)},
      {QStringLiteral("Hellgrün"), QColor(0, 255, 0)},     {QStringLiteral("Gelb"), QColor(255, 255, 0)},
      {QStringLiteral("Blau"), QColor(0, 0, 255)},         {QStringLiteral("Fuchsie"), QColor(255, 0, 255)},
      {QStringLiteral("Aquamarin"), QColor(0, 255, 255)},  {QStringLiteral("Weiß"), QColor(255, 255, 255)},
  };
  return farben;
}

QIcon Farbfeld(const QColor& farbe) {
  QPixmap bild(16, 12);
  bild.fill(farbe);
  QPainter maler(&bild);
  maler.setPen(Qt::black);
  maler.drawRect(0, 0, 15, 11);
  return QIcon(bild);
}

double AusDatumZeit(const QDateTime& zeit) {
  return ZeitstempelAus(TagNachDatum(zeit.date()), zeit.time().msecsSinceStartOfDay());
}

QDateTime NachDatumZeit(double stempel) {
  const double tag = std::floor(stempel);
  const int ms = static_cast<int>(std::lround((stempel - tag) * 86400000.0));
  return QDateTime(DatumNachTag(static_cast<int>(tag)), QTime::fromMSecsSinceStartOfDay(std::clamp(ms, 0, 86399999)));
}

QGroupBox* Personengruppe(const QString& titel, QLabel*& name, QLabel*& datum, QLabel*& bild, QWidget* eltern) {
  auto* gruppe = new QGroupBox(titel, eltern);
  auto* raster = new QHBoxLayout(gruppe);
  bild = new QLabel(gruppe);
  bild->setFixedSize(64, 64);
  bild->setFrameShape(QFrame::StyledPanel);
  auto* texte = new QVBoxLayout;
  name = new QLabel(gruppe);
  datum = new QLabel(gruppe);
  QFont fett = name->font();
  fett.setBold(true);
  name->setFont(fett);
  datum->setFont(fett);
  texte->addWidget(name);
  texte->addWidget(datum);
  texte->addStretch();
  raster->addWidget(bild);
  raster->addLayout(texte, 1);
  return gruppe;
}

}  // namespace

TfrmNotiz::TfrmNotiz(TOLA* datenbank, QWidget* eltern) : QDialog(eltern), FDatenbank(datenbank) {
  setObjectName(QStringLiteral("frmNotiz"));
  setWindowTitle(QStringLiteral("Notizeditor"));
  setWindowFlag(Qt::WindowMaximizeButtonHint, true);
  BaueOberflaeche();
  Editor->clear();
  Editor->document()->setDefaultFont(QFont(QStringLiteral("Tahoma"), 12));
  Editor->setTextColor(Qt::black);
  SymbolleisteAktualisieren();
  BearbeitungsmodusSetzen(false);
}

void TfrmNotiz::BaueOberflaeche() {
  auto* haupt = new QVBoxLayout(this);
  haupt->setContentsMargins(0, 0, 0, 0);
  haupt->setSpacing(2);
  auto* menueleiste = new QMenuBar(this);
  haupt->setMenuBar(menueleiste);

  // Author, last change and the two buttons.
  auto* kopf = new QWidget(this);
  auto* kopfzeile = new QHBoxLayout(kopf);
  QLabel* verfasserDatum = nullptr;
  QLabel* bearbeiterDatum = nullptr;
  kopfzeile->addWidget(
      Personengruppe(QStringLiteral("Verfasser"), lblVerfasser, verfasserDatum, imgVerfasser, kopf), 1);
  kopfzeile->addWidget(
      Personengruppe(QStringLiteral("Letzte Änderung"), lblBearbeiter, bearbeiterDatum, imgBearbeiter, kopf), 1);
  lblVerfasser->setProperty("datum", QVariant::fromValue<QObject*>(verfasserDatum));
  lblBearbeiter->setProperty("datum", QVariant::fromValue<QObject*>(bearbeiterDatum));
  auto* knoepfe = new QVBoxLayout;
  befBearbeitenSpeichern = new QPushButton(QStringLiteral("Bearbeiten"), kopf);
  befBearbeitenSpeichern->setObjectName(QStringLiteral("befBearbeitenSpeichern"));
  auto* befAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), kopf);
  knoepfe->addWidget(befBearbeitenSpeichern);
  knoepfe->addWidget(befAbbrechen);
  knoepfe->addStretch();
  kopfzeile->addLayout(knoepfe);
  haupt->addWidget(kopf);

  // Subject and due date.
  FBetreffleiste = new QWidget(this);
  auto* betreffzeile = new QHBoxLayout(FBetreffleiste);
  betreffzeile->setContentsMargins(8, 0, 8, 0);
  betreffzeile->addWidget(new QLabel(QStringLiteral("Betreff:"), FBetreffleiste));
  txtBetreff = new QLineEdit(FBetreffleiste);
  txtBetreff->setObjectName(QStringLiteral("txtBetreff"));
  QFont fett = txtBetreff->font();
  fett.setBold(true);
  txtBetreff->setFont(fett);
  betreffzeile->addWidget(txtBetreff, 1);
  chkTermin = new QCheckBox(QStringLiteral("Termin:"), FBetreffleiste);
  dtpTermin = new QDateTimeEdit(QDateTime::currentDateTime(), FBetreffleiste);
  dtpTermin->setCalendarPopup(true);
  dtpTermin->setDisplayFormat(QStringLiteral("dd.MM.yyyy hh:mm"));
  dtpTermin->setEnabled(false);
  betreffzeile->addWidget(chkTermin);
  betreffzeile->addWidget(dtpTermin);
  haupt->addWidget(FBetreffleiste);

  // Toolbar and editor.
  auto* symbolleiste = new QToolBar(QStringLiteral("Symbolleiste"), this);
  symbolleiste->setObjectName(QStringLiteral("Symbolleiste"));
  FSymbolleiste = symbolleiste;
  Editor = new QTextEdit(this);
  Editor->setObjectName(QStringLiteral("Editor"));
  Editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Editor->setAcceptRichText(false);  // pasted text takes the format at the caret
  Editor->setContextMenuPolicy(Qt::CustomContextMenu);
  BaueMenues(menueleiste);

  symbolleiste->addAction(BoldButton);
  symbolleiste->addAction(ItalicButton);
  symbolleiste->addAction(UnderlineButton);
  symbolleiste->addSeparator();
  symbolleiste->addAction(LeftAlign);
  symbolleiste->addAction(CenterAlign);
  symbolleiste->addAction(RightAlign);
  symbolleiste->addSeparator();
  symbolleiste->addAction(BulletsButton);
  symbolleiste->addSeparator();

  lstFarbe = new QComboBox(symbolleiste);
  lstFarbe->setObjectName(QStringLiteral("lstFarbe"));
  lstFarbe->setToolTip(QStringLiteral("Farbe"));
  lstFarbe->setMaxVisibleItems(18);
  for (const auto& [name, farbe] : Standardfarben()) lstFarbe->addItem(Farbfeld(farbe), name, farbe);
  lstFarbe->addItem(QStringLiteral("Benutzerdefiniert..."));
  symbolleiste->addWidget(lstFarbe);

  lstSchriftart = new QFontComboBox(symbolleiste);
  lstSchriftart->setObjectName(QStringLiteral("lstSchriftart"));
  lstSchriftart->setToolTip(QStringLiteral("Schriftart"));
  lstSchriftart->view()->setMinimumWidth(300);
  symbolleiste->addWidget(lstSchriftart);

  lstSchriftGr = new QComboBox(symbolleiste);
  lstSchriftGr->setObjectName(QStringLiteral("lstSchriftGr"));
  lstSchriftGr->setToolTip(QStringLiteral("Schriftgröße"));
  lstSchriftGr->setEditable(true);
  lstSchriftGr->setInsertPolicy(QComboBox::NoInsert);
  for (int g : {8, 9, 10, 11, 12, 14, 16, 18, 20, 24, 28, 32, 40, 60, 72}) lstSchriftGr->addItem(QString::number(g));
  symbolleiste->addWidget(lstSchriftGr);

  haupt->addWidget(symbolleiste);
  haupt->addWidget(Editor, 1);

  auto* status = new QStatusBar(this);
  status->setSizeGripEnabled(true);
  for (QLabel*& feld : Statuszeile) {
    feld = new QLabel(status);
    status->addWidget(feld);
  }
  haupt->addWidget(status);

  mnuFrmtPopup = new QMenu(this);
  mnuFrmtPopup->setObjectName(QStringLiteral("mnuFrmtPopup"));

  // Handlers.
  connect(befBearbeitenSpeichern, &QPushButton::clicked, this, [this] {
    if (FBearbeiten)
      Speichern();
    else
      BearbeitungsmodusWaehlen();
  });
  connect(befAbbrechen, &QPushButton::clicked, this, [this] { done(2); });
  connect(chkTermin, &QCheckBox::toggled, dtpTermin, &QWidget::setEnabled);
  connect(txtBetreff, &QLineEdit::textEdited, this, [this] { FAutoBetreff = false; });
  connect(Editor, &QTextEdit::textChanged, this, &TfrmNotiz::TextGeaendert);
  connect(Editor, &QTextEdit::cursorPositionChanged, this, &TfrmNotiz::SymbolleisteAktualisieren);
  connect(Editor, &QTextEdit::currentCharFormatChanged, this, &TfrmNotiz::SymbolleisteAktualisieren);
  connect(Editor, &QWidget::customContextMenuRequested, this, &TfrmNotiz::KontextmenueZeigen);
  connect(lstFarbe, qOverload<int>(&QComboBox::activated), this, [this](int index) {
    if (FAktualisiert) return;
    QColor farbe = lstFarbe->itemData(index).value<QColor>();
    if (!farbe.isValid()) {
      farbe = QColorDialog::getColor(Editor->textColor(), this, QStringLiteral("Farbe"));
      if (!farbe.isValid()) return;
      lstFarbe->setItemData(index, farbe);
      lstFarbe->setItemIcon(index, Farbfeld(farbe));
    }
    ZeichenformatSetzen([farbe](QTextCharFormat& f) { f.setForeground(farbe); });
  });
  connect(lstSchriftart, &QFontComboBox::currentFontChanged, this, [this](const QFont& schrift) {
    if (FAktualisiert) return;
    ZeichenformatSetzen([&schrift](QTextCharFormat& f) { f.setFontFamilies(QStringList{schrift.family()}); });
  });
  connect(lstSchriftGr, &QComboBox::textActivated, this, [this](const QString& text) {
    if (FAktualisiert) return;
    bool ok = false;
    const double groesse = QLocale().toDouble(text, &ok);
    // A text that is no size changes nothing; the box shows the size again.
    if (!ok || !(groesse >= 1 && groesse <= 1638)) {
      SymbolleisteAktualisieren();
      return;
    }
    ZeichenformatSetzen([groesse](QTextCharFormat& f) { f.setFontPointSize(groesse); });
  });
}

void TfrmNotiz::BaueMenues(QWidget* leiste) {
  auto* menueleiste = static_cast<QMenuBar*>(leiste);
  QMenu* notiz = menueleiste->addMenu(QStringLiteral("Notiz"));
  mnuBearbeitungsmodus = notiz->addAction(QStringLiteral("Bearbeitungsmodus"));
  mnuBearbeitungsmodus->setCheckable(true);
  notiz->addSeparator();
  mnuSpeichern = notiz->addAction(QStringLiteral("Speichern"));
  mnuLoeschen = notiz->addAction(QStringLiteral("Löschen"));
  notiz->addSeparator();
  QAction* schliessen = notiz->addAction(QStringLiteral("Schließen"));
  connect(mnuBearbeitungsmodus, &QAction::triggered, this, [this] { BearbeitungsmodusWaehlen(); });
  connect(mnuSpeichern, &QAction::triggered, this, &TfrmNotiz::Speichern);
  connect(mnuLoeschen, &QAction::triggered, this, [this] { done(3); });
  connect(schliessen, &QAction::triggered, this, [this] { done(2); });

  mnuFormat = menueleiste->addMenu(QStringLiteral("Format"));
  mnuGroesser = mnuFormat->addAction(QStringLiteral("Größer"));
  mnuGroesser->setShortcut(QKeySequence(QStringLiteral("Ctrl+G")));
  mnuKleiner = mnuFormat->addAction(QStringLiteral("Kleiner"));
  mnuKleiner->setShortcut(QKeySequence(QStringLiteral("Ctrl+K")));
  mnuFormat->addSeparator();
  // Menu entry and toolbar button share one action, so tick and button
  // state cannot drift apart.
  auto stil = [this](const QString& text, const QString& hinweis, const char* kurz) {
    QAction* a = mnuFormat->addAction(text);
    a->setCheckable(true);
    a->setToolTip(hinweis);
    a->setIconText(hinweis.left(1));
    a->setShortcut(QKeySequence(QString::fromLatin1(kurz)));
    return a;
  };
  BoldButton = stil(QStringLiteral("Fett"), QStringLiteral("Fett"), "Ctrl+F");
  ItalicButton = stil(QStringLiteral("Kursiv (italic)"), QStringLiteral("Kursiv"), "Ctrl+I");
  UnderlineButton = stil(QStringLiteral("Unterstreichen"), QStringLiteral("Unterstreichen"), "Ctrl+U");
  QFont f = font();
  f.setBold(true);
  BoldButton->setFont(f);
  f.setBold(false);
  f.setItalic(true);
  ItalicButton->setFont(f);
  f.setItalic(false);
  f.setUnderline(true);
  UnderlineButton->setFont(f);
  mnuFormat->addSeparator();
  LeftAlign = stil(QStringLiteral("Linksbündig"), QStringLiteral("Linksbündig"), "Ctrl+L");
  CenterAlign = stil(QStringLiteral("Einmitten"), QStringLiteral("Einmitten"), "Ctrl+M");
  RightAlign = stil(QStringLiteral("Rechtsbündig"), QStringLiteral("Rechtsbündig"), "Ctrl+R");
  LeftAlign->setData(0);
  RightAlign->setData(1);
  CenterAlign->setData(2);
  auto* ausrichtung = new QActionGroup(this);
  ausrichtung->setExclusive(true);
  for (QAction* a : {LeftAlign, CenterAlign, RightAlign}) ausrichtung->addAction(a);
  LeftAlign->setIconText(QStringLiteral("≡←"));
  CenterAlign->setIconText(QStringLiteral("≡"));
  RightAlign->setIconText(QStringLiteral("→≡"));
  BulletsButton = new QAction(QStringLiteral("•"), this);
  BulletsButton->setCheckable(true);
  BulletsButton->setToolTip(QStringLiteral("Aufzählung"));

  connect(mnuGroesser, &QAction::triggered, this, [this] { GroesseAendern(true); });
  connect(mnuKleiner, &QAction::triggered, this, [this] { GroesseAendern(false); });
  connect(BoldButton, &QAction::triggered, this, [this](bool an) {
    ZeichenformatSetzen([an](QTextCharFormat& z) { z.setFontWeight(an ? QFont::Bold : QFont::Normal); });
  });
  connect(ItalicButton, &QAction::triggered, this,
          [this](bool an) { ZeichenformatSetzen([an](QTextCharFormat& z) { z.setFontItalic(an); }); });
  connect(UnderlineButton, &QAction::triggered, this,
          [this](bool an) { ZeichenformatSetzen([an](QTextCharFormat& z) { z.setFontUnderline(an); }); });
  connect(LeftAlign, &QAction::triggered, this, [this] { AusrichtungSetzen(Qt::AlignLeft); });
  connect(CenterAlign, &QAction::triggered, this, [this] { AusrichtungSetzen(Qt::AlignHCenter); });
  connect(RightAlign, &QAction::triggered, this, [this] { AusrichtungSetzen(Qt::AlignRight); });
  connect(BulletsButton, &QAction::triggered, this, [this](bool an) { AufzaehlungSetzen(an); });
}

void TfrmNotiz::Laden(const TNotiz& notiz, TBenutzer* bearbeiter) {
  auto setze = [this](QLabel* name, const TVerweisBen& verweis) {
    name->setText(NotizBenutzer(verweis, FDatenbank));
    // The user's picture; none when the user is gone or has none.
    QLabel* bild = name == lblVerfasser ? imgVerfasser : imgBearbeiter;
    const TBenutzer* benutzer =
        FDatenbank && !verweis.Name.isEmpty() ? FDatenbank->BenutzerNach(verweis.Name, verweis.ID) : nullptr;
    QPixmap pixmap;
    if (benutzer && Bild64(*benutzer, pixmap)) bild->setPixmap(pixmap);
    else bild->clear();
    if (auto* datum = qobject_cast<QLabel*>(name->property("datum").value<QObject*>()))
      datum->setText(verweis.Name.isEmpty() || verweis.Zeit <= 0 ? QString() : ZeitText(verweis.Zeit));  // no time: no date
  };
  setze(lblVerfasser, notiz.Verfasser);
  setze(lblBearbeiter, notiz.Bearbeiter);
  txtBetreff->setText(notiz.Betreff);
  chkTermin->setChecked(notiz.Termin != 0);
  if (notiz.Termin != 0) dtpTermin->setDateTime(NachDatumZeit(notiz.Termin));
  FUrsprung = notiz.Text;
  DokumentNachEditor(Rtf::Lies(notiz.Text), *Editor->document());
  Editor->moveCursor(QTextCursor::Start);
  if (notiz.Breite > 100 && notiz.Hoehe > 100) resize(notiz.Breite, notiz.Hoehe);
  BearbeitungsmodusSetzen(bearbeiter == nullptr);
}

TNotizFensterErgebnis TfrmNotiz::Ergebnis() const {
  TNotizFensterErgebnis e;
  e.Modalergebnis = result();
  e.Betreff = txtBetreff->text();
  e.MitTermin = chkTermin->isChecked();
  e.Termin = e.MitTermin ? AusDatumZeit(dtpTermin->dateTime()) : 0;
  // Only a changed text is written anew: a note that was only looked at
  // keeps its bytes, whatever other program wrote them.
  e.Text = Editor->document()->isModified() ? Rtf::Schreibe(DokumentAusEditor(*Editor->document())) : FUrsprung;
  e.NormaleGroesse = !isMaximized() && !isMinimized();
  e.Breite = width();
  e.Hoehe = height();
  return e;
}

void TfrmNotiz::showEvent(QShowEvent* ereignis) {
  QDialog::showEvent(ereignis);
  FAutoBetreff = txtBetreff->text().isEmpty();
  const bool geaendert = Editor->document()->isModified();
  QTextCharFormat schrift;
  schrift.setFontFamilies(QStringList{Editor->document()->defaultFont().family()});
  if (Editor->textCursor().hasSelection()) Editor->mergeCurrentCharFormat(schrift);
  Editor->document()->setModified(geaendert);
  SymbolleisteAktualisieren();
  if (FBearbeiten)
    txtBetreff->setFocus();
  else
    Editor->setFocus();
}

void TfrmNotiz::BearbeitungsmodusSetzen(bool an) {
  FBearbeiten = an;
  FBetreffleiste->setEnabled(an);
  Editor->setReadOnly(!an);
  mnuBearbeitungsmodus->setChecked(an);
  mnuSpeichern->setEnabled(an);
  mnuLoeschen->setEnabled(an);
  FSymbolleiste->setEnabled(an);
  for (QAction* a : FSymbolleiste->actions()) a->setEnabled(an);
  mnuFormat->setEnabled(an);
  for (QAction* a : mnuFormat->actions()) a->setEnabled(an);
  befBearbeitenSpeichern->setText(an ? QStringLiteral("Speichern") : QStringLiteral("Bearbeiten"));
}

void TfrmNotiz::Speichern() {
  // The subject goes into the file as it stands (the text keeps every
  // character in its own escapes): only characters the file can hold.
  QString betreff = txtBetreff->text();
  if (!EingabeZeichenPruefen(betreff, QStringLiteral("Betreff"))) {
    txtBetreff->setFocus();
    return;
  }
  txtBetreff->setText(betreff);
  done(1);
}

void TfrmNotiz::BearbeitungsmodusWaehlen() {
  // There is no way back to read-only mode.
  if (FBearbeiten) {
    mnuBearbeitungsmodus->setChecked(true);
    return;
  }
  mnuBearbeitungsmodus->setChecked(false);
  if (FDatenbank && !FDatenbank->PruefeRecht(Recht::NotizenBearbeiten)) return;
  if (ReservierungPruefen && !ReservierungPruefen()) return;
  BearbeitungsmodusSetzen(true);
}

void TfrmNotiz::TextGeaendert() {
  if (FAutoBetreff) {
    QString zeile = Editor->document()->firstBlock().text();
    zeile = zeile.left(zeile.indexOf(QChar::LineSeparator));
    txtBetreff->setText(zeile);
  }
  SymbolleisteAktualisieren();
}

void TfrmNotiz::SymbolleisteAktualisieren() {
  if (!Statuszeile[2]) return;
  FAktualisiert = true;
  const QTextCursor cursor = Editor->textCursor();
  const QTextCharFormat z = Editor->currentCharFormat();
  BoldButton->setChecked(z.fontWeight() > QFont::Normal);
  ItalicButton->setChecked(z.fontItalic());
  UnderlineButton->setChecked(z.fontUnderline());
  BulletsButton->setChecked(cursor.currentList() != nullptr);
  const double punkte = z.fontPointSize() > 0 ? z.fontPointSize() : Editor->document()->defaultFont().pointSizeF();
  lstSchriftGr->setEditText(QLocale().toString(punkte));
  const QStringList familien = z.fontFamilies().toStringList();
  const QString familie = familien.isEmpty() ? Editor->document()->defaultFont().family() : familien.first();
  const int schriftIndex = lstSchriftart->findText(familie);
  lstSchriftart->setCurrentIndex(schriftIndex);
  const QColor farbe = z.foreground().style() == Qt::NoBrush ? QColor(Qt::black) : z.foreground().color();
  lstFarbe->setCurrentIndex(lstFarbe->findData(farbe));
  const Qt::Alignment a = cursor.blockFormat().alignment();
  (a & Qt::AlignHCenter ? CenterAlign : (a & Qt::AlignRight ? RightAlign : LeftAlign))->setChecked(true);
  Statuszeile[0]->setText(QString::asprintf("Zeile %3d", cursor.blockNumber() + 1));
  Statuszeile[1]->setText(QString::asprintf("Spalte %3d", cursor.positionInBlock() + 1));
  Statuszeile[2]->setText(QString::number(Editor->toPlainText().size()) + QStringLiteral(" Zeichen"));
  FAktualisiert = false;
}

void TfrmNotiz::ZeichenformatSetzen(const std::function<void(QTextCharFormat&)>& aendern) {
  if (FAktualisiert) return;
  QTextCharFormat z;
  aendern(z);
  Editor->mergeCurrentCharFormat(z);
  SymbolleisteAktualisieren();
}

void TfrmNotiz::GroesseAendern(bool groesser) {
  if (FAktualisiert) return;
  const QTextCharFormat z = Editor->currentCharFormat();
  const double punkte = z.fontPointSize() > 0 ? z.fontPointSize() : Editor->document()->defaultFont().pointSizeF();
  double neu = punkte;
  // Rounded halves to even (the default rounding mode).
  if (groesser && punkte < 200) neu = std::nearbyint(punkte * 1.2);
  if (!groesser && punkte > 5) neu = std::nearbyint(punkte / 1.2);
  if (neu == punkte) return;
  ZeichenformatSetzen([neu](QTextCharFormat& f) { f.setFontPointSize(neu); });
}

void TfrmNotiz::AusrichtungSetzen(Qt::Alignment ausrichtung) {
  if (FAktualisiert) return;
  Editor->setAlignment(ausrichtung);
  SymbolleisteAktualisieren();
}

void TfrmNotiz::AufzaehlungSetzen(bool an) {
  if (FAktualisiert) return;
  QTextCursor cursor = Editor->textCursor();
  cursor.beginEditBlock();
  if (an && !cursor.currentList()) {
    cursor.createList(QTextListFormat::ListDisc);
  } else if (!an) {
    // Every paragraph of the selection leaves its list.
    const int ende = cursor.selectionEnd();
    QTextBlock block = Editor->document()->findBlock(cursor.selectionStart());
    while (block.isValid() && block.position() <= ende) {
      if (QTextList* liste = block.textList()) {
        liste->remove(block);
        QTextCursor c(block);
        QTextBlockFormat f = block.blockFormat();
        f.setIndent(0);
        c.setBlockFormat(f);
      }
      block = block.next();
    }
  }
  cursor.endEditBlock();
  SymbolleisteAktualisieren();
}

void TfrmNotiz::KontextmenueZeigen(const QPoint& ort) {
  // A copy of the format menu while it is enabled; otherwise the last one.
  if (mnuFormat->isEnabled()) {
    mnuFrmtPopup->clear();
    mnuFrmtPopup->addActions(mnuFormat->actions());
  }
  if (!mnuFrmtPopup->isEmpty()) mnuFrmtPopup->popup(Editor->viewport()->mapToGlobal(ort));
}

void NotizfensterAnmelden(QWidget* eltern, std::function<bool()> reservierung) {
  SetzeNotizFenster([eltern, reservierung](TNotiz& notiz, TBenutzer* bearbeiter) {
    TfrmNotiz fenster(notiz.Datenbank, eltern);
    fenster.ReservierungPruefen = reservierung;
    fenster.Laden(notiz, bearbeiter);
    fenster.exec();
    return fenster.Ergebnis();
  });
}
