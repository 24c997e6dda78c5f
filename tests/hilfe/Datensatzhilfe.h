#pragma once
// Small helpers for record tests: write a record to bytes, read it back,
// and build a bare field header.

#include "core/U_DateiEA.h"

#include <QtEndian>
#include <gtest/gtest.h>

inline QByteArray Schreibe(TDateiEA& satz, quint8 flags = FremdfelderSchreiben) {
  TOLAStream stream;
  bool ok = true;
  satz.StreamSchreiben(stream, flags, ok);
  EXPECT_TRUE(ok);
  return stream.Daten();
}

inline bool Lies(TDateiEA& satz, const QByteArray& bytes) {
  TOLAStream stream(bytes);
  bool ok = true;
  satz.StreamLesen(stream, bytes.size(), ok);
  return ok;
}

inline QByteArray Kopf(quint16 id, quint8 art) {
  QByteArray b(2, '\0');
  qToLittleEndian<quint16>(static_cast<quint16>(id << 4 | art), b.data());
  return b;
}
