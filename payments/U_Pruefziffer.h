#pragma once
// Check-digit methods of German account numbers, numbered as in the central
// bank's bank-code directory (00..99; A0..E4 as 100..144, see
// PruefverfahrenAusKennung). Each method works on the ten digits of an
// account number (filled with leading zeros); positions are counted 1..10
// from the left, as in the published method definitions.

#include <array>
#include <cstdint>
#include <string_view>

// The ten digits of an account number, each 0..9.
using TKontoZiffern = std::array<std::uint8_t, 10>;
// The eight digits of a bank code, each 0..9.
using TBLZZiffern = std::array<std::uint8_t, 8>;

enum class TPruefung : std::uint8_t {
  Gueltig,        // the account number passes the method
  Falsch,         // the account number fails the method
  OhneVerfahren,  // the method is not assigned, or needs the bank code and none was given
};

// Highest method number (E4).
constexpr int kHoechstesVerfahren = 144;

// True for every assigned method; false for free numbers (such as 12) and
// numbers outside 0..kHoechstesVerfahren.
bool VerfahrenImplementiert(int verfahren);

// True for the methods whose result depends on the bank code (52, 53, B6, C0).
bool VerfahrenBrauchtBLZ(int verfahren);

// Runs a method on the ten digits. The bank code is only read by the methods
// of VerfahrenBrauchtBLZ; without it they answer OhneVerfahren where they need it.
TPruefung PruefeKontonummer(int verfahren, const TKontoZiffern& ziffern, const TBLZZiffern* blz = nullptr);

// Ten ASCII digits -> digit array; false when the text is not exactly ten digits.
bool ZiffernAusText(std::string_view text, TKontoZiffern& ziffern);
// Eight ASCII digits -> digit array; false when the text is not exactly eight digits.
bool BLZAusText(std::string_view text, TBLZZiffern& ziffern);
