#pragma once
// Window tests on the table windows of a sample club.

#include "lists/F_Tabelle.h"

#include "tools/U_Beispielverein.h"
#include "core/U_AktDatenbank.h"
#include "core/U_OLA.h"
#include "base/U_Datum.h"

#include "hilfe/Beispieldaten.h"
#include "hilfe/Einstellungsordner.h"
#include "hilfe/TestInteraktion.h"

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

// Deletes every table window still open. Deleting a window deletes its
// menus, which are top-level widgets too, so the list is taken first and
// guarded.
inline void SchliesseAlleTabellenfenster() {
  QList<QPointer<TfrmTab>> fenster;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* tab = qobject_cast<TfrmTab*>(w)) fenster << tab;
  for (const QPointer<TfrmTab>& f : fenster) delete f.data();
}

// A sample club of the size given, logged in as administrator, with the
// clock on the club's reference day and the settings in a temporary folder.
// The fixture owns the database like the main window does, so closing the
// last table never frees it; every table window left open is closed after
// the test.
class TTabellenfensterTest : public ::testing::Test {
 protected:
  TTabellenfensterTest(int mitglieder, quint32 saat) : FMitglieder(mitglieder), FSaat(saat) {}

  void SetUp() override {
    SetzeHeuteFuerTests(Beispielverein::Bezugstag());
    ErzeugeBeispieldatenbank(db, FMitglieder, FSaat);
    db.SetzeAktBenutzer(db.Administrator());
    db.Anmelden(this, [] { return QStringLiteral("Test"); }, nullptr);
  }
  void TearDown() override {
    SchliesseAlleTabellenfenster();
    db.Abmelden(this);
    EchteUhrVerwenden();
  }

  TEinstellungsordner ordner;
  TTestInteraktion interaktion;
  TDatenbankbesitz besitz;
  TOLA& db = *besitz.Uebernehmen(std::make_unique<TOLA>());

 private:
  int FMitglieder;
  quint32 FSaat;
};
