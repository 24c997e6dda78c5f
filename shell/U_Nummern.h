#pragma once
// The member-number tools and the exit dialog without their windows: field
// checks with their messages, the confirmation, and the database operations
// they lead to. The windows only collect the fields and close on success.

#include <QString>
#include <QStringList>
#include <QVector>

class TOLA;
class TMitglied;

namespace Nummern {

// Highest number these tools hand out.
inline constexpr int HoechsteNeueNummer = 9999;

// A whole number of digits only, at most 'hoechstens'; false for anything
// else, also for digit strings too long for any integer.
bool LiesZahl(const QString& text, int hoechstens, int& zahl);

// ---- renumbering ----
// Checks start and step for 'anzahl' members (the error is shown); on
// success start and step are set.
bool PruefeNeuvergabe(const QString& startText, const QString& schrittText, int anzahl, int& start, int& schritt);
// "Ausführen...": check, confirm, renumber with the wait window, report.
// True when the numbers were given (the window closes).
bool NeuVergeben(TOLA& datenbank, const QString& startText, const QString& schrittText);

// ---- changing one number ----
// "Ausführen" of the number change: 'global' moves the member with the old
// number and every payer reference to it, otherwise only 'aktuell' changes.
// True when a number was changed (the window closes).
bool AendereNummer(TOLA& datenbank, TMitglied& aktuell, const QString& altText, const QString& neuText, bool global);

// ---- free numbers ----
struct TFreieAnzeige {
  QStringList Nummern;
  QString Kleinste, Hoechste;  // "-" for an empty list
};
TFreieAnzeige FreieNummernAnzeige(const TOLA& datenbank);

}  // namespace Nummern

namespace Austritt {

// Last day of this month and of the 24 months after it, as DatumText.
QStringList Termine(int heute);

enum class TAktion { Abbrechen, Termin, Sofort, Widerrufen };

// What the exit dialog shows when it opens.
struct TVorgabe {
  QString Text;
  QString Hinweis;
  bool WiderrufMoeglich = false;
  QString Datum;
  QString Grund;
};
// For one member, or with 'alleSelektierten' for every selected member
// (the member then only presets date and reason).
TVorgabe Vorgabe(const TMitglied& mitglied, bool alleSelektierten, int heute);

inline const QStringList& Gruende() {
  static const QStringList gruende = {QStringLiteral("Austritt"), QStringLiteral("Ausschluß"),
                                      QStringLiteral("Todesfall")};
  return gruende;
}

struct TWahl {
  TAktion Aktion = TAktion::Abbrechen;
  int Datum = 0;
  QString Grund;  // trimmed
};
// Checks a button of the dialog: schedule and remove now need a readable
// date (error shown, false: the dialog stays open).
bool PruefeWahl(TAktion aktion, const QString& datum, const QString& grund, TWahl& wahl);
// Applies the choice to one member; true = remove it now.
bool Anwenden(TOLA& datenbank, TMitglied& mitglied, const TWahl& wahl);

}  // namespace Austritt
