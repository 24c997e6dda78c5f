#include "shell/F_Mitfinanzierung.h"

#include "base/F_Allgemein.h"
#include "base/U_Einstellungen.h"

#include <QEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {
constexpr quint16 kLinks = 219;
constexpr quint16 kOben = 220;
constexpr quint16 kBreite = 227;
constexpr quint16 kHoehe = 228;
}  // namespace

TfrmOLAMitfin::TfrmOLAMitfin(QWidget* eltern) : QDialog(eltern, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setWindowTitle(QStringLiteral("Mitfinanzierungen"));
  setModal(false);
  setSizeGripEnabled(true);
  resize(260, 160);
  auto* haupt = new QVBoxLayout(this);
  haupt->setContentsMargins(0, 0, 0, 0);
  Liste = new QListWidget(this);
  Liste->setObjectName(QStringLiteral("Liste"));
  Liste->setToolTip(QStringLiteral("Klicken, um zu wechseln"));
  // Entries "number;name": the number in a column as wide as six digits,
  // the name in the rest of the line.
  Liste->setItemDelegate(new TSpaltenDelegate({fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 8, 1}, Liste));
  Liste->setMouseTracking(true);
  Liste->viewport()->installEventFilter(this);
  haupt->addWidget(Liste);

  connect(Liste, &QListWidget::itemClicked, this, [this](QListWidgetItem* eintrag) {
    const int nummer = eintrag->text().section(QLatin1Char(';'), 0, 0).trimmed().toInt();
    if (nummer > 0 && ZeigeNummer) ZeigeNummer(nummer);
  });
}

void TfrmOLAMitfin::SetzeEintraege(const QStringList& eintraege) {
  Liste->clear();
  Liste->addItems(eintraege);
}

bool TfrmOLAMitfin::eventFilter(QObject* objekt, QEvent* ereignis) {
  // The entry under the mouse pointer is selected, none outside the entries.
  if (objekt == Liste->viewport() && ereignis->type() == QEvent::MouseMove) {
    const QPoint ort = static_cast<QMouseEvent*>(ereignis)->position().toPoint();
    QListWidgetItem* eintrag = Liste->itemAt(ort);
    if (eintrag)
      Liste->setCurrentItem(eintrag);
    else
      Liste->clearSelection();
  }
  return QDialog::eventFilter(objekt, ereignis);
}

void TfrmOLAMitfin::showEvent(QShowEvent* ereignis) {
  QDialog::showEvent(ereignis);
  if (EinstellungLesenZahl(kBreite) > 0) {
    resize(EinstellungLesenZahl(kBreite), EinstellungLesenZahl(kHoehe));
    PlatziereFenster(*this, EinstellungLesenZahl(kLinks), EinstellungLesenZahl(kOben));
  }
  if (SichtbarkeitGeaendert) SichtbarkeitGeaendert(true);
}

void TfrmOLAMitfin::hideEvent(QHideEvent* ereignis) {
  QDialog::hideEvent(ereignis);
  EinstellungSchreibenZahl(kLinks, x());
  EinstellungSchreibenZahl(kOben, y());
  EinstellungSchreibenZahl(kBreite, width());
  EinstellungSchreibenZahl(kHoehe, height());
  if (SichtbarkeitGeaendert) SichtbarkeitGeaendert(false);
}
