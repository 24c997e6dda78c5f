#include "base/U_Datei.h"

#include <QSaveFile>

bool SchreibeAlles(QIODevice& datei, const QByteArray& daten) { return datei.write(daten) == daten.size(); }

bool SchreibeDateiAtomar(const QString& ziel, const std::function<bool(QIODevice& datei)>& schreiber,
                         TSchreibfehler* fehler) {
  QSaveFile datei(ziel);
  const auto gescheitert = [&datei, fehler](bool geoeffnet) {
    if (fehler) *fehler = {geoeffnet, datei.errorString()};
    return false;
  };
  // Unbuffered: commit() does not report a failing final flush, so every
  // write has to reach the file (or fail) at once.
  if (!datei.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return gescheitert(false);
  if (!schreiber(datei)) {
    // The reason is taken before cancelling, which sets a reason of its own.
    gescheitert(true);
    datei.cancelWriting();
    return false;
  }
  if (!datei.commit()) return gescheitert(true);
  return true;
}

bool SchreibeDateiAtomar(const QString& ziel, const QByteArray& inhalt) {
  return SchreibeDateiAtomar(ziel, [&inhalt](QIODevice& datei) { return SchreibeAlles(datei, inhalt); });
}
