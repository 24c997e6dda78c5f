#pragma once
// ola-cli command for bank statements: kontoauszug.
void RegistriereKontoauszugBefehle();
