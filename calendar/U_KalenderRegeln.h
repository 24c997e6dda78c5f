#pragma once
// The rules of the calendar window that need no window: German date texts,
// the ISO week, and how the shown date moves on a change of month or year
// and on a double click.

#include <QDate>
#include <QString>

// The year box accepts these years; the calendar never leaves them.
constexpr int JahrMinimum = 1900;
constexpr int JahrMaximum = 2500;

// German names, independent of the system's language. isoTag: Monday = 1 .. Sunday = 7.
QString Wochentagsname(int isoTag);
QString Monatsname(int monat);

// "Sonntag, 16. Dezember 2018"
QString LangesDatum(const QDate& datum);
// "Sonntag, 16. Dezember 2018 (KW 50)" with the ISO 8601 week number.
QString TagesBeschriftung(const QDate& datum);
// Caption of the "today" menu entry: "heute, Sonntag, 16. Dezember 2018".
QString HeuteBeschriftung(const QDate& heute);

// True when the year box may pass this year on to the calendar.
bool JahrUebernehmbar(int jahr);

// The date moved to another month or year of the same day, the day reduced
// to the last day of the target month where it does not exist there.
QDate MitMonat(const QDate& datum, int monat);
QDate MitJahr(const QDate& datum, int jahr);

// Double click: from the 1st to the last day of the month before, from the
// last day of a month to the 1st of the next; any other day stays. A step
// out of the years of the year box is not taken.
QDate NachDoppelklick(const QDate& datum);
