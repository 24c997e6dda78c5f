#pragma once
// Small bank directories for tests: lines in the central bank's fixed-width
// format and a temporary folder holding the converted OLA-BLZ.DAT/IND.

#include "payments/U_Bank.h"
#include "payments/U_BankVerzeichnis.h"

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

struct TTestbank {
  TTestbank(QString b, QString v = "06", QString n = "Testbank", QString r = {})
      : blz(std::move(b)), verfahren(std::move(v)), name(std::move(n)), regel(std::move(r)) {}
  QString blz;
  QString verfahren;
  QString name;
  QString regel;  // six digits or empty (168-column line)
  QChar merkmal = u'1';
  QString bic = "TESTDEFFXXX";
};

// One line of the directory: 168 columns, plus 6 for the IBAN rule when given.
inline QString BundesbankZeile(const TTestbank& b) {
  QString z;
  z += b.blz.leftJustified(8, u' ', true);
  z += b.merkmal;
  z += b.name.leftJustified(58, u' ', true);
  z += QStringLiteral("10115");
  z += QStringLiteral("Berlin").leftJustified(35);
  z += (b.name + " kurz").leftJustified(27, u' ', true);
  z += QStringLiteral("12345");
  z += b.bic.leftJustified(11, u' ', true);
  z += b.verfahren.leftJustified(2, u' ', true);
  z += QStringLiteral("000001");
  z += QStringLiteral("U");
  z += QStringLiteral("0");
  z += QStringLiteral("00000000");
  z += b.regel;
  return z;
}

inline QByteArray BundesbankText(const std::vector<TTestbank>& banken) {
  QString text;
  for (const TTestbank& b : banken) text += BundesbankZeile(b) + QStringLiteral("\r\n");
  return text.toLatin1();
}

// Converts the banks into a fresh temporary folder.
class TVerzeichnisOrdner {
 public:
  explicit TVerzeichnisOrdner(const std::vector<TTestbank>& banken) {
    std::vector<TBanksatz> saetze;
    QString fehler;
    ok = LiesBundesbankText(BundesbankText(banken), saetze, fehler) && SchreibeBankverzeichnis(saetze, dir.path(), fehler);
    EXPECT_TRUE(ok) << fehler.toStdString();
  }
  QString Pfad() const { return dir.path(); }
  QString Datei(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
  QTemporaryDir dir;
  bool ok = false;
};

// The checker of Debian's package "ktoblzcheck", used as an independent oracle.
inline QString KtoblzcheckProgramm() { return QStandardPaths::findExecutable(QStringLiteral("ktoblzcheck")); }

// Runs the oracle over a file of "BLZ<TAB>KONTO" lines (with an optional
// bank data file) and returns its result code per line (0 ok, 1 unknown
// method, 2 wrong, 3 unknown bank).
inline std::vector<int> KtoblzcheckStapel(const QString& eingabe, const QString& bankdaten = {}) {
  QStringList argumente;
  if (!bankdaten.isEmpty()) argumente << QStringLiteral("--file=") + bankdaten;
  // The program wants two positional arguments even when it reads a file.
  argumente << QStringLiteral("--infile=") + eingabe << QStringLiteral("0") << QStringLiteral("0");
  QProcess p;
  p.setStandardErrorFile(QProcess::nullDevice());  // one line per unknown method would fill the pipe
  p.start(KtoblzcheckProgramm(), argumente);
  p.waitForFinished(120000);
  std::vector<int> codes;
  for (const QByteArray& zeile : p.readAllStandardOutput().split('\n'))
    if (!zeile.isEmpty()) codes.push_back(zeile.left(1).toInt());
  return codes;
}
