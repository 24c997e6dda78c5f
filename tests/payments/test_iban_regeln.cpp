#include "BankTestdaten.h"
#include "hilfe/Prozesslauf.h"
#include "hilfe/TestInteraktion.h"
#include "payments/U_BankInfo.h"

#include <QTemporaryDir>

namespace {

// A directory in the current layout (IBAN rule in columns 169-174) with one
// bank per kind of rule: the standard rule, "no IBAN", the standard rule in
// a version the table does not have, and a rule of a single institution.
TTestbank Bank(const char* blz, const char* verfahren, const char* name, const char* regel, const char* bic) {
  TTestbank b(blz, verfahren, name, regel);
  b.bic = bic;
  return b;
}
const std::vector<TTestbank> kBanken = {
    Bank("37040044", "13", "Standardregel", "000000", "COBADEFFXXX"),
    Bank("10010010", "09", "Keine IBAN", "000100", "PBNKDEFFXXX"),
    Bank("37050000", "06", "Standardregel neue Fassung", "000001", "TESTDEFFXXX"),
    Bank("50010060", "09", "Eigene Regel", "000200", "TESTDEFFXXX"),
};

class IBANRegelTest : public ::testing::Test {
 protected:
  TTestInteraktion interaktion;
  TVerzeichnisOrdner ordner{kBanken};
  TBank bank{QStringList{ordner.Pfad()}};
};

}  // namespace

TEST_F(IBANRegelTest, DieRegelDerBankEntscheidetUeberDieIBAN) {
  struct Fall {
    const char* blz;
    const char* konto;
    TIBANErzeugung befund;
    const char* iban;  // with its BIC when formed
    const char* bic;
  } const faelle[] = {
      {"37040044", "0532013000", TIBANErzeugung::Erzeugt, "DE89370400440532013000", "COBADEFFXXX"},
      {"37040044", "0000000006", TIBANErzeugung::Erzeugt, "DE03370400440000000006", "COBADEFFXXX"},  // check digits below 10
      {"10010010", "0532013000", TIBANErzeugung::KeineBerechnung, "", ""},
      {"10010010", "0000000006", TIBANErzeugung::KeineBerechnung, "", ""},
      {"37050000", "0532013000", TIBANErzeugung::RegelUnbekannt, "", ""},
      {"50010060", "0532013000", TIBANErzeugung::RegelUnbekannt, "", ""},
      {"37040045", "0532013000", TIBANErzeugung::BankUnbekannt, "", ""},
      {"37040044", "532013000", TIBANErzeugung::Eingabe, "", ""},
      {"37040044", "05320130x0", TIBANErzeugung::Eingabe, "", ""},
      {"3704004x", "0532013000", TIBANErzeugung::Eingabe, "", ""},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(std::string(f.blz) + " " + f.konto);
    // A refusal right after a formed IBAN must not leave the earlier result behind.
    QString iban;
    QString bic;
    ASSERT_EQ(bank.BildeIBAN("37040044", "0532013000", iban, &bic), TIBANErzeugung::Erzeugt);
    iban.clear();
    bic.clear();
    EXPECT_EQ(bank.BildeIBAN(f.blz, f.konto, iban, &bic), f.befund);
    EXPECT_EQ(iban, f.iban);
    EXPECT_EQ(bic, f.bic);
    QString kurz;
    EXPECT_EQ(bank.ErzeugeIBAN(f.blz, f.konto, kurz), f.befund == TIBANErzeugung::Erzeugt);
  }
}

TEST_F(IBANRegelTest, ImplementierteRegelnImBankfenster) {
  const struct {
    const char* blz;
    bool implementiert;
    const char* text;
  } faelle[] = {
      {"37040044", true, "0000.00 (implementiert)"},
      {"10010010", true, "0001.00 (implementiert)"},
      {"37050000", false, "0000.01 (nicht implementiert)"},
      {"50010060", false, "0002.00 (nicht implementiert)"},
  };
  for (const auto& f : faelle) {
    ASSERT_TRUE(bank.SucheBLZ(f.blz)) << f.blz;
    EXPECT_EQ(bank.IBANRegelImplementiert(), f.implementiert) << f.blz;
    EXPECT_EQ(BankdatenTexte(bank).IBANRegel, f.text);
  }
}

TEST_F(IBANRegelTest, OlaCliNenntDenGrundDerAblehnung) {
  QTemporaryDir einstellungen;
  const auto lauf = [&](const char* blz, const char* konto) {
    return StarteCli({"bank", "iban", blz, konto, "--verzeichnis", ordner.Pfad()}, einstellungen.filePath("ola.ini"));
  };
  const TLauf standard = lauf("37040044", "532013000");
  EXPECT_EQ(standard.ausgang, 0);
  EXPECT_EQ(standard.aus, "DE89370400440532013000\n");
  const TLauf keine = lauf("10010010", "532013000");
  EXPECT_EQ(keine.ausgang, 1);
  EXPECT_TRUE(keine.aus.isEmpty());
  EXPECT_TRUE(keine.fehler.contains("Nach der IBAN-Regel 0001.00 der Bank wird für diese Bankverbindung keine IBAN berechnet."))
      << keine.fehler.toStdString();
  const TLauf unbekannt = lauf("50010060", "532013000");
  EXPECT_EQ(unbekannt.ausgang, 1);
  EXPECT_TRUE(unbekannt.fehler.contains("kann die IBAN nicht automatisch berechnet werden (IBAN-Regel 0002.00)"))
      << unbekannt.fehler.toStdString();
}
