#include "core/U_Benutzer.h"

void TVerweis::FeldLesen(quint16 id, TOLAStream& stream, qint64 laenge, bool& ok, bool& unbekannt) {
  if (id == 10) LeseWert(stream, Zeit, laenge);
  else unbekannt = true;
}

void TVerweis::FelderSchreiben(TOLAStream& stream, quint8 flags, bool& ok) { SchreibeDouble(stream, 10, Zeit); }

void TVerweis::KopiereVon(const TDateiEA& quelle) {
  TDateiEA::KopiereVon(quelle);
  Zeit = static_cast<const TVerweis&>(quelle).Zeit;
}

void TVerweisBen::FeldLesen(quint16 id, TOLAStream& stream, qint64 laenge, bool& ok, bool& unbekannt) {
  switch (id) {
    case 400: LeseString(stream, Name, laenge); break;
    case 410: LeseWert(stream, ID, laenge); break;
    default: TVerweis::FeldLesen(id, stream, laenge, ok, unbekannt);
  }
}

void TVerweisBen::FelderSchreiben(TOLAStream& stream, quint8 flags, bool& ok) {
  TVerweis::FelderSchreiben(stream, flags, ok);
  SchreibeString(stream, 400, Name);
  SchreibeWord(stream, 410, ID);
}

void TVerweisBen::KopiereVon(const TDateiEA& quelle) {
  TVerweis::KopiereVon(quelle);
  const auto& q = static_cast<const TVerweisBen&>(quelle);
  Name = q.Name;
  ID = q.ID;
}
