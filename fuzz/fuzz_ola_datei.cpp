// Fuzz target: any byte string handed to the database reader must end in a
// clean failure or a readable database, never in a crash or a wild allocation.
//   cmake -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DOLA_FUZZ=ON -DOLA_GUI=OFF -DOLA_TESTS=OFF
//   build-fuzz/fuzz/fuzz_ola_datei -max_total_time=60

#include "core/U_OLA.h"
#include "shell/U_Interaktion.h"

#include <cstddef>
#include <cstdint>

namespace {

// Answers every question with "Ja" so that the reader also runs past the checksum.
class TImmerJa : public TStilleInteraktion {
 public:
  int Meldung(const QString&, int, int knoepfe, int) override {
    for (int k : KnoepfeDerMeldung(knoepfe))
      if (k == erJa) return erJa;
    return KnoepfeDerMeldung(knoepfe).front();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  static TImmerJa interaktion;
  SetzeInteraktion(&interaktion);
  TOLA db;
  TOLAStream stream(QByteArray(reinterpret_cast<const char*>(daten), static_cast<qsizetype>(groesse)));
  try {
    if (db.LeseStream(stream)) {
      TOLAStream wieder;
      db.SchreibeStream(wieder, MitSchluessel);
    }
  } catch (const EStreamLesefehler&) {
  }
  return 0;
}
