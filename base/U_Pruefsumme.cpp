/*
 * Computes CRC-32 in two ways: single bytes through a table built at compile time, and blocks
 * through zlib. Converting by complement at the boundary makes both give the same running value.
 * MD5 is taken over the text's Windows-1252 bytes, so a digest only matches for text in that
 * repertoire.
 */
#include "base/U_Pruefsumme.h"

#include "base/U_Zeichensatz.h"

#include <QCryptographicHash>

#include <array>
#include <zlib.h>

namespace {

// Each entry is its byte index run through eight bit steps, so one lookup replaces eight shifts.
constexpr std::array<quint32, 256> ErzeugeTabelle() {
  std::array<quint32, 256> tabelle{};
  for (quint32 i = 0; i < 256; ++i) {
    quint32 c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    tabelle[i] = c;
  }
  return tabelle;
}

constexpr std::array<quint32, 256> kTabelle = ErzeugeTabelle();

}  // namespace

quint32 CRC32Schritt(quint8 byte, quint32 wert) { return kTabelle[(wert ^ byte) & 0xFF] ^ (wert >> 8); }

quint32 CRC32Weiter(quint32 wert, const char* daten, qint64 laenge) {
  // zlib works on the complemented value; its result equals the byte-wise steps.
  uLong z = ~wert & 0xFFFFFFFFu;
  while (laenge > 0) {
    // Feeds at most 2^30 bytes per call so that the length fits zlib's uInt.
    const uInt stueck = static_cast<uInt>(std::min<qint64>(laenge, 1 << 30));
    z = crc32(z, reinterpret_cast<const Bytef*>(daten), stueck);
    daten += stueck;
    laenge -= stueck;
  }
  return ~static_cast<quint32>(z);
}

// The start value 0xFFFFFFFF passed into CRC32Weiter becomes zlib's starting 0. The final ~ yields
// the standard result.
quint32 CRC32(const QByteArray& daten) { return ~CRC32Weiter(0xFFFFFFFFu, daten.constData(), daten.size()); }

QByteArray MD5Digest(const QString& text) {
  return QCryptographicHash::hash(Cp1252::Kodiere(text), QCryptographicHash::Md5);
}

// The 16 digest bytes give 32 hex digits, upper-cased.
QString MD5Hex(const QString& text) { return QString::fromLatin1(MD5Digest(text).toHex().toUpper()); }
