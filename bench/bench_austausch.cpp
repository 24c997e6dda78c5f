// Text import and member export of 65,000 members: a generated member file
// is imported into an empty database and exported again; the result must be
// the same file byte for byte.
//
//   bench_austausch [MITGLIEDER]   (default 65000)

#include "bench/Messung.h"
#include "core/U_OLA.h"
#include "exchange/U_Textexport.h"
#include "exchange/U_Textimport.h"

#include "../tests/exchange/Austauschhilfe.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

using Messung::Sekunden;

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  const int anzahl = argc > 1 ? std::atoi(argv[1]) : 65000;
  if (anzahl < 1 || anzahl > 65535) {
    std::fprintf(stderr, "MITGLIEDER muss 1 bis 65535 sein.\n");
    return 2;
  }
  QTemporaryDir ordner;
  const QString eingabe = ordner.filePath(QStringLiteral("eingabe.txt"));
  const QString ausgabe = ordner.filePath(QStringLiteral("ausgabe.txt"));
  const QByteArray original = Austausch::ErzeugeMitgliederdatei(anzahl);
  {
    QFile f(eingabe);
    if (!f.open(QIODevice::WriteOnly) || f.write(original) != original.size()) return 1;
  }

  TOLA db;
  db.Erzeuge(false, true);
  QElapsedTimer uhr;
  uhr.start();
  TTextimport imp;
  if (!imp.LadeDatei(eingabe)) return 1;
  const double laden = Sekunden(uhr);
  for (int k = 1; k <= imp.Spalten; ++k) imp.SetzeZuordnung(k, Austausch::ExportCodes()[k - 1]);
  uhr.restart();
  if (!imp.Importiere(db, TImportziel::Mitgliederliste, true)) return 1;
  const double importieren = Sekunden(uhr);
  uhr.restart();
  if (!ExportiereMitglieder(db, ausgabe)) return 1;
  const double exportieren = Sekunden(uhr);

  QFile f(ausgabe);
  const bool gleich = f.open(QIODevice::ReadOnly) && f.readAll() == original;
  std::printf("Mitglieder: %d (%lld Bytes)\n", db.AnzahlMitglieder(), static_cast<long long>(original.size()));
  std::printf("Datei laden und Tabelle:  %.3f s\n", laden);
  std::printf("Importieren (3 Durchläufe): %.3f s\n", importieren);
  std::printf("Exportieren:              %.3f s\n", exportieren);
  std::printf("Export gleich Eingabe:    %s\n", gleich ? "ja" : "NEIN");
  return gleich && db.AnzahlMitglieder() == anzahl ? 0 : 1;
}
