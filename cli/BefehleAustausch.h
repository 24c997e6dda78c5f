#pragma once
// ola-cli commands that move members in and out of a database: import (a
// text file), export (the member text file), altdatei (a file of an older
// record version saved in the current format).
void RegistriereAustauschBefehle();
