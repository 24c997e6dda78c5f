#pragma once
// A member's or the club's address as the structured postal address of a
// direct debit: street and house number apart, the country as ISO code.

#include "payments/SEPACommon.h"

#include <QString>

struct TStrassenteile {
  QString Strasse;
  QString Hausnummer;  // empty when the street names none
};

// Splits the house number off a street: a number at the end ("Bahnhofstr.
// 12a", "Am Hang 3-5", "Lindenweg 7 b", "Hauptstr.12") or, failing that, at
// the start ("10 Downing Street", "12, rue de la Paix"). A street without
// such a number stays whole.
TStrassenteile TeileStrasse(const QString& strasse);

// The structured address: street split as above, the country the code of
// "land" when it names one, else the IBAN's country.
TPostalAddress Postanschrift(const QString& strasse, const QString& postleitzahl, const QString& ort,
                             const QString& land, const QString& iban);
