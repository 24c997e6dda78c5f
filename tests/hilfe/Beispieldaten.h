#pragma once
// Databases for tests built from the generated sample club.

#include "tools/U_Beispielverein.h"
#include "core/U_Mitglied.h"
#include "core/U_OLA.h"
#include "base/U_Datum.h"

#include <QString>

// Makes 'db' a new database holding the sample club of 'mitglieder' members
// drawn with 'saat'.
inline void ErzeugeBeispieldatenbank(TOLA& db, int mitglieder, quint32 saat) {
  db.Erzeuge(false, true);
  ErzeugeBeispielverein(db, mitglieder, saat);
}

// Saves such a sample club as the file 'datei'; false when that fails.
inline bool SpeichereBeispielverein(const QString& datei, int mitglieder, quint32 saat) {
  TOLA beispiel;
  ErzeugeBeispieldatenbank(beispiel, mitglieder, saat);
  return beispiel.SpeichereUnter(datei, false);
}

// Adds member 100, "Max Muster" (born 1 Jan 1980, joined 1 Jan 2000, key
// "E", paying by invoice), the member the edit tests work on.
inline TMitglied& HaengeMaxMusterAn(TOLA& db) {
  auto neu = TMitglied::Neu(db, 100);
  neu->Nachname = QStringLiteral("Muster");
  neu->Vorname = QStringLiteral("Max");
  neu->Geburtsdatum = TagAus(1980, 1, 1);
  neu->Eintrittsdatum = TagAus(2000, 1, 1);
  neu->Beitragsschluessel = QStringLiteral("E");
  neu->Zahlart = zaRechnung;
  return db.HaengeAn(std::move(neu));
}
