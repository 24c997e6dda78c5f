#include "cli/Befehle.h"

#include "cli/Befehl.h"
#include "cli/BefehleAustausch.h"
#include "cli/BefehleBank.h"
#include "cli/BefehleBeitraege.h"
#include "cli/BefehleBeispiel.h"
#include "cli/BefehleBenutzer.h"
#include "cli/BefehleDatei.h"
#include "cli/BefehleFtp.h"
#include "cli/BefehleDtaus.h"
#include "cli/BefehleListen.h"
#include "cli/BefehleMitglieder.h"
#include "cli/BefehleOperationen.h"
#include "cli/BefehleSepa.h"
#include "cli/BefehleStammdaten.h"
#include "cli/BefehleTabelle.h"
#include "cli/BefehleKontoauszug.h"
#include "cli/BefehleZaehlen.h"

void RegistriereBefehle() {
  RegistriereBankBefehle();
  RegistriereDateiBefehle();
  RegistriereBenutzerBefehle();
  RegistriereMitgliederBefehle();
  RegistriereOperationsBefehle();
  RegistriereStammdatenBefehle();
  RegistriereBeitragsBefehle();
  RegistriereSepaBefehle();
  RegistriereKontoauszugBefehle();
  RegistriereDtausBefehle();
  RegistriereBeispielBefehle();
  RegistriereAustauschBefehle();
  RegistriereListenBefehle();
  RegistriereTabellenBefehle();
  RegistriereZaehlBefehle();
  RegistriereFtpBefehle();
}
