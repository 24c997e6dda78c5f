#pragma once
// "Mitgliedsdaten ersetzen": one search and replacement per field for many
// members at once, a counting pass and a changing pass over the same inputs.

#include <QString>

class TOLA;

// A row of the window: the box that enables it, "Suchtext:" and
// "Ersetzen durch:". "*" as search text applies to every value.
struct TErsetzZeile {
  bool Aktiv = false;
  QString Suche = QStringLiteral("*");
  QString Ersatz;
};

struct TErsetzKriterien {
  // "&Persönliche Angaben"
  TErsetzZeile Strasse, Postleitzahl, Wohnort, Land;
  // "&Vereinsbezogene Daten"
  TErsetzZeile Abteilungen;
  bool GruppeAktiv = false;
  int Gruppe = 0;  // 1..32; 0: no group chosen in the list
  bool GruppeSetzen = true;  // "Setzen"; false: "Löschen"
  TErsetzZeile Ehrung{false, QStringLiteral("*"), QStringLiteral("0")};
  // "&Beitragsdaten"
  TErsetzZeile Beitragsschluessel, GezahltBis;
  bool ZahlartAktiv = false;
  int Zahlart = 0;  // 0 "Rechnung", 1 "Lastschrift", 2 "Mitfinanzierung"
  // Only members with an account.
  TErsetzZeile Empfaengerkonto, Bankleitzahl, Kontoinhaber, Erstlastschrift;
  // "Änderungen der Daten nur auf selektierte Mitglieder anwenden"
  bool NurSelektierte = false;
};

struct TErsetzErgebnis {
  int Anzahl = 0;         // members that match (and are changed)
  int Uebersprungen = 0;  // left out: direct debit without account, co-financing without payer
  bool Fehler = false;    // a number or date could not be read; Anzahl is 0
};

// Every member of the list in list order (only the selected ones with
// NurSelektierte). A member matches when an enabled row applied; with
// 'anwenden' it takes over the changes and is stamped. A member that would
// get "Lastschrift" without an account or "Mitfinanzierung" without a payer
// is left as it is and counted in Uebersprungen. A number or date that
// cannot be read, or an honour above 255, ends the pass with the error
// "Ungültiges Zahlenformat eingegeben!" (the counting pass meets it before
// anything is written).
TErsetzErgebnis ErsetzeDaten(TOLA& datenbank, const TErsetzKriterien& kriterien, bool anwenden);

// ---- the buttons of the window ----

// "Zählen...": the information with the number found; returns it, or -1
// after the error message when a number or date could not be read.
int ZaehleErsetzungen(TOLA& datenbank, const TErsetzKriterien& kriterien);

// "Ausführen": checks the replacement texts for characters the file cannot
// hold (offering near letters) and the honour texts, counts, asks (default "Nein") and
// changes; setting 221 then records whether only selected members were
// changed. True when the changes were made (the window closes).
bool FuehreErsetzungAus(TOLA& datenbank, const TErsetzKriterien& kriterien);

// The selection box above the groups and the status bar.
struct TErsetzSelektion {
  bool Aktiv = false;
  bool Markiert = false;
  QString Text;
  QString Status;
};
TErsetzSelektion ErsetzSelektionAnzeigen(const TOLA& datenbank);
// Ticked at opening: setting 226 holds 1 and a member is selected.
bool ErsetzSelektionVorgabe(const TOLA& datenbank);
