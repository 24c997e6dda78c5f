// The note window on the offscreen platform: formats through the editor and
// back, modes, the automatic subject and what the window hands back.
//
// With OLA_SCHAUBILD=notiz the test "Schaubild" shows a formatted note for
// OLA_SCHAUBILD_SEKUNDEN seconds (default 6) for scripts/screenshots.

#include "core/U_Benutzer.h"
#include "core/U_OLA.h"
#include "shell/F_Notiz.h"
#include "base/U_Datum.h"
#include "shell/U_RTF.h"

#include "hilfe/Tastatur.h"
#include "hilfe/TestInteraktion.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

TRtfZeichen Format(const QString& schrift, int halbpunkte, bool fett = false, bool kursiv = false, bool unter = false,
                   quint32 farbe = 0) {
  TRtfZeichen f;
  f.Schrift = schrift;
  f.Halbpunkte = halbpunkte;
  f.Fett = fett;
  f.Kursiv = kursiv;
  f.Unterstrichen = unter;
  f.Farbe = farbe;
  return f;
}

TRtfDokument Beispielnotiz() {
  TRtfDokument d;
  auto absatz = [&d](TRtfAusrichtung a, bool punkt, std::initializer_list<TRtfLauf> laeufe) {
    TRtfAbsatz x;
    x.Ausrichtung = a;
    x.Aufzaehlung = punkt;
    for (const TRtfLauf& l : laeufe) Rtf::HaengeAn(x, l.Text, l.Format);
    d.Absaetze << x;
  };
  const QString s = QStringLiteral("DejaVu Sans");
  absatz(TRtfAusrichtung::Mitte, false, {{"Jahreshauptversammlung", Format(s, 40, true, false, false, 0x000080)}});
  absatz(TRtfAusrichtung::Links, false,
         {{"Bitte an ", Format(s, 24)}, {"alle", Format(s, 24, true)}, {" Mitglieder ", Format(s, 24)},
          {"rechtzeitig", Format(s, 24, false, true)}, {" einladen:", Format(s, 24, false, false, true)}});
  absatz(TRtfAusrichtung::Links, true, {{"Kassenbericht", Format(s, 24, false, false, false, 0xFF0000)}});
  absatz(TRtfAusrichtung::Links, true, {{"Wahlen\tVorstand", Format(QStringLiteral("DejaVu Serif"), 28)}});
  absatz(TRtfAusrichtung::Links, false, {});
  absatz(TRtfAusrichtung::Rechts, false, {{"Der Vorstand", Format(s, 20, false, true, false, 0x008000)}});
  return d;
}

class Notizfenster : public ::testing::Test {
 protected:
  void SetUp() override {
    db.Erzeuge(false, true);
    notiz.Betreff = QStringLiteral("Versammlung");
    notiz.Text = Rtf::Schreibe(Beispielnotiz());
    notiz.Verfasser.SetzeBenutzer(db.AktBenutzer(), true);
  }
  TTestInteraktion interaktion;
  TOLA db;
  TNotiz notiz{&db};
};

}  // namespace

TEST_F(Notizfenster, JedesFormatUebverstehtDenEditorExakt) {
  QTextDocument editor;
  const TRtfDokument d = Beispielnotiz();
  DokumentNachEditor(d, editor);
  EXPECT_EQ(DokumentAusEditor(editor), d);
}

TEST_F(Notizfenster, NurAngesehenBleibtDieNotizUnveraendert) {
  notiz.Text = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Fremd {\\object{\\*\\objdata 0102}} geschrieben\\par}";
  TfrmNotiz fenster(&db);
  fenster.Laden(notiz, db.AktBenutzer());
  fenster.show();
  EXPECT_FALSE(fenster.Bearbeitungsmodus());
  EXPECT_TRUE(fenster.Editor->isReadOnly());
  EXPECT_FALSE(fenster.mnuSpeichern->isEnabled());
  EXPECT_FALSE(fenster.mnuFormat->isEnabled());
  EXPECT_EQ(fenster.befBearbeitenSpeichern->text(), "Bearbeiten");
  EXPECT_EQ(fenster.Editor->toPlainText(), "Fremd  geschrieben");
  // The author by the full name, not the login name "Admin".
  EXPECT_EQ(fenster.lblVerfasser->text(), "Administrator");
  fenster.done(2);
  EXPECT_EQ(fenster.Ergebnis().Text, notiz.Text);
  EXPECT_EQ(notiz.UebernimmFenster(fenster.Ergebnis(), db.AktBenutzer()), neUnveraendert);

  // Switched to edit mode and saved without touching the text: still the same bytes.
  TfrmNotiz zweites(&db);
  zweites.Laden(notiz, db.AktBenutzer());
  zweites.show();
  zweites.mnuBearbeitungsmodus->trigger();
  EXPECT_TRUE(zweites.Bearbeitungsmodus());
  EXPECT_EQ(zweites.befBearbeitenSpeichern->text(), "Speichern");
  zweites.txtBetreff->setText("Neu");
  zweites.befBearbeitenSpeichern->click();
  EXPECT_EQ(zweites.result(), 1);
  EXPECT_EQ(zweites.Ergebnis().Text, notiz.Text);
  EXPECT_EQ(zweites.Ergebnis().Betreff, "Neu");
}

TEST_F(Notizfenster, BearbeitungsmodusBrauchtRechtUndReservierung) {
  TfrmNotiz fenster(&db);
  fenster.Laden(notiz, db.AktBenutzer());
  fenster.ReservierungPruefen = [] { return false; };
  fenster.mnuBearbeitungsmodus->trigger();
  EXPECT_FALSE(fenster.Bearbeitungsmodus());
  EXPECT_FALSE(fenster.mnuBearbeitungsmodus->isChecked());
  fenster.ReservierungPruefen = [] { return true; };
  fenster.befBearbeitenSpeichern->click();
  EXPECT_TRUE(fenster.Bearbeitungsmodus());
  // Once on, it stays on.
  fenster.mnuBearbeitungsmodus->trigger();
  EXPECT_TRUE(fenster.Bearbeitungsmodus());
  EXPECT_TRUE(fenster.mnuBearbeitungsmodus->isChecked());
}

TEST_F(Notizfenster, NeueNotizFormatierenUndSpeichern) {
  TNotiz neu(&db);
  TfrmNotiz fenster(&db);
  fenster.Laden(neu, nullptr);
  fenster.show();
  ASSERT_TRUE(fenster.Bearbeitungsmodus());
  // The first line becomes the subject until the subject is typed into.
  QTest::keyClicks(fenster.Editor, "Einkauf");
  EXPECT_EQ(fenster.txtBetreff->text(), "Einkauf");
  fenster.BoldButton->trigger();
  QTest::keyClicks(fenster.Editor, " fett");
  fenster.BoldButton->trigger();
  EXPECT_EQ(fenster.Statuszeile[1]->text(), "Spalte  13");
  EXPECT_EQ(fenster.Statuszeile[2]->text(), "12 Zeichen");
  QTest::keyClick(fenster.Editor, Qt::Key_Return);
  fenster.CenterAlign->trigger();
  fenster.BulletsButton->trigger();
  fenster.mnuGroesser->trigger();  // 12 -> 14
  QTest::keyClicks(fenster.Editor, "Punkt");
  EXPECT_EQ(fenster.lstSchriftGr->currentText(), "14");
  EXPECT_EQ(fenster.Statuszeile[0]->text(), "Zeile   2");
  QTest::keyClicks(fenster.txtBetreff, "!");
  QTest::keyClicks(fenster.Editor, " mehr");
  EXPECT_EQ(fenster.txtBetreff->text(), "Einkauf fett!");
  fenster.lstSchriftGr->setEditText("gross");  // no number: refused quietly
  emit fenster.lstSchriftGr->textActivated("gross");
  EXPECT_EQ(fenster.lstSchriftGr->currentText(), "14");
  fenster.mnuSpeichern->trigger();

  const TNotizFensterErgebnis e = fenster.Ergebnis();
  EXPECT_EQ(e.Modalergebnis, 1);
  EXPECT_TRUE(interaktion.Meldungen.empty());
  const TRtfDokument d = Rtf::Lies(e.Text);
  ASSERT_EQ(d.Absaetze.size(), 2);
  EXPECT_EQ(d.Klartext(), "Einkauf fett\nPunkt mehr");
  EXPECT_FALSE(d.Absaetze[0].Laeufe[0].Format.Fett);
  EXPECT_EQ(d.Absaetze[0].Laeufe[0].Format.Schrift, "Tahoma");  // the editor's font, named
  EXPECT_TRUE(d.Absaetze[0].Laeufe[1].Format.Fett);
  EXPECT_TRUE(d.Absaetze[1].Aufzaehlung);
  EXPECT_EQ(d.Absaetze[1].Ausrichtung, TRtfAusrichtung::Mitte);
  EXPECT_EQ(d.Absaetze[1].Laeufe[0].Format.Halbpunkte, 28);
  EXPECT_EQ(neu.UebernimmFenster(e, nullptr), neGespeichert);
  EXPECT_EQ(neu.Betreff, "Einkauf fett!");
}

TEST_F(Notizfenster, BetreffMitFremdenZeichenWirdNurNachZustimmungErsetzt) {
  TNotiz neu(&db);
  TfrmNotiz fenster(&db);
  fenster.Laden(neu, nullptr);
  fenster.show();
  TippeText(fenster.txtBetreff, QStringLiteral("Besuch bei Yılmaz"));
  TippeText(fenster.Editor, QStringLiteral("Łódź"));  // the text keeps every character

  interaktion.Antworten = {erNein};
  QTest::mouseClick(fenster.befBearbeitenSpeichern, Qt::LeftButton);
  ASSERT_EQ(interaktion.Meldungen.size(), 1u);
  EXPECT_TRUE(interaktion.Meldungen[0].text.contains(QStringLiteral("„ı“ (U+0131)")));
  EXPECT_TRUE(interaktion.Meldungen[0].text.contains(QStringLiteral("Ersetzen durch „Besuch bei Yilmaz“?")));
  EXPECT_TRUE(fenster.isVisible());  // declined: the window stays open, nothing changed
  EXPECT_EQ(fenster.result(), 0);
  EXPECT_EQ(fenster.txtBetreff->text(), QStringLiteral("Besuch bei Yılmaz"));

  interaktion.Antworten = {erJa};
  QTest::mouseClick(fenster.befBearbeitenSpeichern, Qt::LeftButton);
  EXPECT_EQ(fenster.result(), 1);
  const TNotizFensterErgebnis e = fenster.Ergebnis();
  EXPECT_EQ(e.Betreff, QStringLiteral("Besuch bei Yilmaz"));
  EXPECT_EQ(Rtf::Lies(e.Text).Klartext(), QStringLiteral("Łódź"));
}

TEST_F(Notizfenster, VerfasserMitVollemNamenUndBild) {
  TBenutzer* verfasser = db.AktBenutzer();
  verfasser->VollerName = QStringLiteral("Erika Kasse");
  ASSERT_TRUE(verfasser->SetzeBildindex(3));
  notiz.Bearbeiter.Name = QStringLiteral("weg");  // a user no longer in the file
  notiz.Bearbeiter.ID = 77;
  TfrmNotiz fenster(&db);
  fenster.Laden(notiz, nullptr);
  EXPECT_EQ(fenster.lblVerfasser->text(), QStringLiteral("Erika Kasse"));
  EXPECT_FALSE(fenster.imgVerfasser->pixmap().isNull());
  EXPECT_EQ(fenster.imgVerfasser->pixmap().size(), QSize(64, 64));
  EXPECT_EQ(fenster.lblBearbeiter->text(), QStringLiteral("weg (nicht vorhanden!)"));
  EXPECT_TRUE(fenster.imgBearbeiter->pixmap().isNull());
  EXPECT_EQ(fenster.lblBearbeiter->property("datum").value<QObject*>()->property("text").toString(), QString());
}

TEST_F(Notizfenster, GroesserUndKleinerRundenZurGeradenZahl) {
  TNotiz neu(&db);
  TfrmNotiz fenster(&db);
  fenster.Laden(neu, nullptr);
  auto groesse = [&] { return fenster.lstSchriftGr->currentText(); };
  emit fenster.lstSchriftGr->textActivated("6");
  fenster.mnuKleiner->trigger();
  EXPECT_EQ(groesse(), "5");
  fenster.mnuKleiner->trigger();
  EXPECT_EQ(groesse(), "5");
  emit fenster.lstSchriftGr->textActivated("12");
  fenster.mnuGroesser->trigger();
  EXPECT_EQ(groesse(), "14");
}

TEST_F(Notizfenster, LoeschenUndSchliessen) {
  TfrmNotiz fenster(&db);
  fenster.Laden(notiz, nullptr);
  fenster.mnuLoeschen->trigger();
  EXPECT_EQ(fenster.result(), 3);
  EXPECT_EQ(notiz.UebernimmFenster(fenster.Ergebnis(), nullptr), neLoeschen);
}

TEST_F(Notizfenster, Schaubild) {
  if (qEnvironmentVariable("OLA_SCHAUBILD") != "notiz") GTEST_SKIP();
  TfrmNotiz fenster(&db);
  fenster.Laden(notiz, nullptr);
  fenster.resize(820, 500);
  const int sekunden =
      qEnvironmentVariableIsSet("OLA_SCHAUBILD_SEKUNDEN") ? qEnvironmentVariableIntValue("OLA_SCHAUBILD_SEKUNDEN") : 6;
  QTimer::singleShot(sekunden * 1000, &fenster, [&fenster] { fenster.done(2); });
  fenster.exec();
}
