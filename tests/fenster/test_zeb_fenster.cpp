// The debit/credit batch window on the offscreen platform: opening a batch,
// editing, adding, deleting and sorting bookings with the change tracking,
// the master data, totals and mass-change dialogs, and the file read back
// after the window closed.
//
// With OLA_SCHAUBILD=zeb the test "Schaubild" shows the window for
// OLA_SCHAUBILD_SEKUNDEN seconds (default 6) for scripts/screenshots.

#include "lists/F_Druck.h"
#include "payments/F_SEPADialoge.h"
#include "payments/F_ZEB.h"
#include "payments/F_ZEBDialoge.h"
#include "payments/U_ZEB.h"
#include "payments/U_ZEBFormular.h"
#include "base/U_Einstellungen.h"

#include "hilfe/Modal.h"
#include "hilfe/Einstellungsordner.h"
#include "hilfe/TestInteraktion.h"
#include "payments/ZEBTestdaten.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace ZEBTest;

namespace {

class ZEBFenster : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<TBuchung> buchungen;
    const char* namen[] = {"Emil", "Berta", "Anton", "Dora", "Caesar"};
    for (int i = 0; i < 5; ++i)
      buchungen.push_back({namen[i], "12345678", QByteArray::number(i + 1).rightJustified(10, '0'), 10.0f * (5 - i),
                           {"Beitrag", "Zeile 2", "Zeile 3"}});
    pfad = ordner.filePath(QStringLiteral("stapel.lsv"));
    ASSERT_TRUE(Schreibe(pfad, ZEBTest::Datei(Stammsatz(), buchungen)));
    fenster = std::make_unique<TfrmZEB>(nullptr);
    fenster->DateiDialog = [this](const QString& titel, const QStringList& filter, int erster, const QString&,
                                  const QString& vorschlag, bool) {
      Dialoge << titel;
      Filter = filter;
      Erste << erster;
      Vorschlaege << vorschlag;
      return Antworten.isEmpty() ? QString() : Antworten.takeFirst();
    };
    fenster->SichtbarkeitGeaendert = [this](bool sichtbar) { Sichtbar << sichtbar; };
  }
  void TearDown() override { fenster.reset(); }
  QString LetzteMeldung() const { return ia.Meldungen.empty() ? QString() : ia.Meldungen.back().text; }
  QStringList Namen(const QString& datei) const {
    auto zeb = TZEB::Oeffne(datei);
    QStringList namen;
    for (int i = 1; zeb && i <= zeb->AnzahlBuchungen(); ++i) namen << zeb->LiesSatz(i).Kontoinhaber;
    return namen;
  }
  QTableWidgetItem* Zelle(int spalte, int zeile) const { return fenster->tabVerZw->item(zeile, spalte); }

  TEinstellungsordner ordner;
  TTestInteraktion ia;
  QString pfad;
  std::unique_ptr<TfrmZEB> fenster;
  QStringList Antworten, Dialoge, Vorschlaege, Filter;
  QList<int> Erste;
  QList<bool> Sichtbar;
};

TEST_F(ZEBFenster, BearbeitenHinzufuegenLoeschenSortierenUndZuruecklesen) {
  ASSERT_TRUE(fenster->OeffneUndZeige(pfad));
  EXPECT_EQ(fenster->windowTitle(), "Lastschriften - [stapel.lsv]");
  EXPECT_EQ(fenster->lblBtr->text(), "Abbuchungsbetrag");
  EXPECT_EQ(fenster->fraFormular->title(), "Formular 1 von 5");
  EXPECT_EQ(fenster->txtKin->text(), "Emil");
  EXPECT_EQ(fenster->txtBLZ->text(), "123 456 78");
  EXPECT_EQ(fenster->txtKNR->text(), "1");
  EXPECT_EQ(fenster->txtBtr->text(), "50,00");
  EXPECT_EQ(Zelle(0, 0)->text(), "Zeile 2");
  EXPECT_EQ(Zelle(1, 0)->text(), "Zeile 3");
  EXPECT_EQ(fenster->bldlPos->maximum(), 5);
  EXPECT_FALSE(fenster->befVorherige->isEnabled());
  EXPECT_TRUE(fenster->befNaechste->isEnabled());
  EXPECT_EQ(Sichtbar, QList<bool>{true});

  // Editing marks the form; "12.50" is refused, "12,50" saved with a grid line.
  QTest::keyClicks(fenster->txtKin, QStringLiteral(" Neu"));
  EXPECT_EQ(fenster->fraFormular->title(), "Formular 1 von 5 (geändert)");
  fenster->txtBtr->setText(QStringLiteral("12.50"));
  EXPECT_FALSE(fenster->Speichern());
  EXPECT_EQ(LetzteMeldung(), "Bitte geben Sie einen gültigen Buchungsbetrag ein!");
  fenster->txtBtr->setText(QStringLiteral("12,50"));
  Zelle(0, 6)->setText(QStringLiteral("Zeile 14"));
  ASSERT_TRUE(fenster->Speichern());
  EXPECT_EQ(fenster->fraFormular->title(), "Formular 1 von 5");

  // A changed form asks before the next booking; Abbrechen stays with the edits.
  fenster->txtV01->setText(QStringLiteral("Spende"));
  ia.Antworten = {erAbbrechen};
  fenster->befNaechste->click();
  EXPECT_EQ(fenster->Bearbeitung()->Nummer(), 1);
  EXPECT_EQ(fenster->txtV01->text(), "Spende");
  EXPECT_EQ(LetzteMeldung(), "Das aktuelle Formular wurde geändert. Sollen die Änderungen gespeichert werden?");
  ia.Antworten = {erNein};
  fenster->bldlPos->setValue(2);  // the scroll bar asks the same way
  EXPECT_EQ(fenster->txtKin->text(), "Berta");
  EXPECT_EQ(fenster->fraFormular->title(), "Formular 2 von 5");

  // A new booking with empty bank data stores zeros.
  ASSERT_TRUE(fenster->Hinzufuegen());
  EXPECT_EQ(fenster->fraFormular->title(), "Formular 6 von 6");
  EXPECT_EQ(fenster->bldlPos->value(), 6);
  fenster->txtKin->setText(QStringLiteral("Friedrich"));
  fenster->txtBtr->setText(QStringLiteral("7,25"));
  fenster->txtV01->setText(QStringLiteral("Nachzahlung"));
  ASSERT_TRUE(fenster->Speichern());
  const TZEBBuchung neu = fenster->Zeb()->LiesSatz(6);
  EXPECT_EQ(neu.Bankleitzahl, "00000000");
  EXPECT_EQ(neu.Kontonummer, "0000000000");
  EXPECT_FLOAT_EQ(neu.Betrag, 7.25f);

  // Deleting booking 3 of 6 shows the booking that moved up.
  fenster->bldlPos->setValue(3);
  ASSERT_EQ(fenster->txtKin->text(), "Anton");
  ASSERT_TRUE(fenster->Entfernen());
  EXPECT_EQ(fenster->txtKin->text(), "Dora");
  EXPECT_EQ(fenster->fraFormular->title(), "Formular 3 von 5");

  // Sorting by amount keeps the position and shows what is there now.
  fenster->Sortiere(4);
  EXPECT_EQ(fenster->Bearbeitung()->Nummer(), 3);
  EXPECT_EQ(fenster->txtKin->text(), "Emil Neu");  // 7,25  10  12,50  20  40

  // "Speichern unter" continues with the new file.
  const QString kopie = ordner.filePath(QStringLiteral("kopie.lsv"));
  Antworten = {kopie};
  ASSERT_TRUE(fenster->SpeichernUnter());
  EXPECT_EQ(Dialoge.back(), "Lastschriften speichern unter");
  EXPECT_EQ(Erste.back(), 0);
  EXPECT_TRUE(Vorschlaege.back().endsWith("Lastschriften.lsv"));
  EXPECT_EQ(fenster->windowTitle(), "Lastschriften - [kopie.lsv]");

  fenster->close();
  EXPECT_EQ(fenster->Zeb(), nullptr);
  EXPECT_EQ(Sichtbar, (QList<bool>{true, false}));
  EXPECT_EQ(Namen(kopie), (QStringList{"Friedrich", "Caesar", "Emil Neu", "Dora", "Berta"}));
  auto zeb = TZEB::Oeffne(kopie);
  ASSERT_NE(zeb, nullptr);
  const TZEBBuchung emil = zeb->LiesSatz(3);
  EXPECT_FLOAT_EQ(emil.Betrag, 12.5f);
  EXPECT_EQ(emil.Zeile(1), "Beitrag");
  EXPECT_EQ(emil.Zeile(2), "Zeile 2");
  EXPECT_EQ(emil.Zeile(14), "Zeile 14");
}

TEST_F(ZEBFenster, EntfernenDerEinzigenBuchungUndFehlerBeimOeffnen) {
  const QString einzeln = ordner.filePath(QStringLiteral("einzeln.gsv"));
  ASSERT_TRUE(Schreibe(einzeln, ZEBTest::Datei(Stammsatz("51 000 GUTSCHRIFTEN"), {{"Solo", "12345678", "1", 5, {"x"}}})));
  ASSERT_TRUE(fenster->OeffneUndZeige(einzeln));
  EXPECT_EQ(fenster->windowTitle(), "Gutschriften - [einzeln.gsv]");
  EXPECT_EQ(fenster->lblBtr->text(), "Überweisungsbetrag");
  EXPECT_FALSE(fenster->Entfernen());
  EXPECT_EQ(LetzteMeldung(), "Mindestens ein Formular muß vorhanden sein.");

  // A file that does not open leaves the current batch in place.
  const QString fremd = ordner.filePath(QStringLiteral("fremd.lsv"));
  ASSERT_TRUE(Schreibe(fremd, Stammsatz("SEPA")));
  Antworten = {fremd};
  EXPECT_FALSE(fenster->Oeffnen());
  EXPECT_EQ(Dialoge.back(), "Datei öffnen");
  EXPECT_EQ(Filter.size(), 4);
  EXPECT_TRUE(LetzteMeldung().startsWith("Das Programm konnte die ausgewähle Datei nicht öffnen."));
  EXPECT_EQ(fenster->windowTitle(), "Gutschriften - [einzeln.gsv]");
  EXPECT_EQ(fenster->txtKin->text(), "Solo");
}

TEST_F(ZEBFenster, MehrfachaenderungSetztZeilenUndMandatsreferenz) {
  std::vector<TBuchung> buchungen = {
      {"Mit Referenz", "12345678", "1", 10, {"Beitrag", "zwei", "drei"}},
      {"Ohne", "12345678", "2", 20, {"Beitrag"}},
  };
  buchungen[0].Zweck.resize(14);
  buchungen[0].Zweck[13] = "#SEPAABC123";
  ASSERT_TRUE(Schreibe(pfad, ZEBTest::Datei(Stammsatz(), buchungen)));
  ASSERT_TRUE(fenster->OeffneUndZeige(pfad));

  bool gesehen = false;
  BeimNaechstenModal<TfrmZEBZweck>([&](TfrmZEBZweck& d) {
    gesehen = true;
    EXPECT_EQ(d.txtV[0]->text(), "#");
    EXPECT_EQ(d.txtV[3]->text(), "Mandatsref %SEPA%");
    EXPECT_TRUE(d.kntrAnf->isChecked());
    d.txtEUR->setText(QStringLiteral("1,2,3"));
    d.befOK->click();  // refused, the dialog stays
    d.txtEUR->setText(QStringLiteral("15,00"));
    d.txtV[12]->setText(QStringLiteral("dreizehn"));
    ia.Antworten = {erJa};
    d.befOK->click();
  });
  EXPECT_TRUE(fenster->Mehrfachaenderung());
  ASSERT_TRUE(gesehen);
  ASSERT_GE(ia.Meldungen.size(), 2u);
  EXPECT_EQ(ia.Meldungen[ia.Meldungen.size() - 2].text, "Bitte geben Sie einen gültigen Buchungsbetrag ein!");
  EXPECT_TRUE(LetzteMeldung().startsWith("Wollen Sie wirklich einige Verwendungszweckfelder festsetzen?"));

  // Booking 1: lines 2 and 3 filled, so fields 2..5 land in lines 4..7, the reference replaces %SEPA%,
  // line 14 is emptied and field 13 falls off the end.
  const TZEBBuchung eins = fenster->Zeb()->LiesSatz(1);
  EXPECT_EQ(eins.Zeile(4), "Ab 2015 erfolgt der Einzug");
  EXPECT_EQ(eins.Zeile(6), "Mandatsref ABC123");
  EXPECT_EQ(eins.Zeile(14), "");
  EXPECT_FLOAT_EQ(eins.Betrag, 15.0f);
  EXPECT_EQ(Zelle(0, 1)->text(), "Ab 2015 erfolgt der Einzug");  // the window shows the change
  EXPECT_EQ(fenster->txtBtr->text(), "15,00");
  // Booking 2: no reference, the fields start at line 2, field 13 lands in line 13.
  const TZEBBuchung zwei = fenster->Zeb()->LiesSatz(2);
  EXPECT_EQ(zwei.Zeile(2), "Ab 2015 erfolgt der Einzug");
  EXPECT_EQ(zwei.Zeile(4), "Mandatsref ");
  EXPECT_EQ(zwei.Zeile(13), "dreizehn");
}

TEST_F(ZEBFenster, StammdatenUndSummen) {
  ASSERT_TRUE(fenster->OeffneUndZeige(pfad));
  bool gesehen = false;
  BeimNaechstenModal<TfrmZEBStammdat>([&](TfrmZEBStammdat& d) {
    gesehen = true;
    EXPECT_EQ(d.txtRNr->text(), "0000004711");
    EXPECT_EQ(d.txtDatei->text(), "Beitraege 2014, erstes Halbjahr");
    EXPECT_EQ(d.txtBLZ->text(), "370 400 44");
    EXPECT_FALSE(d.befKonto->isEnabled());  // no database
    d.txtRNr->setText(QStringLiteral("12x"));
    d.befOK->click();
    EXPECT_EQ(LetzteMeldung(), "Ungültige Referenznummer.");
    d.txtRNr->setText(QStringLiteral("815"));
    d.txtName->setText(QStringLiteral("  Neuer Verein "));
    d.txtDatei->setText(QString(27, u'a') + QString(20, u'b'));
    d.befOK->click();
  });
  EXPECT_TRUE(fenster->Stammdaten());
  ASSERT_TRUE(gesehen);
  const TZEBStammsatz stamm = fenster->Zeb()->LiesStammsatz();
  EXPECT_EQ(stamm.Referenznummer, "0000000815");
  EXPECT_EQ(stamm.Vereinsbezeichnung, "Neuer Verein");
  EXPECT_EQ(stamm.Beschreibung, QString(27, u'a') + QString(20, u'b'));
  EXPECT_EQ(stamm.Bankleitzahl, "37040044");
  EXPECT_EQ(stamm.Kontonummer, "0532013000");

  QStringList summen;
  BeimNaechstenModal<TfrmZEBSummieren>([&](TfrmZEBSummieren& d) {
    summen << d.txtAnzahl->text() << d.txtBetraege->text() << d.txtKonten->text() << d.txtBLZ->text();
    d.accept();
  });
  EXPECT_TRUE(fenster->Summieren());
  EXPECT_EQ(summen, (QStringList{"5", "150,00", "15", "61728390"}));
}

TEST_F(ZEBFenster, SuchfensterSuchtAbDerNaechstenBuchung) {
  ASSERT_TRUE(fenster->OeffneUndZeige(pfad));
  fenster->SucheUmschalten();
  TfrmSEPASuchen* suchen = fenster->Suchfenster();
  ASSERT_TRUE(suchen->isVisible());
  EXPECT_TRUE(fenster->befSuchen->isChecked());
  suchen->chkAuto->setChecked(false);
  suchen->txtSuchen->setText(QStringLiteral("ANTON"));
  suchen->befSuchen->click();
  EXPECT_EQ(fenster->txtKin->text(), "Anton");
  suchen->befSuchen->click();
  EXPECT_EQ(LetzteMeldung(), "Keinen weiteren Datensatz gefunden.");
  EXPECT_EQ(fenster->txtKin->text(), "Anton");
  fenster->close();
  EXPECT_FALSE(suchen->isVisible());
}

TEST_F(ZEBFenster, DruckenSchreibtDieBuchungslisteAlsPdf) {
  ASSERT_TRUE(fenster->OeffneUndZeige(pfad));
  const QString pdf = ordner.filePath(QStringLiteral("liste.pdf"));
  fenster->Druckziel = [&pdf] { return TDruckziel::Pdf(pdf, false); };
  ASSERT_TRUE(fenster->Drucken()) << LetzteMeldung().toStdString();
  QFile datei(pdf);
  ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
  EXPECT_TRUE(datei.readAll().startsWith("%PDF"));
}

TEST_F(ZEBFenster, Schaubild) {
  if (qgetenv("OLA_SCHAUBILD") != "zeb") GTEST_SKIP() << "nur für scripts/screenshots";
  const int sekunden = qEnvironmentVariableIntValue("OLA_SCHAUBILD_SEKUNDEN");
  ASSERT_TRUE(fenster->OeffneUndZeige(pfad));
  fenster->move(40, 40);
  fenster->Naechste();
  QTest::keyClicks(fenster->txtV01, QStringLiteral(" 2025"));
  QTest::qWait((sekunden > 0 ? sekunden : 6) * 1000);
}

}  // namespace
