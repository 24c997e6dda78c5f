#include "payments/U_SEPARegeln.h"

#include "base/U_Zeichensatz.h"
#include "payments/U_IBANVerzeichnis.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int kGlaeubigerIDMindestlaenge = 8;
constexpr int kGlaeubigerIDHoechstlaenge = 35;

bool IstZiffer(QChar c) { return c >= u'0' && c <= u'9'; }
bool IstBuchstabe(QChar c) { return c >= u'A' && c <= u'Z'; }

// Feeds one character into the running MOD 97 remainder: digits as they are,
// letters A..Z as 10..35. False for any other character.
bool Einrechnen(QChar c, int& rest) {
  if (IstZiffer(c)) {
    rest = (rest * 10 + (c.unicode() - u'0')) % 97;
    return true;
  }
  if (IstBuchstabe(c)) {
    rest = (rest * 100 + (c.unicode() - u'A' + 10)) % 97;
    return true;
  }
  return false;
}

// MOD 97-10 test: characters from `ab` (0-based) to the end, then the first four.
bool Mod97Gueltig(QStringView kennung, qsizetype ab) {
  int rest = 0;
  for (qsizetype i = ab; i < kennung.size(); ++i)
    if (!Einrechnen(kennung[i], rest)) return false;
  for (qsizetype i = 0; i < 4; ++i)
    if (!Einrechnen(kennung[i], rest)) return false;
  return rest == 1;
}

bool NurBuchstabenUndZiffern(const QString& text) {
  for (QChar c : text)
    if (!IstZiffer(c) && !IstBuchstabe(c)) return false;
  return true;
}

}  // namespace

QString NormalisiereKennung(const QString& kennung) {
  // Identifiers mostly come normalised already: shared, not copied.
  const bool schonNormal = std::all_of(kennung.begin(), kennung.end(), [](QChar c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
  });
  if (schonNormal) return kennung;
  QString ergebnis = Cp1252::Gross(kennung);
  ergebnis.remove(u' ');
  return ergebnis.trimmed();
}

TIBANBefund PruefeIBANAufbau(QStringView iban, bool mitPruefziffer) {
  if (iban.isEmpty()) return TIBANBefund::Leer;
  const TIBANLand* land = IBANLandZu(iban.left(2));
  if (!land || iban.size() != land->Laenge || !IstZiffer(iban[2]) || !IstZiffer(iban[3]) ||
      !BBANPasst(*land, iban.mid(4)))
    return TIBANBefund::Aufbau;
  if (mitPruefziffer && !Mod97Gueltig(iban, 4)) return TIBANBefund::Pruefziffer;
  return TIBANBefund::Gueltig;
}

bool IBANGueltig(const QString& iban) {
  return PruefeIBANAufbau(NormalisiereKennung(iban), true) == TIBANBefund::Gueltig;
}

bool BICGueltig(const QString& bic) {
  const QString n = NormalisiereKennung(bic);
  return (n.size() == 8 || n.size() == 11) && NurBuchstabenUndZiffern(n);
}

bool GlaeubigerIDGueltig(const QString& kennung) {
  const QString n = NormalisiereKennung(kennung);
  if (n.size() < kGlaeubigerIDMindestlaenge || n.size() > kGlaeubigerIDHoechstlaenge) return false;
  if (!NurBuchstabenUndZiffern(n)) return false;
  return Mod97Gueltig(n, 7);
}

bool IstDeutscheIBAN(const QString& iban) { return NormalisiereKennung(iban).startsWith(QLatin1String("DE")); }

int Modulo97(const QString& ziffern) {
  if (ziffern.isEmpty()) return -1;
  // Nine digits at a time: the remainder of each block is carried in front of the next.
  std::int64_t rest = 0;
  qsizetype i = 0;
  while (i < ziffern.size()) {
    std::int64_t block = rest;
    for (int n = 0; n < 9 && i < ziffern.size(); ++n, ++i) {
      if (!IstZiffer(ziffern[i])) return -1;
      block = block * 10 + (ziffern[i].unicode() - u'0');
    }
    rest = block % 97;
  }
  return static_cast<int>(rest);
}
