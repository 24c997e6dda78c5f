#pragma once
// Font settings as text: "Name;Größe;Farbe;Fett;Kursiv;Unterstrichen", e.g.
// "Arial;14;255;1;0;0". The colour is a decimal RGB value with red in the low
// byte (255 = red, 16711680 = blue). The windows turn this into fonts
// (F_Allgemein.h); the text rules live here so they need no window.

#include <QString>

#include <cstdint>

struct TSchriftAngabe {
  QString Name;
  int Groesse = 0;        // points
  std::uint32_t Farbe = 0;  // 0x00BBGGRR
  bool Fett = false;
  bool Kursiv = false;
  bool Unterstrichen = false;

  int Rot() const { return Farbe & 0xFF; }
  int Gruen() const { return (Farbe >> 8) & 0xFF; }
  int Blau() const { return (Farbe >> 16) & 0xFF; }
  // A font can be set from it: a name and a size above 0.
  bool Anwendbar() const;
};

// Reads the six fields. A field that is no number counts as 0; the name is
// trimmed; a style field is on when its trimmed text is "1". A colour outside
// 0..0xFFFFFF (the platform's symbolic system colours) counts as black.
TSchriftAngabe SchriftAngabeLesen(const QString& text);
// The text form of a font, as the settings store it.
QString SchriftAngabeText(const TSchriftAngabe& schrift);

// The size scaled for a printer: groesse × faktor rounded to the nearest
// integer, halves to the even one.
int SkalierteSchriftgroesse(int groesse, float faktor);

// The message shown when a font setting cannot be applied.
QString SchriftFehlertext(const QString& einstellung);
