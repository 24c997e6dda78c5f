// The table window on the offscreen platform: every standard table of a
// sample club, the lazy grid model, copying, moving, hiding and sorting
// columns, the selection rules, free mode and the export.
//
// With OLA_SCHAUBILD=tabelle the test "Schaubild" opens the address table
// of a club with 65,000 members for OLA_SCHAUBILD_SEKUNDEN seconds (default
// 6), so that scripts/screenshots can take its picture on a real display.

#include "lists/F_Tabelle.h"
#include "lists/F_TabelleGitter.h"

#include "tools/U_Beispielverein.h"
#include "core/U_AktDatenbank.h"
#include "core/U_OLA.h"
#include "base/U_Zeichensatz.h"
#include "lists/U_Spalten.h"
#include "lists/U_Standardtabellen.h"
#include "base/U_Datum.h"
#include "base/U_Einstellungen.h"

#include "hilfe/Tabellenfenster.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

// The fixture supplies db, interaktion and ordner, which every test below uses. Oeffne and Text
// are shortcuts built on them.
class Tabellenfenster : public TTabellenfensterTest {
 protected:
  Tabellenfenster() : TTabellenfensterTest(60, 7) {}

  // A standard table window that must open.
  TfrmTab* Oeffne(int typ) {
    // EXPECT_NE does not end the test, so every caller checks the pointer again with ASSERT_NE
    // before using it.
    TfrmTab* fenster = ZeigeStandardtabelle(nullptr, db, typ);
    EXPECT_NE(fenster, nullptr) << "Typ " << typ;
    return fenster;
  }
  // Reads the display text at model row and column, both counted from 0. The model computes this
  // text on demand.
  static QString Text(TfrmTab& f, int zeile, int spalte) {
    return f.Modell()->index(zeile, spalte).data().toString();
  }
};

// For every standard table type, the expected rows are built independently with BaueZeilen and
// compared with what the window shows. An empty result must produce a message instead of a window.
TEST_F(Tabellenfenster, JedeStandardtabelleZeigtDieZeilenUndSpaltenIhrerVorlage) {
  for (int typ = 0; typ < StandardtabellenAnzahl; ++typ) {
    SCOPED_TRACE(typ);
    TTabVorlage vorlage;
    ASSERT_TRUE(Standardvorlage(vorlage, typ));
    // Both dates are set to the club's Stichtag. The window's rows and cells must then match this
    // computation exactly.
    vorlage.Bezugsdatum = vorlage.Rechendatum = db.Stammdaten.Stichtag;
    const size_t erwartet = BaueZeilen(db, vorlage).Verweise.size();
    // Cleared so that only the message caused by opening this type is counted below.
    interaktion.Meldungen.clear();

    TfrmTab* fenster = ZeigeStandardtabelle(nullptr, db, typ);
    // No matching members: no window opens, and exactly one message appears, with the "no members
    // found" text.
    if (erwartet == 0) {
      EXPECT_EQ(fenster, nullptr);
      ASSERT_EQ(interaktion.Meldungen.size(), 1u);
      EXPECT_EQ(interaktion.Meldungen[0].text, KeineMitgliederGefunden());
      continue;
    }
    ASSERT_NE(fenster, nullptr);
    EXPECT_TRUE(fenster->isVisible());
    EXPECT_EQ(fenster->windowTitle(), vorlage.Titel);
    TTabellenModell& modell = *fenster->Modell();
    ASSERT_EQ(modell.columnCount(), vorlage.Spalten.size());
    ASSERT_EQ(modell.rowCount(), static_cast<int>(erwartet));
    for (int s = 0; s < modell.columnCount(); ++s)
      EXPECT_EQ(modell.headerData(s, Qt::Horizontal, Qt::DisplayRole).toString(), Spaltenname(vorlage.Spalten[s], true));
    // Row order follows the template's sort keys; the grid shows the members' cells.
    const TTabelle& t = fenster->Tabelle();
    const auto mitglieder = LoeseZeilenAuf(db, t.Zeilen());
    // Only every seventh row is checked, to keep the loop over all types short. Column 0 holds the
    // running number z + 1, so model row 0 shows "1".
    for (int z = 0; z < modell.rowCount(); z += 7) {
      ASSERT_NE(mitglieder[z], nullptr);
      EXPECT_EQ(Text(*fenster, z, 0), QString::number(z + 1));
      for (int s = 1; s < modell.columnCount(); ++s)
        EXPECT_EQ(Text(*fenster, z, s), Zellentext(*mitglieder[z], vorlage.Spalten[s], z + 1, vorlage.Rechendatum,
                                                   vorlage.Bezugsdatum));
    }
    // The first column is fixed when it is the running number.
    EXPECT_TRUE(fenster->Gitter()->FesteSpalte()->isVisibleTo(fenster));
    // Status field 2 counts the shown rows against all members of the club.
    EXPECT_EQ(fenster->Statustext(2), QStringLiteral("%1 von %2 Mitgliedern").arg(erwartet).arg(db.AnzahlMitglieder()));
    fenster->close();
    // close() lets the window free itself once deferred deletes are delivered. Sending them here
    // removes it before the next type opens.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

TEST_F(Tabellenfenster, KopierenSchreibtTextUndRtfUndSchliessenLaesstDieZwischenablage) {
  TfrmTab* fenster = Oeffne(stPersoenlich);
  ASSERT_NE(fenster, nullptr);
  // Processing events first gives the fixed column its real geometry, so visualRect returns a
  // point that can be clicked.
  QApplication::processEvents();
  // A click on the first column (the fixed overlay) selects the whole row.
  QTableView* fest = fenster->Gitter()->FesteSpalte();
  const QRect zelle = fest->visualRect(fenster->Modell()->index(2, 0));
  QTest::mouseClick(fest->viewport(), Qt::LeftButton, {}, zelle.center());
  // Auswahlblock counts rows from 1 and columns from 0. A click on model row 2 therefore gives
  // rows 3..3, spanning column 0 to the last column.
  const TTabellenBlock b = fenster->Gitter()->Auswahlblock();
  EXPECT_EQ(b.ZeileVon, 3);
  EXPECT_EQ(b.ZeileBis, 3);
  EXPECT_EQ(b.SpalteVon, 0);
  EXPECT_EQ(b.SpalteBis, fenster->Modell()->columnCount() - 1);

  fenster->Aktion(QStringLiteral("mnuAuswahlKopieren"))->trigger();
  const QMimeData* daten = QApplication::clipboard()->mimeData();
  ASSERT_NE(daten, nullptr);
  // The copied text ends with CR LF, and SkipEmptyParts drops the empty piece after it.
  const QStringList zeilen = daten->text().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  ASSERT_EQ(zeilen.size(), 2);  // header + that row
  const TTabelle& t = fenster->Tabelle();
  EXPECT_EQ(zeilen[0], t.ErzeugeText(t.GanzeTabelle(), TExportFormat::Tab).value(0));
  // Zelle takes the column first, then the row counted from 1. Zelle(1, 3) is therefore the second
  // cell of the selected row, right after its running number 3.
  EXPECT_TRUE(zeilen[1].startsWith(QStringLiteral("3\t") + t.Zelle(1, 3) + QLatin1Char('\t')));
  const QByteArray rtf = daten->data(QStringLiteral("text/rtf"));
  EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\deff0\r\n\\b\\trowd"));
  // One \row for the header and one for the single selected row.
  EXPECT_EQ(rtf.count("\\row"), 2);

  fenster->Aktion(QStringLiteral("mnuTabelleKopieren"))->trigger();
  const QString ganz = QApplication::clipboard()->text();
  // Copying the whole table ends every row and the header with CR LF, so there are rowCount + 1
  // breaks.
  EXPECT_EQ(ganz.count(QStringLiteral("\r\n")), fenster->Modell()->rowCount() + 1);

  const QPointer<TfrmTab> zeiger(fenster);
  fenster->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(zeiger.isNull());  // the window frees itself
  // The clipboard text outlives the window that put it there.
  EXPECT_EQ(QApplication::clipboard()->text(), ganz);
}

TEST_F(Tabellenfenster, ZellenWerdenBeimZeichnenNeuBerechnetUndSelektierteGelbMarkiert) {
  TfrmTab* fenster = Oeffne(stPersoenlich);
  ASSERT_NE(fenster, nullptr);
  TTabellenModell& modell = *fenster->Modell();
  TMitglied* m = modell.MitgliedInZeile(4);
  ASSERT_NE(m, nullptr);
  // Column id 25 is "Name, Vorname". indexOf turns it into the model column.
  const int name = fenster->Tabelle().Vorlage.Spalten.indexOf(25);
  m->Nachname = QStringLiteral("Zwischendrin");
  // The member is changed after the window opened. No refresh is called, so the next read
  // recomputes the cell.
  EXPECT_TRUE(Text(*fenster, 4, name).startsWith(QStringLiteral("Zwischendrin, ")));
  // The stored cell follows, so copies and printouts show the edit too.
  EXPECT_TRUE(fenster->Tabelle().Zelle(name, 5).startsWith(QStringLiteral("Zwischendrin, ")));

  m->SetzeSelektiert(true);
  // A selected member's ordinary cells get the light yellow background (255, 255, 200).
  EXPECT_EQ(modell.index(4, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 200));
  EXPECT_FALSE(modell.index(4, 0).data(Qt::BackgroundRole).isValid());  // fixed column
  // Only column 0 carries the symbol value for a selected member. The other columns return no
  // value for that role.
  EXPECT_EQ(modell.index(4, 0).data(SymbolRolle).toInt(), 3);
  EXPECT_FALSE(modell.index(4, 1).data(SymbolRolle).isValid());
  m->SetzeSelektiert(false);
  EXPECT_FALSE(modell.index(4, 1).data(Qt::BackgroundRole).isValid());
}

TEST_F(Tabellenfenster, SpaltenVerschiebenAusblendenSortierenUndExportieren) {
  TfrmTab* fenster = Oeffne(stPersoenlich);
  ASSERT_NE(fenster, nullptr);
  TTabelle& t = fenster->Tabelle();
  QHeaderView* kopf = fenster->Gitter()->horizontalHeader();

  // Dragging the header of "Name, Vorname" (position 2) to position 1.
  kopf->moveSection(2, 1);
  QApplication::processEvents();
  EXPECT_EQ(t.Vorlage.Spalten.mid(0, 4), (QVector<qint32>{1, 25, 3, 41}));
  // After the move every section's visual index equals its logical one. The model itself takes the
  // new order, not just the view.
  for (int s = 0; s < kopf->count(); ++s) EXPECT_EQ(kopf->visualIndex(s), s);
  EXPECT_EQ(fenster->Modell()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), Spaltenname(25, true));

  // Hiding the selected columns 3..4 (street, postcode and place).
  fenster->Gitter()->selectionModel()->select(
      QItemSelection(fenster->Modell()->index(0, 3), fenster->Modell()->index(5, 4)), QItemSelectionModel::ClearAndSelect);
  fenster->KontextmenueVorbereiten();
  EXPECT_EQ(fenster->Aktion(QStringLiteral("popAusblenden"))->text(), QStringLiteral("Spalten ausblenden"));
  fenster->Aktion(QStringLiteral("popAusblenden"))->trigger();
  EXPECT_EQ(t.Vorlage.Spalten.mid(0, 4), (QVector<qint32>{1, 25, 3, 28}));
  EXPECT_EQ(fenster->Modell()->columnCount(), 9);
  // With a single column selected, the menu text names that column in quotes instead of saying
  // "Spalten".
  fenster->Gitter()->selectionModel()->select(fenster->Modell()->index(0, 1), QItemSelectionModel::ClearAndSelect);
  fenster->KontextmenueVorbereiten();
  EXPECT_EQ(fenster->Aktion(QStringLiteral("popAusblenden"))->text(),
            QLatin1Char('"') + Spaltenname(25, true) + QStringLiteral("\" ausblenden"));

  // A double click on the header of the member number sorts descending the second time.
  const int nummer = t.Vorlage.Spalten.indexOf(3);
  // The first sort on a column is ascending ({3}). Choosing the same column again, here by a
  // header double click, negates the id ({-3}) for descending.
  fenster->SortiereNachSpalte(nummer);
  EXPECT_EQ(t.Vorlage.Sortierung, QVector<qint32>{3});
  emit kopf->sectionDoubleClicked(nummer);
  EXPECT_EQ(t.Vorlage.Sortierung, QVector<qint32>{-3});
  auto nr = [&](int zeile) { return Text(*fenster, zeile, nummer).toInt(); };
  // Member numbers must fall strictly from row to row.
  for (int z = 1; z < fenster->Modell()->rowCount(); ++z) ASSERT_GT(nr(z - 1), nr(z));
  EXPECT_EQ(Text(*fenster, 0, 0), QStringLiteral("1"));  // running numbers follow the new order

  // The export writes that order and no hidden columns, CR LF, Windows-1252.
  const QString datei = ordner.filePath(QStringLiteral("tabelle.csv"));
  ASSERT_TRUE(fenster->Exportiere(datei, TExportFormat::Semikolon));
  QFile f(datei);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The file is decoded from Windows-1252 before it is split at CR LF.
  const QStringList zeilen = Cp1252::Dekodiere(f.readAll()).split(QStringLiteral("\r\n"));
  // There is one line per row, plus the header, plus the empty piece after the final CR LF.
  ASSERT_EQ(zeilen.size(), fenster->Modell()->rowCount() + 2);  // last line ends with CR LF
  EXPECT_TRUE(zeilen[0].startsWith(Spaltenname(1, true) + QLatin1Char(';')));
  EXPECT_EQ(zeilen[0].split(QLatin1Char(';')).value(1), Spaltenname(25, true));
  // Id 3 sits at position 2 in {1, 25, 3, 28}. The file's third field therefore matches grid
  // column nummer in the first data row.
  EXPECT_EQ(zeilen[1].split(QLatin1Char(';')).value(2), Text(*fenster, 0, nummer));
  EXPECT_FALSE(zeilen[0].contains(Spaltenname(41, true)));
}

TEST_F(Tabellenfenster, ExportdialogSchreibtDasFormatDesGewaehltenFilters) {
  TfrmTab* fenster = Oeffne(stPersoenlich);
  ASSERT_NE(fenster, nullptr);
  const QString datei = ordner.filePath(QStringLiteral("adressen.rtf"));
  // A zero-delay timer fires inside the modal dialog's event loop. There it picks the fourth
  // filter and a file name, then accepts.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Tabelle als Textdatei speichern"));
    dialog->selectNameFilter(dialog->nameFilters().value(3));
    dialog->selectFile(datei);
    QMetaObject::invokeMethod(dialog, "accept");
  });
  fenster->Aktion(QStringLiteral("mnuSpeichern"))->trigger();
  QFile f(datei);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray inhalt = f.readAll();
  // The file name ends in .rtf, but the chosen filter decides the format. The content checks
  // confirm RTF was written.
  EXPECT_TRUE(inhalt.startsWith("{\\rtf1\\ansi\\deff0\r\n"));
  EXPECT_TRUE(inhalt.endsWith("}\r\n"));
  // One \row per data row plus one for the header.
  EXPECT_EQ(inhalt.count("\\row"), fenster->Modell()->rowCount() + 1);
}

TEST_F(Tabellenfenster, FreierModusOhneSortierenUndBearbeiten) {
  // A window filled by hand, with no members behind its rows.
  auto* fenster = new TfrmTab;
  TTabelle& t = fenster->Tabelle();
  fenster->setWindowTitle(QStringLiteral("Fehlerliste"));
  t.Vereinsname = QStringLiteral("Testverein");
  t.Titelzeilen = {QStringLiteral("Fehlerliste"), QStringLiteral("Benutzer: Test")};
  t.Infozeilen = {QStringLiteral("Stand: 01.01.2025"), QString()};
  t.SetzeKopf({QStringLiteral("Nr."), QStringLiteral("Fehler")});
  t.HaengeZeileAn({QStringLiteral("1"), QStringLiteral("IBAN falsch")});
  t.HaengeZeileAn({QStringLiteral("2")});
  fenster->Anzeigen();
  EXPECT_EQ(fenster->Modell()->rowCount(), 2);
  EXPECT_EQ(fenster->Modell()->index(0, 1).data().toString(), QStringLiteral("IBAN falsch"));
  EXPECT_EQ(fenster->Modell()->index(1, 1).data().toString(), QString());
  EXPECT_EQ(fenster->Statustext(3), QStringLiteral("Tabelle ohne Vereinsbezug"));
  // Without members the fixed column, the sort menu and the properties entry are hidden, and
  // hiding columns is disabled.
  EXPECT_FALSE(fenster->Gitter()->FesteSpalte()->isVisibleTo(fenster));
  EXPECT_FALSE(fenster->findChild<QMenu*>(QStringLiteral("mnuSortieren"))->menuAction()->isVisible());
  EXPECT_FALSE(fenster->Aktion(QStringLiteral("popEigenschaften"))->isVisible());
  fenster->KontextmenueVorbereiten();
  EXPECT_FALSE(fenster->Aktion(QStringLiteral("popAusblenden"))->isEnabled());
  // No member stands behind the current row, so opening one fails.
  EXPECT_FALSE(fenster->MitgliedAufrufen());
  fenster->SortiereNachSpalte(0);  // nothing happens without members
  EXPECT_EQ(fenster->Modell()->index(0, 0).data().toString(), QStringLiteral("1"));
}

// ZeigeListe shows a given list of members with a template. Unlike ZeigeStandardtabelle, it opens
// a window even for an empty list.
TEST_F(Tabellenfenster, FesteListeWirdAuchLeerGezeigt) {
  TTabVorlage vorlage;
  Standardvorlage(vorlage, stRechnungszahler);
  TTabellenZeilen zeilen;
  for (int i = 0; i < 5; ++i) zeilen.Verweise.push_back(VerweisAuf(*db.Mitglieder[i]));
  TfrmTab* fenster = ZeigeListe(nullptr, db, zeilen, vorlage);
  ASSERT_NE(fenster, nullptr);
  EXPECT_EQ(fenster->Modell()->rowCount(), 5);
  // A list passed in from outside is not reported as the window's own list.
  EXPECT_FALSE(fenster->Tabelle().EigeneListe());
  TfrmTab* leer = ZeigeListe(nullptr, db, {}, vorlage);
  ASSERT_NE(leer, nullptr);
  EXPECT_TRUE(leer->isVisible());
  EXPECT_EQ(leer->Modell()->rowCount(), 0);
}

// ---- screenshot --------------------------------------------------------------------------------

TEST(Tabellenschaubild, Schaubild) {
  // Skipped unless OLA_SCHAUBILD is "tabelle", so normal test runs never build the large club.
  if (qEnvironmentVariable("OLA_SCHAUBILD") != QStringLiteral("tabelle")) GTEST_SKIP();
  TTestInteraktion interaktion;
  // Today is fixed to the sample club's reference day so that the generated data are the same on
  // every run. EchteUhrVerwenden at the end undoes this.
  SetzeHeuteFuerTests(Beispielverein::Bezugstag());
  TDatenbankbesitz besitz;
  TOLA* db = besitz.Uebernehmen(std::make_unique<TOLA>());
  db->Erzeuge(false, true);
  ErzeugeBeispielverein(*db, 65000, 1);
  db->SetzeAktBenutzer(db->Administrator());
  // The password callback returns an empty string.
  db->Anmelden(&interaktion, [] { return QString(); }, nullptr);
  // Every 17th member from index 3 on is selected, so yellow rows appear throughout the table.
  for (int i = 3; i < 65000; i += 17) db->Mitglieder[i]->SetzeSelektiert(true);

  QElapsedTimer uhr;
  uhr.start();
  TfrmTab* fenster = ZeigeStandardtabelle(nullptr, *db, stPersoenlich);
  ASSERT_NE(fenster, nullptr);
  EXPECT_EQ(fenster->Modell()->rowCount(), 65000);
  std::fprintf(stderr, "Tabelle mit 65000 Zeilen geoeffnet in %lld ms\n", static_cast<long long>(uhr.elapsed()));
  fenster->setWindowState(Qt::WindowNoState);
  fenster->resize(1100, 640);
  // Scrolls near the middle and selects rows 32003 to 32005 in columns 2 to 4, so the picture
  // shows a selection block.
  fenster->Gitter()->verticalScrollBar()->setValue(32000);
  fenster->Gitter()->selectionModel()->select(
      QItemSelection(fenster->Modell()->index(32003, 2), fenster->Modell()->index(32005, 4)),
      QItemSelectionModel::ClearAndSelect);
  // Scrolling through the table: only the visible cells are computed.
  uhr.restart();
  // Fifty steps of three rows each, every one repainted at once, give the printed time for
  // computing only the visible cells.
  for (int i = 0; i < 50; ++i) {
    fenster->Gitter()->verticalScrollBar()->setValue(32000 + i * 3);
    fenster->Gitter()->viewport()->repaint();
  }
  std::fprintf(stderr, "50 Bildlaufschritte in %lld ms\n", static_cast<long long>(uhr.elapsed()));
  fenster->Gitter()->verticalScrollBar()->setValue(32000);
  const int sekunden = qEnvironmentVariableIntValue("OLA_SCHAUBILD_SEKUNDEN");
  // A missing or non-positive OLA_SCHAUBILD_SEKUNDEN falls back to 6 seconds.
  QTest::qWait((sekunden > 0 ? sekunden : 6) * 1000);
  delete fenster;
  EchteUhrVerwenden();
}

}  // namespace
