#include "cli/Befehle.h"

#include "cli/Befehl.h"
#include "cli/BefehleBank.h"
#include "cli/BefehleDatei.h"

void RegistriereBefehle() {
  RegistriereBankBefehle();
  RegistriereDateiBefehle();
}
