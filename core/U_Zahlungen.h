#pragma once
// Payment runs: the checks of a member's payment data and of a payer's
// group, the amount and purpose text of one payment, the run over the member
// list and the two runs "Überprüfe Zahlungen" and "Erstelle Rechnungen"
// (their tables are shown by the windows), and taking over the provisional
// paid-until dates.

#include "core/U_Beitrag.h"
#include "core/U_Mitglied.h"

#include <QString>
#include <QStringList>

#include <unordered_map>
#include <vector>

class TOLA;

// ---- checks of one member -------------------------------------------------------

namespace Zahldaten {
inline constexpr quint32 KeineKlasse = 0x2;
inline constexpr quint32 FalscheKlasse = 0x4;
inline constexpr quint32 FehlerInKlasse = 0x8;
inline constexpr quint32 FalscheZahlart = 0x10;
inline constexpr quint32 ZahlerFehlt = 0x20;
inline constexpr quint32 ZahlerUnbekannt = 0x40;
inline constexpr quint32 ZahlerNichtSelbstzahlend = 0x80;
inline constexpr quint32 KeinKonto = 0x100;
inline constexpr quint32 KeineIBAN = 0x200;
inline constexpr quint32 KeineMandatsreferenz = 0x400;
inline constexpr quint32 KeinMandatsdatum = 0x800;
inline constexpr quint32 KeinEmpfaengerkonto = 0x1000;
inline constexpr quint32 FalschesEmpfaengerkonto = 0x2000;
}  // namespace Zahldaten

// The checks of one member's payment data; the flags above, 0 when all is
// well. 'klasse' gets the member's contribution class (null when none).
// With ohneBeitragspruefung the class checks (2, 4, 8) are left out.
quint32 PruefeZahldaten(const TMitglied& mitglied, qint32 datum, TBtrKlasse*& klasse, bool ohneBeitragspruefung);
// The texts of the set flags, joined by "; ".
QString ZahldatenText(quint32 flags);
// The hint of a paid-until date before the entry date (GezahltBisVorEintritt).
QString GezahltBisVorEintrittText(const TMitglied& mitglied);

// ---- checks of a payer's group ----------------------------------------------------

namespace Familie {
inline constexpr quint32 FehlerhafteZahlung = 0x1;
inline constexpr quint32 FalscheErwachsenenzahl = 0x2;
inline constexpr quint32 ZuVieleErwachsene = 0x4;
}  // namespace Familie

// Checks the payer's group (its MitfinanzierteListe, built before): members
// with faulty payment data, and the number of adults per family class.
quint32 PruefeFamilie(const TMitglied& zahler, qint32 datum);
QString FamilienText(quint32 flags);

// ---- one payment ----------------------------------------------------------------------

struct TZahlung {
  QString Text;
  double Summe = 0;
};

// Amount and purpose text of the payment of the payer's group (its
// MitfinanzierteListe, built before): the template with its placeholders for
// the period paid, then one entry "number name (purpose)" per member, joined
// by 'trenner'. A text longer than maxLaenge (> 0) shortens every name by the
// same number of characters. With zurSumme the fees go into the totals of
// the age classes; with vorlaeufigSetzen every member gets the computing
// date as provisional paid-until date (never before its paid-until date).
TZahlung Zahlungstext(const TMitglied& zahler, qint32 datum, const QString& vorlage, const QString& trenner,
                      int maxLaenge, bool zurSumme, bool vorlaeufigSetzen, bool ohneTeilberechnung);

// The members of the payer's group as "number name" entries after
// vorlage + trenner, names shortened to fit maxLaenge (> 0).
QString Mitgliederliste(const TMitglied& zahler, int maxLaenge, const QString& vorlage, const QString& trenner);

// ---- payer groups of a whole run ------------------------------------------------------

// Who names whom as payer, built once over the member list, so every group
// of a run comes without another walk over the list.
class TZahlerIndex {
 public:
  explicit TZahlerIndex(const TOLA& datenbank);
  // Rebuilds the payer's MitfinanzierteListe as TMitglied::Mitfinanzierte
  // does; 'position' is the payer's place in the member list. Returns the count.
  int BildeGruppe(TMitglied& zahler, size_t position, bool nurSelektierte) const;

 private:
  struct TEintrag {
    size_t Position;
    TMitglied* Mitglied;
  };
  static quint64 Schluessel(quint16 nummer, qint32 geburtsdatum);
  std::unordered_map<quint64, std::vector<TEintrag>> FGenannt;
};

// ---- the run -------------------------------------------------------------------------------

struct TZahlungsParameter {
  quint32 Zahlarten = 0;          // bit n: members with Zahlart n are payers
  double Summe = 0;               // out: sum of all computed payments
  bool OkListeFuehren = false;    // collect the payers without error or hint
  std::vector<TMitglied*> OkListe;
  std::vector<TMitglied*> FehlerListe;  // out: members with errors or hints
  bool NullAufnehmen = false;     // payers with zero amount also go into OkListe
  bool VorlaeufigSetzen = false;  // members of a payment get the provisional date
  bool NurSelektierte = false;    // only selected members are checked and counted
  bool OhneBeitragspruefung = false;  // no class checks, no family check, no amount
  bool EintrittPruefen = true;    // name members whose paid-until date lies before their entry
  // A direct-debit payer whose account has no mandate reference is no
  // finding (a special collection gives it a new mandate); a reference
  // without its date still is one.
  bool OhneMandatZulassen = false;
};

inline constexpr quint32 ZahlartBit(int zahlart) { return 1u << zahlart; }

// One run over the member list at the computing date (0: the contribution
// reference date): checks, amounts and hints in each member's HinweiseIntern.
void PruefeZahlungen(TOLA& datenbank, qint32 datum, bool ohneTeilberechnung, TZahlungsParameter& parameter);

// What the window of "Überprüfe Zahlungen" shows: the check table over
// FehlerListe (when Tabelle is set), then the information text.
struct TPruefergebnis {
  qint32 Rechendatum = 0;
  double Summe = 0;
  std::vector<TMitglied*> FehlerListe;
  bool Tabelle = false;
  QString Meldung;
};
TPruefergebnis UeberpruefeZahlungen(TOLA& datenbank, qint32 datum, bool ohneTeilberechnung, bool nurSelektierte);

// What the invoice run shows, in this order: the invoice table over
// Rechnungsmitglieder (when Rechnungstabelle is set) with the title suffix,
// or Rechnungsmeldung; then the check table over FehlerListe (when
// Fehlertabelle is set) and Fehlermeldung.
struct TRechnungsergebnis {
  qint32 Rechendatum = 0;
  double Summe = 0;
  std::vector<TMitglied*> Zahler;
  std::vector<TMitglied*> Rechnungsmitglieder;
  bool Rechnungstabelle = false;
  QString Titelzusatz;       // " (Rechendatum: DD.MM.YYYY)"
  QString Rechnungsmeldung;  // when there is no invoice table
  std::vector<TMitglied*> FehlerListe;
  bool Fehlertabelle = false;
  QString Fehlermeldung;
};
TRechnungsergebnis ErstelleRechnungen(TOLA& datenbank, qint32 datum, bool ohneTeilberechnung, bool mitNullbeitrag,
                                      bool nurSelektierte, bool vorlaeufigSetzen);

// "Vorläufige Rechendaten übernehmen": the provisional paid-until dates of
// the member list become the paid-until dates (never moving one back) and
// are cleared. Returns the number of members that had one.
int UebernehmeVorlaeufigeDaten(TOLA& datenbank);

// An amount as "1.234,56" (thousands ".", decimal comma).
QString BetragText(double betrag);
