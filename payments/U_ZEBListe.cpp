/*
 * Lays out the printed list of a domestic debit or credit batch by feeding a TListenSetzer.
 * Seitenkopf builds the page header from the batch's master record. Spaltenkoepfe supplies two
 * column-heading rows, which the setzer repeats on each page. SetzeBuchung turns each booking into
 * a block of rows. ErstelleZEBListe reads bookings 1..AnzahlBuchungen in order, moves the wait
 * window's progress and stops early on cancel. ZEBZeilen counts rows by the same rules
 * SetzeBuchung uses to write them, so the room reserved with Platz matches what is then written.
 */
#include "payments/U_ZEBListe.h"

#include "core/U_Mitglied.h"
#include "payments/U_ZEB.h"
#include "base/U_Allgemein.h"
#include "base/U_Interaktion.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// Column positions as fractions of the printable width.
constexpr double SpalteNr = 0.05;     // right-aligned
// Left edges of the text columns. The number column is right-aligned at 0.05, so numbers end just
// before the name column starts at 0.06.
constexpr double SpalteName = 0.06;
constexpr double SpalteZweck = 0.36;
constexpr double SpalteBetrag = 0.68;

// Three header parts: the club name; then description, batch kind and file name without its
// directory, and reference number; then formatted account number, bank code and bank name.
TListenkopf Seitenkopf(const TZEB& zeb) {
  const TZEBStammsatz stamm = zeb.LiesStammsatz();
  const QString art =
      zeb.Dateiart() == TZEB::Gutschriften ? QStringLiteral("Gutschriften") : QStringLiteral("Lastschriften");
  return {stamm.Vereinsbezeichnung,
          {stamm.Beschreibung, art + QStringLiteral(" aus ") + QFileInfo(zeb.Dateiname()).fileName(),
           QStringLiteral("Referenznummer: ") + stamm.Referenznummer},
          {QStringLiteral("Konto-Nr.: ") + KontoText(stamm.Kontonummer),
           QStringLiteral("Bankleitzahl: ") + BLZText(stamm.Bankleitzahl), stamm.Bankname}};
}

// Two heading rows: the first names all four columns, the second completes the name and purpose
// headings, with no number or amount.
void Spaltenkoepfe(TListenSetzer& setzer) {
  const auto s = TListenSchrift::Spaltenkopf;
  setzer.Text(SpalteNr, QStringLiteral("Nr."), TListenAusrichtung::Rechts, s);
  setzer.Text(SpalteName, QStringLiteral("Zahlungspflichtiger /"), TListenAusrichtung::Links, s);
  setzer.Text(SpalteZweck, QStringLiteral("Verwendungszweck /"), TListenAusrichtung::Links, s);
  setzer.Text(SpalteBetrag, QStringLiteral("Buchungsbetrag /"), TListenAusrichtung::Links, s);
  setzer.Zeile();
  setzer.Text(SpalteName, QStringLiteral("Bankverbindung"), TListenAusrichtung::Links, s);
  setzer.Text(SpalteZweck, QStringLiteral("Verwendungszweck"), TListenAusrichtung::Links, s);
  setzer.Zeile();
}

// True when line k or line k+1 has text. Both ZEBZeilen and SetzeBuchung test the pairs with this,
// so their row counts cannot drift apart.
bool PaarHatText(const TZEBBuchung& b, int k) { return !b.Zeile(k).isEmpty() || !b.Zeile(k + 1).isEmpty(); }

void SetzeBuchung(TListenSetzer& setzer, int nummer, const TZEBBuchung& b) {
  // Room for the whole block is asked for before its first cell, using the same count ZEBZeilen
  // returns.
  setzer.Platz(ZEBZeilen(b));
  const auto text = TListenSchrift::Text;
  const auto erweitert = TListenSchrift::Erweitert;
  setzer.Text(SpalteNr, QString::number(nummer), TListenAusrichtung::Rechts, text);
  setzer.Text(SpalteName, b.Kontoinhaber, TListenAusrichtung::Links, text);
  setzer.Text(SpalteZweck, b.Zeile(1), TListenAusrichtung::Links, text);
  setzer.Text(SpalteBetrag, ZEBBetragText(b.Betrag), TListenAusrichtung::Links, text);
  setzer.Zeile();
  setzer.Text(SpalteName, b.Bankleitzahl + QStringLiteral(" - ") + b.Kontonummer, TListenAusrichtung::Links, erweitert);
  setzer.Text(SpalteZweck, b.Zeile(2), TListenAusrichtung::Links, erweitert);
  setzer.Text(SpalteBetrag, b.Zeile(3), TListenAusrichtung::Links, erweitert);
  for (int k = 4; k <= 12; k += 2) {
    if (!PaarHatText(b, k)) continue;
    setzer.Zeile();
    setzer.Text(SpalteZweck, b.Zeile(k), TListenAusrichtung::Links, erweitert);
    setzer.Text(SpalteBetrag, b.Zeile(k + 1), TListenAusrichtung::Links, erweitert);
  }
  if (!b.Zeile(14).isEmpty()) {
    setzer.Zeile();
    setzer.Text(SpalteZweck, b.Zeile(14), TListenAusrichtung::Links, erweitert);
  }
  // Each booking block ends with Abschluss, after its last row.
  setzer.Abschluss();
}

}  // namespace

int ZEBZeilen(const TZEBBuchung& buchung) {
  int zeilen = 2;
  for (int k = 4; k <= 12; k += 2)
    if (PaarHatText(buchung, k)) ++zeilen;
  return zeilen + (buchung.Zeile(14).isEmpty() ? 0 : 1);
}

QString ZEBBetragText(float betrag) {
  // The formatted amount is padded on the left to 13 characters so amounts line up. A longer text
  // is kept whole, because rightJustified does not truncate by default.
  return QStringLiteral("Gesamtbetrag: ") + EuroText(static_cast<double>(betrag)).rightJustified(13, QLatin1Char(' '));
}

TSepaListe ErstelleZEBListe(const TZEB& zeb, const TSeitenrahmen& rahmen) {
  TSepaListe liste;
  liste.Auftragstitel = QStringLiteral("ZEB Ausdruck");
  liste.Kopien = 1;
  TWartefenster warten(QStringLiteral("Drucke Datensätze"));
  TListenSetzer setzer(rahmen, liste, Seitenkopf(zeb), Spaltenkoepfe);
  const int anzahl = zeb.AnzahlBuchungen();
  for (int i = 1; i <= anzahl; ++i) {
    SetzeBuchung(setzer, i, zeb.LiesSatz(i));
    // Progress is the fraction i / anzahl. Inside the loop anzahl is at least 1, so there is no
    // division by zero.
    WartenFortschritt(double(i) / anzahl);
    if (WartenAbgebrochen()) {
      liste.Abgebrochen = true;
      break;
    }
  }
  // Without any booking no page has been started yet. Platz(0) is asked before the closing line,
  // as Platz precedes writing in the booking path.
  if (liste.Seiten.empty()) setzer.Platz(0);
  setzer.Schlusszeile();
  return liste;
}
