#include "calendar/U_Feiertage.h"

QDate Ostersonntag(int jahr) {
  const int k = jahr / 100;
  const int m = 15 + (3 * k + 3) / 4 - (8 * k + 13) / 25;
  const int s = 2 - (3 * k + 3) / 4;
  const int a = jahr % 19;
  const int d = (19 * a + m) % 30;
  const int r = d / 29 + (d / 28 - d / 29) * (a / 11);
  const int vollmond = 21 + d - r;  // Easter full moon as a day of March
  const int sonntagszahl = 7 - (jahr + jahr / 4 + s) % 7;
  const int abstand = 7 - (vollmond - sonntagszahl) % 7;
  const int maerztag = vollmond + abstand;
  return maerztag > 31 ? QDate(jahr, 4, maerztag - 31) : QDate(jahr, 3, maerztag);
}

QDate Muttertag(int jahr) {
  const QDate ersterMai(jahr, 5, 1);
  return ersterMai.addDays(14 - ersterMai.dayOfWeek());
}

QDate BussUndBettag(int jahr) {
  return QDate(jahr, 11, 23).addDays(-QDate(jahr, 11, 27).dayOfWeek());
}

QDate VierterAdvent(int jahr) {
  const QDate weihnachten(jahr, 12, 25);
  return weihnachten.addDays(-weihnachten.dayOfWeek());
}

const QVector<TFeiertag>& FeiertagsMenue() {
  static const QVector<TFeiertag> menue = {
      {1, QStringLiteral("Heilig Drei König (6. Januar)")},
      {11, QStringLiteral("Rosenmontag (48 Tage vor Ostern)")},
      {2, QStringLiteral("Ostersonntag (So. n. 1. Vollmond im Frühling)")},
      {3, QStringLiteral("Tag der Arbeit (1. Mai)")},
      {12, QStringLiteral("Muttertag (2. Maisonntag)")},
      {4, QStringLiteral("Christi Himmelfahrt (39 Tage n. Ostern)")},
      {5, QStringLiteral("Pfingstsonntag (49 Tage nach Ostern)")},
      {6, QStringLiteral("Fronleichnam (60 Tage nach Ostern)")},
      {7, QStringLiteral("Mariä Himmelfahrt (15. August)")},
      {8, QStringLiteral("Tag der Deutschen Einheit (3. Oktober)")},
      {9, QStringLiteral("Allerheiligen (1. November)")},
      {13, QStringLiteral("Buß- und Bettag (Mittwoch vor 23. Nov.)")},
      {15, QStringLiteral("Erster Advent (drei Wochen vor 4. Adv.)")},
      {14, QStringLiteral("Vierter Advent (Sonntag vor 25. Dez.)")},
      {10, QStringLiteral("1. Weihnachtsfeiertag (25. Dezember)")},
  };
  return menue;
}

QDate FeiertagDatum(int tag, int jahr, const QDate& heute) {
  switch (tag) {
    case TagHeute: return heute;
    case 1: return QDate(jahr, 1, 6);
    case 11: return Ostersonntag(jahr).addDays(-48);
    case 2: return Ostersonntag(jahr);
    case 3: return QDate(jahr, 5, 1);
    case 12: return Muttertag(jahr);
    case 4: return Ostersonntag(jahr).addDays(39);
    case 5: return Ostersonntag(jahr).addDays(49);
    case 6: return Ostersonntag(jahr).addDays(60);
    case 7: return QDate(jahr, 8, 15);
    case 8: return QDate(jahr, 10, 3);
    case 9: return QDate(jahr, 11, 1);
    case 13: return BussUndBettag(jahr);
    case 15: return VierterAdvent(jahr).addDays(-21);
    case 14: return VierterAdvent(jahr);
    case 10: return QDate(jahr, 12, 25);
    default: return QDate(jahr, 1, 1);
  }
}

QStringList FeiertagsZeilen(int jahr) {
  QStringList zeilen;
  for (const TFeiertag& f : FeiertagsMenue())
    zeilen << FeiertagDatum(f.Tag, jahr, QDate()).toString(QStringLiteral("dd.MM.yyyy")) + ' ' + f.Titel;
  return zeilen;
}
