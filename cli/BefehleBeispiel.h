#pragma once
// ola-cli beispiel: writes the sample club as a new database file.
void RegistriereBeispielBefehle();
