/*
 * Holds one database's FTP data: server login, server file name, deactivation flag, reservation,
 * upload record, last comparison time and the key with its time. FeldLesen and FelderSchreiben
 * read and write these as numbered stream fields, KopiereVon copies them between databases, and
 * the checks tell whether login and synchronisation data are complete; the key's CRC32 serves as
 * its check value.
 */
#include "sync/U_FtpDaten.h"

#include "shell/U_Pruefsumme.h"

// Each part must contain more than blanks; the stored values themselves stay untrimmed.
bool TFtpDaten::HatZugang() const {
  return !Server.trimmed().isEmpty() && !Benutzername.trimmed().isEmpty() && !Kennwort.trimmed().isEmpty();
}

// Active needs the login, a server file name, a non-empty key and the deactivation flag cleared.
bool TFtpDaten::IstAktiv() const {
  return HatZugang() && !Datei.trimmed().isEmpty() && !Schluessel.isEmpty() && !Deaktiviert;
}

quint32 TFtpDaten::Schluesselpruefwert() const { return CRC32(Schluessel); }

// Reads one field by its ID; an unknown ID reads nothing and only sets unbekannt.
void TFtpDaten::FeldLesen(quint16 id, TOLAStream& stream, qint64 laenge, bool& ok, bool& unbekannt) {
  switch (id) {
    case 10: LeseString(stream, Server, laenge); break;
    case 20: LeseString(stream, Benutzername, laenge); break;
    case 30: LeseString(stream, Kennwort, laenge); break;
    case 40: LeseString(stream, Datei, laenge); break;
    case 50: LeseBool(stream, Deaktiviert, laenge); break;
    case 200: LeseString(stream, Reservierung, laenge); break;
    case 210: LeseWert(stream, LetzterAbgleich, laenge); break;
    case 220: LeseString(stream, UploadName, laenge); break;
    case 230: LeseWert(stream, UploadZeit, laenge); break;
    case 240: LeseString(stream, UploadVersion, laenge); break;
    case 400: LeseWert(stream, AustrittSyncTage, laenge); break;
    case 600: LeseWert(stream, SchluesselZeit, laenge); break;
    case 610: LeseBytes(stream, Schluessel, laenge); break;
    default: unbekannt = true;
  }
}

// Writes the same IDs that FeldLesen reads; the key (610) is written only when flags contain
// MitSchluessel, so other streams carry no key.
void TFtpDaten::FelderSchreiben(TOLAStream& stream, quint8 flags, bool& ok) {
  SchreibeString(stream, 10, Server);
  SchreibeString(stream, 20, Benutzername);
  SchreibeString(stream, 30, Kennwort);
  SchreibeString(stream, 40, Datei);
  SchreibeBool(stream, 50, Deaktiviert);
  SchreibeString(stream, 200, Reservierung);
  SchreibeDouble(stream, 210, LetzterAbgleich);
  SchreibeString(stream, 220, UploadName);
  SchreibeDouble(stream, 230, UploadZeit);
  SchreibeString(stream, 240, UploadVersion);
  SchreibeWord(stream, 400, AustrittSyncTage);
  SchreibeDouble(stream, 600, SchluesselZeit);
  if (flags & MitSchluessel) SchreibeBytes(stream, 610, Schluessel);
}

// quelle must be a TFtpDaten, since it is cast without a check.
void TFtpDaten::KopiereVon(const TDateiEA& quelle) {
  TDateiEA::KopiereVon(quelle);
  const auto& q = static_cast<const TFtpDaten&>(quelle);
  Server = q.Server;
  Benutzername = q.Benutzername;
  Kennwort = q.Kennwort;
  Datei = q.Datei;
  Deaktiviert = q.Deaktiviert;
  Reservierung = q.Reservierung;
  LetzterAbgleich = q.LetzterAbgleich;
  UploadName = q.UploadName;
  UploadZeit = q.UploadZeit;
  UploadVersion = q.UploadVersion;
  AustrittSyncTage = q.AustrittSyncTage;
  SchluesselZeit = q.SchluesselZeit;
  Schluessel = q.Schluessel;
}
