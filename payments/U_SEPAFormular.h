#pragma once
// The booking form of the SEPA window without the window: the texts of the
// fields, how they are read back into a booking (with the refusals and their
// messages, in the order the user meets them), the change tracking of the
// shown booking, and the rules of the collection date and the run dialogs.

#include "payments/U_SEPA.h"

#include <QString>

#include <functional>

// The texts of the form fields, as the user sees and types them.
struct TSepaFormular {
  QString Kontoinhaber;
  QString IBAN;  // in groups of four when shown
  QString Mandatsreferenz;
  QString Betrag;  // "12,50"
  QString Mandatsdatum;  // "dd.mm.yyyy", empty = no date
  QString Verwendungszweck;
  QString Kundenreferenz;

  bool operator==(const TSepaFormular&) const = default;
};

namespace SepaFormular {
inline constexpr int NameLaenge = 35;
inline constexpr int IBANLaenge = 42;
inline constexpr int MandatLaenge = 35;
inline constexpr int BetragLaenge = 10;
inline constexpr int DatumLaenge = 13;
inline constexpr int ZweckLaenge = 140;
inline constexpr int KundenreferenzLaenge = 35;
}  // namespace SepaFormular

// ---- amounts and dates ----
// A proper decimal number: optional minus, digits, at most one decimal
// separator ("," or ".") followed by digits ("12", "12,5", "12,50", ",5").
// "1,2,3", ",", "" and anything with letters are refused (false).
bool LiesBetrag(const QString& text, double& betrag);
// "12,50" (two decimals, comma).
QString FormularBetrag(double betrag);
// "1.234,50 €".
QString GesamtbetragText(double betrag);
// "dd.mm.yyyy" or empty (0 = no date); false for any other text.
bool LiesMandatsdatum(const QString& text, double& datum);
QString MandatsdatumText(double datum);

// ---- form <-> booking ----
TSepaFormular FormularAus(const TSepaBuchung& buchung);
// Steps before the IBAN check: the amount must be a number, the holder not
// empty, the mandate date a date. The error text, empty when they pass.
QString PruefeVorIBAN(const TSepaFormular& formular);
// Builds the booking (trimmed, blanks out of IBAN and mandate reference,
// Buchungsart 0) and checks amount > 0 and a purpose. The error text, empty
// when the booking may be written. Never throws.
QString BaueBuchung(const TSepaFormular& formular, TSepaBuchung& buchung);

// ---- captions ----
// "Formular 3 von 5", with " (geändert)" when changed.
QString FormularTitel(int nummer, int anzahl, bool geaendert);
// "Verwendungszweck (12/140 Zeichen)".
QString ZweckBeschriftung(int laenge);
// "SEPA-Lastschriften - [name.rok]".
QString SepaFenstertitel(const QString& dateiname);

// ---- editing the batch one booking at a time ----
// Keeps the number of the shown booking and whether its form was changed;
// every refusal and question goes through the interaction. The IBAN question
// (the bank directory's dialogue) is handed in; it answers true to accept.
class TSepaBearbeitung {
 public:
  using TIBANFrage = std::function<bool(const QString& iban)>;
  TSepaBearbeitung(TSepa& sepa, TIBANFrage ibanFrage);

  TSepa& Sepa() { return FSepa; }
  int Nummer() const { return FNummer; }
  int Anzahl() const { return FSepa.AnzahlBuchungen(); }
  bool Geaendert() const { return FGeaendert; }
  void MarkiereGeaendert() { FGeaendert = true; }
  bool HatVorherige() const { return FNummer > 1; }
  bool HatNaechste() const { return FNummer < Anzahl(); }

  // The stored booking at the shown number as a form.
  TSepaFormular Formular() const;
  // Shows booking n (clipped to 1..Anzahl) unchanged; no question.
  void Zeige(int nummer);

  // Saves the form at the shown number; false after a refusal.
  bool Speichere(const TSepaFormular& formular);
  // Before leaving a changed form: "Ja" saves (false when that fails), "Nein"
  // drops the change, "Abbrechen" stays (false). True for an unchanged form.
  bool Verlasse(const TSepaFormular& formular);
  // Leave, then show booking n; false when the user stayed.
  bool GeheZu(int nummer, const TSepaFormular& formular);
  // Leave, append a blank booking and show it.
  bool Hinzufuegen(const TSepaFormular& formular);
  // Leave, ask, remove the shown booking; refused for the only booking.
  bool Entferne(const TSepaFormular& formular);
  // Appends a booking for the member and shows it; the error names the member.
  bool FuegeMitgliedEin(const TMitglied& mitglied);

 private:
  TSepa& FSepa;
  TIBANFrage FIBANFrage;
  int FNummer = 1;
  bool FGeaendert = false;
};

// ---- collection date (dialog "DTA-Datei erstellen") ----
// The date the picker starts at for a proposed date.
int StartAbbuchungsdatum(int vorschlag, int heute);
// The refusal for a chosen date, empty when it may be used.
QString PruefeAbbuchungsdatum(int datum, int heute);

// ---- the run dialogs ----
// "Mitgliedsbeiträge 2025 vom 16.12.2024".
QString BeitragsBeschreibung(int rechendatum, int heute);
// "Sonderbeiträge vom 16.12.2024".
QString SonderBeschreibung(int heute);
// Entries of the club account list: "key;Bezeichnung".
QStringList KontenEintraege(const TOLA& datenbank);
