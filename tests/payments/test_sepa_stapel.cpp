// SEPA batches: the ".rok" record layout, every file operation, the
// member-based runs, the batch check, the batch list and the XML export.

#include "hilfe/Dateihilfe.h"
#include "hilfe/Schemapruefung.h"
#include "core/U_OLA.h"
#include "core/U_Zahlungen.h"
#include "payments/SEPADirectDebit.h"
#include "payments/U_Listendruck.h"
#include "payments/U_SEPA.h"
#include "payments/U_SEPAListe.h"
#include "payments/U_SEPAPruefung.h"
#include "payments/U_SEPATexte.h"
#include "base/U_Datum.h"
#include "base/U_Einstellungen.h"

#include "hilfe/TestInteraktion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace {

// Puts the day first so dates in the tests read like the German dates in the messages; TagAus
// takes year, month, day. D(15, 6, 2024) is therefore TagAus(2024, 6, 15).
int D(int tag, int monat, int jahr) { return TagAus(jahr, monat, tag); }

const QString VereinsIBAN = QStringLiteral("DE89370400440532013000");
const QString Glaeubiger = QStringLiteral("DE98ZZZ09999999999");
// Three member accounts, used by index. Zahler takes its index modulo three, so index 4 gives the
// second IBAN.
const QStringList MitgliedsIBANs = {QStringLiteral("DE02120300000000202051"), QStringLiteral("DE02500105170137075030"),
                                    QStringLiteral("DE88100900001234567892")};

// A club with the accounts "VK" and "ANDER", one class "ERW" (60,00 a year) and a fixed clock.
class SepaTest : public ::testing::Test {
 protected:
  // The settings file points into the temporary folder, so no test reads or writes the user's
  // settings.
  void SetUp() override {
    SetzeEinstellungsdatei(ordner.filePath("ola.ini"));
    // The clock is fixed at noon on Saturday 15.06.2024. The fraction 0.5 is half a day on the day
    // number, so every "today" and business-day result below is computed from that day.
    SetzeJetztFuerTests(D(15, 6, 2024) + 0.5);
    db.Erzeuge(false, true);
    db.Dateiname = ordner.filePath("verein.ola");
    TVereinskonto& k = db.Stammdaten.Vereinskonten.Neu();
    k.Schluessel = QStringLiteral("VK");
    k.Bezeichnung = QStringLiteral("Girokonto");
    k.Kontoinhaber = QStringLiteral("TSV Musterstadt");
    k.IBAN = VereinsIBAN;
    k.Glaeubigerident = Glaeubiger;
    k.Bankname = QStringLiteral("Musterbank");
    // Has the same IBAN and creditor ID as "VK" and differs only by key, so a filter on the
    // account key is the only thing that separates the two.
    TVereinskonto& anderes = db.Stammdaten.Vereinskonten.Neu();
    anderes.Schluessel = QStringLiteral("ANDER");
    anderes.Kontoinhaber = QStringLiteral("TSV Musterstadt Halle");
    anderes.IBAN = VereinsIBAN;
    anderes.Glaeubigerident = Glaeubiger;
    TBtrKlasse& erw = db.Stammdaten.Beitragsklassen.Neu();
    erw.Schluessel = QStringLiteral("ERW");
    erw.Bezeichnung = QStringLiteral("Erwachsene");
    // One age class with 60,00 and the purpose "Beitrag". A member who has paid up to 31.12.2023
    // therefore owes 60,00 up to the reference date.
    TAltKlasse& a = erw.NeueAltersklasse();
    a.Betrag = 60;
    a.Verwendungszweck = QStringLiteral("Beitrag");
    // The reference date of a contribution run. VorlaeufigSetzen writes it as the provisional
    // payment date.
    db.Stammdaten.BeitragsStichtag = D(31, 12, 2024);
    // The town is part of the creditor's address. The batch check reports it when it is blank.
    db.Stammdaten.Ort = QStringLiteral("Musterstadt");
  }
  // Returns to the real clock and clears the settings file. Otherwise the fixed date and the
  // temporary settings path would stay in force for tests in other suites.
  void TearDown() override {
    EchteUhrVerwenden();
    SetzeEinstellungsdatei(QString());
  }

  // A direct-debit payer with a complete mandate, paying to "VK".
  TMitglied& Zahler(quint16 nummer, const QString& name, int iban = 0) {
    db.Mitglieder.push_back(TMitglied::Neu(db, nummer));
    TMitglied& m = *db.Mitglieder.back();
    m.Nachname = name;
    m.Vorname = QStringLiteral("Eva");
    m.Geburtsdatum = D(1, 1, 1980);
    m.Beitragsschluessel = QStringLiteral("ERW");
    m.Zahlart = zaLastschrift;
    m.GezahltBis = D(31, 12, 2023);
    m.Konto = std::make_unique<TMitgliedskonto>();
    m.Konto->Kontoinhaber = name + QStringLiteral(", Eva");
    // The modulo keeps any index inside the three IBANs.
    m.Konto->IBAN = MitgliedsIBANs[iban % MitgliedsIBANs.size()];
    m.Konto->Mandatsreferenz = QStringLiteral("M-%1").arg(nummer);
    m.Konto->Mandatsdatum = D(1, 3, 2020);
    m.Konto->Empfaengerkonto = QStringLiteral("VK");
    return m;
  }
  // Builds a member with no account of their own who points at a payer. A contribution run adds
  // this member's amount to the payer's booking.
  TMitglied& Mitfinanziert(quint16 nummer, const QString& name, TMitglied& zahler) {
    TMitglied& m = Zahler(nummer, name);
    m.Zahlart = zaMitfinanziert;
    // Without its own account this member can only be collected through the payer.
    m.Konto.reset();
    m.Zahler = std::make_unique<TVerweisMitgl>();
    m.Zahler->SetzeMitglied(&zahler);
    return m;
  }

  // A free-standing booking that is not tied to any member. The mandate reference is "REF-" plus
  // the name, so a name with characters outside the allowed set also spoils the reference. The
  // purpose has two lines separated by CRLF.
  static TSepaBuchung Buchung(const QString& name, float betrag, const QString& iban = MitgliedsIBANs[0]) {
    TSepaBuchung b;
    b.Kontoinhaber = name;
    b.IBAN = iban;
    b.Mandatsreferenz = QStringLiteral("REF-") + name;
    b.Mandatsdatum = D(1, 3, 2020);
    b.Betrag = betrag;
    b.Verwendungszweck = QStringLiteral("Beitrag\r\n2024");
    return b;
  }

  // A batch on "VK" with the given bookings.
  std::unique_ptr<TSepa> Stapel(const std::vector<TSepaBuchung>& buchungen, const QString& name = "stapel.rok") {
    // EXPECT rather than ASSERT, because ASSERT cannot return a value from a helper. A failed
    // creation still ends in a crash on the next line.
    auto sepa = TSepa::Anlegen(ordner.filePath(name));
    EXPECT_TRUE(sepa);
    TSepaStammsatz s = sepa->LiesStammsatz();
    s.Kontoschluessel = QStringLiteral("VK");
    s.Sequenz = 2;
    s.Abbuchungsdatum = D(1, 7, 2024);
    sepa->SchreibeStammsatz(s);
    for (const TSepaBuchung& b : buchungen) EXPECT_TRUE(sepa->HaengeAn(b));
    return sepa;
  }

  // Every file of a test lives in this folder, and the folder is removed together with the
  // fixture.
  QTemporaryDir ordner;
  // Records the messages, waiting texts and questions the code under test raises. Tests set its
  // answers, logins and cancel point in advance.
  TTestInteraktion ia;
  TOLA db;
};

// ---- record layout ----

TEST(SepaSatz, BuchungLiegtAnDenFestenStellen) {
  // Fills every field with a distinctive value so that each one can be found at its fixed offset
  // in the encoded record.
  TSepaBuchung b;
  b.Kontoinhaber = QStringLiteral("Müller");
  b.IBAN = QStringLiteral("DE02120300000000202051");
  b.Mandatsreferenz = QStringLiteral("M1");
  b.Mandatsdatum = 45000.25;
  b.Buchungsart = 2;
  b.Betrag = 12.5f;
  b.Kundenreferenz = QStringLiteral("K9");
  b.Verwendungszweck = QStringLiteral("A\r\nB");
  const QByteArray satz = b.Kodiere();
  // Every record, bookings and master alike, is 298 bytes long. This fixed size is what lets a
  // file be indexed by record number.
  ASSERT_EQ(satz.size(), 298);

  struct TFeld {
    int offset;
    QByteArray bytes;
  };
  // The expected date and amount bytes are the raw IEEE bits of the double and the float, written
  // little-endian. memcpy copies the bits without a conversion.
  double datum = 45000.25;
  float betrag = 12.5f;
  QByteArray datumBytes(8, '\0'), betragBytes(4, '\0');
  quint64 d64;
  quint32 f32;
  std::memcpy(&d64, &datum, 8);
  std::memcpy(&f32, &betrag, 4);
  qToLittleEndian(d64, datumBytes.data());
  qToLittleEndian(f32, betragBytes.data());
  // Text fields are a length byte followed by the characters, in slots of 36 bytes (1 + 35). The
  // date takes 8 bytes at 108, the type 1 byte at 116, the amount 4 bytes at 117 and the customer
  // reference a 36-byte slot at 121. The purpose slot at 157 takes 1 + 140 bytes, which gives 157
  // + 141 = 298.
  const std::vector<TFeld> felder = {
      {0, QByteArray("\x06M\xFCller", 7)},
      {36, QByteArray("\x16" "DE02120300000000202051")},
      {72, QByteArray("\x02M1")},
      {108, datumBytes},
      {116, QByteArray("\x02", 1)},
      {117, betragBytes},
      {121, QByteArray("\x02K9")},
      {157, QByteArray("\x04" "A\r\nB")},
  };
  // Compares only as many bytes as each field's expected value has, so the padding behind the text
  // is not checked.
  for (const TFeld& f : felder) EXPECT_EQ(satz.mid(f.offset, f.bytes.size()), f.bytes) << "Offset " << f.offset;
  // Decoding the same bytes must give back the non-ASCII holder name, so both directions use the
  // same one-byte-per-character encoding.
  EXPECT_EQ(TSepaBuchung::Dekodiere(satz).Kontoinhaber, b.Kontoinhaber);
}

// The master record reuses the booking layout. Slots the master has no use for must stay zero, and
// over-long texts are cut to their slot.
TEST(SepaSatz, StammsatzUndUngenutzteFelder) {
  TSepaStammsatz s;
  s.Kontoschluessel = QStringLiteral("VKONTO7");  // only 5 characters are used
  s.Abbuchungsdatum = 45474;
  s.Sequenz = 2;
  s.Beschreibung = QString(200, QLatin1Char('x'));
  const QByteArray satz = s.Kodiere();
  ASSERT_EQ(satz.size(), 298);
  // The master record begins with its identifier as an 18-character length-prefixed text. Opening
  // a file relies on this text to tell a batch from any other file.
  EXPECT_EQ(satz.left(19), QByteArray("\x12SEPA-LASTSCHRIFTEN"));
  EXPECT_EQ(satz.mid(36, 6), QByteArray("\x05VKONT"));
  // The mandate-reference slot is unused in the master record and written as zeros.
  EXPECT_EQ(satz.mid(72, 36), QByteArray(36, '\0'));
  EXPECT_EQ(static_cast<quint8>(satz[116]), 2);
  EXPECT_EQ(satz.mid(117, 40), QByteArray(40, '\0'));
  // The 200-character description is cut to 140, the largest text the last slot holds.
  EXPECT_EQ(static_cast<quint8>(satz[157]), 140);
  const TSepaStammsatz zurueck = TSepaStammsatz::Dekodiere(satz);
  EXPECT_EQ(zurueck.Abbuchungsdatum, 45474);
  EXPECT_EQ(zurueck.Beschreibung.size(), 140);
}

// A record full of 0xFF bytes must not lead to reads past a slot. Each length byte of 255 is
// clamped to the field's maximum.
TEST(SepaSatz, KaputteLaengenbytesWerdenBegrenzt) {
  QByteArray satz(298, '\xFF');
  const TSepaBuchung b = TSepaBuchung::Dekodiere(satz);
  EXPECT_EQ(b.Kontoinhaber.size(), 35);
  EXPECT_EQ(b.Verwendungszweck.size(), 140);
  // All-0xFF bytes are a NaN pattern for a float, and the decoder turns that into 0 instead of
  // passing NaN on.
  EXPECT_EQ(b.Betrag, 0.0f);  // NaN bytes read as 0
}

// ---- file operations ----

TEST_F(SepaTest, AnlegenUndWiederOeffnen) {
  {
    // The inner scope destroys the batch object before the file is measured and reopened.
    auto sepa = Stapel({Buchung("Anna", 12.5f), Buchung("Bert", 7.25f)});
    EXPECT_EQ(sepa->AnzahlBuchungen(), 2);
  }
  // One master record and two bookings: 3 × 298 bytes.
  EXPECT_EQ(Lies(ordner.filePath("stapel.rok")).size(), 3 * 298);
  auto sepa = TSepa::Oeffne(ordner.filePath("stapel.rok"));
  ASSERT_TRUE(sepa);
  EXPECT_EQ(sepa->LiesStammsatz().Kontoschluessel, "VK");
  // Bookings are numbered from 1, because record 0 is the master.
  EXPECT_EQ(sepa->LiesBuchung(2).Kontoinhaber, "Bert");
  EXPECT_EQ(sepa->LiesBuchung(1).Verwendungszweck, "Beitrag\r\n2024");
  // The total is kept in whole cents: 12,50 + 7,25 = 19,75, so 1975.
  EXPECT_EQ(sepa->GesamtCent(), 1975);
  // Looks the master record's account key up in the database's club accounts.
  EXPECT_EQ(sepa->LadeVereinskonto(db)->Schluessel, "VK");
}

// Today is Saturday 15.06.2024: the first version offered (pain.008.001.08)
// needs one business day, so the proposal is Monday, not Tuesday "+3".
TEST_F(SepaTest, NeuerStammsatzHatKennungUndAbbuchungAmFruehestenGeschaeftstag) {
  // A new file holds only a master record, with a proposed collection date.
  auto sepa = TSepa::Anlegen(ordner.filePath("neu.rok"));
  ASSERT_TRUE(sepa);
  EXPECT_EQ(sepa->AnzahlBuchungen(), 0);  // a batch with only its master record
  EXPECT_DOUBLE_EQ(sepa->LiesStammsatz().Abbuchungsdatum, D(17, 6, 2024));
  // Closes the file before opening it again, so the reopen reads what is on disk.
  sepa.reset();
  auto wieder = TSepa::Oeffne(ordner.filePath("neu.rok"));
  ASSERT_TRUE(wieder);
  EXPECT_EQ(wieder->AnzahlBuchungen(), 0);
  EXPECT_EQ(wieder->GesamtCent(), 0);
}

TEST_F(SepaTest, UngueltigeDateienWerdenAbgewiesen) {
  // A length byte of 17 makes the identifier one character short, so it no longer matches and the
  // file is rejected even though every other byte is right.
  QByteArray falsch = TSepaStammsatz().Kodiere();
  falsch[0] = 17;  // "SEPA-LASTSCHRIFTE"
  ASSERT_TRUE(Schreibe(ordner.filePath("falsch.rok"), falsch));
  // 200 bytes are less than a single record. Such a file has no complete master record.
  ASSERT_TRUE(Schreibe(ordner.filePath("kurz.rok"), TSepaStammsatz().Kodiere().left(200)));
  struct TFall {
    QString datei;
    QString meldung;
  };
  // A damaged file and a short file get the same error. A missing file gets its own message that
  // names the path.
  const std::vector<TFall> faelle = {
      {ordner.filePath("falsch.rok"), "Die Datei beinhaltet keine gültigen SEPA-Lastschriften."},
      {ordner.filePath("kurz.rok"), "Die Datei beinhaltet keine gültigen SEPA-Lastschriften."},
      {ordner.filePath("fehlt.rok"), "Die Datei \"" + ordner.filePath("fehlt.rok") + "\" existiert nicht."},
  };
  // Each case must raise exactly one message, and it must be an error. The list is cleared so that
  // the cases do not add up.
  for (const TFall& f : faelle) {
    ia.Meldungen.clear();
    EXPECT_FALSE(TSepa::Oeffne(f.datei)) << f.datei.toStdString();
    ASSERT_EQ(ia.Meldungen.size(), 1u);
    EXPECT_EQ(ia.Meldungen[0].text, f.meldung);
    EXPECT_EQ(ia.Meldungen[0].art, mtFehler);
  }
}

// A batch whose size is no whole number of records lost the end of its last
// debit: opening asks ("Nein" by default) and names the whole debits.
TEST_F(SepaTest, AbgeschnittenerLetzterSatzWirdErfragt) {
  // Three bookings make four records. After the resize the last record keeps only 4 × 298 − 98 − 3
  // × 298 = 200 of its 298 bytes.
  Stapel({Buchung("A", 1), Buchung("B", 2), Buchung("C", 3)});
  const QString name = ordner.filePath("stapel.rok");
  QFile datei(name);
  ASSERT_TRUE(datei.resize(4 * 298 - 98));
  struct TFall {
    const char* name;
    std::deque<int> antworten;
    bool offen;
  };
  // With no prepared answer the question gets its default. Only an explicit "Ja" opens the file.
  for (const TFall& f : {TFall{"Vorgabe", {}, false}, TFall{"Nein", {erNein}, false}, TFall{"Ja", {erJa}, true}}) {
    ia.Meldungen.clear();
    ia.Antworten = f.antworten;
    const auto sepa = TSepa::Oeffne(name);
    EXPECT_EQ(sepa != nullptr, f.offen) << f.name;
    ASSERT_EQ(ia.Meldungen.size(), 1u) << f.name;
    EXPECT_EQ(ia.Meldungen[0].art, mtFrage);
    EXPECT_TRUE(ia.Meldungen[0].text.contains(QStringLiteral("abgeschnitten (200 von 298 Bytes)")))
        << ia.Meldungen[0].text.toStdString();
    EXPECT_TRUE(ia.Meldungen[0].text.contains(QStringLiteral("Vollständig sind nur 2 Lastschriften")));
    if (sepa) {
      // An opened file drops the cut debit. The total counts only 1 + 2, which is 300 cents.
      EXPECT_EQ(sepa->GesamtCent(), 300);
    }
  }
}

TEST_F(SepaTest, LoeschenRuecktNachUndKuerztUmEinenSatz) {
  // The bookings of 1, 2 and 3 give 600 cents.
  auto sepa = Stapel({Buchung("A", 1), Buchung("B", 2), Buchung("C", 3)});
  EXPECT_EQ(sepa->GesamtCent(), 600);
  // Deleting booking 1 moves every later record up one place and shortens the file by one record,
  // from 4 × 298 to 3 × 298 bytes.
  sepa->LoescheSatz(1);
  EXPECT_EQ(QFileInfo(sepa->Dateiname()).size(), 3 * 298);
  EXPECT_EQ(sepa->LiesBuchung(1).Kontoinhaber, "B");
  EXPECT_EQ(sepa->LiesBuchung(2).Kontoinhaber, "C");
  EXPECT_EQ(sepa->GesamtCent(), 500);  // the cached total follows the change
  // Deletes the new last booking, "C", which leaves only "B".
  sepa->LoescheSatz(2);
  EXPECT_EQ(sepa->AnzahlBuchungen(), 1);
  sepa->LoescheSatz(0);  // the master record stays
  EXPECT_EQ(sepa->AnzahlBuchungen(), 1);
}

// Each amount is rounded to cents before it is added. Adding a thousand 0.1f values as floats
// would drift away from a whole number of cents.
TEST_F(SepaTest, GesamtbetragInGanzenCent) {
  // Singles that do not add up exactly in binary still give whole cents.
  std::vector<TSepaBuchung> buchungen;
  for (int i = 0; i < 1000; ++i) buchungen.push_back(Buchung("X", 0.1f));
  buchungen.push_back(Buchung("Y", 1234.57f));
  auto sepa = Stapel(buchungen);
  // 1000 × 10 cents plus 1234,57: 10000 + 123457.
  EXPECT_EQ(sepa->GesamtCent(), 100 * 100 + 123457);
}

TEST_F(SepaTest, SpeichernUnterUndGleicheDatei) {
  auto sepa = Stapel({Buchung("A", 1)});
  QDir(ordner.path()).mkdir("unter");
  // The detour through "unter/.." leads back to the batch's own file, and IstDatei recognises it.
  // Saving under it is refused and the batch keeps its name.
  const QString umweg = ordner.path() + "/unter/../stapel.rok";
  EXPECT_TRUE(sepa->IstDatei(umweg));
  EXPECT_FALSE(sepa->SpeichernUnter(umweg));
  EXPECT_EQ(sepa->Dateiname(), ordner.filePath("stapel.rok"));

  // After saving under a new name the batch works on the copy. Later writes change only kopie.rok
  // and leave the first file as it was.
  ASSERT_TRUE(sepa->SpeichernUnter(ordner.filePath("kopie.rok")));
  EXPECT_TRUE(sepa->IstDatei(ordner.filePath("kopie.rok")));
  sepa->SchreibeBuchung(1, Buchung("Neu", 2));
  EXPECT_EQ(TSepa::Oeffne(ordner.filePath("stapel.rok"))->LiesBuchung(1).Kontoinhaber, "A");
  EXPECT_EQ(TSepa::Oeffne(ordner.filePath("kopie.rok"))->LiesBuchung(1).Kontoinhaber, "Neu");

  // Nor over the open database, whatever name leads to it.
  ASSERT_TRUE(db.SpeichereUnter(db.Dateiname, false));
  const QByteArray datenbank = Lies(db.Dateiname);
  // A link with a batch-like name that leads to the open database. Both saving and creating
  // through it are refused, and the database bytes stay unchanged.
  ASSERT_TRUE(QFile::link(db.Dateiname, ordner.filePath("verweis.rok")));
  EXPECT_FALSE(sepa->SpeichernUnter(ordner.filePath("verweis.rok")));  // the window names it
  EXPECT_EQ(TSepa::Anlegen(ordner.filePath("verweis.rok")), nullptr);
  EXPECT_EQ(Lies(db.Dateiname), datenbank);
  // The refused save does not move the batch off its current file.
  EXPECT_TRUE(sepa->IstDatei(ordner.filePath("kopie.rok")));
}

TEST_F(SepaTest, AnhaengenEndetBei65535Saetzen) {
  // A master record plus 65534 zeroed bookings makes 65535 records, the most a file may hold.
  QByteArray voll = TSepaStammsatz().Kodiere();
  voll.append(QByteArray(65534 * 298, '\0'));
  ASSERT_TRUE(Schreibe(ordner.filePath("voll.rok"), voll));
  auto sepa = TSepa::Oeffne(ordner.filePath("voll.rok"));
  ASSERT_TRUE(sepa);
  EXPECT_EQ(sepa->AnzahlBuchungen(), 65534);
  // A further booking is refused with one message that names the limit, and the file does not
  // grow.
  EXPECT_FALSE(sepa->NeueBuchung());
  ASSERT_EQ(ia.Meldungen.size(), 1u);
  EXPECT_TRUE(ia.Meldungen[0].text.contains("65535"));
  EXPECT_EQ(QFileInfo(ordner.filePath("voll.rok")).size(), 65535LL * 298);
  // Deleting any booking makes room again.
  sepa->LoescheSatz(5);
  EXPECT_TRUE(sepa->NeueBuchung());
}

TEST_F(SepaTest, SuchenNachNameUndIBAN) {
  // The second and third bookings share an IBAN, so only the name tells them apart.
  auto sepa = Stapel({Buchung("Anna Berg", 1, MitgliedsIBANs[0]), Buchung("Bert Berg", 1, MitgliedsIBANs[1]),
                      Buchung("Carl Tal", 1, MitgliedsIBANs[1])});
  // The search ignores case and starts at the given booking number. From 2 the first hit is Bert,
  // not Anna.
  EXPECT_EQ(sepa->Suche("berg", 1), 1);
  EXPECT_EQ(sepa->Suche("berg", 2), 2);
  // All words must match, each one in the name or in the IBAN. "Carl Tal" is the only booking with
  // both.
  EXPECT_EQ(sepa->Suche("tal 0137075030", 1), 3);
  // The only booking at or after 3 with that IBAN is Carl, whose name lacks "berg". The search
  // does not wrap around, so the result is 0 for "not found".
  EXPECT_EQ(sepa->Suche("berg 0137075030", 3), 0);
  // An empty search matches the starting booking itself.
  EXPECT_EQ(sepa->Suche("", 2), 2);
}

TEST_F(SepaTest, SortierenSchreibtDieDateiNeu) {
  auto sepa = Stapel({Buchung("Carl", 10, "DE88100900001234567892"), Buchung("Anna", 2.5f, "AT611904300234573201"),
                      Buchung("Bert", 100, "DE02120300000000202051")});
  const QByteArray stamm = Lies(sepa->Dateiname()).left(298);
  auto namen = [&] {
    QStringList n;
    for (int i = 1; i <= sepa->AnzahlBuchungen(); ++i) n << sepa->LiesBuchung(i).Kontoinhaber;
    return n.join(',');
  };
  // Column 1 sorts by account holder.
  sepa->Sortiere(1);
  EXPECT_EQ(namen(), "Anna,Bert,Carl");
  sepa->Sortiere(6);  // numerically, not as text
  // In numeric order 2,50 < 10 < 100 gives Anna, Carl, Bert. As text the order would be "10" <
  // "100" < "2.5", which is Carl, Bert, Anna.
  EXPECT_EQ(namen(), "Anna,Carl,Bert");
  sepa->Sortiere(5);  // without country code and check digits ("AT61..." would come first)
  // Without their first four characters the IBANs begin "1009…", "1203…" and "1904…", so the order
  // is Carl, Bert, Anna.
  EXPECT_EQ(namen(), "Carl,Bert,Anna");
  // Sorting rewrites only the bookings, and the master record keeps its bytes.
  EXPECT_EQ(Lies(sepa->Dateiname()).left(298), stamm);
  // The cached total survives the rewrite: 10 + 2,50 + 100 = 112,50.
  EXPECT_EQ(sepa->GesamtCent(), 11250);
  EXPECT_TRUE(std::find(ia.Wartetexte.begin(), ia.Wartetexte.end(), "Sortiere Datensätze") != ia.Wartetexte.end());

  const QByteArray vorher = Lies(sepa->Dateiname());
  // With cancelling set to come after no queries, the sort gives up and the file keeps the exact
  // bytes it had before.
  ia.AbbruchNachAbfragen = 0;
  sepa->Sortiere(6);
  EXPECT_EQ(Lies(sepa->Dateiname()), vorher);
}

// ---- member-based runs ----

TEST_F(SepaTest, Beitragseinzug) {
  // Adam, Bert with the co-financed Bert jun, and Dora become the three bookings. Cora lacks a
  // reference, Fred pays into "ANDER" and Emil does not pay by direct debit.
  Zahler(1, "Adam");
  TMitglied& bert = Zahler(2, "Bert");
  Mitfinanziert(3, "Bert jun", bert);
  Zahler(4, "Cora").Konto->Mandatsreferenz.clear();  // a finding, no booking
  Zahler(5, "Dora");
  Zahler(7, "Fred").Konto->Empfaengerkonto = QStringLiteral("ANDER");  // another account
  Zahler(6, "Emil").Zahlart = zaRechnung;              // not a direct-debit payer

  TBuchungslistenErgebnis ergebnis;
  // The placeholder in the purpose is filled from the run's year, so it becomes "Beitrag 2024".
  TEinzug einzug = Beitragseinzug(ordner.filePath("einzug.rok"), "Beiträge 2024", "Beitrag %JahrBis4%", "VK");
  // With the account filter on, only members whose receiving account is "VK" are taken.
  einzug.Parameter.Kontoauswahl = true;
  auto sepa = ErstelleEinzug(db, einzug, ergebnis);
  ASSERT_TRUE(sepa);
  // Cora becomes a finding instead of a booking. Fred and Emil are silently left out.
  EXPECT_EQ(ergebnis.Buchungen, 3);
  ASSERT_EQ(ergebnis.Fehlerliste.size(), 1);
  EXPECT_TRUE(ergebnis.Fehlerliste[0].contains("Fehlende Mandatsreferenz"));

  const TSepaStammsatz s = sepa->LiesStammsatz();
  EXPECT_EQ(s.Kontoschluessel, "VK");
  EXPECT_EQ(s.Sequenz, 2);
  EXPECT_EQ(s.Beschreibung, "Beiträge 2024");
  EXPECT_EQ(s.Abbuchungsdatum, D(17, 6, 2024));  // the earliest business day, not a calendar "+3"
  ASSERT_EQ(sepa->AnzahlBuchungen(), 3);
  // Sorted by holder, "Adam, Eva", "Bert, Eva" and "Dora, Eva" put Bert second.
  const TSepaBuchung b = sepa->LiesBuchung(2);  // sorted by Kontoinhaber
  EXPECT_EQ(b.Kontoinhaber, "Bert, Eva");
  EXPECT_EQ(b.Mandatsreferenz, "M-2");
  EXPECT_EQ(b.Mandatsdatum, D(1, 3, 2020));
  EXPECT_EQ(b.Buchungsart, 2);
  // Bert's booking adds his own 60,00 to the 60,00 of Bert jun.
  EXPECT_EQ(b.Cent(), 12000);  // the payer and the co-financed member
  EXPECT_TRUE(b.Verwendungszweck.startsWith("Beitrag 2024\r\n")) << b.Verwendungszweck.toStdString();
  // 60 + 120 + 60 = 240,00.
  EXPECT_EQ(sepa->GesamtCent(), 24000);
  // VorlaeufigSetzen is off in this run, so no provisional payment date is written.
  for (const auto& m : db.Mitglieder) EXPECT_EQ(m->VorlZahldatum, 0);  // not asked to set them
}

TEST_F(SepaTest, KontoauswahlUndNullbetraege) {
  Zahler(1, "Adam").Konto->Empfaengerkonto = QStringLiteral("ANDER");
  // Paid up to 2025, Bert owes nothing on the reference date and gets no booking.
  Zahler(2, "Bert").GezahltBis = D(31, 12, 2025);  // paid ahead: amount 0
  db.Stammdaten.Beitragsklassen[0].Teilberechnung = 2;
  TBuchungslistenErgebnis ergebnis;
  TEinzug einzug = Beitragseinzug(ordner.filePath("leer.rok"), "x", "Beitrag", "VK");
  einzug.Parameter.Kontoauswahl = true;
  // With no booking at all the run returns no batch, leaves no file behind and says so in its last
  // message.
  EXPECT_FALSE(ErstelleEinzug(db, einzug, ergebnis));
  EXPECT_EQ(ergebnis.Buchungen, 0);
  EXPECT_FALSE(QFile::exists(ordner.filePath("leer.rok")));
  ASSERT_FALSE(ia.Meldungen.empty());
  EXPECT_EQ(ia.Meldungen.back().text, "Es wurden keine Mitglieder gefunden.");

  // The key comparison ignores case.
  einzug = Beitragseinzug(ordner.filePath("ander.rok"), "x", "Beitrag", "ander");
  einzug.Parameter.Kontoauswahl = true;
  auto sepa = ErstelleEinzug(db, einzug, ergebnis);
  ASSERT_TRUE(sepa);
  ASSERT_EQ(sepa->AnzahlBuchungen(), 1);
  EXPECT_EQ(sepa->LiesBuchung(1).Kontoinhaber, "Adam, Eva");
}

// Only a member who actually gets a booking has their provisional date and first-debit date set.
TEST_F(SepaTest, VorlaeufigeDatenUndErstlastschriftNurMitBuchung) {
  Zahler(1, "Adam");
  Zahler(2, "Bert").GezahltBis = D(31, 12, 2025);  // amount 0
  db.Stammdaten.Beitragsklassen[0].Teilberechnung = 2;
  TBuchungslistenErgebnis ergebnis;
  TEinzug einzug = Beitragseinzug(ordner.filePath("v.rok"), "x", "Beitrag", "VK");
  einzug.Parameter.VorlaeufigSetzen = true;
  ASSERT_TRUE(ErstelleEinzug(db, einzug, ergebnis));
  EXPECT_EQ(ergebnis.Buchungen, 1);
  // The provisional payment date is the contribution reference date.
  EXPECT_EQ(db.Mitglieder[0]->VorlZahldatum, D(31, 12, 2024));
  // Bert has a zero amount and no booking, so his first-debit date stays 0.
  EXPECT_EQ(db.Mitglieder[0]->Konto->Erstlastschrift, Heute());
  EXPECT_EQ(db.Mitglieder[1]->Konto->Erstlastschrift, 0);
  EXPECT_TRUE(db.Modifiziert);
}

TEST_F(SepaTest, AbbruchLoeschtDenStapelUndLaesstMitgliederUnberuehrt) {
  for (int i = 1; i <= 5; ++i) Zahler(i, QStringLiteral("M%1").arg(i));
  // Lets two queries pass and then cancels the run.
  ia.AbbruchNachAbfragen = 2;
  TBuchungslistenErgebnis ergebnis;
  TEinzug einzug = Beitragseinzug(ordner.filePath("abbruch.rok"), "x", "Beitrag", "VK");
  einzug.Parameter.VorlaeufigSetzen = true;
  EXPECT_FALSE(ErstelleEinzug(db, einzug, ergebnis));
  EXPECT_TRUE(ergebnis.Abgebrochen);
  // A cancelled run deletes its half-written batch. No member keeps a provisional date or a
  // first-debit date, so nothing of the run is left half done.
  EXPECT_FALSE(QFile::exists(ordner.filePath("abbruch.rok")));
  for (const auto& m : db.Mitglieder) {
    EXPECT_EQ(m->VorlZahldatum, 0);
    EXPECT_EQ(m->Konto->Erstlastschrift, 0);
  }
}

// A special collection charges the same amount per person. The payer's booking carries himself and
// both co-financed members.
TEST_F(SepaTest, SonderbuchungJePerson) {
  TMitglied& zahler = Zahler(1, "Adam");
  Mitfinanziert(2, "Bea", zahler);
  Mitfinanziert(3, "Cem", zahler);
  // The class does not exist, but a special collection does not look at classes, so Dora is still
  // booked.
  Zahler(4, "Dora").Beitragsschluessel = QStringLiteral("GIBTS");  // class checks are skipped
  TBuchungslistenErgebnis ergebnis;
  auto sepa = ErstelleEinzug(
      db, Sonderbuchung(ordner.filePath("sonder.rok"), "Sonder", "Hallenumlage", "VK", 5.0f, false, false), ergebnis);
  ASSERT_TRUE(sepa);
  ASSERT_EQ(sepa->AnzahlBuchungen(), 2);
  const TSepaBuchung b = sepa->LiesBuchung(1);
  // Three persons at 5,00: 1500 cents.
  EXPECT_EQ(b.Cent(), 1500);
  // A special collection uses type 0 in its bookings and sequence 0 in the master record, unlike a
  // contribution run with 2 and 2.
  EXPECT_EQ(b.Buchungsart, 0);
  EXPECT_TRUE(b.Verwendungszweck.startsWith("Hallenumlage\r\n"));
  EXPECT_EQ(sepa->LiesBuchung(2).Cent(), 500);
  EXPECT_EQ(sepa->LiesStammsatz().Sequenz, 0);
}

// A debit runs under the mandate the member signed, in a special collection
// and when a member is put into a batch by hand; only an account without a
// reference gets a new one dated today, and the run report names it.
TEST_F(SepaTest, SonderbuchungNimmtDasVorhandeneMandat) {
  // Each case sets a member's mandate reference and date, then states which reference and date the
  // debit should carry.
  struct TFall {
    const char* Name;
    const char* Referenz;
    int Datum;
    const char* ErwarteteReferenz;  // nullptr: a new one; "" : no booking
    int ErwartetesDatum;
    bool OhneMandat;
  };
  const int heute = D(15, 6, 2024);
  const TFall faelle[] = {
      {"Adam", "M-ADAM", D(1, 3, 2020), "M-ADAM", D(1, 3, 2020), false},
      {"Bert", "", 0, nullptr, heute, true},
      {"Cora", "   ", 0, nullptr, heute, true},                  // blanks are no reference
      {"Dora", "", D(2, 2, 2022), nullptr, heute, true},         // a date alone is no mandate
      {"Emil", "M-EMIL", 0, "", 0, false},                       // reference without date: a finding
      {"Fritz", "M-FRITZ", D(9, 9, 2019), "M-FRITZ", D(9, 9, 2019), false},
  };
  // The members are numbered 1 to 6 in table order, so db.Mitglieder[i] belongs to faelle[i].
  quint16 nummer = 0;
  for (const TFall& f : faelle) {
    TMitglied& m = Zahler(++nummer, QString::fromLatin1(f.Name));
    m.Konto->Mandatsreferenz = QString::fromLatin1(f.Referenz);
    m.Konto->Mandatsdatum = f.Datum;
  }
  TBuchungslistenErgebnis ergebnis;
  auto sepa = ErstelleEinzug(
      db, Sonderbuchung(ordner.filePath("sonder.rok"), "Sonder", "Umlage", "VK", 5.0f, false, false), ergebnis);
  ASSERT_TRUE(sepa);
  // Finds a booking by the holder name "<name>, Eva" that Zahler builds.
  auto buchungVon = [&sepa](const QString& name) -> std::optional<TSepaBuchung> {
    for (int i = 1; i <= sepa->AnzahlBuchungen(); ++i)
      if (sepa->LiesBuchung(i).Kontoinhaber == name + ", Eva") return sepa->LiesBuchung(i);
    return std::nullopt;
  };
  // A second batch takes the same members one by one, to check that adding by hand picks the same
  // mandate as the run does.
  auto einzeln = TSepa::Anlegen(ordner.filePath("hand.rok"));
  ASSERT_TRUE(einzeln);
  QStringList ohneMandat;
  for (size_t i = 0; i < std::size(faelle); ++i) {
    const TFall& f = faelle[i];
    const TMitglied& m = *db.Mitglieder[i];
    SCOPED_TRACE(f.Name);
    // Builds the list the run should report: each member whose new mandate has yet to be given, as
    // number and name.
    if (f.OhneMandat) ohneMandat << m.NummerText() + " " + m.NameVorname();
    const auto b = buchungVon(QString::fromLatin1(f.Name));
    // An empty expected reference means that the member must have no booking.
    if (f.ErwarteteReferenz && !*f.ErwarteteReferenz) {
      EXPECT_FALSE(b);
      continue;
    }
    ASSERT_TRUE(b);
    // A new reference starts with the member number, "E" and today as day, month and two-digit
    // year: 15.06.2024 becomes "150624".
    const QString neu = m.NummerText() + "E150624-";
    if (f.ErwarteteReferenz) EXPECT_EQ(b->Mandatsreferenz, f.ErwarteteReferenz);
    else EXPECT_TRUE(b->Mandatsreferenz.startsWith(neu)) << b->Mandatsreferenz.toStdString();
    EXPECT_EQ(b->Mandatsdatum, f.ErwartetesDatum);
    // By hand, the same mandate.
    ASSERT_TRUE(einzeln->FuegeMitgliedEin(m));
    const TSepaBuchung vonHand = einzeln->LiesBuchung(einzeln->AnzahlBuchungen());
    if (f.ErwarteteReferenz) EXPECT_EQ(vonHand.Mandatsreferenz, f.ErwarteteReferenz);
    else EXPECT_TRUE(vonHand.Mandatsreferenz.startsWith(neu)) << vonHand.Mandatsreferenz.toStdString();
    EXPECT_EQ(vonHand.Mandatsdatum, f.ErwartetesDatum);
    // The account itself is not changed: the new mandate is not given yet.
    EXPECT_EQ(m.Konto->Mandatsreferenz, f.Referenz);
  }
  // Bert, Cora and Dora, in member order.
  EXPECT_EQ(ergebnis.OhneMandat, ohneMandat);
  ASSERT_EQ(ergebnis.Fehlerliste.size(), 1);
  EXPECT_TRUE(ergebnis.Fehlerliste[0].contains("Fehlendes Mandatsdatum")) << ergebnis.Fehlerliste[0].toStdString();
  // Refused records come first, then a blank line, then the members still owing a mandate. Each
  // entry ends in CRLF.
  EXPECT_EQ(Laufbericht(ergebnis), QString::fromUtf8("Nicht übernommene Datensätze:\r\n") + ergebnis.Fehlerliste[0] +
                                       "\r\n\r\nMandat muss noch erteilt werden:\r\n" + ohneMandat.join("\r\n"));

  // A contribution run still leaves a member without a mandate out.
  TBuchungslistenErgebnis beitrag;
  // A contribution run books only the members with a complete mandate, Adam and Fritz, and reports
  // nobody as lacking one.
  auto lauf = ErstelleEinzug(db, Beitragseinzug(ordner.filePath("b.rok"), "x", "Beitrag", "VK"), beitrag);
  ASSERT_TRUE(lauf);
  EXPECT_EQ(lauf->AnzahlBuchungen(), 2);
  EXPECT_TRUE(beitrag.OhneMandat.isEmpty());
}

TEST_F(SepaTest, TestlaufLiegtNebenDerDatenbank) {
  // A test run ignores the receiving account, so Adam is booked even though he pays into "ANDER".
  Zahler(1, "Adam").Konto->Empfaengerkonto = QStringLiteral("ANDER");  // never filtered
  TBuchungslistenErgebnis ergebnis;
  const TEinzug einzug = Testlauf(db, false);
  // The test file lies in the database's folder, which here is the temporary folder.
  EXPECT_EQ(einzug.Datei, ordner.filePath("Testlauf Beitragseinzug.rok"));
  auto sepa = ErstelleEinzug(db, einzug, ergebnis);
  ASSERT_TRUE(sepa);
  EXPECT_EQ(sepa->LiesStammsatz().Kontoschluessel, "TEST");
  EXPECT_EQ(sepa->LiesStammsatz().Abbuchungsdatum, Heute());
  EXPECT_EQ(sepa->LiesStammsatz().Beschreibung, "Testlauf für Beitragseinzug");
  EXPECT_TRUE(sepa->LiesBuchung(1).Verwendungszweck.startsWith("Testlauf\r\n"));
}

TEST_F(SepaTest, SonderzeichenWerdenUmgeschrieben) {
  // The é is written as e, while the ü is kept. Only the first name changes.
  Zahler(1, "Adam").Konto->Kontoinhaber = QStringLiteral("Hélène Müller");
  TBuchungslistenErgebnis ergebnis;
  auto sepa = ErstelleEinzug(db, Beitragseinzug(ordner.filePath("u.rok"), "x", "Beitrag", "VK"), ergebnis);
  ASSERT_TRUE(sepa);
  EXPECT_EQ(sepa->LiesBuchung(1).Kontoinhaber, "Helene Müller");
}

TEST_F(SepaTest, GekuerzteKontoinhaberStehenImLaufbericht) {
  // A holder of 50 characters is cut to 35. A holder of exactly 35 is not reported.
  Zahler(1, "Adam").Konto->Kontoinhaber = QStringLiteral("Wilhelmine-Charlotte von Hohenzollern-Sigmaringen");
  Zahler(2, "Bert").Konto->Kontoinhaber = QString(35, u'B');  // fits exactly
  TBuchungslistenErgebnis ergebnis;
  auto sepa = ErstelleEinzug(db, Beitragseinzug(ordner.filePath("k.rok"), "x", "Beitrag", "VK"), ergebnis);
  ASSERT_TRUE(sepa);
  // "BBB…" sorts before "Wilhelmine", so the cut holder is the second booking.
  EXPECT_EQ(sepa->LiesBuchung(2).Kontoinhaber, "Wilhelmine-Charlotte von Hohenzolle");
  ASSERT_EQ(ergebnis.Kuerzungen.size(), 1);
  EXPECT_EQ(Laufbericht(ergebnis).toStdString(),
            "Auf 35 Zeichen gekürzte Kontoinhaber:\r\n" + ergebnis.Kuerzungen[0].toStdString());
  // Each entry starts with the member number and ends with the old and the new holder in quotes.
  EXPECT_TRUE(ergebnis.Kuerzungen[0].startsWith(db.Mitglieder[0]->NummerText() + " ")) << ergebnis.Kuerzungen[0].toStdString();
  EXPECT_TRUE(ergebnis.Kuerzungen[0].endsWith(
      "Kontoinhaber \"Wilhelmine-Charlotte von Hohenzollern-Sigmaringen\" gekürzt auf "
      "\"Wilhelmine-Charlotte von Hohenzolle\""))
      << ergebnis.Kuerzungen[0].toStdString();
  // With refused records as well, the report opens with them and puts a blank line before the next
  // section.
  ergebnis.Fehlerliste = QStringList{"4 Cora: Fehlende Mandatsreferenz"};
  EXPECT_TRUE(Laufbericht(ergebnis).startsWith("Nicht übernommene Datensätze:\r\n4 Cora: Fehlende Mandatsreferenz\r\n\r\n"));
  // An empty result gives an empty report, without headings.
  EXPECT_EQ(Laufbericht(TBuchungslistenErgebnis{}), "");
}

// ---- batch check ----

TEST_F(SepaTest, PruefungMeldetJedenBefund) {
  // Anna has a zero amount and no purpose. José has a non-ASCII name, a wrong check digit and an
  // underscore in the customer reference. The third booking is almost empty, with the invalid IBAN
  // "XY", a negative amount and an "@" in its purpose.
  TSepaBuchung leer = Buchung("Anna", 0);
  leer.Verwendungszweck.clear();
  TSepaBuchung zeichen = Buchung("José", 5);
  zeichen.IBAN = QStringLiteral("DE03120300000000202051");  // wrong check digits
  zeichen.Kundenreferenz = QStringLiteral("K_1");
  zeichen.Verwendungszweck = QStringLiteral("Beitrag\r\nJuni");  // "//" is allowed
  TSepaBuchung ohne;
  ohne.IBAN = QStringLiteral("XY");
  ohne.Betrag = -1;
  ohne.Verwendungszweck = QStringLiteral("a@b");
  auto sepa = Stapel({leer, zeichen, ohne});
  // Invalid check digits in the creditor ID give the single finding at master level.
  db.Stammdaten.Vereinskonten[0].Glaeubigerident = QStringLiteral("DE00ZZZ09999999999");

  const TSepaPruefung p = PruefeSepaDatei(*sepa, db);
  // Each line reads: running number, booking (0 for the master), field and message. Master-level
  // findings come first, then the bookings in order, each with its fields in record order.
  const QStringList erwartet = {
      "1\t0\tVereinskonto: Gläubiger-ID\tungültige",
      "2\t1\tBetrag\tNulleingabe oder negativ",
      "3\t1\tVerwendungszweck\tnicht vorhanden",
      "4\t2\tKontoinhaber\tungültige Zeichen",
      "5\t2\tIBAN\tfalsche IBAN (Prüfziffer)",
      "6\t2\tMandatsreferenznummer\tungültige Zeichen (Kontoinhaber José)",  // "REF-José"
      "7\t2\tKundenreferenznummer\tungültige Zeichen (Kontoinhaber José)",
      "8\t3\tKontoinhaber\tnicht vorhanden",
      "9\t3\tIBAN\tungültiges Format",
      "10\t3\tMandatsreferenznummer\tnicht vorhanden",
      "11\t3\tBetrag\tNulleingabe oder negativ",
      "12\t3\tVerwendungszweck\tungültige Zeichen",
  };
  EXPECT_EQ(p.Zeilen().join('\n').toStdString(), erwartet.join('\n').toStdString());
  EXPECT_FALSE(p.Fehlerfrei());
  EXPECT_EQ(p.Ueberschrift, "SEPA-LASTSCHRIFTEN");
  EXPECT_EQ(p.KopfRechts.last(), "Ausdruck: 15.06.2024");
  // The check only reads. The file still holds four records.
  EXPECT_EQ(Lies(sepa->Dateiname()).size(), 4 * 298);
}

// The export proposes the master's date, but not before the version's
// earliest business day (today is Saturday 15.06.2024).
TEST_F(SepaTest, AbbuchungsVorschlagJeVersion) {
  // A master date after the earliest possible day is proposed unchanged.
  auto sepa = Stapel({Buchung("Anna", 1)});  // recurrent, 01.07.2024
  EXPECT_EQ(sepa->AbbuchungsVorschlag(38), D(1, 7, 2024));
  TSepaStammsatz s = sepa->LiesStammsatz();
  // Sunday 16.06 is before Monday 17.06, the earliest day for version 38, so the earliest day is
  // proposed instead.
  s.Abbuchungsdatum = D(16, 6, 2024);
  sepa->SchreibeStammsatz(s);
  EXPECT_EQ(sepa->AbbuchungsVorschlag(38), D(17, 6, 2024));  // one business day
  // Two business days after Saturday 15.06: Monday 17.06 and Tuesday 18.06.
  EXPECT_EQ(sepa->AbbuchungsVorschlag(29), D(18, 6, 2024));  // two for a recurrent debit in 2.9
  s.Sequenz = 0;
  sepa->SchreibeStammsatz(s);
  // Five business days from Monday: 17, 18, 19, 20 and 21.06.
  EXPECT_EQ(sepa->AbbuchungsVorschlag(29), D(21, 6, 2024));  // five for a one-off
}

// Mandate and customer references follow the identifier rules; a finding
// names the booking by the member it belongs to (found by mandate reference
// or IBAN), else by its account holder.
TEST_F(SepaTest, PruefungDerKennungenNenntMitgliedUndName) {
  // Zoe is member 7 with the second IBAN. Her mandate reference contains "//".
  TMitglied& zoe = Zahler(7, "Berger", 1);
  zoe.Konto->Mandatsreferenz = QStringLiteral("M//7");
  const QString zoeText = "Mitglied " + zoe.NummerText() + " " + zoe.NameVorname();
  // Found as Zoe through the mandate reference "M//7", although the holder's name differs from the
  // member's. Its customer reference ends in "/".
  TSepaBuchung vonZoe = Buchung("Berger, Zoe", 10, MitgliedsIBANs[1]);
  vonZoe.Mandatsreferenz = QStringLiteral("M//7");
  vonZoe.Kundenreferenz = QStringLiteral("RECHNUNG 7/");
  // Found as Zoe through the shared IBAN. Its reference has a slash at the start.
  TSepaBuchung perIBAN = Buchung("Zoe B.", 10, MitgliedsIBANs[1]);
  perIBAN.Mandatsreferenz = QStringLiteral("/M-8");
  perIBAN.Kundenreferenz = QStringLiteral("RECHNUNG 8");  // space allowed
  // The third IBAN belongs to no member, so the findings fall back to the account holder. "Ñandú"
  // itself is a finding for the holder.
  TSepaBuchung fremd = Buchung("Ñandú", 10, MitgliedsIBANs[2]);
  fremd.Mandatsreferenz = QStringLiteral("M 9");  // no space in a mandate reference
  auto sepa = Stapel({vonZoe, perIBAN, fremd});
  const QString schraeg = "\"/\" am Anfang oder Ende oder \"//\"";
  // Slash findings for a booking that belongs to a member name "Mitglied <number> <name>".
  // Character findings for a booking without a member name the holder.
  const QStringList erwartet = {
      "1\t1\tMandatsreferenznummer\t" + schraeg + " (" + zoeText + ")",
      "2\t1\tKundenreferenznummer\t" + schraeg + " (" + zoeText + ")",
      "3\t2\tMandatsreferenznummer\t" + schraeg + " (" + zoeText + ")",
      "4\t3\tKontoinhaber\tungültige Zeichen",
      "5\t3\tMandatsreferenznummer\tungültige Zeichen (Kontoinhaber Ñandú)",
  };
  EXPECT_EQ(PruefeSepaDatei(*sepa, db).Zeilen().join('\n').toStdString(), erwartet.join('\n').toStdString());
}

// The collection date must be a TARGET2 business day at most a year ahead;
// a booking may hold at most 999.999.999,99.
TEST_F(SepaTest, PruefungMeldetAbbuchungsdatumUndHoechstbetrag) {
  // Both amounts end up above the limit: the first is stored as 1e9, the second is 1,5e9.
  auto sepa = Stapel({Buchung("Anna", 999999999.99f), Buchung("Bert", 1.5e9f)});
  struct Fall {
    int datum;
    QStringList erwartet;
  } faelle[] = {
      {D(25, 12, 2024),
       {"1\t0\tStammdaten: Abbuchungsdatum\t25.12.2024 ist kein Bankgeschäftstag (TARGET2), nächster Geschäftstag: "
        "27.12.2024"}},
      {D(1, 4, 2024), {"1\t0\tStammdaten: Abbuchungsdatum\t01.04.2024 ist kein Bankgeschäftstag (TARGET2), nächster "
                       "Geschäftstag: 02.04.2024"}},  // Easter Monday
      {D(16, 6, 2025), {"1\t0\tStammdaten: Abbuchungsdatum\t16.06.2025 liegt mehr als ein Jahr im Voraus"}},
      {D(13, 6, 2025), {}},
  };
  // Each date adds its own findings at master level first. The two amount findings are numbered
  // after them.
  for (const Fall& f : faelle) {
    TSepaStammsatz s = sepa->LiesStammsatz();
    s.Abbuchungsdatum = f.datum;
    sepa->SchreibeStammsatz(s);
    QStringList erwartet = f.erwartet;
    // 999999999.99 is no single: it is stored as 1e9 and so above the limit as well.
    const int n = static_cast<int>(erwartet.size());
    // The running numbers continue after the master findings, so with one date finding the amounts
    // are 2 and 3.
    erwartet << QString::number(n + 1) + "\t1\tBetrag\thöher als 999.999.999,99"
             << QString::number(n + 2) + "\t2\tBetrag\thöher als 999.999.999,99";
    EXPECT_EQ(PruefeSepaDatei(*sepa, db).Zeilen().join('\n').toStdString(), erwartet.join('\n').toStdString());
  }
  // 999.999,99 is below the limit, and with a valid date nothing is found.
  TSepaBuchung b = Buchung("Anna", 999999.99f);
  sepa->SchreibeBuchung(1, b);
  sepa->SchreibeBuchung(2, b);
  EXPECT_TRUE(PruefeSepaDatei(*sepa, db).Fehlerfrei());
}

TEST_F(SepaTest, PruefungDesVereinskontosUndAbbruch) {
  auto sepa = Stapel({Buchung("Anna", 1), Buchung("Bert", 1)});
  EXPECT_TRUE(PruefeSepaDatei(*sepa, db).Fehlerfrei());

  // Blanks count as missing, for the holder and the town alike.
  db.Stammdaten.Vereinskonten[0].Kontoinhaber = QStringLiteral("  ");
  db.Stammdaten.Vereinskonten[0].IBAN.clear();
  db.Stammdaten.Ort = QStringLiteral(" ");
  EXPECT_EQ(PruefeSepaDatei(*sepa, db).Zeilen(),
            QStringList({"1\t0\tStammdaten: Inhaber\tnicht vorhanden", "2\t0\tVereinskonto: IBAN\tnicht vorhanden",
                         "3\t0\tStammdaten: Ort\tnicht vorhanden (Anschrift des Gläubigers)"}));
  // A key with no matching account gives the one finding about the account key.
  db.Stammdaten.Vereinskonten[0].Schluessel = QStringLiteral("XX");
  // Cancelling as soon as the check asks ends it with a last line, "Abbruch durch Benutzer", under
  // booking 1.
  ia.AbbruchNachAbfragen = 0;
  EXPECT_EQ(PruefeSepaDatei(*sepa, db).Zeilen(),
            QStringList({"1\t0\tStammdaten: Kontoschlüssel\tfehlt oder ungültig",
                         "2\t1\tEnde der Prüfung\tAbbruch durch Benutzer"}));
}

// ---- batch list ----

int Zeilen(const TSeite& seite, double x) {
  return static_cast<int>(std::count_if(seite.Texte.begin(), seite.Texte.end(), [&](const TSeitenText& t) {
    return std::abs(t.X - x) < 1e-6 && t.Schrift >= TListenSchrift::Text;
  }));
}

TEST_F(SepaTest, ListeZeigtKopfUndMindestensDreiZeilen) {
  TSepaBuchung fuenf = Buchung("Bert", 2);
  fuenf.Verwendungszweck = QStringLiteral("1\r\n2\r\n3\r\n4\r\n5");
  TSepaBuchung eine = Buchung("Anna", 1234.5f);
  eine.Verwendungszweck = QStringLiteral("nur eine");
  auto sepa = Stapel({eine, fuenf});
  const TSeitenrahmen r;
  const TSepaListe liste = ErstelleSepaListe(*sepa, db, "Lastschriften", 2, 1, 2);
  EXPECT_EQ(liste.Auftragstitel, "ZEB Ausdruck");
  EXPECT_EQ(liste.Kopien, 2);
  ASSERT_EQ(liste.Seiten.size(), 1u);
  const TSeite& s = liste.Seiten[0];
  auto hat = [&](const QString& text) {
    return std::any_of(s.Texte.begin(), s.Texte.end(), [&](const TSeitenText& t) { return t.Text == text; });
  };
  // The IBAN is printed in groups of four. Amounts use the German format with a euro sign, and
  // 1.234,50 + 2,00 = 1.236,50.
  for (const char* text : {"TSV Musterstadt", "Datei: stapel.rok", "Vereinskonto: Girokonto",
                           "Gläubiger-ID: DE98ZZZ09999999999", "Zahl der Lastschriften: 2",
                           "IBAN: DE89 3704 0044 0532 0130 00", "Gesamtbetrag: 1.236,50 €", "1.234,50 €",
                           "Zahlungspflichtiger /", "Kundenreferenznummer", "OLA Mitgliederverwaltung"})
    EXPECT_TRUE(hat(QString::fromUtf8(text))) << text;
  // Each booking takes at least three rows, and five purpose lines take five. 3 + 5 = 8.
  EXPECT_EQ(Zeilen(s, r.Spalte(0.45)), 3 + 5);  // one purpose line fills three rows
}

TEST_F(SepaTest, ListeBrichtSeitenUm) {
  // Sixty one-line bookings need more than one page.
  std::vector<TSepaBuchung> buchungen(60, Buchung("X", 1));
  auto sepa = Stapel(buchungen);
  const TSepaListe liste = ErstelleSepaListe(*sepa, db, "T", 1, 1, 60);
  ASSERT_GT(liste.Seiten.size(), 1u);
  const TSeitenrahmen r;
  int zeilen = 0;
  for (const TSeite& s : liste.Seiten) {
    zeilen += Zeilen(s, r.Spalte(0.45));
    // Every page repeats the column heading exactly once, and nothing is placed below the lower
    // edge.
    EXPECT_EQ(std::count_if(s.Texte.begin(), s.Texte.end(), [](const TSeitenText& t) { return t.Text == "Nr."; }), 1);
    for (const TSeitenText& t : s.Texte) EXPECT_LE(t.Y, r.Unterkante());
  }
  // Each one-line booking still takes its three rows: 60 × 3 = 180.
  EXPECT_EQ(zeilen, 60 * 3);
}

// Fixed printer metrics: a font of size n is 10 n pixels high and every
// character 5 n pixels wide.
class TFesteSchrift : public TDruckmesser {
 public:
  int Hoehe(const TSchrift& s) const override { return s.Groesse * 10; }
  // Counts characters times size times 5, so a text's width follows from its length alone.
  int Breite(const TSchrift& s, const QString& text) const override { return int(text.size()) * s.Groesse * 5; }
};

TEST_F(SepaTest, ListeAlsDruckseitenBleibtImDruckbereich) {
  const TFesteSchrift messer;
  const TSeitenmasse masse = Seitenmasse(A4Drucker(), TDruckabstaende{});
  auto seitenFuer = [&](int anzahl) {
    std::vector<TSepaBuchung> buchungen(anzahl, Buchung("X", 1));
    buchungen[0] = Buchung("Anna", 1234.5f);
    auto sepa = Stapel(buchungen);
    const TSepaListe liste = ErstelleSepaListe(*sepa, db, "T", 1, 1, anzahl, ListenRahmen(masse, messer));
    return ListenDruckseiten(liste, masse, messer);
  };
  // The frame is measured with the fixed metrics: a 210 mm wide page with a 20 mm left margin.
  const TSeitenrahmen r = ListenRahmen(masse, messer);
  EXPECT_NEAR(r.Breite, 210, 0.2);
  EXPECT_NEAR(r.Links, 20, 0.2);
  // r.Zeile is in millimetres. Times dpi/25.4 it gives pixels, and 8 pt × 10 = 80 pixels with the
  // fixed metrics.
  EXPECT_NEAR(r.Zeile * masse.Dpi / 25.4, 80, 1);  // "Schrift ZEB-Text": 8 pt

  const std::vector<TDruckseite> seiten = seitenFuer(60);
  ASSERT_GT(seiten.size(), 1u);
  // The right edge of the printable area in pixels. Every step must stay within it, give or take
  // one pixel.
  const int rechterRand = masse.Links + masse.Breite;
  bool betragGefunden = false;
  for (const TDruckseite& seite : seiten)
    for (const TZeichenschritt& s : seite.Schritte) {
      EXPECT_GE(s.Rechteck.left(), masse.Links - 1) << s.Inhalt.toStdString();
      EXPECT_LE(s.Rechteck.right(), rechterRand + 1) << s.Inhalt.toStdString();
      EXPECT_LE(s.Rechteck.bottom(), masse.Oben + masse.Hoehe) << s.Inhalt.toStdString();
      // The amount is right-aligned at the right edge, within 2 pixels, in Courier New.
      if (s.Inhalt == QString::fromUtf8("1.234,50 €")) {
        betragGefunden = true;
        EXPECT_EQ(s.Horizontal, arRechts);
        EXPECT_NEAR(s.Rechteck.right(), rechterRand, 2);
        EXPECT_EQ(s.Schrift.Name, "Courier New");
      }
    }
  EXPECT_TRUE(betragGefunden);

  // A larger booking font needs more pages for the same bookings.
  EinstellungSchreiben(122, QStringLiteral("Courier New;16;0;1;0;0"));
  EXPECT_GT(seitenFuer(60).size(), seiten.size());
}

TEST_F(SepaTest, ListeTexteLaufenNichtIneinander) {
  // Courier New 8 pt: 40 pixels a character. A purpose of 140 characters
  // would run into the amount; the batch keeps a name of at most 35.
  const TFesteSchrift messer;
  const TSeitenmasse masse = Seitenmasse(A4Drucker(), TDruckabstaende{});
  const QString lang = QStringLiteral("Sportgemeinschaft Musterhausen von 1888 Abteilung Leichtathletik");
  // Eleven repeats of the 13-character text make 143 characters, cut to the 140 that a purpose
  // holds at most.
  const QString langerZweck = QStringLiteral("Beitrag 2024 ").repeated(11).left(140);
  struct TFall {
    QString name;
    QString zweck;
    bool gekuerzt;
  } faelle[] = {{QStringLiteral("Anna"), QStringLiteral("Beitrag 2024"), false}, {lang, langerZweck, true}};
  for (const TFall& f : faelle) {
    SCOPED_TRACE(f.name.toStdString());
    TSepaBuchung b = Buchung(f.name, 12.5f);
    b.Mandatsreferenz = QStringLiteral("REF-1");
    b.Verwendungszweck = f.zweck;
    auto sepa = Stapel({b});
    const auto seiten =
        ListenDruckseiten(ErstelleSepaListe(*sepa, db, "T", 1, 1, 1, ListenRahmen(masse, messer)), masse, messer);
    ASSERT_EQ(seiten.size(), 1u);
    std::vector<const TZeichenschritt*> texte;
    for (const TZeichenschritt& s : seiten[0].Schritte)
      if (s.Art == TZeichenschritt::Text) texte.push_back(&s);
    // Sorted by top and then by left, neighbours on one line follow each other, which the overlap
    // check below relies on.
    std::sort(texte.begin(), texte.end(), [](const TZeichenschritt* a, const TZeichenschritt* b) {
      return std::pair(a->Rechteck.top(), a->Rechteck.left()) < std::pair(b->Rechteck.top(), b->Rechteck.left());
    });
    // Texts on one line end before the next begins.
    for (size_t i = 1; i < texte.size(); ++i) {
      if (texte[i]->Rechteck.top() == texte[i - 1]->Rechteck.top()) {
        EXPECT_LT(texte[i - 1]->Rechteck.right(), texte[i]->Rechteck.left())
            << texte[i - 1]->Inhalt.toStdString() << " | " << texte[i]->Inhalt.toStdString();
      }
    }
    // Matches on the first ten characters, since a printed text may be a cut-down version of the
    // original.
    const auto finde = [&](const QString& anfang) {
      return std::find_if(texte.begin(), texte.end(),
                          [&](const TZeichenschritt* s) { return s->Inhalt.startsWith(anfang.left(10)); });
    };
    const auto name = finde(f.name);
    ASSERT_NE(name, texte.end());
    // The holder appears with at most 35 characters, the longest a batch keeps.
    EXPECT_EQ((*name)->Inhalt, f.name.left(35));
    const auto zweck = finde(f.zweck);
    ASSERT_NE(zweck, texte.end());
    if (f.gekuerzt) {
      // A cut purpose ends in the ellipsis character and fits the width of its rectangle.
      EXPECT_TRUE((*zweck)->Inhalt.endsWith(QChar(0x2026))) << (*zweck)->Inhalt.toStdString();
      EXPECT_LE(messer.Breite((*zweck)->Schrift, (*zweck)->Inhalt), (*zweck)->Rechteck.width());
    } else {
      EXPECT_EQ((*zweck)->Inhalt, f.zweck);
    }
  }
}

// ---- XML ----

qint64 CentAus(const QString& text) { return std::llround(text.toDouble() * 100); }

TEST_F(SepaTest, XmlJederVersionIstGueltigUndSummiertRichtig) {
  // The "&" must be escaped in the XML, and the umlauts must survive as UTF-8.
  TSepaBuchung mitReferenz = Buchung("Müller & Söhne", 1234.57f);
  mitReferenz.Mandatsreferenz = QStringLiteral("REF-MS");
  mitReferenz.Kundenreferenz = QStringLiteral("KR-1");
  // Bert's booking carries his mandate reference; Cora's belongs to no member.
  const QString bert = Zahler(2, "Bert", 1).NummerText();
  TSepaBuchung vonBert = Buchung("Bert", 0.1f);
  vonBert.Mandatsreferenz = QStringLiteral("M-2");
  auto sepa = Stapel({mitReferenz, vonBert, Buchung("Cora", 19.99f, MitgliedsIBANs[2])});
  struct TFall {
    int version;
    QString schema;
  };
  // Versions 38, 30 and 29 write the schemas pain.008.001.08, pain.008.001.02 and pain.008.003.02.
  // Each file is checked against its schema.
  for (const TFall& f : {TFall{38, "pain.008.001.08"}, TFall{30, "pain.008.001.02"}, TFall{29, "pain.008.003.02"}}) {
    const QString datei = ordner.filePath(QStringLiteral("v%1.xml").arg(f.version));
    QStringList befunde;
    ASSERT_TRUE(sepa->ErzeugeXML(db, datei, f.version, D(1, 7, 2024), false, &befunde)) << befunde.join('\n').toStdString();
    EXPECT_TRUE(befunde.isEmpty());
    EXPECT_TRUE(NachSchemaGueltig(datei, f.schema)) << f.version;
    const QString xml = QString::fromUtf8(Lies(datei));
    EXPECT_TRUE(xml.contains("xsd:" + f.schema + "\""));
    // Sequence 2 in the master record is written as RCUR.
    EXPECT_TRUE(xml.contains("<SeqTp>RCUR</SeqTp>"));
    EXPECT_TRUE(xml.contains("<EndToEndId>KR-1</EndToEndId>"));
    // Without a customer reference: member number, collection date, running number.
    EXPECT_TRUE(xml.contains("<EndToEndId>" + bert + "-20240701-2</EndToEndId>")) << xml.toStdString();
    // Cora's booking belongs to no member, so the member number in its EndToEndId is 0.
    EXPECT_TRUE(xml.contains("<EndToEndId>0-20240701-3</EndToEndId>"));
    EXPECT_FALSE(xml.contains("NOTPROVIDED</EndToEndId>"));
    // The CRLF between purpose lines is written as "//".
    EXPECT_TRUE(xml.contains("<Ustrd>Beitrag//2024</Ustrd>"));
    EXPECT_TRUE(xml.contains("Müller &amp; Söhne"));
    EXPECT_TRUE(xml.contains(">1234.57</InstdAmt>"));
    EXPECT_TRUE(xml.contains("<ReqdColltnDt>2024-07-01</ReqdColltnDt>") || xml.contains("<Dt>2024-07-01</Dt>"));
    qint64 summe = 0;
    int anzahl = 0;
    const QRegularExpression betrag("<InstdAmt Ccy=\"EUR\">([0-9.]+)</InstdAmt>");
    for (auto it = betrag.globalMatch(xml); it.hasNext(); ++anzahl) summe += CentAus(it.next().captured(1));
    EXPECT_EQ(anzahl, 3);
    // 1234,57 + 0,10 + 19,99 = 1254,66, and the sum of the single amounts must equal the control
    // sum.
    EXPECT_EQ(summe, 125466);
    EXPECT_TRUE(xml.contains("<CtrlSum>1254.66</CtrlSum>"));
    EXPECT_TRUE(xml.contains("<NbOfTxs>3</NbOfTxs>"));
  }
  EXPECT_TRUE(ErweiterteZeichen);
}

TEST_F(SepaTest, XmlBefundeUndFehler) {
  // A Swiss bank wants BIC and address, neither of which a booking without a member has.
  auto sepa = Stapel({Buchung("Anna", 5, "CH9300762011623852957")});
  TSepaStammsatz s = sepa->LiesStammsatz();
  s.Sequenz = 0;
  sepa->SchreibeStammsatz(s);
  const QString datei = ordner.filePath("b.xml");
  QStringList befunde;
  // Findings stop the export before a file is written. The message box offers "OK" and
  // "Ignorieren".
  EXPECT_FALSE(sepa->ErzeugeXML(db, datei, 30, D(1, 7, 2024), false, &befunde));
  EXPECT_TRUE(befunde.contains("Debtor \"Anna\" banks outside the EEA (CH): BIC required; postal address with town "
                               "and country required; the structured postal address needs schema \"pain.008.001.08\"."))
      << befunde.join('\n').toStdString();
  EXPECT_FALSE(QFile::exists(datei));
  ASSERT_FALSE(ia.Meldungen.empty());
  EXPECT_EQ(ia.Meldungen.back().knoepfe, kOK | kIgnorieren);
  ia.Antworten = {erIgnorieren};  // the findings box answered with "Ignorieren"
  // After "Ignorieren" the file is written anyway. Sequence 0 appears as OOFF.
  EXPECT_TRUE(sepa->ErzeugeXML(db, datei, 30, D(1, 7, 2024), false, &befunde));
  EXPECT_TRUE(QString::fromUtf8(Lies(datei)).contains("<SeqTp>OOFF</SeqTp>"));
  QFile::remove(datei);
  EXPECT_TRUE(sepa->ErzeugeXML(db, datei, 30, D(1, 7, 2024), true, &befunde));  // without asking
  EXPECT_TRUE(QFile::exists(datei));

  ia.Meldungen.clear();
  // 31 is not one of the three versions, so the export fails with its own message.
  EXPECT_FALSE(sepa->ErzeugeXML(db, datei, 31, 0, true));
  EXPECT_EQ(ia.Meldungen.back().text, "Ungültige XML-Version an TSepa.ErzeugeXML übergeben.");
  // A key with no club account makes the export fail, because the creditor data comes from that
  // account.
  s.Kontoschluessel = QStringLiteral("NICHT");
  sepa->SchreibeStammsatz(s);
  EXPECT_FALSE(sepa->ErzeugeXML(db, datei, 38, 0, true));
  EXPECT_EQ(ia.Meldungen.back().text,
            "Konnte das Vereinskonto nicht laden, auf das der Kontoschlüssel in den Buchungsstammdaten zeigt.");
}

// A bank outside the EEA: one finding per booking that names the member
// and everything missing; BIC and address from the member make it whole.
TEST_F(SepaTest, PruefungVerlangtBicUndAnschriftAusserhalbDesEWR) {
  // The Swiss debtor has neither a BIC nor an address. The British debtor has a BIC and a town.
  // The Austrian bank is inside the EEA and needs only the IBAN.
  TMitglied& urs = Zahler(7, "Rhein");
  urs.Konto->IBAN = QStringLiteral("CH9300762011623852957");
  TMitglied& jane = Zahler(8, "Thames");
  jane.Konto->IBAN = QStringLiteral("GB29NWBK60161331926819");
  jane.Konto->BIC = QStringLiteral("NWBKGB2L");
  jane.Wohnort = QStringLiteral("London");
  TMitglied& bert = Zahler(9, "Alpen");
  bert.Konto->IBAN = QStringLiteral("AT611904300234573201");  // within the EEA: IBAN-only
  std::vector<TSepaBuchung> buchungen;
  for (const TMitglied* m : {&urs, &jane, &bert}) {
    TSepaBuchung b = Buchung(m->Nachname, 10, m->Konto->IBAN);
    b.Mandatsreferenz = m->Konto->Mandatsreferenz;
    buchungen.push_back(b);
  }
  auto sepa = Stapel(buchungen);
  const auto befunde = [&] {
    QStringList zeilen;
    for (const TSepaBefund& b : PruefeSepaDatei(*sepa, db).Befunde) zeilen << b.Feld + " | " + b.Fehler;
    return zeilen;
  };
  // One finding per incomplete booking, which names everything missing and the member. The British
  // debtor's town alone is enough.
  EXPECT_EQ(befunde(), (QStringList{"Bank außerhalb des EWR | fehlt: BIC, Anschrift (Ort und Land) (Mitglied " +
                                        urs.NummerText() + " Rhein, Eva)"}));
  urs.Konto->BIC = QStringLiteral("UBSWCHZH80A");
  urs.Strasse = QStringLiteral("Bahnhofstr. 12a");
  urs.Postleitzahl = QStringLiteral("4051");
  urs.Wohnort = QStringLiteral("Basel");
  EXPECT_EQ(befunde(), QStringList());

  // The club's postcode and town go into the creditor's address in the XML.
  db.Stammdaten.Postleitzahl = QStringLiteral("79539");
  db.Stammdaten.Ort = QStringLiteral("Lörrach");
  const QString datei = ordner.filePath("ausland.xml");
  QStringList meldungen;
  ASSERT_TRUE(sepa->ErzeugeXML(db, datei, 38, D(1, 7, 2024), false, &meldungen)) << meldungen.join('\n').toStdString();
  EXPECT_TRUE(NachSchemaGueltig(datei, "pain.008.001.08"));
  const QString xml = QString::fromUtf8(Lies(datei));
  // The street is split into name and house number. Postcode, town and country follow, with each
  // element on its own CRLF line.
  EXPECT_TRUE(xml.contains("<StrtNm>Bahnhofstr.</StrtNm>\r\n<BldgNb>12a</BldgNb>\r\n<PstCd>4051</PstCd>\r\n"
                           "<TwnNm>Basel</TwnNm>\r\n<Ctry>CH</Ctry>"));
  // The British debtor has only a town and the country from the IBAN, and no street or postcode.
  EXPECT_TRUE(xml.contains("<TwnNm>London</TwnNm>\r\n<Ctry>GB</Ctry>"));
  EXPECT_TRUE(xml.contains("<PstCd>79539</PstCd>\r\n<TwnNm>Lörrach</TwnNm>\r\n<Ctry>DE</Ctry>"));  // the club
  // The older format cannot carry the address: the export says which one can.
  EXPECT_FALSE(sepa->ErzeugeXML(db, datei, 29, D(1, 7, 2024), false, &meldungen));
  // Version 29 refuses the export, and its findings name pain.008.001.08 twice as the schema that
  // carries the address.
  EXPECT_EQ(meldungen.filter("pain.008.001.08").size(), 2);
}

// The debit after a changed IBAN or mandate reference carries the amendment;
// what was collected is remembered once the file is written, never when it
// is not.
TEST_F(SepaTest, MandatsaenderungSeitDemLetztenEinzug) {
  TMitglied& m = Zahler(5, "Berg");
  // Builds a batch from the member's current account and exports it for 01.07.2024. An export that
  // writes no file returns an empty text.
  const auto einzug = [&](QStringList* meldungen = nullptr) {
    TSepaBuchung b = Buchung("Berg", 60, m.Konto->IBAN);
    b.Mandatsreferenz = m.Konto->Mandatsreferenz;
    b.Mandatsdatum = m.Konto->Mandatsdatum;
    auto sepa = Stapel({b});
    const QString datei = ordner.filePath("einzug.xml");
    // Removing the old file first makes sure that any text returned comes from this export.
    QFile::remove(datei);
    QStringList befunde;
    const bool geschrieben = sepa->ErzeugeXML(db, datei, 38, D(1, 7, 2024), false, meldungen ? meldungen : &befunde);
    if (!geschrieben) return QString();
    EXPECT_TRUE(NachSchemaGueltig(datei, "pain.008.001.08"));
    return QString::fromUtf8(Lies(datei));
  };
  const QString erstes = einzug();
  EXPECT_TRUE(erstes.contains("<AmdmntInd>false</AmdmntInd>"));
  // A written file stores the collected IBAN, reference and date in the account, and marks the
  // database as changed.
  EXPECT_EQ(m.Konto->EingezogenIBAN, MitgliedsIBANs[0]);
  EXPECT_EQ(m.Konto->EingezogenMandatsreferenz, "M-5");
  EXPECT_EQ(m.Konto->EingezogenAm, D(1, 7, 2024));  // the day its EndToEndIds name
  EXPECT_TRUE(db.Modifiziert);
  // The second export has the same IBAN and reference as the stored ones, so there is no
  // amendment.
  EXPECT_TRUE(einzug().contains("<AmdmntInd>false</AmdmntInd>"));  // nothing changed since

  // Another bank: SMNDA. A file held back for its findings remembers nothing.
  m.Konto->IBAN = MitgliedsIBANs[1];
  // A mandate date in the future is a finding. The file is not written, and the stored IBAN stays
  // the old one.
  m.Konto->Mandatsdatum = D(1, 1, 2030);  // a finding
  QStringList befunde;
  EXPECT_EQ(einzug(&befunde), QString());
  EXPECT_FALSE(befunde.isEmpty());
  EXPECT_EQ(m.Konto->EingezogenIBAN, MitgliedsIBANs[0]);
  m.Konto->Mandatsdatum = D(1, 3, 2020);
  // The bank code in the new IBAN differs from the collected one, so the amendment names SMNDA
  // instead of the old account.
  const QString neueBank = einzug();
  EXPECT_TRUE(neueBank.contains("<AmdmntInd>true</AmdmntInd>\r\n<AmdmntInfDtls>\r\n<OrgnlDbtrAgt><FinInstnId><Othr>"
                                "<Id>SMNDA</Id></Othr></FinInstnId></OrgnlDbtrAgt>\r\n</AmdmntInfDtls>"))
      << neueBank.toStdString();
  EXPECT_EQ(m.Konto->EingezogenIBAN, MitgliedsIBANs[1]);

  // Another account at the same bank and a new reference.
  m.Konto->IBAN = QStringLiteral("DE29500105170137075999");
  m.Konto->Mandatsreferenz = QStringLiteral("M-5B");
  const QString gleicheBank = einzug();
  EXPECT_TRUE(gleicheBank.contains("<AmdmntInfDtls>\r\n<OrgnlMndtId>M-5</OrgnlMndtId>\r\n<OrgnlDbtrAcct>\r\n<Id><IBAN>" +
                                   MitgliedsIBANs[1] + "</IBAN></Id>\r\n</OrgnlDbtrAcct>\r\n</AmdmntInfDtls>"))
      << gleicheBank.toStdString();
  EXPECT_EQ(m.Konto->EingezogenIBAN, "DE29500105170137075999");
  EXPECT_EQ(m.Konto->EingezogenMandatsreferenz, "M-5B");

  // Saved and read again, the database still knows what was collected.
  ASSERT_TRUE(db.SpeichereUnter(ordner.filePath("wieder.ola"), false));
  // Opening asks for a login, and the prepared answer is the user "Admin" with an empty password.
  ia.Anmeldungen.push_back({"Admin", ""});
  const std::unique_ptr<TOLA> wieder = TOLA::Oeffne(ordner.filePath("wieder.ola"));
  ASSERT_TRUE(wieder);
  ASSERT_EQ(wieder->Mitglieder.size(), 1u);
  ASSERT_TRUE(wieder->Mitglieder.back()->Konto);
  EXPECT_EQ(wieder->Mitglieder.back()->Konto->EingezogenIBAN, "DE29500105170137075999");
  EXPECT_EQ(wieder->Mitglieder.back()->Konto->EingezogenMandatsreferenz, "M-5B");
}

}  // namespace
