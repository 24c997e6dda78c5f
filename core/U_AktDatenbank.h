#pragma once
// The one open member database of the running program. The main window
// owns it; every other window reaches it here.

class TOLA;

TOLA* AktDatenbank();
void SetzeAktDatenbank(TOLA* datenbank);
