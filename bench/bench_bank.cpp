// One million (bank code, account) pairs and one million IBANs, checked by
// the bank directory and by the ktoblzcheck library in the same run.
// Exit code 1 when our checks per second fall below the library's.
//
//   bench_bank [ORDNER_MIT_OLA-BLZ] [ANZAHL]

#include "bench/Messung.h"
#include "BankEingaben.h"
#include "payments/U_Bank.h"
#include "payments/U_SEPARegeln.h"

#include <QCoreApplication>
#include <QTextStream>

#include <iban.h>
#include <ktoblzcheck.h>

#include <cstdio>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

void Zeile(const char* was, std::size_t anzahl, double sekunden) {
  std::printf("  %-44s %8.3f s  %12.0f Prüfungen/s\n", was, sekunden, static_cast<double>(anzahl) / sekunden);
}

}  // namespace

using Messung::Sekunden;

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  const QString ordner = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(OLA_BLZ_ORDNER);
  const std::size_t anzahl = argc > 2 ? std::stoul(argv[2]) : 1000000;

  TBank bank(QStringList{ordner});
  if (!bank.Geoeffnet()) return 2;
  const TBankEingaben e = ErzeugeBankEingaben(bank, anzahl);
  const auto& [blzQ, kontoQ, ibanQ, blzS, kontoS, ibanS] = e;

  // The library reports unknown method codes on std::cerr; keep that out of the listing.
  std::ostringstream verworfen;
  std::streambuf* const fehlerkanal = std::cerr.rdbuf(verworfen.rdbuf());
  AccountNumberCheck ktoblzcheck;
  IbanCheck ibanCheck;
  std::size_t unsereGueltig = 0, ihreGueltig = 0, unsereIBAN = 0, ihreIBAN = 0, sepaIBAN = 0;

  std::printf("%zu Paare aus %d Banken\n", anzahl, bank.AnzahlBanken());
  std::printf("Kontonummern (Bankleitzahl, Konto):\n");
  const double unsereKonten = Sekunden([&] {
    for (std::size_t i = 0; i < anzahl; ++i) unsereGueltig += bank.PruefeKonto(blzQ[i], kontoQ[i]) == bpOK;
  });
  Zeile("TBank::PruefeKonto", anzahl, unsereKonten);
  const double ihreKonten = Sekunden([&] {
    for (std::size_t i = 0; i < anzahl; ++i) ihreGueltig += ktoblzcheck.check(blzS[i], kontoS[i]) == AccountNumberCheck::OK;
  });
  Zeile("ktoblzcheck AccountNumberCheck::check", anzahl, ihreKonten);

  std::printf("IBAN:\n");
  const double unsereIBANs = Sekunden([&] {
    for (std::size_t i = 0; i < anzahl; ++i) unsereIBAN += bank.PruefeBankverbindung(QString(), QString(), ibanQ[i]) == bpOK;
  });
  Zeile("TBank::PruefeBankverbindung (mit BLZ-Suche)", anzahl, unsereIBANs);
  const double sepaRegel = Sekunden([&] {
    for (std::size_t i = 0; i < anzahl; ++i) sepaIBAN += IBANGueltig(ibanQ[i]);
  });
  Zeile("IBANGueltig", anzahl, sepaRegel);
  const double ihreIBANs = Sekunden([&] {
    for (std::size_t i = 0; i < anzahl; ++i) ihreIBAN += ibanCheck.check(ibanS[i]) == IbanCheck::OK;
  });
  Zeile("ktoblzcheck IbanCheck::check", anzahl, ihreIBANs);

  std::cerr.rdbuf(fehlerkanal);
  std::printf("Gültig: Konten %zu / %zu, IBAN %zu / %zu / %zu\n", unsereGueltig, ihreGueltig, unsereIBAN, sepaIBAN, ihreIBAN);
  const bool zielErreicht = unsereKonten <= ihreKonten && unsereIBANs <= ihreIBANs;
  std::printf("%s: Konten %.2fx, IBAN %.2fx so schnell wie ktoblzcheck\n", zielErreicht ? "Ziel erreicht" : "Ziel verfehlt",
              ihreKonten / unsereKonten, ihreIBANs / unsereIBANs);
  return zielErreicht ? 0 : 1;
}
