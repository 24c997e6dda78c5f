#pragma once
// ola-cli commands on contributions: beitraege, pruefe-zahlungen.
void RegistriereBeitragsBefehle();
