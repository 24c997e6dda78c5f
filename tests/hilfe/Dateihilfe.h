#pragma once
// Writing and reading whole files in tests.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

// Writes 'inhalt' to 'pfad', creating missing folders; false when not
// every byte is written.
inline bool Schreibe(const QString& pfad, const QByteArray& inhalt) {
  QDir().mkpath(QFileInfo(pfad).absolutePath());
  QFile f(pfad);
  return f.open(QIODevice::WriteOnly) && f.write(inhalt) == inhalt.size();
}

// The whole content of 'pfad'; empty when it cannot be read.
inline QByteArray Lies(const QString& pfad) {
  QFile f(pfad);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
