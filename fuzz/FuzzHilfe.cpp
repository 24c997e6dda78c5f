#include "fuzz/FuzzHilfe.h"

#include "base/U_Datei.h"
#include "base/U_Interaktion.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>

QByteArray FuzzBytes(const uint8_t* daten, size_t groesse) {
  return QByteArray(reinterpret_cast<const char*>(daten), static_cast<qsizetype>(groesse));
}

QString FuzzOrdner() {
  static QTemporaryDir ordner(QDir::tempPath() + QStringLiteral("/ola-fuzz-XXXXXX"));
  return ordner.path();
}

QString FuzzDatei(const QString& name, const QByteArray& inhalt) {
  const QString pfad = FuzzOrdner() + u'/' + name;
  QFile datei(pfad);
  if (!datei.open(QIODevice::WriteOnly | QIODevice::Truncate) || datei.write(inhalt) != inhalt.size()) {
    std::fprintf(stderr, "Temporaere Datei %s nicht schreibbar\n", qPrintable(pfad));
    std::abort();
  }
  return pfad;
}

QList<QByteArray> FuzzTeile(const QByteArray& eingabe, int anzahl) {
  QList<QByteArray> teile;
  const QByteArray trenner(kFuzzTrenner);
  qsizetype von = 0;
  while (teile.size() < anzahl - 1) {
    const qsizetype bis = eingabe.indexOf(trenner, von);
    if (bis < 0) break;
    teile.append(eingabe.mid(von, bis - von));
    von = bis + trenner.size();
  }
  teile.append(eingabe.mid(von));
  while (teile.size() < anzahl) teile.append(QByteArray());
  return teile;
}

QByteArray FuzzVerbinde(const QList<QByteArray>& teile) { return teile.join(QByteArray(kFuzzTrenner)); }

namespace {

class TImmerJa : public TStilleInteraktion {
 public:
  int Meldung(const QString&, int, int knoepfe, int) override {
    const auto knoepfeDerMeldung = KnoepfeDerMeldung(knoepfe);
    for (int k : knoepfeDerMeldung)
      if (k == erJa) return erJa;
    return knoepfeDerMeldung.empty() ? erOK : knoepfeDerMeldung.front();
  }
};

bool SchreibeSaaten(const QString& ordner) {
  if (!QDir().mkpath(ordner)) return false;
  for (const TFuzzSaat& saat : FuzzSaaten()) {
    if (!SchreibeDateiAtomar(ordner + u'/' + saat.Name, saat.Inhalt)) return false;
  }
  return true;
}

}  // namespace

void FuzzStill() {
  static TImmerJa interaktion;
  SetzeInteraktion(&interaktion);
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  FuzzStill();
  static const char kSaaten[] = "--seeds=";
  for (int i = 1; i < *argc; ++i) {
    const char* arg = (*argv)[i];
    if (std::strncmp(arg, kSaaten, sizeof kSaaten - 1) != 0) continue;
    const QString ordner = QString::fromLocal8Bit(arg + sizeof kSaaten - 1);
    if (!SchreibeSaaten(ordner)) {
      std::fprintf(stderr, "Saaten nach %s nicht schreibbar\n", qPrintable(ordner));
      std::exit(1);
    }
    std::exit(0);
  }
  return 0;
}
