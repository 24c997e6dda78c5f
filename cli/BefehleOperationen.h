#pragma once
// ola-cli commands on the member list: sortiere, vergleiche, selektion.
void RegistriereOperationsBefehle();
