// Fuzz target: any byte string taken as a note body must read into a
// document without a crash, a hang or a wild allocation, and what was read
// must survive writing and reading again unchanged.
//   cmake -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DOLA_FUZZ=ON -DOLA_GUI=OFF -DOLA_TESTS=OFF
//   build-fuzz/fuzz/fuzz_rtf -max_total_time=60

#include "shell/U_RTF.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  const TRtfDokument dokument =
      Rtf::Lies(QByteArray(reinterpret_cast<const char*>(daten), static_cast<qsizetype>(groesse)));
  if (!(Rtf::Lies(Rtf::Schreibe(dokument)) == dokument)) std::abort();
  return 0;
}
