#pragma once
// The contribution of a member: the annual amount of its contribution class
// (by age class, or the family amount), reduced to the part of the year not
// yet paid when the class asks for a partial period.

#include "core/U_Mitglied.h"
#include "core/U_Stammdaten.h"

#include <QString>

// Amount and purpose text of one member's fee; Betrag -1 when it cannot be
// computed.
struct TBeitrag {
  float Betrag = -1;
  QString Verwendungszweck;
};

// The fee of the member in the class at the computing date. Datum 0 or
// ohneTeilberechnung give the full annual amount. With zurSumme a
// non-negative fee is added to the totals of the age class it came from.
TBeitrag Beitrag(TBtrKlasse* klasse, const TMitglied& mitglied, qint32 datum, bool zurSumme, bool ohneTeilberechnung);

// The fee with the class looked up by the member's Beitragsschluessel; -1
// when there is no such class or the fee cannot be computed.
float BeitragWert(const TMitglied& mitglied, qint32 datum, bool ohneTeilberechnung);

// ---- the partial period ----

// The first day the member has not paid for: GezahltBis + 1, but never
// before the entry date.
qint32 ErsterOffenerTag(const TMitglied& mitglied);

// The paid-until date lies before the day before the entry date (a member
// taken over without its paid-until date, or one mistyped).
bool GezahltBisVorEintritt(const TMitglied& mitglied);

// Factor of the annual amount for a partial-period mode (1..13) from the
// first unpaid day 'beginn' up to the day before 'ende'; 1 for modes
// without a rule. Kept in single precision like the amounts; no upper bound.
float Teilfaktor(int modus, qint32 beginn, qint32 ende);

// What the purpose text gets in front for a factor other than 1: "6/12x"
// for modes 1..11, "2x" for modes 12 and 13.
QString Faktorvorsatz(int modus, float faktor);

// f x betrag rounded to whole cents, halves to the even cent.
float AufCentGerundet(float faktor, float betrag);
