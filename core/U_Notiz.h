#pragma once
// Notes of the database.

#include "core/U_Rohdatensatz.h"

class TNotiz : public TRohdatensatz {
 public:
  QString Klassenname() const override { return QStringLiteral("TNotiz"); }
};

class TNotizListe : public TTypListe<TNotiz> {
 public:
  QString Klassenname() const override { return QStringLiteral("TNotizListe"); }
};
