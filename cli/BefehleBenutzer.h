#pragma once
// ola-cli commands on the users of a database: benutzer, kennwort.
void RegistriereBenutzerBefehle();
