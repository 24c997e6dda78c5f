// A save killed with SIGKILL at any moment leaves a readable database: the
// old file or the complete new one, never a torn mixture of both.

#include "tools/U_Beispielverein.h"
#include "core/U_OLA.h"

#include "hilfe/TestInteraktion.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray Inhalt(const QString& name) {
  QFile f(name);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Members of the file as read from disk; -1 when it does not read.
int MitgliederDerDatei(const QString& name) {
  TOLA db;
  TOLAStream stream(Inhalt(name));
  try {
    return db.LeseStream(stream) ? db.AnzahlMitglieder() : -1;
  } catch (const EStreamLesefehler&) {
    return -1;
  }
}

TEST(Abbruch, KillWaehrendDesSpeichernsLaesstEineLesbareDatei) {
  TTestInteraktion ia;
  QTemporaryDir ordner;
  TOLA db;
  ErzeugeBeispielverein(db, 3000, 5);
  db.Dateiname = ordner.filePath(QStringLiteral("verein.ola"));
  ASSERT_TRUE(db.Speichere());
  const int anzahl = db.AnzahlMitglieder();

  // How long one save takes here, to spread the kills across it.
  QElapsedTimer uhr;
  uhr.start();
  ASSERT_TRUE(db.Speichere());
  const qint64 dauerUs = std::max<qint64>(1000, uhr.nsecsElapsed() / 1000);

  // Kills that left a half-written temporary file behind (none where the
  // temporary file has no name until it is complete).
  int getroffen = 0;
  for (int runde = 0; runde < 12; ++runde) {
    const QByteArray vorher = Inhalt(db.Dateiname);
    const pid_t kind = fork();
    ASSERT_GE(kind, 0);
    if (kind == 0) {
      // Saves changed contents over and over until killed.
      for (int n = 0;; ++n) {
        db.Dateibeschreibung = QStringLiteral("Fassung %1").arg(n);
        if (!db.Speichere()) _exit(3);
      }
    }
    usleep(static_cast<useconds_t>(dauerUs * (3 + runde) / 4));
    ASSERT_EQ(kill(kind, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(kind, &status, 0), kind);
    ASSERT_TRUE(WIFSIGNALED(status)) << "Kindprozess endete selbst mit " << WEXITSTATUS(status);

    const QByteArray jetzt = Inhalt(db.Dateiname);
    EXPECT_TRUE(jetzt == vorher || MitgliederDerDatei(db.Dateiname) == anzahl) << "Runde " << runde;
    const QStringList reste =
        QDir(ordner.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("verein.ola."));
    if (!reste.isEmpty()) ++getroffen;
    for (const QString& rest : reste) QFile::remove(ordner.filePath(rest));
  }
  RecordProperty("getroffen", getroffen);
  EXPECT_EQ(MitgliederDerDatei(db.Dateiname), anzahl);
}

}  // namespace
