/*
 * Holds a database's FTP access data, its key and its sync fields, and keeps the FTP password out
 * of the file by moving it into the keyring. Fields are read and written as numbered entries
 * through FeldLesen and FelderSchreiben. A password found in field 30 sets KennwortAusDatei; the
 * next write or the next FtpKennwort call stores it in the keyring and clears the flag.
 * KennwortVorhanden caches one keyring lookup per entry name in two mutable fields, and
 * FtpKennwort asks the user once per session when no keyring is reachable.
 */
#include "core/U_FtpDaten.h"

#include "base/U_Interaktion.h"
#include "base/U_Pruefsumme.h"
#include "base/U_Schluesselbund.h"

// Both parts are trimmed, so login "verein" and server " srv " give "FTP verein@srv". Editing
// either part names another entry, and a password stored under the old name is no longer found.
QString FtpKennwortEintrag(const TFtpDaten& ftp) {
  return QStringLiteral("FTP ") + ftp.Benutzername.trimmed() + QLatin1Char('@') + ftp.Server.trimmed();
}

bool TFtpDaten::HatZugang() const {
  return !Server.trimmed().isEmpty() && !Benutzername.trimmed().isEmpty() && KennwortVorhanden();
}

bool TFtpDaten::KennwortVorhanden() const {
  if (!Kennwort.trimmed().isEmpty()) return true;
  const QString eintrag = FtpKennwortEintrag(*this);
  // The lookup runs again when it never ran (-1) or the entry name changed since, for example
  // after the server was edited. A failed read and a blank stored value both count as no.
  if (FImSchluesselbund < 0 || FGeprueftFuer != eintrag) {
    QString wert;
    FImSchluesselbund = Schluesselbund().Lesen(eintrag, wert) && !wert.trimmed().isEmpty() ? 1 : 0;
    FGeprueftFuer = eintrag;
  }
  if (FImSchluesselbund == 1) return true;
  // No keyring: the password is asked for when connecting, once a session.
  return !KennwortErfragt && !Schluesselbund().Erreichbar();
}

bool TFtpDaten::IstAktiv() const {
  // Besides access, this needs a file name and a non-empty key, and the entry must not be switched
  // off.
  return HatZugang() && !Datei.trimmed().isEmpty() && !Schluessel.isEmpty() && !Deaktiviert;
}

quint32 TFtpDaten::Schluesselpruefwert() const { return CRC32(Schluessel); }

// An unknown id only sets unbekannt and leaves the field to the caller; ok is never touched here.
void TFtpDaten::FeldLesen(quint16 id, TOLAStream& stream, qint64 laenge, bool& /*ok*/, bool& unbekannt) {
  switch (id) {
    case 10: LeseString(stream, Server, laenge); break;
    case 20: LeseString(stream, Benutzername, laenge); break;
    case 30:
      // Older files carry the password; it moves to the keyring.
      LeseString(stream, Kennwort, laenge);
      // An empty field 30 does not count as a password from the file.
      KennwortAusDatei = !Kennwort.isEmpty();
      break;
    case 40: LeseString(stream, Datei, laenge); break;
    case 50: LeseBool(stream, Deaktiviert, laenge); break;
    case 60: LeseBool(stream, UnverschluesseltErlaubt, laenge); break;
    case 200: LeseString(stream, Reservierung, laenge); break;
    case 250: LeseString(stream, ReservierungsMarke, laenge); break;
    case 260: LeseString(stream, AusgespeichertStand, laenge); break;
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

void TFtpDaten::FelderSchreiben(TOLAStream& stream, quint8 flags, bool& /*ok*/) {
  SchreibeString(stream, 10, Server);
  SchreibeString(stream, 20, Benutzername);
  // The password is kept in the keyring and never written into a file. One
  // read from an older file moves there; without a keyring it stays in
  // memory for this session and is asked for again next time.
  if (KennwortAusDatei && FtpKennwortMerken(*this)) KennwortAusDatei = false;
  SchreibeString(stream, 40, Datei);
  SchreibeBool(stream, 50, Deaktiviert);
  // Field 60 is written only when switched on; a file without it reads as the default false.
  if (UnverschluesseltErlaubt) SchreibeBool(stream, 60, UnverschluesseltErlaubt);
  SchreibeString(stream, 200, Reservierung);
  // The reservation token, the check-out state (only when non-empty) and the key bytes go out only
  // when flags carry MitSchluessel.
  if (flags & MitSchluessel) SchreibeString(stream, 250, ReservierungsMarke);
  if ((flags & MitSchluessel) && !AusgespeichertStand.isEmpty()) SchreibeString(stream, 260, AusgespeichertStand);
  SchreibeDouble(stream, 210, LetzterAbgleich);
  SchreibeString(stream, 220, UploadName);
  SchreibeDouble(stream, 230, UploadZeit);
  SchreibeString(stream, 240, UploadVersion);
  SchreibeWord(stream, 400, AustrittSyncTage);
  SchreibeDouble(stream, 600, SchluesselZeit);
  if (flags & MitSchluessel) SchreibeBytes(stream, 610, Schluessel);
}

// quelle must really be a TFtpDaten. The keyring cache is not copied; this object's cache is
// looked up again only when the entry name differs from the one it last checked.
void TFtpDaten::KopiereVon(const TDateiEA& quelle) {
  TDateiEA::KopiereVon(quelle);
  const auto& q = static_cast<const TFtpDaten&>(quelle);
  Server = q.Server;
  Benutzername = q.Benutzername;
  Kennwort = q.Kennwort;
  Datei = q.Datei;
  Deaktiviert = q.Deaktiviert;
  UnverschluesseltErlaubt = q.UnverschluesseltErlaubt;
  AusgespeichertStand = q.AusgespeichertStand;
  Reservierung = q.Reservierung;
  ReservierungsMarke = q.ReservierungsMarke;
  KennwortAusDatei = q.KennwortAusDatei;
  KennwortErfragt = q.KennwortErfragt;
  Verbindungsstand = q.Verbindungsstand;
  LetzterAbgleich = q.LetzterAbgleich;
  UploadName = q.UploadName;
  UploadZeit = q.UploadZeit;
  UploadVersion = q.UploadVersion;
  AustrittSyncTage = q.AustrittSyncTage;
  SchluesselZeit = q.SchluesselZeit;
  Schluessel = q.Schluessel;
}

bool FtpKennwortMerken(const TFtpDaten& ftp) {
  // An empty password deletes the entry. The result is whatever the keyring call reports.
  if (ftp.Kennwort.isEmpty()) return Schluesselbund().Loeschen(FtpKennwortEintrag(ftp));
  return Schluesselbund().Schreiben(FtpKennwortEintrag(ftp), ftp.Kennwort);
}

QString FtpKennwort(TFtpDaten& ftp) {
  // If storing fails, the flag stays set, so the next call tries the move again.
  if (ftp.KennwortAusDatei && FtpKennwortMerken(ftp)) ftp.KennwortAusDatei = false;
  if (ftp.Kennwort.isEmpty()) {
    QString wert;
    if (Schluesselbund().Lesen(FtpKennwortEintrag(ftp), wert)) ftp.Kennwort = wert;
  }
  // KennwortErfragt is set before the dialog, so a cancelled or empty answer is not asked for
  // again in this session.
  if (ftp.Kennwort.isEmpty() && !ftp.KennwortErfragt && !Schluesselbund().Erreichbar()) {
    ftp.KennwortErfragt = true;
    QString wert;
    const QString frage = KeinSchluesselbundText() + QStringLiteral("\r\n\r\nBitte geben Sie das Kennwort für den FTP-Zugang \"") +
                          ftp.Benutzername.trimmed() + QLatin1Char('@') + ftp.Server.trimmed() +
                          QStringLiteral("\" ein. Es gilt nur bis zum Ende dieser Sitzung und wird nirgends gespeichert.");
    if (GeheimnisErfragen(QStringLiteral("FTP-Kennwort"), frage, wert)) ftp.Kennwort = wert;
  }
  return ftp.Kennwort;
}

QString KeineFtpZugangsdatenText() {
  // The text differs by keyring: with one, the data are simply missing; without one, it explains
  // the per-session prompt.
  if (Schluesselbund().Erreichbar()) return QStringLiteral("Keine FTP-Zugangsdaten in den Stammdaten hinterlegt.");
  return KeinSchluesselbundText() +
         QStringLiteral(" Ohne FTP-Kennwort kann keine Verbindung hergestellt werden. Das Kennwort wird einmal je "
                        "Sitzung erfragt und kann unter \"Dateioptionen und Benutzer...\" für diese Sitzung "
                        "eingetragen werden.");
}
