#pragma once
// The one open member database and the bank directory of the running
// program. The main window owns both; every other window reaches them here.

class TOLA;
class TBank;

TOLA* AktDatenbank();
void SetzeAktDatenbank(TOLA* datenbank);

TBank* AktBankverzeichnis();
void SetzeAktBankverzeichnis(TBank* bank);
