#pragma once
// Total selection: the criteria of the window "Gesamtselektion", their
// evaluation over the member list, the checks and questions of its OK
// button, and the selection question asked before tables.

#include <QString>

#include <functional>

class TOLA;
class TMitglied;

// ---- criteria ----------------------------------------------------------------------

// The honorary-member box has three states.
enum class TEhrenmitgliedFilter { Egal, Nur, Ohne };

// The fields of the window. Every text field starts with "*" (no
// restriction for that bound); an empty text is a real bound.
struct TSelKriterien {
  QString NameVon = QStringLiteral("*"), NameBis = QStringLiteral("*");
  QString PLZVon = QStringLiteral("*"), PLZBis = QStringLiteral("*");
  QString OrtVon = QStringLiteral("*"), OrtBis = QStringLiteral("*");
  QString LandVon = QStringLiteral("*"), LandBis = QStringLiteral("*");
  QString GebVon = QStringLiteral("*"), GebBis = QStringLiteral("*");
  QString AltVon = QStringLiteral("*"), AltBis = QStringLiteral("*");
  bool Maenner = true, Frauen = true;
  QString EinVon = QStringLiteral("*"), EinBis = QStringLiteral("*");
  QString MitglVon = QStringLiteral("*"), MitglBis = QStringLiteral("*");
  QString AusVon = QStringLiteral("*"), AusBis = QStringLiteral("*");
  QString EhrVon = QStringLiteral("*"), EhrBis = QStringLiteral("*");
  TEhrenmitgliedFilter Ehrenmitglied = TEhrenmitgliedFilter::Egal;
  QString Abteilungen = QStringLiteral("*");
  int Gruppe = 0;  // entry of the group list: 0 "*", k = group k (1..32)
  bool Rechnung = true, Lastschrift = true, Mitfinanziert = true;
  QString Beitragsschluessel = QStringLiteral("*");
  QString BezahltVon = QStringLiteral("*"), BezahltBis = QStringLiteral("*");
  QString Vereinskonto = QStringLiteral("*");
  QString BlzVon = QStringLiteral("*"), BlzBis = QStringLiteral("*");
  QString BuchungVon = QStringLiteral("*"), BuchungBis = QStringLiteral("*");  // first debit
  QString ErstelltVon = QStringLiteral("*"), ErstelltBis = QStringLiteral("*");
  QString GeaendertVon = QStringLiteral("*"), GeaendertBis = QStringLiteral("*");
  bool NurSelektierte = false;        // "Nur selektierte Mitglieder berücksichtigen (UND)"
  bool SelektionBeibehalten = false;  // "Vorhandene Selektion beibehalten (ODER)"
};

// The first invalid bound in the window's check order, as its message
// ("Ungültiges Von-Geburtsdatum.", ...); empty when every bound is valid.
// The paid-until dates are not checked here.
QString PruefeKriterien(const TSelKriterien& kriterien);

// Counts the members that match (all rows, no short cut); with 'anwenden'
// every member's flag becomes the result through SetzeSelektion. A bound
// that cannot be read (an unchecked paid-until date) throws
// EKonvertierungsfehler before any flag changes.
int Selektiere(TOLA& datenbank, const TSelKriterien& kriterien, bool anwenden);

// The OK button of the window: checks, counts, reports or asks, applies.
// True when the selection was applied (the window closes).
bool SelektionBestaetigen(TOLA& datenbank, const TSelKriterien& kriterien);

// The status line of the window: "Momentan ist kein Mitglied selektiert." or
// "Momentan sind S von N Mitgliedern selektiert.".
QString SelektionsStatus(const TOLA& datenbank);

// ---- the selection question -------------------------------------------------------

enum TNurSelektierte : int { nsAbgebrochen = 0, nsAlle = 1, nsSelektierte = 2 };

// What the question window shows and answers.
struct TSelFrage {
  QString Status;              // "Momentan ist eins von N ..." / "Momentan sind S von N ..."
  bool SelektiertVorgabe = false;  // focus on "&Selektiert" (setting 221 holds 1)
  // Answer:
  int Ergebnis = nsAbgebrochen;
  bool AntwortMerken = false;  // "Antwort merken"
};

// An interaction that can show the question window implements this next to
// IInteraktion; FrageNurSelektierte uses it when the current interaction
// does. Otherwise a Yes/No/Cancel message asks (Ja: all, Nein: selected).
class ISelFrage {
 public:
  virtual ~ISelFrage() = default;
  // Fills Ergebnis and AntwortMerken.
  virtual void FrageNurSelektierte(TSelFrage& frage) = 0;
};

// The state of the main window's menu item "Nachfragen" after a question.
struct TNachfragenPunkt {
  bool Aktiv = false;
  bool Markiert = true;
};

// "Alle Mitglieder oder nur die selektierten?": 1 all members, 2 only the
// selected ones, 0 cancelled. Asks only when members are selected and no
// answer is remembered; a menu item given gets its state.
int FrageNurSelektierte(TOLA& datenbank, TNachfragenPunkt* nachfragen = nullptr);
