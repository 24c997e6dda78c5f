/*
 * Tests the member record TMitglied inside a TOLA database. It checks byte-exact writing, reading
 * and deep copying of every field, the handling of user and payer references, and the defaults for
 * new and duplicated members. It also checks the derived values: age, membership years, honours,
 * jubilees, name forms, member numbers, groups, departments, contribution text, mandate references
 * and clipboard text. The MitgliedTest fixture fixes the clock before creating the database and
 * adds members through Neu, so timestamps and the current user are predictable. Tests outside the
 * fixture use a TMitglied built without a database.
 */
#include "hilfe/Datensatzhilfe.h"
#include "core/U_Mitglied.h"
#include "core/U_OLA.h"
#include "hilfe/TestInteraktion.h"
#include "base/U_Datum.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Takes day, month and year in reading order and passes them to TagAus in the opposite order. The
// result is a day number: adding 1 moves one day, and fractions are times of day.
int D(int tag, int monat, int jahr) { return TagAus(jahr, monat, tag); }

// A database with the administrator logged in and a fixed clock.
class MitgliedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The clock is fixed before Erzeuge, so anything stamped while the database is created uses
    // the same noon time. TearDown restores the real clock so later tests are unaffected.
    SetzeJetztFuerTests(D(15, 6, 2024) + 0.5);
    db.Erzeuge(false, true);
  }
  void TearDown() override { EchteUhrVerwenden(); }

  // TMitglied::Neu with number 0 picks the lowest free number. The list holds pointers, so the
  // returned reference stays valid across later Neu calls but not after the member is erased.
  TMitglied& Neu(quint16 nummer, const QString& nachname = QString(), const QString& vorname = QString()) {
    db.Mitglieder.push_back(TMitglied::Neu(db, nummer));
    TMitglied& m = *db.Mitglieder.back();
    m.Nachname = nachname;
    m.Vorname = vorname;
    return m;
  }

  // Collects the messages the code under test would show. It is declared before db, so it is built
  // first and outlives the database.
  TTestInteraktion ia;
  TOLA db;
};

// Every stored field set to something other than its default.
void FuelleAlles(TMitglied& m, TOLA& db) {
  m.Mitgliedsnummer = 4711;
  m.Selektiert = true;
  m.Ersteller.SetzeBenutzer(db.AktBenutzer(), true);
  m.Bearbeiter.SetzeBenutzer(db.AktBenutzer(), true);
  m.Entferner.SetzeBenutzer(db.AktBenutzer(), true);
  m.Nachname = QStringLiteral("Öztürk-Weiß");
  m.Vorname = QStringLiteral("Zoë");
  m.Zusatz = QStringLiteral("jun.");
  m.Titel = QStringLiteral("Dr.");
  m.Geschlecht = false;
  m.Geburtsdatum = D(29, 2, 1960);
  m.Strasse = QStringLiteral("Hauptstraße 1");
  m.Postleitzahl = QStringLiteral("12345");
  m.Wohnort = QStringLiteral("Ölbach");
  m.Land = QStringLiteral("D");
  m.Festnetz = QStringLiteral("0123 4567");
  m.Mobilruf = QStringLiteral("0170 1");
  m.EMail = QStringLiteral("zoe@example.org");
  m.Link = QStringLiteral("https://example.org");
  m.Eintrittsdatum = D(1, 7, 1990);
  m.EhrenmitgliedSeit = D(1, 1, 2010);
  m.Austrittsdatum = D(31, 12, 2030);
  m.Austrittsgrund = QStringLiteral("Umzug");
  m.Anrechnungsjahre = 3;
  m.Ehrung = 25;
  m.Abteilungen = QStringLiteral("Turnen, Fußball");
  // The top bit is set to check that the whole 32-bit group mask survives.
  m.Gruppen = 0x80000005u;
  m.Beitragsschluessel = QStringLiteral("ERW");
  m.Zahlart = zaMitfinanziert;
  m.GezahltBis = D(31, 12, 2023);
  m.VorlZahldatum = D(31, 12, 2024);
  // Konto, Zahler and the note are optional parts. They are filled so that they are written, read
  // and copied as well.
  m.Konto = std::make_unique<TMitgliedskonto>();
  m.Konto->IBAN = QStringLiteral("DE02120300000000202051");
  m.Konto->Kontoinhaber = QStringLiteral("Zoë Öztürk");
  m.Konto->Mandatsreferenz = QStringLiteral("4711Z150624");
  m.Konto->Empfaengerkonto = QStringLiteral("HAUPT");
  m.Zahler = std::make_unique<TVerweisMitgl>();
  m.Zahler->Mitgliedsnummer = 12;
  m.Zahler->Geburtsdatum = D(1, 2, 1970);
  m.Zahler->Zeit = D(1, 1, 2024);
  m.Notizen.Neu().Betreff = QStringLiteral("Rückruf");
  // A foreign field added by hand must survive writing and reading like one found in a file.
  m.Fremdfelder.push_back(TOhneID{999, false, false, QByteArray("neu"), 7});
}

TEST_F(MitgliedTest, JedesFeldUeberstehtSchreibenLesenUndKopieren) {
  TMitglied m(&db);
  FuelleAlles(m, db);
  const QByteArray bild = Schreibe(m);

  TMitglied gelesen(&db);
  ASSERT_TRUE(Lies(gelesen, bild));
  // Comparing hex strings makes a byte difference readable in the failure output.
  EXPECT_EQ(Schreibe(gelesen).toHex(), bild.toHex());
  EXPECT_EQ(gelesen.Nachname, m.Nachname);
  EXPECT_EQ(gelesen.Gruppen, 0x80000005u);
  EXPECT_EQ(gelesen.Bearbeiter.Name, QStringLiteral("Admin"));
  ASSERT_TRUE(gelesen.Konto && gelesen.Zahler);
  EXPECT_EQ(gelesen.Konto->Empfaengerkonto, QStringLiteral("HAUPT"));
  EXPECT_EQ(gelesen.Zahler->Geburtsdatum, D(1, 2, 1970));
  ASSERT_EQ(gelesen.Notizen.Anzahl(), 1);
  EXPECT_EQ(gelesen.Notizen[0].Betreff, QStringLiteral("Rückruf"));
  ASSERT_EQ(gelesen.Fremdfelder.size(), 1u);
  // The read records the record length, which here is the whole image.
  EXPECT_EQ(gelesen.Datensatzlaenge, bild.size());

  // The copy is deep: changing it leaves the original alone.
  TMitglied kopie(&db);
  kopie.KopiereVon(m);
  EXPECT_EQ(Schreibe(kopie).toHex(), bild.toHex());
  // Each change hits a part that KopiereVon must have duplicated: the account, the payer reference
  // and a note.
  kopie.Konto->IBAN.clear();
  kopie.Zahler->Mitgliedsnummer = 1;
  kopie.Notizen[0].Betreff.clear();
  EXPECT_FALSE(m.Konto->IBAN.isEmpty());
  EXPECT_EQ(m.Zahler->Mitgliedsnummer, 12);
  EXPECT_EQ(m.Notizen[0].Betreff, QStringLiteral("Rückruf"));
}

TEST_F(MitgliedTest, UnaufloesbareBenutzerverweiseUndFehlendesKontoWerdenNichtGeschrieben) {
  TMitglied m(&db);
  m.Bearbeiter.Name = QStringLiteral("Gelöscht");
  // No user in the database has this id. After the round trip the reference comes back with id 0.
  m.Bearbeiter.ID = 999;
  m.Entferner.SetzeBenutzer(db.AktBenutzer(), true);
  TMitglied gelesen(&db);
  gelesen.Konto = std::make_unique<TMitgliedskonto>();  // absent field: no account after the read
  ASSERT_TRUE(Lies(gelesen, Schreibe(m)));
  EXPECT_EQ(gelesen.Bearbeiter.ID, 0);
  EXPECT_EQ(gelesen.Entferner.Name, QStringLiteral("Admin"));
  // The absent field resets the account preset on the target rather than leaving it in place.
  EXPECT_FALSE(gelesen.Konto);
  EXPECT_FALSE(gelesen.Zahler);
}

TEST_F(MitgliedTest, BenutzerverweisOhneIdBleibtBeimSpeichern) {
  // Files of older versions name authors without an id; saving keeps them.
  TMitglied m(&db);
  m.Bearbeiter.Name = QStringLiteral("Kassenwart");
  m.Bearbeiter.Zeit = D(1, 3, 2001);
  m.Entferner.Name = QStringLiteral("Vorstand");
  TMitglied gelesen(&db);
  ASSERT_TRUE(Lies(gelesen, Schreibe(m)));
  EXPECT_EQ(gelesen.Bearbeiter.Name, QStringLiteral("Kassenwart"));
  EXPECT_EQ(gelesen.Bearbeiter.Zeit, D(1, 3, 2001));
  EXPECT_EQ(gelesen.Entferner.Name, QStringLiteral("Vorstand"));
  // A name without an id reads back with id 0, and no lookup replaces the name.
  EXPECT_EQ(gelesen.Entferner.ID, 0);
}

TEST_F(MitgliedTest, DatenbankKenntIhreMitgliederNachDemLesen) {
  TMitglied& zahler = Neu(0, QStringLiteral("Zahl"), QStringLiteral("Anna"));
  TMitglied& kind = Neu(0, QStringLiteral("Zahl"), QStringLiteral("Ben"));
  kind.Zahlart = zaMitfinanziert;
  kind.Zahler = std::make_unique<TVerweisMitgl>();
  kind.Zahler->SetzeMitglied(&zahler);
  // Round trip of the whole database. The members were added with number 0, so they carry the
  // numbers Neu assigned.
  db.Verschleiert = false;
  TOLAStream stream;
  ASSERT_TRUE(db.SchreibeStream(stream, MitSchluessel));
  TOLA zweite;
  TOLAStream lesen(stream.Daten());
  ASSERT_TRUE(zweite.LeseStream(lesen));
  ASSERT_EQ(zweite.Mitglieder.size(), 2u);
  // Each read member must point at the new database and resolve its payer among the new members,
  // not the old ones.
  EXPECT_EQ(zweite.Mitglieder[1]->Datenbank(), &zweite);
  EXPECT_EQ(zweite.Mitglieder[1]->ZahlerZiel(), zweite.Mitglieder[0].get());
  EXPECT_EQ(zweite.Mitglieder[1]->ZahlerName(), QStringLiteral("Zahl, Anna"));
}

TEST_F(MitgliedTest, NeueUndDuplizierteMitglieder) {
  Neu(1);
  Neu(2);
  TMitglied& vier = Neu(4, QStringLiteral("Vier"), QStringLiteral("Vera"));
  vier.Zusatz = QStringLiteral("sen.");
  vier.Konto = std::make_unique<TMitgliedskonto>();
  vier.Konto->IBAN = QStringLiteral("DE02");

  // Numbers 1, 2 and 4 are taken, so a new member with number 0 gets 3, the lowest gap.
  const auto neu = TMitglied::Neu(db, 0);
  EXPECT_EQ(neu->Mitgliedsnummer, 3);
  EXPECT_EQ(neu->Geburtsdatum, Heute());
  EXPECT_EQ(neu->Eintrittsdatum, Heute());
  EXPECT_EQ(neu->Zahlart, zaLastschrift);
  EXPECT_EQ(neu->GezahltBis, 36525);
  EXPECT_TRUE(neu->Geschlecht);
  EXPECT_FALSE(neu->Konto || neu->Zahler);
  // A new member is created by the logged-in user but has no editor yet.
  EXPECT_TRUE(neu->Ersteller.IstBenutzer(db.AktBenutzer()));
  EXPECT_EQ(neu->Bearbeiter.ID, 0);

  db.Mitglieder.push_back(TMitglied::Neu(db, 3));
  // Numbers 1 to 4 are now taken, so the duplicate gets 5. It keeps the surname, clears first name
  // and Zusatz, and gets its own copy of the account.
  auto dup = TMitglied::Duplikat(vier);
  EXPECT_EQ(dup->Mitgliedsnummer, 5);
  EXPECT_EQ(dup->Nachname, QStringLiteral("Vier"));
  EXPECT_TRUE(dup->Vorname.isEmpty() && dup->Zusatz.isEmpty());
  EXPECT_EQ(dup->Geburtsdatum, 2);
  dup->Konto->IBAN = QStringLiteral("anders");
  EXPECT_EQ(vier.Konto->IBAN, QStringLiteral("DE02"));
  dup->Bearbeiter.SetzeBenutzer(db.AktBenutzer(), true);
  // Finishing the entry drops the editor stamp and stamps the creator with the fixed clock,
  // milliseconds cut off.
  dup->ErfassungAbschliessen();
  EXPECT_EQ(dup->Bearbeiter.ID, 0);
  EXPECT_EQ(dup->Ersteller.Zeit, OhneMillisekunden(Jetzt()));
}

TEST_F(MitgliedTest, GeaendertStempeltBearbeiterUndDatenbank) {
  TMitglied& m = Neu(1);
  // Reset, so the test sees that the change itself marks the database modified.
  db.Modifiziert = false;
  m.SetzeSelektiert(true);
  EXPECT_TRUE(m.Selektiert);
  EXPECT_TRUE(m.Bearbeiter.IstBenutzer(db.AktBenutzer()));
  EXPECT_TRUE(db.Modifiziert);
  // The last change is read from the editor stamp.
  EXPECT_EQ(m.LetzteAenderung(), m.Bearbeiter.Zeit);
}

// ---- ages, honours, jubilees ----

TEST(MitgliedAlter, AlterUndMitgliedschaft) {
  struct Fall {
    int geburt, eintritt, austritt, anrechnung, bezug, alter, jahre;
  };
  // Worked cases: born 29.2.1960, the age on 28.2.2020 is still 59 and becomes 60 on 1.3.2020.
  // Entry on 1.7.1990 plus 3 credited years gives 25 + 3 = 28 on 1.7.2015 and 27 one day earlier.
  const Fall faelle[] = {
      {D(29, 2, 1960), D(1, 1, 2000), 0, 0, D(28, 2, 2020), 59, 20},
      {D(29, 2, 1960), D(1, 1, 2000), 0, 0, D(1, 3, 2020), 60, 20},
      {D(1, 5, 1970), D(1, 7, 1990), 0, 3, D(1, 7, 2015), 45, 28},
      {D(1, 5, 1970), D(1, 7, 1990), 0, 3, D(30, 6, 2015), 45, 27},
      // The exit freezes both values for every later date.
      {D(1, 5, 1970), D(1, 7, 1990), D(31, 12, 2015), 0, D(1, 1, 2016), 45, 25},
      {D(1, 5, 1970), D(1, 7, 1990), D(31, 12, 2015), 0, D(1, 1, 2040), 45, 25},
      // An exit after the date does not count yet.
      {D(1, 5, 1970), D(1, 7, 1990), D(31, 12, 2030), 0, D(1, 6, 2020), 50, 29},
  };
  for (const Fall& f : faelle) {
    TMitglied m;
    m.Geburtsdatum = f.geburt;
    m.Eintrittsdatum = f.eintritt;
    m.Austrittsdatum = f.austritt;
    m.Anrechnungsjahre = static_cast<quint8>(f.anrechnung);
    EXPECT_EQ(m.Alter(f.bezug), f.alter) << DatumText(f.bezug).toStdString();
    EXPECT_EQ(m.Mitgliedschaftsjahre(f.bezug), f.jahre) << DatumText(f.bezug).toStdString();
  }
}

TEST_F(MitgliedTest, FaelligeEhrung) {
  struct Fall {
    const char* liste;
    int ehrung, faellig;
  };
  // The member has 28 years on the reference date. With 10 done, 25 is due because 40 is not
  // reached; with 25 done, nothing is due. With none done, the highest step reached counts, 25
  // rather than 10. The cases expect entries after an unreadable or empty one to be ignored, and
  // the list need not be sorted: '28;10' offers 28.
  const Fall faelle[] = {
      {"10;25;40", 10, 25}, {"10;25;40", 25, 0}, {"10;25;40", 0, 25}, {"10;x;25", 0, 10},
      {"10;;25", 10, 0},    {"", 0, 0},          {"28;10", 0, 28},
  };
  TMitglied& m = Neu(1);
  m.Eintrittsdatum = D(1, 7, 1990);
  m.Anrechnungsjahre = 3;  // 28 years on 1.7.2015
  for (const Fall& f : faelle) {
    db.Stammdaten.EhrungsJahre = QString::fromLatin1(f.liste);
    m.Ehrung = static_cast<quint8>(f.ehrung);
    EXPECT_EQ(m.FaelligeEhrung(D(1, 7, 2015)), f.faellig) << f.liste << " / " << f.ehrung;
  }
}

TEST_F(MitgliedTest, Altersjubilaeum) {
  TMitglied& m = Neu(1);
  m.Geburtsdatum = D(10, 5, 1955);
  db.Stammdaten.JubilaeumsAlter = QStringLiteral("65;70");
  db.Stammdaten.GeburtstagsJahre = 2;
  // Born 10.5.1955, the next birthday after 1.1.2020 is 10.5.2020 at age 65, which is in the list
  // '65;70'.
  TJubilaeum j = m.Altersjubilaeum(D(1, 1, 2020));
  EXPECT_EQ(j.Alter, 65);
  EXPECT_EQ(j.Tag, D(10, 5, 2020));
  db.Stammdaten.GeburtstagsJahre = 0;
  // With GeburtstagsJahre 0 the day is still reported but the age is 0.
  j = m.Altersjubilaeum(D(1, 1, 2020));
  EXPECT_EQ(j.Alter, 0);
  EXPECT_EQ(j.Tag, D(10, 5, 2020));
  // Past the last entry: none.
  EXPECT_EQ(m.Altersjubilaeum(D(1, 1, 2030)).Alter, 0);
  // 29 February plus years lands on 1 March.
  m.Geburtsdatum = D(29, 2, 1956);
  db.Stammdaten.GeburtstagsJahre = 2;
  // 2021 is no leap year, so the jubilee day moves to 1 March.
  EXPECT_EQ(m.Altersjubilaeum(D(1, 1, 2021)).Tag, D(1, 3, 2021));
}

TEST(MitgliedAlter, Geburtstagsindex) {
  // Birthdays map to an index in a 366-day year. 29 February is always 60 and 1 March always 61,
  // in 1990 as in the leap year 1992, so 31 December is 366 in any year.
  const std::pair<int, int> faelle[] = {{D(1, 1, 1990), 1},     {D(29, 2, 1960), 60}, {D(1, 3, 1990), 61},
                                        {D(1, 3, 1992), 61},    {D(31, 12, 1991), 366}};
  for (const auto& [geburt, index] : faelle) {
    TMitglied m;
    m.Geburtsdatum = geburt;
    EXPECT_EQ(m.Geburtstagsindex(), index) << DatumText(geburt).toStdString();
  }
}

// ---- names ----

TEST_F(MitgliedTest, NameKurz) {
  struct Fall {
    const char* nachname;
    const char* vorname;
    const char* zusatz;
    int n;
    const char* ergebnis;
  };
  // n is a shortening level; 0 gives the full form. As n grows, the surname loses letters and
  // gains a hyphen (Müller, Müll-, Mü-), then becomes an initial with a dot, and after that the
  // first name is shortened the same way. Empty parts still leave the comma, and the largest int
  // yields initials without error.
  const Fall faelle[] = {
      {"Müller", "Hans", "jun.", 0, "Müller, Hans jun."},
      {"Müller", "Hans", "jun.", 1, "Müll-, Hans jun."},
      {"Müller", "Hans", "", 3, "Mü-, Hans"},
      {"Müller", "Hans", "", 4, "M., Hans"},
      {"Meier", "Johannes", "", 5, "M., Johan-"},
      {"Li", "Anna", "", 3, "L., A."},
      {"", "Anna", "", 2, ", A."},
      {"Müller", "", "", 10, "M.,"},
      {"", "", "", 5, ","},
      {"", "", "sen.", 0, ",  sen."},
      {"X", "Y", "", std::numeric_limits<int>::max(), "X., Y."},
  };
  TMitglied& m = Neu(1);
  m.Titel = QStringLiteral("Dr.");  // never part of the short name
  for (const Fall& f : faelle) {
    m.Nachname = QString::fromUtf8(f.nachname);
    m.Vorname = QString::fromUtf8(f.vorname);
    m.Zusatz = QString::fromUtf8(f.zusatz);
    EXPECT_EQ(m.NameKurz(f.n), QString::fromUtf8(f.ergebnis)) << f.nachname << "/" << f.vorname << "/" << f.n;
  }
}

TEST_F(MitgliedTest, NamensformenUndAdresse) {
  // The spaces around the surname are trimmed in every form.
  TMitglied& m = Neu(1, QStringLiteral(" Weiß "), QStringLiteral("Eva"));
  m.Titel = QStringLiteral("Dr.");
  m.Zusatz = QStringLiteral("jun.");
  m.Postleitzahl = QStringLiteral("12345");
  m.Wohnort = QStringLiteral("Ölbach");
  // The title goes before the first name and Zusatz after it, in both name orders.
  EXPECT_EQ(m.NameVorname(), QStringLiteral("Weiß, Dr. Eva jun."));
  EXPECT_EQ(m.VornameName(), QStringLiteral("Dr. Eva Weiß jun."));
  EXPECT_EQ(m.Adresse(), QStringLiteral("12345 Ölbach"));
  m.Strasse = QStringLiteral("Am Bach 3");
  EXPECT_EQ(m.Adresse(), QStringLiteral("Am Bach 3, 12345 Ölbach"));
  m.Vorname.clear();
  m.Titel.clear();
  m.Zusatz.clear();
  // An empty first name still leaves the comma and the space.
  EXPECT_EQ(m.NameVorname(), QStringLiteral("Weiß, "));
}

TEST_F(MitgliedTest, NummerTextZaehltNurDieZiffernDesFormats) {
  TMitglied& m = Neu(7);
  // The width is the number of digit characters in MGNFormat, whatever the digits are. '%08d' has
  // the digits 0 and 8, so 7 becomes '07'; '%s%n' and '' have none and give '7'.
  const std::pair<const char*, const char*> faelle[] = {
      {"0000", "0007"}, {"000", "007"}, {"%s%n", "7"}, {"%08d", "07"}, {"", "7"}, {"'#'0,0", "07"}};
  for (const auto& [format, text] : faelle) {
    db.MGNFormat = QString::fromLatin1(format);
    EXPECT_EQ(m.NummerText(), QString::fromLatin1(text)) << format;
  }
  // A huge format is capped, so the text stays at most 10 characters long.
  db.MGNFormat = QString(100000, QLatin1Char('0'));
  EXPECT_LE(m.NummerText().size(), 10);
  // Without a database the number is given plain.
  EXPECT_EQ(TMitglied::NummerText(7, nullptr), QStringLiteral("7"));
}

// ---- groups and departments ----

TEST_F(MitgliedTest, Gruppen) {
  TMitglied& m = Neu(1);
  // Groups are numbered 1 to 32. 0, 33 and -1 are out of range and change nothing.
  m.SetzeGruppe(0, true);
  m.SetzeGruppe(33, true);
  m.SetzeGruppe(-1, true);
  EXPECT_EQ(m.Gruppen, 0u);
  m.Gruppen = 0xFFFFFFFFu;
  EXPECT_FALSE(m.HatGruppe(0));
  EXPECT_FALSE(m.HatGruppe(33));
  EXPECT_TRUE(m.HatGruppe(32));
  m.Gruppen = 0;

  m.SetzeGruppe(1, true);
  m.SetzeGruppe(3, true);
  m.SetzeGruppe(32, true);
  // With groups 1 and 3 set, the string has 1 at positions one and three. Group 32 lies outside
  // the string until GruppenAnzahl is raised to 32.
  EXPECT_EQ(m.GruppenBinaer(), QStringLiteral("10100000"));
  db.Stammdaten.GruppenAnzahl = 32;
  EXPECT_EQ(m.GruppenBinaer().size(), 32);
  // Each character sets or clears the group at its position, while any other character, here 'x',
  // leaves the group as it is. Characters past group 32 are ignored.
  m.SetzeGruppenBinaer(QStringLiteral("00x1"));
  EXPECT_FALSE(m.HatGruppe(1));
  EXPECT_TRUE(m.HatGruppe(3));  // "x" leaves the group
  EXPECT_TRUE(m.HatGruppe(4));
  m.SetzeGruppenBinaer(QString(40, QLatin1Char('0')));
  EXPECT_EQ(m.Gruppen, 0u);

  m.SetzeGruppe(1, true);
  m.SetzeGruppe(5, true);
  // Gruppenname is zero-based, so index 4 names group 5. Group 1 keeps the name the database was
  // created with.
  db.Stammdaten.Gruppenname[4] = QStringLiteral("Damen Turnen");
  EXPECT_EQ(m.GruppenText(false), QStringLiteral("Aktives Mitglied, Damen Turnen"));
  // The short form cuts each name and marks the cut with an ellipsis.
  EXPECT_EQ(m.GruppenText(true), QStringLiteral("Aktive…, Damen…"));
}

TEST(MitgliedAbteilungen, IstInAbteilungen) {
  struct Fall {
    const char* abteilungen;
    const char* liste;
    bool drin;
  };
  // '*' matches every member, and an empty list matches only members without departments. Items
  // are trimmed and compared case-insensitively; upper-casing keeps ß, so FUSSBALL is not Fußball.
  // The member's departments are searched for as text in the list, so 'Ball' is found in
  // 'Fußball'.
  const Fall faelle[] = {
      {"Turnen", "*", true},
      {"", "*", true},
      {"", "", true},
      {"Turnen", "", false},
      {"Turnen", "turnen", true},
      {"Turnen, Fußball", " Schwimmen,FUSSBALL ", false},  // upper-casing keeps ß
      {"Turnen, Fußball", "Schwimmen, FUßBALL", true},
      {"Schwimmen", "Turnen, Leichtathletik", false},
      {"", "Turnen", false},
      {"Ball", "Fußball", true},  // the list is searched as text
      {"Tischtennis, ", "Judo", false},
  };
  for (const Fall& f : faelle) {
    TMitglied m;
    m.Abteilungen = QString::fromUtf8(f.abteilungen);
    EXPECT_EQ(m.IstInAbteilungen(QString::fromUtf8(f.liste)), f.drin) << f.abteilungen << " in " << f.liste;
  }
}

// ---- contribution, payer ----

TEST_F(MitgliedTest, BeitragText) {
  TBtrKlasse& erw = db.Stammdaten.Beitragsklassen.Neu();
  erw.Schluessel = QStringLiteral("ERW");
  erw.Bezeichnung = QStringLiteral("Erwachsene");
  // Each class gets one age class. FAM is a family class with amount 0.
  erw.NeueAltersklasse().Betrag = 1234.5f;
  TBtrKlasse& fam = db.Stammdaten.Beitragsklassen.Neu();
  fam.Schluessel = QStringLiteral("FAM");
  fam.Familienbeitrag = true;
  fam.NeueAltersklasse().Betrag = 0;

  TMitglied& zahler = Neu(1, QStringLiteral("Zahl"), QStringLiteral("Anna"));
  TMitglied& m = Neu(2);
  // Without a key no class is found, so the name reports that and the amount shows 'Fehler!'.
  EXPECT_EQ(m.Beitragsbezeichnung(), QStringLiteral("Keine Beitragsklasse gefunden"));
  EXPECT_EQ(m.BeitragText(0, true), QStringLiteral("Fehler!"));
  m.Beitragsschluessel = QStringLiteral("ERW");
  EXPECT_EQ(m.Beitragsbezeichnung(), QStringLiteral("Erwachsene"));
  EXPECT_EQ(m.BeitragText(0, true), QStringLiteral("1.234,50 €"));
  m.Beitragsschluessel = QStringLiteral("FAM");
  EXPECT_EQ(m.BeitragText(0, true), QStringLiteral("0,00 €"));
  m.Zahler = std::make_unique<TVerweisMitgl>();
  m.Zahler->SetzeMitglied(&zahler);
  // A family class shows an F after the amount once the member has a payer.
  EXPECT_EQ(m.BeitragText(0, true), QStringLiteral("0,00 € F"));
  // The payer's number is formatted the same way as member numbers.
  EXPECT_EQ(m.ZahlerNummerText(), QStringLiteral("001"));

  // German format: dots for thousands, a comma for decimals, rounded to cents. 999.999 carries
  // into the thousands, and -0.001 rounds to zero without a minus sign.
  EXPECT_EQ(EuroText(1234567.891), QStringLiteral("1.234.567,89 €"));
  EXPECT_EQ(EuroText(999.999), QStringLiteral("1.000,00 €"));
  EXPECT_EQ(EuroText(-0.001), QStringLiteral("0,00 €"));
  EXPECT_EQ(EuroText(-1234.5), QStringLiteral("-1.234,50 €"));
  // An amount damaged in the file never shows as a number.
  erw.Altersklassen.front()->Betrag = std::numeric_limits<float>::quiet_NaN();
  m.Beitragsschluessel = QStringLiteral("ERW");
  EXPECT_EQ(m.BeitragText(0, true), QStringLiteral("Fehler!"));
}

TEST_F(MitgliedTest, ZahlerverweisHaeltKeinenZeigerAufVerschwundeneMitglieder) {
  TMitglied& zahler = Neu(1, QStringLiteral("Zahl"));
  TMitglied& kind = Neu(2);
  kind.Zahler = std::make_unique<TVerweisMitgl>();
  kind.Zahler->SetzeMitglied(&zahler);
  // Setting the target stamps the reference with the fixed clock, milliseconds dropped.
  EXPECT_EQ(kind.Zahler->Zeit, OhneMillisekunden(Jetzt()));
  // The target is found on every call by number and birth date, so a change to either one breaks
  // the link.
  EXPECT_EQ(kind.ZahlerZiel(), &zahler);

  zahler.Mitgliedsnummer = 9;  // renumbered: the reference names nobody now
  EXPECT_EQ(kind.ZahlerZiel(), nullptr);
  zahler.Mitgliedsnummer = 1;
  zahler.Geburtsdatum += 1;  // same number, other person
  EXPECT_EQ(kind.ZahlerZiel(), nullptr);
  zahler.Geburtsdatum -= 1;
  ASSERT_EQ(kind.ZahlerZiel(), &zahler);

  // Numbers change in place, the list stays as it is.
  TMitglied& dritter = Neu(3);
  dritter.Geburtsdatum = zahler.Geburtsdatum;
  EXPECT_EQ(kind.ZahlerZiel(), &zahler);
  zahler.Mitgliedsnummer = 9;
  dritter.Mitgliedsnummer = 1;
  // Resolution follows the current numbers, not the object found first.
  EXPECT_EQ(kind.ZahlerZiel(), &dritter);
  dritter.Mitgliedsnummer = 3;
  EXPECT_EQ(kind.ZahlerZiel(), nullptr);
  zahler.Mitgliedsnummer = 1;
  EXPECT_EQ(kind.ZahlerZiel(), &zahler);

  // The payer goes away and another member takes its number: the cached
  // pointer is never used again (the sanitizer would catch it).
  db.Mitglieder.erase(db.Mitglieder.begin());
  EXPECT_EQ(kind.ZahlerZiel(), nullptr);
  TMitglied& ersatz = Neu(1);
  ersatz.Geburtsdatum = kind.Zahler->Geburtsdatum;
  EXPECT_EQ(kind.ZahlerZiel(), &ersatz);
  // The replacement has empty names, so the payer name is only the separator.
  EXPECT_EQ(kind.ZahlerName(), QStringLiteral(", "));
}

TEST_F(MitgliedTest, Mitfinanzierte) {
  TMitglied& a = Neu(1);
  TMitglied& b = Neu(2);
  TMitglied& zahler = Neu(3);
  TMitglied& c = Neu(4);
  Neu(5);
  // a and c are paid for by zahler.
  for (TMitglied* m : {&a, &c}) {
    m->Zahlart = zaMitfinanziert;
    m->Zahler = std::make_unique<TVerweisMitgl>();
    m->Zahler->SetzeMitglied(&zahler);
  }
  b.Zahler = std::make_unique<TVerweisMitgl>();  // an empty reference names nobody
  // The count includes the payer itself: a, zahler and c, in database order.
  ASSERT_EQ(zahler.Mitfinanzierte(false), 3);
  EXPECT_EQ(zahler.MitfinanzierteListe(), (std::vector<TMitglied*>{&a, &zahler, &c}));
  c.Selektiert = true;
  // With true, only selected members count, here c alone.
  EXPECT_EQ(zahler.Mitfinanzierte(true), 1);
  EXPECT_EQ(a.Mitfinanzierte(false), 0);

  TMitglied kopie(&db);
  kopie.KopiereVon(zahler);
  // The list is the one built by the last Mitfinanzierte call, the selected-only one with just c,
  // and KopiereVon carries it over.
  EXPECT_EQ(kopie.MitfinanzierteListe(), (std::vector<TMitglied*>{&c}));
  // A member going away invalidates every list built before.
  zahler.Mitfinanzierte(false);
  db.Mitglieder.pop_back();
  EXPECT_TRUE(zahler.MitfinanzierteListe().empty());
}

TEST_F(MitgliedTest, Mandatsreferenzen) {
  db.MGNFormat = QStringLiteral("0000");
  TMitglied& m = Neu(7, QStringLiteral("Meier"), QStringLiteral("Jo"));
  // The reference is the number '0007', the first letter of the trimmed name, then the date as
  // ddMMyy: 15.6.2024 gives 150624.
  EXPECT_EQ(m.MandatsreferenzVorschlag(QStringLiteral("  Meier"), D(15, 6, 2024)), QStringLiteral("0007M150624"));
  // Without a name the letter is left out.
  EXPECT_EQ(m.MandatsreferenzVorschlag(QString(), D(1, 2, 2003)), QStringLiteral("0007010203"));
  // Fixes the clock at 13:04:05, given as a fraction of the day.
  SetzeJetztFuerTests(D(15, 6, 2024) + (13 * 3600 + 4 * 60 + 5) / 86400.0);
  // Uses the first name's initial and appends the clock time as -hhmmss.
  EXPECT_EQ(m.MandatsreferenzNeu(), QStringLiteral("0007J150624-130405"));
  m.Vorname.clear();
  EXPECT_EQ(m.MandatsreferenzNeu(), QStringLiteral("0007150624-130405"));
}

TEST_F(MitgliedTest, Zwischenablage) {
  db.Stammdaten.StichtagArt = 3;
  db.Stammdaten.StichtagFest = D(31, 12, 2023);
  // With these settings, age and years are counted on 31.12.2023, not on the clock date. Born
  // 10.5.1955 gives 68 there instead of 69 on 15.6.2024, and entry on 1.7.1990 gives 33.
  db.Stammdaten.BerechneStichtage();
  TMitglied& m = Neu(12, QStringLiteral("Weiß"), QStringLiteral("Eva"));
  m.Geschlecht = false;
  m.Strasse = QStringLiteral("Am Bach 3");
  m.Postleitzahl = QStringLiteral("12345");
  m.Wohnort = QStringLiteral("Ölbach");
  m.Geburtsdatum = D(10, 5, 1955);
  m.Eintrittsdatum = D(1, 7, 1990);
  m.Beitragsschluessel = QStringLiteral("ERW");
  m.Abteilungen = QStringLiteral("Turnen");
  m.Ehrung = 25;
  // With true, only the address block is produced, starting with a salutation line chosen by
  // Geschlecht.
  EXPECT_EQ(m.ZwischenablageText(true), QStringLiteral("An Frau\r\nWeiß, Eva\r\nAm Bach 3\r\n12345 Ölbach"));

  // Lines end in CRLF, and a tab separates each label from its value.
  const QString ohneKonto = m.ZwischenablageText(false);
  EXPECT_EQ(ohneKonto, QStringLiteral("OLA Mitgliederverwaltung\r\n\r\n"
                                      "Mitgliedsnummer:\t012\r\n"
                                      "Name:\tWeiß, Eva\r\n"
                                      "Geschlecht:\tweiblich\r\n"
                                      "Straße:\tAm Bach 3\r\n"
                                      "Postleitzahl:\t12345\r\n"
                                      "Ort:\tÖlbach\r\n"
                                      "Telefon:\t\r\n"
                                      "Kontakt:\t\r\n"
                                      "Geburtsdatum:\t10.05.1955\r\n"
                                      "Eintrittsdatum:\t01.07.1990\r\n"
                                      "Alter [Jahre]:\t68\r\n"
                                      "Mitgliedschaft [Jahre]:\t33\r\n"
                                      "Abteilung:\tTurnen\r\n"
                                      "Ehrenmitglied:\tnein\r\n"
                                      "Letzte Ehrung:\t25\r\n"
                                      "Beitragsschlüssel:\tERW\r\n"
                                      "Selektiert:\tnein"));

  // Bank lines appear only once Konto is set and the payer line once Zahler is set, both placed
  // before Selektiert.
  m.Konto = std::make_unique<TMitgliedskonto>();
  m.Konto->Bankleitzahl = QStringLiteral("12030000");
  m.Konto->Kontonummer = QStringLiteral("202051");
  m.Konto->Kontoinhaber = QStringLiteral("Eva Weiß");
  m.Konto->Empfaengerkonto = QStringLiteral("HAUPT");
  m.Zahler = std::make_unique<TVerweisMitgl>();
  m.Zahler->Mitgliedsnummer = 3;
  m.Selektiert = true;
  const QString mitKonto = m.ZwischenablageText(false);
  EXPECT_TRUE(mitKonto.endsWith(QStringLiteral("Beitragsschlüssel:\tERW\r\n"
                                               "Bankleitzahl:\t12030000\r\n"
                                               "Kontonummer:\t202051\r\n"
                                               "Kontoinhaber:\tEva Weiß\r\n"
                                               "Empfängerkontoschlüssel:\tHAUPT\r\n"
                                               "Zahlende Mitgliedsnummer:\t003\r\n"
                                               "Selektiert:\tja")))
      << mitKonto.toStdString();
}

// Each later setting overrides the earlier ones. Selektiert beats the exit, the exit beats
// honorary membership, and that beats gender.
TEST(MitgliedSymbol, ErsteZutreffendeArtGewinnt) {
  TMitglied m;
  m.Geschlecht = false;
  EXPECT_EQ(m.Symbolart(), TSymbolart::Weiblich);
  m.Geschlecht = true;
  EXPECT_EQ(m.Symbolart(), TSymbolart::Maennlich);
  m.EhrenmitgliedSeit = 1;
  EXPECT_EQ(m.Symbolart(), TSymbolart::Ehrenmitglied);
  m.Austrittsdatum = 1;
  EXPECT_EQ(m.Symbolart(), TSymbolart::Austritt);
  m.Selektiert = true;
  EXPECT_EQ(m.Symbolart(), TSymbolart::Selektiert);
}

}  // namespace
