#include "cli/Befehle.h"

#include "cli/Befehl.h"
#include "cli/BefehleBank.h"
#include "cli/BefehleBenutzer.h"
#include "cli/BefehleDatei.h"
#include "cli/BefehleMitglieder.h"
#include "cli/BefehleStammdaten.h"

void RegistriereBefehle() {
  RegistriereBankBefehle();
  RegistriereDateiBefehle();
  RegistriereBenutzerBefehle();
  RegistriereMitgliederBefehle();
  RegistriereStammdatenBefehle();
}
