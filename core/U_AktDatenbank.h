#pragma once
// Who owns the open databases. Every database object of a running program
// belongs to exactly one owner: the main window's flow or an ola-cli
// command. Only the owner destroys a database. Windows that show a database
// register with it (TOLA::Anmelden) and leave through FensterAbmelden; a
// database that is no longer the current one lives on while a window still
// shows it, and its owner destroys it when the last such window leaves.

#include <memory>
#include <vector>

class TOLA;

class TDatenbankbesitz {
 public:
  TDatenbankbesitz();
  // Every window still registered with a database of this owner is told
  // (its rebind callback with null) before the database goes.
  ~TDatenbankbesitz();
  TDatenbankbesitz(const TDatenbankbesitz&) = delete;
  TDatenbankbesitz& operator=(const TDatenbankbesitz&) = delete;

  TOLA* Aktuell() const { return FAktuell; }
  // neu (may be null) becomes the current database. The previous one is
  // destroyed unless a window still shows it.
  TOLA* Uebernehmen(std::unique_ptr<TOLA> neu);
  // neu takes alt's place with alt's windows (their rebind callbacks are
  // called); alt is destroyed. Null when alt is not owned here (nothing
  // changes then).
  TOLA* Ersetze(const TOLA* alt, std::unique_ptr<TOLA> neu);
  bool Besitzt(const TOLA* db) const;
  int Anzahl() const { return static_cast<int>(FDatenbanken.size()); }

 private:
  friend void FensterAbmelden(TOLA* db, const void* fenster);
  // Destroys what is neither current nor shown by a window.
  void Aufraeumen();

  std::vector<std::unique_ptr<TOLA>> FDatenbanken;
  TOLA* FAktuell = nullptr;
};

// The owner of db among the living owners; null when none holds it.
TDatenbankbesitz* BesitzerVon(const TOLA* db);

// Replaces db by neu at db's owner; db then points to the new object. False
// (and nothing changed, neu dropped) when db has no owner.
bool ErsetzeDatenbank(TOLA*& db, std::unique_ptr<TOLA> neu);

// A window stops showing db. An owned database that is not its owner's
// current one goes with its last window.
void FensterAbmelden(TOLA* db, const void* fenster);

// The main window's owner, whose current database is "the open database"
// every window of the program works on. The owner registers itself and
// leaves on destruction, so the accessor never dangles.
void SetzeHauptbesitz(TDatenbankbesitz* besitz);
TDatenbankbesitz* Hauptbesitz();
// The open database of the main window; null when none is open.
TOLA* AktDatenbank();
