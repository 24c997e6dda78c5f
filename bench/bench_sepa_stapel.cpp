// A SEPA batch of 65,000 bookings and its pain.008.001.08 file from a sample
// club. Target: under one second for both together (release build).
//
//   bench_sepa_stapel [MITGLIEDER]   (default 65000)

#include "bench/Messung.h"
#include "tools/U_Beispielverein.h"
#include "core/U_Mitglied.h"
#include "core/U_OLA.h"
#include "core/U_Zahlungen.h"
#include "payments/U_SEPA.h"
#include "base/U_Datum.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>

namespace {

constexpr int Buchungen = 65000;

// Processor time of this process: on a busy machine the wall clock says
// more about the others than about us.
double Rechenzeit() { return double(std::clock()) / CLOCKS_PER_SEC; }

}  // namespace

using Messung::Sekunden;

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  const int mitglieder = argc > 1 ? std::atoi(argv[1]) : 65000;
  QTemporaryDir ordner;

  TOLA db;
  db.Erzeuge(false, true);
  db.Dateiname = ordner.filePath("verein.ola");
  QElapsedTimer uhr;
  uhr.start();
  ErzeugeBeispielverein(db, mitglieder, 1);
  std::printf("Beispielverein mit %d Mitgliedern: %.3f s\n", mitglieder, Sekunden(uhr));

  // The contribution run over the whole club (for comparison).
  uhr.restart();
  TBuchungslistenErgebnis ergebnis;
  auto lauf = ErstelleEinzug(db, Beitragseinzug(ordner.filePath("lauf.rok"), "Lauf", "Beitrag %Jahre%", "HAUPT"),
                             ergebnis);
  std::printf("Beitragseinzug: %d Buchungen in %.3f s\n", ergebnis.Buchungen, Sekunden(uhr));
  if (!lauf) return 1;

  // 65,000 bookings: the run's bookings, repeated until the batch is full.
  std::vector<TSepaBuchung> vorlage;
  for (int i = 1; i <= lauf->AnzahlBuchungen(); ++i) vorlage.push_back(lauf->LiesBuchung(i));
  lauf.reset();

  uhr.restart();
  const double rechenStart = Rechenzeit();
  auto sepa = TSepa::Anlegen(ordner.filePath("stapel.rok"));
  TSepaStammsatz stamm = sepa->LiesStammsatz();
  stamm.Kontoschluessel = QStringLiteral("HAUPT");
  stamm.Sequenz = 2;
  stamm.Abbuchungsdatum = Heute() + 10;
  sepa->SchreibeStammsatz(stamm);
  std::vector<TSepaBuchung> buchungen;
  buchungen.reserve(Buchungen);
  for (int i = 0; i < Buchungen; ++i) buchungen.push_back(vorlage[static_cast<size_t>(i) % vorlage.size()]);
  if (!sepa->HaengeAn(buchungen)) return 1;
  sepa->Sortiere(1);
  const double stapelZeit = Sekunden(uhr);

  uhr.restart();
  QStringList befunde;
  const QString xml = ordner.filePath("stapel.xml");
  const bool geschrieben = sepa->ErzeugeXML(db, xml, 38, 0, true, &befunde);
  const double xmlZeit = Sekunden(uhr);

  std::printf("Stapel mit %d Buchungen (angelegt, sortiert): %.3f s\n", sepa->AnzahlBuchungen(), stapelZeit);
  std::printf("pain.008.001.08 (%lld Bytes, %lld Befunde): %.3f s%s\n",
              static_cast<long long>(QFileInfo(xml).size()), static_cast<long long>(befunde.size()), xmlZeit,
              geschrieben ? "" : " NICHT GESCHRIEBEN");
  std::printf("Zusammen: %.3f s (Ziel: unter 1 s), davon Rechenzeit %.3f s\n", stapelZeit + xmlZeit,
              Rechenzeit() - rechenStart);
  return geschrieben && stapelZeit + xmlZeit < 1.0 ? 0 : 1;
}
