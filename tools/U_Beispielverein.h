#pragma once
// A realistic sample club: the demo database and the fixture of benchmarks
// and tests. The same count and seed always give the same content: every
// date is taken relative to a fixed day, never from the clock.

#include <QtGlobal>

class TOLA;

namespace Beispielverein {
// The day every date of the sample club is relative to (01.01.2025).
qint32 Bezugstag();
// Login and password of the one sample user who has a password.
inline constexpr char KasseName[] = "Kasse";
inline constexpr char KasseKennwort[] = "kasse";
}  // namespace Beispielverein

// Fills a database created with Erzeuge(false, true): master data, club
// accounts, contribution classes, users, club notes, members numbered
// 1..anzahlMitglieder (families co-financed by one payer) and an archive of
// about 3 % former members. The administrator keeps his empty password.
void ErzeugeBeispielverein(TOLA& db, int anzahlMitglieder, quint32 saat);
