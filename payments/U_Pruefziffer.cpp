#include "payments/U_Pruefziffer.h"

#include <initializer_list>

namespace {

using Z = TKontoZiffern;

// Digit at position 1..10.
inline int S(const Z& z, int stelle) { return z[static_cast<std::size_t>(stelle - 1)]; }

// Sum of digit × weight, the weights laid on the positions from `ab` to the right.
int Summe(const Z& z, int ab, std::initializer_list<int> gewichte) {
  int summe = 0;
  int stelle = ab;
  for (int g : gewichte) summe += S(z, stelle++) * g;
  return summe;
}

// The same, adding the cross sum of each product.
int Quersummen(const Z& z, int ab, std::initializer_list<int> gewichte) {
  int summe = 0;
  int stelle = ab;
  for (int g : gewichte) {
    const int p = S(z, stelle++) * g;
    summe += p / 10 + p % 10;
  }
  return summe;
}

// Modulus 11: remainder 0 or 1 gives check digit 0, otherwise 11 - remainder.
inline int Modulus11(int summe) {
  const int r = summe % 11;
  return r <= 1 ? 0 : 11 - r;
}
// Modulus 10: (10 - remainder) mod 10.
inline int Modulus10(int summe) { return (10 - summe % 10) % 10; }
// Modulus 7: remainder 0 gives 0, otherwise 7 - remainder.
inline int Modulus7(int summe) {
  const int r = summe % 7;
  return r == 0 ? 0 : 7 - r;
}

inline TPruefung Ergebnis(bool gueltig) { return gueltig ? TPruefung::Gueltig : TPruefung::Falsch; }

// Account numbers between two bounds (as ten-digit numbers, inclusive).
std::uint64_t AlsZahl(const Z& z) {
  std::uint64_t n = 0;
  for (std::uint8_t d : z) n = n * 10 + d;
  return n;
}

TPruefung M00(const Z& z) { return Ergebnis(Modulus10(Quersummen(z, 1, {2, 1, 2, 1, 2, 1, 2, 1, 2})) == S(z, 10)); }
TPruefung M01(const Z& z) { return Ergebnis(Modulus10(Summe(z, 1, {1, 7, 3, 1, 7, 3, 1, 7, 3})) == S(z, 10)); }
TPruefung M06(const Z& z) { return Ergebnis(Modulus11(Summe(z, 1, {4, 3, 2, 7, 6, 5, 4, 3, 2})) == S(z, 10)); }
TPruefung M10(const Z& z) { return Ergebnis(Modulus11(Summe(z, 1, {10, 9, 8, 7, 6, 5, 4, 3, 2})) == S(z, 10)); }

// Six-digit base number in positions 2-7, check digit 8; when that fails the
// sub-account "00" may have been left off: base in 4-9, check digit 10.
TPruefung M13(const Z& z) {
  if (Modulus10(Quersummen(z, 2, {1, 2, 1, 2, 1, 2})) == S(z, 8)) return TPruefung::Gueltig;
  return Ergebnis(Modulus10(Quersummen(z, 4, {1, 2, 1, 2, 1, 2})) == S(z, 10));
}

TPruefung M20(const Z& z) { return Ergebnis(Modulus11(Summe(z, 1, {3, 9, 8, 7, 6, 5, 4, 3, 2})) == S(z, 10)); }

TPruefung M24(const Z& z) {
  Z w = z;
  if (w[0] >= 3 && w[0] <= 6) w[0] = 0;
  if (w[0] == 9) {
    // Type-9 accounts: positions 1-3 count as 0 and position 4 is never 0.
    if (w[3] == 0) return TPruefung::Falsch;
    w[0] = w[1] = w[2] = 0;
  }
  int stelle = 0;
  while (stelle < 9 && w[static_cast<std::size_t>(stelle)] == 0) ++stelle;
  static constexpr int gewichte[3] = {1, 2, 3};
  int summe = 0;
  for (int i = 0; stelle < 9; ++stelle, ++i) {
    const int g = gewichte[i % 3];
    summe += (w[static_cast<std::size_t>(stelle)] * g + g) % 11;
  }
  return Ergebnis(summe % 10 == S(z, 10));
}

TPruefung M28(const Z& z) { return Ergebnis(Modulus11(Summe(z, 1, {8, 7, 6, 5, 4, 3, 2})) == S(z, 8)); }
TPruefung M32(const Z& z) { return Ergebnis(Modulus11(Summe(z, 4, {7, 6, 5, 4, 3, 2})) == S(z, 10)); }
// Modulus 11 over positions 5-9 (the method numbered 33).
bool Mod11Stellen5bis9(const Z& z) { return Modulus11(Summe(z, 5, {6, 5, 4, 3, 2})) == S(z, 10); }

TPruefung M63(const Z& z) {
  if (S(z, 1) != 0) return TPruefung::Falsch;
  if (S(z, 2) == 0 && S(z, 3) == 0) return Ergebnis(Modulus10(Quersummen(z, 4, {1, 2, 1, 2, 1, 2})) == S(z, 10));
  return Ergebnis(Modulus10(Quersummen(z, 2, {1, 2, 1, 2, 1, 2})) == S(z, 8));
}

// Method 06, but for position 4 = 5 or positions 4-5 = 69 the positions 1-3 are left out.
TPruefung M70(const Z& z) {
  if (S(z, 4) == 5 || (S(z, 4) == 6 && S(z, 5) == 9)) {
    Z w = z;
    w[0] = w[1] = w[2] = 0;
    return M06(w);
  }
  return M06(z);
}

// Account type in one position, six-digit base number after it, then the
// check digit: the remainder itself is the check digit, 10 is unusable.
// Account types 1, 2, 3 and 5 do not exist.
bool M76Variante(const Z& z, int kontoart) {
  const int art = S(z, kontoart);
  if (art == 1 || art == 2 || art == 3 || art == 5) return false;
  const int r = Summe(z, kontoart + 1, {7, 6, 5, 4, 3, 2}) % 11;
  return r != 10 && r == S(z, kontoart + 7);
}
// Full number S KKKKKK P UU; when that fails, the sub-account was left off
// and the number is tested moved two places to the left.
TPruefung M76(const Z& z) {
  if (M76Variante(z, 1)) return TPruefung::Gueltig;
  return Ergebnis(S(z, 1) == 0 && S(z, 2) == 0 && M76Variante(z, 3));
}

// Ledger accounts (position 3 = 9) of methods 81 and 84: modulus 11 with
// weights 8..2 over positions 3-9, when that fails weights 10..2 over 1-9.
TPruefung Sachkonto(const Z& z) {
  if (Modulus11(Summe(z, 3, {8, 7, 6, 5, 4, 3, 2})) == S(z, 10)) return TPruefung::Gueltig;
  return M10(z);
}

TPruefung M81(const Z& z) { return S(z, 3) == 9 ? Sachkonto(z) : M32(z); }

TPruefung M82(const Z& z) {
  if (S(z, 3) == 9 && S(z, 4) == 9) return M10(z);
  return Ergebnis(Mod11Stellen5bis9(z));
}

TPruefung M84(const Z& z) {
  if (S(z, 3) == 9) return Sachkonto(z);
  if (Mod11Stellen5bis9(z)) return TPruefung::Gueltig;
  const int summe = Summe(z, 5, {6, 5, 4, 3, 2});
  if (Modulus7(summe) == S(z, 10)) return TPruefung::Gueltig;
  return Ergebnis(Modulus10(Summe(z, 5, {2, 1, 2, 1, 2})) == S(z, 10));
}

TPruefung M88(const Z& z) {
  int summe = Summe(z, 4, {7, 6, 5, 4, 3, 2});
  if (S(z, 3) == 9) summe += 8 * 9;
  return Ergebnis(Modulus11(summe) == S(z, 10));
}

// Method 06 except for number ranges the bank declares valid without a check.
TPruefung M95(const Z& z) {
  struct TBereich {
    std::uint64_t von, bis;
  };
  static constexpr TBereich ohnePruefung[] = {
      {1ULL, 1999999ULL},
      {9000000ULL, 25999999ULL},
      {396000000ULL, 499999999ULL},
      {700000000ULL, 799999999ULL},
      {910000000ULL, 989999999ULL},
  };
  const std::uint64_t n = AlsZahl(z);
  for (const TBereich& b : ohnePruefung)
    if (n >= b.von && n <= b.bis) return TPruefung::Gueltig;
  return M06(z);
}

TPruefung M99(const Z& z) {
  const std::uint64_t n = AlsZahl(z);
  if (n >= 396000000ULL && n <= 499999999ULL) return TPruefung::Gueltig;
  return M06(z);
}

using TVerfahren = TPruefung (*)(const Z&);

struct TVerfahrenstabelle {
  TVerfahren eintrag[100] = {};
  constexpr TVerfahrenstabelle() {
    eintrag[0] = M00;
    eintrag[1] = M01;
    eintrag[6] = M06;
    eintrag[10] = M10;
    eintrag[13] = M13;
    eintrag[20] = M20;
    eintrag[24] = M24;
    eintrag[28] = M28;
    eintrag[32] = M32;
    eintrag[63] = M63;
    eintrag[70] = M70;
    eintrag[76] = M76;
    eintrag[81] = M81;
    eintrag[82] = M82;
    eintrag[84] = M84;
    eintrag[88] = M88;
    eintrag[95] = M95;
    eintrag[99] = M99;
  }
};
constexpr TVerfahrenstabelle gVerfahren;

}  // namespace

bool VerfahrenImplementiert(int verfahren) {
  return verfahren >= 0 && verfahren < 100 && gVerfahren.eintrag[verfahren] != nullptr;
}

TPruefung PruefeKontonummer(int verfahren, const TKontoZiffern& ziffern) {
  if (!VerfahrenImplementiert(verfahren)) return TPruefung::OhneVerfahren;
  return gVerfahren.eintrag[verfahren](ziffern);
}

bool ZiffernAusText(std::string_view text, TKontoZiffern& ziffern) {
  if (text.size() != ziffern.size()) return false;
  for (std::size_t i = 0; i < ziffern.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    ziffern[i] = static_cast<std::uint8_t>(text[i] - '0');
  }
  return true;
}
