// The update check against an HTTPS server on loopback: the description file
// with size, version and SHA-256, the question, the verified download that
// is kept but never started, and the automatic check that is not due. The
// server's certificate is made for the test; the transfer trusts it through
// the CA argument of HttpHole, and a client that does not trust it fails.

#include "hilfe/Dateihilfe.h"
#include "hilfe/Einstellungsordner.h"
#include "hilfe/TestInteraktion.h"
#include "base/U_Datum.h"
#include "base/U_Einstellungen.h"
#include "shell/U_Update.h"
#include "sync/Testzertifikat.h"
#include "sync/U_Ftp.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Builds a four-part version; the cases below show that comparison goes part by part from the
// first.
TVersion V(quint32 a, quint32 b, quint32 c, quint32 d) { return TVersion{{a, b, c, d}}; }

// A small python3 HTTPS server on a free loopback port serving one folder
// below its root ("/upd/"), with a self-signed certificate for 127.0.0.1.
// Verhalte() makes it lie about sizes (see httpsserver.py).
class THttpsTestserver {
 public:
  // Creates the upd folder, then a certificate and key in the temporary root, starts the server
  // script with them and reads stdout until a full line has arrived. Only a line "PORT n" sets
  // Port, so any failure leaves Port at 0, which SetUp refuses.
  THttpsTestserver() {
    QDir().mkpath(Ordner());
    Verhalten = FWurzel.filePath(QStringLiteral("verhalten"));
    CaDatei = FWurzel.filePath(QStringLiteral("zertifikat.pem"));
    const QString schluessel = FWurzel.filePath(QStringLiteral("schluessel.pem"));
    // Without a certificate the server is not started and Port stays 0.
    if (!ErzeugeTestzertifikat(CaDatei, schluessel)) return;
    FProzess.setProcessChannelMode(QProcess::SeparateChannels);
    FProzess.start(QStringLiteral("/usr/bin/python3"),
                   {QStringLiteral(OLA_TESTQUELLEN "/sync/httpsserver.py"), QStringLiteral("--ordner"), Wurzel(),
                    QStringLiteral("--zertifikat"), CaDatei, QStringLiteral("--schluessel"), schluessel,
                    QStringLiteral("--verhalten"), Verhalten});
    if (!FProzess.waitForStarted(5000)) return;
    QByteArray zeile;
    while (!zeile.contains('\n') && FProzess.waitForReadyRead(10000)) zeile += FProzess.readAllStandardOutput();
    // E.g. "PORT 43127\n" gives 43127: mid(5) drops the prefix and trimmed the newline.
    if (zeile.startsWith("PORT ")) Port = zeile.mid(5).trimmed().toInt();
  }
  // Kills the server even when it never printed a port; waiting reaps the process before the
  // members, the temporary root among them, are destroyed.
  ~THttpsTestserver() {
    FProzess.kill();
    FProzess.waitForFinished(5000);
  }
  QString Wurzel() const { return FWurzel.path(); }
  QString Ordner() const { return FWurzel.filePath(QStringLiteral("upd")); }
  // Files written here are served under /upd/.
  QString Datei(const QString& name) const { return Ordner() + QLatin1Char('/') + name; }
  // Misbehaviour lines ("LAENGE-LUEGE ola_setup.ini 1610612736",
  // "ENDLOS ola_setup.ini"); empty makes the server behave again.
  void Verhalte(const QStringList& zeilen) const {
    // Each call replaces the whole file; an empty list writes a single newline, which turns all
    // misbehaviour off.
    QFile f(Verhalten);
    if (f.open(QIODevice::WriteOnly)) f.write((zeilen.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
  }
  // The self-signed certificate, passed to HttpHole as the CA so the client accepts this server.
  QString CaDatei;
  QString Verhalten;
  int Port = 0;

 private:
  // Declared before FProzess, so it is destroyed after the process object.
  QTemporaryDir FWurzel;
  QProcess FProzess;
};

// Builds the description file with CR LF line ends. Each key is written only for a non-null value,
// so a null QString or QByteArray leaves the key out, while an empty one would write it with no
// value.
QByteArray Beschreibung(const QString& version, const QString& groesse, const QByteArray& sha) {
  QByteArray text = "[OLA Setup]\r\n";
  if (!version.isNull()) text += "Version=" + version.toLatin1() + "\r\n";
  if (!groesse.isNull()) text += "Gr\xf6\xdf" "e=" + groesse.toLatin1() + "\r\n";
  if (!sha.isNull()) text += "SHA256=" + sha + "\r\n";
  return text;
}

}  // namespace

TEST(Update, VersionenLesenUndVergleichen) {
  // Up to four numeric parts, each within the unsigned 32-bit range, are accepted; a word, an
  // empty text, a fifth part, a sign or 4294967296 are refused.
  const std::vector<std::pair<const char*, bool>> lesbar = {
      {"3.2.4.120", true}, {"3", true}, {"0.0.0.0", true}, {"4294967295.0.0.0", true},
      {"3.2.x.1", false},  {"", false}, {"3.2.4.120.1", false}, {"4294967296.0.0.0", false}, {"-1.0.0.0", false},
  };
  for (const auto& [text, ok] : lesbar) {
    TVersion v;
    EXPECT_EQ(LeseVersion(QString::fromLatin1(text), v), ok) << text;
  }
  TVersion v;
  // Missing parts count as zero: "3.2" reads as 3.2.0.0.
  ASSERT_TRUE(LeseVersion(QStringLiteral("3.2"), v));
  EXPECT_EQ(v, V(3, 2, 0, 0));

  const TVersion laufend = V(3, 2, 4, 120);
  // IstNeuer is strict, so an equal version is not newer.
  EXPECT_FALSE(IstNeuer(V(3, 2, 4, 120), laufend));
  EXPECT_TRUE(IstNeuer(V(3, 3, 0, 0), laufend));
  EXPECT_FALSE(IstNeuer(V(3, 1, 9, 999), laufend));
  EXPECT_TRUE(IstNeuer(V(3, 2, 4, 121), laufend));
  EXPECT_EQ(VersionAlsText(laufend), QStringLiteral("3.2d.120"));
}

TEST(Update, Basisadresse) {
  const std::vector<std::pair<const char*, const char*>> faelle = {
      {"", ""},
      {"   ", ""},
      {" update.example.org/ola ", "https://update.example.org/ola/"},
      {"HTTPS://update.example.org/", "HTTPS://update.example.org/"},
      {"http://update.example.org", ""},
      {"ftp://update.example.org", ""},
  };
  for (const auto& [eingabe, basis] : faelle) {
    QString fehler;
    EXPECT_EQ(UpdateBasisadresse(QString::fromLatin1(eingabe), &fehler), QString::fromLatin1(basis)) << eingabe;
    // fehler stays empty exactly when the input is blank or a base came out, so http and ftp
    // report an error while a blank input gives neither base nor error.
    EXPECT_EQ(fehler.isEmpty(), QString::fromLatin1(eingabe).trimmed().isEmpty() || *basis) << eingabe;
  }
}

TEST(Update, BeschreibungMitUngueltigenWertenWirdGemeldet) {
  QTemporaryDir ordner;
  const QString datei = ordner.filePath(QStringLiteral("ola_setup.ini"));
  // 64 characters, the length of a SHA-256 digest in hex.
  const QByteArray sha(64, 'a');
  struct TFall {
    QString version, groesse;
    bool ok;
    const char* fehlerteil;
  };
  // 12345678901 needs more than 32 bits and must still read, and a file without these keys is
  // valid; a unit, a sign or a word make it invalid with a message containing fehlerteil.
  const std::vector<TFall> faelle = {
      {QStringLiteral("3.3.0.0"), QStringLiteral("12345678901"), true, ""},
      {QString(), QString(), true, ""},
      {QStringLiteral("3.3.0.0"), QStringLiteral("12 MB"), false, "keine gültige Größe"},
      {QStringLiteral("3.3.0.0"), QStringLiteral("-5"), false, "keine gültige Größe"},
      {QStringLiteral("drei"), QStringLiteral("10"), false, "keine gültige Version"},
  };
  for (const TFall& f : faelle) {
    ASSERT_TRUE(Schreibe(datei, Beschreibung(f.version, f.groesse, sha)));
    TUpdateBeschreibung b;
    QString fehler;
    EXPECT_EQ(LeseUpdateBeschreibung(datei, b, fehler), f.ok) << f.groesse.toStdString();
    // An empty fehlerteil is contained in any text, so successful cases check nothing here.
    EXPECT_TRUE(fehler.contains(QString::fromUtf8(f.fehlerteil))) << fehler.toStdString();
  }
  // Defaults of a description without keys; a malformed checksum reads as none.
  ASSERT_TRUE(Schreibe(datei, Beschreibung(QString(), QString(), "xyz")));
  TUpdateBeschreibung b;
  QString fehler;
  ASSERT_TRUE(LeseUpdateBeschreibung(datei, b, fehler));
  EXPECT_EQ(b.Groesse, 0);
  EXPECT_EQ(b.Version, V(0, 0, 0, 0));
  EXPECT_TRUE(b.Sha256.isEmpty());
}

class UpdateAmServer : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without a running server each test stops here instead of waiting on connections.
    ASSERT_GT(http.Port, 0);
    // A fixed day makes the stored day of the check comparable; TearDown brings back the real
    // clock.
    SetzeHeuteFuerTests(TagAus(2026, 3, 2));
    EinstellungSchreiben(252, QStringLiteral("127.0.0.1:") + QString::number(http.Port) + QStringLiteral("/upd"));
    pruefung.Laufend = V(3, 2, 4, 120);
    pruefung.Zielordner = ordner.filePath(QStringLiteral("Downloads"));
    // Every download passes through this lambda, which records the URL and the size limit before
    // calling HttpHole with the test certificate as CA; the certificate test replaces it to change
    // that trust.
    pruefung.Holen = [this](const QString& url, const QString& datei, QString* fehler, qint64 grenze) {
      Adressen << url;
      Grenzen.push_back(grenze);
      return HttpHole(url, datei, fehler, http.CaDatei, grenze);
    };
    installer = QByteArray(50000, 'i');
    // Byte i is i*31 modulo 256, e.g. byte 3 is 93, so the installer is not one repeated value.
    for (int i = 0; i < installer.size(); ++i) installer[i] = static_cast<char>(i * 31);
    ASSERT_TRUE(Schreibe(http.Datei(QStringLiteral("ola_setup.exe")), installer));
  }
  void TearDown() override { EchteUhrVerwenden(); }
  // Writes the description with the given version and size and the lower-case hex SHA-256 of
  // inhalt; content other than the served installer gives a wrong checksum.
  void Beschreibe(const QString& version, qint64 groesse, const QByteArray& inhalt) {
    const QByteArray sha = QCryptographicHash::hash(inhalt, QCryptographicHash::Sha256).toHex();
    ASSERT_TRUE(Schreibe(http.Datei(QStringLiteral("ola_setup.ini")),
                         Beschreibung(version, QString::number(groesse), sha)));
  }
  // The expected path when no file of that name exists yet; VorhandeneDateiImDownloadordnerBleibt
  // covers the other case.
  QString Installer() const { return pruefung.Zielordner + QStringLiteral("/ola_setup.exe"); }

  THttpsTestserver http;
  TEinstellungsordner ordner;
  TTestInteraktion interaktion;
  TUpdatePruefung pruefung;
  QStringList Adressen;
  std::vector<qint64> Grenzen;
  QByteArray installer;
};

TEST_F(UpdateAmServer, NeueAusgabeWirdGeprueftHeruntergeladenUndNieGestartet) {
  Beschreibe(QStringLiteral("3.3.0.0"), installer.size(), installer);
  // The single answer is the yes to the question whether to download.
  interaktion.Antworten.push_back(erJa);
  // On failure the last message is printed to explain the result.
  ASSERT_EQ(pruefung.Pruefe(true), upHeruntergeladen) << (interaktion.Meldungen.empty() ? "" : interaktion.Meldungen.back().text.toStdString());
  const QString basis = QStringLiteral("https://127.0.0.1:") + QString::number(http.Port) + QStringLiteral("/upd/");
  // Exactly two requests from the same base, the description before the installer.
  EXPECT_EQ(Adressen, (QStringList{basis + QStringLiteral("ola_setup.ini"), basis + QStringLiteral("ola_setup.exe")}));
  EXPECT_EQ(pruefung.Installer, Installer());
  QFile f(Installer());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), installer);
  // The file is stored without execute permission.
  EXPECT_FALSE(QFileInfo(Installer()).isExecutable());
  EXPECT_EQ(pruefung.Neueste, V(3, 3, 0, 0));
  // After the download, setting 250 holds the fixed day set in SetUp.
  EXPECT_EQ(EinstellungLesenZahl(250), TagAus(2026, 3, 2));
  ASSERT_EQ(interaktion.Meldungen.size(), 1u);
  EXPECT_TRUE(interaktion.Meldungen[0].text.contains(QStringLiteral("neue OLA-Ausgabe 3.3.0 gefunden")));
  EXPECT_TRUE(interaktion.Meldungen[0].text.contains(QStringLiteral("ältere Version 3.2d.120")));
  EXPECT_TRUE(interaktion.Wartetexte.back() == QStringLiteral("Lade Update herunter..."));
}

TEST_F(UpdateAmServer, ErgebnisseDerPruefung) {
  // Same size as the installer with one byte changed, so only the checksum can tell them apart.
  QByteArray fremd = installer;
  fremd[100] = 'X';
  struct TFall {
    const char* name;
    QString version;
    qint64 groesse;
    QByteArray shaVon;
    int antwort;
    int ergebnis;
    int installerAdressen;
    const char* meldung;  // part of the last message ("" = no message)
  };
  // installerAdressen is 0 when the check stops before any download, and 1 when the installer was
  // fetched and then failed its size or checksum test.
  const std::vector<TFall> faelle = {
      {"gleich", QStringLiteral("3.2.4.120"), installer.size(), installer, erJa, upAktuell, 0, ""},
      {"aelter", QStringLiteral("3.1.9.999"), installer.size(), installer, erJa, upAktuell, 0, ""},
      {"abgelehnt", QStringLiteral("3.3.0.0"), installer.size(), installer, erNein, upAbgelehnt, 0,
       "neue OLA-Ausgabe"},
      {"falsche Größe", QStringLiteral("3.3.0.0"), installer.size() + 1, installer, erJa, upFehler, 1,
       "weist eine andere Größe auf als erwartet"},
      {"falsche Prüfsumme", QStringLiteral("3.3.0.0"), installer.size(), fremd, erJa, upFehler, 1,
       "Prüfsumme (SHA-256)"},
      {"Version keine Zahl", QStringLiteral("3.3.beta.0"), installer.size(), installer, erJa, upFehler, 0,
       "keine gültige Version"},
  };
  for (const TFall& f : faelle) {
    SCOPED_TRACE(f.name);
    Adressen.clear();
    interaktion.Meldungen.clear();
    interaktion.Antworten = {f.antwort};
    Beschreibe(f.version, f.groesse, f.shaVon);
    EXPECT_EQ(pruefung.Pruefe(true), f.ergebnis);
    EXPECT_EQ(Adressen.filter(QStringLiteral("ola_setup.exe")).size(), f.installerAdressen);
    // No case leaves an installer behind, not even the two whose download was fetched and then
    // refused.
    EXPECT_FALSE(QFile::exists(Installer()));
    if (*f.meldung) {
      ASSERT_FALSE(interaktion.Meldungen.empty());
      EXPECT_TRUE(interaktion.Meldungen.back().text.contains(QString::fromUtf8(f.meldung)))
          << interaktion.Meldungen.back().text.toStdString();
    } else {
      EXPECT_TRUE(interaktion.Meldungen.empty());
    }
  }
}

TEST_F(UpdateAmServer, FehlendeBeschreibungWirdGemeldet) {
  // No description file is on the server.
  EXPECT_EQ(pruefung.Pruefe(true), upFehler);
  ASSERT_EQ(interaktion.Meldungen.size(), 1u);
  EXPECT_TRUE(interaktion.Meldungen[0].text.startsWith(
      QStringLiteral("Fehler beim Suchen nach dem Update auf dem Aktualisierungsserver \"https://127.0.0.1:")));
  // A failed check leaves the day of the last check at 0.
  EXPECT_EQ(EinstellungLesenZahl(250), 0);
}

TEST_F(UpdateAmServer, AutomatischNurWennFaellig) {
  Beschreibe(QStringLiteral("3.2.4.120"), installer.size(), installer);
  const int heute = TagAus(2026, 3, 2);
  struct TFall {
    int intervall, letzte, ergebnis;
  };
  // Interval 0 is never due, even with no earlier check. With 30 days, a check exactly 30 days ago
  // is not yet due and one 31 days ago is; that check runs and finds the same version.
  for (const TFall& f : {TFall{0, 0, upNichtFaellig}, TFall{30, heute - 30, upNichtFaellig},
                         TFall{30, heute - 31, upAktuell}}) {
    Adressen.clear();
    EinstellungSchreibenZahl(251, f.intervall);
    EinstellungSchreibenZahl(250, f.letzte);
    EXPECT_EQ(pruefung.Pruefe(false), f.ergebnis) << f.intervall << " " << f.letzte;
    // Only a check that is due makes a request.
    EXPECT_EQ(Adressen.isEmpty(), f.ergebnis == upNichtFaellig);
  }
  // No server address: nothing happens and nothing is said, even on demand.
  EinstellungSchreiben(252, QStringLiteral("   "));
  Adressen.clear();
  EXPECT_EQ(pruefung.Pruefe(true), upFehler);
  EXPECT_TRUE(Adressen.isEmpty());
  EXPECT_TRUE(interaktion.Meldungen.empty());
}

// A client that does not trust the server's certificate gets nothing: the
// check ends with result 0, the description failure is reported, and no
// file is left behind, whichever of the two downloads is refused.
TEST_F(UpdateAmServer, UnbekanntesZertifikatScheitertSauber) {
  Beschreibe(QStringLiteral("3.3.0.0"), installer.size(), installer);
  struct TFall {
    const char* name;
    bool beschreibungVertraut;
    const char* meldung;  // part of the last message
  };
  const TFall faelle[] = {
      {"Beschreibung", false, "Fehler beim Suchen nach dem Update auf dem Aktualisierungsserver"},
      {"Installer", true, "wurde eine neue OLA-Ausgabe 3.3.0 gefunden"},  // the question; the failure is silent
  };
  for (const TFall& f : faelle) {
    SCOPED_TRACE(f.name);
    interaktion.Meldungen.clear();
    interaktion.Antworten = {erJa};
    QStringList fehler;
    // Only in the second case, and only for the description, is the test CA given; every other
    // request has no CA and must fail its certificate check. Refusal texts are collected to count
    // them.
    pruefung.Holen = [&](const QString& url, const QString& datei, QString* text, qint64 grenze) {
      const bool vertraut = f.beschreibungVertraut && url.endsWith(QStringLiteral(".ini"));
      const bool ok = HttpHole(url, datei, text, vertraut ? http.CaDatei : QString(), grenze);
      if (!ok && text) fehler << *text;
      return ok;
    };
    EXPECT_EQ(pruefung.Pruefe(true), upFehler);
    // A single refusal: the first failed transfer ends the check, so no later request follows.
    ASSERT_EQ(fehler.size(), 1);
    EXPECT_TRUE(fehler[0].contains(QStringLiteral("certificate"), Qt::CaseInsensitive)) << fehler[0].toStdString();
    ASSERT_FALSE(interaktion.Meldungen.empty());
    EXPECT_TRUE(interaktion.Meldungen.back().text.contains(QString::fromUtf8(f.meldung)))
        << interaktion.Meldungen.back().text.toStdString();
    EXPECT_FALSE(QFile::exists(Installer()));
    // Hidden files count too, so no partial download may remain under any name.
    EXPECT_TRUE(QDir(pruefung.Zielordner).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_TRUE(pruefung.Installer.isEmpty());
  }
}

// A server that announces or sends far more than a description can need:
// the check stops at its small limit with a message that says so, instead
// of taking in whatever arrives; the installer is limited to its described
// size.
TEST_F(UpdateAmServer, UebergrosseAntwortenWerdenAbgewiesen) {
  Beschreibe(QStringLiteral("3.3.0.0"), installer.size(), installer);
  struct TFall {
    const char* name;
    QStringList verhalten;
    int ergebnis;
    const char* meldung;  // part of the last message
  };
  // LAENGE-LUEGE makes the server announce a length far above the limit, and ENDLOS keeps it
  // sending. The description cases hit the description limit; the endless installer is held to its
  // described size.
  const std::vector<TFall> faelle = {
      {"Beschreibung kündigt 1,5 GB an", {QStringLiteral("LAENGE-LUEGE ola_setup.ini 1610612736")}, upFehler,
       "größer als erlaubt"},
      {"Beschreibung kündigt 100 MB an", {QStringLiteral("LAENGE-LUEGE ola_setup.ini 104857600")}, upFehler,
       "größer als erlaubt"},
      {"Beschreibung ohne Ende", {QStringLiteral("ENDLOS ola_setup.ini")}, upFehler, "größer als erlaubt"},
      {"Installer ohne Ende", {QStringLiteral("ENDLOS ola_setup.exe")}, upFehler, "neue OLA-Ausgabe"},
  };
  for (const TFall& f : faelle) {
    SCOPED_TRACE(f.name);
    http.Verhalte(f.verhalten);
    Adressen.clear();
    Grenzen.clear();
    interaktion.Meldungen.clear();
    interaktion.Antworten = {erJa};
    EXPECT_EQ(pruefung.Pruefe(true), f.ergebnis);
    ASSERT_FALSE(Grenzen.empty());
    // The description is always fetched with kUpdateBeschreibungGrenze, which must also be at most
    // 8 MiB.
    EXPECT_EQ(Grenzen[0], kUpdateBeschreibungGrenze);
    EXPECT_LE(Grenzen[0], qint64(8) * 1024 * 1024);
    // A second request follows only after the description was read; its limit is the described
    // 50000 bytes.
    if (Grenzen.size() > 1) {
      EXPECT_EQ(Grenzen[1], installer.size());
    }
    // For the endless installer the last message is still the question, since its failure adds no
    // message, as in the certificate test.
    ASSERT_FALSE(interaktion.Meldungen.empty());
    EXPECT_TRUE(interaktion.Meldungen.back().text.contains(QString::fromUtf8(f.meldung)))
        << interaktion.Meldungen.back().text.toStdString();
    EXPECT_FALSE(QFile::exists(Installer()));
  }
  http.Verhalte({});
}

// A file of the installer's name in the download folder is the user's: the
// check puts the new one beside it under a free name.
TEST_F(UpdateAmServer, VorhandeneDateiImDownloadordnerBleibt) {
  Beschreibe(QStringLiteral("3.3.0.0"), installer.size(), installer);
  ASSERT_TRUE(QDir().mkpath(pruefung.Zielordner));
  const QString eigene = Installer();
  // Numbers 1 and 2 are taken, so the download must take number 2's successor.
  const QString zweite = pruefung.Zielordner + QStringLiteral("/ola_setup (1).exe");
  ASSERT_TRUE(Schreibe(eigene, "meine Datei"));
  ASSERT_TRUE(Schreibe(zweite, "noch eine"));
  interaktion.Antworten = {erJa};
  ASSERT_EQ(pruefung.Pruefe(true), upHeruntergeladen);
  EXPECT_EQ(pruefung.Installer, pruefung.Zielordner + QStringLiteral("/ola_setup (2).exe"));
  EXPECT_EQ(Lies(eigene), QByteArray("meine Datei"));
  EXPECT_EQ(Lies(zweite), QByteArray("noch eine"));
  EXPECT_EQ(Lies(pruefung.Installer), installer);

  // A failed check leaves the folder as it was.
  Beschreibe(QStringLiteral("3.4.0.0"), installer.size() + 1, installer);
  interaktion.Antworten = {erJa};
  EXPECT_EQ(pruefung.Pruefe(true), upFehler);
  // Still three files: the refused download left nothing, not even under the next free name "(3)".
  EXPECT_EQ(QDir(pruefung.Zielordner).entryList(QDir::Files).size(), 3);
  EXPECT_EQ(Lies(eigene), QByteArray("meine Datei"));

  // FreierDateiname puts " (n)" before the extension with the lowest free n; names not yet present
  // come back unchanged, with or without an extension.
  const std::vector<std::pair<const char*, const char*>> namen = {
      {"ola_setup.exe", "ola_setup (3).exe"}, {"neu.exe", "neu.exe"}, {"ohne", "ohne"}};
  for (const auto& [name, frei] : namen)
    EXPECT_EQ(FreierDateiname(pruefung.Zielordner, QString::fromLatin1(name)),
              pruefung.Zielordner + QLatin1Char('/') + QString::fromLatin1(frei));
}
