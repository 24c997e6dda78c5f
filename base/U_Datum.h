#pragma once
// Dates and time stamps as every record stores them.
//
// A date is a whole day number: days since 30.12.1899 (31.12.1999 = 36525).
// A time stamp is a double on the same scale with the time of day as the
// fraction; before day 0 the fraction still counts forward from midnight
// (-1.25 = 29.12.1899, 06:00). Day 0 doubles as "no date" in many places.

#include <QDate>
#include <QString>

#include <cstdint>
#include <stdexcept>

// A text that cannot be read as what the caller asked for (date, number).
class EKonvertierungsfehler : public std::runtime_error {
 public:
  explicit EKonvertierungsfehler(const QString& meldung);
  QString Meldung() const;
};

// --- Day numbers <-> calendar dates ---
// An invalid QDate gives 0; results beyond the int32 range are clamped.
int TagNachDatum(const QDate& datum);
QDate DatumNachTag(int tag);
// Day number of a calendar date; 0 for an impossible date.
int TagAus(int jahr, int monat, int tagImMonat);

// --- Today (replaceable for tests) ---
int Heute();
double Jetzt();
// Freeze the clock: Heute() gives this day, Jetzt() the day at midnight.
void SetzeHeuteFuerTests(int tag);
// Freeze the clock at a time stamp.
void SetzeJetztFuerTests(double zeitstempel);
// Back to the system clock.
void EchteUhrVerwenden();

// 31 December of the current year.
int JahresEnde();
// 31 December of the next year when the current month is after June,
// otherwise of the current year.
int BezugsJahresEnde();

// --- Texts ---
// "DD.MM.YYYY"; the empty text for day 0 when leerBeiNull is set.
QString DatumText(int tag, bool leerBeiNull = false);
// "DD.MM.YYYY, hh:nn:ss" (seconds cut after rounding to milliseconds).
QString ZeitText(double zeitstempel);
// Reads "dd.mm.yyyy": surrounding blanks allowed, day and month with one or
// two digits, the year always with four (no guessing of a century). Throws
// EKonvertierungsfehler for anything else.
int TextZuDatum(const QString& text);
// True when TextZuDatum reads the text.
bool IstDatum(const QString& text);
// True when a date being typed has the form of a whole date: day and month
// with one or two digits, a year of four, parted by dots (whether such a day
// exists is TextZuDatum's question).
bool DatumVollstaendigGetippt(const QString& text);

// --- Date arithmetic ---
// Completed years; 0 unless the from-year lies before the to-year.
int JahreZwischen(int von, int bis);
// Completed months; -1 when bis < von.
int MonateZwischen(int von, int bis);
// Days from von to bis - 1 that are not 29 February; 0 when bis <= von.
int TageOhneSchalttag(int von, int bis);
// The same day n years later (earlier for negative n); 29 February into a
// common year becomes 1 March going forward and 28 February going back.
int AddiereJahre(int tag, int jahre);

// --- Time stamps ---
// day * 1 000 000 + hh * 10 000 + nn * 100 + ss. The stamp is first rounded to
// whole milliseconds, then the milliseconds are dropped, so the number always
// agrees with ZeitText and with OhneMillisekunden.
std::int64_t ZeitZuZahl(double zeitstempel);
// The inverse; a time part that is no valid time of day (hour >= 24, minute
// or second >= 60) gives 00:00:00 on that day.
double ZahlZuZeit(std::int64_t zahl);
// The stamp with its milliseconds removed.
double OhneMillisekunden(double zeitstempel);
// A stamp from its parts (time in milliseconds since midnight, 0..86 399 999).
double ZeitstempelAus(int tag, int millisekunden);

// --- Placeholders of purpose texts ---
// Replaces, each at its first occurrence only and ignoring case, in this
// order: %Jahre%, %JahrVon2%, %JahrVon4%, %JahrBis2%, %JahrBis4%,
// %DatVon4%, %DatVon6%, %DatVon8%, %DatBis4%, %DatBis6%, %DatBis8%.
QString ErsetzePlatzhalter(const QString& text, int vonTag, int bisTag);
