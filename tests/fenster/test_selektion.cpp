// The selection windows on the offscreen platform: criteria window, list
// selection and the "all or selected" question.
//
// With OLA_SCHAUBILD=selektion the test "Schaubild" shows the criteria
// window for OLA_SCHAUBILD_SEKUNDEN seconds (default 6) for scripts/screenshots.

#include "tools/U_Beispielverein.h"
#include "core/U_Mitglied.h"
#include "core/U_OLA.h"
#include "lists/F_Selektion.h"
#include "shell/F_Interaktion.h"
#include "base/U_Datum.h"
#include "base/U_Einstellungen.h"

#include "hilfe/Beispieldaten.h"
#include "hilfe/Einstellungsordner.h"
#include "hilfe/TestInteraktion.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

class Selektionsfenster : public ::testing::Test {
 protected:
  void SetUp() override {
    SetzeJetztFuerTests(Beispielverein::Bezugstag() + 0.5);
    ErzeugeBeispieldatenbank(db, 30, 7);
  }
  void TearDown() override { EchteUhrVerwenden(); }
  TMitglied& Mitglied(int i) { return *db.Mitglieder[static_cast<size_t>(i)]; }
  int Selektierte() const { return db.AnzahlSelektiert(); }

  TEinstellungsordner ordner;
  TTestInteraktion interaktion;
  TOLA db;
};

TEST_F(Selektionsfenster, UngueltigeGrenzenMeldenUndLassenDasFensterOffen) {
  struct TFall {
    QLineEdit* TfrmOLASelGesamt::*feld;
    const char* text;
    const char* meldung;
  };
  const TFall faelle[] = {
      {&TfrmOLASelGesamt::txtGebV, "31.02.1990", "Ungültiges Von-Geburtsdatum."},
      {&TfrmOLASelGesamt::txtAltB, "1A", "Ungültiges Bis-Alter."},
      {&TfrmOLASelGesamt::txtMitglV, "", "Ungültige Von-Mitgliedschaft."},
      {&TfrmOLASelGesamt::txtEhrB, "-1", "Ungültige Bis-Ehrung."},
      {&TfrmOLASelGesamt::txtBuDtB, "X", "Ungültiges Bis-Erstbuchungsdatum."},
      {&TfrmOLASelGesamt::txtBearbV, "1.1.90", "Ungültiges Von-Änderungsdatum"},
  };
  for (const TFall& fall : faelle) {
    TfrmOLASelGesamt fenster(db);
    (fenster.*fall.feld)->setText(QString::fromUtf8(fall.text));
    fenster.befOK->click();
    ASSERT_FALSE(interaktion.Meldungen.empty()) << fall.meldung;
    EXPECT_EQ(interaktion.Meldungen.back().text, QString::fromUtf8(fall.meldung));
    EXPECT_EQ(interaktion.Meldungen.back().art, mtFehler);
    EXPECT_EQ(fenster.result(), QDialog::Rejected);
  }
  EXPECT_EQ(Selektierte(), 0);
}

TEST_F(Selektionsfenster, OKFragtMitAnzahlUndSelektiertNurBeiJa) {
  Mitglied(3).Nachname = QStringLiteral("Zander");
  Mitglied(5).Nachname = QStringLiteral("zander");
  TfrmOLASelGesamt fenster(db);
  fenster.txtNamV->clear();
  QTest::keyClicks(fenster.txtNamV, QStringLiteral("zander"));
  EXPECT_EQ(fenster.txtNamV->text(), "ZANDER");  // typed in capitals
  fenster.txtNamB->setText(QStringLiteral("ZANDER"));

  interaktion.Antworten = {erNein};
  fenster.befOK->click();
  EXPECT_EQ(interaktion.Meldungen.back().text,
            QStringLiteral("Hiermit werden 2 von 30 Mitglieder selektiert. \r\n"
                           "Die Anzahl der vorher selektierten Mitglieder lautet 0.\r\nWollen Sie fortfahren?"));
  EXPECT_EQ(fenster.result(), QDialog::Rejected);
  EXPECT_EQ(Selektierte(), 0);

  interaktion.Antworten = {erJa};
  fenster.befOK->click();
  EXPECT_EQ(fenster.result(), QDialog::Accepted);
  EXPECT_EQ(Selektierte(), 2);
  EXPECT_TRUE(Mitglied(3).Selektiert);
  EXPECT_TRUE(Mitglied(5).Selektiert);
}

TEST_F(Selektionsfenster, OhneTrefferBleibtDasFensterOffen) {
  TfrmOLASelGesamt fenster(db);
  for (QCheckBox* k : {fenster.kntrRechnung, fenster.kntrLastschrift, fenster.kntrMitfin}) k->setChecked(false);
  fenster.befOK->click();
  EXPECT_EQ(interaktion.Meldungen.back().text,
            "Es wurden keine Mitglieder gefunden, auf welche die gewählten Eigenschaften passen. ");
  EXPECT_EQ(fenster.result(), QDialog::Rejected);
}

TEST_F(Selektionsfenster, BedienelementeDesKriterienfensters) {
  db.SetzeSelektion(Mitglied(0), true);
  TfrmOLASelGesamt fenster(db);
  fenster.show();
  EXPECT_EQ(fenster.lblStatus->text(), "Momentan sind 1 von 30 Mitgliedern selektiert.");
  EXPECT_TRUE(fenster.kntrNurSel->isEnabled());
  EXPECT_EQ(fenster.lstGruppen->itemText(0), "*");
  EXPECT_EQ(fenster.lstGruppen->count(), db.Stammdaten.GruppenAnzahl + 1);

  // Genders: at least one stays in; the two existing-selection boxes exclude each other.
  fenster.kntrGesW->setChecked(false);
  fenster.kntrGesM->setChecked(false);
  EXPECT_TRUE(fenster.kntrGesW->isChecked());
  fenster.kntrNurSel->setChecked(true);
  fenster.kntrSelBei->setChecked(true);
  EXPECT_FALSE(fenster.kntrNurSel->isChecked());

  // Honorary member: three states with their captions.
  EXPECT_EQ(fenster.kntrEMG->text(), "&egal");
  QStringList beschriftungen;
  for (int i = 0; i < 3; ++i) {
    fenster.kntrEMG->click();
    beschriftungen << fenster.kntrEMG->text();
  }
  EXPECT_EQ(beschriftungen, QStringList({"&Ehrenmitglied", "kein &Ehrenmitgl.", "&egal"}));

  // Comma becomes a full stop; emptying the first-debit von resets bis.
  fenster.txtGebV->clear();
  QTest::keyClicks(fenster.txtGebV, QStringLiteral("1,1,1990"));
  EXPECT_EQ(fenster.txtGebV->text(), "1.1.1990");
  fenster.txtBuDtB->setText(QStringLiteral("01.01.2020"));
  fenster.txtBuDtV->clear();
  EXPECT_EQ(fenster.txtBuDtB->text(), "*");
  EXPECT_EQ(fenster.Kriterien().BuchungVon, "");

  TfrmOLASelGesamt ohne(db);
  db.HebeSelektionAuf();
  ohne.show();
  EXPECT_EQ(ohne.lblStatus->text(), "Momentan ist kein Mitglied selektiert.");
  EXPECT_FALSE(ohne.kntrSelBei->isEnabled());
}

TEST_F(Selektionsfenster, FensterpositionWirdGemerkt) {
  {
    TfrmOLASelGesamt fenster(db);
    fenster.move(120, 90);
  }
  EXPECT_EQ(EinstellungLesenZahl(232), 120);
  EXPECT_EQ(EinstellungLesenZahl(233), 90);
}

TEST_F(Selektionsfenster, ListenselektionSchaltetZeilenUndUebernimmtNurBeiOK) {
  db.SetzeSelektion(Mitglied(1), true);
  {
    TfrmOLASelListe fenster(db);
    fenster.show();
    ASSERT_EQ(fenster.Gitter->rowCount(), 30);
    EXPECT_EQ(fenster.Gitter->item(1, 1)->text(), "X");
    EXPECT_EQ(fenster.Gitter->item(0, 0)->text(), Mitglied(0).NummerText());
    EXPECT_EQ(fenster.Gitter->item(0, 2)->text(), Mitglied(0).NameVorname().trimmed());
    const QRect zeile0 = fenster.Gitter->visualItemRect(fenster.Gitter->item(0, 2));
    QTest::mouseClick(fenster.Gitter->viewport(), Qt::LeftButton, {}, zeile0.center());
    EXPECT_EQ(fenster.Gitter->item(0, 1)->text(), "X");
    fenster.ZeileUmschalten(1);
    fenster.befAbbrechen->click();
  }
  EXPECT_FALSE(Mitglied(0).Selektiert);
  EXPECT_TRUE(Mitglied(1).Selektiert);

  TfrmOLASelListe fenster(db);
  fenster.ZeileUmschalten(0);
  fenster.ZeileUmschalten(1);
  fenster.befOK->click();
  EXPECT_EQ(fenster.result(), QDialog::Accepted);
  EXPECT_TRUE(Mitglied(0).Selektiert);
  EXPECT_FALSE(Mitglied(1).Selektiert);
  EXPECT_EQ(Selektierte(), 1);
}

TEST_F(Selektionsfenster, ListenselektionSchliessfeldFragtNach) {
  for (int antwort : {erNein, erJa}) {
    TfrmOLASelListe fenster(db);
    fenster.show();
    fenster.ZeileUmschalten(4);
    interaktion.Antworten = {antwort};
    fenster.close();
    EXPECT_EQ(interaktion.Meldungen.back().text, "Wollen Sie die Änderungen übernehmen?");
    EXPECT_EQ(Mitglied(4).Selektiert, antwort == erJa);
  }
}

TEST_F(Selektionsfenster, FragefensterAntwortUndMerken) {
  TSelFrage frage;
  frage.Status = QStringLiteral("Momentan sind 2 von 30 Mitgliedern selektiert.");
  frage.SelektiertVorgabe = true;
  TfrmOLASelFrage fenster(frage);
  fenster.show();
  EXPECT_EQ(fenster.windowTitle(), "Mitgliederverwaltung");
  EXPECT_EQ(fenster.lblStatus->text(), frage.Status);
  EXPECT_TRUE(fenster.befSelektiert->isDefault());
  fenster.kntrMerken->setChecked(true);
  fenster.befSelektiert->click();
  EXPECT_EQ(frage.Ergebnis, nsSelektierte);
  EXPECT_TRUE(frage.AntwortMerken);

  TfrmOLASelFrage abbruch(frage);
  abbruch.kntrMerken->setChecked(true);
  abbruch.befAbbrechen->click();
  EXPECT_EQ(frage.Ergebnis, nsAbgebrochen);
  EXPECT_FALSE(frage.AntwortMerken);
}

TEST_F(Selektionsfenster, FrageAlleOderSelektierteMitDemFenster) {
  db.SetzeSelektion(Mitglied(0), true);
  TFensterInteraktion fensterInteraktion;
  SetzeInteraktion(&fensterInteraktion);
  QAction nachfragen;
  nachfragen.setCheckable(true);
  QString status;
  QTimer::singleShot(0, [&status] {
    auto* frage = qobject_cast<TfrmOLASelFrage*>(QApplication::activeModalWidget());
    ASSERT_NE(frage, nullptr);
    status = frage->lblStatus->text();
    frage->kntrMerken->setChecked(true);
    frage->befAlle->click();
  });
  EXPECT_EQ(FrageAlleOderSelektierte(db, &nachfragen), nsAlle);
  EXPECT_EQ(&Interaktion(), &fensterInteraktion);
  SetzeInteraktion(&interaktion);
  EXPECT_EQ(status, "Momentan ist eins von 30 Mitgliedern selektiert.");
  EXPECT_EQ(db.GemerkteAntwort, nsAlle);
  EXPECT_TRUE(nachfragen.isEnabled());
  EXPECT_FALSE(nachfragen.isChecked());
  // Remembered: no window the second time.
  EXPECT_EQ(FrageAlleOderSelektierte(db, &nachfragen), nsAlle);
}

TEST_F(Selektionsfenster, FrageAlleOderSelektierteOhneFensterFragtPerMeldung) {
  EXPECT_EQ(FrageAlleOderSelektierte(db), nsAlle);  // nobody selected: no question
  EXPECT_TRUE(interaktion.Meldungen.empty());
  db.SetzeSelektion(Mitglied(2), true);
  interaktion.Antworten = {erNein};  // Nein: only the selected ones
  EXPECT_EQ(FrageAlleOderSelektierte(db), nsSelektierte);
}

TEST_F(Selektionsfenster, Schaubild) {
  const QByteArray art = qgetenv("OLA_SCHAUBILD");
  if (art != "selektion") GTEST_SKIP() << "nur für scripts/screenshots";
  const int sekunden = qEnvironmentVariableIntValue("OLA_SCHAUBILD_SEKUNDEN");
  db.SetzeSelektion(Mitglied(0), true);
  db.SetzeSelektion(Mitglied(4), true);
  TfrmOLASelGesamt fenster(db);
  fenster.txtOrtV->setText(QStringLiteral("A"));
  fenster.txtOrtB->setText(QStringLiteral("M"));
  fenster.show();
  fenster.move(20, 20);
  QTest::qWait((sekunden > 0 ? sekunden : 6) * 1000);
}

}  // namespace
