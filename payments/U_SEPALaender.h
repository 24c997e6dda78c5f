#pragma once
// The countries of the SEPA direct debit: which belong to the European
// Economic Area (EU and Iceland, Liechtenstein, Norway) and which take part
// in SEPA from outside it, the country code of a country name as members
// enter it, and where an IBAN names its bank.

#include <QString>
#include <QStringView>

enum class TSepaGebiet {
  EWR,            // IBAN-only is enough
  AusserhalbEWR,  // SEPA member outside the EEA: BIC and the debtor's address are needed
  KeinSepa,       // no SEPA direct debit possible
};

// The area of an ISO 3166 country code (upper case).
TSepaGebiet SepaGebiet(QStringView laendercode);
// The two letters at the start of an IBAN, upper-cased; empty when there are none.
QString IBANLand(const QString& iban);

// The ISO country code of a country as entered in a member's "Land":
// a code of the table or of the IBAN registry ("CH"), a German or English
// name ("Schweiz", "Österreich", "United Kingdom") or a vehicle code ("D",
// "A", "FL"); case and surrounding spaces do not count. Empty when unknown.
QString LaenderCodeZu(const QString& land);

// Both IBANs lead to the same bank: the same country and the same bank
// identifier in the account part. Where the position of the bank identifier
// is not known, only equal IBANs count as the same bank.
bool GleicheBank(const QString& iban1, const QString& iban2);
