#pragma once
// Auto-login data live only in a keyring: one in memory for the measurement.

#include "base/U_Schluesselbund.h"

#include <QMap>
#include <QString>

class TBenchSchluesselbund : public ISchluesselbund {
 public:
  bool Lesen(const QString& eintrag, QString& wert) override {
    if (!FWerte.contains(eintrag)) return false;
    wert = FWerte.value(eintrag);
    return true;
  }
  bool Schreiben(const QString& eintrag, const QString& wert) override {
    FWerte.insert(eintrag, wert);
    return true;
  }
  bool Loeschen(const QString& eintrag) override {
    FWerte.remove(eintrag);
    return true;
  }

 private:
  QMap<QString, QString> FWerte;
};
