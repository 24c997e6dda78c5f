#pragma once
// The booking form of the debit/credit batch window without the window: the
// texts of the fields and the remittance grid, how they are read back into
// a booking (refusals in the order the user meets them), the master data
// form, the totals as shown, and the captions.

#include "payments/U_FormularBearbeitung.h"
#include "payments/U_ZEB.h"

#include <QString>

#include <array>
#include <functional>

namespace ZEBFormular {
inline constexpr int NameLaenge = 27;
inline constexpr int BLZLaenge = 10;     // "123 456 78"
inline constexpr int KontoLaenge = 13;   // "1 234 567 890"
inline constexpr int BetragLaenge = 10;
inline constexpr int ZweckLaenge = 27;
inline constexpr int BeschreibungLaenge = 54;
inline constexpr int MassenBetragLaenge = 15;
inline constexpr int Spalten = 2;  // the grid of remittance lines 2..14
inline constexpr int Zeilen = 7;
}  // namespace ZEBFormular

// The remittance line (2..14) a grid cell shows; 0 for the one cell without a line.
int ZEBZellenzeile(int spalte, int zeile);

// The texts of the form fields, as the user sees and types them.
struct TZEBFormular {
  QString Kontoinhaber;
  QString Bankleitzahl;  // display form "123 456 78"
  QString Kontonummer;   // display form "1 234 567 890"
  QString Betrag;        // "12,50"
  std::array<QString, ZebDatei::Zweckzeilen> Zweck;  // index 0 = line 1

  QString& Zeile(int k) { return Zweck[static_cast<size_t>(k - 1)]; }
  const QString& Zeile(int k) const { return Zweck[static_cast<size_t>(k - 1)]; }
  bool operator==(const TZEBFormular&) const = default;
};

// "12,50".
QString ZEBFormularBetrag(float betrag);
TZEBFormular ZEBFormularAus(const TZEBBuchung& buchung);
// Steps before the bank check: a proper decimal amount, a holder. The error
// text, empty when they pass.
QString PruefeZEBVorBank(const TZEBFormular& formular);
// Bank code and account as stored: without blanks, zeros on the left, cut
// to 8 and 10 characters.
QString ZEBBankleitzahl(const QString& eingabe);
QString ZEBKontonummer(const QString& eingabe);
// Builds the booking (trimmed lines, cut to 27) and checks amount > 0 and a
// first remittance line. The error text, empty when it may be written.
QString BaueZEBBuchung(const TZEBFormular& formular, TZEBBuchung& buchung);

// The bank check of a booking or the master record: bank code and account
// alone (the batch holds no IBAN), through the directory's dialogue. Without
// a directory only missing input is refused (when it is not allowed).
class TBank;
bool FrageZEBKonto(TBank* bank, const QString& blz, const QString& konto, bool leerErlaubt);

// ---- captions ----
// "Lastschriften - [name.lsv]" / "Gutschriften - [name.gsv]".
QString ZEBFenstertitel(int dateiart, const QString& dateiname);
// "Abbuchungsbetrag" / "Überweisungsbetrag".
QString ZEBBetragBeschriftung(int dateiart);

// ---- master data ("Buchungsstammdaten") ----
struct TZEBStammFormular {
  QString Referenznummer;
  QString Bankname;
  QString Vereinsbezeichnung;
  QString Beschreibung;
  QString Bankleitzahl;  // display form
  QString Kontonummer;   // display form
};
TZEBStammFormular ZEBStammFormularAus(const TZEBStammsatz& stamm);
// The checks after the bank check; the error text, empty when they pass.
QString PruefeZEBStammdaten(const TZEBStammFormular& formular);
// Writes the form into the master record (reference with zeros to 10,
// trimmed names, the description cut to 54).
void UebernimmZEBStammdaten(const TZEBStammFormular& formular, TZEBStammsatz& stamm);

// ---- totals ("Zahlungen summieren") ----
struct TZEBSummenTexte {
  QString Anzahl;
  QString Betraege;  // "#,##0.00"
  QString Kontonummern;
  QString Bankleitzahlen;
};
TZEBSummenTexte ZEBSummenTexte(const TZEBSumme& summe);

// ---- editing the batch one booking at a time ----
// The bank check of bank code and account (blanks removed) is handed in; it
// answers true to accept.
class TZEBBearbeitung : public TFormularBearbeitung<TZEBFormular> {
 public:
  using TKontoFrage = std::function<bool(const QString& blz, const QString& konto)>;
  TZEBBearbeitung(TZEB& zeb, TKontoFrage kontoFrage);

  TZEB& Zeb() { return FZeb; }
  int Anzahl() const override { return FZeb.AnzahlBuchungen(); }
  // The stored booking at the shown number as a form.
  TZEBFormular Formular() const;

 protected:
  bool SchreibeFormular(const TZEBFormular& formular) override;
  bool HaengeLeereAn() override { return FZeb.NeueBuchung(); }
  void LoescheNummer(int nummer) override { FZeb.LoescheSatz(nummer); }

 private:
  TZEB& FZeb;
  TKontoFrage FKontoFrage;
};
