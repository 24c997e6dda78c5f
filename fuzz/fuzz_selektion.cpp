// Fuzz target: a selection list (".ols") of any content loads into a small
// club with a count or a refusal, never a crash.
//   build-fuzz/fuzz/fuzz_selektion -max_total_time=60

#include "fuzz/FuzzHilfe.h"

#include "tools/U_Beispielverein.h"
#include "core/U_OLA.h"

#include <QFile>

namespace {

TOLA& Verein() {
  static TOLA db;
  static const bool erzeugt = (ErzeugeBeispielverein(db, 12, 3), true);
  (void)erzeugt;
  return db;
}

}  // namespace

std::vector<TFuzzSaat> FuzzSaaten() {
  TOLA& db = Verein();
  for (size_t i = 0; i < db.Mitglieder.size(); i += 2) db.SetzeSelektion(*db.Mitglieder[i], true);
  const QString pfad = FuzzOrdner() + QStringLiteral("/saat.ols");
  std::vector<TFuzzSaat> saaten;
  QFile datei(pfad);
  if (db.SpeichereSelektion(pfad) && datei.open(QIODevice::ReadOnly)) {
    const QByteArray neu = datei.readAll();
    saaten.push_back({QStringLiteral("auswahl.ols"), neu});
    // The older layout differs only in its first line (and an offset on the sums).
    saaten.push_back({QStringLiteral("auswahl_alt.ols"), QByteArray(neu).replace("OLA Selektion 500", "OLA Selektion")});
  }
  db.HebeSelektionAuf();
  return saaten;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  const QString pfad = FuzzDatei(QStringLiteral("auswahl.ols"), FuzzBytes(daten, groesse));
  TOLA& db = Verein();
  db.LadeSelektion(pfad, true);
  db.HebeSelektionAuf();
  return 0;
}
