#include "base/U_Datei.h"

#include <QSaveFile>

bool SchreibeAlles(QIODevice& datei, const QByteArray& daten) { return datei.write(daten) == daten.size(); }

bool SchreibeDateiAtomar(const QString& ziel, const std::function<bool(QIODevice& datei)>& schreiber) {
  QSaveFile datei(ziel);
  // Unbuffered: commit() does not report a failing final flush, so every
  // write has to reach the file (or fail) at once.
  if (!datei.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
  if (!schreiber(datei)) {
    datei.cancelWriting();
    return false;
  }
  return datei.commit();
}

bool SchreibeDateiAtomar(const QString& ziel, const QByteArray& inhalt) {
  return SchreibeDateiAtomar(ziel, [&inhalt](QIODevice& datei) { return SchreibeAlles(datei, inhalt); });
}
