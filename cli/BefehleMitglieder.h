#pragma once
// ola-cli commands on the members of a database: mitglieder.
void RegistriereMitgliederBefehle();
