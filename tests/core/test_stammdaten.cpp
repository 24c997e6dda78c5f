/*
 * Tests the club master data (TStammdaten) and its nested records: their defaults, the order and
 * exact bytes of the field stream that Schreibe writes and Lies reads back, how unknown fields are
 * kept, deep copies made by KopiereVon, the reference dates, lookups by key and the fee totals.
 * Each test starts with "today" pinned to 15.06.2024 and ends with the real clock restored, so
 * every date expectation depends on that fixture. FeldIDs walks a written image header by header.
 * FuelleAlles sets non-default values so that a round trip that drops a field shows up as a byte
 * difference.
 */
#include "hilfe/Datensatzhilfe.h"
#include "core/U_Mitglied.h"
#include "core/U_Stammdaten.h"
#include "hilfe/TestInteraktion.h"
#include "base/U_Datum.h"

#include <QtEndian>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// An unknown 4-byte field 999.
QByteArray FremdesFeld() { return Kopf(999, 8) + QByteArray("\x01\x02\x03\x04", 4); }

// The ids of the top-level fields of a record image, in order.
std::vector<int> FeldIDs(const QByteArray& bytes) {
  // The loop reads one header at a time until no bytes remain. The id is recorded and the payload
  // is skipped, so nested records do not add their own ids to the list.
  TOLAStream stream(bytes);
  std::vector<int> ids;
  while (stream.Rest() > 0) {
    const TFeldkopf kopf = LeseFeldkopf(stream);
    ids.push_back(kopf.id);
    // Skipping the payload puts the stream on the next header. A header with zero length has no
    // payload to skip.
    if (kopf.laenge > 0) stream.Ueberspringe(kopf.laenge);
  }
  return ids;
}

class StammdatenTest : public ::testing::Test {
 protected:
  // Pinning the date makes defaults that depend on today predictable, such as Gruendungsdatum and
  // the two reference dates.
  void SetUp() override { SetzeHeuteFuerTests(TagAus(2024, 6, 15)); }
  // Restores the real clock so a pinned date cannot leak into tests that run later.
  void TearDown() override { EchteUhrVerwenden(); }
  // Tests read the messages reported during the test from ia.Meldungen, for example after a failed
  // Lies.
  TTestInteraktion ia;
};

// Adds one age class for each entry of bisAlter, in the given order and without sorting, which the
// age lookup test depends on.
void FuelleKlasse(TBtrKlasse& k, const QString& schluessel, std::initializer_list<int> bisAlter) {
  k.Schluessel = schluessel;
  k.Bezeichnung = QStringLiteral("Klasse ") + schluessel;
  for (int bis : bisAlter) {
    TAltKlasse& a = k.NeueAltersklasse();
    a.BisAlter = static_cast<quint8>(bis);
    // The amount is 1.5 times the upper age, so 64 gives 96.0. The round trip test checks that
    // value after reading.
    a.Betrag = 1.5f * bis;
    a.Verwendungszweck = QStringLiteral("bis %1").arg(bis);
  }
}

// Gives every value shown a non-default setting: one club account under key "HK", one fee class
// "A" with age classes up to 17, 64 and 150, one table template, and names for all MaxGruppen
// groups.
void FuelleAlles(TStammdaten& s) {
  s.Vereinsbezeichnung = QStringLiteral("TSV Ölbach 1889 e.V.");
  s.Postleitzahl = QStringLiteral("12345");
  s.Ort = QStringLiteral("Ölbach");
  s.Gruendungsdatum = TagAus(1889, 5, 1);
  s.Vereinsnummern = QStringLiteral("VR 123; St.-Nr. 45/678");
  // Mode 3 takes the fixed date, so after reading, Stichtag is expected to be StichtagFest
  // (01.01.2019) and not a date derived from today.
  s.StichtagArt = 3;
  s.StichtagLetztesJahr = TagAus(2000, 6, 30);
  s.StichtagAktuellesJahr = TagAus(2000, 3, 1);
  s.StichtagFest = TagAus(2019, 1, 1);
  s.JubilaeumsAlter = QStringLiteral("50;60");
  s.EhrungsJahre = QStringLiteral("5;15");
  s.GeburtstagsJahre = 7;
  s.BeitragsStichtagArt = 2;
  s.BeitragsStichtagLetztesJahr = TagAus(2000, 1, 31);
  s.BeitragsStichtagAktuellesJahr = TagAus(2000, 9, 30);
  s.BeitragsStichtagFest = TagAus(2020, 2, 2);
  s.Verwendungszweck = QStringLiteral("Mitgliedsbeitrag %JahrVon4%");
  TVereinskonto& k = s.Vereinskonten.Neu();
  k.IBAN = QStringLiteral("DE02120300000000202051");
  k.Bankleitzahl = QStringLiteral("12030000");
  k.Kontonummer = QStringLiteral("202051");
  k.Kontoinhaber = QStringLiteral("TSV Ölbach");
  k.Schluessel = QStringLiteral("HK");
  k.Bezeichnung = QStringLiteral("Hauptkonto");
  k.Bankname = QStringLiteral("Deutsche Kreditbank Berlin");
  k.Glaeubigerident = QStringLiteral("DE98ZZZ09999999999");
  TBtrKlasse& b = s.Beitragsklassen.Neu();
  FuelleKlasse(b, QStringLiteral("A"), {17, 64, 150});
  b.Teilberechnung = 13;
  b.FaktorText = true;
  b.Familienbeitrag = true;
  b.FamilienMax = 2;
  b.FamilienIst = 1;
  b.FamilienAlter = 21;
  TTabVorlage& t = s.Tabellen.Neu();
  t.Titel = QStringLiteral("Telefonliste");
  t.Spalten = {5, 6};
  s.GruppenAnzahl = 32;
  // Sets all group names, so the last group field is written with a non-default value as well.
  for (int g = 1; g <= MaxGruppen; ++g) s.Gruppenname[g - 1] = QStringLiteral("Abteilung %1").arg(g);
}

TEST_F(StammdatenTest, NeueStammdatenHabenDieVorgaben) {
  const TStammdaten s;
  EXPECT_EQ(s.Vereinsbezeichnung, "Vereinsbezeichnung");
  EXPECT_EQ(s.Ort, "Ort des Vereins");
  // The founding date defaults to today, which here is the pinned 15.06.2024.
  EXPECT_EQ(s.Gruendungsdatum, Heute());
  EXPECT_EQ(s.StichtagArt, 1);
  EXPECT_EQ(s.StichtagLetztesJahr, 36891);
  EXPECT_EQ(s.BeitragsStichtagFest, 40543);
  EXPECT_EQ(s.Verwendungszweck, "Beitrag %Jahre%");
  EXPECT_EQ(s.GruppenAnzahl, 8);
  EXPECT_EQ(s.GruppenName(2), QStringLiteral("Fördermitglied"));
  EXPECT_EQ(s.GruppenName(8), QStringLiteral("Rücklastschrift"));
  // Groups without a built-in name are called "Gruppe N" up to 32. Number 33 lies outside that
  // range and gives an empty string.
  EXPECT_EQ(s.GruppenName(9), "Gruppe 9");
  EXPECT_EQ(s.GruppenName(32), "Gruppe 32");
  EXPECT_EQ(s.GruppenName(33), "");
  EXPECT_EQ(s.Vereinskonten.Anzahl() + s.Beitragsklassen.Anzahl() + s.Tabellen.Anzahl(), 0);
  // With the defaults both reference dates are 31 December of the previous year.
  EXPECT_EQ(s.Stichtag, TagAus(2023, 12, 31));
  EXPECT_EQ(s.BeitragsStichtag, TagAus(2023, 12, 31));
}

TEST_F(StammdatenTest, FelderInSchreibreihenfolge) {
  TStammdaten s;
  // The ids are listed in write order, not sorted: 460 comes before 440 and 450. Next come the 32
  // group name fields 801 to 832. The fields 900 and 910 are missing because they are written only
  // when set.
  std::vector<int> erwartet = {10, 20, 30, 40, 50, 200, 210, 220, 230, 240, 250, 260, 400, 410, 420, 430, 460, 440, 450, 600, 800};
  for (int g = 801; g <= 832; ++g) erwartet.push_back(g);
  EXPECT_EQ(FeldIDs(Schreibe(s)), erwartet);
}

TEST_F(StammdatenTest, RundreiseMitAllenFeldernUndFremdfeld) {
  TStammdaten s;
  FuelleAlles(s);
  // An unknown field is appended after the known ones. Lies has to keep it, and Schreibe has to
  // put it back at the same place so the bytes match.
  const QByteArray bytes = Schreibe(s) + FremdesFeld();

  TStammdaten gelesen;
  ASSERT_TRUE(Lies(gelesen, bytes));
  // Byte equality checks every field and the order of all fields at once.
  EXPECT_EQ(Schreibe(gelesen), bytes);
  ASSERT_EQ(gelesen.Fremdfelder.size(), 1u);
  EXPECT_EQ(gelesen.Fremdfelder[0].ID, 999);
  EXPECT_EQ(gelesen.Vereinsbezeichnung, s.Vereinsbezeichnung);
  EXPECT_EQ(gelesen.GruppenName(32), "Abteilung 32");
  EXPECT_EQ(gelesen.KontoGlaeubigerident("HK"), "DE98ZZZ09999999999");
  ASSERT_EQ(gelesen.Beitragsklassen[0].AnzahlAltersklassen(), 3);
  EXPECT_EQ(gelesen.Beitragsklassen[0].Altersklassen[1]->BisAlter, 64);
  EXPECT_FLOAT_EQ(gelesen.Beitragsklassen[0].Altersklassen[1]->Betrag, 96.0f);
  EXPECT_EQ(gelesen.Tabellen[0].VorlageAlsText(), "Telefonliste;5;6");
  EXPECT_EQ(gelesen.Stichtag, TagAus(2019, 1, 1));

  // The copy is deep: it writes the same bytes and owns its children.
  TStammdaten kopie;
  // Copies into a fresh object. Equal bytes show that every field and child record was taken over.
  kopie.KopiereVon(gelesen);
  EXPECT_EQ(Schreibe(kopie), bytes);
  // Changing the copy's children must leave the source's bytes unchanged, which shows the two
  // objects do not share child records.
  kopie.Beitragsklassen[0].Altersklassen[0]->Betrag = 1;
  kopie.Vereinskonten[0].IBAN.clear();
  EXPECT_EQ(Schreibe(gelesen), bytes);
}

TEST_F(StammdatenTest, FremdfelderInVerschachteltenSaetzenBleiben) {
  TStammdaten s;
  FuelleAlles(s);
  // Adds one unknown field with data bytes to an age class and one boolean-valued unknown field to
  // an account, to check that unknown fields inside nested records also survive.
  s.Beitragsklassen[0].Altersklassen[0]->Fremdfelder.push_back({777, false, false, QByteArray("xy"), 6});
  s.Vereinskonten[0].Fremdfelder.push_back({778, true, true, {}, 15});
  const QByteArray bytes = Schreibe(s);
  TStammdaten gelesen;
  ASSERT_TRUE(Lies(gelesen, bytes));
  EXPECT_EQ(gelesen.Beitragsklassen[0].Altersklassen[0]->Fremdfelder.at(0).Daten, "xy");
  EXPECT_TRUE(gelesen.Vereinskonten[0].Fremdfelder.at(0).BoolWert);
  EXPECT_EQ(Schreibe(gelesen), bytes);
}

TEST_F(StammdatenTest, MitgliedskontoRundreise) {
  TMitgliedskonto k;
  k.IBAN = QStringLiteral("DE02120300000000202051");
  k.Bankleitzahl = QStringLiteral("12030000");
  k.Kontonummer = QStringLiteral("202051");
  k.Kontoinhaber = QStringLiteral("Müller, Jörg");
  k.Mandatsreferenz = QStringLiteral("M-0042");
  k.Mandatsdatum = TagAus(2014, 1, 2);
  k.Erstlastschrift = TagAus(2014, 2, 1);
  k.Empfaengerkonto = QStringLiteral("HK2");
  const QByteArray bytes = Schreibe(k) + FremdesFeld();
  // The known account fields come out as 10 to 40 and 200 to 230, followed by the appended unknown
  // field 999.
  EXPECT_EQ(FeldIDs(bytes), (std::vector<int>{10, 20, 30, 40, 200, 210, 220, 230, 999}));
  TMitgliedskonto gelesen;
  ASSERT_TRUE(Lies(gelesen, bytes));
  EXPECT_EQ(gelesen.Kontoinhaber, k.Kontoinhaber);
  EXPECT_EQ(gelesen.Empfaengerkonto, "HK2");
  EXPECT_EQ(Schreibe(gelesen), bytes);
  TMitgliedskonto kopie;
  kopie.KopiereVon(gelesen);
  EXPECT_EQ(Schreibe(kopie), bytes);
}

// BIC and the last collection (IBAN, mandate reference) are written only
// when set, after the older fields: a reader that does not know them keeps
// them as foreign fields and writes them back unchanged.
TEST_F(StammdatenTest, MitgliedskontoMitBicUndLetztemEinzug) {
  // Acts as a reader that knows only the ids up to 230. It marks every newer id as unknown, so the
  // base class has to keep those fields as foreign fields.
  class TAeltererLeser : public TMitgliedskonto {
   public:
    void FeldLesen(quint16 id, TOLAStream& stream, qint64 laenge, bool& ok, bool& unbekannt) override {
      if (id > 230) unbekannt = true;
      else TMitgliedskonto::FeldLesen(id, stream, laenge, ok, unbekannt);
    }
  };
  TMitgliedskonto k;
  k.IBAN = QStringLiteral("DE02120300000000202051");
  k.Mandatsreferenz = QStringLiteral("M-0042");
  // BIC and the last-collection fields are empty here, so the image is expected to end at field
  // 230.
  const QByteArray ohne = Schreibe(k);
  EXPECT_EQ(FeldIDs(ohne), (std::vector<int>{10, 20, 30, 40, 200, 210, 220, 230}));
  TMitgliedskonto alt;  // a file of an earlier version: nothing collected yet as far as it knows
  ASSERT_TRUE(Lies(alt, ohne));
  EXPECT_TRUE(alt.BIC.isEmpty() && alt.EingezogenIBAN.isEmpty() && alt.EingezogenMandatsreferenz.isEmpty());

  k.BIC = QStringLiteral("BYLADEM1001");
  k.EingezogenIBAN = QStringLiteral("DE02500105170137075030");
  k.EingezogenMandatsreferenz = QStringLiteral("M-0041");
  k.EingezogenAm = TagAus(2026, 12, 1);
  const QByteArray mit = Schreibe(k);
  // Setting the four newer values adds the fields 240, 250, 260 and 270 after the older ones.
  EXPECT_EQ(FeldIDs(mit), (std::vector<int>{10, 20, 30, 40, 200, 210, 220, 230, 240, 250, 260, 270}));
  TMitgliedskonto gelesen;
  ASSERT_TRUE(Lies(gelesen, mit));
  EXPECT_EQ(gelesen.BIC, k.BIC);
  EXPECT_EQ(gelesen.EingezogenIBAN, k.EingezogenIBAN);
  EXPECT_EQ(gelesen.EingezogenMandatsreferenz, k.EingezogenMandatsreferenz);
  EXPECT_EQ(gelesen.EingezogenAm, k.EingezogenAm);
  TMitgliedskonto kopie;
  kopie.KopiereVon(gelesen);
  EXPECT_EQ(Schreibe(kopie), mit);

  TAeltererLeser aelter;
  ASSERT_TRUE(Lies(aelter, mit));
  // The four newer fields become foreign fields in the older reader and are written back
  // unchanged, so the bytes match the original image.
  EXPECT_EQ(aelter.Fremdfelder.size(), 4u);
  EXPECT_EQ(Schreibe(aelter), mit);
}

TEST_F(StammdatenTest, KontofeldAltesFormat440WirdVerworfen) {
  TVereinskonto k;
  k.Schluessel = QStringLiteral("K1");
  const QByteArray ohne = Schreibe(k);
  TVereinskonto gelesen;
  // Field 440 with a four-byte payload is read and then dropped: it is neither kept as a foreign
  // field nor written again, so the output equals the image without it.
  ASSERT_TRUE(Lies(gelesen, ohne + Kopf(440, 8) + QByteArray(4, '\x07')));
  EXPECT_TRUE(gelesen.Fremdfelder.empty());
  EXPECT_EQ(Schreibe(gelesen), ohne);
  // Any other size does not fit the field.
  TVereinskonto falsch;
  // The same field with a two-byte payload makes Lies fail instead of being skipped.
  EXPECT_FALSE(Lies(falsch, ohne + Kopf(440, 6) + QByteArray(2, '\x07')));
}

TEST_F(StammdatenTest, FalscheGroesseEinesFeldesLaesstLesenScheitern) {
  TStammdaten s;
  // A size mismatch makes Lies fail, and the message that is reported names TStammdaten.
  EXPECT_FALSE(Lies(s, Kopf(200, 8) + QByteArray(4, '\0')));  // byte field stored as 4 bytes
  ASSERT_FALSE(ia.Meldungen.empty());
  EXPECT_TRUE(ia.Meldungen.back().text.contains("TStammdaten"));
}

// One case: the reference date mode, the date stored in every date field of that mode, and the
// expected result on 15.06.2024.
struct TStichtagFall {
  int art;
  int vorlage;  // the date of the mode's field
  int erwartet;
};

// From the table: mode 0 gives today, mode 1 gives the stored day and month in the previous year,
// mode 2 the same in the current year, mode 3 the stored date unchanged, and unknown modes such as
// 7 and 255 give today.
TEST_F(StammdatenTest, StichtagNachArt) {
  const int heute = TagAus(2024, 6, 15);
  const TStichtagFall faelle[] = {
      {0, TagAus(2000, 12, 31), heute},
      {1, TagAus(2000, 12, 31), TagAus(2023, 12, 31)},
      {2, TagAus(2000, 6, 30), TagAus(2024, 6, 30)},
      {3, TagAus(2010, 12, 31), TagAus(2010, 12, 31)},
      {7, TagAus(2010, 12, 31), heute},
      {255, TagAus(2010, 12, 31), heute},
      // 29 February into a year without it becomes 28 February.
      {1, TagAus(2000, 2, 29), TagAus(2023, 2, 28)},
      {2, TagAus(2000, 2, 29), TagAus(2024, 2, 29)},
  };
  for (const auto& f : faelle) {
    TStammdaten s;
    s.StichtagArt = static_cast<quint8>(f.art);
    s.BeitragsStichtagArt = static_cast<quint8>(f.art);
    // Every date field gets the same value, so the result depends only on the mode. Both reference
    // dates get identical inputs, so they must agree.
    s.StichtagLetztesJahr = s.StichtagAktuellesJahr = s.StichtagFest = f.vorlage;
    s.BeitragsStichtagLetztesJahr = s.BeitragsStichtagAktuellesJahr = s.BeitragsStichtagFest = f.vorlage;
    // The dates are recomputed only when this is called. Setting the fields alone does not change
    // Stichtag.
    s.BerechneStichtage();
    EXPECT_EQ(s.Stichtag, f.erwartet) << "Art " << f.art << " " << DatumText(f.vorlage).toStdString();
    EXPECT_EQ(s.BeitragsStichtag, f.erwartet) << "Art " << f.art;
  }
}

TEST_F(StammdatenTest, BeideStichtageFolgenIhrerEigenenArt) {
  TStammdaten s;
  s.StichtagArt = 0;
  // The fee reference date uses its own mode and fields, independent of StichtagArt.
  s.BeitragsStichtagArt = 3;
  s.BeitragsStichtagFest = TagAus(2022, 7, 1);
  s.BerechneStichtage();
  EXPECT_EQ(s.Stichtag, Heute());
  EXPECT_EQ(s.BeitragsStichtag, TagAus(2022, 7, 1));
}

TEST_F(StammdatenTest, LesenBerechnetDieStichtageNeu) {
  TStammdaten s;
  s.StichtagArt = 0;
  const QByteArray bytes = Schreibe(s);
  // The clock moves after writing. Reading must recompute with the new date: mode 0 gives
  // 03.03.2025, and the default mode 1 for the fee date gives 31.12.2024.
  SetzeHeuteFuerTests(TagAus(2025, 3, 3));
  TStammdaten gelesen;
  ASSERT_TRUE(Lies(gelesen, bytes));
  EXPECT_EQ(gelesen.Stichtag, TagAus(2025, 3, 3));
  EXPECT_EQ(gelesen.BeitragsStichtag, TagAus(2024, 12, 31));
}

// Altersklasse returns the first stored age class whose BisAlter is at least the age, with
// inclusive bounds. Class B is stored as 64, 17, 150, so age 10 finds 64 (index 0) and age 65
// finds 150 (index 2). Ages above the last bound, or a class with no age classes, give null.
TEST_F(StammdatenTest, AltersklasseInGespeicherterReihenfolge) {
  TBtrKlasse aufsteigend, gemischt, leer;
  FuelleKlasse(aufsteigend, "A", {17, 64, 150});
  FuelleKlasse(gemischt, "B", {64, 17, 150});
  struct {
    const TBtrKlasse& klasse;
    int alter;
    // -1 means the lookup is expected to return null.
    int index;  // -1: none
  } const faelle[] = {
      {aufsteigend, 0, 0},  {aufsteigend, 17, 0}, {aufsteigend, 18, 1}, {aufsteigend, 64, 1},
      {aufsteigend, 65, 2}, {aufsteigend, 150, 2}, {aufsteigend, 151, -1}, {aufsteigend, 255, -1},
      {gemischt, 10, 0},    {gemischt, 65, 2},    {leer, 10, -1},
  };
  for (const auto& f : faelle) {
    const TAltKlasse* gefunden = f.klasse.Altersklasse(f.alter);
    const TAltKlasse* erwartet = f.index < 0 ? nullptr : f.klasse.Altersklassen[f.index].get();
    EXPECT_EQ(gefunden, erwartet) << f.klasse.Schluessel.toStdString() << " Alter " << f.alter;
  }
}

TEST_F(StammdatenTest, SchluesselSuche) {
  TStammdaten s;
  for (const char* schluessel : {"S", "  ", "K 1"}) {
    s.Beitragsklassen.Neu().Schluessel = QString::fromLatin1(schluessel);
    TVereinskonto& k = s.Vereinskonten.Neu();
    k.Schluessel = QString::fromLatin1(schluessel);
    k.IBAN = QStringLiteral("IBAN ") + k.Schluessel;
  }
  struct {
    const char* schluessel;
    int index;
  } const faelle[] = {{"S", 0}, {"s", -1}, {" S", -1}, {"S ", -1}, {"  ", -1}, {"", -1}, {"K 1", 2}, {"K", -1}};
  for (const auto& f : faelle) {
    const QString schluessel = QString::fromLatin1(f.schluessel);
    const TBtrKlasse* klasse = s.Beitragsklasse(schluessel);
    const TVereinskonto* konto = s.Vereinskonto(schluessel);
    EXPECT_EQ(klasse, f.index < 0 ? nullptr : &s.Beitragsklassen[f.index]) << f.schluessel;
    EXPECT_EQ(konto, f.index < 0 ? nullptr : &s.Vereinskonten[f.index]) << f.schluessel;
    // An account that is not found gives an empty QString for its IBAN.
    EXPECT_EQ(s.KontoIBAN(schluessel), f.index < 0 ? QString() : QStringLiteral("IBAN ") + schluessel);
  }
}

TEST_F(StammdatenTest, KontoZugriffeLiefernDasFeldOderLeer) {
  TStammdaten s;
  FuelleAlles(s);
  EXPECT_EQ(s.KontoBezeichnung("HK"), "Hauptkonto");
  EXPECT_EQ(s.KontoBankleitzahl("HK"), "12030000");
  EXPECT_EQ(s.KontoNummer("HK"), "202051");
  EXPECT_EQ(s.KontoIBAN("HK"), "DE02120300000000202051");
  EXPECT_EQ(s.KontoBankname("HK"), "Deutsche Kreditbank Berlin");
  EXPECT_EQ(s.KontoInhaber("HK"), QStringLiteral("TSV Ölbach"));
  // Each account accessor returns the field of the account with that exact key. A wrong-case or
  // unknown key gives an empty string.
  EXPECT_EQ(s.KontoBezeichnung("hk"), "");
  EXPECT_EQ(s.KontoInhaber("XX"), "");
}

TEST_F(StammdatenTest, SchluesselAuswahlWaehltDenGrossgeschriebenenSchluesselVor) {
  TStammdaten s;
  for (const char* schluessel : {"s", "S", "T"}) {
    TBtrKlasse& k = s.Beitragsklassen.Neu();
    k.Schluessel = QString::fromLatin1(schluessel);
    k.Bezeichnung = QStringLiteral("Klasse");
  }
  TSchluesselAuswahl auswahl;
  // Entries are "key;description" in stored order. Although "s" exists at index 0, the
  // preselection is index 1, the upper-case "S".
  ASSERT_TRUE(s.SchluesselAuswahl(saBeitragsklasse, QStringLiteral("s"), auswahl));
  EXPECT_EQ(auswahl.Titel, QStringLiteral("Beitragsschlüssel wählen"));
  EXPECT_EQ(auswahl.Eintraege, QStringList({"s;Klasse", "S;Klasse", "T;Klasse"}));
  EXPECT_EQ(auswahl.Vorauswahl, 1);
  EXPECT_EQ(SchluesselDesEintrags(auswahl.Eintraege[1]), "S");
  // An unknown key still succeeds, with preselection -1 and no message.
  ASSERT_TRUE(s.SchluesselAuswahl(saBeitragsklasse, QStringLiteral("x"), auswahl));
  EXPECT_EQ(auswahl.Vorauswahl, -1);
  EXPECT_TRUE(ia.Meldungen.empty());
}

TEST_F(StammdatenTest, SchluesselAuswahlOhneEintraegeOderMitFalscherArt) {
  TStammdaten s;
  TSchluesselAuswahl auswahl;
  const struct {
    int art;
    const char* meldung;
  } faelle[] = {
      {saVereinskonto, "Keine Vereinskonten vorhanden. Bitte in den Vereinsstammdaten eintragen!"},
      {saBeitragsklasse, "Keine Beitragsklassen vorhanden. Bitte in den Vereinsstammdaten eintragen!"},
      {3, "Ungültige Schlüsselkennzahl in TOLA.ZeigeSchlAuswahl."},
  };
  for (const auto& f : faelle) {
    // Messages are cleared before each case, so each call must report exactly one error.
    ia.Meldungen.clear();
    // Empty account or class lists make the selection fail, and so does a kind other than the two
    // known ones (3 here).
    EXPECT_FALSE(s.SchluesselAuswahl(f.art, "A", auswahl));
    ASSERT_EQ(ia.Meldungen.size(), 1u);
    EXPECT_EQ(ia.Meldungen[0].text, QString::fromUtf8(f.meldung));
    EXPECT_EQ(ia.Meldungen[0].art, mtFehler);
  }
}

TEST_F(StammdatenTest, Laufsummen) {
  TStammdaten s;
  FuelleKlasse(s.Beitragsklassen.Neu(), "A", {17, 150});
  FuelleKlasse(s.Beitragsklassen.Neu(), "B", {150});
  s.Beitragsklassen[0].Altersklassen[0]->Summe = 10.5f;
  s.Beitragsklassen[0].Altersklassen[0]->Anzahl = 2;
  s.Beitragsklassen[0].Altersklassen[1]->Summe = 4;
  s.Beitragsklassen[0].Altersklassen[1]->Anzahl = 1;
  s.Beitragsklassen[1].Altersklassen[0]->Summe = 100;
  s.Beitragsklassen[1].Altersklassen[0]->Anzahl = 3;
  // A class total adds its age classes: 10.5 + 4 = 14.5 and 2 + 1 = 3. The club totals add the
  // classes: 114.5 and 6.
  EXPECT_FLOAT_EQ(s.Beitragsklassen[0].Gesamtsumme(), 14.5f);
  EXPECT_EQ(s.Beitragsklassen[0].Gesamtanzahl(), 3);
  EXPECT_FLOAT_EQ(s.Gesamtsumme(), 114.5f);
  EXPECT_EQ(s.Gesamtanzahl(), 6);
  // Clears the running sums and counts in every class, so both club totals return to zero.
  s.SetzeSummenZurueck();
  EXPECT_FLOAT_EQ(s.Gesamtsumme(), 0);
  EXPECT_EQ(s.Gesamtanzahl(), 0);
}

TEST_F(StammdatenTest, Teilberechnungstexte) {
  EXPECT_EQ(Teilberechnungstext(0), "Es findet keine Teilberechnung statt.");
  EXPECT_EQ(Teilberechnungstext(6), "Beitrag wird abgerundet auf ein Quartal genau berechnet.");
  EXPECT_EQ(Teilberechnungstext(13), "Jahresbeitrag, aufrunden unter 12 Monaten");
  // Code 13 has a text, but 14 and -1 give an empty string.
  EXPECT_EQ(Teilberechnungstext(14), "");
  EXPECT_EQ(Teilberechnungstext(-1), "");
}

}  // namespace

// What the bank statement needs stored: the run's dates in the member, the
// group for returns and the applied entries in the master data. Written only
// when set, read back, kept by a copy.
TEST_F(StammdatenTest, RuecklastschriftfelderNurWennGesetzt) {
  TStammdaten s;
  const QByteArray ohne = Schreibe(s);
  // With defaults the last field written is the last group name, so 900 and 910 are absent.
  EXPECT_EQ(FeldIDs(ohne).back(), 800 + MaxGruppen);
  s.RuecklastschriftGruppe = 5;
  s.UebernommenePosten = {QStringLiteral("a1"), QStringLiteral("b2")};
  const QByteArray mit = Schreibe(s);
  const std::vector<int> ids = FeldIDs(mit);
  // Once set, the returned-debit group and the applied entries are written as 900 and 910 at the
  // very end.
  EXPECT_EQ(std::vector<int>(ids.end() - 2, ids.end()), (std::vector<int>{900, 910}));
  TStammdaten gelesen;
  ASSERT_TRUE(Lies(gelesen, mit));
  EXPECT_EQ(gelesen.RuecklastschriftGruppe, 5);
  EXPECT_EQ(gelesen.UebernommenePosten, s.UebernommenePosten);
  TStammdaten kopie;
  kopie.KopiereVon(gelesen);
  EXPECT_EQ(Schreibe(kopie), mit);

  TMitglied m;
  const std::vector<int> mitgliedOhne = FeldIDs(Schreibe(m));
  // A member written with defaults contains no field with id 1022.
  EXPECT_EQ(std::count(mitgliedOhne.begin(), mitgliedOhne.end(), 1022), 0);
  // Setting both run dates must survive a write and a read.
  m.GezahltBisVorLauf = TagAus(2025, 12, 31);
  m.LaufZahldatum = TagAus(2026, 12, 31);
  const QByteArray mitglied = Schreibe(m);
  TMitglied m2;
  ASSERT_TRUE(Lies(m2, mitglied));
  EXPECT_EQ(m2.GezahltBisVorLauf, m.GezahltBisVorLauf);
  EXPECT_EQ(m2.LaufZahldatum, m.LaufZahldatum);
}
