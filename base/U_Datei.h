#pragma once
// The one way a file is written: atomically. The content goes into a
// temporary file beside the target, which replaces the target only when every
// byte was written and flushed to disk; on any failure the old file stays as
// it was and the temporary file is removed.

#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;

// Why a write failed, for the messages that tell it.
struct TSchreibfehler {
  bool Geoeffnet = false;  // the temporary file could be made
  QString Text;            // the system's reason
};

// schreiber writes into the (unbuffered) device; false abandons the write.
// True when the target now holds exactly what was written; otherwise fehler
// (when given) tells why.
bool SchreibeDateiAtomar(const QString& ziel, const std::function<bool(QIODevice& datei)>& schreiber,
                         TSchreibfehler* fehler = nullptr);
bool SchreibeDateiAtomar(const QString& ziel, const QByteArray& inhalt);

// Writes every byte of daten or fails.
bool SchreibeAlles(QIODevice& datei, const QByteArray& daten);
