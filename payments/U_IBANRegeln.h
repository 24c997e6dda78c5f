#pragma once
// The IBAN rules of the bank directory. Every bank names a rule (number and
// version) that says how its bank code and account number become the IBAN:
// unchanged (standard rule), with another account number or bank code, with
// a BIC of its own, or not at all. A rule is in the table only when its
// published description is at hand; a bank whose rule is not in the table
// gets no IBAN, never a guessed one.

#include <QString>

// The account a rule works on: it may replace bank code, account number and
// BIC before the IBAN is formed.
struct TIBANKonto {
  QString Bankleitzahl;    // eight digits
  QString Kontonummer;     // ten digits
  int Pruefverfahren = 0;  // the bank's check method, for rules that depend on it
  QString BIC;             // the directory's BIC unless the rule names another
};

enum class TIBANRegelBefund {
  Berechnen,        // form the IBAN from the (possibly replaced) bank code and account
  KeineBerechnung,  // the rule forbids an IBAN for this account
};

using TIBANRegelFunktion = TIBANRegelBefund (*)(TIBANKonto& konto);

// The function of a rule in a version; nullptr when the table has none.
TIBANRegelFunktion IBANRegelFunktion(int regel, int version);

// The German IBAN of an eight-digit bank code and a ten-digit account
// number: "DE", the ISO 7064 MOD 97-10 check digits, bank code, account.
QString DeutscheIBAN(const QString& bankleitzahl, const QString& kontonummer);
