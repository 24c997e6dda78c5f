#include "payments/U_Geschaeftstage.h"

#include "base/U_Datum.h"

int OstersonntagTag(int jahr) {
  // The anonymous Gregorian computation (Meeus, Jones, Butcher).
  const int a = jahr % 19;
  const int b = jahr / 100;
  const int c = jahr % 100;
  const int d = b / 4;
  const int e = b % 4;
  const int f = (b + 8) / 25;
  const int g = (b - f + 1) / 3;
  const int h = (19 * a + b - d - g + 15) % 30;
  const int i = c / 4;
  const int k = c % 4;
  const int l = (32 + 2 * e + 2 * i - h - k) % 7;
  const int m = (a + 11 * h + 22 * l) / 451;
  const int monat = (h + l - 7 * m + 114) / 31;
  const int tagImMonat = (h + l - 7 * m + 114) % 31 + 1;
  return TagAus(jahr, monat, tagImMonat);
}

bool IstGeschaeftstag(int tag) {
  const QDate datum = DatumNachTag(tag);
  if (datum.dayOfWeek() >= Qt::Saturday) return false;
  const int monat = datum.month();
  const int t = datum.day();
  if ((monat == 1 && t == 1) || (monat == 5 && t == 1) || (monat == 12 && (t == 25 || t == 26))) return false;
  const int ostern = OstersonntagTag(datum.year());
  return tag != ostern - 2 && tag != ostern + 1;
}

int NaechsterGeschaeftstag(int tag) {
  while (!IstGeschaeftstag(tag)) ++tag;
  return tag;
}

int SpaetesterEinzugstag(int heute) { return TagNachDatum(DatumNachTag(heute).addYears(1)); }
