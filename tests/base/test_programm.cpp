// Version text, the once-per-edition confirmation and the instance lock.

#include "base/U_Einstellungen.h"
#include "base/U_Ini.h"
#include "base/U_Programm.h"

#include "hilfe/Einstellungsordner.h"

#include <QLockFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(Programm, VersionsUndAusgabetext) {
  EXPECT_EQ(VersionsText(3, 2, 4, 120), "3.2d.120");
  EXPECT_EQ(VersionsText(7, 2, 0, 5), "7.2.5");
  EXPECT_EQ(VersionsText(1, 0, 1, 3), "1.0a.3");
  EXPECT_EQ(Ausgabetext("7.2.5"), "Ausgabe 7.2.5, " + kAusgabeMonat);
  EXPECT_EQ(Ausgabetext(), Ausgabetext(VersionsText()));
}

TEST(Programm, ProgramminfoEinmalJeAusgabe) {
  TEinstellungsordner ordner;
  const QString datei = ordner.Einstellungsdatei();
  EXPECT_TRUE(ProgramminfoBestaetigungNoetig());  // fresh: setting 247 reads "0"
  ProgramminfoBestaetigt();
  EXPECT_EQ(IniLesen(EinstellungsAbschnitt(), "Letzte Version", "", datei), VersionsText());
  EXPECT_FALSE(ProgramminfoBestaetigungNoetig());
  EinstellungSchreiben(esLetzteVersion, "0.9b.1");  // an older edition was confirmed
  EXPECT_TRUE(ProgramminfoBestaetigungNoetig());
}

TEST(Programm, NurEineInstanz) {
  QTemporaryDir ordner;
  std::unique_ptr<QLockFile> erste = InstanzSperren(ordner.path());
  ASSERT_TRUE(erste);
  EXPECT_FALSE(InstanzSperren(ordner.path()));
  erste.reset();
  EXPECT_TRUE(InstanzSperren(ordner.path()));
}
