#pragma once
// Holidays of the calendar: the four computed dates and the holiday entries
// of the context menu, each with its tag and caption.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

// Easter Sunday of the Gregorian calendar (Gauss' formula, Lichtenberg's form).
QDate Ostersonntag(int jahr);
// Second Sunday of May.
QDate Muttertag(int jahr);
// The Wednesday before 23 November (falls on 16..22 November).
QDate BussUndBettag(int jahr);
// The Sunday before 25 December (falls on 18..24 December).
QDate VierterAdvent(int jahr);

// One entry of the context menu: the tag that selects the rule, and the caption.
struct TFeiertag {
  int Tag;
  QString Titel;
};

// The tag of the "today" entry at the top of the menu.
constexpr int TagHeute = 0;

// The holiday entries of the context menu in menu order (without "Heute").
const QVector<TFeiertag>& FeiertagsMenue();

// The date that the menu entry with this tag stands for in the given year.
// TagHeute gives `heute`; an unknown tag gives 1 January.
QDate FeiertagDatum(int tag, int jahr, const QDate& heute);

// One line per holiday of the menu: "TT.MM.JJJJ Caption", in menu order.
QStringList FeiertagsZeilen(int jahr);
