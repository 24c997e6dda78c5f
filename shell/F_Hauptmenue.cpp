#include "shell/F_Hauptmenue.h"

#include "shell/F_Hauptfenster.h"

struct THauptmenue::TDaten {
  TfrmOLA& fenster;
};

THauptmenue::THauptmenue(TfrmOLA& fenster) : QObject(&fenster), d(new TDaten{fenster}) {}

THauptmenue::~THauptmenue() { delete d; }

void THauptmenue::Aktualisieren() {}

void THauptmenue::NavigationAktualisieren(bool, bool, bool) {}
