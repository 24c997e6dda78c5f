#pragma once
// "Datenbank bereinigen": the six choices of the window, their pairs that
// exclude each other, and the question with the number of members changed.

#include "core/U_OLA.h"

// The boxes as the window starts.
TOLA::TBereinigung BereinigungVorgabe();

// Ticks or unticks one box; ticking one of a pair ("Namen mit Komma
// trennen" / "erstes Komma entfernen", "erster Buchstabe" / "alle Zeichen
// in Großschrift") unticks the other. Both may stay unticked.
void SetzeBereinigung(TOLA::TBereinigung& wahl, bool TOLA::TBereinigung::*feld, bool wert);

// The members the clean-up would change; the database stays untouched.
int ZaehleBereinigung(const TOLA& datenbank, const TOLA::TBereinigung& wahl);

// "OK": asks with the count (default "Nein") and cleans up. True when it
// ran (the window closes).
bool BereinigeMitFrage(TOLA& datenbank, const TOLA::TBereinigung& wahl);
