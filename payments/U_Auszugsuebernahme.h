#pragma once
// Takes over what the user confirmed of a matched bank statement: a returned
// debit moves the paid-until date back to where it stood before the run it
// came from, puts the member into the club's group for returns and leaves a
// note with reason and fee; a transfer advances the payer's paid-until date
// by what the amount pays for. Every entry is applied once: its key goes
// into the master data, and a second run of the same statement changes
// nothing.

#include "payments/U_Auszugsabgleich.h"
#include "payments/U_Kontoauszug.h"

#include <QString>

#include <vector>

class TOLA;

enum class TUebernahmeStand { Uebernommen, SchonUebernommen, Nicht };

struct TUebernahmeZeile {
  std::size_t Posten = 0;
  quint16 Mitgliedsnummer = 0;
  TUebernahmeStand Stand = TUebernahmeStand::Nicht;
  QString Text;  // what was done, or why nothing was
};

struct TUebernahmebericht {
  std::vector<TUebernahmeZeile> Zeilen;
  int Uebernommen = 0;
  int SchonUebernommen = 0;  // applied by an earlier run
  int Nicht = 0;             // confirmed, but nothing to do (reason in the line)
  // The report for the user: a line per entry and the counts.
  QString Text(const TKontoauszug& auszug) const;
};

// The key an entry is remembered by: the bank's reference where the file
// gives one, else the entry's own data.
QString Postenschluessel(const TAuszugsposten& posten);
bool PostenSchonUebernommen(const TOLA& datenbank, const TAuszugsposten& posten);

// Applies the confirmed proposals (the user may have changed the member) in
// the statement's order and marks the database changed when anything
// changed. Proposals without a member or of no kind are skipped.
TUebernahmebericht UebernimmAuszug(TOLA& datenbank, const TKontoauszug& auszug,
                                   const std::vector<TAbgleichVorschlag>& bestaetigt);

// The lowest confidence ola-cli applies without asking.
inline constexpr int kSichereZuordnung = 70;
