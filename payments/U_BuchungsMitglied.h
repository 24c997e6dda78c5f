#pragma once
// Which member a booking of a SEPA batch belongs to. The batch record keeps
// no member number; the payer is found again by the booking's mandate
// reference, else by its IBAN.

#include <QHash>
#include <QString>

class TOLA;
class TMitglied;
struct TSepaBuchung;

class TBuchungsMitglieder {
 public:
  // Reads every member's account once.
  explicit TBuchungsMitglieder(const TOLA& datenbank);
  // The payer with the booking's mandate reference, else the first with its
  // IBAN; null when there is none.
  const TMitglied* Zu(const TSepaBuchung& buchung) const;

 private:
  QHash<QString, const TMitglied*> FNachMandat;
  QHash<QString, const TMitglied*> FNachIBAN;
};

// How a finding names the booking: "Mitglied 17 Berger, Zoë", or
// "Kontoinhaber Zoë Berger" when no member is known.
QString BuchungsBezeichnung(const TMitglied* mitglied, const TSepaBuchung& buchung);
