// The menus of the main window on the offscreen platform, driven on a
// sample club opened from a file.

#include "tools/U_Beispielverein.h"
#include "core/U_OLA.h"
#include "core/U_Sortierung.h"
#include "shell/F_Hauptfenster.h"
#include "shell/F_Hauptmenue.h"
#include "shell/F_Mitfinanzierung.h"
#include "shell/F_Suchen.h"
#include "lists/F_TabEhrung.h"
#include "lists/F_Tabelle.h"
#include "lists/U_Tabelle.h"
#include "core/U_AktDatenbank.h"
#include "base/U_Einstellungen.h"

#include "hilfe/Beispieldaten.h"
#include "hilfe/Einstellungsordner.h"
#include "hilfe/TestInteraktion.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>

#include <QDialog>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QString kRechtsmeldung = QStringLiteral(
    "Sie sind im Moment als Nur Gruppen angemeldet und besitzen leider nicht das Recht, die gewünschte Aktion "
    "auszuführen.");

class Hauptmenue : public ::testing::Test {
 protected:
  void SetUp() override {
    datei = ordner.filePath(QStringLiteral("verein.ola"));
    TOLA db;
    ErzeugeBeispieldatenbank(db, 30, 3);
    db.Dateibeschreibung = QStringLiteral("TV Beispiel");
    TBenutzer& gruppe = db.Benutzer.Neu();
    gruppe.Name = QStringLiteral("Gruppe");
    gruppe.VollerName = QStringLiteral("Nur Gruppen");
    gruppe.Rechte = Recht::Gruppen;
    gruppe.Kennwortschutz = 0;
    gruppe.SetzeKennwort(QString());
    TBenutzer::NeueGeneration();
    // The sample's exits are due by now; nobody is to be asked about them here.
    for (const auto& m : db.Mitglieder) m->Austrittsdatum = 0;
    db.ZaehleNeu();
    ASSERT_TRUE(db.SpeichereUnter(datei, false));
  }
  void TearDown() override { fenster.reset(); }

  // Opens the sample in a new main window with the user's login.
  void Oeffnen(const QString& benutzer) {
    fenster = std::make_unique<TfrmOLA>();
    ia.Anmeldungen = {{benutzer, QString()}};
    ia.Kennwoerter = {QString(), QString()};
    ASSERT_EQ(fenster->DateiOeffnen(datei), 1) << (ia.Meldungen.empty() ? QString() : ia.Meldungen.back().text).toStdString();
    menue = fenster->findChild<THauptmenue*>();
    ASSERT_NE(menue, nullptr);
    ia.Meldungen.clear();
  }
  TOLA& Db() { return *fenster->Datenbank(); }

  TEinstellungsordner ordner;
  QString datei;
  TTestInteraktion ia;
  std::unique_ptr<TfrmOLA> fenster;
  THauptmenue* menue = nullptr;
};

TEST_F(Hauptmenue, OhneRechtDieRechtsmeldungUndEineVonDreiMaskenGenuegt) {
  ASSERT_NO_FATAL_FAILURE(Oeffnen(QStringLiteral("Gruppe")));
  QAction* vorlaeufig = menue->Aktion(TBefehl::VorlaeufigeDaten);
  ASSERT_TRUE(vorlaeufig->isEnabled());
  vorlaeufig->trigger();
  ASSERT_EQ(ia.Meldungen.size(), 1u);
  EXPECT_EQ(ia.Meldungen[0].text, kRechtsmeldung);

  // Editing needs one of three rights, adding its own: the edit window
  // opens (and is cancelled here), adding stops at the rights message.
  ia.Meldungen.clear();
  bool bearbeitungGeoeffnet = false;
  QTimer::singleShot(200, [&bearbeitungGeoeffnet] {
    for (QWidget* fenster : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<QDialog*>(fenster); dialog && dialog->isVisible()) {
        bearbeitungGeoeffnet = true;
        dialog->reject();
      }
  });
  menue->Ausfuehren(TBefehl::Bearbeiten);
  EXPECT_TRUE(bearbeitungGeoeffnet);
  EXPECT_TRUE(ia.Meldungen.empty());
  menue->Ausfuehren(TBefehl::Hinzufuegen);
  ASSERT_EQ(ia.Meldungen.size(), 1u);
  EXPECT_EQ(ia.Meldungen[0].text, kRechtsmeldung);
  EXPECT_TRUE(menue->Aktion(TBefehl::Bearbeiten)->isEnabled());
}

TEST_F(Hauptmenue, SortierenNachNameBehaeltDasAktuelleMitglied) {
  ASSERT_NO_FATAL_FAILURE(Oeffnen(QStringLiteral("Admin")));
  menue->Aktion(TBefehl::NachNummer)->trigger();
  for (int i = 0; i < 7; ++i) fenster->Naechstes();
  const int nummer = fenster->AktNummerHolen();
  ASSERT_GT(nummer, 0);
  menue->Aktion(TBefehl::NachNachname)->trigger();
  EXPECT_EQ(fenster->AktNummerHolen(), nummer);
  EXPECT_EQ(fenster->AktPosition(), Db().Position(fenster->AktMitgliedHolen()));
  const std::vector<int> schluessel = SortierSchluessel(10);
  for (TMitglied* m = Db().ErstesMitglied(); TMitglied* n = Db().Verschiebe(m, 1); m = n)
    EXPECT_LE(Vergleiche(*m, *n, schluessel, 0), 0);
}

TEST_F(Hauptmenue, VorlaeufigeRechendatenUebernehmen) {
  ASSERT_NO_FATAL_FAILURE(Oeffnen(QStringLiteral("Admin")));
  TMitglied* m = Db().ErstesMitglied();
  m->GezahltBis = 45000;
  m->VorlZahldatum = 45291;
  ia.Antworten = {erOK};
  menue->Aktion(TBefehl::VorlaeufigeDaten)->trigger();
  EXPECT_EQ(m->GezahltBis, 45291);
  EXPECT_EQ(m->VorlZahldatum, 0);
  EXPECT_TRUE(Db().Modifiziert);
  ASSERT_FALSE(ia.Meldungen.empty());
  EXPECT_EQ(ia.Meldungen.back().text, QStringLiteral("Daten wurden übernommen"));
}

// While a payment window is shown, "&Beiträge" gives way to the entry that
// brings the window back; with both windows shown it comes back only after
// both have gone.
TEST_F(Hauptmenue, ZahlungsfensterErsetzenDasBeitragsmenue) {
  ASSERT_NO_FATAL_FAILURE(Oeffnen(QStringLiteral("Admin")));
  QMenuBar* leiste = fenster->menuBar();
  auto eintrag = [leiste](const QString& titel) -> QAction* {
    for (QAction* a : leiste->actions())
      if (a->text() == titel && !a->menu()) return a;
    return nullptr;
  };
  QAction* beitraege = menue->Menue(QStringLiteral("&Beiträge"))->menuAction();
  ASSERT_NE(eintrag(QStringLiteral("&ZEB")), nullptr);
  EXPECT_TRUE(beitraege->isVisible());
  EXPECT_FALSE(eintrag(QStringLiteral("&ZEB"))->isVisible());

  int zurueck = 0;
  menue->ZeigeZahlungseintrag(QStringLiteral("&ZEB"), true, [&zurueck] { ++zurueck; });
  menue->ZeigeZahlungseintrag(QStringLiteral("SE&PA"), true, [] {});
  EXPECT_FALSE(beitraege->isVisible());
  eintrag(QStringLiteral("&ZEB"))->trigger();
  EXPECT_EQ(zurueck, 1);
  menue->ZeigeZahlungseintrag(QStringLiteral("&ZEB"), false);
  EXPECT_FALSE(eintrag(QStringLiteral("&ZEB"))->isVisible());
  EXPECT_FALSE(beitraege->isVisible());
  menue->ZeigeZahlungseintrag(QStringLiteral("SE&PA"), false);
  EXPECT_TRUE(beitraege->isVisible());
  eintrag(QStringLiteral("&ZEB"))->trigger();
  EXPECT_EQ(zurueck, 1);
}

TEST_F(Hauptmenue, TabellenAusDenEinstellungenUnterEinemTrenner) {
  EinstellungSchreibenZahl(esTabellen, 2);
  EinstellungSchreiben(401, QStringLiteral("Adressen;1;3;25;41;44"));
  EinstellungSchreiben(402, QStringLiteral("Telefon;1;3;48"));
  ASSERT_NO_FATAL_FAILURE(Oeffnen(QStringLiteral("Admin")));
  fenster->MenuesAktualisieren();
  const QList<QAction*> punkte = menue->Menue(QStringLiteral("&Tabellen"))->actions();
  qsizetype adressen = -1;
  for (qsizetype i = 0; i < punkte.size(); ++i)
    if (punkte[i]->text() == QStringLiteral("Adressen")) adressen = i;
  ASSERT_GT(adressen, 0);
  EXPECT_TRUE(punkte[adressen - 1]->isSeparator());
  EXPECT_EQ(punkte[adressen]->statusTip(), QStringLiteral("Benutzerdefinierte Tabelle aus Programmeinstellungen"));
  ASSERT_LT(adressen + 1, punkte.size());
  EXPECT_EQ(punkte[adressen + 1]->text(), QStringLiteral("Telefon"));
  // Rebuilding does not pile the items up.
  fenster->MenuesAktualisieren();
  EXPECT_EQ(menue->Menue(QStringLiteral("&Tabellen"))->actions().size(), punkte.size());
  EXPECT_EQ(fenster->windowTitle(), QStringLiteral("OLA - TV Beispiel"));
}

}  // namespace

TEST_F(Hauptmenue, NotizknopfOeffnetDasNotizfenster) {
  ASSERT_NO_FATAL_FAILURE(Oeffnen(QStringLiteral("Admin")));
  QToolButton* knopf = fenster->Knopf(QStringLiteral("befNotiz"));
  ASSERT_NE(knopf, nullptr);
  EXPECT_TRUE(knopf->isEnabled());
  bool geoeffnet = false;
  QTimer::singleShot(300, [&geoeffnet] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible()) {
        geoeffnet = true;
        dialog->reject();
      }
  });
  const int vorher = fenster->AktMitgliedHolen()->Notizen.Anzahl();
  knopf->click();
  EXPECT_TRUE(geoeffnet);
  EXPECT_EQ(fenster->AktMitgliedHolen()->Notizen.Anzahl(), vorher);  // cancelled: nothing added or removed
}

namespace {

TEST_F(Hauptmenue, SuchUndMitfinanzierungsfensterFolgenIhremHaken) {
  ASSERT_NO_FATAL_FAILURE(Oeffnen(QStringLiteral("Admin")));
  // A payer of the sample: the co-financing window lists whom it pays for,
  // a click on an entry makes that member current.
  TfrmOLAMitfin* mitfin = menue->Mitfinanzierungsfenster();
  menue->Aktion(TBefehl::Mitfinanzierungen)->trigger();
  ASSERT_TRUE(mitfin->isVisible());
  EXPECT_TRUE(menue->Aktion(TBefehl::Mitfinanzierungen)->isChecked());
  EXPECT_TRUE(fenster->Knopf(QStringLiteral("befMitfin"))->isChecked());
  TMitglied* zahler = nullptr;
  for (const auto& m : Db().Mitglieder) {
    fenster->ZeigeNummer(m->Mitgliedsnummer);
    if (!fenster->Mitfinanzierte().isEmpty()) {
      zahler = m.get();
      break;
    }
  }
  ASSERT_NE(zahler, nullptr);
  ASSERT_EQ(mitfin->Liste->count(), fenster->Mitfinanzierte().size());
  const int nummer = mitfin->Liste->item(0)->text().section(QLatin1Char(';'), 0, 0).toInt();
  emit mitfin->Liste->itemClicked(mitfin->Liste->item(0));
  EXPECT_EQ(fenster->AktNummerHolen(), nummer);
  // The list follows the display: the co-financed member pays for nobody.
  EXPECT_EQ(mitfin->Liste->count(), fenster->Mitfinanzierte().size());
  menue->Aktion(TBefehl::Mitfinanzierungen)->trigger();
  EXPECT_FALSE(mitfin->isVisible());
  EXPECT_FALSE(menue->Aktion(TBefehl::Mitfinanzierungen)->isChecked());

  // The find window looks up by name through the main window.
  TfrmOLASuchen* suchen = menue->Suchfenster();
  menue->Aktion(TBefehl::Suchen)->trigger();
  ASSERT_TRUE(suchen->isVisible());
  EXPECT_TRUE(menue->Aktion(TBefehl::Suchen)->isChecked());
  suchen->chkAutomatisch->setChecked(true);
  suchen->txtName->setText(zahler->Nachname);
  EXPECT_EQ(fenster->AktMitgliedHolen()->Nachname, zahler->Nachname);
  menue->Aktion(TBefehl::Suchen)->trigger();
  EXPECT_FALSE(suchen->isVisible());
  EXPECT_FALSE(menue->Aktion(TBefehl::Suchen)->isChecked());
}

}  // namespace

namespace {

// The table windows open from the menu: the fixed tables after the "all or
// selected" question, the honours list after its date dialog.
TEST_F(Hauptmenue, TabellenAusDemMenue) {
  ASSERT_NO_FATAL_FAILURE(Oeffnen(QStringLiteral("Admin")));
  const auto offeneTabellen = [] {
    std::vector<TfrmTab*> fenster;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* tab = qobject_cast<TfrmTab*>(w); tab && tab->isVisible()) fenster.push_back(tab);
    return fenster;
  };
  ia.Antworten = {erJa};  // all members
  menue->Aktion(TBefehl::PersoenlicheDaten)->trigger();
  std::vector<TfrmTab*> tabellen = offeneTabellen();
  ASSERT_EQ(tabellen.size(), 1u);
  EXPECT_EQ(tabellen[0]->Tabelle().Zeilenanzahl(), Db().AnzahlMitglieder());

  QTimer::singleShot(200, [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<TfrmOLATabEhrung*>(w); dialog && dialog->isVisible()) dialog->accept();
  });
  menue->Aktion(TBefehl::Ehrungen)->trigger();
  // The honours list opens, or says that nobody is due at that date.
  EXPECT_TRUE(offeneTabellen().size() == 2u || !ia.Meldungen.empty());
  for (TfrmTab* tab : offeneTabellen()) tab->close();
}

}  // namespace
