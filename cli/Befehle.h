#pragma once
// Registers every ola-cli command in Befehlsliste().
void RegistriereBefehle();
