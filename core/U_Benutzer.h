#pragma once
// Users and references to users.

#include "core/U_Rohdatensatz.h"

class TBenutzer : public TRohdatensatz {
 public:
  QString Klassenname() const override { return QStringLiteral("TBenutzer"); }
};

class TBenutzerListe : public TTypListe<TBenutzer> {
 public:
  QString Klassenname() const override { return QStringLiteral("TBenutzerListe"); }
};

// Base of the references: the time of the referenced event.
class TVerweis : public TDateiEA {
 public:
  double Zeit = 0;
  void FeldLesen(quint16 id, TOLAStream& stream, qint64 laenge, bool& ok, bool& unbekannt) override;
  void KopiereVon(const TDateiEA& quelle) override;
  QString Klassenname() const override { return QStringLiteral("TVerweis"); }

 protected:
  void FelderSchreiben(TOLAStream& stream, quint8 flags, bool& ok) override;
};

// Reference to a user by login name and id.
class TVerweisBen : public TVerweis {
 public:
  QString Name;
  quint16 ID = 0;
  void FeldLesen(quint16 id, TOLAStream& stream, qint64 laenge, bool& ok, bool& unbekannt) override;
  void KopiereVon(const TDateiEA& quelle) override;
  QString Klassenname() const override { return QStringLiteral("TVerweisBen"); }

 protected:
  void FelderSchreiben(TOLAStream& stream, quint8 flags, bool& ok) override;
};
