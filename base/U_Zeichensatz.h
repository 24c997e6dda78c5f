#pragma once
// Windows-1252: the character set of every text the database and its
// companion files store. All domain texts are QStrings restricted to this
// repertoire; this unit is the one place that converts and case-maps them.

#include <QByteArray>
#include <QString>

namespace Cp1252 {

// Bytes -> text. Every byte maps to one character; the five bytes the code
// page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the control
// characters of the same value, so any byte string survives a round trip.
QString Dekodiere(const QByteArray& bytes);
QString Dekodiere(const char* daten, qsizetype laenge);

// Text -> bytes. Characters outside the repertoire become '?'.
QByteArray Kodiere(const QString& text);
// The same into text.size() bytes at ziel.
void KodiereIn(QStringView text, char* ziel);

// One character; -1 when it lies outside the repertoire.
int ZeichenNachByte(QChar c);
QChar ByteNachZeichen(unsigned char b);

// True when every character of the text has a Windows-1252 byte.
bool PasstInRepertoire(const QString& text);

// Case mapping by the code page's own letter pairs (a-z, à-þ, š, œ, ž, ÿ).
// "ß" and "µ" have no partner and stay as they are.
QString Gross(const QString& text);
QString Klein(const QString& text);
QChar Gross(QChar c);
QChar Klein(QChar c);

}  // namespace Cp1252
