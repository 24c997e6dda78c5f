// The member-number windows, the exit dialog and the two tool windows on the
// offscreen platform: their main paths through the buttons.

#include "core/U_Mitglied.h"
#include "core/U_OLA.h"
#include "shell/F_Austritt.h"
#include "shell/F_Mitfinanzierung.h"
#include "shell/F_Nummern.h"
#include "shell/F_Suchen.h"
#include "base/U_Datum.h"
#include "base/U_Einstellungen.h"

#include "hilfe/Einstellungsordner.h"
#include "hilfe/TestInteraktion.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

class Nummernfenster : public ::testing::Test {
 protected:
  void SetUp() override {
    SetzeHeuteFuerTests(TagAus(2024, 3, 10));
    db.Erzeuge(false, true);
    for (quint16 n : {4, 7, 9}) {
      auto m = TMitglied::Neu(db, n);
      m->Nachname = QStringLiteral("Name%1").arg(n);
      db.HaengeAn(std::move(m));
    }
  }
  void TearDown() override { EchteUhrVerwenden(); }
  TMitglied& Mitglied(int i) { return *db.Mitglieder[static_cast<size_t>(i)]; }

  TEinstellungsordner ordner;
  TTestInteraktion interaktion;
  TOLA db;
};

}  // namespace

TEST_F(Nummernfenster, NeuvergabeUeberDasFenster) {
  TfrmOLANeueNr fenster(db, {});
  EXPECT_FALSE(fenster.befReihenfolge->isEnabled());
  fenster.txtStart->setText("100");
  fenster.txtSchritt->setText("0");
  fenster.befAusfuehren->click();
  EXPECT_EQ(fenster.result(), QDialog::Rejected);
  EXPECT_EQ(Mitglied(0).Mitgliedsnummer, 4);
  fenster.txtSchritt->setText("10");
  interaktion.Antworten = {erOK};
  fenster.befAusfuehren->click();
  EXPECT_EQ(fenster.result(), QDialog::Accepted);
  EXPECT_EQ(Mitglied(2).Mitgliedsnummer, 120);
}

TEST_F(Nummernfenster, NummerAendernNurAktuellSperrtDieAlteNummer) {
  TfrmOLAAendereMGN fenster(db, Mitglied(1));
  EXPECT_EQ(fenster.txtMGN1->text(), Mitglied(1).NummerText());
  EXPECT_TRUE(fenster.optGlobal->isChecked());
  fenster.txtMGN1->setText("9");
  fenster.optNurAktuell->setChecked(true);
  EXPECT_FALSE(fenster.txtMGN1->isEnabled());
  EXPECT_EQ(fenster.txtMGN1->text(), Mitglied(1).NummerText());
  fenster.txtMGN2->setText("9");
  fenster.befAusfuehren->click();
  EXPECT_EQ(interaktion.Meldungen.back().text, "Die Mitgliedsnummer 9 ist bereits vergeben.");
  fenster.txtMGN2->setText("70");
  fenster.befAusfuehren->click();
  EXPECT_EQ(fenster.result(), QDialog::Accepted);
  EXPECT_EQ(Mitglied(1).Mitgliedsnummer, 70);
  fenster.optGlobal->setChecked(true);
  EXPECT_TRUE(fenster.txtMGN1->isEnabled());
}

TEST_F(Nummernfenster, FreieNummernBeimZeigen) {
  TfrmOLAFreieMGN fenster(db);
  fenster.show();
  EXPECT_EQ(fenster.lstFrei->count(), 6);  // 1-3, 5, 6, 8
  EXPECT_EQ(fenster.lblKleinste->text(), TMitglied::NummerText(4, &db));
  EXPECT_EQ(fenster.lblHoechste->text(), TMitglied::NummerText(9, &db));
}

TEST_F(Nummernfenster, AustrittsdialogTerminUndLeeresDatum) {
  TfrmOLAEntf fenster(Mitglied(0), false);
  EXPECT_EQ(fenster.cboDatum->count(), 25);
  EXPECT_EQ(fenster.cboDatum->itemText(0), "31.03.2024");
  EXPECT_EQ(fenster.cboDatum->currentText(), "31.12.2024");
  EXPECT_FALSE(fenster.befWiderrufen->isEnabled());
  fenster.grpVorschlaege->buttons().at(1)->click();
  EXPECT_EQ(fenster.txtGrund->text(), "Ausschluß");
  fenster.cboDatum->setEditText("");
  fenster.befSofort->click();
  EXPECT_EQ(interaktion.Meldungen.back().text, "Ungültiges oder kein Austrittsdatum angegeben.");
  EXPECT_EQ(fenster.result(), QDialog::Rejected);
  fenster.cboDatum->setEditText("30.04.2024");
  fenster.befTermin->click();
  EXPECT_EQ(fenster.result(), QDialog::Accepted);
  EXPECT_EQ(fenster.Wahl().Aktion, Austritt::TAktion::Termin);
  EXPECT_EQ(fenster.Wahl().Datum, TagAus(2024, 4, 30));
  EXPECT_EQ(fenster.Wahl().Grund, "Ausschluß");

  TfrmOLAEntf alle(Mitglied(0), true);
  EXPECT_EQ(alle.lblText->text(), "Hiermit werden alle selektierten Mitglieder gelöscht.");
  EXPECT_FALSE(alle.befWiderrufen->isEnabled());
}

TEST_F(Nummernfenster, SuchfensterAutomatischOderSchrittweise) {
  TfrmOLASuchen fenster;
  QStringList aufrufe;
  fenster.SucheNachName = [&](const QString& text, bool vonAnfang) {
    aufrufe << text + (vonAnfang ? "|Anfang" : "|weiter");
    return text == "Na";
  };
  fenster.ZumErstenMitglied = [&] { aufrufe << "erstes"; };
  bool sichtbar = false;
  fenster.SichtbarkeitGeaendert = [&](bool an) { sichtbar = an; };
  fenster.show();
  EXPECT_TRUE(sichtbar);
  fenster.chkAutomatisch->setChecked(false);
  QTest::keyClicks(fenster.txtName, "X");
  fenster.befSuchen->click();
  EXPECT_EQ(interaktion.Meldungen.back().text, "Keinen weiteren Datensatz gefunden.");
  fenster.txtName->clear();
  fenster.chkAutomatisch->setChecked(true);
  QTest::keyClicks(fenster.txtName, "Na");
  EXPECT_EQ(aufrufe, (QStringList{"erstes", "X|weiter", "N|Anfang", "Na|Anfang"}));
  fenster.move(40, 50);
  fenster.hide();
  EXPECT_FALSE(sichtbar);
  EXPECT_EQ(EinstellungLesenZahl(215), fenster.x());
}

TEST_F(Nummernfenster, MitfinanzierungWechseltUndMerktSichDieGroesse) {
  TfrmOLAMitfin fenster;
  int gezeigt = 0;
  fenster.ZeigeNummer = [&](int nummer) {
    gezeigt = nummer;
    return true;
  };
  fenster.SetzeEintraege({"004;Name4, Eva", "009;Name9, Eva"});
  fenster.show();
  const QRect zweite = fenster.Liste->visualItemRect(fenster.Liste->item(1));
  QTest::mouseClick(fenster.Liste->viewport(), Qt::LeftButton, {}, zweite.center());
  EXPECT_EQ(gezeigt, 9);
  // Each entry shows the name beside the number: ink right of the number column.
  const QImage bild = fenster.Liste->viewport()->grab().toImage();
  const QRect erste = fenster.Liste->visualItemRect(fenster.Liste->item(0));
  const QColor grund = bild.pixelColor(erste.right() - 2, erste.center().y());
  int tinte = 0;
  for (int x = erste.left() + fenster.Liste->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 10;
       x < erste.right() && x < bild.width(); ++x)
    for (int y = erste.top(); y <= erste.bottom() && y < bild.height(); ++y)
      tinte += bild.pixelColor(x, y) != grund;
  EXPECT_GT(tinte, 20) << "kein Name neben der Nummer";
  fenster.resize(300, 222);
  fenster.hide();
  EXPECT_EQ(EinstellungLesenZahl(227), 300);
  EXPECT_EQ(EinstellungLesenZahl(228), 222);
}

namespace {
// Presses a button of the exit dialog once it is open.
void DrueckeImAustrittsdialog(QPushButton* TfrmOLAEntf::*knopf, const QString& datum = QString()) {
  QTimer::singleShot(0, [knopf, datum] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<TfrmOLAEntf*>(w); dialog && dialog->isVisible()) {
        if (!datum.isNull()) dialog->cboDatum->setEditText(datum);
        (dialog->*knopf)->click();
      }
  });
}
}  // namespace

TEST_F(Nummernfenster, MitgliedEntfernenUndSelektierteVormerken) {
  TMitglied* weiter = nullptr;
  DrueckeImAustrittsdialog(&TfrmOLAEntf::befSofort);
  EXPECT_TRUE(MitgliedEntfernen(nullptr, db, Mitglied(0), &weiter));
  EXPECT_EQ(db.AnzahlMitglieder(), 2);
  EXPECT_NE(weiter, nullptr);

  Mitglied(0).Selektiert = Mitglied(1).Selektiert = true;
  db.ZaehleNeu();
  DrueckeImAustrittsdialog(&TfrmOLAEntf::befTermin, "30.06.2024");
  EXPECT_EQ(SelektierteEntfernen(nullptr, db, Mitglied(0)), 0);
  EXPECT_EQ(Mitglied(0).Austrittsdatum, TagAus(2024, 6, 30));
  EXPECT_EQ(Mitglied(1).Austrittsdatum, TagAus(2024, 6, 30));

  DrueckeImAustrittsdialog(&TfrmOLAEntf::befAbbrechen);
  EXPECT_FALSE(MitgliedEntfernen(nullptr, db, Mitglied(0)));
  EXPECT_EQ(db.AnzahlMitglieder(), 2);
}

// Not a test: with OLA_SCHAUBILD=mitfinanzierung the co-financing window
// shows three members for OLA_SCHAUBILD_SEKUNDEN seconds (default 6).
TEST_F(Nummernfenster, Schaubild) {
  if (qgetenv("OLA_SCHAUBILD") != "mitfinanzierung") GTEST_SKIP() << "nur für scripts/screenshots";
  const int sekunden = qEnvironmentVariableIntValue("OLA_SCHAUBILD_SEKUNDEN");
  TfrmOLAMitfin fenster;
  fenster.ZeigeNummer = [](int) { return true; };
  fenster.SetzeEintraege({"004;Name4, Eva", "009;Name9, Eva", "123456;Müller-Lüdenscheidt, Hans-Joachim"});
  fenster.show();
  fenster.move(40, 40);
  QTest::qWait((sekunden > 0 ? sekunden : 6) * 1000);
}
