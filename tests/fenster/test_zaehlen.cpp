// "Bestandszählung" and "Mitgliederstatistik" on the offscreen platform.
//
// With OLA_SCHAUBILD=statistik the test "Schaubild" shows the statistics
// chart for OLA_SCHAUBILD_SEKUNDEN seconds (default 6) for scripts/screenshots.

#include "tools/U_Beispielverein.h"
#include "core/U_Mitglied.h"
#include "core/U_OLA.h"
#include "lists/F_Statistik.h"
#include "lists/F_Zaehlen.h"
#include "base/U_Datum.h"
#include "base/U_Einstellungen.h"

#include "hilfe/Beispieldaten.h"
#include "hilfe/Einstellungsordner.h"
#include "hilfe/TestInteraktion.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtCharts/QAreaSeries>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLegend>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

class Zaehlfenster : public ::testing::Test {
 protected:
  void SetUp() override {
    SetzeJetztFuerTests(Beispielverein::Bezugstag() + 0.5);
    ErzeugeBeispieldatenbank(db, 40, 3);
    db.Dateiname = ordner.filePath("Beispielverein.ola");
  }
  void TearDown() override { EchteUhrVerwenden(); }
  TMitglied& Mitglied(int i) { return *db.Mitglieder[static_cast<size_t>(i)]; }
  QStringList Zeile(const TfrmOLAZaehlen& f, int i) const {
    QStringList zellen;
    for (int s = 0; s < 5; ++s) zellen << f.lstErgebnis->topLevelItem(i)->text(s);
    return zellen;
  }

  TEinstellungsordner ordner;
  TTestInteraktion interaktion;
  TOLA db;
};

// Each page tab shows whole at the window's own size and is reached with a
// click on it.
TEST_F(Zaehlfenster, AlleSeitenreiterSichtbar) {
  TfrmOLAZaehlen fenster(db);
  fenster.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));
  QTabBar* reiter = fenster.Seiten->tabBar();
  for (int i = 0; i < reiter->count(); ++i) {
    const QRect rechteck = reiter->tabRect(i);
    EXPECT_TRUE(reiter->rect().contains(rechteck)) << reiter->tabText(i).toStdString();
    EXPECT_GE(rechteck.width(), reiter->fontMetrics().horizontalAdvance(reiter->tabText(i)))
        << reiter->tabText(i).toStdString();
    QTest::mouseClick(reiter, Qt::LeftButton, {}, rechteck.center());
    EXPECT_EQ(fenster.Seiten->currentIndex(), i);
  }
}

TEST_F(Zaehlfenster, AuflistenNeuUndKopieren) {
  TfrmOLAZaehlen fenster(db);
  fenster.show();
  EXPECT_EQ(fenster.txtBezDat->count(), 36);
  EXPECT_FALSE(fenster.kntrSelektion->isEnabled());
  EXPECT_FALSE(fenster.befKopieren->isEnabled());

  fenster.befAuflisten->click();  // ages 0 to 99: everybody
  ASSERT_EQ(fenster.lstErgebnis->topLevelItemCount(), 1);
  const QStringList alle = Zeile(fenster, 0);
  EXPECT_EQ(alle.mid(0, 2), QStringList({"0", "99"}));
  EXPECT_EQ(alle[4], "40");
  EXPECT_EQ(alle[2].toInt() + alle[3].toInt(), 40);

  // Birth-date page: exactly one member's birthday.
  const TMitglied& m = Mitglied(7);
  fenster.Seiten->setCurrentIndex(2);
  fenster.txtDatV->setText(DatumText(m.Geburtsdatum));
  fenster.txtDatB->setText(DatumText(m.Geburtsdatum));
  fenster.befAuflisten->click();
  ASSERT_EQ(fenster.lstErgebnis->topLevelItemCount(), 2);
  EXPECT_EQ(fenster.lstErgebnis->currentItem(), fenster.lstErgebnis->topLevelItem(1));
  EXPECT_EQ(Zeile(fenster, 1)[0], DatumText(m.Geburtsdatum));
  EXPECT_GE(Zeile(fenster, 1)[4].toInt(), 1);

  fenster.befKopieren->click();
  const QString text = QApplication::clipboard()->text();
  EXPECT_TRUE(text.startsWith("OLA Bestandszählung\r\n\r\nvon\tbis\tMänner\tFrauen\tgesamt\r\n0\t99\t"));
  EXPECT_EQ(text, ZaehlungKopiertext(fenster.Zeilen()));

  fenster.befNeu->click();
  EXPECT_EQ(fenster.lstErgebnis->topLevelItemCount(), 0);
  EXPECT_FALSE(fenster.befKopieren->isEnabled());
}

TEST_F(Zaehlfenster, FehlerLassenDieListeStehen) {
  struct TFall {
    int seite;
    QLineEdit* TfrmOLAZaehlen::*feld;
    const char* text;
    const char* meldung;
  };
  const TFall faelle[] = {
      {0, &TfrmOLAZaehlen::txtAltB, "5", "Das Alter bei \"von\" muß kleiner als das Alter bei \"bis\" sein."},
      {1, &TfrmOLAZaehlen::txtGebB, "1800", "Das Jahr bei \"von\" muß kleiner als das Jahr bei \"bis\" sein."},
      {2, &TfrmOLAZaehlen::txtDatB, "31.12.1899", "Das Anfangsdatum muß vor dem Enddatum liegen."},
      {1, &TfrmOLAZaehlen::txtGebV, "19x0", "'19x0' ist kein gültiger Integerwert"},
      {0, &TfrmOLAZaehlen::txtDatV, "32.01.1900", "'32.01.1900' ist kein gültiges Datum."},  // any page
  };
  for (const TFall& fall : faelle) {
    TfrmOLAZaehlen fenster(db);
    fenster.txtAltV->setText(QStringLiteral("10"));
    fenster.befAuflisten->click();
    fenster.Seiten->setCurrentIndex(fall.seite);
    (fenster.*fall.feld)->setText(QString::fromUtf8(fall.text));
    fenster.befAuflisten->click();
    EXPECT_EQ(interaktion.Meldungen.back().text, QString::fromUtf8(fall.meldung));
    EXPECT_EQ(fenster.lstErgebnis->topLevelItemCount(), 1) << fall.meldung;
  }
}

TEST_F(Zaehlfenster, VonWirdInBisUebernommenUndSelektionZaehlt) {
  db.SetzeSelektion(Mitglied(0), true);
  EinstellungSchreibenZahl(226, 1);
  TfrmOLAZaehlen fenster(db);
  fenster.show();
  EXPECT_TRUE(fenster.kntrSelektion->isChecked());
  fenster.txtAltV->clear();
  QTest::keyClicks(fenster.txtAltV, QStringLiteral("0"));
  EXPECT_EQ(fenster.txtAltB->text(), "0");
  fenster.txtAltB->setText(QStringLiteral("150"));
  fenster.befAuflisten->click();
  EXPECT_EQ(Zeile(fenster, 0)[4], "1");
}

// ---- statistics ----

TEST_F(Zaehlfenster, StatistikZeichnetDieVerteilung) {
  TfrmOLAStatistik fenster(db);
  fenster.show();
  const TStatistik statistik = ErstelleStatistik(db);
  EXPECT_EQ(fenster.lblAnzahl->text(), "Mitglieder: 40");
  EXPECT_EQ(fenster.lblAlter->text(), StatistikStatuszeilen(statistik)[0]);
  EXPECT_TRUE(fenster.Diagramm->title().contains(db.Stammdaten.Vereinsbezeichnung));
  EXPECT_TRUE(fenster.Diagramm->title().contains("Bezugsdatum: " + DatumText(db.Stammdaten.Stichtag)));
  EXPECT_EQ(fenster.MaennerFlaeche->name(), "Männer");
  EXPECT_EQ(fenster.FrauenFlaeche->brush().color(), QColor(255, 128, 128));
  EXPECT_EQ(fenster.FrauenFlaeche->lowerSeries(), fenster.Maenner);  // stacked on the men
  EXPECT_EQ(fenster.Gesamt->pen().width(), 3);
  EXPECT_FALSE(fenster.Diagramm->legend()->isVisible());
  EXPECT_EQ(fenster.Breite(), 15);

  // Without smoothing the line shows the raw counts; the areas stack up to the total.
  fenster.Glaettung->actions().last()->trigger();  // "Kein Filter"
  EXPECT_EQ(fenster.Breite(), 1);
  const THistogramm& alter = statistik.Alter;
  ASSERT_EQ(fenster.Gesamt->count(), static_cast<int>(alter.size()));
  double summe = 0;
  for (int i = 0; i < fenster.Gesamt->count(); ++i) {
    EXPECT_DOUBLE_EQ(fenster.Gesamt->at(i).y(), alter[static_cast<size_t>(i)].Alle);
    EXPECT_DOUBLE_EQ(fenster.Frauen->at(i).y(), fenster.Gesamt->at(i).y());
    summe += fenster.Gesamt->at(i).y();
  }
  EXPECT_EQ(summe, 40);

  fenster.SetzeBreite(30);
  EXPECT_TRUE(fenster.Glaettung->checkedAction()->text() == "Stark");

  fenster.mnuMitgliedschaft->trigger();
  EXPECT_EQ(fenster.Typ(), dtVereinszugehoerigkeit);
  EXPECT_FALSE(fenster.mnuAlter->isChecked());
  EXPECT_EQ(fenster.AchseX->titleText(), "Mitgliedschaft in Jahren");
  EXPECT_EQ(fenster.Gesamt->count(), static_cast<int>(statistik.Mitgliedschaft.size()));

  fenster.mnuLegende->trigger();
  EXPECT_TRUE(fenster.Diagramm->legend()->isVisible());
}

TEST_F(Zaehlfenster, StatistikAchseZeigtZahlenMitKomma) {
  TfrmOLAStatistik fenster(db);
  fenster.resize(800, 600);
  fenster.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));
  // The numbers of the axes are the chart's text items: whole years below,
  // a decimal comma, never a point, at the side.
  QStringList zahlen;
  for (QGraphicsItem* element : fenster.Ansicht->scene()->items())
    if (auto* text = dynamic_cast<QGraphicsTextItem*>(element)) zahlen << text->toPlainText();
  const QRegularExpression punkt(QStringLiteral("^\\d+\\.\\d+$"));
  const QRegularExpression komma(QStringLiteral("^\\d+,\\d+$"));
  EXPECT_TRUE(zahlen.filter(punkt).isEmpty()) << zahlen.join(' ').toStdString();
  EXPECT_FALSE(zahlen.filter(komma).isEmpty()) << zahlen.join(' ').toStdString();
  EXPECT_GE(zahlen.filter(QRegularExpression(QStringLiteral("^\\d+$"))).size(), 3) << zahlen.join(' ').toStdString();
}

TEST_F(Zaehlfenster, StatistikOhneMitgliederOeffnetTrotzdem) {
  TOLA leer;
  leer.Erzeuge(false, true);
  TfrmOLAStatistik fenster(leer);
  fenster.show();
  EXPECT_EQ(fenster.Gesamt->count(), 0);
  EXPECT_EQ(fenster.lblAnzahl->text(), "Mitglieder: 0");
}

TEST_F(Zaehlfenster, StatistikExportKopieUndDruck) {
  TfrmOLAStatistik fenster(db);
  fenster.show();
  const QBrush hintergrund = fenster.Diagramm->backgroundBrush();

  // PNG: the extension is added; an existing file is only overwritten after "Ja".
  const QString png = ordner.filePath("diagramm");
  ASSERT_EQ(fenster.Exportiere(png, TfrmOLAStatistik::fmPNG), TfrmOLAStatistik::exGeschrieben);
  QImage bild(png + ".png");
  ASSERT_FALSE(bild.isNull());
  EXPECT_EQ(bild.pixelColor(3, bild.height() / 2), QColor(Qt::white));  // no gradient in the export
  const qint64 groesse = QFile(png + ".png").size();
  interaktion.Antworten = {erNein};
  EXPECT_EQ(fenster.Exportiere(png + ".png", TfrmOLAStatistik::fmPNG), TfrmOLAStatistik::exAbgelehnt);
  EXPECT_EQ(interaktion.Meldungen.back().text,
            "Die Datei " + png + ".png existiert bereits. Soll sie überschrieben werden?");
  EXPECT_EQ(QFile(png + ".png").size(), groesse);

  // A folder that does not exist: error, the window stays.
  const QString falsch = ordner.filePath("fehlt/diagramm.png");
  EXPECT_EQ(fenster.Exportiere(falsch, TfrmOLAStatistik::fmPNG), TfrmOLAStatistik::exFehler);
  EXPECT_EQ(interaktion.Meldungen.back().text, "Fehler beim Speichern von " + falsch + ".");

  // PDF: the title and the axis are text in the file.
  const QString pdf = ordner.filePath("diagramm.pdf");
  ASSERT_EQ(fenster.Exportiere(pdf, TfrmOLAStatistik::fmPDF), TfrmOLAStatistik::exGeschrieben);
  QProcess pdftotext;
  pdftotext.start("pdftotext", {pdf, "-"});
  ASSERT_TRUE(pdftotext.waitForFinished(20000));
  const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
  EXPECT_TRUE(text.contains(db.Stammdaten.Vereinsbezeichnung)) << text.toStdString();
  EXPECT_TRUE(text.contains("Alter in Jahren")) << text.toStdString();

  // SVG: the title and the axis are text elements of the drawing.
  const QString svg = ordner.filePath("diagramm");
  ASSERT_EQ(fenster.Exportiere(svg, TfrmOLAStatistik::fmSVG), TfrmOLAStatistik::exGeschrieben);
  QFile svgDatei(svg + ".svg");
  ASSERT_TRUE(svgDatei.open(QIODevice::ReadOnly));
  const QString zeichnung = QString::fromUtf8(svgDatei.readAll());
  EXPECT_TRUE(zeichnung.startsWith("<?xml")) << zeichnung.left(80).toStdString();
  EXPECT_TRUE(zeichnung.contains("Alter in Jahren"));

  fenster.mnuKopieren->trigger();
  EXPECT_FALSE(QApplication::clipboard()->image().isNull());
  EXPECT_EQ(fenster.Diagramm->backgroundBrush(), hintergrund);  // the gradient is back
}

TEST_F(Zaehlfenster, Schaubild) {
  const QByteArray art = qgetenv("OLA_SCHAUBILD");
  if (art != "statistik") GTEST_SKIP() << "nur für scripts/screenshots";
  const int sekunden = qEnvironmentVariableIntValue("OLA_SCHAUBILD_SEKUNDEN");
  TOLA gross;
  ErzeugeBeispieldatenbank(gross, 600, 5);
  TfrmOLAStatistik fenster(gross);
  fenster.mnuLegende->trigger();
  fenster.show();
  fenster.move(20, 20);
  QTest::qWait((sekunden > 0 ? sekunden : 6) * 1000);
}

}  // namespace
