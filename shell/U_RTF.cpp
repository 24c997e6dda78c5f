/*
 * Converts between RTF bytes and the TRtfDokument model of paragraphs made of formatted runs.
 * Rtf::Lies sends data that does not begin with "{\rtf" to a plain-text reader that makes one
 * paragraph per line. Everything else goes to TLeser, a single-pass reader that keeps a stack of
 * group states and buffers text until the format may change. It resolves font and colour indices
 * against tables gathered along the way. Rtf::Schreibe collects the fonts and colours in use,
 * writes their tables, then emits each run with only the format changes since the previous one.
 * Rtf::HaengeAn merges adjacent equal-format runs in both reading paths.
 */
#include "shell/U_RTF.h"

#include "base/U_Zeichensatz.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <limits>

// Runs are concatenated unchanged and paragraphs joined with '\n', so a line break inside a
// paragraph stays U+2028 and tabs remain.
QString TRtfDokument::Klartext() const {
  QStringList zeilen;
  for (const TRtfAbsatz& absatz : Absaetze) {
    QString zeile;
    for (const TRtfLauf& lauf : absatz.Laeufe) zeile += lauf.Text;
    zeilen << zeile;
  }
  return zeilen.join(QLatin1Char('\n'));
}

// Empty text adds no run. Text in the same format as the last run extends that run, so repeated
// appends keep one run per format change.
void Rtf::HaengeAn(TRtfAbsatz& absatz, const QString& text, const TRtfZeichen& format) {
  if (text.isEmpty()) return;
  if (!absatz.Laeufe.isEmpty() && absatz.Laeufe.back().Format == format)
    absatz.Laeufe.back().Text += text;
  else
    absatz.Laeufe.push_back({text, format});
}

namespace {

// Line break inside a paragraph (\line), kept distinct from the '\n' between paragraphs in
// Klartext.
constexpr QChar kZeilenumbruch(0x2028);
// Upper clamp for \fs in half points. 24 half points are 12 pt, the size used when \fs has no
// value and after \plain.
constexpr int kMaxHalbpunkte = 4000;
constexpr int kStandardHalbpunkte = 24;

// ---- reading ------------------------------------------------------------------------------------

enum class TZiel { Text, Schriften, Farben, Aufzaehlung, Ueberspringen };

// Character format as the control words leave it: font and colour are table
// indices, resolved only when text is appended (the tables may come later).
struct TRohformat {
  int SchriftNr = -1;  // -1: the document's default font
  int Halbpunkte = kStandardHalbpunkte;
  bool Fett = false, Kursiv = false, Unterstrichen = false;
  // 0 means no colour. Aufgeloest looks up indices only from 1, which matches the empty first
  // entry the writer puts in the colour table.
  int FarbNr = 0;
};

struct TGruppe {
  TZiel Ziel = TZiel::Text;
  TRohformat Format;
  int UcAnzahl = 1;
};

// Destinations whose content is never shown: metadata, pictures, embedded
// objects, field instructions, other writers' list texts and tables.
const QSet<QByteArray>& UebersprungeneZiele() {
  static const QSet<QByteArray> ziele = {
      "stylesheet", "info",       "pict",       "object",   "objdata",   "objclass",   "header",
      "headerl",    "headerr",    "headerf",    "footer",   "footerl",   "footerr",    "footerf",
      "footnote",   "annotation", "pntext",     "listtext", "fldinst",   "themedata",  "colorschememapping",
      "latentstyles", "datastore", "listtable", "listoverridetable", "rsidtbl", "generator", "xmlnstbl",
      "mmathPr",    "shp",        "shpinst",    "nonshppict", "bkmkstart", "bkmkend",  "filetbl",
      "revtbl",     "userprops",  "docvar",     "template", "private",   "atnid",      "atnauthor",
      "comment",    "fldtype",    "datafield",  "formfield", "xe",       "tc",         "txe",
      "background", "shpgrp",     "shptxt",     "sp",       "sn",        "sv",         "blipuid",
  };
  return ziele;
}

int Begrenzt(qint64 wert, int von, int bis) { return static_cast<int>(std::clamp<qint64>(wert, von, bis)); }

// Reads one RTF document in a single pass over 'Daten', which it holds by reference, so the data
// must outlive the reader. Text is collected in Puffer with the format of its first character. It
// is flushed by Ausgeben before anything that may change the format or end a group, so each run
// keeps the format it was read in.
class TLeser {
 public:
  explicit TLeser(const QByteArray& daten) : Daten(daten) { Stapel.push_back(TGruppe{}); }

  TRtfDokument Lies() {
    // Stops at the end of the data or when the outermost group closes; anything after that is
    // ignored.
    while (Pos < Daten.size() && !Fertig) {
      const char c = Daten[Pos++];
      // While UeberTiefe is positive, bytes only track brace depth and produce nothing.
      if (UeberTiefe > 0) {
        UeberspringeTief(c);
        continue;
      }
      switch (c) {
        case '{': GruppeAuf(); break;
        case '}': GruppeZu(); break;
        case '\\': Steuerzeichen(); break;
        case '\r':
        case '\n': break;
        // Raw bytes other than CR and LF are read as Windows-1252 characters.
        default: Zeichen(Cp1252::ByteNachZeichen(static_cast<unsigned char>(c))); break;
      }
    }
    // Buffered text and an unfinished paragraph are kept even without a closing '}' or \par.
    Ausgeben();
    if (!Absatz.Laeufe.isEmpty()) AbsatzEnde();
    return Dokument;
  }

 private:
  TGruppe& Aktuell() { return Stapel.back(); }

  // Inside a group beyond the nesting limit only braces count.
  void UeberspringeTief(char c) {
    if (c == '\\') {
      // The byte after a backslash is skipped, so \{ and \} leave the depth unchanged.
      ++Pos;  // an escaped brace does not count
    } else if (c == '{') {
      // Saturates instead of wrapping on extremely deep input.
      if (UeberTiefe < std::numeric_limits<int>::max()) ++UeberTiefe;
    } else if (c == '}') {
      --UeberTiefe;
    }
  }

  void GruppeAuf() {
    Ausgeben();
    Ueberspringen = 0;
    // Beyond Rtf::MaxTiefe no state is pushed. The whole group is passed over by brace counting,
    // and normal reading resumes after its matching '}'.
    if (Stapel.size() > Rtf::MaxTiefe) {
      UeberTiefe = 1;
      return;
    }
    Stapel.push_back(Stapel.back());
    // Marks the group's first token, so that '\*' directly after '{' can be recognised.
    GruppenAnfang = true;
  }

  void GruppeZu() {
    Ausgeben();
    Ueberspringen = 0;
    GruppenAnfang = false;
    // A font entry whose name did not end with ';' is still recorded when its group closes.
    if (Aktuell().Ziel == TZiel::Schriften) SchriftEintragen();
    Stapel.pop_back();
    // The outermost group has closed: the document ends here.
    if (Stapel.size() <= 1) {
      if (Stapel.isEmpty()) Stapel.push_back(TGruppe{});
      Fertig = true;
    }
  }

  // Pos points just past the backslash. A non-letter makes a control symbol. Otherwise the letters
  // form the word (only the first 32 kept), then an optional '-' and digits, and one delimiting
  // space is consumed. "\fs24 Hi" gives word fs, value 24, and "Hi" is then read as text.
  void Steuerzeichen() {
    if (Pos >= Daten.size()) return;
    const char c = Daten[Pos];
    const bool sternchen = GruppenAnfang && c == '*';
    GruppenAnfang = false;
    if (!IstBuchstabe(c)) {
      ++Pos;
      Sonderzeichen(c);
      // '\*' at a group start marks the next control word as an ignorable destination.
      if (sternchen) Sternchen = true;
      return;
    }
    QByteArray wort;
    while (Pos < Daten.size() && IstBuchstabe(Daten[Pos])) {
      if (wort.size() < 32) wort += Daten[Pos];
      ++Pos;
    }
    bool hatWert = false;
    qint64 wert = 0;
    bool negativ = false;
    if (Pos < Daten.size() && Daten[Pos] == '-') {
      negativ = true;
      ++Pos;
    }
    while (Pos < Daten.size() && Daten[Pos] >= '0' && Daten[Pos] <= '9') {
      hatWert = true;
      // Digits after the value reaches 10^9 are consumed but no longer added, so it stays small;
      // Begrenzt clamps it later.
      if (wert < 1000000000LL) wert = wert * 10 + (Daten[Pos] - '0');
      ++Pos;
    }
    if (negativ) wert = -wert;
    if (Pos < Daten.size() && Daten[Pos] == ' ') ++Pos;
    const bool ignorierbar = Sternchen;
    Sternchen = false;
    // Buffered text is flushed before the word can change the format.
    Ausgeben();
    Steuerwort(wort, hatWert, wert, ignorierbar);
  }

  static bool IstBuchstabe(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

  static int Hexwert(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  void Sonderzeichen(char c) {
    switch (c) {
      case '\'': {
        // \'hh reads two hex digits as a Windows-1252 byte. If either digit is missing or not hex,
        // only the \' is dropped and what follows is read as ordinary input.
        const int hoch = Pos < Daten.size() ? Hexwert(Daten[Pos]) : -1;
        const int tief = Pos + 1 < Daten.size() ? Hexwert(Daten[Pos + 1]) : -1;
        if (hoch < 0 || tief < 0) return;
        Pos += 2;
        Zeichen(Cp1252::ByteNachZeichen(static_cast<unsigned char>(hoch * 16 + tief)));
        return;
      }
      case '\\':
      case '{':
      case '}': Zeichen(QLatin1Char(c)); return;
      case '~': Zeichen(QChar(0x00A0)); return;
      case '_': Zeichen(QLatin1Char('-')); return;
      // A backslash before a line break ends a paragraph, but only in body text.
      case '\r':
      case '\n':
        if (Aktuell().Ziel == TZiel::Text) {
          Ausgeben();
          AbsatzEnde();
        }
        return;
      default: return;  // "\-", "\*", "\|", "\:" and unknown symbols show nothing
    }
  }

  void Steuerwort(const QByteArray& wort, bool hatWert, qint64 wert, bool ignorierbar) {
    TGruppe& gruppe = Aktuell();
    if (wort == "bin") {
      // Binary data: skipped unread, whatever the destination.
      if (hatWert && wert > 0) Pos += std::min<qint64>(wert, Daten.size() - Pos);
      return;
    }
    // In a skipped group, \bin is the only word that still has an effect.
    if (gruppe.Ziel == TZiel::Ueberspringen) return;
    // An ignorable destination is skipped unless it is \pn, whose level words mark list
    // paragraphs.
    if (ignorierbar) {
      gruppe.Ziel = (wort == "pn") ? TZiel::Aufzaehlung : TZiel::Ueberspringen;
      return;
    }
    if (UebersprungeneZiele().contains(wort)) {
      gruppe.Ziel = TZiel::Ueberspringen;
      return;
    }
    if (wort == "u") {
      // Signed 16 bits, in text and in table entries alike; the next
      // UcAnzahl characters are the fallback for readers without Unicode.
      Zeichen(QChar(static_cast<char16_t>(static_cast<quint16>(wert & 0xFFFF))));
      Ueberspringen = gruppe.UcAnzahl;
      return;
    }
    if (wort == "deff") {
      // \deffN selects the font used while a run's font number is -1.
      StandardSchrift = Begrenzt(wert, -1, 1 << 20);
      return;
    }
    if (wort == "uc") {
      gruppe.UcAnzahl = Begrenzt(wert, 0, 10);
      return;
    }
    if (wort == "fonttbl") {
      gruppe.Ziel = TZiel::Schriften;
      return;
    }
    if (wort == "colortbl") {
      gruppe.Ziel = TZiel::Farben;
      // Components start at 0 and each ';' stores the current red, green and blue, then resets
      // them. An empty entry before the first ';' therefore becomes colour 0 at index 0.
      FarbeNeu();
      return;
    }
    if (wort == "pn") {
      gruppe.Ziel = TZiel::Aufzaehlung;
      return;
    }
    switch (gruppe.Ziel) {
      case TZiel::Schriften:
        if (wort == "f") {
          // A new \f inside the font table first stores the previous entry (if it has a name),
          // then starts the next number.
          SchriftEintragen();
          SchriftNr = Begrenzt(wert, -1, 1 << 20);
        }
        return;
      case TZiel::Farben:
        if (wort == "red") Rot = Begrenzt(wert, 0, 255);
        if (wort == "green") Gruen = Begrenzt(wert, 0, 255);
        if (wort == "blue") Blau = Begrenzt(wert, 0, 255);
        return;
      case TZiel::Aufzaehlung:
        if (wort == "pnlvlblt" || wort == "pnlvlbody" || wort == "pnlvlcont") Aufzaehlung = true;
        return;
      case TZiel::Ueberspringen: return;
      case TZiel::Text: TextSteuerwort(wort, hatWert, wert); return;
    }
  }

  void TextSteuerwort(const QByteArray& wort, bool hatWert, qint64 wert) {
    TGruppe& gruppe = Aktuell();
    TRohformat& f = gruppe.Format;
    // Toggle words are on without a value or with a non-zero value: \b and \b1 set bold, \b0
    // clears it.
    const bool an = !hatWert || wert != 0;
    // \sect and \page end a paragraph just like \par.
    if (wort == "par" || wort == "sect" || wort == "page") {
      AbsatzEnde();
    } else if (wort == "line") {
      Zeichen(kZeilenumbruch);
    } else if (wort == "tab") {
      Zeichen(QLatin1Char('\t'));
    } else if (wort == "pard") {
      Ausrichtung = TRtfAusrichtung::Links;
      Aufzaehlung = false;
    } else if (wort == "ql" || wort == "qj" || wort == "qd") {
      Ausrichtung = TRtfAusrichtung::Links;
    } else if (wort == "qc") {
      Ausrichtung = TRtfAusrichtung::Mitte;
    } else if (wort == "qr") {
      Ausrichtung = TRtfAusrichtung::Rechts;
    } else if (wort == "ls") {
      Aufzaehlung = true;
    } else if (wort == "plain") {
      // \plain resets the character format, with font -1 meaning the default font.
      f = TRohformat{};
    } else if (wort == "b") {
      f.Fett = an;
    } else if (wort == "i") {
      f.Kursiv = an;
    } else if (wort == "ulnone") {
      f.Unterstrichen = false;
    } else if (wort.startsWith("ul") && wort != "ulc") {
      f.Unterstrichen = an;
    } else if (wort == "f") {
      f.SchriftNr = Begrenzt(wert, -1, 1 << 20);
    } else if (wort == "fs") {
      f.Halbpunkte = hatWert ? Begrenzt(wert, 1, kMaxHalbpunkte) : kStandardHalbpunkte;
    } else if (wort == "cf") {
      f.FarbNr = Begrenzt(wert, 0, 1 << 20);
    } else if (wort == "emdash") {
      Zeichen(QChar(0x2014));
    } else if (wort == "endash") {
      Zeichen(QChar(0x2013));
    } else if (wort == "bullet") {
      Zeichen(QChar(0x2022));
    } else if (wort == "lquote") {
      Zeichen(QChar(0x2018));
    } else if (wort == "rquote") {
      Zeichen(QChar(0x2019));
    } else if (wort == "ldblquote") {
      Zeichen(QChar(0x201C));
    } else if (wort == "rdblquote") {
      Zeichen(QChar(0x201D));
    }
  }

  void Zeichen(QChar c) {
    if (Ueberspringen > 0) {
      --Ueberspringen;
      return;
    }
    switch (Aktuell().Ziel) {
      case TZiel::Text:
        // Control characters other than tab are dropped from body text.
        if (c.unicode() < 0x20 && c != QLatin1Char('\t')) return;
        // The format is resolved when the first character of a run is buffered, so the font and
        // colour tables read by then apply.
        if (Puffer.isEmpty()) PufferFormat = Aufgeloest(Aktuell().Format);
        Puffer += c;
        return;
      case TZiel::Schriften:
        // Font names end at ';' and are capped at 256 characters.
        if (c == QLatin1Char(';'))
          SchriftEintragen();
        else if (Schriftname.size() < 256 && c.unicode() >= 0x20)
          Schriftname += c;
        return;
      case TZiel::Farben:
        if (c == QLatin1Char(';')) {
          // Colours are packed as 0xRRGGBB, with at most 4096 entries stored.
          if (Farben.size() < 4096) Farben.push_back(quint32(Rot) << 16 | quint32(Gruen) << 8 | quint32(Blau));
          FarbeNeu();
        }
        return;
      case TZiel::Aufzaehlung:
      case TZiel::Ueberspringen: return;
    }
  }

  TRtfZeichen Aufgeloest(const TRohformat& roh) const {
    TRtfZeichen f;
    // Unknown font numbers yield an empty name, the default font. Colour index 0, or one outside
    // the table, yields 0.
    f.Schrift = Schriften.value(roh.SchriftNr < 0 ? StandardSchrift : roh.SchriftNr);
    f.Halbpunkte = roh.Halbpunkte;
    f.Fett = roh.Fett;
    f.Kursiv = roh.Kursiv;
    f.Unterstrichen = roh.Unterstrichen;
    f.Farbe = roh.FarbNr > 0 && roh.FarbNr < Farben.size() ? Farben[roh.FarbNr] : 0;
    return f;
  }

  // The collected text goes into the paragraph with the format it was typed in.
  void Ausgeben() {
    if (Puffer.isEmpty()) return;
    Rtf::HaengeAn(Absatz, Puffer, PufferFormat);
    Puffer.clear();
  }

  // Alignment and list flag are the reader's values at the end of the paragraph, not at its start.
  void AbsatzEnde() {
    Ausgeben();
    Absatz.Ausrichtung = Ausrichtung;
    Absatz.Aufzaehlung = Aufzaehlung;
    Dokument.Absaetze.push_back(std::move(Absatz));
    Absatz = TRtfAbsatz{};
  }

  // A font is recorded only with a number, a non-empty trimmed name and a number not used yet, so
  // the first definition wins. The name buffer is cleared in every case.
  void SchriftEintragen() {
    const QString name = Schriftname.trimmed();
    if (SchriftNr >= 0 && !name.isEmpty() && !Schriften.contains(SchriftNr) && Schriften.size() < 4096)
      Schriften.insert(SchriftNr, name);
    Schriftname.clear();
  }

  void FarbeNeu() { Rot = Gruen = Blau = 0; }

  const QByteArray& Daten;
  qsizetype Pos = 0;
  bool Fertig = false;
  QVector<TGruppe> Stapel;
  int UeberTiefe = 0;
  bool GruppenAnfang = false;
  bool Sternchen = false;
  int Ueberspringen = 0;

  QHash<int, QString> Schriften;
  int StandardSchrift = 0;
  int SchriftNr = -1;
  QString Schriftname;
  QVector<quint32> Farben;
  int Rot = 0, Gruen = 0, Blau = 0;

  TRtfAusrichtung Ausrichtung = TRtfAusrichtung::Links;
  bool Aufzaehlung = false;
  TRtfAbsatz Absatz;
  QString Puffer;
  TRtfZeichen PufferFormat;
  TRtfDokument Dokument;
};

// Decodes as Windows-1252 and removes CR. It then makes one default-format paragraph per '\n',
// dropping control characters except tab. Empty lines become empty paragraphs: "a\n" gives two,
// the second empty.
TRtfDokument LiesKlartext(const QByteArray& daten) {
  TRtfDokument dokument;
  QString text = Cp1252::Dekodiere(daten);
  text.remove(QLatin1Char('\r'));
  if (text.isEmpty()) return dokument;
  for (const QString& zeile : text.split(QLatin1Char('\n'))) {
    QString sichtbar;
    for (QChar c : zeile)
      if (c.unicode() >= 0x20 || c == QLatin1Char('\t')) sichtbar += c;
    TRtfAbsatz absatz;
    Rtf::HaengeAn(absatz, sichtbar, TRtfZeichen{});
    dokument.Absaetze.push_back(absatz);
  }
  return dokument;
}

// ---- writing ------------------------------------------------------------------------------------

void SchreibeText(QByteArray& rtf, const QString& text) {
  for (QChar c : text) {
    const ushort u = c.unicode();
    if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}')) {
      rtf += '\\';
      rtf += char(u);
    } else if (c == QLatin1Char('\t')) {
      rtf += "\\tab ";
    } else if (c == kZeilenumbruch) {
      rtf += "\\line ";
    } else if (u >= 0x20 && u < 0x7F) {
      rtf += char(u);
    } else if (const int b = Cp1252::ZeichenNachByte(c); b >= 0x80 && b <= 0xFF && u >= 0x80) {
      rtf += "\\'" + QByteArray::number(b, 16).rightJustified(2, '0');
    } else {
      rtf += "\\u" + QByteArray::number(static_cast<qint16>(u)) + '?';
    }
  }
}

// Drops ';' and control characters so a name cannot end its font-table entry early.
QString Schriftname(const QString& name) {
  QString sauber;
  for (QChar c : name)
    if (c != QLatin1Char(';') && c.unicode() >= 0x20) sauber += c;
  return sauber;
}

}  // namespace

TRtfDokument Rtf::Lies(const QByteArray& rtf) {
  // Leading whitespace is ignored only for the header test; TLeser still reads the untrimmed
  // bytes.
  if (!rtf.trimmed().startsWith("{\\rtf")) return LiesKlartext(rtf);
  return TLeser(rtf).Lies();
}

QByteArray Rtf::Schreibe(const TRtfDokument& dokument) {
  // Tables of the fonts and colours in use. The default font (empty name) is
  // written as an index outside the table, which reads back as no font.
  QStringList schriften;
  QVector<quint32> farben;
  for (const TRtfAbsatz& absatz : dokument.Absaetze)
    for (const TRtfLauf& lauf : absatz.Laeufe) {
      const QString name = Schriftname(lauf.Format.Schrift);
      if (!name.isEmpty() && !schriften.contains(name)) schriften << name;
      if (lauf.Format.Farbe != 0 && !farben.contains(lauf.Format.Farbe)) farben << lauf.Format.Farbe;
    }

  QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl";
  for (int i = 0; i < schriften.size(); ++i) {
    rtf += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset0 ";
    SchreibeText(rtf, schriften[i]);
    rtf += ";}";
  }
  // The colour table starts with an empty entry, so collected colour k is written at index k+1 and
  // \cf0 means no colour.
  rtf += "}\r\n{\\colortbl ;";
  for (quint32 farbe : farben)
    rtf += "\\red" + QByteArray::number((farbe >> 16) & 0xFF) + "\\green" + QByteArray::number((farbe >> 8) & 0xFF) +
           "\\blue" + QByteArray::number(farbe & 0xFF) + ';';
  rtf += "}\r\n\\viewkind4\\uc1";

  bool erster = true;
  TRtfZeichen stand;
  for (const TRtfAbsatz& absatz : dokument.Absaetze) {
    rtf += "\\pard";
    if (absatz.Ausrichtung == TRtfAusrichtung::Mitte) rtf += "\\qc";
    if (absatz.Ausrichtung == TRtfAusrichtung::Rechts) rtf += "\\qr";
    // A list paragraph gets a \pn group with a bullet-level word, which the reader turns back into
    // Aufzaehlung, plus a hanging indent.
    if (absatz.Aufzaehlung) rtf += "{\\*\\pn\\pnlvlblt\\pnindent0{\\pntxtb\\'b7}}\\fi-360\\li360";
    for (const TRtfLauf& lauf : absatz.Laeufe) {
      const TRtfZeichen& f = lauf.Format;
      const QString name = Schriftname(f.Schrift);
      // The default font gets index schriften.size(), one past the table, which the reader
      // resolves to an empty name.
      const int nr = name.isEmpty() ? static_cast<int>(schriften.size()) : static_cast<int>(schriften.indexOf(name));
      // Format words are written for the first run and afterwards only where the format changed
      // since the previous run. This also holds across paragraphs, since \pard does not reset the
      // character format.
      if (erster || Schriftname(stand.Schrift) != name) rtf += "\\f" + QByteArray::number(nr);
      if (erster || stand.Halbpunkte != f.Halbpunkte) rtf += "\\fs" + QByteArray::number(f.Halbpunkte);
      if (erster || stand.Farbe != f.Farbe)
        rtf += "\\cf" + QByteArray::number(f.Farbe == 0 ? 0 : farben.indexOf(f.Farbe) + 1);
      if (erster || stand.Fett != f.Fett) rtf += f.Fett ? "\\b" : "\\b0";
      if (erster || stand.Kursiv != f.Kursiv) rtf += f.Kursiv ? "\\i" : "\\i0";
      if (erster || stand.Unterstrichen != f.Unterstrichen) rtf += f.Unterstrichen ? "\\ul" : "\\ulnone";
      // The space ends the last control word so that the run's text is not read as part of it.
      rtf += ' ';
      SchreibeText(rtf, lauf.Text);
      stand = f;
      erster = false;
    }
    rtf += "\\par\r\n";
  }
  rtf += "}\r\n";
  return rtf;
}
