// Saving and opening the database file of a sample club with 65,000
// members, each step on its own (the overview table adds them up).

#include "tools/U_Beispielverein.h"
#include "core/U_OLA.h"
#include "base/U_Einstellungen.h"
#include "base/U_Schluesselbund.h"
#include "bench/Schluesselbund.h"
#include "base/U_Pruefsumme.h"

#include <QCoreApplication>
#include <QMap>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>


namespace {

constexpr int Anzahl = 65000;

struct TUmgebung {
  QTemporaryDir ordner;
  QString datei;
  std::unique_ptr<TOLA> db;
  TUmgebung() {
    // The administrator of the sample club logs in automatically on opening.
    SetzeEinstellungsdatei(ordner.filePath(QStringLiteral("ola.ini")));
    static TBenchSchluesselbund schluesselbund;
    SetzeSchluesselbund(&schluesselbund);
    EinstellungSchuetzen(esAutoLogin, QStringLiteral("Admin"));
    EinstellungSchuetzen(esAutoHash, MD5Hex(QStringLiteral("Admin")));
    db = std::make_unique<TOLA>();
    db->Erzeuge(false, true);
    ErzeugeBeispielverein(*db, Anzahl, 4711);
    datei = ordner.filePath(QStringLiteral("verein.ola"));
    db->SpeichereUnter(datei, true);
  }
};

TUmgebung& Umgebung() {
  static TUmgebung u;
  return u;
}

void Speichern(benchmark::State& state) {
  TUmgebung& u = Umgebung();
  for (auto _ : state)
    if (!u.db->SpeichereUnter(u.datei, true)) state.SkipWithError("nicht gespeichert");
}

void Oeffnen(benchmark::State& state) {
  TUmgebung& u = Umgebung();
  for (auto _ : state) {
    auto db = TOLA::Oeffne(u.datei);
    if (!db || db->AnzahlMitglieder() != Anzahl) state.SkipWithError("nicht geöffnet");
    state.PauseTiming();
    db.reset();
    state.ResumeTiming();
  }
}

}  // namespace

BENCHMARK(Speichern)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(Oeffnen)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
