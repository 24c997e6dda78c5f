/*
 * Turns the typed fields of the census window into numbers, checks them, and counts men and women
 * among the members that fall into one of three kinds of range. Zaehle converts all seven fields
 * in LeseGrenzen, where a failed conversion returns the message of EKonvertierungsfehler, checks
 * the order of the bounds, and then filters members by department, selection and range. Its result
 * line "von;bis;Männer;Frauen;gesamt" is appended by Auflisten to the displayed lines, and
 * ZaehlungKopiertext turns those lines into tab-separated text.
 */
#include "lists/U_Zaehlung.h"

#include "core/U_OLA.h"
#include "base/U_Datum.h"
#include "base/U_Einstellungen.h"
#include "base/U_Interaktion.h"

namespace {

constexpr quint16 EinstellungJubiSelektiert = 226;

int LeseGanzzahl(const QString& text) {
  bool ok = false;
  const int wert = text.trimmed().toInt(&ok, 10);
  // Surrounding spaces are accepted; an empty text or one like "12a" throws, quoting the text as
  // typed.
  if (!ok) throw EKonvertierungsfehler(u'\'' + text + QStringLiteral("' ist kein gültiger Integerwert"));
  return wert;
}

// The fields converted, in the order of the window.
struct TZaehlGrenzen {
  int AltVon, AltBis;
  qint32 Bezug;
  int GebVon, GebBis;
  qint32 DatVon, DatBis;
};

TZaehlGrenzen LeseGrenzen(const TZaehlFelder& f) {
  // All seven fields are converted whichever page is active, so a bad field on another page also
  // stops the count.
  TZaehlGrenzen g{};
  g.AltVon = LeseGanzzahl(f.AltVon);
  g.AltBis = LeseGanzzahl(f.AltBis);
  g.Bezug = TextZuDatum(f.Bezugsdatum);
  g.GebVon = LeseGanzzahl(f.GebVon);
  g.GebBis = LeseGanzzahl(f.GebBis);
  g.DatVon = TextZuDatum(f.DatVon);
  g.DatBis = TextZuDatum(f.DatBis);
  return g;
}

QString PruefeGrenzen(const TZaehlGrenzen& g) {
  // Equal bounds pass, and only bis below von fails. The first failing check supplies the message.
  if (g.AltBis < g.AltVon) return QStringLiteral("Das Alter bei \"von\" muß kleiner als das Alter bei \"bis\" sein.");
  if (g.GebBis < g.GebVon) return QStringLiteral("Das Jahr bei \"von\" muß kleiner als das Jahr bei \"bis\" sein.");
  if (g.DatBis < g.DatVon) return QStringLiteral("Das Anfangsdatum muß vor dem Enddatum liegen.");
  return {};
}

bool Passt(const TMitglied& m, TZaehlSeite seite, const TZaehlGrenzen& g) {
  switch (seite) {
    case TZaehlSeite::Alter: {
      // The age at the reference date; both bounds are inclusive, so the defaults 0 and 99 include
      // a 99-year-old.
      const int alter = m.Alter(g.Bezug);
      return g.AltVon <= alter && alter <= g.AltBis;
    }
    case TZaehlSeite::Geburtsjahr: {
      const int jahr = DatumNachTag(m.Geburtsdatum).year();
      return g.GebVon <= jahr && jahr <= g.GebBis;
    }
    case TZaehlSeite::Geburtsdatum:
      // Dates are compared as day numbers, with both bounds inclusive.
      return g.DatVon <= m.Geburtsdatum && m.Geburtsdatum <= g.DatBis;
  }
  return false;
}

// Only the von and bis of the chosen page go into the line; dates are written as text.
QString Grenzentext(TZaehlSeite seite, const TZaehlGrenzen& g) {
  switch (seite) {
    case TZaehlSeite::Alter:
      return QString::number(g.AltVon) + u';' + QString::number(g.AltBis);
    case TZaehlSeite::Geburtsjahr:
      return QString::number(g.GebVon) + u';' + QString::number(g.GebBis);
    case TZaehlSeite::Geburtsdatum:
      return DatumText(g.DatVon) + u';' + DatumText(g.DatBis);
  }
  return {};
}

}  // namespace

TZaehlFelder ZaehlVorgabe(const TOLA& datenbank) {
  TZaehlFelder f;
  // The reference date starts as the contribution key date; the other fields keep the defaults of
  // TZaehlFelder.
  f.Bezugsdatum = DatumText(datenbank.Stammdaten.BeitragsStichtag);
  f.NurSelektierte = ZaehlSelektionVorgabe(datenbank);
  return f;
}

QStringList Monatsenden(qint32 heute) {
  const int jahr = DatumNachTag(heute).year();
  QStringList liste;
  for (int j = jahr - 1; j <= jahr + 1; ++j)
    for (int monat = 1; monat <= 12; ++monat) {
      const QDate erster(j, monat, 1);
      // The last day is the 1st plus daysInMonth-1 days, so February 2024 gives 1 Feb + 28 = 29
      // Feb. Three years of twelve months give 36 entries.
      liste << DatumText(TagNachDatum(erster.addDays(erster.daysInMonth() - 1)));
    }
  return liste;
}

bool ZaehlSelektionMoeglich(const TOLA& datenbank) { return datenbank.AnzahlSelektiert() > 0; }

bool ZaehlSelektionVorgabe(const TOLA& datenbank) {
  // Setting 226 only matters when at least one member is selected.
  return ZaehlSelektionMoeglich(datenbank) && EinstellungLesenZahl(EinstellungJubiSelektiert) == 1;
}

TZaehlErgebnis Zaehle(const TOLA& datenbank, const TZaehlFelder& felder) {
  TZaehlErgebnis ergebnis;
  TZaehlGrenzen g{};
  try {
    g = LeseGrenzen(felder);
  } catch (const EKonvertierungsfehler& e) {
    ergebnis.Fehler = e.Meldung();
    return ergebnis;
  }
  ergebnis.Fehler = PruefeGrenzen(g);
  if (!ergebnis.Ok()) return ergebnis;

  for (const auto& m : datenbank.Mitglieder) {
    if (felder.MitAbteilung && !m->IstInAbteilungen(felder.Abteilung)) continue;
    if (felder.NurSelektierte && !m->Selektiert) continue;
    if (!Passt(*m, felder.Seite, g)) continue;
    // Geschlecht true counts as a man, false as a woman.
    ++(m->Geschlecht ? ergebnis.Maenner : ergebnis.Frauen);
  }
  ergebnis.Zeile = Grenzentext(felder.Seite, g) + u';' + QString::number(ergebnis.Maenner) + u';' +
                   QString::number(ergebnis.Frauen) + u';' + QString::number(ergebnis.Maenner + ergebnis.Frauen);
  return ergebnis;
}

bool Auflisten(const TOLA& datenbank, const TZaehlFelder& felder, QStringList& zeilen) {
  const TZaehlErgebnis ergebnis = Zaehle(datenbank, felder);
  if (!ergebnis.Ok()) {
    Meldung(ergebnis.Fehler, mtFehler);
    return false;
  }
  zeilen << ergebnis.Zeile;
  return true;
}

QString ZaehlungKopiertext(const QStringList& zeilen) {
  QString text = QStringLiteral("OLA Bestandszählung\r\n\r\nvon\tbis\tMänner\tFrauen\tgesamt");
  // zeile is a copy, so replace leaves the input list untouched; each line is preceded by CR LF
  // and has its ';' turned into tabs.
  for (QString zeile : zeilen) text += QStringLiteral("\r\n") + zeile.replace(u';', u'\t');
  return text;
}
