#pragma once
// The printed list of a SEPA batch as a page layout: pages with text items
// at positions in millimetres and rule lines. A printer or PDF writer draws
// the pages; this unit only decides what goes where.

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class TOLA;
class TSepa;

enum class TListenAusrichtung { Links, Rechts };
// Fonts of the list: Titel and Kopfblock for the page header, Spaltenkopf
// = "Schrift ZEB-Kopf", Text = "Schrift ZEB-Text" (first row of a booking),
// Erweitert = "Schrift ZEB-Erweitert" (further rows).
enum class TListenSchrift { Titel, Kopfblock, Spaltenkopf, Text, Erweitert };

struct TSeitenText {
  double X = 0;  // mm from the left paper edge; the right end for right-aligned text
  double Y = 0;  // mm from the top paper edge to the top of the line
  QString Text;
  TListenAusrichtung Ausrichtung = TListenAusrichtung::Links;
  TListenSchrift Schrift = TListenSchrift::Text;
};

struct TSeitenLinie {
  double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  bool Duenn = false;
};

struct TSeite {
  std::vector<TSeitenText> Texte;
  std::vector<TSeitenLinie> Linien;
};

// Paper, margins and line heights in millimetres.
struct TSeitenrahmen {
  double Breite = 210, Hoehe = 297;
  double Links = 20, Rechts = 10, Oben = 15, Unten = 15;
  double TitelZeile = 7, KopfZeile = 4.5, Zeile = 4.2;
  double Abstand = 1.5;  // space below a booking before its closing rule
  double Druckbreite() const { return Breite - Links - Rechts; }
  double Unterkante() const { return Hoehe - Unten; }
  // x of a column given as a fraction of the printable width.
  double Spalte(double anteil) const { return Links + anteil * Druckbreite(); }
};

struct TSepaListe {
  QString Auftragstitel;  // "ZEB Ausdruck"
  int Kopien = 1;
  std::vector<TSeite> Seiten;
  bool Abgebrochen = false;  // the user cancelled in the wait window
};

// The header block of every page of a batch list: the title, then lines on
// the left and on the right.
struct TListenkopf {
  QString Titel;
  QStringList Links;
  QStringList Rechts;
};

// Lays the rows of a batch list out on pages: a new page, with the header
// block and the column heads, whenever the next rows do not fit.
class TListenSetzer {
 public:
  using TSpaltenkoepfe = std::function<void(TListenSetzer&)>;
  TListenSetzer(const TSeitenrahmen& rahmen, TSepaListe& liste, TListenkopf kopf, TSpaltenkoepfe spaltenkoepfe);

  // Starts a new page when the rows do not fit on the current one.
  void Platz(int zeilen);
  void Text(double anteil, const QString& text, TListenAusrichtung ausrichtung, TListenSchrift schrift);
  void Zeilenvorschub(double hoehe) { Y += hoehe; }
  void Zeile() { Y += R.Zeile; }
  void Regel(bool duenn);
  // The end of a booking: a thin rule with half the spacing above and below.
  void Abschluss();
  // "OLA Mitgliederverwaltung" at the foot of the last page, when room is left.
  void Schlusszeile();

  double Y = 0;
  const TSeitenrahmen& R;

 private:
  TSeite& Seite() { return FListe.Seiten.back(); }
  void NeueSeite();

  TSepaListe& FListe;
  TListenkopf FKopf;
  TSpaltenkoepfe FSpaltenkoepfe;
};

// The batch list of bookings erste..letzte (record numbers, clipped to the
// batch). The wait window shows "Drucke Datensätze".
TSepaListe ErstelleSepaListe(const TSepa& sepa, const TOLA& datenbank, const QString& titel, int kopien, int erste,
                             int letzte, const TSeitenrahmen& rahmen = {});

// "DE12 3456 7890 ..."
QString IBANInGruppen(const QString& iban);
