#pragma once
// The page frame of every printout: page metrics from the printer and the
// margin settings, fonts from the font settings, and a page writer that
// turns cells, texts, rules, shading and the page header into drawing
// steps. Printing and PDF only render those steps; the layout is decided
// here. All positions are printer pixels.

#include "core/U_Notiz.h"

#include <QRect>
#include <QString>
#include <QStringList>

#include <vector>

// What the printer reports; A4Drucker() stands in without a printer.
struct TDruckerDaten {
  bool Vorhanden = false;
  int DruckbarBreite = 4958;  // printable pixels
  int DruckbarHoehe = 7016;
  double BreiteMm = 210;      // paper size
  double HoeheMm = 297;
  int PhysBreite = 4958;      // physical page in pixels
  int PhysHoehe = 7016;
  int OffsetLinks = 0;        // physical offsets of the printable area
  int OffsetOben = 0;
  int Dpi = 600;
};
// An A4 page at 600 dpi, offsets 0.
TDruckerDaten A4Drucker();

// Margins in millimetres from the paper edge and the block gap in
// hundredths of a millimetre (settings 211 to 214 and 231).
struct TDruckabstaende {
  int ObenMm = 10;
  int LinksMm = 20;
  int RechtsMm = 10;
  int UntenMm = 10;
  int BlockAbstand = 150;
};
TDruckabstaende DruckabstaendeAusEinstellungen();

struct TSeitenmasse {
  int Oben = 0;
  int Links = 0;
  int Rechts = 0;
  int Unten = 0;
  int Breite = 0;  // printable width between the margins
  int Hoehe = 0;   // printable height between the margins
  int Dpi = 600;
  int PixelProMm = 0;
  int Blockabstand = 0;
  bool DruckerVorhanden = false;
};
TSeitenmasse Seitenmasse(const TDruckerDaten& drucker, const TDruckabstaende& abstaende);

// A font setting (101 "Schrift Verein", 112 "Schrift OLA-Text", ...) in its
// text form "name;size;colour;bold;italic;underline", the size multiplied
// by faktor and rounded. Missing parts keep the defaults.
TSchrift DruckSchrift(int nummer, double faktor = 1.0);
TSchrift SchriftAusText(const QString& text, double faktor = 1.0);
// A template font scaled by faktor.
TSchrift SkalierteSchrift(const TSchrift& schrift, double faktor);

// Measures texts in printer fonts; the printing layer passes one on the
// printer, tests pass fixed metrics.
class TDruckmesser {
 public:
  virtual ~TDruckmesser() = default;
  // The font's text height (line height); may be 0 when the font fails.
  virtual int Hoehe(const TSchrift& schrift) const = 0;
  virtual int Breite(const TSchrift& schrift, const QString& text) const = 0;
};

// The text as it fits the width in the font: unchanged when it fits,
// otherwise cut and ended with "…" (only "…", or nothing, when even that
// is too wide).
QString GekuerzterText(const TDruckmesser& messer, const TSchrift& schrift, const QString& text, int breite);

// Alignments of DruckeZelle.
enum TAusrichtung : int { arLinks = 1, arRechts = 2, arMitte = 3 };
enum TVAusrichtung : int { vaOben = 1, vaUnten = 2, vaMitte = 3 };

// One drawing step on a page.
struct TZeichenschritt {
  enum TArt { Text, Linie, Flaeche };
  TArt Art = Text;
  QRect Rechteck;   // text: box the text is clipped to; line: from top-left to top-right; area: filled
  int Horizontal = arLinks;
  int Vertikal = vaOben;
  QString Inhalt;   // text
  TSchrift Schrift;
  int Stift = 1;    // line width
  quint32 Farbe = 0;  // area colour 0x00BBGGRR
};

struct TDruckseite {
  std::vector<TZeichenschritt> Schritte;
};

// Writes drawing steps onto pages with a running vertical position.
class TSeitenschreiber {
 public:
  TSeitenschreiber(const TSeitenmasse& masse, const TDruckmesser& messer);

  const TSeitenmasse& Masse() const { return FMasse; }
  std::vector<TDruckseite> Seiten;
  int Y = 0;

  // Starts a new page (the first call starts page 1); Y := 0.
  void NeueSeite();
  int Seitennummer() const { return static_cast<int>(Seiten.size()); }

  // The font of the following texts; returns its line height.
  int SetzeSchrift(const TSchrift& schrift);
  const TSchrift& Schrift() const { return FSchrift; }
  int Zeilenhoehe() const { return FHoehe; }
  int Textbreite(const QString& text) const;

  // Text clipped to the box; tabs become "»"; Y += trunc(hoehe × vorschub).
  void DruckeZelle(int x, int breite, int hoehe, int horizontal, int vertikal, double vorschub, const QString& text);
  // Alignment 1: starts at x (after a tab the rest starts at x + 200);
  // 2: ends at x. Y += trunc(text height × vorschub).
  void DruckeText(int x, int ausrichtung, const QString& text, double vorschub);
  // A rule from x1 to x2 with space above and below; double: a second line
  // round(stift × 5) lower.
  void DruckeLinie(int x1, int x2, bool doppelt, double abstand, double stift);
  void Schattiere(int x, int y, int breite, int hoehe, quint32 farbe);
  // The page header: club name, page number, left and right lines, rules.
  // seite 0: no numbering.
  void DruckeSeitenkopf(const QString& verein, const QStringList& links, const QStringList& rechts, int seite);

 private:
  void Schritt(TZeichenschritt schritt);
  TSeitenmasse FMasse;
  const TDruckmesser& FMesser;
  TSchrift FSchrift;
  int FHoehe = 0;
};
