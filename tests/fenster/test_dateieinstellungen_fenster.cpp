// The window "Dateioptionen und Benutzerverwaltung" on the offscreen
// platform: OK and cancel, its messages, the user page and the FTP key.
//
// With OLA_SCHAUBILD=dateieinstellungen (or dateieinstellungen_benutzer,
// dateieinstellungen_ftp) the
// test "Schaubild" shows the window for OLA_SCHAUBILD_SEKUNDEN seconds.

#include "config/F_OLADateieinstellungen.h"

#include "core/U_OLA.h"
#include "base/U_Datum.h"

#include "base/U_Ini.h"
#include "hilfe/Einstellungsordner.h"
#include "hilfe/SpeicherSchluesselbund.h"
#include "hilfe/TestInteraktion.h"
#include "sync/FtpTestserver.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

// Each test starts with a fresh database holding three extra users whose password is "alt", with
// Kasse logged in and nothing marked modified, so that any later Modifiziert == true was caused by
// the window.
class Dateieinstellungsfenster : public ::testing::Test {
 protected:
  void SetUp() override { NeueDatenbank(); }
  // Replaces the whole database, so loops can run each case on identical data. The day is fixed
  // first so that date-dependent values do not depend on the real clock.
  void NeueDatenbank() {
    SetzeHeuteFuerTests(TagAus(2024, 5, 1));
    dbz = std::make_unique<TOLA>();
    TOLA& db = *dbz;
    db.Erzeuge(false, true);
    db.Dateibeschreibung = QStringLiteral("Alt");
    // These users follow what Erzeuge creates, and the tests rely on that order. User tab 0 is the
    // administrator, tab 1 is Kasse, tab 2 is Vorstand and tab 3 is Gast.
    for (const char* name : {"Kasse", "Vorstand", "Gast"}) {
      TBenutzer& b = db.Benutzer.Neu();
      b.Name = QString::fromLatin1(name);
      b.VollerName = QStringLiteral("Voll ") + b.Name;
      b.SetzeKennwort(QStringLiteral("alt"));
    }
    db.SetzeAktBenutzer(db.BenutzerNach(QStringLiteral("Kasse"), 0));
    // Reset last, because building the users above marks the database as modified.
    db.Modifiziert = false;
  }
  // Restores the real clock so that the fixed day does not leak into other tests.
  void TearDown() override { EchteUhrVerwenden(); }

  // Tick states in row order, so a whole list can be compared with an expected vector in one
  // check.
  static std::vector<bool> Haken(const QListWidget& liste) {
    std::vector<bool> h;
    for (int i = 0; i < liste.count(); ++i) h.push_back(liste.item(i)->checkState() == Qt::Checked);
    return h;
  }
  // Switches the page directly rather than by clicking its tab, for tests that only need the
  // page's controls.
  static void Zeige(TfrmOLADateiEinst& f, QWidget* seite) { f.regAuswahl->setCurrentWidget(seite); }

  TTestInteraktion interaktion;
  TSpeicherSchluesselbund schluesselbund;
  // Held by pointer so NeueDatenbank can replace it. Any window built on *dbz must be destroyed
  // before the next replacement, which is why the loops declare the window after calling it.
  std::unique_ptr<TOLA> dbz;
};

TEST_F(Dateieinstellungsfenster, OKUebernimmtAbbrechenVerwirft) {
  // Cancel runs first and OK second, on equal fresh data with the same edits. Only the OK pass may
  // change the database, the keyring or Modifiziert.
  for (bool ok : {false, true}) {
    NeueDatenbank();
    TOLA& db = *dbz;
    TfrmOLADateiEinst f(db);
    EXPECT_EQ(f.bezPersLogin->text(), QStringLiteral("Kasse"));
    EXPECT_EQ(f.grpPersLogin->title(), QStringLiteral("Login von Voll Kasse"));
    EXPECT_EQ(f.txtPersKennw1->text(), QStringLiteral("*****"));
    EXPECT_EQ(f.txtDatBez->text(), QStringLiteral("Alt"));
    EXPECT_EQ(f.bezFTPDat->text(), QStringLiteral("kein Schlüssel vorhanden."));
    // The surrounding spaces are trimmed on OK, giving "Neu".
    f.txtDatBez->setText(QStringLiteral(" Neu "));
    // Five digits become the format "00000"; the fixture's format is "000".
    f.txtMGNFormat->setValue(5);
    f.txtFTPKenn->setText(QStringLiteral(" pw "));
    f.txtFTPServ->setText(QStringLiteral("ftp.example.org"));
    Zeige(f, f.seiteBenutzer);
    // Index 2 of the user tabs is Vorstand, because the administrator and Kasse come first.
    f.regBenutzer->setCurrentIndex(2);  // "Vorstand"
    f.txtBenFunkt->setText(QStringLiteral("Vorsitz"));
    f.lstBenRechte->item(kRechtOnline)->setCheckState(Qt::Unchecked);
    (ok ? f.befOK : f.befAbbrechen)->click();
    EXPECT_EQ(f.result(), ok ? QDialog::Accepted : QDialog::Rejected);
    const TBenutzer& vorstand = *db.BenutzerNach(QStringLiteral("Vorstand"), 0);
    EXPECT_EQ(db.Dateibeschreibung, ok ? QStringLiteral("Neu") : QStringLiteral("Alt"));
    EXPECT_EQ(db.MGNFormat, ok ? QStringLiteral("00000") : QStringLiteral("000"));
    EXPECT_EQ(vorstand.Funktion, ok ? QStringLiteral("Vorsitz") : QString());
    // Unticking entry 0 hides the thirteen governed rights; they stay as they were.
    EXPECT_EQ(vorstand.HatRecht(Recht::OnlineVerfahren), !ok);
    EXPECT_TRUE(vorstand.HatRecht(Recht::Stammdaten));
    EXPECT_EQ(vorstand.HatRecht(Recht::NotizenAnzeigen), true);
    // The typed FTP password reaches the keyring only on OK, as exactly one entry.
    EXPECT_EQ(schluesselbund.Eintraege.size(), ok ? 1 : 0);
    EXPECT_EQ(db.Modifiziert, ok);
    EXPECT_TRUE(interaktion.Meldungen.empty());
  }
}

// Looking at a user and closing with OK changes nothing, also for a user
// without "Teilnahme am Online-Verfahren" whose governed rights the list
// cannot show; clicked with the mouse as a user does.
TEST_F(Dateieinstellungsfenster, AnsehenUndOKAendertKeineRechte) {
  TOLA& db = *dbz;
  // Each mask is set on Vorstand in turn, and merely viewing that user and pressing OK must leave
  // the mask bit for bit as it was.
  for (const quint32 rechte : {0x8C696u, 0x1FFFFEu, 0x2u, 0x8233Fu}) {
    db.BenutzerNach(QStringLiteral("Vorstand"), 0)->Rechte = rechte;
    TfrmOLADateiEinst f(db);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    QTabBar* seiten = f.regAuswahl->tabBar();
    QTest::mouseClick(seiten, Qt::LeftButton, {}, seiten->tabRect(f.regAuswahl->indexOf(f.seiteBenutzer)).center());
    ASSERT_EQ(f.regAuswahl->currentWidget(), f.seiteBenutzer);
    // Leaving Vorstand for tab 3 makes the window take the rights from the list. That path must
    // not lose bits that the list hides.
    QTest::mouseClick(f.regBenutzer, Qt::LeftButton, {}, f.regBenutzer->tabRect(2).center());
    ASSERT_EQ(f.regBenutzer->tabText(f.regBenutzer->currentIndex()), QStringLiteral("Vorstand"));
    QTest::mouseClick(f.regBenutzer, Qt::LeftButton, {}, f.regBenutzer->tabRect(3).center());
    QTest::mouseClick(f.befOK, Qt::LeftButton);
    EXPECT_EQ(f.result(), QDialog::Accepted);
    // On failure the mask is printed in hexadecimal to match the literals above.
    EXPECT_EQ(db.BenutzerNach(QStringLiteral("Vorstand"), 0)->Rechte, rechte) << std::hex << rechte;
  }
}

TEST_F(Dateieinstellungsfenster, UngleicheKennwoerterHaltenDasFensterOffen) {
  TOLA& db = *dbz;
  TfrmOLADateiEinst f(db);
  f.txtPersKennw1->setText(QStringLiteral("neu"));
  f.txtPersKennw2->setText(QStringLiteral("anders"));
  // The two fields differ, so OK shows a warning and the window stays open.
  f.befOK->click();
  // Cancel also refuses to close while the fields differ and shows the second message, so the
  // result stays 0.
  f.befAbbrechen->click();
  EXPECT_EQ(f.result(), 0);  // neither accepted nor rejected
  ASSERT_EQ(interaktion.Meldungen.size(), 2u);
  EXPECT_EQ(interaktion.Meldungen[0].art, mtWarnung);
  EXPECT_TRUE(interaktion.Meldungen[0].text.startsWith(QStringLiteral("Die Kennwortbestätigung stimmt nicht")));
  EXPECT_EQ(interaktion.Meldungen[1].art, mtInformation);
  EXPECT_TRUE(interaktion.Meldungen[1].text.endsWith(QStringLiteral("Bitte geben Sie beides neu ein!")));
  // Nothing was saved, so the old password still holds.
  EXPECT_TRUE(db.BenutzerNach(QStringLiteral("Kasse"), 0)->PruefeKennwort(QStringLiteral("alt")));
  // The first field still holds "neu", so both fields now match and OK goes through.
  f.txtPersKennw2->setText(QStringLiteral("neu"));
  f.befOK->click();
  EXPECT_EQ(f.result(), QDialog::Accepted);
  EXPECT_TRUE(db.BenutzerNach(QStringLiteral("Kasse"), 0)->PruefeKennwort(QStringLiteral("neu")));
}

TEST_F(Dateieinstellungsfenster, SeitenNachDenRechtenDesAngemeldeten) {
  TOLA& db = *dbz;
  // Kasse may only change personal and file settings, so only the personal page should stay
  // visible.
  db.BenutzerNach(QStringLiteral("Kasse"), 0)->Rechte = Recht::PersoenlicheEinstellungen | Recht::Dateieinstellungen;
  TfrmOLADateiEinst f(db);
  EXPECT_TRUE(f.regAuswahl->isTabVisible(f.regAuswahl->indexOf(f.seiteEigener)));
  for (QWidget* seite : {f.seiteDatei, f.seiteBenutzer, f.seiteFtp})
    EXPECT_FALSE(f.regAuswahl->isTabVisible(f.regAuswahl->indexOf(seite)));
  // The protection list: default protection, "Änderungen an den Dateieinstellungen" ticked.
  EXPECT_EQ(Haken(*f.lstPersSchutz), SchutzHaken(Recht::StandardKennwortschutz));
  // Ticking row 0 adds the bit 0x10 to the default protection on OK.
  f.lstPersSchutz->item(0)->setCheckState(Qt::Checked);
  f.txtDatBez->setText(QStringLiteral("verborgen"));
  f.befOK->click();
  EXPECT_EQ(db.BenutzerNach(QStringLiteral("Kasse"), 0)->Kennwortschutz, Recht::StandardKennwortschutz | 0x10);
  // The edit on the hidden file page is not applied.
  EXPECT_EQ(db.Dateibeschreibung, QStringLiteral("Alt"));
}

TEST_F(Dateieinstellungsfenster, BenutzerseiteSperrtAdministratorUndSichSelbst) {
  TOLA& db = *dbz;
  TfrmOLADateiEinst f(db);
  Zeige(f, f.seiteBenutzer);
  struct Fall {
    int tab;
    bool rechteFrei;
    bool knoepfe;
  };
  // Tab 0, the administrator, has locked rights and buttons. Tab 1 is the logged-in Kasse, whose
  // rights are free but who cannot be removed or given a password here. Tab 3 has everything
  // enabled.
  for (const Fall& fall : {Fall{0, false, false}, Fall{1, true, false}, Fall{3, true, true}}) {
    f.regBenutzer->setCurrentIndex(fall.tab);
    // The shown user is an entry of the window's own Daten, not of db. Edits reach db only through
    // OK.
    EXPECT_EQ(f.GezeigterBenutzer(), &f.Daten.Benutzer[fall.tab]);
    EXPECT_EQ(f.lstBenRechte->isEnabled(), fall.rechteFrei) << fall.tab;
    EXPECT_EQ(f.befBenEntf->isEnabled(), fall.knoepfe) << fall.tab;
    EXPECT_EQ(f.befBenKennw->isEnabled(), fall.knoepfe) << fall.tab;
  }
  // Entry 0 unticked: the governed entries lose tick and enabled state.
  f.lstBenRechte->item(kRechtOnline)->setCheckState(Qt::Unchecked);
  // Row 13 is governed by entry 0 and row 14 is not.
  EXPECT_FALSE(f.lstBenRechte->item(13)->flags() & Qt::ItemIsEnabled);
  EXPECT_EQ(f.lstBenRechte->item(13)->checkState(), Qt::Unchecked);
  EXPECT_TRUE(f.lstBenRechte->item(14)->flags() & Qt::ItemIsEnabled);
  f.lstBenRechte->item(kRechtOnline)->setCheckState(Qt::Checked);
  // Ticking entry 0 again enables the governed rows, and they regain the ticks they had before.
  EXPECT_TRUE(f.lstBenRechte->item(13)->flags() & Qt::ItemIsEnabled);
  // Enabled again, it shows the tick it had before.
  EXPECT_EQ(f.lstBenRechte->item(13)->checkState(), Qt::Checked);

  // Templates and copying from another user.
  f.RechteAusVorlage(5);
  // The template is applied to the shown user, still tab 3.
  EXPECT_EQ(f.Daten.Benutzer[3].Rechte, 0x2u);
  f.RechteMenueAufbauen();
  // The menu holds the other three users, with the administrator first.
  EXPECT_EQ(f.mnuRechteVon->actions().size(), 3);
  EXPECT_EQ(f.mnuRechteVon->actions()[0]->text(), QStringLiteral("Admin (Administrator)"));
  f.RechteVonBenutzer(0);
  // Copying from index 0 gives the administrator's full rights.
  EXPECT_EQ(f.Daten.Benutzer[3].Rechte, Recht::Alle);
}

TEST_F(Dateieinstellungsfenster, NeuerBenutzerKennwortUndEntfernen) {
  TOLA& db = *dbz;
  TfrmOLADateiEinst f(db);
  Zeige(f, f.seiteBenutzer);
  // Each call of Eingabe consumes one answer in order. "ab" is too short, "gast" clashes with
  // Gast, " Neuling " is trimmed and added, and "geheim" becomes the new user's password.
  std::deque<QString> eingaben = {QStringLiteral("ab"), QStringLiteral("gast"), QStringLiteral(" Neuling "),
                                  QStringLiteral("geheim")};
  std::vector<QString> titel;
  f.Eingabe = [&](const QString& t, const QString&, QString& text, bool) {
    titel.push_back(t);
    text = eingaben.front();
    eingaben.pop_front();
    return true;
  };
  f.befBenNeu->click();
  f.befBenNeu->click();
  // The name that clashes selects the existing user instead of adding one.
  EXPECT_EQ(f.regBenutzer->currentIndex(), 3);  // the existing "Gast" is selected
  f.befBenNeu->click();
  ASSERT_EQ(interaktion.Meldungen.size(), 2u);
  EXPECT_EQ(interaktion.Meldungen[0].text, QStringLiteral("Name muß aus mindestens 3 Zeichen bestehen."));
  EXPECT_EQ(interaktion.Meldungen[1].text, QStringLiteral("Dieser Login-Name exisiert bereits!"));
  // Only the third attempt added a tab, so there are five.
  ASSERT_EQ(f.regBenutzer->count(), 5);
  EXPECT_EQ(f.regBenutzer->currentIndex(), 4);
  EXPECT_EQ(f.regBenutzer->tabText(4), QStringLiteral("Neuling"));
  f.txtBenName->setText(QStringLiteral("Nele Neuling"));
  f.befBenKennw->click();
  EXPECT_EQ(titel.back(), QStringLiteral("Kennwort festlegen"));

  // Removing "Gast" asks first; No keeps it.
  f.regBenutzer->setCurrentIndex(3);
  // Answers are consumed in order, so the first removal gets No and the second gets Yes.
  interaktion.Antworten = {erNein, erJa};
  f.befBenEntf->click();
  EXPECT_EQ(f.regBenutzer->count(), 5);
  f.befBenEntf->click();
  EXPECT_EQ(f.regBenutzer->count(), 4);
  // After removal the next user moves up to index 3 and is shown.
  EXPECT_EQ(f.regBenutzer->currentIndex(), 3);
  EXPECT_EQ(f.GezeigterBenutzer()->Name, QStringLiteral("Neuling"));

  f.befOK->click();
  ASSERT_EQ(f.result(), QDialog::Accepted);
  const TBenutzer* neu = db.BenutzerNach(QStringLiteral("Neuling"), 0);
  ASSERT_NE(neu, nullptr);
  EXPECT_EQ(neu->VollerName, QStringLiteral("Nele Neuling"));
  EXPECT_TRUE(neu->PruefeKennwort(QStringLiteral("geheim")));
  // Gast is gone from db only after OK copied the window's data back.
  EXPECT_EQ(db.BenutzerNach(QStringLiteral("Gast"), 0), nullptr);
}

TEST_F(Dateieinstellungsfenster, SchluesselBleibtAuchBeimAbbrechen) {
  TOLA& db = *dbz;
  TfrmOLADateiEinst f(db);
  // No to the question creates no key.
  interaktion.Antworten = {erNein};
  f.actNeuerSchluessel->trigger();
  EXPECT_TRUE(db.FtpDaten.Schluessel.isEmpty());
  // The key question offers exactly Yes and No.
  EXPECT_EQ(interaktion.Meldungen.back().knoepfe, kJa | kNein);
  interaktion.Antworten = {erJa};
  f.actNeuerSchluessel->trigger();
  EXPECT_FALSE(db.FtpDaten.Schluessel.isEmpty());
  EXPECT_NE(f.bezFTPDat->text(), QStringLiteral("kein Schlüssel vorhanden."));
  f.befAbbrechen->click();
  // The key is written to db at once, so it survives Cancel and leaves the database modified.
  EXPECT_FALSE(db.FtpDaten.Schluessel.isEmpty());
  EXPECT_TRUE(db.Modifiziert);
}

TEST_F(Dateieinstellungsfenster, NeuGenerierenFragtOhneReservierung) {
  TOLA& db = *dbz;
  struct Fall {
    const char* reservierung;
    int antwort;
    bool angehakt;
    size_t fragen;
  };
  // Without a reservation, ticking asks a question and stays ticked only on OK. With a reservation
  // it ticks without asking.
  for (const Fall& fall : {Fall{"", erAbbrechen, false, 1}, Fall{"", erOK, true, 1}, Fall{"Kasse", erAbbrechen, true, 0}}) {
    db.FtpDaten.Reservierung = QString::fromLatin1(fall.reservierung);
    // Cleared so the size check counts only this case's questions.
    interaktion.Meldungen.clear();
    interaktion.Antworten = {fall.antwort};
    TfrmOLADateiEinst f(db);
    f.kntrAufFTPLaden->click();
    EXPECT_EQ(f.kntrAufFTPLaden->isChecked(), fall.angehakt) << fall.reservierung << fall.antwort;
    EXPECT_EQ(interaktion.Meldungen.size(), fall.fragen);
    // Drops an unused answer so it cannot serve the next case.
    interaktion.Antworten.clear();
  }
}

TEST_F(Dateieinstellungsfenster, EigenesBildWirdVerkleinertAlsJpeg) {
  TOLA& db = *dbz;
  QTemporaryDir ordner;
  const QString datei = ordner.filePath("bild.BMP");
  // A 128 by 64 image, which is expected back at half size on each side, 64 by 32, as JPEG.
  QImage gross(128, 64, QImage::Format_RGB32);
  gross.fill(Qt::red);
  ASSERT_TRUE(gross.save(datei, "BMP"));

  TfrmOLADateiEinst f(db);
  Zeige(f, f.seiteBenutzer);
  f.regBenutzer->setCurrentIndex(2);
  int dialoge = 0;
  // Stands in for the file dialog. The first call returns an empty path, as a cancelled dialog
  // would.
  f.BildWaehlen = [&] {
    ++dialoge;
    return dialoge == 1 ? QString() : datei;  // first cancelled
  };
  // The last entry is the one that asks for the user's own picture file.
  const int letzter = f.cboBenBild->count() - 1;
  emit f.cboBenBild->activated(letzter);
  // The cancelled choice leaves the user without picture data.
  EXPECT_TRUE(f.GezeigterBenutzer()->Bild.isEmpty());
  emit f.cboBenBild->activated(letzter);
  const TBenutzer& vorstand = *f.GezeigterBenutzer();
  EXPECT_EQ(vorstand.Bildindex, TBenutzer::EigenesBild);
  const QImage gespeichert = QImage::fromData(vorstand.Bild, "JPEG");
  EXPECT_EQ(gespeichert.size(), QSize(64, 32));
  EXPECT_EQ(f.cboBenBild->currentIndex(), letzter);
  // Loading shows exactly one wait text.
  EXPECT_EQ(interaktion.Wartetexte, std::vector<QString>{QStringLiteral("Lade Bild")});
  // A path with no file behind it makes LadeBild fail.
  EXPECT_FALSE(LadeBild(f.Daten.Benutzer[3], ordner.filePath("bild.png")));

  // Choosing a stock picture index drops the stored picture data.
  emit f.cboBenBild->activated(3);
  EXPECT_EQ(vorstand.Bildindex, 3);
  EXPECT_TRUE(vorstand.Bild.isEmpty());
}

// The FTP page as a user works it: the window shown, the page chosen, keys
// to the focused control and clicks on the visible button.
class FtpSeite : public Dateieinstellungsfenster {
 protected:
  // The window must be shown and exposed before keys and clicks reach its controls.
  void Oeffne(TfrmOLADateiEinst& f) {
    f.show();
    Zeige(f, f.seiteFtp);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
  }
  // Processing events lets the focus change take effect. The keys then go to whatever really has
  // focus, so a field that cannot take focus makes the typing miss it.
  static void Tippe(QWidget* feld, const QString& text) {
    feld->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(QApplication::focusWidget(), text);
  }
  static void Leertaste(QWidget* knopf) {
    knopf->setFocus();
    QApplication::processEvents();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
  }
  // The settings file that the connection test writes its certificate file into.
  TEinstellungsordner einstellungen;
};

// Allowing a plain connection warns that password and club data travel
// readable and takes effect only after Yes; unticking asks nothing.
TEST_F(FtpSeite, UnverschluesselteVerbindungNurNachWarnung) {
  struct Fall {
    const char* name;
    int antwort;
    bool erlaubt;
  };
  for (const Fall& fall : {Fall{"Nein", erNein, false}, Fall{"Ja", erJa, true}}) {
    SCOPED_TRACE(fall.name);
    // Each case starts from fresh data whose allowance is off.
    NeueDatenbank();
    interaktion.Meldungen.clear();
    interaktion.Antworten = {fall.antwort};
    TfrmOLADateiEinst f(*dbz);
    Oeffne(f);
    EXPECT_EQ(f.kntrFTPUnverschluesselt->text(), QStringLiteral("Unverschlüsselte Verbindung erlauben"));
    EXPECT_FALSE(f.kntrFTPUnverschluesselt->isChecked());
    // Ticking by key raises the warning before the tick is kept.
    Leertaste(f.kntrFTPUnverschluesselt);
    ASSERT_EQ(interaktion.Meldungen.size(), 1u);
    const TAufgezeichneteMeldung& warnung = interaktion.Meldungen[0];
    EXPECT_EQ(warnung.art, mtWarnung);
    EXPECT_EQ(warnung.knoepfe, kJa | kNein);
    EXPECT_TRUE(warnung.text.contains(QStringLiteral("FTP-Kennwort und alle Vereinsdaten lesbar")));
    // The box stays ticked only after Yes.
    EXPECT_EQ(f.kntrFTPUnverschluesselt->isChecked(), fall.erlaubt);
    QTest::mouseClick(f.befOK, Qt::LeftButton);
    ASSERT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(dbz->FtpDaten.UnverschluesseltErlaubt, fall.erlaubt);
  }
  // Taking the allowance back asks nothing.
  interaktion.Meldungen.clear();
  // The database from the Yes case still allows plain connections, so this window opens ticked.
  TfrmOLADateiEinst f(*dbz);
  Oeffne(f);
  ASSERT_TRUE(f.kntrFTPUnverschluesselt->isChecked());
  Leertaste(f.kntrFTPUnverschluesselt);
  EXPECT_FALSE(f.kntrFTPUnverschluesselt->isChecked());
  EXPECT_TRUE(interaktion.Meldungen.empty());
  QTest::mouseClick(f.befOK, Qt::LeftButton);
  EXPECT_FALSE(dbz->FtpDaten.UnverschluesseltErlaubt);
}

// "Verbindung prüfen" connects with what the page holds and says whether
// the connection was encrypted; a server without TLS is refused unless the
// database allows it.
TEST_F(FtpSeite, VerbindungZeigtObVerschluesselt) {
  // One local server with TLS and one without, both needed by the cases below.
  TFtpTestserver mitTls(true);
  TFtpTestserver ohneTls(false);
  ASSERT_TRUE(mitTls.Laeuft());
  ASSERT_TRUE(ohneTls.Laeuft());
  // Records the TLS server's certificate file in the settings, which the connection check uses.
  IniSchreiben(EinstellungsAbschnitt(), QStringLiteral("FTP Zertifikate"), mitTls.CaDatei, einstellungen.Einstellungsdatei());
  EinstellungSchreibenZahl(262, 1);
  struct Fall {
    const char* name;
    const TFtpTestserver* server;
    bool erlauben;
    const char* text;  // start of the connection line
  };
  const Fall faelle[] = {
      {"TLS", &mitTls, false, "Verbindung: verschlüsselt (TLS)."},
      {"ohne TLS, nicht erlaubt", &ohneTls, false, "Verbindung: keine ("},
      {"ohne TLS, erlaubt", &ohneTls, true, "Verbindung: unverschlüsselt"},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.name);
    NeueDatenbank();
    // Yes answers the plain-connection warning in the case that ticks the box.
    interaktion.Antworten = {erJa};
    TfrmOLADateiEinst f(*dbz);
    Oeffne(f);
    EXPECT_EQ(f.bezFTPVerbindung->text(), QStringLiteral("Verbindung: in dieser Sitzung noch nicht hergestellt."));
    Tippe(f.txtFTPServ, fall.server->Server());
    Tippe(f.txtFTPName, QString::fromLatin1(TFtpTestserver::Benutzer));
    Tippe(f.txtFTPKenn, QString::fromLatin1(TFtpTestserver::Kennwort));
    // Only the allowed case ticks the box, which makes the plain server acceptable.
    if (fall.erlauben) Leertaste(f.kntrFTPUnverschluesselt);
    QTest::mouseClick(f.befFTPVerbindung, Qt::LeftButton);
    EXPECT_TRUE(f.bezFTPVerbindung->text().startsWith(QString::fromUtf8(fall.text))) << f.bezFTPVerbindung->text().toStdString();
    // Cancel keeps the typed server data out of the database before the next case.
    QTest::mouseClick(f.befAbbrechen, Qt::LeftButton);
  }
}

// Without a keyring the typed FTP password serves this session from memory
// (the window says why) instead of refusing the whole window.
TEST_F(FtpSeite, OhneSchluesselbundGiltDasKennwortFuerDieSitzung) {
  // The fake keyring reports that it is unavailable, so saving the password cannot use it.
  schluesselbund.Verfuegbar = false;
  TfrmOLADateiEinst f(*dbz);
  Oeffne(f);
  Tippe(f.txtFTPServ, QStringLiteral("ftp.example.org"));
  Tippe(f.txtFTPName, QStringLiteral("verein"));
  Tippe(f.txtFTPKenn, QStringLiteral("geheim"));
  QTest::mouseClick(f.befOK, Qt::LeftButton);
  ASSERT_EQ(f.result(), QDialog::Accepted);
  ASSERT_EQ(interaktion.Meldungen.size(), 1u);
  EXPECT_EQ(interaktion.Meldungen[0].art, mtInformation);
  EXPECT_TRUE(interaktion.Meldungen[0].text.contains(QStringLiteral("kein Schlüsselbund verfügbar")));
  EXPECT_TRUE(interaktion.Meldungen[0].text.contains(QStringLiteral("nur bis zum Ende dieser Sitzung")));
  // The password is kept in memory in FtpDaten while the keyring stays empty.
  EXPECT_EQ(dbz->FtpDaten.Kennwort, QStringLiteral("geheim"));
  EXPECT_TRUE(schluesselbund.Eintraege.isEmpty());
  // Typed here, it is not asked for again in this session.
  EXPECT_EQ(FtpKennwort(dbz->FtpDaten), QStringLiteral("geheim"));
  // FtpKennwort returned the remembered password without asking for it again.
  EXPECT_TRUE(interaktion.Geheimnisfragen.empty());
}

TEST_F(Dateieinstellungsfenster, Schaubild) {
  TOLA& db = *dbz;
  const QByteArray art = qgetenv("OLA_SCHAUBILD");
  // Skipped unless the variable names one of the dateieinstellungen variants.
  if (!art.startsWith("dateieinstellungen")) GTEST_SKIP() << "nur für scripts/screenshots";
  // Unset or non-positive values fall back to six seconds below.
  const int sekunden = qEnvironmentVariableIntValue("OLA_SCHAUBILD_SEKUNDEN");
  TfrmOLADateiEinst f(db);
  // The suffix of the variable picks the page shown, with Vorstand selected on the user page.
  if (art.endsWith("benutzer")) {
    Zeige(f, f.seiteBenutzer);
    f.regBenutzer->setCurrentIndex(2);
  }
  if (art.endsWith("ftp")) Zeige(f, f.seiteFtp);
  f.show();
  // A fixed position gives repeatable pictures.
  f.move(40, 40);
  QTest::qWait((sekunden > 0 ? sekunden : 6) * 1000);
}

}  // namespace
