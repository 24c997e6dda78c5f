// Accessories: started as separate processes with an argument list (no
// shell in between), documents handed to the desktop's opener, paths used
// with their case, and the messages when nothing can be started.

#include "hilfe/Einstellungsordner.h"
#include "hilfe/TestInteraktion.h"
#include "base/U_Einstellungen.h"
#include "shell/U_Zubehoer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

namespace {

// Writes a shell script that prints its working folder and then each argument in brackets, one per
// line, into ausgabe.teil and then renames it to ausgabe, so the file appears only when complete.
// Only the owner may run it, and the result of setting that permission is returned.
bool SchreibeSkript(const QString& pfad, const QString& ausgabe) {
  QDir().mkpath(QFileInfo(pfad).absolutePath());
  QFile f(pfad);
  if (!f.open(QIODevice::WriteOnly)) return false;
  f.write("#!/bin/sh\n{ pwd; for a in \"$@\"; do echo \"[$a]\"; done; } > \"" + ausgabe.toUtf8() + ".teil\"\n");
  f.write("mv \"" + ausgabe.toUtf8() + ".teil\" \"" + ausgabe.toUtf8() + "\"\n");
  f.close();
  return f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// The output of a started script (it runs on its own; wait for it).
QStringList Ausgabe(const QString& datei) {
  QElapsedTimer uhr;
  uhr.start();
  while (!QFile::exists(datei) && uhr.elapsed() < 10000) QThread::msleep(20);
  QFile f(datei);
  // If the file did not appear within about ten seconds, the list is empty; empty lines are
  // dropped.
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

}  // namespace

// Keeps PATH and restores it after each test, since one test puts its own folder in front.
class Zubehoer : public ::testing::Test {
 protected:
  void SetUp() override { altPfad = qgetenv("PATH"); }
  void TearDown() override { qputenv("PATH", altPfad); }
  // The count goes to esProgramme and entry i to esProgramme + 1 + i; each entry is
  // title;command;arguments;working folder.
  void Eintraege(const QStringList& eintraege) {
    EinstellungSchreibenZahl(esProgramme, eintraege.size());
    for (int i = 0; i < eintraege.size(); ++i) EinstellungSchreiben(esProgramme + 1 + i, eintraege[i]);
  }

  TEinstellungsordner ordner;
  TTestInteraktion interaktion;
  QByteArray altPfad;
};

TEST_F(Zubehoer, ProgrammMitArgumentlisteUndArbeitsordner) {
  // Mixed case in folder and file names checks that the path is used exactly as given.
  const QString skript = ordner.filePath(QStringLiteral("Mein Ordner/Werkzeug.SH"));
  const QString ausgabe = ordner.filePath(QStringLiteral("ausgabe.txt"));
  ASSERT_TRUE(SchreibeSkript(skript, ausgabe));
  const QString arbeit = ordner.filePath(QStringLiteral("Arbeit"));
  ASSERT_TRUE(QDir().mkpath(arbeit));
  // The first entry points nowhere and is never started. The second has quotes, $HOME, * and
  // backquotes in its arguments, and a working folder with a trailing slash and blank.
  Eintraege({QStringLiteral("Anderes;/gibt/es/nicht;;"),
             QStringLiteral("Werkzeug;") + skript + QStringLiteral(";\"zwei Wörter\" $HOME * `id`; ") + arbeit +
                 QStringLiteral("/ ")});

  // The list counts from 0 but StarteZubehoer from 1, so the entry at index 1 is started as number
  // 2.
  const TZubehoer z = ZubehoerListe().at(1);
  EXPECT_EQ(z.Titel, QStringLiteral("Werkzeug"));
  EXPECT_EQ(z.Befehl, skript);

  qint64 pid = 0;
  ASSERT_TRUE(StarteZubehoer(2, &pid));
  EXPECT_GT(pid, 0);
  // The working folder arrives without slash or blank, the quoted words as one argument, and
  // $HOME, * and `id` unchanged, so no shell expanded them.
  EXPECT_EQ(Ausgabe(ausgabe), (QStringList{arbeit, QStringLiteral("[zwei Wörter]"), QStringLiteral("[$HOME]"),
                                           QStringLiteral("[*]"), QStringLiteral("[`id`]")}));
  EXPECT_TRUE(interaktion.Meldungen.empty());
}

TEST_F(Zubehoer, DokumentUeberDenOeffnerOhneParameter) {
  // A stand-in for the desktop's opener, found through the search path.
  const QString werkzeuge = ordner.filePath(QStringLiteral("bin"));
  const QString ausgabe = ordner.filePath(QStringLiteral("geoeffnet.txt"));
  ASSERT_TRUE(SchreibeSkript(werkzeuge + QStringLiteral("/xdg-open"), ausgabe));
  qputenv("PATH", werkzeuge.toUtf8() + ':' + altPfad);
  const QString dokument = ordner.filePath(QStringLiteral("Briefe/Einladung.PDF"));
  QDir().mkpath(QFileInfo(dokument).absolutePath());
  // An empty file is enough for the entry to point at an existing document.
  QFile(dokument).open(QIODevice::WriteOnly);

  Eintraege({QStringLiteral("Einladung;") + dokument + QStringLiteral(";wird nicht benutzt;")});
  ASSERT_TRUE(StarteZubehoer(1));
  const QStringList zeilen = Ausgabe(ausgabe);
  // Two lines: the opener's working folder, then the document as its only argument, with the
  // argument field of the entry left out.
  ASSERT_EQ(zeilen.size(), 2);
  EXPECT_EQ(zeilen[1], QLatin1Char('[') + dokument + QLatin1Char(']'));
}

TEST_F(Zubehoer, FehlschlaegeWerdenGemeldet) {
  // Missing file, missing folder and empty command; numbers 4 and 0 lie outside the three entries.
  Eintraege({QStringLiteral("Fehlt;") + ordner.filePath(QStringLiteral("fehlt.odt")) + QStringLiteral(";;"),
             QStringLiteral("Ohne Ordner;") + ordner.filePath(QStringLiteral("nichtda/brief.odt")) + QStringLiteral(";;"),
             QStringLiteral("Leer;;;")});
  struct TFall {
    int nr;
    const char* ersteMeldung;
  };
  for (const TFall& f : {TFall{1, "Die angegebene Datei \""}, TFall{2, "Der angegebene Pfad \""},
                         TFall{3, "Die Anwendung konnte nicht gestartet werden."},
                         TFall{4, "Die Anwendung konnte nicht gestartet werden."},
                         TFall{0, "Die Anwendung konnte nicht gestartet werden."}}) {
    interaktion.Meldungen.clear();
    qint64 pid = 0;
    EXPECT_FALSE(StarteZubehoer(f.nr, &pid)) << f.nr;
    // Every failed start sets the process id to -1.
    EXPECT_EQ(pid, -1);
    ASSERT_FALSE(interaktion.Meldungen.empty());
    EXPECT_TRUE(interaktion.Meldungen.front().text.startsWith(QString::fromUtf8(f.ersteMeldung))) << f.nr;
    EXPECT_EQ(interaktion.Meldungen.back().text, QStringLiteral("Die Anwendung konnte nicht gestartet werden."));
  }
}

// A second click: a remembered process whose window comes to the front is
// not started again; without a process id, or when no window of it is found
// (the program ended, no display), the accessory starts anew.
TEST_F(Zubehoer, ZweiterKlickHoltStattZuStarten) {
  const QString skript = ordner.filePath(QStringLiteral("werkzeug.sh"));
  const QString ausgabe = ordner.filePath(QStringLiteral("gestartet.txt"));
  ASSERT_TRUE(SchreibeSkript(skript, ausgabe));
  Eintraege({QStringLiteral("Werkzeug;") + skript + QStringLiteral(";;")});
  struct TFall {
    qint64 pid;
    bool fensterGefunden;
    bool gefragt;
    bool gestartet;
  };
  // The callback is asked, with the remembered id, only for ids above zero; when a start happens,
  // pid receives the new process id.
  for (const TFall& f : {TFall{0, true, false, true}, TFall{-1, true, false, true}, TFall{4711, true, true, false},
                         TFall{4711, false, true, true}}) {
    SCOPED_TRACE(testing::Message() << f.pid << " " << f.fensterGefunden);
    QFile::remove(ausgabe);
    std::vector<qint64> gefragt;
    qint64 pid = f.pid;
    EXPECT_TRUE(ZubehoerKlicken(1, pid, [&](qint64 p) {
      gefragt.push_back(p);
      return f.fensterGefunden;
    }));
    EXPECT_EQ(gefragt, f.gefragt ? std::vector<qint64>{f.pid} : std::vector<qint64>{});
    if (f.gestartet) {
      EXPECT_GT(pid, 0);
      EXPECT_NE(pid, f.pid);
      EXPECT_FALSE(Ausgabe(ausgabe).isEmpty());
    } else {
      EXPECT_EQ(pid, f.pid);
      // Gives a start, if one had happened, time to write its file.
      QThread::msleep(200);
      EXPECT_FALSE(QFile::exists(ausgabe));
    }
  }
  // Starting anew can fail: the id becomes -1 after the message.
  Eintraege({QStringLiteral("Weg;/gibt/es/nicht;;")});
  qint64 pid = 4711;
  EXPECT_FALSE(ZubehoerKlicken(1, pid, [](qint64) { return false; }));
  EXPECT_EQ(pid, -1);
  EXPECT_EQ(interaktion.Meldungen.back().text, QStringLiteral("Die Anwendung konnte nicht gestartet werden."));
}
