/*
 * Tests TBank on a seven-bank database that TVerzeichnisOrdner writes from kBanken: lookup through
 * the digit-tree index, the check code for each bank-code/account/IBAN combination, the questions
 * shown through TTestInteraktion, and IBAN generation. The last two tests write damaged or
 * unreadable index and data files and expect the bank to stay closed and report one error message.
 */
#include "hilfe/Dateihilfe.h"
#include "BankTestdaten.h"
#include "hilfe/TestInteraktion.h"

#include <QDir>
#include <QFile>

namespace {

// 37040044 (method 13, standard IBAN rule), a bank with the free method
// number 12, one with another IBAN rule, one with method 76, one with the
// bank-code method 52 and neighbours that share long prefixes so the tree has
// branches on every level.
const std::vector<TTestbank> kBanken = {
    {"37040044", "13", "Commerzbank", "000000"},
    {"37040045", "12", "Ohne Verfahren"},
    {"37050000", "06", "Andere Regel", "000501"},
    {"10010010", "24", "Postbank"},
    {"20010020", "A4", "Buchstabenverfahren"},
    {"10010011", "76", "Sechsundsiebzig"},
    {"13051172", "52", "Altsystem"},
};

// Members are built in declaration order: the interaction object exists before TBank's constructor
// can report anything, and ordner has written its files before bank reads ordner.Pfad().
class BankTest : public ::testing::Test {
 protected:
  TTestInteraktion interaktion;
  TVerzeichnisOrdner ordner{kBanken};
  TBank bank{QStringList{ordner.Pfad()}};
};

}  // namespace

TEST_F(BankTest, SuchtBankleitzahlenImZiffernbaum) {
  ASSERT_TRUE(bank.Geoeffnet());
  EXPECT_EQ(bank.AnzahlBanken(), 7);
  // No record is current yet, so the bank code reads as zeros.
  EXPECT_EQ(bank.Bankleitzahl(), "00000000");  // before the first lookup
  for (const TTestbank& b : kBanken) {
    ASSERT_TRUE(bank.SucheBLZ(b.blz)) << b.blz.toStdString();
    EXPECT_EQ(bank.Bankleitzahl(), b.blz);
    EXPECT_EQ(bank.Bezeichnung(), b.name);
    // Short name, postcode, place and BIC are the fixed values the test data writes for every
    // bank.
    EXPECT_EQ(bank.Kurzbezeichnung(), b.name + " kurz");
    EXPECT_EQ(bank.Postleitzahl(), "10115");
    EXPECT_EQ(bank.Ort(), "Berlin");
    EXPECT_EQ(bank.BIC(), "TESTDEFFXXX");
  }
  EXPECT_TRUE(bank.SucheBLZ("37050000"));
  // The test data's rule field for this bank yields rule 5, version 1, which is reported as not
  // implemented.
  EXPECT_EQ(bank.IBANRegel(), 5);
  EXPECT_EQ(bank.IBANRegelVersion(), 1);
  EXPECT_FALSE(bank.IBANRegelImplementiert());
  EXPECT_TRUE(bank.SucheBLZ("20010020"));
  // The letter method A4 is reported as number 104.
  EXPECT_EQ(bank.Pruefverfahren(), 104);
  EXPECT_TRUE(bank.PruefverfahrenImplementiert());

  // Not found: unknown codes, prefixes, longer keys, non-digits; the current record stays.
  for (const char* schluessel : {"", "00000000", "37040046", "3704004", "370400440", "3704004x", "99999999", "1001001 "})
    EXPECT_EQ(bank.IndexSuche(schluessel), -1) << schluessel;
  EXPECT_FALSE(bank.SucheBLZ("37040046"));
  // The failed lookup leaves the record from the last successful search current.
  EXPECT_EQ(bank.Bankleitzahl(), "20010020");
  EXPECT_TRUE(bank.SucheBLZ("37040045"));
  EXPECT_FALSE(bank.PruefverfahrenImplementiert());  // 12 is a free number
}

TEST_F(BankTest, SucheBankNimmtDieBankleitzahlDerDeutschenIBAN) {
  // The bank code inside a German IBAN wins over the given one, and surrounding spaces are
  // ignored; a foreign IBAN falls back to the bank-code argument.
  EXPECT_TRUE(bank.SucheBank("10010010", " DE89370400440532013000 "));
  EXPECT_EQ(bank.Bankleitzahl(), "37040044");
  EXPECT_TRUE(bank.SucheBank(" 10010010 ", "AT611904300234573201"));
  EXPECT_EQ(bank.Bankleitzahl(), "10010010");
  // "DE8937040044" is only 12 characters long, so no bank code is read from it.
  EXPECT_FALSE(bank.SucheBank("", "DE8937040044"));  // 12 characters only
  EXPECT_EQ(bank.BanknameZu("", "DE89370400440532013000"), "Commerzbank");
  EXPECT_EQ(bank.KurznameZu("37040099", ""), "");
}

TEST_F(BankTest, PruefcodesDerBankverbindung) {
  struct Fall {
    const char* blz;
    const char* konto;
    const char* iban;
    int code;
  } faelle[] = {
      {"", "", "", bpAllesLeer},
      {" ", "  ", " ", bpAllesLeer},
      {"", "532013000", "", bpBLZFehlt},
      {"3704004", "532013000", "DE89370400440532013000", bpBLZLaenge},
      {"37040044", "12345678901", "DE89370400440532013000", bpKontoLaenge},
      {"37040044", "532013000", "DE89", bpIBANFormat},
      {"37040044", "", "DE89370400440532013000", bpKontoFehlt},
      {"37040044", "532013000", "", bpIBANLeer},
      {"3704004x", "532013000", "DE89370400440532013000", bpBLZZeichen},
      {"37040044", "53201300x", "DE89370400440532013000", bpKontoZeichen},
      {"37040046", "532013000", "DE89370400440532013000", bpBLZUnbekannt},
      {"37040045", "532013000", "DE89370400440532013000", bpKeinVerfahren},
      {"20010020", "532013000", "DE89370400440532013000", bpOK},  // A4, variant 4
      {"20010020", "399443", "DE89370400440532013000", bpKontoFalsch},
      {"13051172", "43001500", "DE89370400440532013000", bpOK},  // 52 reads the bank code
      {"13051172", "43101500", "DE89370400440532013000", bpKontoFalsch},
      {"37040044", "542013000", "DE89370400440532013000", bpKontoFalsch},
      {"37040044", "532 013 000", "DE89 3704 0044 0532 0130 00", bpOK},
      {"37040044", "532013000", "DE88370400440532013000", bpIBANPruefziffer},
      {"37040044", "532013000", "DE8937040044053201300A", bpIBANFormat},
      {"", "", "DE89370400440532013000", bpOK},
      {"", "", "DE89370400460532013000", bpBLZUnbekannt},  // bank code inside the IBAN
      {"", "", "GB82WEST12345698765432", bpOK},            // letters where the registry has them
      {"", "", "NL91ABNA0417164300", bpOK},
      {"", "", "DE543704004405320130001", bpIBANFormat},   // 23 characters, MOD 97 gives 1
      {"", "", "NL251BNA0417164300", bpIBANFormat},        // a digit where the bank code has letters
      {"", "", "AT611904300234573201", bpOK},
  };
  // Fields made only of blanks count as empty, and spaced account numbers or IBANs are accepted.
  // With the bank code and account left empty, the bank code inside a German IBAN is still looked
  // up.
  for (const Fall& f : faelle)
    EXPECT_EQ(bank.PruefeBankverbindung(f.blz, f.konto, f.iban), f.code) << f.blz << "/" << f.konto << "/" << f.iban;
  EXPECT_EQ(bank.PruefeKonto("37040044", "532013000"), bpOK);
  EXPECT_EQ(bank.PruefeKonto("37040044", "542013000"), bpKontoFalsch);
  // With false, an IBAN with a wrong check digit still passes; with true, an empty IBAN and one
  // with an inner space are reported.
  EXPECT_EQ(TBank::PruefeIBAN("DE89370400440532013000", false), bpOK);
  EXPECT_EQ(TBank::PruefeIBAN("DE88370400440532013000", false), bpOK);
  EXPECT_EQ(TBank::PruefeIBAN("", true), bpIBANLeer);
  EXPECT_EQ(TBank::PruefeIBAN("DE89 370400440532013000", true), bpIBANFormat);
}

TEST_F(BankTest, FrageBankverbindungZeigtDieMeldungDesCodes) {
  // Empty details are allowed when the third argument is true and need no message; with false the
  // error message is shown.
  EXPECT_TRUE(bank.FrageBankverbindung("", "", true, ""));
  EXPECT_TRUE(interaktion.Meldungen.empty());
  EXPECT_FALSE(bank.FrageBankverbindung("", "", false, ""));
  ASSERT_EQ(interaktion.Meldungen.size(), 1u);
  EXPECT_EQ(interaktion.Meldungen[0].text, "Bitte geben Sie eine vollständige Bankverbindung an!");
  EXPECT_EQ(interaktion.Meldungen[0].art, mtFehler);

  // Questions quote the account number as typed; "Ja" accepts, the default declines.
  interaktion.Antworten = {erJa};
  EXPECT_TRUE(bank.FrageBankverbindung("37040044", "542 013 000", false, "DE89370400440532013000"));
  EXPECT_EQ(interaktion.Meldungen.back().text,
            "Die angegebende Kontonummer 542 013 000 wurde geprüft und ist wahrscheinlich falsch. Wollen Sie sie trotzdem verwenden?");
  EXPECT_EQ(interaktion.Meldungen.back().art, mtFrage);
  EXPECT_EQ(interaktion.Meldungen.back().knoepfe, kJa | kNein);
  EXPECT_FALSE(bank.FrageBankverbindung("37040045", "12", false, "DE89370400440532013000"));
  EXPECT_EQ(interaktion.Meldungen.back().text,
            "Für diese Bankleitzahl besteht kein Prüfziffernberechnungsverfahren. Soll die eingegebene Kontonummer 12 verwendet werden?");
  EXPECT_FALSE(bank.FrageIBAN("DE88370400440532013000", false));
  EXPECT_EQ(interaktion.Meldungen.back().text,
            "Die angegebende IBAN DE88370400440532013000 wurde geprüft und ist wahrscheinlich falsch. Wollen Sie sie trotzdem verwenden?");
  EXPECT_FALSE(bank.FrageIBAN("DE89", false));
  EXPECT_TRUE(interaktion.Meldungen.back().text.startsWith("Eine IBAN darf nicht mehr als 34 Stellen"));
}

TEST_F(BankTest, ErzeugeIBAN) {
  QString iban;
  // Only the ten-digit account under a bank with the standard IBAN rule produces an IBAN.
  ASSERT_TRUE(bank.ErzeugeIBAN("37040044", "0532013000", iban));
  EXPECT_EQ(iban, "DE89370400440532013000");
  // A bank with another IBAN rule, an unpadded account and an unknown bank
  // right after a bank that had the standard rule: no IBAN.
  EXPECT_FALSE(bank.ErzeugeIBAN("37050000", "0532013000", iban));
  EXPECT_FALSE(bank.ErzeugeIBAN("37040044", "532013000", iban));
  ASSERT_TRUE(bank.SucheBLZ("37040044"));
  // The successful lookup just before must not let the unknown bank code 37040046 reuse that
  // record.
  EXPECT_FALSE(bank.ErzeugeIBAN("37040046", "0532013000", iban));
  EXPECT_FALSE(bank.ErzeugeIBAN("37040044", "05320130 0", iban));
}

// ---- Damaged and missing files -------------------------------------------------------

namespace {

// Every damaged-file case must produce exactly this message, once.
const char* const kFehlen =
    "Die Dateien \"OLA-BLZ.IND\" und \"OLA-BLZ.DAT\" für die BLZ-Datenbank fehlen oder sind unvollständig. "
    "Ohne diese Dateien kann OLA Mitgliederverwaltung nicht ausgeführt werden. Bitte richten Sie das Programm neu ein!";


}  // namespace

TEST(BankDateien, BeschaedigteOderFehlendeDateienWerdenAbgewiesen) {
  TVerzeichnisOrdner vorlage(kBanken);
  const QByteArray daten = Lies(vorlage.Datei(kBankDatenDatei));
  const QByteArray index = Lies(vorlage.Datei(kBankIndexDatei));

  // Replaces one fixed-length index record with an encoded copy of neu, leaving the template index
  // unchanged.
  auto indexMit = [&](int satz, const TIndexsatz& neu) {
    QByteArray i = index;
    i.replace(satz * kIndexsatzLaenge, kIndexsatzLaenge, KodiereIndexsatz(neu));
    return i;
  };
  const TIndexsatz erster = DekodiereIndexsatz(index.constData());
  // Counts the records before the first one whose Ziel is -1.
  const int ende = [&] {
    int r = 0;
    while (DekodiereIndexsatz(index.constData() + r * kIndexsatzLaenge).Ziel != -1) ++r;
    return r;
  }();
  // The last record is asserted to be a leaf (Anzahl 0) before the leaf cases change it.
  const int letzter = static_cast<int>(index.size() / kIndexsatzLaenge) - 1;  // a leaf
  const TIndexsatz blatt = DekodiereIndexsatz(index.constData() + letzter * kIndexsatzLaenge);
  ASSERT_EQ(blatt.Anzahl, 0);

  struct Fall {
    const char* name;
    QByteArray daten, index;
  } faelle[] = {
      {"Datendatei gekürzt", daten.left(daten.size() - 1), index},
      {"Datendatei leer", QByteArray(), index},
      {"Index gekürzt", daten, index.left(index.size() - 3)},
      {"ohne Endemarke", daten, index.left(ende)},
      {"Kinder hinter dem Dateiende", daten, indexMit(0, {erster.Ziffer, static_cast<std::int32_t>(letzter), 5})},
      {"Kinder zeigen zurück", daten, indexMit(0, {erster.Ziffer, 0, erster.Anzahl})},
      {"Blatt zeigt hinter die Datendatei", daten, indexMit(letzter, {blatt.Ziffer, static_cast<std::int32_t>(kBanken.size()), 0})},
      {"Blatt zeigt auf eine andere Bank", daten, indexMit(letzter, {blatt.Ziffer, blatt.Ziel == 0 ? 1 : 0, 0})},
      {"keine Ziffer", daten, indexMit(letzter, {'x', blatt.Ziel, 0})},
  };
  // A fresh folder and a fresh interaction per case, so each case has to produce its single
  // message on its own.
  for (const Fall& f : faelle) {
    TTestInteraktion interaktion;
    QTemporaryDir dir;
    ASSERT_TRUE(Schreibe(dir.filePath(kBankDatenDatei), f.daten));
    ASSERT_TRUE(Schreibe(dir.filePath(kBankIndexDatei), f.index));
    TBank bank(QStringList{dir.path()});
    EXPECT_FALSE(bank.Geoeffnet()) << f.name;
    ASSERT_EQ(interaktion.Meldungen.size(), 1u) << f.name;
    EXPECT_EQ(interaktion.Meldungen[0].text, kFehlen) << f.name;
    EXPECT_EQ(interaktion.Meldungen[0].art, mtFehler);
    // A bank that failed to open finds nothing, and an account check reports the bank code as
    // unknown.
    EXPECT_FALSE(bank.SucheBLZ("37040044"));
    EXPECT_EQ(bank.PruefeKonto("37040044", "532013000"), bpBLZUnbekannt);
  }

  // A missing file in the first folder: the next folder that has both is used.
  TTestInteraktion interaktion;
  QTemporaryDir leer;
  ASSERT_TRUE(Schreibe(leer.filePath(kBankDatenDatei), daten));
  // The first folder holds only the data file, so it is skipped, and Ordner() names the folder
  // whose pair was used.
  TBank ausWeiteremOrdner(QStringList{leer.path(), vorlage.Pfad()});
  EXPECT_TRUE(ausWeiteremOrdner.Geoeffnet());
  EXPECT_EQ(ausWeiteremOrdner.Ordner(), vorlage.Pfad());
  TBank ohne(QStringList{leer.path()});
  EXPECT_FALSE(ohne.Geoeffnet());
  // The successful bank above reported nothing, so the one message comes from the bank with only
  // the incomplete folder.
  ASSERT_EQ(interaktion.Meldungen.size(), 1u);
  EXPECT_EQ(interaktion.Meldungen[0].text, kFehlen);
}

TEST(BankDateien, UnlesbareDateiMeldetSichMitNamen) {
  struct Fall {
    const char* name;
    const char* meldung;
  } faelle[] = {{kBankDatenDatei, "Datei OLA-BLZ.DAT kann nicht geöffnet werden."},
                {kBankIndexDatei, "Datei OLA-BLZ.IND kann nicht geöffnet werden."}};
  for (const Fall& f : faelle) {
    TVerzeichnisOrdner vorlage(kBanken);
    // A folder in place of the file exists but cannot be opened as a file.
    ASSERT_TRUE(QFile::remove(vorlage.Datei(f.name)));
    ASSERT_TRUE(QDir(vorlage.Pfad()).mkdir(f.name));
    TTestInteraktion interaktion;
    TBank bank(QStringList{vorlage.Pfad()});
    EXPECT_FALSE(bank.Geoeffnet());
    ASSERT_EQ(interaktion.Meldungen.size(), 1u);
    EXPECT_EQ(interaktion.Meldungen[0].text, f.meldung);
  }
}
