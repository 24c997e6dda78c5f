#include "BankTestdaten.h"
#include "payments/U_BankVerzeichnis.h"
#include "payments/U_Pruefziffer.h"

#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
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

}  // namespace

TEST(Pruefziffer, JedesVergebeneVerfahrenIstImplementiert) {
  for (int v = 0; v <= kHoechstesVerfahren; ++v) EXPECT_EQ(VerfahrenImplementiert(v), v != 12) << v;  // 12 is free
  for (int v : {-1, kHoechstesVerfahren + 1, 255}) EXPECT_FALSE(VerfahrenImplementiert(v)) << v;
  EXPECT_EQ(Pruefe(12, "1234567890"), TPruefung::OhneVerfahren);
  EXPECT_EQ(Pruefe(145, "1234567890"), TPruefung::OhneVerfahren);
  for (int v = 0; v <= kHoechstesVerfahren; ++v) EXPECT_EQ(VerfahrenBrauchtBLZ(v), v == 52 || v == 53 || v == 116 || v == 120) << v;
}

// The test account numbers the published definitions list, valid and invalid,
// per method (both lists across all variants: an invalid number fails every
// variant), plus the exception ranges the definitions name.
TEST(Pruefziffer, TestkontonummernDerVerfahrensbeschreibungen) {
  struct Fall {
    const char* verfahren;
    const char* gueltig;
    const char* falsch;
  } faelle[] = {
      {"00", "9290701 539290858 1501824 1501832", "9290702"},
      {"06", "94012341 5073321010", ""},
      {"08", "59999 60004", "60007"},
      {"09", "1 1234567890", ""},
      {"16", "0006900810 0006900811", ""},  // remainder 1: check digit 0 or position 9 repeated
      {"17", "0446786040", "0446786240"},
      {"19", "0240334000 0200520016", ""},
      {"24", "138301 1306118605 3307118608 9307118603", "9000012345"},
      {"26", "0520309001 1111118111 0005501024", ""},
      {"27", "2847169488", "2847169487"},
      {"28", "19999000 9130000201", ""},
      {"29", "3145863029", "3145863028"},
      {"31", "1000000524 1000000583", ""},
      {"33", "48658 84956", ""},
      {"34", "9913000700 9914001000", ""},
      {"35", "0000108443 0000107451 0000102921 0000102349 0000101709 0000101599", ""},
      {"36", "113178 146666", ""},
      {"37", "624315 632500", ""},
      {"38", "191919 1100660", ""},
      {"39", "200205 10019400", ""},
      {"40", "1258345 3231963", ""},
      {"41", "4013410024 4016660195 0166805317 4019310079 4019340829 4019151002", ""},
      {"42", "59498 59510", ""},
      {"43", "6135244 9516893476", ""},
      {"44", "889006 2618040504", ""},
      {"45", "3545343232 4013410024 0994681254 0000012340 1000199999 0100114240 4890001112", "3545343233"},
      {"46", "0235468612 0837890901 1041447600", ""},
      {"47", "1018000 1003554450", ""},
      {"50", "4000005001 4444442001 4000005", ""},
      {"51",
       "0001156071 0001156136 0001156078 0001234567 340968 201178 1009588 0000156071 101356073 "
       "0199100002 0099100010 2599100002 0199100004 2599100003 3199204090",
       "0123412345 67493647 0099345678"},
      {"54", "4964137395 4900010987", "6464137395"},
      {"56", "0290545005 9718304037", ""},
      {"57",
       "7500021766 9400001734 7800028282 8100244186 3251080371 3891234567 7777778800 5001050352 5045090090 "
       "1909700805 9322111030 7400060823 0185125434",
       "5302707782 6412121212 1813499124 2206735010 0012345678"},
      {"58", "1800881120 9200654108 1015222224 3703169668", ""},
      {"61", "2063099200 0260760481", ""},
      {"62", "5029076701", ""},
      {"63", "", "1000000000"},
      {"64", "1206473010 5016511020", ""},
      {"65", "1234567400 1234567590", ""},
      {"66", "100154508 101154508 100154516 101154516 0983393104", "1983393104"},
      {"68", "8889654328 987654324 987654328 400000000", "8888654328"},
      {"69", "1234567900 1234567006 9721134869 9300000000", ""},
      {"70", "0000000019", ""},
      {"71", "7101234007", ""},
      {"73", "0003503398 0001340967 0003503391 0001340968 0003503392 0001340966 123456 0199100002", "121212 987654321"},
      {"74",
       "1016 26260 242243 242248 18002113 1821200043 1015 26263 242241 18002116 1821200047 3456789012",
       "1011 26265 242249 18002118 123456789"},
      {"75", "0000123455 0123455000 0912345500", "12345677 0000001231 0000123450"},
      {"77", "10338 13844 65354 69258", ""},
      {"78", "7581499 9999999981 12345678", ""},
      {"79", "3230012688 4230028872 5440001898 6330001063 7000149349 8000003577 1550167850 9011200140", "0123456782"},
      {"80", "340968 340966", ""},
      {"81", "0646440 1359100 0199100002 0099100010 2599100002 0199100004 2599100003 3199204090", "0099345678"},
      {"83", "0001156071 0001156136 0000156078 0000156071 0099100002", ""},
      {"84", "0199100004", "0099345678"},
      {"85", "0001156071 0001156136 0000156078 0000156071 3199100002", ""},
      {"86", "340968 1001171 1009588 123897 340960", ""},
      {"87",
       "0000000406 0000051768 0010701590 0010720185 0000100005 0000393814 0000950360 3199500501 0001975641 "
       "0001988654",
       "0001924592"},
      {"89", "1098506 32028008 218433000 123456 1234567890", ""},
      {"90",
       "0001975641 0001988654 0001863530 0001784451 0000654321 0000824491 0000677747 0000840507 0000996663 "
       "0000666034 0004923250 0003865960 0099100002",
       "0001924592 0000901568 0000820487 0000726393 0000924591 0003865964 0099100007"},
      {"91",
       "2974118000 5281741000 9952810000 2974117000 5281770000 9952812000 8840019000 8840050000 8840087000 "
       "8840045000 8840012000 8840055000 8840080000",
       "8840010000 8840057000"},
      {"93", "6714790000 0000671479 1277830000 0000127783 1277910000 0000127791 3067540000 0000306754", ""},
      {"94", "6782533003", ""},
      {"95", "0000000001 0025999999 0799999999 0989999999", ""},
      {"96", "0000254100 9421000009 0000000208 0101115152 0301204301 0001300000", ""},
      {"97", "24010019", "24010018"},
      {"98", "9619439213 3009800016 9619509976 5989800173 9619319999 6719430018", ""},
      {"99", "0396000000 0499999999", ""},
      {"A0", "521003287 54500 3287 18761 28290", ""},
      {"A1", "0010030005 0010030997 1010030054", "0110030005 0010030998 0000030005"},
      {"A2", "3456789019 5678901231 6789012348 3456789012", "1234567890 0123456789"},
      {"A3", "1234567897 0123456782 9876543210 1234567890 0123456789", "6543217890 0543216789"},
      {"A4",
       "0004711173 0007093330 0004711172 0007093335 1199503010 8499421235 0000862342 8997710000 0664040000 "
       "0000905844 5030101099 0001123458 1299503117",
       "0000399443 0000553313"},
      {"A5", "9941510001 9961230019 9380027210 9932290910 0000251437 0007948344 0000159590 0000051640",
       "9941510002 9961230020 0000251438 0007948345"},
      {"A6", "800048548 0855000014 17 55300030 150178033 600003555 900291823", "860000817 810033652 305888 200071280"},
      {"A7", "19010008 19010438 19010660 19010876 209010892", "209010893"},
      {"A8", "7436661 7436670 1359100 7436660 7436678 0003503398 0001340967 0199100002",
       "7436666 7436677 0003503391 0001340966"},
      {"A9", "5043608 86725 504360 822035 32577083", "86724 292497 30767208"},
      {"B0", "1197423162 1000000606 1000000406 1035791538 1126939724 1197423460",
       "8137423260 600000606 51234309 1000000405 1035791539 8035791532 535791830 51234901"},
      {"B1", "1434253150 2746315471 7414398260 8347251693 1501824 1501832 539290858 7414398268 8347251699",
       "0123456789 2345678901 5678901234"},
      {"B2", "0020012357 0080012345 0926801910 1002345674 8000990054 9000481805",
       "0020012399 0080012347 0080012370 0932100027 3310123454 8000990057 8011000126 9000481800 9980480111"},
      {"B3", "1000000060 0000000140 0000000019 1002798417 8409915001 9635000101 9730200100",
       "0002799899 1000000111 9635100101 9730300100"},
      {"B4", "9941510001 9961230019 9380027210 9932290910 0000251437 0007948344 0000051640",
       "9941510002 9961230020 0000251438 0007948345 0000159590"},
      {"B5", "0159006955 2000123451 1151043216 9000939033 0123456782 0130098767 1045000252",
       "7414398260 8347251693 2345678901 5678901234 9000293707 0159004165 0023456787 0056789018 3045000333"},
      {"B7", "0700001529 0730000019 0001001008 0001057887 0001007222 0810011825 0800107653 0005922372 0900000000",
       "0001057886 0003815570 0005620516 0740912243 0893524479"},
      // B8: 5432198760 and 9070873333 fail variants 1 and 2 (as the definition lists
      // them) but fall into the unchecked ranges of variant 3 (51.., 901..910).
      {"B8", "0734192657 6932875274 3145863029 2938692523 5432198760 9070873333 9100000000",
       "0132572975 9000412340 9310305011"},
      {"B9", "87920187 41203755 81069577 61287958 58467232 7125633 1253657 4353631",
       "88034023 43025432 86521362 61256523 54352684 2356412 5435886 9435414 123456789"},
      {"C0", "0082335729 0734192657 6932875274", "0132572975 3038752371"},
      {"C1", "0446786040 0478046940 0701625830 0701625840 0882095630 5432112349 5543223456 5654334563 5765445670 5876556788",
       "0446786240 0478046340 0701625730 0701625440 0882095130 5432112341 5543223458 5654334565 5765445672 5876556780"},
      {"C2", "2394871426 4218461950 7352569148 5127485166 8738142564 0076543216 3456789012 9024675138",
       "0328705282 7352569145 9024675131"},
      {"C3", "9294182 4431276 19919 9000420530 9000010006 9000577650", "17002 123451 122448 9000734028 9000733227 9000731120"},
      {"C4", "0000000019 0000292932 0000094455 9000420530 9000010006 9000577650",
       "0000000017 0000292933 0000094459 9000726558 9001733457 9000732000"},
      {"C5",
       "0000301168 0000302554 0300020050 0300566000 1000061378 1000061412 4450164064 4863476104 5000000028 "
       "5000000391 6450008149 6800001016 9000100012 9000210017 3060188103 3070402023 0030000000 7012345678 8512345678",
       "0000302589 0000507336 0302555000 0302589000 1000061457 1000061498 4864446015 4865038012 5000001028 "
       "5000001075 6450008150 6542812818 9000110012 9000300310 3081000783 3081308871 2000000000 7112345678"},
      {"C6",
       "0000065516 0203178249 1031405209 1082012201 2003455189 2004001016 3110150986 3068459207 5035105948 "
       "5286102149 4012660028 4100235626 6028426119 6861001755 7008199027 7002000023 8526080015 8711072264 "
       "9000430223 9000781153 7000005024",
       "0525111212 0091423614 1082311275 1000118821 2004306518 2016001206 3462816371 3622548632 4232300158 "
       "4000456126 5002684526 5564123850 6295473774 6640806317 7000062022 7006003027 8348300002 8654216984 "
       "9000641509 9000260986"},
      {"C7", "3500022 38150900 600103660 39101181 94012341 5073321010", "1234517892 987614325"},
      {"C8", "3456789019 5678901231 3456789012 0022007130 0123456789 0552071285", "1234567890 9012345678"},
      {"C9", "3456789019 5678901231 0123456789", "1234567890 9012345678"},
      {"D0", "6100272324 6100273479 5712345678", "6100272885 6100273377 6100274012"},
      {"D1", "0082012203 1452683581 2129642505 3002000027 4230001407 5000065514 6001526215 7126502149 9000430223",
       "0000260986 1062813622 2256412314 3012084101 4006003027 5814500990 6128462594 7000062035 8003306026 9000641509"},
      {"D2", "189912137 235308215 4455667784 1234567897 51181008 71214205", "6414241 179751314"},
      {"D3", "1600169591 1600189151 1800084079 6019937007 6021354007 6030642006", "6025017009 6028267003 6019835001"},
      {"D4", "1112048219 2024601814 3000005012 4143406984 5926485111 6286304975 7900256617 8102228628 9002364588",
       "0359432843 1000062023 2204271250 3051681017 4000123456 5212744564 6286420010 7859103459 8003306026 9916524534"},
      {"D5", "5999718138 1799222116 0099632004 0004711173 0007093330 0000127787 0004711172 0007093335 0000100062 0000100088",
       "3299632008 1999204293 0399242139 0000100084 0000100085"},
      {"D6", "3409 585327 1650513 3601671056 4402001046 6100268241 7001000681 9000111105 9001291005",
       "7004017653 9002720007 9017483524"},
      {"D7", "0500018205 0230103715 0301000434 0330035104 0420001202 0134637709 0201005939 0602006999",
       "0501006102 0231307867 0301005331 0330034104 0420001302 0135638809 0202005939 0601006977"},
      {"D8", "1403414848 6800000439 6899999954 0012345678", "3012084101 1062813622 0000260986"},
      {"D9", "1234567897 0123456782 9876543210 1234567890 0123456789 1100132044 1100669030", "1100789043 1100914032"},
      {"E0", "1234568013 1534568010 2610015 8741013011", "1234769013 2710014 9741015011"},
      {"E1", "0100041104 0100054106 0200025107", "0150013107 0200035101 0081313890 4268550840 0987402008"},
      {"E2",
       "0003831745 0051330335 1730773457 1987654327 2012345675 2220467998 3190519693 3011219713 4131220086 "
       "4110919419 5000083836 5069696965",
       "0121314151 0036958466 1000174716 1975312468 2260519349 2004002175 3780024149 3015024274 4968745438 "
       "4005012150 5000137454 5221398871 6221398879 6742185327 7793867322 7900695413 8001256238 8303808900 "
       "9703805111 9006126433"},
      {"E3", "9290701 539290858 1501824 1501832 9290708 539290854 1501823 1501831 2345678909 5678901237",
       "0123456789 2345678901 5678901234 7414398260"},
      {"E4", "1501836 9290702 539290858 1501824 1501832 9290701", "12345007 87654005"},
  };
  for (const Fall& f : faelle) {
    const int v = PruefverfahrenAusKennung(QString::fromLatin1(f.verfahren));
    for (const auto& [liste, erwartet] : {std::pair{f.gueltig, TPruefung::Gueltig}, std::pair{f.falsch, TPruefung::Falsch}}) {
      for (const QString& konto : QString::fromLatin1(liste).simplified().split(u' ')) {
        if (!konto.isEmpty()) {
          EXPECT_EQ(Pruefe(v, konto), erwartet) << f.verfahren << " " << konto.toStdString();
        }
      }
    }
  }
}

// Where ktoblzcheck 1.53 reads a method differently, the published definition
// holds (the cases and their wording are listed in BankTestdaten.h); one number
// per listed case, each of which ktoblzcheck answers the other way.
TEST(Pruefziffer, FolgtBeiAbweichungenDerBeschreibung) {
  struct Fall {
    const char* verfahren;
    const char* konto;
    TPruefung erwartet;
  } faelle[] = {
      {"45", "4890001112", TPruefung::Gueltig},  // positions 1-2 = 48: no check digit
      {"50", "98967172", TPruefung::Falsch},     // eight digits are not moved
      {"66", "1983393104", TPruefung::Falsch},   // position 1 must be 0
      {"75", "95984", TPruefung::Falsch},        // five digits are not defined
      {"78", "450", TPruefung::Falsch},          // only eight digits go unchecked
      {"81", "1000000019", TPruefung::Gueltig},  // customer accounts: positions 4-9 only
      {"87", "5000000000", TPruefung::Gueltig},  // variant A ends at position 10
      {"90", "0090000700", TPruefung::Falsch},   // ledger accounts: method F only
      {"90", "2625464710", TPruefung::Falsch},   // customer accounts: never method F
      {"B1", "1501824", TPruefung::Gueltig},     // variant 3
      {"C2", "0076543216", TPruefung::Gueltig},  // variant 3
  };
  for (const Fall& f : faelle) {
    const int v = PruefverfahrenAusKennung(QString::fromLatin1(f.verfahren));
    const std::string zehn = QByteArray(f.konto).rightJustified(10, '0').toStdString();
    EXPECT_NE(Abweichung(v, zehn), nullptr) << f.verfahren << " " << f.konto;
    EXPECT_EQ(Pruefe(v, f.konto), f.erwartet) << f.verfahren << " " << f.konto;
  }
}

// The methods of the former ESER system compute an old account number from
// bank code and account number; the definitions' samples with their banks.
TEST(Pruefziffer, VerfahrenMitBankleitzahl) {
  struct Fall {
    int verfahren;
    const char* blz;
    const char* konto;
    TPruefung erwartet;
  } faelle[] = {
      {52, "13051172", "43001500", TPruefung::Gueltig},   // old number 1172-4P-1500, P = 3
      {52, "13051172", "43101500", TPruefung::Falsch},
      {52, "13051172", "9130000201", TPruefung::Falsch},  // ten digits starting with 9: method 20
      {52, "13051172", "123456789", TPruefung::Falsch},   // not eight digits
      {53, "16052072", "382432256", TPruefung::Gueltig},  // old number 2082-3P-432256, P = 2
      {53, "16052072", "383432256", TPruefung::Falsch},
      {116, "80053782", "487310018", TPruefung::Gueltig},  // B6, variant 2 (method 53)
      {116, "80053762", "467310018", TPruefung::Falsch},
      {116, "80053772", "477310018", TPruefung::Falsch},
      {116, "80053782", "9110000000", TPruefung::Gueltig},  // variant 1 (method 20)
      {116, "80053782", "0269876545", TPruefung::Gueltig},
      {116, "80053782", "9111000000", TPruefung::Falsch},
      {116, "80053782", "0269456780", TPruefung::Falsch},
      {120, "13051172", "43001500", TPruefung::Gueltig},  // C0, variant 1 (method 52)
      {120, "13051172", "48726458", TPruefung::Gueltig},
      {120, "13051172", "29837521", TPruefung::Falsch},
  };
  for (const Fall& f : faelle) {
    TBLZZiffern blz;
    ASSERT_TRUE(BLZAusText(f.blz, blz));
    TKontoZiffern z;
    const QByteArray zehn = QByteArray(f.konto).rightJustified(10, '0');
    ASSERT_TRUE(ZiffernAusText(std::string_view(zehn.constData(), 10), z));
    EXPECT_EQ(PruefeKontonummer(f.verfahren, z, &blz), f.erwartet) << f.verfahren << " " << f.blz << " " << f.konto;
  }
  // Without a bank code only the variants that do not need it answer.
  EXPECT_EQ(Pruefe(52, "43001500"), TPruefung::OhneVerfahren);
  EXPECT_EQ(Pruefe(53, "9130000201"), TPruefung::Falsch);
  EXPECT_EQ(Pruefe(120, "0082335729"), TPruefung::Gueltig);
  EXPECT_EQ(Pruefe(116, "0269876545"), TPruefung::Gueltig);
  TBLZZiffern blz;
  EXPECT_FALSE(BLZAusText("1305117", blz));
  EXPECT_FALSE(BLZAusText("1305117x", blz));
}

namespace {

QString Kennung(int verfahren) {
  if (verfahren < 100) return QStringLiteral("%1").arg(verfahren, 2, 10, QLatin1Char('0'));
  return QString(QChar(u'A' + (verfahren - 100) / 10)) + QString::number(verfahren % 10);
}

// Random numbers of every length plus patterns that hit the exceptions of
// the methods (leading digits, position 3 = 9, positions 3-4 = 99, ...), each
// with all ten last digits.
std::vector<std::string> Probekonten(std::mt19937& zufall, int stammnummern) {
  static const char* const anfaenge[] = {"",   "9",  "99", "009", "0099",  "0000", "00", "000", "5", "8",
                                         "48", "57", "77777", "0269", "93", "97", "4",  "1",   "3"};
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
// over generated account numbers (only E4 is unknown to it); the differences
// listed in BankTestdaten.h are left out.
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
  EXPECT_EQ(unbekannt, std::set<int>{144});  // E4 came after ktoblzcheck 1.53
  EXPECT_GT(verglichen, 300000);
}
