#include "calendar/F_Kalender.h"

#include "calendar/U_Feiertage.h"
#include "calendar/U_KalenderRegeln.h"

#include <QAction>
#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabBar>
#include <QVBoxLayout>

namespace {
constexpr int kKopfHoehe = 41;
constexpr int kKalenderSchrift = 16;  // pixels
constexpr int kKalenderMindesthoehe = 280;
}  // namespace

TfrmKalender::TfrmKalender(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
  setWindowTitle(QStringLiteral("Kleiner Kalender"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(ErzeugeKopfleiste());
  ErzeugeKalender();
  ErzeugeMonatsreiter();
  layout->addWidget(Calendar1, 1);
  layout->addWidget(TabControl1);
  ErzeugeKontextmenue();
}

QWidget* TfrmKalender::ErzeugeKopfleiste() {
  auto* kopf = new QWidget(this);
  kopf->setFixedHeight(kKopfHoehe);
  auto* zeile = new QHBoxLayout(kopf);
  zeile->setContentsMargins(8, 0, 8, 0);
  bezTag = new QLabel(kopf);
  QFont fett = bezTag->font();
  fett.setBold(true);
  bezTag->setFont(fett);
  bezJahr = new QLabel(QStringLiteral("Jahr:"), kopf);
  txtJahr = new QSpinBox(kopf);
  txtJahr->setRange(JahrMinimum, JahrMaximum);
  bezJahr->setBuddy(txtJahr);
  zeile->addWidget(bezTag);
  zeile->addStretch(1);
  zeile->addWidget(bezJahr);
  zeile->addWidget(txtJahr);
  connect(txtJahr, &QSpinBox::valueChanged, this, &TfrmKalender::txtJahrChange);
  return kopf;
}

void TfrmKalender::ErzeugeKalender() {
  Calendar1 = new QCalendarWidget(this);
  Calendar1->setLocale(QLocale(QLocale::German, QLocale::Germany));
  Calendar1->setFirstDayOfWeek(Qt::Monday);
  Calendar1->setDateRange(QDate(JahrMinimum, 1, 1), QDate(JahrMaximum, 12, 31));
  Calendar1->setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);
  Calendar1->setNavigationBarVisible(false);  // month tabs and year box navigate
  Calendar1->setGridVisible(true);
  QFont schrift = Calendar1->font();
  schrift.setPixelSize(kKalenderSchrift);
  Calendar1->setFont(schrift);
  Calendar1->setMinimumHeight(kKalenderMindesthoehe);
  Calendar1->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(Calendar1, &QCalendarWidget::selectionChanged, this, &TfrmKalender::Calendar1Change);
  connect(Calendar1, &QCalendarWidget::activated, this, &TfrmKalender::Calendar1DblClick);
  connect(Calendar1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& ort) { PopupMenu1->popup(Calendar1->mapToGlobal(ort)); });
}

void TfrmKalender::ErzeugeMonatsreiter() {
  TabControl1 = new QTabBar(this);
  TabControl1->setShape(QTabBar::RoundedSouth);
  TabControl1->setExpanding(false);
  TabControl1->setDrawBase(false);
  TabControl1->setUsesScrollButtons(false);  // all twelve months always in view
  for (int monat = 1; monat <= 12; ++monat) TabControl1->addTab(Monatsname(monat));
  connect(TabControl1, &QTabBar::currentChanged, this, &TfrmKalender::TabControl1Change);
}

void TfrmKalender::ErzeugeKontextmenue() {
  PopupMenu1 = new QMenu(this);
  mnuHeute = PopupMenu1->addAction(QStringLiteral("Heute"), this, [this] { ZeigeFeiertag(TagHeute); });
  PopupMenu1->addSeparator();
  for (const TFeiertag& feiertag : FeiertagsMenue()) {
    const int tag = feiertag.Tag;
    PopupMenu1->addAction(feiertag.Titel, this, [this, tag] { ZeigeFeiertag(tag); });
  }
}

QDate TfrmKalender::AngezeigtesDatum() const { return Calendar1->selectedDate(); }

void TfrmKalender::showEvent(QShowEvent* ereignis) {
  QWidget::showEvent(ereignis);
  if (!m_bAktiviert) {
    m_bAktiviert = true;
    FormActivate();
  }
}

void TfrmKalender::FormActivate() {
  const QDate heute = QDate::currentDate();
  mnuHeute->setText(HeuteBeschriftung(heute));
  ZeigeDatum(m_Starttag.isValid() ? m_Starttag : heute);
}

// Every change of the calendar's date ends here: tabs, year box and label follow.
void TfrmKalender::Calendar1Change() {
  const QDate datum = AngezeigtesDatum();
  AbgleichMonatUndJahr(datum);
  bezTag->setText(TagesBeschriftung(datum));
}

void TfrmKalender::TabControl1Change(int index) {
  if (index < 0) return;
  ZeigeDatum(MitMonat(AngezeigtesDatum(), index + 1));
}

void TfrmKalender::txtJahrChange(int jahr) {
  if (!JahrUebernehmbar(jahr)) return;
  ZeigeDatum(MitJahr(AngezeigtesDatum(), jahr));
}

void TfrmKalender::Calendar1DblClick() { ZeigeDatum(NachDoppelklick(AngezeigtesDatum())); }

void TfrmKalender::ZeigeFeiertag(int tag) {
  const QDate heute = QDate::currentDate();
  const int jahr = tag == TagHeute ? heute.year() : AngezeigtesDatum().year();
  // The holiday's month and day are set in one step, so the old day never
  // has to exist in the holiday's month.
  ZeigeDatum(FeiertagDatum(tag, jahr, heute));
}

void TfrmKalender::ZeigeDatum(const QDate& datum) {
  if (!datum.isValid() || !JahrUebernehmbar(datum.year())) return;
  Calendar1->setSelectedDate(datum);
  Calendar1->setCurrentPage(datum.year(), datum.month());
  Calendar1Change();
}

void TfrmKalender::AbgleichMonatUndJahr(const QDate& datum) {
  const QSignalBlocker sperreReiter(TabControl1);
  const QSignalBlocker sperreJahr(txtJahr);
  TabControl1->setCurrentIndex(datum.month() - 1);
  txtJahr->setValue(datum.year());
}
