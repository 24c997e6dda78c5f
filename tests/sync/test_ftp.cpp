// The FTP client against a real server on loopback, plainly and with TLS.

#include "FtpTestserver.h"
#include "VsftpdTestserver.h"
#include "hilfe/TestInteraktion.h"
#include "sync/U_Ftp.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Exact-match search over the recorded wait texts.
bool EnthaeltText(const std::vector<QString>& texte, const QString& text) {
  return std::find(texte.begin(), texte.end(), text) != texte.end();
}

}  // namespace

TEST(FtpVerbindung, DateioperationenAufEinerVerbindung) {
  TFtpTestserver server;
  ASSERT_TRUE(server.Laeuft());
  TTestInteraktion interaktion;
  TFtpVerbindung ftp(server.Optionen());
  ASSERT_EQ(ftp.Verbinde(server.Zugang()), fvOK) << ftp.LetzterFehler().toStdString();
  EXPECT_TRUE(EnthaeltText(interaktion.Wartetexte, QStringLiteral("Verbinde mit FTP-Server...")));
  // Verschluesselt reports whether TLS was negotiated on this connection.
  EXPECT_FALSE(ftp.Verschluesselt());  // the plain server offers no TLS

  QByteArray inhalt(200000, 'x');
  // The bytes i * 7, truncated to char, repeat only every 256 bytes. A dropped, doubled or
  // reordered block would therefore change the content.
  for (int i = 0; i < inhalt.size(); ++i) inhalt[i] = static_cast<char>(i * 7);
  // Lege returns the number of bytes stored, which must equal the full 200000.
  EXPECT_EQ(ftp.Lege(inhalt, QStringLiteral("daten.bin")), inhalt.size());
  EXPECT_TRUE(EnthaeltText(interaktion.Wartetexte, QStringLiteral("Lade daten.bin hoch")));
  EXPECT_EQ(ftp.Groesse(QStringLiteral("daten.bin")), inhalt.size());
  // Groesse reports -1 for a file that does not exist.
  EXPECT_EQ(ftp.Groesse(QStringLiteral("fehlt.bin")), -1);

  QByteArray zurueck;
  ASSERT_TRUE(ftp.Hole(QStringLiteral("daten.bin"), zurueck));
  EXPECT_EQ(zurueck, inhalt);
  EXPECT_TRUE(EnthaeltText(interaktion.Wartetexte, QStringLiteral("Lade daten.bin herunter")));
  EXPECT_FALSE(ftp.Hole(QStringLiteral("fehlt.bin"), zurueck));

  // Renaming over an existing name, deleting, failing on what is not there.
  EXPECT_EQ(ftp.Lege(QByteArray("alt"), QStringLiteral("ziel.txt")), 3);
  // A rename onto an existing name replaces that file: ziel.txt then has the full size of
  // daten.bin.
  EXPECT_TRUE(ftp.Umbenenne(QStringLiteral("daten.bin"), QStringLiteral("ziel.txt")));
  EXPECT_EQ(ftp.Groesse(QStringLiteral("ziel.txt")), inhalt.size());
  // The source is gone after the first rename, so a second rename of it fails.
  EXPECT_FALSE(ftp.Umbenenne(QStringLiteral("daten.bin"), QStringLiteral("x.bin")));
  EXPECT_TRUE(ftp.Loesche(QStringLiteral("ziel.txt")));
  EXPECT_FALSE(ftp.Loesche(QStringLiteral("ziel.txt")));
  EXPECT_FALSE(QFile::exists(server.Pfad(QStringLiteral("ziel.txt"))));

  // A name with a line break never reaches the server as a second command.
  EXPECT_FALSE(ftp.Loesche(QStringLiteral("a\r\nDELE b")));

  // Directories and listings; the connection still works after failures.
  ASSERT_TRUE(ftp.ErstelleVerzeichnis(QStringLiteral("formulare")));
  ASSERT_TRUE(ftp.WechsleVerzeichnis(QStringLiteral("formulare")));
  EXPECT_EQ(ftp.Lege(QByteArray("12345"), QStringLiteral("antrag.pdf")), 5);
  EXPECT_TRUE(QFile::exists(server.Pfad(QStringLiteral("formulare/antrag.pdf"))));
  QStringList namen;
  ASSERT_TRUE(ftp.Namen(namen));
  EXPECT_EQ(namen, QStringList{QStringLiteral("antrag.pdf")});
  std::vector<TFtpEintrag> eintraege;
  ASSERT_TRUE(ftp.Liste(eintraege));
  ASSERT_EQ(eintraege.size(), 1u);
  EXPECT_EQ(eintraege[0].Name, QStringLiteral("antrag.pdf"));
  EXPECT_EQ(eintraege[0].Groesse, 5);
  EXPECT_FALSE(eintraege[0].Verzeichnis);
  EXPECT_TRUE(eintraege[0].Zeit.isValid());
  // A failed change of directory keeps the previous one. Verzeichnis reports it as an absolute
  // path ending in a slash.
  EXPECT_FALSE(ftp.WechsleVerzeichnis(QStringLiteral("/gibtsnicht")));
  EXPECT_EQ(ftp.Verzeichnis(), QStringLiteral("/formulare/"));
  ASSERT_TRUE(ftp.WechsleVerzeichnis(QStringLiteral("/")));
  // From the root, a relative path into the subfolder works for SIZE.
  EXPECT_EQ(ftp.Groesse(QStringLiteral("formulare/antrag.pdf")), 5);
}

TEST(FtpVerbindung, VerbindungsfehlerUndAbbruch) {
  TFtpTestserver server;
  ASSERT_TRUE(server.Laeuft());
  TTestInteraktion interaktion;

  TFtpOptionen optionen = server.Optionen();
  // Two attempts in all, so a wrong password produces the wait text for the second attempt before
  // failing.
  optionen.Versuche = 2;
  TFtpVerbindung ftp(optionen);
  TFtpZugang zugang = server.Zugang();

  // A password of only blanks counts as no credentials, which is a different result from a failed
  // login.
  zugang.Kennwort = QStringLiteral("  ");
  EXPECT_EQ(ftp.Verbinde(zugang), fvKeinZugang);

  zugang.Kennwort = QStringLiteral("falsch");
  EXPECT_EQ(ftp.Verbinde(zugang), fvKeineVerbindung);
  EXPECT_TRUE(EnthaeltText(interaktion.Wartetexte, QStringLiteral("Verbinde... (2. Versuch)")));
  EXPECT_FALSE(ftp.Verbunden());

  // Cancelling during the pause between attempts.
  interaktion.AbbruchNachAbfragen = 2;
  EXPECT_EQ(ftp.Verbinde(zugang), fvAbgebrochen);

  // Cancelling a running transfer drops the connection and fails it.
  interaktion.AbbruchNachAbfragen = -1;
  ASSERT_EQ(ftp.Verbinde(server.Zugang()), fvOK);
  interaktion.AbbruchNachAbfragen = 0;
  // 4 << 20 is 4 MiB, large enough that the cancel query comes while data is still moving. Lege
  // reports failure with a negative count.
  EXPECT_LT(ftp.Lege(QByteArray(4 << 20, 'a'), QStringLiteral("gross.bin")), 0);
  EXPECT_TRUE(ftp.Abgebrochen());
  EXPECT_FALSE(ftp.Verbunden());
}

TEST(FtpVerbindung, TlsMitZertifikatspruefung) {
  // The true argument starts the test server with TLS offered.
  TFtpTestserver server(true);
  ASSERT_TRUE(server.Laeuft());
  TTestInteraktion interaktion;
  {
    TFtpOptionen optionen = server.Optionen();
    optionen.NurTls = true;
    TFtpVerbindung ftp(optionen);
    ASSERT_EQ(ftp.Verbinde(server.Zugang()), fvOK) << ftp.LetzterFehler().toStdString();
    EXPECT_TRUE(ftp.Verschluesselt());
    // Commands over the protected control connection. (This test server
    // cannot protect data connections for this client, so no transfer here.)
    QFile f(server.Pfad(QStringLiteral("a.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("geheim");
    f.close();
    EXPECT_EQ(ftp.Groesse(QStringLiteral("a.txt")), 6);
    EXPECT_TRUE(ftp.Umbenenne(QStringLiteral("a.txt"), QStringLiteral("b.txt")));
    EXPECT_TRUE(ftp.ErstelleVerzeichnis(QStringLiteral("formulare")));
    EXPECT_TRUE(QFile::exists(server.Pfad(QStringLiteral("b.txt"))));
  }
  {
    // A certificate nobody vouches for is refused, not silently accepted.
    TFtpOptionen optionen = server.Optionen();
    // Only the CA file differs from the successful block above, so the refusal comes from
    // certificate checking alone.
    optionen.CaDatei = QStringLiteral("/etc/ssl/certs/ca-certificates.crt");
    TFtpVerbindung ftp(optionen);
    EXPECT_EQ(ftp.Verbinde(server.Zugang()), fvKeineVerbindung);
  }
}

// vsftpd demands TLS for login and data: every operation runs over a
// protected data channel, whether TLS is required by the option or only
// taken because the server offers it.
TEST(FtpVerbindung, TlsAuchAufDemDatenkanal) {
  TVsftpdTestserver server;
  // Skips instead of failing when vsftpd cannot be started, and reports why.
  if (!server.Laeuft()) GTEST_SKIP() << server.Grund().toStdString();
  TTestInteraktion interaktion;
  // Runs the same operations with TLS required and with TLS only offered; both must end up
  // encrypted.
  for (const bool nurTls : {true, false}) {
    SCOPED_TRACE(nurTls ? "NurTls" : "TLS angeboten");
    TFtpOptionen optionen = server.Optionen();
    optionen.NurTls = nurTls;
    TFtpVerbindung ftp(optionen);
    ASSERT_EQ(ftp.Verbinde(server.Zugang()), fvOK) << ftp.LetzterFehler().toStdString();
    EXPECT_TRUE(ftp.Verschluesselt());
    // Changes into the server's working folder, where the files below are created.
    ASSERT_TRUE(ftp.WechsleVerzeichnis(server.Ordner())) << ftp.LetzterFehler().toStdString();

    QByteArray inhalt(300000, 0);
    // Adding nurTls makes the two passes' contents differ, so a file left over from the first pass
    // cannot pass the check.
    for (int i = 0; i < inhalt.size(); ++i) inhalt[i] = static_cast<char>(i * 13 + nurTls);
    ASSERT_EQ(ftp.Lege(inhalt, QStringLiteral("verein.ola")), inhalt.size()) << ftp.LetzterFehler().toStdString();
    // Reads the stored file directly from disk to check the upload independently of Hole.
    QFile lokal(server.Pfad(QStringLiteral("verein.ola")));
    ASSERT_TRUE(lokal.open(QIODevice::ReadOnly));
    EXPECT_EQ(lokal.readAll(), inhalt);
    lokal.close();
    EXPECT_EQ(ftp.Groesse(QStringLiteral("verein.ola")), inhalt.size());

    QByteArray zurueck;
    ASSERT_TRUE(ftp.Hole(QStringLiteral("verein.ola"), zurueck)) << ftp.LetzterFehler().toStdString();
    EXPECT_EQ(zurueck, inhalt);

    // Replacing a file by renaming over it, as the database upload does.
    EXPECT_EQ(ftp.Lege(QByteArray("neu"), QStringLiteral("verein.neu")), 3);
    EXPECT_TRUE(ftp.Umbenenne(QStringLiteral("verein.neu"), QStringLiteral("verein.ola")));
    EXPECT_EQ(ftp.Groesse(QStringLiteral("verein.ola")), 3);
    ASSERT_TRUE(ftp.ErstelleVerzeichnis(QStringLiteral("formulare")));

    // This server has no MLSD: the listing falls back to LIST.
    std::vector<TFtpEintrag> eintraege;
    ASSERT_TRUE(ftp.Liste(eintraege)) << ftp.LetzterFehler().toStdString();
    // Sorted by name because the server's listing order is not fixed.
    std::sort(eintraege.begin(), eintraege.end(), [](const TFtpEintrag& a, const TFtpEintrag& b) { return a.Name < b.Name; });
    ASSERT_EQ(eintraege.size(), 2u);
    EXPECT_EQ(eintraege[0].Name, QStringLiteral("formulare"));
    EXPECT_TRUE(eintraege[0].Verzeichnis);
    EXPECT_EQ(eintraege[1].Name, QStringLiteral("verein.ola"));
    EXPECT_EQ(eintraege[1].Groesse, 3);
    EXPECT_TRUE(eintraege[1].Zeit.isValid());
    QStringList namen;
    ASSERT_TRUE(ftp.Namen(namen));
    namen.sort();
    EXPECT_EQ(namen, (QStringList{QStringLiteral("formulare"), QStringLiteral("verein.ola")}));

    EXPECT_TRUE(ftp.Loesche(QStringLiteral("verein.ola")));
    EXPECT_FALSE(ftp.Loesche(QStringLiteral("verein.ola")));
    EXPECT_FALSE(QFile::exists(server.Pfad(QStringLiteral("verein.ola"))));
    EXPECT_TRUE(ftp.Verbunden());
    ftp.Trenne();
    // Removes the folder so that the next pass can create it again, and its listing again holds
    // exactly two entries.
    QDir(server.Pfad(QStringLiteral("formulare"))).removeRecursively();
  }
  {
    // A CA that did not sign the server's certificate: no connection.
    TFtpOptionen optionen = server.Optionen();
    optionen.CaDatei = QStringLiteral("/etc/ssl/certs/ca-certificates.crt");
    TFtpVerbindung ftp(optionen);
    EXPECT_EQ(ftp.Verbinde(server.Zugang()), fvKeineVerbindung);
    EXPECT_FALSE(ftp.Verbunden());
  }
}

TEST(FtpVerbindung, NurTlsLehntServerOhneTlsAb) {
  TFtpTestserver server;
  ASSERT_TRUE(server.Laeuft());
  TTestInteraktion interaktion;
  TFtpOptionen optionen = server.Optionen();
  optionen.NurTls = true;
  TFtpVerbindung ftp(optionen);
  // The plain server offers no TLS, so requiring it must fail the connection instead of falling
  // back.
  EXPECT_EQ(ftp.Verbinde(server.Zugang()), fvKeineVerbindung);
}

TEST(FtpVerbindung, Listenzeilen) {
  // One listing line, which parser reads it, whether it should parse, and the expected name, size
  // and directory flag.
  struct TFall {
    const char* zeile;
    bool mlsd;
    bool gelesen;
    const char* name;
    qint64 groesse;
    bool verzeichnis;
  };
  // MLSD lines carry facts separated by semicolons, then a blank, then the name. A directory
  // without a size fact gets -1. LIST lines parse with either a time or a year, but a non-numeric
  // size or a "total" line is refused.
  const TFall faelle[] = {
      {"type=file;size=1234;modify=20240102030405; verein.ola", true, true, "verein.ola", 1234, false},
      {"type=dir;modify=20240102030405; formulare", true, true, "formulare", -1, true},
      {"type=file;size=3; name mit blanks.pdf", true, true, "name mit blanks.pdf", 3, false},
      {"kein mlsd", true, false, "", 0, false},
      {"-rw-r--r--   1 owner group   1234 Jan 02 03:04 verein.ola", false, true, "verein.ola", 1234, false},
      {"drwxr-xr-x   2 owner group   4096 Feb 28  2023 alte formulare", false, true, "alte formulare", 4096, true},
      {"-rw-r--r--   1 owner group   zwölf Jan 02 03:04 x", false, false, "", 0, false},
      {"total 12", false, false, "", 0, false},
  };
  for (const TFall& f : faelle) {
    TFtpEintrag e;
    const QString zeile = QString::fromUtf8(f.zeile);
    // Both parsers are static, so no connection is needed to test them.
    const bool gelesen = f.mlsd ? TFtpVerbindung::LeseMlsdZeile(zeile, e) : TFtpVerbindung::LeseListenzeile(zeile, e);
    ASSERT_EQ(gelesen, f.gelesen) << f.zeile;
    // Fields are checked only for lines that were meant to parse.
    if (!gelesen) continue;
    EXPECT_EQ(e.Name, QString::fromUtf8(f.name)) << f.zeile;
    EXPECT_EQ(e.Groesse, f.groesse) << f.zeile;
    EXPECT_EQ(e.Verzeichnis, f.verzeichnis) << f.zeile;
  }
}
