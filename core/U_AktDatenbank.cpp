#include "core/U_AktDatenbank.h"

#include "core/U_OLA.h"

#include <algorithm>
#include <utility>

namespace {

std::vector<TDatenbankbesitz*>& LebendeBesitzer() {
  static std::vector<TDatenbankbesitz*> besitzer;
  return besitzer;
}

TDatenbankbesitz* gHauptbesitz = nullptr;

}  // namespace

TDatenbankbesitz::TDatenbankbesitz() { LebendeBesitzer().push_back(this); }

TDatenbankbesitz::~TDatenbankbesitz() {
  std::erase(LebendeBesitzer(), this);
  if (gHauptbesitz == this) gHauptbesitz = nullptr;
  FAktuell = nullptr;
  for (const std::unique_ptr<TOLA>& db : FDatenbanken) db->FensterTrennen();
}

bool TDatenbankbesitz::Besitzt(const TOLA* db) const {
  return db && std::any_of(FDatenbanken.begin(), FDatenbanken.end(),
                           [db](const std::unique_ptr<TOLA>& eigen) { return eigen.get() == db; });
}

TOLA* TDatenbankbesitz::Uebernehmen(std::unique_ptr<TOLA> neu) {
  FAktuell = neu.get();
  if (neu) FDatenbanken.push_back(std::move(neu));
  Aufraeumen();
  return FAktuell;
}

TOLA* TDatenbankbesitz::Ersetze(const TOLA* alt, std::unique_ptr<TOLA> neu) {
  auto stelle = std::find_if(FDatenbanken.begin(), FDatenbanken.end(),
                             [alt](const std::unique_ptr<TOLA>& eigen) { return eigen.get() == alt; });
  if (stelle == FDatenbanken.end() || !neu) return nullptr;
  // The old object stays alive until its windows have moved over.
  std::unique_ptr<TOLA> altes = std::exchange(*stelle, std::move(neu));
  TOLA* ersatz = stelle->get();
  if (FAktuell == altes.get()) FAktuell = ersatz;
  altes->UebertrageFenster(ersatz);
  return ersatz;
}

void TDatenbankbesitz::Aufraeumen() {
  std::erase_if(FDatenbanken, [this](const std::unique_ptr<TOLA>& db) {
    return db.get() != FAktuell && db->AnzahlFenster() == 0;
  });
}

TDatenbankbesitz* BesitzerVon(const TOLA* db) {
  for (TDatenbankbesitz* besitzer : LebendeBesitzer())
    if (besitzer->Besitzt(db)) return besitzer;
  return nullptr;
}

bool ErsetzeDatenbank(TOLA*& db, std::unique_ptr<TOLA> neu) {
  TDatenbankbesitz* besitzer = BesitzerVon(db);
  if (!besitzer) return false;
  TOLA* ersatz = besitzer->Ersetze(db, std::move(neu));
  if (!ersatz) return false;
  db = ersatz;
  return true;
}

void FensterAbmelden(TOLA* db, const void* fenster) {
  if (!db) return;
  db->Abmelden(fenster);
  if (TDatenbankbesitz* besitzer = BesitzerVon(db)) besitzer->Aufraeumen();
}

void SetzeHauptbesitz(TDatenbankbesitz* besitz) { gHauptbesitz = besitz; }
TDatenbankbesitz* Hauptbesitz() { return gHauptbesitz; }
TOLA* AktDatenbank() { return gHauptbesitz ? gHauptbesitz->Aktuell() : nullptr; }
