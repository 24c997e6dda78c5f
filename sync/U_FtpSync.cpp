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
#include <QSaveFile>
#include <QThread>

#include <cctype>

namespace {

const QString kCRLF = QStringLiteral("\r\n");
const QString kTemp = QStringLiteral("~TEMP~");
const QString kReparatur = QStringLiteral("Reparaturanforderung");

// Values of the info file are read as at most 127 characters.
QString Wert(const QString& abschnitt, const char* schluessel, const QString& datei) {
  return IniLesen(abschnitt, QString::fromUtf8(schluessel), QString(), datei).left(127);
}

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

QString ZahlText(qint64 zahl) { return zahl == 0 ? QString() : QString::number(zahl); }

QString Zufallsmarke(int bytes) {
  QByteArray roh(bytes, Qt::Uninitialized);
  for (char& b : roh) b = static_cast<char>(QRandomGenerator::system()->bounded(256));
  return QString::fromLatin1(roh.toHex()).toUpper();
}

void Pause(int ms) {
  if (ms > 0) QThread::msleep(static_cast<unsigned long>(ms));
}

QString Verzeichnis(const TOLA& db) {
  if (db.Dateiname.isEmpty()) return QDir::tempPath();
  return QFileInfo(db.Dateiname).absolutePath();
}
QString StatusDatei(const TOLA& db) { return Verzeichnis(db) + QStringLiteral("/~FTP.oli"); }
QString UploadDatei(const TOLA& db) { return Verzeichnis(db) + QStringLiteral("/~FTP_UPLOAD.oli"); }
QString PruefDatei(const TOLA& db) { return Verzeichnis(db) + QStringLiteral("/~FTP_PRUEF.oli"); }
QString AuswahlDatei(const TOLA& db) { return Verzeichnis(db) + QStringLiteral("/~FTP_DOWNLOAD.ols"); }

QString AngemeldeterName(const TOLA& db) {
  const TBenutzer* benutzer = db.AktBenutzer();
  return benutzer ? benutzer->Name.trimmed() : QString();
}

bool GleicherName(const QString& a, const QString& b) {
  return !a.trimmed().isEmpty() && Cp1252::Gross(a.trimmed()) == Cp1252::Gross(b.trimmed());
}

// The copy holds the server's reservation: same login name and same token.
bool VonDieserKopie(const TFtpInfo& info, const TFtpDaten& ftp) {
  return GleicherName(info.ResName, ftp.Reservierung) && !info.ResMarke.isEmpty() &&
         info.ResMarke == ftp.ReservierungsMarke;
}

// Changes made since the last comparison with the server that the server
// does not have.
bool NichtHochgeladen(const TOLA& db, const TFtpInfo& info) {
  const qint64 lokal = ZeitZuZahl(db.Aenderungszeit);
  if (lokal > info.DateiVers) return true;
  return lokal != info.DateiVers && db.FtpDaten.LetzterAbgleich > 0 &&
         db.Aenderungszeit > OhneMillisekunden(db.FtpDaten.LetzterAbgleich);
}

QString ReserviertText(const TFtpInfo& info, const QString& schluss) {
  return QStringLiteral("Die Mitgliederliste auf dem Server ist im Moment von ") + info.ResName +
         QStringLiteral(" ausgespeichert und reserviert.") + kCRLF + QStringLiteral("Die Reservierung erfolgte am ") +
         ZeitText(ZahlZuZeit(info.ResZeit)) + QStringLiteral(".") + kCRLF + kCRLF + schluss;
}

void Fehler(const QString& text) {
  if (!text.isEmpty()) WartenMeldung(text, mtFehler, kOK);
}


}  // namespace

// ---- info file -------------------------------------------------------------------

QString NameAlsHex(const QString& name) { return QString::fromLatin1(Cp1252::Kodiere(name).toHex()).toUpper(); }

bool NameAusHex(const QString& hex, QString& name) {
  const QString t = hex.trimmed();
  if (t.size() % 2 != 0) return false;
  for (const QChar c : t)
    if (!isxdigit(c.toLatin1()) || c.unicode() > 127) return false;
  name = Cp1252::Dekodiere(QByteArray::fromHex(t.toLatin1()));
  return true;
}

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

TFtpNamen::TFtpNamen(const TFtpDaten& ftp) {
  const QString basis = QFileInfo(QString(ftp.Datei.trimmed()).replace(QLatin1Char('\\'), QLatin1Char('/'))).completeBaseName();
  Ola = basis + QStringLiteral(".ola");
  Oli = basis + QStringLiteral(".oli");
  Rep = kTemp + basis + QStringLiteral(".rep");
}

// ---- merge -------------------------------------------------------------------------

std::unique_ptr<TOLA> ErzeugeAusStream(TOLAStream& stream, TOLA& lokal, bool& ok) {
  ok = false;
  auto neu = std::make_unique<TOLA>();
  neu->Erzeuge(false, false);
  neu->FtpDaten.Schluessel = lokal.FtpDaten.Schluessel;
  neu->FtpDaten.SchluesselZeit = lokal.FtpDaten.SchluesselZeit;
  try {
    ok = neu->LeseStream(stream);
  } catch (const EStreamLesefehler&) {
    ok = false;
  }
  if (!ok) return nullptr;
  // What the upload does not carry stays local.
  neu->FtpDaten.Schluessel = lokal.FtpDaten.Schluessel;
  neu->FtpDaten.SchluesselZeit = lokal.FtpDaten.SchluesselZeit;
  const TFtpDaten& alt = lokal.FtpDaten;
  TFtpDaten& ftp = neu->FtpDaten;
  if (ftp.Kennwort.isEmpty() || GleicherName(ftp.Benutzername, alt.Benutzername)) ftp.Kennwort = alt.Kennwort;
  ftp.Reservierung = alt.Reservierung;
  ftp.ReservierungsMarke = alt.ReservierungsMarke;
  ftp.UploadZeit = alt.UploadZeit;
  ftp.UploadName = alt.UploadName;
  ftp.UploadVersion = alt.UploadVersion;
  ftp.LetzterAbgleich = alt.LetzterAbgleich;

  const TBenutzer* angemeldet = lokal.AktBenutzer();
  TBenutzer* gefunden = angemeldet ? neu->BenutzerNach(angemeldet->Name, 0) : nullptr;
  if (gefunden) neu->SetzeAktBenutzer(gefunden);

  // Users outside the online procedure keep their local password and picture.
  for (int i = 0; i < neu->Benutzer.Anzahl(); ++i) {
    TBenutzer& b = neu->Benutzer[i];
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
  auto gleich = [](const TMitglied& a, const TMitglied& b) {
    return a.Mitgliedsnummer == b.Mitgliedsnummer && a.Geburtsdatum == b.Geburtsdatum &&
           a.Eintrittsdatum == b.Eintrittsdatum;
  };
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
  std::erase_if(n->Archiv, [n](const std::unique_ptr<TMitglied>& m) { return m->Selektiert && !n->ZuSynchronisieren(*m); });
  neu->ZaehleNeu();
  neu->Aenderungszeit = aenderung;

  if (!gefunden && !neu->BenutzerAnmelden(false)) {
    ok = false;
    return nullptr;
  }
  neu->Dateiname = lokal.Dateiname;
  return neu;
}

// ---- the session -------------------------------------------------------------------

TFtpAbgleich::TFtpAbgleich(TFtpOptionen optionen) : FFtp(std::move(optionen)) {}

void TFtpAbgleich::Trenne() { FFtp.Trenne(); }

int TFtpAbgleich::Verbinde(TOLA& db) {
  if (FFtp.Verbunden()) return fvOK;
  TFtpZugang zugang;
  zugang.Server = db.FtpDaten.Server;
  zugang.Benutzer = db.FtpDaten.Benutzername;
  if (!db.FtpDaten.Server.trimmed().isEmpty() && !db.FtpDaten.Benutzername.trimmed().isEmpty())
    zugang.Kennwort = FtpKennwort(db.FtpDaten);
  return FFtp.Verbinde(zugang);
}

// Puts the staging file in place of the target: a rename over it where the
// server allows that (no moment without the target), else delete and rename.
// A lost connection ends it: the repair marker finishes the job later.
bool TFtpAbgleich::Ersetze(const QString& staging, const QString& ziel) {
  if (FFtp.Umbenenne(staging, ziel)) return true;
  if (!FFtp.Abgelehnt()) return false;
  if (FFtp.Groesse(ziel) > 0 && !FFtp.Loesche(ziel)) return false;
  return FFtp.Umbenenne(staging, ziel);
}

bool TFtpAbgleich::Repariere(const TFtpNamen& namen) {
  WartenZeigen(QStringLiteral("Repariere FTP-Datenbank"));
  // The marker names the staging files of the interrupted upload; a marker
  // without names means the fixed staging names.
  QByteArray inhalt;
  if (!FFtp.Hole(namen.Rep, inhalt)) return false;
  const QStringList zeilen = QString::fromLatin1(inhalt).split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);
  for (const QString& name : {namen.Oli, namen.Ola}) {
    QString staging = kTemp + name;
    for (const QString& z : zeilen)
      if (z.trimmed().startsWith(kTemp + name + QLatin1Char('.')) && !z.contains(QLatin1Char('/'))) staging = z.trimmed();
    if (FFtp.Groesse(staging) > 0 && !Ersetze(staging, name)) return false;
  }
  return FFtp.Loesche(namen.Rep);
}

int TFtpAbgleich::StatusOhneTrennen(TOLA& db) {
  QFile::remove(StatusDatei(db));
  FInfo = TFtpInfo();
  TFtpDaten& ftp = db.FtpDaten;
  if (ftp.Schluessel.isEmpty()) return 11;
  if (ftp.Datei.trimmed().isEmpty()) return 12;
  switch (Verbinde(db)) {
    case fvKeinZugang: return 13;
    case fvKeineVerbindung: return 14;
    case fvAbgebrochen: return 100;
    default: break;
  }
  const TFtpNamen namen(ftp);
  auto abbruch = [this](int code) { return FFtp.Abgebrochen() ? 100 : code; };
  if (FFtp.Groesse(namen.Rep) > 0 && !Repariere(namen)) return abbruch(15);
  if (FFtp.Groesse(namen.Oli) <= 0) return abbruch(16);
  if (!FFtp.HoleDatei(namen.Oli, StatusDatei(db))) return abbruch(17);
  if (!LeseFtpInfo(StatusDatei(db), namen.Ola, FInfo)) return 18;
  if (FInfo.Schluessel == 0) return 19;
  if (FInfo.Schluessel != ZeitZuZahl(ftp.SchluesselZeit)) return 20;

  const qint64 lokal = ZeitZuZahl(db.Aenderungszeit);
  const int vergleich = lokal == FInfo.DateiVers ? 0 : (lokal > FInfo.DateiVers ? 2 : 1);
  int code = vergleich;
  if (FInfo.ResZeit != 0) code = VonDieserKopie(FInfo, ftp) ? 6 : (vergleich == 0 ? 3 : (vergleich == 2 ? 5 : 4));
  if (code != 6 && (!ftp.Reservierung.isEmpty() || !ftp.ReservierungsMarke.isEmpty())) {
    ftp.Reservierung.clear();
    ftp.ReservierungsMarke.clear();
    db.Modifiziert = true;
  }
  ftp.UploadZeit = ZahlZuZeit(FInfo.UploadZeit);
  ftp.UploadName = FInfo.UploadName;
  ftp.UploadVersion = FInfo.UploadOLA;
  return code;
}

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
  int code = StatusOhneTrennen(*db);
  if (code <= 10) {
    if (einspeichern) {
      if (code <= 2) {
        code = 31;
      } else if (code <= 5) {
        code = 32;
      } else {
        const int hoch = LadeAufServerIntern(*db);
        Fehler(AufServerText(hoch));
        code = hoch == 0 ? 0 : 33;
      }
    } else {
      code = Ausspeichern(db, code);
    }
  }
  QFile::remove(StatusDatei(*db));
  QFile::remove(PruefDatei(*db));
  QFile::remove(UploadDatei(*db));
  if (trennen) Trenne();
  if (code != 0 && code != 33 && code != 43) Fehler(SetStatusText(code, FInfo));
  return code;
}

int TFtpAbgleich::Ausspeichern(TOLA*& db, int status) {
  bool lokalBehalten = false;
  bool einverstanden = false;
  if (status == 2) {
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
    const TBenutzer* benutzer = (*db).AktBenutzer();
    int antwort;
    if (benutzer && benutzer->HatRecht(Recht::FtpEinstellungen))
      antwort = WartenMeldung(frage + QStringLiteral("Wollen Sie, daß die lokale Datei durch die ältere Server-Version "
                                                     "überschrieben wird?\r\n\r\n\"Ja\" bedeutet weiterarbeiten mit der "
                                                     "Server-Version,\r\n\"Nein\" bedeutet weiterarbeiten mit der lokalen "
                                                     "Version."),
                              mtWarnung, kJa | kNein | kAbbrechen, 3);
    else
      antwort = WartenMeldung(
          frage + QStringLiteral("Hiermit wird die lokale Datei durch die ältere Server-Version überschrieben."), mtWarnung,
          kOK | kAbbrechen, 2);
    if (antwort == erNein) lokalBehalten = true;
    else if (antwort == erJa || antwort == erOK) einverstanden = true;
    else return 100;
  }
  if (status >= 3 && status <= 5) return 42;
  if (status == 6) return 41;

  if (!lokalBehalten) {
    const int geladen = LadeVonServerIntern(db, false, einverstanden);
    if (geladen != 0 && geladen != kNichtsZuTun) {
      Fehler(VonServerText(geladen));
      return 43;
    }
    // The download checked the server again: somebody may have come first.
    if (FInfo.ResZeit != 0) return VonDieserKopie(FInfo, (*db).FtpDaten) ? 41 : 42;
  }

  TOLA& d = *db;
  const QString name = AngemeldeterName(d);
  const TFtpNamen namen(d.FtpDaten);
  const QString status_ = StatusDatei(d);
  TFtpInfo info = FInfo;
  info.ResZeit = ZeitZuZahl(Jetzt());
  info.ResName = name;
  info.ResMarke = Zufallsmarke(16);
  if (name.isEmpty() || !SchreibeFtpInfo(status_, namen.Ola, info)) return 44;
  if (WartenAbgebrochen()) return 100;

  Pause(100);
  const QString staging = kTemp + namen.Oli + QLatin1Char('.') + Zufallsmarke(4);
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

  // Just before the replacement: is the server still as it was read?
  TFtpInfo jetzt;
  if (!FFtp.HoleDatei(namen.Oli, PruefDatei(d)) || !LeseFtpInfo(PruefDatei(d), namen.Ola, jetzt)) {
    FFtp.Loesche(staging);
    return FFtp.Abgebrochen() ? 100 : 47;
  }
  if (jetzt.ResZeit != 0 || jetzt.DateiVers != FInfo.DateiVers) {
    FFtp.Loesche(staging);
    FInfo = jetzt;
    return 48;
  }

  WartenZeigen(QStringLiteral("Ersetzen..."));
  if (!Ersetze(staging, namen.Oli)) return FFtp.Abgebrochen() ? 100 : 47;

  // The reservation counts only when it is still there once every check-out
  // that started at the same moment has finished its renaming.
  Pause(PruefpauseMs);
  if (!FFtp.HoleDatei(namen.Oli, PruefDatei(d)) || !LeseFtpInfo(PruefDatei(d), namen.Ola, jetzt)) return 47;
  if (jetzt.ResMarke != info.ResMarke) {
    FInfo = jetzt;
    return 48;
  }
  FInfo = jetzt;
  d.FtpDaten.Reservierung = name;
  d.FtpDaten.ReservierungsMarke = info.ResMarke;
  d.Modifiziert = true;
  return 0;
}

// ---- upload -----------------------------------------------------------------------

int TFtpAbgleich::LadeAufServer(TOLA& db, bool trennen) {
  const int code = LadeAufServerIntern(db);
  QFile::remove(UploadDatei(db));
  if (trennen) Trenne();
  Fehler(AufServerText(code));
  return code;
}

int TFtpAbgleich::NeuGenerieren(TOLA& db, bool trennen) {
  FErsteFassung = true;
  const int code = LadeAufServer(db, trennen);
  FErsteFassung = false;
  return code;
}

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
  if (!db.SchreibeStream(bild, Verschluesseln | ArchivFiltern)) return WartenAbgebrochen() ? 100 : 6;

  WartenZeigen(QStringLiteral("Lade Infodatei runter"));
  QFile::remove(upload);
  if (!FFtp.HoleDatei(namen.Oli, upload)) {
    if (FFtp.Abgebrochen()) return 100;
    // The first upload starts a new info file.
    if (!FErsteFassung) return 7;
  }
  if (WartenAbgebrochen()) return 100;

  TFtpInfo info;
  if (!FErsteFassung || QFile::exists(upload)) LeseFtpInfo(upload, namen.Ola, info);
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

  WartenZeigen(QStringLiteral("Lade Daten hoch"));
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
  const bool abgebrochen = FFtp.Abgebrochen() || WartenAbgebrochen();
  if (code != 0 || abgebrochen) {
    // Whatever went up goes again (a cancelled connection comes back for this).
    bool entfernt = true;
    for (const QString& name : {stagingOla, stagingOli})
      if (FFtp.Groesse(name) >= 0 && !FFtp.Loesche(name)) entfernt = false;
    if (abgebrochen) return 100;
    return entfernt ? code : 12;
  }

  WartenZeigen(QStringLiteral("Ersetzen..."));
  const QByteArray marker = (kReparatur + kCRLF + stagingOli + kCRLF + stagingOla + kCRLF).toLatin1();
  if (FFtp.Lege(marker, namen.Rep) != marker.size()) return 13;
  if (!Ersetze(stagingOla, namen.Ola) || !Ersetze(stagingOli, namen.Oli)) return 13;
  if (!FFtp.Loesche(namen.Rep)) return 13;
  ftp.Reservierung.clear();
  ftp.ReservierungsMarke.clear();
  ftp.LetzterAbgleich = jetzt;
  db.Modifiziert = true;
  return 0;
}

// ---- download ----------------------------------------------------------------------

int TFtpAbgleich::LadeVonServer(TOLA*& db, bool trennen, bool nurWennNoetig) {
  const int code = LadeVonServerIntern(db, nurWennNoetig, false);
  QFile::remove(StatusDatei(*db));
  QFile::remove(AuswahlDatei(*db));
  if (trennen) Trenne();
  Fehler(VonServerText(code));
  return code;
}

bool TFtpAbgleich::ErsetzenErlaubt(TOLA& db, bool einverstanden) {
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
  if (db.Dateiname.isEmpty()) return true;
  const QFileInfo info(db.Dateiname);
  const QString name = info.absolutePath() + QStringLiteral("/~") + info.completeBaseName() + QStringLiteral("_vor_FTP.~la");
  return db.SchreibeDatei(name, QStringLiteral("Speichere Sicherungskopie"), MitSchluessel);
}

int TFtpAbgleich::LadeVonServerIntern(TOLA*& db, bool nurWennNoetig, bool einverstanden) {
  const int code = StatusOhneTrennen(*db);
  if (code > 10) return code;
  const bool laden = nurWennNoetig ? (code == 1 || code == 4 || code >= 6) : (code != 0 && code != 3);
  if (!laden || !ErsetzenErlaubt(*db, einverstanden)) {
    (*db).FtpDaten.LetzterAbgleich = Jetzt();
    return kNichtsZuTun;
  }
  if (!SichereLokal(*db)) return 33;

  const TFtpNamen namen((*db).FtpDaten);
  QByteArray bild;
  if (!FFtp.Hole(namen.Ola, bild)) return FFtp.Abgebrochen() ? 100 : 30;
  if (WartenAbgebrochen()) return 100;

  TOLAStream stream(bild);
  bool ok = false;
  std::unique_ptr<TOLA> neu = ErzeugeAusStream(stream, *db, ok);
  if (!neu || !ok) return 31;

  const QString auswahl = AuswahlDatei(*db);
  if ((*db).AnzahlSelektiert() > 0 && (*db).SpeichereSelektion(auswahl)) neu->LadeSelektion(auswahl, false);
  QFile::remove(auswahl);

  neu->FtpDaten.LetzterAbgleich = Jetzt();
  neu->Modifiziert = true;
  // The owner of the database replaces it; its windows move to the new one.
  return ErsetzeDatenbank(db, std::move(neu)) ? 0 : 32;
}

// ---- texts ---------------------------------------------------------------------------

QString SetStatusText(int code, const TFtpInfo& info) {
  switch (code) {
    case 0: case 33: case 43: case kNichtsZuTun: return QString();
    case 11: return QStringLiteral("Kein FTP-Schlüssel vorhanden.");
    case 12: return QStringLiteral("Keine FTP-Datei in den Stammdaten eingetragen.");
    case 13: return QStringLiteral("Keine FTP-Zugangsdaten in den Stammdaten hinterlegt.");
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
    case 48: {
      const QString wer = info.ResZeit != 0 ? info.ResName : info.UploadName;
      return QStringLiteral("Die Mitgliederliste auf dem Server wurde gleichzeitig von ") + wer +
             QStringLiteral(" ausgespeichert oder geändert. Reservierung erfolgte nicht.");
    }
    case 100: return QStringLiteral("Reservierung wurde vom Benutzer abgebrochen.");
    default: return QStringLiteral("Unbekannter Fehler in Modul U_FTP.FTP_SetStatus");
  }
}

QString AufServerText(int code) {
  switch (code) {
    case 0: return QString();
    case 1: return QStringLiteral("Kein FTP-Schlüssel vorhanden. Bitte erstellen Sie in den Stammdaten einen Schlüssel!");
    case 2: return QStringLiteral("Keine FTP-Datei in den Stammdaten eingetragen.");
    case 3: return QStringLiteral("Keine FTP-Zugangsdaten in den Stammdaten hinterlegt.");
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
    case 100: return QStringLiteral("Hochladen wurde vom Benutzer abgebrochen.");
    default: return QStringLiteral("Unbekannter Fehler in function TOLA.LadeAufServer");
  }
}

QString VonServerText(int code) {
  switch (code) {
    case 0: case kNichtsZuTun: return QString();
    case 11: case 12: case 13: case 14: case 16: case 17: case 18: return SetStatusText(code, TFtpInfo());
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
    case 100: return QStringLiteral("Aktualisierung wurde vom Benutzer abgebrochen.");
    default: return QStringLiteral("Unbekannter Fehler in function TOLA.LadeVonServer");
  }
}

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
  TOLA* zeiger = &db;
  TFtpAbgleich abgleich;
  return abgleich.FTP_SetStatus(zeiger, true, false) == 0;
}

bool FtpHochladenUndFreigeben(TOLA& db) {
  TOLA* zeiger = &db;
  TFtpAbgleich abgleich;
  return abgleich.FTP_SetStatus(zeiger, true, true) == 0;
}

bool FtpVonMirReserviert(const TOLA& db) { return db.FtpDaten.IstReserviert(); }

void FtpReservierteKopiePruefen(TOLA& db) {
  TFtpAbgleich abgleich;
  const int code = abgleich.FTP_Status(db, true);
  if (code == 6 || code == 100) return;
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
  abgleich.LadeVonServer(zeiger, true, true);
}

void FtpVonServerLaden(TOLA& db) {
  TOLA* zeiger = &db;
  TFtpAbgleich abgleich;
  abgleich.LadeVonServer(zeiger, true, false);
}

bool FtpNeuGenerieren(TOLA& db) {
  TFtpAbgleich abgleich;
  return abgleich.NeuGenerieren(db, true) == 0;
}
