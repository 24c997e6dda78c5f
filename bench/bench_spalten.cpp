// The standard address table over a sample club of 65,000 members: picking
// the rows, building every cell text of the address columns, and sorting
// the rows by a column (surname, then by age). Prints the time of each
// step; exit code 1 when a step takes a second or more.
//
//   bench_spalten [ANZAHL]

#include "bench/Messung.h"
#include "tools/U_Beispielverein.h"
#include "core/U_Notiz.h"
#include "core/U_OLA.h"
#include "core/U_Sortierung.h"
#include "lists/U_Spalten.h"

#include <QCoreApplication>
#include <QStringList>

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
  const double aufbau = Sekunden([&] { ErzeugeBeispielverein(db, anzahl, 4711); });
  std::printf("Beispielverein mit %d Mitgliedern: %.3f s\n", db.AnzahlMitglieder(), aufbau);
  // Rows in a shuffled order, so sorting has work to do.
  std::mt19937 zufall(17);
  Messung::MischeMitglieder(db, zufall);

  // "Persönliche Daten / Adressenliste".
  TTabVorlage vorlage;
  vorlage.Spalten = {1, 3, 25, 41, 44, 28, 29, 47, 48, 50, 61};
  vorlage.Bezugsdatum = Beispielverein::Bezugstag();

  std::vector<TMitglied*> zeilen;
  const double auswahl = Sekunden([&] { zeilen = LoeseZeilenAuf(db, BaueZeilen(db, vorlage)); });

  std::vector<QStringList> zellen;
  qint64 zeichen = 0;
  const double texte = Sekunden([&] {
    const TZellenUmfeld umfeld = ZellenUmfeld(&db, 0, vorlage.Bezugsdatum);
    zellen.reserve(zeilen.size());
    for (size_t i = 0; i < zeilen.size(); ++i) {
      QStringList zeile;
      zeile.reserve(vorlage.Spalten.size());
      for (const qint32 spalte : vorlage.Spalten) zeile << Zellentext(*zeilen[i], spalte, int(i) + 1, umfeld);
      zellen.push_back(std::move(zeile));
    }
  });
  for (const QStringList& zeile : zellen)
    for (const QString& zelle : zeile) zeichen += zelle.size();

  std::vector<TMitglied*> nachName = zeilen;
  const double sortName = Sekunden([&] { SortiereMitglieder(nachName, {21, 22, 3}, vorlage.Bezugsdatum); });
  std::vector<TMitglied*> nachAlter = zeilen;
  const double sortAlter = Sekunden([&] { SortiereMitglieder(nachAlter, {29, -28, 21, 22}, vorlage.Bezugsdatum); });

  std::printf("Zeilen auswählen (%zu Zeilen):        %.3f s\n", zeilen.size(), auswahl);
  std::printf("Zellentexte (%zu Zellen, %lld Zeichen): %.3f s\n", zeilen.size() * size_t(vorlage.Spalten.size()),
              static_cast<long long>(zeichen), texte);
  std::printf("Sortieren nach 21, 22, 3:              %.3f s\n", sortName);
  std::printf("Sortieren nach 29, -28, 21, 22:        %.3f s\n", sortAlter);

  const bool schnell = auswahl < 1.0 && texte < 1.0 && sortName < 1.0 && sortAlter < 1.0;
  std::printf(schnell ? "Jeder Schritt unter einer Sekunde.\n" : "Ein Schritt dauerte eine Sekunde oder länger.\n");
  return schnell ? 0 : 1;
}
