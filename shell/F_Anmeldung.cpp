/*
 * Provides the login window over the users of a TOLA database and the password window it opens.
 * Fuellen puts one item per user into the list, with the user's index stored under Qt::UserRole.
 * TBenutzerZeile paints each row from that index, and BenutzerDerZeile maps a row back to its
 * user. Moving the mouse makes the fully visible row under it current. A left click inside the
 * list, or Return/Enter, calls WaehleBenutzer, which checks the user's access, asks for the
 * password, checks it, and only then stores user and password and accepts. Both windows position
 * themselves when shown.
 */
#include "shell/F_Anmeldung.h"

#include "core/U_OLA.h"
#include "base/F_Allgemein.h"
#include "config/F_AnmeldungBilder.h"
#include "base/F_Knopfzeile.h"
#include "base/U_Datum.h"
#include "base/U_Interaktion.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace {

const QColor kMarine(0, 0, 128);
const QColor kRot(255, 0, 0);
const QColor kGrau(128, 128, 128);
// The selected row: a light ground, so the navy and red names stay legible.
const QColor kAuswahl(204, 228, 247);

// A pixel size, not a point size, keeps row text at a fixed height whatever the screen resolution.
QFont Schrift(const QFont& basis, int pixel, bool fett = false) {
  QFont schrift(basis);
  schrift.setPixelSize(pixel);  // 18 and 12 points at 96 dpi
  schrift.setBold(fett);
  return schrift;
}

// Draws single-line text with its top-left corner at x, y. The 10000 by 100 box only keeps the
// text from being clipped.
void TextBei(QPainter& p, int x, int y, const QString& text) {
  p.drawText(QRect(x, y, 10000, 100), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}

// With a parent, its top-level window. Otherwise the first visible main window among the
// application's top-level widgets, or null when there is none.
QWidget* Hauptfenster(QWidget* eltern) {
  if (eltern) return eltern->window();
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->inherits("QMainWindow") && w->isVisible()) return w;
  return nullptr;
}

}  // namespace

// ---- TfrmKennwort ----

TfrmKennwort::TfrmKennwort(const TKennwortTexte& texte, QWidget* eltern) : QDialog(eltern) {
  setObjectName(QStringLiteral("frmKennwort"));
  setWindowTitle(texte.Titel);

  Bild = new QLabel;
  Bild->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
  Bild->setFixedSize(32, 32);
  Label1 = new QLabel(texte.Zeile1);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label2 = new QLabel(texte.Zeile2);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setWordWrap(true);
  Label3 = new QLabel(QStringLiteral(
      "Geben Sie bitte das Kennwort ein und bestätigen Sie, um fortfahren zu können!"));
  Label3->setObjectName(QStringLiteral("Label3"));
  Label3->setWordWrap(true);
  auto* linie = new QFrame;
  linie->setFrameShape(QFrame::HLine);
  linie->setFrameShadow(QFrame::Sunken);

  txtKennwort = new QLineEdit;
  txtKennwort->setObjectName(QStringLiteral("txtKennwort"));
  // Password echo mode masks the typed characters.
  txtKennwort->setEchoMode(QLineEdit::Password);
  QFont fett = txtKennwort->font();
  fett.setBold(true);
  txtKennwort->setFont(fett);
  auto* bezKennwort = new QLabel(QStringLiteral("&Kennwort:"));
  bezKennwort->setBuddy(txtKennwort);

  befOK = new QPushButton(QStringLiteral("Bestätigen"));
  befOK->setObjectName(QStringLiteral("befOK"));
  // As the default button, Bestätigen is triggered by Enter in the password field.
  befOK->setDefault(true);
  befAbbrechen = new QPushButton(QStringLiteral("Abbrechen"));
  befAbbrechen->setObjectName(QStringLiteral("befAbbrechen"));
  connect(befOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(befAbbrechen, &QPushButton::clicked, this, &QDialog::reject);

  auto* texteSpalte = new QVBoxLayout;
  texteSpalte->addWidget(Label1);
  texteSpalte->addWidget(Label2);
  auto* oben = new QHBoxLayout;
  oben->addWidget(Bild, 0, Qt::AlignTop);
  oben->addLayout(texteSpalte, 1);
  auto* eingabe = new QHBoxLayout;
  eingabe->addWidget(bezKennwort);
  eingabe->addWidget(txtKennwort, 1);
  auto* knoepfe = Knopfzeile({befOK, befAbbrechen});
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(oben);
  layout->addWidget(linie);
  layout->addWidget(Label3);
  layout->addLayout(eingabe);
  layout->addLayout(knoepfe);
  setMinimumWidth(380);
  txtKennwort->setFocus();
}

QString TfrmKennwort::Kennwort() const { return txtKennwort->text(); }

// The frame geometry is read after the base showEvent, so the dialog's size is known. It is
// centred on the main window, or else on the primary screen's available area, and keeps its
// position when neither exists.
void TfrmKennwort::showEvent(QShowEvent* ereignis) {
  QDialog::showEvent(ereignis);
  QRect rahmen = frameGeometry();
  if (QWidget* haupt = Hauptfenster(parentWidget()))
    rahmen.moveCenter(haupt->frameGeometry().center());
  else if (const QScreen* bildschirm = QGuiApplication::primaryScreen())
    rahmen.moveCenter(bildschirm->availableGeometry().center());
  move(rahmen.topLeft());
  // Focus is set to the password field here as well as in the constructor.
  txtKennwort->setFocus();
}

// ---- TBenutzerZeile ----

TBenutzerZeile::TBenutzerZeile(const TOLA& datenbank, QObject* eltern)
    : QStyledItemDelegate(eltern), Datenbank(datenbank) {}

// Every row has the same fixed height, whatever its content. This matches the item size hints set
// in Fuellen and the uniform item sizes of the list.
QSize TBenutzerZeile::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
  return {300, Anmeldung::Zeilenhoehe};
}

void TBenutzerZeile::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  // The index was stored by Fuellen. An index outside the user list paints nothing, not even the
  // background.
  const int nr = index.data(Qt::UserRole).toInt();
  if (nr < 0 || nr >= Datenbank.Benutzer.Anzahl()) return;
  const TBenutzer& benutzer = Datenbank.Benutzer[nr];
  const QRect r = option.rect;
  p->save();
  // Selected rows get the light selection colour instead of the palette's base colour.
  p->fillRect(r, (option.state & QStyle::State_Selected) ? kAuswahl : option.palette.color(QPalette::Base));
  QPixmap bild;
  // When Bild64 gives no picture, the row simply has none. The picture sits 4 px from the row's
  // top-left corner.
  if (Bild64(benutzer, bild)) p->drawPixmap(r.left() + 4, r.top() + 4, bild);

  // Compared by address: the row is the logged-in user only if it is the very same object.
  const bool angemeldet = Datenbank.AktBenutzer() == &benutzer;
  p->setFont(Schrift(option.font, 24));
  const QString name = Zeilenname(benutzer, angemeldet);
  // For the logged-in user the name is drawn twice: navy 1 px lower right, then red at 95, 10 on
  // top, which gives the embossed look.
  if (angemeldet) {
    p->setPen(kMarine);
    TextBei(*p, r.left() + 96, r.top() + 11, name);
    p->setPen(kRot);
  } else {
    p->setPen(kMarine);
  }
  TextBei(*p, r.left() + 95, r.top() + 10, name);

  p->setFont(Schrift(option.font, 16));
  p->setPen(kGrau);
  TextBei(*p, r.left() + 110, r.top() + 45, benutzer.VollerName);
  // The club function is right-aligned 5 px from the row's right edge, on the same line as the
  // full name.
  const QRect rechts(r.left(), r.top() + 45, r.width() - 5, 30);
  p->drawText(rechts, Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine, benutzer.Funktion);
  p->restore();
}

// ---- TfrmLogin ----

TfrmLogin::TfrmLogin(const TOLA& datenbank, QWidget* eltern) : QDialog(eltern), Datenbank(datenbank) {
  setObjectName(QStringLiteral("frmLogin"));
  setWindowTitle(QStringLiteral("Anmeldung an ") + datenbank.Dateibeschreibung);
  setSizeGripEnabled(true);

  lstBenutzer = new QListWidget;
  lstBenutzer->setObjectName(QStringLiteral("lstBenutzer"));
  // The delegate is parented to the list, so it is deleted with it.
  lstBenutzer->setItemDelegate(new TBenutzerZeile(datenbank, lstBenutzer));
  lstBenutzer->setUniformItemSizes(true);
  lstBenutzer->setMouseTracking(true);
  // Mouse tracking on the viewport delivers MouseMove without a pressed button. The hover
  // selection in ZeileUnterZeiger relies on it.
  lstBenutzer->viewport()->setMouseTracking(true);
  lstBenutzer->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  lstBenutzer->setFrameShape(QFrame::NoFrame);
  // The filter on the list catches Return/Enter. The filter on the viewport catches the mouse
  // events.
  lstBenutzer->installEventFilter(this);
  lstBenutzer->viewport()->installEventFilter(this);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(lstBenutzer);
  Fuellen();
}

// The list is cleared first, so calling this again does not duplicate rows. The logged-in user's
// row is made current.
void TfrmLogin::Fuellen() {
  lstBenutzer->clear();
  const TBenutzer* aktuell = Datenbank.AktBenutzer();
  for (int i = 0; i < Datenbank.Benutzer.Anzahl(); ++i) {
    auto* eintrag = new QListWidgetItem(Datenbank.Benutzer[i].Name, lstBenutzer);
    eintrag->setData(Qt::UserRole, i);
    eintrag->setSizeHint(QSize(300, Anmeldung::Zeilenhoehe));
    if (&Datenbank.Benutzer[i] == aktuell) lstBenutzer->setCurrentRow(i);
  }
}

// Null for a row outside the list, or for an item whose stored index no longer lies within the
// users.
const TBenutzer* TfrmLogin::BenutzerDerZeile(int zeile) const {
  const QListWidgetItem* eintrag = lstBenutzer->item(zeile);
  if (!eintrag) return nullptr;
  const int nr = eintrag->data(Qt::UserRole).toInt();
  return nr >= 0 && nr < Datenbank.Benutzer.Anzahl() ? &Datenbank.Benutzer[nr] : nullptr;
}

void TfrmLogin::showEvent(QShowEvent* ereignis) {
  // Falls back to a height of 768 when there is no primary screen.
  int bildschirmhoehe = 768;
  if (const QScreen* bildschirm = QGuiApplication::primaryScreen()) bildschirmhoehe = bildschirm->size().height();
  // Window height comes from the number of rows and the screen height. Width is at least 440, and
  // the window is placed at the mouse pointer before it appears.
  const int hoehe = Anmeldehoehe(lstBenutzer->count(), bildschirmhoehe);
  resize(qMax(width(), 440), hoehe);
  BeimMauszeiger(*this);
  QDialog::showEvent(ereignis);
  // After showing, the current user's row is scrolled into view.
  if (lstBenutzer->currentItem()) lstBenutzer->scrollToItem(lstBenutzer->currentItem());
  lstBenutzer->setFocus();
}

void TfrmLogin::ZeileUnterZeiger(const QPoint& punkt) {
  const QModelIndex index = lstBenutzer->indexAt(punkt);
  if (!index.isValid()) return;
  const QRect zeile = lstBenutzer->visualRect(index);
  // Only a row lying wholly inside the viewport becomes current. A row partly cut off at the edge
  // is ignored.
  if (lstBenutzer->viewport()->rect().contains(zeile)) lstBenutzer->setCurrentIndex(index);
}

bool TfrmLogin::eventFilter(QObject* objekt, QEvent* ereignis) {
  if (objekt == lstBenutzer && ereignis->type() == QEvent::KeyPress) {
    const int taste = static_cast<QKeyEvent*>(ereignis)->key();
    // Return/Enter on the list chooses the current user, and the key is consumed.
    if (taste == Qt::Key_Return || taste == Qt::Key_Enter) {
      WaehleBenutzer();
      return true;
    }
  }
  if (objekt == lstBenutzer->viewport()) {
    switch (ereignis->type()) {
      case QEvent::MouseMove:
        ZeileUnterZeiger(static_cast<QMouseEvent*>(ereignis)->position().toPoint());
        break;
      case QEvent::MouseButtonPress:
        // Remembers whether the press was with the left button. Any other button clears the flag.
        FGedrueckt = static_cast<QMouseEvent*>(ereignis)->button() == Qt::LeftButton;
        break;
      case QEvent::MouseButtonRelease: {
        const auto* maus = static_cast<QMouseEvent*>(ereignis);
        const bool innen = lstBenutzer->viewport()->rect().contains(maus->position().toPoint());
        // A click needs a left press, a left release inside the viewport and an active window. A
        // release after dragging outside chooses nothing.
        const bool klick = FGedrueckt && maus->button() == Qt::LeftButton && innen && isActiveWindow();
        // The flag is reset on every release, so each click needs a press of its own.
        FGedrueckt = false;
        if (klick) {
          // The press has selected the row; the release is used up here.
          WaehleBenutzer();
          return true;
        }
        break;
      }
      default: break;
    }
  }
  return QDialog::eventFilter(objekt, ereignis);
}

void TfrmLogin::WaehleBenutzer() {
  const TBenutzer* benutzer = BenutzerDerZeile(lstBenutzer->currentRow());
  // The current row must also be selected, not just current.
  if (!benutzer || !lstBenutzer->currentItem() || !lstBenutzer->currentItem()->isSelected()) return;
  const TAnmeldeWahl zugang = PruefeZugang(Datenbank, *benutzer);
  // Access is checked before any password is asked. A refusal is shown as information and the
  // login window stays open.
  if (zugang != TAnmeldeWahl::Angemeldet) {
    Meldung(AnmeldeMeldung(zugang), mtInformation, kOK);
    return;
  }
  TfrmKennwort kennwort(KennwortTexteAnmeldung(*benutzer, Jetzt()), this);
  if (kennwort.exec() != QDialog::Accepted) return;
  // A wrong password shows an error and leaves the window open for another choice.
  const TAnmeldeWahl wahl = PruefeKennwortEingabe(*benutzer, kennwort.Kennwort());
  if (wahl != TAnmeldeWahl::Angemeldet) {
    Meldung(AnmeldeMeldung(wahl), mtFehler, kOK);
    return;
  }
  // User and password are stored only after both checks pass; accept then closes the window with
  // Accepted.
  FGewaehlt = benutzer;
  FKennwort = kennwort.Kennwort();
  accept();
}
