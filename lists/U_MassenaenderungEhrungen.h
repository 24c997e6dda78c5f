#pragma once
// "Ehrungen aktualisieren": the honour due at a date for every (selected)
// member, asked for with the number of members it changes.

#include <QString>

class TOLA;

// "&Bezugsdatum:" at opening: 31 December of this year until June, of the
// next year from July.
QString EhrungenBezugsdatumVorgabe();
// "&Selektion berücksichtigen": enabled only with selected members, ticked
// when in addition setting 226 holds 1.
bool EhrungenSelektionMoeglich(const TOLA& datenbank);
bool EhrungenSelektionVorgabe(const TOLA& datenbank);

// The date check both buttons make first: "Ungültige Datumsangabe" and
// false when the text is no date.
bool PruefeEhrungsdatum(const QString& text, qint32& datum);

// The members whose honour would change at the date.
int ZaehleFaelligeEhrungen(const TOLA& datenbank, bool nurSelektierte, qint32 datum);

// "Aktualisieren": checks the date, asks with the count (default "Nein"),
// updates and reports; setting 221 records the box. True when honours were
// updated (the window closes); false keeps the window open.
bool EhrungenAktualisieren(TOLA& datenbank, const QString& datumText, bool nurSelektierte);
