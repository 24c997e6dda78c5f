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

namespace {

// The leading columns that tell whose row it is: running number, member
// number and names.
int FuehrendeSpalten(const TTabelle& tabelle) {
  if (tabelle.Freimodus()) return 0;
  const auto kennzeichnend = [](int id) { return (id >= 1 && id <= 4) || (id >= 21 && id <= 26); };
  int anzahl = 0;
  while (anzahl < tabelle.Vorlage.Spalten.size() && kennzeichnend(std::abs(tabelle.Vorlage.Spalten[anzahl]))) ++anzahl;
  return std::min(anzahl, tabelle.Spaltenanzahl());
}

}  // namespace

std::vector<TSpaltengruppe> Spaltengruppen(const std::vector<int>& papier, int breite, int fuehrende) {
  std::vector<TSpaltengruppe> gruppen;
  if (papier.empty()) return gruppen;
  // The leading columns that fit into two fifths of the width.
  int fuehrend = 0;
  int fuehrendBreite = 0;
  while (fuehrend < std::min<int>(fuehrende, static_cast<int>(papier.size()) - 1) &&
         (fuehrendBreite + papier[fuehrend]) * 5 <= breite * 2)
    fuehrendBreite += papier[fuehrend++];
  TSpaltengruppe gruppe;
  int x = 0;
  int eigene = 0;  // columns of the group that are not repeated
  auto beginne = [&] {
    gruppe = {};
    x = 0;
    eigene = 0;
    if (gruppen.empty()) return;
    for (int c = 0; c < fuehrend; ++c) {
      gruppe.Spalten.push_back(c);
      gruppe.Lage.emplace_back(x, papier[c]);
      x += papier[c];
    }
  };
  beginne();
  for (int c = 0; c < static_cast<int>(papier.size()); ++c) {
    const int w = std::max(0, papier[c]);
    if (x + w > breite && eigene > 0) {
      gruppen.push_back(std::move(gruppe));
      beginne();
    }
    gruppe.Spalten.push_back(c);
    gruppe.Lage.emplace_back(x, std::min(w, breite - x));
    x += w;
    if (c >= fuehrend) ++eigene;
  }
  gruppen.push_back(std::move(gruppe));
  return gruppen;
}

bool BrauchtQuerformat(const std::vector<int>& bildschirm, const TSeitenmasse& hochformat, int ppi) {
  long long summe = 0;
  for (int b : bildschirm) summe += b;
  return summe > Druckbreite(hochformat, ppi);
}

std::vector<TDruckseite> DruckeTabelle(const TTabelle& tabelle, const TSeitenmasse& masse, const TDruckmesser& messer,
                                       const TTabellendruck& druck, const std::function<bool(double)>& fortschritt) {
  TSeitenschreiber seite(masse, messer);
  const int spaltenanzahl = tabelle.Spaltenanzahl();
  std::vector<int> bildschirm = tabelle.Masse.Spaltenbreiten;
  bildschirm.resize(spaltenanzahl, 64);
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
  auto grundschrift = [&](bool kopf) {
    if (druck.Optionen & toEigeneSchriften)
      return (kopf ? tabelle.Vorlage.KopfFormat : tabelle.Vorlage.ZeilenFormat).Schrift();
    return DruckSchrift(kopf ? 111 : 112);
  };
  // Never below the smallest readable size: the columns grow with the font
  // and, when they no longer fit the page, go into column groups.
  const double gewuenscht = s;
  const int kleinste = std::min(grundschrift(false).Groesse, grundschrift(true).Groesse);
  if (kleinste > 0 && kleinste * s < kMindestSchriftgrad) s = double(kMindestSchriftgrad) / kleinste;
  auto schrift = [&](bool kopf) { return SkalierteSchrift(grundschrift(kopf), s); };

  std::vector<TSpaltengruppe> gruppen;
  const auto spalten = DruckSpalten(bildschirm, masse, druck.Optionen, druck.BildschirmPpi);
  if (s <= gewuenscht || (druck.Optionen & toNichtSkalieren)) {
    // One group: the columns as laid out, cut at the edge of the page.
    TSpaltengruppe alle;
    for (int c = 0; c < spaltenanzahl; ++c) {
      alle.Spalten.push_back(c);
      alle.Lage.push_back(spalten[c]);
    }
    gruppen.push_back(std::move(alle));
  } else {
    std::vector<int> papier;
    const double vergroesserung = s / gewuenscht;
    for (int b : bildschirm)
      papier.push_back(g > 0 ? static_cast<int>(std::lround(b / g * masse.Breite * vergroesserung)) : 0);
    gruppen = Spaltengruppen(papier, masse.Breite, FuehrendeSpalten(tabelle));
  }

  // Cells keep a gap to their right neighbour and are shortened to fit.
  const int luecke = std::max(1, masse.PixelProMm);
  auto zelle = [&](int x, int breite, int hoehe, int vertikal, const QString& text) {
    if (breite <= 0) return;
    QString inhalt = text;
    inhalt.replace(QLatin1Char('\t'), QChar(0xBB));
    seite.DruckeZelle(masse.Links + x, breite, hoehe, arLinks, vertikal, 0,
                      GekuerzterText(messer, seite.Schrift(), inhalt, breite - luecke));
  };

  const int von = std::max(druck.Von, 1);
  const int bis = std::min(druck.Bis, tabelle.Zeilenanzahl());
  const int unten = masse.Oben + masse.Hoehe;
  const double schritte = double(bis - von + 1) * double(gruppen.size());
  int h = seite.SetzeSchrift(text112);
  bool schattieren = false;
  bool abbruch = false;
  for (size_t gi = 0; gi < gruppen.size() && !abbruch; ++gi) {
    const TSpaltengruppe& gruppe = gruppen[gi];
    bool erste = true;
    for (int r = von; r <= bis; ++r) {
      if (erste || seite.Y + h >= unten) {
        seite.NeueSeite();
        erste = false;
      }
      if (seite.Y == 0) {
        seite.DruckeSeitenkopf(tabelle.Vereinsname, tabelle.Titelzeilen, tabelle.Infozeilen, seite.Seitennummer());
        h = seite.SetzeSchrift(schrift(true));
        for (size_t i = 0; i < gruppe.Spalten.size(); ++i)
          zelle(gruppe.Lage[i].first, gruppe.Lage[i].second, h, vaOben, tabelle.Kopf(gruppe.Spalten[i]));
        seite.Y += h;
        seite.DruckeLinie(masse.Links, masse.Links + masse.Breite, true, 0.25, masse.PixelProMm / 10.0);
        h = seite.SetzeSchrift(schrift(false));
        schattieren = false;
      }
      const int zeilenhoehe = static_cast<int>(h * druck.Zeilenabstand);
      if (schattieren) seite.Schattiere(masse.Links, seite.Y, masse.Breite, zeilenhoehe, druck.Schattierfarbe);
      if (druck.Schattierung) schattieren = !schattieren;
      for (size_t i = 0; i < gruppe.Spalten.size(); ++i)
        zelle(gruppe.Lage[i].first, gruppe.Lage[i].second, zeilenhoehe, vaMitte, tabelle.Zelle(gruppe.Spalten[i], r));
      seite.Y += zeilenhoehe;
      if (druck.BlockEintraege > 0 && (r - von + 1) % druck.BlockEintraege == 0) seite.Y += masse.Blockabstand;
      const double erledigt = double(gi) * (bis - von + 1) + (r - von + 1);
      if (fortschritt && !fortschritt(erledigt / schritte)) {
        abbruch = true;
        break;
      }
    }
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
