#include "calendar/U_KalenderAufruf.h"

#include "calendar/U_KalenderRegeln.h"

#include <QRegularExpression>

namespace {

const QString kFeiertage = QStringLiteral("--feiertage");
const QString kDatum = QStringLiteral("--datum");

TKalenderAufruf Fehler(TKalenderAufruf aufruf, const QString& meldung) {
  aufruf.Art = TKalenderAufruf::TArt::Fehler;
  aufruf.Meldung = meldung;
  return aufruf;
}

bool IstTextAufruf(const QStringList& argumente) {
  return argumente.contains(kFeiertage) || argumente.contains(QStringLiteral("--hilfe")) ||
         argumente.contains(QStringLiteral("--help")) || argumente.contains(QStringLiteral("-h"));
}

// A year of digits only; anything else, signs and blanks included, is no year.
bool LeseJahr(const QString& text, int& jahr) {
  static const QRegularExpression nurZiffern(QStringLiteral("^[0-9]{1,9}$"));
  if (!nurZiffern.match(text).hasMatch()) return false;
  jahr = text.toInt();
  return true;
}

TKalenderAufruf LeseFeiertage(TKalenderAufruf aufruf, const QStringList& argumente) {
  if (argumente.size() != 2 || argumente[0] != kFeiertage)
    return Fehler(aufruf, QStringLiteral("--feiertage erwartet genau ein Jahr und keine weiteren Angaben."));
  const QString& text = argumente[1];
  int jahr = 0;
  if (!LeseJahr(text, jahr) || jahr < FeiertagsJahrMinimum || jahr > FeiertagsJahrMaximum)
    return Fehler(aufruf, QStringLiteral("Ungültiges Jahr „%1“: erlaubt sind die Jahre %2 bis %3.")
                              .arg(text)
                              .arg(FeiertagsJahrMinimum)
                              .arg(FeiertagsJahrMaximum));
  aufruf.Art = TKalenderAufruf::TArt::Feiertage;
  aufruf.Jahr = jahr;
  return aufruf;
}

TKalenderAufruf LeseFensterAufruf(TKalenderAufruf aufruf, const QStringList& argumente) {
  for (qsizetype i = 0; i < argumente.size(); ++i) {
    if (argumente[i] != kDatum)
      return Fehler(aufruf, QStringLiteral("Unbekannte Angabe „%1“.").arg(argumente[i]));
    if (i + 1 >= argumente.size()) return Fehler(aufruf, QStringLiteral("Nach --datum fehlt das Datum."));
    const QString& text = argumente[++i];
    const QDate datum = QDate::fromString(text, QStringLiteral("dd.MM.yyyy"));
    if (!datum.isValid() || !JahrUebernehmbar(datum.year()))
      return Fehler(aufruf, QStringLiteral("Ungültiges Datum „%1“: erwartet wird TT.MM.JJJJ in den Jahren %2 bis %3.")
                                .arg(text)
                                .arg(JahrMinimum)
                                .arg(JahrMaximum));
    aufruf.Datum = datum;
  }
  return aufruf;
}

}  // namespace

TKalenderAufruf LeseAufruf(const QStringList& argumente) {
  TKalenderAufruf aufruf;
  aufruf.OhneFenster = IstTextAufruf(argumente);
  if (argumente.contains(kFeiertage)) return LeseFeiertage(aufruf, argumente);
  if (aufruf.OhneFenster) {
    if (argumente.size() != 1) return Fehler(aufruf, QStringLiteral("--hilfe erwartet keine weiteren Angaben."));
    aufruf.Art = TKalenderAufruf::TArt::Hilfe;
    return aufruf;
  }
  return LeseFensterAufruf(aufruf, argumente);
}

QString AufrufHilfe() {
  return QStringLiteral(
      "Aufruf: kalender [--datum TT.MM.JJJJ]\n"
      "        kalender --feiertage JAHR\n"
      "  --datum TT.MM.JJJJ  zeigt beim Start diesen Tag statt heute\n"
      "  --feiertage JAHR    schreibt die Feiertage des Jahres (ab 1583), ohne Fenster\n");
}
