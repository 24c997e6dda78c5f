/*
 * Converts between day numbers counted from kTagNull, QDate values, fractional time stamps,
 * display texts and packed integers. Calendar work goes through DatumNachTag and TagNachDatum.
 * Time stamps are split by Zerlege into a day and rounded milliseconds, so ZeitText, ZeitZuZahl
 * and OhneMillisekunden see the same time. Heute and Jetzt read the local clock unless
 * gEingefroreneZeit holds a value; the test setters leave that value in place until
 * EchteUhrVerwenden clears it.
 */
#include "base/U_Datum.h"

#include <QDateTime>
#include <QStringList>

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

EKonvertierungsfehler::EKonvertierungsfehler(const QString& meldung) : std::runtime_error(meldung.toStdString()) {}

QString EKonvertierungsfehler::Meldung() const { return QString::fromStdString(what()); }

namespace {

const QDate kTagNull(1899, 12, 30);
constexpr int kMsProTag = 86'400'000;

int AufIntBegrenzt(qint64 wert) { return static_cast<int>(std::clamp<qint64>(wert, INT_MIN, INT_MAX)); }

// Division that rounds toward minus infinity, unlike C++'s truncation: for a = -1, b = 4, -1 / 4
// is 0 and the remainder is -1 with mixed signs, so the result is -1.
qint64 AbgerundetGeteilt(qint64 a, qint64 b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

// A time stamp split into its day and the milliseconds since midnight.
struct TZeitTeile {
  int tag = 0;
  int ms = 0;
};

// The day is the truncated value and the fraction is taken as an absolute value, matching the
// forward-counting fraction before day 0: -1.25 gives day -1 and 0.25 * 86 400 000 = 21 600 000 ms
// (06:00). A NaN or infinite stamp gives day 0 at 00:00.
TZeitTeile Zerlege(double zeitstempel) {
  if (!std::isfinite(zeitstempel)) return {};
  // Keep a day of headroom so the carry below cannot overflow.
  const double z = std::clamp(zeitstempel, double(INT_MIN) + 1.0, double(INT_MAX) - 1.0);
  TZeitTeile teile;
  teile.tag = static_cast<int>(std::trunc(z));
  const qint64 ms = std::llround(std::fabs(z - teile.tag) * kMsProTag);
  // Example: 10.9999999999 rounds to 86 400 000 ms, so the parts become day 11 at 0 ms instead of
  // an impossible time of 24:00:00.
  if (ms >= kMsProTag) {
    // Rounded up to midnight: that is the start of the following day.
    ++teile.tag;
    teile.ms = 0;
  } else {
    teile.ms = static_cast<int>(ms);
  }
  return teile;
}

// The frozen clock of the tests; empty = system clock.
std::optional<double> gEingefroreneZeit;

QString ZweiStellen(int zahl) { return QStringLiteral("%1").arg(zahl, 2, 10, QLatin1Char('0')); }
QString Jahr4(int jahr) { return QStringLiteral("%1").arg(jahr, 4, 10, QLatin1Char('0')); }
// Adding 100 before the second modulo keeps negative years two-digit: -5 gives (-5 + 100) % 100 =
// 95.
QString Jahr2(int jahr) { return ZweiStellen((jahr % 100 + 100) % 100); }

bool NurZiffern(const QString& text) {
  return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Leap days (29 February) on days before the given one, counted from an
// arbitrary origin; only differences are meaningful.
qint64 SchalttageVor(int tag) {
  const QDate datum = DatumNachTag(tag);
  // QDate year -1 is astronomical year 0, itself a leap year, so the floor-divided count below
  // stays correct before the common era.
  const qint64 astro = datum.year() < 0 ? datum.year() + 1 : datum.year();  // no year 0 in QDate
  const qint64 vorher = astro - 1;
  const qint64 schaltjahreVorher =
      AbgerundetGeteilt(vorher, 4) - AbgerundetGeteilt(vorher, 100) + AbgerundetGeteilt(vorher, 400);
  // Example: for 1.3.2000, vorher is 1999, giving 499 - 19 + 4 = 484, plus 1 because the 29
  // February of 2000 has passed; 28.2.2000 gives 484, so spans across that day differ by one.
  const bool schalttagSchonVorbei = QDate::isLeapYear(datum.year()) && datum.month() >= 3;
  return schaltjahreVorher + (schalttagSchonVorbei ? 1 : 0);
}

void ErsetzeErstes(QString& text, const QString& platzhalter, const QString& ersatz) {
  // Only the first match is replaced, found without regard to case; later copies of the
  // placeholder stay in the text.
  const qsizetype stelle = text.indexOf(platzhalter, 0, Qt::CaseInsensitive);
  if (stelle >= 0) text.replace(stelle, platzhalter.size(), ersatz);
}

QString JahreText(int vonJahr, int bisJahr) {
  if (vonJahr == bisJahr) return Jahr4(bisJahr);
  // Example: 2023 and 2024 give "2023+24", 2020 and 2024 give "2020-24", equal years just "2024".
  if (bisJahr == vonJahr + 1) return Jahr4(vonJahr) + u'+' + Jahr2(bisJahr);
  return Jahr4(vonJahr) + u'-' + Jahr2(bisJahr);
}

QString MonatJahr(const QDate& d) { return ZweiStellen(d.month()) + u'/' + Jahr2(d.year()); }
QString DatumKurz(const QDate& d) { return ZweiStellen(d.day()) + u'.' + ZweiStellen(d.month()) + u'.' + Jahr2(d.year()); }

}  // namespace

// --- Day numbers ---

int TagNachDatum(const QDate& datum) { return datum.isValid() ? AufIntBegrenzt(kTagNull.daysTo(datum)) : 0; }

QDate DatumNachTag(int tag) { return kTagNull.addDays(tag); }

int TagAus(int jahr, int monat, int tagImMonat) { return TagNachDatum(QDate(jahr, monat, tagImMonat)); }

// --- Today ---

namespace {

// The local wall clock as a UTC date-time with the local fields. The time
// zone's offset is looked up at most once a second: the C library reads
// the zone file on every lookup, and runs over 65,000 members ask often.
QDateTime LokaleUhr() {
  // The cache is per thread, so concurrent callers need no locking; each thread looks up the
  // offset the first time it asks in a new second.
  thread_local qint64 letzteSekunde = -1;
  thread_local qint64 versatzMs = 0;
  const qint64 ms = QDateTime::currentMSecsSinceEpoch();
  const qint64 sekunde = ms / 1000;
  if (sekunde != letzteSekunde) {
    versatzMs = qint64(QDateTime::fromMSecsSinceEpoch(ms).offsetFromUtc()) * 1000;
    letzteSekunde = sekunde;
  }
  // Adding the offset and tagging the result as UTC makes date() and time() return the local
  // wall-clock fields without another zone lookup.
  return QDateTime::fromMSecsSinceEpoch(ms + versatzMs, Qt::UTC);
}

}  // namespace

double Jetzt() {
  if (gEingefroreneZeit) return *gEingefroreneZeit;
  const QDateTime jetzt = LokaleUhr();
  return ZeitstempelAus(TagNachDatum(jetzt.date()), jetzt.time().msecsSinceStartOfDay());
}

// A frozen stamp passes through Zerlege, so a stamp a fraction of a millisecond before midnight
// already counts as the next day.
int Heute() { return gEingefroreneZeit ? Zerlege(*gEingefroreneZeit).tag : TagNachDatum(LokaleUhr().date()); }

void SetzeHeuteFuerTests(int tag) { gEingefroreneZeit = tag; }
void SetzeJetztFuerTests(double zeitstempel) { gEingefroreneZeit = zeitstempel; }
void EchteUhrVerwenden() { gEingefroreneZeit.reset(); }

int JahresEnde() { return TagAus(DatumNachTag(Heute()).year(), 12, 31); }

int BezugsJahresEnde() {
  const QDate heute = DatumNachTag(Heute());
  // Example: any day in July 2024 gives 31.12.2025; any day in June 2024 gives 31.12.2024.
  return TagAus(heute.year() + (heute.month() > 6 ? 1 : 0), 12, 31);
}

// --- Texts ---

QString DatumText(int tag, bool leerBeiNull) {
  if (tag == 0 && leerBeiNull) return {};
  const QDate d = DatumNachTag(tag);
  return ZweiStellen(d.day()) + u'.' + ZweiStellen(d.month()) + u'.' + Jahr4(d.year());
}

QString ZeitText(double zeitstempel) {
  const TZeitTeile teile = Zerlege(zeitstempel);
  const int sekunden = teile.ms / 1000;
  return DatumText(teile.tag) + QStringLiteral(", ") + ZweiStellen(sekunden / 3600) + u':' +
         ZweiStellen(sekunden / 60 % 60) + u':' + ZweiStellen(sekunden % 60);
}

int TextZuDatum(const QString& text) {
  const auto fehler = [&text] { return EKonvertierungsfehler(u'\'' + text + QStringLiteral("' ist kein gültiges Datum.")); };
  const QStringList teile = text.trimmed().split(u'.');
  // NurZiffern rejects empty parts, signs and inner blanks, so "1..2024" or "1.-2.2024" fail here.
  if (teile.size() != 3 || !std::all_of(teile.begin(), teile.end(), NurZiffern)) throw fehler();
  if (teile[0].size() > 2 || teile[1].size() > 2 || teile[2].size() != 4) throw fehler();
  const QDate datum(teile[2].toInt(), teile[1].toInt(), teile[0].toInt());
  // Catches days that do not exist, such as 31.02.2024, and the year 0000, which QDate treats as
  // invalid.
  if (!datum.isValid()) throw fehler();
  return TagNachDatum(datum);
}

bool IstDatum(const QString& text) {
  try {
    TextZuDatum(text);
    return true;
  } catch (const EKonvertierungsfehler&) {
    return false;
  }
}

bool DatumVollstaendigGetippt(const QString& text) {
  const QStringList teile = text.trimmed().split(u'.');
  return teile.size() == 3 && std::all_of(teile.begin(), teile.end(), NurZiffern) && !teile[0].isEmpty() &&
         teile[0].size() <= 2 && !teile[1].isEmpty() && teile[1].size() <= 2 && teile[2].size() == 4;
}

// --- Date arithmetic ---

int JahreZwischen(int von, int bis) {
  const QDate a = DatumNachTag(von), b = DatumNachTag(bis);
  if (a.year() >= b.year()) return 0;
  // Example: 15.03.2000 to 14.03.2010 gives 10 - 1 = 9, since the anniversary is one day short.
  const bool nochNichtErreicht = b.month() < a.month() || (b.month() == a.month() && b.day() < a.day());
  return b.year() - a.year() - (nochNichtErreicht ? 1 : 0);
}

int MonateZwischen(int von, int bis) {
  if (bis < von) return -1;
  const QDate a = DatumNachTag(von), b = DatumNachTag(bis);
  const int monate = 12 * (b.year() - a.year()) + b.month() - a.month();
  // Example: 31.01.2024 to 29.02.2024 is one calendar month minus 1 because 29 < 31, so 0.
  return monate - (b.day() < a.day() ? 1 : 0);
}

int TageOhneSchalttag(int von, int bis) {
  if (bis <= von) return 0;
  const qint64 tage = qint64(bis) - von;
  // Example: 1.1.2024 to 1.1.2025 spans 366 days, the leap-day counts differ by 1, so 365.
  return AufIntBegrenzt(tage - (SchalttageVor(bis) - SchalttageVor(von)));
}

int AddiereJahre(int tag, int jahre) {
  // Beyond a few million years no int32 day number exists anyway.
  jahre = std::clamp(jahre, -6'000'000, 6'000'000);
  const QDate von = DatumNachTag(tag);
  QDate ergebnis = von.addYears(jahre);  // 29 February -> 28 February in a common year
  if (!ergebnis.isValid()) return tag;
  // Only forward moves are pushed to 1 March; going back, addYears' 28 February stays.
  if (jahre > 0 && von.month() == 2 && von.day() == 29 && ergebnis.day() == 28) ergebnis = ergebnis.addDays(1);
  return TagNachDatum(ergebnis);
}

// --- Time stamps ---

double ZeitstempelAus(int tag, int millisekunden) {
  const double zeit = std::clamp(millisekunden, 0, kMsProTag - 1) / double(kMsProTag);
  // A negative day subtracts the fraction so the time still counts forward from midnight, matching
  // Zerlege.
  return tag >= 0 ? tag + zeit : tag - zeit;
}

std::int64_t ZeitZuZahl(double zeitstempel) {
  const TZeitTeile teile = Zerlege(zeitstempel);
  const int s = teile.ms / 1000;
  // Example: day 36525 at 13:05:09 gives 36 525 000 000 + 130 000 + 500 + 9 = 36 525 130 509.
  return std::int64_t(teile.tag) * 1'000'000 + (s / 3600) * 10'000 + (s / 60 % 60) * 100 + s % 60;
}

double ZahlZuZeit(std::int64_t zahl) {
  // Floor division keeps day numbers before 0 apart from their time: -940 000 gives day -1, and
  // the remainder -940 000 + 1 000 000 = 60 000 gives 06:00:00, the inverse of ZeitZuZahl.
  const int tag = AufIntBegrenzt(AbgerundetGeteilt(zahl, 1'000'000));
  qint64 zeit = zahl % 1'000'000;
  if (zeit < 0) zeit += 1'000'000;  // the time part of a day before day 0 still counts forward
  const int stunde = int(zeit / 10'000), minute = int(zeit / 100 % 100), sekunde = int(zeit % 100);
  if (stunde >= 24 || minute >= 60 || sekunde >= 60) return ZeitstempelAus(tag, 0);
  return ZeitstempelAus(tag, ((stunde * 60 + minute) * 60 + sekunde) * 1000);
}

double OhneMillisekunden(double zeitstempel) {
  const TZeitTeile teile = Zerlege(zeitstempel);
  // Integer division drops the milliseconds after Zerlege's rounding, so the result agrees with
  // ZeitText.
  return ZeitstempelAus(teile.tag, teile.ms / 1000 * 1000);
}

// --- Placeholders ---

QString ErsetzePlatzhalter(const QString& text, int vonTag, int bisTag) {
  const QDate von = DatumNachTag(vonTag), bis = DatumNachTag(bisTag);
  QString ergebnis = text;
  // Every replacement value consists only of digits, dots, '/', '+' and '-', so no replacement can
  // create a placeholder that a later entry would then match.
  const std::pair<const char16_t*, QString> ersetzungen[] = {
      {u"%Jahre%", JahreText(von.year(), bis.year())},
      {u"%JahrVon2%", Jahr2(von.year())},
      {u"%JahrVon4%", Jahr4(von.year())},
      {u"%JahrBis2%", Jahr2(bis.year())},
      {u"%JahrBis4%", Jahr4(bis.year())},
      {u"%DatVon4%", MonatJahr(von)},
      {u"%DatVon6%", DatumKurz(von)},
      {u"%DatVon8%", DatumText(vonTag)},
      {u"%DatBis4%", MonatJahr(bis)},
      {u"%DatBis6%", DatumKurz(bis)},
      {u"%DatBis8%", DatumText(bisTag)},
  };
  for (const auto& [platzhalter, ersatz] : ersetzungen) ErsetzeErstes(ergebnis, QString::fromUtf16(platzhalter), ersatz);
  return ergebnis;
}
