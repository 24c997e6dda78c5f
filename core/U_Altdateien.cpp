#include "core/U_Altdateien.h"

#include "core/U_OLA.h"
#include "base/U_Zeichensatz.h"
#include "base/U_Allgemein.h"
#include "base/U_Datum.h"
#include "base/U_Ini.h"
#include "base/U_Interaktion.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QtEndian>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// ---- layouts -------------------------------------------------------------------------

// Byte offsets of one record version; -1 where the version has no such field.
struct TAltLayout {
  int Version;         // 300 (family), 500 or 600
  int Groesse;         // record size
  qint32 Tagesversatz; // subtracted from stored day numbers (0 = current numbering)
  // member record
  int EMail, Geburt, Eintritt, Austritt, Anrechnung, Abteilungen, Ehren, Ehrung;
  int BLZ, Konto, Inhaber, InhaberLaenge, IBAN, Mandat, Mandatsdatum, Erstlastschrift;
  int BTS, EKS, Zahler, Ersteller, Erstellzeit, Bearbeiter, Aenderungszeit, Gruppen, Selektion;
  // master record
  int MBenutzer, MNummern2, MGruendung, MErstellung, MHauptanwender, MAenderung, MZaehler, MPruefsumme;
};

constexpr qint32 kAlterVersatz = 693594;

const TAltLayout kLayout300 = {300, 423, kAlterVersatz,
                               -1, 290, 298, -1, 306, 307, 358, 359,
                               360, 369, 380, 27, -1, -1, -1, -1,
                               408, 414, 420, -1, -1, -1, -1, -1, 422,
                               131, -1, 290, 298, 307, 104, 408, 420};
const TAltLayout kLayout500 = {500, 600, 0,
                               290, 341, 349, 357, 365, 368, 366, 367,
                               419, 428, 439, 27, -1, -1, -1, -1,
                               467, 473, 479, 481, 532, 540, 591, -1, 599,
                               540, 290, 341, 532, 481, 591, 349, 479};
const TAltLayout kLayout600 = {600, 698, 0,
                               290, 341, 349, 357, 365, 368, 366, 367,
                               419, 428, 439, 35, 475, 511, 547, 555,
                               563, 569, 575, 577, 628, 636, 687, 695, 697,
                               636, 290, 341, 628, 577, 687, 349, 575};

// The day numbers the program accepts: 1.1.0100 to 31.12.9999.
constexpr double kKleinsterTag = -657434;
constexpr double kGroessterTag = 2958466;

// A damaged field: ends the reading with the step's error state.
struct EAltFehler {};

// ---- one record -----------------------------------------------------------------------

class TSatz {
 public:
  TSatz(const char* daten, int groesse, const TAltLayout& layout) : FDaten(daten), FGroesse(groesse), FLayout(layout) {}

  // string[n]: a length byte (at most n) and n character bytes.
  QByteArray Bytes(int offset, int n) const {
    Pruefe(offset, n + 1);
    const int laenge = static_cast<unsigned char>(FDaten[offset]);
    if (laenge > n) throw EAltFehler{};
    return QByteArray(FDaten + offset + 1, laenge);
  }
  QString Text(int offset, int n) const { return Cp1252::Dekodiere(Bytes(offset, n)); }
  quint8 Byte(int offset) const {
    Pruefe(offset, 1);
    return static_cast<quint8>(FDaten[offset]);
  }
  bool Flag(int offset) const { return Byte(offset) != 0; }
  quint16 Word(int offset) const {
    Pruefe(offset, 2);
    return qFromLittleEndian<quint16>(FDaten + offset);
  }
  double Double(int offset) const {
    Pruefe(offset, 8);
    double wert = 0;
    std::memcpy(&wert, FDaten + offset, 8);
    return qFromLittleEndian(wert);
  }
  // A date-time in the current day numbering; a stored 0 stays 0.
  double Zeitpunkt(int offset) const { return Umrechnen(Double(offset)); }
  qint32 Datum(int offset) const { return static_cast<qint32>(std::trunc(Zeitpunkt(offset))); }
  // A stored value in the current numbering, checked against the range.
  double Umrechnen(double wert) const {
    if (!std::isfinite(wert)) throw EAltFehler{};
    if (wert == 0) return 0;
    const double tag = wert - FLayout.Tagesversatz;
    if (tag < kKleinsterTag || tag >= kGroessterTag) throw EAltFehler{};
    return tag;
  }

 private:
  void Pruefe(int offset, int laenge) const {
    if (offset < 0 || offset + laenge > FGroesse) throw EAltFehler{};
  }
  const char* FDaten;
  int FGroesse;
  const TAltLayout& FLayout;
};

qint64 Zeichensumme(const QByteArray& text) {
  qint64 summe = 0;
  for (const char b : text) summe += static_cast<unsigned char>(b);
  return summe;
}

// The checksum of the master record; throws on a value that does not fit.
quint16 Stammsatzpruefsumme(const TSatz& satz, const TAltLayout& l) {
  qint64 summe = 0;
  if (l.Version == 300) {
    for (const auto& [offset, n] : {std::pair{2, 50}, {53, 50}, {131, 50}, {188, 50}, {307, 50}, {360, 8},
                                    {369, 10}, {380, 27}})
      summe += Zeichensumme(satz.Bytes(offset, n));
    summe += satz.Byte(359);
  } else {
    for (const auto& [offset, n] : {std::pair{2, 50}, {53, 50}, {131, 50}, {188, 50}, {368, 50}, {419, 8},
                                    {428, 10}, {439, l.InhaberLaenge}})
      summe += Zeichensumme(satz.Bytes(offset, n));
    summe += satz.Byte(367);
    const double zahl = satz.Double(357);
    if (!std::isfinite(zahl) || std::fabs(zahl) > 65535) throw EAltFehler{};
    summe += static_cast<qint64>(std::trunc(zahl));
  }
  if (summe < 0 || summe > 65535) throw EAltFehler{};
  return static_cast<quint16>(summe);
}

// The sum of every byte of the file as signed 32-bit value; throws on overflow.
qint32 Gesamtpruefsumme(const QByteArray& daten, qint64 saetze, int groesse) {
  qint64 summe = 0;
  const qint64 ende = saetze * groesse;
  for (qint64 i = 0; i < ende; ++i) summe += static_cast<unsigned char>(daten[i]);
  if (summe > std::numeric_limits<qint32>::max()) throw EAltFehler{};
  return static_cast<qint32>(summe);
}

// A decimal text of the 300 family (decimal comma or point).
double DezimalText(const QString& text) {
  QString t = text.trimmed();
  if (t.isEmpty()) return 0;
  t.replace(u',', u'.');
  bool ok = false;
  const double wert = t.toDouble(&ok);
  if (!ok) throw EAltFehler{};
  return wert;
}

// ---- Zusatzdatei values -----------------------------------------------------------------

class TZusatz {
 public:
  explicit TZusatz(QString datei) : FDatei(std::move(datei)) {}
  // At most 127 characters; the default for a missing or empty value.
  QString Text(const QString& abschnitt, const QString& schluessel, const QString& vorgabe) const {
    return IniLesen(abschnitt, schluessel, vorgabe, FDatei).left(127);
  }
  qint64 Zahl(const QString& abschnitt, const QString& schluessel, qint64 vorgabe) const {
    const QString text = Text(abschnitt, schluessel, QString());
    if (text.isEmpty()) return vorgabe;
    bool ok = false;
    const qint64 wert = text.trimmed().toLongLong(&ok);
    if (!ok) throw EKonvertierungsfehler(u'\'' + text + QStringLiteral("' ist kein gültiger ganzzahliger Wert."));
    return wert;
  }
  qint64 Bereich(const QString& abschnitt, const QString& schluessel, qint64 vorgabe, qint64 hoechstens) const {
    const qint64 wert = Zahl(abschnitt, schluessel, vorgabe);
    if (wert < 0 || wert > hoechstens)
      throw EKonvertierungsfehler(QStringLiteral("Der Wert %1 von \"%2\" liegt außerhalb des gültigen Bereichs.")
                                      .arg(wert)
                                      .arg(schluessel));
    return wert;
  }
  quint8 Byte(const QString& abschnitt, const QString& schluessel, quint8 vorgabe) const {
    return static_cast<quint8>(Bereich(abschnitt, schluessel, vorgabe, 255));
  }

 private:
  QString FDatei;
};

const QString kStamm = QStringLiteral("OLA Vereinsstammdaten");
// More entries than this in one list of the Zusatzdatei mean a damaged file.
constexpr qint64 kHoechstAnzahl = 10000;

// ---- the reader ----------------------------------------------------------------------------

QString Hinweistext(int version) {
  const QString art = version == 500   ? QStringLiteral("Datensatzversion 500")
                      : version == 600 ? QStringLiteral("Datensatzversion 600")
                                       : QStringLiteral("Datensatzversion 300, 330 oder 400");
  return QStringLiteral("Die gewählte Mitgliederliste liegt in der veralteten ") + art +
         QStringLiteral(" vor und kann vom Programm eingelesen werden. Allerdings kann das Programm keine Dateien im "
                        "alten Format abspeichern. Sie müssen deshalb die aktuelle Datei nach evtl. Änderungen neu "
                        "abspeichern.");
}

bool Fortfahren(const QString& text) { return WartenMeldung(text, mtFrage, kJa | kNein, 1) == erJa; }

void LeseStammsatz(const TSatz& s, const TAltLayout& l, TOLA& db) {
  db.Dateibeschreibung = s.Text(2, 50);
  db.Stammdaten.Vereinsbezeichnung = s.Text(53, 50);
  const QString vollerName = s.Text(l.MBenutzer, 50);
  if (TBenutzer* admin = db.Administrator()) admin->VollerName = vollerName;
  db.Stammdaten.Postleitzahl = s.Text(182, 5);
  db.Stammdaten.Ort = s.Text(188, 50);
  db.Stammdaten.Vereinsnummern =
      l.MNummern2 < 0 ? s.Text(239, 50) : (s.Text(239, 50) + s.Text(l.MNummern2, 50)).left(100);
  db.Stammdaten.Gruendungsdatum = s.Datum(l.MGruendung);
  db.Erstellungszeit = OhneMillisekunden(s.Zeitpunkt(l.MErstellung));
  db.Hauptanwender = s.Text(l.MHauptanwender, 50);
  if (l.Version == 300) {
    db.Aenderungszeit = s.Umrechnen(DezimalText(s.Text(l.MAenderung, 25)));
    const double zaehler = DezimalText(s.Text(l.MZaehler, 5));
    if (zaehler < 0 || zaehler > 65535 || zaehler != std::trunc(zaehler)) throw EAltFehler{};
    db.Speicherzaehler = static_cast<quint16>(zaehler);
  } else {
    db.Aenderungszeit = OhneMillisekunden(s.Zeitpunkt(l.MAenderung));
    const double zaehler = s.Double(l.MZaehler);
    if (!std::isfinite(zaehler) || zaehler < 0 || std::trunc(zaehler) > 65535) throw EAltFehler{};
    db.Speicherzaehler = static_cast<quint16>(std::trunc(zaehler));
  }
}

// The orphaned users of the creator and editor names, in the order met.
void SammleFremdbenutzer(const QByteArray& daten, qint64 saetze, const TAltLayout& l, TOLA& db) {
  QStringList namen;
  for (qint64 i = 1; i < saetze; ++i) {
    const TSatz s(daten.constData() + i * l.Groesse, l.Groesse, l);
    for (const int offset : {l.Ersteller, l.Bearbeiter}) {
      const QString name = s.Text(offset, 50).trimmed();
      if (!namen.contains(name)) namen.append(name);
    }
  }
  db.Fremdbenutzer.Leeren();
  TBenutzer::NeueGeneration();
  for (const QString& name : namen) {
    TBenutzer& b = db.Fremdbenutzer.Neu();
    b.VollerName = name;
    b.Name = name.left(2);
  }
}

TBenutzer* FremdbenutzerNamens(const TOLA& db, const QString& vollerName) {
  for (int i = 0; i < db.Fremdbenutzer.Anzahl(); ++i)
    if (db.Fremdbenutzer[i].VollerName == vollerName) return &db.Fremdbenutzer[i];
  return nullptr;
}

void SetzeVerweis(TVerweisBen& verweis, const TOLA& db, const QString& name, double zeit) {
  TBenutzer* b = FremdbenutzerNamens(db, name);
  if (!b) return;
  verweis.SetzeBenutzer(b, false);
  verweis.Zeit = zeit;
}

std::unique_ptr<TMitglied> LeseMitglied(const TSatz& s, const TAltLayout& l, TOLA& db) {
  auto m = TMitglied::Neu(db, s.Word(0));
  m->Nachname = s.Text(2, 50);
  m->Vorname = s.Text(53, 50);
  m->Zusatz = s.Text(104, 25);
  m->Geschlecht = s.Flag(130);
  m->Strasse = s.Text(131, 50);
  m->Postleitzahl = s.Text(182, 5);
  m->Wohnort = s.Text(188, 50);
  m->Festnetz = s.Text(239, 50);
  if (l.EMail >= 0) m->EMail = s.Text(l.EMail, 50);
  m->Geburtsdatum = s.Datum(l.Geburt);
  m->Eintrittsdatum = s.Datum(l.Eintritt);
  if (l.Austritt >= 0) m->Austrittsdatum = s.Datum(l.Austritt);
  m->Anrechnungsjahre = s.Byte(l.Anrechnung);
  m->Abteilungen = s.Text(l.Abteilungen, 50);
  m->EhrenmitgliedSeit = s.Flag(l.Ehren) ? 1 : 0;
  m->Ehrung = s.Byte(l.Ehrung);
  m->Beitragsschluessel = s.Text(l.BTS, 5);
  const QString eks = s.Text(l.EKS, 5);
  const quint16 zahler = s.Word(l.Zahler);
  m->Zahlart = zahler != 0 ? zaMitfinanziert : eks == QStringLiteral("RECH") ? zaRechnung : zaLastschrift;

  const QString kontonummer = s.Text(l.Konto, 10);
  const QString iban = l.IBAN >= 0 ? s.Text(l.IBAN, 35) : QString();
  if (!kontonummer.isEmpty() || !iban.isEmpty()) {
    auto konto = std::make_unique<TMitgliedskonto>();
    konto->Bankleitzahl = s.Text(l.BLZ, 8);
    konto->Kontonummer = kontonummer;
    konto->Kontoinhaber = s.Text(l.Inhaber, l.InhaberLaenge);
    if (l.IBAN >= 0) {
      konto->IBAN = iban;
      konto->Mandatsreferenz = s.Text(l.Mandat, 35);
      konto->Mandatsdatum = s.Datum(l.Mandatsdatum);
      konto->Erstlastschrift = s.Datum(l.Erstlastschrift);
    }
    konto->Empfaengerkonto = eks.left(5);
    m->Konto = std::move(konto);
  }
  if (l.Ersteller >= 0) {
    SetzeVerweis(m->Ersteller, db, s.Text(l.Ersteller, 50).trimmed(), s.Zeitpunkt(l.Erstellzeit));
    SetzeVerweis(m->Bearbeiter, db, s.Text(l.Bearbeiter, 50).trimmed(), s.Zeitpunkt(l.Aenderungszeit));
  }
  if (l.Gruppen >= 0) m->Gruppen = s.Word(l.Gruppen);
  return m;
}

// Members of the file beyond this count cannot carry distinct numbers.
constexpr qint64 kHoechstMitglieder = 65535;

int LeseAlt(const TAltLayout& l, const QString& datei, const QString& zusatzdatei, TOLA& db) {
  if (WartenMeldung(Hinweistext(l.Version), mtInformation, kOK | kAbbrechen, 1) == erAbbrechen) return asAbgebrochen;

  QFile f(datei);
  if (!f.open(QIODevice::ReadOnly)) return asNichtGeoeffnet;
  const qint64 saetze = f.size() / l.Groesse;
  if (saetze < 2) return asKeineDatensaetze;
  if (saetze - 1 > kHoechstMitglieder) return asLesefehler;
  // A file cut short lost the rest of its last member: damage, not a
  // smaller club.
  if (!AbgeschnittenTrotzdemLesen(datei, f.size(), l.Groesse, saetze - 1, QStringLiteral("Mitglieder-Datensätze")))
    return asNein;
  const QByteArray daten = f.read(saetze * l.Groesse);
  if (daten.size() != saetze * l.Groesse) return asNichtGeoeffnet;
  f.close();

  const TSatz stamm(daten.constData(), l.Groesse, l);
  quint16 pruefsumme = 0;
  try {
    pruefsumme = Stammsatzpruefsumme(stamm, l);
  } catch (const EAltFehler&) {
    return asStammsatzFehler;
  }
  if (pruefsumme != stamm.Word(l.MPruefsumme) &&
      !Fortfahren(QStringLiteral("Die Datenbank ") + datei +
                  QStringLiteral(" weist eine falsche Stammdatensatzprüfsumme auf, sie ist wohl beschädigt. ") +
                  QStringLiteral("Wollen Sie trotzdem fortfahren?")))
    return asNein;

  const TZusatz zusatz(zusatzdatei);
  try {
    const QString nummern = l.MNummern2 < 0 ? stamm.Text(239, 50)
                                            : (stamm.Text(239, 50) + stamm.Text(l.MNummern2, 50)).left(100);
    const double gruendung = stamm.Double(l.MGruendung);
    if (!std::isfinite(gruendung) || std::fabs(gruendung) > 1e15) throw EAltFehler{};
    const bool gleich = zusatz.Text(kStamm, QStringLiteral("Dateibezeichnung"), {}) == stamm.Text(2, 50) &&
                        zusatz.Text(kStamm, QStringLiteral("Vereinsnummer"), {}) == nummern &&
                        zusatz.Zahl(kStamm, QStringLiteral("Vereinsgründung"), 0) ==
                            static_cast<qint64>(std::trunc(gruendung));
    if (!gleich && !Fortfahren(QStringLiteral("Die Datenbank ") + datei +
                               QStringLiteral(" stimmt nicht mit der Zusatzdatei ") + zusatzdatei +
                               QStringLiteral(" überein. Wollen Sie trotzdem fortfahren?")))
      return asNein;
  } catch (const EAltFehler&) {
    return asStammsatzFehler;
  }

  if (l.Version != 300) {
    const qint64 erwartet = zusatz.Zahl(kStamm, QStringLiteral("Prüfsumme"), 0);
    qint32 summe = 0;
    try {
      summe = Gesamtpruefsumme(daten, saetze, l.Groesse);
    } catch (const EAltFehler&) {
      return asPruefsummenFehler;
    }
    if (erwartet > 0 && erwartet != summe &&
        !Fortfahren(QStringLiteral("Die Datenbank ") + datei +
                    QStringLiteral(" weist eine falsche Gesamtprüfsumme auf, Daten könnten falsch sein. ") +
                    QStringLiteral("Wollen Sie trotzdem fortfahren?")))
      return asNein;
  }

  try {
    LeseStammsatz(stamm, l, db);
    if (l.Version != 300) SammleFremdbenutzer(daten, saetze, l, db);
    for (qint64 i = 1; i < saetze; ++i) {
      const TSatz s(daten.constData() + i * l.Groesse, l.Groesse, l);
      TMitglied& m = db.HaengeAn(LeseMitglied(s, l, db));
      db.SetzeSelektion(m, s.Flag(l.Selektion));
    }
    for (qint64 i = 1; i < saetze; ++i) {
      const TSatz s(daten.constData() + i * l.Groesse, l.Groesse, l);
      const quint16 zahler = s.Word(l.Zahler);
      if (zahler == 0) continue;
      TMitglied* m = db.MitgliedNr(s.Word(0)).Mitglied;
      if (!m) continue;
      m->Zahler = std::make_unique<TVerweisMitgl>();
      m->Zahler->SetzeMitglied(db.MitgliedNr(zahler).Mitglied);
    }
  } catch (const EAltFehler&) {
    return asLesefehler;
  }
  return asOK;
}

// "dd.mm." completed with the year 2000.
qint32 Jahresdatum(const TZusatz& z, const QString& schluessel) {
  return TextZuDatum(z.Text(kStamm, schluessel, QStringLiteral("01.01.")) + QStringLiteral("2000"));
}

void LeseVereinskonto(const TZusatz& z, const QString& schluessel, TVereinskonto& k) {
  const QString abschnitt = QStringLiteral("KSL") + schluessel;
  k.Schluessel = schluessel;
  k.Bezeichnung = z.Text(abschnitt, QStringLiteral("Bezeichnung"), k.Bezeichnung);
  k.Bankleitzahl = z.Text(abschnitt, QStringLiteral("Bankleitzahl"), k.Bankleitzahl);
  k.Kontonummer = z.Text(abschnitt, QStringLiteral("Kontonummer"), k.Kontonummer);
  k.IBAN = z.Text(abschnitt, QStringLiteral("IBAN"), k.IBAN);
  k.Bankname = z.Text(abschnitt, QStringLiteral("Bankname"), k.Bankname);
  k.Kontoinhaber = z.Text(abschnitt, QStringLiteral("Auftraggebername"), k.Kontoinhaber);
  k.Glaeubigerident = z.Text(abschnitt, QStringLiteral("Auftraggeberident"), k.Glaeubigerident);
}

void LeseBeitragsklasse(const TZusatz& z, const QString& schluessel, TBtrKlasse& k) {
  const QString abschnitt = QStringLiteral("BSL") + schluessel;
  k.Schluessel = schluessel;
  k.Bezeichnung = z.Text(abschnitt, QStringLiteral("Bezeichnung"), k.Bezeichnung);
  QString familie = z.Text(abschnitt, QStringLiteral("Familienbeitrag"), QString());
  if (familie.isEmpty()) familie = z.Text(abschnitt, QStringLiteral("Einmalig berechnen"), QString());
  k.Familienbeitrag = familie == QStringLiteral("ja");
  k.FamilienMax = z.Byte(abschnitt, QStringLiteral("Familien Max"), k.FamilienMax);
  k.FamilienIst = z.Byte(abschnitt, QStringLiteral("Familien Ist"), k.FamilienIst);
  k.FamilienAlter = z.Byte(abschnitt, QStringLiteral("Familien Alter"), k.FamilienAlter);
  const qint64 anzahlVorgabe = z.Bereich(abschnitt, QStringLiteral("Anzahl"), 0, 255);
  const qint64 anzahl = z.Bereich(abschnitt, QStringLiteral("Altersklassen"), anzahlVorgabe, 255);
  for (qint64 i = 1; i <= std::max<qint64>(anzahl, 1); ++i) {
    TAltKlasse& a = k.NeueAltersklasse();
    if (anzahl == 0) break;
    const QString n = QString::number(i);
    a.Verwendungszweck = z.Text(abschnitt, QStringLiteral("Verwendungszweck ") + n, a.Verwendungszweck);
    const qint64 cent = z.Zahl(abschnitt, QStringLiteral("Betrag ") + n, std::llround(a.Betrag * 100.0));
    a.Betrag = static_cast<float>(static_cast<double>(cent) / 100.0);
    a.BisAlter = z.Byte(abschnitt, QStringLiteral("Alter ") + n, a.BisAlter);
  }
}

}  // namespace

int AltSatzgroesse(int version) {
  switch (version) {
    case 174: case 300: case 330: case 400: return kLayout300.Groesse;
    case 500: return kLayout500.Groesse;
    case 600: return kLayout600.Groesse;
    default: return 0;
  }
}

int LeseAlt300(const QString& datei, const QString& zusatz, TOLA& db) { return LeseAlt(kLayout300, datei, zusatz, db); }
int LeseAlt500(const QString& datei, const QString& zusatz, TOLA& db) { return LeseAlt(kLayout500, datei, zusatz, db); }
int LeseAlt600(const QString& datei, const QString& zusatz, TOLA& db) { return LeseAlt(kLayout600, datei, zusatz, db); }

void LeseZusatzdatei(const QString& zusatzdatei, TOLA& db) {
  WartenZeigen(QStringLiteral("Lade Stammdaten"));
  const TZusatz z(zusatzdatei);
  TStammdaten& s = db.Stammdaten;
  const qint64 stellen = z.Byte(kStamm, QStringLiteral("MGN-Format"), static_cast<quint8>(db.MGNFormat.size()));
  if (stellen > 0) db.MGNFormat = QString(std::min<qint64>(stellen, 5), u'0');
  db.NullbetraegeMelden = z.Zahl(kStamm, QStringLiteral("Nullbetrag melden"), db.NullbetraegeMelden) != 0;
  db.ArchivFuehren = z.Zahl(kStamm, QStringLiteral("Austrittsliste"), db.ArchivFuehren) != 0;
  s.JubilaeumsAlter = z.Text(kStamm, QStringLiteral("Geburtstage"), s.JubilaeumsAlter);
  s.EhrungsJahre = z.Text(kStamm, QStringLiteral("Ehrungen"), s.EhrungsJahre);
  s.StichtagLetztesJahr = Jahresdatum(z, QStringLiteral("Jahresdatum 1"));
  s.StichtagAktuellesJahr = Jahresdatum(z, QStringLiteral("Jahresdatum 2"));
  s.StichtagFest = TextZuDatum(z.Text(kStamm, QStringLiteral("Jahresdatum 3"), QStringLiteral("01.01.2000")));
  s.StichtagArt = z.Byte(kStamm, QStringLiteral("Jahresberechnung"), s.StichtagArt);
  s.BeitragsStichtagLetztesJahr = Jahresdatum(z, QStringLiteral("Beitragsdatum 1"));
  s.BeitragsStichtagAktuellesJahr = Jahresdatum(z, QStringLiteral("Beitragsdatum 2"));
  s.BeitragsStichtagFest =
      TextZuDatum(z.Text(kStamm, QStringLiteral("Beitragsdatum 3"), QStringLiteral("01.01.2000")));
  s.BeitragsStichtagArt = z.Byte(kStamm, QStringLiteral("Beitragsberechnung"), s.BeitragsStichtagArt);
  for (int k = 1; k <= 16; ++k)
    s.Gruppenname[k - 1] = z.Text(kStamm, QStringLiteral("Gruppe ") + QString::number(k), s.Gruppenname[k - 1]);

  const qint64 tabellen = z.Bereich(kStamm, QStringLiteral("Tabellenanzahl"), 0, kHoechstAnzahl);
  for (qint64 n = 1; n <= tabellen; ++n)
    s.Tabellen.Neu().VorlageAusText(z.Text(kStamm, QStringLiteral("Tabelle ") + QString::number(n), QString()));
  const qint64 konten = z.Bereich(kStamm, QStringLiteral("K-Schlüsselanzahl"), 0, kHoechstAnzahl);
  for (qint64 n = 1; n <= konten; ++n)
    LeseVereinskonto(z, z.Text(kStamm, QStringLiteral("K-Schlüssel ") + QString::number(n), QString()),
                     s.Vereinskonten.Neu());
  const qint64 klassen = z.Bereich(kStamm, QStringLiteral("B-Schlüsselanzahl"), 0, kHoechstAnzahl);
  for (qint64 n = 1; n <= klassen; ++n)
    LeseBeitragsklasse(z, z.Text(kStamm, QStringLiteral("B-Schlüssel ") + QString::number(n), QString()),
                       s.Beitragsklassen.Neu());
  s.BerechneStichtage();
}

QString AltdateiMeldung(int status, const QString& datei) {
  switch (status) {
    case asNichtGeoeffnet: return QStringLiteral("Die Datenbank \"") + datei + QStringLiteral("\" kann nicht geöffnet werden.");
    case asKeineDatensaetze: return QStringLiteral("Die Datenbank \"") + datei + QStringLiteral("\" enthält keine Datensätze.");
    case asStammsatzFehler: return QStringLiteral("Kann Stammdatensatz von \"") + datei + QStringLiteral("\" nicht auslesen.");
    case asPruefsummenFehler: return QStringLiteral("Kann Prüfsumme von \"") + datei + QStringLiteral("\" nicht bilden.");
    case asLesefehler: return QStringLiteral("Fehler beim Einlesen der Datensätze aus ") + datei + u'.';
    default: return {};
  }
}

std::unique_ptr<TOLA> OeffneAltdatei(const QString& name) {
  QFile datei(name);
  quint16 version = 0;
  if (!datei.open(QIODevice::ReadOnly) || datei.read(reinterpret_cast<char*>(&version), 2) != 2) {
    Meldung(QStringLiteral("Fehler bei Versionserkennung, die Datei ") + name +
                QStringLiteral(" kann nicht geöffnet werden."),
            mtFehler);
    return nullptr;
  }
  datei.close();
  version = qFromLittleEndian(version);
  const QFileInfo info(name);
  const QString endung = Cp1252::Gross(QStringLiteral(".") + info.suffix());
  if (endung != QStringLiteral(".OLA") && endung != QStringLiteral(".~LA")) {
    Meldung(QStringLiteral("OLA kann die Datei nicht öffnen, weil sie eine ungültige Dateiendung aufweist."), mtFehler);
    return nullptr;
  }
  const bool sicherung = endung == QStringLiteral(".~LA");
  const QString basis = info.path() + u'/' + info.completeBaseName();
  const QString dbName = basis + (sicherung ? QStringLiteral(".~la") : QStringLiteral(".ola"));
  const QString zusatz = basis + (sicherung ? QStringLiteral(".~lz") : QStringLiteral(".olz"));
  if (!QFileInfo::exists(dbName)) {
    Meldung(QStringLiteral("Die Datenbank \"") + dbName + QStringLiteral("\" existiert nicht."), mtFehler);
    return nullptr;
  }
  if (!QFileInfo::exists(zusatz)) {
    Meldung(QStringLiteral("Die Zusatzdatei \"") + zusatz + QStringLiteral("\" existiert nicht."), mtFehler);
    return nullptr;
  }
  using TLeser = int (*)(const QString&, const QString&, TOLA&);
  TLeser leser = nullptr;
  if (version == 174 || version == 300 || version == 330 || version == 400) leser = LeseAlt300;
  else if (version == 500) leser = LeseAlt500;
  else if (version == 600) leser = LeseAlt600;
  if (!leser) {
    Meldung(QStringLiteral("OLA kann keine Datei von Datenbankversion ") + QString::number(version) +
                QStringLiteral(" öffnen."),
            mtFehler);
    return nullptr;
  }
  auto db = std::make_unique<TOLA>();
  db->Erzeuge(false, true);
  WartenZeigen(QStringLiteral("Importiere Datei"));
  try {
    const int status = leser(dbName, zusatz, *db);
    if (status != asOK) {
      const QString text = AltdateiMeldung(status, dbName);
      if (!text.isEmpty()) Meldung(text, mtFehler);
      return nullptr;
    }
    LeseZusatzdatei(zusatz, *db);
  } catch (const EKonvertierungsfehler& fehler) {
    Meldung(fehler.Meldung(), mtFehler);
    return nullptr;
  }
  return db;
}
