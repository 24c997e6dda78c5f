// The readers of bank statements against parsers of other authors (Node.js
// packages in tests/orakel, installed by scripts/install-deps.sh test): the
// same generated files, every format and version, must give the same
// amounts, directions, reversals, days and references.

#include "payments/U_Kontoauszug.h"

#include "base/U_Datum.h"
#include "payments/Kontoauszugtestdaten.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace Kontoauszugtest;

// Returns with several reason codes and a fee, transfers with and without a
// member number, the same entry twice, a foreign currency, a reversal.
std::vector<TTestposten> Vielfalt() {
  std::vector<TTestposten> p;
  const char* gruende[] = {"AC04", "AM04", "MD06", "MS02"};
  for (int i = 0; i < 4; ++i) {
    TTestposten r;
    r.Gutschrift = false;
    r.Betrag = QStringLiteral("%1.%2").arg(30 + i).arg(i * 25 % 100, 2, 10, QLatin1Char('0'));
    r.Name = QStringLiteral("Rückgabe %1").arg(i);
    r.IBAN = QStringLiteral("DE02120300000000202051");
    r.EndToEndId = QStringLiteral("%1-20261201-%2").arg(10 + i).arg(i + 1);
    r.Mandat = QStringLiteral("M-%1").arg(10 + i);
    r.Grund = QString::fromLatin1(gruende[i]);
    r.Entgelt = i % 2 ? QStringLiteral("3.00") : QString();
    r.Referenz = QStringLiteral("RUECK-%1").arg(i);
    r.Code = QStringLiteral("PMNT-RDDT-UPDD");
    r.Buchungstag = QStringLiteral("2026-12-%1").arg(10 + i);
    p.push_back(r);
  }
  TTestposten mitNummer;
  mitNummer.Betrag = QStringLiteral("60.00");
  mitNummer.Name = QStringLiteral("Müller, Eva");
  mitNummer.IBAN = QStringLiteral("DE12500105170648489890");
  mitNummer.Zweck = QStringLiteral("Beitrag 2026 Mitglied 17");
  mitNummer.Referenz = QStringLiteral("GUT-1");
  TTestposten ohneNummer = mitNummer;
  ohneNummer.Betrag = QStringLiteral("1234.56");
  ohneNummer.Zweck = QStringLiteral("Jahresbeitrag Familie");
  ohneNummer.Referenz = QStringLiteral("GUT-2");
  ohneNummer.Buchungstag = QStringLiteral("2026-12-31");
  TTestposten doppelt = mitNummer;  // the bank sent it twice
  TTestposten franken = mitNummer;
  franken.Waehrung = QStringLiteral("CHF");
  franken.Referenz = QStringLiteral("GUT-3");
  TTestposten storno = mitNummer;
  storno.Storno = true;
  storno.Referenz = QStringLiteral("STORNO-1");
  p.insert(p.end(), {mitNummer, ohneNummer, doppelt, franken, storno});
  return p;
}

// The oracle's entries, or a reason why it cannot run.
QJsonArray Orakel(const QString& datei, QString& grund) {
  const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
  const QString ordner = QStringLiteral(OLA_TESTQUELLEN "/orakel");
  if (node.isEmpty() || !QDir(ordner + QStringLiteral("/node_modules/camt-parser")).exists() ||
      !QDir(ordner + QStringLiteral("/node_modules/mt940js")).exists()) {
    grund = QStringLiteral("Node.js oder die Pakete in tests/orakel fehlen (scripts/install-deps.sh test)");
    return {};
  }
  QProcess prozess;
  prozess.setWorkingDirectory(ordner);
  prozess.start(node, {ordner + QStringLiteral("/kontoauszug.js"), datei});
  if (!prozess.waitForFinished(60000) || prozess.exitCode() != 0) {
    grund = QString::fromUtf8(prozess.readAllStandardError());
    return {};
  }
  return QJsonDocument::fromJson(prozess.readAllStandardOutput()).array();
}

QString Iso(qint32 tag) { return tag ? DatumNachTag(tag).toString(Qt::ISODate) : QString(); }

}  // namespace

TEST(KontoauszugOrakel, JedesFormatWieBeiAnderenParsern) {
  QTemporaryDir ordner;
  const std::vector<TTestposten> posten = Vielfalt();
  const struct {
    const char* name;
    QString text;
  } faelle[] = {
      {"camt.053.001.02", Camt(QStringLiteral("053"), QStringLiteral("02"), posten)},
      {"camt.053.001.08", Camt(QStringLiteral("053"), QStringLiteral("08"), posten)},
      {"camt.054.001.02", Camt(QStringLiteral("054"), QStringLiteral("02"), posten)},
      {"camt.054.001.08", Camt(QStringLiteral("054"), QStringLiteral("08"), posten)},
      {"camt.054.001.02 Sammelposten", Camt(QStringLiteral("054"), QStringLiteral("02"),
                                           std::vector<TTestposten>(posten.begin(), posten.begin() + 4), true)},
      {"MT940", MT940(posten)},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    const QString datei = ordner.filePath(QString::fromLatin1(f.name).replace(u' ', u'_'));
    {
      QFile aus(datei);
      ASSERT_TRUE(aus.open(QIODevice::WriteOnly));
      aus.write(f.text.toUtf8());
    }
    TKontoauszug auszug;
    QString fehler;
    ASSERT_TRUE(LiesKontoauszugsdatei(datei, auszug, fehler)) << fehler.toStdString();
    QString grund;
    const QJsonArray orakel = Orakel(datei, grund);
    if (!grund.isEmpty()) GTEST_SKIP() << grund.toStdString();
    ASSERT_EQ(qsizetype(auszug.Posten.size()), orakel.size());
    const bool mt940 = QString::fromLatin1(f.name) == QLatin1String("MT940");
    for (qsizetype i = 0; i < orakel.size(); ++i) {
      SCOPED_TRACE(i);
      const QJsonObject o = orakel[i].toObject();
      const TAuszugsposten& p = auszug.Posten[size_t(i)];
      EXPECT_EQ(p.Cent, o[QStringLiteral("Cent")].toInteger());
      EXPECT_EQ(p.Gutschrift, o[QStringLiteral("Gutschrift")].toBool());
      EXPECT_EQ(p.Storno, o[QStringLiteral("Storno")].toBool());
      EXPECT_EQ(Iso(p.Buchungstag), o[QStringLiteral("Buchungstag")].toString());
      if (!mt940) {
        EXPECT_EQ(Iso(p.Valuta), o[QStringLiteral("Valuta")].toString());
      }
      EXPECT_EQ(p.Bankreferenz, o[QStringLiteral("Bankreferenz")].toString());
      const QString e2e = o[QStringLiteral("EndToEndId")].toString();
      EXPECT_EQ(p.EndToEndId, e2e == QLatin1String("NOTPROVIDED") ? QString() : e2e);
    }
  }
}
