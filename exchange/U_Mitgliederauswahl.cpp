// The members picked for "Mitglieder importieren".

#include "exchange/U_Mitgliederauswahl.h"

#include "core/U_Mitglied.h"
#include "core/U_OLA.h"
#include "base/U_Allgemein.h"
#include "base/U_Interaktion.h"

#include <algorithm>

QString AuswahlText(const TMitglied& mitglied) {
  return mitglied.NummerText() + QLatin1Char(';') + mitglied.NameVorname() + QLatin1Char(';') + mitglied.Wohnort;
}

bool TMitgliederauswahl::Enthaelt(const TMitglied* mitglied) const {
  return std::any_of(Eintraege.begin(), Eintraege.end(),
                     [mitglied](const TEintrag& e) { return e.Mitglied == mitglied; });
}

bool TMitgliederauswahl::Fuege(const TMitglied* mitglied) {
  if (!mitglied || Enthaelt(mitglied)) return false;
  TEintrag eintrag{AuswahlText(*mitglied), mitglied};
  const auto stelle = std::upper_bound(Eintraege.begin(), Eintraege.end(), eintrag,
                                       [](const TEintrag& a, const TEintrag& b) { return a.Text < b.Text; });
  Eintraege.insert(stelle, std::move(eintrag));
  return true;
}

void TMitgliederauswahl::Entferne(int index) {
  if (index >= 0 && index < Anzahl()) Eintraege.erase(Eintraege.begin() + index);
}

void TMitgliederauswahl::Alle(const TOLA& quelle) {
  Eintraege.clear();
  Eintraege.reserve(quelle.Mitglieder.size());
  for (const auto& m : quelle.Mitglieder) Eintraege.push_back({AuswahlText(*m), m.get()});
  std::stable_sort(Eintraege.begin(), Eintraege.end(),
                   [](const TEintrag& a, const TEintrag& b) { return a.Text < b.Text; });
}

std::vector<const TMitglied*> TMitgliederauswahl::Mitglieder() const {
  std::vector<const TMitglied*> ergebnis;
  ergebnis.reserve(Eintraege.size());
  for (const auto& e : Eintraege) ergebnis.push_back(e.Mitglied);
  return ergebnis;
}

QStringList TMitgliederauswahl::Texte() const {
  QStringList texte;
  for (const auto& e : Eintraege) texte << e.Text;
  return texte;
}

const TMitglied* SucheNummer(const TOLA& quelle, const QString& text) {
  if (!IstGanzzahl(text)) {
    Meldung(QStringLiteral("Die Mitgliedsnummer muß eine ganze Zahl im Bereich von 1 bis 9999 sein."), mtFehler);
    return nullptr;
  }
  const qint64 nummer = text.toLongLong();
  if (nummer == 0) {
    Meldung(QStringLiteral("Die Mitgliedsnummer muß im Bereich von 1 bis 99999 liegen."), mtFehler);
    return nullptr;
  }
  const TMitglied* gefunden = nummer <= 65535 ? quelle.MitgliedNr(static_cast<quint16>(nummer)).Mitglied : nullptr;
  if (!gefunden)
    Meldung(QStringLiteral("Es wurde kein Mitglied mit der angegebenen Nummer gefunden."), mtFrage, kOK);
  return gefunden;
}
