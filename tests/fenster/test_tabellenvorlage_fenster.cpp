// "Tabelleneigenschaften" on the offscreen platform: the pages per mode,
// the column lists and OK / cancel on a table template.

#include "tools/U_Beispielverein.h"
#include "core/U_Notiz.h"
#include "core/U_Sortierung.h"
#include "core/U_OLA.h"
#include "lists/F_Tabellenvorlage.h"
#include "base/U_Datum.h"
#include "base/U_Einstellungen.h"

#include "hilfe/Beispieldaten.h"
#include "hilfe/Einstellungsordner.h"
#include "hilfe/TestInteraktion.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// SetUp fixes the current time to half a day after the sample club's reference day, and TearDown
// restores the real clock. ordner and interaktion live for one test each.
class Vorlagenfenster : public ::testing::Test {
 protected:
  void SetUp() override { SetzeJetztFuerTests(Beispielverein::Bezugstag() + 0.5); }
  void TearDown() override { EchteUhrVerwenden(); }
  static QStringList Seiten(const TfrmOLABenutzerTab& f) {
    QStringList namen;
    for (int i = 0; i < f.Seiten->count(); ++i) namen << f.Seiten->tabText(i);
    return namen;
  }
  // Maps each list entry to its field id by parsing the entry's text with FeldId.
  static QList<int> Ids(const QListWidget* liste) {
    QList<int> ids;
    for (int i = 0; i < liste->count(); ++i) ids << FeldId(liste->item(i)->text());
    return ids;
  }
  // Returns the first entry with the given field id, or nullptr when the list has none.
  static QListWidgetItem* Eintrag(QListWidget* liste, int id) {
    for (int i = 0; i < liste->count(); ++i)
      if (FeldId(liste->item(i)->text()) == id) return liste->item(i);
    return nullptr;
  }
  // Runs 'bedienen' on the dialog once it is shown modally.
  static void BeimDialog(std::function<void(TfrmOLABenutzerTab&)> bedienen) {
    // The zero-delay timer runs once the modal dialog's loop has started. An ASSERT failure inside
    // only ends this lambda, not the test.
    QTimer::singleShot(0, [bedienen] {
      auto* f = qobject_cast<TfrmOLABenutzerTab*>(QApplication::activeModalWidget());
      ASSERT_NE(f, nullptr);
      bedienen(*f);
    });
  }

  TEinstellungsordner ordner;
  TTestInteraktion interaktion;
};

// Each mode is checked for its title, its pages and whether the reference date is shown. The
// Kopfschrift button is visible in every mode except vmProgramm.
TEST_F(Vorlagenfenster, SeitenJeModus) {
  struct TFall {
    int modus;
    const char* titel;
    QStringList seiten;
    bool bezugsdatum;
  };
  const TFall faelle[] = {
      {vmProgramm, "Programmtabellenvorlage bearbeiten", {"Allgemein", "Spalten"}, false},
      {vmVerein, "Vereinstabellenvorlage bearbeiten", {"Allgemein", "Filterung", "Sortierung", "Drucken", "Spalten"}, false},
      {vmFesteListe, "Tabelleneigenschaften", {"Allgemein", "Sortierung", "Drucken", "Spalten"}, true},
      {vmFilterTabelle, "Eigenschaften der Filtertabelle", {"Allgemein", "Filterung", "Sortierung", "Drucken", "Spalten"}, true},
  };
  TTabVorlage vorlage;
  for (const TFall& fall : faelle) {
    TfrmOLABenutzerTab f(vorlage, {}, fall.modus);
    EXPECT_EQ(f.windowTitle(), fall.titel);
    EXPECT_EQ(Seiten(f), fall.seiten) << fall.titel;
    EXPECT_EQ(f.dtpBezugsdatum->isVisibleTo(&f), fall.bezugsdatum) << fall.titel;
    EXPECT_EQ(f.befKopfschrift->isVisibleTo(&f), fall.modus != vmProgramm) << fall.titel;
  }
}

TEST_F(Vorlagenfenster, StartzustandAusDerVorlage) {
  TTabVorlage vorlage;
  // A negative id marks a descending key, so the second key, -28, ticks kntrAbsteigend[1].
  vorlage.Sortierung = {29, -28, 1};
  vorlage.Optionen2 = 0x02 | 0x10;
  // Bits 0 and 2 pick the first and third listed groups, giving "Jugend; Chor".
  vorlage.Gruppenmaske = 0b101;
  TfrmOLABenutzerTab f(vorlage, {"Jugend", "Vorstand", "Chor"}, vmVerein);
  EXPECT_EQ(f.txtTitel->text(), "Adressenliste");
  EXPECT_EQ(f.txtAbteilungen->text(), "*");
  EXPECT_EQ(f.cboKriterien->Zusammenfassung(), "Mitglied ist selektiert&Ehrenmitglied");
  EXPECT_EQ(f.cboGruppen->Zusammenfassung(), "Jugend; Chor");
  EXPECT_EQ(f.cboSortierung[0]->currentText(), SortfeldName(SpalteSortfeld(29)));
  EXPECT_TRUE(f.kntrAbsteigend[1]->isChecked());
  EXPECT_EQ(f.cboSortierung[2]->currentText(), "keine Sortierung");
  EXPECT_TRUE(f.optSchriftVorlage->isChecked());
  EXPECT_TRUE(f.optVerkleinern->isChecked());
  EXPECT_EQ(Ids(f.lstGewaehlt), QList<int>({1, 3, 25, 41, 44}));
  EXPECT_EQ(Eintrag(f.lstVerfuegbar, 3), nullptr);  // moved to the right
  // The left list keeps the catalogue order, headings included.
  const QList<int> links = Ids(f.lstVerfuegbar);
  EXPECT_TRUE(std::is_sorted(links.begin(), links.end()));
  EXPECT_EQ(links.first(), 0);

  // Clicking entry 1 adds Vorstand to the two groups already chosen.
  f.cboGruppen->Klick(1);
  EXPECT_EQ(f.cboGruppen->Zusammenfassung(), "Jugend; Vorstand; Chor");
  f.cboKriterien->Klick(static_cast<int>(VorlagenKriterien().size()) + 1);  // "&Alle abwählen"
  EXPECT_EQ(f.cboKriterien->Zusammenfassung(), "Alle Mitglieder");
}

TEST_F(Vorlagenfenster, SpaltenWaehlenUndUeberschriftenBleiben) {
  TTabVorlage vorlage;
  TfrmOLABenutzerTab f(vorlage, {}, vmVerein);
  // Id 20 is a heading. It cannot be selected and stays on the left.
  f.Waehle(Eintrag(f.lstVerfuegbar, 20));  // a heading does not move
  EXPECT_NE(Eintrag(f.lstVerfuegbar, 20), nullptr);
  EXPECT_FALSE(Eintrag(f.lstVerfuegbar, 20)->flags() & Qt::ItemIsSelectable);
  // A chosen field is appended at the end of the right list and becomes its current item.
  f.Waehle(Eintrag(f.lstVerfuegbar, 22));
  EXPECT_EQ(Ids(f.lstGewaehlt).last(), 22);
  EXPECT_EQ(f.lstGewaehlt->currentItem(), Eintrag(f.lstGewaehlt, 22));
  // A removed field returns to the left list at its sorted place. The others on the right keep
  // their order.
  f.Abwaehlen(Eintrag(f.lstGewaehlt, 3));
  const QList<int> links = Ids(f.lstVerfuegbar);
  EXPECT_TRUE(links.contains(3));
  EXPECT_TRUE(std::is_sorted(links.begin(), links.end()));
  EXPECT_EQ(Ids(f.lstGewaehlt), QList<int>({1, 25, 41, 44, 22}));
}

TEST_F(Vorlagenfenster, OKSchreibtZurueckAbbrechenNicht) {
  TOLA db;
  ErzeugeBeispieldatenbank(db, 5, 1);
  TTabVorlage vorlage;
  vorlage.Gruppenmaske = 1u << 31;  // a group beyond the listed ones keeps its bit
  vorlage.Bezugsdatum = TagAus(2024, 6, 30);

  // The same edits, left once with "Abbrechen" and once with OK.
  const auto bearbeite = [&](QPushButton* TfrmOLABenutzerTab::*verlassen) {
    BeimDialog([verlassen](TfrmOLABenutzerTab& f) {
      EXPECT_EQ(f.dtpBezugsdatum->date(), QDate(2024, 6, 30));
      f.txtTitel->setText(" Geändert ");
      // The third key is left alone, so the 3 in the stored result {0, -43, 3} comes from the
      // template as it was.
      f.cboSortierung[0]->setCurrentIndex(KeineSortierung);
      f.cboSortierung[1]->setCurrentIndex(SpalteSortfeld(43));
      f.kntrAbsteigend[1]->setChecked(true);
      f.optAnpassen->setChecked(true);
      f.cboGruppen->Klick(0);
      f.dtpBezugsdatum->setDate(QDate(2025, 3, 1));
      (f.*verlassen)->click();
    });
    return BearbeiteVorlage(vorlage, db, vmFilterTabelle);
  };
  // Cancelling returns false and leaves the template untouched.
  EXPECT_FALSE(bearbeite(&TfrmOLABenutzerTab::befAbbrechen));
  EXPECT_EQ(vorlage.Titel, "Adressenliste");
  ASSERT_TRUE(bearbeite(&TfrmOLABenutzerTab::befOK));
  // OK stores the title with its surrounding spaces removed.
  EXPECT_EQ(vorlage.Titel, "Geändert");
  EXPECT_EQ(vorlage.Sortierung, (QVector<qint32>{0, -43, 3}));
  EXPECT_EQ(vorlage.Optionen, toEigeneSchriften | toSeitenbreite);
  // Klick(0) adds bit 0, and bit 31, outside the listed groups, is kept.
  EXPECT_EQ(vorlage.Gruppenmaske, (1u << 31) | 1u);
  EXPECT_EQ(vorlage.Bezugsdatum, TagAus(2025, 3, 1));
}

TEST_F(Vorlagenfenster, ProgrammvorlageImTextformat) {
  QString text = QStringLiteral("Vorgabe");
  BeimDialog([](TfrmOLABenutzerTab& f) {
    EXPECT_EQ(f.lstGewaehlt->count(), 0);
    f.Waehle(Eintrag(f.lstVerfuegbar, 21));
    f.Waehle(Eintrag(f.lstVerfuegbar, 43));
    f.befOK->click();
  });
  // Program templates travel as text: the name, then the chosen field ids in order, separated by
  // semicolons.
  ASSERT_TRUE(BearbeiteProgrammvorlage(text));
  EXPECT_EQ(text, "Vorgabe;21;43");
}

}  // namespace
