#pragma once
// ola-cli commands for counting and bulk changes: zaehle, ersetze.
void RegistriereZaehlBefehle();
