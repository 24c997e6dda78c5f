// The club master data windows on the offscreen platform: OK and cancel of
// the master data window, the class and account dialogs opened from it, the
// validation messages, the template and archive pages and the key picker.
//
// With OLA_SCHAUBILD=stammdat_vereinsdaten, _jubilaeen, _beitraege, _archiv
// or =stammdat_klasse the test "Schaubild" shows that window for
// OLA_SCHAUBILD_SEKUNDEN seconds (default 6), so that scripts/screenshots can
// take its picture on a real display.

#include "config/F_OLABeitrKlass.h"
#include "config/F_OLAKonten.h"
#include "config/F_OLAStammdat.h"
#include "config/F_SchlAuswahl.h"

#include "tools/U_Beispielverein.h"
#include "core/U_OLA.h"
#include "base/U_Datum.h"

#include "hilfe/TestInteraktion.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

class Stammdatenfenster : public ::testing::Test {
 protected:
  void SetUp() override {
    SetzeHeuteFuerTests(Beispielverein::Bezugstag());
    db.Erzeuge(false, true);
    ErzeugeBeispielverein(db, 100, 4);
    db.Stammdaten.StichtagLetztesJahr = TagAus(2000, 12, 31);
    db.SetzeAktBenutzer(db.Administrator());
    db.Modifiziert = false;
  }
  void TearDown() override {
    SetzeVereinsvorlagenDialog({});
    EchteUhrVerwenden();
  }

  // Runs 'handeln' on the modal window of the class as soon as it is shown.
  template <class TFenster, class F>
  static void ImFenster(F handeln) {
    QTimer::singleShot(0, [handeln] {
      auto* fenster = qobject_cast<TFenster*>(QApplication::activeModalWidget());
      ASSERT_NE(fenster, nullptr);
      handeln(*fenster);
    });
  }

  QString LetzteMeldung() const { return interaktion.Meldungen.empty() ? QString() : interaktion.Meldungen.back().text; }

  TTestInteraktion interaktion;
  TOLA db;
};

// ---- the master data window --------------------------------------------------------------------

TEST_F(Stammdatenfenster, OKPrueftDatenUndSchreibtDannAlles) {
  ImFenster<TfrmOLAStammdat>([this](TfrmOLAStammdat& f) {
    EXPECT_EQ(f.windowTitle(), "Vereinsstammdaten");
    EXPECT_EQ(f.Seiten->currentIndex(), TfrmOLAStammdat::sVerein);
    EXPECT_EQ(f.Seiten->count(), 7);
    EXPECT_EQ(f.txtVerein->text(), db.Stammdaten.Vereinsbezeichnung);
    EXPECT_EQ(f.Stichtag.LetztesJahr->text(), "31.12.");
    f.txtVerein->setText(QStringLiteral(" SV Fenster "));
    f.tabGruppen->item(0, 1)->setText(QStringLiteral("Aktive"));
    f.BeitragsStichtag.Art[3]->setChecked(true);
    f.BeitragsStichtag.Fest->clear();
    QTest::keyClicks(f.BeitragsStichtag.Fest, QStringLiteral("15,3,2024"));
    EXPECT_EQ(f.BeitragsStichtag.Fest->text(), "15.3.2024");  // typed commas become full stops
    f.txtGruendung->setText(QStringLiteral("31.11.1950"));
    QTest::mouseClick(f.befOK, Qt::LeftButton);
    EXPECT_EQ(LetzteMeldung(), "'31.11.1950' ist kein gültiges Datum");
    EXPECT_TRUE(f.isVisible());
    EXPECT_NE(db.Stammdaten.Vereinsbezeichnung, "SV Fenster");  // nothing half-written
    f.txtGruendung->setText(QStringLiteral("30.11.1950"));
    QTest::mouseClick(f.befOK, Qt::LeftButton);
  });
  EXPECT_TRUE(BearbeiteVereinsstammdaten(nullptr, db));
  EXPECT_EQ(db.Stammdaten.Vereinsbezeichnung, "SV Fenster");
  EXPECT_EQ(db.Stammdaten.GruppenName(1), "Aktive");
  EXPECT_EQ(db.Stammdaten.Gruendungsdatum, TagAus(1950, 11, 30));
  EXPECT_EQ(db.Stammdaten.BeitragsStichtagArt, 3);
  EXPECT_EQ(db.Stammdaten.BeitragsStichtag, TagAus(2024, 3, 15));
  EXPECT_TRUE(db.Modifiziert);
}

// The group for returned debits: picked with the keyboard on the groups page.
TEST_F(Stammdatenfenster, GruppeFuerRuecklastschriftenPerTastatur) {
  EXPECT_EQ(db.Stammdaten.GruppeFuerRuecklastschriften(), 8);  // the new file's group "Rücklastschrift"
  const auto waehle = [this](Qt::Key taste, int runter) {
    ImFenster<TfrmOLAStammdat>([taste, runter](TfrmOLAStammdat& f) {
      f.Seiten->setCurrentIndex(TfrmOLAStammdat::sGruppen);
      EXPECT_EQ(f.cmbRuecklastschrift->currentIndex(), 0);
      f.cmbRuecklastschrift->setFocus();
      QTest::keyClick(f.cmbRuecklastschrift, taste);
      for (int i = 0; i < runter; ++i) QTest::keyClick(f.cmbRuecklastschrift, Qt::Key_Down);
      QTest::mouseClick(f.befOK, Qt::LeftButton);
    });
    EXPECT_TRUE(BearbeiteVereinsstammdaten(nullptr, db));
  };
  waehle(Qt::Key_Home, 3);
  EXPECT_EQ(db.Stammdaten.RuecklastschriftGruppe, 3);
  EXPECT_EQ(db.Stammdaten.GruppeFuerRuecklastschriften(), 3);
  db.Stammdaten.RuecklastschriftGruppe = 0;
  waehle(Qt::Key_End, 0);
  EXPECT_EQ(db.Stammdaten.RuecklastschriftGruppe, TStammdaten::kKeineGruppe);
  EXPECT_EQ(db.Stammdaten.GruppeFuerRuecklastschriften(), 0);
}

TEST_F(Stammdatenfenster, AbbrechenBehaeltDatenAberNichtDieKlassenaenderung) {
  const QString name = db.Stammdaten.Vereinsbezeichnung;
  const int klassen = db.Stammdaten.Beitragsklassen.Anzahl();
  const size_t archiv = db.Archiv.size();
  interaktion.Antworten = {erJa};  // "Archiv löschen"
  ImFenster<TfrmOLAStammdat>([](TfrmOLAStammdat& f) {
    f.txtVerein->setText(QStringLiteral("verworfen"));
    f.Seiten->setCurrentIndex(TfrmOLAStammdat::sBeitraege);
    EXPECT_FALSE(f.Klassen.Aendern->isEnabled());
    ImFenster<TfrmOLABeitrKlass>([](TfrmOLABeitrKlass& k) {
      EXPECT_EQ(k.windowTitle(), "Beitragsklasse hinzufügen");
      EXPECT_EQ(k.befOK->text(), "Hinzufügen");
      QTest::keyClicks(k.txtSchl, QStringLiteral("neu"));
      EXPECT_EQ(k.txtSchl->text(), "NEU");
      k.txtBez->setText(QStringLiteral("Neue Klasse"));
      QTest::mouseClick(k.befOK, Qt::LeftButton);
    });
    QTest::mouseClick(f.Klassen.Hinzufuegen, Qt::LeftButton);
    const int zeilen = f.Klassen.Liste->topLevelItemCount();
    ASSERT_GT(zeilen, 0);
    EXPECT_EQ(f.Klassen.Liste->topLevelItem(zeilen - 1)->text(0), "NEU");
    QTest::mouseClick(f.befArLoeschen, Qt::LeftButton);
    EXPECT_EQ(f.lstArchiv->topLevelItemCount(), 0);
    QTest::mouseClick(f.befAbbrechen, Qt::LeftButton);
  });
  EXPECT_FALSE(BearbeiteVereinsstammdaten(nullptr, db));
  EXPECT_EQ(db.Stammdaten.Vereinsbezeichnung, name);
  EXPECT_EQ(db.Stammdaten.Beitragsklassen.Anzahl(), klassen + 1);
  EXPECT_NE(db.Stammdaten.Beitragsklasse("NEU"), nullptr);
  EXPECT_EQ(db.Archiv.size(), archiv);
}

TEST_F(Stammdatenfenster, KlasseEntfernenFragtUndKontoAendernOeffnetDenDialog) {
  ImFenster<TfrmOLAStammdat>([this](TfrmOLAStammdat& f) {
    QTreeWidget* klassen = f.Klassen.Liste;
    klassen->setCurrentItem(klassen->topLevelItem(0));
    const QString schluessel = klassen->topLevelItem(0)->text(0);
    ASSERT_TRUE(f.Klassen.Entfernen->isEnabled());
    QTest::mouseClick(f.Klassen.Entfernen, Qt::LeftButton);  // Cancel is the default
    EXPECT_TRUE(LetzteMeldung().startsWith("Hiermit entfernen Sie die ausgewählte Beitragsklasse."));
    EXPECT_NE(db.Stammdaten.Beitragsklasse(schluessel), nullptr);
    EXPECT_FALSE(f.Klassen.Entfernen->isEnabled());  // refilled
    klassen->setCurrentItem(klassen->topLevelItem(0));
    interaktion.Antworten = {erOK};
    QTest::mouseClick(f.Klassen.Entfernen, Qt::LeftButton);
    EXPECT_EQ(db.Stammdaten.Beitragsklasse(schluessel), nullptr);

    QTreeWidget* konten = f.Konten.Liste;
    konten->setCurrentItem(konten->topLevelItem(0));
    ImFenster<TfrmOLAKonten>([](TfrmOLAKonten& k) {
      EXPECT_EQ(k.windowTitle(), "Vereinskonto bearbeiten");
      k.txtBez->setText(QStringLiteral("Umbenannt"));
      QTest::mouseClick(k.befOK, Qt::LeftButton);
    });
    QTest::mouseClick(f.Konten.Aendern, Qt::LeftButton);
    EXPECT_EQ(konten->topLevelItem(0)->text(1), "Umbenannt");
    QTest::mouseClick(f.befAbbrechen, Qt::LeftButton);
  });
  BearbeiteVereinsstammdaten(nullptr, db);
  EXPECT_EQ(db.Stammdaten.Vereinskonten[0].Bezeichnung, "Umbenannt");
}

TEST_F(Stammdatenfenster, ArchivMarkierenUndEntfernenMitOK) {
  const size_t archiv = db.Archiv.size();
  ASSERT_GE(archiv, 2u);
  const QString zweiter = db.Archiv[1]->NameVorname();
  interaktion.Antworten = {erOK};  // "Entfernen"
  ImFenster<TfrmOLAStammdat>([](TfrmOLAStammdat& f) {
    QTreeWidget* liste = f.lstArchiv;
    ASSERT_GE(liste->topLevelItemCount(), 2);
    for (QAction* aktion : liste->actions())
      if (aktion->text() == "Alle zum Entfernen markieren") aktion->trigger();
    EXPECT_EQ(liste->topLevelItem(1)->checkState(0), Qt::Checked);
    EXPECT_EQ(liste->topLevelItem(1)->foreground(0).color(), QColor(Qt::red));
    for (QAction* aktion : liste->actions())
      if (aktion->text() == "Alle Markierungen aufheben") aktion->trigger();
    liste->topLevelItem(0)->setCheckState(0, Qt::Checked);
    liste->setCurrentItem(liste->topLevelItem(1));
    QTest::mouseClick(f.befArEntfernen, Qt::LeftButton);
    QTest::mouseClick(f.befOK, Qt::LeftButton);
  });
  EXPECT_TRUE(BearbeiteVereinsstammdaten(nullptr, db));
  ASSERT_EQ(db.Archiv.size(), archiv - 1);
  EXPECT_TRUE(db.Archiv[0]->Selektiert);
  EXPECT_FALSE(db.Archiv[1]->Selektiert);
  for (const auto& m : db.Archiv) EXPECT_NE(m->NameVorname(), zweiter);
}

TEST_F(Stammdatenfenster, TabellenseiteNutztDenVorlagendialog) {
  QStringList angeboten;
  SetzeVereinsvorlagenDialog([&angeboten](QWidget*, TTabVorlage& v, const QStringList& namen, int anzahl) {
    angeboten = namen.mid(0, anzahl);
    v.Titel = QStringLiteral("Vorlage ") + QString::number(angeboten.size());
    return true;
  });
  ImFenster<TfrmOLAStammdat>([](TfrmOLAStammdat& f) {
    EXPECT_TRUE(f.befTabHinzu->isEnabled());
    f.tabGruppen->item(0, 1)->setText(QStringLiteral("Ungespeichert"));
    f.txtGruppenAnzahl->setValue(2);
    QTest::mouseClick(f.befTabHinzu, Qt::LeftButton);
    f.txtGruppenAnzahl->setValue(3);
    QTest::mouseClick(f.befTabHinzu, Qt::LeftButton);
    const int n = f.lstTabellen->count();
    ASSERT_GE(n, 2);
    EXPECT_EQ(f.lstTabellen->item(n - 1)->text(), "Vorlage 3");
    f.lstTabellen->model()->moveRow(QModelIndex(), n - 1, QModelIndex(), 0);  // dragged to the top
    QTest::mouseClick(f.befOK, Qt::LeftButton);
  });
  EXPECT_TRUE(BearbeiteVereinsstammdaten(nullptr, db));
  EXPECT_EQ(angeboten.value(0), "Ungespeichert");
  EXPECT_EQ(db.Stammdaten.Tabellen[0].Titel, "Vorlage 3");
  EXPECT_EQ(db.Stammdaten.Tabellen[db.Stammdaten.Tabellen.Anzahl() - 1].Titel, "Vorlage 2");
}

TEST_F(Stammdatenfenster, OhneVorlagendialogSindDieTabellenknoepfeAus) {
  TStammdatenbearbeitung formular(db);
  TfrmOLAStammdat f(formular);
  EXPECT_FALSE(f.befTabHinzu->isEnabled());
  EXPECT_FALSE(f.befTabDupl->isEnabled());
  EXPECT_TRUE(f.befTabEntf->isEnabled());
}

// ---- the class dialog --------------------------------------------------------------------------

TEST_F(Stammdatenfenster, KlassendialogZeigtZeilenUndMeldetFehler) {
  TBtrKlasse& j = *db.Stammdaten.Beitragsklasse("J");
  const int anzahl = j.AnzahlAltersklassen();
  ASSERT_GE(anzahl, 2);
  ImFenster<TfrmOLABeitrKlass>([this, anzahl](TfrmOLABeitrKlass& k) {
    EXPECT_EQ(k.windowTitle(), "Beitragsklasse bearbeiten");
    EXPECT_EQ(k.txtSchl->text(), "J");
    EXPECT_EQ(k.txtAnzahl->value(), anzahl);
    EXPECT_TRUE(k.Zeilen[size_t(anzahl - 1)].Bis->isVisibleTo(&k));
    EXPECT_FALSE(k.Zeilen[size_t(anzahl)].Bis->isVisibleTo(&k));
    EXPECT_EQ(k.cboTeil->count(), 14);
    k.Zeilen[0].Bis->setValue(9);
    EXPECT_EQ(k.Zeilen[1].Von->text(), "10");
    EXPECT_EQ(k.Zeilen[1].Bis->minimum(), 10);
    k.Zeilen[0].Betrag->setText(QStringLiteral("12.5"));
    QTest::mouseClick(k.befOK, Qt::LeftButton);
    EXPECT_EQ(LetzteMeldung(), "Fehler beim Speichern, bitte überprüfen Sie alle Angaben!");
    EXPECT_TRUE(k.isVisible());
    k.txtSchl->setText(QStringLiteral("e"));
    QTest::mouseClick(k.befOK, Qt::LeftButton);
    EXPECT_EQ(LetzteMeldung(), "Beitragsschlüssel existiert bereits. Wählen Sie einen anderen!");
    k.txtSchl->setText(QStringLiteral("J"));
    k.Zeilen[0].Betrag->setText(QStringLiteral("12,5"));
    k.optFamilie->setChecked(true);
    EXPECT_FALSE(k.txtAnzahl->isEnabled());
    EXPECT_EQ(k.Seiten->currentIndex(), 1);
    k.txtFamBetrag->setText(QStringLiteral("99,90"));
    k.kntrHoechst->setChecked(true);
    k.kntrFest->setChecked(true);
    EXPECT_FALSE(k.kntrHoechst->isChecked());
    QTest::mouseClick(k.befInfo, Qt::LeftButton);
    EXPECT_TRUE(LetzteMeldung().startsWith("Familienbeitrag bedeutet"));
    QTest::mouseClick(k.befOK, Qt::LeftButton);
  });
  EXPECT_TRUE(BearbeiteBeitragsklasse(nullptr, db, j));
  EXPECT_TRUE(j.Familienbeitrag);
  ASSERT_EQ(j.AnzahlAltersklassen(), 1);
  EXPECT_EQ(j.Altersklassen[0]->BisAlter, 0);
  EXPECT_FLOAT_EQ(j.Altersklassen[0]->Betrag, 99.9f);
  EXPECT_EQ(j.FamilienIst, 1);
  EXPECT_EQ(j.FamilienMax, 0);
}

TEST_F(Stammdatenfenster, KlassendialogAbbrechenLaesstDieKlasse) {
  TBtrKlasse& e = *db.Stammdaten.Beitragsklasse("E");
  const QString bezeichnung = e.Bezeichnung;
  ImFenster<TfrmOLABeitrKlass>([](TfrmOLABeitrKlass& k) {
    k.txtBez->setText(QStringLiteral("verworfen"));
    k.txtAnzahl->setValue(1);
    QTest::mouseClick(k.befAbbrechen, Qt::LeftButton);
  });
  EXPECT_FALSE(BearbeiteBeitragsklasse(nullptr, db, e));
  EXPECT_EQ(e.Bezeichnung, bezeichnung);
}

// ---- the account dialog ------------------------------------------------------------------------

TEST_F(Stammdatenfenster, KontodialogSchlaegtInhaberVorUndPrueftSchluessel) {
  TVereinskonto konto;
  ImFenster<TfrmOLAKonten>([this](TfrmOLAKonten& k) {
    EXPECT_EQ(k.windowTitle(), "Vereinskonto hinzufügen");
    QFocusEvent fokus(QEvent::FocusIn);
    QApplication::sendEvent(k.txtInhaber, &fokus);
    EXPECT_EQ(k.txtInhaber->text(), db.Stammdaten.Vereinsbezeichnung);
    QTest::mouseClick(k.befOK, Qt::LeftButton);
    EXPECT_EQ(LetzteMeldung(), "Geben Sie bitte einen Schlüssel an.");
    QTest::keyClicks(k.txtSchl, QStringLiteral("jug"));
    QTest::mouseClick(k.befOK, Qt::LeftButton);
    EXPECT_EQ(LetzteMeldung(), "Kontoschlüssel existiert bereits. Wählen Sie einen anderen!");
    EXPECT_TRUE(k.isVisible());
    k.txtSchl->setText(QStringLiteral("X"));
    k.txtBLZ->setText(QStringLiteral("370 400 44"));
    k.txtKNR->setText(QStringLiteral("532013000"));
    QTest::mouseClick(k.befOK, Qt::LeftButton);
  });
  EXPECT_TRUE(BearbeiteVereinskonto(nullptr, db, konto));
  EXPECT_EQ(konto.Schluessel, "X");
  EXPECT_EQ(konto.Bankleitzahl, "37040044");
  EXPECT_EQ(konto.Kontonummer, "0532013000");
  EXPECT_EQ(konto.Kontoinhaber, db.Stammdaten.Vereinsbezeichnung);
}

// ---- the key picker ----------------------------------------------------------------------------

TEST_F(Stammdatenfenster, SchluesselauswahlSortiertUndWaehltVor) {
  QString schluessel = QStringLiteral("s");
  ImFenster<TfrmSchlAuswahl>([](TfrmSchlAuswahl& a) {
    EXPECT_EQ(a.windowTitle(), "Beitragsschlüssel wählen");
    QStringList schluessel;
    for (int i = 0; i < a.lstSchl->topLevelItemCount(); ++i) schluessel << a.lstSchl->topLevelItem(i)->text(0);
    QStringList sortiert = schluessel;
    sortiert.sort();
    EXPECT_EQ(schluessel, sortiert);
    ASSERT_NE(a.lstSchl->currentItem(), nullptr);
    EXPECT_EQ(a.lstSchl->currentItem()->text(0), "S");
    a.lstSchl->setCurrentItem(a.lstSchl->topLevelItem(0));
    QTest::mouseClick(a.befUebernehmen, Qt::LeftButton);
  });
  EXPECT_TRUE(ZeigeSchlAuswahl(nullptr, db, schluessel, saBeitragsklasse));
  EXPECT_EQ(schluessel, "E");

  ImFenster<TfrmSchlAuswahl>([](TfrmSchlAuswahl& a) {
    EXPECT_EQ(a.windowTitle(), "Kontoschlüssel wählen");
    a.lstSchl->clearSelection();
    QTest::mouseClick(a.befUebernehmen, Qt::LeftButton);
  });
  schluessel = QStringLiteral("HAUPT");
  EXPECT_FALSE(ZeigeSchlAuswahl(nullptr, db, schluessel, saVereinskonto));
  EXPECT_EQ(LetzteMeldung(), "Nichts ausgewählt.");
  EXPECT_EQ(schluessel, "HAUPT");

  EXPECT_FALSE(ZeigeSchlAuswahl(nullptr, db, schluessel, 3));
  EXPECT_EQ(LetzteMeldung(), "Ungültige Schlüsselkennzahl in TOLA.ZeigeSchlAuswahl.");
}

// ---- screenshots -------------------------------------------------------------------------------

TEST_F(Stammdatenfenster, Schaubild) {
  const QByteArray art = qgetenv("OLA_SCHAUBILD");
  if (!art.startsWith("stammdat_")) GTEST_SKIP() << "nur für scripts/screenshots";
  const int sekunden = qEnvironmentVariableIntValue("OLA_SCHAUBILD_SEKUNDEN");
  TStammdatenbearbeitung formular(db);
  std::unique_ptr<TBeitragsklassenformular> klasse;
  std::unique_ptr<QDialog> fenster;
  if (art == "stammdat_klasse") {
    klasse = std::make_unique<TBeitragsklassenformular>(db, *db.Stammdaten.Beitragsklasse("J"));
    fenster = std::make_unique<TfrmOLABeitrKlass>(*klasse);
  } else {
    auto stammdaten = std::make_unique<TfrmOLAStammdat>(formular);
    const std::map<QByteArray, int> seiten = {{"stammdat_vereinsdaten", TfrmOLAStammdat::sVerein},
                                              {"stammdat_gruppen", TfrmOLAStammdat::sGruppen},
                                              {"stammdat_jubilaeen", TfrmOLAStammdat::sJubilaeen},
                                              {"stammdat_beitraege", TfrmOLAStammdat::sBeitraege},
                                              {"stammdat_konten", TfrmOLAStammdat::sKonten},
                                              {"stammdat_archiv", TfrmOLAStammdat::sArchiv}};
    const auto seite = seiten.find(art);
    stammdaten->Seiten->setCurrentIndex(seite != seiten.end() ? seite->second : 0);
    fenster = std::move(stammdaten);
  }
  fenster->show();
  fenster->move(40, 40);
  QTest::qWait((sekunden > 0 ? sekunden : 6) * 1000);
}

}  // namespace
