// The calendar window under the offscreen platform: the controls stay in
// step with the calendar's date whichever of them moves it.

#include "calendar/F_Kalender.h"
#include "calendar/U_KalenderRegeln.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QLabel>
#include <QMenu>
#include <QSpinBox>
#include <QTabBar>

#include <gtest/gtest.h>

namespace {

class KalenderFenster : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "test_calendar_fenster";
    static char* argv[] = {name, nullptr};
    static QApplication anwendung(argc, argv);
  }

  // Opens the window on the given day, as `kalender --datum` does.
  void Oeffne(const QDate& tag) {
    frm.SetzeStarttag(tag);
    frm.show();
  }

  // The calendar, the month tab, the year box and the label all show `datum`.
  void PruefeAnzeige(const QDate& datum) {
    EXPECT_EQ(frm.AngezeigtesDatum(), datum);
    EXPECT_EQ(frm.Calendar1->yearShown(), datum.year());
    EXPECT_EQ(frm.Calendar1->monthShown(), datum.month());
    EXPECT_EQ(frm.TabControl1->currentIndex(), datum.month() - 1);
    EXPECT_EQ(frm.txtJahr->value(), datum.year());
    EXPECT_EQ(frm.bezTag->text(), TagesBeschriftung(datum));
  }

  QAction* Menuepunkt(const QString& anfang) {
    for (QAction* a : frm.PopupMenu1->actions())
      if (a->text().startsWith(anfang)) return a;
    return nullptr;
  }

  TfrmKalender frm;
};

TEST_F(KalenderFenster, ErstesZeigenSetztDenStarttag) {
  Oeffne(QDate(2018, 12, 16));
  EXPECT_EQ(frm.windowTitle(), "Kleiner Kalender");
  EXPECT_EQ(frm.bezTag->text(), "Sonntag, 16. Dezember 2018 (KW 50)");
  PruefeAnzeige(QDate(2018, 12, 16));
  EXPECT_EQ(frm.TabControl1->tabText(2), QString::fromUtf8("März"));

  // Showing the window again keeps the day the user went to.
  frm.txtJahr->setValue(2019);
  frm.hide();
  frm.show();
  PruefeAnzeige(QDate(2019, 12, 16));
}

TEST_F(KalenderFenster, MonatUndJahrKuerzenDenTag) {
  Oeffne(QDate(2019, 1, 31));
  frm.TabControl1->setCurrentIndex(1);
  PruefeAnzeige(QDate(2019, 2, 28));

  frm.TabControl1->setCurrentIndex(0);
  frm.Calendar1->setSelectedDate(QDate(2020, 2, 29));
  PruefeAnzeige(QDate(2020, 2, 29));
  frm.txtJahr->setValue(2021);
  PruefeAnzeige(QDate(2021, 2, 28));
  EXPECT_EQ(frm.bezTag->text(), "Sonntag, 28. Februar 2021 (KW 8)");
}

TEST_F(KalenderFenster, DoppelklickUeberDieJahresgrenze) {
  Oeffne(QDate(2019, 1, 1));
  emit frm.Calendar1->activated(frm.AngezeigtesDatum());
  PruefeAnzeige(QDate(2018, 12, 31));
  emit frm.Calendar1->activated(frm.AngezeigtesDatum());
  PruefeAnzeige(QDate(2019, 1, 1));

  frm.Calendar1->setSelectedDate(QDate(2019, 3, 15));
  emit frm.Calendar1->activated(frm.AngezeigtesDatum());
  PruefeAnzeige(QDate(2019, 3, 15));
}

TEST_F(KalenderFenster, KontextmenueSpringtZumFeiertag) {
  Oeffne(QDate(2018, 1, 31));
  const QList<QAction*> punkte = frm.PopupMenu1->actions();
  ASSERT_EQ(punkte.size(), 17);
  EXPECT_TRUE(punkte[0]->text().startsWith("heute, "));
  EXPECT_TRUE(punkte[1]->isSeparator());

  // From 31 January straight to a February holiday.
  Menuepunkt("Rosenmontag")->trigger();
  PruefeAnzeige(QDate(2018, 2, 12));

  frm.txtJahr->setValue(2019);
  Menuepunkt("Ostersonntag")->trigger();
  PruefeAnzeige(QDate(2019, 4, 21));
  Menuepunkt(QString::fromUtf8("Buß- und Bettag"))->trigger();
  PruefeAnzeige(QDate(2019, 11, 20));

  punkte[0]->trigger();
  PruefeAnzeige(QDate::currentDate());
}

}  // namespace
