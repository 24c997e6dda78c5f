#pragma once
// ola-cli commands on whole database files: neu, info, speichern, sicherung.
void RegistriereDateiBefehle();
