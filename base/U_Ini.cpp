#include "base/U_Ini.h"
#include "base/U_Datei.h"

#include "base/U_Zeichensatz.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QMutex>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include <sys/stat.h>
#include <time.h>

namespace {

// One line of the file as byte offsets: [anfang, inhaltEnde) is its text,
// [inhaltEnde, ende) its line end (CR LF, LF or nothing on the last line).
struct TZeile {
  qsizetype anfang = 0;
  qsizetype inhaltEnde = 0;
  qsizetype ende = 0;
};

enum class TZeilenArt { Sonstige, Abschnitt, Schluessel };

// What a line says. For a key line [wertAnfang, wertEnde) is the value
// without surrounding blanks (byte offsets in the file).
struct TZeilenInhalt {
  TZeilenArt art = TZeilenArt::Sonstige;
  QString name;
  qsizetype wertAnfang = 0;
  qsizetype wertEnde = 0;
};

bool IstLeer(char c) { return c == ' ' || c == '\t'; }

QString OhneLeerraum(const QString& name) {
  qsizetype a = 0, e = name.size();
  while (a < e && (name[a] == ' ' || name[a] == '\t')) ++a;
  while (e > a && (name[e - 1] == ' ' || name[e - 1] == '\t')) --e;
  return name.mid(a, e - a);
}

QString Vergleichsform(const QString& name) { return Cp1252::Gross(OhneLeerraum(name)); }

// What must follow position 'ende' so that a new line starts there: nothing
// after a line feed (or at the start), the missing line feed after a lone
// carriage return, else the file's line end.
QByteArray Zeilenabschluss(const QByteArray& daten, qsizetype ende, const QByteArray& eol) {
  if (ende == 0 || daten[ende - 1] == '\n') return {};
  if (daten[ende - 1] == '\r') return QByteArrayLiteral("\n");
  return eol;
}

TZeilenInhalt Zerlege(const QByteArray& daten, const TZeile& z) {
  TZeilenInhalt inhalt;
  qsizetype a = z.anfang;
  while (a < z.inhaltEnde && IstLeer(daten[a])) ++a;
  if (a == z.inhaltEnde || daten[a] == ';' || daten[a] == '#') return inhalt;
  if (daten[a] == '[') {
    qsizetype zu = daten.indexOf(']', a + 1);
    if (zu < 0 || zu > z.inhaltEnde) zu = z.inhaltEnde;
    inhalt.art = TZeilenArt::Abschnitt;
    inhalt.name = OhneLeerraum(Cp1252::Dekodiere(daten.constData() + a + 1, zu - a - 1));
    return inhalt;
  }
  const qsizetype gleich = daten.indexOf('=', a);
  if (gleich < 0 || gleich >= z.inhaltEnde) return inhalt;
  inhalt.name = OhneLeerraum(Cp1252::Dekodiere(daten.constData() + a, gleich - a));
  if (inhalt.name.isEmpty()) return inhalt;
  inhalt.art = TZeilenArt::Schluessel;
  qsizetype wa = gleich + 1, we = z.inhaltEnde;
  while (wa < we && IstLeer(daten[wa])) ++wa;
  while (we > wa && IstLeer(daten[we - 1])) --we;
  inhalt.wertAnfang = wa;
  inhalt.wertEnde = we;
  return inhalt;
}

// The line end a rewrite uses: that of the file's first line, CR LF otherwise.
QByteArray Zeilenende(const QByteArray& daten) {
  const qsizetype lf = daten.indexOf('\n');
  if (lf > 0 && daten[lf - 1] == '\r') return "\r\n";
  if (lf >= 0) return "\n";
  return "\r\n";
}

bool DateiLesen(const QString& datei, QByteArray& daten) {
  QFile f(datei);
  if (!f.open(QIODevice::ReadOnly)) return false;
  daten = f.readAll();
  return f.error() == QFileDevice::NoError;
}

bool NameSchreibbar(const QString& name, QChar verboten) {
  const QString bereinigt = OhneLeerraum(name);
  if (bereinigt.isEmpty()) return false;
  return !bereinigt.contains('\r') && !bereinigt.contains('\n') && !bereinigt.contains(verboten);
}

QString OhneAnfuehrung(const QString& wert) {
  if (wert.size() >= 2 && (wert.front() == '"' || wert.front() == '\'') && wert.back() == wert.front())
    return wert.mid(1, wert.size() - 2);
  return wert;
}

// ---- the kept image of a file --------------------------------------------------------------
//
// A settings file is read and indexed once and kept while it stays the same
// file: same device, inode, size and times. Every writer of this program
// replaces the file (new inode); an editor writing in place changes size or
// time. A file modified less than two seconds before it was read may still
// change within the same time stamp, so it is read again at each use until
// it is older (the "racy" case of every time-stamp cache).

struct TKennung {
  dev_t geraet = 0;
  ino_t knoten = 0;
  off_t groesse = 0;
  qint64 geaendert = 0;  // modification time, nanoseconds
  qint64 status = 0;     // status change time, nanoseconds
  bool operator==(const TKennung&) const = default;
};

bool Kennung(const QString& datei, TKennung& k) {
  struct stat st {};
  if (::stat(QFile::encodeName(datei).constData(), &st) != 0) return false;
  k.geraet = st.st_dev;
  k.knoten = st.st_ino;
  k.groesse = st.st_size;
  k.geaendert = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  k.status = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
  return true;
}

qint64 JetztNanosekunden() {
  struct timespec t {};
  ::clock_gettime(CLOCK_REALTIME, &t);
  return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// The line that starts at 'anfang'.
TZeile ZeileAb(const QByteArray& daten, qsizetype anfang) {
  TZeile z;
  z.anfang = anfang;
  const qsizetype lf = daten.indexOf('\n', anfang);
  z.ende = lf < 0 ? daten.size() : lf + 1;
  z.inhaltEnde = lf < 0 ? daten.size() : lf;
  if (z.inhaltEnde > anfang && daten[z.inhaltEnde - 1] == '\r') --z.inhaltEnde;
  return z;
}

class TIniAbbild {
 public:
  TKennung Kennung;
  bool Vertraut = false;
  QByteArray Daten;

  explicit TIniAbbild(QByteArray daten) : Daten(std::move(daten)) { AbschnitteSuchen(); }

  // Value offsets of the key, as Suche finds them; false when it is missing.
  bool Finde(const QString& abschnitt, const QString& schluessel, qsizetype& anfang, qsizetype& ende) {
    const auto bereich = FAbschnitte.constFind(Vergleichsform(abschnitt));
    if (bereich == FAbschnitte.cend()) return false;
    std::vector<TEintrag>& eintraege = Schluessel(bereich.key(), bereich.value());
    const QString gesucht = Vergleichsform(schluessel);
    const size_t h = qHash(gesucht);
    auto it = std::lower_bound(eintraege.begin(), eintraege.end(), h,
                               [](const TEintrag& e, size_t wert) { return e.hash < wert; });
    for (; it != eintraege.end() && it->hash == h; ++it) {
      const TZeilenInhalt inhalt = Zerlege(Daten, ZeileAb(Daten, it->zeile));
      if (Cp1252::Gross(inhalt.name) != gesucht) continue;
      anfang = inhalt.wertAnfang;
      ende = inhalt.wertEnde;
      return true;
    }
    return false;
  }

  // Where a key missing from the section goes: after the last line of the
  // section that is not blank. abschnittFehlt when there is no such
  // section: then the end of the file.
  qsizetype Einfuegestelle(const QString& abschnitt, bool& abschnittFehlt) const {
    const auto bereich = FAbschnitte.constFind(Vergleichsform(abschnitt));
    abschnittFehlt = bereich == FAbschnitte.cend();
    if (abschnittFehlt) return Daten.size();
    qsizetype stelle = bereich.value().first;  // right after the section's own line
    for (qsizetype anfang = bereich.value().first; anfang < bereich.value().second;) {
      const TZeile z = ZeileAb(Daten, anfang);
      bool blank = true;
      for (qsizetype p = z.anfang; p < z.inhaltEnde && blank; ++p) blank = IstLeer(Daten[p]);
      if (!blank) stelle = z.ende;
      anfang = z.ende;
    }
    return stelle;
  }

  // After 'text' was put in at 'stelle' (a new key or section): the sections
  // are found anew, the keys when next asked for.
  void FuegeEin(qsizetype stelle, const QByteArray& text) {
    Daten.insert(stelle, text);
    FAbschnitte.clear();
    FSchluessel.clear();
    AbschnitteSuchen();
  }

  // After the value at [anfang, ende) became 'wert': the bytes and every
  // offset behind it move.
  void ErsetzeWert(qsizetype anfang, qsizetype ende, const QByteArray& wert) {
    Daten.replace(anfang, ende - anfang, wert);
    const qsizetype verschiebung = wert.size() - (ende - anfang);
    for (auto& bereich : FAbschnitte) {
      if (bereich.first > anfang) bereich.first += verschiebung;
      if (bereich.second > anfang) bereich.second += verschiebung;
    }
    for (auto& eintraege : FSchluessel)
      for (TEintrag& e : eintraege)
        if (e.zeile > anfang) e.zeile += verschiebung;
  }

 private:
  struct TEintrag {
    size_t hash;
    qsizetype zeile;  // start of the key's line
  };

  // Sections by compare form: the byte range of the first one of each name.
  void AbschnitteSuchen() {
    QString offen;
    for (qsizetype anfang = 0; anfang < Daten.size();) {
      const TZeile z = ZeileAb(Daten, anfang);
      qsizetype a = z.anfang;
      while (a < z.inhaltEnde && IstLeer(Daten[a])) ++a;
      if (a < z.inhaltEnde && Daten[a] == '[') {
        if (!offen.isEmpty()) FAbschnitte[offen].second = z.anfang;
        offen = Cp1252::Gross(Zerlege(Daten, z).name);
        if (FAbschnitte.contains(offen)) offen.clear();  // a later twin does not count
        else FAbschnitte.insert(offen, {z.ende, Daten.size()});
      }
      anfang = z.ende;
    }
  }

  // The keys of a section sorted by hash, in file order among equal hashes;
  // built when the section is first asked for.
  std::vector<TEintrag>& Schluessel(const QString& name, std::pair<qsizetype, qsizetype> bereich) {
    auto vorhanden = FSchluessel.find(name);
    if (vorhanden != FSchluessel.end()) return vorhanden.value();
    std::vector<TEintrag> eintraege;
    for (qsizetype anfang = bereich.first; anfang < bereich.second;) {
      const TZeile z = ZeileAb(Daten, anfang);
      const TZeilenInhalt inhalt = Zerlege(Daten, z);
      if (inhalt.art == TZeilenArt::Schluessel) eintraege.push_back({qHash(Cp1252::Gross(inhalt.name)), z.anfang});
      anfang = z.ende;
    }
    std::stable_sort(eintraege.begin(), eintraege.end(),
                     [](const TEintrag& x, const TEintrag& y) { return x.hash < y.hash; });
    return FSchluessel.insert(name, std::move(eintraege)).value();
  }

  QHash<QString, std::pair<qsizetype, qsizetype>> FAbschnitte;
  QHash<QString, std::vector<TEintrag>> FSchluessel;
};

QMutex gAbbildSperre;
// Files by absolute name; a handful at most (settings, shared settings, tests).
std::map<QString, std::unique_ptr<TIniAbbild>> gAbbilder;
constexpr size_t kHoechstensAbbilder = 8;

// The image of the file, read anew unless the kept one is still the file;
// null when the file cannot be read. Call with gAbbildSperre held.
TIniAbbild* Abbild(const QString& datei) {
  const QString name = QFileInfo(datei).absoluteFilePath();
  TKennung vorher;
  if (!Kennung(name, vorher)) {
    gAbbilder.erase(name);
    return nullptr;
  }
  auto it = gAbbilder.find(name);
  if (it != gAbbilder.end() && it->second->Vertraut && it->second->Kennung == vorher) return it->second.get();
  if (it != gAbbilder.end()) {
    gAbbilder.erase(it);  // stale: freed before the file is read again
    it = gAbbilder.end();
  }
  QByteArray daten;
  const qint64 gelesen = JetztNanosekunden();
  if (!DateiLesen(name, daten)) return nullptr;
  auto abbild = std::make_unique<TIniAbbild>(std::move(daten));
  TKennung nachher;
  abbild->Kennung = vorher;
  abbild->Vertraut = Kennung(name, nachher) && nachher == vorher && vorher.geaendert < gelesen - 2000000000LL;
  if (gAbbilder.size() >= kHoechstensAbbilder && it == gAbbilder.end()) gAbbilder.clear();
  TIniAbbild* zeiger = abbild.get();
  gAbbilder[name] = std::move(abbild);
  return zeiger;
}

// After this program replaced the file with 'daten': kept as the new image.
void AbbildNachSchreiben(const QString& datei, QByteArray daten) {
  const QString name = QFileInfo(datei).absoluteFilePath();
  auto abbild = std::make_unique<TIniAbbild>(std::move(daten));
  if (!Kennung(name, abbild->Kennung)) {
    gAbbilder.erase(name);
    return;
  }
  abbild->Vertraut = true;  // written by us as a new inode just now
  gAbbilder[name] = std::move(abbild);
}

}  // namespace

QString IniLesen(const QString& abschnitt, const QString& schluessel, const QString& vorgabe,
                 const QString& datei) {
  if (OhneLeerraum(abschnitt).isEmpty() || OhneLeerraum(schluessel).isEmpty()) return vorgabe;
  const QMutexLocker sperre(&gAbbildSperre);
  TIniAbbild* abbild = Abbild(datei);
  qsizetype anfang = 0, ende = 0;
  if (!abbild || !abbild->Finde(abschnitt, schluessel, anfang, ende) || anfang == ende) return vorgabe;
  const QString wert = OhneAnfuehrung(Cp1252::Dekodiere(abbild->Daten.constData() + anfang, ende - anfang));
  return wert.isEmpty() ? vorgabe : wert;
}

bool IniZahl(const QString& text, qint64& zahl) {
  const QString t = OhneLeerraum(text);
  qsizetype i = (t.startsWith('-') || t.startsWith('+')) ? 1 : 0;
  if (i == t.size()) return false;
  for (; i < t.size(); ++i)
    if (t[i] < '0' || t[i] > '9') return false;
  bool ok = false;
  zahl = t.toLongLong(&ok, 10);
  return ok;
}

qint64 IniLesenZahl(const QString& abschnitt, const QString& schluessel, qint64 vorgabe,
                    const QString& datei) {
  qint64 zahl = 0;
  if (IniZahl(IniLesen(abschnitt, schluessel, QString::number(vorgabe), datei), zahl)) return zahl;
  return vorgabe;
}

bool IniSchreiben(const QString& abschnitt, const QString& schluessel, const QString& wert,
                  const QString& datei) {
  if (!NameSchreibbar(abschnitt, ']') || !NameSchreibbar(schluessel, '=')) return false;
  if (OhneLeerraum(schluessel).startsWith('[') || OhneLeerraum(schluessel).startsWith(';') ||
      OhneLeerraum(schluessel).startsWith('#'))
    return false;

  QString einzeilig = wert;
  einzeilig.replace('\r', ' ').replace('\n', ' ');
  // A value the code page cannot hold is refused, never stored with '?'.
  bool vollstaendig = false;
  const QByteArray neuerWert = Cp1252::Kodiere(einzeilig, &vollstaendig);
  if (!vollstaendig || !Cp1252::PasstInRepertoire(schluessel) || !Cp1252::PasstInRepertoire(abschnitt)) return false;

  const QMutexLocker sperre(&gAbbildSperre);
  TIniAbbild* abbild = Abbild(datei);
  if (!abbild && QFile::exists(datei)) return false;
  const QByteArray leer;
  const QByteArray& alt = abbild ? abbild->Daten : leer;
  qsizetype anfang = 0, ende = 0;
  QByteArray text;
  const bool vorhanden = abbild && abbild->Finde(abschnitt, schluessel, anfang, ende);
  if (vorhanden) {
    if (QByteArrayView(alt).sliced(anfang, ende - anfang) == neuerWert) return true;
    text = neuerWert;
  } else {
    // A new key after the last line of its section, or a new section at the end.
    const QByteArray eol = Zeilenende(alt);
    bool neuerAbschnitt = true;
    anfang = ende = abbild ? abbild->Einfuegestelle(abschnitt, neuerAbschnitt) : 0;
    text = Zeilenabschluss(alt, anfang, eol);
    if (neuerAbschnitt) text += '[' + Cp1252::Kodiere(OhneLeerraum(abschnitt)) + ']' + eol;
    text += Cp1252::Kodiere(OhneLeerraum(schluessel)) + '=' + neuerWert + eol;
  }
  // Written in three pieces: a large file is never held twice.
  const bool geschrieben = SchreibeDateiAtomar(datei, [&](QIODevice& ziel) {
    return SchreibeAlles(ziel, QByteArray::fromRawData(alt.constData(), anfang)) && SchreibeAlles(ziel, text) &&
           SchreibeAlles(ziel, QByteArray::fromRawData(alt.constData() + ende, alt.size() - ende));
  });
  if (!geschrieben) return false;
  if (!abbild) {
    AbbildNachSchreiben(datei, text);
    return true;
  }
  if (vorhanden)
    abbild->ErsetzeWert(anfang, ende, text);
  else
    abbild->FuegeEin(anfang, text);
  if (!Kennung(QFileInfo(datei).absoluteFilePath(), abbild->Kennung)) gAbbilder.clear();
  abbild->Vertraut = true;  // written by us as a new inode just now
  return true;
}

bool IniSchreibenZahl(const QString& abschnitt, const QString& schluessel, qint64 wert,
                      const QString& datei) {
  return IniSchreiben(abschnitt, schluessel, QString::number(wert), datei);
}
