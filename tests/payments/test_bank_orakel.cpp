// The real directory built from Debian's copy of the central bank's file,
// checked through ola-cli against independent tools: ktoblzcheck for the
// account checks, python3-stdnum for the generated IBANs.

#include "BankTestdaten.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <map>
#include <random>

namespace {

QString ProgrammOrdner() { return QFileInfo(QStringLiteral(OLA_CLI)).absolutePath(); }

bool EchtesVerzeichnisDa() {
  const QDir dir(ProgrammOrdner());
  return QFileInfo::exists(dir.filePath(kBankDatenDatei)) && QFileInfo::exists(dir.filePath(kBankIndexDatei));
}

QByteArray OlaCli(const QStringList& argumente, int* ausgang = nullptr) {
  QProcess p;
  p.start(QStringLiteral(OLA_CLI), argumente);
  p.waitForFinished(300000);
  if (ausgang != nullptr) *ausgang = p.exitCode();
  return p.readAllStandardOutput();
}

struct TBankEintrag {
  QString blz;
  int verfahren;
};

std::vector<TBankEintrag> AlleBanken(TBank& bank) {
  std::vector<TBankEintrag> banken;
  for (int i = 0; i < bank.AnzahlBanken(); ++i) {
    bank.LiesBank(i);
    banken.push_back({bank.Bankleitzahl(), bank.Pruefverfahren()});
  }
  return banken;
}

// Account numbers of random length, each with all ten last digits.
std::vector<QString> Konten(std::mt19937& zufall, int stammnummern) {
  std::vector<QString> konten;
  for (int k = 0; k < stammnummern; ++k) {
    QString s(10, u'0');
    const int laenge = 2 + static_cast<int>(zufall() % 9);
    for (int i = 10 - laenge; i < 10; ++i) s[i] = QChar(u'0' + static_cast<char16_t>(zufall() % 10));
    for (char16_t letzte = u'0'; letzte <= u'9'; ++letzte) {
      s[9] = QChar(letzte);
      if (s != QLatin1String("0000000000")) konten.push_back(s);
    }
  }
  return konten;
}

// Our code -> the oracle's result code.
int AlsOrakelcode(int code) {
  switch (code) {
    case bpOK: return 0;
    case bpKeinVerfahren: return 1;
    case bpKontoFalsch: return 2;
    case bpBLZUnbekannt: return 3;
    default: return -1;
  }
}

}  // namespace

TEST(BankOrakel, JedeBankHatEinImplementiertesVerfahren) {
  if (!EchtesVerzeichnisDa()) GTEST_SKIP() << "kein BLZ-Verzeichnis neben ola-cli";
  TBank bank(QStringList{ProgrammOrdner()});
  ASSERT_TRUE(bank.Geoeffnet());
  const std::vector<TBankEintrag> banken = AlleBanken(bank);
  ASSERT_GT(banken.size(), 3000u);
  int ohne = 0;
  for (const TBankEintrag& b : banken) {
    const int code = bank.PruefeKonto(b.blz, QStringLiteral("1234567890"));
    if ((code == bpKeinVerfahren || !TBank::VerfahrenImplementiert(b.verfahren)) && ++ohne <= 5)
      ADD_FAILURE() << b.blz.toStdString() << " Verfahren " << b.verfahren;
  }
  EXPECT_EQ(ohne, 0);
}

// Every method of the directory at up to three of its banks, through ola-cli,
// against ktoblzcheck (bank-code methods such as B6 and C0 with their real
// banks); the differences listed in BankTestdaten.h are left out.
TEST(BankOrakel, PruefeStimmtFuerJedesVerfahrenMitKtoblzcheckUeberein) {
  if (!EchtesVerzeichnisDa()) GTEST_SKIP() << "kein BLZ-Verzeichnis neben ola-cli";
  if (KtoblzcheckProgramm().isEmpty()) GTEST_SKIP() << "ktoblzcheck ist nicht installiert";
  TBank bank(QStringList{ProgrammOrdner()});
  ASSERT_TRUE(bank.Geoeffnet());
  std::map<int, std::vector<QString>> bankenJeVerfahren;
  for (const TBankEintrag& b : AlleBanken(bank)) {
    std::vector<QString>& liste = bankenJeVerfahren[b.verfahren];
    if (liste.size() < 3) liste.push_back(b.blz);
  }
  ASSERT_GT(bankenJeVerfahren.size(), 100u);

  QTemporaryDir dir;
  QFile datei(dir.filePath("konten.txt"));
  ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
  QTextStream aus(&datei);
  struct TProbe {
    int verfahren;
    QString konto;
  };
  std::vector<TProbe> proben;
  std::mt19937 zufall(4711);
  for (const auto& [verfahren, blzListe] : bankenJeVerfahren)
    for (const QString& blz : blzListe)
      for (const QString& konto : Konten(zufall, 60)) {
        if (Abweichung(verfahren, konto.toStdString()) != nullptr) continue;
        aus << blz << "\t" << konto << "\n";
        proben.push_back({verfahren, konto});
      }
  aus << "00000001\t1234567890\n";  // unknown bank
  proben.push_back({-1, "1234567890"});
  aus.flush();
  datei.close();

  const QList<QByteArray> unsere = OlaCli({"bank", "pruefe", "--datei", datei.fileName(), "--verzeichnis", ProgrammOrdner()})
                                       .split('\n');
  const std::vector<int> orakel = KtoblzcheckStapel(datei.fileName());
  ASSERT_EQ(orakel.size(), proben.size());
  ASSERT_GE(unsere.size(), static_cast<qsizetype>(proben.size()));
  ASSERT_GT(proben.size(), 100000u);
  std::map<int, int> abweichungen;
  for (std::size_t i = 0; i < proben.size(); ++i) {
    const QList<QByteArray> teile = unsere[static_cast<qsizetype>(i)].split('\t');
    ASSERT_EQ(teile.size(), 3);
    const int code = teile[2].toInt();
    if (orakel[i] == 1) continue;  // a method ktoblzcheck does not know
    if (AlsOrakelcode(code) != orakel[i] && abweichungen[proben[i].verfahren]++ < 3)
      ADD_FAILURE() << teile[0].constData() << " " << proben[i].konto.toStdString() << " (Verfahren " << proben[i].verfahren
                    << "): ola-cli " << code << ", ktoblzcheck " << orakel[i];
  }
  EXPECT_TRUE(abweichungen.empty());
}

TEST(BankOrakel, ErzeugteIBANBestehenDiePruefungVonStdnum) {
  if (!EchtesVerzeichnisDa()) GTEST_SKIP() << "kein BLZ-Verzeichnis neben ola-cli";
  const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
  QProcess probe;
  probe.start(python, {"-c", "import stdnum.iban"});
  if (python.isEmpty() || !probe.waitForFinished() || probe.exitCode() != 0) GTEST_SKIP() << "python3-stdnum fehlt";

  TBank bank(QStringList{ProgrammOrdner()});
  ASSERT_TRUE(bank.Geoeffnet());
  const std::vector<TBankEintrag> banken = AlleBanken(bank);
  std::mt19937 zufall(815);
  QStringList ibans;
  // Through ola-cli for a sample of banks, one accepted account each ...
  for (std::size_t i = 0; i < banken.size(); i += banken.size() / 5) {
    for (const QString& konto : Konten(zufall, 3)) {
      const int code = bank.PruefeKonto(banken[i].blz, konto);
      if (code != bpOK && code != bpKeinVerfahren) continue;
      int ausgang = -1;
      const QByteArray iban = OlaCli({"bank", "iban", banken[i].blz, konto, "--verzeichnis", ProgrammOrdner()}, &ausgang).trimmed();
      EXPECT_EQ(ausgang, 0) << banken[i].blz.toStdString() << " " << konto.toStdString();
      ibans << QString::fromLatin1(iban);
      break;
    }
  }
  EXPECT_GE(ibans.size(), 4);
  // ... and in-process for every bank of the directory.
  for (const TBankEintrag& b : banken) {
    QString iban;
    if (bank.ErzeugeIBAN(b.blz, Konten(zufall, 1).front(), iban)) ibans << iban;
  }
  ASSERT_GT(ibans.size(), 3000);

  QProcess p;
  p.start(python, {"-c",
                   "import sys, stdnum.iban\n"
                   "bad = [l.strip() for l in sys.stdin if l.strip() and not stdnum.iban.is_valid(l.strip())]\n"
                   "print(len(bad)); print('\\n'.join(bad[:10]))\n"});
  p.write(ibans.join('\n').toLatin1());
  p.closeWriteChannel();
  ASSERT_TRUE(p.waitForFinished(60000));
  const QByteArray antwort = p.readAllStandardOutput();
  EXPECT_TRUE(antwort.startsWith("0\n")) << antwort.constData();
}

TEST(BankOrakel, OlaCliBefehle) {
  if (!EchtesVerzeichnisDa()) GTEST_SKIP() << "kein BLZ-Verzeichnis neben ola-cli";
  int ausgang = -1;
  const QString ordner = ProgrammOrdner();
  EXPECT_EQ(OlaCli({"bank", "iban", "37040044", "532013000", "--verzeichnis", ordner}, &ausgang), "DE89370400440532013000\n");
  EXPECT_EQ(ausgang, 0);
  EXPECT_EQ(OlaCli({"bank", "pruefe", "37040044", "532013000", "--verzeichnis", ordner}, &ausgang), "0 Bankverbindung in Ordnung\n");
  EXPECT_EQ(ausgang, 0);
  EXPECT_EQ(OlaCli({"bank", "pruefe", "37040044", "542013000", "--iban", "DE89370400440532013000", "--verzeichnis", ordner}, &ausgang),
            "25 Kontonummer besteht die Prüfung nicht\n");
  EXPECT_EQ(ausgang, 1);
  EXPECT_EQ(OlaCli({"bank", "pruefe", "", "", "--iban", "DE88370400440532013000", "--verzeichnis", ordner}, &ausgang),
            "33 Prüfziffern der IBAN falsch\n");
  const QByteArray json = OlaCli({"bank", "blz", "37040044", "--json", "--verzeichnis", ordner}, &ausgang);
  EXPECT_EQ(ausgang, 0);
  EXPECT_TRUE(json.contains("\"bic\": \"COBADEFFXXX\"")) << json.constData();
  EXPECT_TRUE(json.contains("\"pruefverfahren\": 13"));
  OlaCli({"bank", "blz", "37040046", "--verzeichnis", ordner}, &ausgang);
  EXPECT_EQ(ausgang, 1);
  OlaCli({"bank", "iban", "37040044"}, &ausgang);
  EXPECT_EQ(ausgang, 2);
  // No directory in the folder: the start message, exit code 1, no crash.
  QTemporaryDir leer;
  QProcess p;
  p.start(QStringLiteral(OLA_CLI), {"bank", "blz", "37040044", "--verzeichnis", leer.path()});
  p.waitForFinished();
  EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(p.exitCode(), 1);
  EXPECT_TRUE(QString::fromUtf8(p.readAllStandardError()).contains("fehlen oder sind unvollständig"));
}
