// Sharing a database through a real FTP server on loopback: officials with
// their own local copies check out, edit, check in and refresh; the server
// states of the status check; interrupted uploads and their repair;
// simultaneous check-outs; stale reservations. Nothing of anybody's data
// may get lost on the way.

#include "FtpTestserver.h"
#include "tools/U_Beispielverein.h"
#include "core/U_AktDatenbank.h"
#include "hilfe/Einstellungsordner.h"
#include "hilfe/Prozesslauf.h"
#include "hilfe/SpeicherSchluesselbund.h"
#include "hilfe/TestInteraktion.h"
#include "base/U_Datum.h"
#include "base/U_Einstellungen.h"
#include "base/U_Ini.h"
#include "base/U_Schluesselbund.h"
#include "sync/U_FtpSync.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <functional>
#include <map>

namespace {

// A local copy and its owner (the synchronisation may replace it there).
struct TKopie {
  // The owner keeps the database alive, and db is only a pointer into it. Members are initialised
  // in declaration order, so besitz exists before the converting constructor calls Uebernehmen. A
  // download may replace the database behind db, as the first test shows with EXPECT_NE(b.db,
  // vorher), so read db again after each sync call.
  std::unique_ptr<TDatenbankbesitz> besitz = std::make_unique<TDatenbankbesitz>();
  TOLA* db = nullptr;
  TKopie() = default;
  // Uebernehmen takes the freshly made database and hands back the pointer that db then follows.
  explicit TKopie(std::unique_ptr<TOLA> d) : db(besitz->Uebernehmen(std::move(d))) {}
  TOLA* operator->() const { return db; }
  TOLA& operator*() const { return *db; }
};

// The cash-office login of the example club. It is both the user the tests log in as and the name
// expected in every reservation.
const QString kKasse = QString::fromLatin1(Beispielverein::KasseName);

// Only the files in the server's root, sorted by name, so comparing with a QStringList checks the
// exact set and order. Folders left on the server are not counted.
QStringList Serverdateien(const TFtpTestserver& server) {
  return QDir(server.Wurzel).entryList(QDir::Files, QDir::Name);
}

}  // namespace

class Abgleich : public ::testing::Test {
 protected:
  void SetUp() override {
    // The constructor leaves Port at 0 when the script does not start or prints no "PORT" line, so
    // every test stops here instead of failing later with connection errors.
    ASSERT_TRUE(server.Laeuft());
    // The clock is frozen for the synchronisation code. uhr counts days, as the 10/86400 step in
    // Ticke shows, so the added 0.5 is half a day.
    uhr = TagAus(2026, 3, 2) + 0.5;
    SetzeJetztFuerTests(uhr);
  }
  // The real clock comes back, so tests that run later in the same program do not inherit the
  // frozen time.
  void TearDown() override { EchteUhrVerwenden(); }

  // Time passes between the steps of the officials.
  void Ticke() {
    // Ten seconds expressed in days. Each step gives the next save a later time than the one
    // before, which the version comparisons between copy and server rely on.
    uhr += 10.0 / 86400.0;
    SetzeJetztFuerTests(uhr);
  }

  // Each call makes a fresh session with the test options (one attempt, short timeouts). Tests
  // therefore never share a connection or a read Info() between steps unless they keep the
  // pointer, as sitzungB does.
  std::unique_ptr<TFtpAbgleich> Sitzung() {
    auto abgleich = std::make_unique<TFtpAbgleich>(server.Optionen());
    abgleich->PruefpauseMs = 50;
    return abgleich;
  }

  // Each official gets a subfolder of its own holding verein.ola. Backups such as
  // ~verein_vor_FTP.~la are then per copy, and the tests look for them under the folder name.
  QString Datei(const QString& name) {
    QDir().mkpath(ordner.path() + QLatin1Char('/') + name);
    return ordner.path() + QLatin1Char('/') + name + QStringLiteral("/verein.ola");
  }

  // The first official sets up the shared database and uploads it.
  TKopie Erster() {
    TKopie a(std::make_unique<TOLA>());
    // A fresh database made in memory. Then the example club is filled in, and the cash-office
    // user is made current, so later reservations carry that name.
    a->Erzeuge(false, true);
    ErzeugeBeispielverein(*a, 30, 11);
    a->SetzeAktBenutzer(a->BenutzerNach(kKasse, 0));
    TFtpDaten& ftp = a->FtpDaten;
    ftp.Server = server.Server();
    ftp.Benutzername = QString::fromLatin1(TFtpTestserver::Benutzer);
    ftp.Kennwort = QString::fromLatin1(TFtpTestserver::Kennwort);
    // Only the last component of this Windows path names the files on the server, as the TFtpNamen
    // case in InfodateiUndNamen shows (verein.ola and verein.oli).
    ftp.Datei = QStringLiteral("C:\\Verein\\verein.ola");
    // A random key of 150 bytes, new for each test. Reading the server image later needs this key,
    // as AltesArchivBleibtBeimHerunterladenLokal shows.
    ftp.Schluessel.resize(150);
    for (char& b : ftp.Schluessel) b = static_cast<char>(QRandomGenerator::global()->bounded(256));
    ftp.SchluesselZeit = OhneMillisekunden(Jetzt());
    ftp.UnverschluesseltErlaubt = true;  // the loopback server has no TLS
    // The password goes to the test keyring. Copies opened later get it from there, not from the
    // file, as KennwortNurImSchluesselbund shows.
    EXPECT_TRUE(FtpKennwortMerken(ftp));
    // The file name is set before the upload and the save comes after it. KopieVon copies this
    // file from disk, so the copies see the state the upload left behind.
    a->Dateiname = Datei(QStringLiteral("erster"));
    EXPECT_TRUE(Sitzung()->NeuGenerieren(*a, true) == 0);
    EXPECT_TRUE(a->Speichere());
    return a;
  }

  // Another official's copy: a copy of that file, opened with its login.
  TKopie KopieVon(const TOLA& quelle, const QString& name) {
    // QFile::copy does not overwrite an existing file, so the target is removed first. This lets
    // the error cases reuse the name "fehler" again and again.
    const QString ziel = Datei(name);
    QFile::remove(ziel);
    EXPECT_TRUE(QFile::copy(quelle.Dateiname, ziel));
    // Each opening consumes one queued login. That is why the tests push another login before each
    // TOLA::Oeffne.
    interaktion.Anmeldungen.push_back({kKasse, QString::fromLatin1(Beispielverein::KasseKennwort)});
    return TKopie(TOLA::Oeffne(ziel));
  }

  // Changes the first member and marks the database changed, so saving and the version checks see
  // new local work.
  static void Aendere(TOLA& db, const QString& vorname) {
    db.ErstesMitglied()->Vorname = vorname;
    db.MarkiereGeaendert();
  }

  // Connections in threads of their own, so a slow rename holds up only its own.
  TFtpTestserver server{false, true};
  TEinstellungsordner ordner;
  // An in-memory keyring whose Eintraege and Verfuegbar the tests change directly.
  TSpeicherSchluesselbund schluesselbund;
  // Records the messages and wait texts shown and hands out the scripted answers and logins, in
  // order.
  TTestInteraktion interaktion;
  double uhr = 0;
};

// The full round trip between two copies of the same login: check-out, a refused second check-out,
// check-in, download, then the same the other way.
TEST_F(Abgleich, ZweiAmtstraegerAusspeichernAendernEinspeichernHerunterladen) {
  TKopie a = Erster();
  // After the first upload the server holds exactly the database image and its info file, with no
  // staging files.
  EXPECT_EQ(Serverdateien(server), (QStringList{QStringLiteral("verein.ola"), QStringLiteral("verein.oli")}));
  TKopie b = KopieVon(*a, QStringLiteral("zweiter"));
  ASSERT_TRUE(b.db);
  EXPECT_TRUE(b->FtpDaten.IstAktiv());  // the password comes from the keyring
  // Freshly copied, B matches the server and nobody holds a reservation, so code 0.
  EXPECT_EQ(Sitzung()->FTP_Status(*b, true), 0);

  Ticke();
  ASSERT_EQ(Sitzung()->FTP_SetStatus(a.db, true, false), 0);
  // The reservation carries the login name and a token. The token is what later sets A's copy
  // apart from B's, which has the same name.
  EXPECT_EQ(a->FtpDaten.Reservierung, kKasse);
  EXPECT_FALSE(a->FtpDaten.ReservierungsMarke.isEmpty());
  // Code 6: reserved by this very copy.
  EXPECT_EQ(Sitzung()->FTP_Status(*a, true), 6);

  // Same login name on the other copy: the token decides, not the name.
  auto sitzungB = Sitzung();
  // For B the same reservation counts as somebody else's (code 3), because B lacks A's token.
  EXPECT_EQ(sitzungB->FTP_Status(*b, true), 3);
  interaktion.Meldungen.clear();
  // B's check-out is refused with 42, and exactly one message names the holder.
  EXPECT_EQ(sitzungB->FTP_SetStatus(b.db, true, false), 42);
  ASSERT_EQ(interaktion.Meldungen.size(), 1u);
  EXPECT_TRUE(interaktion.Meldungen[0].text.startsWith(
      QStringLiteral("Die Mitgliederliste auf dem Server ist im Moment von Kasse ausgespeichert und reserviert.")));
  EXPECT_TRUE(interaktion.Meldungen[0].text.endsWith(
      QStringLiteral("Solange die Datei nicht freigegeben wird, kann Sie nicht von Ihnen belegt werden.")));
  // Checking in without a reservation gives 32 and leaves B unreserved.
  EXPECT_EQ(sitzungB->FTP_SetStatus(b.db, true, true), 32);
  EXPECT_FALSE(b->FtpDaten.IstReserviert());

  Ticke();
  Aendere(*a, QStringLiteral("Geändert von A"));
  Ticke();
  interaktion.Meldungen.clear();
  // A's check-in succeeds without any message and releases the reservation. The next line checks
  // that no staging file stays on the server.
  ASSERT_EQ(Sitzung()->FTP_SetStatus(a.db, true, true), 0);
  EXPECT_TRUE(interaktion.Meldungen.empty());
  EXPECT_FALSE(a->FtpDaten.IstReserviert());
  EXPECT_EQ(Serverdateien(server), (QStringList{QStringLiteral("verein.ola"), QStringLiteral("verein.oli")}));

  Ticke();
  // Code 1: the server now holds A's newer data and nothing is reserved.
  EXPECT_EQ(Sitzung()->FTP_Status(*b, true), 1);
  const TOLA* vorher = b.db;
  // The download puts a new database in place of B's, but it keeps B's local file name and current
  // user.
  ASSERT_EQ(Sitzung()->LadeVonServer(b.db, true, false), 0);
  EXPECT_NE(b.db, vorher);
  EXPECT_EQ(b->ErstesMitglied()->Vorname, QStringLiteral("Geändert von A"));
  EXPECT_EQ(b->AktBenutzer()->Name, kKasse);
  EXPECT_EQ(b->Dateiname, Datei(QStringLiteral("zweiter")));
  EXPECT_EQ(b->FtpDaten.Schluessel, a->FtpDaten.Schluessel);  // the key never travels, it stays
  // The download leaves a backup of B's previous copy next to its file.
  EXPECT_TRUE(QFile::exists(ordner.path() + QStringLiteral("/zweiter/~verein_vor_FTP.~la")));
  EXPECT_EQ(Sitzung()->FTP_Status(*b, true), 0);
  // A second download finds B already up to date and returns kNichtsZuTun.
  EXPECT_EQ(Sitzung()->LadeVonServer(b.db, true, false), kNichtsZuTun);

  // Now B takes a turn, and A sees it.
  Ticke();
  ASSERT_EQ(Sitzung()->FTP_SetStatus(b.db, true, false), 0);
  Aendere(*b, QStringLiteral("Geändert von B"));
  Ticke();
  ASSERT_EQ(Sitzung()->FTP_SetStatus(b.db, true, true), 0);
  // A gets B's change from the server and is left with no local staging files.
  ASSERT_EQ(Sitzung()->LadeVonServer(a.db, true, true), 0);
  EXPECT_EQ(a->ErstesMitglied()->Vorname, QStringLiteral("Geändert von B"));
  // No leftovers locally either.
  EXPECT_FALSE(QFile::exists(ordner.path() + QStringLiteral("/erster/~FTP.oli")));
  EXPECT_FALSE(QFile::exists(ordner.path() + QStringLiteral("/erster/~FTP_UPLOAD.oli")));
}

// Goes through the server states by rewriting the info file directly, then checks the status code
// and reservation each state gives.
TEST_F(Abgleich, StatuscodesJeServerzustand) {
  TKopie a = Erster();
  const QString oli = server.Pfad(QStringLiteral("verein.oli"));
  const QString abschnitt = QStringLiteral("verein.ola");
  TFtpInfo basis;
  ASSERT_TRUE(LeseFtpInfo(oli, abschnitt, basis));
  // ZeitZuZahl turns a time into the integer the info file stores. Right after the upload the
  // server's DateiVers equals A's modification time.
  const qint64 lokal = ZeitZuZahl(a->Aenderungszeit);
  ASSERT_EQ(basis.DateiVers, lokal);
  // 60/86400 of a day is one minute, so frueher and spaeter are the local time one minute earlier
  // and later.
  const qint64 frueher = ZeitZuZahl(a->Aenderungszeit - 60.0 / 86400.0);
  const qint64 spaeter = ZeitZuZahl(a->Aenderungszeit + 60.0 / 86400.0);
  const qint64 reserviert = ZeitZuZahl(Jetzt());

  struct TFall {
    const char* zustand;
    qint64 dateiVers;
    qint64 resZeit;
    const char* resName;
    const char* resMarke;
    int code;
  };
  // The expected 6 for "  kasse " means blanks around the name and its case do not matter. The
  // last two rows show that the same name with another token, or with none, still counts as
  // somebody else's (3).
  const TFall faelle[] = {
      {"gleich, frei", lokal, 0, "", "", 0},
      {"Server neuer, frei", spaeter, 0, "", "", 1},
      {"lokal neuer, frei", frueher, 0, "", "", 2},
      {"gleich, von anderem reserviert", lokal, reserviert, "Vorstand", "AAAA", 3},
      {"Server neuer, von anderem reserviert", spaeter, reserviert, "Vorstand", "AAAA", 4},
      {"lokal neuer, von anderem reserviert", frueher, reserviert, "Vorstand", "AAAA", 5},
      {"von dieser Kopie reserviert", lokal, reserviert, "  kasse ", "MARKE1", 6},
      {"gleicher Name, fremde Marke", lokal, reserviert, "Kasse", "MARKE2", 3},
      {"gleicher Name, ohne Marke", lokal, reserviert, "Kasse", "", 3},
  };
  // Each case starts from the uploaded info, so only the four fields named below differ from the
  // real state.
  for (const TFall& f : faelle) {
    TFtpInfo info = basis;
    info.DateiVers = f.dateiVers;
    info.ResZeit = f.resZeit;
    info.ResName = QString::fromUtf8(f.resName);
    info.ResMarke = QString::fromUtf8(f.resMarke);
    ASSERT_TRUE(SchreibeFtpInfo(oli, abschnitt, info));
    // FTP_Status may clear A's reservation when the server does not confirm it (see the next
    // check). So the fields are set again before each case.
    a->FtpDaten.Reservierung = kKasse;
    a->FtpDaten.ReservierungsMarke = QStringLiteral("MARKE1");
    auto sitzung = Sitzung();
    EXPECT_EQ(sitzung->FTP_Status(*a, true), f.code) << f.zustand;
    EXPECT_EQ(a->FtpDaten.IstReserviert(), f.code == 6) << f.zustand;
    // Info() keeps what the session read: a name only where the case reserved.
    EXPECT_EQ(sitzung->Info().ResName.trimmed().isEmpty(), f.resZeit == 0) << f.zustand;
  }

  // States that stop the check, each with its code and message.
  struct TFehlerfall {
    const char* zustand;
    std::function<void(TOLA&)> herstellen;
    int code;
  };
  // A good info file, kept aside so that each error case can start from the same server state.
  const QString gespeichert = ordner.path() + QStringLiteral("/verein.oli.sicher");
  ASSERT_TRUE(SchreibeFtpInfo(oli, abschnitt, basis));
  ASSERT_TRUE(QFile::copy(oli, gespeichert));
  // infoMit makes a step that writes one key into the info file. The key and value are captured by
  // copy, and oli and abschnitt by reference; they live until the loop below ends.
  auto infoMit = [&](const char* schluessel, const char* wert) {
    return [&, schluessel, wert](TOLA&) {
      IniSchreiben(abschnitt, QString::fromUtf8(schluessel), QString::fromUtf8(wert), oli);
    };
  };
  // Server on port 1 and a wrong password both end in 14, so a failed connection and a failed
  // login get the same code here.
  const TFehlerfall fehler[] = {
      {"kein Schlüssel", [](TOLA& db) { db.FtpDaten.Schluessel.clear(); }, 11},
      {"keine Datei", [](TOLA& db) { db.FtpDaten.Datei = QStringLiteral("  "); }, 12},
      {"keine Zugangsdaten", [](TOLA& db) { db.FtpDaten.Benutzername.clear(); }, 13},
      {"Server nicht erreichbar", [](TOLA& db) { db.FtpDaten.Server = QStringLiteral("127.0.0.1:1"); }, 14},
      {"falsches Kennwort", [](TOLA& db) { db.FtpDaten.Kennwort = QStringLiteral("falsch"); }, 14},
      {"keine Infodatei", [&](TOLA&) { QFile::remove(oli); }, 16},
      {"leere Infodatei", [&](TOLA&) { QFile f(oli); f.open(QIODevice::WriteOnly); }, 16},
      {"Name nicht hexadezimal", infoMit("ResName", "Kasse"), 18},
      {"Zeit keine Zahl", infoMit("ResZeit", "gestern"), 18},
      {"keine Datenbank", infoMit("Schlüssel", "0"), 19},
      {"anderer Schlüssel", infoMit("Schlüssel", "46000120000"), 20},
  };
  for (const TFehlerfall& f : fehler) {
    // A fresh copy for each case, so one case's change to the database does not carry over to the
    // next.
    TKopie kopie = KopieVon(*a, QStringLiteral("fehler"));
    ASSERT_TRUE(kopie.db);
    FtpKennwort(kopie->FtpDaten);
    f.herstellen(*kopie);
    interaktion.Meldungen.clear();
    const int code = Sitzung()->FTP_SetStatus(kopie.db, true, false);
    EXPECT_EQ(code, f.code) << f.zustand;
    ASSERT_EQ(interaktion.Meldungen.size(), 1u) << f.zustand;
    // The message must match SetStatusText for the code exactly, built with an empty info.
    EXPECT_EQ(interaktion.Meldungen[0].text, SetStatusText(f.code, TFtpInfo())) << f.zustand;
    // The info file is put back because several cases remove or damage it. It is removed first
    // since QFile::copy does not overwrite.
    QFile::remove(oli);
    ASSERT_TRUE(QFile::copy(gespeichert, oli));
  }
}

TEST_F(Abgleich, AbbruchDerVerbindungBeimHochladen) {
  TKopie a = Erster();
  TKopie b = KopieVon(*a, QStringLiteral("zweiter"));
  ASSERT_TRUE(b.db);
  Ticke();
  ASSERT_EQ(Sitzung()->FTP_SetStatus(a.db, true, false), 0);
  Ticke();
  Aendere(*a, QStringLiteral("Erster Versuch"));

  // Cut while the image goes up: the old pair stays, no staging file stays.
  server.StoereBei(QStringLiteral("STOR"), QStringLiteral("~TEMP~verein.ola"));
  EXPECT_EQ(Sitzung()->FTP_SetStatus(a.db, true, true), 33);
  // The disturbance file is gone, so the cut really happened and did not just fail to trigger.
  EXPECT_TRUE(server.StoerungVerbraucht());
  EXPECT_EQ(Serverdateien(server), (QStringList{QStringLiteral("verein.ola"), QStringLiteral("verein.oli")}));
  // B still sees A's reservation and the old version: the interrupted upload changed nothing
  // visible.
  EXPECT_EQ(Sitzung()->FTP_Status(*b, true), 3);  // still A's reservation, the old data
  EXPECT_EQ(Sitzung()->FTP_Status(*a, true), 6);

  // Cut between the two renamings: the marker completes the pair later.
  Ticke();
  // This time the cut comes when verein.oli is renamed into place, after the image itself.
  server.StoereBei(QStringLiteral("RNTO"), QStringLiteral("verein.oli"));
  interaktion.Meldungen.clear();
  EXPECT_EQ(Sitzung()->FTP_SetStatus(a.db, true, true), 33);
  ASSERT_FALSE(interaktion.Meldungen.empty());
  EXPECT_EQ(interaktion.Meldungen[0].text, AufServerText(13));
  // The .rep marker named by TFtpNamen stays behind and records the half-finished pair.
  EXPECT_TRUE(Serverdateien(server).contains(QStringLiteral("~TEMP~verein.rep")));

  interaktion.Wartetexte.clear();
  // B's next status check finishes the pair. The server is then released and newer (1), and a wait
  // text announces the repair.
  EXPECT_EQ(Sitzung()->FTP_Status(*b, true), 1);  // repaired: released and newer
  EXPECT_NE(std::find(interaktion.Wartetexte.begin(), interaktion.Wartetexte.end(),
                      QStringLiteral("Repariere FTP-Datenbank")),
            interaktion.Wartetexte.end());
  EXPECT_EQ(Serverdateien(server), (QStringList{QStringLiteral("verein.ola"), QStringLiteral("verein.oli")}));
  ASSERT_EQ(Sitzung()->LadeVonServer(b.db, true, false), 0);
  EXPECT_EQ(b->ErstesMitglied()->Vorname, QStringLiteral("Erster Versuch"));
  // After the repair, A's local copy and the server's copy match again (0).
  EXPECT_EQ(Sitzung()->FTP_Status(*a, true), 0);
}

// A reservation whose holder copy is gone: only a confirmed regeneration lifts it, and A's unsent
// local work survives.
TEST_F(Abgleich, VeralteteReservierung) {
  TKopie a = Erster();
  ASSERT_EQ(Sitzung()->FTP_SetStatus(a.db, true, false), 0);
  Ticke();
  Aendere(*a, QStringLiteral("Nicht hochgeladen"));

  // A's reservation outlives A's copy: the same login from a copy without the
  // token cannot check in, nor take it over.
  TKopie alt = KopieVon(*a, QStringLiteral("alt"));
  ASSERT_TRUE(alt.db);
  // Without the token, alt has A's login name but not A's reservation.
  alt->FtpDaten.ReservierungsMarke.clear();
  EXPECT_EQ(Sitzung()->FTP_SetStatus(alt.db, true, true), 32);
  EXPECT_EQ(Sitzung()->FTP_SetStatus(alt.db, true, false), 42);

  // Regenerating lifts it (only when confirmed: somebody holds it); A's local
  // work is still there and not overwritten.
  EXPECT_EQ(Sitzung()->NeuGenerieren(*alt, true, TUeberschreiben::Nie), 14);
  EXPECT_EQ(Sitzung()->FTP_Status(*a, true), 6);
  EXPECT_EQ(Sitzung()->NeuGenerieren(*alt, true, TUeberschreiben::Immer), 0);
  // With Immer, alt's upload replaces the server copy and frees it. A now counts as a free local
  // copy that is newer (2).
  EXPECT_EQ(Sitzung()->FTP_Status(*a, true), 2);
  EXPECT_FALSE(a->FtpDaten.IstReserviert());
  // Refusing the question keeps A's unsent change, and the download does nothing.
  interaktion.Antworten = {erNein};
  EXPECT_EQ(Sitzung()->LadeVonServer(a.db, true, false), kNichtsZuTun);
  EXPECT_EQ(a->ErstesMitglied()->Vorname, QStringLiteral("Nicht hochgeladen"));
  EXPECT_EQ(Sitzung()->FTP_SetStatus(alt.db, true, false), 0);
}

// Local work that the server lacks is replaced only after a Yes, and each replacement leaves a
// backup of the work.
TEST_F(Abgleich, LokaleAenderungenNurMitZustimmungErsetzt) {
  TKopie a = Erster();
  TKopie b = KopieVon(*a, QStringLiteral("zweiter"));
  ASSERT_TRUE(b.db);
  Ticke();
  Aendere(*b, QStringLiteral("B ohne Ausspeichern"));
  Ticke();
  ASSERT_EQ(Sitzung()->FTP_SetStatus(a.db, true, false), 0);
  Aendere(*a, QStringLiteral("A"));
  Ticke();
  ASSERT_EQ(Sitzung()->FTP_SetStatus(a.db, true, true), 0);

  // The server is newer, but B has work the server does not have.
  EXPECT_EQ(Sitzung()->FTP_Status(*b, true), 1);
  interaktion.Meldungen.clear();
  interaktion.Antworten = {erNein};
  // The question offers Yes and No; No keeps B's local change and the download does nothing.
  EXPECT_EQ(Sitzung()->LadeVonServer(b.db, true, true), kNichtsZuTun);
  ASSERT_EQ(interaktion.Meldungen.size(), 1u);
  EXPECT_EQ(interaktion.Meldungen[0].knoepfe, kJa | kNein);
  EXPECT_EQ(b->ErstesMitglied()->Vorname, QStringLiteral("B ohne Ausspeichern"));

  interaktion.Antworten = {erJa};
  ASSERT_EQ(Sitzung()->LadeVonServer(b.db, true, true), 0);
  EXPECT_EQ(b->ErstesMitglied()->Vorname, QStringLiteral("A"));
  interaktion.Anmeldungen.push_back({kKasse, QString::fromLatin1(Beispielverein::KasseKennwort)});
  // The backup opens like any database and holds B's replaced work.
  const auto sicherung = TOLA::Oeffne(ordner.path() + QStringLiteral("/zweiter/~verein_vor_FTP.~la"));
  ASSERT_TRUE(sicherung);
  EXPECT_EQ(sicherung->ErstesMitglied()->Vorname, QStringLiteral("B ohne Ausspeichern"));

  // Check-out of a newer local copy: the conflict question (OK/Cancel for a
  // user without the FTP right). Cancel keeps everything, OK takes the server
  // version after a backup.
  Ticke();
  Aendere(*b, QStringLiteral("B nochmal"));
  interaktion.Meldungen.clear();
  interaktion.Antworten = {erAbbrechen};
  // Cancel on the conflict question gives 100, a second message about the cancelled reservation,
  // and an unchanged copy.
  EXPECT_EQ(Sitzung()->FTP_SetStatus(b.db, true, false), 100);
  ASSERT_EQ(interaktion.Meldungen.size(), 2u);
  EXPECT_TRUE(interaktion.Meldungen[0].text.startsWith(QStringLiteral("Konflikt beim Ausspeichern:")));
  EXPECT_TRUE(interaktion.Meldungen[0].text.endsWith(
      QStringLiteral("Hiermit wird die lokale Datei durch die ältere Server-Version überschrieben.")));
  EXPECT_EQ(interaktion.Meldungen[0].knoepfe, kOK | kAbbrechen);
  EXPECT_EQ(interaktion.Meldungen[1].text, QStringLiteral("Reservierung wurde vom Benutzer abgebrochen."));
  EXPECT_EQ(b->ErstesMitglied()->Vorname, QStringLiteral("B nochmal"));

  interaktion.Antworten = {erOK};
  // OK takes the server copy and reserves it (6). The backup of the same name now holds the second
  // replaced version.
  ASSERT_EQ(Sitzung()->FTP_SetStatus(b.db, true, false), 0);
  EXPECT_EQ(b->ErstesMitglied()->Vorname, QStringLiteral("A"));
  EXPECT_EQ(Sitzung()->FTP_Status(*b, true), 6);
  interaktion.Anmeldungen.push_back({kKasse, QString::fromLatin1(Beispielverein::KasseKennwort)});
  const auto zweite = TOLA::Oeffne(ordner.path() + QStringLiteral("/zweiter/~verein_vor_FTP.~la"));
  ASSERT_TRUE(zweite);
  EXPECT_EQ(zweite->ErstesMitglied()->Vorname, QStringLiteral("B nochmal"));
}

// Archived members left out of an upload are not lost from a copy that downloads it.
TEST_F(Abgleich, AltesArchivBleibtBeimHerunterladenLokal) {
  TKopie a = Erster();
  TKopie b = KopieVon(*a, QStringLiteral("zweiter"));
  ASSERT_TRUE(b.db);
  const size_t archiv = b->Archiv.size();
  ASSERT_GT(archiv, 0u);

  // A uploads without the archived members older than the sync period.
  Ticke();
  ASSERT_EQ(Sitzung()->FTP_SetStatus(a.db, true, false), 0);
  // AustrittSyncTage 0 makes the next upload leave out the archived members, as the smaller
  // archive checked below shows.
  a->FtpDaten.AustrittSyncTage = 0;
  Aendere(*a, QStringLiteral("Ohne Archiv"));
  Ticke();
  ASSERT_EQ(Sitzung()->FTP_SetStatus(a.db, true, true), 0);
  QFile bild(server.Pfad(QStringLiteral("verein.ola")));
  ASSERT_TRUE(bild.open(QIODevice::ReadOnly));
  TOLAStream stream(bild.readAll());
  TOLA aufServer;
  aufServer.Erzeuge(false, false);
  // The key is set before LeseStream, because reading the image needs the database key; the key
  // itself is not in the upload.
  aufServer.FtpDaten.Schluessel = a->FtpDaten.Schluessel;
  ASSERT_TRUE(aufServer.LeseStream(stream));
  EXPECT_LT(aufServer.Archiv.size(), archiv);
  EXPECT_TRUE(aufServer.FtpDaten.Kennwort.isEmpty());  // never uploaded
  // Neither the password nor the reservation token is in the uploaded image.
  EXPECT_TRUE(aufServer.FtpDaten.ReservierungsMarke.isEmpty());

  ASSERT_EQ(Sitzung()->LadeVonServer(b.db, true, false), 0);
  EXPECT_EQ(b->ErstesMitglied()->Vorname, QStringLiteral("Ohne Archiv"));
  EXPECT_EQ(b->Archiv.size(), archiv);  // merged back from the local copy
  // The download takes A's modification time, so B's copy counts as equal to the server (0)
  // afterwards.
  EXPECT_EQ(ZeitZuZahl(b->Aenderungszeit), ZeitZuZahl(a->Aenderungszeit));
  EXPECT_EQ(Sitzung()->FTP_Status(*b, true), 0);
}

TEST_F(Abgleich, KennwortNurImSchluesselbund) {
  TKopie a = Erster();
  // With the keyring emptied, B's copy gets no password on opening and fails with 13, the code for
  // missing login data.
  schluesselbund.Eintraege.clear();
  TKopie b = KopieVon(*a, QStringLiteral("zweiter"));
  ASSERT_TRUE(b.db);
  EXPECT_TRUE(b->FtpDaten.Kennwort.isEmpty());  // the file does not carry it
  EXPECT_FALSE(b->FtpDaten.HatZugang());
  EXPECT_EQ(Sitzung()->FTP_Status(*b, true), 13);

  // A password from an older file moves to the keyring when it is saved.
  b->FtpDaten.Kennwort = QString::fromLatin1(TFtpTestserver::Kennwort);
  // KennwortAusDatei marks a password read from an older file. Saving moves it into the keyring
  // under FtpKennwortEintrag.
  b->FtpDaten.KennwortAusDatei = true;
  ASSERT_TRUE(b->Speichere());
  EXPECT_EQ(schluesselbund.Eintraege[FtpKennwortEintrag(b->FtpDaten)], QString::fromLatin1(TFtpTestserver::Kennwort));
  TKopie c = KopieVon(*b, QStringLiteral("dritter"));
  ASSERT_TRUE(c.db);
  EXPECT_TRUE(c->FtpDaten.Kennwort.isEmpty());
  EXPECT_TRUE(c->FtpDaten.IstAktiv());
  // c is opened from b's saved file, gets the password from the keyring and reaches the server
  // (0).
  EXPECT_EQ(Sitzung()->FTP_Status(*c, true), 0);

  // Without a keyring such a password serves this session only: the saved
  // file never carries it.
  schluesselbund.Verfuegbar = false;
  c->FtpDaten.Kennwort = QStringLiteral("aus alter Datei");
  c->FtpDaten.KennwortAusDatei = true;
  ASSERT_TRUE(c->Speichere());
  schluesselbund.Verfuegbar = true;
  schluesselbund.Eintraege.clear();
  TKopie d = KopieVon(*c, QStringLiteral("vierter"));
  ASSERT_TRUE(d.db);
  EXPECT_TRUE(d->FtpDaten.Kennwort.isEmpty());
  EXPECT_FALSE(d->FtpDaten.KennwortAusDatei);
  EXPECT_EQ(c->FtpDaten.Kennwort, QStringLiteral("aus alter Datei"));
}

TEST_F(Abgleich, InfodateiUndNamen) {
  struct TFall {
    const char* hex;
    bool ok;
    const char* name;
  };
  // Upper and lower case hex both work. An empty string gives an empty name. An odd length or a
  // non-hex digit fails.
  const TFall faelle[] = {
      {"4B61737365", true, "Kasse"}, {"4b61737365", true, "Kasse"}, {"", true, ""},
      {"4B6", false, ""},            {"4G", false, ""},              {"C4D6DC", true, "ÄÖÜ"},
  };
  for (const TFall& f : faelle) {
    QString name;
    EXPECT_EQ(NameAusHex(QString::fromLatin1(f.hex), name), f.ok) << f.hex;
    if (f.ok) {
      EXPECT_EQ(name, QString::fromUtf8(f.name)) << f.hex;
    }
  }
  // "ä" becomes the single byte E4, so names are written one byte per character, like C4D6DC for
  // "ÄÖÜ" above.
  EXPECT_EQ(NameAlsHex(QStringLiteral("Kassenwart ä")), QStringLiteral("4B617373656E7761727420E4"));

  TFtpDaten ftp;
  ftp.Datei = QStringLiteral("C:\\Daten\\Mein Verein.2024.ola");
  // Only the last component of the path counts, and an inner dot is kept. The final extension
  // becomes .oli, and the .rep marker gets the ~TEMP~ prefix.
  const TFtpNamen namen(ftp);
  EXPECT_EQ(namen.Ola, QStringLiteral("Mein Verein.2024.ola"));
  EXPECT_EQ(namen.Oli, QStringLiteral("Mein Verein.2024.oli"));
  EXPECT_EQ(namen.Rep, QStringLiteral("~TEMP~Mein Verein.2024.rep"));
}

// Two officials check out at the same moment, each through its own
// ola-cli process: exactly one reservation results, the other is told.
TEST_F(Abgleich, GleichzeitigesAusspeichernErgibtEineReservierung) {
  TKopie a = Erster();
  const QString einstellungen = ordner.path() + QStringLiteral("/cli.ini");
  QStringList dateien;
  for (const char* name : {"eins", "zwei"}) {
    TKopie k = KopieVon(*a, QString::fromLatin1(name));
    ASSERT_TRUE(k.db);
    dateien << k->Dateiname;
  }
  QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
  // The ola-cli processes read settings and both passwords from the environment. The offscreen
  // platform lets them run without a display.
  umgebung.insert(QStringLiteral("OLA_EINSTELLUNGEN"), einstellungen);
  umgebung.insert(QStringLiteral("OLA_KENNWORT"), QString::fromLatin1(Beispielverein::KasseKennwort));
  umgebung.insert(QStringLiteral("OLA_FTP_KENNWORT"), QString::fromLatin1(TFtpTestserver::Kennwort));
  umgebung.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  QProcess prozesse[2];
  // Both processes are started before either is waited for, so their check-outs really overlap.
  for (int i = 0; i < 2; ++i) {
    prozesse[i].setProcessEnvironment(umgebung);
    prozesse[i].start(QStringLiteral(OLA_CLI), {QStringLiteral("ftp"), QStringLiteral("ausspeichern"),
                                                QStringLiteral("--benutzer"), kKasse, dateien[i]});
  }
  int ausgang[2];
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(prozesse[i].waitForFinished(60000));
    ausgang[i] = prozesse[i].exitCode();
  }
  // The first process with exit code 0 wins. If neither has 0, process 1 is taken and the next
  // assert fails with its error output.
  const int gewinner = ausgang[0] == 0 ? 0 : 1;
  ASSERT_EQ(ausgang[gewinner], 0) << prozesse[gewinner].readAllStandardError().toStdString();
  const int verlierer = 1 - gewinner;
  // The loser must be refused with 42 or 48; any other code fails.
  EXPECT_TRUE(ausgang[verlierer] == 42 || ausgang[verlierer] == 48)
      << ausgang[verlierer] << prozesse[verlierer].readAllStandardOutput().toStdString();

  // The server's reservation is the winner's, and only the winner holds one.
  TFtpInfo info;
  ASSERT_TRUE(LeseFtpInfo(server.Pfad(QStringLiteral("verein.oli")), QStringLiteral("verein.ola"), info));
  for (int i = 0; i < 2; ++i) {
    interaktion.Anmeldungen.push_back({kKasse, QString::fromLatin1(Beispielverein::KasseKennwort)});
    const auto kopie = TOLA::Oeffne(dateien[i]);
    ASSERT_TRUE(kopie);
    // Only the winner's saved file holds a reservation, and its token matches the one on the
    // server.
    EXPECT_EQ(kopie->FtpDaten.IstReserviert(), i == gewinner);
    if (i == gewinner) {
      EXPECT_EQ(kopie->FtpDaten.ReservierungsMarke, info.ResMarke);
    }
  }
  EXPECT_EQ(Serverdateien(server), (QStringList{QStringLiteral("verein.ola"), QStringLiteral("verein.oli")}));
}

// B has local work the server lacks while A checks in newer data. B's
// check-out never reserves B's stale copy: "Nein" cancels it, "Ja" takes the
// server's copy. A check-in whose server copy changed since the check-out
// is refused.
TEST_F(Abgleich, AusspeichernArbeitetNurAufDerNeuestenServerkopie) {
  TKopie a = Erster();
  TKopie b = KopieVon(*a, QStringLiteral("zweiter"));
  ASSERT_TRUE(b.db);
  Ticke();
  Aendere(*b, QStringLiteral("B ohne Ausspeichern"));
  Ticke();
  ASSERT_EQ(Sitzung()->FTP_SetStatus(a.db, true, false), 0);
  Aendere(*a, QStringLiteral("Arbeit von A"));
  Ticke();
  ASSERT_EQ(Sitzung()->FTP_SetStatus(a.db, true, true), 0);

  interaktion.Meldungen.clear();
  interaktion.Antworten = {erNein};
  // B answers No when its stale copy would be replaced: the check-out ends with 49 and reserves
  // nothing, neither locally nor on the server.
  EXPECT_EQ(Sitzung()->FTP_SetStatus(b.db, true, false), 49);
  ASSERT_EQ(interaktion.Meldungen.size(), 2u);
  EXPECT_EQ(interaktion.Meldungen[1].text, SetStatusText(49, TFtpInfo()));
  EXPECT_FALSE(b->FtpDaten.IstReserviert());
  EXPECT_EQ(b->ErstesMitglied()->Vorname, QStringLiteral("B ohne Ausspeichern"));
  TFtpInfo info;
  ASSERT_TRUE(LeseFtpInfo(server.Pfad(QStringLiteral("verein.oli")), QStringLiteral("verein.ola"), info));
  EXPECT_EQ(info.ResZeit, 0);
  // Nothing to check in, so A's work stays on the server.
  EXPECT_EQ(Sitzung()->FTP_SetStatus(b.db, true, true), 31);
  EXPECT_EQ(Sitzung()->LadeVonServer(a.db, true, false), kNichtsZuTun);
  EXPECT_EQ(a->ErstesMitglied()->Vorname, QStringLiteral("Arbeit von A"));

  // "Ja": B works on A's data from now on, and the file on disk says so.
  interaktion.Antworten = {erJa};
  // Yes takes the server copy and reserves it. The file on disk is saved with the new data and
  // token as well.
  ASSERT_EQ(Sitzung()->FTP_SetStatus(b.db, true, false), 0);
  EXPECT_EQ(b->ErstesMitglied()->Vorname, QStringLiteral("Arbeit von A"));
  {
    interaktion.Anmeldungen.push_back({kKasse, QString::fromLatin1(Beispielverein::KasseKennwort)});
    const auto aufPlatte = TOLA::Oeffne(b->Dateiname);
    ASSERT_TRUE(aufPlatte);
    EXPECT_EQ(aufPlatte->FtpDaten.ReservierungsMarke, b->FtpDaten.ReservierungsMarke);
    EXPECT_EQ(aufPlatte->ErstesMitglied()->Vorname, QStringLiteral("Arbeit von A"));
  }

  // The server copy changes behind B's reservation: B's check-in refuses.
  const QString oli = server.Pfad(QStringLiteral("verein.oli"));
  ASSERT_TRUE(LeseFtpInfo(oli, QStringLiteral("verein.ola"), info));
  const QByteArray bildVorher = [&] {
    QFile f(server.Pfad(QStringLiteral("verein.ola")));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }();
  // Moving UploadZeit by five makes the server copy look changed since B's check-out, while the
  // image stays the same.
  info.UploadZeit += 5;
  ASSERT_TRUE(SchreibeFtpInfo(oli, QStringLiteral("verein.ola"), info));
  Aendere(*b, QStringLiteral("B auf alter Kopie"));
  interaktion.Meldungen.clear();
  // B's check-in is refused with AufServerText(17), and the server image stays byte for byte as
  // before.
  EXPECT_EQ(Sitzung()->FTP_SetStatus(b.db, true, true), 33);
  ASSERT_FALSE(interaktion.Meldungen.empty());
  EXPECT_EQ(interaktion.Meldungen[0].text, AufServerText(17));
  QFile bild(server.Pfad(QStringLiteral("verein.ola")));
  ASSERT_TRUE(bild.open(QIODevice::ReadOnly));
  EXPECT_EQ(bild.readAll(), bildVorher);
}

// A failed local save after the download: nothing stays reserved.
TEST_F(Abgleich, AusspeichernOhneLokaleKopieReserviertNicht) {
  TKopie a = Erster();
  TKopie b = KopieVon(*a, QStringLiteral("zweiter"));
  ASSERT_TRUE(b.db);
  const QString blockiert = ordner.path() + QStringLiteral("/zweiter/blockiert.ola");
  // A folder with the file's name makes the local save fail after the download.
  ASSERT_TRUE(QDir().mkpath(blockiert));  // a folder where the file should go
  b->Dateiname = blockiert;
  interaktion.Meldungen.clear();
  // 50: the check-out is undone, and no reservation is left locally or on the server.
  EXPECT_EQ(Sitzung()->FTP_SetStatus(b.db, true, false), 50);
  EXPECT_FALSE(b->FtpDaten.IstReserviert());
  ASSERT_FALSE(interaktion.Meldungen.empty());
  EXPECT_EQ(interaktion.Meldungen.back().text, SetStatusText(50, TFtpInfo()));
  TFtpInfo info;
  ASSERT_TRUE(LeseFtpInfo(server.Pfad(QStringLiteral("verein.oli")), QStringLiteral("verein.ola"), info));
  EXPECT_EQ(info.ResZeit, 0);
  // A can still check out, so the failed attempt left the server free.
  EXPECT_EQ(Sitzung()->FTP_SetStatus(a.db, true, false), 0);  // free for the others
}

// A new upload does not replace a newer or foreign-reserved server copy
// unless confirmed.
TEST_F(Abgleich, HochladenUeberschreibtNeuereServerkopieNurBestaetigt) {
  TKopie a = Erster();
  TKopie b = KopieVon(*a, QStringLiteral("zweiter"));
  ASSERT_TRUE(b.db);
  Ticke();
  ASSERT_EQ(Sitzung()->FTP_SetStatus(a.db, true, false), 0);
  Aendere(*a, QStringLiteral("Neuer auf dem Server"));
  Ticke();
  ASSERT_EQ(Sitzung()->FTP_SetStatus(a.db, true, true), 0);
  const QString olaPfad = server.Pfad(QStringLiteral("verein.ola"));
  auto serverbild = [&] {
    QFile f(olaPfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  const QByteArray neuer = serverbild();

  interaktion.Meldungen.clear();
  interaktion.Antworten = {erNein};
  // With No to the question, regenerating stops at 14 after two messages, the first asking Yes or
  // No.
  EXPECT_EQ(Sitzung()->NeuGenerieren(*b, true), 14);
  ASSERT_EQ(interaktion.Meldungen.size(), 2u);
  EXPECT_EQ(interaktion.Meldungen[0].knoepfe, kJa | kNein);
  // With TUeberschreiben::Nie the newer server copy is kept too; the image is unchanged.
  EXPECT_EQ(Sitzung()->NeuGenerieren(*b, true, TUeberschreiben::Nie), 14);
  EXPECT_EQ(serverbild(), neuer);

  // Reserved by somebody else, though not newer.
  ASSERT_EQ(Sitzung()->LadeVonServer(b.db, true, false), 0);
  ASSERT_EQ(Sitzung()->FTP_SetStatus(a.db, true, false), 0);
  // After the download B is no longer older, but A's reservation alone still stops Nie.
  EXPECT_EQ(Sitzung()->NeuGenerieren(*b, true, TUeberschreiben::Nie), 14);
  EXPECT_EQ(Sitzung()->FTP_Status(*a, true), 6);

  interaktion.Antworten = {erJa};
  // Yes replaces the server copy and also lifts A's reservation (status 0 for A).
  EXPECT_EQ(Sitzung()->NeuGenerieren(*b, true), 0);
  EXPECT_EQ(Sitzung()->FTP_Status(*a, true), 0);
}

// A damaged server copy is never taken over, whatever the answers.
TEST_F(Abgleich, BeschaedigteServerkopieWirdNieUebernommen) {
  TKopie a = Erster();
  TKopie b = KopieVon(*a, QStringLiteral("zweiter"));
  ASSERT_TRUE(b.db);
  Ticke();
  ASSERT_EQ(Sitzung()->FTP_SetStatus(a.db, true, false), 0);
  Aendere(*a, QStringLiteral("Neu"));
  Ticke();
  ASSERT_EQ(Sitzung()->FTP_SetStatus(a.db, true, true), 0);
  QFile bild(server.Pfad(QStringLiteral("verein.ola")));
  ASSERT_TRUE(bild.open(QIODevice::ReadWrite));
  QByteArray daten = bild.readAll();
  // XOR with a non-zero byte always changes the byte, so exactly one byte in the middle of the
  // image is damaged.
  daten[daten.size() / 2] = static_cast<char>(daten[daten.size() / 2] ^ 0x5A);
  bild.seek(0);
  bild.write(daten);
  bild.close();
  const QByteArray lokalVorher = [&] {
    QFile f(b->Dateiname);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }();

  interaktion.Meldungen.clear();
  // Three Yes answers queued, so every question asked would be agreed to; still nothing is taken
  // over.
  interaktion.Antworten = {erJa, erJa, erJa};
  EXPECT_EQ(Sitzung()->LadeVonServer(b.db, true, false), 34);
  ASSERT_FALSE(interaktion.Meldungen.empty());
  EXPECT_EQ(interaktion.Meldungen.back().text, VonServerText(34));
  EXPECT_NE(b->ErstesMitglied()->Vorname, QStringLiteral("Neu"));
  QFile lokal(b->Dateiname);
  ASSERT_TRUE(lokal.open(QIODevice::ReadOnly));
  // B's file on disk is unchanged byte for byte, not merely its member.
  EXPECT_EQ(lokal.readAll(), lokalVorher);

  // ola-cli with --ja answers every question, and still takes nothing over.
  QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
  umgebung.insert(QStringLiteral("OLA_EINSTELLUNGEN"), ordner.path() + QStringLiteral("/cli.ini"));
  umgebung.insert(QStringLiteral("OLA_KENNWORT"), QString::fromLatin1(Beispielverein::KasseKennwort));
  umgebung.insert(QStringLiteral("OLA_FTP_KENNWORT"), QString::fromLatin1(TFtpTestserver::Kennwort));
  QProcess cli;
  cli.setProcessEnvironment(umgebung);
  cli.start(QStringLiteral(OLA_CLI), {QStringLiteral("ftp"), QStringLiteral("herunterladen"), QStringLiteral("--ja"),
                                      QStringLiteral("--benutzer"), kKasse, b->Dateiname});
  ASSERT_TRUE(cli.waitForFinished(60000));
  // ola-cli with --ja ends with the same 34 and does not touch the file either.
  EXPECT_EQ(cli.exitCode(), 34) << cli.readAllStandardOutput().toStdString();
  lokal.seek(0);
  EXPECT_EQ(lokal.readAll(), lokalVorher);
}

// Servers that lie about sizes, stall or leave staging files behind.
TEST_F(Abgleich, LuegendeUndSchweigendeServer) {
  TKopie a = Erster();
  const QString oli = server.Pfad(QStringLiteral("verein.oli"));

  // 1.1 GB announced: refused before anything is loaded.
  server.Verhalte({QStringLiteral("SIZE-LUEGE verein.oli 1181116006")});
  auto sitzung = Sitzung();
  // The size is refused before the download (22).
  EXPECT_EQ(sitzung->FTP_Status(*a, true), 22);
  // A small size announced, six megabytes sent: the limit holds for what arrives.
  QFile sicher(oli);
  ASSERT_TRUE(sicher.open(QIODevice::ReadOnly));
  const QByteArray echt = sicher.readAll();
  sicher.close();
  {
    QFile gross(oli);
    ASSERT_TRUE(gross.open(QIODevice::WriteOnly));
    gross.write(echt);
    // 6 << 20 is 6,291,456 bytes of ';' after the real info, far more than the announced 300.
    gross.write(QByteArray(6 << 20, ';'));
  }
  // (The client stops at the announced size or at the limit; either way the
  // download fails and nothing beyond the limit is held.)
  server.Verhalte({QStringLiteral("SIZE-LUEGE verein.oli 300")});
  const int code = Sitzung()->FTP_Status(*a, true);
  EXPECT_TRUE(code == 17 || code == 22) << code;
  {
    QFile zurueck(oli);
    ASSERT_TRUE(zurueck.open(QIODevice::WriteOnly));
    // The real info file is written back, so the later steps see a sound server.
    zurueck.write(echt);
  }

  // No answer to SIZE: the message says the server did not answer.
  server.Verhalte({QStringLiteral("SIZE-STILL verein.oli")});
  interaktion.Meldungen.clear();
  // A SIZE without an answer ends the check-out with 21, and the single message mentions the
  // missing answer.
  EXPECT_EQ(Sitzung()->FTP_SetStatus(a.db, true, false), 21);
  ASSERT_EQ(interaktion.Meldungen.size(), 1u);
  EXPECT_TRUE(interaktion.Meldungen[0].text.contains(QStringLiteral("nicht rechtzeitig geantwortet")));
  // An empty list makes the script behave normally again for the rest of the test.
  server.Verhalte({});

  // Staging files an hour old go at the next connection; young ones stay.
  for (const char* name : {"~TEMP~verein.ola.ALT1", "~TEMP~verein.oli.ALT1", "~TEMP~verein.ola.JUNG"}) {
    QFile f(server.Pfad(QString::fromLatin1(name)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("rest");
    // The file is closed before its time is set, so the written bytes are out first and cannot
    // move the time again. setFileTime needs an open file, hence the reopening.
    f.close();
    if (QByteArray(name).endsWith("ALT1")) {
      ASSERT_TRUE(f.open(QIODevice::ReadWrite) &&
                  f.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-7200), QFileDevice::FileModificationTime));
    }
  }
  EXPECT_EQ(Sitzung()->FTP_Status(*a, true), 0);
  // Only the young staging file remains next to the pair.
  EXPECT_EQ(Serverdateien(server), (QStringList{QStringLiteral("verein.ola"), QStringLiteral("verein.oli"),
                                                QStringLiteral("~TEMP~verein.ola.JUNG")}));
}

// Without the database's explicit allowance a server without TLS is refused.
TEST_F(Abgleich, OhneTlsNurMitErlaubnis) {
  TKopie a = Erster();
  a->FtpDaten.UnverschluesseltErlaubt = false;
  TFtpOptionen optionen = server.Optionen();
  // As in the program's settings, only TLS is allowed; the allowance in the database is what lets
  // a plain server through.
  optionen.NurTls = true;  // as the program's settings give it
  TFtpAbgleich streng(optionen);
  EXPECT_EQ(streng.FTP_Status(*a, true), 14);
  a->FtpDaten.UnverschluesseltErlaubt = true;
  TFtpAbgleich erlaubt(optionen);
  EXPECT_EQ(erlaubt.FTP_Status(*a, true), 0);
  EXPECT_TRUE(erlaubt.Verbunden());
  // Connected without TLS, and the session reports it.
  EXPECT_FALSE(erlaubt.Verschluesselt());
  // Default options demand TLS; TestOptionen turns that off only when no CA file is given.
  EXPECT_TRUE(TFtpOptionen().NurTls);
}

// Two officials check out in parallel (own ola-cli processes) against a
// server whose renames are slow, round after round: exactly one holds the
// reservation each time, and every round's change survives.
TEST_F(Abgleich, ParalleleAmtstraegerVerlierenNieEineAenderung) {
  TKopie a = Erster();
  QStringList dateien;
  for (const char* name : {"eins", "zwei"}) {
    TKopie k = KopieVon(*a, QString::fromLatin1(name));
    ASSERT_TRUE(k.db);
    dateien << k->Dateiname;
  }
  // Renames take 1.6 seconds on the server, which widens the window in which the two check-outs
  // overlap.
  server.Verhalte({QStringLiteral("RNTO-PAUSE 1.6")});
  QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
  umgebung.insert(QStringLiteral("OLA_EINSTELLUNGEN"), ordner.path() + QStringLiteral("/cli.ini"));
  umgebung.insert(QStringLiteral("OLA_KENNWORT"), QString::fromLatin1(Beispielverein::KasseKennwort));
  umgebung.insert(QStringLiteral("OLA_FTP_KENNWORT"), QString::fromLatin1(TFtpTestserver::Kennwort));
  auto starte = [&](QProcess& p, const char* befehl, const QString& datei) {
    p.setProcessEnvironment(umgebung);
    p.start(QStringLiteral(OLA_CLI), {QStringLiteral("ftp"), QString::fromLatin1(befehl), QStringLiteral("--benutzer"),
                                      kKasse, datei});
  };
  const int runden = 4;
  for (int runde = 0; runde < runden; ++runde) {
    SCOPED_TRACE(runde);
    QProcess prozesse[2];
    for (int i = 0; i < 2; ++i) starte(prozesse[i], "ausspeichern", dateien[i]);
    int ausgang[2];
    for (int i = 0; i < 2; ++i) {
      ASSERT_TRUE(prozesse[i].waitForFinished(120000));
      ausgang[i] = prozesse[i].exitCode();
    }
    // Exactly one of the two exits with 0; if both win or both lose, the test stops and prints
    // both outputs.
    ASSERT_TRUE((ausgang[0] == 0) != (ausgang[1] == 0))
        << ausgang[0] << " " << ausgang[1] << prozesse[0].readAllStandardOutput().toStdString()
        << prozesse[1].readAllStandardOutput().toStdString();
    const int gewinner = ausgang[0] == 0 ? 0 : 1;
    EXPECT_TRUE(ausgang[1 - gewinner] == 42 || ausgang[1 - gewinner] == 48) << ausgang[1 - gewinner];
    {
      interaktion.Anmeldungen.push_back({kKasse, QString::fromLatin1(Beispielverein::KasseKennwort)});
      const auto verlierer = TOLA::Oeffne(dateien[1 - gewinner]);
      ASSERT_TRUE(verlierer);
      EXPECT_FALSE(verlierer->FtpDaten.IstReserviert());
      // The winner works: one member more changed each round.
      interaktion.Anmeldungen.push_back({kKasse, QString::fromLatin1(Beispielverein::KasseKennwort)});
      auto arbeit = TOLA::Oeffne(dateien[gewinner]);
      ASSERT_TRUE(arbeit);
      // The winner's saved file must hold the reservation before the work goes in.
      ASSERT_TRUE(arbeit->FtpDaten.IstReserviert());
      // Each round changes another member (index runde), so the final check can tell that no
      // round's change was lost.
      arbeit->Mitglieder[static_cast<size_t>(runde)]->Vorname = QStringLiteral("Runde ") + QString::number(runde);
      // The clock moves on before marking, so the change is newer than the copy on the server.
      Ticke();
      arbeit->MarkiereGeaendert();
      ASSERT_TRUE(arbeit->Speichere());
    }
    QProcess einspeichern;
    starte(einspeichern, "einspeichern", dateien[gewinner]);
    ASSERT_TRUE(einspeichern.waitForFinished(120000));
    // The winner's check-in must succeed, so the next round starts from a released server.
    ASSERT_EQ(einspeichern.exitCode(), 0) << einspeichern.readAllStandardOutput().toStdString();
  }
  server.Verhalte({});
  // A finally downloads, and all four rounds' changes must be there.
  ASSERT_EQ(Sitzung()->LadeVonServer(a.db, true, false), 0);
  for (int runde = 0; runde < runden; ++runde)
    EXPECT_EQ(a->Mitglieder[static_cast<size_t>(runde)]->Vorname, QStringLiteral("Runde ") + QString::number(runde));
}
