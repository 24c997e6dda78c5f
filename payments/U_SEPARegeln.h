#pragma once
// Format rules of the SEPA identifiers used in payment batches: IBAN, BIC
// and creditor identifier. The rules never report; they answer false.

#include <QString>

// Upper case, every space removed, trimmed.
QString NormalisiereKennung(const QString& kennung);

// How an IBAN (already normalised: upper case, no spaces) fares: its country
// must be in the IBAN registry, its length and account part must follow that
// country's format, the check digits must be digits, and - when asked for -
// ISO 7064 MOD 97-10 over the whole IBAN must give 1.
enum class TIBANBefund { Gueltig, Leer, Aufbau, Pruefziffer };
TIBANBefund PruefeIBANAufbau(QStringView iban, bool mitPruefziffer);
// PruefeIBANAufbau of the normalised IBAN is Gueltig.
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
