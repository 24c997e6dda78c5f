/*
 * Tests the tagged field format of TDateiEA records. Each field starts with a little-endian 16-bit
 * word that holds the id in its upper bits and a kind in its low four bits, followed by whatever
 * length and value the kind requires. Two sample records are used: TProbe has one field of each
 * kind plus a TKind child and a TKind list. They are written to a TOLAStream with Schreibe and
 * read back with Lese, while Feld builds raw headers so tests can append foreign, damaged or
 * truncated fields. The tests check header sizes, byte-exact round trips, how unknown fields are
 * kept, and whether errors are reported through messages or thrown.
 */
#include "core/U_DateiEA.h"
#include "hilfe/TestInteraktion.h"

#include <gtest/gtest.h>

namespace {

// A small record with one field of every kind the frame offers, and a child.
class TKind : public TDateiEA {
 public:
  qint32 Zahl = 0;
  QString Klassenname() const override { return "TKind"; }
  // Any id other than 10 is flagged unbekannt, so the field is handled as a foreign field rather
  // than read here.
  void FeldLesen(quint16 id, TOLAStream& s, qint64 l, bool& /*ok*/, bool& unbekannt) override {
    if (id == 10) LeseWert(s, Zahl, l);
    else unbekannt = true;
  }
  // The base copy runs first, then the own field is copied; q must really be a TKind for the
  // static_cast.
  void KopiereVon(const TDateiEA& q) override {
    TDateiEA::KopiereVon(q);
    Zahl = static_cast<const TKind&>(q).Zahl;
  }

 protected:
  void FelderSchreiben(TOLAStream& s, quint8, bool&) override { SchreibeInt(s, 10, Zahl); }
};

class TProbe : public TDateiEA {
 public:
  bool Schalter = false;
  QString Text;
  QByteArray Bytes;
  QVector<qint32> Zahlen;
  quint32 Flags = 0;
  TKind Kind;
  TTypListe<TKind> Liste;

  QString Klassenname() const override { return "TProbe"; }
  // Ids 60 and 70 read nested records and pass ok down, so a failure inside the child or list
  // fails the whole read.
  void FeldLesen(quint16 id, TOLAStream& s, qint64 l, bool& ok, bool& unbekannt) override {
    switch (id) {
      case 10: LeseBool(s, Schalter, l); break;
      case 20: LeseString(s, Text, l); break;
      case 30: LeseBytes(s, Bytes, l); break;
      case 40: LeseIntArray(s, Zahlen, l); break;
      case 50: LeseFest(s, &Flags, 4, l); break;
      case 60: LeseUnterobjekt(s, Kind, l, ok); break;
      case 70: LeseUnterobjekt(s, Liste, l, ok); break;
      default: unbekannt = true;
    }
  }

 protected:
  // Fields are written in ascending id order. LeereWerteSindArtNull relies on the bool coming
  // first, which puts the text header at offset 2.
  void FelderSchreiben(TOLAStream& s, quint8 f, bool& ok) override {
    SchreibeBool(s, 10, Schalter);
    SchreibeString(s, 20, Text);
    SchreibeBytes(s, 30, Bytes);
    SchreibeIntArray(s, 40, Zahlen);
    // Written as a 32-bit set and read back by LeseFest into the four bytes of Flags.
    SchreibeSet32(s, 50, Flags);
    SchreibeUnterobjekt(s, 60, Kind, f, ok);
    SchreibeUnterobjekt(s, 70, Liste, f, ok);
  }
};

// Writes with foreign fields by default; a failed write is recorded as a test failure without
// stopping the test.
QByteArray Schreibe(TDateiEA& r, quint8 flags = FremdfelderSchreiben) {
  TOLAStream s;
  bool ok = true;
  r.StreamSchreiben(s, flags, ok);
  EXPECT_TRUE(ok);
  return s.Daten();
}

// Reads the whole buffer as one record. Copying the stream out lets callers inspect counters such
// as AnzahlFremdfelder after the read.
bool Lese(TDateiEA& r, const QByteArray& daten, TOLAStream* aussen = nullptr) {
  TOLAStream s(daten);
  bool ok = true;
  r.StreamLesen(s, daten.size(), ok);
  if (aussen) *aussen = s;
  return ok;
}

QByteArray Feld(quint16 id, quint8 art, const QByteArray& rest = {}) {
  QByteArray b;
  // Worked example: id 20 with kind 0 gives 20<<4 = 320 = 0x0140, stored low byte first as 40 01.
  // Id 1 with kind 14 gives 1E 00.
  const quint16 w = static_cast<quint16>(id << 4 | art);
  b.append(char(w & 0xFF)).append(char(w >> 8));
  return b + rest;
}

}  // namespace

TEST(Feldkopf, ArtFolgtDerLaenge) {
  // Each case pairs a value length with the kind and header size expected. Lengths 1 and 9 fit in
  // the kind itself (5 and 13) with a two-byte header; up to 255 uses kind 1 with three bytes, up
  // to 65535 kind 2 with four, and 65536 kind 3 with five.
  struct Fall {
    int laenge;
    quint8 art;
    int kopf;
  } faelle[] = {{0, 0, 2}, {1, 5, 2}, {9, 13, 2}, {10, 1, 3}, {255, 1, 3}, {256, 2, 4}, {65535, 2, 4}, {65536, 3, 5}};
  for (const auto& f : faelle) {
    TOLAStream s;
    SchreibeBytes(s, 7, QByteArray(f.laenge, 'x'));
    ASSERT_EQ(s.Groesse(), f.kopf + f.laenge) << f.laenge;
    EXPECT_EQ(quint8(s.Daten()[0]) & 15, f.art) << f.laenge;
    // Rewinds so the header just written is read back from the same stream.
    s.Seek(0);
    const TFeldkopf k = LeseFeldkopf(s);
    EXPECT_EQ(k.id, 7);
    EXPECT_EQ(k.laenge, f.laenge);
  }
  TOLAStream s;
  // Booleans carry their value in the kind, 14 for false and 15 for true, with no length and no
  // data.
  SchreibeBool(s, 1, false);
  SchreibeBool(s, 1, true);
  EXPECT_EQ(s.Daten(), Feld(1, 14) + Feld(1, 15));
}

TEST(Datensatz, RundreiseMitUnterobjektUndListe) {
  TTestInteraktion ia;
  TProbe a;
  a.Schalter = true;
  a.Text = "Müller";
  a.Bytes = QByteArray("\x00\x01\x02", 3);
  a.Zahlen = {1, -2, 3};
  a.Flags = 0x80000001;
  a.Kind.Zahl = 42;
  a.Liste.Neu().Zahl = 7;
  a.Liste.Neu().Zahl = 8;
  const QByteArray bild = Schreibe(a);

  TProbe b;
  ASSERT_TRUE(Lese(b, bild));
  EXPECT_TRUE(b.Schalter);
  EXPECT_EQ(b.Text, "Müller");
  EXPECT_EQ(b.Bytes, a.Bytes);
  EXPECT_EQ(b.Zahlen, a.Zahlen);
  EXPECT_EQ(b.Flags, a.Flags);
  EXPECT_EQ(b.Kind.Zahl, 42);
  ASSERT_EQ(b.Liste.Anzahl(), 2);
  EXPECT_EQ(b.Liste[1].Zahl, 8);
  // Writing the read copy must reproduce the image byte for byte, so no field may be reordered or
  // re-encoded.
  EXPECT_EQ(Schreibe(b), bild);
  EXPECT_TRUE(ia.Meldungen.empty());
}

TEST(Datensatz, LeereWerteSindArtNull) {
  TProbe a;
  const QByteArray bild = Schreibe(a);
  // Text, bytes and int array each give a bare header of kind 0; a child without fields kind 4 with length 0.
  EXPECT_EQ(bild.mid(2, 6), Feld(20, 0) + Feld(30, 0) + Feld(40, 0));
  TOLAStream s;
  // An empty child still gets a four-byte zero length, unlike the empty values above, which get
  // none.
  BeendeUnterobjekt(s, BeginneUnterobjekt(s, 60));
  EXPECT_EQ(s.Daten(), Feld(60, 4) + QByteArray(4, '\0'));
}

TEST(Datensatz, FremdeFelderBleibenErhaltenAuchImUnterobjekt) {
  TTestInteraktion ia;
  TProbe a;
  a.Kind.Zahl = 5;
  QByteArray bild = Schreibe(a);
  // Append unknown fields to the top level: a 5-byte value written the long way
  // (kind 1), a boolean and a field with id 0 that is skipped.
  const QByteArray fremd = Feld(999, 1, QByteArray("\x05hallo", 6)) + Feld(998, 15) + Feld(0, 6, "xy");
  bild += fremd;
  TProbe b;
  TOLAStream s;
  ASSERT_TRUE(Lese(b, bild, &s));
  // Only two fields count as foreign; the id-0 field is skipped, not stored.
  EXPECT_EQ(s.AnzahlFremdfelder, 2);
  // Foreign fields are written back after the known ones in the form they were read. The kind-1
  // header therefore survives even though a shorter header would fit five bytes.
  const QByteArray wieder = Schreibe(b);
  EXPECT_EQ(wieder, bild.left(bild.size() - 4));  // the id-0 field is dropped
  EXPECT_EQ(Schreibe(b, 0), Schreibe(a, 0));      // without the flag they are dropped

  TProbe c;
  // TProbe has no copy override, so the base KopiereVon is what carries the foreign fields.
  c.KopiereVon(b);
  EXPECT_EQ(c.Fremdfelder.size(), 2u);
}

TEST(Datensatz, BeschaedigteWerteScheiternMitMeldungenVonInnenNachAussen) {
  struct Fall {
    const char* name;
    QByteArray bild;
    int meldungen;
  } faelle[] = {
      {"bool mit Daten", Feld(10, 5, "x"), 1},
      {"int mit zwei Bytes im Kind", Feld(60, 4, QByteArray("\x04\0\0\0", 4) + Feld(10, 6, "ab")), 2},
      {"Fest über 32 Bytes", Feld(50, 1, QByteArray(1, 33) + QByteArray(33, 'x')), 1},
      {"Liste mit mehr Elementen als angekündigt",
       Feld(70, 4, QByteArray("\x0C\0\0\0", 4) + Feld(10, 8, QByteArray(4, '\0')) + Feld(20, 4, QByteArray(4, '\0'))), 2},
      {"Liste mit weniger Elementen", Feld(70, 4, QByteArray("\x06\0\0\0", 4) + Feld(10, 8, QByteArray("\1\0\0\0", 4))), 2},
  };
  // Each damaged image must fail and leave the list without half-read elements. The counts expect
  // one message for an error at top level and two for an error inside the child or the list.
  for (const auto& f : faelle) {
    TTestInteraktion ia;
    TProbe p;
    EXPECT_FALSE(Lese(p, f.bild)) << f.name;
    EXPECT_EQ(int(ia.Meldungen.size()), f.meldungen) << f.name;
    EXPECT_EQ(p.Liste.Anzahl(), 0) << f.name;
  }
  TTestInteraktion ia;
  TProbe p;
  // The same child error again: the first message names the inner class and the second the outer
  // field id, so messages run from the inside out.
  ASSERT_FALSE(Lese(p, Feld(60, 4, QByteArray("\x04\0\0\0", 4) + Feld(10, 6, "ab"))));
  EXPECT_TRUE(ia.Meldungen[0].text.contains("Klasse: TKind"));
  EXPECT_TRUE(ia.Meldungen[1].text.contains("Datensatz-ID:60"));
}

TEST(Datensatz, FestesFeldMitKurzemWertWirdAufgefuellt) {
  TProbe p;
  // A two-byte value for the four-byte field is filled up. The bytes 34 12, read little-endian
  // with zero upper bytes, give 0x1234.
  ASSERT_TRUE(Lese(p, Feld(50, 6, "\x34\x12")));
  EXPECT_EQ(p.Flags, 0x1234u);
}

TEST(Datensatz, AngekuendigteLaengeUmEinsZuLangScheitert) {
  TTestInteraktion ia;
  TProbe p;
  TKind k;
  k.Zahl = 1;
  QByteArray kind = Schreibe(k);
  // The child's four-byte length is announced one byte too long. It therefore reaches into the
  // header of the following bool field, and the read must fail.
  QByteArray bild = Feld(60, 4) + QByteArray(1, char(kind.size() + 1)) + QByteArray(3, '\0') + kind + Feld(10, 14);
  EXPECT_FALSE(Lese(p, bild));
}

TEST(Datensatz, LesenUeberDasEndeWirftStreamFehler) {
  TTestInteraktion ia;
  const QByteArray faelle[] = {
      Feld(20, 2, QByteArray("\xFF\xFF", 2)), Feld(60, 4, QByteArray("\xFF\xFF\xFF\x7F", 4)),
      Feld(60, 4, QByteArray("\xFF\xFF\xFF\xFF", 4)), QByteArray("\x01", 1), Feld(999, 3, "\x01\x00")};
  // Each image is cut short: lengths running far past the data, a lone byte too short for a
  // header, and a kind-3 length with too few bytes. All of them must throw EStreamLesefehler
  // instead of returning false.
  for (const QByteArray& bild : faelle) {
    TProbe p;
    EXPECT_THROW(Lese(p, bild), EStreamLesefehler) << bild.toHex().toStdString();
  }
}
