// The window "Programmeinstellungen" and the font window on the offscreen
// platform: OK, cancel and "Jetzt prüfen", the checks, the lists and the
// switches that show or enable other fields.
//
// With OLA_SCHAUBILD=einstellungen, einstellungen_drucken or schrift the test
// "Schaubild" shows that window for OLA_SCHAUBILD_SEKUNDEN seconds.

#include "config/F_Einstellungen.h"
#include "config/F_EinstellungenSchrift.h"
#include "config/F_Zubehoereintrag.h"
#include "lists/F_Tabellenvorlage.h"

#include "base/U_Einstellungen.h"
#include "base/U_Schrift.h"

#include "hilfe/Einstellungsordner.h"
#include "hilfe/SpeicherSchluesselbund.h"
#include "hilfe/Modal.h"
#include "hilfe/Tastatur.h"
#include "hilfe/TestInteraktion.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

class Einstellungsfenster : public ::testing::Test {
 protected:

  TEinstellungsordner ordner{TEinstellungsordner::mitIniVerzeichnis};
  TTestInteraktion interaktion;
  TSpeicherSchluesselbund schluesselbund;
};

TEST_F(Einstellungsfenster, OKAbbrechenUndJetztPruefen) {
  struct Fall {
    QPushButton* TfrmEinstellungen::*knopf;
    int ergebnis;
    bool geschrieben;
  };
  const Fall faelle[] = {
      {&TfrmEinstellungen::befAbbrechen, TfrmEinstellungen::erAbgebrochen, false},
      {&TfrmEinstellungen::befJetztPruefen, TfrmEinstellungen::erJetztPruefen, true},
      {&TfrmEinstellungen::befOK, TfrmEinstellungen::erOKGeschrieben, true},
  };
  for (const Fall& fall : faelle) {
    EinstellungSchreiben(201, QStringLiteral("0"));
    TfrmEinstellungen f;
    EXPECT_EQ(f.Register1->currentIndex(), 0);
    f.kntrEndeMeldung->setChecked(true);
    (f.*fall.knopf)->click();
    EXPECT_EQ(f.result(), fall.ergebnis);
    EXPECT_EQ(EinstellungLesenZahl(201), fall.geschrieben ? 1 : 0);
  }
  EXPECT_TRUE(interaktion.Meldungen.empty());
}

TEST_F(Einstellungsfenster, FehlerhafteEingabeHaeltDasFensterOffen) {
  struct Fall {
    QLineEdit* TfrmEinstellungen::*feld;
    const char* text;
    const char* meldung;
  };
  const Fall faelle[] = {
      {&TfrmEinstellungen::txtRandOben, "1 0", "Geben Sie als oberen Druckabstand bitte eine gültige ganze Zahl ein!"},
      {&TfrmEinstellungen::txtRandUnten, "", "Geben Sie als unteren Druckabstand bitte eine gültige ganze Zahl ein!"},
      {&TfrmEinstellungen::txtBlockZeilen, "5,5", "Geben Sie als Blockgröße bitte eine gültige ganze Zahl ein!"},
      {&TfrmEinstellungen::txtBlockAbstand, "1.5", "Geben Sie als Blockabstand bitte eine gültige ganze Zahl ein!"},
  };
  for (const Fall& fall : faelle) {
    interaktion.Meldungen.clear();
    TfrmEinstellungen f;
    f.kntrEndeMeldung->setChecked(true);
    (f.*fall.feld)->setText(QString::fromUtf8(fall.text));
    for (QPushButton* knopf : {f.befOK, f.befJetztPruefen}) knopf->click();
    EXPECT_EQ(f.result(), 0) << fall.text;
    ASSERT_EQ(interaktion.Meldungen.size(), 2u);
    EXPECT_EQ(interaktion.Meldungen[0].text, QString::fromUtf8(fall.meldung));
    EXPECT_EQ(interaktion.Meldungen[0].art, mtFehler);
    EXPECT_EQ(EinstellungLesenZahl(201), 0) << fall.text;
  }
}

TEST_F(Einstellungsfenster, SchalterZeigenUndSperrenFelder) {
  EinstellungSchreiben(245, QStringLiteral("0"));
  EinstellungSchreiben(251, QStringLiteral("0"));
  EinstellungSchreiben(240, QStringLiteral("1"));
  EinstellungSchreiben(231, QStringLiteral("125"));
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  TfrmEinstellungen f;
  QLocale::setDefault(QLocale::c());
  EXPECT_EQ(f.txtBlockAbstand->text(), QStringLiteral("1,25"));
  EXPECT_TRUE(f.kntrFTPJedesmal->isChecked());
  EXPECT_FALSE(f.txtFTPTage->isEnabled());
  EXPECT_FALSE(f.kntrUpdate->isChecked());
  EXPECT_FALSE(f.txtUpdateTage->isEnabled());
  EXPECT_TRUE(f.grpSortKrit->isHidden());
  EXPECT_FALSE(f.optSortName->isChecked());
  EXPECT_FALSE(f.optSortNummer->isChecked());

  f.kntrUpdate->click();
  EXPECT_TRUE(f.txtUpdateTage->isEnabled());
  EXPECT_EQ(f.txtUpdateTage->value(), 30);
  f.kntrUpdate->click();
  f.kntrAutoSort->setChecked(true);
  EXPECT_FALSE(f.grpSortKrit->isHidden());
  f.kntrSchattierung->setChecked(false);
  EXPECT_TRUE(f.cboSchattierfarbe->isHidden());
  f.txtBlockAbstand->setText(QStringLiteral("1,5"));
  f.befOK->click();
  ASSERT_EQ(f.result(), TfrmEinstellungen::erOKGeschrieben);
  EXPECT_EQ(EinstellungLesen(245), QStringLiteral("0"));
  EXPECT_EQ(EinstellungLesen(251), QStringLiteral("0"));
  EXPECT_EQ(EinstellungLesen(231), QStringLiteral("150"));
  EXPECT_EQ(EinstellungLesenZahl(204), 0);  // ticked, but no criterion chosen
}

TEST_F(Einstellungsfenster, ListenBearbeitenHinzufuegenEntfernen) {
  EinstellungSchreiben(300, QStringLiteral("2"));
  EinstellungSchreiben(301, QStringLiteral("Rechner;calc;;"));
  EinstellungSchreiben(302, QStringLiteral("Editor;edit;-n;/tmp"));
  TfrmEinstellungen f;
  ASSERT_EQ(f.lstProgramme->topLevelItemCount(), 2);
  EXPECT_EQ(f.lstProgramme->topLevelItem(1)->text(0), QStringLiteral("Editor"));
  EXPECT_EQ(f.lstProgramme->topLevelItem(1)->text(1), QStringLiteral("edit"));

  std::vector<QString> vorgaben;
  f.EintragBearbeiten = [&](bool tabelle, QString& text) {
    vorgaben.push_back(text);
    text = tabelle ? QStringLiteral("Geburtstage;1;2") : QStringLiteral("Karte;karte;;");
    return true;
  };
  f.befTabHinzu->click();
  f.befProgHinzu->click();
  f.lstProgramme->setCurrentItem(f.lstProgramme->topLevelItem(0));
  f.befProgEntf->click();
  f.lstProgramme->setCurrentItem(f.lstProgramme->topLevelItem(0));
  f.befProgBearbeiten->click();  // "Editor"
  EXPECT_EQ(vorgaben, (std::vector<QString>{QStringLiteral("Vorgabe"), QString(), QStringLiteral("Editor;edit;-n;/tmp")}));
  EXPECT_EQ(f.lstTabellen->item(0)->text(), QStringLiteral("Geburtstage"));
  f.befOK->click();
  EXPECT_EQ(EinstellungLesenZahl(400), 1);
  EXPECT_EQ(EinstellungLesen(401), QStringLiteral("Geburtstage;1;2"));
  EXPECT_EQ(EinstellungLesenZahl(300), 2);
  EXPECT_EQ(EinstellungLesen(301), QStringLiteral("Karte;karte;;"));
  EXPECT_EQ(EinstellungLesen(302), QStringLiteral("Karte;karte;;"));
}

TEST_F(Einstellungsfenster, ZubehoerUndTabellenInIhrenEigenenFenstern) {
  EinstellungSchreiben(400, QStringLiteral("1"));
  EinstellungSchreiben(401, QStringLiteral("Adressen;1;3"));
  TfrmEinstellungen f;
  f.show();
  f.Register1->setCurrentIndex(6);

  // "Hinzufügen..." opens the accessory window; its fields are typed, the
  // program comes from the file chooser, a ";" in a field is refused.
  bool offen = false;
  QStringList titel;
  BeimNaechstenModal<TfrmZubBearbeiten>([&](TfrmZubBearbeiten& z) {
    offen = true;
    z.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&z));
    EXPECT_EQ(z.windowTitle(), QStringLiteral("Zubehör-Eigenschaften"));
    z.DateiWaehlen = [&](const QString& t, const QString& filter) {
      titel << t + QStringLiteral(" / ") + filter;
      return QStringLiteral("/opt/Verein/Briefe.sh");
    };
    z.txtTitel->setFocus();
    QApplication::processEvents();
    TippeText(QApplication::focusWidget(), QStringLiteral("Briefe; Serie"));
    QTest::mouseClick(z.befBefehl, Qt::LeftButton);
    z.txtParameter->setFocus();
    QApplication::processEvents();
    TippeText(QApplication::focusWidget(), QStringLiteral("--neu"));
    QTest::mouseClick(z.befOK, Qt::LeftButton);
    EXPECT_TRUE(z.isVisible());  // the ";" splits the entry: refused
    z.txtTitel->setFocus();
    QApplication::processEvents();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    TippeText(QApplication::focusWidget(), QStringLiteral("Serienbriefe"));
    QTest::mouseClick(z.befOK, Qt::LeftButton);
  });
  QTest::mouseClick(f.befProgHinzu, Qt::LeftButton);
  ASSERT_TRUE(offen);
  EXPECT_EQ(titel, QStringList{QStringLiteral("Programm auswählen / Programme (*)")});
  ASSERT_EQ(interaktion.Meldungen.size(), 1u);
  EXPECT_TRUE(interaktion.Meldungen[0].text.startsWith(QStringLiteral("Das Feld „Titel“ enthält ein „;“")));
  ASSERT_EQ(f.lstProgramme->topLevelItemCount(), 1);
  EXPECT_EQ(f.lstProgramme->topLevelItem(0)->text(1), QStringLiteral("/opt/Verein/Briefe.sh"));

  // "Bearbeiten..." of a table opens the table template window on it.
  f.Register1->setCurrentIndex(5);
  f.lstTabellen->setCurrentRow(0);
  offen = false;
  BeimNaechstenModal<TfrmOLABenutzerTab>([&](TfrmOLABenutzerTab& t) {
    offen = true;
    t.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&t));
    EXPECT_EQ(t.windowTitle(), QStringLiteral("Programmtabellenvorlage bearbeiten"));
    EXPECT_EQ(t.txtTitel->text(), QStringLiteral("Adressen"));
    t.txtTitel->setFocus();
    QApplication::processEvents();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    TippeText(QApplication::focusWidget(), QStringLiteral(" kurz"));
    QTest::mouseClick(t.befOK, Qt::LeftButton);
  });
  QTest::mouseClick(f.befTabBearbeiten, Qt::LeftButton);
  ASSERT_TRUE(offen);
  EXPECT_EQ(f.lstTabellen->item(0)->text(), QStringLiteral("Adressen kurz"));

  QTest::mouseClick(f.befOK, Qt::LeftButton);
  EXPECT_EQ(EinstellungLesen(301), QStringLiteral("Serienbriefe;/opt/Verein/Briefe.sh;--neu;"));
  EXPECT_EQ(EinstellungLesen(401), QStringLiteral("Adressen kurz;1;3"));
}

TEST_F(Einstellungsfenster, HoechstensNeunundneunzigEintraege) {
  EinstellungSchreiben(400, QStringLiteral("99"));
  for (int i = 1; i <= 99; ++i) EinstellungSchreiben(static_cast<quint16>(400 + i), QStringLiteral("T%1;x").arg(i));
  TfrmEinstellungen f;
  bool gefragt = false;
  f.EintragBearbeiten = [&](bool, QString&) { return gefragt = true; };
  f.befTabHinzu->click();
  EXPECT_FALSE(gefragt);
  EXPECT_EQ(f.lstTabellen->count(), 99);
  ASSERT_EQ(interaktion.Meldungen.size(), 1u);
  EXPECT_EQ(interaktion.Meldungen[0].text, ListeVollText());
}

TEST_F(Einstellungsfenster, NeuesLoginLeertDasKennwort) {
  EinstellungSchuetzen(esAutoLogin, QStringLiteral("Kasse"));
  TfrmEinstellungen f;
  f.Register1->setCurrentIndex(8);
  EXPECT_EQ(f.txtAutoLogin->text(), QStringLiteral("Kasse"));
  EXPECT_EQ(f.txtAutoKennwort->text(), QStringLiteral("*****"));
  QTest::keyClick(f.txtAutoLogin, Qt::Key_X);
  EXPECT_TRUE(f.txtAutoKennwort->text().isEmpty());
  f.befOK->click();
  EXPECT_EQ(EinstellungLesenGeschuetzt(esAutoLogin), QStringLiteral("Kassex"));
}

TEST_F(Einstellungsfenster, SchriftfensterSpeichertBeimWechselnUndSchliessen) {
  TfrmSchrift f;
  EXPECT_EQ(f.AktElement(), 101);
  EXPECT_EQ(f.lstElemente->currentRow(), 1);
  EXPECT_FALSE(f.grpSchrift->isHidden());
  EXPECT_TRUE(f.bezHinweis->isHidden());
  EXPECT_EQ(f.txtMuster->text(), QStringLiteral("Sportverein Muster e.V."));
  EXPECT_TRUE(f.kntrFett->isChecked());  // "Arial;14;255;1;0;0"
  f.kntrFett->setChecked(false);
  f.kntrKursiv->setChecked(true);
  f.cboGroesse->setCurrentIndex(f.cboGroesse->findText(QStringLiteral("20")));

  f.lstElemente->setCurrentRow(2);  // "Seitenangabe": 101 is saved
  const TSchriftAngabe a = SchriftAngabeLesen(EinstellungLesen(101));
  EXPECT_FALSE(a.Fett);
  EXPECT_TRUE(a.Kursiv);
  EXPECT_EQ(a.Groesse, 20);
  EXPECT_EQ(a.Farbe, 255u);
  EXPECT_EQ(f.AktElement(), 102);

  f.kntrUnterstrichen->setChecked(true);
  f.lstElemente->setCurrentRow(0);  // a heading: groups hidden, element stays
  EXPECT_TRUE(f.grpSchrift->isHidden());
  EXPECT_FALSE(f.bezHinweis->isHidden());
  EXPECT_EQ(f.AktElement(), 102);
  f.befSchliessen->click();
  EXPECT_TRUE(SchriftAngabeLesen(EinstellungLesen(102)).Unterstrichen);
}

TEST_F(Einstellungsfenster, Schaubild) {
  const QByteArray art = qgetenv("OLA_SCHAUBILD");
  if (art != "einstellungen" && art != "einstellungen_drucken" && art != "schrift")
    GTEST_SKIP() << "nur für scripts/screenshots";
  const int sekunden = qEnvironmentVariableIntValue("OLA_SCHAUBILD_SEKUNDEN");
  std::unique_ptr<QDialog> fenster;
  if (art == "schrift") {
    fenster = std::make_unique<TfrmSchrift>();
  } else {
    auto einstellungen = std::make_unique<TfrmEinstellungen>();
    if (art.endsWith("drucken")) einstellungen->Register1->setCurrentIndex(TfrmEinstellungen::seiteDrucken);
    fenster = std::move(einstellungen);
  }
  fenster->show();
  fenster->move(40, 40);
  QTest::qWait((sekunden > 0 ? sekunden : 6) * 1000);
}

}  // namespace
