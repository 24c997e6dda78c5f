#pragma once
// ola-cli commands on lists of members: selektiere.
void RegistriereListenBefehle();
