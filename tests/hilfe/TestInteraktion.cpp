#include "hilfe/TestInteraktion.h"

TTestInteraktion::TTestInteraktion() { SetzeInteraktion(this); }
TTestInteraktion::~TTestInteraktion() { SetzeInteraktion(nullptr); }

int TTestInteraktion::Meldung(const QString& text, int art, int knoepfe, int vorgabe) {
  Meldungen.push_back({text, art, knoepfe});
  if (KnoepfeDerMeldung(knoepfe).size() > 1 && !Antworten.empty()) {
    const int antwort = Antworten.front();
    Antworten.pop_front();
    return antwort;
  }
  return ErgebnisDerVorgabe(knoepfe, vorgabe);
}

bool TTestInteraktion::WartenAbgebrochen() {
  if (AbbruchNachAbfragen < 0) return false;
  if (AbbruchNachAbfragen == 0) return true;
  --AbbruchNachAbfragen;
  return false;
}

bool TTestInteraktion::AnmeldungErfragen(const TOLA&, QString& name, QString& kennwort) {
  if (Anmeldungen.empty()) return false;
  name = Anmeldungen.front().first;
  kennwort = Anmeldungen.front().second;
  Anmeldungen.pop_front();
  return true;
}

bool TTestInteraktion::KennwortErfragen(const TOLA&, const QString&, QString& kennwort) {
  if (Kennwoerter.empty()) return false;
  kennwort = Kennwoerter.front();
  Kennwoerter.pop_front();
  return true;
}

bool TTestInteraktion::GeheimnisErfragen(const QString&, const QString& frage, QString& wert) {
  Geheimnisfragen.push_back(frage);
  if (Geheimnisse.empty()) return false;
  wert = Geheimnisse.front();
  Geheimnisse.pop_front();
  return true;
}
