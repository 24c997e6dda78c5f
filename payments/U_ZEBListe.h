#pragma once
// The printed list of a domestic debit or credit batch as a page layout
// (the page types of the SEPA list): a printer or PDF writer draws the
// pages; this unit only decides what goes where.

#include "payments/U_SEPAListe.h"

class TZEB;
struct TZEBBuchung;

// The rows a booking takes: two, one per further pair of remittance lines
// (4/5 .. 12/13) with text, one for line 14 when it has text.
int ZEBZeilen(const TZEBBuchung& buchung);
// "Gesamtbetrag: " + the amount "#,##0.00 €" padded on the left to 13.
QString ZEBBetragText(float betrag);

// The batch list of every booking, one copy. The wait window shows
// "Drucke Datensätze"; a cancel there ends the list early (Abgebrochen).
TSepaListe ErstelleZEBListe(const TZEB& zeb, const TSeitenrahmen& rahmen = {});
