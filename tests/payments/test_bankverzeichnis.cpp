#include "BankTestdaten.h"
#include "base/U_Zeichensatz.h"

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
