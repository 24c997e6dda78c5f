// Fuzz target: the bank directory files OLA-BLZ.DAT and OLA-BLZ.IND (the
// input holds both, joined by the part separator) of any content open with
// a message or answer lookups and checks without a crash or a read outside
// the mapped files.
//   build-fuzz/fuzz/fuzz_bankdateien -max_total_time=60

#include "fuzz/FuzzHilfe.h"

#include "payments/U_Bank.h"
#include "payments/U_BankVerzeichnis.h"

#include <algorithm>

namespace {

TBanksatz Bank(const char* blz, std::uint8_t verfahren, std::uint16_t regel = 0) {
  TBanksatz b;
  b.Bankleitzahl = blz;
  b.Bezeichnung = "Testbank";
  b.Kurzbezeichnung = "Testbank kurz";
  b.Postleitzahl = "10115";
  b.Ort = "Berlin";
  b.Pruefverfahren = verfahren;
  b.BIC = "TESTDEFFXXX";
  b.IBANRegel = regel;
  return b;
}

}  // namespace

std::vector<TFuzzSaat> FuzzSaaten() {
  const TVerzeichnisDateien klein = BaueVerzeichnis({Bank("37040044", 13)});
  const TVerzeichnisDateien mehr = BaueVerzeichnis(
      {Bank("37040044", 13), Bank("10020030", 9, 5), Bank("10020031", 0), Bank("50010517", 6), Bank("70150000", 1)});
  return {{QStringLiteral("eine_bank"), FuzzVerbinde({klein.Daten, klein.Index})},
          {QStringLiteral("fuenf_banken"), FuzzVerbinde({mehr.Daten, mehr.Index})}};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  const QList<QByteArray> teile = FuzzTeile(FuzzBytes(daten, groesse), 2);
  FuzzDatei(QString::fromLatin1(kBankDatenDatei), teile[0]);
  FuzzDatei(QString::fromLatin1(kBankIndexDatei), teile[1]);
  TBank bank(QStringList{FuzzOrdner()});
  if (!bank.Geoeffnet()) return 0;
  for (int satz = 0; satz < std::min(bank.AnzahlBanken(), 64); ++satz) {
    bank.LiesBank(satz);
    bank.Bezeichnung();
    bank.BIC();
  }
  for (const char* blz : {"37040044", "10020030", "00000000", "99999999", "1002003"}) {
    bank.SucheBLZ(QString::fromLatin1(blz));
    bank.PruefeBankverbindung(QString::fromLatin1(blz), QStringLiteral("532013000"), QString());
    QString iban;
    bank.ErzeugeIBAN(QString::fromLatin1(blz), QStringLiteral("0532013000"), iban);
  }
  bank.SucheBank(QString(), QStringLiteral("DE89370400440532013000"));
  return 0;
}
