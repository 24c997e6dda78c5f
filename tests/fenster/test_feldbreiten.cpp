// Narrow fields stay narrow: a wide window does not stretch margins of two
// digits or a bank name over its whole width. With OLA_SCHAUBILD=feldbreiten
// the windows are also saved as pictures into OLA_SCHAUBILD_ORDNER.

#include "config/F_Einstellungen.h"
#include "config/F_OLADateieinstellungen.h"
#include "config/F_OLAKonten.h"
#include "config/U_StammdatenformularKlassen.h"
#include "core/U_OLA.h"

#include "hilfe/Beispieldaten.h"
#include "hilfe/Einstellungsordner.h"
#include "hilfe/TestInteraktion.h"

#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QtTest/QTest>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

class Feldbreiten : public ::testing::Test {
 protected:
  void SetUp() override {
    ErzeugeBeispieldatenbank(db, 20, 7);
    db.SetzeAktBenutzer(db.Administrator());
  }
  TEinstellungsordner ordner;
  TTestInteraktion interaktion;
  TOLA db;
};

TEST_F(Feldbreiten, SchmaleFelderBleibenSchmalImBreitenFenster) {
  const QString bilder = qgetenv("OLA_SCHAUBILD") == "feldbreiten"
                             ? qEnvironmentVariable("OLA_SCHAUBILD_ORDNER", QStringLiteral("/tmp"))
                             : QString();
  TKontoformular konto(db, db.Stammdaten.Vereinskonten[0], nullptr);
  struct TFall {
    const char* name;
    std::function<std::unique_ptr<QWidget>(QWidget*&)> fenster;  // sets the field
    int hoechstens;                                              // pixels
  } faelle[] = {
      {"Druckabstand oben",
       [](QWidget*& feld) {
         auto f = std::make_unique<TfrmEinstellungen>();
         f->Register1->setCurrentIndex(TfrmEinstellungen::seiteDrucken);
         feld = f->txtRandOben;
         return f;
       },
       100},
      {"Zeilenabstand",
       [](QWidget*& feld) {
         auto f = std::make_unique<TfrmEinstellungen>();
         f->Register1->setCurrentIndex(TfrmEinstellungen::seiteDrucken);
         feld = f->txtZeilenabstand;
         return f;
       },
       120},
      {"Geldinstitut",
       [&](QWidget*& feld) {
         auto f = std::make_unique<TfrmOLAKonten>(konto);
         feld = f->txtBank;
         return f;
       },
       450},
      {"Dateibeschreibung",
       [&](QWidget*& feld) {
         auto f = std::make_unique<TfrmOLADateiEinst>(db);
         for (int i = 0; i < f->regAuswahl->count(); ++i)
           if (f->regAuswahl->tabText(i).contains(QStringLiteral("Dateie"))) f->regAuswahl->setCurrentIndex(i);
         feld = f->txtDatBez;
         return f;
       },
       450},
      {"Stellen der Mitgliedsnummer",
       [&](QWidget*& feld) {
         auto f = std::make_unique<TfrmOLADateiEinst>(db);
         for (int i = 0; i < f->regAuswahl->count(); ++i)
           if (f->regAuswahl->tabText(i).contains(QStringLiteral("Dateie"))) f->regAuswahl->setCurrentIndex(i);
         feld = f->txtMGNFormat;
         return f;
       },
       120},
  };
  for (const TFall& f : faelle) {
    QWidget* feld = nullptr;
    const auto fenster = f.fenster(feld);
    ASSERT_NE(feld, nullptr) << f.name;
    fenster->resize(900, fenster->sizeHint().height());
    fenster->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fenster.get())) << f.name;
    ASSERT_GE(fenster->width(), 900) << f.name;
    EXPECT_TRUE(feld->isVisible()) << f.name;
    EXPECT_LE(feld->width(), f.hoechstens) << f.name;
    // Still wide enough for what it holds.
    EXPECT_GE(feld->width(), 40) << f.name;
    // OLA_SCHAUBILD=feldbreiten: each window as a picture for a look at it.
    if (!bilder.isEmpty()) fenster->grab().save(bilder + QLatin1Char('/') + QString::fromUtf8(f.name) + ".png");
  }
}

}  // namespace
