// A whole payment run over a sample club: PruefeZahlungen as the payment
// check, the invoice run and the direct-debit selection use it. Target: well
// under one second on one core (release build). For comparison, the payer
// groups built one by one through TMitglied::Mitfinanzierte (a walk over the
// whole list per payer), measured on a part of the payers and extrapolated.
//
//   bench_zahlungslauf [MITGLIEDER]   (default 65000)
// Exit code 1 when the run takes a second or longer.

#include "bench/Messung.h"
#include "tools/U_Beispielverein.h"
#include "core/U_OLA.h"
#include "core/U_Zahlungen.h"
#include "base/U_Datum.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using Messung::Bestzeit;
using Messung::Sekunden;

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  const int anzahl = argc > 1 ? std::max(1, std::atoi(argv[1])) : 65000;

  TOLA db;
  db.Erzeuge(false, true);
  QElapsedTimer uhr;
  uhr.start();
  ErzeugeBeispielverein(db, anzahl, 1);
  std::printf("Beispielverein mit %zu Mitgliedern: %.3f s\n", db.Mitglieder.size(), Sekunden(uhr));
  const qint32 datum = Beispielverein::Bezugstag();

  TZahlungsParameter p;
  p.Zahlarten = ZahlartBit(zaRechnung) | ZahlartBit(zaLastschrift);
  p.OkListeFuehren = true;
  const double teil = Bestzeit([&] { PruefeZahlungen(db, datum, false, p); });
  const double ganz = Bestzeit([&] { PruefeZahlungen(db, datum, true, p); });
  std::printf("PruefeZahlungen mit Teilberechnung:  %.3f s  (Summe %s €, %zu ohne Befund, %zu mit Befund)\n", teil,
              qPrintable(BetragText(p.Summe)), p.OkListe.size(), p.FehlerListe.size());
  std::printf("PruefeZahlungen ganzes Jahr:         %.3f s\n", ganz);
  const double pruefung = Bestzeit([&] { UeberpruefeZahlungen(db, datum, false, false); });
  std::printf("UeberpruefeZahlungen:                %.3f s\n", pruefung);
  const double rechnungen = Bestzeit([&] { ErstelleRechnungen(db, datum, false, false, false, false); });
  std::printf("ErstelleRechnungen:                  %.3f s\n", rechnungen);

  // Groups one by one: a walk over the list per payer.
  std::vector<TMitglied*> zahler;
  for (const auto& m : db.Mitglieder)
    if (m->Zahlart != zaMitfinanziert) zahler.push_back(m.get());
  const size_t stichprobe = std::min<size_t>(zahler.size(), 2000);
  uhr.restart();
  for (size_t i = 0; i < stichprobe; ++i) zahler[i]->Mitfinanzierte(false);
  const double einzeln = Sekunden(uhr) / double(std::max<size_t>(stichprobe, 1)) * double(zahler.size());
  uhr.restart();
  const TZahlerIndex index(db);
  for (size_t i = 0; i < db.Mitglieder.size(); ++i)
    if (db.Mitglieder[i]->Zahlart != zaMitfinanziert) index.BildeGruppe(*db.Mitglieder[i], i, false);
  const double mitIndex = Sekunden(uhr);
  std::printf("Gruppen aller %zu Zahler: einzeln ~%.2f s (hochgerechnet), mit Index %.3f s\n", zahler.size(),
              einzeln, mitIndex);

  const double langsamster = std::max({teil, ganz, pruefung, rechnungen});
  if (langsamster >= 1.0) {
    std::printf("Ziel verfehlt: ein Zahlungslauf dauert %.3f s (Ziel: unter 1 s).\n", langsamster);
    return 1;
  }
  return 0;
}
