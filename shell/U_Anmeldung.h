#pragma once
// The login decisions that need no window: the greeting, the height of the
// user list, the texts of the password window and the check of a chosen
// user in the login window.

#include <QString>

class TBenutzer;
class TOLA;

namespace Anmeldung {
// Height of one row of the user list (pixels).
inline constexpr int Zeilenhoehe = 72;
// Rows the list shows at most without scrolling, and with more users.
inline constexpr int MaxZeilenOhneRollen = 10;
inline constexpr int ZeilenMitRollen = 7;
}  // namespace Anmeldung

// "Guten Morgen ", "Moin Moin ", "Hallo " or "Guten Abend " for the time of
// day of the time stamp.
QString Begruessung(double zeitstempel);

// Client height of the login window: r * 72 + 5 for r users (7 rows when
// there are more than 10), at most 90 % of the screen height.
int Anmeldehoehe(int anzahlBenutzer, int bildschirmhoehe);

// The name a row of the user list shows: the login name, with
// " (angemeldet)" for the user logged in now.
QString Zeilenname(const TBenutzer& benutzer, bool angemeldet);

// The texts of the password window.
struct TKennwortTexte {
  QString Titel = QStringLiteral("Mitgliederverwaltung");
  QString Zeile1 = QStringLiteral("Die Datei vvv");
  QString Zeile2 = QStringLiteral("ist durch ein Kennwort geschützt.");
};
// For the login window's chosen user, greeted at the time stamp.
TKennwortTexte KennwortTexteAnmeldung(const TBenutzer& benutzer, double zeitstempel);
// For the password re-entry of a protected action on the database.
TKennwortTexte KennwortTexteDatei(const TOLA& datenbank);

// The access profile counts at login: valid today and not expired before the
// database's last change (the administrator always).
bool ZugangGueltig(const TOLA& datenbank, const TBenutzer& benutzer);

// What a confirmed password does to the login window's choice.
enum class TAnmeldeWahl { Angemeldet, Abgelaufen, KennwortFalsch };
// The validity check (before the password is asked for).
TAnmeldeWahl PruefeZugang(const TOLA& datenbank, const TBenutzer& benutzer);
// The password check after the password window was confirmed.
TAnmeldeWahl PruefeKennwortEingabe(const TBenutzer& benutzer, const QString& kennwort);
// The message to a choice that does not log in (empty for Angemeldet).
QString AnmeldeMeldung(TAnmeldeWahl wahl);
