#include "BankTestdaten.h"
#include "base/U_Zeichensatz.h"
#include "base/U_Datum.h"
#include "hilfe/TestInteraktion.h"
#include "payments/U_BankInfo.h"
#include "payments/U_BankStand.h"

#include <QDir>
#include <QFile>
#include <QProcess>

TEST(BankVerzeichnis, MethodenkennungenAusserhalbDerImplementierten) {
  EXPECT_EQ(PruefverfahrenAusKennung("00"), 0);
  EXPECT_EQ(PruefverfahrenAusKennung("06"), 6);
  EXPECT_EQ(PruefverfahrenAusKennung("99"), 99);
  EXPECT_EQ(PruefverfahrenAusKennung("A4"), 104);
  EXPECT_EQ(PruefverfahrenAusKennung("C0"), 120);
  EXPECT_EQ(PruefverfahrenAusKennung("Z9"), 255);
  EXPECT_EQ(PruefverfahrenAusKennung("6"), -1);
  EXPECT_EQ(PruefverfahrenAusKennung("a4"), -1);
  EXPECT_EQ(PruefverfahrenAusKennung("4A"), -1);
}

TEST(BankVerzeichnis, LiestNurBankenMitMerkmalEins) {
  TTestbank filiale{"37040044", "13", "Filiale"};
  filiale.merkmal = u'2';
  const QByteArray text = BundesbankText({{"37040044", "13", "Commerzbank Köln", "000000"},
                                           filiale,
                                           {"10010010", "C0", "Bank mit IBAN-Regel", "004201"},
                                           {"10020030", "24", "Bank ohne Regelspalten"}});
  std::vector<TBanksatz> banken;
  QString fehler;
  ASSERT_TRUE(LiesBundesbankText(text, banken, fehler)) << fehler.toStdString();
  ASSERT_EQ(banken.size(), 3u);
  EXPECT_EQ(banken[0].Bankleitzahl, "37040044");
  EXPECT_EQ(banken[0].Bezeichnung, Cp1252::Kodiere("Commerzbank Köln"));
  EXPECT_EQ(banken[0].Ort, "Berlin");
  EXPECT_EQ(banken[0].Postleitzahl, "10115");
  EXPECT_EQ(banken[0].BIC, "TESTDEFFXXX");
  EXPECT_EQ(banken[0].Pruefverfahren, 13);
  EXPECT_EQ(banken[1].Pruefverfahren, 120);
  EXPECT_EQ(banken[1].IBANRegel, 42);
  EXPECT_EQ(banken[1].IBANRegelVersion, 1);
  EXPECT_EQ(banken[2].IBANRegel, 0);
  EXPECT_EQ(banken[2].IBANRegelVersion, 0);

  // The same text as UTF-8 gives the same records.
  std::vector<TBanksatz> ausUtf8;
  ASSERT_TRUE(LiesBundesbankText(QString::fromLatin1(text).toUtf8(), ausUtf8, fehler));
  EXPECT_EQ(ausUtf8[0].Bezeichnung, banken[0].Bezeichnung);
}

TEST(BankVerzeichnis, FehlerhafteZeilenWerdenMitNummerGemeldet) {
  struct Fall {
    QByteArray text;
    const char* meldung;
  } faelle[] = {
      {BundesbankText({{"37040044"}}) + "zu kurz\r\n", "Zeile 2 der Bankleitzahlendatei: Die Zeile hat weniger als 168 Zeichen."},
      {BundesbankText({{"3704004x"}}), "Zeile 1 der Bankleitzahlendatei: Die Bankleitzahl \"3704004x\" besteht nicht aus acht Ziffern."},
      {BundesbankText({{"37040044", "x1"}}), "Zeile 1 der Bankleitzahlendatei: Unbekannte Prüfziffernmethode \"x1\"."},
      {BundesbankText({{"37040044", "06", "Bank", "00a100"}}),
       "Zeile 1 der Bankleitzahlendatei: Die IBAN-Regel \"00a100\" besteht nicht aus sechs Ziffern."},
      {[] {
         TTestbank b{"37040044"};
         b.aenderung = u'X';
         return BundesbankText({b});
       }(),
       "Zeile 1 der Bankleitzahlendatei: Unbekanntes Änderungskennzeichen \"X\"."},
      {QByteArray("\r\n"), "Die Bankleitzahlendatei enthält keine Bank."},
  };
  for (const Fall& f : faelle) {
    std::vector<TBanksatz> banken;
    QString fehler;
    EXPECT_FALSE(LiesBundesbankText(f.text, banken, fehler));
    EXPECT_EQ(fehler, QString::fromUtf8(f.meldung));
  }
}

// The tree is written level by level: the first level, its end marker, then
// every node's children as one block; leaves name the sorted bank records.
TEST(BankVerzeichnis, ZiffernbaumMitEndemarke) {
  std::vector<TBanksatz> banken(3);
  banken[0].Bankleitzahl = "20000000";
  banken[1].Bankleitzahl = "10000001";
  banken[2].Bankleitzahl = "10000000";
  const TVerzeichnisDateien d = BaueVerzeichnis(banken);
  ASSERT_EQ(d.AnzahlBanken, 3);
  ASSERT_EQ(d.Daten.size(), 3 * kBanksatzLaenge);
  EXPECT_EQ(DekodiereBanksatz(d.Daten.constData()).Bankleitzahl, "10000000");
  // Level 1: '1', '2', end marker; then "1000000" (six nodes and two leaves) and "20000000" (seven).
  ASSERT_EQ(d.Index.size() % kIndexsatzLaenge, 0);
  auto satz = [&](int r) { return DekodiereIndexsatz(d.Index.constData() + r * kIndexsatzLaenge); };
  EXPECT_EQ(satz(0).Ziffer, '1');
  EXPECT_EQ(satz(0).Ziel, 3);
  EXPECT_EQ(satz(0).Anzahl, 1);
  EXPECT_EQ(satz(1).Ziffer, '2');
  EXPECT_EQ(satz(2).Ziel, -1);
  EXPECT_EQ(d.Index.size() / kIndexsatzLaenge, 3 + 6 + 2 + 7);

  QTemporaryDir dir;
  QString fehler;
  ASSERT_TRUE(SchreibeBankverzeichnis(banken, dir.path(), fehler));
  TBank bank(QStringList{dir.path()});
  ASSERT_TRUE(bank.Geoeffnet());
  EXPECT_EQ(bank.IndexSuche("10000000"), 0);
  EXPECT_EQ(bank.IndexSuche("10000001"), 1);
  EXPECT_EQ(bank.IndexSuche("20000000"), 2);
  EXPECT_EQ(bank.IndexSuche("20000001"), -1);
}

// A small directory in the central bank's current layout (174 columns with
// the IBAN rule, every change mark), and the same banks in the old layout
// of 168 columns, which still reads but is known to lack the rules.
TEST(BankVerzeichnis, AktuellesFormatMitIBANRegelnUndAenderungskennzeichen) {
  std::vector<TTestbank> aktuell = {{"10010010", "24", "Postbank", "000503"},
                                    {"10020030", "06", "Neue Bank", "000000"},
                                    {"10030040", "06", "Geschlossene Bank", "000000"},
                                    {"10040050", "C0", "Geaenderte Bank", "004201"}};
  aktuell[1].aenderung = u'A';
  aktuell[2].aenderung = u'D';
  aktuell[3].aenderung = u'M';
  TTestbank filiale{"10010010", "24", "Filiale", "000503"};
  filiale.merkmal = u'2';
  filiale.aenderung = u'D';  // a branch that goes is no bank that goes
  aktuell.push_back(filiale);
  std::vector<TTestbank> alt = aktuell;
  for (TTestbank& b : alt) b.regel.clear();

  struct TFall {
    const char* Name;
    std::vector<TTestbank> Banken;
    bool MitRegeln;
    int Regel0, Version0;
  } faelle[] = {{"aktuell", aktuell, true, 5, 3}, {"alt", alt, false, 0, 0}};
  for (const TFall& f : faelle) {
    SCOPED_TRACE(f.Name);
    const QByteArray text = BundesbankText(f.Banken);
    for (const QByteArray& zeile : text.split('\n')) {
      if (!zeile.isEmpty()) {
        ASSERT_EQ(zeile.size() - 1, f.MitRegeln ? 174 : 168);  // CR LF
      }
    }
    std::vector<TBanksatz> banken;
    QString fehler;
    TBundesbankAuskunft auskunft;
    ASSERT_TRUE(LiesBundesbankText(text, banken, fehler, &auskunft)) << fehler.toStdString();
    ASSERT_EQ(banken.size(), 4u);
    EXPECT_EQ(auskunft.MitIBANRegeln, f.MitRegeln);
    EXPECT_EQ(auskunft.Geloescht, 1);
    EXPECT_EQ(banken[0].IBANRegel, f.Regel0);
    EXPECT_EQ(banken[0].IBANRegelVersion, f.Version0);
    EXPECT_EQ(banken[3].IBANRegel, f.MitRegeln ? 42 : 0);
  }
}

TEST(BankVerzeichnis, GueltigkeitAusDemDateinamen) {
  const auto D = [](int t, int m, int j) { return TagAus(j, m, t); };
  struct TFall {
    const char* Datei;
    int Ab, Bis;
  } faelle[] = {
      {"/usr/share/blz/blz_20200907.txt", D(7, 9, 2020), D(6, 12, 2020)},
      {"BLZ2_20161205.txt", D(5, 12, 2016), D(5, 3, 2017)},   // into the next year
      {"blz_20251201.txt", D(1, 12, 2025), D(1, 3, 2026)},    // the change on the 1st itself
      {"blz_20260302.txt", D(2, 3, 2026), D(31, 5, 2026)},
      {"blz-aktuell-txt-data.txt", 0, 0},
      {"blz_20261399.txt", 0, 0},
  };
  for (const TFall& f : faelle) {
    SCOPED_TRACE(f.Datei);
    const TBankverzeichnisStand stand = BankStandAusDateiname(QString::fromLatin1(f.Datei));
    EXPECT_EQ(DatumText(stand.GueltigAb, true), DatumText(f.Ab, true));
    EXPECT_EQ(DatumText(stand.GueltigBis, true), DatumText(f.Bis, true));
  }
}

TEST(BankVerzeichnis, GueltigkeitstexteUndEineWarnungJeStart) {
  const auto D = [](int t, int m, int j) { return TagAus(j, m, t); };
  TBankverzeichnisStand stand;
  stand.Bekannt = true;
  stand.GueltigAb = D(7, 9, 2020);
  stand.GueltigBis = D(6, 12, 2020);
  TBankverzeichnisStand ohneRegeln = stand;
  ohneRegeln.MitIBANRegeln = false;
  const TBankverzeichnisStand unbekannt;
  struct TFall {
    const TBankverzeichnisStand* Stand;
    int Heute;
    const char* Text;
  } faelle[] = {
      {&stand, D(1, 10, 2020), "gültig vom 07.09.2020 bis 06.12.2020"},
      {&stand, D(6, 12, 2020), "gültig vom 07.09.2020 bis 06.12.2020"},
      {&stand, D(1, 9, 2020), "gültig erst ab 07.09.2020"},
      {&stand, D(7, 12, 2020), "abgelaufen seit 07.12.2020"},
      {&ohneRegeln, D(17, 12, 2026), "abgelaufen seit 07.12.2020 (ohne IBAN-Regeln)"},
      {&unbekannt, D(17, 12, 2026), "Gültigkeit unbekannt"},
  };
  for (const TFall& f : faelle) EXPECT_EQ(BankStandText(*f.Stand, f.Heute), QString::fromUtf8(f.Text));

  // Written and read back beside the directory.
  QTemporaryDir dir;
  QString fehler;
  ASSERT_TRUE(SchreibeBankStand(dir.path(), ohneRegeln, fehler)) << fehler.toStdString();
  const TBankverzeichnisStand gelesen = LiesBankStand(dir.path());
  EXPECT_TRUE(gelesen.Bekannt);
  EXPECT_EQ(gelesen.GueltigAb, ohneRegeln.GueltigAb);
  EXPECT_EQ(gelesen.GueltigBis, ohneRegeln.GueltigBis);
  EXPECT_FALSE(gelesen.MitIBANRegeln);
  EXPECT_FALSE(LiesBankStand(QDir(dir.path()).filePath("fehlt")).Bekannt);

  // Loading an expired directory warns once per program start.
  TVerzeichnisOrdner ordner({{"37040044", "13", "Bank", "000000"}});
  ASSERT_TRUE(SchreibeBankStand(ordner.Pfad(), ohneRegeln, fehler));
  TTestInteraktion ia;
  BankwarnungZuruecksetzenFuerTests();
  SetzeHeuteFuerTests(D(17, 12, 2026));
  {
    auto erste = LadeBankverzeichnis({ordner.Pfad()}, TOhneBankverzeichnis::Beenden);
    ASSERT_TRUE(erste);
    ASSERT_TRUE(erste->SucheBLZ("37040044"));
    EXPECT_EQ(BankverzeichnisStandText(*erste, Heute()),
              QString::fromUtf8("BLZ-Verzeichnis abgelaufen seit 07.12.2020 (ohne IBAN-Regeln)"));
  }
  auto zweite = LadeBankverzeichnis({ordner.Pfad()}, TOhneBankverzeichnis::Beenden);
  ASSERT_TRUE(zweite);
  ASSERT_EQ(ia.Meldungen.size(), 1u);
  EXPECT_EQ(ia.Meldungen[0].art, mtWarnung);
  EXPECT_EQ(ia.Meldungen[0].text, BankverzeichnisAbgelaufenText(ohneRegeln));
  EXPECT_TRUE(ia.Meldungen[0].text.startsWith("Das BLZ-Verzeichnis ist seit dem 07.12.2020 abgelaufen."));
  zweite.reset();
  // A current directory says nothing.
  BankwarnungZuruecksetzenFuerTests();
  SetzeHeuteFuerTests(D(1, 10, 2020));
  EXPECT_TRUE(LadeBankverzeichnis({ordner.Pfad()}, TOhneBankverzeichnis::Beenden));
  EXPECT_EQ(ia.Meldungen.size(), 1u);
  EchteUhrVerwenden();
  BankwarnungZuruecksetzenFuerTests();
}

// "bank verzeichnis" writes the validity beside the directory and says when
// the file lacks the IBAN rules.
TEST(BankVerzeichnis, BefehlSchreibtGueltigkeitUndNenntFehlendeRegeln) {
  QTemporaryDir dir;
  struct TFall {
    const char* Datei;
    QStringList Zusatz;
    bool MitRegeln;
    const char* Stand;
  } faelle[] = {
      {"blz_20200907.txt", {}, false, "abgelaufen seit 07.12.2020 (ohne IBAN-Regeln)"},
      {"blz_20200907.txt", {"--gueltig-bis", "31.12.2099"}, true, "gültig vom 07.09.2020 bis 31.12.2099"},
  };
  for (const TFall& f : faelle) {
    SCOPED_TRACE(f.Stand);
    const QString quelle = dir.filePath(QString::fromLatin1(f.Datei));
    QFile datei(quelle);
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly | QIODevice::Truncate));
    datei.write(BundesbankText({{"37040044", "13", "Bank", f.MitRegeln ? "000000" : ""}}));
    datei.close();
    const QString ziel = dir.filePath("ziel");
    QProcess p;
    p.start(QStringLiteral(OLA_CLI), QStringList{"bank", "verzeichnis", "--aus", quelle, "--nach", ziel} + f.Zusatz);
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString aus = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_TRUE(aus.contains(QStringLiteral("BLZ-Verzeichnis: ") + QString::fromUtf8(f.Stand))) << aus.toStdString();
    EXPECT_EQ(aus.contains("Spalten der IBAN-Regel"), !f.MitRegeln) << aus.toStdString();
    EXPECT_EQ(LiesBankStand(ziel).MitIBANRegeln, f.MitRegeln);
  }
  // The source is never replaced by what is built from it.
  const QString quelle = dir.filePath("ziel/OLA-BLZ.DAT");
  const QByteArray vorher = BundesbankText({{"37040044", "13", "Bank", ""}});
  QFile datei(quelle);
  ASSERT_TRUE(datei.open(QIODevice::WriteOnly | QIODevice::Truncate));
  datei.write(vorher);
  datei.close();
  QProcess p;
  p.start(QStringLiteral(OLA_CLI), QStringList{"bank", "verzeichnis", "--aus", quelle, "--nach", dir.filePath("ziel")});
  ASSERT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(p.exitCode(), 1);
  EXPECT_TRUE(QString::fromUtf8(p.readAllStandardError()).contains("dieselbe Datei"));
  ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
  EXPECT_EQ(datei.readAll(), vorher);
}
