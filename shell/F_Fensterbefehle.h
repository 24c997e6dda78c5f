#pragma once
// The main-menu commands that open a window of another subsystem (master
// data, settings, lists, import, synchronisation). The menu calls them after
// its own commands; each runs its rights check and guard first.

#include "shell/U_Hauptmenue.h"

#include <set>

class TfrmOLA;

// The commands handled here (their menu items are enabled).
const std::set<TBefehl>& Fensterbefehle();

// Runs the command; false when it is none of these.
bool FensterbefehlAusfuehren(TfrmOLA& fenster, IHauptfenster& zugriff, TBefehl befehl);

// A user-defined table of the "&Tabellen" menu: a club template (its index)
// or a program template (settings table n).
bool BenutzertabelleZeigen(TfrmOLA& fenster, TPunktArt art, int tag);

// The dialogs that logic and other windows reach through hooks (sort
// dialog, font dialog, club table templates); once at start.
void FensterdialogeEinrichten();

// Connects the synchronisation with the main window's flows (once at start).
void FtpAnbinden();
