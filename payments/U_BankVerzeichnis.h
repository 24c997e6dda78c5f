#pragma once
// Builds the bank directory files "OLA-BLZ.DAT" and "OLA-BLZ.IND" from the
// central bank's bank-code directory: fixed-width text lines of 168
// characters, optionally followed by the IBAN rule in columns 169-174.

#include "payments/U_Bank.h"

#include <QByteArray>
#include <QString>
#include <vector>

// Method code of the directory -> stored method number: "00".."99" as
// their value; letter codes ("A4", "C0", ...) as 100 + 10 × letter index +
// digit (A0 = 100), 255 when that does not fit; -1 for anything else.
// Every stored value of 100 and above lies outside the implemented methods.
int PruefverfahrenAusKennung(const QString& kennung);

// Reads the lines with feature "1" (the bank itself, not its branches).
// Returns false with a German message naming the line on malformed input.
bool LiesBundesbankText(const QByteArray& inhalt, std::vector<TBanksatz>& banken, QString& fehler);
bool LiesBundesbankDatei(const QString& pfad, std::vector<TBanksatz>& banken, QString& fehler);

// The two file images: banks sorted by code (the first of duplicates kept)
// and the digit tree, level by level, first level closed by the end marker.
struct TVerzeichnisDateien {
  QByteArray Daten;
  QByteArray Index;
  int AnzahlBanken = 0;
};
TVerzeichnisDateien BaueVerzeichnis(std::vector<TBanksatz> banken);

// Writes both files into the folder (created when missing), each atomically;
// `anzahl` receives the number of banks written.
bool SchreibeBankverzeichnis(const std::vector<TBanksatz>& banken, const QString& ordner, QString& fehler,
                             int* anzahl = nullptr);
