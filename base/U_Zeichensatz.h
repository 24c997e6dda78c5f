#pragma once
// Windows-1252: the character set of every text the database and its
// companion files store. All domain texts are QStrings restricted to this
// repertoire; this unit is the one place that converts and case-maps them.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace Cp1252 {

// Bytes -> text. Every byte maps to one character; the five bytes the code
// page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the control
// characters of the same value, so any byte string survives a round trip.
QString Dekodiere(const QByteArray& bytes);
QString Dekodiere(const char* daten, qsizetype laenge);

// Text -> bytes. Characters outside the repertoire become '?'; with
// 'vollstaendig' the caller learns whether that happened. Texts bound for a
// file are checked before (FremdeZeichen), so '?' never reaches one unseen.
QByteArray Kodiere(const QString& text, bool* vollstaendig = nullptr);
// The same into text.size() bytes at ziel; false when a character became '?'.
bool KodiereIn(QStringView text, char* ziel);

// One character; -1 when it lies outside the repertoire.
int ZeichenNachByte(QChar c);
QChar ByteNachZeichen(unsigned char b);

// True when every character of the text has a Windows-1252 byte.
bool PasstInRepertoire(const QString& text);

// The characters of the text outside the repertoire, each once, in the order
// they first appear (a character beyond U+FFFF as its surrogate pair).
QStringList FremdeZeichen(QStringView text);
// The nearest letters inside the repertoire for one character outside it:
// the letter without its mark (c for č, s for ş), the one with a mark the
// repertoire has where that is closer (ö for ő, ü for ű), the letters of a
// ligature, a plain dash for other dashes. Empty when there is none.
QString NaechsteZeichen(QStringView zeichen);
struct TErsatz {
  QString Text;            // every foreign character replaced where possible
  QStringList OhneErsatz;  // the foreign characters without a near letter (left in Text)
};
TErsatz MitErsatz(const QString& text);
// The characters for a message: „ı“ (U+0131), „Ş“ (U+015E)
QString ZeichenAufzaehlung(const QStringList& zeichen);

// Case mapping by the code page's own letter pairs (a-z, à-þ, š, œ, ž, ÿ).
// "ß" and "µ" have no partner and stay as they are.
QString Gross(const QString& text);
QString Klein(const QString& text);
QChar Gross(QChar c);
QChar Klein(QChar c);

}  // namespace Cp1252
