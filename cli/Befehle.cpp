#include "cli/Befehle.h"

#include "cli/Befehl.h"

void RegistriereBefehle() {
}
