// Printing: the checks of the print dialog, the address table of a sample
// club printed into a PDF file and read back with pdftotext, the dialog's
// main path, and the member sheet and master data printouts, which continue
// on new pages instead of running off the paper.

#include "config/F_Einstellungen.h"
#include "config/F_EinstellungenSchrift.h"
#include "lists/F_Druck.h"
#include "lists/F_Statistik.h"
#include "lists/F_Tabelle.h"
#include "lists/F_TabelleDrucken.h"
#include "lists/F_TabelleGitter.h"

#include "tools/U_Beispielverein.h"
#include "core/U_Mitglied.h"
#include "core/U_OLA.h"
#include "lists/U_Druckauswahl.h"
#include "lists/U_Mitgliedsdruck.h"
#include "lists/U_Standardtabellen.h"
#include "base/U_Allgemein.h"
#include "base/U_Datum.h"
#include "base/U_Einstellungen.h"

#include "hilfe/Prozesslauf.h"
#include "hilfe/Tabellenfenster.h"
#include "hilfe/TestInteraktion.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProcess>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

// Fixed metrics: text height 10 × size, every character 6 × size wide.
class TFesterMesser : public TDruckmesser {
 public:
  int Hoehe(const TSchrift& s) const override { return s.Groesse * 10; }
  int Breite(const TSchrift& s, const QString& t) const override { return static_cast<int>(t.size()) * s.Groesse * 6; }
};

// Every drawing step of every page stays within the page.
void PruefeSeitenGrenzen(const std::vector<TDruckseite>& seiten, const TSeitenmasse& masse) {
  for (size_t i = 0; i < seiten.size(); ++i)
    for (const TZeichenschritt& s : seiten[i].Schritte)
      EXPECT_LE(s.Rechteck.top(), masse.Oben + masse.Hoehe) << "Seite " << i + 1 << ": " << s.Inhalt.toStdString();
}

TEST(Druckauswahl, ZahlenUndBereichWerdenGeprueft) {
  const QString keineZahl = QStringLiteral("Geben Sie nur Zahlen bei Exemplaren und Zeilen an!");
  const QString verkehrt = QStringLiteral("Die Anfangszeile darf nicht nach der Endzeile liegen.");
  struct TFall {
    const char *von, *bis, *exemplare;
    QString fehler;
  } faelle[] = {
      {"1", "40", "1", {}},
      {" 3 ", "3", "100", {}},
      {"", "40", "1", keineZahl},
      {"1", "4x", "1", keineZahl},
      {"1", "40", "-2", keineZahl},
      {"1,5", "40", "1", keineZahl},
      {"99999999999999", "40", "1", keineZahl},
      {"7", "6", "1", verkehrt},
      {"0", "6", "1", QStringLiteral("Die Zeilen müssen zwischen 1 und 40 liegen.")},
      {"1", "41", "1", QStringLiteral("Die Zeilen müssen zwischen 1 und 40 liegen.")},
      {"1", "40", "101", QStringLiteral("Es können 1 bis 100 Exemplare gedruckt werden.")},
      {"1", "40", "0", QStringLiteral("Es können 1 bis 100 Exemplare gedruckt werden.")},
  };
  for (const TFall& f : faelle) {
    TDruckauswahl a{9, 9, 9};
    EXPECT_EQ(PruefeDruckauswahl(f.von, f.bis, f.exemplare, 40, a), f.fehler) << f.von << " " << f.bis << " " << f.exemplare;
    if (f.fehler.isEmpty())
      EXPECT_EQ(a.Von, QString(f.von).trimmed().toInt());
    else
      EXPECT_EQ(a.Von, 9);  // unchanged
  }
  // Scaling: the preset and the bits written back.
  EXPECT_EQ(DruckSkalierungAus(toEigeneSchriften | toNichtSkalieren), dsKeine);
  EXPECT_EQ(DruckSkalierungAus(toSeitenbreite), dsAnpassen);
  EXPECT_EQ(DruckSkalierungAus(toEigeneSchriften), dsVerkleinern);
  EXPECT_EQ(MitDruckSkalierung(toEigeneSchriften | toNichtSkalieren | toSeitenbreite, dsAnpassen),
            toEigeneSchriften | toSeitenbreite);
}

class Drucken : public TTabellenfensterTest {
 protected:
  Drucken() : TTabellenfensterTest(200, 4) {}
  void SetUp() override {
    TTabellenfensterTest::SetUp();
    db.Dateiname = ordner.filePath(QStringLiteral("Beispielverein.ola"));
  }
};

TEST_F(Drucken, AdressenlisteAlsPdfHatKopfSeitenzahlenVereinUndJedeZeile) {
  TfrmTab* fenster = ZeigeStandardtabelle(nullptr, db, stPersoenlich);
  ASSERT_NE(fenster, nullptr);
  const TTabelle& t = fenster->Tabelle();
  const QString datei = ordner.filePath(QStringLiteral("adressen.pdf"));
  auto ziel = TDruckziel::Pdf(datei, false);
  TTabellendruck druck = TabellendruckAusEinstellungen(t);
  bool abgebrochen = true;
  EXPECT_EQ(fenster->DruckeAuf(*ziel, druck, &abgebrochen), QString());
  EXPECT_FALSE(abgebrochen);
  ASSERT_FALSE(interaktion.Wartetexte.empty());
  EXPECT_EQ(interaktion.Wartetexte.front(), QStringLiteral("Drucke Tabelle"));

  const QString text = PdfText(datei);
  ASSERT_FALSE(text.isEmpty());
  EXPECT_TRUE(text.contains(db.Stammdaten.Vereinsbezeichnung));
  EXPECT_TRUE(text.contains(t.Titelzeilen[0]));
  EXPECT_TRUE(text.contains(QStringLiteral("Benutzer: ")));
  EXPECT_TRUE(text.contains(t.Infozeilen[0]));
  for (int s = 0; s < t.Spaltenanzahl(); ++s) EXPECT_TRUE(text.contains(t.Kopf(s))) << t.Kopf(s).toStdString();
  // Numbered pages: "Seite n" on every page from the second on.
  const QStringList seiten = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
  ASSERT_GE(seiten.size(), 2);
  for (int n = 2; n <= seiten.size(); ++n)
    EXPECT_TRUE(seiten[n - 1].contains(QStringLiteral("Seite %1").arg(n))) << n;
  EXPECT_TRUE(text.contains(QStringLiteral("OLA32 ")));
  // Every row: its running number, member number and name on one line.
  const QStringList zeilen = text.split(QLatin1Char('\n'));
  for (int z = 1; z <= t.Zeilenanzahl(); ++z) {
    const QString nummer = t.Zelle(1, z);
    const QString name = t.Zelle(2, z);
    const bool gefunden = std::any_of(zeilen.begin(), zeilen.end(), [&](const QString& zeile) {
      return zeile.trimmed().startsWith(QString::number(z) + QLatin1Char(' ')) && zeile.contains(nummer) &&
             zeile.contains(name.left(12));
    });
    EXPECT_TRUE(gefunden) << "Zeile " << z << " " << nummer.toStdString() << " " << name.toStdString();
  }
}

TEST_F(Drucken, DruckdialogPrueftEingabenUndDrucktInPdf) {
  TfrmTab* fenster = ZeigeStandardtabelle(nullptr, db, stPersoenlich);
  ASSERT_NE(fenster, nullptr);
  const QString datei = ordner.filePath(QStringLiteral("auszug.pdf"));
  bool geprueft = false;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<TfrmTabDrucken*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Tabelle ausdrucken"));
    EXPECT_EQ(dialog->edtBis->text(), QString::number(fenster->Modell()->rowCount()));
    EXPECT_TRUE(dialog->rbSkalierung[dsVerkleinern]->isChecked());
    const int pdf = dialog->cmbDrucker->findText(PdfEintrag());
    ASSERT_GE(pdf, 0);
    dialog->cmbDrucker->setCurrentIndex(pdf);
    // Letters: a message, the dialog stays.
    dialog->edtVon->setText(QStringLiteral("zwei"));
    dialog->btnOK->click();
    EXPECT_TRUE(dialog->isVisible());
    // von after bis.
    dialog->edtVon->setText(QStringLiteral("9"));
    dialog->edtBis->setText(QStringLiteral("8"));
    dialog->btnOK->click();
    EXPECT_TRUE(dialog->isVisible());
    // Without a file name.
    dialog->edtBis->setText(QStringLiteral("9"));
    dialog->btnOK->click();
    EXPECT_TRUE(dialog->isVisible());
    dialog->edtPdfDatei->setText(datei);
    dialog->edtTitel->setText(QStringLiteral("Nur Zeile neun"));
    dialog->rbSkalierung[dsKeine]->setChecked(true);
    geprueft = true;
    dialog->btnOK->click();
  });
  fenster->Aktion(QStringLiteral("mnuDrucken"))->trigger();
  ASSERT_TRUE(geprueft);
  ASSERT_EQ(interaktion.Meldungen.size(), 3u);
  EXPECT_EQ(interaktion.Meldungen[0].text, QStringLiteral("Geben Sie nur Zahlen bei Exemplaren und Zeilen an!"));
  EXPECT_EQ(interaktion.Meldungen[1].text, QStringLiteral("Die Anfangszeile darf nicht nach der Endzeile liegen."));
  EXPECT_EQ(interaktion.Meldungen[2].text, QStringLiteral("Bitte geben Sie den Namen der PDF-Datei an."));
  // Title and scaling go back into the table.
  EXPECT_EQ(fenster->Tabelle().Titelzeilen[0], QStringLiteral("Nur Zeile neun"));
  EXPECT_TRUE(fenster->Tabelle().Vorlage.Optionen & toNichtSkalieren);
  const QString text = PdfText(datei);
  EXPECT_TRUE(text.contains(QStringLiteral("Nur Zeile neun")));
  EXPECT_TRUE(text.contains(fenster->Tabelle().Zelle(2, 9).left(12)));
  const QString zehn = fenster->Tabelle().Zelle(2, 10);
  for (const QString& zeile : text.split(QLatin1Char('\n')))
    EXPECT_FALSE(zeile.trimmed().startsWith(QStringLiteral("10 ")) && zeile.contains(zehn.left(12)));
  EXPECT_FALSE(text.contains(QStringLiteral("Seite 2")));
}

// Both print dialogs (tables and the bookings of a batch) lead to the print
// fonts and to the print page of the program settings; a margin typed
// there is what the next printout reads.
TEST_F(Drucken, SchriftartUndAbstaendeAusDemDruckdialog) {
  for (const int oben : {25, 31}) {
    const bool buchungen = oben == 31;
    TfrmTabDrucken dialog(QStringLiteral("Liste"), 40, toEigeneSchriften | toVerkleinern);
    if (buchungen) dialog.FuerBuchungen();
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    ASSERT_TRUE(dialog.btnSchriftart->isVisible());
    ASSERT_TRUE(dialog.btnAbstaende->isVisible());
    EXPECT_EQ(dialog.btnSchriftart->text(), QStringLiteral("&Schriftart..."));
    EXPECT_EQ(dialog.btnAbstaende->text(), QStringLiteral("&Abstände..."));

    // "Schriftart...": the table font of the printout one size larger.
    const int vorher = DruckSchrift(112).Groesse;
    bool schrift = false;
    QTimer::singleShot(0, [&] {
      auto* fenster = dynamic_cast<TfrmSchrift*>(QApplication::activeModalWidget());
      ASSERT_NE(fenster, nullptr);
      const auto tabelle = fenster->lstElemente->findItems(QStringLiteral("Tabelle"), Qt::MatchEndsWith);
      ASSERT_FALSE(tabelle.isEmpty());
      QTest::mouseClick(fenster->lstElemente->viewport(), Qt::LeftButton, {},
                        fenster->lstElemente->visualItemRect(tabelle.front()).center());
      ASSERT_EQ(fenster->AktElement(), 112);
      // The size box opens its list; a click on the next size.
      QTest::mouseClick(fenster->cboGroesse, Qt::LeftButton);
      QAbstractItemView* liste = fenster->cboGroesse->view();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(liste->window()));
      const QModelIndex groesser = liste->model()->index(fenster->cboGroesse->currentIndex() + 1, 0);
      // The list ignores a release that quick after opening (a double click).
      QTest::qWait(QApplication::doubleClickInterval() + 50);
      QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, liste->visualRect(groesser).center());
      schrift = true;
      QTest::mouseClick(fenster->befSchliessen, Qt::LeftButton);
    });
    QTest::mouseClick(dialog.btnSchriftart, Qt::LeftButton);
    EXPECT_TRUE(schrift);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_GT(DruckSchrift(112).Groesse, vorher);

    // "Abstände...": the top margin typed on the print page.
    bool abstaende = false;
    QTimer::singleShot(0, [&] {
      auto* fenster = dynamic_cast<TfrmEinstellungen*>(QApplication::activeModalWidget());
      ASSERT_NE(fenster, nullptr);
      EXPECT_EQ(fenster->Register1->currentIndex(), TfrmEinstellungen::seiteDrucken);
      ASSERT_TRUE(QTest::qWaitForWindowActive(fenster));
      QTest::mouseClick(fenster->txtRandOben, Qt::LeftButton);
      ASSERT_EQ(QApplication::focusWidget(), fenster->txtRandOben);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(QApplication::focusWidget(), QString::number(oben));
      abstaende = true;
      QTest::mouseClick(fenster->befOK, Qt::LeftButton);
    });
    QTest::mouseClick(dialog.btnAbstaende, Qt::LeftButton);
    EXPECT_TRUE(abstaende);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(DruckabstaendeAusEinstellungen().ObenMm, oben);
  }
}

TEST_F(Drucken, BreiteTabelleWirdQuerGedruckt) {
  // The detailed list is wider than an upright page, a list of number and
  // name is not.
  TTabVorlage schmal;
  Standardvorlage(schmal, stPersoenlich);
  schmal.Spalten = schmal.Spalten.mid(0, 2);
  for (const bool breit : {true, false}) {
    TfrmTab* fenster = breit ? ZeigeStandardtabelle(nullptr, db, stDetailliert) : ZeigeTabelle(nullptr, db, schmal);
    ASSERT_NE(fenster, nullptr);
    ASSERT_EQ(fenster->Tabelle().Masse.Gesamtbreite() > 680, breit);
    bool gesehen = false;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<TfrmTabDrucken*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(dialog->rbQuerformat->isChecked(), breit);
      gesehen = true;
      dialog->reject();
    });
    fenster->Aktion(QStringLiteral("mnuDrucken"))->trigger();
    EXPECT_TRUE(gesehen);
  }
}

TEST_F(Drucken, AbbruchImWartefensterSchreibtKeineDatei) {
  TfrmTab* fenster = ZeigeStandardtabelle(nullptr, db, stPersoenlich);
  ASSERT_NE(fenster, nullptr);
  const QString datei = ordner.filePath(QStringLiteral("abbruch.pdf"));
  interaktion.AbbruchNachAbfragen = 5;
  auto ziel = TDruckziel::Pdf(datei, false);
  bool abgebrochen = false;
  EXPECT_EQ(fenster->DruckeAuf(*ziel, TabellendruckAusEinstellungen(fenster->Tabelle()), &abgebrochen), QString());
  EXPECT_TRUE(abgebrochen);
  EXPECT_FALSE(QFile::exists(datei));
}

TEST_F(Drucken, MitgliedsblattAlsPdf) {
  TMitglied& m = *db.Mitglieder[3];
  const QString datei = ordner.filePath(QStringLiteral("mitglied.pdf"));
  auto ziel = TDruckziel::Pdf(datei, false);
  EXPECT_EQ(DruckeMitglied(nullptr, m, ziel.get()), QString());
  ASSERT_FALSE(interaktion.Wartetexte.empty());
  EXPECT_EQ(interaktion.Wartetexte.front(), QStringLiteral("Drucke Mitgliedsdaten"));
  const QString text = PdfText(datei);
  for (const QString& erwartet :
       {db.Stammdaten.Vereinsbezeichnung, QStringLiteral("Einzelausdruck Mitgliedsdaten"), QStringLiteral("Persönliche Daten"),
        QStringLiteral("Vereinsbezogene Daten"), QStringLiteral("Beitragstechnische Daten"), QStringLiteral("Datensatz-Info"),
        QStringLiteral("Ausdruck: ") + DatumText(Heute()), m.NameVorname(), m.NummerText(), DatumText(m.Geburtsdatum)})
    EXPECT_TRUE(text.contains(erwartet)) << erwartet.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("Seite ")));
}

TEST_F(Drucken, StammdatenAlsPdfMitBeitragsklassenAbSeiteZwei) {
  const QString datei = ordner.filePath(QStringLiteral("stammdaten.pdf"));
  auto ziel = TDruckziel::Pdf(datei, false);
  EXPECT_EQ(DruckeStammdaten(nullptr, db, ziel.get()), QString());
  const QString text = PdfText(datei);
  const TStammdaten& st = db.Stammdaten;
  for (const QString& erwartet : {st.Vereinsbezeichnung, QStringLiteral("Vereinsstammdaten"), QStringLiteral("Seite 1"),
                                  QStringLiteral("Seite 2"), QStringLiteral("Dateiinformationen"),
                                  QStringLiteral("Beispielverein.ola"), QStringLiteral("dynamisch"),
                                  QStringLiteral("Verwaltung der Datenbank"), QStringLiteral("Jubiläumslisten")})
    EXPECT_TRUE(text.contains(erwartet)) << erwartet.toStdString();
  for (int i = 0; i < st.Vereinskonten.Anzahl(); ++i)
    EXPECT_TRUE(text.contains(QStringLiteral("Vereinskonto ") + st.Vereinskonten[i].Schluessel));
  const QStringList seiten = text.split(QLatin1Char('\f'));
  ASSERT_GE(seiten.size(), 2);
  for (int i = 0; i < st.Beitragsklassen.Anzahl(); ++i) {
    EXPECT_FALSE(seiten[0].contains(QStringLiteral("Beitragsklasse ") + st.Beitragsklassen[i].Schluessel));
    EXPECT_TRUE(text.contains(QStringLiteral("Beitragsklasse ") + st.Beitragsklassen[i].Schluessel));
  }
}

TEST_F(Drucken, LangeAusdruckeLaufenAufNeueSeitenWeiter) {
  // A small page: the member in all 32 groups and many contribution classes
  // do not fit on one page.
  TDruckerDaten klein = A4Drucker();
  klein.DruckbarHoehe = klein.PhysHoehe = 2400;
  klein.HoeheMm = 100;
  const TSeitenmasse masse = Seitenmasse(klein, DruckabstaendeAusEinstellungen());
  const TFesterMesser messer;
  TMitglied& m = *db.Mitglieder[0];
  m.Gruppen = 0xFFFFFFFF;
  const auto blatt = Mitgliedsdruck(m, db, masse, messer, Heute());
  EXPECT_GT(blatt.size(), 1u);
  EXPECT_LT(blatt.size(), 10u);
  PruefeSeitenGrenzen(blatt, masse);

  // A member never edited prints no change line (and no day 0, 30.12.1899).
  const auto Enthaelt = [](const std::vector<TDruckseite>& seiten, const QString& text) {
    for (const TDruckseite& seite : seiten)
      for (const TZeichenschritt& s : seite.Schritte)
        if (s.Inhalt.contains(text)) return true;
    return false;
  };
  if (m.Ersteller.Zeit <= 0) m.Ersteller.Zeit = 45000.5;
  for (const bool bearbeitet : {true, false}) {
    m.Bearbeiter.Zeit = bearbeitet ? m.Ersteller.Zeit + 1 : 0;
    const auto seiten = Mitgliedsdruck(m, db, masse, messer, Heute());
    EXPECT_EQ(Enthaelt(seiten, QStringLiteral("Letzte Änderung")), bearbeitet);
    EXPECT_FALSE(Enthaelt(seiten, QStringLiteral("1899")));
  }

  for (int i = 0; i < 12; ++i) {
    TBtrKlasse& b = db.Stammdaten.Beitragsklassen.Neu();
    b.Schluessel = QStringLiteral("K%1").arg(i);
    for (int k = 0; k < 3; ++k) b.Altersklassen.push_back(std::make_unique<TAltKlasse>());
  }
  const auto stamm = Stammdatendruck(db, masse, messer, Heute());
  EXPECT_GT(stamm.size(), 3u);
  PruefeSeitenGrenzen(stamm, masse);
  // Pages from 2 on carry their number.
  for (size_t i = 1; i < stamm.size(); ++i) {
    const auto& schritte = stamm[i].Schritte;
    EXPECT_TRUE(std::any_of(schritte.begin(), schritte.end(), [&](const TZeichenschritt& s) {
      return s.Inhalt == QStringLiteral("Seite %1").arg(i + 1);
    })) << "Seite " << i + 1;
  }
}

}  // namespace

namespace {

// With OLA_SCHAUBILD=druck: the print dialog, the print page of the
// settings, the statistics chart and the detailed member list as PDF
// (upright and landscape) into the folder OLA_SCHAUBILD_ORDNER, for a look
// at them. Not a test; ctest leaves it out.
// A print dialog's "print to file" never goes into an open input.
TEST(Druckdatei, NichtInEineOffeneEingabe) {
  TTestInteraktion ia;
  QTemporaryDir ordner;
  const QString eingabe = ordner.filePath(QStringLiteral("verein.ola"));
  QFile datei(eingabe);
  ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
  datei.write("Daten");
  datei.close();
  const TOffeneEingabe offen([eingabe] { return eingabe; });
  QPrinter drucker;
  EXPECT_TRUE(DruckdateiErlaubt(drucker));  // a printer, no file
  drucker.setOutputFileName(ordner.filePath(QStringLiteral("bericht.pdf")));
  EXPECT_TRUE(DruckdateiErlaubt(drucker));
  drucker.setOutputFileName(eingabe);
  EXPECT_FALSE(DruckdateiErlaubt(drucker));
  EXPECT_FALSE(ia.Meldungen.empty());
}

TEST_F(Drucken, Schaubild) {
  if (qgetenv("OLA_SCHAUBILD") != "druck") GTEST_SKIP() << "nur für Bildschirmfotos";
  const QString ziel = qEnvironmentVariable("OLA_SCHAUBILD_ORDNER", QStringLiteral("/tmp"));
  TfrmTabDrucken dialog(QStringLiteral("Detaillierte Mitgliederliste"), 200, toEigeneSchriften | toVerkleinern);
  dialog.SchlageQuerformatVor();
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  dialog.grab().save(ziel + QStringLiteral("/druckdialog.png"));
  dialog.FuerBuchungen();
  dialog.grab().save(ziel + QStringLiteral("/buchungsdialog.png"));
  {
    TfrmEinstellungen einstellungen;
    einstellungen.Register1->setCurrentIndex(TfrmEinstellungen::seiteDrucken);
    einstellungen.resize(900, einstellungen.sizeHint().height());
    einstellungen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&einstellungen));
    einstellungen.grab().save(ziel + QStringLiteral("/einstellungen_drucken.png"));
  }
  {
    TfrmOLAStatistik statistik(db);
    statistik.resize(800, 600);
    statistik.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&statistik));
    QTest::qWait(1500);
    statistik.grab().save(ziel + QStringLiteral("/statistik.png"));
  }
  TfrmTab* fenster = ZeigeStandardtabelle(nullptr, db, stDetailliert);
  ASSERT_NE(fenster, nullptr);
  for (const bool quer : {false, true}) {
    const QString datei = quer ? QStringLiteral("/detailliert_quer.pdf") : QStringLiteral("/detailliert_hoch.pdf");
    auto pdf = TDruckziel::Pdf(ziel + datei, quer);
    EXPECT_EQ(fenster->DruckeAuf(*pdf, TabellendruckAusEinstellungen(fenster->Tabelle())), QString());
  }
}

}  // namespace
