#pragma once
// The member record.

#include "core/U_Rohdatensatz.h"

class TMitglied : public TRohdatensatz {
 public:
  QString Klassenname() const override { return QStringLiteral("TMitglied"); }
};
