// The column catalogue (names, cell texts, the contribution-data right) and
// the row filter of table templates.

#include "core/U_Notiz.h"
#include "core/U_OLA.h"
#include "hilfe/TestInteraktion.h"
#include "lists/U_Spalten.h"
#include "base/U_Datum.h"

#include <gtest/gtest.h>

namespace {

// Turns day, month and year into the day number that TagAus takes in year, month, day order, so
// D(31, 12, 2024) is the last day of 2024.
int D(int tag, int monat, int jahr) { return TagAus(jahr, monat, tag); }

// The fixture builds a club with four groups, where only groups 1 and 3 have names, and two
// contribution classes: "A" with an amount of 1234.5 and the family class "F" with 90. Member
// numbers are shown with three digits through the "000" format.
class Spalten : public ::testing::Test {
 protected:
  void SetUp() override {
    // Pins the clock at noon on 15 June 2024, since the day number plus 0.5 is half a day later.
    // That is where column 162's "15.06.2024, 12:00:00" comes from. TearDown gives back the real
    // clock so later tests don't see the pinned time.
    SetzeJetztFuerTests(D(15, 6, 2024) + 0.5);
    db.Erzeuge(false, true);
    db.MGNFormat = "000";
    // Group names are stored from index 0. Gruppenname[0] is group 1 and Gruppenname[2] is group
    // 3, so SetzeGruppe(1) and SetzeGruppe(3) in Voll give "Jugend, Vorstandschaft" in column 141.
    db.Stammdaten.Gruppenname[0] = "Jugend";
    db.Stammdaten.Gruppenname[2] = "Vorstandschaft";
    db.Stammdaten.GruppenAnzahl = 4;
    TBtrKlasse& klasse = db.Stammdaten.Beitragsklassen.Neu();
    klasse.Schluessel = "A";
    klasse.Bezeichnung = "Aktive";
    klasse.NeueAltersklasse().Betrag = 1234.5f;
    TBtrKlasse& familie = db.Stammdaten.Beitragsklassen.Neu();
    familie.Schluessel = "F";
    familie.Bezeichnung = "Familie";
    familie.Familienbeitrag = true;
    familie.NeueAltersklasse().Betrag = 90;
  }
  void TearDown() override { EchteUhrVerwenden(); }

  TMitglied& Neu(quint16 nummer, const QString& nachname) {
    TMitglied& m = db.HaengeAn(TMitglied::Neu(db, nummer));
    m.Nachname = nachname;
    // The birth date moves by one day per member number, so no two members share it.
    m.Geburtsdatum = D(1, 1, 1970) + nummer;
    m.Eintrittsdatum = D(1, 1, 2020);
    return m;
  }

  // A member with every field filled.
  TMitglied& Voll() {
    TMitglied& m = Neu(7, "Müller");
    m.Vorname = "Hans";
    m.Titel = "Dr.";
    m.Zusatz = "jun.";
    m.Geburtsdatum = D(3, 5, 1959);
    m.Strasse = "Hauptstr. 1";
    m.Postleitzahl = "12345";
    m.Wohnort = "Berlin";
    m.Land = "D";
    m.Festnetz = "030 1";
    m.EMail = "h@m.de";
    m.Eintrittsdatum = D(1, 2, 1990);
    m.Anrechnungsjahre = 2;
    m.Ehrung = 25;
    m.EhrenmitgliedSeit = D(1, 1, 2020);
    m.Abteilungen = "Fußball, Tennis";
    m.SetzeGruppe(1, true);
    m.SetzeGruppe(3, true);
    m.Beitragsschluessel = "A";
    m.Zahlart = zaLastschrift;
    m.GezahltBis = D(31, 12, 2023);
    m.Konto = std::make_unique<TMitgliedskonto>();
    m.Konto->IBAN = "DE02120300000000202051";
    m.Konto->Bankleitzahl = "12030000";
    m.Konto->Kontonummer = "0000202051";
    m.Konto->Kontoinhaber = "Hans Müller";
    m.Konto->Empfaengerkonto = "K1";
    m.Konto->Mandatsdatum = D(2, 1, 2014);
    m.Selektiert = true;
    db.ZaehleNeu();
    return m;
  }

  TTestInteraktion ia;
  TOLA db;
  // This is the reference date for ages, jubilees and membership years. With a birth date of 3 May
  // 1959 it gives age 65 in column 29, and the 65th birthday, 03.05.2024, in column 31.
  const qint32 bezug = D(31, 12, 2024);
};

}  // namespace

TEST(Spaltenkatalog, NamenLangUndKurz) {
  const struct {
    int id;
    const char* lang;
    const char* kurz;
  } faelle[] = {
      {0, "Listenangaben:", "Listenangaben:"},
      {1, "Lfd. Nummer", "Pos."},
      {25, "Name, Vorname kombiniert", "Name"},
      {26, "Vorname Name kombiniert", "Name"},
      {43, "Wohnort", "Wohnort"},
      {67, "Mitgliedschafsjubiläum", "MJub."},
      {110, "SEPA-Sequenz", "Sequenz"},
      {143, "Gruppen binär", "Gruppen binär"},
      {166, "Zeit der Entfernung", "Entf.-Zt."},
      {170, "Hinweise intern", "Hinweise intern"},
      {6, "?", "?"},
      {-3, "?", "?"},
  };
  // Each id is checked in its long form (false) and its short form (true). Ids 6 and -3 are not in
  // the catalogue and read "?" in both forms.
  for (const auto& f : faelle) {
    EXPECT_EQ(Spaltenname(f.id, false), QString::fromUtf8(f.lang)) << f.id;
    EXPECT_EQ(Spaltenname(f.id, true), QString::fromUtf8(f.kurz)) << f.id;
  }
  // Counts the catalogue entries marked as headings. There are 9 of them among 77 entries in all.
  int ueberschriften = 0;
  for (const TSpalteninfo& s : Spaltenkatalog()) ueberschriften += s.Ueberschrift;
  EXPECT_EQ(ueberschriften, 9);
  EXPECT_EQ(Spaltenkatalog().size(), 77u);
}

// Worked values for the full member: column 65 reads 36, the 34 full years from 1 February 1990 to
// 31 December 2024 plus the 2 credited years. Column 143 reads "1010", one digit for each of the
// four groups, with groups 1 and 3 set.
TEST_F(Spalten, ZellentexteJederSpalte) {
  const TMitglied& m = Voll();
  const TZellenUmfeld umfeld = ZellenUmfeld(&db, D(31, 12, 2024), bezug);
  const struct {
    int id;
    const char* text;
  } faelle[] = {
      {1, "4"}, {2, "4*"}, {3, "007"}, {4, "007*"}, {5, "X"},
      {21, "Müller"}, {22, "Hans"}, {23, "jun."}, {24, "Dr."},
      {25, "Müller, Dr. Hans jun."}, {26, "Dr. Hans Müller jun."},
      {27, "m"}, {28, "03.05.1959"}, {29, "65"},
      // Aged 65 at the reference date: the jubilee 65 is still the next one.
      {30, "65"}, {31, "03.05.2024"}, {32, "124"},
      {41, "Hauptstr. 1"}, {42, "12345"}, {43, "Berlin"}, {44, "12345 Berlin"},
      {45, "Hauptstr. 1, 12345 Berlin"}, {46, "D"}, {47, "030 1"}, {48, ""},
      {49, "030 1"}, {50, "h@m.de"}, {51, "030 1; h@m.de"}, {52, "h@m.de"},
      {61, "01.02.1990"}, {62, "2"}, {63, "25"}, {64, "25*"}, {65, "36"}, {66, "36*"},
      {67, ""},  // 36 years, honour 25 received, next is 40
      {68, "01.01.2020"}, {69, "Fußball, Tennis"}, {70, ""}, {71, ""},
      {81, "A"}, {82, "Aktive"}, {83, "1.234,50 €"}, {84, "1.234,50 €"}, {85, "31.12.2023"}, {86, "Lastschrift"},
      {101, "DE02 1203 0000 0000 2020 51"}, {102, "120 300 00"}, {103, "0 000 202 051"}, {104, ""},
      {105, "Hans Müller"}, {106, "K1"}, {107, ""}, {108, "02.01.2014"}, {109, ""}, {110, "Erst"},
      {121, ""}, {122, ""},
      {141, "Jugend, Vorstandschaft"}, {142, "Jugend, Vorsta…"}, {143, "1010"},
      {161, "Administrator"}, {162, "15.06.2024, 12:00:00"}, {163, ""}, {164, ""}, {170, ""},
      {0, ""}, {20, ""}, {160, ""}, {999, "?"},
  };
  // The third argument is the running position. That is why column 1 reads "4" and column 2 reads
  // "4*", even though the member's number is 7.
  for (const auto& f : faelle) EXPECT_EQ(Zellentext(m, f.id, 4, umfeld), QString::fromUtf8(f.text)) << f.id;
}

TEST_F(Spalten, RandfaelleDerZellen) {
  // Spaces around the name are dropped. With no first name set, column 25 reads "Meier, ".
  TMitglied& nurName = Neu(1, " Meier ");
  nurName.Geschlecht = false;
  nurName.Mobilruf = "0170";
  nurName.EMail = "m@x.de";
  nurName.Zahlart = 2;
  nurName.Anrechnungsjahre = 3;  // credited years, not an honorary member
  TMitglied& schalttag = Neu(2, "Leap");
  schalttag.Geburtsdatum = D(29, 2, 1960);
  // The jubilee age list holds the unreadable entry "x". The leap-day member is 64 on 31 December
  // 2024, and column 30 still reads 65.
  db.Stammdaten.JubilaeumsAlter = "65;x;70";
  TMitglied& zahler = Neu(3, "Zahler");
  zahler.Vorname = "Zoe";
  TMitglied& kind = Neu(4, "Kind");
  kind.Beitragsschluessel = "F";
  kind.Zahler = std::make_unique<TVerweisMitgl>();
  kind.Zahler->SetzeMitglied(&zahler);
  TMitglied& ohneKlasse = Neu(5, "Ohne");
  ohneKlasse.Beitragsschluessel = "Q";
  ohneKlasse.Eintrittsdatum = D(1, 1, 2000);
  ohneKlasse.Austrittsdatum = D(30, 6, 2010);
  ohneKlasse.Geburtsdatum = D(1, 7, 1950);
  db.IndexVeraltet();

  const TZellenUmfeld umfeld = ZellenUmfeld(&db, 0, bezug);
  auto z = [&](const TMitglied& m, int id) { return Zellentext(m, id, 1, umfeld); };
  EXPECT_EQ(z(nurName, 25), "Meier, ");
  EXPECT_EQ(z(nurName, 27), "w");
  EXPECT_EQ(z(nurName, 52), "0170; m@x.de");
  EXPECT_EQ(z(nurName, 86), "Mitfin.");
  EXPECT_EQ(z(nurName, 64), "");
  EXPECT_EQ(z(nurName, 66), z(nurName, 65) + "*");
  EXPECT_EQ(z(nurName, 101), "");  // no account
  EXPECT_EQ(z(nurName, 110), "");
  // Born on 29 February: index 60, jubilee 65 on 1 March 2025 (no 29 Feb).
  EXPECT_EQ(z(schalttag, 32), "60");
  EXPECT_EQ(z(schalttag, 30), "65");
  EXPECT_EQ(z(schalttag, 31), "01.03.2025");
  // The payer's number and name; the family class shows 0 with "F".
  EXPECT_EQ(z(kind, 121), "003");
  EXPECT_EQ(z(kind, 122), "Zahler, Zoe");
  EXPECT_EQ(z(kind, 83), "0,00 € F");
  // The key "Q" matches no contribution class. The class name becomes a message text, and the
  // amount becomes "Fehler!".
  EXPECT_EQ(z(ohneKlasse, 82), "Keine Beitragsklasse gefunden");
  EXPECT_EQ(z(ohneKlasse, 83), "Fehler!");
  // Age and membership stop at the exit date.
  EXPECT_EQ(z(ohneKlasse, 29), "59");
  EXPECT_EQ(z(ohneKlasse, 65), "10");
  EXPECT_EQ(z(ohneKlasse, 70), "30.06.2010");
}

TEST_F(Spalten, OhneBeitragsrechtSterne) {
  const TMitglied& m = Voll();
  TBenutzer& gast = db.Benutzer.Neu();
  gast.Name = "Gast";
  gast.ID = 77;
  gast.Rechte = Recht::PersoenlicheDaten;
  db.SetzeAktBenutzer(&gast);
  // With only PersoenlicheDaten, every contribution and account column shows "***". So do the
  // unknown ids 999 and 6, which otherwise read "?".
  for (const int id : {81, 82, 83, 84, 85, 86, 101, 104, 110, 121, 122, 999, 6})
    EXPECT_EQ(Zellentext(m, id, 1, 0, bezug), "***") << id;
  for (const int id : {3, 21, 69, 141, 161}) EXPECT_NE(Zellentext(m, id, 1, 0, bezug), "***") << id;
  // Adding BeitragAnzeigen brings back the real texts, and the unknown id 999 reads "?" again.
  gast.Rechte |= Recht::BeitragAnzeigen;
  EXPECT_EQ(Zellentext(m, 81, 1, 0, bezug), "A");
  EXPECT_EQ(Zellentext(m, 999, 1, 0, bezug), "?");
}

TEST_F(Spalten, ZeilenfilterNachOptionenGruppenUndAbteilungen) {
  // 1: selected; 2: exit; 3: honorary member, group 2; 4: due honour (10
  // years) and age jubilee; 5: department Tennis.
  Neu(1, "A").Selektiert = true;
  // This exit date lies after the reference date, yet option 0x08 still lists member 2.
  Neu(2, "B").Austrittsdatum = D(1, 1, 2030);
  TMitglied& c = Neu(3, "C");
  c.EhrenmitgliedSeit = D(1, 1, 2010);
  c.SetzeGruppe(2, true);
  TMitglied& d = Neu(4, "D");
  d.Eintrittsdatum = D(1, 1, 2010);
  d.Geburtsdatum = D(1, 6, 1960);
  TMitglied& e = Neu(5, "E");
  e.Abteilungen = "Tennis";
  e.SetzeGruppe(5, true);
  db.ZaehleNeu();

  const struct {
    quint8 optionen;
    quint32 gruppen;
    const char* filter;
    std::vector<quint16> nummern;
  } faelle[] = {
      {0, 0, "*", {1, 2, 3, 4, 5}},
      {0x01, 0, "*", {2, 3, 4, 5}},
      {0x02, 0, "*", {1}},
      {0x03, 0, "*", {}},
      {0x04, 0, "*", {1, 3, 4, 5}},
      {0x08, 0, "*", {2}},
      {0x10, 0, "*", {3}},
      {0x20, 0, "*", {4}},
      {0x40, 0, "*", {4}},
      {0, 0b10010, "*", {3, 5}},
      {0, 0, "", {1, 2, 3, 4}},
      {0, 0, "fussball, tennis", {5}},
      {0x04, 0b10, "", {3}},
  };
  // Each case builds a fresh template. Mask 0b10010 has bits 1 and 4 set, meaning groups 2 and 5,
  // which matches members 3 and 5. Option 0x01 drops member 1 and 0x02 keeps only member 1, so
  // 0x03 leaves nobody. The filter "" keeps members without a department. "fussball, tennis"
  // matches member 5's "Tennis" regardless of case. In the last case all three criteria must hold
  // together.
  for (const auto& f : faelle) {
    TTabVorlage vorlage;
    vorlage.Optionen2 = f.optionen;
    vorlage.Gruppenmaske = f.gruppen;
    vorlage.Filter = f.filter;
    vorlage.Bezugsdatum = bezug;
    const TTabellenZeilen zeilen = BaueZeilen(db, vorlage);
    std::vector<quint16> nummern;
    for (const TZeilenVerweis& v : zeilen.Verweise) nummern.push_back(v.Mitgliedsnummer);
    EXPECT_EQ(nummern, f.nummern) << int(f.optionen) << " " << f.gruppen << " " << f.filter;
  }
}

TEST_F(Spalten, ArchivtabelleUndEntfernteMitglieder) {
  for (quint16 n = 1; n <= 4; ++n) Neu(n, QStringLiteral("M%1").arg(n));
  QString bericht;
  db.ArchivFuehren = true;
  // Removing index 0 twice takes members 1 and 2. With ArchivFuehren set they go to Archiv, and
  // Archiv[1] then gets the deletion mark.
  db.Entferne(*db.Mitglieder[0], bericht);
  db.Entferne(*db.Mitglieder[0], bericht);
  db.SetzeLoeschKennzeichen(*db.Archiv[1], true);

  TTabVorlage archiv;
  archiv.Optionen2 = 0x80;
  // Option 0x80 builds the rows from the archive. Only the unmarked Archiv[0] resolves to a
  // member.
  TTabellenZeilen zeilen = BaueZeilen(db, archiv);
  ASSERT_TRUE(zeilen.Archiv);
  std::vector<TMitglied*> mitglieder = LoeseZeilenAuf(db, zeilen);
  ASSERT_EQ(mitglieder.size(), 1u);
  EXPECT_EQ(mitglieder[0], db.Archiv[0].get());

  // Without the archive right the archive table is empty.
  TBenutzer& gast = db.Benutzer.Neu();
  gast.Name = "Gast";
  gast.ID = 77;
  gast.Rechte = Recht::PersoenlicheDaten;
  db.SetzeAktBenutzer(&gast);
  EXPECT_TRUE(BaueZeilen(db, archiv).Verweise.empty());

  // A member removed after the rows were built leaves no dangling row.
  TTabVorlage liste;
  zeilen = BaueZeilen(db, liste);
  ASSERT_EQ(zeilen.Verweise.size(), 2u);
  // The rows still hold two references. The removed member 3 resolves to nullptr in its place, and
  // member 4, now Mitglieder[0], follows it.
  db.Entferne(*db.Mitglieder[0], bericht);
  mitglieder = LoeseZeilenAuf(db, zeilen);
  ASSERT_EQ(mitglieder.size(), 2u);
  EXPECT_EQ(mitglieder[0], nullptr);
  EXPECT_EQ(mitglieder[1], db.Mitglieder[0].get());
}
