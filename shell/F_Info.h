#pragma once
// The three read-only information windows of the "&Info" menu, opened
// modally over the given window.

class QWidget;
class TMitglied;

// "Informationen zur Datei" on the open database (AktDatenbank()).
void ZeigeDateiinfo(QWidget* eltern);
// "Datensatzinfo" of the given member of the open database.
void ZeigeDatensatzinfo(QWidget* eltern, const TMitglied& mitglied);
// "Versionsinfo": the version history.
void ZeigeVersionsinfo(QWidget* eltern);
