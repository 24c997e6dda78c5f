#pragma once
// The countries of the IBAN registry: for each the length of its IBAN and
// the format of the account part (BBAN) after country code and check digits.
//
// A format is a row of blocks "<count>!<kind>": n = digits, a = upper-case
// letters, c = upper-case letters and digits ("8!n10!n" for Germany).

#include <QStringView>

#include <vector>

struct TIBANLand {
  const char* Land;    // ISO 3166 code, e.g. "DE"
  int Laenge;          // characters of the whole IBAN
  const char* Aufbau;  // format of the account part
};

// Every country of the registry, ordered by code.
const std::vector<TIBANLand>& IBANLaender();
// The entry of a country code (two upper-case letters); null when the
// registry has no such country.
const TIBANLand* IBANLandZu(QStringView land);
// The account part follows the country's format (and so its length).
bool BBANPasst(const TIBANLand& land, QStringView bban);
