#pragma once
// A SEPA direct-debit batch (".rok" file): a master record naming the club
// account, the collection date and the sequence, followed by one booking per
// debtor. Records are 298 bytes, little-endian, short strings with a length
// byte in Windows-1252, dates as day-number doubles, amounts as singles.
// Every change goes to the file at once; only the total is cached.

#include "base/U_Allgemein.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <stdexcept>

class TOLA;
class TMitglied;
class TVereinskonto;

namespace SepaDatei {
inline constexpr int Satzlaenge = 298;
inline constexpr int HoechstSaetze = 65535;  // record numbers are 16-bit
inline constexpr char Kennung[] = "SEPA-LASTSCHRIFTEN";
// Offsets and sizes of the fields (booking names; the master record reuses them).
inline constexpr int PosName = 0;             // Kontoinhaber / Kennung (35)
inline constexpr int PosIBAN = 36;            // IBAN / Kontoschluessel (35)
inline constexpr int PosMandat = 72;          // Mandatsreferenz / unused (35)
inline constexpr int PosDatum = 108;          // Mandatsdatum / Abbuchungsdatum (double)
inline constexpr int PosArt = 116;            // Buchungsart / Sequenz (byte)
inline constexpr int PosBetrag = 117;         // Betrag (single) / unused
inline constexpr int PosKundenreferenz = 121; // Kundenreferenz / unused (35)
inline constexpr int PosZweck = 157;          // Verwendungszweck / Beschreibung (140)
inline constexpr int KurzLaenge = 35;
inline constexpr int ZweckLaenge = 140;
}  // namespace SepaDatei

// An input/output error on an open batch; the caller's error handling shows it.
class ESepaFehler : public std::runtime_error {
 public:
  explicit ESepaFehler(const QString& text) : std::runtime_error(text.toStdString()) {}
};

struct TSepaStammsatz {
  QString Kennung = QString::fromLatin1(SepaDatei::Kennung);
  QString Kontoschluessel;
  double Abbuchungsdatum = 0;
  quint8 Sequenz = 2;  // 0 one-off (OOFF), any other value recurrent (RCUR)
  QString Beschreibung;

  bool Wiederkehrend() const { return Sequenz != 0; }
  QByteArray Kodiere() const;
  static TSepaStammsatz Dekodiere(const QByteArray& satz);
  // LeererStammsatz: the identification, one-off, and the proposed collection
  // date of the first XML version offered (VorschlagAbbuchungsdatum).
  static TSepaStammsatz Leer();
};

struct TSepaBuchung {
  QString Kontoinhaber;
  QString IBAN;
  QString Mandatsreferenz;
  double Mandatsdatum = 0;
  quint8 Buchungsart = 0;  // 2: made by a contribution run
  float Betrag = 0;
  QString Kundenreferenz;
  QString Verwendungszweck;  // lines separated by CR LF

  // The amount in whole cents (every sum and the XML use this).
  qint64 Cent() const;
  QByteArray Kodiere() const;
  static TSepaBuchung Dekodiere(const QByteArray& satz);
  // LeererSatz: empty, the date now.
  static TSepaBuchung Leer();
};

// Parameters of a batch built from the members.
struct TBuchungslistenParameter {
  QString Vorlage;              // purpose template
  QString Kontoschluessel;      // club account key (at most 5 characters)
  bool Sonderbuchung = false;   // special collection: fixed amount per person
  bool NurSelektierte = false;
  bool Kontoauswahl = false;    // only payers whose Empfaengerkonto equals the key
  bool GanzesJahr = false;      // no partial period
  bool VorlaeufigSetzen = false;
  qint32 Rechendatum = 0;       // 0: the contribution reference date
  float BetragProPerson = 0;    // special collection only
};

// How a member-based run ended.
struct TBuchungslistenErgebnis {
  int Buchungen = 0;
  bool Abgebrochen = false;
  // Members left out with their findings ("Nr Name: Hinweise").
  QStringList Fehlerliste;
  // Bookings whose account holder the batch cut to its 35 characters
  // ("Nr Name: Kontoinhaber ... gekürzt auf ...").
  QStringList Kuerzungen;
  // Special collection: payers whose account has no mandate yet; their
  // bookings carry a new reference dated today ("Nr Name").
  QStringList OhneMandat;
};

// The report after a run: the members left out, the members whose mandate
// has still to be given, then the cut account holders, lines joined by
// CR LF; empty when there is nothing to report.
QString Laufbericht(const TBuchungslistenErgebnis& ergebnis);

// The confirmation after the XML file was written: the file, how many
// debits and their total.
QString XmlBestaetigung(const QString& datei, int lastschriften, qint64 cent);

class TSepa {
 public:
  // Opens an existing batch; null when it fails (reported).
  static std::unique_ptr<TSepa> Oeffne(const QString& name);
  // Creates the file (replacing it) with an empty master record; null on failure (reported).
  static std::unique_ptr<TSepa> Anlegen(const QString& name);
  ~TSepa();
  TSepa(const TSepa&) = delete;
  TSepa& operator=(const TSepa&) = delete;

  void Schliessen();
  void SchliessenUndLoeschen();
  bool IstOffen() const { return !FDateiname.isEmpty(); }
  // Same file, decided on canonical paths.
  bool IstDatei(const QString& name) const;
  const QString& Dateiname() const { return FDateiname; }
  // Copies the batch and continues with the copy; false (without a message)
  // onto the open file itself, the open database or another open input.
  bool SpeichernUnter(const QString& name);

  // ---- records (0 = master) ----
  int AnzahlSaetze() const;
  int AnzahlBuchungen() const { return AnzahlSaetze() - 1; }
  TSepaStammsatz LiesStammsatz() const;
  void SchreibeStammsatz(const TSepaStammsatz& satz);
  TSepaBuchung LiesBuchung(int nummer) const;
  void SchreibeBuchung(int nummer, const TSepaBuchung& buchung);
  // Appends a booking; false (with a message) when the file is full.
  bool HaengeAn(const TSepaBuchung& buchung);
  // Several bookings in one write; refused as a whole when they do not fit.
  bool HaengeAn(const std::vector<TSepaBuchung>& buchungen);
  bool NeueBuchung() { return HaengeAn(TSepaBuchung::Leer()); }
  // A booking from the member's account under its mandate (a new reference
  // dated today when the account has none); false without an account or
  // when the file is full.
  bool FuegeMitgliedEin(const TMitglied& mitglied);
  // Removes a booking (1..n); the following ones move up.
  void LoescheSatz(int nummer);
  // First booking from 'erster' whose upper-case name + IBAN holds every
  // word of the text; 0 when none.
  int Suche(const QString& text, int erster) const;
  const TVereinskonto* LadeVereinskonto(const TOLA& datenbank) const;
  // Sum of the bookings in whole cents (cached until the next change).
  qint64 GesamtCent() const;
  double Gesamtbetrag() const { return GesamtCent() / 100.0; }
  // Sorts the bookings by key 1..6 in memory and rewrites the file atomically;
  // a cancel in the wait window leaves the file as it was.
  void Sortiere(int schluessel);

  // ---- batch from the members ----
  TBuchungslistenErgebnis ErstelleBuchungsliste(TOLA& datenbank, const TBuchungslistenParameter& parameter);

  // ---- XML ----
  // Version 38 (pain.008.001.08), 30 (pain.008.001.02) or 29 (pain.008.003.02);
  // abbuchung 0 takes the master's Abbuchungsdatum. Findings are shown with
  // "OK" (nothing written) and "&Ignorieren" (written all the same);
  // 'ignorieren' writes despite findings without asking. The findings are
  // returned in 'meldungen'.
  // Once the file is written, every payer's account remembers the IBAN and
  // mandate reference collected from (TMitgliedskonto::Eingezogen*); a
  // later change of either makes the next debit an amendment.
  bool ErzeugeXML(TOLA& datenbank, const QString& datei, int version, qint32 abbuchung,
                  bool ignorieren, QStringList* meldungen = nullptr);
  // The collection date to propose for an export in the version: the
  // master's date, but not before the earliest one the version allows.
  int AbbuchungsVorschlag(int version) const;

  // ---- text rules of the batch ----
  static bool ZeichenErlaubt(const QString& text);
  static QString Umschreiben(const QString& text);

 private:
  TSepa() = default;
  bool OeffneDatei(const QString& name);
  QByteArray LiesRoh(int nummer) const;
  std::vector<QByteArray> LiesAlleRoh() const;  // every record, master record first
  QByteArray LiesAllesRoh() const;              // the same as one block
  void SchreibeRoh(int nummer, const QByteArray& satz);
  void SchreibeAlles(const QList<QByteArray>& saetze);

  mutable QFile FDatei;
  QString FDateiname;
  int FAnzahl = 0;  // records in the file, master record included
  mutable qint64 FSummeCent = 0;
  mutable bool FSummeGueltig = false;
  TOffeneEingabe FEingabe{[this] { return FDateiname; }};  // no export writes over the open batch
};

// ---- the three member-based ways of building a batch ----

enum class TEinzugsart { Beitragseinzug, Sonderbuchung, Testlauf };

struct TEinzug {
  TEinzugsart Art = TEinzugsart::Beitragseinzug;
  QString Datei;
  QString Beschreibung;
  TBuchungslistenParameter Parameter;
  int Sequenz = -1;  // -1: 2 for contribution and test runs, 0 for a special collection
};

// Contribution run: the dialog's choices.
TEinzug Beitragseinzug(const QString& datei, const QString& beschreibung, const QString& vorlage,
                       const QString& kontoschluessel);
// Special collection: full year, no provisional dates, the amount per person.
TEinzug Sonderbuchung(const QString& datei, const QString& beschreibung, const QString& vorlage,
                      const QString& kontoschluessel, float betragProPerson, bool kontoauswahl, bool nurSelektierte);
// Test run: "Testlauf Beitragseinzug.rok" beside the database, key "TEST".
TEinzug Testlauf(const TOLA& datenbank, bool nurSelektierte);

// Creates the batch file, fills it from the members, then writes the master
// record (description, key, collection date, sequence) and sorts by
// Kontoinhaber. Null when the run was cancelled or found nobody (the file is
// deleted; "Es wurden keine Mitglieder gefunden." is shown in that case).
std::unique_ptr<TSepa> ErstelleEinzug(TOLA& datenbank, const TEinzug& einzug, TBuchungslistenErgebnis& ergebnis);

// Menu captions of the sort keys 1..6.
QString SortierText(int schluessel);
