// "Mitglieder importieren": copies members picked in another database into
// the member list or the archive, with or without the users they name.

#include "core/U_OLA.h"
#include "core/U_Beitrag.h"

#include "base/U_Interaktion.h"

namespace {

std::unique_ptr<TBenutzer> KopieVon(const TBenutzer& quelle) {
  auto kopie = std::make_unique<TBenutzer>();
  kopie->KopiereVon(quelle);
  return kopie;
}

}  // namespace

int TOLA::ImportiereMitglieder(const TOLA& quelle, const std::vector<const TMitglied*>& auswahl, TImportZiel ziel,
                               TImportBenutzer benutzer) {
  WartenZeigen(QStringLiteral("Importiere Mitglieder"));
  if (benutzer == ibMitkopieren) {
    // Copied users only gain a login with the right to change file settings,
    // and never as a second administrator; otherwise they are orphaned users,
    // so that authorship still resolves.
    const TBenutzer* aktuell = AktBenutzer();
    const bool darfAnmelden = aktuell && aktuell->HatRecht(Recht::Dateieinstellungen);
    for (int i = 0; i < quelle.Benutzer.Anzahl(); ++i) {
      auto kopie = KopieVon(quelle.Benutzer[i]);
      kopie->VollerName += QStringLiteral(" (kopiert)");
      const bool anmeldbar = darfAnmelden && !kopie->IstAdmin();
      (anmeldbar ? Benutzer : Fremdbenutzer).HaengeAn(std::move(kopie));
    }
    for (int i = 0; i < quelle.Fremdbenutzer.Anzahl(); ++i) Fremdbenutzer.HaengeAn(KopieVon(quelle.Fremdbenutzer[i]));
    TBenutzer::NeueGeneration();
  }

  // The next free number is the smallest unused one: tracked here instead
  // of searched per member.
  std::vector<bool> belegt(65536, false);
  for (const auto& m : Mitglieder) belegt[m->Mitgliedsnummer] = true;
  int frei = 1;
  auto naechsteFreie = [&belegt, &frei]() -> quint16 {
    while (frei <= 65535 && belegt[static_cast<size_t>(frei)]) ++frei;
    return frei <= 65535 ? static_cast<quint16>(frei) : 0;
  };

  int anzahl = 0;
  const size_t gesamt = auswahl.size();
  for (size_t i = 0; i < gesamt; ++i) {
    if (WartenAbgebrochen()) break;
    WartenFortschritt(double(i + 1) / double(gesamt));
    auto kopie = std::make_unique<TMitglied>(this);
    kopie->KopiereVon(*auswahl[i]);
    if (benutzer == ibVerfallen) {
      const double erstellt = kopie->Ersteller.Zeit;
      kopie->Ersteller.SetzeBenutzer(AktBenutzer(), false);
      kopie->Ersteller.Zeit = erstellt;
      kopie->Bearbeiter.SetzeBenutzer(nullptr, false);
    }
    kopie->Zahler.reset();
    // A paid-until date left at its default before the entry date was never
    // given: the member has paid up to the day before joining.
    if (kopie->GezahltBis == TMitglied::GezahltBisVorgabe && GezahltBisVorEintritt(*kopie))
      kopie->GezahltBis = kopie->Eintrittsdatum - 1;
    if (ziel == izAktiv) {
      const quint16 nummer = naechsteFreie();
      if (nummer == 0) {
        NaechsteFreieNummer();  // reports that no number is left
        break;
      }
      belegt[nummer] = true;
      kopie->Mitgliedsnummer = nummer;
      kopie->Austrittsdatum = 0;
      // Without its payer reference a co-financed member pays for itself.
      if (kopie->Zahlart == zaMitfinanziert) kopie->Zahlart = kopie->Konto ? zaLastschrift : zaRechnung;
      HaengeAn(std::move(kopie));
    } else {
      kopie->Mitgliedsnummer = 0;
      kopie->Konto.reset();
      HaengeAn(std::move(kopie), true);
    }
    ++anzahl;
  }
  if (anzahl > 0) MarkiereGeaendert();
  return anzahl;
}
