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

}  // namespace

TTextzeilen ZerlegeText(const QByteArray& bytes) {
  TTextzeilen ergebnis;
  QString text;
  if (bytes.startsWith(kUtf8Bom)) {
    ergebnis.Utf8 = true;
    if (!AlsUtf8(bytes.mid(kUtf8Bom.size()), text)) {
      ergebnis.Meldung = QStringLiteral("Die Textdatei beginnt mit der Kennung für UTF-8, enthält aber Bytes, "
                                        "die kein gültiges UTF-8 sind.");
      return ergebnis;
    }
  } else if (HatMehrbyteZeichen(bytes) && AlsUtf8(bytes, text)) {
    ergebnis.Utf8 = true;
  } else {
    text = Cp1252::Dekodiere(bytes);
  }
  ergebnis.Zeilen = ZeilenVon(text);
  if (ergebnis.Utf8) {
    for (int i = 0; i < ergebnis.Zeilen.size(); ++i) {
      const QString fremd = FremdeZeichen(ergebnis.Zeilen.at(i));
      if (fremd.isEmpty()) continue;
      ergebnis.Zeilen.clear();
      ergebnis.Meldung = QStringLiteral("Die Textdatei (UTF-8) enthält in Zeile ") + QString::number(i + 1) +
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
    case ifGezahltBis: m.GezahltBis = TextZuDatum(zelle); break;
    case ifZahlart: {
      const QString gross = Cp1252::Gross(zelle);
      if (gross == QStringLiteral("LA")) m.Zahlart = zaLastschrift;
      else if (gross == QStringLiteral("RE")) m.Zahlart = zaRechnung;
      else if (gross == QStringLiteral("ZA")) m.Zahlart = zaMitfinanziert;
      break;
    }
    case ifIBAN: KontoVon(m).IBAN = text; break;
    case ifBankleitzahl: KontoVon(m).Bankleitzahl = text; break;
    case ifKontonummer: KontoVon(m).Kontonummer = text; break;
    case ifKontoinhaber: KontoVon(m).Kontoinhaber = text; break;
    case ifMandatsreferenz: KontoVon(m).Mandatsreferenz = text; break;
    case ifMandatsdatum: {
      const qint32 datum = TextZuDatum(zelle);
      KontoVon(m).Mandatsdatum = datum;
      break;
    }
    case ifEmpfaengerkonto: KontoVon(m).Empfaengerkonto = text.left(5); break;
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
bool ZerlegeZeileOffen(const QString& zeile, const QString& trenner, QStringList& felder) {
  felder.clear();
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
    feld.append(zeile.mid(i, stelle < 0 ? -1 : stelle - i));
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

bool TTextimport::LadeTabelle() {
  TabelleSichtbar = false;
  Tabelle.clear();
  Zuordnung.clear();
  Spalten = 0;
  Trenner.clear();
  const int anzahl = static_cast<int>(Zeilen.size());
  if (anzahl - Kopfzeilen <= 0) {
    Meldung(QStringLiteral("Keine Datensätze da. Anzahl eingelesener Zeilen: ") + QString::number(anzahl));
    return false;
  }
  const QString& mitte = Zeilen.at(anzahl / 2);
  for (const QString& kandidat : {QStringLiteral(";"), QStringLiteral("\t"), QStringLiteral("/"), QStringLiteral(",")}) {
    if (mitte.contains(kandidat)) {
      Trenner = kandidat;
      break;
    }
  }
  if (Trenner.isEmpty()) {
    Meldung(QStringLiteral("Kann keine Trenner (;,/Tab) finden."));
    return false;
  }
  // A quoted field may hold line breaks: its line continues on the next one.
  QStringList felder;
  for (int i = Kopfzeilen; i < anzahl; ++i) {
    QString zeile = Zeilen.at(i);
    while (!ZerlegeZeileOffen(zeile, Trenner, felder) && i + 1 < anzahl) zeile += QStringLiteral("\r\n") + Zeilen.at(++i);
    if (zeile.trimmed().isEmpty()) continue;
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
bool TTextimport::Probelauf(const TOLA& datenbank, TImportziel ziel, int nummernSpalte,
                            std::vector<quint16>& nummern) const {
  const auto& liste = ziel == TImportziel::Archiv ? datenbank.Archiv : datenbank.Mitglieder;
  std::vector<bool> vergeben(65536, false);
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
  std::vector<quint16> nummern;
  if (!Probelauf(db, ziel, nummernSpalte, nummern)) return false;

  // Adding pass: payers come later, when every new member is in place.
  const bool archiv = ziel == TImportziel::Archiv;
  auto& liste = archiv ? db.Archiv : db.Mitglieder;
  const size_t erster = liste.size();
  std::vector<bool> mitErstellzeit(Tabelle.size(), false);
  for (size_t r = 0; r < Tabelle.size(); ++r) {
    auto neu = TMitglied::Neu(db, nummern[r]);
    for (int k = 1; k <= Spalten; ++k) {
      const int code = Zuordnung[k - 1];
      if (code == ifZahler) continue;
      SetzeFeld(code, Tabelle[r][k - 1], *neu);
      if (code == ifErstelldatum && neu->Ersteller.Zeit > 0) mitErstellzeit[r] = true;
    }
    db.HaengeAn(std::move(neu), archiv);
  }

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
