#pragma once
// A keyring in memory for tests; it can be switched off to play a system
// without a usable keyring.

#include "base/U_Schluesselbund.h"

#include <QMap>
#include <QString>

class TSpeicherSchluesselbund : public ISchluesselbund {
 public:
  TSpeicherSchluesselbund() { SetzeSchluesselbund(this); }
  ~TSpeicherSchluesselbund() override { SetzeSchluesselbund(nullptr); }

  bool Lesen(const QString& eintrag, QString& wert) override {
    if (!Verfuegbar || !Eintraege.contains(eintrag)) return false;
    wert = Eintraege.value(eintrag);
    return true;
  }
  bool Schreiben(const QString& eintrag, const QString& wert) override {
    if (!Verfuegbar || SchreibenScheitert) return false;
    Eintraege.insert(eintrag, wert);
    return true;
  }
  bool Loeschen(const QString& eintrag) override {
    if (!Verfuegbar) return false;
    Eintraege.remove(eintrag);
    return true;
  }

  bool Erreichbar() override { return Verfuegbar; }

  bool Verfuegbar = true;
  // Reachable, but refuses to store (a locked or full keyring).
  bool SchreibenScheitert = false;
  QMap<QString, QString> Eintraege;
};
