#include "calendar/U_KalenderRegeln.h"

#include <algorithm>
#include <array>

namespace {

const std::array<const char*, 7> kWochentage = {"Montag",     "Dienstag", "Mittwoch", "Donnerstag",
                                                "Freitag",    "Samstag",  "Sonntag"};
const std::array<const char*, 12> kMonate = {"Januar",    "Februar", "März",     "April",
                                             "Mai",       "Juni",    "Juli",     "August",
                                             "September", "Oktober", "November", "Dezember"};

int TageImMonat(int jahr, int monat) { return QDate(jahr, monat, 1).daysInMonth(); }

QDate Geklemmt(int jahr, int monat, int tag) {
  return QDate(jahr, monat, std::min(tag, TageImMonat(jahr, monat)));
}

}  // namespace

QString Wochentagsname(int isoTag) {
  if (isoTag < 1 || isoTag > 7) return {};
  return QString::fromUtf8(kWochentage[isoTag - 1]);
}

QString Monatsname(int monat) {
  if (monat < 1 || monat > 12) return {};
  return QString::fromUtf8(kMonate[monat - 1]);
}

QString LangesDatum(const QDate& datum) {
  if (!datum.isValid()) return {};
  return QStringLiteral("%1, %2. %3 %4")
      .arg(Wochentagsname(datum.dayOfWeek()))
      .arg(datum.day())
      .arg(Monatsname(datum.month()))
      .arg(datum.year());
}

QString TagesBeschriftung(const QDate& datum) {
  if (!datum.isValid()) return {};
  return LangesDatum(datum) + QStringLiteral(" (KW %1)").arg(datum.weekNumber());
}

QString HeuteBeschriftung(const QDate& heute) { return QStringLiteral("heute, ") + LangesDatum(heute); }

bool JahrUebernehmbar(int jahr) { return jahr >= JahrMinimum && jahr <= JahrMaximum; }

QDate MitMonat(const QDate& datum, int monat) {
  if (!datum.isValid() || monat < 1 || monat > 12) return datum;
  return Geklemmt(datum.year(), monat, datum.day());
}

QDate MitJahr(const QDate& datum, int jahr) {
  if (!datum.isValid()) return datum;
  return Geklemmt(jahr, datum.month(), datum.day());
}

QDate NachDoppelklick(const QDate& datum) {
  if (!datum.isValid()) return datum;
  QDate ziel = datum;
  if (datum.day() == 1)
    ziel = datum.addDays(-1);  // last day of the month before
  else if (datum.day() == datum.daysInMonth())
    ziel = datum.addDays(1);  // first day of the next month
  return JahrUebernehmbar(ziel.year()) ? ziel : datum;
}
