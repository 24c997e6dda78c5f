#include "payments/U_Pruefziffer.h"

#include <initializer_list>
#include <iterator>

namespace {

using Z = TKontoZiffern;

// ---- Building blocks -------------------------------------------------------------
// Weights are written left to right, laid on the positions from `ab` onwards,
// as in the weighting rows of the published definitions.

// Digit at position 1..10.
inline int S(const Z& z, int stelle) { return z[static_cast<std::size_t>(stelle - 1)]; }

// Sum of digit × weight.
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

// Number of digits without leading zeros.
int Laenge(const Z& z) {
  int stelle = 1;
  while (stelle <= 10 && S(z, stelle) == 0) ++stelle;
  return 11 - stelle;
}

// The digits of positions von..bis as a number.
std::uint64_t Zahl(const Z& z, int von = 1, int bis = 10) {
  std::uint64_t n = 0;
  for (int i = von; i <= bis; ++i) n = n * 10 + static_cast<std::uint64_t>(S(z, i));
  return n;
}

bool Zwischen(const Z& z, std::uint64_t von, std::uint64_t bis) {
  const std::uint64_t n = Zahl(z);
  return n >= von && n <= bis;
}

// Check digit rules. -1 stands for "no usable check digit", which no digit matches.
// Modulus 11 as method 06: remainder 0 or 1 gives 0, otherwise 11 - remainder.
inline int Modulus11(int summe) {
  const int r = summe % 11;
  return r <= 1 ? 0 : 11 - r;
}
// Modulus 11 as method 02: remainder 1 leaves the number unusable.
inline int Modulus11Streng(int summe) {
  const int r = summe % 11;
  return r == 0 ? 0 : r == 1 ? -1 : 11 - r;
}
// Modulus 10: (10 - remainder) mod 10.
inline int Modulus10(int summe) { return (10 - summe % 10) % 10; }
// Modulus 7: remainder 0 gives 0, otherwise 7 - remainder.
inline int Modulus7(int summe) {
  const int r = summe % 7;
  return r == 0 ? 0 : 7 - r;
}

// Shapes shared by most methods: weights from position `ab`, check digit in `pruef`.
bool Mod11(const Z& z, int ab, std::initializer_list<int> g, int pruef = 10) { return Modulus11(Summe(z, ab, g)) == S(z, pruef); }
bool Mod11Streng(const Z& z, int ab, std::initializer_list<int> g, int pruef = 10) {
  return Modulus11Streng(Summe(z, ab, g)) == S(z, pruef);
}
bool Mod10(const Z& z, int ab, std::initializer_list<int> g, int pruef = 10) { return Modulus10(Summe(z, ab, g)) == S(z, pruef); }
bool Mod10Quer(const Z& z, int ab, std::initializer_list<int> g, int pruef = 10) {
  return Modulus10(Quersummen(z, ab, g)) == S(z, pruef);
}
bool Mod7(const Z& z, int ab, std::initializer_list<int> g, int pruef = 10) { return Modulus7(Summe(z, ab, g)) == S(z, pruef); }

// Positions 1..stellen set to zero.
Z Ohne(const Z& z, int stellen) {
  Z w = z;
  for (int i = 0; i < stellen; ++i) w[static_cast<std::size_t>(i)] = 0;
  return w;
}

// Iterated transformation (methods 29, 27, 69): the row of the table follows
// the position from the right (position 9 row 1, position 8 row 2, ...).
bool Transformation(const Z& z) {
  static constexpr std::uint8_t zeilen[4][10] = {
      {0, 1, 5, 9, 3, 7, 4, 8, 2, 6},
      {0, 1, 7, 6, 9, 8, 3, 2, 5, 4},
      {0, 1, 8, 4, 6, 2, 9, 5, 7, 3},
      {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
  };
  int summe = 0;
  for (int stelle = 9, zeile = 0; stelle >= 1; --stelle, zeile = (zeile + 1) % 4) summe += zeilen[zeile][S(z, stelle)];
  return Modulus10(summe) == S(z, 10);
}

// Method 00 over a fixed prefix followed by positions ab..9 (C6, D1, D4, E2):
// weights 2, 1, 2, ... from the right end of the joined digits.
bool Mod10MitVorsatz(std::initializer_list<int> vorsatz, const Z& z, int ab) {
  int summe = 0;
  int g = 2;
  auto einrechnen = [&](int ziffer) {
    const int p = ziffer * g;
    summe += p / 10 + p % 10;
    g = 3 - g;
  };
  for (int stelle = 9; stelle >= ab; --stelle) einrechnen(S(z, stelle));
  for (auto it = std::rbegin(vorsatz); it != std::rend(vorsatz); ++it) einrechnen(*it);
  return Modulus10(summe) == S(z, 10);
}

// ---- Basic methods, also used as variants of others ---------------------------------

bool M00(const Z& z) { return Mod10Quer(z, 1, {2, 1, 2, 1, 2, 1, 2, 1, 2}); }
bool M01(const Z& z) { return Mod10(z, 1, {1, 7, 3, 1, 7, 3, 1, 7, 3}); }
bool M02(const Z& z) { return Mod11Streng(z, 1, {2, 9, 8, 7, 6, 5, 4, 3, 2}); }
bool M03(const Z& z) { return Mod10(z, 1, {2, 1, 2, 1, 2, 1, 2, 1, 2}); }
bool M04(const Z& z) { return Mod11Streng(z, 1, {4, 3, 2, 7, 6, 5, 4, 3, 2}); }
bool M05(const Z& z) { return Mod10(z, 1, {1, 3, 7, 1, 3, 7, 1, 3, 7}); }
bool M06(const Z& z) { return Mod11(z, 1, {4, 3, 2, 7, 6, 5, 4, 3, 2}); }
bool M07(const Z& z) { return Mod11Streng(z, 1, {10, 9, 8, 7, 6, 5, 4, 3, 2}); }
// Method 00 from account number 60 000 on; smaller numbers carry no check digit.
bool M08(const Z& z) { return Zahl(z) < 60000 || M00(z); }
bool M09(const Z&) { return true; }
bool M10(const Z& z) { return Mod11(z, 1, {10, 9, 8, 7, 6, 5, 4, 3, 2}); }
// As 10, but the result 10 gives check digit 9.
bool M11(const Z& z) {
  const int r = Summe(z, 1, {10, 9, 8, 7, 6, 5, 4, 3, 2}) % 11;
  return (r == 0 ? 0 : r == 1 ? 9 : 11 - r) == S(z, 10);
}

// Six-digit base number in positions 2-7, check digit 8; when that fails the
// sub-account "00" may have been left off: base in 4-9, check digit 10.
bool M13(const Z& z) { return Mod10Quer(z, 2, {1, 2, 1, 2, 1, 2}, 8) || Mod10Quer(z, 4, {1, 2, 1, 2, 1, 2}); }
bool M14(const Z& z) { return Mod11Streng(z, 4, {7, 6, 5, 4, 3, 2}); }
bool M15(const Z& z) { return Mod11(z, 6, {5, 4, 3, 2}); }

// Remainder 1: valid when the check digit repeats the digit before it
// (method 23); method 16 keeps the check digit 0 of method 06 as well.
bool Rest1Doppelt(int summe, const Z& z, int pruef, bool auchNull) {
  const int r = summe % 11;
  if (r == 1) return S(z, pruef) == S(z, pruef - 1) || (auchNull && S(z, pruef) == 0);
  return (r == 0 ? 0 : 11 - r) == S(z, pruef);
}
bool M16(const Z& z) { return Rest1Doppelt(Summe(z, 1, {4, 3, 2, 7, 6, 5, 4, 3, 2}), z, 10, true); }

// Six-digit base number KSSSSSS-P-UU with cross sums, minus 1, remainder from 10.
bool M17(const Z& z) {
  const int r = (Quersummen(z, 2, {1, 2, 1, 2, 1, 2}) - 1) % 11;
  return (r == 0 ? 0 : 10 - r) == S(z, 8);
}
bool M18(const Z& z) { return Mod10(z, 1, {3, 1, 7, 9, 3, 1, 7, 9, 3}); }
bool M19(const Z& z) { return Mod11(z, 1, {1, 9, 8, 7, 6, 5, 4, 3, 2}); }
bool M20(const Z& z) { return Mod11(z, 1, {3, 9, 8, 7, 6, 5, 4, 3, 2}); }

// Method 00, but the sum is reduced by repeated cross sums to one digit.
bool M21(const Z& z) {
  int s = Quersummen(z, 1, {2, 1, 2, 1, 2, 1, 2, 1, 2});
  while (s > 9) s = s / 10 + s % 10;
  return (10 - s) % 10 == S(z, 10);
}

// Only the units of each product count.
bool M22(const Z& z) {
  static constexpr int gewichte[9] = {3, 1, 3, 1, 3, 1, 3, 1, 3};
  int summe = 0;
  for (int i = 0; i < 9; ++i) summe += (z[static_cast<std::size_t>(i)] * gewichte[i]) % 10;
  return Modulus10(summe) == S(z, 10);
}
bool M23(const Z& z) { return Rest1Doppelt(Summe(z, 1, {7, 6, 5, 4, 3, 2}), z, 7, false); }

bool M24(const Z& z) {
  Z w = z;
  if (w[0] >= 3 && w[0] <= 6) w[0] = 0;
  if (w[0] == 9) {
    // Type-9 accounts: positions 1-3 count as 0 and position 4 is never 0.
    if (w[3] == 0) return false;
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
  return summe % 10 == S(z, 10);
}

// Remainder 1 gives check digit 0, allowed only for working digits 8 and 9 (position 2).
bool M25(const Z& z) {
  const int r = Summe(z, 2, {9, 8, 7, 6, 5, 4, 3, 2}) % 11;
  if (r == 1) return S(z, 10) == 0 && (S(z, 2) == 8 || S(z, 2) == 9);
  return (r == 0 ? 0 : 11 - r) == S(z, 10);
}

// Positions 1-2 zero: the number is shifted two places to the left.
bool M26(const Z& z) {
  Z w = z;
  if (S(z, 1) == 0 && S(z, 2) == 0) {
    for (std::size_t i = 0; i < 8; ++i) w[i] = z[i + 2];
    w[8] = w[9] = 0;
  }
  return Mod11(w, 1, {2, 7, 6, 5, 4, 3, 2}, 8);
}
bool M29(const Z& z) { return Transformation(z); }
// Method 00 up to 999 999 999, iterated transformation from 1 000 000 000 on.
bool M27(const Z& z) { return S(z, 1) == 0 ? M00(z) : M29(z); }
bool M28(const Z& z) { return Mod11(z, 1, {8, 7, 6, 5, 4, 3, 2}, 8); }
bool M30(const Z& z) { return Mod10(z, 1, {2, 0, 0, 0, 0, 1, 2, 1, 2}); }

// The remainder itself is the check digit; remainder 10 is unusable.
bool RestIstPruefziffer(int summe, const Z& z) {
  const int r = summe % 11;
  return r != 10 && r == S(z, 10);
}
bool M31(const Z& z) { return RestIstPruefziffer(Summe(z, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9}), z); }
bool M32(const Z& z) { return Mod11(z, 4, {7, 6, 5, 4, 3, 2}); }
bool M33(const Z& z) { return Mod11(z, 5, {6, 5, 4, 3, 2}); }
bool M34(const Z& z) { return Mod11(z, 1, {7, 9, 10, 5, 8, 4, 2}, 8); }
// Remainder 10 is valid when positions 9 and 10 are equal.
bool M35(const Z& z) {
  const int r = Summe(z, 1, {10, 9, 8, 7, 6, 5, 4, 3, 2}) % 11;
  return r == 10 ? S(z, 9) == S(z, 10) : r == S(z, 10);
}
bool M36(const Z& z) { return Mod11(z, 6, {5, 8, 4, 2}); }
bool M37(const Z& z) { return Mod11(z, 5, {10, 5, 8, 4, 2}); }
bool M38(const Z& z) { return Mod11(z, 4, {9, 10, 5, 8, 4, 2}); }
bool M39(const Z& z) { return Mod11(z, 3, {7, 9, 10, 5, 8, 4, 2}); }
bool M40(const Z& z) { return Mod11(z, 1, {6, 3, 7, 9, 10, 5, 8, 4, 2}); }
// Method 00; with position 4 = 9 positions 1-3 are left out.
bool M41(const Z& z) { return M00(S(z, 4) == 9 ? Ohne(z, 3) : z); }
bool M42(const Z& z) { return Mod11(z, 2, {9, 8, 7, 6, 5, 4, 3, 2}); }
bool M43(const Z& z) { return Mod10(z, 1, {9, 8, 7, 6, 5, 4, 3, 2, 1}); }
bool M44(const Z& z) { return M37(z); }  // method 33 with the weights of 37
// No check digit for position 1 = 0, position 5 = 1 or positions 1-2 = 48.
bool M45(const Z& z) { return S(z, 1) == 0 || S(z, 5) == 1 || (S(z, 1) == 4 && S(z, 2) == 8) || M00(z); }
bool M46(const Z& z) { return Mod11(z, 3, {6, 5, 4, 3, 2}, 8); }
bool M47(const Z& z) { return Mod11(z, 4, {6, 5, 4, 3, 2}, 9); }
bool M48(const Z& z) { return Mod11(z, 3, {7, 6, 5, 4, 3, 2}, 9); }
bool M49(const Z& z) { return M00(z) || M01(z); }
// Base number 1-6, check digit 7; a left-off sub-number "000" moves it three places.
bool M50(const Z& z) {
  return Mod11(z, 1, {7, 6, 5, 4, 3, 2}, 7) || (Zahl(z, 1, 3) == 0 && Mod11(z, 4, {7, 6, 5, 4, 3, 2}));
}

// Ledger accounts (position 3 = 9) of methods 51, 73, 80, 81, 84, 86, 87, A8:
// modulus 11 with weights 8..2 over positions 3-9, when that fails weights 10..2 over 1-9.
bool Sachkonto(const Z& z) { return Mod11(z, 3, {8, 7, 6, 5, 4, 3, 2}) || M10(z); }
inline bool IstSachkonto(const Z& z) { return S(z, 3) == 9; }

bool Mod7Stellen5bis9(const Z& z) { return Mod7(z, 5, {6, 5, 4, 3, 2}); }
bool M51(const Z& z) {
  if (IstSachkonto(z)) return Sachkonto(z);
  return M32(z) || M33(z) || Mod10Quer(z, 4, {1, 2, 1, 2, 1, 2}) || Mod7Stellen5bis9(z);
}

// Positions 1-2 must be 49; remainders 0 and 1 are unusable.
bool M54(const Z& z) {
  if (S(z, 1) != 4 || S(z, 2) != 9) return false;
  const int r = Summe(z, 3, {2, 7, 6, 5, 4, 3, 2}) % 11;
  return r >= 2 && 11 - r == S(z, 10);
}
bool M55(const Z& z) { return Mod11(z, 1, {8, 7, 8, 7, 6, 5, 4, 3, 2}); }
// Results 10 and 11 are unusable, except for ten-digit numbers starting with 9 (7 and 8).
bool M56(const Z& z) {
  int p = 11 - Summe(z, 1, {4, 3, 2, 7, 6, 5, 4, 3, 2}) % 11;
  if (p >= 10) p = S(z, 1) == 9 ? p - 3 : -1;
  return p == S(z, 10);
}

// The variant follows the first two digits.
bool M57(const Z& z) {
  const int kreis = S(z, 1) * 10 + S(z, 2);
  if (kreis == 0) return false;
  if (kreis <= 31) {
    // Variant 4: no check digit, but positions 3-4 are a month and 7-9 stay below 500.
    const std::uint64_t monat = Zahl(z, 3, 4);
    return (monat >= 1 && monat <= 12 && Zahl(z, 7, 9) < 500) || Zahl(z) == 185125434ULL;
  }
  if (kreis == 40 || kreis == 50 || kreis == 91 || kreis == 99) return true;  // variant 3
  static constexpr int variante1[] = {51, 55, 61, 64, 65, 66, 70, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 88, 94, 95};
  bool eins = false;
  for (int k : variante1) eins = eins || k == kreis;
  if (eins) {
    const std::uint64_t anfang = Zahl(z, 1, 6);
    return anfang == 777777 || anfang == 888888 || Mod10Quer(z, 1, {1, 2, 1, 2, 1, 2, 1, 2, 1});
  }
  // Variant 2: the check digit is position 3, weighted are 1, 2 and 4-10.
  const int summe = Quersummen(z, 1, {1, 2}) + Quersummen(z, 4, {1, 2, 1, 2, 1, 2, 1});
  return Modulus10(summe) == S(z, 3);
}
// At least six digits.
bool M58(const Z& z) { return Laenge(z) >= 6 && Mod11Streng(z, 5, {6, 5, 4, 3, 2}); }
bool M59(const Z& z) { return Laenge(z) < 9 || M00(z); }
bool M60(const Z& z) { return Mod10Quer(z, 3, {2, 1, 2, 1, 2, 1, 2}); }

// Base 1-7, check digit 8; the kind digit `art` at position 9 brings in positions 9-10.
bool Mod10MitArt(const Z& z, int art) {
  int summe = Quersummen(z, 1, {2, 1, 2, 1, 2, 1, 2});
  if (S(z, 9) == art) summe += Quersummen(z, 9, {1, 2});
  return Modulus10(summe) == S(z, 8);
}
bool M61(const Z& z) { return Mod10MitArt(z, 8); }
bool M62(const Z& z) { return Mod10Quer(z, 3, {2, 1, 2, 1, 2}, 8); }
bool M63(const Z& z) {
  if (S(z, 1) != 0) return false;
  if (S(z, 2) == 0 && S(z, 3) == 0) return Mod10Quer(z, 4, {1, 2, 1, 2, 1, 2});
  return Mod10Quer(z, 2, {1, 2, 1, 2, 1, 2}, 8);
}
bool M64(const Z& z) { return Mod11(z, 1, {9, 10, 5, 8, 4, 2}, 7); }
bool M65(const Z& z) { return Mod10MitArt(z, 9); }
// Position 1 must be 0; position 2 = 9 carries no check digit. Remainder 0 gives 1.
bool M66(const Z& z) {
  if (S(z, 1) != 0) return false;
  if (S(z, 2) == 9) return true;
  const int r = (S(z, 2) * 7 + Summe(z, 5, {6, 5, 4, 3, 2})) % 11;
  return (r == 0 ? 1 : r == 1 ? 0 : 11 - r) == S(z, 10);
}
bool M67(const Z& z) { return Mod10Quer(z, 1, {2, 1, 2, 1, 2, 1, 2}, 8); }
bool M68(const Z& z) {
  if (S(z, 1) != 0) return S(z, 4) == 9 && Mod10Quer(z, 4, {1, 2, 1, 2, 1, 2});
  if (S(z, 2) == 4) return true;  // nine digits 400 000 000 - 499 999 999: no check digit
  Z ohne34 = z;
  ohne34[2] = ohne34[3] = 0;
  return M00(z) || M00(ohne34);
}
bool M69(const Z& z) {
  if (Zwischen(z, 9300000000ULL, 9399999999ULL)) return true;
  if (Zwischen(z, 9700000000ULL, 9799999999ULL)) return M29(z);
  return M28(z) || M29(z);
}
// Method 06, but for position 4 = 5 or positions 4-5 = 69 the positions 1-3 are left out.
bool M70(const Z& z) { return M06(S(z, 4) == 5 || (S(z, 4) == 6 && S(z, 5) == 9) ? Ohne(z, 3) : z); }
// Remainder 1 gives check digit 1.
bool M71(const Z& z) {
  const int r = Summe(z, 2, {6, 5, 4, 3, 2, 1}) % 11;
  return (r <= 1 ? r : 11 - r) == S(z, 10);
}
bool M72(const Z& z) { return Mod10Quer(z, 4, {1, 2, 1, 2, 1, 2}); }
bool Mod10Stellen5bis9(const Z& z) { return Mod10Quer(z, 5, {2, 1, 2, 1, 2}); }
bool Mod7QuerStellen5bis9(const Z& z) { return Modulus7(Quersummen(z, 5, {2, 1, 2, 1, 2})) == S(z, 10); }
bool M73(const Z& z) {
  if (IstSachkonto(z)) return Sachkonto(z);
  return M72(z) || Mod10Stellen5bis9(z) || Mod7QuerStellen5bis9(z);
}
// Six-digit numbers may also round the sum up to the next half decade (a
// number ending in 5: 21 -> 25 gives 4, 28 -> 35 gives 7).
bool M74(const Z& z) {
  const int summe = Quersummen(z, 1, {2, 1, 2, 1, 2, 1, 2, 1, 2});
  if (Modulus10(summe) == S(z, 10)) return true;
  if (Laenge(z) == 6 && (15 - summe % 10) % 10 == S(z, 10)) return true;
  return M04(z);
}
// Five-digit base number; where it sits follows the length of the number.
bool M75(const Z& z) {
  switch (Laenge(z)) {
    case 6:
    case 7: return Mod10Quer(z, 5, {2, 1, 2, 1, 2});
    case 9: return S(z, 2) == 9 ? Mod10Quer(z, 3, {2, 1, 2, 1, 2}, 8) : Mod10Quer(z, 2, {2, 1, 2, 1, 2}, 7);
    default: return false;
  }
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
bool M76(const Z& z) { return M76Variante(z, 1) || (S(z, 1) == 0 && S(z, 2) == 0 && M76Variante(z, 3)); }

// The weighted sum of positions 6-10 must divide by 11.
bool M77(const Z& z) { return Summe(z, 6, {5, 4, 3, 2, 1}) % 11 == 0 || Summe(z, 6, {5, 4, 3, 4, 5}) % 11 == 0; }
bool M78(const Z& z) { return Laenge(z) == 8 || M00(z); }
bool M79(const Z& z) {
  switch (S(z, 1)) {
    case 0: return false;
    case 1:
    case 2:
    case 9: return Mod10Quer(z, 1, {1, 2, 1, 2, 1, 2, 1, 2}, 9);
    default: return M00(z);
  }
}
bool M80(const Z& z) { return IstSachkonto(z) ? Sachkonto(z) : Mod10Stellen5bis9(z) || Mod7QuerStellen5bis9(z); }
bool M81(const Z& z) { return IstSachkonto(z) ? Sachkonto(z) : M32(z); }
bool M82(const Z& z) { return S(z, 3) == 9 && S(z, 4) == 9 ? M10(z) : M33(z); }

bool KundenkontoABC(const Z& z) { return M32(z) || M33(z) || Mod7Stellen5bis9(z); }
// Ledger accounts (positions 3-4 = 99) have their own method next to the customer methods.
bool M83(const Z& z) {
  return KundenkontoABC(z) || (S(z, 3) == 9 && S(z, 4) == 9 && Mod11(z, 3, {8, 7, 6, 5, 4, 3, 2}));
}
bool M84(const Z& z) {
  if (IstSachkonto(z)) return Sachkonto(z);
  return M33(z) || Mod7Stellen5bis9(z) || Mod10(z, 5, {2, 1, 2, 1, 2});
}
bool M85(const Z& z) {
  if (S(z, 3) == 9 && S(z, 4) == 9) return Mod11Streng(z, 3, {8, 7, 6, 5, 4, 3, 2});
  return KundenkontoABC(z);
}
bool M86(const Z& z) { return IstSachkonto(z) ? Sachkonto(z) : M72(z) || M32(z); }

// Method 87, variant A, as the published procedure (positions 4-9).
bool M87A(const Z& z) {
  int konto[11] = {};
  for (int i = 1; i <= 10; ++i) konto[i] = S(z, i);
  int i = 4;
  while (i < 10 && konto[i] == 0) ++i;
  int c2 = i % 2;
  int d2 = 0;
  int a5 = 0;
  for (; i < 10; ++i) {
    switch (konto[i]) {
      case 0: konto[i] = 5; break;
      case 1: konto[i] = 6; break;
      case 5: konto[i] = 10; break;
      case 6: konto[i] = 1; break;
      default: break;
    }
    const bool gross = konto[i] > 5;
    if (c2 == d2) {
      if (gross) {
        a5 += c2 == 0 ? 6 - (konto[i] - 6) : konto[i];
        c2 = d2 = c2 == 0 ? 1 : 0;
      } else {
        a5 += konto[i];
        c2 = c2 == 0 ? 1 : 0;
      }
    } else {
      if (gross) {
        a5 += c2 == 0 ? -6 + (konto[i] - 6) : -konto[i];
        d2 = c2 == 0 ? 0 : 1;
        c2 = c2 == 0 ? 1 : 0;
      } else {
        a5 -= konto[i];
        c2 = c2 == 0 ? 1 : 0;
      }
    }
  }
  while (a5 < 0 || a5 > 4) a5 += a5 > 4 ? -5 : 5;
  static constexpr int tab1[5] = {0, 4, 3, 2, 6};
  static constexpr int tab2[5] = {7, 1, 5, 9, 8};
  int p = d2 == 0 ? tab1[a5] : tab2[a5];
  if (p == konto[10]) return true;
  if (konto[4] != 0) return false;
  p = p > 4 ? p - 5 : p + 5;
  return p == konto[10];
}
bool M87(const Z& z) {
  if (IstSachkonto(z)) return Sachkonto(z);
  return M87A(z) || M33(z) || Mod7Stellen5bis9(z) || M32(z);
}
bool M88(const Z& z) {
  int summe = Summe(z, 4, {7, 6, 5, 4, 3, 2});
  if (S(z, 3) == 9) summe += 8 * 9;
  return Modulus11(summe) == S(z, 10);
}
// Seven digits: cross sums of the products; eight and nine digits: method 10; others unchecked.
bool M89(const Z& z) {
  switch (Laenge(z)) {
    case 7: return Modulus11(Quersummen(z, 4, {7, 6, 5, 4, 3, 2})) == S(z, 10);
    case 8:
    case 9: return M10(z);
    default: return true;
  }
}
bool M90(const Z& z) {
  if (IstSachkonto(z)) return Mod11(z, 3, {8, 7, 6, 5, 4, 3, 2});  // F
  const int summe5 = Summe(z, 5, {6, 5, 4, 3, 2});
  const int r9 = summe5 % 9;
  return M32(z) || M33(z) || Modulus7(summe5) == S(z, 10)  // A, B, C
         || (r9 == 0 ? 0 : 9 - r9) == S(z, 10)             // D
         || Mod10(z, 5, {2, 1, 2, 1, 2})                   // E
         || Mod7(z, 4, {1, 2, 1, 2, 1, 2});                // G
}
// Check digit in position 7.
bool M91(const Z& z) {
  return Mod11(z, 1, {7, 6, 5, 4, 3, 2}, 7) || Mod11(z, 1, {2, 3, 4, 5, 6, 7}, 7) ||
         Mod11(z, 1, {10, 9, 8, 7, 6, 5, 0, 4, 3, 2}, 7) || Mod11(z, 1, {9, 10, 5, 8, 4, 2}, 7);
}
bool M92(const Z& z) { return Mod10(z, 4, {1, 7, 3, 1, 7, 3}); }
// Customer number in positions 1-5 (check digit 6), or in 5-9 when positions 1-4 are 0000.
bool M93(const Z& z) {
  const bool hinten = Zahl(z, 1, 4) == 0;
  const int ab = hinten ? 5 : 1;
  const int pruef = hinten ? 10 : 6;
  const int summe = Summe(z, ab, {6, 5, 4, 3, 2});
  return Modulus11(summe) == S(z, pruef) || Modulus7(summe) == S(z, pruef);
}
bool M94(const Z& z) { return Mod10Quer(z, 1, {1, 2, 1, 2, 1, 2, 1, 2, 1}); }
// Method 06 except for number ranges the bank declares valid without a check.
bool M95(const Z& z) {
  return Zwischen(z, 1, 1999999) || Zwischen(z, 9000000, 25999999) || Zwischen(z, 396000000, 499999999) ||
         Zwischen(z, 700000000, 799999999) || Zwischen(z, 910000000, 989999999) || M06(z);
}
bool M96(const Z& z) { return M19(z) || M00(z) || Zwischen(z, 1300000, 99399999); }
// The first nine digits modulo 11; 10 gives 0.
bool M97(const Z& z) {
  const int r = static_cast<int>(Zahl(z, 1, 9) % 11);
  return (r == 10 ? 0 : r) == S(z, 10);
}
bool M98(const Z& z) { return Mod10(z, 3, {3, 7, 1, 3, 7, 1, 3}) || M32(z); }
bool M99(const Z& z) { return Zwischen(z, 396000000, 499999999) || M06(z); }

// ---- A0 .. E4 -------------------------------------------------------------------------

bool A0(const Z& z) { return Zahl(z, 1, 7) == 0 || Mod11(z, 5, {10, 5, 8, 4, 2}); }
bool A1(const Z& z) {
  const int l = Laenge(z);
  return (l == 8 || l == 10) && Mod10Quer(z, 3, {2, 1, 2, 1, 2, 1, 2});
}
bool A2(const Z& z) { return M00(z) || M04(z); }
bool A3(const Z& z) { return M00(z) || M10(z); }
bool A4(const Z& z) {
  if (S(z, 3) == 9 && S(z, 4) == 9) return M33(z) || M93(z);
  return M32(z) || Mod7(z, 4, {7, 6, 5, 4, 3, 2}) || M93(z);
}
bool A5(const Z& z) { return M00(z) || (S(z, 1) != 9 && M10(z)); }
bool A6(const Z& z) { return S(z, 2) == 8 ? M00(z) : M01(z); }
bool A7(const Z& z) { return M00(z) || M03(z); }
bool A8(const Z& z) { return IstSachkonto(z) ? Sachkonto(z) : M32(z) || M72(z); }
bool A9(const Z& z) { return M01(z) || M06(z); }
// Ten digits only, none starting with 8; position 8 = 1, 2, 3, 6 carries no check digit.
bool B0(const Z& z) {
  if (S(z, 1) == 0 || S(z, 1) == 8) return false;
  const int art = S(z, 8);
  return art == 1 || art == 2 || art == 3 || art == 6 || M06(z);
}
bool B1(const Z& z) { return M05(z) || M01(z) || M00(z); }
bool B2(const Z& z) { return S(z, 1) <= 7 ? M02(z) : M00(z); }
bool B3(const Z& z) { return S(z, 1) <= 8 ? M32(z) : M06(z); }
bool B4(const Z& z) { return S(z, 1) == 9 ? M00(z) : M07(z); }
bool B5(const Z& z) { return M05(z) || (S(z, 1) < 8 && M00(z)); }
bool B7(const Z& z) {
  if (Zwischen(z, 1000000, 5999999) || Zwischen(z, 700000000, 899999999)) return M01(z);
  return true;
}
bool B8(const Z& z) {
  const std::uint64_t kreis = Zahl(z, 1, 3);
  return M20(z) || M29(z) || (S(z, 1) == 5 && S(z, 2) >= 1) || (kreis >= 901 && kreis <= 910);
}
// Two leading zeros: modulus (11, 10); three: modulus 11. A miss may be off by 5.
bool B9(const Z& z) {
  const auto stimmt = [&z](int p) { return p == S(z, 10) || (p + 5) % 10 == S(z, 10); };
  switch (Laenge(z)) {
    case 8: {
      static constexpr int gewichte[7] = {1, 2, 3, 1, 2, 3, 1};
      int summe = 0;
      for (int i = 0; i < 7; ++i) summe += (S(z, 3 + i) * gewichte[i] + gewichte[i]) % 11;
      return stimmt(summe % 10);
    }
    case 7: return stimmt(Summe(z, 4, {6, 5, 4, 3, 2, 1}) % 11);
    default: return false;
  }
}
bool C1(const Z& z) {
  if (S(z, 1) != 5) return M17(z);
  const int r = (Quersummen(z, 1, {1, 2, 1, 2, 1, 2, 1, 2, 1}) - 1) % 11;
  return (r == 0 ? 0 : 10 - r) == S(z, 10);
}
bool C2(const Z& z) { return M22(z) || M00(z) || M04(z); }
bool C3(const Z& z) { return S(z, 1) == 9 ? M58(z) : M00(z); }
bool C4(const Z& z) { return S(z, 1) == 9 ? M58(z) : M15(z); }
bool C5(const Z& z) {
  if (Zwischen(z, 100000, 899999)) return Mod10Quer(z, 5, {2, 1, 2, 1, 2});
  if (Zwischen(z, 100000000, 899999999)) return Mod10Quer(z, 2, {2, 1, 2, 1, 2}, 7);
  if (Zwischen(z, 30000000, 59999999)) return true;
  switch (S(z, 1)) {
    case 1:
    case 4:
    case 5:
    case 6:
    case 9: return M29(z);
    case 3: return M00(z);
    case 7: return S(z, 2) == 0;
    case 8: return S(z, 2) == 5;
    default: return false;
  }
}
bool C6(const Z& z) {
  static constexpr int vorsatz[10][7] = {
      {4, 4, 5, 1, 9, 7, 0}, {4, 4, 5, 1, 9, 8, 1}, {4, 4, 5, 1, 9, 9, 2}, {4, 4, 5, 1, 9, 9, 3}, {4, 3, 4, 4, 9, 9, 2},
      {4, 3, 4, 4, 9, 9, 0}, {4, 3, 4, 4, 9, 9, 1}, {5, 4, 9, 9, 5, 7, 0}, {4, 4, 5, 1, 9, 9, 4}, {5, 4, 9, 9, 5, 7, 9},
  };
  const int* v = vorsatz[S(z, 1)];
  return Mod10MitVorsatz({v[0], v[1], v[2], v[3], v[4], v[5], v[6]}, z, 2);
}
bool C7(const Z& z) { return M63(z) || M06(z); }
bool C8(const Z& z) { return M00(z) || M04(z) || M07(z); }
bool C9(const Z& z) { return M00(z) || M07(z); }
bool D0(const Z& z) { return (S(z, 1) == 5 && S(z, 2) == 7) || M20(z); }
bool D1(const Z& z) { return S(z, 1) != 8 && Mod10MitVorsatz({4, 3, 6, 3, 3, 8, S(z, 1)}, z, 2); }
bool D2(const Z& z) { return M95(z) || M00(z) || M68(z); }
bool D3(const Z& z) { return M00(z) || M27(z); }
bool D4(const Z& z) { return S(z, 1) != 0 && Mod10MitVorsatz({4, 2, 8, 2, 5, 9}, z, 1); }
bool D5(const Z& z) {
  if (S(z, 3) == 9 && S(z, 4) == 9) return Mod11(z, 3, {8, 7, 6, 5, 4, 3, 2});
  return M32(z) || Mod7(z, 4, {7, 6, 5, 4, 3, 2}) || Mod10(z, 4, {7, 6, 5, 4, 3, 2});
}
bool D6(const Z& z) { return M07(z) || M03(z) || M00(z); }
// The units of the sum are the check digit.
bool D7(const Z& z) { return Quersummen(z, 1, {2, 1, 2, 1, 2, 1, 2, 1, 2}) % 10 == S(z, 10); }
bool D8(const Z& z) {
  if (S(z, 1) != 0) return M00(z);
  return Zwischen(z, 10000000, 99999999);
}
bool D9(const Z& z) { return M00(z) || M10(z) || M18(z); }
bool E0(const Z& z) { return Modulus10(Quersummen(z, 1, {2, 1, 2, 1, 2, 1, 2, 1, 2}) + 7) == S(z, 10); }
// The digits count with their character codes (48..57).
bool E1(const Z& z) {
  static constexpr int gewichte[9] = {9, 10, 11, 6, 5, 4, 3, 2, 1};
  int summe = 0;
  for (int i = 0; i < 9; ++i) summe += (48 + z[static_cast<std::size_t>(i)]) * gewichte[i];
  return RestIstPruefziffer(summe, z);
}
bool E2(const Z& z) { return S(z, 1) <= 5 && Mod10MitVorsatz({4, 3, 8, 3, 2, 0, S(z, 1)}, z, 2); }
bool E3(const Z& z) { return M00(z) || M21(z); }
bool E4(const Z& z) { return M02(z) || M00(z); }

// ---- Methods that need the bank code ---------------------------------------------------

// Account numbers of the former ESER system (52, 53): the old number is
// weighted from the right with 2, 4, 8, 5, 10, 9, 7, 3, 6, 1, 2, 4; the check
// digit is the factor k (0..9) of its own weight that brings the remainder to 10.
bool EserGueltig(const std::uint8_t* alt, int anzahl, int pruefIndex) {
  static constexpr int gewichte[12] = {2, 4, 8, 5, 10, 9, 7, 3, 6, 1, 2, 4};
  int summe = 0;
  int gewichtDerPruefziffer = 0;
  for (int i = anzahl - 1, g = 0; i >= 0; --i, ++g) {
    if (i == pruefIndex)
      gewichtDerPruefziffer = gewichte[g];
    else
      summe += alt[i] * gewichte[g];
  }
  for (int k = 0; k <= 9; ++k)
    if ((summe + k * gewichtDerPruefziffer) % 11 == 10) return k == alt[pruefIndex];
  return false;
}

// Appends positions 5-10 without their leading zeros.
int HaengeRestAn(const Z& z, std::uint8_t* alt, int anzahl) {
  int stelle = 5;
  while (stelle <= 10 && S(z, stelle) == 0) ++stelle;
  for (; stelle <= 10; ++stelle) alt[anzahl++] = static_cast<std::uint8_t>(S(z, stelle));
  return anzahl;
}

// Eight-digit number XPXXXXXX at a bank XXX5XXXX: old number = bank code 5-8, X, P, rest.
bool Eser8(const Z& z, const TBLZZiffern& blz) {
  if (S(z, 1) != 0 || S(z, 2) != 0) return false;
  std::uint8_t alt[12] = {blz[4], blz[5], blz[6], blz[7], z[2], z[3]};
  return EserGueltig(alt, HaengeRestAn(z, alt, 6), 5);
}
// Nine-digit number XTPXXXXXX: old number = bank code 5-6, T, bank code 8, X, P, rest.
bool Eser9(const Z& z, const TBLZZiffern& blz) {
  if (S(z, 1) != 0) return false;
  std::uint8_t alt[12] = {blz[4], blz[5], z[2], blz[7], z[1], z[3]};
  return EserGueltig(alt, HaengeRestAn(z, alt, 6), 5);
}

inline TPruefung Ergebnis(bool gueltig) { return gueltig ? TPruefung::Gueltig : TPruefung::Falsch; }

// Ten-digit numbers starting with 9 follow method 20.
TPruefung M52(const Z& z, const TBLZZiffern* blz) {
  if (S(z, 1) == 9) return Ergebnis(M20(z));
  return blz == nullptr ? TPruefung::OhneVerfahren : Ergebnis(Eser8(z, *blz));
}
TPruefung M53(const Z& z, const TBLZZiffern* blz) {
  if (S(z, 1) == 9) return Ergebnis(M20(z));
  return blz == nullptr ? TPruefung::OhneVerfahren : Ergebnis(Eser9(z, *blz));
}
TPruefung B6(const Z& z, const TBLZZiffern* blz) {
  const std::uint64_t anfang = Zahl(z, 1, 5);
  if (S(z, 1) != 0 || (anfang >= 2691 && anfang <= 2699)) return Ergebnis(M20(z));
  return M53(z, blz);
}
// Exactly two leading zeros: method 52 first; every number may pass method 20.
TPruefung C0(const Z& z, const TBLZZiffern* blz) {
  if (M20(z)) return TPruefung::Gueltig;
  if (Laenge(z) != 8) return TPruefung::Falsch;
  return blz == nullptr ? TPruefung::OhneVerfahren : Ergebnis(Eser8(z, *blz));
}

// ---- Table -------------------------------------------------------------------------------

using TVerfahren = bool (*)(const Z&);
using TVerfahrenMitBLZ = TPruefung (*)(const Z&, const TBLZZiffern*);

struct TEintrag {
  TVerfahren pruefe = nullptr;
  TVerfahrenMitBLZ mitBLZ = nullptr;
};

struct TVerfahrenstabelle {
  TEintrag eintrag[kHoechstesVerfahren + 1] = {};
  constexpr TVerfahrenstabelle() {
    constexpr TVerfahren zahlen[100] = {
        M00, M01, M02, M03, M04, M05, M06, M07, M08, M09, M10, M11, nullptr, M13, M14, M15, M16, M17, M18, M19,
        M20, M21, M22, M23, M24, M25, M26, M27, M28, M29, M30, M31, M32, M33, M34, M35, M36, M37, M38, M39,
        M40, M41, M42, M43, M44, M45, M46, M47, M48, M49, M50, M51, nullptr, nullptr, M54, M55, M56, M57, M58, M59,
        M60, M61, M62, M63, M64, M65, M66, M67, M68, M69, M70, M71, M72, M73, M74, M75, M76, M77, M78, M79,
        M80, M81, M82, M83, M84, M85, M86, M87, M88, M89, M90, M91, M92, M93, M94, M95, M96, M97, M98, M99,
    };
    constexpr TVerfahren buchstaben[45] = {
        A0, A1, A2, A3, A4, A5, A6, A7, A8, A9, B0, B1, B2, B3, B4, B5, nullptr, B7, B8, B9, nullptr, C1, C2,
        C3, C4, C5, C6, C7, C8, C9, D0, D1, D2, D3, D4, D5, D6, D7, D8, D9, E0, E1, E2, E3, E4,
    };
    for (int i = 0; i < 100; ++i) eintrag[i].pruefe = zahlen[i];
    for (int i = 0; i < 45; ++i) eintrag[100 + i].pruefe = buchstaben[i];
    eintrag[52].mitBLZ = M52;
    eintrag[53].mitBLZ = M53;
    eintrag[116].mitBLZ = B6;
    eintrag[120].mitBLZ = C0;
  }
};
constexpr TVerfahrenstabelle gVerfahren;

const TEintrag* Eintrag(int verfahren) {
  if (verfahren < 0 || verfahren > kHoechstesVerfahren) return nullptr;
  const TEintrag& e = gVerfahren.eintrag[verfahren];
  return e.pruefe != nullptr || e.mitBLZ != nullptr ? &e : nullptr;
}

template <std::size_t N>
bool AusText(std::string_view text, std::array<std::uint8_t, N>& ziffern) {
  if (text.size() != N) return false;
  for (std::size_t i = 0; i < N; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    ziffern[i] = static_cast<std::uint8_t>(text[i] - '0');
  }
  return true;
}

}  // namespace

bool VerfahrenImplementiert(int verfahren) { return Eintrag(verfahren) != nullptr; }

bool VerfahrenBrauchtBLZ(int verfahren) {
  const TEintrag* e = Eintrag(verfahren);
  return e != nullptr && e->mitBLZ != nullptr;
}

TPruefung PruefeKontonummer(int verfahren, const TKontoZiffern& ziffern, const TBLZZiffern* blz) {
  const TEintrag* e = Eintrag(verfahren);
  if (e == nullptr) return TPruefung::OhneVerfahren;
  if (e->mitBLZ != nullptr) return e->mitBLZ(ziffern, blz);
  return Ergebnis(e->pruefe(ziffern));
}

bool ZiffernAusText(std::string_view text, TKontoZiffern& ziffern) { return AusText(text, ziffern); }
bool BLZAusText(std::string_view text, TBLZZiffern& ziffern) { return AusText(text, ziffern); }
