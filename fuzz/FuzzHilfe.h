#pragma once
// Shared pieces of the fuzz targets: the input as bytes, a temporary file
// for readers that only take a file name, inputs made of several files, a
// silent interaction that says "Ja", and the seed mode.
//
// Seeds: every target defines FuzzSaaten(); started with --seeds=DIR it
// writes them into DIR and ends (libFuzzer ignores flags starting with "--").

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

QByteArray FuzzBytes(const uint8_t* daten, size_t groesse);

// The process's own temporary folder (removed at exit).
QString FuzzOrdner();
// Writes the bytes under this name into the temporary folder; the full path.
QString FuzzDatei(const QString& name, const QByteArray& inhalt);

// An input that stands for several files: the parts are joined by the
// separator. Teile gives exactly 'anzahl' parts (missing ones empty, the
// last one takes the rest).
inline constexpr char kFuzzTrenner[] = "\n=OLA-TEIL=\n";
QList<QByteArray> FuzzTeile(const QByteArray& eingabe, int anzahl);
QByteArray FuzzVerbinde(const QList<QByteArray>& teile);

// Installs the interaction that shows nothing and answers every question
// with "Ja" (or its first button), so readers run as far as they can.
void FuzzStill();

struct TFuzzSaat {
  QString Name;
  QByteArray Inhalt;
};
// Defined by each target: small valid inputs to start from.
std::vector<TFuzzSaat> FuzzSaaten();
