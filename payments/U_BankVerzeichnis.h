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

// What a read found out about the file as a whole.
struct TBundesbankAuskunft {
  // Every bank line has the six IBAN-rule columns (169-174). The file
  // without them (168 columns, as older copies and some distributions ship
  // it) gives every bank rule 0000.00.
  bool MitIBANRegeln = false;
  int Geloescht = 0;  // banks whose change mark is "D" (deleted as of this file)
};

// Reads the lines with feature "1" (the bank itself, not its branches).
// Columns: 1-8 bank code, 9 feature, 10-67 name, 68-72 postcode, 73-107
// place, 108-134 short name, 135-139 PAN, 140-150 BIC, 151-152 check
// method, 153-158 record number, 159 change mark (A added, D deleted,
// U unchanged, M modified), 160 deletion announced, 161-168 successor
// code, 169-172 IBAN rule, 173-174 its version.
// Returns false with a German message naming the line on malformed input.
bool LiesBundesbankText(const QByteArray& inhalt, std::vector<TBanksatz>& banken, QString& fehler,
                        TBundesbankAuskunft* auskunft = nullptr);
bool LiesBundesbankDatei(const QString& pfad, std::vector<TBanksatz>& banken, QString& fehler,
                         TBundesbankAuskunft* auskunft = nullptr);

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
