/*
 * Implements member notes, the font format and table templates as records that write their fields
 * under numeric ids and read them back by id. Note editing and font choice go through window
 * functions installed from outside; without them nothing is shown and nothing changes. TFormat
 * keeps its loose stored fields and the font object FSchrift in step: every setter changes the
 * font first and then copies it into the fields, and reading copies the fields back into the font.
 * Plain text becomes note text as RTF bytes in code page 1252.
 */
#include "core/U_Notiz.h"

#include "base/U_Allgemein.h"
#include "base/U_Datum.h"
#include "base/U_Zeichensatz.h"
#include "core/U_OLA.h"

namespace {

// A function-local static is built on first use, so a window function installed before any other
// use is the one every later call sees.
TNotizFenster& Notizfenster() {
  static TNotizFenster fenster;
  return fenster;
}

TSchriftDialog& Schriftdialog() {
  static TSchriftDialog dialog;
  return dialog;
}

}  // namespace

void SetzeNotizFenster(TNotizFenster fenster) { Notizfenster() = std::move(fenster); }
void SetzeSchriftDialog(TSchriftDialog dialog) { Schriftdialog() = std::move(dialog); }

// The display name: empty for an empty reference, the stored name without a database, the name
// marked " (nicht vorhanden!)" when a user with a non-zero ID is not found, else the user's full
// name unless that is blank.
QString NotizBenutzer(const TVerweisBen& verweis, const TOLA* datenbank) {
  if (verweis.Name.isEmpty()) return QString();
  if (!datenbank) return verweis.Name;
  const TBenutzer* benutzer = datenbank->BenutzerNach(verweis.Name, verweis.ID);
  if (!benutzer) return verweis.ID != 0 ? verweis.Name + QStringLiteral(" (nicht vorhanden!)") : verweis.Name;
  return benutzer->VollerName.trimmed().isEmpty() ? verweis.Name : benutzer->VollerName;
}

// ---- TNotiz ---------------------------------------------------------------------

std::unique_ptr<TNotiz> TNotiz::NeueNotiz(TOLA* datenbank, TBenutzer* benutzer) {
  // The author is set before the window opens. Any result but neGespeichert gives null, so without
  // a window layer (neUnveraendert) no note is ever created.
  auto notiz = std::make_unique<TNotiz>(datenbank);
  notiz->Verfasser.SetzeBenutzer(benutzer, true);
  if (notiz->Bearbeiten(nullptr) != neGespeichert) return nullptr;
  return notiz;
}

// Builds a whole RTF document with a fixed header.
QByteArray NotiztextAusKlartext(const QString& text) {
  QByteArray rtf(
      "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1031{\\fonttbl{\\f0\\fnil\\fcharset0 Tahoma;}}\r\n"
      "\\viewkind4\\uc1\\pard\\f0\\fs20 ");
  // Each character is handled on its own: newline becomes \par, CR is dropped, so CR LF gives one
  // \par.
  for (const QChar c : text) {
    const int b = Cp1252::ZeichenNachByte(c);
    if (c == u'\n') {
      rtf += "\\par\r\n";
    } else if (c == u'\r') {
      continue;
    } else if (b < 0) {
      // One UTF-16 unit per escape, as RTF readers expect; '?' for readers without \u.
      rtf += "\\u" + QByteArray::number(qint16(c.unicode())) + '?';
    } else if (c == u'\\' || c == u'{' || c == u'}') {
      // Backslash and braces are RTF control characters and must be escaped to stay literal.
      rtf += '\\';
      rtf += char(b);
    } else if (b >= 0x80) {
      // Lower-case hex without padding is still two digits here because b is at least 0x80, e.g.
      // 'ä' (0xE4) becomes "\'e4".
      rtf += "\\'" + QByteArray::number(b, 16);
    } else {
      rtf += char(b);
    }
  }
  // Closes the last paragraph and the group; a text ending in a newline therefore ends with two
  // \par.
  rtf += "\\par\r\n}\r\n";
  return rtf;
}

int TNotiz::Bearbeiten(TBenutzer* bearbeiter) {
  // Without a window layer (command line, tests without a window) nothing is shown.
  if (!Notizfenster()) return neUnveraendert;
  return UebernimmFenster(Notizfenster()(*this, bearbeiter), bearbeiter);
}

// Result 3 deletes, 1 saves, anything else leaves the note unchanged. Bearbeiter is set only when
// one is given, so NeueNotiz leaves it empty.
int TNotiz::UebernimmFenster(const TNotizFensterErgebnis& fenster, TBenutzer* bearbeiter) {
  if (fenster.Modalergebnis == 3) return neLoeschen;
  if (fenster.Modalergebnis != 1) return neUnveraendert;
  if (bearbeiter) Bearbeiter.SetzeBenutzer(bearbeiter, true);
  Betreff = fenster.Betreff.trimmed();
  // A note without a date keeps Termin 0.
  Termin = fenster.MitTermin ? fenster.Termin : 0;
  Text = fenster.Text;
  // Size is taken only when the window was in normal size, so a maximised size is never stored.
  if (fenster.NormaleGroesse) {
    Breite = fenster.Breite;
    Hoehe = fenster.Hoehe;
  }
  return neGespeichert;
}

// The ids here must match those in FeldLesen; reading dispatches by id, not by position.
void TNotiz::FelderSchreiben(TOLAStream& stream, quint8 flags, bool& ok) {
  SchreibeByte(stream, 10, Reserve);
  SchreibeString(stream, 20, Betreff);
  SchreibeDouble(stream, 30, Termin);
  SchreibeBytes(stream, 40, Text);
  SchreibeInt(stream, 50, Breite);
  SchreibeInt(stream, 60, Hoehe);
  SchreibeUnterobjekt(stream, 200, Verfasser, flags, ok);
  SchreibeUnterobjekt(stream, 210, Bearbeiter, flags, ok);
}

void TNotiz::FeldLesen(quint16 id, TOLAStream& stream, qint64 laenge, bool& ok, bool& unbekannt) {
  switch (id) {
    case 10: LeseWert(stream, Reserve, laenge); break;
    case 20: LeseString(stream, Betreff, laenge); break;
    case 30: LeseWert(stream, Termin, laenge); break;
    case 40: LeseBytes(stream, Text, laenge); break;
    case 50: LeseWert(stream, Breite, laenge); break;
    case 60: LeseWert(stream, Hoehe, laenge); break;
    case 200: LeseUnterobjekt(stream, Verfasser, laenge, ok); break;
    case 210: LeseUnterobjekt(stream, Bearbeiter, laenge, ok); break;
    // Unknown ids are only flagged, so the caller can skip fields of other formats.
    default: unbekannt = true;
  }
}

void TNotiz::KopiereVon(const TDateiEA& quelle) {
  TDateiEA::KopiereVon(quelle);
  // The cast is unchecked: quelle must be a TNotiz. The database of this note is not copied.
  const auto& q = static_cast<const TNotiz&>(quelle);
  Reserve = q.Reserve;
  Betreff = q.Betreff;
  Termin = q.Termin;
  Text = q.Text;
  Breite = q.Breite;
  Hoehe = q.Hoehe;
  Verfasser.KopiereVon(q.Verfasser);
  Bearbeiter.KopiereVon(q.Bearbeiter);
}

// ---- TNotizListe ------------------------------------------------------------------

TNotizListe::TNotizListe(TOLA* datenbank)
    : TTypListe<TNotiz>([](const TListe& liste) -> std::unique_ptr<TDateiEA> {
        // The factory reads the list's database when each note is made, so notes read after
        // SetzeDatenbank get the new one.
        return std::make_unique<TNotiz>(static_cast<const TNotizListe&>(liste).FDatenbank);
      }),
      FDatenbank(datenbank) {}

void TNotizListe::SetzeDatenbank(TOLA* datenbank) {
  FDatenbank = datenbank;
  // Notes already in the list are rebound too, keeping every note on the list's database.
  for (int i = 0; i < Anzahl(); ++i) (*this)[i].Datenbank = datenbank;
}

// ---- TFormat ------------------------------------------------------------------------

TFormat::TFormat() { SchriftNachFeldern(); }

void TFormat::SchriftNachFeldern() { FSchrift = {Schriftart, Groesse, Stil, Farbe}; }

void TFormat::FelderNachSchrift() {
  Schriftart = FSchrift.Name;
  Groesse = FSchrift.Groesse;
  Stil = FSchrift.Stil;
  Farbe = FSchrift.Farbe;
}

void TFormat::SetzeGroesse(qint32 punkte) {
  // A font keeps its size when asked for one that is not positive.
  if (punkte > 0) FSchrift.Groesse = punkte;
  FelderNachSchrift();
}

void TFormat::SetzeStil(quint8 stil) {
  // Only the four style bits survive; any other bit of stil is dropped.
  FSchrift.Stil = stil & (fsFett | fsKursiv | fsUnterstrichen | fsDurchgestrichen);
  FelderNachSchrift();
}

void TFormat::SetzeFarbe(quint32 farbe) {
  FSchrift.Farbe = farbe;
  FelderNachSchrift();
}

void TFormat::SetzeSchriftart(const QString& name) {
  FSchrift.Name = name;
  FelderNachSchrift();
}

bool TFormat::SchriftWaehlen() {
  if (!Schriftdialog()) return false;
  // The dialog works on a copy, so cancelling leaves the font as it was; false without a dialog or
  // on cancel.
  TSchrift gewaehlt = FSchrift;
  if (!Schriftdialog()(gewaehlt)) return false;
  FSchrift = gewaehlt;
  FelderNachSchrift();
  return true;
}

void TFormat::FelderSchreiben(TOLAStream& stream, quint8, bool&) {
  SchreibeString(stream, 10, Schriftart);
  SchreibeInt(stream, 20, Groesse);
  SchreibeByte(stream, 30, Stil);
  SchreibeSet32(stream, 40, Farbe);
  // Hintergrund is not part of the font and lives only in its field.
  SchreibeSet32(stream, 100, Hintergrund);
}

void TFormat::StreamLesen(TOLAStream& stream, qint64 laenge, bool& ok) {
  TDateiEA::StreamLesen(stream, laenge, ok);
  // Reading fills only the fields; without rebuilding the font, FSchrift would keep the
  // constructor's values.
  SchriftNachFeldern();
}

void TFormat::FeldLesen(quint16 id, TOLAStream& stream, qint64 laenge, bool&, bool& unbekannt) {
  switch (id) {
    case 10: LeseString(stream, Schriftart, laenge); break;
    case 20: LeseWert(stream, Groesse, laenge); break;
    case 30: LeseFest(stream, &Stil, 1, laenge); break;
    case 40: LeseWert(stream, Farbe, laenge); break;
    case 100: LeseWert(stream, Hintergrund, laenge); break;
    default: unbekannt = true;
  }
}

void TFormat::KopiereVon(const TDateiEA& quelle) {
  TDateiEA::KopiereVon(quelle);
  const auto& q = static_cast<const TFormat&>(quelle);
  Schriftart = q.Schriftart;
  Groesse = q.Groesse;
  Stil = q.Stil;
  Farbe = q.Farbe;
  Hintergrund = q.Hintergrund;
  FSchrift = q.FSchrift;
}

// ---- TTabVorlage ----------------------------------------------------------------------

TTabVorlage::TTabVorlage() : Bezugsdatum(Heute()) {
  // Defaults: header 10 points bold in colour 0x800000, rows 11 points in colour 0; Bezugsdatum is
  // today.
  KopfFormat.SetzeGroesse(10);
  KopfFormat.SetzeStil(fsFett);
  KopfFormat.SetzeFarbe(0x800000);
  ZeilenFormat.SetzeGroesse(11);
  ZeilenFormat.SetzeFarbe(0);
}

// An index outside the columns gives 0 instead of failing.
qint32 TTabVorlage::Spalte(int i) const { return i >= 0 && i < SpaltenAnzahl() ? Spalten[i] : 0; }

void TTabVorlage::SpalteAnhaengen(quint8 id) { Spalten.append(id); }

void TTabVorlage::SpaltenEntfernen(int von, int bis) {
  // The range is clamped first, e.g. von -2, bis 10 with 5 columns removes columns 0..4; an empty
  // range removes nothing.
  von = std::max(von, 0);
  bis = std::min(bis, SpaltenAnzahl() - 1);
  if (von > bis) return;
  Spalten.remove(von, bis - von + 1);
}

// A negative count becomes 0.
void TTabVorlage::SetzeSortierAnzahl(int anzahl) { Sortierung.resize(std::max(anzahl, 0)); }

QString TTabVorlage::VorlageAlsText() const {
  QString text = Titel;
  // Example: title "Liste" with columns 3 and 7 gives "Liste;3;7".
  for (qint32 id : Spalten) text += ';' + QString::number(id);
  return text;
}

void TTabVorlage::VorlageAusText(const QString& text) {
  const QString trenner = QStringLiteral(";");
  const int n = AnzahlFelder(text, trenner);
  Titel = Feld(text, trenner, 1);
  Spalten.clear();
  // Field 1 is the title; each later field is a column id, and one that is no number becomes 0 so
  // the positions of the others are kept.
  for (int i = 2; i <= n; ++i) {
    bool zahl = false;
    const qint32 id = Feld(text, trenner, i).toInt(&zahl);
    Spalten.append(zahl ? id : 0);
  }
}

// Bezugsdatum and Rechendatum are not written, though KopiereVon copies them.
void TTabVorlage::FelderSchreiben(TOLAStream& stream, quint8 flags, bool& ok) {
  SchreibeString(stream, 10, Titel);
  SchreibeByte(stream, 20, Optionen);
  SchreibeUnterobjekt(stream, 30, KopfFormat, flags, ok);
  SchreibeUnterobjekt(stream, 40, ZeilenFormat, flags, ok);
  SchreibeIntArray(stream, 100, Spalten);
  SchreibeIntArray(stream, 200, Sortierung);
  SchreibeString(stream, 300, Filter);
  SchreibeByte(stream, 400, Optionen2);
  SchreibeSet32(stream, 500, Gruppenmaske);
}

void TTabVorlage::FeldLesen(quint16 id, TOLAStream& stream, qint64 laenge, bool& ok, bool& unbekannt) {
  switch (id) {
    case 10: LeseString(stream, Titel, laenge); break;
    case 20: LeseFest(stream, &Optionen, 1, laenge); break;
    case 30: LeseUnterobjekt(stream, KopfFormat, laenge, ok); break;
    case 40: LeseUnterobjekt(stream, ZeilenFormat, laenge, ok); break;
    case 100: LeseIntArray(stream, Spalten, laenge); break;
    case 200: LeseIntArray(stream, Sortierung, laenge); break;
    case 300: LeseString(stream, Filter, laenge); break;
    case 400: LeseFest(stream, &Optionen2, 1, laenge); break;
    case 500: LeseWert(stream, Gruppenmaske, laenge); break;
    default: unbekannt = true;
  }
}

void TTabVorlage::KopiereVon(const TDateiEA& quelle) {
  TDateiEA::KopiereVon(quelle);
  // The cast is unchecked: quelle must be a TTabVorlage.
  const auto& q = static_cast<const TTabVorlage&>(quelle);
  Titel = q.Titel;
  Optionen = q.Optionen;
  KopfFormat.KopiereVon(q.KopfFormat);
  ZeilenFormat.KopiereVon(q.ZeilenFormat);
  Spalten = q.Spalten;
  Sortierung = q.Sortierung;
  Filter = q.Filter;
  Optionen2 = q.Optionen2;
  Gruppenmaske = q.Gruppenmaske;
  Bezugsdatum = q.Bezugsdatum;
  Rechendatum = q.Rechendatum;
}
