#pragma once
// ola-cli command on the club master data: stammdaten.
void RegistriereStammdatenBefehle();
