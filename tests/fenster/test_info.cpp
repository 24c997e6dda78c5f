// The information windows on the offscreen platform: file information of a
// sample club, record information and version history.
//
// With OLA_SCHAUBILD=anmeldung or =dateiinfo the test "Schaubild" shows that
// window for OLA_SCHAUBILD_SEKUNDEN seconds (default 6), so that
// scripts/screenshots can take its picture on a real display.

#include "tools/U_Beispielverein.h"
#include "core/U_OLA.h"
#include "shell/F_Anmeldung.h"
#include "shell/F_Info.h"
#include "shell/F_OLADatensatzinfo.h"
#include "shell/F_OLAInfo.h"
#include "shell/F_VersionInfo.h"
#include "core/U_AktDatenbank.h"
#include "shell/U_Dateiinfo.h"
#include "lists/F_Druck.h"
#include "base/U_Datum.h"

#include "hilfe/TestInteraktion.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

class Infofenster : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fixed clock derived from the sample's reference day keeps every printed date and time the
    // same on each run.
    SetzeJetztFuerTests(Beispielverein::Bezugstag() + 0.5);
    db.Erzeuge(false, true);
    ErzeugeBeispielverein(db, 40, 11);
    // A fixed path; the file information shows only its file name.
    db.Dateiname = QStringLiteral("/daten/verein/Beispielverein.ola");
    // The text from the title callback reappears in the file information row about references to
    // the global club object.
    db.Anmelden(this, [] { return QStringLiteral("OLA Mitgliederverwaltung - Beispielverein.ola"); }, nullptr);
    // TfrmOLAInfo is built without a database argument, yet its rows must equal
    // DateiinfoZeilen(db); it reaches db through the owner registered here.
    SetzeHauptbesitz(&besitz);
  }
  void TearDown() override {
    // Cleared before besitz is destroyed, so no later test finds a pointer to it.
    SetzeHauptbesitz(nullptr);
    EchteUhrVerwenden();
  }

  TTestInteraktion interaktion;
  TDatenbankbesitz besitz;
  // Declared after besitz because its initializer calls it and members are initialized in
  // declaration order; the reference is valid only while besitz holds the database.
  TOLA& db = *besitz.Uebernehmen(std::make_unique<TOLA>());
};

// "Drucken" in the menu bar, clicked: the master data printout.
TEST_F(Infofenster, DateiinfoDrucktDieStammdaten) {
  QTemporaryDir ordner;
  const QString datei = ordner.filePath(QStringLiteral("stammdaten.pdf"));
  // ziel is declared before the window that points at it, so it is destroyed after that window.
  auto ziel = TDruckziel::Pdf(datei, false);
  TfrmOLAInfo fenster;
  fenster.Druckziel = ziel.get();
  fenster.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));
  auto* leiste = fenster.findChild<QMenuBar*>();
  ASSERT_NE(leiste, nullptr);
  // The click lands on the centre of the Drucken entry in the menu bar itself, which prints
  // without opening a submenu.
  QTest::mouseClick(leiste, Qt::LeftButton, {}, leiste->actionGeometry(fenster.mnuDrucken).center());
  ASSERT_FALSE(interaktion.Wartetexte.empty());
  EXPECT_EQ(interaktion.Wartetexte.front(), QStringLiteral("Drucke Stammdaten"));
  EXPECT_TRUE(interaktion.Meldungen.empty());
  // A size above 1000 bytes is the check that the printout was actually written.
  EXPECT_GT(QFileInfo(datei).size(), 1000);
}

TEST_F(Infofenster, DateiinfoZeigtDieZeilenDesVereins) {
  TfrmOLAInfo fenster;
  fenster.show();
  EXPECT_EQ(fenster.windowTitle(), "Informationen zur Datei");
  // Each row is a label and a value joined by ";", exactly as DateiinfoZeilen gives them for the
  // same db.
  const QStringList zeilen = fenster.Zeilen();
  EXPECT_EQ(zeilen, DateiinfoZeilen(db));
  EXPECT_EQ(zeilen.value(0), "Dateibeschreibung:;" + db.Dateibeschreibung);
  // Row 4 shows only the file name of the path set in SetUp.
  EXPECT_EQ(zeilen.value(4), "Dateiname:;Beispielverein.ola");
  EXPECT_TRUE(zeilen.contains("Referenzen auf globales Vereinsobjekt: 1;OLA Mitgliederverwaltung - Beispielverein.ola"));
  EXPECT_TRUE(zeilen.contains("Vereinsbezeichnung:;" + db.Stammdaten.Vereinsbezeichnung));
  EXPECT_TRUE(zeilen.contains("Anzahl Vereinskonten:;" + QString::number(db.Stammdaten.Vereinskonten.Anzahl())));
  EXPECT_TRUE(zeilen.contains("Anzahl Beitragsklassen:;" + QString::number(db.Stammdaten.Beitragsklassen.Anzahl())));
  EXPECT_TRUE(zeilen.contains("Angemeldeter Benutzer:;Administrator"));
  // "-" rows are separator rows.
  EXPECT_GT(zeilen.count("-"), 2);

  // Header, menu and the "-" rows.
  EXPECT_EQ(fenster.Kopf->count(), 2);
  EXPECT_EQ(fenster.Kopf->sectionSize(0), 321);
  EXPECT_TRUE(fenster.mnuDrucken->isEnabled());
  EXPECT_EQ(fenster.mnuKopieren->toolTip(), "Kopiert Infos in die Zwischenablage");

  // The copy turns ";" into tabs and starts with a heading and a blank line; n rows give n+1 line
  // breaks.
  fenster.mnuKopieren->trigger();
  const QString ablage = QApplication::clipboard()->text();
  EXPECT_TRUE(ablage.startsWith("OLA Mitgliederverwaltung\r\n\r\nDateibeschreibung:\t"));
  EXPECT_EQ(ablage.count("\r\n"), zeilen.size() + 1);
  EXPECT_FALSE(ablage.contains(';'));

  fenster.mnuSchliessen->trigger();
  EXPECT_FALSE(fenster.isVisible());
}

TEST_F(Infofenster, EinstiegspunkteOeffnenModal) {
  QStringList titel;
  // Each Zeige function blocks in its own modal loop, so a closer is queued before each call; it
  // records the window title and accepts.
  const auto schliessen = [&titel] {
    QTimer::singleShot(0, [&titel] {
      if (QWidget* w = QApplication::activeModalWidget()) {
        titel << w->windowTitle();
        static_cast<QDialog*>(w)->accept();
      }
    });
  };
  schliessen();
  ZeigeDateiinfo(nullptr);
  schliessen();
  // Record information needs a member; the first member of db is used.
  ZeigeDatensatzinfo(nullptr, *db.ErstesMitglied());
  schliessen();
  ZeigeVersionsinfo(nullptr);
  EXPECT_EQ(titel, QStringList({"Informationen zur Datei", "Datensatzinfo", "Versionsinfo"}));
}

TEST_F(Infofenster, DatensatzinfoMitBildern) {
  TMitglied& m = *db.ErstesMitglied();
  // The creator resolves to the administrator, the editor is empty and there is no exit date, so
  // only the creator picture is shown.
  m.Ersteller.SetzeBenutzer(db.Administrator(), false);
  m.Bearbeiter.SetzeBenutzer(nullptr, false);
  m.Austrittsdatum = 0;
  TfrmOLADatensatzinfo fenster;
  fenster.Fuellen(db, m);
  fenster.show();
  const TDatensatzinfo info = Datensatzinfo(db, m);
  // The label shows Aufnahme with "\r\n" turned into "\n".
  EXPECT_EQ(fenster.bezErstellt->text(), QString(info.Aufnahme).replace("\r\n", "\n"));
  EXPECT_EQ(fenster.bezGeaendert->text(), "Der Datensatz wurde noch nicht bearbeitet.");
  EXPECT_EQ(fenster.bezAustritt->text(), "Es liegt keine Austrittserklärung vor.");
  EXPECT_EQ(fenster.bezSpeicher->text(), info.Speicherbedarf);
  EXPECT_TRUE(fenster.imgErsteller->isVisible());
  EXPECT_FALSE(fenster.imgErsteller->pixmap().isNull());
  EXPECT_FALSE(fenster.imgBearbeiter->isVisible());
  EXPECT_FALSE(fenster.imgEntferner->isVisible());

  // An exit whose remover does not resolve: the picture place stays.
  m.Austrittsdatum = Heute() + 30;
  m.Austrittsgrund = QStringLiteral("Umzug");
  m.Entferner.SetzeBenutzer(nullptr, false);
  fenster.Fuellen(db, m);
  // Visible even though the remover is null.
  EXPECT_TRUE(fenster.imgEntferner->isVisible());
  EXPECT_TRUE(fenster.bezAustritt->text().contains("Als Austrittsgrund ist angegeben: Umzug"));
  fenster.accept();
}

TEST_F(Infofenster, Versionsinfo) {
  TfrmVersionInfo fenster;
  EXPECT_EQ(fenster.txtVersionen->lineWrapMode(), QPlainTextEdit::NoWrap);
  EXPECT_TRUE(fenster.txtVersionen->isReadOnly());
  // The history is read-only plain text without wrapping, and the first version's entry comes
  // first.
  EXPECT_TRUE(fenster.txtVersionen->toPlainText().startsWith("1.0\t- Neu: "));
  EXPECT_TRUE(fenster.befSchliessen->isDefault());
}

TEST_F(Infofenster, Schaubild) {
  const QByteArray art = qgetenv("OLA_SCHAUBILD");
  if (art.isEmpty()) GTEST_SKIP() << "nur für scripts/screenshots";
  const int sekunden = qEnvironmentVariableIntValue("OLA_SCHAUBILD_SEKUNDEN");
  db.Dateibeschreibung = QStringLiteral("Beispielverein");
  std::unique_ptr<QDialog> fenster;
  // Any other non-empty value shows the file information.
  if (art == "anmeldung")
    fenster = std::make_unique<TfrmLogin>(db);
  else
    fenster = std::make_unique<TfrmOLAInfo>();
  fenster->show();
  fenster->move(40, 40);
  QTest::qWait((sekunden > 0 ? sekunden : 6) * 1000);
}

}  // namespace
