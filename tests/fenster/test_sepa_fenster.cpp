// The SEPA window on the offscreen platform: a contribution run on the sample
// club through the six-page dialog, the batch check, the XML export checked
// against the schema, and the booking form with its change tracking.
//
// With OLA_SCHAUBILD=sepa or =beitrag the test "Schaubild" shows the window
// or the contribution dialog for OLA_SCHAUBILD_SEKUNDEN seconds (default 6)
// for scripts/screenshots.

#include "tools/U_Beispielverein.h"
#include "core/U_OLA.h"
#include "core/U_Zahlungen.h"
#include "lists/F_Druck.h"
#include "payments/F_SEPA.h"
#include "payments/F_SEPADialoge.h"
#include "payments/F_SEPAImport.h"
#include "payments/U_SEPA.h"
#include "payments/U_SEPAFormular.h"
#include "payments/U_SEPAListe.h"
#include "payments/U_SEPAPruefung.h"
#include "lists/F_Tabelle.h"
#include "lists/U_Tabelle.h"
#include "core/U_Mitglied.h"
#include "base/U_Datum.h"
#include "base/U_Einstellungen.h"

#include "hilfe/Modal.h"
#include "hilfe/Prozesslauf.h"
#include "hilfe/Schemapruefung.h"
#include "hilfe/Beispieldaten.h"
#include "hilfe/Einstellungsordner.h"
#include "hilfe/Tastatur.h"
#include "hilfe/TestInteraktion.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>

#include <functional>

namespace {

class SepaFenster : public ::testing::Test {
 protected:
  void SetUp() override {
    SetzeHeuteFuerTests(Beispielverein::Bezugstag() + 40);
    ErzeugeBeispieldatenbank(db, 40, 7);
    for (const auto& m : db.Mitglieder) m->Austrittsdatum = 0;
    db.ZaehleNeu();
    db.SetzeAktBenutzer(db.Administrator());
    db.KennwortBestaetigt = true;
    fenster = std::make_unique<TfrmSEPA>(db);
    fenster->DateiDialog = [this](const QString& titel, const QStringList& filter, const QString&,
                                  const QString& vorschlag, bool, int& gewaehlt) {
      Dialoge << titel;
      Filter = filter;
      Vorschlaege << vorschlag;
      gewaehlt = FilterWahl;
      return Antworten.isEmpty() ? QString() : Antworten.takeFirst();
    };
  }
  void TearDown() override {
    fenster.reset();
    EchteUhrVerwenden();
  }
  QString LetzteMeldung() const { return ia.Meldungen.empty() ? QString() : ia.Meldungen.back().text; }

  // A fresh batch of five bookings "Name1".."Name5" in the window.
  void FuenfBuchungen() {
    Antworten = {ordner.filePath(QStringLiteral("fuenf.rok"))};
    ASSERT_TRUE(fenster->Starte(ssAnlegen));
    TSepa& sepa = *fenster->Sepa();
    for (int i = 1; i <= 5; ++i) {
      TSepaBuchung b;
      b.Kontoinhaber = QStringLiteral("Name%1").arg(i);
      b.Betrag = 10.0f * i;
      b.Verwendungszweck = QStringLiteral("Beitrag");
      sepa.SchreibeBuchung(i, b);
      if (i < 5) sepa.NeueBuchung();
    }
    fenster->Bearbeitung()->Zeige(1);
    fenster->Sortiere(1);
  }

  TEinstellungsordner ordner;
  TTestInteraktion ia;
  TOLA db;
  std::unique_ptr<TfrmSEPA> fenster;
  QStringList Antworten, Dialoge, Vorschlaege, Filter;
  int FilterWahl = 0;
};

TEST_F(SepaFenster, BeitragseinzugPruefungXmlUndSpeichern) {
  // "Mitgliedsbeiträge einziehen...": through the six pages.
  QStringList schritte;
  BeimNaechstenModal<TfrmSEPAImportOLA>([&schritte](TfrmSEPAImportOLA& d) {
    for (int i = 0; i < 2; ++i) {
      schritte << d.lblSchritt->text();
      d.befWeiter->click();
    }
    schritte << d.lblSchritt->text();
    d.befWeiter->click();  // no choice yet: refused
    d.optVorlaeufig->setChecked(true);
    d.befWeiter->click();
    if (d.lstKonten->currentRow() < 0) d.lstKonten->setCurrentRow(0);
    while (d.isVisible()) {
      schritte << d.lblSchritt->text();
      d.befWeiter->click();
    }
  });
  Antworten = {ordner.filePath(QStringLiteral("beitraege.rok"))};
  ASSERT_TRUE(fenster->Starte(ssBeitraege)) << LetzteMeldung().toStdString();
  EXPECT_EQ(schritte.first(), "Schritt 1 von 6: Dateibeschreibung");
  EXPECT_EQ(schritte.last(), "Schritt 6 von 6: Mitgliederselektion");
  EXPECT_EQ(ia.Meldungen.front().text,
            QString::fromUtf8("Sie müssen wählen, ob das Beitrag-Bezahlt-Datum in den OAL-Datensätzen nun aktualisiert "
                              "werden sollen!"));
  EXPECT_EQ(Dialoge.last(), "SEPA-Lastschriften anlegen");
  EXPECT_TRUE(Vorschlaege.last().contains(QString::fromUtf8("Mitgliedsbeiträge ")));
  ASSERT_NE(fenster->Sepa(), nullptr);
  const int anzahl = fenster->Sepa()->AnzahlBuchungen();
  ASSERT_GT(anzahl, 0);
  EXPECT_EQ(fenster->Sepa()->LiesStammsatz().Sequenz, 2);
  EXPECT_EQ(fenster->fraFormular->title(), FormularTitel(1, anzahl, false));
  EXPECT_EQ(fenster->windowTitle(), QStringLiteral("SEPA-Lastschriften - [beitraege.rok]"));
  EXPECT_TRUE(fenster->stbSumme->text().endsWith(QString::fromUtf8(" €")));

  // Batch check, then the XML export with the first schema offered.
  fenster->PruefeBankverbindungen();
  ia.Antworten = {erJa};  // go on despite findings, should there be any
  BeimNaechstenModal<TfrmSEPADatum>([](TfrmSEPADatum& d) { d.befOK->click(); });
  Antworten = {ordner.filePath(QStringLiteral("beitraege.xml"))};
  FilterWahl = 0;
  ASSERT_TRUE(fenster->ErzeugeXMLDatei()) << LetzteMeldung().toStdString();
  // The confirmation names the file, the number of debits and their total.
  EXPECT_EQ(LetzteMeldung(), XmlBestaetigung(ordner.filePath(QStringLiteral("beitraege.xml")), anzahl,
                                             fenster->Sepa()->GesamtCent()));
  EXPECT_TRUE(LetzteMeldung().contains(QStringLiteral("%1 Lastschriften über insgesamt").arg(anzahl)));
  EXPECT_TRUE(Filter.first().contains(QStringLiteral("pain.008.001.08")));
  EXPECT_EQ(Vorschlaege.last(), ordner.filePath(QStringLiteral("beitraege")));
  if (QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty()) GTEST_SKIP() << "xmllint fehlt";
  EXPECT_TRUE(NachSchemaGueltig(ordner.filePath(QStringLiteral("beitraege.xml")), QStringLiteral("pain.008.001.08")));

  // Edit and save the shown booking; the purpose lines keep their CR LF.
  const QString zweck = fenster->Sepa()->LiesBuchung(1).Verwendungszweck;
  fenster->txtBetr->setText(QStringLiteral("1,2,3"));
  EXPECT_TRUE(fenster->fraFormular->title().endsWith(QString::fromUtf8(" (geändert)")));
  EXPECT_FALSE(fenster->Speichern());
  EXPECT_EQ(LetzteMeldung(), QString::fromUtf8("Bitte geben Sie einen gültigen Buchungsbetrag ein!"));
  fenster->txtBetr->setText(QStringLiteral("12,50"));
  fenster->txtDate->setText(QStringLiteral("01.02.2024"));
  ASSERT_TRUE(fenster->Speichern()) << LetzteMeldung().toStdString();
  EXPECT_EQ(fenster->fraFormular->title(), FormularTitel(1, anzahl, false));
  auto wieder = TSepa::Oeffne(ordner.filePath(QStringLiteral("beitraege.rok")));
  ASSERT_TRUE(wieder);
  EXPECT_EQ(wieder->LiesBuchung(1).Cent(), 1250);
  EXPECT_EQ(wieder->LiesBuchung(1).Mandatsdatum, TagAus(2024, 2, 1));
  EXPECT_EQ(wieder->LiesBuchung(1).Verwendungszweck, zweck.trimmed());
  EXPECT_FALSE(fenster->txtText->toPlainText().contains(u'\r'));

  // The batch list printed into a PDF file.
  const QString pdf = ordner.filePath(QStringLiteral("liste.pdf"));
  const std::unique_ptr<TDruckziel> ziel = TDruckziel::Pdf(pdf, false);
  ASSERT_TRUE(fenster->DruckeBuchungen(*ziel, QStringLiteral("Beitragslauf"), 1, 1, anzahl))
      << LetzteMeldung().toStdString();
  const QString liste = PdfText(pdf);
  EXPECT_TRUE(liste.contains(QStringLiteral("Zahlungspflichtiger /"))) << liste.toStdString();
  EXPECT_TRUE(liste.contains(fenster->Sepa()->LiesBuchung(2).Kontoinhaber));
  EXPECT_TRUE(liste.contains(QStringLiteral("Zahl der Lastschriften: %1").arg(anzahl)));

  // "Vorläufige Rechendaten übernehmen...", then the club saved and read back.
  std::vector<std::pair<const TMitglied*, qint32>> vorlaeufig;
  for (const auto& m : db.Mitglieder)
    if (m->VorlZahldatum != 0) vorlaeufig.emplace_back(m.get(), m->VorlZahldatum);
  ASSERT_FALSE(vorlaeufig.empty());
  EXPECT_EQ(UebernehmeVorlaeufigeDaten(db), static_cast<int>(vorlaeufig.size()));
  for (const auto& [mitglied, datum] : vorlaeufig) {
    EXPECT_GE(mitglied->GezahltBis, datum);
    EXPECT_EQ(mitglied->VorlZahldatum, 0);
  }
  ASSERT_TRUE(db.SpeichereUnter(ordner.filePath(QStringLiteral("verein.ola")), false));
  ia.Anmeldungen.push_back({QStringLiteral("Kasse"), QStringLiteral("kasse")});
  const std::unique_ptr<TOLA> gespeichert = TOLA::Oeffne(ordner.filePath(QStringLiteral("verein.ola")));
  ASSERT_TRUE(gespeichert) << LetzteMeldung().toStdString();
  ASSERT_EQ(gespeichert->Mitglieder.size(), db.Mitglieder.size());
  for (size_t i = 0; i < db.Mitglieder.size(); ++i)
    EXPECT_EQ(gespeichert->Mitglieder[i]->GezahltBis, db.Mitglieder[i]->GezahltBis);
}

// A write that fails (here: the file may not grow) is reported as an error;
// the window and the batch file stay as they were.
TEST_F(SepaFenster, SchreibfehlerWirdGemeldetUndBeendetNichts) {
  FuenfBuchungen();
  const QString datei = fenster->Sepa()->Dateiname();
  const qint64 groesse = QFileInfo(datei).size();
  const auto alteBehandlung = std::signal(SIGXFSZ, SIG_IGN);
  rlimit alt{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &alt), 0);
  rlimit eng = alt;
  eng.rlim_cur = static_cast<rlim_t>(groesse);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &eng), 0);
  ia.Meldungen.clear();
  fenster->befNeueBuchung->click();
  setrlimit(RLIMIT_FSIZE, &alt);
  std::signal(SIGXFSZ, alteBehandlung);
  ASSERT_FALSE(ia.Meldungen.empty());
  EXPECT_EQ(ia.Meldungen.back().art, mtFehler);
  EXPECT_TRUE(LetzteMeldung().startsWith(QStringLiteral("Schreibfehler"))) << LetzteMeldung().toStdString();
  EXPECT_EQ(fenster->Sepa()->AnzahlBuchungen(), 5);
  EXPECT_EQ(QFileInfo(datei).size(), groesse);
}

TEST_F(SepaFenster, BefundeDerPruefungInEinerTabelle) {
  FuenfBuchungen();  // bookings without IBAN and mandate
  const TSepaPruefung pruefung = PruefeSepaDatei(*fenster->Sepa(), db);
  ASSERT_FALSE(pruefung.Fehlerfrei());
  EXPECT_FALSE(fenster->PruefeBankverbindungen());
  TfrmTab* tabelle = fenster->findChild<TfrmTab*>();
  ASSERT_NE(tabelle, nullptr);
  EXPECT_EQ(tabelle->Tabelle().Vorlage.Titel, QString::fromUtf8("Nicht übernommene Datensätze"));
  EXPECT_EQ(tabelle->windowTitle(), QString::fromUtf8("Nicht übernommene Datensätze"));
  EXPECT_EQ(tabelle->Tabelle().Zeilenanzahl(), static_cast<int>(pruefung.Befunde.size()));
  EXPECT_EQ(tabelle->Tabelle().Kopf(3), QStringLiteral("Fehler"));
}

TEST_F(SepaFenster, XmlMitVersion29ZeigtDenHinweisUndAbbrechenSchreibtNichts) {
  FuenfBuchungen();
  FilterWahl = 2;
  ia.Antworten = {erJa, erAbbrechen};  // findings (no club account key): go on; the FRST notice: cancel
  Antworten = {ordner.filePath(QStringLiteral("alt.xml"))};
  EXPECT_FALSE(fenster->ErzeugeXMLDatei());
  EXPECT_TRUE(LetzteMeldung().startsWith(QStringLiteral("Achtung: OLA unterstützt den Sequenztyp")));
  EXPECT_FALSE(QFile::exists(ordner.filePath(QStringLiteral("alt.xml"))));
}

TEST_F(SepaFenster, FormularNavigationUndAenderungen) {
  FuenfBuchungen();
  EXPECT_EQ(fenster->bldlPos->maximum(), 5);
  fenster->Naechste();
  fenster->Naechste();
  EXPECT_EQ(fenster->txtName->text(), "Name3");
  EXPECT_EQ(fenster->txtDate->text(), "");  // written without a mandate date

  // A changed form: moving the scroll bar asks; "Abbrechen" stays put.
  fenster->txtName->setText(QStringLiteral("Geändert"));
  ia.Antworten = {erAbbrechen};
  fenster->bldlPos->setValue(5);
  EXPECT_EQ(fenster->bldlPos->value(), 3);
  EXPECT_EQ(fenster->txtName->text(), QString::fromUtf8("Geändert"));
  EXPECT_TRUE(fenster->fraFormular->title().endsWith(QString::fromUtf8(" (geändert)")));
  // "Nein" drops the change.
  ia.Antworten = {erNein};
  fenster->bldlPos->setValue(5);
  EXPECT_EQ(fenster->txtName->text(), "Name5");
  EXPECT_EQ(fenster->Sepa()->LiesBuchung(3).Kontoinhaber, "Name3");
  EXPECT_FALSE(fenster->befNaechste->isEnabled());

  // Deleting booking 3 of 5 shows the new booking 3.
  fenster->bldlPos->setValue(3);
  ia.Antworten = {erJa};
  ASSERT_TRUE(fenster->Entfernen());
  EXPECT_EQ(fenster->txtName->text(), "Name4");
  EXPECT_EQ(fenster->fraFormular->title(), FormularTitel(3, 4, false));

  // Amount 0 is refused after the (empty) IBAN was accepted.
  fenster->txtBetr->setText(QStringLiteral("0"));
  EXPECT_FALSE(fenster->Speichern());
  EXPECT_EQ(LetzteMeldung(), QString::fromUtf8("Bitte geben Sie einen Betrag größer als null ein!"));
  fenster->txtBetr->setText(QStringLiteral("7"));
  EXPECT_TRUE(fenster->Speichern());

  // Member by number: letters, then an unknown number, then cancel.
  QStringList eingaben = {QStringLiteral("x1"), QStringLiteral("65000")};
  fenster->NummerEingabe = [&eingaben](QString& e) {
    if (eingaben.isEmpty()) return false;
    e = eingaben.takeFirst();
    return true;
  };
  EXPECT_FALSE(fenster->MitgliedPerNummer());
  ASSERT_GE(ia.Meldungen.size(), 2u);
  EXPECT_EQ(ia.Meldungen[ia.Meldungen.size() - 2].text, QStringLiteral("Ungültige Mitgliedsnummer."));
  EXPECT_EQ(LetzteMeldung(), QStringLiteral("Mitgliedsnummer ist nicht vorhanden."));

  // A member with an account is appended and shown; one without is refused by name.
  const TMitglied* mitKonto = nullptr;
  const TMitglied* ohneKonto = nullptr;
  for (const auto& m : db.Mitglieder) {
    const bool konto = m->Konto && !m->Konto->IBAN.isEmpty();
    if (konto && !mitKonto) mitKonto = m.get();
    if (!m->Konto && !ohneKonto) ohneKonto = m.get();
  }
  ASSERT_NE(mitKonto, nullptr);
  eingaben = {QString::number(mitKonto->Mitgliedsnummer)};
  ASSERT_TRUE(fenster->MitgliedPerNummer());
  EXPECT_EQ(fenster->fraFormular->title(), FormularTitel(5, 5, false));
  EXPECT_EQ(fenster->txtIBAN->text(), IBANInGruppen(mitKonto->Konto->IBAN));
  if (ohneKonto) {
    eingaben = {QString::number(ohneKonto->Mitgliedsnummer)};
    EXPECT_FALSE(fenster->MitgliedPerNummer());
    EXPECT_EQ(LetzteMeldung(), QStringLiteral("Bei ") + ohneKonto->VornameName() +
                                   QStringLiteral(" ist keine Bankverbindung angegeben. Bitte wählen Sie ein anderes Mitglied!"));
  }
}

TEST_F(SepaFenster, IBANFarbeUndSuchen) {
  FuenfBuchungen();
  const QColor normal = fenster->txtMand->palette().color(QPalette::Base);
  QTest::keyClicks(fenster->txtIBAN, QStringLiteral("DE89 3704 0044 0532 0130 00"));
  EXPECT_EQ(fenster->txtIBAN->palette().color(QPalette::Base), normal);
  QTest::keyClick(fenster->txtIBAN, Qt::Key_Backspace);
  EXPECT_NE(fenster->txtIBAN->palette().color(QPalette::Base), normal);
  ia.Antworten = {erNein};
  fenster->Naechste();

  // The search window: with automatic search every change searches from booking 1.
  fenster->SucheUmschalten();
  TfrmSEPASuchen& suchen = *fenster->Suchfenster();
  EXPECT_TRUE(suchen.isVisible());
  EXPECT_TRUE(fenster->befSuchen->isChecked());
  suchen.chkAuto->setChecked(true);
  QTest::keyClicks(suchen.txtSuchen, QStringLiteral("name4"));
  EXPECT_EQ(fenster->txtName->text(), "Name4");
  suchen.befSuchen->click();
  EXPECT_EQ(LetzteMeldung(), QStringLiteral("Keinen weiteren Datensatz gefunden."));
  suchen.chkAuto->setChecked(false);
  QTest::keyClick(suchen.txtSuchen, Qt::Key_Backspace);
  EXPECT_EQ(fenster->txtName->text(), "Name1");
  suchen.befSuchen->click();
  EXPECT_EQ(fenster->txtName->text(), "Name2");
  fenster->SucheUmschalten();
  EXPECT_FALSE(suchen.isVisible());
}

TEST_F(SepaFenster, SonderbuchungsdialogPrueftBetragUndSpeichertEinstellungen) {
  TfrmSEPAImportOLASonder dialog(db);
  dialog.befWeiter->click();
  EXPECT_EQ(dialog.lblSchritt->text(), "Schritt 2 von 5: Betrag und Verwendungszweck");
  const std::pair<const char*, const char*> faelle[] = {
      {"1,2,3", "Geben Sie bitte einen Verwendungszweck und einen gültigen Betrag ein!"},
      {",", "Geben Sie bitte einen Verwendungszweck und einen gültigen Betrag ein!"},
      {"0,00", "Geben Sie bitte einen Betrag größer als null ein!"},
  };
  for (const auto& [betrag, meldung] : faelle) {
    dialog.txtBetrag->setText(QString::fromUtf8(betrag));
    dialog.befWeiter->click();
    EXPECT_EQ(LetzteMeldung(), QString::fromUtf8(meldung)) << betrag;
    EXPECT_EQ(dialog.Seite(), 1);
  }
  dialog.txtBetrag->setText(QStringLiteral("15,50"));
  // Typed characters the batch cannot hold stop the step; nothing becomes '?'.
  dialog.txtZweck->clear();
  dialog.txtZweck->setFocus();
  TippeText(dialog.txtZweck, QStringLiteral("Umlage Łódź"));
  QTest::mouseClick(dialog.befWeiter, Qt::LeftButton);
  EXPECT_TRUE(LetzteMeldung().startsWith(QStringLiteral("Das Feld „Hauptverwendungszweck“ enthält Zeichen")))
      << LetzteMeldung().toStdString();
  EXPECT_EQ(dialog.Seite(), 1);
  dialog.txtZweck->setText(QStringLiteral("Umlage"));
  for (int seite = 0; seite < 5 && dialog.result() != QDialog::Accepted; ++seite) {
    if (dialog.lstKonten->currentRow() < 0) dialog.lstKonten->setCurrentRow(0);
    dialog.befWeiter->click();
  }
  ASSERT_EQ(dialog.result(), QDialog::Accepted) << LetzteMeldung().toStdString();
  EXPECT_DOUBLE_EQ(dialog.Wahl().BetragProPerson, 15.5);
  // The club accounts read "Bezeichnung (SCHLÜSSEL)"; the choice gives the key.
  const TVereinskonto& konto = db.Stammdaten.Vereinskonten[0];
  EXPECT_EQ(dialog.lstKonten->item(0)->text(), konto.Bezeichnung + " (" + konto.Schluessel + ")");
  EXPECT_EQ(dialog.Wahl().Kontoschluessel, konto.Schluessel.left(5));
  EXPECT_EQ(EinstellungLesen(222), "15,50");
  EXPECT_EQ(EinstellungLesen(223), "Umlage");
}

TEST_F(SepaFenster, OeffnenEinerKaputtenDateiLaesstDenStapelOffen) {
  FuenfBuchungen();
  QFile kaputt(ordner.filePath(QStringLiteral("kaputt.rok")));
  ASSERT_TRUE(kaputt.open(QIODevice::WriteOnly));
  kaputt.write("keine Lastschriften");
  kaputt.close();
  Antworten = {kaputt.fileName()};
  EXPECT_FALSE(fenster->Starte(ssOeffnen));
  EXPECT_TRUE(LetzteMeldung().startsWith(QStringLiteral("Das Programm konnte die ausgewähle Datei nicht öffnen.")));
  EXPECT_EQ(Dialoge.last(), QString::fromUtf8("Datei öffnen"));
  ASSERT_NE(fenster->Sepa(), nullptr);
  EXPECT_TRUE(fenster->Sepa()->IstDatei(ordner.filePath(QStringLiteral("fuenf.rok"))));

  Antworten = {ordner.filePath(QStringLiteral("fuenf.rok"))};
  EXPECT_TRUE(fenster->Starte(ssOeffnen));
  EXPECT_EQ(fenster->Sepa()->AnzahlBuchungen(), 5);
}

TEST_F(SepaFenster, TestlaufNebenDerDatenbank) {
  ASSERT_TRUE(db.SpeichereUnter(ordner.filePath(QStringLiteral("verein.ola")), false));
  ASSERT_TRUE(fenster->Starte(ssTestlauf)) << LetzteMeldung().toStdString();
  EXPECT_TRUE(fenster->Sepa()->IstDatei(ordner.filePath(QStringLiteral("Testlauf Beitragseinzug.rok"))));
  EXPECT_EQ(fenster->Sepa()->LiesStammsatz().Kontoschluessel, "TEST");
  EXPECT_GT(fenster->Sepa()->AnzahlBuchungen(), 0);
  EXPECT_TRUE(Dialoge.isEmpty());  // no file dialog for a test run
}

TEST_F(SepaFenster, Stammdaten) {
  FuenfBuchungen();
  TfrmSEPAStammdat dialog(*fenster->Sepa(), db);
  const QString schluessel = db.Stammdaten.Vereinskonten[0].Schluessel;
  dialog.txtEKS->setText(schluessel);
  dialog.txtDatei->setText(QStringLiteral("  Beschreibung "));
  dialog.optEinmalig->setChecked(true);
  dialog.befOK->click();
  const TSepaStammsatz s = fenster->Sepa()->LiesStammsatz();
  EXPECT_EQ(s.Beschreibung, "Beschreibung");
  EXPECT_EQ(s.Sequenz, 0);
  EXPECT_EQ(s.Kontoschluessel, schluessel);
}

TEST_F(SepaFenster, StammdatenSchmaleFelderNichtUeberDieGanzeBreite) {
  FuenfBuchungen();
  TfrmSEPAStammdat dialog(*fenster->Sepa(), db);
  dialog.resize(900, dialog.sizeHint().height());
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  for (QLineEdit* feld : {dialog.txtDatei, dialog.txtBankname}) {
    EXPECT_LE(feld->width(), 450);
    EXPECT_GE(feld->width(), 150);
  }
  EXPECT_LE(dialog.txtDatum->width(), 150);
  if (qgetenv("OLA_SCHAUBILD") == "feldbreiten")
    dialog.grab().save(qEnvironmentVariable("OLA_SCHAUBILD_ORDNER", QStringLiteral("/tmp")) + "/sepa_stammdaten.png");
}

TEST_F(SepaFenster, Schaubild) {
  const QByteArray art = qgetenv("OLA_SCHAUBILD");
  if (art.isEmpty()) GTEST_SKIP() << "nur für scripts/screenshots";
  const int sekunden = qEnvironmentVariableIntValue("OLA_SCHAUBILD_SEKUNDEN");
  if (art == "beitrag") {
    TfrmSEPAImportOLA dialog(db);
    dialog.show();
    dialog.move(40, 40);
    dialog.befWeiter->click();
    QTest::qWait((sekunden > 0 ? sekunden : 6) * 1000);
    return;
  }
  FuenfBuchungen();
  if (art == "liste") {
    // The batch list with a long account holder, as PDF for a look at it.
    TSepaBuchung b = fenster->Sepa()->LiesBuchung(2);
    b.Kontoinhaber = QStringLiteral("Sportgemeinschaft Musterhausen von 1888 Abteilung Leichtathletik");
    b.Verwendungszweck = QStringLiteral("Mitgliedsbeitrag 2025 Familie Mustermann-Schulze und Kinder");
    fenster->Sepa()->SchreibeBuchung(2, b);
    const auto ziel = TDruckziel::Pdf(
        qEnvironmentVariable("OLA_SCHAUBILD_ORDNER", QStringLiteral("/tmp")) + "/sepa_liste.pdf", false);
    ASSERT_TRUE(fenster->DruckeBuchungen(*ziel, QStringLiteral("Beitragslauf"), 1, 1, 5));
    return;
  }
  fenster->move(40, 40);
  fenster->Naechste();
  QTest::keyClicks(fenster->txtIBAN, QStringLiteral("DE89 3704 0044 0532 0130 00"));
  QTest::qWait((sekunden > 0 ? sekunden : 6) * 1000);
}

}  // namespace
