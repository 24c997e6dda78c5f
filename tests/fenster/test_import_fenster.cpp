// The import windows on the offscreen platform: the text import from a
// file through the grid and the field menu, its refusals, and the member
// import from another database with its own login.
//
// With OLA_SCHAUBILD=textimport or =mitgliederimport the test "Schaubild"
// shows that window for OLA_SCHAUBILD_SEKUNDEN seconds (default 6), so that
// scripts/screenshots can take its picture on a real display.

#include "exchange/F_OLAImport.h"
#include "exchange/F_OLAImportMitgl.h"

#include "tools/U_Beispielverein.h"
#include "core/U_Mitglied.h"
#include "core/U_OLA.h"
#include "base/U_Datum.h"
#include "base/U_Einstellungen.h"
#include "base/U_Zeichensatz.h"

#include "hilfe/Beispieldaten.h"
#include "hilfe/Einstellungsordner.h"
#include "hilfe/TestInteraktion.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

// Keeps only the text of each recorded message, in order, so a test can compare the whole sequence
// of dialogs against one QStringList.
QStringList Texte(const std::vector<TAufgezeichneteMeldung>& meldungen) {
  QStringList texte;
  for (const auto& m : meldungen) texte << m.text;
  return texte;
}

// Returns an empty string for a column without a header item, so a comparison fails as a mismatch
// instead of dereferencing null.
QString HeaderText(const QTableWidget& tabelle, int spalte) {
  const QTableWidgetItem* kopf = tabelle.horizontalHeaderItem(spalte);
  return kopf ? kopf->text() : QString();
}

// Runs 'handeln' on the modal window of the class as soon as it is shown.
template <class TFenster, class F>
void ImFenster(F handeln) {
  // A zero-delay single shot runs only once an event loop spins, which happens inside the modal
  // loop of the window the caller opens next, so ImFenster must be called before that call.
  // 'handeln' is captured by value because ImFenster has returned by then.
  QTimer::singleShot(0, [handeln] {
    auto* fenster = qobject_cast<TFenster*>(QApplication::activeModalWidget());
    // ASSERT_NE here leaves only the lambda, so a missing window ends the checks on it but not the
    // test that opened it.
    ASSERT_NE(fenster, nullptr);
    handeln(*fenster);
  });
}

class Importfenster : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ordner.isValid());
    // The date is fixed before the sample database is built, so every date derived from today is
    // the same on each run.
    SetzeHeuteFuerTests(Beispielverein::Bezugstag());
    ErzeugeBeispieldatenbank(db, 6, 7);
    // The administrator becomes the current user; imported members are expected to name this user
    // as their creator.
    db.SetzeAktBenutzer(db.Administrator());
    // Cleared after building the sample data so a test can tell whether an import marked the
    // database modified; the refusal test expects it to stay false.
    db.Modifiziert = false;
  }
  void TearDown() override {
    // Drops the file chooser hook a test may have set, so no later test picks up a file from this
    // fixture's temporary folder.
    TfrmOLAImport::SetzeDateiwahl({});
    // Paired with SetzeHeuteFuerTests in SetUp.
    EchteUhrVerwenden();
  }

  // Each call writes the same file name and truncates it, so it replaces whatever an earlier call
  // wrote. The bytes come from Cp1252::Kodiere, and names with "ß" must come back unchanged after
  // the import.
  QString Textdatei(const QString& inhalt) {
    const QString name = ordner.filePath("mitglied.txt");
    QFile datei(name);
    EXPECT_TRUE(datei.open(QIODevice::WriteOnly));
    datei.write(Cp1252::Kodiere(inhalt));
    return name;
  }

  TEinstellungsordner ordner;
  TTestInteraktion interaktion;
  TOLA db;
};

// A header line and four more lines, one of them blank. Gender is given as "f", "w " with a
// trailing space, and "W". The payer column holds one number of a member further down (502), one
// of a member above (501) and one empty value.
const QString kDatei = QStringLiteral(
    "MNr;Name;Vorname;Geschlecht;Geburtstag;Zahler\r\n"
    "501;Große;Anna;f;01.02.1980;502\r\n"
    "502;Klein;Bernd;w ;03.04.1975;\r\n"
    "\r\n"
    "503;Weiß;Clara;W;05.06.2001;501\r\n");

TEST_F(Importfenster, TextdateiWirdUeberDasFeldmenueImportiert) {
  const QString name = Textdatei(kDatei);
  // The hook stands in for the file dialog, so befLaden loads this file without user input.
  TfrmOLAImport::SetzeDateiwahl([name](QWidget*) { return name; });
  const size_t vorher = db.Mitglieder.size();
  // erJa answers the confirmation asked before the import, which is the first of the two messages
  // expected at the end.
  interaktion.Antworten = {erJa};

  // Queued here and run inside the modal loop that TextdateiImportieren starts below.
  ImFenster<TfrmOLAImport>([](TfrmOLAImport& f) {
    EXPECT_EQ(f.windowTitle(), "Datei importieren");
    EXPECT_FALSE(f.Tabelle->isVisible());
    EXPECT_FALSE(f.optListe->isChecked());
    EXPECT_FALSE(f.optArchiv->isChecked());
    EXPECT_EQ(f.txtKopf->value(), 1);
    EXPECT_TRUE(f.memHinweis->toPlainText().contains("3. Felder wählen (rechte Maustaste auf Tabelle)"));
    QTest::mouseClick(f.befLaden, Qt::LeftButton);

    // The blank line makes no row; every header starts as "»".
    ASSERT_TRUE(f.Tabelle->isVisible());
    // Traced: five lines minus one header line leaves four, and the blank one makes no row, so
    // there are 3 rows. The vertical header counts from 1, so row index 2 reads "3".
    ASSERT_EQ(f.Tabelle->rowCount(), 3);
    ASSERT_EQ(f.Tabelle->columnCount(), 6);
    EXPECT_EQ(f.Tabelle->item(1, 1)->text(), "Klein");
    EXPECT_EQ(HeaderText(*f.Tabelle, 2), "»");
    EXPECT_EQ(f.Tabelle->verticalHeaderItem(2)->text(), "3");
    // A column widens to its widest cell.
    EXPECT_GE(f.Tabelle->columnWidth(4), f.Tabelle->fontMetrics().horizontalAdvance("05.06.2001") + 10);

    // A click on a header opens the field menu for that column.
    QHeaderView* kopf = f.Tabelle->horizontalHeader();
    // The click lands 5 pixels into section 2, the third column ("Vorname" in the file), and opens
    // the menu for that column.
    QTest::mouseClick(kopf->viewport(), Qt::LeftButton, {}, QPoint(kopf->sectionViewportPosition(2) + 5, 5));
    EXPECT_TRUE(f.PopupMenu1->isVisible());
    QAction* vorname = nullptr;
    // Each menu entry carries its field code in data(), so the entry is found by code and its
    // caption is checked separately.
    for (QAction* punkt : f.PopupMenu1->findChildren<QAction*>())
      if (punkt->data().toInt() == ifVorname) vorname = punkt;
    ASSERT_NE(vorname, nullptr);
    EXPECT_EQ(vorname->text(), "Vorname");
    vorname->trigger();
    f.PopupMenu1->close();
    EXPECT_EQ(HeaderText(*f.Tabelle, 2), "Vorname");
    // Zuordnung is indexed by grid column from 0, like the header.
    EXPECT_EQ(f.Import().Zuordnung[2], ifVorname);

    // WaehleFeld counts columns from 1: column 1 is grid column 0, which is why that header reads
    // "MNr." just after.
    f.WaehleFeld(1, ifNummer);
    f.WaehleFeld(2, ifNachname);
    f.WaehleFeld(4, ifGeschlecht);
    f.WaehleFeld(5, ifGeburtsdatum);
    f.WaehleFeld(6, ifZahler);
    EXPECT_EQ(HeaderText(*f.Tabelle, 0), "MNr.");
    // A cell edited in the grid is what gets imported.
    f.Tabelle->item(0, 2)->setText("Anne");
    // Without a target the import is refused, as the refusal test shows.
    f.optListe->setChecked(true);
    QTest::mouseClick(f.befImport, Qt::LeftButton);
  });
  // Opens the window modally; the lambda queued above does the clicks, and the call returns true
  // once the import is done.
  EXPECT_TRUE(TextdateiImportieren(nullptr, db));

  // The three new members are appended in file order after the existing ones.
  ASSERT_EQ(db.Mitglieder.size(), vorher + 3);
  const TMitglied& anna = *db.Mitglieder[vorher];
  const TMitglied& bernd = *db.Mitglieder[vorher + 1];
  const TMitglied& clara = *db.Mitglieder[vorher + 2];
  EXPECT_EQ(anna.Mitgliedsnummer, 501);
  EXPECT_EQ(anna.Nachname, "Große");
  EXPECT_EQ(anna.Vorname, "Anne");
  EXPECT_EQ(anna.Geburtsdatum, TagAus(1980, 2, 1));
  // Anna ("f") and Clara ("W") are expected to share one gender value, and Bernd ("w ") the other.
  EXPECT_TRUE(!anna.Geschlecht);
  EXPECT_FALSE(!bernd.Geschlecht);
  EXPECT_TRUE(!clara.Geschlecht);
  // Payers resolve also to members further down the file; empty: none.
  ASSERT_TRUE(anna.HatZahler());
  EXPECT_EQ(anna.Zahler->GetZiel(db), &bernd);
  EXPECT_FALSE(bernd.HatZahler());
  // Clara's payer 501 is Anna, a member above her in the file.
  EXPECT_EQ(clara.Zahler->GetZiel(db), &anna);
  // The creator is the current user set in SetUp.
  EXPECT_EQ(anna.Ersteller.GetZiel(db), db.Administrator());
  EXPECT_TRUE(db.Modifiziert);
  EXPECT_EQ(Texte(interaktion.Meldungen),
            QStringList({"Hiermit wird die Textdatei unwiderruflich importiert.", "Die Mitglieder wurden importiert."}));
}

// Each refusal leaves the database as it was and the window open.
TEST_F(Importfenster, AblehnungenLassenDieDatenbankUnveraendert) {
  // One refusal: file content, whether the member-list target is chosen, the fields to pick as
  // (column counted from 1, field code) pairs, and the last message expected.
  struct TFall {
    const char* name;
    QString inhalt;
    bool liste;
    std::vector<std::pair<int, int>> felder;
    QString meldung;
  };
  // Three data rows after the header, counted from 1: row 2 has an empty birth date and row 3 the
  // number "x9", which is not an integer.
  const QString zeilen = QStringLiteral("MNr;Name;Geburt\r\n7;Eins;01.01.1990\r\n8;Zwei;\r\nx9;Drei;02.02.1992\r\n");
  // The birth date case stops at row 2, so "x9" in row 3 is reached only in the last case, where
  // no birth date column is chosen.
  const std::vector<TFall> faelle = {
      {"ohne Ziel", zeilen, false, {{1, ifNummer}},
       "Bitte wählen, ob Datensätze als Mitglieder oder als ehemalige Mitglieder ins Archiv importiert werden sollen!"},
      {"ohne Nummernspalte", zeilen, true, {{2, ifNachname}},
       "Die Spalte der Mitgliedsnummer steuert das Erstellen eines Mitglieds und ist dringend notwendig. Diese "
       "Spalte fehlt bzw. wurde nicht ausgewählt."},
      {"leeres Geburtsdatum", zeilen, true, {{1, ifNummer}, {3, ifGeburtsdatum}},
       "Fehler beim Einlesen und Typumwandlung in Zeile 2 Spalte Geburtsdt.\r\n\r\nWert bzw. Text = \"\""},
      {"Nummer nicht lesbar", zeilen, true, {{1, ifNummer}},
       "Fehler bei der Typumwandlung der Mitgliedsnummer in Zeile 3\r\n\r\nWert bzw. Text = \"x9\""},
  };
  for (const TFall& fall : faelle) {
    SCOPED_TRACE(fall.name);
    interaktion.Meldungen.clear();
    // Refilled for each case, so a confirmation, if one is asked, gets yes.
    interaktion.Antworten = {erJa};
    const size_t vorher = db.Mitglieder.size();
    // A new window for each case, so field choices do not carry over; the database is shared, so
    // the member count is read anew each time.
    TfrmOLAImport f(db);
    // LadeDatei is called directly, without the file hook or the modal entry point.
    ASSERT_TRUE(f.LadeDatei(Textdatei(fall.inhalt)));
    for (const auto& [spalte, code] : fall.felder) f.WaehleFeld(spalte, code);
    // With liste false and optArchiv never checked, no target is chosen.
    f.optListe->setChecked(fall.liste);
    // Shown so that isVisible afterwards tells whether the import closed the window.
    f.show();
    QTest::mouseClick(f.befImport, Qt::LeftButton);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(db.Mitglieder.size(), vorher);
    EXPECT_FALSE(db.Modifiziert);
    ASSERT_FALSE(interaktion.Meldungen.empty());
    EXPECT_EQ(interaktion.Meldungen.back().text, fall.meldung);
  }
}

TEST_F(Importfenster, KopfzeilenUndLeereDateienBauenDieTabelleNeu) {
  TfrmOLAImport f(db);
  // One header line "Kopf" and two data lines with three fields each.
  ASSERT_TRUE(f.LadeDatei(Textdatei("Kopf\r\n1;A;x,y\r\n2;B;z\r\n")));
  // The middle line holds ";" and ",": split at ";" only.
  ASSERT_EQ(f.Tabelle->columnCount(), 3);
  EXPECT_EQ(f.Tabelle->rowCount(), 2);
  // "x,y" stays one cell.
  EXPECT_EQ(f.Tabelle->item(0, 2)->text(), "x,y");
  f.WaehleFeld(2, ifNachname);
  EXPECT_EQ(HeaderText(*f.Tabelle, 1), "Nachname");
  // A new header count rebuilds the grid and forgets the fields; a short
  // line gets empty cells.
  f.txtKopf->setValue(0);
  // With 0 header lines, "Kopf" becomes row 0. It has a single field, so the other cells of that
  // row are empty.
  EXPECT_EQ(f.Tabelle->rowCount(), 3);
  EXPECT_EQ(f.Tabelle->item(0, 0)->text(), "Kopf");
  EXPECT_EQ(f.Tabelle->item(0, 1)->text(), "");
  EXPECT_EQ(HeaderText(*f.Tabelle, 1), "»");
  // ifFrei marks an unassigned column, shown as "»".
  EXPECT_EQ(f.Import().Zuordnung[1], ifFrei);

  interaktion.Meldungen.clear();
  // txtKopf was left at 0 above, so setting it to 1 after loading changes the value and rebuilds
  // the grid. One line minus one header line leaves nothing, the grid is hidden and emptied, and
  // two messages come in this order.
  ASSERT_TRUE(f.LadeDatei(Textdatei("nur eine Zeile\r\n")));
  f.txtKopf->setValue(1);
  // isVisibleTo is used because f itself is never shown.
  EXPECT_FALSE(f.Tabelle->isVisibleTo(&f));
  EXPECT_EQ(f.Tabelle->rowCount(), 0);
  EXPECT_EQ(Texte(interaktion.Meldungen).value(0), "Kann keine Trenner (;,/Tab) finden.");
  EXPECT_EQ(Texte(interaktion.Meldungen).value(1), "Keine Datensätze da. Anzahl eingelesener Zeilen: 1");
}

// ---- member import from another database ----------------------------------------

class Mitgliederimport : public Importfenster {
 protected:
  // The base fixture's database is the destination, and a second sample database is the source;
  // its description is what txtBeschreibung must show.
  void SetUp() override {
    Importfenster::SetUp();
    ErzeugeBeispieldatenbank(quelle, 12, 21);
    quelle.Dateibeschreibung = QStringLiteral("Nachbarverein");
  }
  TOLA quelle;
};

TEST_F(Mitgliederimport, SucheUndAuswahlFolgenDenRegeln) {
  TfrmOLAImpMitgl f;
  // The source is set directly instead of through a file chooser and login.
  f.SetzeQuelle(quelle);
  f.show();
  EXPECT_EQ(f.Register1->currentIndex(), 0);
  EXPECT_EQ(f.txtBeschreibung->text(), "Nachbarverein");
  EXPECT_EQ(f.txtMGN->text(), "000");
  EXPECT_EQ(f.txtMGN->maxLength(), 4);
  const TMitglied& erstes = *quelle.Mitglieder[0];
  const TMitglied& zweites = *quelle.Mitglieder[1];

  struct TNummer {
    QString eingabe;
    QString meldung;
    bool gefunden;
  };
  // In order: zero, not an integer, a number with no member, then a hit. After each search the
  // whole field text is selected, so the next input replaces it.
  const std::vector<TNummer> nummern = {
      {"0000", "Die Mitgliedsnummer muß im Bereich von 1 bis 99999 liegen.", false},
      {"12a", "Die Mitgliedsnummer muß eine ganze Zahl im Bereich von 1 bis 9999 sein.", false},
      {"9999", "Es wurde kein Mitglied mit der angegebenen Nummer gefunden.", false},
      {QString::number(erstes.Mitgliedsnummer), QString(), true},
  };
  for (const TNummer& fall : nummern) {
    SCOPED_TRACE(fall.eingabe.toStdString());
    interaktion.Meldungen.clear();
    f.txtMGN->setText(fall.eingabe);
    QTest::mouseClick(f.befMGN, Qt::LeftButton);
    EXPECT_EQ(Texte(interaktion.Meldungen), fall.meldung.isEmpty() ? QStringList() : QStringList{fall.meldung});
    EXPECT_EQ(f.GefundenesMitglied() != nullptr, fall.gefunden);
    EXPECT_EQ(f.txtMGN->selectedText(), f.txtMGN->text());
  }
  EXPECT_EQ(f.lblName->text(), erstes.NameVorname());

  // Not found after a hit: the fields still show it, but nothing is chosen.
  f.txtMGN->setText("9999");
  QTest::mouseClick(f.befMGN, Qt::LeftButton);
  EXPECT_EQ(f.lblName->text(), erstes.NameVorname());
  interaktion.Meldungen.clear();
  // The import uses the found member, which the failed search cleared, not what the labels still
  // show.
  QTest::mouseClick(f.befImportieren, Qt::LeftButton);
  EXPECT_EQ(Texte(interaktion.Meldungen), QStringList{"Kein Mitglied gefunden!"});

  // The same member by number and by name is listed once.
  f.txtMGN->setText(QString::number(zweites.Mitgliedsnummer));
  // The second member is found by number and added to the list. Typing its surname then searches
  // by name, which may first find another member with that surname, hence the guard below.
  QTest::mouseClick(f.befMGN, Qt::LeftButton);
  QTest::mouseClick(f.befImportieren, Qt::LeftButton);
  f.txtName->setText(zweites.Nachname);
  ASSERT_NE(f.GefundenesMitglied(), nullptr);
  // After a name search, the number field shows the found member's number.
  EXPECT_EQ(f.txtMGN->text(), f.GefundenesMitglied()->NummerText());
  if (f.GefundenesMitglied() == &zweites) {
    interaktion.Meldungen.clear();
    QTest::mouseClick(f.befImportieren, Qt::LeftButton);
    EXPECT_EQ(Texte(interaktion.Meldungen), QStringList{"Diese Mitglied wird bereits importiert."});
  }
  // The list still holds only the one entry.
  EXPECT_EQ(f.lstImport->count(), 1);
  EXPECT_EQ(f.lstImport->item(0)->text(), AuswahlText(zweites));

  // A name that matches no one leaves no current member, so the next forward step is refused.
  f.txtName->setText("Zzzzkein Name");
  EXPECT_EQ(f.lblName->text(), "nicht gefunden");
  EXPECT_EQ(f.lblAdresse->text(), "");
  interaktion.Meldungen.clear();
  QTest::mouseClick(f.befVor, Qt::LeftButton);
  EXPECT_EQ(Texte(interaktion.Meldungen), QStringList{"Kein Datensatz mehr vorhanden."});

  // Paging from the first member: back is refused, forward moves on.
  f.txtMGN->setText(QString::number(erstes.Mitgliedsnummer));
  QTest::mouseClick(f.befMGN, Qt::LeftButton);
  // The expected list below has one entry, from the back step; the forward step to the second
  // member adds none.
  interaktion.Meldungen.clear();
  QTest::mouseClick(f.befZurueck, Qt::LeftButton);
  EXPECT_EQ(f.GefundenesMitglied(), &erstes);
  QTest::mouseClick(f.befVor, Qt::LeftButton);
  EXPECT_EQ(f.GefundenesMitglied(), &zweites);
  EXPECT_EQ(Texte(interaktion.Meldungen), QStringList{"Kein Datensatz mehr vorhanden."});

  // "Alle importieren" replaces the list; entries are sorted.
  QTest::mouseClick(f.befAlle, Qt::LeftButton);
  ASSERT_EQ(f.lstImport->count(), static_cast<int>(quelle.Mitglieder.size()));
  for (int i = 1; i < f.lstImport->count(); ++i)
    EXPECT_LE(f.lstImport->item(i - 1)->text(), f.lstImport->item(i)->text());
  // befEntfernen removes the current row, so a row is selected first.
  f.lstImport->setCurrentRow(0);
  QTest::mouseClick(f.befEntfernen, Qt::LeftButton);
  EXPECT_EQ(f.lstImport->count(), static_cast<int>(quelle.Mitglieder.size()) - 1);
  QTest::mouseClick(f.befAlleEntfernen, Qt::LeftButton);
  EXPECT_EQ(f.lstImport->count(), 0);

  // OK needs a target and a user handling.
  interaktion.Meldungen.clear();
  QTest::mouseClick(f.befOK, Qt::LeftButton);
  // With neither choice made there are two messages; with the target set, only the one about user
  // references remains.
  EXPECT_EQ(interaktion.Meldungen.size(), 2u);
  interaktion.Meldungen.clear();
  f.optZielListe->setChecked(true);
  QTest::mouseClick(f.befOK, Qt::LeftButton);
  ASSERT_EQ(interaktion.Meldungen.size(), 1u);
  EXPECT_TRUE(interaktion.Meldungen[0].text.startsWith("Bitte wählen Sie, ob Verweise auf Benutzer"));
  EXPECT_TRUE(f.isVisible());
  f.optBenutzerVerfallen->setChecked(true);
  QTest::mouseClick(f.befOK, Qt::LeftButton);
  // OK is accepted here even with an empty import list, once both choices are made.
  EXPECT_EQ(f.result(), QDialog::Accepted);
}

TEST_F(Mitgliederimport, AndereDateiMitEigenerAnmeldung) {
  const QString datei = ordner.filePath("nachbar.ola");
  // The source is saved to a real file, so MitgliederImportieren has to open it and log in.
  ASSERT_TRUE(quelle.SpeichereUnter(datei, false));
  // Gives db a file name so the chooser's first answer matches the file already open.
  db.Dateiname = ordner.filePath("eigen.ola");
  const size_t vorher = db.Mitglieder.size();

  // The open file is refused and asked for again; the other one logs in.
  std::deque<QString> wahl = {db.Dateiname, datei};
  // The login asked for the other file is answered with these credentials, not with db's
  // administrator.
  interaktion.Anmeldungen.push_back({Beispielverein::KasseName, Beispielverein::KasseKennwort});
  // Queued before MitgliederImportieren, whose window is expected to open only after the file and
  // login have passed; it imports every listed member to the member list.
  ImFenster<TfrmOLAImpMitgl>([](TfrmOLAImpMitgl& f) {
    EXPECT_EQ(f.txtBeschreibung->text(), "Nachbarverein");
    QTest::mouseClick(f.befAlle, Qt::LeftButton);
    f.optZielListe->setChecked(true);
    f.optBenutzerVerfallen->setChecked(true);
    QTest::mouseClick(f.befOK, Qt::LeftButton);
  });
  // The chooser returns the queued names one per call, and an empty string once none are left.
  const int anzahl = MitgliederImportieren(nullptr, db, [&wahl] {
    if (wahl.empty()) return QString();
    QString name = wahl.front();
    wahl.pop_front();
    return name;
  });
  // The count returned matches the members added to db.
  EXPECT_EQ(anzahl, 12);
  EXPECT_EQ(db.Mitglieder.size(), vorher + 12);
  const QStringList texte = Texte(interaktion.Meldungen);
  EXPECT_EQ(texte.value(0), "Diese Datei ist bereits geöffnet. Geben Sie eine andere Datei an!");
  EXPECT_EQ(texte.back(), "Es wurden 12 Mitglieder importiert.");
  // Creators become the user logged in here.
  EXPECT_EQ(db.Mitglieder.back()->Ersteller.GetZiel(db), db.Administrator());

  // A file that cannot be opened.
  interaktion.Meldungen.clear();
  std::deque<QString> kaputt = {ordner.filePath("fehlt.ola")};
  // This chooser never pops, so every call gets the same missing path; the result 0 and the open
  // error as the last message show that nothing came in.
  EXPECT_EQ(MitgliederImportieren(nullptr, db, [&kaputt] { return kaputt.empty() ? QString() : kaputt.front(); }), 0);
  EXPECT_EQ(Texte(interaktion.Meldungen).back(), "Fehler beim Öffnen der Datei!");
}

TEST_F(Mitgliederimport, Schaubild) {
  const QByteArray art = qgetenv("OLA_SCHAUBILD");
  // Skipped in normal runs.
  if (art.isEmpty()) GTEST_SKIP() << "nur für scripts/screenshots";
  // qEnvironmentVariableIntValue gives 0 when the variable is unset or not a number, and the wait
  // below turns that into 6 seconds.
  const int sekunden = qEnvironmentVariableIntValue("OLA_SCHAUBILD_SEKUNDEN");
  std::unique_ptr<QDialog> fenster;
  // Any other non-empty value shows the text import window.
  if (art == "mitgliederimport") {
    auto mitgl = std::make_unique<TfrmOLAImpMitgl>();
    mitgl->SetzeQuelle(quelle);
    // Opens the second tab and searches for the third source member, so the picture shows filled
    // fields.
    mitgl->Register1->setCurrentIndex(1);
    mitgl->txtMGN->setText(QString::number(quelle.Mitglieder[2]->Mitgliedsnummer));
    mitgl->NummerSuchen();
    fenster = std::move(mitgl);
  } else {
    auto text = std::make_unique<TfrmOLAImport>(db);
    text->LadeDatei(Textdatei(kDatei));
    // Columns 4 and 6, counted from 1, keep the "»" header.
    text->WaehleFeld(1, ifNummer);
    text->WaehleFeld(2, ifNachname);
    text->WaehleFeld(3, ifVorname);
    text->WaehleFeld(5, ifGeburtsdatum);
    fenster = std::move(text);
  }
  fenster->show();
  fenster->move(40, 40);
  // qWait spins the event loop, so the window is painted and stays on screen while the picture is
  // taken.
  QTest::qWait((sekunden > 0 ? sekunden : 6) * 1000);
}

}  // namespace
