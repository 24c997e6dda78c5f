#pragma once
// Which member an entry of a bank statement belongs to, as proposals with a
// confidence the user confirms: a returned direct debit of the club goes to
// the member it was collected from, an incoming transfer to an invoice
// payer; everything else stays "nicht zugeordnet". A pure function: nothing
// of the database changes.

#include "payments/U_Kontoauszug.h"

#include <QString>

#include <vector>

class TOLA;

enum class TAbgleichArt { Ruecklastschrift, Ueberweisung, NichtZugeordnet };

struct TAbgleichVorschlag {
  std::size_t Posten = 0;          // index into the statement's entries
  TAbgleichArt Art = TAbgleichArt::NichtZugeordnet;
  quint16 Mitgliedsnummer = 0;     // 0: no member
  int Sicherheit = 0;              // 0..100
  QString Begruendung;             // how the member was found, for the user
  qint32 Einzugsdatum = 0;         // a return: the collection day its EndToEndId names
};

// One proposal per entry, in the statement's order. Datum: the reference
// day for the expected fee of a member.
std::vector<TAbgleichVorschlag> GleicheAuszugAb(const TKontoauszug& auszug, const TOLA& datenbank, qint32 datum);
// The same with the club's reference day for contributions (today when unset).
std::vector<TAbgleichVorschlag> GleicheAuszugAb(const TKontoauszug& auszug, const TOLA& datenbank);

// The member number and collection day of an EndToEndId the program formed
// ("17-20261201-3"); false for any other.
bool LiesEigeneEndToEndId(const QString& id, quint16& nummer, qint32& einzugsdatum);

// A warning when the statement names an account that is none of the club's
// (IBAN, or bank code and account number as MT940 gives them); empty when
// it is one of them or the file or the club names no account.
QString FremdesKontoHinweis(const TKontoauszug& auszug, const TOLA& datenbank);

// What an entry can be applied as, whoever it belongs to: a return of the
// club's debit, a transfer in euros to the club, or nothing.
TAbgleichArt ArtDesPostens(const TAuszugsposten& posten);

// The member the user names for an entry: a member number, or a name
// ("Eva Müller", "Müller, Eva", or the start of a surname) that fits exactly
// one member. Null and a German message otherwise.
class TMitglied;
TMitglied* MitgliedZurEingabe(const TOLA& datenbank, const QString& eingabe, QString& fehler);

// "nicht zugeordnet", "Rücklastschrift", "Überweisung".
QString AbgleichArtText(TAbgleichArt art);
