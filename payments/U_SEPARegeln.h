#pragma once
// Format rules of the SEPA identifiers used in payment batches: IBAN, BIC
// and creditor identifier. The rules never report; they answer false.

#include <QString>

// Upper case, every space removed, trimmed.
QString NormalisiereKennung(const QString& kennung);

// ISO 13616 / ISO 7064 MOD 97-10 over the normalised IBAN (15..34 letters and digits).
bool IBANGueltig(const QString& iban);
// 8 or 11 letters A-Z and digits.
bool BICGueltig(const QString& bic);
// Creditor identifier (8..35 letters and digits): MOD 97-10 over characters
// 8..end followed by 1..4; the creditor business code (5-7) takes no part.
bool GlaeubigerIDGueltig(const QString& kennung);
// The normalised IBAN begins with "DE".
bool IstDeutscheIBAN(const QString& iban);

// Remainder modulo 97 of a digit string of any length; -1 when the text is
// empty or holds anything but digits.
int Modulo97(const QString& ziffern);
