#include "core/U_AktDatenbank.h"

namespace {
TOLA* gDatenbank = nullptr;
}  // namespace

TOLA* AktDatenbank() { return gDatenbank; }
void SetzeAktDatenbank(TOLA* datenbank) { gDatenbank = datenbank; }

