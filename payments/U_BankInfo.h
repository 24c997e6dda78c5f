#pragma once
// What the bank information window shows about the current bank record of
// the bank directory.

#include <QString>

class TBank;

struct TBankdatenTexte {
  QString Bezeichnung;
  QString Kurzbezeichnung;
  QString Sitz;            // "Postleitzahl Ort"
  QString Pruefverfahren;  // "006 (implementiert)"
  QString BIC;
  QString IBANRegel;  // "0000.00 (implementiert)"
};

// The check method as three digits with its state: "033 (nicht implementiert)".
QString PruefverfahrenText(int verfahren, bool implementiert);
// The IBAN rule and its version as "0000.00" with its state.
QString IBANRegelText(int regel, int version, bool implementiert);
// The texts of the directory's current bank record.
TBankdatenTexte BankdatenTexte(const TBank& bank);
// The validity of the directory the bank was read from, for the window:
// "BLZ-Verzeichnis gültig vom 07.09.2020 bis 06.12.2020 (ohne IBAN-Regeln)".
QString BankverzeichnisStandText(const TBank& bank, int heute);
