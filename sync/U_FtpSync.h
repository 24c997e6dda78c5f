#pragma once
// Sharing one member database between several officials through an FTP
// server: the server holds a key-scrambled copy "X.ola" and the info file
// "X.oli" (version, key generation, last upload, reservation). An official
// checks the copy out (reserve and take over its data), works locally and
// checks it in (upload and release); the others refresh from the server.
//
// Safety rules kept here:
// - A check-out counts as won only when the info file, read back after the
//   reservation was written, still carries this copy's random token.
// - Uploads go to unique staging names; the final renaming is announced by
//   the repair marker "X.rep" (naming the staging files), so the server
//   always holds a complete pair or the marker that completes it.
// - A local copy with changes not uploaded yet is replaced only with the
//   user's consent, and a backup copy is written before every replacement.

#include "core/U_OLA.h"
#include "sync/U_Ftp.h"

#include <memory>

// Values of the info file.
struct TFtpInfo {
  // Times are time numbers (ZeitZuZahl).
  qint64 DateiVers = 0;   // Aenderungszeit of the uploaded copy
  qint64 Schluessel = 0;  // time number of the key generation
  qint64 ResZeit = 0;     // 0 = not reserved
  QString ResName;
  QString ResMarke;       // random token of the reservation
  qint64 UploadZeit = 0;
  QString UploadName;
  QString UploadOLA;
};

// Login names in the info file: two upper-case hex digits per Windows-1252
// character. Lesen fails on anything that is not such a text.
QString NameAlsHex(const QString& name);
bool NameAusHex(const QString& hex, QString& name);

// The info file on disk (INI, section = the database's server name).
bool LeseFtpInfo(const QString& datei, const QString& abschnitt, TFtpInfo& info);
bool SchreibeFtpInfo(const QString& datei, const QString& abschnitt, const TFtpInfo& info);

// Names on the server for the database's Datei: "verein.ola", "verein.oli",
// "~TEMP~verein.rep" and the folder "verein.lck" that exists while a
// check-out writes its reservation (MKD is atomic on the server: of two
// check-outs at the same moment only one can create it).
struct TFtpNamen {
  QString Ola, Oli, Rep, Sperre;
  explicit TFtpNamen(const TFtpDaten& ftp);
};


// Result of LadeVonServer when nothing had to be downloaded.
inline constexpr int kNichtsZuTun = -1;

// "DateiVers/UploadZeit" of an info file: which server copy a check-out took.
QString FtpStand(const TFtpInfo& info);

// Whether NeuGenerieren may replace a server copy that is newer than the
// local one or reserved by somebody else.
enum class TUeberschreiben { Fragen, Nie, Immer };

// The merge of a downloaded image with the local database; null when the
// image cannot be read or nobody logs in. An image whose checksum fails is
// never read (beschaedigt tells).
std::unique_ptr<TOLA> ErzeugeAusStream(TOLAStream& stream, TOLA& lokal, bool& ok, bool* beschaedigt = nullptr);

// One synchronisation session: its operations share one FTP connection
// until they are asked to disconnect ("trennen").
class TFtpAbgleich {
 public:
  explicit TFtpAbgleich(TFtpOptionen optionen = TFtpOptionen::AusEinstellungen());

  // Status codes: 0 equal, 1 server newer, 2 local newer (unreserved);
  // 3/4/5 the same while reserved by somebody else; 6 reserved by this copy;
  // 11..20 failures (see StatusText), 100 cancelled. No messages.
  int FTP_Status(TOLA& db, bool trennen);
  // Check-out (einspeichern = false) or check-in; shows its messages. The
  // database object may be replaced (the old one is deleted after its
  // windows moved to the new one).
  int FTP_SetStatus(TOLA*& db, bool trennen, bool einspeichern);
  // Upload and release; shows its messages.
  int LadeAufServer(TOLA& db, bool trennen);
  // Download and merge; shows its messages. kNichtsZuTun when the local copy
  // is up to date (or the user kept local changes).
  int LadeVonServer(TOLA*& db, bool trennen, bool nurWennNoetig);

  // The first upload, or a new one that replaces whatever the server holds
  // (and lifts any reservation); messages as LadeAufServer. A server copy
  // that is newer or reserved by somebody else is replaced only as
  // 'ueberschreiben' says (code 14 otherwise).
  int NeuGenerieren(TOLA& db, bool trennen, TUeberschreiben ueberschreiben = TUeberschreiben::Fragen);

  void Trenne();
  TFtpVerbindung& Verbindung() { return FFtp; }
  // The session reached the server, and whether over TLS.
  bool Verbunden() const { return FVerbunden; }
  bool Verschluesselt() const { return FVerschluesselt; }
  // The info file of the last status check.
  const TFtpInfo& Info() const { return FInfo; }

  // Pause between the reads of the reservation written (read back until two
  // reads agree).
  int PruefpauseMs = 200;
  // A lock folder older than this is left over from a check-out that broke off.
  int SperreVeraltetSek = 600;

 private:
  int StatusOhneTrennen(TOLA& db);
  int Verbinde(TOLA& db);
  bool Repariere(const TFtpNamen& namen);
  bool Ersetze(const QString& staging, const QString& ziel);
  int Ausspeichern(TOLA*& db, int status);
  int LadeAufServerIntern(TOLA& db);
  int LadeVonServerIntern(TOLA*& db, bool nurWennNoetig, bool einverstanden);
  bool ErsetzenErlaubt(TOLA& db, bool einverstanden);
  int Reserviere(TOLA& d, const TFtpNamen& namen, const QString& name, const QString& marke);
  int ReserviereGesperrt(TOLA& d, const TFtpNamen& namen, const QString& name, const QString& marke);
  bool NimmSperre(const TFtpNamen& namen);
  bool LeseServerInfo(const TOLA& d, const TFtpNamen& namen, TFtpInfo& info);
  bool Freigeben(TOLA& d, const TFtpNamen& namen, const QString& marke);
  void RaeumeAuf(const TFtpNamen& namen);

  TFtpVerbindung FFtp;
  TFtpInfo FInfo;
  bool FErsteFassung = false;
  TUeberschreiben FUeberschreiben = TUeberschreiben::Fragen;
  bool FTlsPflicht = true;
  bool FVerbunden = false;
  bool FVerschluesselt = false;
};

// Message texts by code (empty: no message for that code).
QString SetStatusText(int code, const TFtpInfo& info);
QString AufServerText(int code);
QString VonServerText(int code);
// A short description of a status code for the command-line tool.
QString StatusBeschreibung(int code, const TFtpInfo& info);

// The hooks of the main window: the functions the menu and the open/close
// flows call (they show their messages and wait window themselves).
bool FtpReservieren(TOLA& db);
bool FtpHochladenUndFreigeben(TOLA& db);
bool FtpVonMirReserviert(const TOLA& db);
void FtpReservierteKopiePruefen(TOLA& db);
void FtpVomServerAktualisieren(TOLA& db);
// The command "Von Server herunterladen": downloads unless the copies are equal.
void FtpVonServerLaden(TOLA& db);
// "Online-Datenbank neu generieren" after the file options window.
bool FtpNeuGenerieren(TOLA& db);
