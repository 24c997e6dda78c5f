// The contribution of a member.

#include "core/U_Mitglied.h"

// Provisional: the fee is the plain amount of the member's contribution
// class (its first age class), -1 when no class is found or the class has no
// amount. The full calculation with age classes at the contribution reference
// date, partial periods and the family rules replaces this function.
float TMitglied::Beitrag(qint32 datum, bool ohneTeilberechnung) const {
  Q_UNUSED(datum);
  Q_UNUSED(ohneTeilberechnung);
  const TBtrKlasse* klasse = Beitragsklasse();
  if (!klasse || klasse->Altersklassen.empty()) return -1;
  return klasse->Altersklassen.front()->Betrag;
}
