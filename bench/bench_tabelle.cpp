// The standard address table ("Persönliche Daten / Adressenliste") over a
// sample club of 65,000 members: building the table with every cell,
// sorting it by a column, filling it again, and exporting it as
// semicolon-separated text and as RTF. Prints the time of each step; exit
// code 1 when a step takes a second or more.
//
//   bench_tabelle [ANZAHL]

#include "bench/Messung.h"
#include "tools/U_Beispielverein.h"
#include "core/U_OLA.h"
#include "lists/U_Standardtabellen.h"
#include "lists/U_Tabelle.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>

using Messung::Sekunden;

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int anzahl = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 65000;

  TOLA db;
  db.Erzeuge(false, true);
  ErzeugeBeispielverein(db, anzahl, 4711);
  // Members in a shuffled order, so sorting has work to do.
  std::mt19937 zufall(17);
  Messung::MischeMitglieder(db, zufall);

  std::unique_ptr<TTabelle> tabelle;
  const double aufbau =
      Sekunden([&] { tabelle = ErzeugeStandardtabelle(db, stPersoenlich, Beispielverein::Bezugstag(), false); });
  if (!tabelle) return 1;
  const long zellen = long(tabelle->Zeilenanzahl()) * tabelle->Spaltenanzahl();

  tabelle->Vorlage.Sortierung = {21, 22, 3};
  const double sortieren = Sekunden([&] { tabelle->Sortiere(); });
  const double fuellen = Sekunden([&] { tabelle->Fuelle(); });

  QTemporaryDir ordner;
  auto exportiere = [&](TExportFormat format, const QString& name) {
    return Sekunden([&] {
      const QString fehler =
          SpeichereTabelle(ordner.filePath(name), tabelle->ErzeugeText(tabelle->GanzeTabelle(), format));
      if (!fehler.isEmpty()) std::fprintf(stderr, "%s\n", qPrintable(fehler));
    });
  };
  const double csv = exportiere(TExportFormat::Semikolon, "tabelle.csv");
  const double rtf = exportiere(TExportFormat::Rtf, "tabelle.rtf");

  std::printf("Tabelle aufbauen (%d Zeilen, %ld Zellen): %.3f s\n", tabelle->Zeilenanzahl(), zellen, aufbau);
  std::printf("Sortieren nach Name:                       %.3f s\n", sortieren);
  std::printf("Zellen neu füllen:                         %.3f s\n", fuellen);
  std::printf("Export mit Semikolon:                      %.3f s\n", csv);
  std::printf("Export als RTF:                            %.3f s\n", rtf);

  const bool schnell = aufbau < 1.0 && sortieren < 1.0 && fuellen < 1.0 && csv < 1.0 && rtf < 1.0;
  std::printf(schnell ? "Jeder Schritt unter einer Sekunde.\n" : "Ein Schritt dauerte eine Sekunde oder länger.\n");
  return schnell ? 0 : 1;
}
