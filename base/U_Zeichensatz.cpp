#include "base/U_Zeichensatz.h"

#include <array>

namespace Cp1252 {
namespace {

// Code points of the bytes 0x80..0x9F; undefined bytes keep their own value.
constexpr std::array<char16_t, 32> kObererBereich = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

QChar ByteNachZeichen(unsigned char b) {
  if (b >= 0x80 && b < 0xA0) return QChar(kObererBereich[b - 0x80]);
  return QChar(char16_t(b));
}

int ZeichenNachByte(QChar c) {
  const char16_t u = c.unicode();
  if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return u;
  for (int i = 0; i < 32; ++i)
    if (kObererBereich[i] == u) return 0x80 + i;
  return -1;
}

QString Dekodiere(const char* daten, qsizetype laenge) {
  if (laenge <= 0) return QString();
  // Without a byte of 0x80..0x9F the text reads as Latin-1 (fast in Qt).
  bool oberer = false;
  for (qsizetype i = 0; i < laenge; ++i) oberer |= static_cast<unsigned char>(daten[i] - 0x80) < 0x20;
  if (!oberer) return QString::fromLatin1(daten, laenge);
  QString text(laenge, Qt::Uninitialized);
  QChar* ziel = text.data();
  for (qsizetype i = 0; i < laenge; ++i) ziel[i] = ByteNachZeichen(static_cast<unsigned char>(daten[i]));
  return text;
}

QString Dekodiere(const QByteArray& bytes) { return Dekodiere(bytes.constData(), bytes.size()); }

void KodiereIn(QStringView text, char* ziel) {
  const char16_t* quelle = text.utf16();
  const qsizetype n = text.size();
  // Most texts are plain ASCII: check and narrow them in simple loops the
  // compiler turns into vector code.
  char16_t oder = 0;
  for (qsizetype i = 0; i < n; ++i) oder |= quelle[i];
  if (oder < 0x80) {
    for (qsizetype i = 0; i < n; ++i) ziel[i] = static_cast<char>(quelle[i]);
    return;
  }
  for (qsizetype i = 0; i < n; ++i) {
    const int b = ZeichenNachByte(QChar(quelle[i]));
    ziel[i] = static_cast<char>(b < 0 ? '?' : b);
  }
}

QByteArray Kodiere(const QString& text) {
  QByteArray bytes(text.size(), Qt::Uninitialized);
  KodiereIn(text, bytes.data());
  return bytes;
}

bool PasstInRepertoire(const QString& text) {
  for (QChar c : text)
    if (ZeichenNachByte(c) < 0) return false;
  return true;
}

QChar Gross(QChar c) {
  const char16_t u = c.unicode();
  if (u >= 'a' && u <= 'z') return QChar(char16_t(u - 32));
  if (u >= 0xE0 && u <= 0xFE && u != 0xF7) return QChar(char16_t(u - 32));
  switch (u) {
    case 0x0161: return QChar(char16_t(0x0160));  // š -> Š
    case 0x0153: return QChar(char16_t(0x0152));  // œ -> Œ
    case 0x017E: return QChar(char16_t(0x017D));  // ž -> Ž
    case 0x00FF: return QChar(char16_t(0x0178));  // ÿ -> Ÿ
    default: return c;
  }
}

QChar Klein(QChar c) {
  const char16_t u = c.unicode();
  if (u >= 'A' && u <= 'Z') return QChar(char16_t(u + 32));
  if (u >= 0xC0 && u <= 0xDE && u != 0xD7) return QChar(char16_t(u + 32));
  switch (u) {
    case 0x0160: return QChar(char16_t(0x0161));
    case 0x0152: return QChar(char16_t(0x0153));
    case 0x017D: return QChar(char16_t(0x017E));
    case 0x0178: return QChar(char16_t(0x00FF));
    default: return c;
  }
}

QString Gross(const QString& text) {
  QString ergebnis = text;
  for (QChar& c : ergebnis) c = Gross(c);
  return ergebnis;
}

QString Klein(const QString& text) {
  QString ergebnis = text;
  for (QChar& c : ergebnis) c = Klein(c);
  return ergebnis;
}

}  // namespace Cp1252
