// Sorting the member list of a sample club with 65,000 members by surname,
// first name and number (the main window's "nach Nachname"), and by number
// descending. Every run starts from the same shuffled order.

#include "bench/Messung.h"
#include "tools/U_Beispielverein.h"
#include "core/U_OLA.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

namespace {

constexpr int Anzahl = 65000;

TOLA& Verein() {
  static TOLA* db = [] {
    auto* neu = new TOLA;
    neu->Erzeuge(false, true);
    ErzeugeBeispielverein(*neu, Anzahl, 4711);
    return neu;
  }();
  return *db;
}

void Sortiere(benchmark::State& state, std::vector<int> schluessel) {
  TOLA& db = Verein();
  for (auto _ : state) {
    state.PauseTiming();
    std::mt19937 zufall(17);
    Messung::MischeMitglieder(db, zufall);
    state.ResumeTiming();
    db.Sortiere(schluessel, 0, false);
    benchmark::DoNotOptimize(db.Mitglieder.data());
  }
  if (db.AnzahlMitglieder() != Anzahl) state.SkipWithError("Mitglieder verloren");
  state.counters["Mitglieder"] = db.AnzahlMitglieder();
}

}  // namespace

BENCHMARK_CAPTURE(Sortiere, NachNachname, std::vector<int>{21, 22, 3})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Sortiere, NachNummerAbsteigend, std::vector<int>{-3})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Sortiere, NachAlter, std::vector<int>{29, -28, 21, 22})->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
