// The accessories menu of the main window and the update command: the empty
// menu leads to the settings, a second click on a running accessory brings
// its window to the front (on a private Xvfb display), and the update check
// on demand saves the data first.

#include "tools/U_Beispielverein.h"
#include "core/U_OLA.h"
#include "config/F_Einstellungen.h"
#include "shell/F_Hauptfenster.h"
#include "shell/F_Hauptmenue.h"
#include "shell/F_Zubehoer.h"
#include "base/U_Einstellungen.h"

#include "hilfe/Beispieldaten.h"
#include "hilfe/Einstellungsordner.h"
#include "hilfe/TestInteraktion.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <csignal>
#include <cstdlib>
#include <memory>

namespace {

const QString kZubehoer = QStringLiteral("&Zubehör");

// Polls until bedingung holds or the time is up.
template <typename F>
bool Warte(F bedingung, int ms = 8000) {
  QElapsedTimer uhr;
  uhr.start();
  while (!bedingung()) {
    if (uhr.elapsed() > ms) return false;
    QThread::msleep(30);
  }
  return true;
}

// A private X display for one test; DISPLAY points to it while it lives.
class TXvfb {
 public:
  TXvfb() {
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()) return;
    FAltesDisplay = qgetenv("DISPLAY");
    FProzess.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                                            QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                                            QStringLiteral("800x600x24")});
    if (!FProzess.waitForStarted(5000)) return;
    QByteArray aus;
    while (!aus.contains('\n') && FProzess.waitForReadyRead(10000)) aus += FProzess.readAllStandardOutput();
    bool ok = false;
    const int nummer = aus.trimmed().toInt(&ok);
    if (!ok) return;
    Display = ":" + QByteArray::number(nummer);
    qputenv("DISPLAY", Display);
  }
  ~TXvfb() {
    if (FAltesDisplay.isEmpty())
      qunsetenv("DISPLAY");
    else
      qputenv("DISPLAY", FAltesDisplay);
    FProzess.terminate();
    if (!FProzess.waitForFinished(3000)) FProzess.kill();
    FProzess.waitForFinished(3000);
  }
  bool Laeuft() const { return !Display.isEmpty(); }

  // The window with the input focus.
  quint32 Fokus() const {
    xcb_connection_t* c = xcb_connect(Display.constData(), nullptr);
    quint32 fenster = 0;
    if (!xcb_connection_has_error(c)) {
      xcb_get_input_focus_reply_t* a = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
      if (a) fenster = a->focus;
      std::free(a);
    }
    xcb_disconnect(c);
    return fenster;
  }

  QByteArray Display;

 private:
  QByteArray FAltesDisplay;
  QProcess FProzess;
};

class Zubehoermenue : public ::testing::Test {
 protected:
  void SetUp() override {
    EinstellungSchreibenZahl(205, 1);
    EinstellungSchreibenZahl(esProgramme, 0);
  }
  void TearDown() override { fenster.reset(); }
  void Fenster() {
    fenster = std::make_unique<TfrmOLA>();
    menue = fenster->findChild<THauptmenue*>();
    ASSERT_NE(menue, nullptr);
  }
  // The menu bar entry "&Zubehör" that is not the menu.
  QAction* LeererEintrag() const {
    for (QAction* a : fenster->menuBar()->actions())
      if (a->text() == kZubehoer && !a->menu()) return a;
    return nullptr;
  }
  QMenu* Menue() const { return menue->Menue(kZubehoer); }

  TEinstellungsordner ordner;
  TTestInteraktion ia;
  std::unique_ptr<TfrmOLA> fenster;
  THauptmenue* menue = nullptr;
};

}  // namespace

TEST_F(Zubehoermenue, LeeresMenueOeffnetDieEinstellungenUndWirdNeuGebaut) {
  ASSERT_NO_FATAL_FAILURE(Fenster());
  QAction* leer = LeererEintrag();
  ASSERT_NE(leer, nullptr);
  EXPECT_TRUE(leer->isVisible());
  EXPECT_EQ(leer->statusTip(), QStringLiteral("Zubehörprogramme"));
  EXPECT_FALSE(Menue()->menuAction()->isVisible());

  int seite = -1;
  QTimer::singleShot(200, [&seite] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* einstellungen = dynamic_cast<TfrmEinstellungen*>(w); einstellungen && einstellungen->isVisible()) {
        seite = einstellungen->Register1->currentIndex();
        // Meanwhile an accessory appears (as if added on that page).
        EinstellungSchreibenZahl(esProgramme, 1);
        EinstellungSchreiben(esProgramme + 1, QStringLiteral("Rechner;/usr/bin/true;;"));
        einstellungen->reject();
      }
  });
  leer->trigger();
  EXPECT_EQ(seite, TfrmEinstellungen::seiteZubehoer);
  // The menus were rebuilt: the menu with its item replaces the plain entry.
  EXPECT_FALSE(leer->isVisible());
  EXPECT_TRUE(Menue()->menuAction()->isVisible());
  ASSERT_EQ(Menue()->actions().size(), 1);
  EXPECT_EQ(Menue()->actions()[0]->text(), QStringLiteral("Rechner"));

  // Setting 205 off hides both.
  EinstellungSchreibenZahl(205, 0);
  fenster->MenuesAktualisieren();
  EXPECT_FALSE(leer->isVisible());
  EXPECT_FALSE(Menue()->menuAction()->isVisible());
}

TEST_F(Zubehoermenue, ZweiterKlickHoltDasLaufendeProgrammNachVorn) {
  const QString uhr = QStandardPaths::findExecutable(QStringLiteral("xclock"));
  if (uhr.isEmpty()) GTEST_SKIP() << "xclock (Paket x11-apps) fehlt";
  TXvfb x;
  if (!x.Laeuft()) GTEST_SKIP() << "Xvfb (Paket xvfb) startet nicht";
  EinstellungSchreibenZahl(esProgramme, 1);
  EinstellungSchreiben(esProgramme + 1, QStringLiteral("Uhr;") + uhr + QStringLiteral(";-geometry 200x200+0+0;"));
  ASSERT_NO_FATAL_FAILURE(Fenster());
  QAction* punkt = Menue()->actions().value(0);
  ASSERT_NE(punkt, nullptr);
  const auto prozess = [&] { return Menue()->actions().value(0)->property("ola_prozess").toLongLong(); };

  punkt->trigger();
  const qint64 erster = prozess();
  ASSERT_GT(erster, 0);
  ASSERT_TRUE(Warte([&] { return FensterVonProzess(erster) != 0; }));
  const quint32 fenster1 = FensterVonProzess(erster);

  // A second clock on top of it takes the focus.
  qint64 andere = 0;
  ASSERT_TRUE(QProcess::startDetached(uhr, {QStringLiteral("-geometry"), QStringLiteral("200x200+0+0")}, QString(), &andere));
  ASSERT_TRUE(Warte([&] { return FensterVonProzess(andere) != 0; }));
  ASSERT_TRUE(ProzessfensterNachVorn(andere));
  ASSERT_EQ(x.Fokus(), FensterVonProzess(andere));

  // The second click on the item: the first clock comes back, none starts.
  punkt->trigger();
  EXPECT_EQ(prozess(), erster);
  EXPECT_EQ(x.Fokus(), fenster1);
  EXPECT_TRUE(ia.Meldungen.empty());

  // Once it has ended, the click starts it anew.
  ::kill(static_cast<pid_t>(erster), SIGTERM);
  ASSERT_TRUE(Warte([&] { return FensterVonProzess(erster) == 0; }));
  punkt->trigger();
  const qint64 zweiter = prozess();
  EXPECT_GT(zweiter, 0);
  EXPECT_NE(zweiter, erster);
  EXPECT_TRUE(Warte([&] { return FensterVonProzess(zweiter) != 0; }));

  // Rebuilding the menus forgets the process.
  fenster->MenuesAktualisieren();
  EXPECT_EQ(prozess(), 0);

  ::kill(static_cast<pid_t>(zweiter), SIGTERM);
  ::kill(static_cast<pid_t>(andere), SIGTERM);
  // No process, no window.
  EXPECT_EQ(FensterVonProzess(0), 0u);
  EXPECT_FALSE(ProzessfensterNachVorn(-1));
}

TEST_F(Zubehoermenue, UpdateAufWunschSichertErstDieDaten) {
  // A database whose folder is gone: saving fails and the user is asked
  // whether to go on with the update anyway (reason 4).
  const QString unterordner = ordner.filePath(QStringLiteral("daten"));
  ASSERT_TRUE(QDir().mkpath(unterordner));
  const QString datei = unterordner + QStringLiteral("/verein.ola");
  {
    TOLA db;
    ErzeugeBeispieldatenbank(db, 5, 1);
    ASSERT_TRUE(db.SpeichereUnter(datei, false));
  }
  // An address of the wrong scheme: a check that runs says so at once.
  EinstellungSchreiben(252, QStringLiteral("http://update.example.org"));
  ASSERT_NO_FATAL_FAILURE(Fenster());
  ia.Anmeldungen = {{QStringLiteral("Kasse"), QStringLiteral("kasse")}};
  ia.Kennwoerter = {QStringLiteral("kasse"), QStringLiteral("kasse")};
  ASSERT_EQ(fenster->DateiOeffnen(datei), 1) << (ia.Meldungen.empty() ? QString() : ia.Meldungen.back().text).toStdString();
  ASSERT_TRUE(QDir(unterordner).removeRecursively());

  // "Nein" stops before the check; "Ja" goes on to it.
  for (const bool weiter : {false, true}) {
    SCOPED_TRACE(weiter);
    fenster->Datenbank()->Modifiziert = true;
    ia.Meldungen.clear();
    ia.Antworten = {weiter ? erJa : erNein};
    menue->Ausfuehren(TBefehl::UpdatePruefen);
    QStringList texte;
    for (const auto& m : ia.Meldungen) texte << m.text;
    qsizetype frage = -1;
    for (qsizetype i = 0; i < texte.size() && frage < 0; ++i)
      if (texte[i].contains(QStringLiteral("die Aktualisierung durchführen"))) frage = i;
    ASSERT_GE(frage, 0) << texte.join(QLatin1Char('\n')).toStdString();
    if (weiter) {
      ASSERT_EQ(texte.size(), frage + 2) << texte.join(QLatin1Char('\n')).toStdString();
      EXPECT_TRUE(texte.last().contains(QStringLiteral("HTTPS"))) << texte.last().toStdString();
    } else {
      EXPECT_EQ(texte.size(), frage + 1) << texte.join(QLatin1Char('\n')).toStdString();
    }
  }
}
