// Message boxes, the wait window, the report window and the program-info
// window on the offscreen platform.

#include "base/F_Allgemein.h"
#include "shell/F_Interaktion.h"
#include "shell/F_Meldung.h"
#include "shell/F_Ueber.h"
#include "base/U_Einstellungen.h"
#include "base/U_Programm.h"

#include "hilfe/Einstellungsordner.h"
#include "hilfe/TestInteraktion.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Fixture giving each test a temporary settings folder, which also receives the printed PDF.
class Fenster : public ::testing::Test {
 protected:
  // Runs `handlung` on the next modal window once it is open.
  static void BeimNaechstenModalenFenster(std::function<void(QWidget*)> handlung) {
    // The zero-time shot fires only once an event loop runs, which here is the modal window's own
    // loop. The helper must therefore be called before the call that opens the window, and a
    // failed ASSERT ends only the lambda.
    QTimer::singleShot(0, [handlung] {
      QWidget* fenster = QApplication::activeModalWidget();
      ASSERT_NE(fenster, nullptr);
      handlung(fenster);
    });
  }

  TEinstellungsordner ordner;
};

// Button texts without the '&' that marks the keyboard shortcut.
QStringList Beschriftungen(const QMessageBox& box) {
  QStringList texte;
  for (QAbstractButton* knopf : box.buttons()) texte << knopf->text().remove('&');
  return texte;
}

}  // namespace

TEST_F(Fenster, KnopfsaetzeUndVorgaben) {
  // vorgabe counts from 1 over the buttons of the set: Yes|No|Cancel with 2 gives No. The texts
  // are compared after sorting, so their order in the box is not tested. A set of only kNein gives
  // a single OK button.
  struct Fall {
    int knoepfe, vorgabe;
    QStringList texte;
    QString vorgabeText;
  } faelle[] = {
      {kAbbruch | kAbbrechen | kWiederholen, 1, {"Abbrechen", "Wiederholen", "Ignorieren"}, "Abbrechen"},
      {kJa | kNein | kAbbrechen, 2, {"Ja", "Nein", "Abbrechen"}, "Nein"},
      {kJa | kNein, 3, {"Ja", "Nein"}, "Ja"},  // no third button: the first
      {kWiederholen | kAbbrechen, 1, {"Wiederholen", "Abbrechen"}, "Wiederholen"},
      {kOK | kAbbrechen, 2, {"OK", "Abbrechen"}, "Abbrechen"},
      {kNein, 1, {"OK"}, "OK"},
  };
  for (const Fall& f : faelle) {
    // Every box also gets the program title and the question icon.
    auto box = MeldungsfensterBauen("Text", mtFrage, f.knoepfe, f.vorgabe);
    QStringList texte = Beschriftungen(*box);
    texte.sort();
    QStringList erwartet = f.texte;
    erwartet.sort();
    EXPECT_EQ(texte, erwartet) << f.knoepfe;
    ASSERT_NE(box->defaultButton(), nullptr);
    EXPECT_EQ(box->defaultButton()->text().remove('&'), f.vorgabeText) << f.knoepfe;
    EXPECT_EQ(box->windowTitle(), "OLA Mitgliederverwaltung");
    EXPECT_EQ(box->icon(), QMessageBox::Question);
  }
  // Warning, error and information types map to Qt's matching icons.
  EXPECT_EQ(MeldungsfensterBauen("x", mtWarnung, kOK, 1)->icon(), QMessageBox::Warning);
  EXPECT_EQ(MeldungsfensterBauen("x", mtFehler, kOK, 1)->icon(), QMessageBox::Critical);
  EXPECT_EQ(MeldungsfensterBauen("x", mtInformation, kOK, 1)->icon(), QMessageBox::Information);
}

TEST_F(Fenster, EingabetasteWaehltDieVorgabe) {
  // Return picks the default, here the second button (No). Escape gives Cancel even when Yes is
  // the default, and a clicked Retry comes back as erWiederholen.
  TFensterInteraktion interaktion;
  BeimNaechstenModalenFenster([](QWidget* box) { QTest::keyClick(box, Qt::Key_Return); });
  EXPECT_EQ(interaktion.Meldung("Speichern?", mtFrage, kJa | kNein | kAbbrechen, 2), erNein);
  BeimNaechstenModalenFenster([](QWidget* box) { QTest::keyClick(box, Qt::Key_Escape); });
  EXPECT_EQ(interaktion.Meldung("Speichern?", mtFrage, kJa | kNein | kAbbrechen, 1), erAbbrechen);
  BeimNaechstenModalenFenster([](QWidget* box) {
    for (QAbstractButton* knopf : static_cast<QMessageBox*>(box)->buttons())
      if (knopf->text().remove('&') == "Wiederholen") knopf->click();
  });
  EXPECT_EQ(interaktion.Meldung("Fehler", mtFehler, kAbbruch | kAbbrechen | kWiederholen, 1), erWiederholen);
}

// Only windows that are visible and enabled get disabled while waiting, and only those are enabled
// again on closing: here just the first one.
TEST_F(Fenster, WartefensterSperrtUndGibtGenauDieFensterFrei) {
  TTestInteraktion fragen;  // answers the cancel question
  TfrmWarten warten(&fragen);
  QMainWindow offen, schonGesperrt, unsichtbar;
  offen.show();
  schonGesperrt.show();
  schonGesperrt.setEnabled(false);

  // Zeigen also sets the wait cursor as an override cursor.
  warten.Zeigen("Lade Datei");
  EXPECT_TRUE(warten.isVisible());
  EXPECT_EQ(warten.bezInfo->text(), "Lade Datei");
  EXPECT_FALSE(offen.isEnabled());
  EXPECT_EQ(warten.GesperrteFenster().size(), 1);
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);

  // Progress 7 on a bar that runs up to 20.
  warten.Fortschritt(7);
  EXPECT_EQ(warten.Balken->value(), 7);
  EXPECT_EQ(warten.Balken->maximum(), 20);

  // Closing also removes the override cursor.
  warten.Schliessen();
  EXPECT_FALSE(warten.isVisible());
  EXPECT_TRUE(offen.isEnabled());
  EXPECT_FALSE(schonGesperrt.isEnabled());  // was disabled before: stays so
  EXPECT_FALSE(unsichtbar.isVisible());
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(Fenster, AbbrechenFragtNach) {
  TTestInteraktion fragen;
  TfrmWarten warten(&fragen);
  warten.Zeigen("Sortiere");

  // The cancel button asks a Yes/No question first; No keeps the task running.
  fragen.Antworten = {erNein};
  warten.Button1->click();
  ASSERT_EQ(fragen.Meldungen.size(), 1u);
  EXPECT_EQ(fragen.Meldungen[0].text, "Wollen Sie den Vorgang wirklich abbrechen?");
  EXPECT_EQ(fragen.Meldungen[0].knoepfe, kJa | kNein);
  EXPECT_FALSE(warten.Abgebrochen);
  // The default of the question is No.
  warten.Button1->click();
  EXPECT_FALSE(warten.Abgebrochen);

  // Yes, given through Escape, sets Abgebrochen. The next click asks nothing, so there are three
  // questions in all: two from Button1 and one from Escape.
  fragen.Antworten = {erJa};
  QTest::keyClick(&warten, Qt::Key_Escape);  // Escape is "Abbrechen"
  EXPECT_TRUE(warten.Abgebrochen);
  warten.Button1->click();  // already cancelled: no further question
  EXPECT_EQ(fragen.Meldungen.size(), 3u);

  warten.Zeigen("Neuer Vorgang");  // showing again clears the flag
  EXPECT_FALSE(warten.Abgebrochen);
  // SperreAbbruch(true) disables the cancel button.
  warten.SperreAbbruch(true);
  EXPECT_FALSE(warten.Button1->isEnabled());
  warten.Schliessen();
}

// The free functions go through the interaction set with SetzeInteraktion, so it is reset to
// nullptr at the end.
TEST_F(Fenster, WartenMeldungUeberDieFensterInteraktion) {
  TFensterInteraktion interaktion;
  SetzeInteraktion(&interaktion);
  QMainWindow haupt;
  haupt.show();
  // The fraction is scaled to the bar's 20 steps and rounded: 0.49 × 20 = 9.8 shows as 10.
  WartenZeigen("Lade", 0.49);
  EXPECT_EQ(interaktion.Warten().Balken->value(), 10);
  AbbruchSperren(true);
  bool warWiederFrei = false;
  // Checked while the message is open: the main window is enabled again and the wait window is
  // hidden.
  BeimNaechstenModalenFenster([&](QWidget* box) {
    warWiederFrei = haupt.isEnabled() && !interaktion.Warten().isVisible();
    QTest::keyClick(box, Qt::Key_Return);
  });
  EXPECT_EQ(WartenMeldung("Datei fehlt", mtWarnung, kOK), erOK);
  EXPECT_TRUE(warWiederFrei);
  // After the message the wait window is back, the main window is locked again and the cancel lock
  // is kept.
  EXPECT_TRUE(interaktion.Warten().isVisible());
  EXPECT_FALSE(haupt.isEnabled());
  EXPECT_FALSE(interaktion.Warten().Button1->isEnabled());  // the lock survives the message
  WartenSchliessen();
  EXPECT_TRUE(haupt.isEnabled());
  SetzeInteraktion(nullptr);
}

TEST_F(Fenster, MeldungsfensterKopiertMitTitel) {
  // Created on the heap and deleted at the end of the test.
  auto* frm = new TfrmMeldung;
  // Without lines the copy text is the title and CRLF. Each added line is prefixed with CRLF, so
  // the empty line adds only CRLF, giving the blank between the two other lines.
  EXPECT_EQ(frm->Kopiertext(), "OLA Mitgliederverwaltung\r\n");
  frm->ZeileHinzufuegen("Mitglied 12: IBAN fehlt");
  frm->ZeileHinzufuegen("");
  frm->ZeileHinzufuegen("Ende");
  // Button2 copies the text to the clipboard.
  frm->Button2->click();
  EXPECT_EQ(QGuiApplication::clipboard()->text(),
            "OLA Mitgliederverwaltung\r\n\r\nMitglied 12: IBAN fehlt\r\n\r\nEnde");
  EXPECT_EQ(frm->windowTitle(), "Mitgliederverwaltung");
  EXPECT_EQ(frm->kntrVordergrund->text(), "&Immer im Vordergrund");
  delete frm;
}

TEST_F(Fenster, MeldungsfensterDrucktSeitenweise) {
  TfrmMeldung frm;
  for (int i = 1; i <= 150; ++i) frm.ZeileHinzufuegen(QStringLiteral("Zeile %1").arg(i));
  QPrinter drucker;
  drucker.setOutputFormat(QPrinter::PdfFormat);
  drucker.setOutputFileName(ordner.filePath("meldung.pdf"));
  ASSERT_TRUE(frm.DruckeAuf(drucker));
  QFile pdf(ordner.filePath("meldung.pdf"));
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  // 150 lines of 10 pt need a few pages, never one per line.
  const qsizetype seiten = pdf.readAll().count("/Type /Page\n");
  EXPECT_GE(seiten, 2);
  EXPECT_LE(seiten, 4);
  // The print job takes the window title as its document name.
  EXPECT_EQ(drucker.docName(), "Mitgliederverwaltung");
}

TEST_F(Fenster, MeldungsfensterVorneNachEinstellung) {
  // With setting 206 written as 1, the window opens ticked and stays on top.
  EinstellungSchreibenZahl(206, 1);
  QPointer<TfrmMeldung> frm = new TfrmMeldung;
  frm->show();
  EXPECT_TRUE(frm->kntrVordergrund->isChecked());
  EXPECT_TRUE(frm->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  // Unticking drops the stay-on-top flag without hiding the window.
  frm->kntrVordergrund->click();
  EXPECT_FALSE(frm->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(frm->isVisible());
  frm->Button1->click();  // closing frees it
  // Closing only schedules the deletion. Sending the deferred-delete events carries it out, and
  // the QPointer then becomes null.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(frm.isNull());
}

TEST_F(Fenster, ProgramminfoZweiModi) {
  {  // confirmation: unticked and open; closing without the tick is no OK
    BeimNaechstenModalenFenster([](QWidget* w) {
      auto* frm = static_cast<TfrmUeber*>(w);
      EXPECT_FALSE(frm->kntrGelesen->isChecked());
      EXPECT_TRUE(frm->kntrGelesen->isEnabled());
      // A click on this label while the box is unticked closes the window with Rejected.
      QTest::mouseClick(frm->bezProgInfoLiz, Qt::LeftButton);
    });
    EXPECT_EQ(ZeigeModal<TfrmUeber>(TfrmUeber::mdBestaetigen), QDialog::Rejected);
  }
  {  // ticked, then a click on a label closes with OK
    BeimNaechstenModalenFenster([](QWidget* w) {
      auto* frm = static_cast<TfrmUeber*>(w);
      // Tick first; then the OK label closes with Accepted.
      frm->kntrGelesen->click();
      EXPECT_TRUE(frm->isVisible());  // the check box itself does not close
      QTest::mouseClick(frm->bezOK, Qt::LeftButton);
    });
    EXPECT_EQ(ZeigeModal<TfrmUeber>(TfrmUeber::mdBestaetigen), QDialog::Accepted);
  }
  {  // information mode: ticked and locked, Escape gives OK
    BeimNaechstenModalenFenster([](QWidget* w) {
      auto* frm = static_cast<TfrmUeber*>(w);
      EXPECT_TRUE(frm->kntrGelesen->isChecked());
      EXPECT_FALSE(frm->kntrGelesen->isEnabled());
      // The version label shows Ausgabetext.
      EXPECT_EQ(frm->bezProgInfoVer->text(), Ausgabetext());
      QTest::keyClick(frm, Qt::Key_Escape);
    });
    EXPECT_EQ(ZeigeModal<TfrmUeber>(TfrmUeber::mdInformieren), QDialog::Accepted);
  }
}

TEST_F(Fenster, SchriftAusDerEinstellung) {
  // Collects the error message about the bad font setting.
  TTestInteraktion meldungen;
  // Fields in order, as the expectations show: family, size, colour, bold, italic, underline; a
  // colour of 255 reads as pure red.
  EinstellungSchreiben(132, "Courier New;12;255;1;1;0");
  QFont schrift;
  QColor farbe;
  EXPECT_TRUE(SchriftLesen(32, schrift, &farbe));
  EXPECT_EQ(schrift.family(), "Courier New");
  EXPECT_EQ(schrift.pointSize(), 12);
  EXPECT_TRUE(schrift.bold());
  EXPECT_TRUE(schrift.italic());
  EXPECT_FALSE(schrift.underline());
  EXPECT_EQ(farbe, QColor(255, 0, 0));

  // A size that is no number: the name is still set, the size kept, and the
  // user is told.
  EinstellungSchreiben(132, "Arial;gross;0;0;0;1");
  // A size that is not a number makes SchriftLesen return false. It still sets the family and
  // underline, keeps size 12 from the earlier call, and reports one error quoting the whole
  // setting text.
  EXPECT_FALSE(SchriftLesen(32, schrift));
  EXPECT_EQ(schrift.family(), "Arial");
  EXPECT_EQ(schrift.pointSize(), 12);
  EXPECT_TRUE(schrift.underline());
  ASSERT_EQ(meldungen.Meldungen.size(), 1u);
  EXPECT_EQ(meldungen.Meldungen[0].text,
            QStringLiteral("Programmausführungsfehler beim Einstellen der Schriftart Arial;gross;0;0;0;1. "
                           "Kontrollieren Sie bitte, ob die Schrift korrekt installiert ist!"));
  EXPECT_EQ(meldungen.Meldungen[0].art, mtFehler);
}
