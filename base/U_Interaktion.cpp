#include "base/U_Interaktion.h"

#include <cmath>
#include <cstdio>

namespace {

TStilleInteraktion gStill;
IInteraktion* gAktuell = &gStill;

// State the wait window keeps between calls.
struct TWartezustand {
  bool sichtbar = false;
  bool gesperrt = false;
  int letztePosition = 255;
};
TWartezustand gWarten;
// Wait window guards alive (TWartefenster); apart from gWarten, which a new
// interaction resets.
int gWartefenster = 0;

bool Enthaelt(int knoepfe, int maske) { return (knoepfe & maske) == maske; }

}  // namespace

std::vector<int> KnoepfeDerMeldung(int knoepfe) {
  if (Enthaelt(knoepfe, kAbbruch | kAbbrechen | kWiederholen)) return {erAbbruch, erWiederholen, erIgnorieren};
  if (Enthaelt(knoepfe, kJa | kNein | kAbbrechen)) return {erJa, erNein, erAbbrechen};
  if (Enthaelt(knoepfe, kJa | kNein)) return {erJa, erNein};
  if (Enthaelt(knoepfe, kWiederholen | kAbbrechen)) return {erWiederholen, erAbbrechen};
  if (Enthaelt(knoepfe, kOK | kIgnorieren)) return {erOK, erIgnorieren};
  if (Enthaelt(knoepfe, kOK | kAbbrechen)) return {erOK, erAbbrechen};
  return {erOK};
}

int ErgebnisDerVorgabe(int knoepfe, int vorgabe) {
  const std::vector<int> liste = KnoepfeDerMeldung(knoepfe);
  std::size_t index = 0;
  if (vorgabe == 2) index = 1;
  if (vorgabe == 3) index = 2;
  if (index >= liste.size()) index = 0;
  return liste[index];
}

int TStilleInteraktion::Meldung(const QString& text, int /*art*/, int knoepfe, int vorgabe) {
  std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
  return ErgebnisDerVorgabe(knoepfe, vorgabe);
}

IInteraktion& Interaktion() { return *gAktuell; }

void SetzeInteraktion(IInteraktion* interaktion) {
  gAktuell = interaktion ? interaktion : &gStill;
  gWarten = TWartezustand{};
}

int Meldung(const QString& text, int art, int knoepfe, int vorgabe) {
  return Interaktion().Meldung(text, art, knoepfe, vorgabe);
}

int WartenPosition(double anteil) {
  if (!(anteil > 0)) return 0;
  if (anteil > 1) anteil = 1;
  return static_cast<int>(std::lround(anteil * 20));
}

void WartenZeigen(const QString& text, double anteil) {
  gWarten.sichtbar = true;
  gWarten.gesperrt = false;
  gWarten.letztePosition = 255;
  Interaktion().WartenAnzeigen(text);
  WartenFortschritt(anteil);
}

void WartenFortschritt(double anteil) {
  const int position = WartenPosition(anteil);
  if (position == gWarten.letztePosition) return;
  gWarten.letztePosition = position;
  Interaktion().WartenBalken(position);
}

bool WartenAbgebrochen() { return Interaktion().WartenAbgebrochen(); }

void AbbruchSperren(bool gesperrt) {
  gWarten.gesperrt = gesperrt;
  Interaktion().WartenAbbruchSperren(gesperrt);
}

int WartenMeldung(const QString& text, int art, int knoepfe, int vorgabe) {
  const bool warSichtbar = gWarten.sichtbar;
  if (warSichtbar) Interaktion().WartenVerbergen();
  const int ergebnis = Interaktion().Meldung(text, art, knoepfe, vorgabe);
  if (warSichtbar) {
    Interaktion().WartenWiederZeigen();
    Interaktion().WartenAbbruchSperren(gWarten.gesperrt);
  }
  return ergebnis;
}

bool GeheimnisErfragen(const QString& titel, const QString& frage, QString& wert) {
  const bool warSichtbar = gWarten.sichtbar;
  if (warSichtbar) Interaktion().WartenVerbergen();
  const bool ok = Interaktion().GeheimnisErfragen(titel, frage, wert);
  if (warSichtbar) {
    Interaktion().WartenWiederZeigen();
    Interaktion().WartenAbbruchSperren(gWarten.gesperrt);
  }
  return ok;
}

void WartenSchliessen() {
  gWarten.sichtbar = false;
  Interaktion().WartenSchliessen();
}

TWartefenster::TWartefenster(TAnfang anfang) : FSchliessen(anfang.schliessen) { ++gWartefenster; }

TWartefenster::TWartefenster() : TWartefenster(TAnfang{true}) {}

TWartefenster::TWartefenster(const QString& text, double anteil) : TWartefenster(TAnfang{true}) {
  WartenZeigen(text, anteil);
}

// Only the outermost guard closes; an inner one leaves it to that one.
TWartefenster::TWartefenster(TOffenLassen, const QString& text, double anteil)
    : TWartefenster(TAnfang{gWartefenster == 0}) {
  WartenZeigen(text, anteil);
}

TWartefenster::~TWartefenster() {
  --gWartefenster;
  if (FSchliessen) WartenSchliessen();
}

void TWartefenster::Zeige(const QString& text, double anteil) { WartenZeigen(text, anteil); }

void TWartefenster::Schliessen() {
  FSchliessen = false;
  WartenSchliessen();
}

void ZeigeBericht(const QString& text) { Interaktion().ZeigeBericht(text); }
