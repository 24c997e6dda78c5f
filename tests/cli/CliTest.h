#pragma once
// What the ola-cli tests share: a temporary folder with the club file and a
// settings file of its own, ola-cli run on them, the saved file read back as
// "Admin", and the user "Mia" with few rights.

#include "core/U_OLA.h"
#include "hilfe/Prozesslauf.h"
#include "hilfe/TestInteraktion.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

class CliTest : public ::testing::Test {
protected:
  // ola-cli without a terminal, with the given passwords in the environment
  // (empty: variable not set).
  TLauf Starte(const QStringList &argumente, const QString &kennwort = {},
               const QString &neuesKennwort = {}) {
    return StarteCli(argumente, ordner.filePath("ola.ini"), kennwort,
                     neuesKennwort);
  }

  // Hands the saved club file, opened as "Admin", to 'lies'.
  template <class F> void LiesDatei(F lies) {
    TTestInteraktion ia;
    ia.Anmeldungen = {{"Admin", ""}};
    const auto db = TOLA::Oeffne(datei);
    ASSERT_TRUE(db);
    lies(*db);
  }

  // The user "Mia" with the password "mia" and only the given rights.
  static void NeueBenutzerinMia(TOLA &db, quint32 rechte) {
    TBenutzer &mia = db.Benutzer.Neu();
    mia.Name = "Mia";
    mia.Rechte = rechte;
    mia.SetzeKennwort("mia");
  }

  QTemporaryDir ordner;
  QString datei = ordner.filePath("verein.ola");
};
