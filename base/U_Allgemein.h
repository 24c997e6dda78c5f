#pragma once
// General routines without a window: text fields and numbers, bank number
// formats, hex and the settings scrambler, file copying. The date routines
// live in U_Datum.h (included here); CRC-32 and MD5 in U_Pruefsumme.h.

#include "base/U_Datum.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

// --- Fields and padding ---
// The n-th field (1-based) of the text split at the separator. Field 1 is the
// text up to the first separator or all of it; a field beyond the last
// separator, n < 1 or (for n > 1) an empty separator give the empty text.
QString Feld(const QString& text, const QString& trenner, int n);
// Feld as a 64-bit integer (surrounding blanks allowed); 0 when it is no number.
std::int64_t FeldZahl(const QString& text, const QString& trenner, int n);
// Separators (non-overlapping, left to right) + 1.
int AnzahlFelder(const QString& text, const QString& trenner);

QString OhneLeerzeichen(const QString& text);
// Every run of the character reduced to one.
QString Zusammenziehen(const QString& text, QChar zeichen);
// Blanks on the left up to n characters; a longer text is cut to its first n.
QString RechtsBuendig(const QString& text, int n);
// "0" on the left up to n characters; a longer text stays as it is.
QString MitNullen(const QString& text, int n);
// The trimmed text + separator + part, or only the part when the text is empty.
QString Anhaengen(const QString& text, const QString& teil, const QString& trenner);
QString SemikolonZuKomma(const QString& text);  // ";" -> ", "
QString SemikolonZuTab(const QString& text);    // ";" -> tab

// Not empty and only "0123456789".
bool IstGanzzahl(const QString& text);
// Not empty and only "0123456789,".
bool IstDezimal(const QString& text);
// Every blank-separated word of the text occurs in the target (case as
// given); true for a text without words.
bool AlleWorteIn(const QString& text, const QString& ziel);

// --- Bank number formats ---
// "123 456 78"; "00000000" gives the empty text, shorter codes stay as they are.
QString BLZText(const QString& blz);
// "1 234 567 890" from the first 10 characters, then (unless roh) without
// leading zeros and blanks; "0000000000" and "" give the empty text, shorter
// numbers stay as they are.
QString KontoText(const QString& konto, bool roh = false);
// A blank after every fourth character except at the end.
QString IBANText(const QString& iban);

// --- Hex and the settings scrambler (on Windows-1252 bytes) ---
// Every byte as two upper-case hex digits.
QString HexText(const QString& text);
// Pairs of hex digits (either case) back to bytes; a trailing odd digit is
// ignored. A pair with any other character makes the whole input unreadable:
// the result is then empty, never a partly shifted decoding.
QByteArray HexZuBytes(const QString& hex);
QString HexZuText(const QString& hex);

// Key and modulus of the scrambler used for the settings file.
constexpr int kSchleierSchluessel = 7;
constexpr int kSchleierModul = 251;
// The byte at 1-based position i of a text of length n is XORed with
// (i + schluessel * n) mod 251; Verschleiern writes the results in reverse
// order, Entschleiern reverses first. Each undoes the other.
QString Verschleiern(const QString& text, int schluessel = kSchleierSchluessel);
QString Entschleiern(const QString& text, int schluessel = kSchleierSchluessel);

// --- Amounts ---
// A plain German amount in cents: digits, optionally grouped by "." in
// threes, and at most two decimals after ","; "5", "5,5", "1.000,00". A
// sign, an exponent, a third decimal ("10,005") or a lone "." are refused.
bool LiesEuroBetrag(const QString& text, qint64& cent);

// --- Texts the user enters ---
// The check of a text before it is taken over: characters the database's
// code page cannot hold are named; where every one of them has a near letter
// the user is asked whether to replace them ("Ersetzen durch ...?"), Yes
// replaces them in 'text'. False (text unchanged) when the user declines or
// a character has no near letter (it is named and must be changed).
bool EingabeZeichenPruefen(QString& text, const QString& feld);
struct TEingabefeld {
  QString Name;
  QString* Text;
};
// The same for the fields of a form in their order; false at the first refusal.
bool EingabeZeichenPruefen(const std::vector<TEingabefeld>& felder);
// For texts that must not be altered (folders, server names, passwords): the
// message naming the characters that cannot be stored, or empty.
QString ZeichenNichtSpeicherbar(const QString& text, const QString& feld);

// --- Files ---
// Copies the file; the target is replaced atomically (an existing one is
// overwritten, a failed copy leaves it untouched). On failure shows
// "Fehler beim Öffnen der Quelldatei." (source not readable) or
// "Fehler beim Öffnen der Zieldatei." (target not writable) and returns false.
bool KopiereDatei(const QString& quelle, const QString& ziel);

// True when both names denote the same file: the same device and inode when
// both exist (symlinks and hard links included), else the same canonical
// folder and name.
bool GleicheDatei(const QString& a, const QString& b);

// A file of fixed-size records whose size is no whole number of records has
// lost the end of its last record. When groesse leaves a rest, asks (default
// "Nein") whether the whole records, 'ganze' of them called 'art' (e.g.
// "Buchungen"), are to be read all the same. True when there is no rest or
// the answer is "Ja".
bool AbgeschnittenTrotzdemLesen(const QString& datei, qint64 groesse, int satzlaenge, qint64 ganze,
                                const QString& art);

// A file that is open as an input while this object lives (a database, a
// batch): no save-as or export may write over it. The name is read when a
// target is checked, so a file renamed by "save as" stays guarded.
class TOffeneEingabe {
 public:
  explicit TOffeneEingabe(std::function<QString()> name);
  ~TOffeneEingabe();
  TOffeneEingabe(const TOffeneEingabe&) = delete;
  TOffeneEingabe& operator=(const TOffeneEingabe&) = delete;

 private:
  std::function<QString()> FName;
};
// The names of every file open as an input now (empty names left out).
QStringList OffeneEingaben();

// The check of every "save as": false (after an error message naming both)
// when the target is the same file as one of the inputs of the work or a
// file open as an input (OffeneEingaben). Nothing may be written then.
bool ZielIstKeineEingabe(const QString& ziel, const QStringList& eingaben = {});
// The message of that check without showing it; empty when the target is free.
QString ZielKonflikt(const QString& ziel, const QStringList& eingaben = {});
