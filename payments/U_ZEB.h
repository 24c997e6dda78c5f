#pragma once
// A domestic debit or credit batch (".lsv" debits, ".gsv" credits): records
// of 444 bytes, record 0 the master record, records 1..n the bookings with
// bank code, account number, amount and fourteen remittance lines of 27
// characters. Short strings carry a length byte and Windows-1252 text;
// integers are little-endian, amounts IEEE singles.
//
// The file is read once when it is opened; every change writes the whole
// file atomically (temporary file, then rename), so a batch on disk is
// always complete. Bytes the program gives no meaning (the unused master
// slots, the rest of a short string after its length) are kept as read.

#include "base/U_Allgemein.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <memory>
#include <stdexcept>

namespace ZebDatei {
inline constexpr int Satzlaenge = 444;
inline constexpr int HoechstSaetze = 65535;  // record numbers are 16-bit
inline constexpr int Zweckzeilen = 14;
inline constexpr int FeldLaenge = 27;        // name and remittance lines
inline constexpr int Feldabstand = 28;       // a short string of 27
inline constexpr int PosName = 0;            // Kontoinhaber / Kennung
inline constexpr int PosBLZ = 28;            // 8 digits
inline constexpr int PosKonto = 37;          // 10 digits
inline constexpr int PosBetrag = 48;         // single
inline constexpr int PosZweck = 52;          // line k at PosZweck + 28 * (k - 1)
inline constexpr int BLZLaenge = 8;
inline constexpr int KontoLaenge = 10;
// Master record slots.
inline constexpr int PosReferenz = 52;
inline constexpr int PosVerein = 80;
inline constexpr int PosBank = 108;
inline constexpr int PosBeschreibung = 388;  // two short strings of 27
inline constexpr char KennungLastschrift[] = "05 000 LASTSCHRIFTEN";
inline constexpr char KennungGutschrift[] = "51 000 GUTSCHRIFTEN";
}  // namespace ZebDatei

// An input/output error on an open batch; the caller's error handling shows it.
class EZEBFehler : public std::runtime_error {
 public:
  explicit EZEBFehler(const QString& text) : std::runtime_error(text.toStdString()) {}
};

struct TZEBBuchung {
  QString Kontoinhaber;
  QString Bankleitzahl = QStringLiteral("00000000");
  QString Kontonummer = QStringLiteral("0000000000");
  float Betrag = 0;
  std::array<QString, ZebDatei::Zweckzeilen> Verwendungszweck;  // index 0 = line 1

  // Line 1..14.
  const QString& Zeile(int k) const { return Verwendungszweck[static_cast<size_t>(k - 1)]; }
  QString& Zeile(int k) { return Verwendungszweck[static_cast<size_t>(k - 1)]; }

  // The fields written onto a record; a field whose value is unchanged keeps
  // its bytes.
  void KodiereIn(QByteArray& satz) const;
  static TZEBBuchung Dekodiere(const QByteArray& satz);
  bool operator==(const TZEBBuchung&) const = default;
};

struct TZEBStammsatz {
  QString Kennung;
  QString Bankleitzahl;
  QString Kontonummer;
  QString Referenznummer;
  QString Vereinsbezeichnung;
  QString Bankname;
  QString Beschreibung;  // up to 54 characters, stored in two halves of 27

  void KodiereIn(QByteArray& satz) const;
  static TZEBStammsatz Dekodiere(const QByteArray& satz);
};

// The control totals of a batch.
struct TZEBSumme {
  int Buchungen = 0;
  qint64 Bankleitzahlen = 0;
  qint64 Kontonummern = 0;
  qint64 BetraegeCent = 0;  // each stored amount rounded to whole cents, then summed
};

// A stored amount (a single) in whole cents, rounded half away from zero.
qint64 ZEBCent(float betrag);

class TZEB {
 public:
  enum TArt : int { Lastschriften = 1, Gutschriften = 2 };

  // Opens an existing batch; null when it fails (reported as an error box).
  static std::unique_ptr<TZEB> Oeffne(const QString& name);
  TZEB(const TZEB&) = delete;
  TZEB& operator=(const TZEB&) = delete;

  void Schliessen();
  bool IstOffen() const { return !FDateiname.isEmpty(); }
  bool IstDatei(const QString& name) const;
  const QString& Dateiname() const { return FDateiname; }
  int Dateiart() const { return FDateiart; }
  // Writes the batch under another name and continues with it; false (without
  // a message) onto the open file itself, the open database or another open input.
  bool SpeichernUnter(const QString& name);

  // ---- records (0 = master) ----
  int AnzahlSaetze() const { return IstOffen() ? static_cast<int>(FSaetze.size() / ZebDatei::Satzlaenge) : 0; }
  int AnzahlBuchungen() const { return std::max(0, AnzahlSaetze() - 1); }
  TZEBStammsatz LiesStammsatz() const;
  void SchreibeStammsatz(const TZEBStammsatz& satz);
  TZEBBuchung LiesSatz(int nummer) const;
  void SchreibeSatz(int nummer, const TZEBBuchung& buchung);
  // The record's bytes as in the file.
  QByteArray Rohsatz(int nummer) const;
  // Appends a blank booking; false (with a message) when the file is full.
  bool NeueBuchung();
  // Removes a booking (1..n); the following ones move up.
  void LoescheSatz(int nummer);
  // First booking from 'erster' whose upper-case name + bank code + account
  // holds every word of the text; 0 when none.
  int Suche(const QString& text, int erster) const;
  // Sorts the bookings by key 1..4 ascending; the file is rewritten once,
  // and a cancel in the wait window leaves it as it was.
  void Sortiere(int schluessel);
  // Throws EKonvertierungsfehler when a bank code or account number holds
  // something other than digits.
  TZEBSumme Summiere() const;

  // Writes every booking at once (one atomic rewrite): the mass change.
  void SchreibeAlle(const std::vector<TZEBBuchung>& buchungen);

 private:
  TZEB() = default;
  bool OeffneDatei(const QString& name);
  // Writes the records to the file atomically and keeps them on success.
  void Uebernimm(QByteArray saetze);
  void PruefeNummer(int nummer) const;

  QString FDateiname;
  int FDateiart = 0;
  QByteArray FSaetze;  // the whole records, master first
  QByteArray FRest;    // bytes after the last whole record, kept as they are
  TOffeneEingabe FEingabe{[this] { return FDateiname; }};  // no export writes over the open batch
};

// The menu caption of a sort key ("Nach Kontoinhaber..." .. "Nach Betrag...").
QString ZEBSortierText(int schluessel);

// An amount as typed: digits with at most one decimal comma ("12,50");
// false for anything else ("12.50", "1,2,3", ",", "").
bool ZEBBetragLesen(const QString& text, float& betrag);

// ---- mass change ("Verwendungszweckfelder und Beträge setzen") ----

struct TZweckAenderung {
  // Field 1..14; "#" leaves the line alone. "%SEPA%" (any case) stands for
  // the mandate reference found in line 14 ("#SEPA" + reference).
  std::array<QString, ZebDatei::Zweckzeilen> Felder;
  QString Betrag = QStringLiteral("#");  // "#" or a decimal amount
  bool Anfuegen = true;  // fields 2..14 continue after the filled lines

  // The dialog's starting values.
  static TZweckAenderung Vorgabe();
};

// The change of one booking.
TZEBBuchung AendereBuchung(const TZEBBuchung& buchung, const TZweckAenderung& aenderung, float betrag);
// Changes every booking of the batch; false (error shown) on an amount that
// is neither "#" nor a decimal number. The question before it is the
// dialog's.
bool SetzeVerwendungszwecke(TZEB& zeb, const TZweckAenderung& aenderung);
