#include "BankTestdaten.h"
#include "payments/U_Pruefziffer.h"

#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <iostream>
#include <map>
#include <random>
#include <set>

namespace {

TPruefung Pruefe(int verfahren, QString konto) {
  TKontoZiffern z;
  const QByteArray zehn = konto.rightJustified(10, u'0').toLatin1();
  EXPECT_TRUE(ZiffernAusText(std::string_view(zehn.constData(), 10), z)) << konto.toStdString();
  return PruefeKontonummer(verfahren, z);
}

constexpr int kVerfahren[] = {0, 1, 6, 10, 13, 20, 24, 28, 32, 63, 70, 76, 81, 82, 84, 88, 95, 99};

}  // namespace

TEST(Pruefziffer, GenauDieAchtzehnVerfahrenSindImplementiert) {
  int anzahl = 0;
  for (int v = -1; v < 300; ++v) anzahl += VerfahrenImplementiert(v) ? 1 : 0;
  EXPECT_EQ(anzahl, 18);
  for (int v : kVerfahren) EXPECT_TRUE(VerfahrenImplementiert(v)) << v;
  EXPECT_EQ(Pruefe(9, "1234567890"), TPruefung::OhneVerfahren);
  EXPECT_EQ(Pruefe(104, "1234567890"), TPruefung::OhneVerfahren);  // a letter method such as A4
}

// Sample accounts of the published method definitions and the exception
// ranges the definitions name.
TEST(Pruefziffer, BeispieleDerVerfahrensbeschreibungen) {
  struct Fall {
    int verfahren;
    const char* konto;
    TPruefung erwartet;
  } faelle[] = {
      {24, "138301", TPruefung::Gueltig},
      {24, "1306118605", TPruefung::Gueltig},
      {24, "3307118608", TPruefung::Gueltig},
      {24, "9307118603", TPruefung::Gueltig},
      {24, "9000012345", TPruefung::Falsch},  // type 9 with position 4 = 0
      {81, "0646440", TPruefung::Gueltig},
      {81, "1359100", TPruefung::Gueltig},
      // Ledger accounts (position 3 = 9), both variants, for 81 and 84.
      {81, "0199100002", TPruefung::Gueltig},
      {81, "0099100010", TPruefung::Gueltig},
      {81, "2599100002", TPruefung::Gueltig},
      {81, "0199100004", TPruefung::Gueltig},
      {81, "2599100003", TPruefung::Gueltig},
      {81, "3199204090", TPruefung::Gueltig},
      {81, "0099345678", TPruefung::Falsch},
      {84, "0199100004", TPruefung::Gueltig},
      {84, "0099345678", TPruefung::Falsch},
      {63, "1000000000", TPruefung::Falsch},
      {99, "0396000000", TPruefung::Gueltig},
      {99, "0499999999", TPruefung::Gueltig},
      {95, "0000000001", TPruefung::Gueltig},
      {95, "0025999999", TPruefung::Gueltig},
      {95, "0799999999", TPruefung::Gueltig},
      {95, "0989999999", TPruefung::Gueltig},
      // Method 70 has no rule against a leading 0.
      {70, "0000000019", TPruefung::Gueltig},
  };
  for (const Fall& f : faelle)
    EXPECT_EQ(Pruefe(f.verfahren, f.konto), f.erwartet) << f.verfahren << " " << f.konto;
}

namespace {

// A published definition and ktoblzcheck 1.53 disagree on some numbers; the
// published definition holds. Each case names the numbers it covers.
struct TAbweichung {
  int verfahren;
  bool (*betrifft)(const std::string& konto);
  const char* grund;
};
bool Gilt(int verfahren, const std::string& konto) {
  TKontoZiffern z;
  return ZiffernAusText(konto, z) && PruefeKontonummer(verfahren, z) == TPruefung::Gueltig;
}

const TAbweichung kAbweichungen[] = {
    // 45: "Kontonummern, die an Stelle 1 - 2 den Wert 48 enthalten, beinhalten
    // keine Prüfziffer" (sample 4890001112); ktoblzcheck 1.53 checks them.
    {45, [](const std::string& k) { return k.compare(0, 2, "48") == 0; }, "45: 48 ohne Prüfziffer"},
    // 50: the left-off sub-number "000" moves a number of at most seven digits
    // three places to the left; ktoblzcheck 1.53 also tries positions 4-9 of longer ones.
    {50, [](const std::string& k) { return k.compare(0, 3, "000") != 0; }, "50: Verschiebung nur bis sieben Stellen"},
    // 66: "Stelle 1 gehört nicht zur Kontonummer, muss daher 0 sein", also when
    // position 2 = 9; ktoblzcheck 1.53 accepts any position 1 there.
    {66, [](const std::string& k) { return k[0] != '0' && k[1] == '9'; }, "66: Stelle 1 muss 0 sein"},
    // 75: only 6-, 7- and 9-digit numbers are defined; ktoblzcheck 1.53 checks
    // shorter and 8-digit ones like 6-digit ones.
    {75, [](const std::string& k) {
       const std::size_t l = 10 - std::min(k.find_first_not_of('0'), std::size_t{10});
       return l != 6 && l != 7 && l != 9;
     }, "75: nur 6-, 7- und 9-stellig"},
    // 78: only 8-digit numbers carry no check digit; ktoblzcheck 1.53 accepts
    // every number of up to eight digits unchecked.
    {78, [](const std::string& k) { return k.compare(0, 3, "000") == 0; }, "78: nur 8-stellige ohne Prüfziffer"},
    // 90: ledger accounts (position 3 = 9) "sind ausschließlich nach Methode F
    // zu prüfen", customer accounts only by A to E and G; ktoblzcheck 1.53 mixes both.
    {90, [](const std::string& k) {
       int summe = 0;
       for (int i = 2; i < 9; ++i) summe += (k[static_cast<std::size_t>(i)] - '0') * (10 - i);
       const int f = summe % 11 <= 1 ? 0 : 11 - summe % 11;
       return k[2] == '9' || f == k[9] - '0';
     }, "90: Sachkonten nur Methode F, Kundenkonten nie"},
    // B1 and C2 gained a third variant (method 00 resp. 04) after ktoblzcheck 1.53.
    {111, [](const std::string& k) { return !Gilt(5, k) && !Gilt(1, k); }, "B1: Variante 3"},
    {122, [](const std::string& k) { return !Gilt(22, k) && !Gilt(0, k); }, "C2: Variante 3"},
    // ktoblzcheck 1.53 weights position 1 with 10 in method 81 for
    // non-ledger accounts; the published method takes positions 4-9 only (method 32).
    {81, [](const std::string& k) { return k[0] != '0' && k[2] != '9'; }, "81: Kundenkonten nur Stellen 4-9"},
    // Variant A of method 87 with positions 4-9 all zero: ktoblzcheck 1.53
    // crashes; the published procedure stops at position 10 (check digit 0 or 5).
    {87, [](const std::string& k) { return k.compare(3, 6, "000000") == 0; }, "87: ktoblzcheck stuerzt ab"},
};

const TAbweichung* Abweichung(int verfahren, const std::string& konto) {
  for (const TAbweichung& a : kAbweichungen)
    if (a.verfahren == verfahren && a.betrifft(konto)) return &a;
  return nullptr;
}

QString Kennung(int verfahren) {
  if (verfahren < 100) return QStringLiteral("%1").arg(verfahren, 2, 10, QLatin1Char('0'));
  return QString(QChar(u'A' + (verfahren - 100) / 10)) + QString::number(verfahren % 10);
}

// Random numbers of every length plus patterns that hit the exceptions of
// the methods (leading digits, position 3 = 9, positions 3-4 = 99, ...), each
// with all ten last digits.
std::vector<std::string> Probekonten(std::mt19937& zufall, int stammnummern) {
  static const char* const anfaenge[] = {"", "9", "99", "009", "0099", "0000", "00", "000", "5", "8", "48", "57", "77777", "0269", "93", "97", "4", "1", "3"};
  std::vector<std::string> konten;
  for (int k = 0; k < stammnummern; ++k) {
    std::string s(10, '0');
    const int laenge = 1 + static_cast<int>(zufall() % 10);
    for (int i = 10 - laenge; i < 10; ++i) s[static_cast<std::size_t>(i)] = static_cast<char>('0' + zufall() % 10);
    switch (zufall() % 6) {
      case 0: s[3] = '5'; break;
      case 1: s[3] = '6', s[4] = '9'; break;
      case 2: s[2] = '9'; break;
      case 3: {
        const std::string anfang = anfaenge[zufall() % std::size(anfaenge)];
        s.replace(0, anfang.size(), anfang);
        break;
      }
      default: break;
    }
    for (char letzte = '0'; letzte <= '9'; ++letzte) {
      s[9] = letzte;
      if (k % 3 == 0) s[7] = static_cast<char>('0' + zufall() % 10);
      if (s != "0000000000") konten.push_back(s);
    }
  }
  return konten;
}

}  // namespace

// Every method that does not need the bank code side by side with ktoblzcheck
// over generated account numbers; methods ktoblzcheck does not know are skipped.
TEST(Pruefziffer, StimmtMitKtoblzcheckUeberein) {
  if (KtoblzcheckProgramm().isEmpty()) GTEST_SKIP() << "ktoblzcheck ist nicht installiert";
  QTemporaryDir dir;
  QFile bankdaten(dir.filePath("bankdata.txt"));
  QFile eingabe(dir.filePath("konten.txt"));
  ASSERT_TRUE(bankdaten.open(QIODevice::WriteOnly) && eingabe.open(QIODevice::WriteOnly));
  QTextStream bd(&bankdaten), ein(&eingabe);

  struct Probe {
    int verfahren;
    std::string konto;
  };
  std::vector<Probe> proben;
  std::mt19937 zufall(20240513);
  for (int v = 0; v <= kHoechstesVerfahren; ++v) {
    if (!VerfahrenImplementiert(v) || VerfahrenBrauchtBLZ(v)) continue;
    const QString blz = QStringLiteral("99999%1").arg(v, 3, 10, QLatin1Char('0'));
    bd << blz << "\t" << Kennung(v) << "\tTestbank\tTestort\n";
    for (const std::string& konto : Probekonten(zufall, 300)) {
      if (Abweichung(v, konto) != nullptr) continue;
      proben.push_back({v, konto});
      ein << blz << "\t" << QString::fromStdString(konto) << "\n";
    }
  }
  bd.flush();
  ein.flush();
  bankdaten.close();
  eingabe.close();

  const std::vector<int> orakel = KtoblzcheckStapel(eingabe.fileName(), bankdaten.fileName());
  ASSERT_EQ(orakel.size(), proben.size());
  std::map<int, int> abweichungen;
  std::map<int, std::string> beispiel;
  std::set<int> unbekannt;
  int verglichen = 0;
  for (std::size_t i = 0; i < proben.size(); ++i) {
    const Probe& p = proben[i];
    if (orakel[i] == 1) {
      unbekannt.insert(p.verfahren);
      continue;
    }
    TKontoZiffern z;
    ASSERT_TRUE(ZiffernAusText(p.konto, z));
    const TPruefung unser = PruefeKontonummer(p.verfahren, z);
    ++verglichen;
    const int erwartet = unser == TPruefung::Gueltig ? 0 : unser == TPruefung::Falsch ? 2 : 1;
    if (orakel[i] != erwartet && abweichungen[p.verfahren]++ == 0)
      beispiel[p.verfahren] = p.konto + " wir " + std::to_string(erwartet) + " ktoblzcheck " + std::to_string(orakel[i]);
  }
  for (const auto& [v, anzahl] : abweichungen)
    if (anzahl > 0) ADD_FAILURE() << "Verfahren " << Kennung(v).toStdString() << ": " << anzahl << " Abweichungen, z. B. " << beispiel[v];
  for (int v : unbekannt) std::cout << "ktoblzcheck kennt " << Kennung(v).toStdString() << " nicht\n";
  EXPECT_GT(verglichen, 300000);
}
