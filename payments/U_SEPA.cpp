/*
 * Keeps a batch of direct debits in a file of fixed-length records: record 0 is the header
 * (identifier, account key, collection date, sequence, description) and every later record is one
 * booking. Each record is coded field by field into a zero-filled block, with length-prefixed
 * Windows-1252 text and little-endian doubles and singles. TSepa reads and writes these blocks by
 * index on an unbuffered file and keeps the record count and a cached cent sum; every write clears
 * the cache. ErstelleEinzug builds a new batch in a draft file from the members' payments, sorts
 * it, writes it to the target and removes the draft. ErzeugeXML later turns an open batch into the
 * XML document for the bank and stores in each paying member what was collected.
 */
#include "payments/U_SEPA.h"

#include "core/U_Mitglied.h"
#include "core/U_OLA.h"
#include "core/U_Stammdaten.h"
#include "core/U_Zahlungen.h"
#include "base/U_Zeichensatz.h"
#include "payments/SEPADirectDebit.h"
#include "payments/U_BuchungsMitglied.h"
#include "payments/U_Postanschrift.h"
#include "payments/U_SEPALaender.h"
#include "payments/U_SEPARegeln.h"
#include "payments/U_SEPATexte.h"
#include "base/U_Einstellungen.h"
#include "base/U_Allgemein.h"
#include "base/U_Datei.h"
#include "base/U_Datum.h"
#include "base/U_Interaktion.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <numeric>

using namespace SepaDatei;

namespace {

// ---- field coding ----

void SchreibeKurz(QByteArray& satz, int pos, int laenge, const QString& text) {
  // The text is coded to Windows-1252 and cut to laenge bytes, and the byte at pos holds the count
  // that follows. For example, "Müller" codes to 6 bytes, so satz[pos] is 6 and the text fills
  // pos+1 to pos+6. The count fits in that byte only while laenge stays below 256.
  const QByteArray bytes = Cp1252::Kodiere(text).left(laenge);
  satz[pos] = static_cast<char>(bytes.size());
  std::memcpy(satz.data() + pos + 1, bytes.constData(), static_cast<size_t>(bytes.size()));
}

QString LiesKurz(const QByteArray& satz, int pos, int laenge) {
  // The stored count is capped at laenge, so a damaged length byte never reads past its field.
  // With a field of 70, a length byte of 200 reads 70 bytes.
  const int n = std::min<int>(static_cast<unsigned char>(satz[pos]), laenge);
  return Cp1252::Dekodiere(satz.constData() + pos + 1, n);
}

// The double is stored as its 8 raw bytes in little-endian order, so the file reads the same on
// hosts of either byte order. memcpy moves the bits without aliasing a double as an integer.
void SchreibeDouble(QByteArray& satz, int pos, double wert) {
  quint64 bits;
  std::memcpy(&bits, &wert, 8);
  qToLittleEndian(bits, satz.data() + pos);
}

double LiesDouble(const QByteArray& satz, int pos) {
  const quint64 bits = qFromLittleEndian<quint64>(satz.constData() + pos);
  double wert;
  std::memcpy(&wert, &bits, 8);
  // A NaN or infinity from a damaged record is read as 0.
  return std::isfinite(wert) ? wert : 0.0;
}

// This is the 4-byte single counterpart of SchreibeDouble, used for booking amounts.
void SchreibeSingle(QByteArray& satz, int pos, float wert) {
  quint32 bits;
  std::memcpy(&bits, &wert, 4);
  qToLittleEndian(bits, satz.data() + pos);
}

float LiesSingle(const QByteArray& satz, int pos) {
  const quint32 bits = qFromLittleEndian<quint32>(satz.constData() + pos);
  float wert;
  std::memcpy(&wert, &bits, 4);
  // As with LiesDouble, a non-finite value from a damaged record becomes 0.
  return std::isfinite(wert) ? wert : 0.0f;
}

// Every record starts all zero, so fields left unset and the unused tail of each text field stay
// zero in the file.
QByteArray LeererRohsatz() { return QByteArray(Satzlaenge, '\0'); }

// Shows an error message that has only an OK button.
void Fehler(const QString& text) { Meldung(text, mtFehler, kOK); }

}  // namespace

// ---- records ----

QByteArray TSepaStammsatz::Kodiere() const {
  QByteArray satz = LeererRohsatz();
  SchreibeKurz(satz, PosName, KurzLaenge, Kennung);
  // Only the first five characters of the account key are kept, the same cut that Beitragseinzug
  // applies.
  SchreibeKurz(satz, PosIBAN, KurzLaenge, Kontoschluessel.left(5));
  SchreibeDouble(satz, PosDatum, Abbuchungsdatum);
  // The sequence is kept as one raw byte, so values above 255 do not survive.
  satz[PosArt] = static_cast<char>(Sequenz);
  SchreibeKurz(satz, PosZweck, ZweckLaenge, Beschreibung);
  return satz;
}

// Reverses Kodiere field by field. Because every text read is capped at its field length, even a
// damaged record decodes without reading out of bounds.
TSepaStammsatz TSepaStammsatz::Dekodiere(const QByteArray& satz) {
  TSepaStammsatz s;
  s.Kennung = LiesKurz(satz, PosName, KurzLaenge);
  s.Kontoschluessel = LiesKurz(satz, PosIBAN, KurzLaenge);
  s.Abbuchungsdatum = LiesDouble(satz, PosDatum);
  s.Sequenz = static_cast<quint8>(satz[PosArt]);
  s.Beschreibung = LiesKurz(satz, PosZweck, ZweckLaenge);
  return s;
}

TSepaStammsatz TSepaStammsatz::Leer() {
  TSepaStammsatz s;
  s.Sequenz = 0;
  // The collection date is proposed from the first XML version, the header's recurring flag and
  // today.
  s.Abbuchungsdatum = VorschlagAbbuchungsdatum(XmlVersionen().front().Nummer, s.Wiederkehrend(), Heute());
  return s;
}

qint64 TSepaBuchung::Cent() const {
  // A damaged record may hold any single (NaN, infinity, 1e38): such an
  // amount counts as 0 or as the edge of a range no real amount reaches, so
  // that the sum over a full file cannot overflow.
  constexpr double kHoechstCent = 1e13;
  // Example: a Betrag of 12.34f is about 12.3400002, so cent is about 1234.00002 and llround gives
  // 1234.
  const double cent = static_cast<double>(Betrag) * 100.0;
  if (std::isnan(cent)) return 0;
  return std::llround(std::clamp(cent, -kHoechstCent, kHoechstCent));
}

// The amount is stored as a 4-byte single, so it carries float precision. Cent() rounds it back to
// whole cents.
QByteArray TSepaBuchung::Kodiere() const {
  QByteArray satz = LeererRohsatz();
  SchreibeKurz(satz, PosName, KurzLaenge, Kontoinhaber);
  SchreibeKurz(satz, PosIBAN, KurzLaenge, IBAN);
  SchreibeKurz(satz, PosMandat, KurzLaenge, Mandatsreferenz);
  SchreibeDouble(satz, PosDatum, Mandatsdatum);
  satz[PosArt] = static_cast<char>(Buchungsart);
  SchreibeSingle(satz, PosBetrag, Betrag);
  SchreibeKurz(satz, PosKundenreferenz, KurzLaenge, Kundenreferenz);
  SchreibeKurz(satz, PosZweck, ZweckLaenge, Verwendungszweck);
  return satz;
}

TSepaBuchung TSepaBuchung::Dekodiere(const QByteArray& satz) {
  TSepaBuchung b;
  b.Kontoinhaber = LiesKurz(satz, PosName, KurzLaenge);
  b.IBAN = LiesKurz(satz, PosIBAN, KurzLaenge);
  b.Mandatsreferenz = LiesKurz(satz, PosMandat, KurzLaenge);
  b.Mandatsdatum = LiesDouble(satz, PosDatum);
  b.Buchungsart = static_cast<quint8>(satz[PosArt]);
  b.Betrag = LiesSingle(satz, PosBetrag);
  b.Kundenreferenz = LiesKurz(satz, PosKundenreferenz, KurzLaenge);
  b.Verwendungszweck = LiesKurz(satz, PosZweck, ZweckLaenge);
  return b;
}

TSepaBuchung TSepaBuchung::Leer() {
  TSepaBuchung b;
  // A new booking carries the current time as its mandate date. Every other field keeps its
  // default.
  b.Mandatsdatum = Jetzt();
  return b;
}

// ---- the file ----

std::unique_ptr<TSepa> TSepa::Oeffne(const QString& name) {
  // The check comes before opening because a ReadWrite open would create a missing file.
  if (!QFileInfo(name).isFile()) {
    Fehler(QStringLiteral("Die Datei \"%1\" existiert nicht.").arg(name));
    return nullptr;
  }
  std::unique_ptr<TSepa> sepa(new TSepa);
  // On any failure the result is null, and the message has already been shown.
  if (!sepa->OeffneDatei(name)) return nullptr;
  return sepa;
}

bool TSepa::OeffneDatei(const QString& name) {
  FDatei.setFileName(name);
  // Unbuffered: a write that fails fails at once, and no refused record
  // lingers in a buffer to reach the file at a later flush.
  if (!FDatei.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
    Fehler(QStringLiteral("Datei kann nicht geöffnet werden."));
    return false;
  }
  // The count uses integer division, so a trailing partial record is not counted. A file 3.5
  // records long gives saetze 3.
  const qint64 saetze = FDatei.size() / Satzlaenge;
  // A valid file holds at least the header and at most HoechstSaetze records.
  bool gueltig = saetze >= 1 && saetze <= HoechstSaetze;
  if (gueltig) {
    const QByteArray satz = FDatei.read(Satzlaenge);
    // The header must begin with a length byte equal to the length of Kennung, followed by exactly
    // those characters.
    gueltig = satz.size() == Satzlaenge &&
              static_cast<unsigned char>(satz[0]) == std::strlen(Kennung) &&
              std::memcmp(satz.constData() + 1, Kennung, std::strlen(Kennung)) == 0;
  }
  if (!gueltig) {
    FDatei.close();
    Fehler(QStringLiteral("Die Datei beinhaltet keine gültigen SEPA-Lastschriften."));
    return false;
  }
  // The file stays open only if AbgeschnittenTrotzdemLesen agrees to go on. Otherwise it is closed
  // and the open fails.
  if (!AbgeschnittenTrotzdemLesen(name, FDatei.size(), Satzlaenge, saetze - 1, QStringLiteral("Lastschriften"))) {
    FDatei.close();
    return false;
  }
  // The name and count are set only after every check has passed.
  FDateiname = name;
  FAnzahl = static_cast<int>(saetze);
  // The cached sum is marked stale, so GesamtCent recomputes it from the file.
  FSummeGueltig = false;
  return true;
}

std::unique_ptr<TSepa> TSepa::Anlegen(const QString& name) {
  if (!ZielIstKeineEingabe(name)) return nullptr;  // never over the database or an open batch
  TSchreibfehler fehler;
  const QByteArray stammsatz = TSepaStammsatz::Leer().Kodiere();
  // The writer refuses a header of the wrong length, so a file whose size is not a whole number of
  // records is never started.
  const bool angelegt = SchreibeDateiAtomar(
      name, [&stammsatz](QIODevice& datei) { return stammsatz.size() == Satzlaenge && ::SchreibeAlles(datei, stammsatz); },
      &fehler);
  if (!angelegt) {
    // fehler.Geoeffnet separates a file that could not be created from a write that failed after
    // the file was opened.
    Fehler(fehler.Geoeffnet ? QStringLiteral("Fehler beim Erstellen des Stammdatensatzes.")
                            : QStringLiteral("Die Datei \"%1\" kann nicht angelegt werden.").arg(name));
    return nullptr;
  }
  std::unique_ptr<TSepa> sepa(new TSepa);
  if (!sepa->OeffneDatei(name)) return nullptr;
  return sepa;
}

TSepa::~TSepa() { Schliessen(); }

// After this call AnzahlSaetze returns 0, so every indexed read throws.
void TSepa::Schliessen() {
  if (FDatei.isOpen()) FDatei.close();
  FDateiname.clear();
  FAnzahl = 0;
  FSummeGueltig = false;
}

void TSepa::SchliessenUndLoeschen() {
  // The name is saved first because Schliessen clears it. A batch that was never opened removes
  // nothing.
  const QString name = FDateiname;
  Schliessen();
  if (!name.isEmpty()) QFile::remove(name);
}

bool TSepa::IstDatei(const QString& name) const {
  return IstOffen() && GleicheDatei(name, FDateiname);
}

bool TSepa::SpeichernUnter(const QString& name) {
  // Refuses when no file is open or when ZielKonflikt names a conflict with the target.
  if (!IstOffen() || !ZielKonflikt(name).isEmpty()) return false;
  // All records are copied in one atomic write. The old file stays where it was.
  if (!SchreibeDateiAtomar(name, LiesAllesRoh())) {
    Fehler(QStringLiteral("Die Datei \"%1\" kann nicht angelegt werden.").arg(name));
    return false;
  }
  // Reopening on the new name makes every later write go to the copy.
  Schliessen();
  return OeffneDatei(name);
}

int TSepa::AnzahlSaetze() const {
  return IstOffen() ? FAnzahl : 0;
}

// Reads one record by index. The offset is computed in qint64 so that nummer times Satzlaenge
// cannot overflow an int. Errors are thrown as ESepaFehler, not returned.
QByteArray TSepa::LiesRoh(int nummer) const {
  if (nummer < 0 || nummer >= AnzahlSaetze())
    throw ESepaFehler(QStringLiteral("Datensatz %1 liegt außerhalb der Datei.").arg(nummer));
  if (!FDatei.seek(qint64(nummer) * Satzlaenge))
    throw ESepaFehler(QStringLiteral("Lesefehler in \"%1\".").arg(FDateiname));
  const QByteArray satz = FDatei.read(Satzlaenge);
  if (satz.size() != Satzlaenge) throw ESepaFehler(QStringLiteral("Lesefehler in \"%1\".").arg(FDateiname));
  return satz;
}

void TSepa::SchreibeRoh(int nummer, const QByteArray& satz) {
  // A record may be overwritten, or exactly one appended at index FAnzahl. With 5 records, nummer
  // 5 appends and the count becomes 6, while nummer 6 throws.
  if (!IstOffen() || nummer < 0 || nummer > AnzahlSaetze() || nummer >= HoechstSaetze)
    throw ESepaFehler(QStringLiteral("Datensatz %1 kann nicht geschrieben werden.").arg(nummer));
  // The flush after each write makes a failed write surface here rather than later.
  if (!FDatei.seek(qint64(nummer) * Satzlaenge) || FDatei.write(satz) != Satzlaenge || !FDatei.flush())
    throw ESepaFehler(QStringLiteral("Schreibfehler in \"%1\".").arg(FDateiname));
  if (nummer == FAnzahl) ++FAnzahl;
  FSummeGueltig = false;
}

// One read covers all counted records. A trailing partial record beyond the count is left out.
QByteArray TSepa::LiesAllesRoh() const {
  const int anzahl = AnzahlSaetze();
  if (!FDatei.seek(0)) throw ESepaFehler(QStringLiteral("Lesefehler in \"%1\".").arg(FDateiname));
  QByteArray alles = FDatei.read(qint64(anzahl) * Satzlaenge);
  if (alles.size() != qint64(anzahl) * Satzlaenge)
    throw ESepaFehler(QStringLiteral("Lesefehler in \"%1\".").arg(FDateiname));
  return alles;
}

std::vector<QByteArray> TSepa::LiesAlleRoh() const {
  const int anzahl = AnzahlSaetze();
  const QByteArray alles = LiesAllesRoh();
  std::vector<QByteArray> saetze;
  saetze.reserve(static_cast<size_t>(anzahl));
  // Each record becomes its own QByteArray through mid.
  for (int i = 0; i < anzahl; ++i) saetze.push_back(alles.mid(qsizetype(i) * Satzlaenge, Satzlaenge));
  return saetze;
}

// The header is always record 0.
TSepaStammsatz TSepa::LiesStammsatz() const { return TSepaStammsatz::Dekodiere(LiesRoh(0)); }
void TSepa::SchreibeStammsatz(const TSepaStammsatz& satz) { SchreibeRoh(0, satz.Kodiere()); }

TSepaBuchung TSepa::LiesBuchung(int nummer) const {
  // Bookings are numbered from 1 because 0 is the header.
  if (nummer < 1) throw ESepaFehler(QStringLiteral("Datensatz %1 ist keine Buchung.").arg(nummer));
  return TSepaBuchung::Dekodiere(LiesRoh(nummer));
}

void TSepa::SchreibeBuchung(int nummer, const TSepaBuchung& buchung) {
  if (nummer < 1) throw ESepaFehler(QStringLiteral("Datensatz %1 ist keine Buchung.").arg(nummer));
  SchreibeRoh(nummer, buchung.Kodiere());
}

// A single booking takes the same all-or-nothing path as a list.
bool TSepa::HaengeAn(const TSepaBuchung& buchung) { return HaengeAn(std::vector<TSepaBuchung>{buchung}); }

bool TSepa::HaengeAn(const std::vector<TSepaBuchung>& buchungen) {
  const int anzahl = AnzahlSaetze();
  // Capacity is checked before anything is written, so a list that does not fit adds no record at
  // all.
  if (qint64(anzahl) + qint64(buchungen.size()) > HoechstSaetze) {
    Fehler(QStringLiteral("Die Buchungsliste ist voll: eine Datei nimmt höchstens %1 Datensätze auf.")
               .arg(HoechstSaetze));
    return false;
  }
  // An empty list succeeds without touching the file.
  if (buchungen.empty()) return true;
  QByteArray daten;
  daten.reserve(qsizetype(buchungen.size()) * Satzlaenge);
  for (const TSepaBuchung& b : buchungen) daten.append(b.Kodiere());
  // All new records go out in one write at the current end. Example: with 10 records and 3
  // bookings, the write starts at 10 * Satzlaenge and FAnzahl becomes 13.
  if (!FDatei.seek(qint64(anzahl) * Satzlaenge) || FDatei.write(daten) != daten.size() || !FDatei.flush()) {
    // Whatever part of the new records reached the file is cut off again.
    FDatei.resize(qint64(anzahl) * Satzlaenge);
    throw ESepaFehler(QStringLiteral("Schreibfehler in \"%1\".").arg(FDateiname));
  }
  FAnzahl = anzahl + static_cast<int>(buchungen.size());
  FSummeGueltig = false;
  return true;
}

bool TSepa::FuegeMitgliedEin(const TMitglied& mitglied) {
  // A member without an account gets no booking, and the file is unchanged.
  if (!mitglied.Konto) return false;
  TSepaBuchung b;
  b.Kontoinhaber = mitglied.Konto->Kontoinhaber;
  b.IBAN = mitglied.Konto->IBAN;
  // The signed mandate when there is one; a new reference dated today only
  // for an account without.
  b.Mandatsreferenz = mitglied.Konto->Mandatsreferenz;
  b.Mandatsdatum = mitglied.Konto->Mandatsdatum;
  if (b.Mandatsreferenz.trimmed().isEmpty()) {
    b.Mandatsreferenz = mitglied.MandatsreferenzNeu();
    b.Mandatsdatum = Heute();
  }
  return HaengeAn(b);
}

void TSepa::LoescheSatz(int nummer) {
  const int anzahl = AnzahlSaetze();
  // The header and indices outside the bookings are ignored without a message.
  if (nummer < 1 || nummer >= anzahl) return;
  // Every later record moves down one slot, then the last slot is cut. Deleting 2 of 5 records
  // copies 3 to 2 and 4 to 3, then resizes to 4 records.
  for (int j = nummer; j < anzahl - 1; ++j) SchreibeRoh(j, LiesRoh(j + 1));
  if (!FDatei.resize(qint64(anzahl - 1) * Satzlaenge))
    throw ESepaFehler(QStringLiteral("Schreibfehler in \"%1\".").arg(FDateiname));
  FAnzahl = anzahl - 1;
  FSummeGueltig = false;
}

int TSepa::Suche(const QString& text, int erster) const {
  // The search text is uppercased and split on spaces. A booking matches when every word occurs in
  // its holder and IBAN joined without a separator, so a word may span the join. Empty text
  // therefore matches the first booking.
  const QStringList woerter = Cp1252::Gross(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
  const int anzahl = AnzahlSaetze();
  // The search never starts below 1, so the header is skipped. A return of 0 means no match.
  for (int i = std::max(1, erster); i < anzahl; ++i) {
    const TSepaBuchung b = LiesBuchung(i);
    const QString inhalt = Cp1252::Gross(b.Kontoinhaber + b.IBAN);
    if (std::all_of(woerter.begin(), woerter.end(), [&](const QString& w) { return inhalt.contains(w); }))
      return i;
  }
  return 0;
}

const TVereinskonto* TSepa::LadeVereinskonto(const TOLA& datenbank) const {
  if (!IstOffen()) return nullptr;
  // The header's account key is compared exactly with each club account key. Null is returned when
  // the file is closed or no key matches.
  const QString schluessel = LiesStammsatz().Kontoschluessel;
  const TVereinskontenListe& konten = datenbank.Stammdaten.Vereinskonten;
  for (int i = 0; i < konten.Anzahl(); ++i)
    if (konten[i].Schluessel == schluessel) return &konten[i];
  return nullptr;
}

qint64 TSepa::GesamtCent() const {
  // The sum is cached until the next write clears FSummeGueltig.
  if (!FSummeGueltig) {
    qint64 summe = 0;
    const QByteArray alles = LiesAllesRoh();
    // The loop starts at Satzlaenge to skip the header and decodes only the amount of each record.
    // fromRawData avoids copying each block.
    for (qsizetype pos = Satzlaenge; pos + Satzlaenge <= alles.size(); pos += Satzlaenge) {
      TSepaBuchung b;
      b.Betrag = LiesSingle(QByteArray::fromRawData(alles.constData() + pos, Satzlaenge), PosBetrag);
      summe += b.Cent();
    }
    FSummeCent = summe;
    FSummeGueltig = true;
  }
  return FSummeCent;
}

QString SortierText(int schluessel) {
  static const char* const texte[] = {"Nach Kontoinhaber...",  "Nach Verwendungszweck...",
                                      "Nach Mandatsreferenz...", "Nach Kundenreferenz...",
                                      "Nach Bankverbindung...", "Nach Betrag..."};
  // Keys 1 to 6 match the cases of Sortiere. Any other key gives an empty text.
  return schluessel >= 1 && schluessel <= 6 ? QString::fromUtf8(texte[schluessel - 1]) : QString();
}

// Replaces the whole file with the given records in one atomic write, then reopens it. The list
// must begin with the header. If the reopen fails, the object is left closed and the call throws.
void TSepa::SchreibeAlles(const QList<QByteArray>& saetze) {
  const QString name = FDateiname;
  const bool geschrieben = SchreibeDateiAtomar(name, [&saetze](QIODevice& datei) {
    for (const QByteArray& satz : saetze)
      if (!::SchreibeAlles(datei, satz)) return false;
    return true;
  });
  if (!geschrieben) throw ESepaFehler(QStringLiteral("Schreibfehler in \"%1\".").arg(name));
  Schliessen();
  if (!OeffneDatei(name)) throw ESepaFehler(QStringLiteral("Datei kann nicht geöffnet werden."));
}

void TSepa::Sortiere(int schluessel) {
  const int n = AnzahlBuchungen();
  // Fewer than two bookings, or a key outside 1 to 6, leaves the file untouched.
  if (n < 2 || schluessel < 1 || schluessel > 6) return;
  TWartefenster warten(QStringLiteral("Sortiere Datensätze"));
  // The records stay in one block; only the sort field of each is read.
  const QByteArray alles = LiesAllesRoh();
  // Each entry is a view into alles without a copy, so it is valid only while alles lives.
  const auto satz = [&alles](size_t i) {
    return QByteArray::fromRawData(alles.constData() + qsizetype(i) * Satzlaenge, Satzlaenge);
  };
  const auto text = [schluessel](const QByteArray& s) -> QString {
    switch (schluessel) {
      case 1: return LiesKurz(s, PosName, KurzLaenge);
      case 2: return LiesKurz(s, PosZweck, ZweckLaenge);
      case 3: return LiesKurz(s, PosMandat, KurzLaenge);
      case 4: return LiesKurz(s, PosKundenreferenz, KurzLaenge);
      // Key 5 compares the IBAN from its fifth character on, past the country code and check
      // digits.
      default: return LiesKurz(s, PosIBAN, KurzLaenge).mid(4);
    }
  };
  // Index i of the order stands for booking i + 1.
  std::vector<size_t> folge(static_cast<size_t>(n));
  std::iota(folge.begin(), folge.end(), size_t(0));
  if (schluessel == 6) {
    std::vector<float> betrag(folge.size());
    for (size_t i = 0; i < betrag.size(); ++i) betrag[i] = LiesSingle(satz(i + 1), PosBetrag);
    // Amounts are compared as singles. The stable sort keeps bookings with equal keys in their
    // earlier order.
    std::stable_sort(folge.begin(), folge.end(), [&](size_t a, size_t b) { return betrag[a] < betrag[b]; });
  } else {
    // German case-sensitive collation, whatever the system's locale; every
    // entry's collation key is formed once, so comparing is cheap.
    QCollator vergleich{QLocale(QLocale::German, QLocale::Germany)};
    vergleich.setCaseSensitivity(Qt::CaseSensitive);
    std::vector<QCollatorSortKey> schluesselText;
    schluesselText.reserve(folge.size());
    for (size_t i = 0; i < folge.size(); ++i) {
      schluesselText.push_back(vergleich.sortKey(text(satz(i + 1))));
      // Progress runs up to 0.5 while the keys are formed, checked every 1024 keys. A cancel
      // returns before anything is written, so the file stays as it was.
      if ((i + 1) % 1024 == 0) {
        WartenFortschritt(0.5 * double(i + 1) / n);
        if (WartenAbgebrochen()) return;
      }
    }
    std::stable_sort(folge.begin(), folge.end(),
                     [&](size_t a, size_t b) { return schluesselText[a].compare(schluesselText[b]) < 0; });
  }
  WartenFortschritt(0.75);
  if (WartenAbgebrochen()) return;
  QList<QByteArray> saetze;
  saetze.reserve(n + 1);
  // The header goes first, then the bookings in their new order.
  saetze.append(satz(0));
  for (size_t i : folge) saetze.append(satz(i + 1));
  SchreibeAlles(saetze);
}

// ---- text rules of the batch ----

bool TSepa::ZeichenErlaubt(const QString& text) { return ::ZeichenErlaubt(text); }
QString TSepa::Umschreiben(const QString& text) { return ::Umschreiben(text); }

// ---- batch from the members ----

namespace {

// Purpose texts use CR LF between lines.
const QString Zeilentrenner = QStringLiteral("\r\n");

bool PasstZumKonto(const TMitglied& zahler, const TBuchungslistenParameter& p) {
  // Without account selection every payer fits. Otherwise the payer's receiving account must equal
  // the key, ignoring case. The caller must already have checked that zahler.Konto exists.
  return !p.Kontoauswahl || Cp1252::Gross(zahler.Konto->Empfaengerkonto) == Cp1252::Gross(p.Kontoschluessel);
}

// Report line in the form "number name: internal notes".
QString Befundzeile(const TMitglied& mitglied) {
  return mitglied.NummerText() + QLatin1Char(' ') + mitglied.NameVorname() + QStringLiteral(": ") +
         mitglied.HinweiseIntern;
}

QString Kuerzungszeile(const TMitglied& mitglied, const QString& name, const QString& gekuerzt) {
  return mitglied.NummerText() + QLatin1Char(' ') + mitglied.NameVorname() + QStringLiteral(": Kontoinhaber \"") + name +
         QString::fromUtf8("\" gekürzt auf \"") + gekuerzt + QLatin1Char('"');
}

}  // namespace

TBuchungslistenErgebnis TSepa::ErstelleBuchungsliste(TOLA& datenbank, const TBuchungslistenParameter& p) {
  TBuchungslistenErgebnis ergebnis;
  TWartefenster warten(QStringLiteral("Erstelle Buchungsliste"));

  TZahlungsParameter lauf;
  lauf.Zahlarten = ZahlartBit(zaLastschrift);
  lauf.OkListeFuehren = true;
  lauf.NullAufnehmen = true;
  lauf.VorlaeufigSetzen = false;
  lauf.NurSelektierte = p.NurSelektierte;
  lauf.OhneBeitragspruefung = p.Sonderbuchung;
  lauf.OhneMandatZulassen = p.Sonderbuchung;
  // The error list of this run names the members left out; a paid-until
  // date before the entry date leaves nobody out.
  lauf.EintrittPruefen = false;
  PruefeZahlungen(datenbank, p.Rechendatum, p.GanzesJahr, lauf);
  // The run's calculation date is used when one is given, otherwise the database's contribution
  // reference day.
  const qint32 datum = p.Rechendatum != 0 ? p.Rechendatum : datenbank.Stammdaten.BeitragsStichtag;
  // When the stored setting reads 1, the holder and purpose texts are run through Umschreiben
  // below.
  const bool umschreiben = EinstellungLesenZahl(238) == 1;

  // Members are changed only once the run has finished: a cancelled run
  // leaves every member as it was.
  std::vector<TMitglied*> berechnet;   // contribution payers whose group gets provisional dates
  std::vector<TMitglied*> gebucht;     // payers that got a booking
  std::vector<TSepaBuchung> neue;      // their bookings, written at the end in one go
  warten.Zeige(QStringLiteral("Erstelle Buchungsliste"));
  const size_t anzahl = lauf.OkListe.size();
  for (size_t i = 0; i < anzahl && !ergebnis.Abgebrochen; ++i) {
    TMitglied& zahler = *lauf.OkListe[i];
    // Only payers with an account that fits the selected key are booked.
    if (zahler.Konto && PasstZumKonto(zahler, p)) {
      QString text;
      double betrag = 0;
      if (p.Sonderbuchung) {
        text = Mitgliederliste(zahler, SepaDatei::ZweckLaenge, p.Vorlage, Zeilentrenner);
        // Special collection example: 3 financed persons at 12.50 give 37.50.
        betrag = double(zahler.MitfinanzierteListe().size()) * double(p.BetragProPerson);
      } else {
        const TZahlung zahlung =
            Zahlungstext(zahler, datum, p.Vorlage, Zeilentrenner, SepaDatei::ZweckLaenge, false, false, p.GanzesJahr);
        text = zahlung.Text;
        betrag = zahlung.Summe;
        // Every regular payer is recorded here, even one whose amount later rounds to 0, so
        // provisional dates cover all of them.
        berechnet.push_back(&zahler);
      }
      // Rounding to cents first means 37.5 becomes 3750. Amounts of zero or less get no booking.
      const qint64 cent = std::llround(betrag * 100.0);
      if (cent > 0) {
        TSepaBuchung b;
        b.Kontoinhaber = zahler.Konto->Kontoinhaber;
        b.IBAN = zahler.Konto->IBAN;
        // Every debit runs under the mandate the member signed. Only a
        // special collection takes a payer without one; it gets a new
        // reference dated today and is named in the report, since the
        // mandate has still to be given before the debit is sent.
        b.Mandatsreferenz = zahler.Konto->Mandatsreferenz;
        b.Mandatsdatum = zahler.Konto->Mandatsdatum;
        if (p.Sonderbuchung && zahler.Konto->Mandatsreferenz.trimmed().isEmpty()) {
          b.Mandatsreferenz = zahler.MandatsreferenzNeu();
          b.Mandatsdatum = Heute();
          ergebnis.OhneMandat << zahler.NummerText() + QLatin1Char(' ') + zahler.NameVorname();
        }
        // Regular collections are marked with booking kind 2. A special collection keeps the
        // default kind.
        if (!p.Sonderbuchung) b.Buchungsart = 2;
        // The stored single is taken from the rounded cents, not from the raw sum.
        b.Betrag = static_cast<float>(cent / 100.0);
        // The purpose text is cut to ZweckLaenge characters.
        b.Verwendungszweck = text.left(SepaDatei::ZweckLaenge);
        if (umschreiben) {
          b.Kontoinhaber = Umschreiben(b.Kontoinhaber);
          b.Verwendungszweck = Umschreiben(b.Verwendungszweck);
        }
        // The record keeps KurzLaenge bytes of Windows-1252, one a character.
        if (Cp1252::Kodiere(b.Kontoinhaber).size() > KurzLaenge)
          ergebnis.Kuerzungen << Kuerzungszeile(zahler, b.Kontoinhaber, b.Kontoinhaber.left(KurzLaenge));
        neue.push_back(std::move(b));
        gebucht.push_back(&zahler);
        ++ergebnis.Buchungen;
      }
    }
    // A cancel stops the loop before the next payer.
    WartenFortschritt(double(i + 1) / double(anzahl));
    if (WartenAbgebrochen()) ergebnis.Abgebrochen = true;
  }

  // All bookings are appended in one call. A full file counts as a cancel. A write error throws to
  // the caller.
  if (!ergebnis.Abgebrochen && !HaengeAn(neue)) ergebnis.Abgebrochen = true;
  if (ergebnis.Abgebrochen) {
    // The draft is closed and deleted with zero bookings, and no member has been touched yet.
    SchliessenUndLoeschen();
    ergebnis.Buchungen = 0;
    return ergebnis;
  }

  // Provisional dates are set only when asked for and never for a special collection. Recomputing
  // each payer's text with its second flag true applies them to the payer's group.
  if (p.VorlaeufigSetzen && !p.Sonderbuchung) {
    const TZahlerIndex index(datenbank);
    for (TMitglied* zahler : berechnet) {
      index.BildeGruppe(*zahler, size_t(datenbank.Position(zahler) - 1), p.NurSelektierte);
      Zahlungstext(*zahler, datum, p.Vorlage, Zeilentrenner, SepaDatei::ZweckLaenge, false, true, p.GanzesJahr);
    }
    bool geaendert = false;
    for (TMitglied* zahler : gebucht)
      if (zahler->Konto->Erstlastschrift == 0) {
        zahler->Konto->Erstlastschrift = Heute();
        geaendert = true;
      }
    // The database is marked changed only when something was touched.
    if (geaendert || !berechnet.empty()) datenbank.MarkiereGeaendert();
  }

  if (!lauf.FehlerListe.empty()) {
    warten.Zeige(QStringLiteral("Erstelle Tabelle"));
    // Each member the run rejected gives one report line.
    for (const TMitglied* mitglied : lauf.FehlerListe) ergebnis.Fehlerliste << Befundzeile(*mitglied);
  }
  return ergebnis;
}

QString XmlBestaetigung(const QString& datei, int lastschriften, qint64 cent) {
  // Example: 1 booking and 123456 cents give "1 Lastschrift" and 1234.56 passed to BetragText.
  return QStringLiteral("Die SEPA-XML-Datei \"%1\" wurde geschrieben.\n\n%2 %3 über insgesamt %4 EUR.")
      .arg(QDir::toNativeSeparators(datei))
      .arg(lastschriften)
      .arg(lastschriften == 1 ? QStringLiteral("Lastschrift") : QStringLiteral("Lastschriften"))
      .arg(BetragText(static_cast<double>(cent) / 100.0));
}

QString Laufbericht(const TBuchungslistenErgebnis& ergebnis) {
  const QString zeilenende = QStringLiteral("\r\n");
  QStringList teile;
  // The report has up to three sections, each a heading followed by its lines, with a blank line
  // between sections. When all three lists are empty, the result is an empty string.
  if (!ergebnis.Fehlerliste.isEmpty())
    teile << QString::fromUtf8("Nicht übernommene Datensätze:") + zeilenende + ergebnis.Fehlerliste.join(zeilenende);
  if (!ergebnis.OhneMandat.isEmpty())
    teile << QStringLiteral("Mandat muss noch erteilt werden:") + zeilenende + ergebnis.OhneMandat.join(zeilenende);
  if (!ergebnis.Kuerzungen.isEmpty())
    teile << QString::fromUtf8("Auf %1 Zeichen gekürzte Kontoinhaber:").arg(KurzLaenge) + zeilenende +
                 ergebnis.Kuerzungen.join(zeilenende);
  return teile.join(zeilenende + zeilenende);
}

// ---- the three ways ----

TEinzug Beitragseinzug(const QString& datei, const QString& beschreibung, const QString& vorlage,
                       const QString& kontoschluessel) {
  TEinzug e;
  e.Art = TEinzugsart::Beitragseinzug;
  e.Datei = datei;
  e.Beschreibung = beschreibung;
  e.Parameter.Vorlage = vorlage;
  // Like the header, the parameters keep only five characters of the key.
  e.Parameter.Kontoschluessel = kontoschluessel.left(5);
  return e;
}

TEinzug Sonderbuchung(const QString& datei, const QString& beschreibung, const QString& vorlage,
                      const QString& kontoschluessel, float betragProPerson, bool kontoauswahl, bool nurSelektierte) {
  // A special collection starts from the regular settings, then always works on the whole year.
  TEinzug e = Beitragseinzug(datei, beschreibung, vorlage, kontoschluessel);
  e.Art = TEinzugsart::Sonderbuchung;
  e.Parameter.Sonderbuchung = true;
  e.Parameter.GanzesJahr = true;
  e.Parameter.BetragProPerson = betragProPerson;
  e.Parameter.Kontoauswahl = kontoauswahl;
  e.Parameter.NurSelektierte = nurSelektierte;
  return e;
}

TEinzug Testlauf(const TOLA& datenbank, bool nurSelektierte) {
  // The test batch always goes to a fixed name in the database's folder, under the key "TEST".
  const QString datei = QFileInfo(datenbank.Dateiname).absoluteDir().filePath(QStringLiteral("Testlauf Beitragseinzug.rok"));
  TEinzug e = Beitragseinzug(datei, QString::fromUtf8("Testlauf für Beitragseinzug"), QStringLiteral("Testlauf"),
                             QStringLiteral("TEST"));
  e.Art = TEinzugsart::Testlauf;
  e.Parameter.GanzesJahr = true;
  e.Parameter.NurSelektierte = nurSelektierte;
  return e;
}

std::unique_ptr<TSepa> ErstelleEinzug(TOLA& datenbank, const TEinzug& einzug, TBuchungslistenErgebnis& ergebnis) {
  // Refuses a target that is the database file itself.
  if (!ZielIstKeineEingabe(einzug.Datei, {datenbank.Dateiname})) return nullptr;
  // The batch grows as a draft beside the target and takes the target's
  // place (atomically) only when complete: a write that fails on the way
  // leaves an earlier batch of that name as it was and no half batch behind.
  const QString entwurf = einzug.Datei + QStringLiteral(".entwurf");
  std::unique_ptr<TSepa> sepa = TSepa::Anlegen(entwurf);
  if (!sepa) return nullptr;
  try {
    ergebnis = sepa->ErstelleBuchungsliste(datenbank, einzug.Parameter);
    // ErstelleBuchungsliste has already deleted the draft in this case.
    if (ergebnis.Abgebrochen) return nullptr;
    if (ergebnis.Buchungen == 0) {
      sepa->SchliessenUndLoeschen();
      Meldung(QStringLiteral("Es wurden keine Mitglieder gefunden."), mtInformation, kOK);
      return nullptr;
    }
    TSepaStammsatz stamm = sepa->LiesStammsatz();
    stamm.Beschreibung = einzug.Beschreibung;
    stamm.Kontoschluessel = einzug.Parameter.Kontoschluessel;
    const bool sonder = einzug.Art == TEinzugsart::Sonderbuchung;
    // An explicit sequence of 0 or more wins. Otherwise a special collection gets 0 and every
    // other run gets 2.
    stamm.Sequenz = static_cast<quint8>(einzug.Sequenz >= 0 ? einzug.Sequenz : (sonder ? 0 : 2));
    // A test run goes to no bank: it keeps today.
    stamm.Abbuchungsdatum = einzug.Art == TEinzugsart::Testlauf
                                ? Heute()
                                : VorschlagAbbuchungsdatum(XmlVersionen().front().Nummer, stamm.Wiederkehrend(), Heute());
    sepa->SchreibeStammsatz(stamm);
    // The bookings are sorted by account holder before the batch is saved.
    sepa->Sortiere(1);
    // If the copy fails, the draft is removed and no batch is returned.
    if (!sepa->SpeichernUnter(einzug.Datei)) {
      sepa->SchliessenUndLoeschen();
      return nullptr;
    }
  } catch (const ESepaFehler& fehler) {
    sepa->SchliessenUndLoeschen();
    WartenSchliessen();
    Fehler(QString::fromStdString(fehler.what()));
    return nullptr;
  }
  // The returned object is now open on the target, so only the leftover draft file is removed by
  // name.
  QFile::remove(entwurf);
  return sepa;
}

// ---- XML ----

int TSepa::AbbuchungsVorschlag(int version) const {
  // Returns the later of the stored date's whole day and the earliest day proposed for the
  // version. A stored 45000.5 with a proposal of 45003 gives 45003.
  const TSepaStammsatz stamm = LiesStammsatz();
  return std::max(static_cast<int>(std::floor(stamm.Abbuchungsdatum)),
                  VorschlagAbbuchungsdatum(version, stamm.Wiederkehrend(), Heute()));
}

namespace {

// The payer's own mandate: a booking found only by its IBAN belongs to some
// other mandate and says nothing about this member's collections.
bool EigenesMandat(const TMitglied& m, const TSepaBuchung& b) {
  // Requires an account and a mandate reference identical to the booking's, compared exactly.
  return m.Konto && m.Konto->Mandatsreferenz == b.Mandatsreferenz;
}

// BIC and address of the payer, and what was last collected from it.
void UebernimmZahler(const TMitglied& m, const TSepaBuchung& b, TLastschriftBuchung& l) {
  l.Mitgliedsnummer = m.NummerText();
  // Only a bank outside the EEA gets the address.
  if (SepaGebiet(IBANLand(b.IBAN)) == TSepaGebiet::AusserhalbEWR)
    l.Anschrift = Postanschrift(m.Strasse, m.Postleitzahl, m.Wohnort, m.Land, b.IBAN);
  // A payer without an account adds only the number and, outside the EEA, the address.
  if (!m.Konto) return;
  l.BIC = m.Konto->BIC;
  // The last collected IBAN and reference are passed on only under the payer's own mandate.
  if (!EigenesMandat(m, b)) return;
  l.EingezogenIBAN = m.Konto->EingezogenIBAN;
  l.EingezogenMandatsreferenz = m.Konto->EingezogenMandatsreferenz;
}

// After the file went to the bank: every payer remembers the IBAN and the
// mandate reference collected from, so the next debit can announce a change,
// and the collection day, so a return can tell which collection it undoes.
void MerkeEinzug(TOLA& datenbank, const QHash<const TMitglied*, TSepaBuchung>& eingezogen, qint32 abbuchung) {
  // Every entry came through EigenesMandat, which requires an account, so m->Konto is set for each
  // member found.
  if (eingezogen.isEmpty()) return;
  for (const auto& m : datenbank.Mitglieder) {
    const auto it = eingezogen.constFind(m.get());
    if (it == eingezogen.constEnd()) continue;
    // The IBAN is stored in normalized form.
    m->Konto->EingezogenIBAN = NormalisiereKennung(it->IBAN);
    m->Konto->EingezogenMandatsreferenz = it->Mandatsreferenz;
    m->Konto->EingezogenAm = abbuchung;
  }
  // The database is marked changed once after all members are updated.
  datenbank.MarkiereGeaendert();
}

}  // namespace

bool TSepa::ErzeugeXML(TOLA& datenbank, const QString& datei, int version, qint32 abbuchung,
                       bool ignorieren, QStringList* meldungen) {
  // The message list is cleared first, so it holds only this call's findings.
  if (meldungen) meldungen->clear();
  // Refuses a target that is the database file or this batch itself.
  if (!ZielIstKeineEingabe(datei, {datenbank.Dateiname, Dateiname()})) return false;
  const TVereinskonto* konto = LadeVereinskonto(datenbank);
  if (!konto) {
    Fehler(QString::fromUtf8("Konnte das Vereinskonto nicht laden, auf das der Kontoschlüssel in den "
                             "Buchungsstammdaten zeigt."));
    return false;
  }
  const TXmlVersion* xmlVersion = XmlVersionZu(version);
  if (!xmlVersion) {
    Fehler(QString::fromUtf8("Ungültige XML-Version an TSepa.ErzeugeXML übergeben."));
    return false;
  }
  TWartefenster warten(QStringLiteral("Erstelle XML-Datei"));
  ErweiterteZeichen = true;

  const TSepaStammsatz stamm = LiesStammsatz();
  TLastschriftAuftrag auftrag;
  auftrag.Kontoinhaber = konto->Kontoinhaber;
  auftrag.IBAN = konto->IBAN;
  auftrag.Glaeubigerident = konto->Glaeubigerident;
  auftrag.Anschrift = Postanschrift(QString(), datenbank.Stammdaten.Postleitzahl, datenbank.Stammdaten.Ort, QString(),
                                    konto->IBAN);
  // An abbuchung of 0 takes the header's stored date, cut to a whole day.
  auftrag.Abbuchungsdatum = abbuchung != 0 ? abbuchung : static_cast<int>(std::floor(stamm.Abbuchungsdatum));
  auftrag.Wiederkehrend = stamm.Wiederkehrend();
  const int n = AnzahlBuchungen();
  auftrag.Buchungen.reserve(n);
  // One read covers the whole file. The loop then decodes bookings 1 to n from views into that
  // block.
  const QByteArray alles = LiesAllesRoh();
  const TBuchungsMitglieder mitglieder(datenbank);
  QHash<const TMitglied*, TSepaBuchung> eingezogen;
  for (int i = 1; i <= n; ++i) {
    const TSepaBuchung b =
        TSepaBuchung::Dekodiere(QByteArray::fromRawData(alles.constData() + qsizetype(i) * Satzlaenge, Satzlaenge));
    TLastschriftBuchung l;
    // A booking with no matching member still goes into the document with its own data.
    if (const TMitglied* m = mitglieder.Zu(b)) {
      UebernimmZahler(*m, b, l);
      // Only bookings under the member's own mandate are remembered for MerkeEinzug.
      if (EigenesMandat(*m, b)) eingezogen.insert(m, b);
    }
    l.Kontoinhaber = b.Kontoinhaber;
    l.IBAN = b.IBAN;
    // Going through Cent turns a damaged amount into 0 or the clamped edge.
    l.Betrag = b.Cent() / 100.0;
    l.Mandatsreferenz = b.Mandatsreferenz;
    l.Mandatsdatum = static_cast<int>(std::floor(b.Mandatsdatum));
    l.Verwendungszweck = b.Verwendungszweck;
    l.Kundenreferenz = b.Kundenreferenz;
    auftrag.Buchungen.append(std::move(l));
    if (i % 1024 == 0) WartenFortschritt(double(i) / n);
  }
  const std::unique_ptr<TDirectDebitInitiation> dokument =
      ErstelleLastschriftDokument(auftrag, QString::fromLatin1(xmlVersion->Schema));
  // The built document checks itself, and its findings are handed to the caller when a list was
  // given.
  const QStringList befunde = dokument->Pruefe();
  if (meldungen) *meldungen = befunde;
  warten.Schliessen();
  // The findings one per line; "Ignorieren" writes the file all the same.
  if (!befunde.isEmpty() && !ignorieren &&
      Meldung(befunde.join(QStringLiteral("\r\n")), mtFehler, kOK | kIgnorieren, 1) != erIgnorieren)
    return false;
  QString fehler;
  // The document writer supplies the error text shown here.
  if (!dokument->SpeichereDatei(datei, &fehler)) {
    Fehler(fehler);
    return false;
  }
  // Members are updated only after the file was written. A refusal or a write error leaves them
  // unchanged.
  MerkeEinzug(datenbank, eingezogen, auftrag.Abbuchungsdatum);
  return true;
}
