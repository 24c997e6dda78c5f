/*
 * Converts between QString and Windows-1252 bytes. Only 0x80..0x9F go through a 32-entry table;
 * every other byte equals its code point. On top of that it finds characters outside the
 * repertoire, proposes near replacements from a fixed list and then from Unicode normalization,
 * and maps case by the code page's own letter pairs. FremdeZeichen and MitErsatz step by whole
 * characters so that a surrogate pair is judged as one.
 */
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
  // Outside 0x80..0x9F the byte value is the code point, so only that range needs the table.
  if (b >= 0x80 && b < 0xA0) return QChar(kObererBereich[b - 0x80]);
  return QChar(char16_t(b));
}

int ZeichenNachByte(QChar c) {
  const char16_t u = c.unicode();
  // 0x80..0x9F as characters fall through to the table search. The undefined bytes are found there
  // because the table keeps their own value.
  if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return u;
  // A linear search over 32 entries, and -1 when no entry matches.
  for (int i = 0; i < 32; ++i)
    if (kObererBereich[i] == u) return 0x80 + i;
  return -1;
}

QString Dekodiere(const char* daten, qsizetype laenge) {
  if (laenge <= 0) return QString();
  // Without a byte of 0x80..0x9F the text reads as Latin-1 (fast in Qt).
  bool oberer = false;
  // Subtracting 0x80 and narrowing to unsigned char leaves a value below 0x20 only for bytes
  // 0x80..0x9F, whether char is signed or not. Example: 0x41 gives 0xC1 and 0x85 gives 0x05.
  for (qsizetype i = 0; i < laenge; ++i) oberer |= static_cast<unsigned char>(daten[i] - 0x80) < 0x20;
  if (!oberer) return QString::fromLatin1(daten, laenge);
  // Left uninitialized because the loop below writes every position.
  QString text(laenge, Qt::Uninitialized);
  QChar* ziel = text.data();
  for (qsizetype i = 0; i < laenge; ++i) ziel[i] = ByteNachZeichen(static_cast<unsigned char>(daten[i]));
  return text;
}

QString Dekodiere(const QByteArray& bytes) { return Dekodiere(bytes.constData(), bytes.size()); }

bool KodiereIn(QStringView text, char* ziel) {
  const char16_t* quelle = text.utf16();
  const qsizetype n = text.size();
  // Most texts are plain ASCII: check and narrow them in simple loops the
  // compiler turns into vector code.
  char16_t oder = 0;
  // If the OR of all units stays below 0x80, every unit is ASCII.
  for (qsizetype i = 0; i < n; ++i) oder |= quelle[i];
  if (oder < 0x80) {
    for (qsizetype i = 0; i < n; ++i) ziel[i] = static_cast<char>(quelle[i]);
    return true;
  }
  bool vollstaendig = true;
  for (qsizetype i = 0; i < n; ++i) {
    const int b = ZeichenNachByte(QChar(quelle[i]));
    // The loop keeps going after a miss so that every target byte gets written; a miss writes '?'
    // and the result becomes false.
    vollstaendig &= b >= 0;
    ziel[i] = static_cast<char>(b < 0 ? '?' : b);
  }
  return vollstaendig;
}

QByteArray Kodiere(const QString& text, bool* vollstaendig) {
  // One byte per UTF-16 unit, so a surrogate pair becomes two '?'.
  QByteArray bytes(text.size(), Qt::Uninitialized);
  const bool ok = KodiereIn(text, bytes.data());
  if (vollstaendig) *vollstaendig = ok;
  return bytes;
}

bool PasstInRepertoire(const QString& text) {
  for (QChar c : text)
    if (ZeichenNachByte(c) < 0) return false;
  return true;
}

namespace {

// One character of the text at i: one unit, or a surrogate pair.
QStringView ZeichenAb(QStringView text, qsizetype i) {
  // A lone or unpaired surrogate counts as one character of one unit.
  const qsizetype n = QChar::isHighSurrogate(text[i].unicode()) && i + 1 < text.size() &&
                              QChar::isLowSurrogate(text[i + 1].unicode())
                          ? 2
                          : 1;
  return text.mid(i, n);
}

bool ImRepertoire(QStringView text) {
  for (QChar c : text)
    if (ZeichenNachByte(c) < 0) return false;
  return true;
}

// Letters whose nearest relative the decomposition does not find: the ones
// that carry their mark inside, and the ones whose closest letter of the
// code page has a different mark (Hungarian double acute -> umlaut).
struct TNaechstes {
  char16_t Zeichen;
  const char* Ersatz;  // UTF-8
};
constexpr TNaechstes kNaechste[] = {
    {0x0131, "i"},  {0x0130, "I"},  {0x0142, "l"},  {0x0141, "L"},  {0x0111, "d"},  {0x0110, "D"},
    {0x0127, "h"},  {0x0126, "H"},  {0x0167, "t"},  {0x0166, "T"},  {0x014B, "n"},  {0x014A, "N"},
    {0x0138, "k"},  {0x0259, "e"},  {0x018F, "E"},  {0x0237, "j"},  {0x0180, "b"},  {0x0253, "b"},
    {0x0151, "ö"},  {0x0150, "Ö"},  {0x0171, "ü"},  {0x0170, "Ü"},  {0x2010, "-"},  {0x2011, "-"},
    {0x2012, "-"},  {0x2015, "-"},  {0x2212, "-"},  {0x2032, "'"},  {0x2033, "\""}, {0x02BC, "'"},
    {0x02B9, "'"},  {0x00A0, " "},  {0x2002, " "},  {0x2003, " "},  {0x2009, " "},  {0x202F, " "},
    {0x2007, " "},  {0x2008, " "},  {0x200A, " "},  {0x2044, "/"},
};

}  // namespace

QStringList FremdeZeichen(QStringView text) {
  QStringList fremde;
  for (qsizetype i = 0; i < text.size();) {
    const QStringView z = ZeichenAb(text, i);
    i += z.size();
    if (ImRepertoire(z)) continue;
    const QString zeichen = z.toString();
    // The contains check keeps each foreign character once, in the order it first appears.
    if (!fremde.contains(zeichen)) fremde.append(zeichen);
  }
  return fremde;
}

QString NaechsteZeichen(QStringView zeichen) {
  if (zeichen.isEmpty()) return {};
  // The fixed list only holds single-unit characters.
  if (zeichen.size() == 1)
    for (const TNaechstes& n : kNaechste)
      if (n.Zeichen == zeichen[0].unicode()) return QString::fromUtf8(n.Ersatz);
  // The base letter with as many of its marks as the code page has (ǘ -> ü,
  // č -> c).
  const QString zerlegt = zeichen.toString().normalized(QString::NormalizationForm_D);
  // The first decomposed unit, the base letter, must be in the repertoire. Then the longest prefix
  // of base plus marks that recomposes into the repertoire wins. Example: ǘ is u plus two marks;
  // all three recompose to ǘ, which is outside, so two give ü.
  if (zerlegt != zeichen && !zerlegt.isEmpty() && ImRepertoire(QStringView(zerlegt).left(1))) {
    for (qsizetype n = zerlegt.size(); n >= 1; --n) {
      const QString zusammen = zerlegt.left(n).normalized(QString::NormalizationForm_C);
      if (ImRepertoire(zusammen)) return zusammen;
    }
  }
  // Ligatures, full-width and other compatibility forms (ﬁ -> fi, Ａ -> A).
  const QString kompatibel = zeichen.toString().normalized(QString::NormalizationForm_KC);
  // Used only when compatibility composition changes the character and the whole result fits.
  if (kompatibel != zeichen && !kompatibel.isEmpty() && ImRepertoire(kompatibel)) return kompatibel;
  const QString kompatibelZerlegt = zeichen.toString().normalized(QString::NormalizationForm_KD);
  QString nurBuchstaben;
  // Last attempt: compatibility decomposition with every non-spacing mark dropped.
  for (QChar c : kompatibelZerlegt)
    if (c.category() != QChar::Mark_NonSpacing) nurBuchstaben += c;
  if (kompatibelZerlegt != zeichen && !nurBuchstaben.isEmpty() && ImRepertoire(nurBuchstaben)) return nurBuchstaben;
  // Empty tells MitErsatz to keep the character and report it.
  return {};
}

TErsatz MitErsatz(const QString& text) {
  TErsatz ergebnis;
  ergebnis.Text.reserve(text.size());
  for (qsizetype i = 0; i < text.size();) {
    const QStringView z = ZeichenAb(text, i);
    i += z.size();
    if (ImRepertoire(z)) {
      ergebnis.Text += z;
      continue;
    }
    const QString ersatz = NaechsteZeichen(z);
    // With no replacement the foreign character stays in Text unchanged and is listed once in
    // OhneErsatz.
    if (ersatz.isEmpty()) {
      if (!ergebnis.OhneErsatz.contains(z.toString())) ergebnis.OhneErsatz.append(z.toString());
      ergebnis.Text += z;
    } else {
      ergebnis.Text += ersatz;
    }
  }
  return ergebnis;
}

QString ZeichenAufzaehlung(const QStringList& zeichen) {
  QStringList teile;
  for (const QString& z : zeichen) {
    // A two-unit entry is taken as a surrogate pair. The code is printed in upper-case hex padded
    // to four digits, e.g. 0x131 gives "0131".
    const char32_t code = z.size() == 2 ? QChar::surrogateToUcs4(z[0], z[1]) : z[0].unicode();
    teile.append(QStringLiteral("„%1“ (U+%2)").arg(z, QString::number(code, 16).toUpper().rightJustified(4, '0')));
  }
  return teile.join(QStringLiteral(", "));
}

QChar Gross(QChar c) {
  const char16_t u = c.unicode();
  // In the ASCII and Latin-1 letter ranges upper and lower case differ by 32. The one non-letter
  // inside 0xE0..0xFE is skipped, and ÿ falls outside that range because its capital lies
  // elsewhere.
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
  // Mirrors Gross: 0xC0..0xDE maps up by 32 except the one non-letter, and the capital Ÿ comes
  // from the switch.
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
  // Works per UTF-16 unit, so the length never changes and units outside the pairs stay as they
  // are.
  for (QChar& c : ergebnis) c = Gross(c);
  return ergebnis;
}

QString Klein(const QString& text) {
  QString ergebnis = text;
  for (QChar& c : ergebnis) c = Klein(c);
  return ergebnis;
}

}  // namespace Cp1252
