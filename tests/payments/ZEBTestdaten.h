#pragma once
// Domestic batch files (.lsv/.gsv) for tests, written byte by byte from the
// record layout: 444-byte records, short strings with a length byte, the
// amount as a little-endian single. Independent of the program's own
// encoder, so a layout fault there shows.

#include "tests/hilfe/Dateihilfe.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstring>
#include <vector>

namespace ZEBTest {

inline QByteArray LeererSatz() { return QByteArray(444, '\0'); }

// A short string at the offset (Latin-1 test texts; length byte first).
inline void Kurz(QByteArray& satz, int pos, const QByteArray& text) {
  satz[pos] = static_cast<char>(text.size());
  std::memcpy(satz.data() + pos + 1, text.constData(), static_cast<size_t>(text.size()));
}

inline void Single(QByteArray& satz, int pos, float wert) {
  quint32 bits;
  std::memcpy(&bits, &wert, 4);
  for (int i = 0; i < 4; ++i) satz[pos + i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
}

struct TBuchung {
  QByteArray Name;
  QByteArray BLZ = "00000000";
  QByteArray Konto = "0000000000";
  float Betrag = 0;
  std::vector<QByteArray> Zweck;  // lines from 1
};

inline QByteArray Buchungssatz(const TBuchung& b) {
  QByteArray satz = LeererSatz();
  Kurz(satz, 0, b.Name);
  Kurz(satz, 28, b.BLZ);
  Kurz(satz, 37, b.Konto);
  Single(satz, 48, b.Betrag);
  for (size_t k = 0; k < b.Zweck.size(); ++k) Kurz(satz, 52 + 28 * static_cast<int>(k), b.Zweck[k]);
  return satz;
}

inline QByteArray Stammsatz(const QByteArray& kennung = "05 000 LASTSCHRIFTEN") {
  QByteArray satz = LeererSatz();
  Kurz(satz, 0, kennung);
  Kurz(satz, 28, "37040044");
  Kurz(satz, 37, "0532013000");
  Kurz(satz, 52, "0000004711");
  Kurz(satz, 80, "TSV Beispiel e.V.");
  Kurz(satz, 108, "Beispielbank");
  Kurz(satz, 388, "Beitraege 2014, erstes Halb");
  Kurz(satz, 416, "jahr");
  return satz;
}

inline QByteArray Datei(const QByteArray& stamm, const std::vector<TBuchung>& buchungen) {
  QByteArray daten = stamm;
  for (const TBuchung& b : buchungen) daten += Buchungssatz(b);
  return daten;
}

}  // namespace ZEBTest
