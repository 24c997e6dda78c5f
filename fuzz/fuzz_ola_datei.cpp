// Fuzz target: any byte string handed to the database reader must end in a
// clean failure or a readable database, never in a crash or a wild
// allocation; a database that was read must write again.
//   build-fuzz/fuzz/fuzz_ola_datei -max_total_time=60

#include "fuzz/FuzzHilfe.h"

#include "tools/U_Beispielverein.h"
#include "core/U_OLA.h"

std::vector<TFuzzSaat> FuzzSaaten() {
  std::vector<TFuzzSaat> saaten;
  const auto bild = [&saaten](const QString& name, TOLA& db, quint8 flags) {
    TOLAStream stream;
    if (db.SchreibeStream(stream, flags)) saaten.push_back({name, stream.Daten()});
  };
  TOLA leer;
  leer.Erzeuge(false, true);
  bild(QStringLiteral("leer.ola"), leer, MitSchluessel);
  TOLA verein;
  ErzeugeBeispielverein(verein, 6, 7);
  bild(QStringLiteral("verein.ola"), verein, MitSchluessel);
  return saaten;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  TOLA db;
  TOLAStream stream(FuzzBytes(daten, groesse));
  try {
    if (db.LeseStream(stream)) {
      TOLAStream wieder;
      db.SchreibeStream(wieder, MitSchluessel);
    }
  } catch (const EStreamLesefehler&) {
  }
  return 0;
}
