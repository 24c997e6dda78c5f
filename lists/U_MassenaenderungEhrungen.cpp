/*
 * Drives the honour update: the default reference date and selection box, a date check, a count of
 * the members whose honour is due, a question with that count, and the update itself. Setting 226
 * presets the selection box, and setting 221 records it after an update.
 */
#include "lists/U_MassenaenderungEhrungen.h"

#include "core/U_OLA.h"
#include "base/U_Datum.h"
#include "base/U_Einstellungen.h"
#include "base/U_Interaktion.h"

namespace {
constexpr quint16 EinstellungSelektion = 221;
constexpr quint16 EinstellungJubiSelektiert = 226;
}  // namespace

QString EhrungenBezugsdatumVorgabe() { return DatumText(BezugsJahresEnde()); }

bool EhrungenSelektionMoeglich(const TOLA& datenbank) { return datenbank.AnzahlSelektiert() > 0; }

bool EhrungenSelektionVorgabe(const TOLA& datenbank) {
  return EhrungenSelektionMoeglich(datenbank) && EinstellungLesenZahl(EinstellungJubiSelektiert) == 1;
}

bool PruefeEhrungsdatum(const QString& text, qint32& datum) {
  // IstDatum is checked first, so TextZuDatum is reached only with a readable date.
  if (!IstDatum(text)) {
    Meldung(QStringLiteral("Ungültige Datumsangabe"), mtFehler);
    return false;
  }
  datum = TextZuDatum(text);
  return true;
}

int ZaehleFaelligeEhrungen(const TOLA& datenbank, bool nurSelektierte, qint32 datum) {
  int anzahl = 0;
  for (const auto& m : datenbank.Mitglieder)
    if ((!nurSelektierte || m->Selektiert) && m->FaelligeEhrung(datum) != 0) ++anzahl;
  return anzahl;
}

bool EhrungenAktualisieren(TOLA& datenbank, const QString& datumText, bool nurSelektierte) {
  qint32 datum = 0;
  if (!PruefeEhrungsdatum(datumText, datum)) return false;
  const QString keine = QStringLiteral("Es stehen für die ausgewählte Zeit keine Ehrungen zum aktualisieren an.");
  const int faellig = ZaehleFaelligeEhrungen(datenbank, nurSelektierte, datum);
  if (faellig == 0) {
    Meldung(keine);
    return false;
  }
  const QString frage = QStringLiteral("Hiermit werden die Ehrungen von %1 Mitgliedern unwiderruflich aktualisiert. "
                                       "Wollen Sie fortfahren?")
                            .arg(faellig);
  if (Meldung(frage, mtWarnung, kJa | kNein, 2) != erJa) return false;
  const int anzahl = datenbank.AktualisiereEhrungen(nurSelektierte, datum);
  // The update's own count can still be 0. In that case the same message shows and the window
  // stays open.
  if (anzahl == 0) {
    Meldung(keine);
    return false;
  }
  Meldung(QStringLiteral("%1 Datensätze wurden aktualisiert.").arg(anzahl));
  EinstellungSchreibenZahl(EinstellungSelektion, nurSelektierte ? 1 : 0);
  return true;
}
