/*
 * Tests for the note record, its list, text formats and table templates, mostly that each one
 * turns into bytes and back without change. Most record tests go through PruefeRundreise. It
 * appends an unknown field, reads the bytes back, and requires that both the read record and a
 * KopiereVon copy write the very same bytes, so unknown fields must be kept and copied. The
 * fixture pins the clock to noon on 15 June 2024. Injectable hooks stand in for the note window
 * and the font dialog, and TearDown undoes both so no test sees another's state.
 */
#include "hilfe/Datensatzhilfe.h"
#include "core/U_Notiz.h"
#include "core/U_OLA.h"
#include "hilfe/TestInteraktion.h"
#include "base/U_Datum.h"

#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// Column lists compared as std::vector: Qt 6.4 compares two empty lists with
// a memcmp on null pointers, which the sanitizer rejects.
std::vector<qint32> V(const QVector<qint32>& werte) { return {werte.begin(), werte.end()}; }

// A bare field header with id 999, an id none of these records reads, so it must end up in
// Fremdfelder.
QByteArray FremdesFeld() { return Kopf(999, 15); }

// Round trip: read back, compare the bytes, copy, compare again.
template <class T>
void PruefeRundreise(T& satz) {
  // The foreign field goes after the record's own fields, so the byte comparisons below prove it
  // is written back in the same place.
  const QByteArray bytes = Schreibe(satz) + FremdesFeld();
  T gelesen;
  ASSERT_TRUE(Lies(gelesen, bytes));
  ASSERT_EQ(gelesen.Fremdfelder.size(), 1u);
  EXPECT_EQ(gelesen.Fremdfelder[0].ID, 999);
  EXPECT_EQ(Schreibe(gelesen), bytes);
  T kopie;
  // KopiereVon must carry the foreign fields too; otherwise the copy would write fewer bytes than
  // the read record.
  kopie.KopiereVon(gelesen);
  EXPECT_EQ(Schreibe(kopie), bytes);
}

class NotizTest : public ::testing::Test {
 protected:
  // Jetzt() then returns this fixed value, so stamped times can be compared exactly with
  // EXPECT_DOUBLE_EQ.
  void SetUp() override { SetzeJetztFuerTests(TagAus(2024, 6, 15) + 0.5); }
  // The clock and both hooks are process-wide, so leaving them set would leak into later tests.
  void TearDown() override {
    EchteUhrVerwenden();
    SetzeNotizFenster(nullptr);
    SetzeSchriftDialog(nullptr);
  }
  TTestInteraktion ia;
};

TEST_F(NotizTest, NotizRundreiseMitAllenFeldern) {
  TNotiz n;
  n.Reserve = 7;
  n.Betreff = QStringLiteral("Beitrag prüfen");
  n.Termin = TagAus(2024, 7, 1) + 0.25;
  // Bytes of a rich-text body including ones that are no valid UTF-8.
  static const char rtf[] = "{\\rtf1\\ansi \xE4\xF6\xFC\\par }\0\xFF";
  // sizeof rtf - 1 drops only the literal's terminating NUL, so the embedded NUL and the trailing
  // 0xFF stay; the body must survive as raw bytes, not as text.
  n.Text = QByteArray(rtf, sizeof rtf - 1);
  n.Breite = 1024;
  n.Hoehe = 300;
  n.Verfasser.Name = QStringLiteral("Admin");
  n.Verfasser.ID = 4711;
  n.Verfasser.Zeit = TagAus(2024, 1, 2) + 0.5;
  n.Bearbeiter.Name = QStringLiteral("Kassier");
  n.Bearbeiter.ID = 17;
  n.Bearbeiter.Zeit = TagAus(2024, 3, 4) + 0.75;
  PruefeRundreise(n);

  TNotiz gelesen;
  // This reads again without the foreign field so that single members can be checked, which a
  // failing byte comparison alone would not point to.
  ASSERT_TRUE(Lies(gelesen, Schreibe(n)));
  EXPECT_EQ(gelesen.Text, n.Text);
  EXPECT_EQ(gelesen.Reserve, 7);
  EXPECT_EQ(gelesen.Verfasser.Name, "Admin");
  EXPECT_EQ(gelesen.Bearbeiter.ID, 17);
  EXPECT_DOUBLE_EQ(gelesen.Bearbeiter.Zeit, n.Bearbeiter.Zeit);
}

// Author and editor as the note window names them.
TEST_F(NotizTest, BenutzerMitVollemNamen) {
  TOLA db;
  db.Erzeuge(false, true);
  TBenutzer& mia = db.Benutzer.Neu();
  mia.Name = QStringLiteral("Mia");
  mia.VollerName = QStringLiteral("Mia Muster");
  mia.ID = 21;
  TBenutzer& ole = db.Benutzer.Neu();
  ole.Name = QStringLiteral("Ole");
  ole.ID = 22;
  struct Fall {
    QString name;
    quint16 id;
    const TOLA* datenbank;
    QString erwartet;
  };
  // Cases in order: a known user with a full name gets that name; ID 0 named Admin becomes
  // Administrator; a user without a full name keeps the short name; an ID not in the database is
  // marked as missing; without a database the stored name comes back as is; an empty reference
  // stays empty.
  for (const Fall& f : {Fall{"Mia", 21, &db, "Mia Muster"}, Fall{"Admin", 0, &db, "Administrator"},
                        Fall{"Ole", 22, &db, "Ole"}, Fall{"Max", 99, &db, "Max (nicht vorhanden!)"},
                        Fall{"Mia", 21, nullptr, "Mia"}, Fall{"", 0, &db, ""}}) {
    TVerweisBen verweis;
    verweis.Name = f.name;
    verweis.ID = f.id;
    EXPECT_EQ(NotizBenutzer(verweis, f.datenbank), f.erwartet) << f.name.toStdString();
  }
}

TEST_F(NotizTest, NeueNotizHatVorgaben) {
  const TNotiz n;
  // A new note opens at 820 by 500; the window-result test below relies on these values to tell an
  // unchanged size.
  EXPECT_EQ(n.Breite, 820);
  EXPECT_EQ(n.Hoehe, 500);
  EXPECT_EQ(n.Termin, 0);
  EXPECT_TRUE(n.Text.isEmpty());
  EXPECT_TRUE(n.Verfasser.Name.isEmpty());
  EXPECT_TRUE(n.Bearbeiter.Name.isEmpty());
}

TEST_F(NotizTest, FalscheGroesseInExaktenFeldern) {
  // These four note fields reject a two-byte payload under a kind-6 header, so Lies must fail for
  // each of them.
  for (quint16 id : {10, 30, 50, 60}) {
    TNotiz n;
    EXPECT_FALSE(Lies(n, Kopf(id, 6) + QByteArray(2, '\0'))) << id;
  }
}

TEST_F(NotizTest, KopieBehaeltVerweiseAuchOhneBenutzer) {
  TNotiz n;
  n.Verfasser.Name = QStringLiteral("Gelöscht");
  n.Verfasser.ID = 999;
  n.Verfasser.Zeit = 45000.25;
  TNotiz kopie;
  // The reference is copied as it stands even though no user with ID 999 exists, so copying
  // neither resolves nor drops an author.
  kopie.KopiereVon(n);
  EXPECT_EQ(kopie.Verfasser.Name, n.Verfasser.Name);
  EXPECT_EQ(kopie.Verfasser.ID, 999);
  EXPECT_DOUBLE_EQ(kopie.Verfasser.Zeit, 45000.25);
  EXPECT_TRUE(kopie.Bearbeiter.Name.isEmpty());
}

TEST_F(NotizTest, FensterergebnisWirdUebernommen) {
  TBenutzer kassier;
  kassier.Name = QStringLiteral("Kassier");
  kassier.ID = 33;
  struct TFall {
    const char* name;
    TNotizFensterErgebnis fenster;
    TBenutzer* bearbeiter;
    int ergebnis;
    QString betreff;
    double termin;
    qint32 breite;
    bool bearbeiterGesetzt;
  };
  // Result 1 saves: the subject is trimmed, the date is taken only when the date flag is set
  // (otherwise 0), and the size only when the size flag is set, so the maximized case keeps 820 by
  // 500. Result 3 returns 2 and result 2 returns 0, and both leave subject, date, size, text and
  // editor untouched. The editor and its time are stamped only on a save with a user given.
  const TFall faelle[] = {
      {"gespeichert", {1, "  Neu  ", true, 45500.0, "rtf", true, 640, 480}, &kassier, 1, "Neu", 45500.0, 640, true},
      {"ohne Termin", {1, "B", false, 45500.0, "rtf", true, 640, 480}, nullptr, 1, "B", 0, 640, false},
      {"maximiert", {1, "B", true, 45501.0, "rtf", false, 1920, 1080}, &kassier, 1, "B", 45501.0, 820, true},
      {"loeschen", {3, "X", true, 1, "x", true, 1, 1}, &kassier, 2, "Alt", 44000.0, 820, false},
      {"geschlossen", {2, "X", true, 1, "x", true, 1, 1}, &kassier, 0, "Alt", 44000.0, 820, false},
  };
  for (const TFall& f : faelle) {
    TNotiz n;
    n.Betreff = QStringLiteral("Alt");
    n.Termin = 44000.0;
    const int ergebnis = n.UebernimmFenster(f.fenster, f.bearbeiter);
    EXPECT_EQ(ergebnis, f.ergebnis) << f.name;
    EXPECT_EQ(n.Betreff, f.betreff) << f.name;
    EXPECT_DOUBLE_EQ(n.Termin, f.termin) << f.name;
    EXPECT_EQ(n.Breite, f.breite) << f.name;
    // Height has no column of its own: every case either keeps the default pair 820/500 or takes
    // the window's 480, so the width decides the expected height.
    EXPECT_EQ(n.Hoehe, f.breite == 820 ? 500 : 480) << f.name;
    EXPECT_EQ(n.Bearbeiter.Name, f.bearbeiterGesetzt ? "Kassier" : "") << f.name;
    if (f.bearbeiterGesetzt) {
      EXPECT_DOUBLE_EQ(n.Bearbeiter.Zeit, Jetzt()) << f.name;
    }
    EXPECT_EQ(n.Text, f.ergebnis == 1 ? QByteArray("rtf") : QByteArray()) << f.name;
  }
}

TEST_F(NotizTest, NeueNotizNurWennGespeichert) {
  TBenutzer admin;
  admin.Name = QStringLiteral("Admin");
  admin.ID = 1;
  int modalergebnis = 0;
  TBenutzer* uebergeben = &admin;
  // The hook stands in for the modal note window and records which editor it was handed; the
  // author must already be set when the window opens.
  SetzeNotizFenster([&](TNotiz& notiz, TBenutzer* bearbeiter) {
    uebergeben = bearbeiter;
    EXPECT_EQ(notiz.Verfasser.Name, "Admin");
    TNotizFensterErgebnis e;
    e.Modalergebnis = modalergebnis;
    e.Betreff = QStringLiteral("Aufgabe");
    e.Breite = 700;
    e.Hoehe = 400;
    return e;
  });
  // Modal result 0 means the window was not saved, so no note comes back.
  EXPECT_EQ(TNotiz::NeueNotiz(nullptr, &admin), nullptr);
  EXPECT_EQ(uebergeben, nullptr);  // a new note opens without an editing user

  modalergebnis = 1;
  // With result 1 the note takes the window's subject, and the author gets the user's ID and the
  // pinned time while the editor stays empty.
  const auto notiz = TNotiz::NeueNotiz(nullptr, &admin);
  ASSERT_NE(notiz, nullptr);
  EXPECT_EQ(notiz->Betreff, "Aufgabe");
  EXPECT_EQ(notiz->Verfasser.ID, 1);
  EXPECT_DOUBLE_EQ(notiz->Verfasser.Zeit, Jetzt());
  EXPECT_TRUE(notiz->Bearbeiter.Name.isEmpty());
}

TEST_F(NotizTest, ListeGibtIhrenNotizenDieDatenbank) {
  auto* db = reinterpret_cast<TOLA*>(0x1000);  // only compared, never used
  TNotizListe liste(db);
  EXPECT_EQ(liste.Neu().Datenbank, db);
  liste.HaengeAn(std::make_unique<TNotiz>());
  TNotizListe gelesen(db);
  // Reading creates both notes through the list, which sets their Datenbank; index 1 is the note
  // appended without a database of its own.
  ASSERT_TRUE(Lies(gelesen, Schreibe(liste)));
  ASSERT_EQ(gelesen.Anzahl(), 2);
  EXPECT_EQ(gelesen[1].Datenbank, db);
  // SetzeDatenbank changes the existing notes and also the pointer that later Neu() calls hand
  // out.
  gelesen.SetzeDatenbank(nullptr);
  EXPECT_EQ(gelesen[0].Datenbank, nullptr);
  EXPECT_EQ(gelesen.Neu().Datenbank, nullptr);
}

// ---- formats ----------------------------------------------------------------------

TEST_F(NotizTest, FormatRundreiseUndSchrift) {
  TFormat f;
  f.SetzeSchriftart(QStringLiteral("Arial"));
  f.SetzeGroesse(14);
  f.SetzeStil(fsKursiv | fsUnterstrichen);
  f.SetzeFarbe(0x0000FF);
  // Hintergrund is set directly because it is not part of the TSchrift that Schrift() bundles, so
  // it is checked on its own below.
  f.Hintergrund = 0x123456;
  PruefeRundreise(f);
  TFormat gelesen;
  ASSERT_TRUE(Lies(gelesen, Schreibe(f)));
  EXPECT_EQ(gelesen.Schrift(), (TSchrift{"Arial", 14, fsKursiv | fsUnterstrichen, 0x0000FF}));
  EXPECT_EQ(gelesen.Hintergrund, 0x123456u);
  TFormat kopie;
  kopie.KopiereVon(gelesen);
  EXPECT_EQ(kopie.Schrift(), gelesen.Schrift());
}

TEST_F(NotizTest, FormatGroesseUndStil) {
  TFormat f;
  f.SetzeGroesse(0);  // a font keeps its size
  EXPECT_EQ(f.Groesse, 11);
  EXPECT_EQ(f.Schrift().Groesse, 11);
  // The style is a flag block: two stored bytes read as their low byte.
  TFormat gelesen;
  ASSERT_TRUE(Lies(gelesen, Kopf(30, 6) + QByteArray("\x03\x00", 2)));
  EXPECT_EQ(gelesen.Stil, 3);
  EXPECT_EQ(gelesen.Schrift().Stil, 3);
  // The colour is exactly four bytes.
  TFormat falsch;
  // Field 40 with a two-byte payload must be rejected, unlike field 30 above, which accepts two
  // bytes.
  EXPECT_FALSE(Lies(falsch, Kopf(40, 6) + QByteArray(2, '\0')));
}

TEST_F(NotizTest, SchriftWaehlen) {
  TFormat f;
  // Without an installed dialog SchriftWaehlen returns false and changes nothing.
  EXPECT_FALSE(f.SchriftWaehlen());  // no dialog
  bool ok = false;
  // The dialog receives the current font, Tahoma by default, and overwrites it; its return value
  // decides whether the change is applied.
  SetzeSchriftDialog([&](TSchrift& s) {
    EXPECT_EQ(s.Name, "Tahoma");
    s = {"Verdana", 9, fsFett, 0x00FF00};
    return ok;
  });
  // A cancelled dialog leaves the format as it was, even though the hook already changed its copy.
  EXPECT_FALSE(f.SchriftWaehlen());
  EXPECT_EQ(f.Schriftart, "Tahoma");
  ok = true;
  EXPECT_TRUE(f.SchriftWaehlen());
  EXPECT_EQ(f.Schriftart, "Verdana");
  EXPECT_EQ(f.Groesse, 9);
  EXPECT_EQ(f.Stil, fsFett);
  EXPECT_EQ(f.Farbe, 0x00FF00u);
}

// ---- templates ----------------------------------------------------------------------

TEST_F(NotizTest, NeueVorlageZeichnetKopfFettMarineblau) {
  TTabVorlage t;
  const TSchrift kopf{"Tahoma", 10, fsFett, 0x800000};
  const TSchrift zeilen{"Tahoma", 11, 0, 0};
  EXPECT_EQ(t.KopfFormat.Schrift(), kopf);
  EXPECT_EQ(t.ZeilenFormat.Schrift(), zeilen);
  EXPECT_EQ(t.Bezugsdatum, Heute());
  EXPECT_EQ(t.Rechendatum, 0);
  EXPECT_EQ(t.Optionen, 0x11);
  EXPECT_EQ(V(t.Sortierung), (std::vector<qint32>{21, 22, 3}));
  EXPECT_EQ(t.Filter, "*");
  TTabVorlage gelesen;
  // The target is changed first, which proves that Lies overwrites the header format instead of
  // keeping what was there.
  gelesen.KopfFormat.SetzeGroesse(20);
  ASSERT_TRUE(Lies(gelesen, Schreibe(t)));
  EXPECT_EQ(gelesen.KopfFormat.Schrift(), kopf);
  EXPECT_EQ(gelesen.ZeilenFormat.Schrift(), zeilen);
}

TEST_F(NotizTest, VorlageRundreiseMitAllenFeldern) {
  TTabVorlage t;
  t.Titel = QStringLiteral("Geburtstagsliste");
  t.Optionen = 0x0C;
  t.KopfFormat.SetzeSchriftart(QStringLiteral("Courier New"));
  t.ZeilenFormat.SetzeStil(fsDurchgestrichen);
  t.ZeilenFormat.Hintergrund = 0xEEEEEE;
  // Column ids include 0 and the sort list has a negative entry, so both must survive the round
  // trip unchanged.
  t.Spalten = {170, 0, 7};
  t.Sortierung = {-4, 2};
  t.Filter = QStringLiteral("Fußball,Tennis");
  t.Optionen2 = 0x05;
  t.Gruppenmaske = 0x80000001u;
  PruefeRundreise(t);

  // The two dates are set after the round trip, so only KopiereVon is checked for them.
  t.Bezugsdatum = 40000;
  t.Rechendatum = 41000;
  TTabVorlage kopie;
  kopie.KopiereVon(t);
  EXPECT_EQ(kopie.Bezugsdatum, 40000);
  EXPECT_EQ(kopie.Rechendatum, 41000);
  EXPECT_EQ(kopie.KopfFormat.Schrift().Name, "Courier New");
}

TEST_F(NotizTest, VorlageAlsText) {
  TTabVorlage t;
  // The text form is the title followed by each column id, all joined with ';'; the default
  // columns are 1, 3, 25, 41 and 44.
  EXPECT_EQ(t.VorlageAlsText(), "Adressenliste;1;3;25;41;44");
  t.Spalten.clear();
  EXPECT_EQ(t.VorlageAlsText(), "Adressenliste");
}

TEST_F(NotizTest, VorlageAusText) {
  struct {
    const char* text;
    const char* titel;
    QVector<qint32> spalten;
  } const faelle[] = {
      {"Nur Titel", "Nur Titel", {}},
      {"", "", {}},
      {"T;1;x;3", "T", {1, 0, 3}},
      {" Liste ;7", " Liste ", {7}},
      {"A;", "A", {0}},
      {"A;;5;-2", "A", {0, 5, -2}},
      {"Telefon;99999999999", "Telefon", {0}},
  };
  // Parsing splits at ';'. The first part becomes the title untouched, spaces included, and every
  // further part becomes a column, where an empty, non-numeric or too large part gives 0. For
  // example "A;;5;-2" yields 0, 5, -2 and "Telefon;99999999999" yields 0.
  for (const auto& f : faelle) {
    TTabVorlage t;
    t.Filter = QStringLiteral("Handball");
    t.SetzeSortierAnzahl(1);
    t.VorlageAusText(QString::fromLatin1(f.text));
    EXPECT_EQ(t.Titel, QString::fromLatin1(f.titel)) << f.text;
    EXPECT_EQ(V(t.Spalten), V(f.spalten)) << f.text;
    // Nothing else is touched.
    EXPECT_EQ(t.Filter, "Handball") << f.text;
    EXPECT_EQ(V(t.Sortierung), (std::vector<qint32>{21})) << f.text;
  }
  TTabVorlage vorlage, zurueck;
  vorlage.Titel = QStringLiteral("Übersicht");
  vorlage.Spalten = {4, 170, 12};
  // Text form and parsing undo each other for a title without ';'.
  zurueck.VorlageAusText(vorlage.VorlageAlsText());
  EXPECT_EQ(zurueck.Titel, vorlage.Titel);
  EXPECT_EQ(V(zurueck.Spalten), V(vorlage.Spalten));
}

TEST_F(NotizTest, Spaltenoperationen) {
  struct {
    int von, bis;
    QVector<qint32> rest;
  } const faelle[] = {
      {1, 2, {1, 41, 44}}, {0, 4, {}}, {4, 4, {1, 3, 25, 41}}, {3, 10, {1, 3, 25}}, {2, 1, {1, 3, 25, 41, 44}},
      {-3, 0, {3, 25, 41, 44}}, {5, 6, {1, 3, 25, 41, 44}},
  };
  // SpaltenEntfernen removes positions von to bis inclusive from the defaults 1, 3, 25, 41, 44,
  // clipped to the list: (1, 2) leaves 1, 41, 44; (3, 10) cuts to the end; (-3, 0) removes only
  // the first; (2, 1) and (5, 6) remove nothing.
  for (const auto& f : faelle) {
    TTabVorlage t;
    t.SpaltenEntfernen(f.von, f.bis);
    EXPECT_EQ(V(t.Spalten), V(f.rest)) << f.von << ".." << f.bis;
  }
  TTabVorlage t;
  EXPECT_EQ(t.SpaltenAnzahl(), 5);
  EXPECT_EQ(t.Spalte(0), 1);
  EXPECT_EQ(t.Spalte(4), 44);
  // Spalte answers 0 for any position outside the list instead of failing.
  EXPECT_EQ(t.Spalte(5), 0);
  EXPECT_EQ(t.Spalte(-1), 0);
  t.SpalteAnhaengen(255);
  EXPECT_EQ(t.Spalte(5), 255);
  // Growing the sort list pads it with 0, and shrinking keeps the leading entries.
  t.SetzeSortierAnzahl(5);
  EXPECT_EQ(V(t.Sortierung), (std::vector<qint32>{21, 22, 3, 0, 0}));
  EXPECT_EQ(t.SortierAnzahl(), 5);
  t.SetzeSortierAnzahl(1);
  EXPECT_EQ(V(t.Sortierung), (std::vector<qint32>{21}));
}

TEST_F(NotizTest, VorlagenlisteRundreise) {
  TTabVorlagenListe liste;
  liste.Neu().Titel = QStringLiteral("Erste");
  liste.Neu().VorlageAusText(QStringLiteral("Zweite;2;4"));
  const QByteArray bytes = Schreibe(liste);
  TTabVorlagenListe gelesen;
  ASSERT_TRUE(Lies(gelesen, bytes));
  ASSERT_EQ(gelesen.Anzahl(), 2);
  EXPECT_EQ(gelesen[1].VorlageAlsText(), "Zweite;2;4");
  // The list writes back exactly the bytes it read, so entry order and contents stay stable.
  EXPECT_EQ(Schreibe(gelesen), bytes);
}

}  // namespace
