#pragma once
// ola-cli commands on member tables: tabelle.
void RegistriereTabellenBefehle();
