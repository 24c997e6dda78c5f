#pragma once
// The program's FTP and HTTP client. One TFtpVerbindung is one connection
// that a sequence of operations shares (one control connection, reused
// until Trenne). Every operation is synchronous, shows its text and progress
// in the wait window and fails when the user cancels it there.
//
// Security: explicit TLS (AUTH TLS) with certificate and host name
// verification is required; only a connection whose options clear NurTls
// (a database that explicitly allows it) may fall back to plain FTP.
//
// Everything downloaded is capped: a server announcing or sending more than
// the limit of the operation makes it fail (ZuGross).

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

// Largest info file, reply or description the program takes from a server.
inline constexpr qint64 kFtpKleineDateiGrenze = 4 * 1024 * 1024;
// Largest database image (the file format counts its length in 32 bits).
inline constexpr qint64 kFtpDatenbankGrenze = qint64(0x7FFFFFFF);

// Connection parameters. Aus den Einstellungen: attempts (262), passive mode
// (246; passive unless the setting is stored as "0") and the CA file from
// the key "FTP Zertifikate". TLS is always required from the settings; a
// database may allow a plain connection for itself (TFtpDaten).
// Setting "FTP passiv" (passive unless "0" is stored).
inline constexpr quint16 kEinstellungFtpPassiv = 246;

struct TFtpOptionen {
  int Versuche = 5;
  bool Passiv = true;
  bool NurTls = true;
  // PEM file of the trusted certificates; empty = the system's.
  QString CaDatei;
  int VerbindungsTimeoutMs = 5000;
  int LeseTimeoutMs = 20000;
  // Pause between two connection attempts.
  int VersuchsPauseMs = 1000;
  // Port when the server address names none.
  int Port = 21;

  static TFtpOptionen AusEinstellungen();
};

// Host, user and password of the server.
struct TFtpZugang {
  QString Server;
  QString Benutzer;
  QString Kennwort;
  bool Vollstaendig() const;
};

// One entry of a directory listing.
struct TFtpEintrag {
  QString Name;
  qint64 Groesse = -1;
  QDateTime Zeit;  // UTC; invalid when the server gave none
  bool Verzeichnis = false;
};

// Results of Verbinde.
enum TFtpVerbindungsErgebnis : int { fvOK = 0, fvKeinZugang = 1, fvKeineVerbindung = 2, fvAbgebrochen = 100 };

class TFtpVerbindung {
 public:
  explicit TFtpVerbindung(TFtpOptionen optionen = TFtpOptionen::AusEinstellungen());
  ~TFtpVerbindung();
  TFtpVerbindung(const TFtpVerbindung&) = delete;
  TFtpVerbindung& operator=(const TFtpVerbindung&) = delete;

  // Connects and logs in, with the attempts and pauses of the options.
  int Verbinde(const TFtpZugang& zugang);
  bool Verbunden() const { return FVerbunden; }
  void Trenne();

  // The size by SIZE (reply 213), -1 otherwise.
  qint64 Groesse(const QString& name);
  // RETR into memory / into a local file (written atomically); fails when
  // the file is larger than 'grenze' bytes.
  bool Hole(const QString& name, QByteArray& daten, qint64 grenze = kFtpKleineDateiGrenze);
  bool HoleDatei(const QString& name, const QString& lokal, qint64 grenze = kFtpKleineDateiGrenze);
  // STOR; the size on the server afterwards, -1 on failure.
  qint64 Lege(const QByteArray& daten, const QString& name, bool alsStream = false);
  qint64 LegeDatei(const QString& lokal, const QString& name);
  bool Loesche(const QString& name);
  bool Umbenenne(const QString& alt, const QString& neu);
  // MKD fails when the directory exists: the server decides atomically.
  bool ErstelleVerzeichnis(const QString& name);
  bool LoescheVerzeichnis(const QString& name);
  // CWD: later names are relative to this directory ("/" after connecting).
  bool WechsleVerzeichnis(const QString& pfad);
  QString Verzeichnis() const { return FVerzeichnis; }
  // NLST of the current directory.
  bool Namen(QStringList& namen);
  // MLSD of the current directory, LIST when the server has no MLSD.
  bool Liste(std::vector<TFtpEintrag>& eintraege);

  // Whether the running connection is protected by TLS.
  bool Verschluesselt() const { return FVerschluesselt; }
  // The user cancelled the last operation in the wait window.
  bool Abgebrochen() const { return FAbgebrochen; }
  // The last failure was the server refusing a command (the connection
  // itself worked).
  bool Abgelehnt() const { return FAbgelehnt; }
  // The server did not answer the last operation in time, or the
  // connection broke (neither a refusal nor a cancel).
  bool KeineAntwort() const { return FKeineAntwort; }
  // The last download was larger than its limit.
  bool ZuGross() const { return FZuGross; }
  // TLS requirement of the following connections.
  void SetzeNurTls(bool nurTls) { FOptionen.NurTls = nurTls; }
  const TFtpOptionen& Optionen() const { return FOptionen; }
  // Text of the last failure (for logs and tests).
  QString LetzterFehler() const { return FFehler; }

  // Reads one directory listing line of the LIST format; false when the
  // line is none (exposed for tests).
  static bool LeseListenzeile(const QString& zeile, TFtpEintrag& eintrag);
  static bool LeseMlsdZeile(const QString& zeile, TFtpEintrag& eintrag);

  struct TIntern;

 private:
  bool Befehle(const QStringList& befehle, QStringList* antworten = nullptr);
  bool Uebertrage(const QString& url, const QString& text);
  QString Url(const QString& name) const;
  QString Pfad(const QString& name) const;
  void Zuruecksetzen();

  TFtpOptionen FOptionen;
  TFtpZugang FZugang;
  TIntern* d;
  bool FVerbunden = false;
  bool FVerschluesselt = false;
  bool FAbgebrochen = false;
  bool FAbgelehnt = false;
  bool FKeineAntwort = false;
  bool FZuGross = false;
  QString FVerzeichnis = QStringLiteral("/");
  QString FFehler;
};

// HTTP(S) GET of a URL into a local file (written atomically), with an
// empty User-Agent, the proxy of the settings (253, 254, 255, 256) and
// certificate and host name verification against caDatei (a PEM file of
// trusted certificates; empty = the system's). A redirect from an https
// address may only lead to https again. False on failure or cancel; the
// file is then left as it was. More than 'grenze' bytes fail as well.
inline constexpr qint64 kHttpGrenze = qint64(512) * 1024 * 1024;
bool HttpHole(const QString& url, const QString& datei, QString* fehler = nullptr, const QString& caDatei = QString(),
              qint64 grenze = kHttpGrenze);
