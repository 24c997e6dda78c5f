/*
 * Turns the print dialog's typed row range and copy count into numbers, giving the message for the
 * first bad entry, and maps the scaling radio buttons to and from the template's print bits.
 */
#include "lists/U_Druckauswahl.h"

#include "core/U_Notiz.h"

#include <optional>

namespace {

// A whole number made of digits only (blanks around are ignored).
std::optional<int> Ganzzahl(const QString& text) {
  const QString t = text.trimmed();
  // Nine digits at most keep toInt within int: the largest, 999999999, is below 2147483647. A
  // sign, a decimal point or a longer text is rejected.
  if (t.isEmpty() || t.size() > 9) return std::nullopt;
  for (QChar c : t)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
  return t.toInt();
}

}  // namespace

QString PruefeDruckauswahl(const QString& von, const QString& bis, const QString& exemplare, int zeilen,
                           TDruckauswahl& auswahl) {
  const auto v = Ganzzahl(von);
  const auto b = Ganzzahl(bis);
  const auto e = Ganzzahl(exemplare);
  if (!v || !b || !e) return QStringLiteral("Geben Sie nur Zahlen bei Exemplaren und Zeilen an!");
  if (*v > *b) return QStringLiteral("Die Anfangszeile darf nicht nach der Endzeile liegen.");
  if (*v < 1 || *b > zeilen)
    return QStringLiteral("Die Zeilen müssen zwischen 1 und %1 liegen.").arg(zeilen);
  if (*e < 1 || *e > MaxExemplare)
    return QStringLiteral("Es können 1 bis %1 Exemplare gedruckt werden.").arg(MaxExemplare);
  auswahl = {*v, *b, *e};
  return {};
}

int DruckSkalierungAus(quint8 optionen) {
  // The first set bit wins, in this order. No bit gives shrink, just as an unknown choice does in
  // MitDruckSkalierung.
  if (optionen & toNichtSkalieren) return dsKeine;
  if (optionen & toVerkleinern) return dsVerkleinern;
  if (optionen & toSeitenbreite) return dsAnpassen;
  return dsVerkleinern;
}

quint8 MitDruckSkalierung(quint8 optionen, int wahl) {
  optionen &= static_cast<quint8>(~(toNichtSkalieren | toSeitenbreite | toVerkleinern));
  switch (wahl) {
    case dsKeine: return optionen | toNichtSkalieren;
    case dsAnpassen: return optionen | toSeitenbreite;
    default: return optionen | toVerkleinern;
  }
}
