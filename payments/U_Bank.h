#pragma once
// The bank directory: bank codes (BLZ) with name, seat, BIC, account check
// method and IBAN rule, read from "OLA-BLZ.DAT" (one 154-byte record per
// bank) and "OLA-BLZ.IND" (a digit tree of 7-byte records). Both files are
// only read, record by record; only the current bank record is kept.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>

// ---- File layout -----------------------------------------------------------

inline constexpr char kBankDatenDatei[] = "OLA-BLZ.DAT";
inline constexpr char kBankIndexDatei[] = "OLA-BLZ.IND";
inline constexpr int kBanksatzLaenge = 154;
inline constexpr int kIndexsatzLaenge = 7;
inline constexpr int kBLZLaenge = 8;

// One bank record in readable form; texts are Windows-1252 bytes.
struct TBanksatz {
  QByteArray Bankleitzahl;     // 8
  QByteArray Bezeichnung;      // 58
  QByteArray Kurzbezeichnung;  // 27
  QByteArray Postleitzahl;     // 5
  QByteArray Ort;              // 35
  std::uint8_t Pruefverfahren = 0;
  QByteArray BIC;  // 11
  std::uint16_t IBANRegel = 0;
  std::uint8_t IBANRegelVersion = 0;
};
// Record <-> 154 bytes. Texts longer than their field are cut.
QByteArray KodiereBanksatz(const TBanksatz& satz);
TBanksatz DekodiereBanksatz(const char* daten);

// One node of the digit tree.
struct TIndexsatz {
  char Ziffer = '0';
  std::int32_t Ziel = -1;  // first child record, the bank record for a leaf, -1 = end marker
  std::uint16_t Anzahl = 0;  // number of children, 0 for a leaf
};
QByteArray KodiereIndexsatz(const TIndexsatz& satz);
TIndexsatz DekodiereIndexsatz(const char* daten);

// ---- Result codes of PruefeBankverbindung / PruefeIBAN ----------------------

enum TBankPruefcode : int {
  bpOK = 0,
  bpAllesLeer = 1,
  bpBLZFehlt = 11,
  bpBLZLaenge = 12,
  bpBLZZeichen = 13,
  bpBLZUnbekannt = 14,
  bpKontoFehlt = 21,
  bpKontoLaenge = 22,
  bpKontoZeichen = 23,
  bpKeinVerfahren = 24,
  bpKontoFalsch = 25,
  bpIBANLeer = 31,
  bpIBANFormat = 32,
  bpIBANPruefziffer = 33,
};
// Short German meaning of a code (for listings and the command line).
QString BankPruefcodeText(int code);

// What became of a request for an IBAN.
enum class TIBANErzeugung {
  Erzeugt,
  Eingabe,          // bank code not eight digits or account not ten digits
  BankUnbekannt,    // bank code not in the directory
  RegelUnbekannt,   // the bank's IBAN rule (in this version) is not implemented
  KeineBerechnung,  // the bank's IBAN rule forbids an IBAN for this account
};

// ---- The directory -----------------------------------------------------------

class TBank {
 public:
  // Opens the files from the first standard folder that holds both
  // (Suchordner); failures are reported as error messages.
  TBank();
  // Opens the files from the first of these folders that holds both.
  explicit TBank(const QStringList& ordner);
  ~TBank();
  TBank(const TBank&) = delete;
  TBank& operator=(const TBank&) = delete;

  // Beside the executable, then the installed data folder.
  static QStringList Suchordner();

  bool Geoeffnet() const { return FGeoeffnet; }
  // Folder the files were opened from.
  const QString& Ordner() const { return FOrdner; }
  // Number of bank records.
  int AnzahlBanken() const { return FAnzahlBanken; }

  // Reads a record of the data file into the current bank record (false when out of range).
  bool LiesBank(int satz);
  // Record number of a bank code (exactly eight digits), -1 when not found.
  int IndexSuche(const QString& blz) const;
  bool SucheBLZ(const QString& blz);
  // The bank code inside a German IBAN (more than 12 characters) wins over `blz`.
  bool SucheBank(const QString& blz, const QString& iban);

  // Fields of the current bank record.
  QString Bankleitzahl() const;
  QString Bezeichnung() const;
  QString Kurzbezeichnung() const;
  QString Postleitzahl() const;
  QString Ort() const;
  int Pruefverfahren() const;
  QString BIC() const;
  int IBANRegel() const;
  int IBANRegelVersion() const;

  QString BanknameZu(const QString& blz, const QString& iban);
  QString KurznameZu(const QString& blz, const QString& iban);

  static bool VerfahrenImplementiert(int verfahren);
  bool PruefverfahrenImplementiert() const;
  bool IBANRegelImplementiert() const;

  // Silent check of a bank connection; a TBankPruefcode.
  int PruefeBankverbindung(const QString& blz, const QString& konto, const QString& iban);
  // The same check for bank code and account alone (no IBAN needed).
  int PruefeKonto(const QString& blz, const QString& konto);
  // The check with its dialogue; true = accept the input.
  bool FrageBankverbindung(const QString& blz, const QString& konto, bool leerErlaubt, const QString& iban);
  bool FrageIBAN(const QString& iban, bool leerErlaubt);
  // The dialogue for bank code and account alone (batches that hold no IBAN).
  bool FrageKonto(const QString& blz, const QString& konto, bool leerErlaubt);
  // The dialogue's answer to a check code: a message or a yes/no question.
  static bool BeantwortePruefcode(int code, const QString& konto, bool leerErlaubt, const QString& iban);
  // Format (length and account part as the IBAN registry gives them for the
  // country) and optionally the check digits; the IBAN is taken as typed.
  static int PruefeIBAN(const QString& iban, bool mitPruefziffer);

  // German IBAN from an eight-digit bank code and a ten-digit account number
  // of a bank in the directory, formed by the bank's IBAN rule; false when
  // the rule is not implemented or forbids an IBAN for the account.
  bool ErzeugeIBAN(const QString& blz, const QString& konto, QString& iban);
  // The same with the reason of a refusal; `bic` receives the BIC that
  // belongs to the IBAN (the directory's unless the rule names another).
  TIBANErzeugung BildeIBAN(const QString& blz, const QString& konto, QString& iban, QString* bic = nullptr);

 private:
  struct TEingabe;
  void Oeffne(const QStringList& ordner);
  bool VerzeichnisStimmig() const;
  void Schliesse();
  int IndexSucheZiffern(const char* blz) const;
  int Pruefe(const TEingabe& blz, const TEingabe& konto, const TEingabe* iban);
  TIndexsatz Indexsatz(qint64 r) const;
  QString Feld(int offset, int laenge) const;

  QFile FDaten;
  QFile FIndex;
  const uchar* FDatenZeiger = nullptr;
  const uchar* FIndexZeiger = nullptr;
  int FAnzahlBanken = 0;
  qint64 FAnzahlKnoten = 0;
  qint64 FErsteEbeneEnde = 0;  // record number of the end marker after the first level
  bool FGeoeffnet = false;
  QString FOrdner;
  // The record before the first lookup: code "00000000", everything else empty.
  std::array<char, kBanksatzLaenge> FLeererSatz{};
  // The current bank record: FLeererSatz or a record of the mapped data file.
  const char* FSatz = FLeererSatz.data();
};

// Bank code and account as stored: without blanks, padded with "0" to 8
// and 10 characters.
QString GespeicherteBLZ(const QString& text);
QString GespeicherteKontonummer(const QString& text);

// The bank directory of the running program; nullptr when none is open.
TBank* AktBankverzeichnis();
void SetzeAktBankverzeichnis(TBank* bank);

// How a program goes on without the directory: the window program cannot
// (the message says to set it up anew), ola-cli can (bank names stay empty).
enum class TOhneBankverzeichnis { Beenden, Weiter };
// The one way every program loads the directory: from the first of these
// folders that holds both files (empty list: TBank::Suchordner), made the
// current directory until the returned object ends. Without the files one
// message (error for Beenden, a hint for Weiter) and nullptr. An expired
// directory is warned about once per program start.
std::unique_ptr<TBank> LadeBankverzeichnis(const QStringList& ordner, TOhneBankverzeichnis ohne);
// The hint of LadeBankverzeichnis for ola-cli.
QString BankverzeichnisFehltHinweis(const QStringList& ordner);

// The IBAN the bank directory forms from bank code and account (blanks
// removed, the account padded to 10 digits), in groups of four; empty when
// the directory is not open or cannot form one.
QString IBANVorschlag(TBank* bank, const QString& bankleitzahl, const QString& kontonummer);
