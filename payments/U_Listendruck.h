#pragma once
// From the millimetre layout of a batch list to the drawing steps of the
// page frame: the list's frame taken from the printer's page metrics and
// the margin settings, its fonts from the font settings, and each page's
// texts and rules converted to printer pixels.
#include "lists/U_Seite.h"
#include "payments/U_SEPAListe.h"

#include <vector>

// The font a list text is printed in: title and header block as in every
// page header (settings 101, 103), column heads 121 "Schrift ZEB-Kopf",
// first booking rows 122 "Schrift ZEB-Text", further rows 123
// "Schrift ZEB-Erweitert".
TSchrift ListenDruckschrift(TListenSchrift schrift);

// The list frame in millimetres measured from the top-left corner of the
// printable area: margins and paper from the page metrics, line heights
// from the printer fonts (the defaults stay where a font measures 0).
TSeitenrahmen ListenRahmen(const TSeitenmasse& masse, const TDruckmesser& messer);

// The pages of the list as drawing steps in printer pixels.
std::vector<TDruckseite> ListenDruckseiten(const TSepaListe& liste, const TSeitenmasse& masse,
                                           const TDruckmesser& messer);
