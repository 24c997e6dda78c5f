// The member list and the archive of the database: appending, the index by
// number, counters, navigation and search, member numbers, payer checks,
// adding, editing and removing members, selection flags and honours.

#include "core/U_OLA.h"

#include "base/U_Zeichensatz.h"
#include "base/U_Allgemein.h"
#include "base/U_Datum.h"
#include "base/U_Interaktion.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace {

constexpr int HoechsteNummer = 65535;

// Position of a member in a list by pointer (0 when it is not there).
int PositionIn(const std::vector<std::unique_ptr<TMitglied>>& liste, const TMitglied* mitglied) {
  if (!mitglied) return 0;
  const auto treffer = std::find_if(liste.begin(), liste.end(), [mitglied](const auto& m) { return m.get() == mitglied; });
  return treffer == liste.end() ? 0 : static_cast<int>(treffer - liste.begin()) + 1;
}

// Payer reference key: number and birth date.
quint64 VerweisSchluessel(quint16 nummer, qint32 geburtsdatum) {
  return (quint64(nummer) << 32) | quint32(geburtsdatum);
}

void Fortschritt(size_t i, size_t n) {
  if (n > 0 && (i % 64 == 0 || i + 1 == n)) WartenFortschritt(double(i + 1) / double(n));
}

}  // namespace

// ---- appending and the index ------------------------------------------------------

TMitglied& TOLA::HaengeAn(std::unique_ptr<TMitglied> mitglied, bool archiv) {
  mitglied->SetzeDatenbank(this);
  TMitglied& m = *mitglied;
  if (archiv) {
    if (!m.Selektiert) ++FAnzahlArchiv;
    Archiv.push_back(std::move(mitglied));
    return m;
  }
  const bool indexAktuell = FIndexGueltig && FIndexGeneration == TMitglied::Generation() && FIndexAnzahl == Mitglieder.size();
  Mitglieder.push_back(std::move(mitglied));
  if (m.Selektiert) ++FAnzahlSelektiert;
  if (m.HatAustritt()) ++FAnzahlMitAustritt;
  // The new member is the last one: it is the first with its number only
  // when no earlier member has it.
  if (indexAktuell) {
    qint32& eintrag = FIndex[m.Mitgliedsnummer];
    if (eintrag == 0) eintrag = static_cast<qint32>(Mitglieder.size());
    FIndexAnzahl = Mitglieder.size();
  }
  return m;
}

void TOLA::BaueIndex() const {
  FIndex.assign(HoechsteNummer + 1, 0);
  for (size_t i = Mitglieder.size(); i-- > 0;) FIndex[Mitglieder[i]->Mitgliedsnummer] = static_cast<qint32>(i + 1);
  FIndexGueltig = true;
  FIndexGeneration = TMitglied::Generation();
  FIndexAnzahl = Mitglieder.size();
}

TOLA::TFund TOLA::MitgliedNr(quint16 nummer) const {
  for (int versuch = 0; versuch < 2; ++versuch) {
    if (!FIndexGueltig || FIndexGeneration != TMitglied::Generation() || FIndexAnzahl != Mitglieder.size()) BaueIndex();
    const qint32 position = FIndex[nummer];
    if (position == 0) return {};
    TMitglied* m = Mitglieder[static_cast<size_t>(position - 1)].get();
    if (m->Mitgliedsnummer == nummer) return {m, position};
    FIndexGueltig = false;  // renumbered behind our back: rebuild once
  }
  return {};
}

TMitglied* TOLA::ErstesMitglied() const { return Mitglieder.empty() ? nullptr : Mitglieder.front().get(); }
TMitglied* TOLA::ErstesArchivmitglied() const { return Archiv.empty() ? nullptr : Archiv.front().get(); }

int TOLA::Position(const TMitglied* mitglied) const {
  if (!mitglied) return 0;
  // The index knows the first member with the number; fall back to a walk
  // for members that share their number with an earlier one.
  const TFund fund = MitgliedNr(mitglied->Mitgliedsnummer);
  if (fund.Mitglied == mitglied) return fund.Position;
  return PositionIn(Mitglieder, mitglied);
}

TMitglied* TOLA::Verschiebe(const TMitglied* mitglied, int n) const {
  const int position = Position(mitglied);
  if (position == 0) return nullptr;
  const qint64 ziel = qint64(position) + n;
  if (ziel < 1 || ziel > qint64(Mitglieder.size())) return nullptr;
  return Mitglieder[static_cast<size_t>(ziel - 1)].get();
}

TMitglied* TOLA::NaechstesSelektiertes(const TMitglied* mitglied, bool rueckwaerts, int& position) const {
  const int start = Position(mitglied);
  if (start == 0) return nullptr;
  const int schritt = rueckwaerts ? -1 : 1;
  for (int p = start + schritt; p >= 1 && p <= AnzahlMitglieder(); p += schritt) {
    position += schritt;
    TMitglied* m = Mitglieder[static_cast<size_t>(p - 1)].get();
    if (m->Selektiert) return m;
  }
  return nullptr;
}

TMitglied* TOLA::Suche(const TMitglied* ab, const QString& text, int& position) const {
  const QString gesucht = Cp1252::Gross(text.trimmed());
  if (gesucht.isEmpty()) return nullptr;
  const int start = ab ? Position(ab) : 0;
  if (ab && start == 0) return nullptr;
  for (int p = start + 1; p <= AnzahlMitglieder(); ++p) {
    ++position;
    TMitglied* m = Mitglieder[static_cast<size_t>(p - 1)].get();
    const bool passt = gesucht.size() == 1 ? Cp1252::Gross(m->Nachname).startsWith(gesucht)
                                           : AlleWorteIn(gesucht, Cp1252::Gross(m->NameVorname()));
    if (passt) return m;
  }
  return nullptr;
}

// ---- counters -------------------------------------------------------------------------

int TOLA::AnzahlZuLoeschen() const {
  const qint32 heute = Heute();
  return static_cast<int>(std::count_if(Mitglieder.begin(), Mitglieder.end(), [heute](const auto& m) {
    return m->HatAustritt() && m->Austrittsdatum < heute;
  }));
}

void TOLA::ZaehleNeu() {
  FAnzahlSelektiert = FAnzahlMitAustritt = FAnzahlArchiv = 0;
  for (const auto& m : Mitglieder) {
    FAnzahlSelektiert += m->Selektiert;
    FAnzahlMitAustritt += m->HatAustritt();
  }
  for (const auto& m : Archiv) FAnzahlArchiv += !m->Selektiert;
  BaueIndex();
}

// ---- member numbers ----------------------------------------------------------------------

quint16 TOLA::NaechsteFreieNummer() const {
  const quint16 nummer = NaechsteFreieMitgliedsnummer(*this);
  if (nummer == 0)
    Meldung(QStringLiteral("Es ist keine Mitgliedsnummer mehr frei: Alle Nummern von 1 bis 65535 sind vergeben."),
            mtFehler);
  return nummer;
}

TOLA::TFreieNummern TOLA::FreieNummern() const {
  TFreieNummern ergebnis;
  if (Mitglieder.empty()) return ergebnis;
  std::vector<bool> belegt(HoechsteNummer + 1, false);
  int kleinste = HoechsteNummer, hoechste = 0;
  for (const auto& m : Mitglieder) {
    belegt[m->Mitgliedsnummer] = true;
    kleinste = std::min<int>(kleinste, m->Mitgliedsnummer);
    hoechste = std::max<int>(hoechste, m->Mitgliedsnummer);
  }
  for (int n = 1; n <= hoechste; ++n)
    if (!belegt[static_cast<size_t>(n)]) ergebnis.Nummern << TMitglied::NummerText(static_cast<quint16>(n), this);
  ergebnis.Kleinste = static_cast<quint16>(kleinste);
  ergebnis.Hoechste = static_cast<quint16>(hoechste);
  return ergebnis;
}

int TOLA::AendereNummer(TMitglied& mitglied, quint16 nummer, bool mitVerweisen) {
  int anzahl = 0;
  if (mitVerweisen) {
    const quint16 alt = mitglied.Mitgliedsnummer;
    TMitglied* ziel = MitgliedNr(alt).Mitglied;
    if (ziel) {
      ziel->Mitgliedsnummer = nummer;
      anzahl = 1;
      for (const auto& m : Mitglieder) {
        if (!m->HatZahler() || m->Zahler->Mitgliedsnummer != alt) continue;
        m->Zahler->SetzeMitglied(ziel);
        ++anzahl;
      }
    }
  } else {
    mitglied.Mitgliedsnummer = nummer;
    anzahl = 1;
  }
  IndexVeraltet();
  if (anzahl > 0) {
    Modifiziert = true;
    MarkiereGeaendert();
  }
  return anzahl;
}

TOLA::TNeuvergabe TOLA::NeueNummern(int start, int schritt) {
  TNeuvergabe ergebnis;
  if (start < 1 || start > HoechsteNummer) {
    Meldung(QStringLiteral("Es können nur Mitgliedsnummern von 1 bis 65535 vergeben werden."), mtFehler);
    return ergebnis;
  }
  if (schritt < 1) {
    Meldung(QStringLiteral("Die Schrittweite muss mindestens 1 betragen."), mtFehler);
    return ergebnis;
  }
  const size_t n = Mitglieder.size();
  const qint64 letzte = n == 0 ? start : qint64(start) + qint64(n - 1) * schritt;
  if (letzte > HoechsteNummer) {
    Meldung(QStringLiteral("Bei der Startnummer %1 und der Schrittweite %2 lautet die höchste Mitgliedsnummer %3. "
                           "Die höchstzulässige Nummer ist aber 65535.")
                .arg(start)
                .arg(schritt)
                .arg(letzte),
            mtFehler);
    return ergebnis;
  }
  ergebnis.Ausgefuehrt = true;
  auto neueNummer = [start, schritt](int position) { return static_cast<quint16>(start + (position - 1) * schritt); };
  // First the payer references: the payer's future number follows from its
  // position in the list.
  for (size_t i = 0; i < n; ++i) {
    Fortschritt(i, 2 * n);
    TMitglied& m = *Mitglieder[i];
    if (!m.HatZahler()) continue;
    TMitglied* zahler = m.Zahler->GetZiel(*this);
    if (zahler) {
      const quint16 nummer = neueNummer(Position(zahler));
      if (m.Zahler->Mitgliedsnummer != nummer) ++ergebnis.Anzahl;
      m.Zahler->Mitgliedsnummer = nummer;
    } else {
      m.Zahler.reset();
      ++ergebnis.Anzahl;
      ++ergebnis.NichtGefunden;
    }
  }
  for (size_t i = 0; i < n; ++i) {
    Fortschritt(n + i, 2 * n);
    const quint16 nummer = neueNummer(static_cast<int>(i + 1));
    if (Mitglieder[i]->Mitgliedsnummer != nummer) ++ergebnis.Anzahl;
    Mitglieder[i]->Mitgliedsnummer = nummer;
  }
  IndexVeraltet();
  TMitglied::NeueGeneration();
  if (ergebnis.Anzahl > 0) {
    Modifiziert = true;
    MarkiereGeaendert();
  }
  return ergebnis;
}

// ---- payers ---------------------------------------------------------------------------------

bool TOLA::PruefeZahler(quint16 eigeneNummer, quint16 zahlerNummer) const {
  bool zahlerGefunden = false;
  for (const auto& m : Mitglieder) {
    if (m->HatZahler() && m->Zahler->Mitgliedsnummer == eigeneNummer) {
      Meldung(QStringLiteral("Das aktuelle Mitglied muß eine eigene Bankverbindung aufweisen, da es bereits bei "
                             "Mitglied Nummer ") +
                  m->NummerText() + QStringLiteral(" als ") +
                  QStringLiteral("zahlungspflichtiges Mitglied eingetragen ist."),
              mtFehler);
      return false;
    }
    if (m->Mitgliedsnummer != zahlerNummer) continue;
    zahlerGefunden = true;
    if (m->HatZahler()) {
      Meldung(QStringLiteral("Das aktuelle Mitglied darf nur auf ein selbstzahlendes Mitglied verweisen, tut es aber "
                             "nicht. Denn Mitglied Nummer ") +
                  QString::number(zahlerNummer) + QStringLiteral(" wird seinerseits wiederum von Mitglied Nummer ") +
                  QString::number(m->Zahler->Mitgliedsnummer) + QStringLiteral(" mitfinanziert."),
              mtFehler);
      return false;
    }
  }
  if (!zahlerGefunden) {
    Meldung(QStringLiteral("Die als zahlendes Mitglied angegebene Mitgliedsnummer ") + QString::number(zahlerNummer) +
                QStringLiteral(" ist ungültig, weil dieses Mitglied nicht vorhanden ist."),
            mtFehler);
    return false;
  }
  return true;
}

TOLA::TZahlerAuswahl TOLA::ZahlerKandidaten(quint16 nummer, const QString& nachname, const QString& wohnort,
                                            const QString& postleitzahl, quint16 eigeneNummer) const {
  TZahlerAuswahl auswahl;
  for (const auto& m : Mitglieder) {
    if (m->Nachname != nachname || m->Wohnort != wohnort || m->Postleitzahl != postleitzahl) continue;
    if (m->HatZahler() || m->Mitgliedsnummer == eigeneNummer) continue;
    if (m->Mitgliedsnummer == nummer && auswahl.Vorauswahl < 0) auswahl.Vorauswahl = static_cast<int>(auswahl.Nummern.size());
    auswahl.Eintraege << m->NummerText() + QLatin1Char(';') + m->NameVorname() + QLatin1Char(';') + m->Adresse();
    auswahl.Nummern.push_back(m->Mitgliedsnummer);
  }
  if (auswahl.Nummern.empty())
    Meldung(QStringLiteral("Kein Mitglied gefunden, was passen könnte. Bitte Mitgliedsnummer manuell eingeben!"),
            mtFehler);
  return auswahl;
}

// ---- adding and editing --------------------------------------------------------------------------

TMitglied& TOLA::FuegeNeuesMitgliedHinzu(std::unique_ptr<TMitglied> mitglied, bool dupliziert) {
  mitglied->SetzeDatenbank(this);
  if (dupliziert) mitglied->ErfassungAbschliessen();
  TMitglied& m = HaengeAn(std::move(mitglied));
  MarkiereGeaendert();
  return m;
}

void TOLA::UebernimmBearbeitung(TMitglied& ziel, const TMitglied& kopie) {
  const bool warSelektiert = ziel.Selektiert;
  const bool hatteAustritt = ziel.HatAustritt();
  const bool identitaetGeaendert =
      ziel.Mitgliedsnummer != kopie.Mitgliedsnummer || ziel.Geburtsdatum != kopie.Geburtsdatum;
  ziel.KopiereVon(kopie);
  // Counters belong to the list the member is in.
  if (PositionIn(Archiv, &ziel) > 0) {
    FAnzahlArchiv += int(warSelektiert) - int(ziel.Selektiert);
  } else {
    FAnzahlSelektiert += int(ziel.Selektiert) - int(warSelektiert);
    FAnzahlMitAustritt += int(ziel.HatAustritt()) - int(hatteAustritt);
  }
  if (identitaetGeaendert) {
    IndexVeraltet();
    TMitglied::NeueGeneration();
  }
  ziel.Geaendert();
}

void TOLA::ErfasseAustritt(TMitglied& mitglied, qint32 datum, const QString& grund) {
  const bool hatteAustritt = mitglied.HatAustritt();
  mitglied.Austrittsdatum = datum;
  mitglied.Austrittsgrund = grund.trimmed();
  mitglied.Entferner.SetzeBenutzer(AktBenutzer(), true);
  if (PositionIn(Archiv, &mitglied) == 0) FAnzahlMitAustritt += int(mitglied.HatAustritt()) - int(hatteAustritt);
  MarkiereGeaendert();
}

void TOLA::WiderrufeAustritt(TMitglied& mitglied) {
  if (mitglied.HatAustritt() && PositionIn(Archiv, &mitglied) == 0) --FAnzahlMitAustritt;
  mitglied.Austrittsdatum = 0;
  mitglied.Austrittsgrund.clear();
  mitglied.Entferner.SetzeBenutzer(nullptr, false);
  mitglied.Geaendert();
}

// ---- removing ---------------------------------------------------------------------------------------

// Removes the members (all of the list) in one pass: members paying for
// others hand them over first, then every removed member goes to the
// archive or away. Linear in the list however many are removed.
void TOLA::EntferneAusListe(const std::vector<TMitglied*>& weg, QString& bericht) {
  if (weg.empty()) return;
  const std::unordered_set<const TMitglied*> entfernt(weg.begin(), weg.end());
  // Who names whom as payer (number and birth date).
  QHash<quint64, std::vector<TMitglied*>> verweisende;
  for (const auto& m : Mitglieder)
    if (m->HatZahler()) verweisende[VerweisSchluessel(m->Zahler->Mitgliedsnummer, m->Zahler->Geburtsdatum)].push_back(m.get());

  for (TMitglied* zahler : weg) {
    const auto treffer = verweisende.constFind(VerweisSchluessel(zahler->Mitgliedsnummer, zahler->Geburtsdatum));
    if (treffer == verweisende.cend()) continue;
    QStringList umgestellt;
    for (TMitglied* m : *treffer) {
      if (m == zahler || entfernt.count(m) || !m->HatZahler() || !m->Zahler->IstMitglied(*zahler)) continue;
      // No payer reference may point into the archive or nowhere: whoever was
      // paid for pays for itself now, with the payer's account when it has one.
      m->Zahler.reset();
      if (m->Zahlart != zaMitfinanziert) continue;
      if (zahler->Konto) {
        m->Konto = std::make_unique<TMitgliedskonto>();
        m->Konto->KopiereVon(*zahler->Konto);
        m->Zahlart = zaLastschrift;
      } else {
        m->Zahlart = zaRechnung;
      }
      m->Bearbeiter.SetzeBenutzer(AktBenutzer(), true);
      umgestellt << m->NummerText() + QLatin1Char(' ') + m->NameVorname();
    }
    if (umgestellt.isEmpty()) continue;
    const QString name = zahler->VornameName();
    QStringList zeilen;
    if (zahler->Konto)
      zeilen << name + QStringLiteral(" hat bisher die untenstehenden Mitglieder mitfinanziert. Das Programm hat diese "
                                      "Mitglieder nun auf ") +
                    QStringLiteral("selbstzahlende Mitglieder geändert mit den Bankverbindungsdaten von ") + name +
                    QStringLiteral(".");
    else
      zeilen << name + QStringLiteral(" hat bisher die untenstehenden Mitglieder mitfinanziert. Das Programm hat diese "
                                      "Mitglieder nun auf selbstzahlende Mitglieder mit Zahlart Rechnung geändert, da ") +
                    name + QStringLiteral(" keine Bankverbindung hat.");
    zeilen << QString() << umgestellt << QString()
           << QStringLiteral("Anzahl der umgestellten Datensätze: ") + QString::number(umgestellt.size());
    if (!bericht.isEmpty()) bericht += QStringLiteral("\r\n\r\n\r\n");
    bericht += zeilen.join(QStringLiteral("\r\n"));
  }

  const qint32 heute = Heute();
  std::vector<std::unique_ptr<TMitglied>> bleiben;
  bleiben.reserve(Mitglieder.size());
  for (auto& m : Mitglieder) {
    if (!entfernt.count(m.get())) {
      bleiben.push_back(std::move(m));
      continue;
    }
    if (m->Selektiert) --FAnzahlSelektiert;
    if (m->HatAustritt()) --FAnzahlMitAustritt;
    if (!m->HatAustritt()) m->Austrittsdatum = heute;
    if (!ArchivFuehren) continue;  // destroyed with the old vector
    m->Konto.reset();
    m->Zahler.reset();
    m->Selektiert = false;
    ++FAnzahlArchiv;
    Archiv.push_back(std::move(m));
  }
  Mitglieder = std::move(bleiben);
  IndexVeraltet();
  TMitglied::NeueGeneration();
  MarkiereGeaendert();
}

TMitglied* TOLA::Entferne(TMitglied& mitglied, QString& bericht) {
  const int position = PositionIn(Mitglieder, &mitglied);
  if (position == 0) return nullptr;
  EntferneAusListe({&mitglied}, bericht);
  if (Mitglieder.empty()) return nullptr;
  // The member that followed, or the new last one.
  return Mitglieder[static_cast<size_t>(std::min<int>(position, AnzahlMitglieder()) - 1)].get();
}

int TOLA::EntferneSelektierte(qint32 datum, const QString& grund, bool sofort, QString& bericht) {
  std::vector<TMitglied*> selektiert;
  for (const auto& m : Mitglieder) {
    if (!m->Selektiert) continue;
    FAnzahlMitAustritt += int(datum > 0) - int(m->HatAustritt());
    m->Austrittsdatum = datum;
    m->Austrittsgrund = grund.trimmed();
    m->Entferner.SetzeBenutzer(AktBenutzer(), true);
    selektiert.push_back(m.get());
  }
  MarkiereGeaendert();
  if (!sofort) return 0;
  EntferneAusListe(selektiert, bericht);
  return static_cast<int>(selektiert.size());
}

bool TOLA::NurUnberuehrterPlatzhalter() const {
  if (Mitglieder.size() != 1) return false;
  const TMitglied& m = *Mitglieder.front();
  const bool texteLeer = m.Nachname.isEmpty() && m.Vorname.isEmpty() && m.Zusatz.isEmpty() && m.Titel.isEmpty() &&
                         m.Strasse.isEmpty() && m.Postleitzahl.isEmpty() && m.Wohnort.isEmpty() && m.Land.isEmpty() &&
                         m.Festnetz.isEmpty() && m.Mobilruf.isEmpty() && m.EMail.isEmpty() && m.Link.isEmpty() &&
                         m.Abteilungen.isEmpty() && m.Austrittsgrund.isEmpty() && m.Beitragsschluessel.isEmpty();
  // Birth and entry date both hold the day the file was made.
  return m.Mitgliedsnummer == 1 && texteLeer && m.Geburtsdatum == m.Eintrittsdatum && !m.HatAustritt() &&
         m.EhrenmitgliedSeit == 0 && m.Anrechnungsjahre == 0 && m.Ehrung == 0 && m.Gruppen == 0 && !m.Konto &&
         !m.Zahler && m.Zahlart == zaLastschrift && m.GezahltBis == TMitglied::GezahltBisVorgabe && m.VorlZahldatum == 0 &&
         m.Notizen.Anzahl() == 0 && m.Bearbeiter.ID == 0 && m.Bearbeiter.Zeit == 0;
}

bool TOLA::EntfernePlatzhalter() {
  if (!NurUnberuehrterPlatzhalter()) return false;
  if (Mitglieder.front()->Selektiert) --FAnzahlSelektiert;
  Mitglieder.clear();  // the destructor raises the generation
  MarkiereGeaendert();
  return true;
}

void TOLA::EntferneAusArchiv(TMitglied& mitglied) {
  const int position = PositionIn(Archiv, &mitglied);
  if (position == 0) return;
  if (!mitglied.Selektiert) --FAnzahlArchiv;
  Archiv.erase(Archiv.begin() + (position - 1));  // the destructor raises the generation
  MarkiereGeaendert();
}

int TOLA::AutomatischLoeschen() {
  const qint32 heute = Heute();
  std::vector<TMitglied*> faellig;
  for (const auto& m : Mitglieder)
    if (m->HatAustritt() && m->Austrittsdatum < heute) faellig.push_back(m.get());
  if (faellig.empty()) return 0;
  if (faellig.size() == Mitglieder.size()) {
    Meldung(QStringLiteral("OLA hat festgestellt, daß durch die automatische Löschung nun alle Mitglieder gelöscht "
                           "würden. \r\nDer Verein hätte danach keine Mitglieder mehr. Bitte löschen Sie den Verein "
                           "manuell!"),
            mtWarnung);
    return 0;
  }
  QString bericht;
  EntferneAusListe(faellig, bericht);
  if (!bericht.isEmpty()) ZeigeBericht(bericht);
  return static_cast<int>(faellig.size());
}

bool TOLA::ZuSynchronisieren(const TMitglied& archiviert) const {
  const qint64 heute = Heute();
  const qint64 tage = FtpDaten.AustrittSyncTage;
  if (archiviert.HatAustritt() && heute - archiviert.Austrittsdatum <= tage) return true;
  if (!archiviert.Bearbeiter.GetZiel(*this)) return false;
  return heute - qint64(std::floor(archiviert.Bearbeiter.Zeit)) <= tage;
}

int TOLA::AktualisiereEhrungen(bool nurSelektierte, qint32 datum) {
  int anzahl = 0;
  for (const auto& m : Mitglieder) {
    if (nurSelektierte && !m->Selektiert) continue;
    const int ehrung = m->FaelligeEhrung(datum);
    if (ehrung == 0) continue;
    m->Ehrung = static_cast<quint8>(std::min(ehrung, 255));
    m->Geaendert();
    ++anzahl;
  }
  return anzahl;
}

// ---- selection flags --------------------------------------------------------------------------------

void TOLA::SetzeSelektion(TMitglied& mitglied, bool wert) {
  if (mitglied.Selektiert != wert) {
    mitglied.Selektiert = wert;
    FAnzahlSelektiert += wert ? 1 : -1;
    Modifiziert = true;
  }
  GemerkteAntwort = 0;
}

void TOLA::HebeSelektionAuf() {
  for (const auto& m : Mitglieder) m->Selektiert = false;
  FAnzahlSelektiert = 0;
  Modifiziert = true;
}

void TOLA::KehreSelektionUm() {
  int anzahl = 0;
  for (const auto& m : Mitglieder) {
    m->Selektiert = !m->Selektiert;
    anzahl += m->Selektiert;
  }
  FAnzahlSelektiert = anzahl;
  Modifiziert = true;
}

void TOLA::SelektiereMitfinanzierte(const TMitglied& mitglied) {
  const quint16 nummer = mitglied.Mitgliedsnummer;
  const qint32 geburtsdatum = mitglied.Geburtsdatum;
  for (const auto& m : Mitglieder) {
    const bool zahltSelbst = m->Mitgliedsnummer == nummer;
    const bool mitfinanziert = m->HatZahler() && m->Zahler->Mitgliedsnummer == nummer &&
                               m->Zahler->Geburtsdatum == geburtsdatum;
    if (zahltSelbst || mitfinanziert) SetzeSelektion(*m, true);
  }
}

void TOLA::SetzeLoeschKennzeichen(TMitglied& archiviert, bool wert) {
  if (archiviert.Selektiert == wert) return;
  archiviert.Selektiert = wert;
  FAnzahlArchiv += wert ? -1 : 1;
  Modifiziert = true;
}
