/*
 * Holds the rules of the clean-up window: the preset boxes and the two pairs of boxes that exclude
 * each other. It also makes a count on a scratch copy, so the question can give the number of
 * members that will change before the real clean-up runs.
 */
#include "lists/U_MassenaenderungBereinigung.h"

#include "base/U_Interaktion.h"

#include <memory>

using TB = TOLA::TBereinigung;

TB BereinigungVorgabe() {
  TB wahl;
  wahl.Leerzeichen = true;
  wahl.InhaberKomma = true;
  wahl.InhaberOhneKomma = false;
  wahl.AbteilungKapital = true;
  wahl.AbteilungGross = false;
  wahl.EinfacheLeerzeichen = true;
  return wahl;
}

void SetzeBereinigung(TB& wahl, bool TB::*feld, bool wert) {
  wahl.*feld = wert;
  if (!wert) return;
  // Example: ticking InhaberOhneKomma clears InhaberKomma. Unticking a box leaves its partner as
  // it is.
  const std::pair<bool TB::*, bool TB::*> paare[] = {{&TB::InhaberKomma, &TB::InhaberOhneKomma},
                                                     {&TB::AbteilungKapital, &TB::AbteilungGross}};
  for (const auto& [a, b] : paare) {
    if (feld == a) wahl.*b = false;
    if (feld == b) wahl.*a = false;
  }
}

int ZaehleBereinigung(const TOLA& datenbank, const TB& wahl) {
  // A trial run on copies of the members in a scratch database.
  TOLA probe;
  // Each member is copied into the scratch database, so Bereinige changes only the copies and its
  // return value serves as the count.
  for (const auto& m : datenbank.Mitglieder) {
    auto kopie = std::make_unique<TMitglied>();
    kopie->KopiereVon(*m);
    probe.HaengeAn(std::move(kopie));
  }
  return probe.Bereinige(wahl);
}

bool BereinigeMitFrage(TOLA& datenbank, const TB& wahl) {
  const int anzahl = ZaehleBereinigung(datenbank, wahl);
  const QString frage = QStringLiteral("Hiermit wird die Datenbank unwiderruflich bereinigt. Dabei werden %1 "
                                       "Datensätze geändert. Wollen Sie fortfahren?")
                            .arg(anzahl);
  if (Meldung(frage, mtFrage, kJa | kNein, 2) != erJa) return false;
  datenbank.Bereinige(wahl);
  return true;
}
