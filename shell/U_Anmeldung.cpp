/*
 * Pure helpers for the login flow with no window state. Greeting and list height come from
 * numbers, password texts come from user or database, and the access and password checks are
 * mapped to TAnmeldeWahl, whose non-success values have fixed messages.
 */
#include "shell/U_Anmeldung.h"

#include "core/U_OLA.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

QString Begruessung(double zeitstempel) {
  // Minutes since midnight; before day 0 the fraction still counts forward
  // from midnight (-1.25 is 06:00).
  const double bruchteil = std::fabs(zeitstempel - std::trunc(zeitstempel));
  // The 1e-6 lifts a product that lands a hair below a whole minute onto it. The clamp keeps the
  // result in 0–1439.
  const int minuten = std::clamp(static_cast<int>(std::floor(bruchteil * 1440.0 + 1e-6)), 0, 1439);
  // Bands in minutes: 0–179 evening, 180–539 morning, 540–719 "Moin Moin", 720–1079 "Hallo", from
  // 1080 evening again.
  if (minuten < 3 * 60) return QStringLiteral("Guten Abend ");
  if (minuten < 9 * 60) return QStringLiteral("Guten Morgen ");
  if (minuten < 12 * 60) return QStringLiteral("Moin Moin ");
  if (minuten < 18 * 60) return QStringLiteral("Hallo ");
  return QStringLiteral("Guten Abend ");
}

int Anmeldehoehe(int anzahlBenutzer, int bildschirmhoehe) {
  // 12 users give 7 rows, 7*72+5 = 509; 3 give 221; 10 give 725; a negative count gives 0 rows,
  // height 5. On a 1080-pixel screen the cap is 972.
  const int zeilen = anzahlBenutzer > Anmeldung::MaxZeilenOhneRollen ? Anmeldung::ZeilenMitRollen
                                                                      : std::max(anzahlBenutzer, 0);
  const int hoehe = zeilen * Anmeldung::Zeilenhoehe + 5;
  return std::min(hoehe, bildschirmhoehe * 9 / 10);
}

QString Zeilenname(const TBenutzer& benutzer, bool angemeldet) {
  return angemeldet ? benutzer.Name + QStringLiteral(" (angemeldet)") : benutzer.Name;
}

TKennwortTexte KennwortTexteAnmeldung(const TBenutzer& benutzer, double zeitstempel) {
  TKennwortTexte texte;
  texte.Titel = QStringLiteral("Anmeldung");
  texte.Zeile1 = Begruessung(zeitstempel) + benutzer.Name + QStringLiteral(",");
  texte.Zeile2 = QStringLiteral(
      "die Anmeldung erfordert ein Kennwort. Alternativ können Sie in den Einstellungen auch einen Standard-Login "
      "hinterlegen.");
  return texte;
}

TKennwortTexte KennwortTexteDatei(const TOLA& datenbank) {
  TKennwortTexte texte;
  // Only Zeile1 changes, to the file name without its folder; the title and Zeile2 keep their
  // defaults.
  texte.Zeile1 = QStringLiteral("Die Datei ") + QFileInfo(datenbank.Dateiname).fileName();
  return texte;
}

bool ZugangGueltig(const TOLA& datenbank, const TBenutzer& benutzer) {
  // The database's change time is floored to a whole day before the profile is checked against it.
  return benutzer.IstGueltig(static_cast<qint32>(std::floor(datenbank.Aenderungszeit)));
}

TAnmeldeWahl PruefeZugang(const TOLA& datenbank, const TBenutzer& benutzer) {
  return ZugangGueltig(datenbank, benutzer) ? TAnmeldeWahl::Angemeldet : TAnmeldeWahl::Abgelaufen;
}

TAnmeldeWahl PruefeKennwortEingabe(const TBenutzer& benutzer, const QString& kennwort) {
  return benutzer.PruefeKennwort(kennwort) ? TAnmeldeWahl::Angemeldet : TAnmeldeWahl::KennwortFalsch;
}

QString AnmeldeMeldung(TAnmeldeWahl wahl) {
  switch (wahl) {
    case TAnmeldeWahl::Abgelaufen:
      return QStringLiteral("Das Zugangsprofil ist abgelaufen. Kontaktieren Sie den Administrator.");
    case TAnmeldeWahl::KennwortFalsch: return QStringLiteral("Das Kennwort ist falsch, probieren Sie es nochmal.");
    // Angemeldet has no message and gives an empty string.
    default: return {};
  }
}
