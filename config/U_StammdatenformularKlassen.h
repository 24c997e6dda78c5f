#pragma once
// The rules of the two small dialogs of the club master data without their
// windows: "Beitragsklasse bearbeiten" and "Vereinskonto bearbeiten". Each
// form loads a record into control values, checks everything on confirm
// (messages and questions through U_Interaktion) and only then writes the
// record, so a refused confirm leaves the record as it was.

#include "core/U_OLA.h"

#include <QString>

#include <array>

class TBank;

namespace Stammdatenformular {
inline constexpr int MaxAltersklassen = 7;
inline constexpr int MaxSchluessellaenge = 5;

// Amounts in the German notation whatever the locale: "1234,50" (two
// places, no thousands separator).
QString BetragText(float betrag);
// Reads "12,5", "1.234,50" or "0"; false for anything else (a full stop as
// decimal separator included).
bool LeseBetrag(const QString& text, float& betrag);

// A key as stored: trimmed, upper case, at most five characters.
QString Schluessel(const QString& text);
// "1 Mitglied" / "3 Mitgliedern" for the questions naming the users of a key.
QString MitgliederText(int anzahl);
// Members of the list whose contribution key is exactly this key.
int NutzerDerBeitragsklasse(const TOLA& datenbank, const QString& schluessel);
// Members of the list whose account pays to the club account with this key.
int NutzerDesVereinskontos(const TOLA& datenbank, const QString& schluessel);

// The information text of "Infos..." in the class dialog.
QString Familieninfo();
}  // namespace Stammdatenformular

// ---- contribution class -------------------------------------------------------------

struct TAltersklassenzeile {
  int BisAlter = 150;
  QString Verwendungszweck;
  QString Betrag = QStringLiteral("0,00");
};

struct TBeitragsklassenwerte {
  QString Schluessel, Bezeichnung;
  bool Familienbeitrag = false;
  int Anzahl = 1;  // age classes shown, 1..7
  std::array<TAltersklassenzeile, Stammdatenformular::MaxAltersklassen> Zeilen;
  QString FamilienText = QStringLiteral("Familienbeitrag");
  QString FamilienBetrag = QStringLiteral("0,00");
  bool FesteZahl = false;   // "Feste Zahl erforderlich:"
  bool Hoechstzahl = false;  // "Höchstzahl einhalten:"
  int Zahl = 1;             // 1..9
  int ErwachsenAlter = 18;  // 0..99
  int Teilberechnung = 0;   // 0..13
  bool FaktorText = false;
};

class TBeitragsklassenformular {
 public:
  // The class is edited in place on Speichern; it may be a new one that is
  // not yet in the master data.
  TBeitragsklassenformular(TOLA& datenbank, TBtrKlasse& klasse);

  TBeitragsklassenwerte Werte;

  // A class without a key counts as new.
  bool IstNeu() const;
  QString Titel() const;        // "Beitragsklasse hinzufügen" / "... bearbeiten"
  QString Bestaetigung() const;  // "Hinzufügen" / "OK"
  // The read-only "von:" of row k (0-based): 0 for the first row, else the
  // upper age of the row before plus one.
  int VonAlter(int zeile) const;

  // Every check of the confirm in order; false after the first refusal (its
  // message has been shown). Asks before re-keying a class members use.
  bool Pruefen();
  // Pruefen, then the class takes over every value; false when refused.
  bool Speichern();

 private:
  bool WerteLesbar() const;
  TOLA& FDatenbank;
  TBtrKlasse& FKlasse;
};

// ---- club account ---------------------------------------------------------------------

struct TKontowerte {
  QString Schluessel, Bezeichnung, Kontoinhaber, Bankleitzahl, Kontonummer, IBAN, Glaeubigerident, Bankname;
};

class TKontoformular {
 public:
  // The bank directory may be null (no proposals, no bank check).
  TKontoformular(TOLA& datenbank, TVereinskonto& konto, TBank* bank);

  TKontowerte Werte;

  bool IstNeu() const;
  QString Titel() const;
  QString Bestaetigung() const;

  // ---- proposals when the cursor enters an empty field; true when filled ----
  bool IBANVorschlagen();
  bool InhaberVorschlagen();
  bool BanknameVorschlagen();

  bool Pruefen();
  bool Speichern();

 private:
  TOLA& FDatenbank;
  TVereinskonto& FKonto;
  TBank* FBank;
};
