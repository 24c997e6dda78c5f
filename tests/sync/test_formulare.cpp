// Shared forms against a real FTP server on loopback: listing, download into
// the local forms folder (opened only through the hook), upload by staging
// name, rename and delete, and the names that must never become paths.

#include "FtpTestserver.h"
#include "hilfe/Dateihilfe.h"
#include "hilfe/TestInteraktion.h"
#include "sync/U_Formulare.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <utility>
#include <vector>

namespace {

// Sorts the names so that checks do not depend on the order in which the server listed the files.
QStringList Namen(const TFormulare& formulare) {
  QStringList namen;
  for (const TFormular& f : formulare.Liste()) namen << f.Name;
  namen.sort();
  return namen;
}

}  // namespace

TEST(Formulare, NamenDieKeinPfadWerdenDuerfen) {
  // Each case pairs a name with whether it is accepted. Blanks inside a name are allowed, but a
  // leading dot, "..", any slash or backslash, control characters and the empty name are refused.
  const std::vector<std::pair<const char*, bool>> faelle = {
      {"Antrag.pdf", true},      {"Beitrittserklärung 2026.docx", true}, {"a..b", false},
      {"..", false},             {".versteckt", false},                  {"../ola.ini", false},
      {"unter/datei.txt", false}, {"C:\\datei.txt", false},              {"zeile\numbruch", false},
      {"tab\tname", false},      {"", false},
  };
  // Both functions must agree on every case: a refused name also yields an empty local path, so it
  // can never be joined onto the folder.
  for (const auto& [name, gueltig] : faelle) {
    const QString n = QString::fromUtf8(name);
    EXPECT_EQ(FormularnameGueltig(n), gueltig) << name;
    EXPECT_EQ(LokalerFormularPfad(QStringLiteral("/tmp/verein/Formulare"), n).isEmpty(), !gueltig) << name;
  }
  EXPECT_EQ(LokalerFormularPfad(QStringLiteral("/tmp/verein/Formulare"), QStringLiteral("Antrag.pdf")),
            QStringLiteral("/tmp/verein/Formulare/Antrag.pdf"));
  // The forms folder is derived from the database file's path: "/tmp/verein/verein.ola" gives the
  // sibling folder "/tmp/verein/Formulare".
  EXPECT_EQ(LokalerFormularOrdner(QStringLiteral("/tmp/verein/verein.ola")), QStringLiteral("/tmp/verein/Formulare"));
}

TEST(Formulare, ListentexteDeutsch) {
  // The expected texts round to whole kilobytes: 1536 bytes is 1.5 kB and becomes 2, and 100 bytes
  // is about 0.1 kB and becomes 0. German formatting puts a dot between thousands, so 1234 kB
  // reads "1.234 kB".
  EXPECT_EQ(KilobyteText(1536), QStringLiteral("2 kB"));
  EXPECT_EQ(KilobyteText(100), QStringLiteral("0 kB"));
  EXPECT_EQ(KilobyteText(1234 * 1024), QStringLiteral("1.234 kB"));
  EXPECT_TRUE(SpeicherbedarfText(3 * 1024 * 1024).endsWith(QStringLiteral(" beträgt 3,0 MB.")));
  // The time is built in local time and stored as UTC. FormularZeile must turn it back into local
  // day.month.year - hour:minute, with name, time and size separated by semicolons.
  TFormular f{QStringLiteral("Antrag.pdf"), 1536,
              QDateTime(QDate(2026, 3, 2), QTime(14, 5), Qt::LocalTime).toUTC()};
  EXPECT_EQ(FormularZeile(f), QStringLiteral("Antrag.pdf;02.03.2026 - 14:05;2 kB"));
}

// Cancels the wait window as soon as a text beginning with abbrechenBeim is
// shown; showing the next text clears the cancel, as the wait window does.
class TAbbruchInteraktion : public TTestInteraktion {
 public:
  // Keeps only a reference to the fixture's abbrechenBeim, so a test can change the prefix between
  // calls without building a new interaction object.
  explicit TAbbruchInteraktion(const QString& abbrechenBeim) : FAbbrechenBeim(abbrechenBeim) {}
  void WartenAnzeigen(const QString& text) override {
    TTestInteraktion::WartenAnzeigen(text);
    const bool abbrechen = !FAbbrechenBeim.isEmpty() && text.startsWith(FAbbrechenBeim);
    // The value is set again for every shown text, so a cancel armed by a matching text ends as
    // soon as any other text is shown.
    AbbruchNachAbfragen = abbrechen ? 0 : -1;
  }

 private:
  // The referenced string must outlive this object. In the fixture, abbrechenBeim is declared
  // before interaktion, so it is built first and destroyed last.
  const QString& FAbbrechenBeim;
};

class FormulareAmServer : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.Laeuft());
    // The hook only records each request and reports success, so no test ever starts an outside
    // program.
    SetzeFormularOeffner([this](const QString& pfad, bool imOrdner) {
      Geoeffnet.push_back({pfad, imOrdner});
      return true;
    });
  }
  // The hook's lambda captures this, so it is cleared here. Otherwise a later test would push into
  // a destroyed fixture's vector.
  void TearDown() override { SetzeFormularOeffner(nullptr); }

  QString Lokal(const QString& name) const { return lokal.filePath(QStringLiteral("Formulare/") + name); }
  QString AmServer(const QString& name) const { return server.Pfad(QStringLiteral("Formulare/") + name); }
  QStringList Serverdateien() const {
    // QDir::Hidden is included so that leftover staging files, whose names begin with a dot, would
    // show up in the checks.
    return QDir(server.Pfad(QStringLiteral("Formulare"))).entryList(QDir::Files | QDir::Hidden, QDir::Name);
  }

  // Declaration order matters: server and lokal must be built before formulare, which reads their
  // access data and folder in its initialiser.
  TFtpTestserver server;
  QTemporaryDir lokal;
  QString abbrechenBeim;
  TAbbruchInteraktion interaktion{abbrechenBeim};
  TFormulare formulare{server.Zugang(), lokal.filePath(QStringLiteral("Formulare")), server.Optionen()};
  std::vector<std::pair<QString, bool>> Geoeffnet;
};

TEST_F(FormulareAmServer, OrdnerWirdAngelegtUndGelistet) {
  // Oeffne creates the Formulare folder on the server, which starts out missing, and lists it as
  // empty.
  ASSERT_TRUE(formulare.Oeffne()) << formulare.Verbindung().LetzterFehler().toStdString();
  EXPECT_TRUE(QDir(server.Pfad(QStringLiteral("Formulare"))).exists());
  EXPECT_TRUE(formulare.Liste().empty());

  ASSERT_TRUE(Schreibe(AmServer(QStringLiteral("Antrag.pdf")), QByteArray(1536, 'a')));
  ASSERT_TRUE(Schreibe(AmServer(QStringLiteral("Satzung.doc")), QByteArray(1024 * 1024, 's')));
  // The hidden file and the subfolder must be left out of both the list and the sum, which is 1536
  // + 1048576 = 1050112 bytes.
  ASSERT_TRUE(Schreibe(AmServer(QStringLiteral(".versteckt")), QByteArray(5000, 'v')));
  ASSERT_TRUE(QDir().mkpath(AmServer(QStringLiteral("Unterordner"))));
  ASSERT_TRUE(formulare.Aktualisiere());
  EXPECT_EQ(Namen(formulare), (QStringList{QStringLiteral("Antrag.pdf"), QStringLiteral("Satzung.doc")}));
  EXPECT_EQ(formulare.Summe(), 1536 + 1024 * 1024);
  EXPECT_TRUE(formulare.Zeilen().filter(QStringLiteral("Antrag.pdf;")).value(0).endsWith(QStringLiteral(";2 kB")));
  EXPECT_TRUE(interaktion.Meldungen.empty());
}

TEST_F(FormulareAmServer, HerunterladenOeffnetNurUeberDenHook) {
  ASSERT_TRUE(formulare.Oeffne());
  ASSERT_TRUE(Schreibe(AmServer(QStringLiteral("Antrag.pdf")), "neu vom Server"));
  // A stale local copy exists, so this checks that the download overwrites it.
  ASSERT_TRUE(Schreibe(Lokal(QStringLiteral("Antrag.pdf")), "alte Kopie"));

  ASSERT_TRUE(formulare.Herunterladen(QStringLiteral("Antrag.pdf")));
  EXPECT_EQ(Lies(Lokal(QStringLiteral("Antrag.pdf"))), QByteArray("neu vom Server"));
  ASSERT_EQ(Geoeffnet.size(), 1u);
  EXPECT_EQ(Geoeffnet[0], std::make_pair(Lokal(QStringLiteral("Antrag.pdf")), false));
  EXPECT_FALSE(QFileInfo(Lokal(QStringLiteral("Antrag.pdf"))).isExecutable());

  ASSERT_TRUE(formulare.Herunterladen(QStringLiteral("Antrag.pdf"), true));
  EXPECT_TRUE(Geoeffnet.back().second);

  // A failed download opens nothing and leaves the local copy alone; a name
  // that would leave the folder never reaches the server.
  Geoeffnet.clear();
  ASSERT_TRUE(Schreibe(Lokal(QStringLiteral("Fehlt.pdf")), "lokal"));
  // Fehlt.pdf exists only locally, so the server transfer fails, and the local copy must be
  // neither truncated nor replaced.
  EXPECT_FALSE(formulare.Herunterladen(QStringLiteral("Fehlt.pdf")));
  EXPECT_EQ(Lies(Lokal(QStringLiteral("Fehlt.pdf"))), QByteArray("lokal"));
  EXPECT_FALSE(formulare.Herunterladen(QStringLiteral("../ola.ini")));
  EXPECT_FALSE(formulare.Herunterladen(QStringLiteral(".versteckt")));
  EXPECT_TRUE(Geoeffnet.empty());
  // Each of the three refused downloads reports exactly one message.
  EXPECT_EQ(interaktion.Meldungen.size(), 3u);
}

TEST_F(FormulareAmServer, HochladenErsetztNurNachVollstaendigerUebertragung) {
  ASSERT_TRUE(formulare.Oeffne());
  ASSERT_TRUE(Schreibe(AmServer(QStringLiteral("Antrag.pdf")), "gute Fassung"));
  const QString neu = lokal.filePath(QStringLiteral("upload/Antrag.pdf"));
  const QByteArray inhalt(70000, 'n');
  ASSERT_TRUE(Schreibe(neu, inhalt));

  // The connection breaks while the staging copy is stored: the good copy stays.
  server.StoereBei(QStringLiteral("STOR"), QStringLiteral(".ola-hochladen-"));
  EXPECT_FALSE(formulare.Hochladen(neu));
  EXPECT_TRUE(server.StoerungVerbraucht());
  EXPECT_EQ(Lies(AmServer(QStringLiteral("Antrag.pdf"))), QByteArray("gute Fassung"));

  interaktion.Meldungen.clear();
  formulare.Trenne();
  // After Trenne, Hochladen is expected to connect again by itself.
  ASSERT_TRUE(formulare.Hochladen(neu)) << formulare.Verbindung().LetzterFehler().toStdString();
  EXPECT_EQ(Lies(AmServer(QStringLiteral("Antrag.pdf"))), inhalt);
  // A successful upload leaves no staging file behind on the server.
  EXPECT_EQ(Serverdateien().filter(QStringLiteral(".ola-hochladen-")).size(), 0) << Serverdateien().join(' ').toStdString();
  EXPECT_EQ(Namen(formulare), QStringList{QStringLiteral("Antrag.pdf")});
  EXPECT_TRUE(interaktion.Meldungen.empty());

  // A cancel during the transfer: the staging copy is cleared away, the
  // server copy stays.
  abbrechenBeim = QStringLiteral("Lade .ola-hochladen-");
  ASSERT_TRUE(Schreibe(neu, QByteArray(90000, 'c')));
  EXPECT_FALSE(formulare.Hochladen(neu));
  EXPECT_EQ(Lies(AmServer(QStringLiteral("Antrag.pdf"))), inhalt);
  EXPECT_EQ(Serverdateien(), QStringList{QStringLiteral("Antrag.pdf")});
  // A cancel by the user produces no error message.
  EXPECT_TRUE(interaktion.Meldungen.empty());
  // Cleared so that later wait texts do not cancel.
  abbrechenBeim.clear();

  // A local file whose name may not become a server name is refused.
  const QString versteckt = lokal.filePath(QStringLiteral("upload/.profil"));
  ASSERT_TRUE(Schreibe(versteckt, "x"));
  EXPECT_FALSE(formulare.Hochladen(versteckt));
  EXPECT_FALSE(QFile::exists(AmServer(QStringLiteral(".profil"))));
}

TEST_F(FormulareAmServer, UmbenennenUndLoeschen) {
  ASSERT_TRUE(formulare.Oeffne());
  ASSERT_TRUE(Schreibe(AmServer(QStringLiteral("Antrag.pdf")), "a"));
  ASSERT_TRUE(Schreibe(server.Pfad(QStringLiteral("verein.ola")), "datenbank"));

  // Same name, blanks, and names that leave the folder send nothing.
  for (const QString& neu : {QStringLiteral("Antrag.pdf"), QStringLiteral("   "), QStringLiteral("../verein.ola"),
                            QStringLiteral(".versteckt")}) {
    // The return value is ignored. The server listing alone proves that no rename was sent for any
    // of these names.
    formulare.Umbenennen(QStringLiteral("Antrag.pdf"), neu);
    EXPECT_EQ(Serverdateien(), QStringList{QStringLiteral("Antrag.pdf")}) << neu.toStdString();
  }
  // The database file one level up must survive the attempt to rename onto "../verein.ola".
  EXPECT_EQ(Lies(server.Pfad(QStringLiteral("verein.ola"))), QByteArray("datenbank"));

  // Blanks around the new name are trimmed before the rename.
  ASSERT_TRUE(formulare.Umbenennen(QStringLiteral("Antrag.pdf"), QStringLiteral("  Aufnahmeantrag.pdf ")));
  EXPECT_EQ(Serverdateien(), QStringList{QStringLiteral("Aufnahmeantrag.pdf")});
  EXPECT_EQ(Namen(formulare), QStringList{QStringLiteral("Aufnahmeantrag.pdf")});

  // A path that leaves the folder is refused before any command is sent, so the database file
  // stays.
  EXPECT_FALSE(formulare.Loeschen(QStringLiteral("../verein.ola")));
  EXPECT_TRUE(QFile::exists(server.Pfad(QStringLiteral("verein.ola"))));
  ASSERT_TRUE(formulare.Loeschen(QStringLiteral("Aufnahmeantrag.pdf")));
  EXPECT_TRUE(Serverdateien().isEmpty());
  EXPECT_TRUE(formulare.Liste().empty());
}
