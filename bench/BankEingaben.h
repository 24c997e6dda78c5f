#pragma once
// Random (bank code, account) pairs and IBANs over the banks of a
// directory, in both string types, made before any timing: the same inputs
// for the bank directory and for the ktoblzcheck library.

#include "payments/U_Bank.h"

#include <QString>

#include <cstddef>
#include <random>
#include <string>
#include <vector>

struct TBankEingaben {
  std::vector<QString> blzQ, kontoQ, ibanQ;
  std::vector<std::string> blzS, kontoS, ibanS;
};

// A quarter of the IBANs get a wrong digit.
inline TBankEingaben ErzeugeBankEingaben(TBank& bank, std::size_t anzahl) {
  std::vector<QString> bankleitzahlen;
  for (int i = 0; i < bank.AnzahlBanken(); ++i) {
    bank.LiesBank(i);
    bankleitzahlen.push_back(bank.Bankleitzahl());
  }
  TBankEingaben e;
  if (bankleitzahlen.empty()) return e;
  std::mt19937 zufall(1234);
  for (std::size_t i = 0; i < anzahl; ++i) {
    const QString& blz = bankleitzahlen[zufall() % bankleitzahlen.size()];
    QString konto;
    const int laenge = 3 + static_cast<int>(zufall() % 8);
    for (int s = 0; s < laenge; ++s) konto += QChar(u'0' + static_cast<char16_t>(zufall() % 10));
    QString iban;
    if (!bank.ErzeugeIBAN(blz, konto.rightJustified(10, u'0'), iban))
      iban = QStringLiteral("DE00") + blz + konto.rightJustified(10, u'0');
    if (i % 4 == 0) iban[10] = QChar(u'0' + (iban[10].unicode() - u'0' + 1) % 10);
    e.blzQ.push_back(blz);
    e.kontoQ.push_back(konto);
    e.ibanQ.push_back(iban);
    e.blzS.push_back(blz.toStdString());
    e.kontoS.push_back(konto.toStdString());
    e.ibanS.push_back(iban.toStdString());
  }
  return e;
}
