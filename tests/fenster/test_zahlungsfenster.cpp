// The payment windows on the offscreen platform: the payment check with its
// report, the invoice dialog, the SEPA conversion and the bank information
// window, on the sample club and a small bank directory.
//
// With OLA_SCHAUBILD=pruefen or =bankinfo the test "Schaubild" shows the
// payment check after a run or the bank information window for
// OLA_SCHAUBILD_SEKUNDEN seconds (default 6) for scripts/screenshots.

#include "tools/U_Beispielverein.h"
#include "core/U_Mitglied.h"
#include "core/U_OLA.h"
#include "lists/F_Tabelle.h"
#include "payments/F_BankInfo.h"
#include "payments/F_Rechnungen.h"
#include "payments/F_SEPAUmstellung.h"
#include "payments/F_ZahlungenPruefen.h"
#include "payments/U_Bank.h"
#include "payments/U_Zahlungsbericht.h"
#include "core/U_AktDatenbank.h"
#include "base/U_Datum.h"
#include "base/U_Einstellungen.h"

#include "hilfe/Modal.h"
#include "hilfe/Beispieldaten.h"
#include "hilfe/Einstellungsordner.h"
#include "hilfe/TestInteraktion.h"
#include "payments/BankTestdaten.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The open table windows, by title; closing them frees them.
QStringList TabellenSchliessen() {
  QStringList titel;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* tabelle = qobject_cast<TfrmTab*>(w)) {
      titel << tabelle->Tabelle().Vorlage.Titel;
      tabelle->close();
    }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return titel;
}

class Zahlungsfenster : public ::testing::Test {
 protected:
  void SetUp() override {
    SetzeHeuteFuerTests(Beispielverein::Bezugstag() + 40);  // 10.02.2025
    ErzeugeBeispieldatenbank(db, 40, 7);
    db.ZaehleNeu();
    db.SetzeAktBenutzer(db.Administrator());
    db.KennwortBestaetigt = true;
    // Table windows sign off from the database when they close; the fixture
    // stays signed on so that the last one does not free it.
    db.Anmelden(this, [] { return QStringLiteral("Test"); }, nullptr);
  }
  void TearDown() override {
    TabellenSchliessen();
    SetzeAktBankverzeichnis(nullptr);
    EchteUhrVerwenden();
  }
  QString LetzteMeldung() const { return ia.Meldungen.empty() ? QString() : ia.Meldungen.back().text; }

  TEinstellungsordner ordner;
  TTestInteraktion ia;
  TOLA db;
};

TEST_F(Zahlungsfenster, BerechnenFuelltDenReport) {
  TfrmZahlungenPruefen fenster(db);
  EXPECT_EQ(fenster.calDatum->selectedDate(), QDate(2025, 12, 31));
  EXPECT_EQ(fenster.calDatum->firstDayOfWeek(), Qt::Monday);
  EXPECT_EQ(fenster.lstReport->topLevelItemCount(), 0);
  fenster.chkGanzesJahr->setChecked(true);
  QTest::mouseClick(fenster.befBerechnen, Qt::LeftButton);

  const QStringList zeilen = fenster.Zeilen();
  ASSERT_FALSE(zeilen.isEmpty());
  EXPECT_EQ(zeilen, ZahlungsberichtZeilen(db.Stammdaten));
  ASSERT_EQ(fenster.lstReport->topLevelItemCount(), zeilen.size());
  const QTreeWidgetItem* erste = fenster.lstReport->topLevelItem(0);
  EXPECT_EQ(erste->text(0), "Die Summe an Beiträgen entsteht durch");
  EXPECT_EQ(erste->text(1), QString::number(db.Stammdaten.Gesamtanzahl()) + " Mitglieder.");
  // A "Rechensumme" line fills all four columns.
  const int summe = zeilen.indexOf(QRegularExpression("Rechensumme:.*"));
  ASSERT_GE(summe, 0);
  EXPECT_FALSE(fenster.lstReport->topLevelItem(summe)->text(3).isEmpty());

  // The run's own message, and with findings the findings table.
  ASSERT_FALSE(ia.Meldungen.empty());
  EXPECT_TRUE(ia.Wartetexte.size() >= 1 && ia.Wartetexte.front() == "Überprüfe Zahlungen");
  const QStringList tabellen = TabellenSchliessen();
  if (LetzteMeldung().startsWith("Es wurden Fehler oder Hinweise festgestellt.")) {
    ASSERT_EQ(tabellen.size(), 1);
    EXPECT_TRUE(tabellen[0].startsWith("Fehler und Hinweise beim Einziehen")) << tabellen[0].toStdString();
  } else {
    EXPECT_TRUE(LetzteMeldung().startsWith("Es wurden keinerlei Fehler oder Hinweise festgestellt."));
    EXPECT_TRUE(tabellen.isEmpty());
  }
  EXPECT_TRUE(LetzteMeldung().endsWith(EuroText(db.Stammdaten.Gesamtsumme()) + ".")) << LetzteMeldung().toStdString();

  // A run without any payer empties the report again.
  for (const auto& m : db.Mitglieder) m->Zahlart = 3;
  QTest::mouseClick(fenster.befBerechnen, Qt::LeftButton);
  EXPECT_TRUE(fenster.Zeilen().isEmpty());
  EXPECT_EQ(fenster.lstReport->topLevelItemCount(), 0);
}

TEST_F(Zahlungsfenster, RechnungenNurMitGewaehlterOption) {
  TfrmOLARechnungen dialog(db);
  EXPECT_EQ(dialog.lblSchritt->text(), "Schritt 1 von 3: Berechnungszeitraum (Rechendatum)");
  EXPECT_TRUE(dialog.chkNullbeitrag->isChecked());  // from NullbetraegeMelden
  EXPECT_TRUE(dialog.chkGanzesJahr->font().bold());
  EXPECT_FALSE(dialog.befZurueck->isEnabled());
  dialog.calDatum->setSelectedDate(QDate(2025, 6, 30));
  QTest::mouseClick(dialog.befWeiter, Qt::LeftButton);
  EXPECT_EQ(dialog.lblSchritt->text(), "Schritt 2 von 3: Mitgliederselektion");
  dialog.optAlleMitglieder->setChecked(true);
  EXPECT_FALSE(dialog.befGesamtselektion->isEnabled());
  dialog.optNurSelektierte->setChecked(true);
  EXPECT_TRUE(dialog.befListenselektion->isEnabled());
  dialog.optAlleMitglieder->setChecked(true);
  QTest::mouseClick(dialog.befWeiter, Qt::LeftButton);
  EXPECT_EQ(dialog.befWeiter->text(), "OK");
  EXPECT_EQ(dialog.lblNeuesDatum->text(), "Neues Rechendatum : 30.06.2025");

  // OK without a choice is refused and runs nothing.
  QTest::mouseClick(dialog.befWeiter, Qt::LeftButton);
  ASSERT_EQ(ia.Meldungen.size(), 1u);
  EXPECT_EQ(ia.Meldungen[0].text,
            "Sie müssen wählen, ob die Rechendaten (Beitrag-Bezahlt-Datum) in den OAL-Datensätzen nun aktualisiert "
            "werden sollen!");
  EXPECT_EQ(ia.Meldungen[0].art, mtFehler);
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  EXPECT_TRUE(ia.Wartetexte.empty());

  dialog.optAktualisieren->setChecked(true);
  QTest::mouseClick(dialog.befWeiter, Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(ia.Wartetexte.front(), "Erstelle Rechnungen");
  const qint32 datum = TagAus(2025, 6, 30);
  int vorlaeufig = 0;
  for (const auto& m : db.Mitglieder) vorlaeufig += m->VorlZahldatum == datum;
  const QStringList tabellen = TabellenSchliessen();
  ASSERT_GT(vorlaeufig, 0);
  ASSERT_FALSE(tabellen.isEmpty());
  EXPECT_EQ(tabellen[0], "Mitgliedsbeiträge der Rechnungszahler (Rechendatum: 30.06.2025)");
  EXPECT_TRUE(LetzteMeldung().startsWith("Es wurden ")) << LetzteMeldung().toStdString();
}

class SepaUmstellung : public Zahlungsfenster {
 protected:
  void SetUp() override {
    Zahlungsfenster::SetUp();
    bank = std::make_unique<TBank>(QStringList{verzeichnis.Pfad()});
    ASSERT_TRUE(bank->Geoeffnet());
    SetzeAktBankverzeichnis(bank.get());
  }
  TVerzeichnisOrdner verzeichnis{{TTestbank("12345678", "09", "Musterbank"),
                                   TTestbank("12345679", "33", "Andere Regel", "000501")}};
  std::unique_ptr<TBank> bank;
};

TEST_F(SepaUmstellung, IBANUndMandateMitZaehlmeldung) {
  std::vector<TMitglied*> konten;
  for (const auto& m : db.Mitglieder)
    if (m->Konto) konten.push_back(m.get());
  ASSERT_GE(konten.size(), 5u);
  for (TMitglied* m : konten) m->Konto->IBAN = QStringLiteral("DE00 vorhanden");
  struct TFall {
    QString blz;
    QString konto;
  };
  const TFall faelle[] = {
      {"12345678", "0000012345"},  // generated
      {"12345679", "0000012345"},  // other IBAN rule: failure
      {"87654321", "0000012345"},  // not in the directory: failure
      {"00000000", "0000012345"},  // no bank code: nowhere
      {"", "0000012345"},          // nowhere
  };
  for (size_t i = 0; i < std::size(faelle); ++i) {
    konten[i]->Konto->IBAN.clear();
    konten[i]->Konto->Bankleitzahl = faelle[i].blz;
    konten[i]->Konto->Kontonummer = faelle[i].konto;
  }

  TfrmOLASepaUmst dialog(db, *bank);
  EXPECT_EQ(dialog.txtMandDat->text(), "10.02.2025");
  EXPECT_FALSE(dialog.befIBAN->isEnabled());
  dialog.CheckBox2->setChecked(true);
  EXPECT_FALSE(dialog.befMandate->isEnabled());
  dialog.CheckBox1->setChecked(true);  // the first alone decides nothing
  EXPECT_FALSE(dialog.befIBAN->isEnabled());
  dialog.CheckBox2->setChecked(false);
  dialog.CheckBox2->setChecked(true);
  ASSERT_TRUE(dialog.befIBAN->isEnabled());
  ASSERT_TRUE(dialog.befMandate->isEnabled());

  db.Modifiziert = false;
  QTest::mouseClick(dialog.befIBAN, Qt::LeftButton);
  EXPECT_EQ(LetzteMeldung(),
            "Es wurde bei 1 Mitgliedern die IBAN generiert. Bei 2 konnte leider keine IBAN automatisch berechnet "
            "werden.");
  const QString iban = konten[0]->Konto->IBAN;
  EXPECT_EQ(iban.mid(4), "123456780000012345");
  EXPECT_EQ(TBank::PruefeIBAN(iban, true), bpOK) << iban.toStdString();
  for (size_t i = 1; i < std::size(faelle); ++i) EXPECT_TRUE(konten[i]->Konto->IBAN.isEmpty()) << i;
  EXPECT_EQ(konten[5]->Konto->IBAN, "DE00 vorhanden");
  EXPECT_TRUE(db.Modifiziert);

  // An unreadable date changes nothing.
  const QString vorher = konten[0]->Konto->Mandatsreferenz;
  dialog.txtMandDat->setText("31.02.2024");
  QTest::mouseClick(dialog.befMandate, Qt::LeftButton);
  EXPECT_EQ(ia.Meldungen.back().art, mtFehler);
  EXPECT_EQ(konten[0]->Konto->Mandatsreferenz, vorher);

  // Twice: the same references, the date set again.
  for (const QString& text : {QString("01.02.2024"), QString("15.03.2024")}) {
    ia.Antworten = {erJa};
    dialog.txtMandDat->setText(text);
    QTest::mouseClick(dialog.befMandate, Qt::LeftButton);
    EXPECT_EQ(LetzteMeldung(), QStringLiteral("Es wurden bei %1 Mitgliedern die Mandate erstellt.").arg(konten.size()));
    for (TMitglied* m : konten) {
      EXPECT_EQ(m->Konto->Mandatsreferenz, m->MandatsreferenzVorschlag(m->Vorname, m->Geburtsdatum));
      EXPECT_EQ(m->Konto->Mandatsdatum, TextZuDatum(text));
    }
  }
}

TEST_F(SepaUmstellung, BankdatenFensterSuchtUndMeldet) {
  auto wert = [](QDialog& f, const char* name) { return f.findChild<QLabel*>(name)->text(); };
  bool gesehen = false;
  BeimNaechstenModal<QDialog>([&](QDialog& f) {
    auto* blz = f.findChild<QLineEdit*>("txtBLZ");
    EXPECT_EQ(blz->text(), "00000000");
    EXPECT_EQ(blz->maxLength(), 8);
    for (const char* name : {"lblBezeichnung", "lblKurzbezeichnung", "lblSitz", "lblPruefverfahren", "lblBIC",
                             "lblIBANRegel"})
      EXPECT_EQ(wert(f, name), "---") << name;
    // The test directory carries no validity: the window says so.
    EXPECT_EQ(wert(f, "lblVerzeichnisStand"), QString::fromUtf8("BLZ-Verzeichnis Gültigkeit unbekannt"));
    EXPECT_TRUE(ia.Meldungen.empty());
    QTest::mouseClick(f.findChild<QPushButton*>("befSuchen"), Qt::LeftButton);
    EXPECT_EQ(LetzteMeldung(), "Die angegebene Bankleitzahl wurde im BLZ-Verzeichnis nicht gefunden.");
    EXPECT_EQ(wert(f, "lblBezeichnung"), "");
    blz->setText("12345679");
    QTest::mouseClick(f.findChild<QPushButton*>("befSuchen"), Qt::LeftButton);
    EXPECT_EQ(wert(f, "lblBezeichnung"), "Andere Regel");
    EXPECT_EQ(wert(f, "lblSitz"), "10115 Berlin");
    EXPECT_EQ(wert(f, "lblPruefverfahren"), "033 (implementiert)");
    EXPECT_EQ(wert(f, "lblIBANRegel"), "0005.01 (nicht implementiert)");
    EXPECT_EQ(blz->selectedText(), "12345679");
    gesehen = true;
    QTest::mouseClick(f.findChild<QPushButton*>("befSchliessen"), Qt::LeftButton);
  });
  ZeigeBankdaten(nullptr);
  EXPECT_TRUE(gesehen);

  // A given code is looked up when the window opens.
  ia.Meldungen.clear();
  QString verfahren;
  BeimNaechstenModal<QDialog>([&](QDialog& f) {
    verfahren = wert(f, "lblPruefverfahren");
    f.reject();
  });
  ZeigeBankdaten(nullptr, "12345678");
  EXPECT_EQ(verfahren, "009 (implementiert)");
  EXPECT_TRUE(ia.Meldungen.empty());
}

TEST_F(SepaUmstellung, Schaubild) {
  const QByteArray art = qgetenv("OLA_SCHAUBILD");
  if (art.isEmpty()) GTEST_SKIP() << "nur für scripts/screenshots";
  const int sekunden = qEnvironmentVariableIntValue("OLA_SCHAUBILD_SEKUNDEN");
  const int dauer = (sekunden > 0 ? sekunden : 6) * 1000;
  if (art == "bankinfo") {
    QTimer::singleShot(dauer, [] {
      if (QWidget* w = QApplication::activeModalWidget()) w->close();
    });
    ZeigeBankdaten(nullptr, "12345678");
    return;
  }
  TfrmZahlungenPruefen fenster(db);
  QTest::mouseClick(fenster.befBerechnen, Qt::LeftButton);
  TabellenSchliessen();
  fenster.show();
  fenster.move(40, 40);
  QTest::qWait(dauer);
}

}  // namespace
