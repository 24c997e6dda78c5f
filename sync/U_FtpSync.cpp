/*
 * Keeps a local member database in step with one copy on an FTP server, made of a database image
 * (.ola), an info file (.oli) with version, key time, reservation and upload record, a repair
 * marker and a lock folder. StatusOhneTrennen connects, finishes a broken-off upload through the
 * repair marker, reads the info file and turns the comparison into a status code. Check-out
 * (Ausspeichern, Reserviere), check-in and upload (LadeAufServerIntern) and download
 * (LadeVonServerIntern) all start from that status. Uploads go to randomly named staging files
 * that Ersetze renames over the targets. Results are integer codes that the text functions turn
 * into messages.
 */
#include "sync/U_FtpSync.h"

#include "core/U_AktDatenbank.h"

#include "base/U_Zeichensatz.h"
#include "base/U_Datum.h"
#include "base/U_Ini.h"
#include "base/U_Interaktion.h"
#include "base/U_Programm.h"
#include "base/U_Schluesselbund.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>

#include <cctype>

namespace {

// LadeVonServerIntern: the user keeps the local changes (nothing downloaded).
constexpr int kLokalBehalten = -2;

// Line break of every message text and of the repair marker's lines.
const QString kCRLF = QStringLiteral("\r\n");
// Prefix of the repair marker's name and of every staging name; RaeumeAuf and Repariere recognise
// staging files by this prefix, the target name and a dot.
const QString kTemp = QStringLiteral("~TEMP~");
// First line of the repair marker; Repariere only takes lines that start with the staging prefix,
// so this line is skipped there.
const QString kReparatur = QStringLiteral("Reparaturanforderung");

// Values of the info file are read as at most 127 characters.
QString Wert(const QString& abschnitt, const char* schluessel, const QString& datei) {
  // Example: a stored value of 200 characters comes back as its first 127; a missing key gives
  // empty text, which Zahl reads as 0 and NameAusHex as an empty name.
  return IniLesen(abschnitt, QString::fromUtf8(schluessel), QString(), datei).left(127);
}

// Empty or blank text counts as 0 and succeeds, so the empty value ZahlText writes for 0 reads
// back as 0; text such as '12x' fails with zahl set to 0 by toLongLong.
bool Zahl(const QString& text, qint64& zahl) {
  const QString t = text.trimmed();
  if (t.isEmpty()) {
    zahl = 0;
    return true;
  }
  bool ok = false;
  zahl = t.toLongLong(&ok);
  return ok;
}

// Inverse of Zahl: 0 is stored as an empty value, every other number in decimal.
QString ZahlText(qint64 zahl) { return zahl == 0 ? QString() : QString::number(zahl); }

// One system-random byte per draw, returned as uppercase hex: 4 bytes give 8 characters (staging
// suffixes), 16 bytes give 32 (the reservation token).
QString Zufallsmarke(int bytes) {
  QByteArray roh(bytes, Qt::Uninitialized);
  for (char& b : roh) b = static_cast<char>(QRandomGenerator::system()->bounded(256));
  return QString::fromLatin1(roh.toHex()).toUpper();
}

// Blocks the calling thread; zero or negative pauses return at once.
void Pause(int ms) {
  if (ms > 0) QThread::msleep(static_cast<unsigned long>(ms));
}

// Local temporary files lie next to the database file, or in the system temp folder while the
// database has no file name.
QString Verzeichnis(const TOLA& db) {
  if (db.Dateiname.isEmpty()) return QDir::tempPath();
  return QFileInfo(db.Dateiname).absolutePath();
}
// Copy of the server's info file read by StatusOhneTrennen; a check-out also writes its
// reservation into it before uploading it.
QString StatusDatei(const TOLA& db) { return Verzeichnis(db) + QStringLiteral("/~FTP.oli"); }
// Info file built for an upload; LadeAufServer removes it afterwards.
QString UploadDatei(const TOLA& db) { return Verzeichnis(db) + QStringLiteral("/~FTP_UPLOAD.oli"); }
// Info file read back by LeseServerInfo during a check-out, kept apart from the status file being
// uploaded.
QString PruefDatei(const TOLA& db) { return Verzeichnis(db) + QStringLiteral("/~FTP_PRUEF.oli"); }
// Selection of the old database, carried over to the downloaded one.
QString AuswahlDatei(const TOLA& db) { return Verzeichnis(db) + QStringLiteral("/~FTP_DOWNLOAD.ols"); }

// Trimmed name of the logged-in user, empty when nobody is logged in; used as reservation and
// uploader name.
QString AngemeldeterName(const TOLA& db) {
  const TBenutzer* benutzer = db.AktBenutzer();
  return benutzer ? benutzer->Name.trimmed() : QString();
}

// Compares the Cp1252 upper case of both trimmed names; a blank a never matches, so an empty
// reservation name never counts as this user's.
bool GleicherName(const QString& a, const QString& b) {
  return !a.trimmed().isEmpty() && Cp1252::Gross(a.trimmed()) == Cp1252::Gross(b.trimmed());
}

// The copy holds the server's reservation: same login name and same token.
bool VonDieserKopie(const TFtpInfo& info, const TFtpDaten& ftp) {
  // Both parts are needed: the name alone would accept another copy of the same user, and an empty
  // token never matches.
  return GleicherName(info.ResName, ftp.Reservierung) && !info.ResMarke.isEmpty() &&
         info.ResMarke == ftp.ReservierungsMarke;
}

// Changes made since the last comparison with the server that the server
// does not have.
bool NichtHochgeladen(const TOLA& db, const TFtpInfo& info) {
  // Example: local change 5 against server 4 gives true at once. Local 3 against server 4 gives
  // true only when a comparison time is stored and the local change lies after it (without
  // milliseconds); equal values or no comparison yet give false.
  const qint64 lokal = ZeitZuZahl(db.Aenderungszeit);
  if (lokal > info.DateiVers) return true;
  return lokal != info.DateiVers && db.FtpDaten.LetzterAbgleich > 0 &&
         db.Aenderungszeit > OhneMillisekunden(db.FtpDaten.LetzterAbgleich);
}

// Message about a reservation by someone else, naming who holds it and since when, closed by the
// caller's sentence.
QString ReserviertText(const TFtpInfo& info, const QString& schluss) {
  return QStringLiteral("Die Mitgliederliste auf dem Server ist im Moment von ") + info.ResName +
         QStringLiteral(" ausgespeichert und reserviert.") + kCRLF + QStringLiteral("Die Reservierung erfolgte am ") +
         ZeitText(ZahlZuZeit(info.ResZeit)) + QStringLiteral(".") + kCRLF + kCRLF + schluss;
}

// Empty texts, which the text functions return for success and for codes already reported, show
// nothing.
void Fehler(const QString& text) {
  if (!text.isEmpty()) WartenMeldung(text, mtFehler, kOK);
}


}  // namespace

// ---- info file -------------------------------------------------------------------

QString NameAlsHex(const QString& name) { return QString::fromLatin1(Cp1252::Kodiere(name).toHex()).toUpper(); }

// Accepts only an even count of ASCII hex digits after trimming, else returns false with name
// unchanged; example '4162' becomes 'Ab', and empty text gives an empty name.
bool NameAusHex(const QString& hex, QString& name) {
  const QString t = hex.trimmed();
  if (t.size() % 2 != 0) return false;
  for (const QChar c : t)
    if (!isxdigit(c.toLatin1()) || c.unicode() > 127) return false;
  name = Cp1252::Dekodiere(QByteArray::fromHex(t.toLatin1()));
  return true;
}

// Starts from an empty info, so fields that fail stay zero or empty; the file must open for
// reading. Every key is read even after an earlier one failed, because each call stands before '&&
// ok', and the result is false when any number or hex name is malformed.
bool LeseFtpInfo(const QString& datei, const QString& abschnitt, TFtpInfo& info) {
  info = TFtpInfo();
  QFile f(datei);
  if (!f.open(QIODevice::ReadOnly)) return false;
  f.close();
  bool ok = Zahl(Wert(abschnitt, "DateiVers", datei), info.DateiVers);
  ok = Zahl(Wert(abschnitt, "Schlüssel", datei), info.Schluessel) && ok;
  ok = Zahl(Wert(abschnitt, "ResZeit", datei), info.ResZeit) && ok;
  ok = Zahl(Wert(abschnitt, "UploadZeit", datei), info.UploadZeit) && ok;
  ok = NameAusHex(Wert(abschnitt, "ResName", datei), info.ResName) && ok;
  ok = NameAusHex(Wert(abschnitt, "UploadName", datei), info.UploadName) && ok;
  info.ResMarke = Wert(abschnitt, "ResMarke", datei).trimmed();
  info.UploadOLA = Wert(abschnitt, "UploadOLA", datei).trimmed();
  return ok;
}

// Returns false at the first write that fails, without trying the keys after it.
bool SchreibeFtpInfo(const QString& datei, const QString& abschnitt, const TFtpInfo& info) {
  const std::pair<const char*, QString> werte[] = {
      {"DateiVers", ZahlText(info.DateiVers)},     {"Schlüssel", ZahlText(info.Schluessel)},
      {"ResZeit", ZahlText(info.ResZeit)},         {"ResName", NameAlsHex(info.ResName)},
      {"ResMarke", info.ResMarke},                 {"UploadZeit", ZahlText(info.UploadZeit)},
      {"UploadName", NameAlsHex(info.UploadName)}, {"UploadOLA", info.UploadOLA},
  };
  for (const auto& [schluessel, wert] : werte)
    if (!IniSchreiben(abschnitt, QString::fromUtf8(schluessel), wert, datei)) return false;
  return true;
}

// Names follow from the trimmed database file name with backslashes turned into slashes:
// 'C:\Daten\archiv.v2.ola' gives archiv.v2.ola, archiv.v2.oli, ~TEMP~archiv.v2.rep and
// archiv.v2.lck, as completeBaseName drops only the last suffix.
TFtpNamen::TFtpNamen(const TFtpDaten& ftp) {
  const QString basis = QFileInfo(QString(ftp.Datei.trimmed()).replace(QLatin1Char('\\'), QLatin1Char('/'))).completeBaseName();
  Ola = basis + QStringLiteral(".ola");
  Oli = basis + QStringLiteral(".oli");
  Rep = kTemp + basis + QStringLiteral(".rep");
  Sperre = basis + QStringLiteral(".lck");
}

// Identifies one server copy by version and upload time, for example '5/7'; a check-in compares it
// with the value stored at check-out.
QString FtpStand(const TFtpInfo& info) {
  return QString::number(info.DateiVers) + QLatin1Char('/') + QString::number(info.UploadZeit);
}

// ---- merge -------------------------------------------------------------------------

std::unique_ptr<TOLA> ErzeugeAusStream(TOLAStream& stream, TOLA& lokal, bool& ok, bool* beschaedigt) {
  // ok and beschaedigt start false, so every early return reports failure.
  ok = false;
  if (beschaedigt) *beschaedigt = false;
  auto neu = std::make_unique<TOLA>();
  neu->Erzeuge(false, false);
  // NurUnbeschaedigt holds only during the read and is cleared after it succeeded; beschaedigt
  // reports the checksum result even when the read failed.
  neu->NurUnbeschaedigt = true;
  // The local key is in place before LeseStream, so the image is read with this copy's key.
  neu->FtpDaten.Schluessel = lokal.FtpDaten.Schluessel;
  neu->FtpDaten.SchluesselZeit = lokal.FtpDaten.SchluesselZeit;
  try {
    ok = neu->LeseStream(stream);
  } catch (const EStreamLesefehler&) {
    ok = false;
  }
  if (beschaedigt) *beschaedigt = neu->PruefsummeFalsch;
  if (!ok) return nullptr;
  neu->NurUnbeschaedigt = false;
  // What the upload does not carry stays local.
  neu->FtpDaten.Schluessel = lokal.FtpDaten.Schluessel;
  neu->FtpDaten.SchluesselZeit = lokal.FtpDaten.SchluesselZeit;
  const TFtpDaten& alt = lokal.FtpDaten;
  TFtpDaten& ftp = neu->FtpDaten;
  // The server's password is kept only when it is non-empty and belongs to another FTP user name;
  // otherwise the local password stays.
  if (ftp.Kennwort.isEmpty() || GleicherName(ftp.Benutzername, alt.Benutzername)) ftp.Kennwort = alt.Kennwort;
  // A download never changes this copy's reservation, upload record or last comparison time.
  ftp.Reservierung = alt.Reservierung;
  ftp.ReservierungsMarke = alt.ReservierungsMarke;
  ftp.UploadZeit = alt.UploadZeit;
  ftp.UploadName = alt.UploadName;
  ftp.UploadVersion = alt.UploadVersion;
  ftp.LetzterAbgleich = alt.LetzterAbgleich;

  // The logged-in user is looked up by name in the new database and becomes its current user; when
  // not found, a login is demanded at the end.
  const TBenutzer* angemeldet = lokal.AktBenutzer();
  TBenutzer* gefunden = angemeldet ? neu->BenutzerNach(angemeldet->Name, 0) : nullptr;
  if (gefunden) neu->SetzeAktBenutzer(gefunden);

  // Users outside the online procedure keep their local password and picture.
  for (int i = 0; i < neu->Benutzer.Anzahl(); ++i) {
    TBenutzer& b = neu->Benutzer[i];
    // Users with the online procedure right take everything from the server; the others are
    // matched to a local user by ID and trimmed name.
    if (b.Rechte & Recht::OnlineVerfahren) continue;
    for (int j = 0; j < lokal.Benutzer.Anzahl(); ++j) {
      const TBenutzer& l = lokal.Benutzer[j];
      if (l.ID != b.ID || l.Name.trimmed() != b.Name.trimmed()) continue;
      b.KennwortHash = l.KennwortHash;
      b.Kennwortschutz = l.Kennwortschutz;
      b.Bildindex = l.Bildindex;
      b.Bild = l.Bild;
    }
  }

  // The archive: what only the local copy still has survives; what is
  // marked for deletion and no longer synchronised goes.
  const double aenderung = neu->Aenderungszeit;
  // Archive entries count as the same member when number, birth date and entry date all match.
  auto gleich = [](const TMitglied& a, const TMitglied& b) {
    return a.Mitgliedsnummer == b.Mitgliedsnummer && a.Geburtsdatum == b.Geburtsdatum &&
           a.Eintrittsdatum == b.Eintrittsdatum;
  };
  // Local-only entries are collected first and appended afterwards, so the search compares only
  // with what the server sent.
  std::vector<const TMitglied*> fehlend;
  for (const auto& l : lokal.Archiv) {
    bool da = false;
    for (const auto& n : neu->Archiv) da = da || gleich(*l, *n);
    if (!da) fehlend.push_back(l.get());
  }
  for (const TMitglied* l : fehlend) {
    auto kopie = std::make_unique<TMitglied>(neu.get());
    kopie->KopiereVon(*l);
    neu->HaengeAn(std::move(kopie), true);
  }
  TOLA* n = neu.get();
  // Drops archive entries that are selected and rejected by ZuSynchronisieren; ZaehleNeu then
  // recounts.
  std::erase_if(n->Archiv, [n](const std::unique_ptr<TMitglied>& m) { return m->Selektiert && !n->ZuSynchronisieren(*m); });
  neu->ZaehleNeu();
  neu->Aenderungszeit = aenderung;

  // Without the previous user in the new database a login is needed; if it fails, the new database
  // is dropped.
  if (!gefunden && !neu->BenutzerAnmelden(false)) {
    ok = false;
    return nullptr;
  }
  // The new database takes the local file name, so saving it writes over the local file.
  neu->Dateiname = lokal.Dateiname;
  return neu;
}

// ---- the session -------------------------------------------------------------------

TFtpAbgleich::TFtpAbgleich(TFtpOptionen optionen) : FFtp(std::move(optionen)) { FTlsPflicht = FFtp.Optionen().NurTls; }

void TFtpAbgleich::Trenne() { FFtp.Trenne(); }

// Reuses an open connection. The password is looked up only when server and user name are both
// filled in.
int TFtpAbgleich::Verbinde(TOLA& db) {
  if (FFtp.Verbunden()) return fvOK;
  TFtpZugang zugang;
  zugang.Server = db.FtpDaten.Server;
  zugang.Benutzer = db.FtpDaten.Benutzername;
  if (!db.FtpDaten.Server.trimmed().isEmpty() && !db.FtpDaten.Benutzername.trimmed().isEmpty())
    zugang.Kennwort = FtpKennwort(db.FtpDaten);
  // A plain connection only where the database explicitly allows it.
  FFtp.SetzeNurTls(FTlsPflicht && !db.FtpDaten.UnverschluesseltErlaubt);
  const int code = FFtp.Verbinde(zugang);
  if (code == fvOK) {
    FVerbunden = true;
    FVerschluesselt = FFtp.Verschluesselt();
    // Records for the database whether this connection uses TLS.
    db.FtpDaten.Verbindungsstand = FVerschluesselt ? TFtpDaten::vsVerschluesselt : TFtpDaten::vsUnverschluesselt;
  }
  return code;
}

// Puts the staging file in place of the target: a rename over it where the
// server allows that (no moment without the target), else delete and rename.
// A lost connection ends it: the repair marker finishes the job later.
bool TFtpAbgleich::Ersetze(const QString& staging, const QString& ziel) {
  // A failed rename that the server did not refuse (no answer, cancel) ends here without deleting
  // the target.
  if (FFtp.Umbenenne(staging, ziel)) return true;
  if (!FFtp.Abgelehnt()) return false;
  // Only an existing non-empty target is deleted before the second rename; a failed delete keeps
  // the target and returns false.
  if (FFtp.Groesse(ziel) > 0 && !FFtp.Loesche(ziel)) return false;
  return FFtp.Umbenenne(staging, ziel);
}

bool TFtpAbgleich::Repariere(const TFtpNamen& namen) {
  // The flow's wait window: the caller closes it.
  TWartefenster anzeige(TWartefenster::OffenLassen, QStringLiteral("Repariere FTP-Datenbank"));
  // The marker names the staging files of the interrupted upload; a marker
  // without names means the fixed staging names.
  QByteArray inhalt;
  // A marker that cannot be read ends the repair with false, which StatusOhneTrennen reports as
  // 15.
  if (!FFtp.Hole(namen.Rep, inhalt)) return false;
  // Example: marker lines 'Reparaturanforderung', '~TEMP~v.oli.1A2B3C4D' and
  // '~TEMP~v.ola.1A2B3C4D' select those two staging names; a line that contains a slash is never
  // taken.
  const QStringList zeilen = QString::fromLatin1(inhalt).split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);
  // The info file comes before the image; a staging file that is absent or empty counts as already
  // moved.
  for (const QString& name : {namen.Oli, namen.Ola}) {
    QString staging = kTemp + name;
    for (const QString& z : zeilen)
      if (z.trimmed().startsWith(kTemp + name + QLatin1Char('.')) && !z.contains(QLatin1Char('/'))) staging = z.trimmed();
    if (FFtp.Groesse(staging) > 0 && !Ersetze(staging, name)) return false;
  }
  // The marker goes only after both files are in place, so an interrupted repair runs again at the
  // next status check.
  return FFtp.Loesche(namen.Rep);
}

// Codes: 0 same version, 1 server newer, 2 local newer, 3 to 5 reserved by someone else (local
// same, older, newer), 6 reserved by this copy; 11 to 22 are failures, 100 a cancel. FInfo and the
// status file keep what was read.
int TFtpAbgleich::StatusOhneTrennen(TOLA& db) {
  // Removing the old status file first keeps a failed download from leaving a stale one behind.
  QFile::remove(StatusDatei(db));
  FInfo = TFtpInfo();
  TFtpDaten& ftp = db.FtpDaten;
  // Checks that need no server come before connecting.
  if (ftp.Schluessel.isEmpty()) return 11;
  if (ftp.Datei.trimmed().isEmpty()) return 12;
  switch (Verbinde(db)) {
    case fvKeinZugang: return 13;
    case fvKeineVerbindung: return 14;
    case fvAbgebrochen: return 100;
    default: break;
  }
  const TFtpNamen namen(ftp);
  // abbruch turns any failure into 100 after a cancel; stumm turns it into 21 when the server did
  // not answer or 22 when the info file was over its limit.
  auto abbruch = [this](int code) { return FFtp.Abgebrochen() ? 100 : code; };
  auto stumm = [this](int code) { return FFtp.KeineAntwort() ? 21 : (FFtp.ZuGross() ? 22 : code); };
  // Groesse gives -1 both when the marker is absent and when the connection failed, so only a
  // missing answer ends here.
  const qint64 rep = FFtp.Groesse(namen.Rep);
  if (rep < 0 && FFtp.KeineAntwort()) return abbruch(21);
  if (rep > 0 && !Repariere(namen)) return abbruch(15);
  // Old staging files are cleaned up only when no repair marker may still need them.
  if (rep <= 0) RaeumeAuf(namen);
  // An empty or absent info file means there is no database on the server.
  if (FFtp.Groesse(namen.Oli) <= 0) return abbruch(stumm(16));
  if (!FFtp.HoleDatei(namen.Oli, StatusDatei(db))) return abbruch(stumm(17));
  if (!LeseFtpInfo(StatusDatei(db), namen.Ola, FInfo)) return 18;
  // The key time must be set and equal the local key's time, which each upload writes into the
  // info file.
  if (FInfo.Schluessel == 0) return 19;
  if (FInfo.Schluessel != ZeitZuZahl(ftp.SchluesselZeit)) return 20;

  const qint64 lokal = ZeitZuZahl(db.Aenderungszeit);
  // Example: local 7 against server 5 gives 2; with a reservation by another copy the same case
  // gives 5.
  const int vergleich = lokal == FInfo.DateiVers ? 0 : (lokal > FInfo.DateiVers ? 2 : 1);
  int code = vergleich;
  if (FInfo.ResZeit != 0) code = VonDieserKopie(FInfo, ftp) ? 6 : (vergleich == 0 ? 3 : (vergleich == 2 ? 5 : 4));
  // A reservation this copy still remembers but the server no longer holds for it is forgotten,
  // and the database is marked modified.
  if (code != 6 && (!ftp.Reservierung.isEmpty() || !ftp.ReservierungsMarke.isEmpty())) {
    ftp.Reservierung.clear();
    ftp.ReservierungsMarke.clear();
    db.Modifiziert = true;
  }
  // Every complete status read copies the server's upload record into the local data.
  ftp.UploadZeit = ZahlZuZeit(FInfo.UploadZeit);
  ftp.UploadName = FInfo.UploadName;
  ftp.UploadVersion = FInfo.UploadOLA;
  return code;
}

// Codes 10 to 14 keep the connection and the status file; every other code disconnects and removes
// the file when trennen is set.
int TFtpAbgleich::FTP_Status(TOLA& db, bool trennen) {
  const int code = StatusOhneTrennen(db);
  if (trennen && (code < 10 || code > 14)) {
    Trenne();
    QFile::remove(StatusDatei(db));
  }
  return code;
}

// ---- check-out and check-in ------------------------------------------------------------

int TFtpAbgleich::FTP_SetStatus(TOLA*& db, bool trennen, bool einspeichern) {
  // Only readable statuses (10 or below) lead to check-in or check-out; failure codes pass on to
  // the message at the end.
  int code = StatusOhneTrennen(*db);
  if (code <= 10) {
    if (einspeichern) {
      // Check-in needs this copy's reservation: 0 to 2 mean none (31), 3 to 5 someone else's (32),
      // 6 uploads.
      if (code <= 2) {
        code = 31;
      } else if (code <= 5) {
        code = 32;
      } else {
        const int hoch = LadeAufServerIntern(*db);
        // The upload shows its own message, so a failure becomes 33, which the message below
        // skips; 43 is likewise already shown by Ausspeichern.
        Fehler(AufServerText(hoch));
        code = hoch == 0 ? 0 : 33;
      }
    } else {
      code = Ausspeichern(db, code);
    }
  }
  // The temporary files go whatever the result.
  QFile::remove(StatusDatei(*db));
  QFile::remove(PruefDatei(*db));
  QFile::remove(UploadDatei(*db));
  if (trennen) Trenne();
  if (code != 0 && code != 33 && code != 43) Fehler(SetStatusText(code, FInfo));
  return code;
}

// Returns 0 for a new reservation, 41 when this copy holds it, 42 when another does, 100 on
// cancel, 49 when local changes are kept, 43 after a reported download failure and 44 to 51 when
// reserving fails. db may point to a new database after the download.
int TFtpAbgleich::Ausspeichern(TOLA*& db, int status) {
  bool einverstanden = false;
  if (status == 2) {
    // A check-out always works on the server's copy: the newer local copy is
    // replaced (after a backup) or the check-out does not happen.
    const QString frage =
        QStringLiteral(
            "Konflikt beim Ausspeichern:\r\n\r\nNun tritt das Problem auf, daß die lokale Mitgliederliste neuer ist als die "
            "auf dem Server gespeicherte Liste. Das heißt, daß die lokale Datei geändert, aber nicht aus- und "
            "eingespeichert wurde.\r\n\r\nEs könnte jedoch sein, daß zwischenzeitlich die Mitgliederliste auf dem Server "
            "ebenfalls verändert wurde und diese Änderungen nun verloren gehen würden.\r\n\r\nStand der älteren "
            "Server-Datei: ") +
        ZeitText(ZahlZuZeit(FInfo.DateiVers)) + QStringLiteral(" (eingespeichert von ") + FInfo.UploadName +
        QStringLiteral(" am ") + ZeitText(ZahlZuZeit(FInfo.UploadZeit)) + QStringLiteral(")") + kCRLF + kCRLF +
        QStringLiteral("Stand der neueren lokalen Datei: ") + ZeitText((*db).Aenderungszeit) + kCRLF + kCRLF;
    // The hint about uploading the local copy is shown only to a user with the right to change the
    // FTP settings.
    const TBenutzer* benutzer = (*db).AktBenutzer();
    const QString hinweis =
        benutzer && benutzer->HatRecht(Recht::FtpEinstellungen)
            ? QStringLiteral("Wer mit der lokalen Version weiterarbeiten will, bricht ab und lädt sie als neue "
                             "Online-Datenbank hoch. Vorher wird eine Sicherungskopie der lokalen Datei angelegt.") +
                  kCRLF + kCRLF
            : QString();
    const int antwort = WartenMeldung(
        frage + hinweis + QStringLiteral("Hiermit wird die lokale Datei durch die ältere Server-Version überschrieben."),
        mtWarnung, kOK | kAbbrechen, 2);
    // Only OK or Yes agree; agreeing spares the later question about changes not yet uploaded.
    if (antwort != erOK && antwort != erJa) return 100;
    einverstanden = true;
  }
  // An existing reservation ends the check-out before anything is downloaded.
  if (status >= 3 && status <= 5) return 42;
  if (status == 6) return 41;

  // Downloads unless the server copy equals the local one; the download's own status read also
  // renews FInfo.
  const int geladen = LadeVonServerIntern(db, false, einverstanden);
  // Keeping local changes means no check-out: a reservation on a copy that
  // lacks the server's newest data would overwrite it at the check-in.
  if (geladen == kLokalBehalten) return 49;
  if (geladen != 0 && geladen != kNichtsZuTun) {
    Fehler(VonServerText(geladen));
    return 43;
  }
  // The download checked the server again: somebody may have come first.
  if (FInfo.ResZeit != 0) return VonDieserKopie(FInfo, (*db).FtpDaten) ? 41 : 42;

  // The download may have replaced the database, so the reference is taken only now.
  TOLA& d = *db;
  const QString name = AngemeldeterName(d);
  if (name.isEmpty()) return 44;
  const TFtpNamen namen(d.FtpDaten);
  // A 16-byte token (32 hex characters) tells this copy's reservation apart from another copy of
  // the same user.
  const QString marke = Zufallsmarke(16);
  TFtpDaten& ftp = d.FtpDaten;
  // Undoes the local reservation fields set below.
  auto vergessen = [&ftp] {
    ftp.Reservierung.clear();
    ftp.ReservierungsMarke.clear();
    ftp.AusgespeichertStand.clear();
  };

  // The local copy first (with the server's data, the token and the server
  // copy it took): a check-out never leaves a reservation without a local
  // copy to check in.
  ftp.Reservierung = name;
  ftp.ReservierungsMarke = marke;
  ftp.AusgespeichertStand = FtpStand(FInfo);
  // A database without file name is not saved here; it is only marked modified at the end.
  if (!d.Dateiname.isEmpty() && !d.Speichere()) {
    vergessen();
    d.Modifiziert = true;
    return 50;
  }
  const int code = Reserviere(d, namen, name, marke);
  if (code != 0) {
    vergessen();
    // After a failed reservation the cleared fields are saved again; when that fails or there is
    // no file, the database stays marked modified.
    if (d.Dateiname.isEmpty() || !d.Speichere()) d.Modifiziert = true;
    return code;
  }
  if (d.Dateiname.isEmpty()) d.Modifiziert = true;
  return 0;
}

// Creates the lock folder; one left over from a check-out that broke off
// long ago is removed first.
bool TFtpAbgleich::NimmSperre(const TFtpNamen& namen) {
  // MKD succeeds for only one of several competing copies; a failure other than a refusal ends the
  // attempt.
  if (FFtp.ErstelleVerzeichnis(namen.Sperre)) return true;
  if (!FFtp.Abgelehnt()) return false;
  std::vector<TFtpEintrag> eintraege;
  if (!FFtp.Liste(eintraege)) return false;
  for (const TFtpEintrag& e : eintraege) {
    // Only the lock folder with a valid time is judged: one younger than SperreVeraltetSek belongs
    // to a running check-out and loses the race, an older one is replaced. No such entry gives
    // false.
    if (e.Name != namen.Sperre || !e.Zeit.isValid()) continue;
    if (e.Zeit.secsTo(QDateTime::currentDateTimeUtc()) < SperreVeraltetSek) return false;
    if (!FFtp.LoescheVerzeichnis(namen.Sperre)) return false;
    return FFtp.ErstelleVerzeichnis(namen.Sperre);
  }
  return false;
}

bool TFtpAbgleich::LeseServerInfo(const TOLA& d, const TFtpNamen& namen, TFtpInfo& info) {
  // Fetches a fresh copy of the server's info file into the check file, which keeps the status
  // file for the reservation being written.
  return FFtp.HoleDatei(namen.Oli, PruefDatei(d)) && LeseFtpInfo(PruefDatei(d), namen.Ola, info);
}

int TFtpAbgleich::Reserviere(TOLA& d, const TFtpNamen& namen, const QString& name, const QString& marke) {
  // A cancel in the wait window before the lock is taken gives 100 at once.
  if (WartenAbgebrochen()) return 100;
  // Only one check-out at a time writes the info file: the one that created
  // the lock folder. Whoever finds it taken lost the race.
  if (!NimmSperre(namen)) {
    if (FFtp.Abgebrochen()) return 100;
    TFtpInfo jetzt;
    // The newest server info, when readable, names the other party in the 48 message.
    if (LeseServerInfo(d, namen, jetzt)) FInfo = jetzt;
    return 48;
  }
  const int code = ReserviereGesperrt(d, namen, name, marke);
  // A lock folder that stays is removed by the next check-out once it is old.
  FFtp.LoescheVerzeichnis(namen.Sperre);
  return code;
}

int TFtpAbgleich::ReserviereGesperrt(TOLA& d, const TFtpNamen& namen, const QString& name, const QString& marke) {
  // Under the lock: is the server still as it was read?
  TFtpInfo jetzt;
  // A reservation, version or upload time that changed since the status read means someone was
  // faster: 48 with the new info.
  if (!LeseServerInfo(d, namen, jetzt)) return FFtp.Abgebrochen() ? 100 : 47;
  if (jetzt.ResZeit != 0 || jetzt.DateiVers != FInfo.DateiVers || jetzt.UploadZeit != FInfo.UploadZeit) {
    FInfo = jetzt;
    return 48;
  }

  const QString status_ = StatusDatei(d);
  // The reservation is the current info with time, name and token added, written into the status
  // file.
  TFtpInfo info = jetzt;
  info.ResZeit = ZeitZuZahl(Jetzt());
  info.ResName = name;
  info.ResMarke = marke;
  if (!SchreibeFtpInfo(status_, namen.Ola, info)) return 44;
  if (WartenAbgebrochen()) return 100;

  // After a 100 ms pause the info file goes up under a staging name with a random 8-character
  // suffix.
  Pause(100);
  const QString staging = kTemp + namen.Oli + QLatin1Char('.') + Zufallsmarke(4);
  // A failed upload removes any partial staging file (45); a size that differs from the local file
  // means a broken transfer (46).
  const qint64 lokal = QFileInfo(status_).size();
  const qint64 aufServer = FFtp.LegeDatei(status_, staging);
  if (FFtp.Abgebrochen()) return 100;
  if (aufServer < 0) {
    if (FFtp.Groesse(staging) >= 0) FFtp.Loesche(staging);
    return 45;
  }
  if (aufServer != lokal) {
    FFtp.Loesche(staging);
    return 46;
  }

  TWartefenster warten(QStringLiteral("Ersetzen..."));
  // A failed replacement tries to take the reservation back: 51 (or 100 after a cancel) when that
  // worked, 47 when the reservation may remain.
  if (!Ersetze(staging, namen.Oli)) {
    const bool abgebrochen = FFtp.Abgebrochen();
    return Freigeben(d, namen, marke) ? (abgebrochen ? 100 : 51) : 47;
  }

  // Read back until two reads agree: only then the reservation counts.
  TFtpInfo vorher;
  bool stabil = false;
  // The first read only sets vorher, so at least two reads are needed; example: reads A, B, B
  // become stable at the third. After 20 reads without agreement the reservation is released.
  for (int versuch = 0; versuch < 20 && !stabil; ++versuch) {
    Pause(PruefpauseMs);
    if (!LeseServerInfo(d, namen, jetzt)) return Freigeben(d, namen, marke) ? 51 : 47;
    stabil = versuch > 0 && jetzt.ResMarke == vorher.ResMarke && jetzt.ResZeit == vorher.ResZeit &&
             jetzt.DateiVers == vorher.DateiVers;
    vorher = jetzt;
  }
  FInfo = jetzt;
  // A stable info with another token means another copy replaced the file last: 48 with its info.
  if (jetzt.ResMarke != marke) return 48;
  if (!stabil) return Freigeben(d, namen, marke) ? 51 : 47;
  return 0;
}

// Takes this copy's reservation back off the server (after a failure that
// followed the reservation); false when it may still be there.
bool TFtpAbgleich::Freigeben(TOLA& d, const TFtpNamen& namen, const QString& marke) {
  // Reconnects when needed, since the failure may have dropped the connection.
  if (!FFtp.Verbunden() && Verbinde(d) != fvOK) return false;
  TFtpInfo jetzt;
  if (!LeseServerInfo(d, namen, jetzt)) return false;
  // When the server's token is not this copy's there is nothing to release, which counts as
  // success.
  if (jetzt.ResMarke != marke) return true;
  jetzt.ResZeit = 0;
  jetzt.ResName.clear();
  jetzt.ResMarke.clear();
  const QString status_ = StatusDatei(d);
  if (!SchreibeFtpInfo(status_, namen.Ola, jetzt)) return false;
  const QString staging = kTemp + namen.Oli + QLatin1Char('.') + Zufallsmarke(4);
  // The cleared info goes up under a new staging name and replaces the info file only when its
  // size matches.
  if (FFtp.LegeDatei(status_, staging) != QFileInfo(status_).size()) {
    FFtp.Loesche(staging);
    return false;
  }
  return Ersetze(staging, namen.Oli);
}

// Staging files of uploads that broke off (and that no repair marker
// names) go once they are an hour old; younger ones may belong to an upload
// that is running right now.
void TFtpAbgleich::RaeumeAuf(const TFtpNamen& namen) {
  // A failed listing skips the cleanup.
  std::vector<TFtpEintrag> eintraege;
  if (!FFtp.Liste(eintraege)) return;
  const QDateTime jetzt = QDateTime::currentDateTimeUtc();
  for (const TFtpEintrag& e : eintraege) {
    // Example: '~TEMP~v.ola.1A2B3C4D' listed 90 minutes ago goes; one 20 minutes old or without a
    // time stays, and folders or other names never go.
    if (e.Verzeichnis || !e.Zeit.isValid() || e.Zeit.secsTo(jetzt) < 3600) continue;
    if (!e.Name.startsWith(kTemp + namen.Ola + QLatin1Char('.')) && !e.Name.startsWith(kTemp + namen.Oli + QLatin1Char('.')))
      continue;
    FFtp.Loesche(e.Name);
  }
}

// ---- upload -----------------------------------------------------------------------

int TFtpAbgleich::LadeAufServer(TOLA& db, bool trennen) {
  // The upload file is removed and the message shown whatever the result.
  const int code = LadeAufServerIntern(db);
  QFile::remove(UploadDatei(db));
  if (trennen) Trenne();
  Fehler(AufServerText(code));
  return code;
}

int TFtpAbgleich::NeuGenerieren(TOLA& db, bool trennen, TUeberschreiben ueberschreiben) {
  // The first-upload mode and the overwrite choice hold only for this one call and are reset
  // afterwards.
  FErsteFassung = true;
  FUeberschreiben = ueberschreiben;
  const int code = LadeAufServer(db, trennen);
  FErsteFassung = false;
  FUeberschreiben = TUeberschreiben::Fragen;
  return code;
}

// Returns 0 on success, 1 to 4 or 100 before anything moves, 6 to 13 and 15 when building or
// transferring fails, 14 when overwriting is declined, 16 when the reservation is gone and 17 when
// the server changed since the check-out.
int TFtpAbgleich::LadeAufServerIntern(TOLA& db) {
  TFtpDaten& ftp = db.FtpDaten;
  if (ftp.Schluessel.isEmpty()) return 1;
  if (ftp.Datei.trimmed().isEmpty()) return 2;
  switch (Verbinde(db)) {
    case fvKeinZugang: return 3;
    case fvKeineVerbindung: return 4;
    case fvAbgebrochen: return 100;
    default: break;
  }
  const TFtpNamen namen(ftp);
  const QString upload = UploadDatei(db);

  TOLAStream bild;
  // The image is built before the server is read, so a failed build (6) leaves the server
  // untouched.
  if (!db.SchreibeStream(bild, Verschluesseln | ArchivFiltern)) return WartenAbgebrochen() ? 100 : 6;

  // The flow's wait window: the caller closes it.
  TWartefenster anzeige(TWartefenster::OffenLassen, QStringLiteral("Lade Infodatei runter"));
  QFile::remove(upload);
  // A missing info file ends the upload except on a first upload, which starts from an empty one.
  if (!FFtp.HoleDatei(namen.Oli, upload)) {
    if (FFtp.Abgebrochen()) return 100;
    if (FFtp.ZuGross()) return 15;
    // The first upload starts a new info file.
    if (!FErsteFassung) return 7;
  }
  if (WartenAbgebrochen()) return 100;

  TFtpInfo info;
  // On a first upload without a downloaded info file nothing is read and info stays empty.
  const bool gelesen = (!FErsteFassung || QFile::exists(upload)) && LeseFtpInfo(upload, namen.Ola, info);
  if (!FErsteFassung) {
    // The check-in: still this copy's reservation, and still the server copy
    // the check-out took (else the upload would wipe out somebody's work).
    if (!gelesen || !VonDieserKopie(info, ftp)) return 16;
    // An empty stored state, with no record of the check-out's server copy, skips this check.
    if (!ftp.AusgespeichertStand.isEmpty() && ftp.AusgespeichertStand != FtpStand(info)) {
      FInfo = info;
      return 17;
    }
  } else if (gelesen && info.Schluessel != 0 && FUeberschreiben != TUeberschreiben::Immer) {
    // A new upload does not silently replace newer work or somebody's check-out.
    const bool fremd = info.ResZeit != 0 && !VonDieserKopie(info, ftp);
    const bool neuer = info.DateiVers > ZeitZuZahl(db.Aenderungszeit);
    if (fremd || neuer) {
      FInfo = info;
      if (FUeberschreiben == TUeberschreiben::Nie) return 14;
      QString frage = neuer ? QStringLiteral("Die Mitgliederliste auf dem Server (Stand ") +
                                  ZeitText(ZahlZuZeit(info.DateiVers)) +
                                  QStringLiteral(") ist neuer als die lokale Datei (Stand ") +
                                  ZeitText(db.Aenderungszeit) + QStringLiteral(").")
                            : QString();
      if (fremd) {
        if (!frage.isEmpty()) frage += kCRLF;
        frage += QStringLiteral("Die Mitgliederliste auf dem Server ist im Moment von ") + info.ResName +
                 QStringLiteral(" ausgespeichert und reserviert.");
      }
      frage += kCRLF + kCRLF +
               QStringLiteral("Soll sie trotzdem durch die lokale Datei ersetzt werden? Änderungen, die nur auf dem "
                              "Server stehen, gehen dann verloren.");
      if (WartenMeldung(frage, mtWarnung, kJa | kNein, 2) != erJa) return 14;
    }
  }
  // The info file is rebuilt from the local database: its change time becomes the version, the key
  // time is recorded, the reservation is cleared and the logged-in user becomes the uploader.
  const double jetzt = OhneMillisekunden(Jetzt());
  info.DateiVers = ZeitZuZahl(db.Aenderungszeit);
  info.Schluessel = ZeitZuZahl(ftp.SchluesselZeit);
  info.ResZeit = 0;
  info.ResName.clear();
  info.ResMarke.clear();
  info.UploadZeit = ZeitZuZahl(jetzt);
  info.UploadName = AngemeldeterName(db);
  info.UploadOLA = VersionsText();
  if (!SchreibeFtpInfo(upload, namen.Ola, info)) return 8;
  ftp.UploadZeit = jetzt;
  ftp.UploadName = info.UploadName;
  ftp.UploadVersion = info.UploadOLA;

  anzeige.Zeige(QStringLiteral("Lade Daten hoch"));
  // Both staging files share one random suffix; the image goes first in stream mode, the info file
  // only after the image's size matched.
  const QString marke = Zufallsmarke(4);
  const QString stagingOla = kTemp + namen.Ola + QLatin1Char('.') + marke;
  const QString stagingOli = kTemp + namen.Oli + QLatin1Char('.') + marke;
  int code = 0;
  Pause(100);
  const qint64 olaGroesse = FFtp.Lege(bild.Daten(), stagingOla, true);
  if (olaGroesse < 0) {
    code = 9;
  } else if (olaGroesse != bild.Groesse()) {
    code = 10;
  } else {
    Pause(100);
    const qint64 oliGroesse = FFtp.LegeDatei(upload, stagingOli);
    if (oliGroesse < 0) code = 9;
    else if (oliGroesse != QFileInfo(upload).size()) code = 11;
  }
  // A cancel at any point of the transfers also leads to removing the staging files.
  const bool abgebrochen = FFtp.Abgebrochen() || WartenAbgebrochen();
  if (code != 0 || abgebrochen) {
    // Whatever went up goes again (a cancelled connection comes back for this).
    bool entfernt = true;
    for (const QString& name : {stagingOla, stagingOli})
      if (FFtp.Groesse(name) >= 0 && !FFtp.Loesche(name)) entfernt = false;
    if (abgebrochen) return 100;
    // 12 tells that a faulty staging file may remain on the server.
    return entfernt ? code : 12;
  }

  anzeige.Zeige(QStringLiteral("Ersetzen..."));
  // The marker goes up first: when the connection breaks between the renames, the next status
  // check finds it and Repariere finishes the job.
  const QByteArray marker = (kReparatur + kCRLF + stagingOli + kCRLF + stagingOla + kCRLF).toLatin1();
  if (FFtp.Lege(marker, namen.Rep) != marker.size()) return 13;
  if (!Ersetze(stagingOla, namen.Ola) || !Ersetze(stagingOli, namen.Oli)) return 13;
  // Success clears the local reservation and makes now the last comparison time, so
  // NichtHochgeladen sees no pending changes.
  if (!FFtp.Loesche(namen.Rep)) return 13;
  ftp.Reservierung.clear();
  ftp.ReservierungsMarke.clear();
  ftp.AusgespeichertStand.clear();
  ftp.LetzterAbgleich = jetzt;
  db.Modifiziert = true;
  return 0;
}

// ---- download ----------------------------------------------------------------------

int TFtpAbgleich::LadeVonServer(TOLA*& db, bool trennen, bool nurWennNoetig) {
  // Keeping local changes is no failure for a plain download and is reported like nothing to do.
  int code = LadeVonServerIntern(db, nurWennNoetig, false);
  if (code == kLokalBehalten) code = kNichtsZuTun;
  QFile::remove(StatusDatei(*db));
  QFile::remove(AuswahlDatei(*db));
  if (trennen) Trenne();
  Fehler(VonServerText(code));
  return code;
}

bool TFtpAbgleich::ErsetzenErlaubt(TOLA& db, bool einverstanden) {
  // Asks only when the user has not yet agreed and the local copy has changes the server lacks; No
  // keeps the local copy.
  if (!einverstanden && NichtHochgeladen(db, FInfo)) {
    const QString frage =
        QStringLiteral("Die lokale Mitgliederliste enthält Änderungen, die noch nicht auf den Server hochgeladen wurden.") +
        kCRLF + kCRLF + QStringLiteral("Stand der Server-Datei: ") + ZeitText(ZahlZuZeit(FInfo.DateiVers)) + kCRLF +
        QStringLiteral("Stand der lokalen Datei: ") + ZeitText(db.Aenderungszeit) + kCRLF + kCRLF +
        QStringLiteral("Soll die lokale Datei trotzdem durch die Version vom Server ersetzt werden? Vorher wird eine "
                       "Sicherungskopie der lokalen Datei angelegt.");
    if (WartenMeldung(frage, mtWarnung, kJa | kNein, 2) != erJa) return false;
  }
  return true;
}

// The local copy as it was, next to the database file, before it is replaced.
static bool SichereLokal(TOLA& db) {
  // A database without file name has nothing to back up. Example: C:/Daten/v.ola gets
  // C:/Daten/~v_vor_FTP.~la, written with the key.
  if (db.Dateiname.isEmpty()) return true;
  const QFileInfo info(db.Dateiname);
  const QString name = info.absolutePath() + QStringLiteral("/~") + info.completeBaseName() + QStringLiteral("_vor_FTP.~la");
  return db.SchreibeDatei(name, QStringLiteral("Speichere Sicherungskopie"), MitSchluessel);
}

int TFtpAbgleich::LadeVonServerIntern(TOLA*& db, bool nurWennNoetig, bool einverstanden) {
  const int code = StatusOhneTrennen(*db);
  if (code > 10) return code;
  // When only needed, codes 1, 4 and 6 or above load; otherwise everything but 0 and 3 (same
  // version) loads. Example: local newer (2) is skipped when only needed and replaced after asking
  // otherwise.
  const bool laden = nurWennNoetig ? (code == 1 || code == 4 || code >= 6) : (code != 0 && code != 3);
  if (!laden) {
    (*db).FtpDaten.LetzterAbgleich = Jetzt();
    return kNichtsZuTun;
  }
  // Kept local changes stay "not uploaded": the comparison time does not move.
  if (!ErsetzenErlaubt(*db, einverstanden)) return kLokalBehalten;
  if (!SichereLokal(*db)) return 33;

  const TFtpNamen namen((*db).FtpDaten);
  QByteArray bild;
  // The image is capped by kFtpDatenbankGrenze; a cancel gives 100, an oversized image 35, any
  // other failure 30.
  if (!FFtp.Hole(namen.Ola, bild, kFtpDatenbankGrenze)) return FFtp.Abgebrochen() ? 100 : (FFtp.ZuGross() ? 35 : 30);
  if (WartenAbgebrochen()) return 100;

  TOLAStream stream(bild);
  bool ok = false;
  bool beschaedigt = false;
  std::unique_ptr<TOLA> neu = ErzeugeAusStream(stream, *db, ok, &beschaedigt);
  // A damaged copy is never taken over, whatever the user answers elsewhere.
  if (beschaedigt) return 34;
  if (!neu || !ok) return 31;

  const QString auswahl = AuswahlDatei(*db);
  // The old selection passes through a temporary file into the new database; the file is removed
  // in every case.
  if ((*db).AnzahlSelektiert() > 0 && (*db).SpeichereSelektion(auswahl)) neu->LadeSelektion(auswahl, false);
  QFile::remove(auswahl);

  // The new database is marked modified, so its new comparison time gets saved.
  neu->FtpDaten.LetzterAbgleich = Jetzt();
  neu->Modifiziert = true;
  // The owner of the database replaces it; its windows move to the new one.
  return ErsetzeDatenbank(db, std::move(neu)) ? 0 : 32;
}

// ---- texts ---------------------------------------------------------------------------

QString SetStatusText(int code, const TFtpInfo& info) {
  // Message for a status, check-out or check-in code; success and codes already reported elsewhere
  // give empty text.
  switch (code) {
    case 0: case 33: case 43: case kNichtsZuTun: return QString();
    case 11: return QStringLiteral("Kein FTP-Schlüssel vorhanden.");
    case 12: return QStringLiteral("Keine FTP-Datei in den Stammdaten eingetragen.");
    case 13: return KeineFtpZugangsdatenText();
    case 14: return QStringLiteral("Konnte keine Verbindung zum FTP-Server herstellen.");
    case 15:
      return QStringLiteral("Fehler beim Versuch, die Online-Datenbank zu reparieren. Evtl. ist ein neues Hochladen "
                            "(Kopie erstellen) erforderlich.");
    case 16: return QStringLiteral("Kann Infodatei nicht auf dem Server finden.");
    case 17: return QStringLiteral("Fehler beim Herunterladen der Infodatei.");
    case 18: return QStringLiteral("Fehler beim Lesen der Infodatei.");
    case 19: return QStringLiteral("Auf dem Server befindet sich keine Datenbank zur Reservierung.");
    case 20:
      return QStringLiteral("Mit dem Schlüssel der geöffneten lokalen Datei kann die Datei vom Server nicht reserviert "
                            "werden.");
    case 21:
      return QStringLiteral("Der FTP-Server hat nicht rechtzeitig geantwortet. Bitte versuchen Sie es später noch "
                            "einmal.");
    case 22:
      return QStringLiteral("Die Infodatei auf dem Server ist größer als erlaubt und wird nicht geladen. Evtl. ist ein "
                            "neues Hochladen erforderlich.");
    case 31:
      return QStringLiteral("Die Mitgliederliste kann nicht eingespeichert werden, da sie vorher nicht ausgespeichert "
                            "wurde.");
    case 32:
      return ReserviertText(info, QStringLiteral("Sie können die Datei nicht einspeichern, weil Sie sie auch nicht "
                                                 "ausgespeichert haben."));
    case 41:
      return QStringLiteral("Die Mitgliederliste auf dem Server ist bereits von Ihnen ausgespeichert und reserviert.\r\n"
                            "Die Reservierung erfolgte am ") +
             ZeitText(ZahlZuZeit(info.ResZeit)) + QStringLiteral(".");
    case 42:
      return ReserviertText(info, QStringLiteral("Solange die Datei nicht freigegeben wird, kann Sie nicht von Ihnen "
                                                 "belegt werden."));
    case 44: return QStringLiteral("Fehler beim Vorbereiten der Übersichtsdatei. Reservierung erfolgte nicht.");
    case 45: return QStringLiteral("Fehler beim Hochladen der Übersichtsdatei. Reservierung erfolgte nicht.");
    case 46:
      return QStringLiteral("Hochgelandene Übersichtsdatei weist falsche Größe auf. Reservierung erfolgte nicht.");
    case 47: return QStringLiteral("Fehler beim Reservieren der Datenbank. Evtl. ist ein neues Hochladen erforderlich.");
    // Names who reserved when the server shows a reservation, else who uploaded; without a name a
    // general text.
    case 48: {
      const QString wer = info.ResZeit != 0 ? info.ResName : info.UploadName;
      if (wer.trimmed().isEmpty())
        return QStringLiteral("Die Mitgliederliste auf dem Server wurde gleichzeitig von jemand anderem ausgespeichert "
                              "oder geändert. Die Datei ist nicht reserviert.");
      return QStringLiteral("Die Mitgliederliste auf dem Server wurde gleichzeitig von ") + wer +
             QStringLiteral(" ausgespeichert oder geändert. Die Datei ist nicht reserviert.");
    }
    case 49:
      return QStringLiteral("Die Mitgliederliste wurde nicht ausgespeichert: Ausspeichern übernimmt immer die neueste "
                            "Version vom Server, und die lokalen Änderungen sollten erhalten bleiben. Die Datei ist nicht "
                            "reserviert.");
    case 50:
      return QStringLiteral("Die lokale Datei konnte nicht gespeichert werden. Die Datei ist nicht reserviert.");
    case 51:
      return QStringLiteral("Fehler beim Reservieren der Datenbank. Die Reservierung wurde wieder aufgehoben; die Datei "
                            "ist nicht reserviert.");
    case 100: return QStringLiteral("Reservierung wurde vom Benutzer abgebrochen.");
    default: return QStringLiteral("Unbekannter Fehler in Modul U_FTP.FTP_SetStatus");
  }
}

// Message for an upload result code; success gives empty text.
QString AufServerText(int code) {
  switch (code) {
    case 0: return QString();
    case 1: return QStringLiteral("Kein FTP-Schlüssel vorhanden. Bitte erstellen Sie in den Stammdaten einen Schlüssel!");
    case 2: return QStringLiteral("Keine FTP-Datei in den Stammdaten eingetragen.");
    case 3: return KeineFtpZugangsdatenText();
    case 4: return QStringLiteral("Konnte keine Verbindung zum FTP-Server herstellen.");
    case 6: return QStringLiteral("Fehler beim Erzeugen des Upload-Streams.");
    case 7: return QStringLiteral("Fehler beim Herunterladen der Infodatei.");
    case 8: return QStringLiteral("Fehler beim lokalen Schreiben der Infodatei.");
    case 9: return QStringLiteral("Fehler beim Hochladen der Dateien auf den FTP-Server.");
    case 10:
      return QStringLiteral("Größe der hochgeladenen OLA-Daten stimmt nicht mit der berechneten Größe überein. Hochladen "
                            "wird abgebrochen.");
    case 11:
      return QStringLiteral("Größe der hochgeladenen OLI-Daten stimmt nicht mit der berechneten Größe überein. Hochladen "
                            "wird abgebrochen.");
    case 12:
      return QStringLiteral("Größe der hochgeladenen Daten stimmte nicht mit den Erwartungen überein. Fehlerhafte Dateien "
                            "konnten auf dem Server nicht gelöscht werden. Laden Sie eine neue Kopie auf den FTP-Server "
                            "hoch!");
    case 13:
      return QStringLiteral("Fehler beim Umbenennen der temporären Dateien auf dem FTP-Server. Reperaturmechanismus wird "
                            "bei nächster FTP-Verbindung gestartet.");
    case 14:
      return QStringLiteral("Die Mitgliederliste auf dem Server ist neuer als die lokale Datei oder von jemand anderem "
                            "reserviert. Sie wurde nicht überschrieben. Laden Sie zuerst die Version vom Server herunter "
                            "oder bestätigen Sie das Überschreiben ausdrücklich.");
    case 15: return QStringLiteral("Die Infodatei auf dem Server ist größer als erlaubt. Hochladen wird abgebrochen.");
    case 16:
      return QStringLiteral("Die Reservierung dieser Datei besteht auf dem Server nicht mehr. Ihre Änderungen wurden "
                            "nicht hochgeladen.");
    case 17:
      return QStringLiteral("Die Mitgliederliste auf dem Server wurde seit Ihrem Ausspeichern geändert. Ihre Änderungen "
                            "wurden nicht hochgeladen, damit die Änderungen auf dem Server nicht verloren gehen. Sichern "
                            "Sie Ihre lokale Datei (Speichern unter), speichern Sie die Liste neu aus und tragen Sie Ihre "
                            "Änderungen dort erneut ein.");
    case 100: return QStringLiteral("Hochladen wurde vom Benutzer abgebrochen.");
    default: return QStringLiteral("Unbekannter Fehler in function TOLA.LadeAufServer");
  }
}

// Status failures share the check-out texts; those cases use no info, so an empty one is passed.
QString VonServerText(int code) {
  switch (code) {
    case 0: case kNichtsZuTun: return QString();
    case 11: case 12: case 13: case 14: case 16: case 17: case 18: case 21: case 22:
      return SetStatusText(code, TFtpInfo());
    case 15:
      return QStringLiteral("Fehler beim Versuch, die Online-Datenbank zu reparieren. Evtl. ist ein neues Hochladen "
                            "erforderlich.");
    case 19: return QStringLiteral("Auf dem Server befindet sich keine Datenbank zur Aktualisierung dieser Datei.");
    case 20:
      return QStringLiteral("Mit dem Schlüssel der geöffneten lokalen Datei kann die Datei vom Server nicht dekodiert "
                            "werden.");
    case 30:
      return QStringLiteral("Fehler beim Herunterladen der Datenbank. Die Liste konnte nicht über FTP aktualisiert "
                            "werden.");
    case 31:
      return QStringLiteral("Fehler beim Einlesen der heruntergeladenen OLA-Daten. Die Liste konnte nicht über FTP "
                            "aktualisiert werden.");
    case 32: return QStringLiteral("Kann bereits offene OLA-Dateien nicht schließen.");
    case 33:
      return QStringLiteral("Die Sicherungskopie der lokalen Datei konnte nicht angelegt werden. Die Liste wurde nicht "
                            "über FTP aktualisiert.");
    case 34:
      return QStringLiteral("Die Datei auf dem Server ist beschädigt (die Prüfsumme stimmt nicht). Sie wird nicht "
                            "übernommen; die lokale Datei bleibt unverändert. Bitte laden Sie eine intakte Kopie als neue "
                            "Online-Datenbank hoch.");
    case 35:
      return QStringLiteral("Die Datei auf dem Server ist größer als erlaubt und wird nicht übernommen. Die Liste wurde "
                            "nicht über FTP aktualisiert.");
    case 100: return QStringLiteral("Aktualisierung wurde vom Benutzer abgebrochen.");
    default: return QStringLiteral("Unbekannter Fehler in function TOLA.LadeVonServer");
  }
}

// Describes statuses 0 to 6 for display; other codes give their failure text.
QString StatusBeschreibung(int code, const TFtpInfo& info) {
  switch (code) {
    case 0: return QStringLiteral("Die lokale Datei entspricht der Datei auf dem Server.");
    case 1: return QStringLiteral("Die Datei auf dem Server ist neuer als die lokale Datei.");
    case 2: return QStringLiteral("Die lokale Datei ist neuer als die Datei auf dem Server.");
    case 3: case 4: case 5: {
      const QString stand = code == 3 ? QStringLiteral("entspricht der Datei auf dem Server")
                                      : (code == 4 ? QStringLiteral("ist älter als die Datei auf dem Server")
                                                   : QStringLiteral("ist neuer als die Datei auf dem Server"));
      return QStringLiteral("Die Datei ist von ") + info.ResName + QStringLiteral(" ausgespeichert (seit ") +
             ZeitText(ZahlZuZeit(info.ResZeit)) + QStringLiteral("); die lokale Datei ") + stand + QStringLiteral(".");
    }
    case 6: return QStringLiteral("Die Datei ist von Ihnen ausgespeichert und reserviert.");
    default: return SetStatusText(code, info);
  }
}

// ---- main window hooks --------------------------------------------------------------

bool FtpReservieren(TOLA& db) {
  // Each hook runs on its own session and connection and disconnects at the end; here a check-out,
  // with success meaning code 0.
  TOLA* zeiger = &db;
  TFtpAbgleich abgleich;
  return abgleich.FTP_SetStatus(zeiger, true, false) == 0;
}

bool FtpHochladenUndFreigeben(TOLA& db) {
  TOLA* zeiger = &db;
  TFtpAbgleich abgleich;
  return abgleich.FTP_SetStatus(zeiger, true, true) == 0;
}

// Checks only the local data, without contacting the server.
bool FtpVonMirReserviert(const TOLA& db) { return db.FtpDaten.IstReserviert(); }

void FtpReservierteKopiePruefen(TOLA& db) {
  TFtpAbgleich abgleich;
  const int code = abgleich.FTP_Status(db, true);
  // 6 means the reservation still holds; a cancel says nothing.
  if (code == 6 || code == 100) return;
  // A readable status other than 6 means the server no longer holds this copy's reservation.
  if (code <= 10)
    WartenMeldung(QStringLiteral("Die Reservierung dieser Datei besteht auf dem Server nicht mehr. Die Datei ist nicht "
                                 "mehr ausgespeichert."),
                  mtWarnung, kOK);
  else
    Fehler(SetStatusText(code, abgleich.Info()));
}

void FtpVomServerAktualisieren(TOLA& db) {
  TOLA* zeiger = &db;
  TFtpAbgleich abgleich;
  // Loads only when needed; LadeVonServer shows any failure itself.
  abgleich.LadeVonServer(zeiger, true, true);
}

void FtpVonServerLaden(TOLA& db) {
  TOLA* zeiger = &db;
  TFtpAbgleich abgleich;
  // Loads unless the versions match, after asking about local changes not yet uploaded.
  abgleich.LadeVonServer(zeiger, true, false);
}

bool FtpNeuGenerieren(TOLA& db) {
  // Uploads the local copy as a new server copy with the default overwrite choice; success means
  // code 0.
  TFtpAbgleich abgleich;
  return abgleich.NeuGenerieren(db, true) == 0;
}
