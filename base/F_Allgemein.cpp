#include "base/F_Allgemein.h"

#include "base/U_Datum.h"
#include "base/U_Einstellungen.h"
#include "base/U_Interaktion.h"
#include "base/U_Platzierung.h"
#include "base/U_Schrift.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

namespace {

const char* const kNummerEigenschaft = "olaNummer";

bool FesteBreite(const QString& name) {
  static const QStringList kNamen{QStringLiteral("Courier New"), QStringLiteral("Courier"),
                                  QStringLiteral("Lucida Console"), QStringLiteral("Consolas")};
  return kNamen.contains(name, Qt::CaseInsensitive);
}

// Applies what can be applied of the setting; false when the font could not
// be set completely.
bool SchriftSetzen(int n, QFont& schrift, QColor* farbe, float faktor) {
  const QString einstellung = EinstellungLesen(static_cast<quint16>(100 + n));
  const TSchriftAngabe angabe = SchriftAngabeLesen(einstellung);
  if (!angabe.Name.isEmpty()) {
    schrift.setFamily(angabe.Name);
    // Where a fixed-pitch font of the settings is not installed, another
    // fixed-pitch font stands in, so columns stay aligned.
    schrift.setStyleHint(FesteBreite(angabe.Name) ? QFont::TypeWriter : QFont::AnyStyle);
  }
  const int groesse = SkalierteSchriftgroesse(angabe.Groesse, faktor);
  if (groesse > 0 && angabe.Anwendbar()) schrift.setPointSize(groesse);
  if (farbe) *farbe = QColor(angabe.Rot(), angabe.Gruen(), angabe.Blau());
  schrift.setBold(angabe.Fett);
  schrift.setItalic(angabe.Kursiv);
  schrift.setUnderline(angabe.Unterstrichen);
  schrift.setStrikeOut(false);
  if (angabe.Anwendbar() && groesse > 0) return true;
  Meldung(SchriftFehlertext(einstellung), mtFehler);
  return false;
}

// Keeps tool tips on screen for a fixed time, for every widget that did not
// ask for its own duration.
class THinweisDauer : public QObject {
 public:
  THinweisDauer(int ms, QObject* eltern) : QObject(eltern), Dauer(ms) {}
  void SetzeDauer(int ms) { Dauer = ms; }

 protected:
  bool eventFilter(QObject* objekt, QEvent* ereignis) override {
    if (ereignis->type() == QEvent::ToolTip)
      if (auto* w = qobject_cast<QWidget*>(objekt); w && w->toolTipDuration() < 0) w->setToolTipDuration(Dauer);
    return false;
  }

 private:
  int Dauer;
};

}  // namespace

bool SchriftLesen(int n, QFont& schrift, QColor* farbe) { return SchriftSetzen(n, schrift, farbe, 1.0f); }

bool SchriftLesen(int n, QWidget& fenster) {
  QFont schrift = fenster.font();
  QColor farbe;
  const bool ok = SchriftSetzen(n, schrift, &farbe, 1.0f);
  fenster.setFont(schrift);
  QPalette palette = fenster.palette();
  palette.setColor(QPalette::Text, farbe);
  palette.setColor(QPalette::WindowText, farbe);
  fenster.setPalette(palette);
  return ok;
}

int DruckerSchriftLesen(int n, QPainter& zeichner, float faktor) {
  QFont schrift = zeichner.font();
  QColor farbe;
  SchriftSetzen(n, schrift, &farbe, faktor);
  zeichner.setFont(schrift);
  zeichner.setPen(farbe);
  return Texthoehe(zeichner);
}

int Texthoehe(const QFont& schrift, QPaintDevice* geraet) {
  return geraet ? QFontMetrics(schrift, geraet).height() : QFontMetrics(schrift).height();
}

int Texthoehe(const QPainter& zeichner) { return Texthoehe(zeichner.font(), zeichner.device()); }

void PlatziereFenster(QWidget& fenster, int x, int y) {
  const QScreen* bildschirm = QGuiApplication::primaryScreen();
  if (!bildschirm) {
    fenster.move(x, y);
    return;
  }
  fenster.move(PlatziertePosition({x, y}, fenster.frameGeometry().size(), bildschirm->virtualGeometry(),
                                   bildschirm->geometry().height()));
}

void BeimMauszeiger(QWidget& fenster) {
  if (!fenster.testAttribute(Qt::WA_Resized)) fenster.adjustSize();
  const QPoint ziel = PositionBeimMauszeiger(QCursor::pos(), fenster.frameGeometry().size());
  PlatziereFenster(fenster, ziel.x(), ziel.y());
}

int FensterNummer(const QWidget& fenster) { return fenster.property(kNummerEigenschaft).toInt(); }

void SetzeFensterNummer(QWidget& fenster, int nummer) { fenster.setProperty(kNummerEigenschaft, nummer); }

void HinweiseUmwandeln(QWidget& fenster) {
  QList<QWidget*> alle = fenster.findChildren<QWidget*>();
  alle.prepend(&fenster);
  for (QWidget* w : alle)
    if (w->toolTip().contains(QLatin1String("\\\\")))
      w->setToolTip(w->toolTip().replace(QLatin1String("\\\\"), QLatin1String("\n")));
}

void FeldbreiteZeichen(QWidget& feld, int zeichen) {
  const QFontMetrics masse(feld.font());
  // Frame, inner margins and, for spin boxes, the arrows.
  const int rand = 16 + (feld.inherits("QAbstractSpinBox") ? 20 : 0);
  feld.setMaximumWidth(masse.averageCharWidth() * std::max(1, zeichen) + rand);
}

void HinweisDauerSetzen(int millisekunden) {
  static QPointer<THinweisDauer> filter;
  if (!qApp) return;
  if (filter) {
    filter->SetzeDauer(millisekunden);
    return;
  }
  filter = new THinweisDauer(millisekunden, qApp);
  qApp->installEventFilter(filter);
}

void ZeichneSpalten(QPainter& zeichner, const QRect& zeile, const QString& text, const QList<int>& breiten,
                    const QColor& hintergrund, const QColor& schrift, bool mitKontrollkaestchen) {
  zeichner.save();
  zeichner.fillRect(zeile, hintergrund);
  zeichner.setPen(schrift);
  if (text.startsWith('-') || text.endsWith('-')) {
    const int mitte = zeile.top() + zeile.height() / 2;
    zeichner.drawLine(zeile.left(), mitte, zeile.right(), mitte);
  } else if (!text.isEmpty()) {
    const QStringList felder = text.split(';');
    const std::vector<TSpalte> spalten = SpaltenAufteilen(zeile, breiten, mitKontrollkaestchen);
    for (std::size_t j = 0; j < spalten.size() && static_cast<qsizetype>(j) < felder.size(); ++j) {
      if (!spalten[j].Sichtbar) continue;
      const QRect zelle(spalten[j].Links, zeile.top(), spalten[j].Rechts - spalten[j].Links, zeile.height());
      zeichner.setClipRect(zelle);
      zeichner.drawText(zelle.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, felder[j]);
    }
  }
  zeichner.restore();
}

TSpaltenDelegate::TSpaltenDelegate(QList<int> breiten, QObject* eltern)
    : QStyledItemDelegate(eltern), Breiten(std::move(breiten)) {}

void TSpaltenDelegate::paint(QPainter* zeichner, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const bool gewaehlt = option.state & QStyle::State_Selected;
  const QPalette& p = option.palette;
  ZeichneSpalten(*zeichner, option.rect, index.data(Qt::DisplayRole).toString(), Breiten,
                 gewaehlt ? p.color(QPalette::Highlight) : p.color(QPalette::Base),
                 gewaehlt ? p.color(QPalette::HighlightedText) : p.color(QPalette::Text));
}

QPixmap NeuesBitmap(int groesse) {
  QPixmap bild(qMax(1, groesse), qMax(1, groesse));
  bild.fill(Qt::transparent);
  return bild;
}

QPixmap Zustandssymbol(int index) {
  if (index < 0 || index > 4) index = 0;
  static const QColor farben[] = {QColor(40, 90, 200), QColor(200, 60, 120), QColor(210, 160, 0), QColor(0, 140, 0),
                                  QColor(200, 0, 0)};
  static const char* zeichen[] = {"M", "W", "E", "S", "A"};
  QPixmap bild(16, 16);
  bild.fill(Qt::transparent);
  QPainter p(&bild);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(farben[index]);
  p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setBold(true);
  f.setPixelSize(10);
  p.setFont(f);
  p.setPen(Qt::white);
  p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QLatin1String(zeichen[index]));
  return bild;
}

bool TasteGedrueckt(Qt::KeyboardModifier taste) {
  return QGuiApplication::queryKeyboardModifiers().testFlag(taste);
}

void Geschuetzt(const std::function<void()>& befehl) {
  try {
    befehl();
  } catch (const std::exception& fehler) {
    WartenSchliessen();
    Meldung(QString::fromStdString(fehler.what()), mtFehler, kOK, 1);
  }
}

int WaehleEintrag(QWidget* eltern, const QString& titel, const QStringList& eintraege, int vorauswahl,
                  const QList<int>& breiten, int fensterbreite) {
  QDialog fenster(eltern);
  fenster.setWindowTitle(titel);
  fenster.resize(fensterbreite, 300);
  auto* liste = new QTreeWidget(&fenster);
  liste->setRootIsDecorated(false);
  liste->setHeaderHidden(true);
  liste->setColumnCount(static_cast<int>(breiten.size()));
  for (int i = 0; i < breiten.size(); ++i) liste->setColumnWidth(i, breiten[i]);
  for (const QString& eintrag : eintraege) new QTreeWidgetItem(liste, eintrag.split(QLatin1Char(';')));
  if (vorauswahl >= 0 && vorauswahl < liste->topLevelItemCount())
    liste->setCurrentItem(liste->topLevelItem(vorauswahl));
  auto* knoepfe = new QDialogButtonBox(&fenster);
  knoepfe->addButton(QStringLiteral("Übernehmen"), QDialogButtonBox::AcceptRole);
  knoepfe->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
  QObject::connect(knoepfe, &QDialogButtonBox::accepted, &fenster, &QDialog::accept);
  QObject::connect(knoepfe, &QDialogButtonBox::rejected, &fenster, &QDialog::reject);
  QObject::connect(liste, &QTreeWidget::itemDoubleClicked, &fenster, &QDialog::accept);
  auto* spalte = new QVBoxLayout(&fenster);
  spalte->addWidget(liste);
  spalte->addWidget(knoepfe);
  if (fenster.exec() != QDialog::Accepted || !liste->currentItem()) return -1;
  return liste->indexOfTopLevelItem(liste->currentItem());
}

// ---- date field ------------------------------------------------------------------------------

TDatumsfeld::TDatumsfeld(QWidget* eltern) : QDateEdit(eltern) {}

TDatumsfeld::TDatumsfeld(const QDate& datum, QWidget* eltern) : QDateEdit(datum, eltern) {}

void TDatumsfeld::keyPressEvent(QKeyEvent* ereignis) {
  const QString zeichen = ereignis->text();
  const bool ziffer = zeichen.size() == 1 && zeichen[0] >= u'0' && zeichen[0] <= u'9';
  const bool punkt = zeichen == QLatin1String(".") || zeichen == QLatin1String(",");
  const bool ohneStrg = !(ereignis->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
  if (!isReadOnly() && ohneStrg && (ziffer || (punkt && FTippt))) {
    if (!FTippt) {
      FTippt = true;
      FEingabe.clear();
    }
    if (FEingabe.size() < 10) FEingabe += ziffer ? zeichen : QStringLiteral(".");
    Zeigen();
    if (DatumVollstaendigGetippt(FEingabe)) Abschliessen();
    ereignis->accept();
    return;
  }
  if (FTippt) {
    switch (ereignis->key()) {
      case Qt::Key_Backspace:
        FEingabe.chop(1);
        Zeigen();
        ereignis->accept();
        return;
      case Qt::Key_Escape:
        Verwerfen();
        ereignis->accept();
        return;
      default:
        // Return and every other key first settle the entry; a refused
        // entry keeps the key from acting (Return would close the window).
        if (!Abschliessen()) {
          ereignis->accept();
          return;
        }
    }
  }
  QDateEdit::keyPressEvent(ereignis);
}

void TDatumsfeld::focusOutEvent(QFocusEvent* ereignis) {
  if (FTippt) Abschliessen();
  QDateEdit::focusOutEvent(ereignis);
}

QValidator::State TDatumsfeld::validate(QString& text, int& position) const {
  // An entry being typed is no date yet; it is read whole by Abschliessen.
  if (FTippt) return QValidator::Intermediate;
  return QDateEdit::validate(text, position);
}

void TDatumsfeld::Zeigen() {
  // Past the date picker: it would read the unfinished entry section by
  // section as the cursor moves and put its own date back.
  const QSignalBlocker sperre(lineEdit());
  lineEdit()->setText(FEingabe);
  lineEdit()->setCursorPosition(static_cast<int>(FEingabe.size()));
}

void TDatumsfeld::Verwerfen() {
  FTippt = false;
  FEingabe.clear();
  {
    const QSignalBlocker sperre(lineEdit());
    lineEdit()->setText(textFromDateTime(dateTime()));
  }
  // Shows the date again and resets the picker's own state of the text.
  setDate(date());
}

bool TDatumsfeld::Abschliessen() {
  if (!FTippt) return true;
  const QString eingabe = FEingabe.trimmed();
  if (eingabe.isEmpty()) {
    Verwerfen();
    return true;
  }
  QDate datum;
  if (DatumVollstaendigGetippt(eingabe) && IstDatum(eingabe)) datum = DatumNachTag(TextZuDatum(eingabe));
  const bool gueltig = datum.isValid() && datum >= minimumDate() && datum <= maximumDate();
  Verwerfen();
  if (gueltig) {
    setDate(datum);
    return true;
  }
  Meldung(QStringLiteral("„%1“ ist kein gültiges Datum.\nBitte geben Sie das Datum als TT.MM.JJJJ ein.").arg(eingabe),
          mtFehler);
  selectAll();
  return false;
}

// ---- Qt's own texts -----------------------------------------------------------------------

namespace {

// The names of the page keys as German keyboards print them; Qt's German
// translation says "Bild aufwärts" and "Bild abwärts".
class TTastennamen : public QTranslator {
 public:
  using QTranslator::QTranslator;
  bool isEmpty() const override { return false; }
  QString translate(const char* kontext, const char* text, const char*, int) const override {
    if (qstrcmp(kontext, "QShortcut") != 0) return {};
    if (qstrcmp(text, "PgUp") == 0) return QStringLiteral("Bild auf");
    if (qstrcmp(text, "PgDown") == 0) return QStringLiteral("Bild ab");
    return {};
  }
};

}  // namespace

bool DeutscheQtTexteLaden() {
  auto* qt = new QTranslator(QCoreApplication::instance());
  const bool geladen = qt->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"),
                                QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
  if (geladen)
    QCoreApplication::installTranslator(qt);
  else
    delete qt;
  // Installed last, asked first.
  QCoreApplication::installTranslator(new TTastennamen(QCoreApplication::instance()));
  return geladen;
}
