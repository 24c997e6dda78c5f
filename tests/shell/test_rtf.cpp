/*
 * Checks the RTF reader and writer: documents made of paragraphs and formatted runs are written
 * with Rtf::Schreibe and read back with Rtf::Lies, which must give equal paragraphs and, written
 * again, the same bytes. The helpers build runs through Rtf::HaengeAn, the same call the compared
 * documents go through. Other cases feed Lies RTF from another writer, embedded objects, and
 * broken or extreme input. They then check the plain text from Klartext, that reading takes under
 * two seconds, and that whatever was read survives a further write and read.
 */
#include "shell/U_RTF.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

namespace {

// Builds a format with only font and size set; sizes are in half points, so the default 24 is 12
// points, and every other field keeps its TRtfZeichen default.
TRtfZeichen Format(const QString& schrift = QStringLiteral("Tahoma"), int halbpunkte = 24) {
  TRtfZeichen f;
  f.Schrift = schrift;
  f.Halbpunkte = halbpunkte;
  return f;
}

// Each run is appended with Rtf::HaengeAn using its text and format; an empty list leaves a
// paragraph with no runs, which the two empty paragraphs below rely on.
TRtfAbsatz Absatz(std::initializer_list<TRtfLauf> laeufe, TRtfAusrichtung ausrichtung = TRtfAusrichtung::Links,
                  bool aufzaehlung = false) {
  TRtfAbsatz a;
  a.Ausrichtung = ausrichtung;
  a.Aufzaehlung = aufzaehlung;
  for (const TRtfLauf& l : laeufe) Rtf::HaengeAn(a, l.Text, l.Format);
  return a;
}

// Every format the note window offers, alone and mixed, and the characters
// that need escaping.
TRtfDokument AlleFormate() {
  TRtfDokument d;
  const TRtfZeichen normal = Format();
  TRtfZeichen fett = normal, kursiv = normal, unter = normal, alles = normal;
  fett.Fett = true;
  kursiv.Kursiv = true;
  unter.Unterstrichen = true;
  alles.Fett = alles.Kursiv = alles.Unterstrichen = true;
  // Colours are 0xRRGGBB values: the foreign RTF test below reads a table entry of red 255 as
  // 0xFF0000.
  alles.Farbe = 0x800080;
  d.Absaetze << Absatz({{"Normal ", normal}, {"fett ", fett}, {"kursiv ", kursiv}, {"unterstrichen", unter}});
  d.Absaetze << Absatz({{"alles zusammen", alles}, {" und zurück", normal}});
  for (quint32 farbe : {0xFF0000u, 0x00FF00u, 0x0000FFu, 0x808000u, 0xC0C0C0u, 0xFFFFFFu, 0x123456u}) {
    TRtfZeichen f = normal;
    f.Farbe = farbe;
    // The label is the colour as six lower-case hex digits with leading zeros, e.g. 0x00FF00 gives
    // "Farbe 00ff00".
    d.Absaetze << Absatz({{QStringLiteral("Farbe %1").arg(farbe, 6, 16, QLatin1Char('0')), f}});
  }
  // Sizes from 5 to 200 points are stored doubled, e.g. 72 points becomes Halbpunkte 144.
  for (int punkte : {5, 6, 8, 9, 10, 11, 12, 14, 16, 18, 20, 24, 28, 32, 40, 60, 72, 200})
    d.Absaetze << Absatz({{QStringLiteral("%1 Punkte").arg(punkte), Format(QStringLiteral("Arial"), 2 * punkte)}});
  // A null font name sits between two named fonts in one paragraph and must still compare equal
  // after the round trip.
  d.Absaetze << Absatz({{"Courier New", Format(QStringLiteral("Courier New"))},
                        {" und Standardschrift", Format(QString())},
                        {" Times", Format(QStringLiteral("Times New Roman"))}});
  d.Absaetze << Absatz({{"links", normal}}, TRtfAusrichtung::Links);
  d.Absaetze << Absatz({{"mittig", normal}}, TRtfAusrichtung::Mitte);
  d.Absaetze << Absatz({{"rechts", normal}}, TRtfAusrichtung::Rechts);
  d.Absaetze << Absatz({{"Punkt eins", normal}}, TRtfAusrichtung::Links, true);
  d.Absaetze << Absatz({{"Punkt zwei mittig", fett}}, TRtfAusrichtung::Mitte, true);
  d.Absaetze << Absatz({});
  // Braces, backslashes and the tab are RTF syntax and need escaping; the umlauts, euro sign and
  // quotes lie outside ASCII, and the next run adds U+2028 and an emoji that takes a UTF-16
  // surrogate pair.
  d.Absaetze << Absatz({{"Sonderzeichen: äöüÄÖÜß € „“ {Klammer} \\Rückstrich\\ \tTab", normal},
                        {QString::fromUtf8("Zeilen\u2028umbruch Ωμέγα 😀 "), normal},
                        {"  zwei Leerzeichen vorn", fett}});
  // The empty last paragraph must be kept and not lost at the end of the document.
  d.Absaetze << Absatz({});
  return d;
}

}  // namespace

TEST(Rtf, JedesFormatUebersteht_SchreibenUndLesen_Exakt) {
  const TRtfDokument dokument = AlleFormate();
  const QByteArray rtf = Rtf::Schreibe(dokument);
  const TRtfDokument gelesen = Rtf::Lies(rtf);
  // The counts are checked first so that the indexed comparison below stays in range.
  ASSERT_EQ(gelesen.Absaetze.size(), dokument.Absaetze.size());
  for (int i = 0; i < dokument.Absaetze.size(); ++i)
    EXPECT_EQ(gelesen.Absaetze[i], dokument.Absaetze[i]) << "Absatz " << i << ": " << gelesen.Klartext().toStdString();
  // Written again, the bytes are the same: a note saved unchanged stays as it was.
  EXPECT_EQ(Rtf::Schreibe(gelesen), rtf);
  // Only Windows-1252 bytes and ASCII escapes in the file.
  for (char c : rtf) EXPECT_TRUE(static_cast<unsigned char>(c) < 0x80) << int(c);
  // An empty document reads back as zero paragraphs, not as one empty paragraph.
  EXPECT_TRUE(Rtf::Lies(Rtf::Schreibe(TRtfDokument{})).Absaetze.isEmpty());
}

TEST(Rtf, LiestFremdesRtfMitTabellenAufzaehlungUndUnicode) {
  const QByteArray rtf =
      "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1031{\\fonttbl{\\f0\\fnil\\fcharset0 Tahoma;}"
      "{\\f1\\fnil\\fcharset2 Symbol;}{\\f2\\froman Times New Roman;}}\r\n"
      "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\r\n"
      "{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1 \r\n"
      "\\pard\\qc\\b\\f0\\fs32 Titel\\b0\\par\r\n"
      "\\pard{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}\\fi-360\\li720\\fs24 "
      "M\\'e4rz \\cf1 rot\\cf2\\i  blau\\cf0\\i0  \\u8364?\\par\r\n"
      "\\pard\\f2 Ende\\par\r\n}\r\n";
  const TRtfDokument d = Rtf::Lies(rtf);
  ASSERT_EQ(d.Absaetze.size(), 3);
  EXPECT_EQ(d.Klartext(), QStringLiteral("Titel\nMärz rot blau €\nEnde"));
  EXPECT_EQ(d.Absaetze[0].Ausrichtung, TRtfAusrichtung::Mitte);
  EXPECT_FALSE(d.Absaetze[0].Aufzaehlung);
  EXPECT_TRUE(d.Absaetze[0].Laeufe[0].Format.Fett);
  EXPECT_EQ(d.Absaetze[0].Laeufe[0].Format.Halbpunkte, 32);
  EXPECT_EQ(d.Absaetze[0].Laeufe[0].Format.Schrift, "Tahoma");
  EXPECT_TRUE(d.Absaetze[1].Aufzaehlung);
  EXPECT_EQ(d.Absaetze[1].Ausrichtung, TRtfAusrichtung::Links);
  // Each change of colour or italics starts a new run: "März ", "rot", " blau" and " €".
  ASSERT_EQ(d.Absaetze[1].Laeufe.size(), 4);
  EXPECT_EQ(d.Absaetze[1].Laeufe[1].Format.Farbe, 0xFF0000u);
  EXPECT_EQ(d.Absaetze[1].Laeufe[2].Format.Farbe, 0x0000FFu);
  EXPECT_TRUE(d.Absaetze[1].Laeufe[2].Format.Kursiv);
  // After \cf0 the run reads with Farbe 0.
  EXPECT_EQ(d.Absaetze[1].Laeufe[3].Format.Farbe, 0u);
  EXPECT_FALSE(d.Absaetze[2].Aufzaehlung);
  EXPECT_EQ(d.Absaetze[2].Laeufe[0].Format.Schrift, "Times New Roman");
}

TEST(Rtf, ObjekteBilderUndFeldbefehleBleibenUnsichtbar) {
  const QByteArray rtf =
      "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 vor "
      "{\\object\\objemb{\\*\\objclass Package}{\\*\\objdata 0105000002000000 cmd.exe}{\\result versteckt}}"
      "{\\pict\\wmetafile8 0a0b0c}"
      "{\\field{\\*\\fldinst HYPERLINK \"file:///c:/x.exe\"}{\\fldrslt sichtbar}}"
      "{\\*\\unbekannt geheim}{\\info{\\author A}} "
      "\\bin5 {{{{}nach}";
  // \bin5 takes the five bytes "{{{{}" as raw data, so they open no groups and "nach" stays in the
  // outer group; the object, picture, \* and info groups show nothing, and of the field only its
  // \fldrslt text appears.
  EXPECT_EQ(Rtf::Lies(rtf).Klartext(), QStringLiteral("vor sichtbar nach"));
}

TEST(Rtf, KaputtesRtfWirdSoWeitWieMoeglichGezeigt) {
  struct TFall {
    const char* name;
    QByteArray rtf;
    QString text;
  };
  // 200000 nested groups; the expected "ab" means the text around the nesting is kept while "zu
  // tief" is not shown.
  const QByteArray tief = "{\\rtf1 a" + QByteArray(200000, '{') + "zu tief" + QByteArray(200000, '}') + "b}";
  // A case with a null QString as text, unlike the empty text of "leer", has its plain text left
  // unchecked; only time and round trip count there.
  const std::vector<TFall> faelle = {
      {"abgeschnitten", "{\\rtf1\\ansi\\b fett", "fett"},
      {"offene Gruppen", "{\\rtf1 x{\\i y{\\b z", "xyz"},
      {"zu viele schließende", "{\\rtf1 x}}}} y", "x"},
      {"sehr tiefe Verschachtelung", tief, "ab"},
      {"riesige Zahlen", "{\\rtf1\\fs99999999999999999999\\cf-99999999999\\f77777777777\\u99999999999 x\\uc-5 y}",
       QString()},
      {"Hexzeichen am Ende", "{\\rtf1 a\\'4", "a4"},
      {"bin über das Ende", "{\\rtf1 a\\bin999999999 xyz}", "a"},
      {"Rückstrich am Ende", "{\\rtf1 a\\", "a"},
      {"Unicode im Schriftnamen", "{\\rtf1{\\fonttbl{\\f0 A\\u127?\\'94b;}}\\f0 x}", "x"},
      {"kein RTF", "Zeile 1\r\nZeile 2 \xe4", "Zeile 1\nZeile 2 ä"},
      {"leer", "", ""},
  };
  for (const TFall& fall : faelle) {
    QElapsedTimer uhr;
    uhr.start();
    const TRtfDokument d = Rtf::Lies(fall.rtf);
    // Two seconds per case bounds the work for huge \bin counts and deep nesting.
    EXPECT_LT(uhr.elapsed(), 2000) << fall.name;
    if (!fall.text.isNull()) {
      EXPECT_EQ(d.Klartext(), fall.text) << fall.name;
    }
    // Whatever was read can be written and read back unchanged.
    EXPECT_EQ(Rtf::Lies(Rtf::Schreibe(d)), d) << fall.name;
  }
  // Every prefix of a well-formed note reads without harm.
  const QByteArray gut = Rtf::Schreibe(AlleFormate());
  // Each cut length from 0 to the full size is read, including the empty and the complete file;
  // only that reading returns is checked.
  for (qsizetype n = 0; n <= gut.size(); ++n) Rtf::Lies(gut.left(n));
}
