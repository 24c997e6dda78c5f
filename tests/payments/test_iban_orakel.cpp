// The IBAN check against python3-stdnum on a generated corpus: valid IBANs of
// every SEPA country, built from our registry table, and mutations of them
// (a character changed, dropped, added, two swapped).

#include "payments/U_Bank.h"
#include "payments/U_IBANVerzeichnis.h"
#include "payments/U_SEPARegeln.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <gtest/gtest.h>

#include <random>

namespace {

const char* const kSepaLaender[] = {"AD", "AL", "AT", "BE", "BG", "CH", "CY", "CZ", "DE", "DK", "EE", "ES", "FI",
                                    "FR", "GB", "GI", "GR", "HR", "HU", "IE", "IS", "IT", "LI", "LT", "LU", "LV",
                                    "MC", "MD", "ME", "MK", "MT", "NL", "NO", "PL", "PT", "RO", "SE", "SI", "SK",
                                    "SM", "VA"};

const QString kZiffern = QStringLiteral("0123456789");
const QString kBuchstaben = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
const QString kAlle = kZiffern + kBuchstaben;

QChar Zufallszeichen(std::mt19937& zufall, const QString& aus) { return aus[int(zufall() % aus.size())]; }

// An account part that follows the country's format.
QString ZufallsBBAN(std::mt19937& zufall, const TIBANLand& land) {
  QString bban;
  for (const char* p = land.Aufbau; *p != '\0';) {
    int anzahl = 0;
    while (*p >= '0' && *p <= '9') anzahl = anzahl * 10 + (*p++ - '0');
    ++p;  // '!'
    const char art = *p++;
    const QString& aus = art == 'n' ? kZiffern : art == 'a' ? kBuchstaben : kAlle;
    for (int i = 0; i < anzahl; ++i) bban += Zufallszeichen(zufall, aus);
  }
  return bban;
}

// Country code, the ISO 7064 check digits, account part.
QString MitPruefziffern(const QString& land, const QString& bban) {
  QString ziffern;
  for (QChar c : bban + land + QStringLiteral("00"))
    ziffern += c.isDigit() ? QString(c) : QString::number(c.unicode() - u'A' + 10);
  return land + QStringLiteral("%1").arg(98 - Modulo97(ziffern), 2, 10, QLatin1Char('0')) + bban;
}

QString Mutiert(std::mt19937& zufall, QString iban) {
  const int stelle = int(zufall() % iban.size());
  switch (zufall() % 4) {
    case 0: iban[stelle] = Zufallszeichen(zufall, kAlle); break;
    case 1: iban.remove(stelle, 1); break;
    case 2: iban.insert(stelle, Zufallszeichen(zufall, kAlle)); break;
    default:
      if (stelle + 1 < iban.size()) std::swap(iban[stelle], iban[stelle + 1]);
      break;
  }
  return iban;
}

}  // namespace

TEST(IBANOrakel, PruefungStimmtMitStdnumUeberein) {
  const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
  QProcess probe;
  probe.start(python, {"-c", "import stdnum.iban"});
  if (python.isEmpty() || !probe.waitForFinished() || probe.exitCode() != 0) GTEST_SKIP() << "python3-stdnum fehlt";

  std::mt19937 zufall(2026);
  QStringList ibans;
  for (const char* code : kSepaLaender) {
    const TIBANLand* land = IBANLandZu(QString::fromLatin1(code));
    ASSERT_NE(land, nullptr) << code;
    for (int i = 0; i < 300; ++i) {
      const QString iban = MitPruefziffern(QString::fromLatin1(code), ZufallsBBAN(zufall, *land));
      ibans << iban << Mutiert(zufall, iban) << Mutiert(zufall, Mutiert(zufall, iban));
    }
  }

  // National check digits inside the account part (Belgium, Spain, Montenegro,
  // Norway) are stdnum's own business: check_country=False. Check digits
  // must be digits, which stdnum leaves to MOD 97 alone.
  QProcess p;
  p.start(python, {"-c",
                   "import sys, stdnum.iban\n"
                   "for l in sys.stdin:\n"
                   "    n = l.strip()\n"
                   "    print(1 if n[2:4].isdigit() and stdnum.iban.is_valid(n, check_country=False) else 0)\n"});
  p.write(ibans.join('\n').toLatin1() + '\n');
  p.closeWriteChannel();
  ASSERT_TRUE(p.waitForFinished(120000));
  const QList<QByteArray> urteile = p.readAllStandardOutput().split('\n');
  ASSERT_GE(urteile.size(), ibans.size());

  int gueltige = 0, abweichungen = 0;
  for (qsizetype i = 0; i < ibans.size(); ++i) {
    const bool orakel = urteile[i] == "1";
    gueltige += orakel;
    const bool unsere = IBANGueltig(ibans[i]);
    const bool bank = TBank::PruefeIBAN(ibans[i], true) == bpOK;
    if ((unsere != orakel || bank != orakel) && ++abweichungen <= 20)
      ADD_FAILURE() << ibans[i].toStdString() << ": IBANGueltig " << unsere << ", TBank::PruefeIBAN " << bank
                    << ", stdnum " << orakel;
  }
  EXPECT_EQ(abweichungen, 0);
  // Enough of both kinds to mean something.
  EXPECT_GT(gueltige, ibans.size() / 3);
  EXPECT_LT(gueltige, ibans.size() * 2 / 3);
}
