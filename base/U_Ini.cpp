#include "base/U_Ini.h"
#include "base/U_Datei.h"

#include "base/U_Zeichensatz.h"

#include <QFile>
#include <QList>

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

// Where section and key were found (line indexes, -1 = not found).
struct TFundstelle {
  int abschnitt = -1;
  int letzteBelegteZeile = -1;  // last non-blank line of the section
  int schluessel = -1;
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

QList<TZeile> Zeilen(const QByteArray& daten) {
  QList<TZeile> zeilen;
  qsizetype anfang = 0;
  while (anfang < daten.size()) {
    const qsizetype lf = daten.indexOf('\n', anfang);
    TZeile z;
    z.anfang = anfang;
    z.ende = lf < 0 ? daten.size() : lf + 1;
    z.inhaltEnde = lf < 0 ? daten.size() : lf;
    if (z.inhaltEnde > anfang && daten[z.inhaltEnde - 1] == '\r') --z.inhaltEnde;
    zeilen.append(z);
    anfang = z.ende;
  }
  return zeilen;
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

TFundstelle Suche(const QByteArray& daten, const QList<TZeile>& zeilen, const QString& abschnitt,
                  const QString& schluessel) {
  const QString gesuchterAbschnitt = Vergleichsform(abschnitt);
  const QString gesuchterSchluessel = Vergleichsform(schluessel);
  TFundstelle f;
  for (int i = 0; i < zeilen.size(); ++i) {
    const TZeilenInhalt inhalt = Zerlege(daten, zeilen[i]);
    if (inhalt.art == TZeilenArt::Abschnitt) {
      if (f.abschnitt >= 0) break;  // the section ends here; later twins do not count
      if (Cp1252::Gross(inhalt.name) == gesuchterAbschnitt) f.abschnitt = f.letzteBelegteZeile = i;
      continue;
    }
    if (f.abschnitt < 0) continue;
    const TZeile& z = zeilen[i];
    bool blank = true;
    for (qsizetype p = z.anfang; p < z.inhaltEnde && blank; ++p) blank = IstLeer(daten[p]);
    if (!blank) f.letzteBelegteZeile = i;
    if (inhalt.art == TZeilenArt::Schluessel && Cp1252::Gross(inhalt.name) == gesuchterSchluessel) {
      f.schluessel = i;
      f.wertAnfang = inhalt.wertAnfang;
      f.wertEnde = inhalt.wertEnde;
      break;
    }
  }
  return f;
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

bool DateiErsetzen(const QString& datei, const QByteArray& daten) {
  // Unbuffered: commit() does not report a failing final flush, so every
  // write has to reach the file (or fail) at once.
  return SchreibeDateiAtomar(datei, daten);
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

}  // namespace

QString IniLesen(const QString& abschnitt, const QString& schluessel, const QString& vorgabe,
                 const QString& datei) {
  if (OhneLeerraum(abschnitt).isEmpty() || OhneLeerraum(schluessel).isEmpty()) return vorgabe;
  QByteArray daten;
  if (!DateiLesen(datei, daten)) return vorgabe;
  const TFundstelle f = Suche(daten, Zeilen(daten), abschnitt, schluessel);
  if (f.schluessel < 0 || f.wertEnde == f.wertAnfang) return vorgabe;
  const QString wert = OhneAnfuehrung(Cp1252::Dekodiere(daten.constData() + f.wertAnfang, f.wertEnde - f.wertAnfang));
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

  QByteArray daten;
  if (QFile::exists(datei) && !DateiLesen(datei, daten)) return false;
  QString einzeilig = wert;
  einzeilig.replace('\r', ' ').replace('\n', ' ');
  const QByteArray neuerWert = Cp1252::Kodiere(einzeilig);
  const QByteArray eol = Zeilenende(daten);
  const QList<TZeile> zeilen = Zeilen(daten);
  const TFundstelle f = Suche(daten, zeilen, abschnitt, schluessel);

  QByteArray neu;
  if (f.schluessel >= 0) {
    if (daten.mid(f.wertAnfang, f.wertEnde - f.wertAnfang) == neuerWert) return true;
    neu = daten.left(f.wertAnfang) + neuerWert + daten.mid(f.wertEnde);
  } else {
    const QByteArray schluesselZeile = Cp1252::Kodiere(OhneLeerraum(schluessel)) + '=' + neuerWert + eol;
    if (f.abschnitt >= 0) {
      const TZeile& letzte = zeilen[f.letzteBelegteZeile];
      neu = daten.left(letzte.ende) + Zeilenabschluss(daten, letzte.ende, eol) + schluesselZeile +
            daten.mid(letzte.ende);
    } else {
      neu = daten + Zeilenabschluss(daten, daten.size(), eol) + '[' +
            Cp1252::Kodiere(OhneLeerraum(abschnitt)) + ']' + eol + schluesselZeile;
    }
  }
  return DateiErsetzen(datei, neu);
}

bool IniSchreibenZahl(const QString& abschnitt, const QString& schluessel, qint64 wert,
                      const QString& datei) {
  return IniSchreiben(abschnitt, schluessel, QString::number(wert), datei);
}
