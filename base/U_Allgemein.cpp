#include "base/U_Allgemein.h"

#include "base/U_Datei.h"
#include "base/U_Zeichensatz.h"
#include "base/U_Interaktion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>

namespace {

bool NurAus(const QString& text, QStringView erlaubt) {
  return !text.isEmpty() && std::all_of(text.begin(), text.end(), [erlaubt](QChar c) { return erlaubt.contains(c); });
}

// The text in groups of the given sizes, joined by blanks.
QString Gruppiert(QStringView text, std::initializer_list<int> groessen) {
  QStringList gruppen;
  qsizetype stelle = 0;
  for (int groesse : groessen) {
    gruppen << text.mid(stelle, groesse).toString();
    stelle += groesse;
  }
  return gruppen.join(u' ');
}

int HexZiffer(QChar c) {
  if (c >= u'0' && c <= u'9') return c.unicode() - u'0';
  if (c >= u'A' && c <= u'F') return c.unicode() - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c.unicode() - u'a' + 10;
  return -1;
}

// The scrambler's byte for 1-based position i of a text of length n.
char Schleierbyte(qsizetype i, qsizetype n, int schluessel) {
  const qint64 wert = (qint64(i) + qint64(schluessel) * n) % kSchleierModul;
  return static_cast<char>(wert < 0 ? wert + kSchleierModul : wert);
}

QByteArray MitSchleierVerknuepft(QByteArray bytes, int schluessel) {
  const qsizetype n = bytes.size();
  for (qsizetype i = 0; i < n; ++i) bytes[i] = static_cast<char>(bytes[i] ^ Schleierbyte(i + 1, n, schluessel));
  return bytes;
}

QByteArray Umgedreht(QByteArray bytes) {
  std::reverse(bytes.begin(), bytes.end());
  return bytes;
}

}  // namespace

// --- Fields and padding ---

QString Feld(const QString& text, const QString& trenner, int n) {
  if (n < 1) return {};
  if (trenner.isEmpty()) return n == 1 ? text : QString();
  qsizetype anfang = 0;
  for (int i = 1; i < n; ++i) {
    const qsizetype stelle = text.indexOf(trenner, anfang);
    if (stelle < 0) return {};
    anfang = stelle + trenner.size();
  }
  const qsizetype ende = text.indexOf(trenner, anfang);
  return text.mid(anfang, ende < 0 ? -1 : ende - anfang);
}

std::int64_t FeldZahl(const QString& text, const QString& trenner, int n) {
  bool ok = false;
  const qlonglong zahl = Feld(text, trenner, n).trimmed().toLongLong(&ok);
  return ok ? zahl : 0;
}

int AnzahlFelder(const QString& text, const QString& trenner) {
  if (trenner.isEmpty()) return 1;
  int anzahl = 1;
  for (qsizetype stelle = text.indexOf(trenner); stelle >= 0; stelle = text.indexOf(trenner, stelle + trenner.size()))
    ++anzahl;
  return anzahl;
}

QString OhneLeerzeichen(const QString& text) { return QString(text).remove(u' '); }

QString Zusammenziehen(const QString& text, QChar zeichen) {
  QString ergebnis;
  ergebnis.reserve(text.size());
  for (QChar c : text)
    if (c != zeichen || !ergebnis.endsWith(zeichen)) ergebnis += c;
  return ergebnis;
}

QString RechtsBuendig(const QString& text, int n) {
  n = std::max(n, 0);
  return text.size() >= n ? text.left(n) : QString(n - text.size(), u' ') + text;
}

QString MitNullen(const QString& text, int n) {
  return text.size() >= n ? text : QString(n - text.size(), u'0') + text;
}

QString Anhaengen(const QString& text, const QString& teil, const QString& trenner) {
  const QString getrimmt = text.trimmed();
  return getrimmt.isEmpty() ? teil : getrimmt + trenner + teil;
}

QString SemikolonZuKomma(const QString& text) { return QString(text).replace(u';', QStringLiteral(", ")); }
QString SemikolonZuTab(const QString& text) { return QString(text).replace(u';', u'\t'); }

bool IstGanzzahl(const QString& text) { return NurAus(text, u"0123456789"); }
bool IstDezimal(const QString& text) { return NurAus(text, u"0123456789,"); }

bool AlleWorteIn(const QString& text, const QString& ziel) {
  const QStringList worte = text.split(u' ', Qt::SkipEmptyParts);
  return std::all_of(worte.begin(), worte.end(), [&ziel](const QString& wort) { return ziel.contains(wort); });
}

// --- Bank number formats ---

QString BLZText(const QString& blz) {
  if (blz == QStringLiteral("00000000")) return {};
  if (blz.size() < 8) return blz;
  return Gruppiert(blz, {3, 3, 2});
}

QString KontoText(const QString& konto, bool roh) {
  if (konto.isEmpty() || konto == QStringLiteral("0000000000")) return {};
  if (konto.size() < 10) return konto;
  const QString text = Gruppiert(konto, {1, 3, 3, 3});
  if (roh) return text;
  qsizetype fuehrend = 0;
  while (fuehrend < text.size() && (text[fuehrend] == u'0' || text[fuehrend] == u' ')) ++fuehrend;
  return text.mid(fuehrend);
}

QString IBANText(const QString& iban) {
  QString ergebnis;
  for (qsizetype i = 0; i < iban.size(); i += 4) {
    if (i > 0) ergebnis += u' ';
    ergebnis += QStringView(iban).mid(i, 4);
  }
  return ergebnis;
}

// --- Hex and the settings scrambler ---

QString HexText(const QString& text) { return QString::fromLatin1(Cp1252::Kodiere(text).toHex().toUpper()); }

QByteArray HexZuBytes(const QString& hex) {
  QByteArray bytes;
  bytes.reserve(hex.size() / 2);
  for (qsizetype i = 0; i + 1 < hex.size(); i += 2) {
    const int hoch = HexZiffer(hex[i]), tief = HexZiffer(hex[i + 1]);
    if (hoch < 0 || tief < 0) return {};
    bytes.append(static_cast<char>(hoch * 16 + tief));
  }
  return bytes;
}

QString HexZuText(const QString& hex) { return Cp1252::Dekodiere(HexZuBytes(hex)); }

QString Verschleiern(const QString& text, int schluessel) {
  return Cp1252::Dekodiere(Umgedreht(MitSchleierVerknuepft(Cp1252::Kodiere(text), schluessel)));
}

QString Entschleiern(const QString& text, int schluessel) {
  return Cp1252::Dekodiere(MitSchleierVerknuepft(Umgedreht(Cp1252::Kodiere(text)), schluessel));
}

// --- Files ---

bool KopiereDatei(const QString& quelle, const QString& ziel) {
  constexpr qint64 kBlock = 32768;
  const QString kQuellfehler = QStringLiteral("Fehler beim Öffnen der Quelldatei.");
  const QString kZielfehler = QStringLiteral("Fehler beim Öffnen der Zieldatei.");

  QFile ein(quelle);
  if (!ein.open(QIODevice::ReadOnly)) {
    Meldung(kQuellfehler, mtFehler, kOK);
    return false;
  }
  // A read error is the source's fault, anything failing on the way out the target's.
  bool quellfehler = false;
  const bool kopiert = SchreibeDateiAtomar(ziel, [&](QIODevice& aus) {
    QByteArray block;
    while (!(block = ein.read(kBlock)).isEmpty())
      if (!SchreibeAlles(aus, block)) return false;
    quellfehler = ein.error() != QFileDevice::NoError;
    return !quellfehler;
  });
  if (!kopiert) Meldung(quellfehler ? kQuellfehler : kZielfehler, mtFehler, kOK);
  return kopiert;
}

bool GleicheDatei(const QString& a, const QString& b) {
  if (a.trimmed().isEmpty() || b.trimmed().isEmpty()) return false;
  const QFileInfo ia(a.trimmed()), ib(b.trimmed());
  const QString ka = ia.canonicalFilePath(), kb = ib.canonicalFilePath();
  if (!ka.isEmpty() && !kb.isEmpty()) return ka == kb;
  return QDir::cleanPath(ia.absoluteFilePath()) == QDir::cleanPath(ib.absoluteFilePath());
}
