#include "base/U_Allgemein.h"

#include "base/U_Zeichensatz.h"
#include "hilfe/TestInteraktion.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

TEST(Allgemein, FelderEinesTextes) {
  struct Fall {
    QString text, trenner;
    int n;
    QString erwartet;
  } faelle[] = {
      {"a;b;c", ";", 2, "b"}, {"a;b;c", ";", 3, "c"}, {"a;b;c", ";", 4, ""}, {"a", ";", 2, ""},
      {"a;b", ";", 1, "a"},   {"a", ";", 1, "a"},     {";b", ";", 1, ""},    {"a;;c", ";", 3, "c"},
      {"a;b", ";", 0, ""},    {"a, b, c", ", ", 2, "b"}, {"abc", "", 1, "abc"}, {"abc", "", 2, ""},
  };
  for (const auto& f : faelle)
    EXPECT_EQ(Feld(f.text, f.trenner, f.n), f.erwartet) << f.text.toStdString() << " " << f.n;

  EXPECT_EQ(FeldZahl("x;42;y", ";", 2), 42);
  EXPECT_EQ(FeldZahl("x; -7 ;y", ";", 2), -7);
  EXPECT_EQ(FeldZahl("x;9000000000;y", ";", 2), 9'000'000'000);
  EXPECT_EQ(FeldZahl("x;4a;y", ";", 2), 0);
  EXPECT_EQ(FeldZahl("x", ";", 2), 0);

  EXPECT_EQ(AnzahlFelder("a;b;c", ";"), 3);
  EXPECT_EQ(AnzahlFelder("", ";"), 1);
  EXPECT_EQ(AnzahlFelder("aaaa", "aa"), 3);  // non-overlapping
}

TEST(Allgemein, AuffuellenUndUmformen) {
  EXPECT_EQ(OhneLeerzeichen(" a b  c "), "abc");
  EXPECT_EQ(Zusammenziehen("a  b   c ", u' '), "a b c ");
  EXPECT_EQ(Zusammenziehen(";;a;;;", u';'), ";a;");
  EXPECT_EQ(RechtsBuendig("ab", 4), "  ab");
  EXPECT_EQ(RechtsBuendig("abcdef", 4), "abcd");
  EXPECT_EQ(RechtsBuendig("ab", -1), "");
  EXPECT_EQ(MitNullen("42", 5), "00042");
  EXPECT_EQ(MitNullen("123456", 5), "123456");
  EXPECT_EQ(Anhaengen("  ", "b", ", "), "b");
  EXPECT_EQ(Anhaengen(" a ", "b", ", "), "a, b");
  EXPECT_EQ(SemikolonZuKomma("a;b;"), "a, b, ");
  EXPECT_EQ(SemikolonZuTab("a;b"), "a\tb");
}

TEST(Allgemein, ZahlenpruefungenUndWortsuche) {
  EXPECT_TRUE(IstGanzzahl("0123"));
  EXPECT_FALSE(IstGanzzahl(""));
  EXPECT_FALSE(IstGanzzahl("-1"));
  EXPECT_FALSE(IstGanzzahl("1,5"));
  EXPECT_TRUE(IstDezimal("1,5"));
  EXPECT_FALSE(IstDezimal("1.5"));
  EXPECT_FALSE(IstDezimal(""));

  EXPECT_TRUE(AlleWorteIn("", "egal"));
  EXPECT_TRUE(AlleWorteIn("  Mül  str ", "Müller, Hauptstraße"));
  EXPECT_FALSE(AlleWorteIn("Müller Bahnhof", "Müller, Hauptstraße"));
  EXPECT_FALSE(AlleWorteIn("müller", "Müller"));
}

TEST(Allgemein, BankleitzahlKontoUndIBAN) {
  EXPECT_EQ(BLZText("12345678"), "123 456 78");
  EXPECT_EQ(BLZText("123456789"), "123 456 78");
  EXPECT_EQ(BLZText("00000000"), "");
  EXPECT_EQ(BLZText("1234"), "1234");

  EXPECT_EQ(KontoText("0012345678"), "12 345 678");
  EXPECT_EQ(KontoText("0012345678", true), "0 012 345 678");
  EXPECT_EQ(KontoText("1234567890"), "1 234 567 890");
  EXPECT_EQ(KontoText("0000000000"), "");
  EXPECT_EQ(KontoText(""), "");
  EXPECT_EQ(KontoText("12345"), "12345");
  EXPECT_EQ(KontoText("000000000012"), "");  // only the first ten count

  EXPECT_EQ(IBANText("DE00123456780123456789"), "DE00 1234 5678 0123 4567 89");
  EXPECT_EQ(IBANText("DE001234"), "DE00 1234");
  EXPECT_EQ(IBANText(""), "");
}

TEST(Allgemein, HexInBeideRichtungen) {
  EXPECT_EQ(HexText("Aä€"), "41E480");
  EXPECT_EQ(HexZuText("41E480"), "Aä€");
  EXPECT_EQ(HexZuText("41e4"), "Aä");
  EXPECT_EQ(HexZuBytes("41424"), QByteArray("AB"));  // trailing odd digit ignored
  EXPECT_EQ(HexZuBytes("41G2"), QByteArray());        // not hex: nothing, not a shifted half
  EXPECT_EQ(HexZuBytes(" 414"), QByteArray());
  EXPECT_EQ(HexZuBytes(""), QByteArray());
}

TEST(Allgemein, VerschleiernUndEntschleiernHebenSichAuf) {
  QString alleZeichen;
  for (int b = 0; b < 256; ++b) alleZeichen += Cp1252::ByteNachZeichen(static_cast<unsigned char>(b));
  for (const QString& text : {QString(), QStringLiteral("x"), QStringLiteral("Geheim-Kennwort äöü €"), alleZeichen}) {
    const QString verschleiert = Verschleiern(text);
    EXPECT_EQ(Entschleiern(verschleiert), text);
    EXPECT_EQ(Entschleiern(Verschleiern(text, 3), 3), text);
    EXPECT_EQ(HexZuText(HexText(verschleiert)), verschleiert);
    if (text.size() > 1) {
      EXPECT_NE(verschleiert, text);
    }
  }
  // Position- and length-dependent: "ab" -> a^(1+14), b^(2+14), reversed.
  EXPECT_EQ(Cp1252::Kodiere(Verschleiern("ab")), QByteArray() + char('b' ^ 16) + char('a' ^ 15));
  EXPECT_NE(Verschleiern("aa").at(0), Verschleiern("aaa").at(0));
}

namespace {

class KopiereDateiTest : public ::testing::Test {
 protected:
  QString Pfad(const QString& name) const { return ordner.filePath(name); }
  void Schreibe(const QString& name, const QByteArray& inhalt) {
    QFile f(Pfad(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(inhalt);
  }
  QByteArray Lies(const QString& name) const {
    QFile f(Pfad(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<fehlt>");
  }
  QTemporaryDir ordner;
  TTestInteraktion interaktion;
};

}  // namespace

TEST_F(KopiereDateiTest, KopiertMehrereBloeckeUndUeberschreibt) {
  QByteArray gross;
  for (int i = 0; i < 100'000; ++i) gross.append(static_cast<char>(i * 7));
  Schreibe("quelle.ola", gross);
  Schreibe("ziel.ola", "alter, laengerer Inhalt der Zieldatei");
  EXPECT_TRUE(KopiereDatei(Pfad("quelle.ola"), Pfad("ziel.ola")));
  EXPECT_EQ(Lies("ziel.ola"), gross);
  Schreibe("leer", "");
  EXPECT_TRUE(KopiereDatei(Pfad("leer"), Pfad("ziel.ola")));
  EXPECT_EQ(Lies("ziel.ola"), QByteArray());
  EXPECT_TRUE(interaktion.Meldungen.empty());
}

TEST_F(KopiereDateiTest, FehlerMeldetUndLaesstDasZielUnberuehrt) {
  Schreibe("ziel.ola", "bleibt");
  EXPECT_FALSE(KopiereDatei(Pfad("fehlt.ola"), Pfad("ziel.ola")));
  EXPECT_FALSE(KopiereDatei(ordner.path(), Pfad("ziel.ola")));  // a folder is no readable file
  EXPECT_EQ(Lies("ziel.ola"), "bleibt");

  Schreibe("quelle.ola", "Inhalt");
  EXPECT_FALSE(KopiereDatei(Pfad("quelle.ola"), Pfad("gibtsnicht/ziel.ola")));
  EXPECT_FALSE(KopiereDatei(Pfad("quelle.ola"), ordner.path()));

  ASSERT_EQ(interaktion.Meldungen.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(interaktion.Meldungen[i].art, mtFehler);
    EXPECT_EQ(interaktion.Meldungen[i].knoepfe, kOK);
    EXPECT_EQ(interaktion.Meldungen[i].text,
              i < 2 ? "Fehler beim Öffnen der Quelldatei." : "Fehler beim Öffnen der Zieldatei.");
  }
  EXPECT_FALSE(QDir(ordner.path()).exists("gibtsnicht"));
  EXPECT_EQ(QDir(ordner.path()).entryList(QDir::Files), QStringList({"quelle.ola", "ziel.ola"}));
}

TEST(Allgemein, OffeneEingabenSindKeinZiel) {
  QTemporaryDir ordner;
  const QString datei = ordner.filePath(QStringLiteral("verein.ola"));
  const QString verweis = ordner.filePath(QStringLiteral("verweis.ola"));
  const QString fest = ordner.filePath(QStringLiteral("fest.ola"));
  QFile f(datei);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  ASSERT_TRUE(QFile::link(datei, verweis));
  ASSERT_EQ(::link(QFile::encodeName(datei).constData(), QFile::encodeName(fest).constData()), 0);
  QString name = datei;
  {
    const TOffeneEingabe offen([&name] { return name; });
    EXPECT_TRUE(OffeneEingaben().contains(datei));
    for (const QString& ziel : {datei, verweis, fest, ordner.path() + QStringLiteral("/./verein.ola")})
      EXPECT_FALSE(ZielKonflikt(ziel).isEmpty()) << ziel.toStdString();
    EXPECT_TRUE(ZielKonflikt(ordner.filePath(QStringLiteral("export.txt"))).isEmpty());
    name = ordner.filePath(QStringLiteral("neu.ola"));  // "save as": the new name is guarded
    EXPECT_FALSE(ZielKonflikt(name).isEmpty());
    EXPECT_TRUE(ZielKonflikt(datei).isEmpty());
  }
  EXPECT_TRUE(ZielKonflikt(name).isEmpty());
  EXPECT_FALSE(OffeneEingaben().contains(name));
}
