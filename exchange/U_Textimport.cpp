#include "exchange/U_Textimport.h"

#include "core/U_OLA.h"
#include "base/U_Zeichensatz.h"
#include "base/U_Allgemein.h"
#include "base/U_Datum.h"
#include "base/U_Interaktion.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>

// ---- reading the file ----------------------------------------------------------

namespace {

const QByteArray kUtf8Bom("\xEF\xBB\xBF", 3);
// Far above 65,535 members of a few hundred bytes each.
constexpr qint64 kHoechstGroesse = qint64(256) << 20;

QStringList ZeilenVon(const QString& text) {
  QStringList zeilen;
  qsizetype anfang = 0;
  const qsizetype laenge = text.size();
  for (qsizetype i = 0; i < laenge; ++i) {
    const QChar c = text.at(i);
    if (c != u'\r' && c != u'\n') continue;
    zeilen.append(text.mid(anfang, i - anfang));
    if (c == u'\r' && i + 1 < laenge && text.at(i + 1) == u'\n') ++i;
    anfang = i + 1;
  }
  if (anfang < laenge) zeilen.append(text.mid(anfang));
  return zeilen;
}

bool HatMehrbyteZeichen(const QByteArray& bytes) {
  return std::any_of(bytes.begin(), bytes.end(), [](char b) { return static_cast<unsigned char>(b) >= 0x80; });
}

// The UTF-8 text of the bytes; false when they are no valid UTF-8.
bool AlsUtf8(const QByteArray& bytes, QString& text) {
  QStringDecoder dekodierer(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  text = dekodierer.decode(bytes);
  return !dekodierer.hasError();
}

// The characters of the line that Windows-1252 cannot hold, each once.
QString FremdeZeichen(const QString& zeile) {
  QString fremd;
  for (const QChar c : zeile)
    if (Cp1252::ZeichenNachByte(c) < 0 && !c.isSurrogate() && !fremd.contains(c)) fremd.append(c);
  // Characters beyond the basic plane come as surrogate pairs.
  for (qsizetype i = 0; i + 1 < zeile.size(); ++i)
    if (zeile.at(i).isHighSurrogate() && !fremd.contains(zeile.mid(i, 2))) fremd.append(zeile.mid(i, 2));
  return fremd;
}

// The UTF-16 text of the bytes after the byte-order mark; false when they
// are no valid UTF-16.
bool AlsUtf16(const QByteArray& bytes, bool bigEndian, QString& text) {
  QStringDecoder dekodierer(bigEndian ? QStringDecoder::Utf16BE : QStringDecoder::Utf16LE,
                            QStringDecoder::Flag::Stateless);
  text = dekodierer.decode(bytes);
  return !dekodierer.hasError() && bytes.size() % 2 == 0;
}

// In a file that is no valid UTF-8 as a whole: the first line that is UTF-8
// with characters beyond ASCII and the first line whose bytes are no UTF-8
// (both 1-based, 0 when there is none). Both set means a file written in
// two character sets.
std::pair<int, int> GemischteZeilen(const QByteArray& bytes) {
  int utf8Zeile = 0;
  int andereZeile = 0;
  int nummer = 0;
  qsizetype anfang = 0;
  const qsizetype laenge = bytes.size();
  // Lines end as in ZeilenVon, so that the numbers match the lines read.
  for (qsizetype i = 0; i <= laenge && (utf8Zeile == 0 || andereZeile == 0); ++i) {
    if (i < laenge && bytes.at(i) != '\r' && bytes.at(i) != '\n') continue;
    ++nummer;
    const QByteArray zeile = bytes.mid(anfang, i - anfang);
    if (i + 1 < laenge && bytes.at(i) == '\r' && bytes.at(i + 1) == '\n') ++i;
    anfang = i + 1;
    if (!HatMehrbyteZeichen(zeile)) continue;
    QString text;
    const bool utf8 = AlsUtf8(zeile, text);
    if (utf8 && utf8Zeile == 0) utf8Zeile = nummer;
    if (!utf8 && andereZeile == 0) andereZeile = nummer;
  }
  return {utf8Zeile, andereZeile};
}

}  // namespace

TTextzeilen ZerlegeText(const QByteArray& bytes) {
  TTextzeilen ergebnis;
  QString text;
  QString unicodeArt;  // the name of a Unicode form the text was read in
  const bool utf16le = bytes.startsWith(QByteArray("\xFF\xFE", 2));
  const bool utf16be = bytes.startsWith(QByteArray("\xFE\xFF", 2));
  if (utf16le || utf16be) {
    // "Unicode text" as spreadsheets save it.
    unicodeArt = QStringLiteral("UTF-16");
    if (!AlsUtf16(bytes.mid(2), utf16be, text)) {
      ergebnis.Meldung = QStringLiteral("Die Textdatei beginnt mit der Kennung für UTF-16 (Unicode), enthält aber "
                                        "Bytes, die kein gültiges UTF-16 sind.");
      return ergebnis;
    }
  } else if (bytes.startsWith(kUtf8Bom)) {
    ergebnis.Utf8 = true;
    unicodeArt = QStringLiteral("UTF-8");
    if (!AlsUtf8(bytes.mid(kUtf8Bom.size()), text)) {
      ergebnis.Meldung = QStringLiteral("Die Textdatei beginnt mit der Kennung für UTF-8, enthält aber Bytes, "
                                        "die kein gültiges UTF-8 sind.");
      return ergebnis;
    }
  } else if (HatMehrbyteZeichen(bytes) && AlsUtf8(bytes, text)) {
    ergebnis.Utf8 = true;
    unicodeArt = QStringLiteral("UTF-8");
  } else {
    // Windows-1252; a line in UTF-8 among them would turn into "MÃ¼ller".
    if (HatMehrbyteZeichen(bytes)) {
      const auto [utf8Zeile, andereZeile] = GemischteZeilen(bytes);
      if (utf8Zeile != 0 && andereZeile != 0) {
        ergebnis.Meldung =
            QStringLiteral("Die Textdatei mischt zwei Zeichensätze: Zeile %1 ist in UTF-8 geschrieben, Zeile %2 "
                           "in Windows-1252. Bitte die Datei einheitlich in einem Zeichensatz speichern und erneut "
                           "laden.")
                .arg(utf8Zeile)
                .arg(andereZeile);
        return ergebnis;
      }
    }
    text = Cp1252::Dekodiere(bytes);
  }
  ergebnis.Utf16 = utf16le || utf16be;
  ergebnis.Zeilen = ZeilenVon(text);
  if (!unicodeArt.isEmpty()) {
    for (int i = 0; i < ergebnis.Zeilen.size(); ++i) {
      const QString fremd = FremdeZeichen(ergebnis.Zeilen.at(i));
      if (fremd.isEmpty()) continue;
      ergebnis.Zeilen.clear();
      ergebnis.Meldung = QStringLiteral("Die Textdatei (") + unicodeArt + QStringLiteral(") enthält in Zeile ") +
                         QString::number(i + 1) +
                         QStringLiteral(" Zeichen, die der Zeichensatz Windows-1252 nicht kennt: \"") + fremd +
                         QStringLiteral("\". Bitte diese Zeichen ersetzen und die Datei erneut laden.");
      return ergebnis;
    }
  }
  ergebnis.Ok = true;
  return ergebnis;
}

TTextzeilen LeseTextdatei(const QString& name) {
  QFile datei(name);
  if (!datei.open(QIODevice::ReadOnly)) {
    TTextzeilen ergebnis;
    ergebnis.Meldung = QStringLiteral("Die Datei \"") + name + QStringLiteral("\" kann nicht geöffnet werden. ") +
                       datei.errorString();
    return ergebnis;
  }
  if (datei.size() > kHoechstGroesse) {
    TTextzeilen ergebnis;
    ergebnis.Meldung = QStringLiteral("Die Datei \"") + name + QStringLiteral("\" ist zu groß für einen Import.");
    return ergebnis;
  }
  return ZerlegeText(datei.readAll());
}

// ---- fields ----------------------------------------------------------------------

const std::vector<TImportfeldInfo>& Importfelder() {
  static const std::vector<TImportfeldInfo> felder = {
      {ifFrei, QStringLiteral("Frei (wird ignoriert)"), {}, QStringLiteral("»")},
      {ifNummer, QStringLiteral("Mitgliedsnummer"), {}, QStringLiteral("MNr.")},
      {ifNachname, QStringLiteral("Nachname"), QStringLiteral("Persönliche Angaben"), QStringLiteral("Nachname")},
      {ifVorname, QStringLiteral("Vorname"), QStringLiteral("Persönliche Angaben"), QStringLiteral("Vorname")},
      {ifTitel, QStringLiteral("Titel"), QStringLiteral("Persönliche Angaben"), QStringLiteral("Titel")},
      {ifZusatz, QStringLiteral("Zusatz"), QStringLiteral("Persönliche Angaben"), QStringLiteral("Zusatz")},
      {ifGeschlecht, QStringLiteral("Geschlecht (m/w)"), QStringLiteral("Persönliche Angaben"),
       QStringLiteral("Geschl.")},
      {ifGeburtsdatum, QStringLiteral("Geburtsdatum"), QStringLiteral("Persönliche Angaben"),
       QStringLiteral("Geburtsdt.")},
      {ifStrasse, QStringLiteral("Straße"), QStringLiteral("Adresse und Kontakt"), QStringLiteral("Straße")},
      {ifPLZ, QStringLiteral("PLZ"), QStringLiteral("Adresse und Kontakt"), QStringLiteral("PLZ")},
      {ifWohnort, QStringLiteral("Wohnort"), QStringLiteral("Adresse und Kontakt"), QStringLiteral("Wohnort")},
      {ifLand, QStringLiteral("Land"), QStringLiteral("Adresse und Kontakt"), QStringLiteral("Land")},
      {ifFestnetz, QStringLiteral("Festnetz"), QStringLiteral("Adresse und Kontakt"), QStringLiteral("Festnetz")},
      {ifMobil, QStringLiteral("Mobilnummer"), QStringLiteral("Adresse und Kontakt"), QStringLiteral("Mobil")},
      {ifEMail, QStringLiteral("E-Mail"), QStringLiteral("Adresse und Kontakt"), QStringLiteral("E-Mail")},
      {ifLink, QStringLiteral("Link"), QStringLiteral("Adresse und Kontakt"), QStringLiteral("Link")},
      {ifEintritt, QStringLiteral("Eintrittsdatum"), QStringLiteral("Vereinsdaten"), QStringLiteral("Eintrittsdt.")},
      {ifEhrenmitglied, QStringLiteral("Ehrenmitgliedschaft sei"), QStringLiteral("Vereinsdaten"),
       QStringLiteral("Ehrenm. seit")},
      {ifAbteilungen, QStringLiteral("Abteilungen (String)"), QStringLiteral("Vereinsdaten"),
       QStringLiteral("Abteilungen")},
      {ifAustritt, QStringLiteral("Austrittsdatum"), QStringLiteral("Vereinsdaten"), QStringLiteral("Austr.-Dt.")},
      {ifAustrittsgrund, QStringLiteral("Austrittsgrund"), QStringLiteral("Vereinsdaten"),
       QStringLiteral("Austrittsgrund (String)")},
      {ifAnrechnungsjahre, QStringLiteral("Anrechnungsjahre (0 bis 255)"), QStringLiteral("Vereinsdaten"),
       QStringLiteral("Anrechn.")},
      {ifEhrung, QStringLiteral("Ehrung (Mitgliedsjahre, 0 bis 255)"), QStringLiteral("Vereinsdaten"),
       QStringLiteral("Ehrung")},
      {ifBeitragsschluessel, QStringLiteral("Beitragsschlüssel (max. 5 Zeichen)"), QStringLiteral("Beitragsdaten"),
       QStringLiteral("BTS")},
      {ifGezahltBis, QStringLiteral("Beitrag-Gezahlt-Bis-Datum"), QStringLiteral("Beitragsdaten"),
       QStringLiteral("Gez.-Bis.-Dat.")},
      {ifZahlart, QStringLiteral("Zahlart (Rech, Last, Zahler)"), QStringLiteral("Beitragsdaten"),
       QStringLiteral("Zahlart")},
      {ifIBAN, QStringLiteral("IBAN"), QStringLiteral("Bankverbindung"), QStringLiteral("IBAN")},
      {ifBankleitzahl, QStringLiteral("Bankleitzahl"), QStringLiteral("Bankverbindung"),
       QStringLiteral("Bankleitzahl")},
      {ifKontonummer, QStringLiteral("Kontonummer"), QStringLiteral("Bankverbindung"), QStringLiteral("Kontonummer")},
      {ifKontoinhaber, QStringLiteral("Kontoinhaber"), QStringLiteral("Bankverbindung"),
       QStringLiteral("Kontoinhaber")},
      {ifMandatsreferenz, QStringLiteral("Mandatsreferenz"), QStringLiteral("Bankverbindung"),
       QStringLiteral("Mandatsref.")},
      {ifMandatsdatum, QStringLiteral("Mandatsdatum"), QStringLiteral("Bankverbindung"), QStringLiteral("Mandatsdt.")},
      {ifEmpfaengerkonto, QStringLiteral("Empfängerkontoschlüssel (max. 5 Zeichen)"),
       QStringLiteral("Bankverbindung"), QStringLiteral("EKS")},
      {ifBIC, QStringLiteral("BIC"), QStringLiteral("Bankverbindung"), QStringLiteral("BIC")},
      {ifZahler, QStringLiteral("Zahler (Mitgliedsnummer)"), {},
       QStringLiteral("Zahler")},
      {ifGruppen, QStringLiteral("Gruppenzuordnung (Binär max. 32 Bit)"), {},
       QStringLiteral("Gruppen")},
      {ifErsteller, QStringLiteral("Erstellt von (Name)"), QStringLiteral("Datensatz"), QStringLiteral("Ersteller")},
      {ifErstelldatum, QStringLiteral("Erstelldatum"), QStringLiteral("Datensatz"), QStringLiteral("Erstelldat.")},
      {ifBearbeiter, QStringLiteral("Bearbeitet von (Name)"), QStringLiteral("Datensatz"),
       QStringLiteral("Bearbeiter")},
      {ifBearbeitungsdatum, QStringLiteral("Bearbeitungsdatum"), QStringLiteral("Datensatz"),
       QStringLiteral("Änderungsdt.")},
  };
  return felder;
}

QString ImportfeldKopf(int code) {
  for (const TImportfeldInfo& f : Importfelder())
    if (f.Code == code) return f.Kopf;
  return QStringLiteral("???");
}

namespace {

TMitgliedskonto& KontoVon(TMitglied& m) {
  if (!m.Konto) m.Konto = std::make_unique<TMitgliedskonto>();
  return *m.Konto;
}

// A member number read from the cell (surrounding blanks allowed); throws
// when it is no whole number.
qint64 GanzzahlAus(const QString& zelle) {
  bool ok = false;
  const qint64 wert = zelle.trimmed().toLongLong(&ok);
  if (!ok) throw EKonvertierungsfehler(u'\'' + zelle + QStringLiteral("' ist keine gültige Ganzzahl."));
  return wert;
}

// The payer number of the untrimmed cell; -1 for an empty cell (no payer).
int ZahlerNummerAus(const QString& zelle) {
  if (zelle.isEmpty()) return -1;
  bool ok = IstGanzzahl(zelle);
  const qint64 wert = ok ? zelle.toLongLong(&ok) : 0;
  if (!ok || wert > 65535)
    throw EKonvertierungsfehler(u'\'' + zelle + QStringLiteral("' ist keine Mitgliedsnummer."));
  return static_cast<int>(wert);
}

void SetzeZahler(const QString& zelle, TMitglied& m) {
  const int nummer = ZahlerNummerAus(zelle);
  TOLA* db = m.Datenbank();
  if (!db) return;
  TMitglied* ziel = nummer > 0 ? db->MitgliedNr(static_cast<quint16>(nummer)).Mitglied : nullptr;
  if (!ziel) {
    m.Zahler.reset();
    return;
  }
  m.Zahler = std::make_unique<TVerweisMitgl>();
  m.Zahler->SetzeMitglied(ziel);
}

void SetzeBenutzer(const QString& zelle, TVerweisBen& verweis, const TMitglied& m) {
  if (!m.Datenbank()) return;
  const double zeit = verweis.Zeit;
  verweis.SetzeBenutzer(m.Datenbank()->BenutzerNach(zelle.trimmed(), 0), false);
  verweis.Zeit = zeit;
}

// A date cell that may be empty: 0 for an empty one.
qint32 DatumOderNull(const QString& zelle) { return zelle.trimmed().isEmpty() ? 0 : TextZuDatum(zelle); }

// A count of years 0..255; an empty cell is 0.
quint8 JahreAus(const QString& zelle) {
  const QString text = zelle.trimmed();
  if (text.isEmpty()) return 0;
  bool ok = IstGanzzahl(text);
  const int wert = ok ? text.toInt(&ok) : 0;
  if (!ok || wert < 0 || wert > 255)
    throw EKonvertierungsfehler(u'\'' + zelle + QStringLiteral("' ist keine Zahl von 0 bis 255."));
  return static_cast<quint8>(wert);
}

// The member's account for a cell; null for an empty cell of a member
// without account (the export writes no account as empty cells).
TMitgliedskonto* KontoFuer(TMitglied& m, bool leer) {
  if (leer && !m.Konto) return nullptr;
  return &KontoVon(m);
}

}  // namespace

void SetzeFeld(int code, const QString& zelle, TMitglied& m) {
  const QString text = zelle.trimmed();
  switch (code) {
    case ifNachname: m.Nachname = text; break;
    case ifVorname: m.Vorname = text; break;
    case ifTitel: m.Titel = text; break;
    case ifZusatz: m.Zusatz = text; break;
    case ifGeschlecht: {
      const QString gross = Cp1252::Gross(zelle);
      m.Geschlecht = !(gross == QStringLiteral("W") || gross == QStringLiteral("F"));
      break;
    }
    case ifGeburtsdatum: m.Geburtsdatum = TextZuDatum(zelle); break;
    case ifStrasse: m.Strasse = text; break;
    case ifPLZ: m.Postleitzahl = text; break;
    case ifWohnort: m.Wohnort = text; break;
    case ifLand: m.Land = text; break;
    case ifFestnetz: m.Festnetz = text; break;
    case ifMobil: m.Mobilruf = text; break;
    case ifEMail: m.EMail = text; break;
    case ifLink: m.Link = text; break;
    case ifEintritt: m.Eintrittsdatum = TextZuDatum(zelle); break;
    case ifEhrenmitglied: m.EhrenmitgliedSeit = DatumOderNull(zelle); break;
    case ifAbteilungen: m.Abteilungen = text; break;
    case ifAustritt: m.Austrittsdatum = DatumOderNull(zelle); break;
    case ifAustrittsgrund: m.Austrittsgrund = text; break;
    case ifBeitragsschluessel: m.Beitragsschluessel = text.left(5); break;
    case ifGezahltBis:
      if (!text.isEmpty()) m.GezahltBis = TextZuDatum(zelle);
      break;
    case ifZahlart: {
      const QString gross = Cp1252::Gross(zelle);
      if (gross == QStringLiteral("LA")) m.Zahlart = zaLastschrift;
      else if (gross == QStringLiteral("RE")) m.Zahlart = zaRechnung;
      else if (gross == QStringLiteral("ZA")) m.Zahlart = zaMitfinanziert;
      break;
    }
    case ifAnrechnungsjahre: m.Anrechnungsjahre = JahreAus(zelle); break;
    case ifEhrung: m.Ehrung = JahreAus(zelle); break;
    case ifIBAN:
    case ifBankleitzahl:
    case ifKontonummer:
    case ifKontoinhaber:
    case ifMandatsreferenz:
    case ifMandatsdatum:
    case ifEmpfaengerkonto:
    case ifBIC: {
      const qint32 datum = code == ifMandatsdatum ? DatumOderNull(zelle) : 0;  // read before the account appears
      TMitgliedskonto* konto = KontoFuer(m, text.isEmpty());
      if (!konto) break;
      if (code == ifIBAN) konto->IBAN = text;
      else if (code == ifBankleitzahl) konto->Bankleitzahl = text;
      else if (code == ifKontonummer) konto->Kontonummer = text;
      else if (code == ifKontoinhaber) konto->Kontoinhaber = text;
      else if (code == ifMandatsreferenz) konto->Mandatsreferenz = text;
      else if (code == ifMandatsdatum) konto->Mandatsdatum = datum;
      else if (code == ifBIC) konto->BIC = OhneLeerzeichen(text).toUpper();
      else konto->Empfaengerkonto = text.left(5);
      break;
    }
    case ifZahler: SetzeZahler(zelle, m); break;
    case ifGruppen: m.SetzeGruppenBinaer(text); break;
    case ifErsteller: SetzeBenutzer(zelle, m.Ersteller, m); break;
    case ifErstelldatum: m.Ersteller.Zeit = TextZuDatum(zelle); break;
    case ifBearbeiter: SetzeBenutzer(zelle, m.Bearbeiter, m); break;
    case ifBearbeitungsdatum: m.Bearbeiter.Zeit = TextZuDatum(zelle); break;
    default: break;  // free columns and the member number
  }
}

// ---- splitting lines -----------------------------------------------------------------

namespace {

// Splits the line; false when a quoted field is still open at its end.
// 'streuAnfuehrung' (when given) tells whether a double quote stands outside
// a quoted field, as it does when the line is split at the wrong separator.
bool ZerlegeZeileOffen(const QString& zeile, const QString& trenner, QStringList& felder,
                       bool* streuAnfuehrung = nullptr) {
  felder.clear();
  if (streuAnfuehrung) *streuAnfuehrung = false;
  if (trenner.isEmpty()) {
    felder.append(zeile);
    return true;
  }
  qsizetype i = 0;
  const qsizetype laenge = zeile.size();
  while (true) {
    QString feld;
    if (i < laenge && zeile.at(i) == u'"') {
      ++i;
      bool geschlossen = false;
      while (i < laenge) {
        if (zeile.at(i) == u'"') {
          if (i + 1 < laenge && zeile.at(i + 1) == u'"') {
            feld.append(u'"');
            i += 2;
            continue;
          }
          ++i;
          geschlossen = true;
          break;
        }
        feld.append(zeile.at(i++));
      }
      if (!geschlossen) {
        felder.append(feld);
        return false;
      }
    }
    const qsizetype stelle = zeile.indexOf(trenner, i);
    const QStringView rest = QStringView(zeile).mid(i, stelle < 0 ? -1 : stelle - i);
    if (streuAnfuehrung && rest.contains(u'"')) *streuAnfuehrung = true;
    feld.append(rest);
    felder.append(feld);
    if (stelle < 0) return true;
    i = stelle + trenner.size();
  }
}

}  // namespace

QStringList ZerlegeZeile(const QString& zeile, const QString& trenner) {
  QStringList felder;
  ZerlegeZeileOffen(zeile, trenner, felder);
  return felder;
}

// ---- the engine --------------------------------------------------------------------

bool TTextimport::LadeDatei(const QString& name) {
  const TTextzeilen gelesen = LeseTextdatei(name);
  if (!gelesen.Ok) {
    Meldung(gelesen.Meldung, mtFehler);
    return false;
  }
  Zeilen = gelesen.Zeilen;
  LadeTabelle();
  return true;
}

void TTextimport::SetzeKopfzeilen(int anzahl) {
  Kopfzeilen = std::clamp(anzahl, 0, 100);
  LadeTabelle();
}

namespace {

bool IstLeer(const QString& zeile) { return zeile.trimmed().isEmpty(); }

// The separator that splits the data lines (outside quotes) into the same
// number of fields most consistently: the most lines with the most frequent
// field count (at least 2), then the larger count, then the order ";", tab,
// "/", ",". A "/" inside a telephone number or a "," inside an amount splits
// a line less often or into fewer fields than the real separator; a line
// that leaves a double quote outside a quoted field does not count for the
// candidate (it split inside a quoted field). Empty when no candidate
// splits the lines.
QString FindeTrenner(const QStringList& zeilen, int ab) {
  // A sample is enough to tell, and keeps large files quick.
  constexpr int kStichprobe = 2000;
  QString bester;
  int besteZeilen = 0;
  int besteFelder = 0;
  QStringList felder;
  for (const QString& kandidat : {QStringLiteral(";"), QStringLiteral("\t"), QStringLiteral("/"), QStringLiteral(",")}) {
    std::vector<int> haeufigkeit;  // lines per field count
    int gesehen = 0;
    for (int i = ab; i < zeilen.size() && gesehen < kStichprobe; ++i) {
      if (IstLeer(zeilen.at(i))) continue;
      ++gesehen;
      bool streu = false;
      ZerlegeZeileOffen(zeilen.at(i), kandidat, felder, &streu);
      if (streu) continue;
      const size_t anzahl = static_cast<size_t>(felder.size());
      if (haeufigkeit.size() <= anzahl) haeufigkeit.resize(anzahl + 1, 0);
      ++haeufigkeit[anzahl];
    }
    for (size_t anzahl = 2; anzahl < haeufigkeit.size(); ++anzahl) {
      const int zeilenMit = haeufigkeit[anzahl];
      const int n = static_cast<int>(anzahl);
      if (zeilenMit > besteZeilen || (zeilenMit == besteZeilen && zeilenMit > 0 && n > besteFelder)) {
        bester = kandidat;
        besteZeilen = zeilenMit;
        besteFelder = n;
      }
    }
  }
  return bester;
}

}  // namespace

bool TTextimport::LadeTabelle() {
  TabelleSichtbar = false;
  Tabelle.clear();
  Zuordnung.clear();
  Spalten = 0;
  Trenner.clear();
  const int anzahl = static_cast<int>(Zeilen.size());
  // Blank lines count nowhere: neither as header nor as data.
  int ersteDaten = 0;
  for (int kopf = 0; ersteDaten < anzahl; ++ersteDaten) {
    if (IstLeer(Zeilen.at(ersteDaten))) continue;
    if (kopf++ == Kopfzeilen) break;
  }
  if (ersteDaten >= anzahl) {
    Meldung(QStringLiteral("Keine Datensätze da. Anzahl eingelesener Zeilen: ") + QString::number(anzahl));
    return false;
  }
  Trenner = FindeTrenner(Zeilen, ersteDaten);
  if (Trenner.isEmpty()) {
    Meldung(QStringLiteral("Kann keine Trenner (;,/Tab) finden."));
    return false;
  }
  // A quoted field may hold line breaks: its line continues on the next one.
  QStringList felder;
  for (int i = ersteDaten; i < anzahl; ++i) {
    QString zeile = Zeilen.at(i);
    if (IstLeer(zeile)) continue;
    while (!ZerlegeZeileOffen(zeile, Trenner, felder) && i + 1 < anzahl) zeile += QStringLiteral("\r\n") + Zeilen.at(++i);
    Spalten = std::max(Spalten, static_cast<int>(felder.size()));
    Tabelle.push_back(felder);
  }
  for (QStringList& zeile : Tabelle)
    while (zeile.size() < Spalten) zeile.append(QString());
  Zuordnung.assign(Spalten, ifFrei);
  TabelleSichtbar = true;
  return true;
}

void TTextimport::SetzeZuordnung(int spalte, int code) {
  if (spalte >= 1 && spalte <= Spalten) Zuordnung[spalte - 1] = code;
}

QString TTextimport::Kopf(int spalte) const {
  if (spalte < 1 || spalte > Spalten) return {};
  return ImportfeldKopf(Zuordnung[spalte - 1]);
}

int TTextimport::NummernSpalte() const {
  for (int k = Spalten; k >= 1; --k)
    if (Zuordnung[k - 1] == ifNummer) return k;
  return 0;
}

namespace {

QString WertText(const QString& zelle) {
  return QStringLiteral("\r\n\r\nWert bzw. Text = \"") + zelle + u'"';
}

}  // namespace

// Reads every row into a scratch member; the first problem is reported and
// ends the import before anything is added.
bool TTextimport::Probelauf(const TOLA& datenbank, TImportziel ziel, int nummernSpalte, bool ohneVorhandene,
                            std::vector<quint16>& nummern) const {
  const auto& liste = ziel == TImportziel::Archiv ? datenbank.Archiv : datenbank.Mitglieder;
  std::vector<bool> vergeben(65536, false);
  if (!ohneVorhandene)
    for (const auto& m : liste) vergeben[m->Mitgliedsnummer] = true;

  TMitglied probe;
  nummern.clear();
  nummern.reserve(Tabelle.size());
  for (size_t r = 0; r < Tabelle.size(); ++r) {
    const QString zeilenText = QString::number(r + 1);
    const QString& zelle = Tabelle[r][nummernSpalte - 1];
    qint64 nummer = 0;
    try {
      nummer = GanzzahlAus(zelle);
    } catch (const EKonvertierungsfehler&) {
      Meldung(QStringLiteral("Fehler bei der Typumwandlung der Mitgliedsnummer in Zeile ") + zeilenText +
              WertText(zelle));
      return false;
    }
    if (nummer < 1 || nummer > 65535) {
      Meldung(QStringLiteral("Die Mitgliedsnummer in Zeile ") + zeilenText +
              QStringLiteral(" liegt nicht im Bereich von 1 bis 65535.") + WertText(zelle));
      return false;
    }
    if (vergeben[nummer]) {
      Meldung(QStringLiteral("Die Mitgliedsnummer in Zeile ") + zeilenText +
              QStringLiteral(" ist bereits vergeben.") + WertText(zelle));
      return false;
    }
    vergeben[nummer] = true;
    nummern.push_back(static_cast<quint16>(nummer));
    for (int k = 1; k <= Spalten; ++k) {
      try {
        SetzeFeld(Zuordnung[k - 1], Tabelle[r][k - 1], probe);
      } catch (const EKonvertierungsfehler&) {
        Meldung(QStringLiteral("Fehler beim Einlesen und Typumwandlung in Zeile ") + zeilenText +
                QStringLiteral(" Spalte ") + Kopf(k) + WertText(Tabelle[r][k - 1]));
        return false;
      }
    }
  }
  return true;
}

bool TTextimport::Importiere(TOLA& db, TImportziel ziel, bool ohneFrage) {
  if (ziel == TImportziel::Keins) {
    Meldung(QStringLiteral("Bitte wählen, ob Datensätze als Mitglieder oder als ehemalige Mitglieder ins Archiv "
                           "importiert werden sollen!"));
    return false;
  }
  if (!ohneFrage &&
      Meldung(QStringLiteral("Hiermit wird die Textdatei unwiderruflich importiert."), mtFrage, kJa | kNein, 2) != erJa)
    return false;
  const int nummernSpalte = NummernSpalte();
  if (nummernSpalte == 0) {
    Meldung(QStringLiteral("Die Spalte der Mitgliedsnummer steuert das Erstellen eines Mitglieds und ist dringend "
                           "notwendig. Diese Spalte fehlt bzw. wurde nicht ausgewählt."),
            mtFehler);
    return false;
  }
  // A new file is born with an empty member 001; a club's list numbered
  // from 1 takes its place instead of clashing with it.
  const bool platzhalter = ziel == TImportziel::Mitgliederliste && db.NurUnberuehrterPlatzhalter() &&
                           (ohneFrage || Meldung(QStringLiteral("Die Mitgliederliste enthält nur das leere Mitglied ") +
                                                     db.Mitglieder.front()->NummerText() +
                                                     QStringLiteral(", mit dem die Datei angelegt wurde. Soll es durch "
                                                                    "die importierten Mitglieder ersetzt werden?"),
                                                 mtFrage, kJa | kNein, 1) == erJa);
  std::vector<quint16> nummern;
  if (!Probelauf(db, ziel, nummernSpalte, platzhalter, nummern)) return false;
  if (platzhalter) db.EntfernePlatzhalter();

  // Adding pass: payers come later, when every new member is in place.
  const bool archiv = ziel == TImportziel::Archiv;
  auto& liste = archiv ? db.Archiv : db.Mitglieder;
  const size_t erster = liste.size();
  std::vector<bool> mitErstellzeit(Tabelle.size(), false);
  for (size_t r = 0; r < Tabelle.size(); ++r) {
    auto neu = TMitglied::Neu(db, nummern[r]);
    bool mitGezahltBis = false;
    for (int k = 1; k <= Spalten; ++k) {
      const int code = Zuordnung[k - 1];
      if (code == ifZahler) continue;
      SetzeFeld(code, Tabelle[r][k - 1], *neu);
      if (code == ifErstelldatum && neu->Ersteller.Zeit > 0) mitErstellzeit[r] = true;
      if (code == ifGezahltBis && !Tabelle[r][k - 1].trimmed().isEmpty()) mitGezahltBis = true;
    }
    // Without a paid-until date the member has paid up to the day before
    // joining, as in the member window.
    if (!mitGezahltBis && neu->Eintrittsdatum > 0) neu->GezahltBis = neu->Eintrittsdatum - 1;
    db.HaengeAn(std::move(neu), archiv);
  }

  // Without a payment-mode column the mode follows from the data, as the
  // member export leaves it out: a payer reference makes a co-financed
  // member, no account an invoice payer.
  const bool mitZahlart = std::find(Zuordnung.begin(), Zuordnung.end(), ifZahlart) != Zuordnung.end();

  // Completion pass: payers of a list import, and the creator stamp.
  for (size_t r = 0; r < Tabelle.size(); ++r) {
    TMitglied& m = *liste[erster + r];
    if (m.Mitgliedsnummer != nummern[r]) {
      Meldung(QStringLiteral("Programmfehler beim Importieren."), mtFehler);
      break;
    }
    if (!archiv)
      for (int k = 1; k <= Spalten; ++k)
        if (Zuordnung[k - 1] == ifZahler) SetzeFeld(ifZahler, Tabelle[r][k - 1], m);
    if (!mitZahlart) {
      if (m.HatZahler()) m.Zahlart = zaMitfinanziert;
      else if (!m.Konto) m.Zahlart = zaRechnung;
    }
    if (!m.Ersteller.GetZiel(db)) {
      const double zeit = m.Ersteller.Zeit;
      m.Ersteller.SetzeBenutzer(db.AktBenutzer(), true);
      if (mitErstellzeit[r]) m.Ersteller.Zeit = zeit;
    }
  }
  db.MarkiereGeaendert();
  Meldung(QStringLiteral("Die Mitglieder wurden importiert."));
  return true;
}
