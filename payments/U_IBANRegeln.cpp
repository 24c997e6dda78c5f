#include "payments/U_IBANRegeln.h"

#include <algorithm>
#include <iterator>

namespace {

// 0000: the standard rule; bank code and account number (left-padded with
// zeros to ten digits) form the IBAN as they are.
TIBANRegelBefund Standardregel(TIBANKonto&) { return TIBANRegelBefund::Berechnen; }

// 0001: no IBAN is formed for any account of the bank.
TIBANRegelBefund KeineIBAN(TIBANKonto&) { return TIBANRegelBefund::KeineBerechnung; }

struct TRegeleintrag {
  int regel;
  int version;
  TIBANRegelFunktion funktion;
};

// The two rules the banking industry defines for every bank. The rules a
// single institution declares (0002 and up) come with their own
// descriptions; each one joins the table together with its cases.
constexpr TRegeleintrag kRegeln[] = {
    {0, 0, Standardregel},
    {1, 0, KeineIBAN},
};

}  // namespace

TIBANRegelFunktion IBANRegelFunktion(int regel, int version) {
  const auto it = std::find_if(std::begin(kRegeln), std::end(kRegeln),
                               [&](const TRegeleintrag& e) { return e.regel == regel && e.version == version; });
  return it == std::end(kRegeln) ? nullptr : it->funktion;
}

QString DeutscheIBAN(const QString& bankleitzahl, const QString& kontonummer) {
  int rest = 0;
  // "DE00" moved to the end, letters as numbers: D = 13, E = 14.
  for (QChar c : bankleitzahl + kontonummer + QStringLiteral("131400")) rest = (10 * rest + (c.unicode() - u'0')) % 97;
  return QStringLiteral("DE%1").arg(98 - rest, 2, 10, QLatin1Char('0')) + bankleitzahl + kontonummer;
}
