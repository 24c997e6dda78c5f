// The member edit window on the offscreen platform: editing through the
// menu's entry point, a failed check keeping the window open, the pages by
// rights and the input helpers bound to focus changes.
//
// With OLA_SCHAUBILD=mitglied1 .. mitglied4 the test "Schaubild" shows that
// page for OLA_SCHAUBILD_SEKUNDEN seconds (default 6), so that
// scripts/screenshots can take its picture on a real display;
// OLA_SCHAUBILD=mitgliedtippt shows the first page with a date half typed.

#include "shell/F_Mitglied.h"

#include "tools/U_Beispielverein.h"
#include "core/U_OLA.h"
#include "core/U_AktDatenbank.h"
#include "base/U_Datum.h"

#include "hilfe/Beispieldaten.h"
#include "hilfe/TestInteraktion.h"
#include "payments/BankTestdaten.h"

#include <QApplication>
#include <QDateEdit>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

// Fixture that fixes today at the sample club's reference day, builds a sample database with the
// administrator as current user, appends Max Muster as member 100 and puts him in group 2.
class Mitgliedsfenster : public ::testing::Test {
 protected:
  void SetUp() override {
    SetzeHeuteFuerTests(Beispielverein::Bezugstag());
    ErzeugeBeispieldatenbank(db, 8, 5);
    db.SetzeAktBenutzer(db.Administrator());
    mitglied = &HaengeMaxMusterAn(db);
    // List entries count from 0 and groups from 1, so group 2 is list entry 1 and entry 0 is group
    // 1.
    mitglied->SetzeGruppe(2, true);
  }

  // Runs 'handeln' on the modal window as soon as it is shown.
  template <class F>
  void ImFenster(F handeln) {
    QTimer::singleShot(0, [handeln] {
      // qobject_cast yields nullptr for any other modal window, and the ASSERT then ends only the
      // lambda.
      auto* fenster = qobject_cast<TfrmOLABearbeiten*>(QApplication::activeModalWidget());
      ASSERT_NE(fenster, nullptr);
      handeln(*fenster);
    });
  }

  // Collects every message; most tests expect none.
  TTestInteraktion interaktion;
  TOLA db;
  TMitglied* mitglied = nullptr;
};

TEST_F(Mitgliedsfenster, OKSpeichertDieGeaenderteEingabe) {
  // The entry point builds and shows the window itself; the handler edits fields and presses OK.
  ImFenster([](TfrmOLABearbeiten& f) {
    EXPECT_TRUE(f.windowTitle().startsWith("Mitglied "));
    EXPECT_TRUE(f.windowTitle().endsWith("100 bearbeiten: Muster, Max"));
    EXPECT_EQ(f.txtNNa->text(), "Muster");
    EXPECT_EQ(f.lstGruppen->item(1)->checkState(), Qt::Checked);
    // Surrounding spaces are trimmed on saving.
    f.txtOrt->setText(QStringLiteral("  Beispielstadt "));
    f.lstGruppen->item(0)->setCheckState(Qt::Checked);
    QTest::mouseClick(f.befOK, Qt::LeftButton);
  });
  // Returns true after OK. After Abbrechen it returns false and the member keeps the saved place.
  EXPECT_TRUE(MitgliedBearbeiten(nullptr, db, *mitglied));
  EXPECT_EQ(mitglied->Wohnort, "Beispielstadt");
  EXPECT_TRUE(mitglied->HatGruppe(1));
  EXPECT_TRUE(mitglied->HatGruppe(2));
  EXPECT_TRUE(interaktion.Meldungen.empty());

  ImFenster([](TfrmOLABearbeiten& f) {
    f.txtOrt->setText(QStringLiteral("Anderswo"));
    QTest::mouseClick(f.befAbbrechen, Qt::LeftButton);
  });
  EXPECT_FALSE(MitgliedBearbeiten(nullptr, db, *mitglied));
  EXPECT_EQ(mitglied->Wohnort, "Beispielstadt");
}

TEST_F(Mitgliedsfenster, FehlerBeiOKLaesstDasFensterOffen) {
  // Built by hand, without the entry point: the form holds the member's data and Laden fills the
  // fields from it.
  TMitgliedsbearbeitung formular(db, nullptr);
  formular.Laden(*mitglied);
  TfrmOLABearbeiten fenster(formular);
  fenster.Laden();
  fenster.show();
  fenster.txtNNa->clear();
  // An empty surname fails the check: one message, the window stays visible, and the member keeps
  // his name, so nothing is written before the check passes.
  QTest::mouseClick(fenster.befOK, Qt::LeftButton);
  EXPECT_TRUE(fenster.isVisible());
  ASSERT_EQ(interaktion.Meldungen.size(), 1u);
  EXPECT_EQ(interaktion.Meldungen[0].text, "Geben Sie bitte einen Nachnamen ein!");
  EXPECT_EQ(mitglied->Nachname, "Muster");

  // Once corrected, OK closes the window with Accepted.
  fenster.txtNNa->setText(QStringLiteral("Muster"));
  QTest::mouseClick(fenster.befOK, Qt::LeftButton);
  EXPECT_FALSE(fenster.isVisible());
  EXPECT_EQ(fenster.result(), QDialog::Accepted);
}

TEST_F(Mitgliedsfenster, SeitenNachRechten) {
  // Rights per case, with the expected enabled state of four pages and the visibility of the fee
  // page.
  struct TFall {
    quint32 rechte;
    bool pers, gru, btr, btrSichtbar, austr;
  };
  const std::vector<TFall> faelle = {
      {Recht::Alle, true, true, true, true, true},
      {Recht::Gruppen, false, true, false, false, false},
      {Recht::PersoenlicheDaten | Recht::BeitragBearbeiten, true, false, true, false, false},
      {Recht::MitgliederHinzufuegen, true, true, true, false, true},
  };
  // The administrator always has every right: another user with only these.
  TBenutzer* kasse = db.BenutzerNach(QString::fromLatin1(Beispielverein::KasseName), 0);
  db.SetzeAktBenutzer(kasse);
  // Each case changes the rights of the same user and builds a fresh form and window.
  for (const TFall& fall : faelle) {
    SCOPED_TRACE(fall.rechte);
    kasse->Rechte = fall.rechte;
    TMitgliedsbearbeitung formular(db, nullptr);
    formular.Laden(*mitglied);
    TfrmOLABearbeiten fenster(formular);
    fenster.Laden();
    EXPECT_EQ(fenster.Seiten->isTabEnabled(TfrmOLABearbeiten::sPersoenlich), fall.pers);
    EXPECT_EQ(fenster.Seiten->isTabEnabled(TfrmOLABearbeiten::sGruppen), fall.gru);
    EXPECT_EQ(fenster.Seiten->isTabEnabled(TfrmOLABearbeiten::sBeitrag), fall.btr);
    // The fee page can be enabled yet hidden; here only Recht::Alle shows it.
    EXPECT_EQ(fenster.Seiten->isTabVisible(TfrmOLABearbeiten::sBeitrag), fall.btrSichtbar);
    EXPECT_EQ(fenster.Seiten->isTabEnabled(TfrmOLABearbeiten::sAustritt), fall.austr);
  }
}

TEST_F(Mitgliedsfenster, HinzufuegenVerbirgtDieAustrittsseite) {
  // Adding shows the new number 009 in the title, hides the exit page and starts on the personal
  // page.
  ImFenster([](TfrmOLABearbeiten& f) {
    EXPECT_TRUE(f.windowTitle().endsWith("009 hinzufügen"));
    EXPECT_FALSE(f.Seiten->isTabVisible(TfrmOLABearbeiten::sAustritt));
    EXPECT_EQ(f.Seiten->currentIndex(), TfrmOLABearbeiten::sPersoenlich);
    QTest::mouseClick(f.befAbbrechen, Qt::LeftButton);
  });
  const int vorher = db.AnzahlMitglieder();
  // Cancelling returns nullptr and adds no member.
  EXPECT_EQ(MitgliedHinzufuegen(nullptr, db), nullptr);
  EXPECT_EQ(db.AnzahlMitglieder(), vorher);
}

TEST_F(Mitgliedsfenster, EingabehilfenBeimFokuswechsel) {
  TMitgliedsbearbeitung formular(db, nullptr);
  formular.Laden(*mitglied);
  TfrmOLABearbeiten fenster(formular);
  fenster.Laden();
  // Focus events are sent straight to the fields, so the helpers run without real focus.
  const auto verlassen = [](QWidget* feld) {
    QFocusEvent ereignis(QEvent::FocusOut);
    QApplication::sendEvent(feld, &ereignis);
  };
  const auto betreten = [](QWidget* feld) {
    QFocusEvent ereignis(QEvent::FocusIn);
    QApplication::sendEvent(feld, &ereignis);
  };
  // Paid-until still at its default follows the entry date.
  fenster.txtZahlDt->setDate(QDate(1999, 12, 31));
  fenster.txtEinDt->setDate(QDate(2010, 3, 15));
  verlassen(fenster.txtEinDt);
  // Entry date 15.03.2010 sets paid-until to the day before, 14.03.2010.
  EXPECT_EQ(fenster.txtZahlDt->date(), QDate(2010, 3, 14));

  fenster.txtEinDt->setDate(QDate(2012, 5, 1));
  // An empty mandate date is filled on entering the field; with this data it becomes 20.01.2014.
  fenster.txtMandDat->clear();
  betreten(fenster.txtMandDat);
  EXPECT_EQ(fenster.txtMandDat->text(), "20.01.2014");

  fenster.txtKIN->clear();
  // An empty account holder is filled with the member's name as surname, first name.
  betreten(fenster.txtKIN);
  EXPECT_EQ(fenster.txtKIN->text(), "Muster, Max");

  // Leaving a date field pads day and month to two digits.
  fenster.txtEMG->setText(QStringLiteral("3.4.2011"));
  verlassen(fenster.txtEMG);
  EXPECT_EQ(fenster.txtEMG->text(), "03.04.2011");
  // None of the helpers shows a message.
  EXPECT_TRUE(interaktion.Meldungen.empty());
}

// Dates typed whole with the keyboard, from wherever the cursor stands:
// after Tab (the whole field selected) and after a click into the day. An
// impossible day is refused with a message and the field keeps its date.
TEST_F(Mitgliedsfenster, GetippteDatenWerdenGenauUebernommen) {
  // Activated and awaited, so that clicks and keys reach the focus widget.
  ImFenster([this](TfrmOLABearbeiten& f) {
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    // Clicks a date field through its inner line edit when there is one, x pixels from the left
    // and at half height.
    const auto klickeIn = [](QWidget* feld, int x) {
      QLineEdit* zeile = feld->findChild<QLineEdit*>();
      QTest::mouseClick(zeile ? zeile : feld, Qt::LeftButton, {}, QPoint(x, feld->height() / 2));
    };
    // Types into whatever has focus, which is why each step first checks where the focus is.
    const auto tippe = [](const char* text) { QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(text)); };

    // Tab from the link field lands on the birth date with the whole field selected.
    klickeIn(f.txtLink, 5);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), f.txtGebDt);
    tippe("12.05.1990");
    EXPECT_EQ(f.txtGebDt->date(), QDate(1990, 5, 12));
    EXPECT_EQ(f.txtGebDt->text(), QStringLiteral("12.05.1990"));

    // One-digit day and month, typed after a click into the year.
    klickeIn(f.txtEinDt, f.txtEinDt->width() - 40);
    ASSERT_EQ(QApplication::focusWidget(), f.txtEinDt);
    tippe("1.3.2004");
    EXPECT_EQ(f.txtEinDt->date(), QDate(2004, 3, 1));

    // Switches to the fee page by clicking its tab.
    QTest::mouseClick(f.Seiten->tabBar(), Qt::LeftButton, {},
                      f.Seiten->tabBar()->tabRect(TfrmOLABearbeiten::sBeitrag).center());
    klickeIn(f.txtZahlDt, 8);  // into the day
    ASSERT_EQ(QApplication::focusWidget(), f.txtZahlDt);
    tippe("15.06.2023");
    EXPECT_EQ(f.txtZahlDt->text(), QStringLiteral("15.06.2023"));
    EXPECT_TRUE(interaktion.Meldungen.empty());

    // 31 February does not exist: message, the date stays.
    klickeIn(f.txtZahlDt, 8);
    tippe("31.02.2023");
    ASSERT_EQ(interaktion.Meldungen.size(), 1u);
    EXPECT_TRUE(interaktion.Meldungen[0].text.contains(QStringLiteral("31.02.2023")));
    EXPECT_EQ(f.txtZahlDt->date(), QDate(2023, 6, 15));
    // An unfinished entry is refused on leaving the field, without guessing.
    tippe("7.7.");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // The unfinished entry adds the second message.
    EXPECT_EQ(interaktion.Meldungen.size(), 2u);
    EXPECT_EQ(f.txtZahlDt->date(), QDate(2023, 6, 15));
    // OK saves the accepted dates; the refused ones left paid-until at 15.06.2023.
    QTest::mouseClick(f.befOK, Qt::LeftButton);
  });
  EXPECT_TRUE(MitgliedBearbeiten(nullptr, db, *mitglied));
  EXPECT_EQ(mitglied->Geburtsdatum, TagAus(1990, 5, 12));
  EXPECT_EQ(mitglied->Eintrittsdatum, TagAus(2004, 3, 1));
  EXPECT_EQ(mitglied->GezahltBis, TagAus(2023, 6, 15));
}

// Each payment option switches RaBeitr to its own page: invoice 2, Mitfin 1, direct debit 0.
TEST_F(Mitgliedsfenster, ZahlartUndLaenderbox) {
  TMitgliedsbearbeitung formular(db, nullptr);
  formular.Laden(*mitglied);
  TfrmOLABearbeiten fenster(formular);
  fenster.Laden();
  // Max Muster pays by invoice.
  EXPECT_TRUE(fenster.optRechnung->isChecked());
  EXPECT_EQ(fenster.RaBeitr->currentIndex(), 2);
  fenster.optMitfin->setChecked(true);
  EXPECT_EQ(fenster.RaBeitr->currentIndex(), 1);
  fenster.optLastschrift->setChecked(true);
  EXPECT_EQ(fenster.RaBeitr->currentIndex(), 0);

  // The box lists names; choosing one writes its code.
  const int oesterreich = fenster.txtLand->findText(QStringLiteral("Österreich"));
  ASSERT_EQ(oesterreich, 1);
  // The signal is emitted as a user's choice would emit it, and the box then shows the code.
  emit fenster.txtLand->activated(oesterreich);
  EXPECT_EQ(fenster.txtLand->currentText(), "A");
}

TEST_F(Mitgliedsfenster, Schaubild) {
  const QByteArray art = qgetenv("OLA_SCHAUBILD");
  // Skipped unless the environment names a member page.
  if (!art.startsWith("mitglied")) GTEST_SKIP() << "nur für scripts/screenshots";
  // "mitglied" has 8 characters, so the rest picks the page: "mitglied3" gives 3, index 2.
  // "mitgliedtippt" gives 0, which is bounded to 1 and so gives index 0, the first page.
  const int seite = qBound(1, art.mid(8).toInt(), 4) - 1;
  // 0 when unset or not a number, which falls back to 6 seconds.
  const int sekunden = qEnvironmentVariableIntValue("OLA_SCHAUBILD_SEKUNDEN");
  // A member with everything filled in: account, exit date, editor.
  mitglied->Strasse = QStringLiteral("Lindenweg 12");
  mitglied->Postleitzahl = QStringLiteral("12345");
  mitglied->Wohnort = QStringLiteral("Beispielstadt");
  mitglied->Land = QStringLiteral("D");
  mitglied->Festnetz = QStringLiteral("0123 45678");
  mitglied->EMail = QStringLiteral("max.muster@example.org");
  mitglied->Abteilungen = QStringLiteral("Turnen, Leichtathletik");
  mitglied->Zahlart = zaLastschrift;
  mitglied->Konto = std::make_unique<TMitgliedskonto>();
  mitglied->Konto->Bankleitzahl = QStringLiteral("37040044");
  mitglied->Konto->Kontonummer = QStringLiteral("0532013000");
  mitglied->Konto->IBAN = QStringLiteral("DE89370400440532013000");
  mitglied->Konto->Mandatsreferenz = QStringLiteral("100M010180");
  mitglied->Konto->Mandatsdatum = TagAus(2014, 2, 1);
  mitglied->Konto->Kontoinhaber = QStringLiteral("Muster, Max");
  mitglied->Konto->Empfaengerkonto = QStringLiteral("HAUPT");
  mitglied->Austrittsdatum = TagAus(2025, 12, 31);
  mitglied->Austrittsgrund = QStringLiteral("Austritt");
  mitglied->Entferner.SetzeBenutzer(db.Administrator(), true);
  mitglied->Geaendert();
  // A bank folder holding one test bank under the member's bank code; the form receives it instead
  // of nullptr.
  TVerzeichnisOrdner ordner({TTestbank("37040044", "13", "Commerzbank", "000000")});
  TBank bank{QStringList{ordner.Pfad()}};
  TMitgliedsbearbeitung formular(db, &bank);
  // The title is set by hand in the form "Mitglied <number> bearbeiten: <name>".
  formular.Titel = "Mitglied " + mitglied->NummerText() + " bearbeiten: " + mitglied->NameVorname();
  formular.Laden(*mitglied);
  TfrmOLABearbeiten fenster(formular);
  fenster.Laden();
  fenster.Seiten->setCurrentIndex(seite);
  fenster.show();
  fenster.move(40, 40);
  // "mitgliedtippt": a birth date half typed, as the field shows it meanwhile.
  if (art.endsWith("tippt")) {
    // Exposed, active and focused before typing, so the keys reach the birth date field;
    // "24.12.19" leaves the year unfinished.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));
    fenster.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fenster));
    fenster.txtGebDt->setFocus();
    QTest::keyClicks(fenster.txtGebDt, QStringLiteral("24.12.19"));
  }
  QTest::qWait((sekunden > 0 ? sekunden : 6) * 1000);
}

}  // namespace
