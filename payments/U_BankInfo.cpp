#include "payments/U_BankInfo.h"

#include "payments/U_Bank.h"
#include "payments/U_BankStand.h"

namespace {

QString Zustand(bool implementiert) {
  return implementiert ? QStringLiteral(" (implementiert)") : QStringLiteral(" (nicht implementiert)");
}

QString Ziffern(int wert, int stellen) { return QStringLiteral("%1").arg(wert, stellen, 10, QLatin1Char('0')); }

}  // namespace

QString PruefverfahrenText(int verfahren, bool implementiert) {
  return Ziffern(verfahren, 3) + Zustand(implementiert);
}

QString IBANRegelText(int regel, int version, bool implementiert) {
  return Ziffern(regel, 4) + QLatin1Char('.') + Ziffern(version, 2) + Zustand(implementiert);
}

TBankdatenTexte BankdatenTexte(const TBank& bank) {
  TBankdatenTexte t;
  t.Bezeichnung = bank.Bezeichnung();
  t.Kurzbezeichnung = bank.Kurzbezeichnung();
  t.Sitz = bank.Postleitzahl() + QLatin1Char(' ') + bank.Ort();
  t.Pruefverfahren = PruefverfahrenText(bank.Pruefverfahren(), bank.PruefverfahrenImplementiert());
  t.BIC = bank.BIC();
  t.IBANRegel = IBANRegelText(bank.IBANRegel(), bank.IBANRegelVersion(), bank.IBANRegelImplementiert());
  return t;
}

QString BankverzeichnisStandText(const TBank& bank, int heute) {
  return QStringLiteral("BLZ-Verzeichnis ") + BankStandText(LiesBankStand(bank.Ordner()), heute);
}
