#pragma once
// The command line of the calendar:
//   kalender [--datum TT.MM.JJJJ]   opens the window on that day instead of today
//   kalender --feiertage JAHR       prints the holidays of the year, no window
//   kalender --hilfe                prints the short usage

#include <QDate>
#include <QString>
#include <QStringList>

// Years the holiday list accepts: the Gregorian calendar, four-digit years.
constexpr int FeiertagsJahrMinimum = 1583;
constexpr int FeiertagsJahrMaximum = 9999;

struct TKalenderAufruf {
  enum class TArt { Fenster, Feiertage, Hilfe, Fehler };
  TArt Art = TArt::Fenster;
  bool OhneFenster = false;  // a text call (--feiertage, --hilfe): answered without a window
  int Jahr = 0;              // --feiertage
  QDate Datum;               // --datum; invalid when not given
  QString Meldung;           // the German message of an error
};

// Reads the arguments after the program name.
TKalenderAufruf LeseAufruf(const QStringList& argumente);

QString AufrufHilfe();
