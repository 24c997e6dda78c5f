#pragma once
// Small bank directories for tests: lines in the central bank's fixed-width
// format and a temporary folder holding the converted OLA-BLZ.DAT/IND.

#include "payments/U_Bank.h"
#include "payments/U_BankVerzeichnis.h"
#include "payments/U_Pruefziffer.h"

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <string>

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
  QChar aenderung = u'U';  // change mark: A added, D deleted, U unchanged, M modified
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
  z += b.aenderung;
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
  p.setStandardErrorFile(QProcess::nullDevice());  // a complaint per number of an unknown method
  p.start(KtoblzcheckProgramm(), argumente);
  p.waitForFinished(120000);
  std::vector<int> codes;
  for (const QByteArray& zeile : p.readAllStandardOutput().split('\n'))
    if (!zeile.isEmpty()) codes.push_back(zeile.left(1).toInt());
  return codes;
}

// A published definition and ktoblzcheck 1.53 disagree on some numbers; the
// published definition holds. Each case names the numbers it covers.
struct TAbweichung {
  int verfahren;
  bool (*betrifft)(const std::string& konto);
  const char* grund;
};
inline bool Gilt(int verfahren, const std::string& konto) {
  TKontoZiffern z;
  return ZiffernAusText(konto, z) && PruefeKontonummer(verfahren, z) == TPruefung::Gueltig;
}

inline const TAbweichung kAbweichungen[] = {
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

inline const TAbweichung* Abweichung(int verfahren, const std::string& konto) {
  for (const TAbweichung& a : kAbweichungen)
    if (a.verfahren == verfahren && a.betrifft(konto)) return &a;
  return nullptr;
}
