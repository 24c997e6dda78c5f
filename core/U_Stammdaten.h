#pragma once
// Club master data.

#include "core/U_Rohdatensatz.h"

class TStammdaten : public TRohdatensatz {
 public:
  QString Klassenname() const override { return QStringLiteral("TStammdaten"); }
};
