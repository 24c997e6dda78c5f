#pragma once
// The state of the bank directory: from when to when the central bank's
// file it was built from is valid, and whether that file carried the IBAN
// rules. Kept beside "OLA-BLZ.DAT" in the small text file "OLA-BLZ.STD"
// (lines "Schluessel=Wert"); a directory without it has an unknown state.

#include <QByteArray>
#include <QString>

inline constexpr char kBankStandDatei[] = "OLA-BLZ.STD";

struct TBankverzeichnisStand {
  bool Bekannt = false;      // the state file was found
  int GueltigAb = 0;         // day numbers; 0: not known
  int GueltigBis = 0;
  bool MitIBANRegeln = true; // false: the source file had no IBAN-rule columns
};

QByteArray KodiereBankStand(const TBankverzeichnisStand& stand);
// Unknown keys are skipped; false when the text is no state file.
bool DekodiereBankStand(const QByteArray& text, TBankverzeichnisStand& stand);
// The state of the directory in the folder; Bekannt false without the file.
TBankverzeichnisStand LiesBankStand(const QString& ordner);
bool SchreibeBankStand(const QString& ordner, const TBankverzeichnisStand& stand, QString& fehler);

// The central bank replaces its file on the first Monday of March, June,
// September and December. The date of that change on or after `tag`.
int NaechsterAenderungstermin(int tag);
// Validity from a file name carrying the first valid day as YYYYMMDD
// ("blz_20200907.txt"): valid until the day before the next change.
// GueltigAb 0 when the name holds no date.
TBankverzeichnisStand BankStandAusDateiname(const QString& pfad);

bool BankverzeichnisAbgelaufen(const TBankverzeichnisStand& stand, int heute);
// One line for the bank information window: "gültig vom ... bis ...",
// "abgelaufen seit ..." or "Gültigkeit unbekannt", with a note when the
// directory has no IBAN rules.
QString BankStandText(const TBankverzeichnisStand& stand, int heute);
// The warning about an expired directory.
QString BankverzeichnisAbgelaufenText(const TBankverzeichnisStand& stand);
// Shows that warning through the interaction interface, at most once per
// program start; true when it was shown now.
bool WarneAbgelaufenesBankverzeichnis(const TBankverzeichnisStand& stand, int heute);
// Tests only: the next call may warn again.
void BankwarnungZuruecksetzenFuerTests();
