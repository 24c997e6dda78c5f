// Fuzz target: the central bank's bank-code directory text of any content
// is read with a message naming the line or builds the two directory files
// without a crash.
//   build-fuzz/fuzz/fuzz_bundesbank -max_total_time=60

#include "fuzz/FuzzHilfe.h"

#include "payments/U_BankVerzeichnis.h"

namespace {

// One line of 168 columns, plus the six of the IBAN rule when given.
QByteArray Zeile(const char* blz, char merkmal, const char* name, const char* verfahren, const char* regel = "") {
  const QByteArray kurz = QByteArray(name) + " kurz";
  return QByteArray(blz).leftJustified(8, ' ', true) + merkmal + QByteArray(name).leftJustified(58, ' ', true) +
         "10115" + QByteArray("Berlin").leftJustified(35) + kurz.leftJustified(27, ' ', true) + "12345" +
         QByteArray("TESTDEFFXXX") + QByteArray(verfahren).leftJustified(2, ' ', true) + "000001" + "U" + "0" +
         "00000000" + regel + "\r\n";
}

}  // namespace

std::vector<TFuzzSaat> FuzzSaaten() {
  return {{QStringLiteral("blz.txt"), Zeile("37040044", '1', "Commerzbank", "13", "000000") +
                                          Zeile("37040044", '2', "Commerzbank Filiale", "13", "000000") +
                                          Zeile("10020030", '1', "Testbank", "A4", "000501") +
                                          Zeile("50010517", '1', "M\xFCnzbank", "06")}};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  std::vector<TBanksatz> banken;
  QString fehler;
  if (!LiesBundesbankText(FuzzBytes(daten, groesse), banken, fehler)) return 0;
  BaueVerzeichnis(banken);
  return 0;
}
