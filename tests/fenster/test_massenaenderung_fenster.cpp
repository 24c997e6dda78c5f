// The bulk change windows on the offscreen platform: "Mitgliedsdaten
// ersetzen", "Ehrungen aktualisieren" and "Datenbank bereinigen".

#include "tools/U_Beispielverein.h"
#include "core/U_Mitglied.h"
#include "core/U_OLA.h"
#include "base/U_Zeichensatz.h"
#include "lists/F_Bereinigen.h"
#include "lists/F_Ehrungen.h"
#include "lists/F_Ersetzen.h"
#include "lists/U_MassenaenderungEhrungen.h"
#include "base/U_Datum.h"
#include "base/U_Einstellungen.h"

#include "hilfe/Beispieldaten.h"
#include "hilfe/Einstellungsordner.h"
#include "hilfe/TestInteraktion.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Fixture with a fixed clock and its own sample database, used directly rather than through a main
// window; the selection test counts 40 members in it.
class Massenaenderung : public ::testing::Test {
 protected:
  void SetUp() override {
    // Fixes the clock at half a day after the sample club's reference day, so date defaults come
    // out the same in every run.
    SetzeJetztFuerTests(Beispielverein::Bezugstag() + 0.5);
    ErzeugeBeispieldatenbank(db, 40, 9);
  }
  // Removes the preview hook and restores the real clock, so that no later test sees either of
  // them.
  void TearDown() override {
    SetzeEhrungsvorschau(nullptr);
    EchteUhrVerwenden();
  }
  // Takes an index into Mitglieder, not a member number.
  TMitglied& Mitglied(int i) { return *db.Mitglieder[static_cast<size_t>(i)]; }
  // Returns an empty string when no message has been shown.
  QString LetzteMeldung() const { return interaktion.Meldungen.empty() ? QString() : interaktion.Meldungen.back().text; }
  // Returns the first action of the menu with exactly this text, or nullptr. The callers trigger
  // the result without checking it.
  QAction* Menuepunkt(QMenu* menue, const QString& text) {
    for (QAction* a : menue->actions())
      if (a->text() == text) return a;
    return nullptr;
  }

  TEinstellungsordner ordner;
  TTestInteraktion interaktion;
  TOLA db;
};

// ---- "Mitgliedsdaten ersetzen" ----

TEST_F(Massenaenderung, ErsetzenZaehltUndAendertNurNachJa) {
  // Builds the expected count: every member living where member 0 lives, with each true comparison
  // adding 1.
  const QString alt = Mitglied(0).Wohnort;
  int gleich = 0;
  for (const auto& m : db.Mitglieder) gleich += m->Wohnort == alt;
  TfrmOLAErsetzen fenster(db);
  fenster.zOrt.Aktiv->setChecked(true);
  fenster.zOrt.Suche->clear();
  // Typed key by key so that the field's own input handling runs; setText would skip it.
  QTest::keyClicks(fenster.zOrt.Suche, alt);
  EXPECT_EQ(fenster.zOrt.Suche->text(), Cp1252::Gross(alt));  // search typed in capitals
  fenster.zOrt.Ersatz->setText(QStringLiteral("Neustadt"));

  // Counting only reports the number and changes nothing.
  fenster.befZaehlen->click();
  EXPECT_EQ(LetzteMeldung(), QStringLiteral("Die Anzahl der gefundenen Datensätze lautet %1.").arg(gleich));

  // The queued answer replies to the warning. No leaves the result Rejected and the data
  // unchanged; Yes applies the change and accepts.
  interaktion.Antworten = {erNein};
  fenster.befAusfuehren->click();
  EXPECT_EQ(LetzteMeldung(), QStringLiteral("Achtung! Es werden %1 Datensätze geändert, was nicht mehr rückgängig "
                                            "gemacht werden kann. Wollen Sie fortfahren?")
                                 .arg(gleich));
  EXPECT_EQ(fenster.result(), QDialog::Rejected);
  EXPECT_EQ(Mitglied(0).Wohnort, alt);

  interaktion.Antworten = {erJa};
  fenster.befAusfuehren->click();
  EXPECT_EQ(fenster.result(), QDialog::Accepted);
  EXPECT_EQ(Mitglied(0).Wohnort, "Neustadt");
}

TEST_F(Massenaenderung, ErsetzenEingabefehler) {
  // One error case: what it sets up, which button it presses (through a pointer to member) and the
  // first message expected.
  struct TFall {
    const char* name;
    std::function<void(TfrmOLAErsetzen&)> setzen;
    QPushButton* TfrmOLAErsetzen::*knopf;
    const char* meldung;
  };
  // The cases are an empty honour replacement with its row inactive, an honour of 300, an empty
  // paid-until date and a search that matches nobody.
  const TFall faelle[] = {
      {"leere Ehrung, Zeile aus", [](TfrmOLAErsetzen& f) { f.zEhrung.Ersatz->clear(); },
       &TfrmOLAErsetzen::befAusfuehren, "Ungültige Angabe bei den Ehrungen."},
      {"Ehrung 300",
       [](TfrmOLAErsetzen& f) {
         f.zEhrung.Aktiv->setChecked(true);
         f.zEhrung.Ersatz->setText("300");
       },
       &TfrmOLAErsetzen::befZaehlen, "Ungültiges Zahlenformat eingegeben!"},
      {"Bezahlt-Datum leer",
       [](TfrmOLAErsetzen& f) {
         f.zBezahlt.Aktiv->setChecked(true);
         f.zBezahlt.Ersatz->clear();
       },
       &TfrmOLAErsetzen::befAusfuehren, "Ungültiges Zahlenformat eingegeben!"},
      {"nichts passt",
       [](TfrmOLAErsetzen& f) {
         f.zLand.Aktiv->setChecked(true);
         f.zLand.Suche->setText("GIBTSNICHT");
       },
       &TfrmOLAErsetzen::befAusfuehren, "Es sind keine Datensätze mit übereinstimmenden Ersetzungskriterien vorhanden."},
  };
  // Each case gets a fresh window and an empty message list, so no earlier case leaves state
  // behind.
  for (const TFall& fall : faelle) {
    interaktion.Meldungen.clear();
    TfrmOLAErsetzen fenster(db);
    fall.setzen(fenster);
    (fenster.*fall.knopf)->click();
    // A reading error is followed by the count or the no-match information.
    ASSERT_FALSE(interaktion.Meldungen.empty()) << fall.name;
    // Only the first message is compared, because others may follow it.
    EXPECT_EQ(interaktion.Meldungen.front().text, QString::fromUtf8(fall.meldung)) << fall.name;
    // No error case closes the window.
    EXPECT_EQ(fenster.result(), QDialog::Rejected) << fall.name;
  }
}

TEST_F(Massenaenderung, ErsetzenSelektionsfeldUndMenue) {
  // Without a selection the check box is off and disabled, and the group box starts with none of
  // its 32 entries chosen.
  TfrmOLAErsetzen ohne(db);
  ohne.show();
  EXPECT_FALSE(ohne.kntrSelektion->isEnabled());
  EXPECT_FALSE(ohne.kntrSelektion->isChecked());
  EXPECT_EQ(ohne.kntrSelektion->text(), "Änderungen der Daten nur auf selektierte Mitglieder anwenden.");
  EXPECT_EQ(ohne.lblStatus->text(), "Momentan ist kein Mitglied selektiert.");
  EXPECT_EQ(ohne.lstGruppe->currentIndex(), -1);
  EXPECT_EQ(ohne.lstGruppe->count(), 32);

  db.SetzeSelektion(Mitglied(1), true);
  db.SetzeSelektion(Mitglied(2), true);
  TfrmOLAErsetzen fenster(db);
  fenster.show();
  EXPECT_FALSE(fenster.kntrSelektion->isChecked());  // setting 226 is not 1
  // SelektionAnzeigen reads the selection again and ticks the box once members are selected.
  fenster.SelektionAnzeigen();
  EXPECT_TRUE(fenster.kntrSelektion->isChecked());
  EXPECT_EQ(fenster.kntrSelektion->text(), "Änderungen der Daten nur auf die 2 selektierten Mitglieder anwenden.");
  // Inverting 2 selected members out of 40 leaves 38 selected; resetting then clears the selection
  // and disables the box.
  Menuepunkt(fenster.mnuSel, "Umkehren")->trigger();
  EXPECT_EQ(fenster.lblStatus->text(), "Momentan sind 38 von 40 Mitgliedern selektiert.");
  Menuepunkt(fenster.mnuSel, "Zurücksetzen")->trigger();
  EXPECT_FALSE(fenster.kntrSelektion->isEnabled());

  // Only the selected members change; setting 221 records it.
  db.SetzeSelektion(Mitglied(3), true);
  fenster.SelektionAnzeigen();
  fenster.kntrZahlart->setChecked(true);
  // Makes the payment type, at box index 0, the only field to change.
  fenster.cboZahlart->setCurrentIndex(0);
  interaktion.Antworten = {erJa};
  fenster.befAusfuehren->click();
  EXPECT_TRUE(LetzteMeldung().startsWith("Achtung! Es werden 1 Datensätze")) << LetzteMeldung().toStdString();
  EXPECT_EQ(EinstellungLesenZahl(221), 1);
}

// ---- "Ehrungen aktualisieren" ----

TEST_F(Massenaenderung, EhrungenDatumVorschauUndAktualisieren) {
  // Without a preview hook the preview button is disabled, and the date field starts at the
  // default date.
  TfrmOLAEhrungenAkt ohneVorschau(db);
  EXPECT_FALSE(ohneVorschau.befVorschau->isEnabled());
  EXPECT_FALSE(ohneVorschau.kntrSel->isEnabled());
  EXPECT_EQ(ohneVorschau.txtBezDat->text(), EhrungenBezugsdatumVorgabe());

  qint32 vorschauDatum = 0;
  // The hook only records the date it receives, so the preview can be checked without opening a
  // window.
  SetzeEhrungsvorschau([&vorschauDatum](TOLA&, qint32 datum, bool, QWidget*) { vorschauDatum = datum; });
  TfrmOLAEhrungenAkt fenster(db);
  fenster.txtBezDat->clear();
  // The field turns typed commas into dots.
  QTest::keyClicks(fenster.txtBezDat, QStringLiteral("31,12,2060"));
  EXPECT_EQ(fenster.txtBezDat->text(), "31.12.2060");
  fenster.befVorschau->click();
  EXPECT_EQ(vorschauDatum, TagAus(2060, 12, 31));

  // Month 13 is refused with a message, and nothing is updated.
  fenster.txtBezDat->setText(QStringLiteral("31.13.2060"));
  fenster.befAktualisieren->click();
  EXPECT_EQ(LetzteMeldung(), "Ungültige Datumsangabe");

  const qint32 datum = TagAus(2060, 12, 31);
  // The count before updating must be above zero, or the Yes branch would prove nothing.
  const int faellig = ZaehleFaelligeEhrungen(db, false, datum);
  ASSERT_GT(faellig, 0);
  fenster.txtBezDat->setText(DatumText(datum));
  interaktion.Antworten = {erNein};
  fenster.befAktualisieren->click();
  // No keeps the window open and leaves every honour due.
  EXPECT_EQ(fenster.result(), QDialog::Rejected);
  EXPECT_EQ(ZaehleFaelligeEhrungen(db, false, datum), faellig);
  interaktion.Antworten = {erJa};
  fenster.befAktualisieren->click();
  EXPECT_EQ(fenster.result(), QDialog::Accepted);
  // Yes reports as many updated records as were due.
  EXPECT_EQ(LetzteMeldung(), QStringLiteral("%1 Datensätze wurden aktualisiert.").arg(faellig));

  // Nothing due any more: the window stays open.
  TfrmOLAEhrungenAkt nochmal(db);
  nochmal.txtBezDat->setText(DatumText(datum));
  nochmal.befAktualisieren->click();
  EXPECT_EQ(LetzteMeldung(), "Es stehen für die ausgewählte Zeit keine Ehrungen zum aktualisieren an.");
  EXPECT_EQ(nochmal.result(), QDialog::Rejected);
}

// ---- "Datenbank bereinigen" ----

TEST_F(Massenaenderung, BereinigenPaareUndFrage) {
  // Options come in pairs. Ticking one option of a pair unticks the other, and both may also be
  // unticked; Wahl reports the boxes as they stand.
  TfrmOLABereinigen fenster(db);
  EXPECT_TRUE(fenster.kntrLeerzeichen->isChecked());
  EXPECT_TRUE(fenster.kntrInhaberKomma->isChecked());
  EXPECT_FALSE(fenster.kntrInhaberOhneKomma->isChecked());
  fenster.kntrInhaberOhneKomma->click();
  EXPECT_FALSE(fenster.kntrInhaberKomma->isChecked());
  fenster.kntrAbteilungGross->click();
  EXPECT_FALSE(fenster.kntrAbteilungKapital->isChecked());
  fenster.kntrAbteilungGross->click();  // both of a pair may stay unticked
  EXPECT_FALSE(fenster.kntrAbteilungKapital->isChecked());
  EXPECT_FALSE(fenster.Wahl().AbteilungGross);

  // A place with leading, trailing and doubled spaces. No leaves it as it is; Yes trims it and
  // turns each run of spaces into one.
  Mitglied(5).Wohnort = QStringLiteral("  Altdorf   am  See ");
  interaktion.Antworten = {erNein};
  fenster.befOK->click();
  EXPECT_TRUE(LetzteMeldung().startsWith("Hiermit wird die Datenbank unwiderruflich bereinigt."));
  EXPECT_EQ(fenster.result(), QDialog::Rejected);
  EXPECT_EQ(Mitglied(5).Wohnort, "  Altdorf   am  See ");
  interaktion.Antworten = {erJa};
  fenster.befOK->click();
  EXPECT_EQ(fenster.result(), QDialog::Accepted);
  EXPECT_EQ(Mitglied(5).Wohnort, "Altdorf am See");
}

}  // namespace
