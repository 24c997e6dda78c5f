#pragma once
// Checksums and digests: the standard CRC-32 (IEEE 802.3 / zlib) and MD5.

#include <QByteArray>
#include <QString>

// One step of the table-driven CRC-32: the caller starts with 0xFFFFFFFF and
// complements the value at the end.
quint32 CRC32Schritt(quint8 byte, quint32 wert);
// Continues a running (not complemented) CRC over a block.
quint32 CRC32Weiter(quint32 wert, const char* daten, qint64 laenge);
// The complete CRC-32 of a block (start value, final complement).
quint32 CRC32(const QByteArray& daten);

// MD5 (RFC 1321) of the text's Windows-1252 bytes: 16 bytes / 32 upper-case hex digits.
QByteArray MD5Digest(const QString& text);
QString MD5Hex(const QString& text);
