#include "lists/U_Tabellendruck.h"

#include "base/U_Einstellungen.h"
#include "base/U_Programm.h"

#include <algorithm>
#include <cmath>

TTabellendruck TabellendruckAusEinstellungen(const TTabelle& tabelle) {
  TTabellendruck d;
  d.Von = 1;
  d.Bis = tabelle.Zeilenanzahl();
  d.Optionen = tabelle.Vorlage.Optionen;
  d.Schattierung = EinstellungLesenZahl(236) == 1;
  d.Schattierfarbe = static_cast<quint32>(EinstellungLesenZahl(237));
  d.BlockEintraege = EinstellungLesenZahl(230);
  d.Zeilenabstand = EinstellungLesenZahl(239) / 100.0;
  d.Fusszeile = QStringLiteral("OLA32 ") + VersionsText();
  return d;
}

int Druckbreite(const TSeitenmasse& masse, int ppi) { return masse.Dpi > 0 ? ppi * masse.Breite / masse.Dpi : 0; }

std::vector<std::pair<int, int>> DruckSpalten(const std::vector<int>& breiten, const TSeitenmasse& masse,
                                              quint8 optionen, int ppi) {
  double summe = 0;
  for (int b : breiten) summe += b;
  std::vector<std::pair<int, int>> spalten;
  int x = 0;
  for (int b : breiten) {
    int breite = 0;
    if (optionen & toNichtSkalieren)
      breite = ppi > 0 ? (b + 2) * masse.Dpi / ppi : 0;
    else
      breite = summe > 0 ? static_cast<int>(std::lround(b / summe * masse.Breite)) : 0;
    if (x + breite > masse.Breite) breite = masse.Breite - x;
    spalten.emplace_back(x, breite);
    x += breite;
  }
  return spalten;
}

std::vector<TDruckseite> DruckeTabelle(const TTabelle& tabelle, const TSeitenmasse& masse, const TDruckmesser& messer,
                                       const TTabellendruck& druck, const std::function<bool(double)>& fortschritt) {
  TSeitenschreiber seite(masse, messer);
  const int spaltenanzahl = tabelle.Spaltenanzahl();
  std::vector<int> bildschirm = tabelle.Masse.Spaltenbreiten;
  bildschirm.resize(spaltenanzahl, 64);
  const auto spalten = DruckSpalten(bildschirm, masse, druck.Optionen, druck.BildschirmPpi);
  double g = 0;
  for (int b : bildschirm) g += b;

  // Font factor: the screen table stretched to the paper width.
  const TSchrift text112 = DruckSchrift(112);
  double s = g > 0 ? Druckbreite(masse, druck.BildschirmPpi) / g : 1.0;
  if (druck.Optionen & toDruckerSchriften) {
    const QString probe = QStringLiteral("xxxxxxxxxx");
    const int programm = messer.Breite(text112, probe);
    const int vorlage = messer.Breite(tabelle.Vorlage.ZeilenFormat.Schrift(), probe);
    s = programm > 0 ? s / programm * vorlage : 1.0;
  }
  if (druck.Optionen & toNichtSkalieren) s = 1;
  if ((druck.Optionen & toVerkleinern) && s > 1) s = 1;
  auto schrift = [&](bool kopf) {
    TSchrift ergebnis = DruckSchrift(kopf ? 111 : 112, s);
    if (druck.Optionen & toEigeneSchriften)
      ergebnis = SkalierteSchrift((kopf ? tabelle.Vorlage.KopfFormat : tabelle.Vorlage.ZeilenFormat).Schrift(), s);
    return ergebnis;
  };

  const int von = std::max(druck.Von, 1);
  const int bis = std::min(druck.Bis, tabelle.Zeilenanzahl());
  const int unten = masse.Oben + masse.Hoehe;
  int h = seite.SetzeSchrift(text112);
  bool schattieren = false;
  bool erste = true;
  for (int r = von; r <= bis; ++r) {
    if (erste || seite.Y + h >= unten) {
      seite.NeueSeite();
      erste = false;
    }
    if (seite.Y == 0) {
      seite.DruckeSeitenkopf(tabelle.Vereinsname, tabelle.Titelzeilen, tabelle.Infozeilen, seite.Seitennummer());
      h = seite.SetzeSchrift(schrift(true));
      for (int c = 0; c < spaltenanzahl; ++c)
        if (spalten[c].second > 0)
          seite.DruckeZelle(masse.Links + spalten[c].first, spalten[c].second, h, arLinks, vaOben, 0, tabelle.Kopf(c));
      seite.Y += h;
      seite.DruckeLinie(masse.Links, masse.Links + masse.Breite, true, 0.25, masse.PixelProMm / 10.0);
      h = seite.SetzeSchrift(schrift(false));
      schattieren = false;
    }
    const int zeilenhoehe = static_cast<int>(h * druck.Zeilenabstand);
    if (schattieren) seite.Schattiere(masse.Links, seite.Y, masse.Breite, zeilenhoehe, druck.Schattierfarbe);
    if (druck.Schattierung) schattieren = !schattieren;
    for (int c = 0; c < spaltenanzahl; ++c)
      if (spalten[c].second > 0)
        seite.DruckeZelle(masse.Links + spalten[c].first, spalten[c].second, zeilenhoehe, arLinks, vaMitte, 0,
                          tabelle.Zelle(c, r));
    seite.Y += zeilenhoehe;
    if (druck.BlockEintraege > 0 && (r - von + 1) % druck.BlockEintraege == 0) seite.Y += masse.Blockabstand;
    if (fortschritt && !fortschritt(double(r - von + 1) / double(bis - von + 1))) break;
  }

  // The footer, when three lines still fit.
  if (!seite.Seiten.empty() && seite.Y <= unten - 3 * h) {
    seite.Y = unten - h;
    TSchrift klein = seite.Schrift();
    klein.Groesse /= 2;
    seite.SetzeSchrift(klein);
    seite.DruckeText(masse.Links + masse.Breite, arRechts, druck.Fusszeile, 0);
  }
  return std::move(seite.Seiten);
}
