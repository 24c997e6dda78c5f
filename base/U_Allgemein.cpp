#include "base/U_Allgemein.h"

#include "base/U_Datei.h"
#include "base/U_Zeichensatz.h"
#include "base/U_Interaktion.h"

#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QStringList>

#include <algorithm>

#include <sys/stat.h>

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

namespace {

// The canonical form of a name: the file's own path when it exists, else its
// folder's canonical path and its name (so a new file behind a symlinked
// folder is recognised too).
QString KanonischerName(const QString& name) {
  const QFileInfo info(name);
  const QString kanonisch = info.canonicalFilePath();
  if (!kanonisch.isEmpty()) return kanonisch;
  const QString ordner = QFileInfo(info.absolutePath()).canonicalFilePath();
  if (!ordner.isEmpty()) return ordner + QLatin1Char('/') + info.fileName();
  return QDir::cleanPath(info.absoluteFilePath());
}

}  // namespace

bool GleicheDatei(const QString& a, const QString& b) {
  if (a.trimmed().isEmpty() || b.trimmed().isEmpty()) return false;
  // Two existing names: the same file on the same device, hard links included.
  struct stat sa {}, sb {};
  if (::stat(QFile::encodeName(a.trimmed()).constData(), &sa) == 0 &&
      ::stat(QFile::encodeName(b.trimmed()).constData(), &sb) == 0)
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  return KanonischerName(a.trimmed()) == KanonischerName(b.trimmed());
}

namespace {

QMutex gEingabenSperre;
std::vector<const std::function<QString()>*> gOffeneEingaben;

}  // namespace

TOffeneEingabe::TOffeneEingabe(std::function<QString()> name) : FName(std::move(name)) {
  const QMutexLocker sperre(&gEingabenSperre);
  gOffeneEingaben.push_back(&FName);
}

TOffeneEingabe::~TOffeneEingabe() {
  const QMutexLocker sperre(&gEingabenSperre);
  std::erase(gOffeneEingaben, &FName);
}

QStringList OffeneEingaben() {
  const QMutexLocker sperre(&gEingabenSperre);
  QStringList namen;
  for (const auto* name : gOffeneEingaben)
    if (QString n = (*name)(); !n.trimmed().isEmpty()) namen << n;
  return namen;
}

QString ZielKonflikt(const QString& ziel, const QStringList& eingaben) {
  for (const QString& eingabe : eingaben + OffeneEingaben())
    if (GleicheDatei(ziel, eingabe))
      return QStringLiteral("Die Zieldatei „%1“ ist dieselbe Datei wie „%2“, aus der gelesen wird. Sie wird nicht "
                            "überschrieben; bitte wählen Sie einen anderen Namen.")
          .arg(ziel.trimmed(), eingabe.trimmed());
  return {};
}

bool ZielIstKeineEingabe(const QString& ziel, const QStringList& eingaben) {
  const QString konflikt = ZielKonflikt(ziel, eingaben);
  if (konflikt.isEmpty()) return true;
  Meldung(konflikt, mtFehler, kOK);
  return false;
}

QString ZeichenNichtSpeicherbar(const QString& text, const QString& feld) {
  const QStringList fremde = Cp1252::FremdeZeichen(text);
  if (fremde.isEmpty()) return {};
  return QStringLiteral("Das Feld „%1“ enthält Zeichen, die OLA nicht speichern kann: %2.")
      .arg(feld, Cp1252::ZeichenAufzaehlung(fremde));
}

bool EingabeZeichenPruefen(QString& text, const QString& feld) {
  const QString kopf = ZeichenNichtSpeicherbar(text, feld);
  if (kopf.isEmpty()) return true;
  const Cp1252::TErsatz ersatz = Cp1252::MitErsatz(text);
  if (!ersatz.OhneErsatz.isEmpty()) {
    Meldung(kopf + QStringLiteral("\r\nFür %1 gibt es keinen ähnlichen Buchstaben. Bitte ändern Sie den Text.")
                       .arg(Cp1252::ZeichenAufzaehlung(ersatz.OhneErsatz)),
            mtFehler, kOK);
    return false;
  }
  if (Meldung(kopf + QStringLiteral("\r\nErsetzen durch „%1“?").arg(ersatz.Text), mtFrage, kJa | kNein, 1) != erJa)
    return false;
  text = ersatz.Text;
  return true;
}

bool EingabeZeichenPruefen(const std::vector<TEingabefeld>& felder) {
  for (const TEingabefeld& f : felder)
    if (f.Text && !EingabeZeichenPruefen(*f.Text, f.Name)) return false;
  return true;
}

bool LiesEuroBetrag(const QString& text, qint64& cent) {
  static const QRegularExpression muster(QStringLiteral("^(\\d{1,3}(?:\\.\\d{3})+|\\d{1,12})(?:,(\\d{1,2}))?$"));
  const QRegularExpressionMatch treffer = muster.match(text.trimmed());
  if (!treffer.hasMatch()) return false;
  const QString euro = treffer.captured(1).remove(QLatin1Char('.'));
  if (euro.size() > 12) return false;
  const QString nachkomma = treffer.captured(2).leftJustified(2, QLatin1Char('0'));
  cent = euro.toLongLong() * 100 + nachkomma.toLongLong();
  return true;
}

bool AbgeschnittenTrotzdemLesen(const QString& datei, qint64 groesse, int satzlaenge, qint64 ganze,
                                const QString& art) {
  if (satzlaenge <= 0 || groesse % satzlaenge == 0) return true;
  const QString text =
      QStringLiteral("Die Datei \"%1\" ist beschädigt: Ihr letzter Datensatz ist abgeschnitten (%2 von %3 Bytes). "
                     "Vollständig sind nur %4 %5. Wollen Sie die Datei trotzdem öffnen? Der abgeschnittene "
                     "Datensatz fehlt dann.")
          .arg(datei)
          .arg(groesse % satzlaenge)
          .arg(satzlaenge)
          .arg(ganze)
          .arg(art);
  return WartenMeldung(text, mtFrage, kJa | kNein, 2) == erJa;
}
