#pragma once
// The twelve predefined table templates (the fixed tables of the "&Tabellen"
// menu, the archive table and the result lists of the contribution runs)
// and the routine that opens one as a table model.

#include "lists/U_Tabelle.h"

#include <QString>

#include <memory>

class TOLA;
class TTabVorlage;

// The types of the predefined templates.
enum TStandardtabelle : int {
  stPersoenlich = 0,
  stVereinsdaten = 1,
  stBeitragsdaten = 2,
  stDetailliert = 3,
  stEhrungen = 4,
  stEhrungenAktualisieren = 5,
  stGeburtstage = 6,
  stEhrenmitglieder = 7,
  stAustritte = 8,
  stRechnungszahler = 9,
  stEinzugsfehler = 10,
  stArchiv = 11,
};
inline constexpr int StandardtabellenAnzahl = 12;

// Fills the template with the title, columns, row filter and sort keys of a
// type; every other field gets its default. False (and the defaults) for an
// unknown type.
bool Standardvorlage(TTabVorlage& vorlage, int typ);

// The table of a type over the members it qualifies, rows sorted and cells
// filled. datum > 0 is the reference date (else the club's Stichtag) and
// the date of computed contributions. Null when no member qualifies (after
// the information "Es wurden keine Mitglieder gefunden, ...") or for an
// archive table without the archive right (silently).
std::unique_ptr<TTabelle> ErzeugeStandardtabelle(TOLA& datenbank, int typ, qint32 datum, bool nurSelektierte);

// The information shown when no member qualifies.
QString KeineMitgliederGefunden();

// ---- dialog "Ehrungsliste erstellen" ------------------------------------------------------

// The calendar's first date: the date passed when it is > 0, else 31
// December of this year in January to June and of the next year from July.
qint32 EhrungslisteVorschlag(qint32 vorgabe, qint32 heute);
// The captions of the three year buttons ("Dezember 2024", ...).
QStringList EhrungslisteJahrKnoepfe(qint32 heute);
// The label under the calendar.
QString EhrungslisteAuswahl(qint32 datum);
