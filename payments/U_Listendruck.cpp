#include "payments/U_Listendruck.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

double PixelJeMm(const TSeitenmasse& masse) { return (masse.Dpi > 0 ? masse.Dpi : 600) / 25.4; }

int Pixel(double mm, double proMm) { return static_cast<int>(std::lround(mm * proMm)); }

double ZeilenhoeheMm(const TDruckmesser& messer, TListenSchrift schrift, double proMm, double vorgabe) {
  const int hoehe = messer.Hoehe(ListenDruckschrift(schrift));
  return hoehe > 0 ? hoehe / proMm : vorgabe;
}

TZeichenschritt TextSchritt(const TSeitenText& text, double proMm, const TDruckmesser& messer) {
  TZeichenschritt schritt;
  schritt.Art = TZeichenschritt::Text;
  schritt.Inhalt = text.Text;
  schritt.Schrift = ListenDruckschrift(text.Schrift);
  // The box is the text's own width plus a millimetre of slack: list texts
  // are not clipped to their column.
  const int breite = std::max(1, messer.Breite(schritt.Schrift, text.Text) + Pixel(1, proMm));
  const int hoehe = std::max(1, messer.Hoehe(schritt.Schrift));
  const int x = Pixel(text.X, proMm);
  const int y = Pixel(text.Y, proMm);
  const bool rechts = text.Ausrichtung == TListenAusrichtung::Rechts;
  schritt.Horizontal = rechts ? arRechts : arLinks;
  schritt.Vertikal = vaOben;
  schritt.Rechteck = QRect(rechts ? x - breite : x, y, breite, hoehe);
  return schritt;
}

TZeichenschritt LinienSchritt(const TSeitenLinie& linie, double proMm) {
  TZeichenschritt schritt;
  schritt.Art = TZeichenschritt::Linie;
  schritt.Stift = std::max(1, Pixel(linie.Duenn ? 0.1 : 0.2, proMm));
  schritt.Rechteck = QRect(QPoint(Pixel(linie.X1, proMm), Pixel(linie.Y1, proMm)),
                           QPoint(Pixel(linie.X2, proMm), Pixel(linie.Y1, proMm)));
  return schritt;
}

}  // namespace

TSchrift ListenDruckschrift(TListenSchrift schrift) {
  switch (schrift) {
    case TListenSchrift::Titel: return DruckSchrift(101);
    case TListenSchrift::Kopfblock: return DruckSchrift(103);
    case TListenSchrift::Spaltenkopf: return DruckSchrift(121);
    case TListenSchrift::Text: return DruckSchrift(122);
    case TListenSchrift::Erweitert: return DruckSchrift(123);
  }
  return DruckSchrift(122);
}

TSeitenrahmen ListenRahmen(const TSeitenmasse& masse, const TDruckmesser& messer) {
  const double proMm = PixelJeMm(masse);
  TSeitenrahmen r;
  r.Links = masse.Links / proMm;
  r.Rechts = masse.Rechts / proMm;
  r.Oben = masse.Oben / proMm;
  r.Unten = masse.Unten / proMm;
  r.Breite = (masse.Links + masse.Breite + masse.Rechts) / proMm;
  r.Hoehe = (masse.Oben + masse.Hoehe + masse.Unten) / proMm;
  r.TitelZeile = ZeilenhoeheMm(messer, TListenSchrift::Titel, proMm, r.TitelZeile);
  r.KopfZeile = ZeilenhoeheMm(messer, TListenSchrift::Kopfblock, proMm, r.KopfZeile);
  // One row must hold the column heads and both booking fonts.
  r.Zeile = std::max({ZeilenhoeheMm(messer, TListenSchrift::Spaltenkopf, proMm, 0),
                      ZeilenhoeheMm(messer, TListenSchrift::Text, proMm, 0),
                      ZeilenhoeheMm(messer, TListenSchrift::Erweitert, proMm, 0)});
  if (r.Zeile <= 0) r.Zeile = TSeitenrahmen{}.Zeile;
  return r;
}

std::vector<TDruckseite> ListenDruckseiten(const TSepaListe& liste, const TSeitenmasse& masse,
                                           const TDruckmesser& messer) {
  const double proMm = PixelJeMm(masse);
  std::vector<TDruckseite> seiten;
  seiten.reserve(liste.Seiten.size());
  const int luecke = Pixel(1, proMm);
  for (const TSeite& seite : liste.Seiten) {
    TDruckseite druck;
    druck.Schritte.reserve(seite.Texte.size() + seite.Linien.size());
    for (const TSeitenLinie& linie : seite.Linien) druck.Schritte.push_back(LinienSchritt(linie, proMm));
    const size_t erster = druck.Schritte.size();
    for (const TSeitenText& text : seite.Texte) druck.Schritte.push_back(TextSchritt(text, proMm, messer));
    // A left-aligned text that would run into the next text on its line
    // is cut (with "…") a millimetre before it: a long account holder never
    // covers the purpose, a long purpose never the amount.
    for (size_t i = erster; i < druck.Schritte.size(); ++i) {
      TZeichenschritt& t = druck.Schritte[i];
      if (t.Horizontal != arLinks) continue;
      int grenze = std::numeric_limits<int>::max();
      for (size_t j = erster; j < druck.Schritte.size(); ++j) {
        const TZeichenschritt& n = druck.Schritte[j];
        if (j == i || n.Rechteck.top() != t.Rechteck.top() || n.Rechteck.left() <= t.Rechteck.left()) continue;
        grenze = std::min(grenze, n.Rechteck.left());
      }
      if (grenze == std::numeric_limits<int>::max() || t.Rechteck.left() + t.Rechteck.width() <= grenze) continue;
      const int breite = std::max(0, grenze - t.Rechteck.left() - luecke);
      t.Inhalt = GekuerzterText(messer, t.Schrift, t.Inhalt, breite);
      t.Rechteck.setWidth(std::max(1, breite));
    }
    seiten.push_back(std::move(druck));
  }
  return seiten;
}
