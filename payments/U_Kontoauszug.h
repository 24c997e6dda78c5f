#pragma once
// Bank statements as the club's bank sends them back: account statements
// (camt.053), debit and credit notifications (camt.054, where returned
// debits arrive) and the older MT940. Whatever the format, a statement is a
// list of entries with the same fields; the readers change nothing and
// report a damaged or unknown file in German, naming line or element.

#include <QByteArray>
#include <QString>

#include <vector>

struct TAuszugsposten {
  qint32 Buchungstag = 0;  // day numbers, 0 when the statement gives none
  qint32 Valuta = 0;
  qint64 Cent = 0;          // the amount, always positive
  bool Gutschrift = false;  // credit to the club's account; false: debit
  bool Storno = false;      // the bank reverses an earlier entry
  QString Waehrung;         // ISO code, "EUR" for most
  QString Name;             // the other party
  QString IBAN;             // the other party's account
  QString Verwendungszweck;
  QString EndToEndId;
  QString Mandatsreferenz;
  QString GlaeubigerId;
  QString Rueckgabegrund;   // the reason code of a return ("AC04"), empty otherwise
  QString Bankreferenz;     // the bank's own reference: the same entry in another file
  QString Buchungscode;     // the bank transaction code ("PMNT-RDDT-UPDD", "GVC 109")
  qint64 EntgeltCent = 0;   // the bank's fee for a return, where shown

  // A direct debit of the club that came back.
  bool IstRuecklastschrift() const;
  // The amount as the statement shows it: "+60,00 EUR", "-45,50 EUR".
  QString BetragText() const;
};

struct TKontoauszug {
  QString Format;      // "camt.053.001.08", "camt.054.001.02", "MT940"
  QString KontoIBAN;   // the club's account, as far as the file names it
  std::vector<TAuszugsposten> Posten;
};

// Reads a statement of any of the three formats, recognised by its content.
// False and a German message when the file is damaged or of another kind.
bool LiesKontoauszug(const QByteArray& daten, TKontoauszug& auszug, QString& fehler);

// Reads a statement file (at most 64 MB): false and a German message naming
// the file when it cannot be opened, is too large or is damaged.
bool LiesKontoauszugsdatei(const QString& name, TKontoauszug& auszug, QString& fehler);

// The German text of a SEPA return reason code ("AC04" -> "Konto
// erloschen"); the code itself with "unbekannter Grund" for others.
QString RueckgabegrundText(const QString& code);

// "12,50" etc. as cents: digits, at most one decimal separator ("," or ".")
// and at most two decimals; false for anything else or beyond 64 bits.
bool BetragAlsCent(const QString& text, qint64& cent);
