/*
 * Backs the member-number tools and the exit dialog with plain functions. Each one reads the
 * dialog's text fields, reports any problem through Meldung, and only then calls into TOLA.
 * Renumbering runs PruefeNeuvergabe, asks for confirmation and then calls the database. The
 * single-number change checks both numbers and that the new one is unused. The exit functions
 * build the dialog's presets, validate the chosen button and then apply it. LiesZahl is the shared
 * digit parser, and the bool results tell the window whether to close.
 */
#include "shell/U_Nummern.h"

#include "core/U_Mitglied.h"
#include "core/U_OLA.h"
#include "base/U_Datum.h"
#include "base/U_Interaktion.h"

#include <QDate>

#include <limits>

namespace {

// Upper bound for parsing the old and new numbers in AendereNummer. Both are then cast to quint16,
// and this bound keeps that cast lossless. The new number is further limited to
// HoechsteNeueNummer.
constexpr int kHoechsteMitgliedsnummer = 65535;

// Commas pass this first check, but LiesZahl rejects them later, so input like "1,5" ends in the
// general range message rather than the digits-only one.
bool NurZiffernUndKommas(const QString& text) {
  for (QChar c : text)
    if (!c.isDigit() && c != QLatin1Char(',')) return false;
  return true;
}

// True for non-empty text made only of '0' and ','. "0", "00" or "0,0" get the greater-than-zero
// message, while an empty field falls through to LiesZahl and fails there.
bool IstNull(const QString& text) {
  if (text.isEmpty()) return false;
  for (QChar c : text)
    if (c != QLatin1Char('0') && c != QLatin1Char(',')) return false;
  return true;
}

void Fehler(const QString& text) { Meldung(text, mtFehler); }
void Warnung(const QString& text) { Meldung(text, mtWarnung); }

}  // namespace

// Accumulates in qint64 and stops as soon as the running value exceeds 'hoechstens', so very long
// digit strings cannot overflow. With hoechstens 9999, "10000" fails at its fifth digit. Leading
// zeros are accepted ("007" gives 7), and 'zahl' is written only on success.
bool Nummern::LiesZahl(const QString& text, int hoechstens, int& zahl) {
  if (text.isEmpty()) return false;
  qint64 wert = 0;
  for (QChar c : text) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    wert = wert * 10 + (c.unicode() - '0');
    if (wert > hoechstens) return false;
  }
  zahl = static_cast<int>(wert);
  return true;
}

// ---- renumbering ----------------------------------------------------------------------------------

bool Nummern::PruefeNeuvergabe(const QString& startText, const QString& schrittText, int anzahl, int& start,
                                int& schritt) {
  if (!NurZiffernUndKommas(startText) || !NurZiffernUndKommas(schrittText)) {
    Fehler(QStringLiteral("Als Mitgliedsnummern können nur Zahlen eingegeben werden."));
    return false;
  }
  if (IstNull(startText)) {
    Fehler(QStringLiteral("Es können nur Mitgliedsnummern größer als null vergeben werden."));
    return false;
  }
  const QString ungueltig =
      QStringLiteral("Geben Sie nur gültige Zahlen von 1 bis 9999 ein! Verringern Sie ggf. die Schrittbreite.");
  // Both fields are first read only against the int range. The tighter 9999 limit applies to the
  // last number produced, not to the inputs.
  constexpr int kGrenze = std::numeric_limits<qint32>::max();
  int s = 0, w = 0;
  if (!LiesZahl(startText, kGrenze, s) || !LiesZahl(schrittText, kGrenze, w)) {
    Fehler(ungueltig);
    return false;
  }
  if (w < 1) {
    Fehler(QStringLiteral("Die Schrittweite muss mindestens 1 betragen."));
    return false;
  }
  // The last number handed out is start + step × (anzahl − 1), computed in 64 bits. For example,
  // start 10, step 5 and 100 members give 10 + 5·99 = 505. With no members the factor is clamped
  // to 0, so the last number is the start itself.
  const qint64 letzte = qint64(s) + qint64(w) * qint64(std::max(anzahl - 1, 0));
  if (letzte > kGrenze) {
    Fehler(ungueltig);
    return false;
  }
  if (letzte > HoechsteNeueNummer) {
    Fehler(QStringLiteral("Bei der hier angegebenen Startnummer und Schrittweite lautet die höchste Mitgliedsnummer ") +
           QString::number(letzte) + QStringLiteral(". Die maximal höchstzulässige Nummer ist aber 9999."));
    return false;
  }
  // The outputs are set only after every check has passed.
  start = s;
  schritt = w;
  return true;
}

bool Nummern::NeuVergeben(TOLA& datenbank, const QString& startText, const QString& schrittText) {
  int start = 0, schritt = 0;
  if (!PruefeNeuvergabe(startText, schrittText, datenbank.AnzahlMitglieder(), start, schritt)) return false;
  // Any answer other than erOK stops here, before the database is touched.
  if (Meldung(QStringLiteral("Hiermit werden die Mitgliedsnummern neu vergeben. Eine Wiederherstellung der alten "
                             "Nummerierung ist dann nicht mehr möglich."),
              mtFehler, kOK | kAbbrechen, 2) != erOK)
    return false;
  // The wait window is closed right after NeueNummern returns, before any result message appears.
  TWartefenster warten(QStringLiteral("Neuvergabe der Mitgliedsnummern"));
  const TOLA::TNeuvergabe ergebnis = datenbank.NeueNummern(start, schritt);
  warten.Schliessen();
  // When TOLA reports that nothing was done, no message is added here and false keeps the window
  // open.
  if (!ergebnis.Ausgefuehrt) return false;
  const QString anfang = QStringLiteral("Inklusive Querverweisen wurden ") + QString::number(ergebnis.Anzahl) +
                         QStringLiteral(" Änderungen durchgeführt. ");
  // NichtGefunden counts payer references that could not be matched. Any non-zero count turns the
  // report into a warning, but the renumbering has already happened and true is still returned.
  if (ergebnis.NichtGefunden > 0)
    Warnung(anfang + QStringLiteral("Es konnte jedoch ") + QString::number(ergebnis.NichtGefunden) +
            QStringLiteral(" Mal kein Querverweis auf den Zahler gefunden werden. Prüfen Sie unbedingt die Mitglierliste!"));
  else
    Meldung(anfang + QStringLiteral("Es wurden alle Verweise auf Zahler gefunden."));
  return true;
}

// ---- changing one number --------------------------------------------------------------------------

bool Nummern::AendereNummer(TOLA& datenbank, TMitglied& aktuell, const QString& altText, const QString& neuText,
                            bool global) {
  // Both texts are trimmed and parsed up to 65535 before the quint16 casts below. The old number
  // is parsed even when 'global' is false, where it only has to be valid.
  int alt = 0, neu = 0;
  if (!LiesZahl(altText.trimmed(), kHoechsteMitgliedsnummer, alt) ||
      !LiesZahl(neuText.trimmed(), kHoechsteMitgliedsnummer, neu)) {
    Fehler(QStringLiteral("Ungültige Mitliedsnummer."));
    return false;
  }
  // Only the new number is range-checked; the old one may lie above 9999.
  if (neu < 1 || neu > HoechsteNeueNummer) {
    Warnung(QStringLiteral("Die Mitgliedsnummer muß im Bereich von 1 bis 9999 liegen."));
    return false;
  }
  // A number already held by any member is refused, in both modes.
  if (datenbank.MitgliedNr(static_cast<quint16>(neu)).Mitglied) {
    Warnung(QStringLiteral("Die Mitgliedsnummer ") + neuText + QStringLiteral(" ist bereits vergeben."));
    return false;
  }
  int anzahl = 0;
  // In global mode the member is looked up by the old number. If no member holds it, anzahl stays
  // 0 and the could-not-be-changed warning follows.
  if (global) {
    if (TMitglied* mitglied = datenbank.MitgliedNr(static_cast<quint16>(alt)).Mitglied)
      anzahl = datenbank.AendereNummer(*mitglied, static_cast<quint16>(neu), true);
  } else {
    anzahl = datenbank.AendereNummer(aktuell, static_cast<quint16>(neu), false);
  }
  if (anzahl == 0) {
    Warnung(QStringLiteral("Die Mitgliedsnummer konnte nicht geändert werden."));
    return false;
  }
  // anzahl is the count TOLA returns; here it only picks the singular or plural wording.
  if (anzahl == 1)
    Meldung(QStringLiteral("Die Mitgliedsnummer wurde bei einem Mitglied geändert."));
  else
    Meldung(QStringLiteral("Die Mitgliedsnummer wurde bei ") + QString::number(anzahl) +
            QStringLiteral(" Mitgliedern geändert."));
  return true;
}

// ---- free numbers ---------------------------------------------------------------------------------

Nummern::TFreieAnzeige Nummern::FreieNummernAnzeige(const TOLA& datenbank) {
  // The list is copied as is. When there are no members at all, both bounds are shown as "-"
  // instead of formatted numbers.
  const TOLA::TFreieNummern freie = datenbank.FreieNummern();
  TFreieAnzeige anzeige;
  anzeige.Nummern = freie.Nummern;
  const bool leer = datenbank.AnzahlMitglieder() == 0;
  anzeige.Kleinste = leer ? QStringLiteral("-") : TMitglied::NummerText(freie.Kleinste, &datenbank);
  anzeige.Hoechste = leer ? QStringLiteral("-") : TMitglied::NummerText(freie.Hoechste, &datenbank);
  return anzeige;
}

// ---- exit dialog ----------------------------------------------------------------------------------

QStringList Austritt::Termine(int heute) {
  // Normalises 'heute' to the first of its month, then for k = 0..24 adds k months and steps to
  // that month's last day, 25 entries in all. Starting from the first keeps addMonths from
  // clamping day 31 into shorter months. From 15 March the list starts 31 March, 30 April.
  const QDate tag = DatumNachTag(heute);
  const QDate monat(tag.year(), tag.month(), 1);
  QStringList termine;
  for (int k = 0; k <= 24; ++k) {
    const QDate erster = monat.addMonths(k);
    termine << DatumText(TagNachDatum(erster.addDays(erster.daysInMonth() - 1)));
  }
  return termine;
}

Austritt::TVorgabe Austritt::Vorgabe(const TMitglied& mitglied, bool alleSelektierten, int heute) {
  TVorgabe v;
  if (alleSelektierten) {
    v.Text = QStringLiteral("Hiermit werden alle selektierten Mitglieder gelöscht.");
    v.Hinweis = QStringLiteral("Bitte wählen Sie, ob die Mitglieder sofort gelöscht werden sollen, oder geben Sie ein "
                               "Austrittsdatum für späteres Löschen an!");
    v.WiderrufMoeglich = false;
  } else {
    v.Text = QStringLiteral("Hiermit wird ") + mitglied.VornameName() + QStringLiteral(" gelöscht.");
    v.Hinweis = QStringLiteral("Bitte wählen Sie, ob das Mitglied sofort gelöscht werden soll, oder geben Sie ein "
                               "Austrittsdatum für späteres Löschen an!");
    // Revocation is never offered for several selected members. For one member it is offered only
    // when an exit date is already recorded.
    v.WiderrufMoeglich = mitglied.HatAustritt();
  }
  // A recorded exit date is preset; otherwise 31 December of the current year. Date and reason
  // come from 'mitglied' even when all selected members are meant.
  v.Datum = mitglied.HatAustritt() ? DatumText(mitglied.Austrittsdatum)
                                   : DatumText(TagNachDatum(QDate(DatumNachTag(heute).year(), 12, 31)));
  v.Grund = mitglied.Austrittsgrund;
  return v;
}

// wahl is reset first. Only Termin and Sofort need a date and carry the trimmed reason, while
// Abbrechen and Widerrufen return true without further checks.
bool Austritt::PruefeWahl(TAktion aktion, const QString& datum, const QString& grund, TWahl& wahl) {
  wahl = TWahl{};
  wahl.Aktion = aktion;
  if (aktion == TAktion::Termin || aktion == TAktion::Sofort) {
    if (!IstDatum(datum)) {
      Fehler(QStringLiteral("Ungültiges oder kein Austrittsdatum angegeben."));
      return false;
    }
    wahl.Datum = TextZuDatum(datum);
    wahl.Grund = grund.trimmed();
  }
  return true;
}

// Termin and Sofort record the same exit with date and reason. They differ only in the return
// value, which tells the caller to delete the member at once.
bool Austritt::Anwenden(TOLA& datenbank, TMitglied& mitglied, const TWahl& wahl) {
  switch (wahl.Aktion) {
    case TAktion::Termin:
    case TAktion::Sofort: datenbank.ErfasseAustritt(mitglied, wahl.Datum, wahl.Grund); break;
    case TAktion::Widerrufen: datenbank.WiderrufeAustritt(mitglied); break;
    case TAktion::Abbrechen: break;
  }
  return wahl.Aktion == TAktion::Sofort;
}
