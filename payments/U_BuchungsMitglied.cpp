#include "payments/U_BuchungsMitglied.h"

#include "core/U_Mitglied.h"
#include "core/U_OLA.h"
#include "payments/U_SEPA.h"
#include "payments/U_SEPARegeln.h"

TBuchungsMitglieder::TBuchungsMitglieder(const TOLA& datenbank) {
  for (const auto& m : datenbank.Mitglieder) {
    if (!m->Konto) continue;
    // The first member of a reference or IBAN wins, as a linear search would find it.
    const QString& mandat = m->Konto->Mandatsreferenz;
    if (!mandat.isEmpty() && !FNachMandat.contains(mandat)) FNachMandat.insert(mandat, m.get());
    const QString iban = NormalisiereKennung(m->Konto->IBAN);
    if (!iban.isEmpty() && !FNachIBAN.contains(iban)) FNachIBAN.insert(iban, m.get());
  }
}

const TMitglied* TBuchungsMitglieder::Zu(const TSepaBuchung& buchung) const {
  if (const TMitglied* m = FNachMandat.value(buchung.Mandatsreferenz)) return m;
  return FNachIBAN.value(NormalisiereKennung(buchung.IBAN));
}

QString BuchungsBezeichnung(const TMitglied* mitglied, const TSepaBuchung& buchung) {
  if (mitglied) return QStringLiteral("Mitglied ") + mitglied->NummerText() + u' ' + mitglied->NameVorname();
  return QStringLiteral("Kontoinhaber ") + buchung.Kontoinhaber;
}
