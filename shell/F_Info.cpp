// The entry points of the three information windows.
#include "shell/F_Info.h"

#include "core/U_OLA.h"
#include "base/F_Allgemein.h"
#include "shell/F_OLADatensatzinfo.h"
#include "shell/F_OLAInfo.h"
#include "shell/F_VersionInfo.h"

// Opens the file information window modally over eltern.
void ZeigeDateiinfo(QWidget* eltern) { ZeigeModal<TfrmOLAInfo>(0, eltern); }

void ZeigeDatensatzinfo(QWidget* eltern, const TMitglied& mitglied) {
  const TOLA* datenbank = mitglied.Datenbank();
  // A member not belonging to any database shows no window.
  if (!datenbank) return;
  TfrmOLADatensatzinfo fenster(eltern);
  fenster.Fuellen(*datenbank, mitglied);
  // Positions the window at the mouse pointer before it runs modally.
  BeimMauszeiger(fenster);
  fenster.exec();
}

// Opens the version history modally over eltern.
void ZeigeVersionsinfo(QWidget* eltern) { ZeigeModal<TfrmVersionInfo>(0, eltern); }
