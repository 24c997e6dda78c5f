#include "lists/U_Seite.h"

#include "base/U_Einstellungen.h"

#include <algorithm>
#include <cmath>

TDruckerDaten A4Drucker() { return {}; }

TDruckabstaende DruckabstaendeAusEinstellungen() {
  TDruckabstaende a;
  a.ObenMm = EinstellungLesenZahl(211);
  a.LinksMm = EinstellungLesenZahl(212);
  a.RechtsMm = EinstellungLesenZahl(213);
  a.UntenMm = EinstellungLesenZahl(214);
  a.BlockAbstand = EinstellungLesenZahl(231);
  return a;
}

TSeitenmasse Seitenmasse(const TDruckerDaten& d, const TDruckabstaende& a) {
  TSeitenmasse m;
  m.DruckerVorhanden = d.Vorhanden;
  m.Dpi = d.Dpi > 0 ? d.Dpi : 600;
  const double proMmX = d.BreiteMm > 0 ? d.DruckbarBreite / d.BreiteMm : 0;
  const double proMmY = d.HoeheMm > 0 ? d.DruckbarHoehe / d.HoeheMm : 0;
  auto rund = [](double wert) { return static_cast<int>(std::lround(wert)); };
  m.Oben = std::max(0, rund(a.ObenMm * proMmY) - d.OffsetOben);
  m.Links = std::max(0, rund(a.LinksMm * proMmX) - d.OffsetLinks);
  m.Rechts = std::max(0, rund(a.RechtsMm * proMmX) - (d.PhysBreite - d.DruckbarBreite - d.OffsetLinks));
  m.Unten = std::max(0, rund(a.UntenMm * proMmY) - (d.PhysHoehe - d.DruckbarHoehe - d.OffsetOben));
  m.Breite = d.DruckbarBreite - m.Links - m.Rechts;
  m.Hoehe = d.DruckbarHoehe - m.Oben - m.Unten;
  m.Blockabstand = rund(proMmY * a.BlockAbstand / 100.0);
  m.PixelProMm = rund(proMmY);
  return m;
}

// ---- fonts ------------------------------------------------------------------------

TSchrift SchriftAusText(const QString& text, double faktor) {
  TSchrift s{QStringLiteral("Arial"), 10, 0, 0};
  const QStringList teile = text.split(QLatin1Char(';'));
  auto zahl = [&](int i, int vorgabe) {
    bool ok = false;
    const int wert = i < teile.size() ? teile[i].trimmed().toInt(&ok) : 0;
    return ok ? wert : vorgabe;
  };
  if (!teile.isEmpty() && !teile[0].trimmed().isEmpty()) s.Name = teile[0].trimmed();
  s.Groesse = zahl(1, 10);
  s.Farbe = static_cast<quint32>(zahl(2, 0));
  if (zahl(3, 0)) s.Stil |= fsFett;
  if (zahl(4, 0)) s.Stil |= fsKursiv;
  if (zahl(5, 0)) s.Stil |= fsUnterstrichen;
  return SkalierteSchrift(s, faktor);
}

TSchrift DruckSchrift(int nummer, double faktor) {
  return SchriftAusText(EinstellungLesen(static_cast<quint16>(nummer)), faktor);
}

TSchrift SkalierteSchrift(const TSchrift& schrift, double faktor) {
  TSchrift s = schrift;
  s.Groesse = static_cast<qint32>(std::lround(schrift.Groesse * faktor));
  return s;
}

QString GekuerzterText(const TDruckmesser& messer, const TSchrift& schrift, const QString& text, int breite) {
  if (messer.Breite(schrift, text) <= breite) return text;
  const QString punkte(QChar(0x2026));
  if (messer.Breite(schrift, punkte) > breite) return {};
  // The longest start of the text that fits with the ellipsis.
  qsizetype passt = 0;
  qsizetype zuLang = text.size();
  while (zuLang - passt > 1) {
    const qsizetype mitte = (passt + zuLang) / 2;
    if (messer.Breite(schrift, text.left(mitte) + punkte) <= breite)
      passt = mitte;
    else
      zuLang = mitte;
  }
  QString anfang = text.left(passt);
  while (!anfang.isEmpty() && anfang.back().isSpace()) anfang.chop(1);
  return anfang + punkte;
}

// ---- page writer ----------------------------------------------------------------------

TSeitenschreiber::TSeitenschreiber(const TSeitenmasse& masse, const TDruckmesser& messer)
    : FMasse(masse), FMesser(messer) {}

void TSeitenschreiber::NeueSeite() {
  Seiten.emplace_back();
  Y = 0;
}

void TSeitenschreiber::Schritt(TZeichenschritt schritt) {
  if (Seiten.empty()) NeueSeite();
  schritt.Schrift = FSchrift;
  Seiten.back().Schritte.push_back(std::move(schritt));
}

int TSeitenschreiber::SetzeSchrift(const TSchrift& schrift) {
  FSchrift = schrift;
  FHoehe = std::max(0, FMesser.Hoehe(schrift));
  return FHoehe;
}

int TSeitenschreiber::Textbreite(const QString& text) const { return FMesser.Breite(FSchrift, text); }

void TSeitenschreiber::DruckeZelle(int x, int breite, int hoehe, int horizontal, int vertikal, double vorschub,
                                   const QString& text) {
  TZeichenschritt s;
  s.Rechteck = QRect(x, Y, std::max(0, breite), std::max(0, hoehe));
  s.Horizontal = horizontal;
  s.Vertikal = vertikal;
  s.Inhalt = text;
  s.Inhalt.replace(QLatin1Char('\t'), QChar(0xBB));
  Schritt(std::move(s));
  Y += static_cast<int>(hoehe * vorschub);
}

void TSeitenschreiber::DruckeText(int x, int ausrichtung, const QString& text, double vorschub) {
  auto textSchritt = [&](int links, const QString& inhalt, int horizontal) {
    TZeichenschritt s;
    const int breite = Textbreite(inhalt);
    s.Rechteck = QRect(horizontal == arRechts ? links - breite : links, Y, breite, FHoehe);
    s.Horizontal = horizontal;
    s.Inhalt = inhalt;
    Schritt(std::move(s));
  };
  if (ausrichtung == arRechts) {
    textSchritt(x, text, arRechts);
  } else {
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    if (tab < 0) {
      textSchritt(x, text, arLinks);
    } else {
      textSchritt(x, text.left(tab), arLinks);
      textSchritt(x + 200, text.mid(tab + 1), arLinks);
    }
  }
  Y += static_cast<int>(FHoehe * vorschub);
}

void TSeitenschreiber::DruckeLinie(int x1, int x2, bool doppelt, double abstand, double stift) {
  Y += static_cast<int>(FHoehe * abstand / 2);
  TZeichenschritt s;
  s.Art = TZeichenschritt::Linie;
  s.Stift = std::max(1, static_cast<int>(stift));
  s.Rechteck = QRect(QPoint(x1, Y), QPoint(x2, Y));
  Schritt(s);
  if (doppelt) {
    Y += static_cast<int>(std::lround(stift * 5));
    s.Rechteck = QRect(QPoint(x1, Y), QPoint(x2, Y));
    Schritt(s);
  }
  Y += static_cast<int>(FHoehe * abstand / 2);
}

void TSeitenschreiber::Schattiere(int x, int y, int breite, int hoehe, quint32 farbe) {
  TZeichenschritt s;
  s.Art = TZeichenschritt::Flaeche;
  s.Rechteck = QRect(x, y, breite, hoehe);
  s.Farbe = farbe;
  Schritt(std::move(s));
}

void TSeitenschreiber::DruckeSeitenkopf(const QString& verein, const QStringList& links, const QStringList& rechts,
                                        int seite) {
  Y = FMasse.Oben;
  const int l = FMasse.Links;
  const int r = FMasse.Links + FMasse.Breite;
  const TSchrift verein101 = DruckSchrift(101);
  const TSchrift seiten102 = DruckSchrift(102);
  const TSchrift zusatz103 = DruckSchrift(103);
  const QString seitentext = QStringLiteral("Seite ") + QString::number(seite);
  const double stift = FMasse.PixelProMm / 5.0;
  int h = 0;
  if (seite > 1) {
    h = std::max(FMesser.Hoehe(seiten102), FMesser.Hoehe(zusatz103));
    SetzeSchrift(zusatz103);
    DruckeZelle(l, FMasse.Breite, h, arLinks, vaUnten, 0, links.value(0));
    SetzeSchrift(seiten102);
    DruckeZelle(l, FMasse.Breite, h, arRechts, vaUnten, 1, seitentext);
  } else {
    h = seite > 0 ? FMesser.Hoehe(seiten102) : 0;
    h = std::max(h, FMesser.Hoehe(verein101));
    SetzeSchrift(verein101);
    DruckeZelle(l, FMasse.Breite, h, arLinks, vaUnten, 0, verein);
    if (seite > 0) {
      SetzeSchrift(seiten102);
      DruckeZelle(l, FMasse.Breite, h, arRechts, vaUnten, 0, seitentext);
    }
    Y += h;
    h = SetzeSchrift(zusatz103);
    DruckeLinie(l, r, false, 0.25, stift);
    const qsizetype zeilen = std::max(links.size(), rechts.size());
    for (qsizetype i = 0; i < zeilen; ++i) {
      if (i < links.size()) DruckeZelle(l, FMasse.Breite, h, arLinks, vaOben, 0, links[i]);
      if (i < rechts.size()) DruckeZelle(l, FMasse.Breite, h, arRechts, vaOben, 0, rechts[i]);
      Y += h;
    }
  }
  SetzeSchrift(zusatz103);
  DruckeLinie(l, r, false, 0.25, stift);
  Y += h;
}
