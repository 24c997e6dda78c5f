// The table window on a whole club, as the menu opens it: the address table
// built, measured for its column widths, shown and its first rows painted.
// Prints the best processor time of three openings in seconds; the club is
// made before the clock starts.
//   bench_tabellenfenster [MITGLIEDER]   (default 65000; offscreen platform)

#include "core/U_AktDatenbank.h"
#include "core/U_OLA.h"
#include "base/U_Datum.h"
#include "base/U_Einstellungen.h"
#include "lists/F_Tabelle.h"
#include "lists/U_Standardtabellen.h"
#include "tools/U_Beispielverein.h"

#include <QApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

namespace {

double Rechenzeit() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int mitglieder = argc > 1 ? std::max(1, std::atoi(argv[1])) : 65000;
  QTemporaryDir ordner;
  SetzeEinstellungsdatei(ordner.filePath(QStringLiteral("ola.ini")));
  TDatenbankbesitz besitz;
  TOLA& db = *besitz.Uebernehmen(std::make_unique<TOLA>());
  db.Erzeuge(false, true);
  ErzeugeBeispielverein(db, mitglieder, 4711);
  db.SetzeAktBenutzer(db.Administrator());
  const qint32 datum = Beispielverein::Bezugstag();

  double beste = 1e9;
  for (int i = 0; i < 3; ++i) {
    const double start = Rechenzeit();
    TfrmTab* fenster = ZeigeStandardtabelle(nullptr, db, stPersoenlich, datum, false);
    if (!fenster) return 1;
    QApplication::processEvents();
    fenster->grab();  // the visible rows painted
    beste = std::min(beste, Rechenzeit() - start);
    delete fenster;
  }
  std::printf("%.3f\n", beste);
  return 0;
}
