// "Kontoauszug abgleichen" from the "&Beiträge" menu of the main window on
// a sample club: a statement with a returned debit and a transfer nobody
// was found for; the user names the payer by typing, ticks and applies.
//
// With OLA_SCHAUBILD=kontoauszug the test "Schaubild" shows the window with
// the statement for OLA_SCHAUBILD_SEKUNDEN seconds (default 6) for
// scripts/screenshots.

#include "base/U_Datum.h"
#include "base/U_Einstellungen.h"
#include "core/U_Mitglied.h"
#include "core/U_OLA.h"
#include "payments/F_Kontoauszug.h"
#include "shell/F_Hauptfenster.h"
#include "shell/F_Hauptmenue.h"

#include "hilfe/Beispieldaten.h"
#include "hilfe/Dateihilfe.h"
#include "hilfe/Einstellungsordner.h"
#include "hilfe/Modal.h"
#include "hilfe/Tastatur.h"
#include "hilfe/TestInteraktion.h"
#include "payments/Kontoauszugtestdaten.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Fixture that writes a sample club file and a statement file into a temporary settings folder; a
// test must call Oeffnen before Db or menue can be used.
class Kontoauszugfenster : public ::testing::Test {
 protected:
  void SetUp() override {
    datei = ordner.filePath(QStringLiteral("verein.ola"));
    // The backup folder points at the temporary folder, so the end of the menu test can count
    // exactly one backup copy there.
    EinstellungSchreiben(esSicherungsverzeichnis, ordner.path());
    TOLA db;
    ErzeugeBeispieldatenbank(db, 30, 3);
    // Clears the exit date of every sample member before the debtor and the payer are set up.
    for (const auto& m : db.Mitglieder) m->Austrittsdatum = 0;
    // Group 6 gets the name that the statement window is expected to show in the planned action
    // for the returned debit; the test later expects bit 6 of the debtor's groups to be set.
    db.Stammdaten.Gruppenname[6] = QStringLiteral("Rücklastschrift");
    // A debtor whose collection was taken over, and an invoice payer.
    for (const auto& m : db.Mitglieder) {
      // Testing !schuldner keeps only the first member found that pays by direct debit, has an
      // account and has no separate payer.
      if (!schuldner && m->Zahlart == zaLastschrift && m->Konto && !m->HatZahler()) {
        schuldner = m->Mitgliedsnummer;
        // Both chained assignments write GezahltBis. Afterwards GezahltBisVorLauf is 31.12.2025,
        // while GezahltBis and LaufZahldatum are 31.12.2026. Resetting paid-until for the returned
        // debit therefore shows up as a move back to 31.12.2025.
        m->GezahltBisVorLauf = m->GezahltBis = TagAus(2025, 12, 31);
        m->LaufZahldatum = m->GezahltBis = TagAus(2026, 12, 31);
        m->VorlZahldatum = 0;
      }
    }
    // Member 900 is the invoice payer whose name the user types later; the statement's credit only
    // names "Ida Z.".
    TMitglied& zahler = db.HaengeAn(TMitglied::Neu(db, 900));
    zahler.Nachname = QStringLiteral("Zollner");
    zahler.Vorname = QStringLiteral("Ida");
    zahler.Zahlart = zaRechnung;
    // A fee class "KA" with an amount of 48 matches the credit of 48.00. The test expects the
    // payer's paid-until to go from 31.12.2025 to 31.12.2026.
    TBtrKlasse& klasse = db.Stammdaten.Beitragsklassen.Neu();
    klasse.Schluessel = QStringLiteral("KA");
    klasse.NeueAltersklasse().Betrag = 48;
    zahler.Beitragsschluessel = QStringLiteral("KA");
    zahler.GezahltBis = TagAus(2025, 12, 31);
    zahler.Eintrittsdatum = TagAus(2010, 1, 1);
    db.ZaehleNeu();
    // The window reads the club from this file, so everything above must be saved first. A failing
    // ASSERT in SetUp only ends SetUp.
    ASSERT_TRUE(db.SpeichereUnter(datei, false));
    // Zero means that no member met the condition in the loop.
    ASSERT_NE(schuldner, 0);

    // The returned debit is a debit, not a credit, of 60.00. Its end-to-end id starts with the
    // debtor's number, and the test expects the window to show this row as the debtor's.
    TTestposten rueck;
    rueck.Gutschrift = false;
    rueck.Betrag = QStringLiteral("60.00");
    rueck.EndToEndId = QStringLiteral("%1-20261201-1").arg(schuldner);
    rueck.Grund = QStringLiteral("AC04");
    rueck.Referenz = QStringLiteral("R-1");
    rueck.Code = QStringLiteral("PMNT-RDDT-UPDD");
    // The credit has no end-to-end id and only the name "Ida Z.", and it is expected to stay
    // unassigned until a name is typed.
    TTestposten gut;
    gut.Betrag = QStringLiteral("48.00");
    gut.Name = QStringLiteral("Ida Z.");
    gut.Zweck = QStringLiteral("Jahresbeitrag");
    gut.Referenz = QStringLiteral("G-1");
    auszug = ordner.filePath(QStringLiteral("auszug.xml"));
    ASSERT_TRUE(Schreibe(auszug, Kontoauszugtest::Camt("053", "08", {rueck, gut}).toUtf8()));
  }
  // Destroys the main window, and with it the opened database, before the remaining fixture
  // members are destroyed.
  void TearDown() override { fenster.reset(); }

  // Scripts one login as "Admin" with an empty password and two empty password answers. It expects
  // DateiOeffnen to return 1, then clears the messages from opening so that each test sees only
  // its own.
  void Oeffnen() {
    fenster = std::make_unique<TfrmOLA>();
    ia.Anmeldungen = {{QStringLiteral("Admin"), QString()}};
    ia.Kennwoerter = {QString(), QString()};
    ASSERT_EQ(fenster->DateiOeffnen(datei), 1);
    menue = fenster->findChild<THauptmenue*>();
    ASSERT_NE(menue, nullptr);
    ia.Meldungen.clear();
  }
  // Returns the database the window opened from the file, not the TOLA built in SetUp; it is only
  // valid after Oeffnen.
  TOLA& Db() { return *fenster->Datenbank(); }

  // Clicks the centre of a cell on the viewport, which is the widget that receives an item view's
  // mouse events.
  static void Klicke(QTableWidget* tabelle, int zeile, int spalte) {
    const QRect zelle = tabelle->visualItemRect(tabelle->item(zeile, spalte));
    QTest::mouseClick(tabelle->viewport(), Qt::LeftButton, {}, zelle.center());
  }
  // The cell editor F2 opened (focused where a window manager lets it be).
  static QWidget* Zelleneditor(QTableWidget* tabelle) {
    // Returns the first visible line edit among the table's children, or nullptr when F2 opened no
    // editor.
    for (QLineEdit* feld : tabelle->findChildren<QLineEdit*>())
      if (feld->isVisible()) return feld;
    return nullptr;
  }
  // Clicks 10 pixels inside the left edge of the take-over cell, where the check box is drawn,
  // rather than at the cell's centre.
  static void KlickeHaken(QTableWidget* tabelle, int zeile) {
    const QRect zelle = tabelle->visualItemRect(tabelle->item(zeile, TfrmKontoauszug::spUebernehmen));
    QTest::mouseClick(tabelle->viewport(), Qt::LeftButton, {}, QPoint(zelle.left() + 10, zelle.center().y()));
  }

  TEinstellungsordner ordner;
  QString datei, auszug;
  // Member number of the debtor; it stays 0 if SetUp found none.
  quint16 schuldner = 0;
  TTestInteraktion ia;
  std::unique_ptr<TfrmOLA> fenster;
  // Points into fenster and is not owned.
  THauptmenue* menue = nullptr;
};

TEST_F(Kontoauszugfenster, AusDemMenueZuordnenAnhakenUndUebernehmen) {
  ASSERT_NO_FATAL_FAILURE(Oeffnen());
  QAction* eintrag = menue->Aktion(TBefehl::KontoauszugAbgleichen);
  ASSERT_NE(eintrag, nullptr);
  EXPECT_EQ(eintrag->text(), QStringLiteral("Kontoauszug abgleichen..."));
  bool gesehen = false;
  // The handler runs once the window opened by trigger is modal. Because trigger returns only
  // after that window has closed, gesehen proves that the handler actually ran.
  BeimNaechstenModal<TfrmKontoauszug>([&](TfrmKontoauszug& f) {
    gesehen = true;
    // The file dialog is replaced, so befOeffnen loads the written statement directly.
    f.Dateiwahl = [this] { return auszug; };
    QTest::mouseClick(f.befOeffnen, Qt::LeftButton);
    QTableWidget* tab = f.tabPosten;
    // Rows follow the statement's order: the returned debit first, the credit second.
    ASSERT_EQ(tab->rowCount(), 2);
    EXPECT_EQ(tab->item(0, TfrmKontoauszug::spUebernehmen)->checkState(), Qt::Checked);
    EXPECT_TRUE(tab->item(0, TfrmKontoauszug::spMitglied)->text().startsWith(
        Db().MitgliedNr(schuldner).Mitglied->NummerText()));
    EXPECT_EQ(tab->item(1, TfrmKontoauszug::spMitglied)->text(), QStringLiteral("nicht zugeordnet"));
    EXPECT_EQ(tab->item(1, TfrmKontoauszug::spUebernehmen)->checkState(), Qt::Unchecked);
    EXPECT_EQ(tab->item(0, TfrmKontoauszug::spAktion)->text(),
              QStringLiteral("bezahlt bis zurücksetzen, Gruppe \"Rücklastschrift\", Notiz"));
    EXPECT_EQ(tab->item(1, TfrmKontoauszug::spAktion)->text(), QStringLiteral("keine"));

    // A name that fits nobody: a message, nothing assigned.
    f.activateWindow();
    // Selecting the cell and pressing F2 opens its editor; the typed name is taken on Return.
    Klicke(tab, 1, TfrmKontoauszug::spMitglied);
    QTest::keyClick(tab, Qt::Key_F2);
    QWidget* editor = Zelleneditor(tab);
    ASSERT_NE(editor, nullptr);
    TippeText(editor, QStringLiteral("Zöllner"));
    QTest::keyClick(editor, Qt::Key_Return);
    // Lets the event loop handle the entry and the message before the checks run.
    QTest::qWait(50);
    ASSERT_FALSE(ia.Meldungen.empty());
    EXPECT_TRUE(ia.Meldungen.back().text.contains(QStringLiteral("Kein Mitglied heißt \"Zöllner\"")));
    EXPECT_EQ(tab->item(1, TfrmKontoauszug::spMitglied)->text(), QStringLiteral("nicht zugeordnet"));

    // The payer by name.
    Klicke(tab, 1, TfrmKontoauszug::spMitglied);
    QTest::keyClick(tab, Qt::Key_F2);
    editor = Zelleneditor(tab);
    ASSERT_NE(editor, nullptr);
    // The full name of member 900, which the row should now show as number, surname and first
    // name.
    TippeText(editor, QStringLiteral("Ida Zollner"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::qWait(50);
    EXPECT_EQ(tab->item(1, TfrmKontoauszug::spMitglied)->text(),
              Db().MitgliedNr(900).Mitglied->NummerText() + QStringLiteral(" Zollner, Ida"));
    // Naming a member ticks the row without a click.
    EXPECT_EQ(tab->item(1, TfrmKontoauszug::spUebernehmen)->checkState(), Qt::Checked);

    // Untick and tick again by mouse, then apply.
    KlickeHaken(tab, 1);
    EXPECT_EQ(tab->item(1, TfrmKontoauszug::spUebernehmen)->checkState(), Qt::Unchecked);
    KlickeHaken(tab, 1);
    EXPECT_EQ(tab->item(1, TfrmKontoauszug::spUebernehmen)->checkState(), Qt::Checked);
    // Both rows are ticked, so the report counts 2. Rows that were applied are then marked and can
    // no longer be ticked.
    QTest::mouseClick(f.befUebernehmen, Qt::LeftButton);
    EXPECT_TRUE(f.LetzterBericht().contains(QStringLiteral("Übernommen: 2"))) << f.LetzterBericht().toStdString();
    EXPECT_EQ(tab->item(0, TfrmKontoauszug::spBegruendung)->text(), QStringLiteral("bereits übernommen"));
    EXPECT_FALSE(tab->item(0, TfrmKontoauszug::spUebernehmen)->flags().testFlag(Qt::ItemIsUserCheckable));
    QTest::mouseClick(f.befSchliessen, Qt::LeftButton);
  });
  // Opens the window modally; this call returns only after befSchliessen has been clicked.
  eintrag->trigger();
  ASSERT_TRUE(gesehen);

  const TMitglied& s = *Db().MitgliedNr(schuldner).Mitglied;
  // The debtor is back at the pre-run value and carries the group.
  EXPECT_EQ(s.GezahltBis, TagAus(2025, 12, 31));
  EXPECT_TRUE(s.Gruppen & (1u << 6));
  const TMitglied& z = *Db().MitgliedNr(900).Mitglied;
  // The payer moved on by one year and has exactly one note.
  EXPECT_EQ(z.GezahltBis, TagAus(2026, 12, 31));
  EXPECT_EQ(z.Notizen.Anzahl(), 1);
  EXPECT_TRUE(Db().Modifiziert);
  ASSERT_EQ(ia.Berichte.size(), 1u);
  // Applying made exactly one backup copy in the temporary folder.
  EXPECT_TRUE(QDir(ordner.path()).entryList({QStringLiteral("~Sicherungskopie*")}).size() == 1);

  // Again: everything already applied, nothing can be ticked.
  BeimNaechstenModal<TfrmKontoauszug>([&](TfrmKontoauszug& f) {
    // Loads the same statement again without a file dialog; both rows arrive unticked because they
    // were already applied.
    ASSERT_TRUE(f.LadeDatei(auszug));
    for (int zeile = 0; zeile < 2; ++zeile)
      EXPECT_EQ(f.tabPosten->item(zeile, TfrmKontoauszug::spUebernehmen)->checkState(), Qt::Unchecked);
    // Applying with nothing ticked must add no note and no second report.
    QTest::mouseClick(f.befUebernehmen, Qt::LeftButton);
    QTest::mouseClick(f.befSchliessen, Qt::LeftButton);
  });
  eintrag->trigger();
  EXPECT_EQ(Db().MitgliedNr(900).Mitglied->Notizen.Anzahl(), 1);
  EXPECT_EQ(ia.Berichte.size(), 1u);
}

TEST_F(Kontoauszugfenster, Schaubild) {
  const QByteArray art = qgetenv("OLA_SCHAUBILD");
  // Skipped unless the environment asks for this picture.
  if (art != "kontoauszug") GTEST_SKIP() << "nur für scripts/screenshots";
  // qEnvironmentVariableIntValue returns 0 when the variable is unset or not a number, and 0 falls
  // back to 6 seconds.
  const int sekunden = qEnvironmentVariableIntValue("OLA_SCHAUBILD_SEKUNDEN");
  ASSERT_NO_FATAL_FAILURE(Oeffnen());
  // The window is built directly on the opened database and shown without a modal loop, so qWait
  // keeps it on screen.
  TfrmKontoauszug f(Db());
  ASSERT_TRUE(f.LadeDatei(auszug));
  f.show();
  f.move(20, 20);
  QTest::qWait((sekunden > 0 ? sekunden : 6) * 1000);
}

}  // namespace
