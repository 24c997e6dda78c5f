#pragma once
// Check-digit methods of German account numbers, numbered as in the central
// bank's bank-code directory. Each method works on the ten digits of an
// account number (filled with leading zeros); positions are counted 1..10
// from the left, as in the published method definitions.

#include <array>
#include <cstdint>
#include <string_view>

// The ten digits of an account number, each 0..9.
using TKontoZiffern = std::array<std::uint8_t, 10>;

enum class TPruefung : std::uint8_t {
  Gueltig,        // the account number passes the method
  Falsch,         // the account number fails the method
  OhneVerfahren,  // the method is not implemented or gives no usable check digit
};

// True for the methods this program computes.
bool VerfahrenImplementiert(int verfahren);

// Runs a method on the ten digits; unknown methods give OhneVerfahren.
TPruefung PruefeKontonummer(int verfahren, const TKontoZiffern& ziffern);

// Ten ASCII digits -> digit array; false when the text is not exactly ten digits.
bool ZiffernAusText(std::string_view text, TKontoZiffern& ziffern);
