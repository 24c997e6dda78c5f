#pragma once
// The two fixed printouts on the page frame: the sheet of one member and
// the club's master data. Both are label/value lists in font setting 113;
// a list that runs past the printable area continues on a new page with a
// numbered page header. Only page descriptions are made here; the window
// layer renders them.

#include "lists/U_Seite.h"

#include <vector>

class TMitglied;
class TOLA;

// The member sheet; heute is the date of "Ausdruck: ".
std::vector<TDruckseite> Mitgliedsdruck(const TMitglied& mitglied, const TOLA& datenbank, const TSeitenmasse& masse,
                                        const TDruckmesser& messer, qint32 heute);
// The master data: files, administration, club, jubilee lists and club
// accounts on page 1, the contribution classes from page 2 on.
std::vector<TDruckseite> Stammdatendruck(const TOLA& datenbank, const TSeitenmasse& masse, const TDruckmesser& messer,
                                         qint32 heute);

// "12,50 €"
QString BetragMitEuro(double betrag);
