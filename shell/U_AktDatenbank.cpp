/*
 * Holds two process-wide pointers with plain getters and setters. They start as null, are never
 * owned or deleted here, and a setter simply replaces the previous value.
 */
#include "shell/U_AktDatenbank.h"

namespace {
TOLA* gDatenbank = nullptr;
TBank* gBank = nullptr;
}  // namespace

TOLA* AktDatenbank() { return gDatenbank; }
void SetzeAktDatenbank(TOLA* datenbank) { gDatenbank = datenbank; }

TBank* AktBankverzeichnis() { return gBank; }
void SetzeAktBankverzeichnis(TBank* bank) { gBank = bank; }
