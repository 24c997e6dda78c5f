#pragma once
// The login pictures of the users: the own JPEG picture or one of the
// program's list pictures, drawn into a square with a transparent ground.

#include <QPixmap>

class TBenutzer;

// The list picture number `index` (0 .. TBenutzer::Listenbilder - 1) in
// 64 x 64; a null pixmap for any other index.
QPixmap Listenbild(int index);

// Draws the user's picture into a 64 x 64 pixmap: the own picture (when
// asked for, or when Bildindex says so, and there is one) centred, else the
// list picture. False, and `bild` transparent, when neither exists.
bool Bild64(const TBenutzer& benutzer, QPixmap& bild, bool eigenesBild = false);
// The same scaled to 32 x 32.
bool Bild32(const TBenutzer& benutzer, QPixmap& bild, bool eigenesBild = false);
