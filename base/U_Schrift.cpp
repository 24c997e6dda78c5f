/*
 * Reads and writes the six-field semicolon text of a font setting and checks size and colour
 * ranges so that bad fields fall back to 0. It also scales a font size for printing with
 * round-half-to-even. Fields are read by position, starting at 1.
 */
#include "base/U_Schrift.h"

#include "base/U_Allgemein.h"

#include <cfenv>
#include <cmath>
#include <limits>

namespace {

const QString kTrenner = QStringLiteral(";");

// Only a field whose trimmed text is exactly "1" counts as on; "true", "2" or an empty field count
// as off.
bool Schalter(const QString& text, int n) { return Feld(text, kTrenner, n).trimmed() == QLatin1String("1"); }

// Larger sizes make no sense on screen or paper; they are treated as unusable.
constexpr int kGroessteSchrift = 1000;

}  // namespace

// A size of 0, which is what an unreadable or out-of-range size field becomes, makes the font
// unusable.
bool TSchriftAngabe::Anwendbar() const { return !Name.isEmpty() && Groesse > 0 && Groesse <= kGroessteSchrift; }

TSchriftAngabe SchriftAngabeLesen(const QString& text) {
  TSchriftAngabe schrift;
  schrift.Name = Feld(text, kTrenner, 1).trimmed();
  const std::int64_t groesse = FeldZahl(text, kTrenner, 2);
  // A negative size or one beyond int becomes 0, which Anwendbar then rejects.
  schrift.Groesse = (groesse < 0 || groesse > std::numeric_limits<int>::max()) ? 0 : static_cast<int>(groesse);
  const std::int64_t farbe = FeldZahl(text, kTrenner, 3);
  // A colour outside 24 bits becomes 0, so it reads as black.
  schrift.Farbe = (farbe < 0 || farbe > 0xFFFFFF) ? 0 : static_cast<std::uint32_t>(farbe);
  schrift.Fett = Schalter(text, 4);
  schrift.Kursiv = Schalter(text, 5);
  schrift.Unterstrichen = Schalter(text, 6);
  return schrift;
}

QString SchriftAngabeText(const TSchriftAngabe& schrift) {
  auto schalter = [](bool an) { return an ? QStringLiteral("1") : QStringLiteral("0"); };
  // Writes the fields in the same order SchriftAngabeLesen reads them, so a valid font survives a
  // round trip.
  return QStringList{schrift.Name, QString::number(schrift.Groesse), QString::number(schrift.Farbe),
                     schalter(schrift.Fett), schalter(schrift.Kursiv), schalter(schrift.Unterstrichen)}
      .join(kTrenner);
}

int SkalierteSchriftgroesse(int groesse, float faktor) {
  const double wert = static_cast<double>(groesse) * static_cast<double>(faktor);
  // Catches NaN, infinities and a zero or negative factor, all of which give size 0.
  if (!std::isfinite(wert) || wert <= 0) return 0;
  // Caps at INT_MAX, since casting a larger double to int would be undefined.
  if (wert >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  // nearbyint follows the current rounding mode. The mode is forced to nearest (ties to even) and
  // restored afterwards, so the caller's mode is left unchanged. Example: 5 × 0.5 = 2.5 gives 2,
  // and 7 × 0.5 = 3.5 gives 4.
  const int alterModus = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const double gerundet = std::nearbyint(wert);
  std::fesetround(alterModus);
  return static_cast<int>(gerundet);
}

QString SchriftFehlertext(const QString& einstellung) {
  return QStringLiteral("Programmausführungsfehler beim Einstellen der Schriftart ") + einstellung +
         QStringLiteral(". Kontrollieren Sie bitte, ob die Schrift korrekt installiert ist!");
}
