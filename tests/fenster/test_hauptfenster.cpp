// The main window on the offscreen platform: start on a sample club, login,
// stepping and searching members, the already-open file, closing with
// unsaved changes and the smaller window without contribution rights.

#include "shell/F_Hauptfenster.h"

#include "tools/U_Beispielverein.h"
#include "core/U_Mitglied.h"
#include "core/U_OLA.h"
#include "core/U_AktDatenbank.h"
#include "base/U_Datum.h"
#include "base/U_Einstellungen.h"
#include "shell/U_Hauptfensterablauf.h"
#include "payments/F_SEPA.h"

#include "hilfe/Beispieldaten.h"
#include "hilfe/Dateidialoge.h"
#include "hilfe/Einstellungsordner.h"
#include "hilfe/TestInteraktion.h"
#include "payments/BankTestdaten.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWheelEvent>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <deque>

namespace {

class Hauptfenster : public ::testing::Test {
 protected:
  void SetUp() override {
    SetzeHeuteFuerTests(Beispielverein::Bezugstag());
    TfrmOLA::SetzeBankordner({bank.Pfad()});
    datei = ordner.filePath("verein.ola");
    ASSERT_TRUE(SpeichereBeispielverein(datei, 150, 3));
  }
  void TearDown() override {
    fenster.reset();
    TfrmOLA::SetzeBankordner({});
    EchteUhrVerwenden();
  }
  // Starts on the sample file with the login given.
  void Starte(const QString& name, const QString& kennwort) {
    interaktion.Anmeldungen.push_back({name, kennwort});
    fenster = std::make_unique<TfrmOLA>();
    ASSERT_TRUE(fenster->ProgrammStart({datei}));
    ASSERT_NE(AktDatenbank(), nullptr);
    QApplication::setActiveWindow(fenster.get());
  }
  QString Feld(const char* name) const {
    return static_cast<QLineEdit*>(fenster->Element(QLatin1String(name)))->text();
  }
  TOLA& Db() const { return *AktDatenbank(); }
  TMitglied& Mitglied(int position) const { return *Db().Mitglieder[static_cast<size_t>(position - 1)]; }
  QString LetzteMeldung() const { return interaktion.Meldungen.empty() ? QString() : interaktion.Meldungen.back().text; }
  void Enter() { QTest::keyClick(fenster->Suchfeld()->lineEdit(), Qt::Key_Return); }
  // Clicks a menu of the menu bar and then one of its entries, as a user does.
  void KlickeMenue(const QString& menue, const QString& eintrag) {
    QMenuBar* leiste = fenster->menuBar();
    QAction* kopf = nullptr;
    for (QAction* a : leiste->actions())
      if (a->text() == menue && a->isVisible()) kopf = a;
    ASSERT_NE(kopf, nullptr) << menue.toStdString();
    QTest::mouseClick(leiste, Qt::LeftButton, {}, leiste->actionGeometry(kopf).center());
    QMenu* liste = kopf->menu();
    ASSERT_TRUE(QTest::qWaitFor([liste] { return liste->isVisible(); }));
    QAction* ziel = nullptr;
    for (QAction* a : liste->actions())
      if (a->text() == eintrag) ziel = a;
    ASSERT_NE(ziel, nullptr) << eintrag.toStdString();
    QTest::mouseClick(liste, Qt::LeftButton, {}, liste->actionGeometry(ziel).center());
    QCoreApplication::processEvents();
  }

  TEinstellungsordner ordner;
  TVerzeichnisOrdner bank{{TTestbank("37040044")}};
  QString datei;
  TTestInteraktion interaktion;
  std::unique_ptr<TfrmOLA> fenster;
  TSkriptDateidialoge dialoge;
};

TEST_F(Hauptfenster, StartMitKennwortZeigtErstesMitglied) {
  interaktion.Anmeldungen.push_back({"Kasse", "falsch"});
  Starte("Kasse", "kasse");
  EXPECT_EQ(Db().AktBenutzer()->Name, "Kasse");
  EXPECT_EQ(Feld("txtNNa"), Mitglied(1).Nachname);
  EXPECT_EQ(fenster->Statustext(1), QString::number(Db().AnzahlMitglieder()) + " Mitglieder");
  EXPECT_EQ(fenster->Statustext(2), "Datensatz 1");
  EXPECT_EQ(fenster->Suchfeld()->currentText(), "Nr. " + Mitglied(1).NummerText());
  EXPECT_EQ(fenster->width(), 620);
  EXPECT_TRUE(fenster->Element("Rahmen2")->isVisibleTo(fenster.get()));
  EXPECT_FALSE(fenster->Knopf("befZur")->isEnabled());
  EXPECT_TRUE(fenster->Knopf("befVor")->isEnabled());
}

TEST_F(Hauptfenster, OhneBankverzeichnisEndetDerStart) {
  QTemporaryDir leer;
  TfrmOLA::SetzeBankordner({leer.path()});
  TfrmOLA frm;
  EXPECT_FALSE(frm.ProgrammStart({datei}));
  EXPECT_EQ(AktDatenbank(), nullptr);
}

TEST_F(Hauptfenster, ZielloserStartLegtNeueListeAn) {
  EinstellungSchreiben(200, datei);
  fenster = std::make_unique<TfrmOLA>();
  ASSERT_TRUE(fenster->ProgrammStart({}));  // the open dialog is cancelled
  EXPECT_EQ(dialoge.oeffnenVorschlaege, QStringList{datei});
  ASSERT_NE(AktDatenbank(), nullptr);
  EXPECT_EQ(Db().AnzahlMitglieder(), 1);
  EXPECT_TRUE(Db().Dateiname.isEmpty());
}

TEST_F(Hauptfenster, BlaetternMitKnoepfenRadUndBildlauf) {
  Starte("Admin", "");
  fenster->Knopf("befVor")->click();
  EXPECT_EQ(fenster->AktPosition(), 2);
  EXPECT_EQ(Feld("txtNNa"), Mitglied(2).Nachname);
  EXPECT_EQ(fenster->Statustext(2), "Datensatz 2");
  fenster->Knopf("befZur")->click();
  EXPECT_EQ(fenster->AktPosition(), 1);

  QWheelEvent hoch(QPointF(50, 50), QPointF(50, 50), {}, QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
  QApplication::sendEvent(fenster.get(), &hoch);
  EXPECT_EQ(fenster->AktPosition(), 2);
  QWheelEvent strg(QPointF(50, 50), QPointF(50, 50), {}, QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
                   Qt::NoScrollPhase, false);
  QApplication::sendEvent(fenster.get(), &strg);
  EXPECT_EQ(fenster->AktPosition(), 2);

  const int letzte = Db().AnzahlMitglieder();
  static_cast<QScrollBar*>(fenster->Element("bldlPos"))->setValue(letzte);
  EXPECT_EQ(fenster->AktMitgliedHolen(), &Mitglied(letzte));
  EXPECT_FALSE(fenster->Knopf("befVor")->isEnabled());
  fenster->Naechstes();
  EXPECT_EQ(LetzteMeldung(), "Es ist kein weiterer Datensatz vorhanden.");

  // With a selection the steps go from selected to selected.
  Db().HebeSelektionAuf();
  Db().SetzeSelektion(Db().Mitglieder[4].operator*(), true);
  Db().SetzeSelektion(Db().Mitglieder[9].operator*(), true);
  fenster->ZeigeMitglied(&Mitglied(1), 1);
  fenster->Naechstes();
  EXPECT_EQ(fenster->AktPosition(), 5);
  fenster->Naechstes();
  EXPECT_EQ(fenster->AktPosition(), 10);
  fenster->Naechstes();
  EXPECT_EQ(LetzteMeldung(), "Es ist kein weiterer Datensatz selektiert.");
  EXPECT_EQ(fenster->Statustext(1), QString::number(letzte) + " Mitgl. (2 Sel.)");
}

TEST_F(Hauptfenster, SuchfeldNummern) {
  Starte("Admin", "");
  Db().MGNFormat = "000";
  QComboBox* suche = fenster->Suchfeld();
  suche->lineEdit()->setFocus();
  struct Fall {
    QString text, meldung;
  };
  for (const Fall& f : {Fall{"12a", "Die Mitgliedsnummer muß eine ganze Zahl im Bereich von 1 bis 9999 sein."},
                        Fall{"0", "Die Mitgliedsnummer muß im Bereich von 1 bis 99999 liegen."}}) {
    suche->setEditText(f.text);
    Enter();
    EXPECT_EQ(LetzteMeldung(), f.meldung);
  }
  suche->setEditText(QString());
  QTest::keyClicks(suche->lineEdit(), "7");
  Enter();
  EXPECT_EQ(fenster->AktNummerHolen(), 7);
  EXPECT_EQ(suche->currentText(), "Nr. 007");
  EXPECT_EQ(suche->lineEdit()->selectedText(), "Nr. 007");

  // An unknown number: the question, "Nein" shows the current number again.
  const size_t vorher = interaktion.Meldungen.size();
  interaktion.Antworten.push_back(erNein);
  suche->setEditText("9999");
  Enter();
  ASSERT_EQ(interaktion.Meldungen.size(), vorher + 1);
  EXPECT_TRUE(LetzteMeldung().startsWith("Es wurde kein Mitglied mit der angegebenen Nummer gefunden."));
  EXPECT_EQ(suche->currentText(), "Nr. 007");
}

TEST_F(Hauptfenster, SuchfeldNamen) {
  Starte("Admin", "");
  QComboBox* suche = fenster->Suchfeld();
  suche->lineEdit()->setFocus();
  QTest::keyClicks(suche->lineEdit(), "Br");
  EXPECT_EQ(suche->lineEdit()->styleSheet(), "color: rgb(255,0,0);");  // name search
  QKeyEvent ue(QEvent::KeyPress, Qt::Key_Udiaeresis, Qt::NoModifier, QStringLiteral("ü"));
  QApplication::sendEvent(suche->lineEdit(), &ue);
  EXPECT_EQ(suche->currentText(), "Brü");
  int erwartet = 0;
  for (const auto& m : Db().Mitglieder) erwartet += m->Nachname.startsWith("Brü");
  ASSERT_GT(erwartet, 0);
  EXPECT_EQ(suche->count(), std::min(erwartet, 20));
  EXPECT_TRUE(suche->view()->isVisible());
  EXPECT_EQ(suche->currentIndex(), -1);
  for (int i = 0; i < suche->count(); ++i) EXPECT_TRUE(suche->itemText(i).startsWith("Nr. "));

  // Choosing an item shows its member.
  const QString gewaehlt = suche->itemText(0);
  suche->hidePopup();
  suche->setCurrentIndex(0);
  emit suche->activated(0);
  EXPECT_EQ("Nr. " + fenster->AktMitgliedHolen()->NummerText(), gewaehlt);
  EXPECT_TRUE(fenster->AktMitgliedHolen()->Nachname.startsWith("Brü"));

  // A digit ends the name search and empties the box.
  QTest::keyClicks(suche->lineEdit(), "3");
  EXPECT_EQ(suche->lineEdit()->styleSheet(), "");
  EXPECT_EQ(suche->currentText(), "3");
}

// The search box as a user works it: keys to whatever widget has the focus
// (the box itself, not its inner line), clicks into it.
TEST_F(Hauptfenster, SuchfeldMitMausUndTastatur) {
  Starte("Admin", "");
  fenster->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(fenster.get()));
  fenster->activateWindow();
  QComboBox* suche = fenster->Suchfeld();
  const auto tippe = [](const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); };
  const auto taste = [](Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); };

  // The window starts with the focus in the box, its number selected: a
  // number typed replaces it.
  ASSERT_EQ(QApplication::focusWidget(), suche);
  EXPECT_EQ(suche->lineEdit()->selectedText(), "Nr. " + fenster->AktMitgliedHolen()->NummerText());
  tippe("12");
  taste(Qt::Key_Return);
  EXPECT_EQ(fenster->AktNummerHolen(), 12);
  EXPECT_EQ(suche->currentText(), "Nr. " + fenster->AktMitgliedHolen()->NummerText());

  // Arrow keys hand over to the scroll bar.
  taste(Qt::Key_Down);
  EXPECT_EQ(QApplication::focusWidget(), fenster->Element("bldlPos"));

  // A click into the box empties it; a number typed then goes to that member.
  QTest::mouseClick(suche->lineEdit(), Qt::LeftButton, {}, QPoint(5, 5));
  ASSERT_EQ(QApplication::focusWidget(), suche);
  EXPECT_EQ(suche->currentText(), "");
  tippe("3");
  taste(Qt::Key_Return);
  EXPECT_EQ(fenster->AktNummerHolen(), 3);

  // A letter starts the name search, Esc ends it.
  taste(Qt::Key_Down);
  QTest::mouseClick(suche->lineEdit(), Qt::LeftButton, {}, QPoint(5, 5));
  ASSERT_EQ(QApplication::focusWidget(), suche);
  tippe("M");
  QKeyEvent ue(QEvent::KeyPress, Qt::Key_Udiaeresis, Qt::NoModifier, QStringLiteral("ü"));
  QApplication::sendEvent(QApplication::focusWidget(), &ue);
  EXPECT_EQ(suche->lineEdit()->styleSheet(), "color: rgb(255,0,0);");
  EXPECT_EQ(suche->currentText(), QStringLiteral("Mü"));
  suche->hidePopup();
  // Another window comes to the front and goes again: the name search stays.
  QWidget anderes;
  anderes.show();
  QApplication::setActiveWindow(&anderes);
  QApplication::setActiveWindow(fenster.get());
  ASSERT_EQ(QApplication::focusWidget(), suche);
  EXPECT_EQ(suche->lineEdit()->styleSheet(), "color: rgb(255,0,0);");
  EXPECT_EQ(suche->currentText(), QStringLiteral("Mü"));
  taste(Qt::Key_Escape);
  EXPECT_EQ(suche->lineEdit()->styleSheet(), "");
}

// "Beenden" while the SEPA window is open: the warning, the SEPA window
// comes forward and the program goes on; once it is closed, "Beenden" ends.
TEST_F(Hauptfenster, BeendenMitOffenemSepaFenster) {
  Starte("Admin", "");
  fenster->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(fenster.get()));
  ASSERT_TRUE(ZeigeSepa(fenster.get(), Db(), ssTestlauf)) << LetzteMeldung().toStdString();
  ASSERT_TRUE(SepaFensterOffen());
  fenster->activateWindow();
  KlickeMenue("&Datei", "&Beenden");
  EXPECT_EQ(LetzteMeldung(), "Bitte schließen Sie erst die SEPA-Lastschriftenverwaltung, um fortfahren zu können.");
  EXPECT_TRUE(fenster->isVisible());
  EXPECT_TRUE(SepaFensterOffen());
  EXPECT_NE(AktDatenbank(), nullptr);

  ASSERT_TRUE(SchliesseSepaFenster());
  KlickeMenue("&Datei", "&Beenden");
  EXPECT_FALSE(fenster->isVisible());
}

TEST_F(Hauptfenster, BereitsGeoeffneteDateiWirdAbgelehnt) {
  Starte("Admin", "");
  TOLA* vorher = AktDatenbank();
  dialoge.oeffnen = {""};
  EXPECT_EQ(fenster->DateiOeffnen(datei), 0);
  EXPECT_EQ(interaktion.Meldungen.back().text, "Diese Datei ist bereits geöffnet. Geben Sie eine andere Datei an!");
  EXPECT_EQ(dialoge.oeffnenVorschlaege.size(), 1);  // the open dialog came again
  EXPECT_EQ(AktDatenbank(), vorher);
}

TEST_F(Hauptfenster, SchliessenSpeichertOderVerwirft) {
  Starte("Admin", "");
  fenster->DateiNeu();
  ASSERT_TRUE(Db().Dateiname.isEmpty());
  Db().MarkiereGeaendert();
  fenster->Aktualisieren();
  EXPECT_TRUE(fenster->windowTitle().startsWith("* ")) << fenster->windowTitle().toStdString();
  interaktion.Antworten = {erAbbrechen};
  EXPECT_FALSE(fenster->close());
  EXPECT_TRUE(fenster->isVisible());
  EXPECT_EQ(LetzteMeldung(), "Die aktuelle Liste wurde verändert und ist noch nicht gespeichert. Speichern?");

  interaktion.Antworten = {erJa};
  dialoge.speichern = {ordner.filePath("neu.ola")};
  EXPECT_TRUE(fenster->close());
  EXPECT_EQ(AktDatenbank(), nullptr);
  EXPECT_TRUE(QFile::exists(ordner.filePath("neu.ola")));
  EXPECT_EQ(EinstellungLesen(200), ordner.filePath("neu.ola"));
  // The save on the way out says where it went.
  EXPECT_TRUE(LetzteMeldung().startsWith("Die Änderungen wurden in \"")) << LetzteMeldung().toStdString();
  EXPECT_TRUE(LetzteMeldung().contains("neu.ola"));
}

TEST_F(Hauptfenster, VerwerfenBeimSchliessen) {
  Starte("Admin", "");
  fenster->DateiNeu();
  Db().MarkiereGeaendert();
  interaktion.Antworten = {erNein};
  EXPECT_TRUE(fenster->close());
  EXPECT_EQ(AktDatenbank(), nullptr);
}

TEST_F(Hauptfenster, OhneBeitragsrechtKleineresFenster) {
  Starte("Kasse", "kasse");
  const int mitBeitrag = fenster->height();
  fenster.reset();
  Starte("Jugend", "");
  EXPECT_FALSE(fenster->Element("Rahmen2")->isVisibleTo(fenster.get()));
  const int menue = fenster->menuBar()->isVisible() ? fenster->menuBar()->sizeHint().height() : 0;
  EXPECT_EQ(fenster->height(), fenster->Element("Rahmen1")->height() + 120 + menue);
  EXPECT_LT(fenster->height(), mitBeitrag);
}

// Not a test: with OLA_SCHAUBILD=hauptfenster the window shows unsaved
// changes in its title and a name search begun in the search box, for
// OLA_SCHAUBILD_SEKUNDEN seconds (default 6), for scripts/screenshots.
TEST_F(Hauptfenster, Schaubild) {
  if (qgetenv("OLA_SCHAUBILD") != "hauptfenster") GTEST_SKIP() << "nur für scripts/screenshots";
  const int sekunden = qEnvironmentVariableIntValue("OLA_SCHAUBILD_SEKUNDEN");
  Starte("Admin", "");
  fenster->show();
  fenster->move(40, 40);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(fenster.get()));
  fenster->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(fenster.get()));
  Db().MarkiereGeaendert();
  fenster->Aktualisieren();
  QComboBox* suche = fenster->Suchfeld();
  QTest::mouseClick(suche->lineEdit(), Qt::LeftButton, {}, QPoint(5, 5));
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("M"));
  QKeyEvent ue(QEvent::KeyPress, Qt::Key_Udiaeresis, Qt::NoModifier, QStringLiteral("ü"));
  QApplication::sendEvent(QApplication::focusWidget(), &ue);
  QTest::qWait((sekunden > 0 ? sekunden : 6) * 1000);
}

}  // namespace
