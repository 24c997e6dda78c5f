#include "base/U_Ini.h"

#include "hilfe/Dateihilfe.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

class Ini : public ::testing::Test {
 protected:
  QTemporaryDir ordner;
  QString datei = ordner.filePath("test.ini");

  void Schreibe(const QByteArray& inhalt) { ASSERT_TRUE(::Schreibe(datei, inhalt)); }
  QByteArray Inhalt() { return Lies(datei); }
};

// Comments, odd spacing, other sections and Windows-1252 bytes ("ä" = E4,
// "ö" = F6, "ß" = DF) must survive a write byte for byte.
const QByteArray kGemischt =
    "; Kommentar mit \xE4 und = Zeichen\r\n"
    "[Allgemein]\r\n"
    "  Farbe =  rot  \r\n"
    "Gr\xF6\xDF" "e=12\r\n"
    "\r\n"
    "[Zweite]\r\n"
    "Farbe=blau\r\n";

}  // namespace

TEST_F(Ini, SchreibenAendertNurDenWert) {
  Schreibe(kGemischt);
  ASSERT_TRUE(IniSchreiben("ALLGEMEIN", "farbe", QStringLiteral("grün"), datei));
  QByteArray erwartet = kGemischt;
  erwartet.replace("  Farbe =  rot  ", "  Farbe =  gr\xFCn  ");
  EXPECT_EQ(Inhalt(), erwartet);

  EXPECT_EQ(IniLesen("allgemein", QStringLiteral("GRÖßE"), "-", datei), "12");
  EXPECT_EQ(IniLesen("Zweite", "FARBE", "-", datei), "blau");
  EXPECT_EQ(IniLesen("Allgemein", "Farbe", "-", datei), QStringLiteral("grün"));
}

TEST_F(Ini, NeuerSchluesselAmAbschnittsendeNeuerAbschnittAmDateiende) {
  // LF line ends stay LF; the blank line before the next section stays put.
  Schreibe("[A]\nx=1\n\n[B]\ny=2");
  ASSERT_TRUE(IniSchreiben("a", "neu", "3", datei));
  EXPECT_EQ(Inhalt(), QByteArray("[A]\nx=1\nneu=3\n\n[B]\ny=2"));
  ASSERT_TRUE(IniSchreiben("B", "z", "4", datei));
  EXPECT_EQ(Inhalt(), QByteArray("[A]\nx=1\nneu=3\n\n[B]\ny=2\nz=4\n"));
  ASSERT_TRUE(IniSchreiben("C", "w", "5", datei));
  EXPECT_EQ(Inhalt(), QByteArray("[A]\nx=1\nneu=3\n\n[B]\ny=2\nz=4\n[C]\nw=5\n"));
}

TEST_F(Ini, DateiEndetMitEinzelnemWagenruecklauf) {
  // The lone CR at the end is completed to a line end, so the last value
  // keeps its text and the new key gets a line of its own.
  Schreibe("[A]\r\nx=1\r");
  ASSERT_TRUE(IniSchreiben("A", "y", "2", datei));
  EXPECT_EQ(Inhalt(), QByteArray("[A]\r\nx=1\r\ny=2\r\n"));
  Schreibe("[A]\r\nx=1\r");
  ASSERT_TRUE(IniSchreiben("B", "z", "3", datei));
  EXPECT_EQ(Inhalt(), QByteArray("[A]\r\nx=1\r\n[B]\r\nz=3\r\n"));
  EXPECT_EQ(IniLesen("A", "x", "-", datei), "1");
}

TEST_F(Ini, NeueDateiBekommtCRLF) {
  ASSERT_TRUE(IniSchreiben("S", "K", "V", datei));
  ASSERT_TRUE(IniSchreiben("S", "L", "W", datei));
  EXPECT_EQ(Inhalt(), QByteArray("[S]\r\nK=V\r\nL=W\r\n"));
}

TEST_F(Ini, OhneAbschnittOderSchluesselGeschiehtNichts) {
  EXPECT_FALSE(IniSchreiben("", "K", "V", datei));
  EXPECT_FALSE(IniSchreiben("S", "", "V", datei));
  EXPECT_FALSE(IniSchreiben("S", "a=b", "V", datei));
  EXPECT_FALSE(QFile::exists(datei));
  EXPECT_FALSE(IniSchreibenZahl("", "K", 1, datei));
  EXPECT_FALSE(QFile::exists(datei));
  // Nothing is stored with a substitute for a character the code page lacks.
  EXPECT_FALSE(IniSchreiben("S", "K", QStringLiteral("Łódź"), datei));
  EXPECT_FALSE(IniSchreiben("S", QStringLiteral("Kł"), "V", datei));
  EXPECT_FALSE(IniSchreiben(QStringLiteral("Şu"), "K", "V", datei));
  EXPECT_FALSE(QFile::exists(datei));
}

TEST_F(Ini, Lesefaelle) {
  const QString lang(300, QChar('x'));
  Schreibe("[S]\r\nleer=\r\nblank=   \r\nzitat=\"  a b  \"\r\nlang=" + lang.toLatin1() +
           "\r\ndoppelt=erst\r\ndoppelt=zweit\r\n;auskommentiert=1\r\n[T]\r\nnurT=1\r\n");
  struct Fall {
    const char* abschnitt;
    const char* schluessel;
    QString erwartet;
  } faelle[] = {
      {"S", "leer", "vorgabe"},      {"S", "blank", "vorgabe"}, {"S", "fehlt", "vorgabe"},
      {"", "leer", "vorgabe"},       {"S", "", "vorgabe"},      {"S", "zitat", "  a b  "},
      {"S", "lang", lang},           {"S", "doppelt", "erst"},  {"S", ";auskommentiert", "vorgabe"},
      {"S", "nurT", "vorgabe"},      {"t", "NURT", "1"},
  };
  for (const Fall& f : faelle)
    EXPECT_EQ(IniLesen(f.abschnitt, f.schluessel, "vorgabe", datei), f.erwartet) << f.abschnitt << "/" << f.schluessel;
  EXPECT_EQ(IniLesen("S", "leer", "vorgabe", ordner.filePath("fehlt.ini")), "vorgabe");
}

TEST_F(Ini, LangerWertUeberlebtDieRundreise) {
  const QString lang = QString(200, QChar(u'ä')) + "Ende";
  ASSERT_TRUE(IniSchreiben("S", "K", lang, datei));
  EXPECT_EQ(IniLesen("S", "K", "", datei), lang);
}

TEST_F(Ini, Zahlen) {
  Schreibe("[S]\nplus=+7\nminus=-5\ntext=abc\nhalb=12abc\ngross=9000000000\nleer=\n");
  struct Fall {
    const char* schluessel;
    qint64 erwartet;
  } faelle[] = {{"plus", 7}, {"minus", -5}, {"text", 99}, {"halb", 99}, {"gross", 9000000000LL}, {"leer", 99}, {"fehlt", 99}};
  for (const Fall& f : faelle) EXPECT_EQ(IniLesenZahl("S", f.schluessel, 99, datei), f.erwartet) << f.schluessel;

  ASSERT_TRUE(IniSchreibenZahl("S", "text", -8000000000LL, datei));
  EXPECT_EQ(IniLesenZahl("S", "text", 0, datei), -8000000000LL);
  EXPECT_TRUE(Inhalt().contains("\ntext=-8000000000\n"));
}

TEST_F(Ini, ZeilenumbruchImWertZerstoertDieDateiNicht) {
  ASSERT_TRUE(IniSchreiben("S", "K", "a\r\nb", datei));
  ASSERT_TRUE(IniSchreiben("S", "L", "c", datei));
  EXPECT_EQ(IniLesen("S", "K", "", datei), "a  b");
  EXPECT_EQ(IniLesen("S", "L", "", datei), "c");
}

TEST_F(Ini, GelesenWirdEinmalUndJedeFremdeAenderungGesehen) {
  // The file is kept after the first read only when it was last changed a
  // while ago; date it back so that the kept image is what answers.
  const auto zurueckdatieren = [this] {
    QThread::msleep(20);  // past the file system's time-stamp tick
    const struct timespec zeiten[2] = {{1600000000, 0}, {1600000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(datei).constData(), zeiten, 0), 0);
  };
  Schreibe("[A]\r\nx=1\r\ny=zwei\r\n[B]\r\nx=drei\r\n[A]\r\nx=zwilling\r\n");
  zurueckdatieren();
  EXPECT_EQ(IniLesen("A", "x", "", datei), "1");
  EXPECT_EQ(IniLesen("b", "X", "", datei), "drei");

  // Own writes move every later value: longer, emptied, a new key.
  ASSERT_TRUE(IniSchreiben("A", "x", "eins-lang", datei));
  EXPECT_EQ(IniLesen("A", "y", "", datei), "zwei");
  EXPECT_EQ(IniLesen("B", "x", "", datei), "drei");
  ASSERT_TRUE(IniSchreiben("A", "y", "", datei));
  EXPECT_EQ(IniLesen("A", "y", "vorgabe", datei), "vorgabe");
  ASSERT_TRUE(IniSchreiben("B", "neu", "4", datei));
  EXPECT_EQ(IniLesen("B", "neu", "", datei), "4");
  EXPECT_EQ(IniLesen("A", "x", "", datei), "eins-lang");
  EXPECT_EQ(Inhalt(), "[A]\r\nx=eins-lang\r\ny=\r\n[B]\r\nx=drei\r\nneu=4\r\n[A]\r\nx=zwilling\r\n");

  // Another program edits in place with the same size and even puts the old
  // time back: still seen.
  zurueckdatieren();
  EXPECT_EQ(IniLesen("B", "x", "", datei), "drei");
  {
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(Inhalt().indexOf("drei")));
    ASSERT_EQ(f.write("vier"), 4);
  }
  zurueckdatieren();
  EXPECT_EQ(IniLesen("B", "x", "", datei), "vier");
  // Replaced by a file of its own, or gone.
  Schreibe("[B]\r\nx=fuenf\r\n");
  EXPECT_EQ(IniLesen("B", "x", "", datei), "fuenf");
  ASSERT_TRUE(QFile::remove(datei));
  EXPECT_EQ(IniLesen("B", "x", "weg", datei), "weg");
}
