#include "payments/U_SEPAUmstellung.h"

#include "core/U_Mitglied.h"
#include "core/U_OLA.h"
#include "payments/U_Bank.h"
#include "base/U_Datum.h"
#include "base/U_Interaktion.h"

namespace {

bool IBANFehlt(const TMitgliedsbank& b) {
  const QString blz = b.Bankleitzahl.trimmed();
  return b.IBAN.trimmed().isEmpty() && !blz.isEmpty() && blz != QLatin1String("00000000");
}

}  // namespace

// ---- the member list of a database ----------------------------------------------------------

int TOLASEPAMitglieder::Anzahl() const { return static_cast<int>(FDatenbank.Mitglieder.size()); }

bool TOLASEPAMitglieder::HatKonto(int index) const {
  return FDatenbank.Mitglieder[static_cast<size_t>(index)]->Konto != nullptr;
}

TMitgliedsbank TOLASEPAMitglieder::Bank(int index) const {
  const TMitgliedskonto& konto = *FDatenbank.Mitglieder[static_cast<size_t>(index)]->Konto;
  TMitgliedsbank b;
  b.Bankleitzahl = konto.Bankleitzahl;
  b.Kontonummer = konto.Kontonummer;
  b.IBAN = konto.IBAN;
  b.Mandatsreferenz = konto.Mandatsreferenz;
  if (konto.Mandatsdatum > 0) b.Mandatsdatum = DatumNachTag(konto.Mandatsdatum);
  return b;
}

void TOLASEPAMitglieder::SetzeBank(int index, const TMitgliedsbank& bank) {
  TMitglied& m = *FDatenbank.Mitglieder[static_cast<size_t>(index)];
  TMitgliedskonto& konto = *m.Konto;
  konto.Bankleitzahl = bank.Bankleitzahl;
  konto.Kontonummer = bank.Kontonummer;
  konto.IBAN = bank.IBAN;
  konto.Mandatsreferenz = bank.Mandatsreferenz;
  konto.Mandatsdatum = bank.Mandatsdatum.isValid() ? TagNachDatum(bank.Mandatsdatum) : 0;
  m.Geaendert();
}

QString TOLASEPAMitglieder::MandatsreferenzVorschlag(int index) const {
  const TMitglied& m = *FDatenbank.Mitglieder[static_cast<size_t>(index)];
  return m.MandatsreferenzVorschlag(m.Vorname, m.Geburtsdatum);
}

void TOLASEPAMitglieder::MarkiereGeaendert() { FDatenbank.MarkiereGeaendert(); }

TIBANZaehlung IBANBerechnen(TBank& bank, ISEPAMitglieder& mitglieder) {
  TIBANZaehlung zahl;
  for (int i = 0; i < mitglieder.Anzahl(); ++i) {
    if (!mitglieder.HatKonto(i)) continue;
    TMitgliedsbank b = mitglieder.Bank(i);
    if (!IBANFehlt(b)) continue;
    QString iban;
    QString bic;
    const int pruefung = bank.PruefeKonto(b.Bankleitzahl, b.Kontonummer);
    if ((pruefung != bpOK && pruefung != bpKeinVerfahren) ||
        bank.BildeIBAN(b.Bankleitzahl, b.Kontonummer, iban, &bic) != TIBANErzeugung::Erzeugt) {
      ++zahl.Fehlgeschlagen;
      continue;
    }
    b.IBAN = iban;
    if (b.BIC.trimmed().isEmpty()) b.BIC = bic;
    mitglieder.SetzeBank(i, b);
    ++zahl.Erzeugt;
  }
  if (zahl.Erzeugt > 0) mitglieder.MarkiereGeaendert();
  Meldung(QStringLiteral("Es wurde bei %1 Mitgliedern die IBAN generiert. Bei %2 konnte leider keine IBAN automatisch berechnet werden.")
              .arg(zahl.Erzeugt)
              .arg(zahl.Fehlgeschlagen),
          mtInformation, kOK);
  return zahl;
}

int MandateGenerieren(ISEPAMitglieder& mitglieder, const QDate& datum) {
  if (!datum.isValid()) {
    Meldung(QStringLiteral("Das Datum des Mandats ist ungültig. Es wurden keine Mandate erstellt."), mtFehler, kOK);
    return 0;
  }
  int vorhanden = 0;
  for (int i = 0; i < mitglieder.Anzahl(); ++i)
    if (mitglieder.HatKonto(i) && !mitglieder.Bank(i).Mandatsreferenz.trimmed().isEmpty()) ++vorhanden;

  bool vorhandeneErsetzen = false;
  if (vorhanden > 0) {
    vorhandeneErsetzen =
        Meldung(QStringLiteral("Bei %1 Mitgliedern ist bereits eine Mandatsreferenz eingetragen. "
                               "Sollen diese Mandatsreferenzen durch neu generierte ersetzt werden?")
                    .arg(vorhanden),
                mtFrage, kJa | kNein, 2) == erJa;
    if (!vorhandeneErsetzen &&
        Meldung(QStringLiteral("Sollen nur für die Mitglieder ohne Mandatsreferenz Mandate generiert werden?"), mtFrage,
                kJa | kNein, 2) != erJa)
      return 0;
  }

  int anzahl = 0;
  for (int i = 0; i < mitglieder.Anzahl(); ++i) {
    if (!mitglieder.HatKonto(i)) continue;
    TMitgliedsbank b = mitglieder.Bank(i);
    if (!vorhandeneErsetzen && !b.Mandatsreferenz.trimmed().isEmpty()) continue;
    b.Mandatsreferenz = mitglieder.MandatsreferenzVorschlag(i);
    b.Mandatsdatum = datum;
    mitglieder.SetzeBank(i, b);
    ++anzahl;
  }
  if (anzahl > 0) mitglieder.MarkiereGeaendert();
  Meldung(QStringLiteral("Es wurden bei %1 Mitgliedern die Mandate erstellt.").arg(anzahl), mtInformation, kOK);
  return anzahl;
}
