#include "base/U_Datei.h"

#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray Inhalt(const QString& pfad) {
  QFile datei(pfad);
  return datei.open(QIODevice::ReadOnly) ? datei.readAll() : QByteArray("<fehlt>");
}

}  // namespace

TEST(Datei, SchreibtAtomarUndNenntDenGrundEinesFehlers) {
  QTemporaryDir ordner;
  ASSERT_TRUE(ordner.isValid());
  const QString ziel = ordner.filePath("ziel.txt");
  ASSERT_TRUE(SchreibeDateiAtomar(ziel, QByteArray("alt")));
  EXPECT_EQ(Inhalt(ziel), "alt");

  // The writer gives up half way: the old content stays, the file was made.
  TSchreibfehler fehler;
  EXPECT_FALSE(SchreibeDateiAtomar(
      ziel, [](QIODevice& datei) { return SchreibeAlles(datei, "halb") && false; }, &fehler));
  EXPECT_TRUE(fehler.Geoeffnet);
  EXPECT_EQ(Inhalt(ziel), "alt");

  // No folder to put it in: not even the temporary file can be made.
  fehler = {};
  EXPECT_FALSE(SchreibeDateiAtomar(
      ordner.filePath("fehlt/ziel.txt"), [](QIODevice& datei) { return SchreibeAlles(datei, "neu"); }, &fehler));
  EXPECT_FALSE(fehler.Geoeffnet);
  EXPECT_FALSE(fehler.Text.isEmpty());

  EXPECT_TRUE(SchreibeDateiAtomar(ziel, [](QIODevice& datei) { return SchreibeAlles(datei, "neu"); }));
  EXPECT_EQ(Inhalt(ziel), "neu");
  // No temporary file is left behind.
  EXPECT_EQ(QDir(ordner.path()).entryList(QDir::Files), QStringList{"ziel.txt"});
}
