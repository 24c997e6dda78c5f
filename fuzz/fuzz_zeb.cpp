// Fuzz target: a domestic batch file (".lsv"/".gsv") of any content opens
// with a message or reads, sums, searches and sorts without a crash; a
// bank code or account that is no number ends in the documented exception.
//   build-fuzz/fuzz/fuzz_zeb -max_total_time=60

#include "fuzz/FuzzHilfe.h"

#include "payments/U_ZEB.h"
#include "base/U_Datum.h"
#include "tests/payments/ZEBTestdaten.h"

std::vector<TFuzzSaat> FuzzSaaten() {
  using namespace ZEBTest;
  TBuchung a;
  a.Name = "Mueller, Anna";
  a.BLZ = "37040044";
  a.Konto = "0532013000";
  a.Betrag = 12.5f;
  a.Zweck = {"Beitrag 2026", "Mitglied 17", "#SEPA M-17"};
  TBuchung b = a;
  b.Name = "Schmidt, Tom";
  b.Betrag = 99.99f;
  b.Zweck.resize(14, "Zeile");
  return {
      {QStringLiteral("lastschriften.lsv"), Datei(Stammsatz(), {a, b})},
      {QStringLiteral("gutschriften.gsv"), Datei(Stammsatz("51 000 GUTSCHRIFTEN"), {b})},
      {QStringLiteral("mit_rest.lsv"), Datei(Stammsatz(), {a}) + "Rest"},
  };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  const QString pfad = FuzzDatei(QStringLiteral("stapel.lsv"), FuzzBytes(daten, groesse));
  try {
    auto stapel = TZEB::Oeffne(pfad);
    if (!stapel) return 0;
    stapel->LiesStammsatz();
    for (int i = 1; i <= stapel->AnzahlBuchungen(); ++i) stapel->LiesSatz(i);
    stapel->Suche(QStringLiteral("MUELLER 3704"), 1);
    for (int schluessel = 1; schluessel <= 4; ++schluessel) stapel->Sortiere(schluessel);
    stapel->Summiere();
  } catch (const EZEBFehler&) {
  } catch (const EKonvertierungsfehler&) {
  }
  return 0;
}
