#pragma once
// FTP access data, scrambling key and synchronisation state of a database.

#include "core/U_DateiEA.h"

class TFtpDaten : public TDateiEA {
 public:
  QString Server;
  QString Benutzername;
  QString Kennwort;
  QString Datei;
  bool Deaktiviert = false;
  // The database allows a connection without TLS (the password then goes
  // over the network in the clear); off unless the user switches it on.
  bool UnverschluesseltErlaubt = false;
  QString Reservierung;
  // Random token of this copy's reservation (also in the server's info
  // file); written only into the local file, never uploaded.
  QString ReservierungsMarke;
  // Version and upload time of the server copy this copy's check-out took
  // ("DateiVers/UploadZeit" of the info file); the check-in refuses when the
  // server holds another one. Local only, like the token.
  QString AusgespeichertStand;
  double LetzterAbgleich = 0;
  QString UploadName;
  double UploadZeit = 0;
  QString UploadVersion;
  quint16 AustrittSyncTage = 730;
  double SchluesselZeit = 0;
  QByteArray Schluessel;
  // The password was read from a file of an older version and still has
  // to move into the keyring. The file never carries it again: without a
  // keyring it lives only in memory for this session.
  bool KennwortAusDatei = false;

  // Kennwort counts when it is in memory or in the keyring (looked up once).
  bool HatZugang() const;
  bool IstAktiv() const;
  bool IstReserviert() const { return !Reservierung.trimmed().isEmpty(); }
  quint32 Schluesselpruefwert() const;

  void FeldLesen(quint16 id, TOLAStream& stream, qint64 laenge, bool& ok, bool& unbekannt) override;
  void KopiereVon(const TDateiEA& quelle) override;
  QString Klassenname() const override { return QStringLiteral("TFtpDaten"); }

 protected:
  void FelderSchreiben(TOLAStream& stream, quint8 flags, bool& ok) override;

 private:
  bool KennwortVorhanden() const;
  mutable int FImSchluesselbund = -1;  // -1 not looked up, 0 no, 1 yes
  mutable QString FGeprueftFuer;
};

// The FTP password: kept in memory and in the keyring, never in the file.
// FtpKennwort fills the memory from the keyring when needed (and moves a
// password read from an older file into the keyring once).
QString FtpKennwort(TFtpDaten& ftp);
// Stores the password of the FTP data in the keyring (empty removes it).
bool FtpKennwortMerken(const TFtpDaten& ftp);
// Name of the keyring entry that holds the FTP password of these data
// (one entry per server and login).
QString FtpKennwortEintrag(const TFtpDaten& ftp);
