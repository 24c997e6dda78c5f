// Payment runs over the member list.

#include "core/U_Zahlungen.h"

#include "core/U_OLA.h"
#include "base/U_Datum.h"
#include "base/U_Interaktion.h"

#include <algorithm>
#include <cmath>

namespace {

// Pairs one flag bit with its message; FlagTexte walks tables of these in their declared order, so
// the joined text follows the table order, not the bit values.
struct TFlagText {
  quint32 flag;
  const char* text;
};

const TFlagText ZahldatenTexte[] = {
    {Zahldaten::KeineKlasse, "keine Beitragsklasse angegeben"},
    {Zahldaten::FalscheKlasse, "Falsche Beitragsklasse"},
    {Zahldaten::FehlerInKlasse, "Fehler in Beitragsklasse"},
    {Zahldaten::FalscheZahlart, "Falsche oder keine Zahlart"},
    {Zahldaten::ZahlerFehlt, "Verweis auf Zahler fehlt"},
    {Zahldaten::ZahlerUnbekannt, "Zahler existiert nicht"},
    {Zahldaten::ZahlerNichtSelbstzahlend, "Zahler nicht selbstzahlend"},
    {Zahldaten::KeinKonto, "Mitglied hat kein Konto."},
    {Zahldaten::KeineIBAN, "Fehlende Bankverbindung (d.h. IBAN)"},
    {Zahldaten::KeineMandatsreferenz, "Fehlende Mandatsreferenz"},
    {Zahldaten::KeinMandatsdatum, "Fehlendes Mandatsdatum"},
    {Zahldaten::KeinEmpfaengerkonto, "Kein Empfängerkontoschlüssel"},
    {Zahldaten::FalschesEmpfaengerkonto, "Ungültiger Empfängerkontoschlüssel"},
};

const TFlagText FamilienTexte[] = {
    {Familie::FehlerhafteZahlung, "Beinhaltet fehlerhafte Zahlung"},
    {Familie::FalscheErwachsenenzahl, "Falsche Erwachsenenzahl im Familienbeitrag"},
    {Familie::ZuVieleErwachsene, "Zu viele Erwachsene im Familienbeitrag"},
};

// Collects the text of every table entry whose bit is set in 'flags'. With no matching bit the
// result is empty, and Vermerke then adds nothing.
template <size_t N>
QString FlagTexte(quint32 flags, const TFlagText (&texte)[N]) {
  QStringList liste;
  for (const TFlagText& t : texte)
    if (flags & t.flag) liste << QString::fromUtf8(t.text);
  return liste.join(QStringLiteral("; "));
}

// Adds a hint to the member's hints of the running check.
void Vermerke(TMitglied& mitglied, const QString& text) {
  // An empty text would otherwise leave a stray "; " in the hints.
  if (text.isEmpty()) return;
  if (!mitglied.HinweiseIntern.isEmpty()) mitglied.HinweiseIntern += QStringLiteral("; ");
  mitglied.HinweiseIntern += text;
}

// Appends an entry to a list text: the text so far is trimmed and, when
// something is left, the separator goes between.
void HaengeEintragAn(QString& text, const QString& trenner, const QString& eintrag) {
  // The rvalue form of trimmed() can reuse the string's own buffer instead of copying it.
  text = std::move(text).trimmed();  // in place
  if (!text.isEmpty()) text += trenner;
  text += eintrag;
}

// One payment entry, e.g. "<number> <name shortened by kuerzung> (<purpose>)".
QString Zahlungseintrag(const TMitglied& mitglied, int kuerzung, const QString& zweck) {
  return mitglied.NummerText() + QLatin1Char(' ') + mitglied.NameKurz(kuerzung) + QStringLiteral(" (") + zweck +
         QLatin1Char(')');
}

QString Listeneintrag(const TMitglied& mitglied, int kuerzung) {
  return mitglied.NummerText() + QLatin1Char(' ') + mitglied.NameKurz(kuerzung);
}

// How many characters each of 'anzahl' names loses so that a text of
// 'laenge' characters fits into maxLaenge; 0 without a limit.
int Kuerzung(qint64 laenge, int maxLaenge, size_t anzahl) {
  // Rounds up so that the shortened text never exceeds the limit: laenge 130, maxLaenge 100,
  // anzahl 4 gives zuViel 30 and (30 + 3) / 4 = 8 characters per name.
  if (maxLaenge <= 0 || laenge <= maxLaenge || anzahl == 0) return 0;
  const qint64 zuViel = laenge - maxLaenge;
  return static_cast<int>((zuViel + qint64(anzahl) - 1) / qint64(anzahl));
}

bool IstZahler(const TMitglied& mitglied, quint32 zahlarten) {
  // The bound 32 keeps ZahlartBit's shift inside a quint32; any Zahlart of 32 or more is never a
  // payer.
  return mitglied.Zahlart < 32 && (zahlarten & ZahlartBit(mitglied.Zahlart)) != 0;
}

// BetragText drops the euro sign, so it is put back here with a closing period.
QString SummenText(double summe) { return BetragText(summe) + QStringLiteral(" €."); }

// A selected member that is in no computed payment of a run over the
// selected members and not yet in the error list goes there with the reason,
// so that nobody selected is left out without a word.
void NenneAusgelassene(const TOLA& datenbank, TZahlungsParameter& p, std::vector<const TMitglied*> bedient) {
  std::sort(bedient.begin(), bedient.end());
  std::vector<const TMitglied*> gelistet(p.FehlerListe.begin(), p.FehlerListe.end());
  std::sort(gelistet.begin(), gelistet.end());
  const auto enthalten = [](const std::vector<const TMitglied*>& liste, const TMitglied* m) {
    return std::binary_search(liste.begin(), liste.end(), m);
  };
  for (const auto& eintrag : datenbank.Mitglieder) {
    TMitglied& m = *eintrag;
    // Each member is visited once, so 'gelistet' needs no update for the members pushed here.
    if (!m.Selektiert || enthalten(bedient, &m) || enthalten(gelistet, &m)) continue;
    // Only a co-financed member looks to its payer; every other member is its own payer.
    const TMitglied* zahler = m.Zahlart == zaMitfinanziert ? m.ZahlerZiel() : &m;
    QString grund;
    // The reasons go from the member outward. A missing payer comes first. Next comes a payer
    // whose Zahlart is outside this run, which includes a payer that is itself co-financed.
    // Otherwise the payer was a payer of the run but did not reach 'bedient', so its payment had
    // findings.
    if (!zahler) grund = QStringLiteral("der Zahler existiert nicht");
    else if (!IstZahler(*zahler, p.Zahlarten))
      grund = (zahler == &m ? QStringLiteral("seine Zahlart") : QStringLiteral("die Zahlart des Zahlers ") +
                                                                     zahler->NummerText()) +
              QStringLiteral(" gehört nicht zu diesem Lauf");
    else if (zahler != &m) grund = QStringLiteral("die Zahlung des Zahlers ") + zahler->NummerText() +
                                   QStringLiteral(" ist fehlerhaft");
    else grund = QStringLiteral("die Zahlung ist fehlerhaft");
    Vermerke(m, QStringLiteral("Nicht berücksichtigt: ") + grund);
    p.FehlerListe.push_back(&m);
  }
}

// The computing date of a run: 0 stands for the contribution reference date.
qint32 Rechendatum(const TOLA& datenbank, qint32 datum) {
  // Example: with datum 0 and BeitragsStichtag set in Stammdaten, the run computes at the
  // reference date; any non-zero date is used as given.
  return datum != 0 ? datum : datenbank.Stammdaten.BeitragsStichtag;
}

}  // namespace

// ---- checks ---------------------------------------------------------------------------

quint32 PruefeZahldaten(const TMitglied& mitglied, qint32 datum, TBtrKlasse*& klasse, bool ohneBeitragspruefung) {
  using namespace Zahldaten;
  // 'klasse' is set before any check, so the caller gets the class even when the class checks are
  // skipped.
  quint32 flags = 0;
  klasse = mitglied.Beitragsklasse();
  if (!ohneBeitragspruefung) {
    // The three class findings exclude each other. When they run, a result of 0 guarantees a
    // non-null 'klasse', which PruefeFamilie relies on.
    if (mitglied.Beitragsschluessel.trimmed().isEmpty()) flags |= KeineKlasse;
    else if (!klasse) flags |= FalscheKlasse;
    else if (Beitrag(klasse, mitglied, datum, false, true).Betrag < 0) flags |= FehlerInKlasse;
  }
  // zaMitfinanziert is the highest accepted Zahlart value.
  if (mitglied.Zahlart > zaMitfinanziert) flags |= FalscheZahlart;
  if (mitglied.Zahlart == zaMitfinanziert) {
    if (!mitglied.HatZahler()) {
      flags |= ZahlerFehlt;
    } else {
      const TMitglied* zahler = mitglied.ZahlerZiel();
      if (!zahler) flags |= ZahlerUnbekannt;
      else if (zahler->Zahlart == zaMitfinanziert) flags |= ZahlerNichtSelbstzahlend;
    }
  }
  if (mitglied.Zahlart == zaLastschrift) {
    if (!mitglied.Konto) {
      flags |= KeinKonto;
    } else {
      const TMitgliedskonto& konto = *mitglied.Konto;
      const TOLA* datenbank = mitglied.Datenbank();
      // The direct-debit fields are checked independently, so several account flags can appear
      // together.
      if (konto.IBAN.trimmed().isEmpty()) flags |= KeineIBAN;
      if (konto.Mandatsreferenz.trimmed().isEmpty()) flags |= KeineMandatsreferenz;
      if (konto.Mandatsdatum == 0) flags |= KeinMandatsdatum;
      if (konto.Empfaengerkonto.trimmed().isEmpty()) flags |= KeinEmpfaengerkonto;
      // This is also set when the member belongs to no database, because the club accounts cannot
      // be looked up then.
      if (!datenbank || !datenbank->Stammdaten.Vereinskonto(konto.Empfaengerkonto)) flags |= FalschesEmpfaengerkonto;
    }
  }
  return flags;
}

QString ZahldatenText(quint32 flags) { return FlagTexte(flags, ZahldatenTexte); }

QString GezahltBisVorEintrittText(const TMitglied& mitglied) {
  return QStringLiteral("Bezahlt bis ") + DatumText(mitglied.GezahltBis) + QStringLiteral(" liegt vor dem Eintritt am ") +
         DatumText(mitglied.Eintrittsdatum);
}

quint32 PruefeFamilie(const TMitglied& zahler, qint32 datum) {
  quint32 flags = 0;
  // Adults per family class of the group; a group holds few classes.
  std::vector<std::pair<const TBtrKlasse*, int>> erwachsene;
  // Every member of the group is checked with the class checks on. A single faulty member marks
  // the whole group and is left out of the adult count.
  for (const TMitglied* m : zahler.MitfinanzierteListe()) {
    TBtrKlasse* klasse = nullptr;
    if (PruefeZahldaten(*m, datum, klasse, false) != 0) {
      flags |= Familie::FehlerhafteZahlung;
      continue;
    }
    // A flags value of 0 above guarantees that 'klasse' is non-null here.
    if (!klasse->Familienbeitrag) continue;
    auto zaehler = std::find_if(erwachsene.begin(), erwachsene.end(), [klasse](const auto& e) { return e.first == klasse; });
    // A family class is entered on first sight with a count of 0. A class whose members are all
    // below FamilienAlter is therefore still checked against FamilienIst.
    if (zaehler == erwachsene.end()) zaehler = erwachsene.insert(erwachsene.end(), {klasse, 0});
    if (m->BeitragsAlter() >= klasse->FamilienAlter) ++zaehler->second;
  }
  // With a faulty member the adult counts are incomplete, so they are not judged.
  if (flags & Familie::FehlerhafteZahlung) return flags;
  for (const auto& [klasse, anzahl] : erwachsene) {
    // A limit of 0 means no limit. Example: FamilienIst 2 with one adult sets
    // FalscheErwachsenenzahl, and FamilienMax 2 with three adults sets ZuVieleErwachsene.
    if (klasse->FamilienIst != 0 && anzahl != klasse->FamilienIst) flags |= Familie::FalscheErwachsenenzahl;
    if (klasse->FamilienMax != 0 && anzahl > klasse->FamilienMax) flags |= Familie::ZuVieleErwachsene;
  }
  return flags;
}

QString FamilienText(quint32 flags) { return FlagTexte(flags, FamilienTexte); }

// ---- one payment ----------------------------------------------------------------------

TZahlung Zahlungstext(const TMitglied& zahler, qint32 datum, const QString& vorlage, const QString& trenner,
                      int maxLaenge, bool zurSumme, bool vorlaeufigSetzen, bool ohneTeilberechnung) {
  TZahlung zahlung;
  const std::vector<TMitglied*>& gruppe = zahler.MitfinanzierteListe();
  qint32 beginn = datum;
  // The unshortened text only serves to measure it against the limit.
  const bool messen = maxLaenge > 0;
  for (const TMitglied* m : gruppe) {
    // zurSumme is false here, so the measuring pass never adds to the age-class totals. Only the
    // second pass books them.
    const TBeitrag beitrag = Beitrag(m->Beitragsklasse(), *m, datum, false, ohneTeilberechnung);
    // Negative amounts mark errors and are kept out of the sum.
    if (beitrag.Betrag > 0) zahlung.Summe += beitrag.Betrag;
    if (messen) HaengeEintragAn(zahlung.Text, trenner, Zahlungseintrag(*m, 0, beitrag.Verwendungszweck));
    // 'beginn' becomes the earliest open day of the group, for the period placeholders of the
    // template.
    if (!ohneTeilberechnung) beginn = std::min(beginn, ErsterOffenerTag(*m));
  }

  qint64 laenge = zahlung.Text.size();
  if (!vorlage.isEmpty()) {
    // The template text replaces the measured entries and starts the real text. The measured
    // length is kept in 'laenge'.
    zahlung.Text = ErsetzePlatzhalter(vorlage, beginn, datum);
    laenge += zahlung.Text.size() + 2;
  } else {
    zahlung.Text.clear();
  }
  // The shortening is worked out once and shared by every member, so all names lose the same
  // number of characters.
  const int kuerzung = Kuerzung(laenge, maxLaenge, gruppe.size());

  for (TMitglied* m : gruppe) {
    const TBeitrag beitrag = Beitrag(m->Beitragsklasse(), *m, datum, zurSumme, ohneTeilberechnung);
    const QString zweck = beitrag.Betrag < 0 ? QStringLiteral("Fehler") : beitrag.Verwendungszweck;
    HaengeEintragAn(zahlung.Text, trenner, Zahlungseintrag(*m, kuerzung, zweck));
    // A member paid beyond the computing date keeps its later date.
    if (vorlaeufigSetzen) {
      m->VorlZahldatum = std::max(datum, m->GezahltBis);
      m->GezahltBisVorLauf = m->GezahltBis;
      m->LaufZahldatum = m->VorlZahldatum;
    }
  }
  // The database is marked changed only when some member's dates were actually set.
  if (vorlaeufigSetzen && !gruppe.empty() && zahler.Datenbank()) zahler.Datenbank()->MarkiereGeaendert();
  return zahlung;
}

QString Mitgliederliste(const TMitglied& zahler, int maxLaenge, const QString& vorlage, const QString& trenner) {
  const std::vector<TMitglied*>& gruppe = zahler.MitfinanzierteListe();
  auto liste = [&](int kuerzung) {
    QString text = vorlage + trenner;
    for (const TMitglied* m : gruppe) HaengeEintragAn(text, trenner, Listeneintrag(*m, kuerzung));
    return text;
  };
  // The list is rebuilt only when shortening is needed; otherwise the first build is returned.
  const QString ungekuerzt = liste(0);
  const int kuerzung = Kuerzung(ungekuerzt.size(), maxLaenge, gruppe.size());
  return kuerzung == 0 ? ungekuerzt : liste(kuerzung);
}

// ---- payer groups ------------------------------------------------------------------------

quint64 TZahlerIndex::Schluessel(quint16 nummer, qint32 geburtsdatum) {
  // The number goes into the upper 32 bits and the raw bits of the birth date into the lower 32. A
  // negative date therefore still gives a distinct key.
  return (quint64(nummer) << 32) | quint32(geburtsdatum);
}

TZahlerIndex::TZahlerIndex(const TOLA& datenbank) {
  for (size_t i = 0; i < datenbank.Mitglieder.size(); ++i) {
    TMitglied* m = datenbank.Mitglieder[i].get();
    // Members are walked in list order, so each vector in FGenannt stays sorted by Position.
    if (m->HatZahler()) FGenannt[Schluessel(m->Zahler->Mitgliedsnummer, m->Zahler->Geburtsdatum)].push_back({i, m});
  }
}

// A co-financed 'zahler' gets an empty group. Otherwise the payer is placed just before the first
// entry at or after its own position, so the group keeps the member list order.
int TZahlerIndex::BildeGruppe(TMitglied& zahler, size_t position, bool nurSelektierte) const {
  std::vector<TMitglied*> gruppe;
  if (zahler.Zahlart != zaMitfinanziert) {
    auto zaehlt = [nurSelektierte](const TMitglied* m) { return !nurSelektierte || m->Selektiert; };
    bool selbstEingereiht = false;
    auto reiheSelbstEin = [&] {
      selbstEingereiht = true;
      if (zaehlt(&zahler)) gruppe.push_back(&zahler);
    };
    const auto genannt = FGenannt.find(Schluessel(zahler.Mitgliedsnummer, zahler.Geburtsdatum));
    if (genannt != FGenannt.end()) {
      for (const TEintrag& e : genannt->second) {
        if (!selbstEingereiht && e.Position >= position) reiheSelbstEin();
        // A member naming itself as payer is already placed as the payer and is skipped here to
        // avoid counting it twice.
        if (e.Mitglied != &zahler && zaehlt(e.Mitglied)) gruppe.push_back(e.Mitglied);
      }
    }
    // When no naming member lies after the payer, the payer goes last.
    if (!selbstEingereiht) reiheSelbstEin();
  }
  const int anzahl = static_cast<int>(gruppe.size());
  zahler.SetzeMitfinanzierte(std::move(gruppe));
  return anzahl;
}

// ---- the run -------------------------------------------------------------------------------

void PruefeZahlungen(TOLA& datenbank, qint32 datum, bool ohneTeilberechnung, TZahlungsParameter& p) {
  datum = Rechendatum(datenbank, datum);
  // The age-class totals are reset because Zahlungstext with zurSumme adds to them during this
  // run.
  datenbank.Stammdaten.SetzeSummenZurueck();
  p.Summe = 0;
  p.OkListe.clear();
  p.FehlerListe.clear();
  // The index is built once, before any group is formed, and is shared by every payer in the loop.
  const TZahlerIndex index(datenbank);
  const size_t anzahl = datenbank.Mitglieder.size();
  // With NurSelektierte: the members whose payment was computed, so that a
  // selected member left out can be named.
  std::vector<const TMitglied*> bedient;
  for (size_t i = 0; i < anzahl; ++i) {
    WartenFortschritt(double(i) / double(anzahl));
    TMitglied& m = *datenbank.Mitglieder[i];
    // Hints are cleared per member as the loop reaches it. NenneAusgelassene appends only after
    // the loop, so its hints are kept.
    m.HinweiseIntern.clear();
    // An unselected member takes part only as the payer of selected members,
    // for them alone: its own fee and its own class are not looked at.
    bool nurFuerAndere = false;
    if (p.NurSelektierte && !m.Selektiert) {
      // An unselected non-payer, or a payer without selected members, is skipped entirely and gets
      // no finding.
      if (!IstZahler(m, p.Zahlarten) || index.BildeGruppe(m, i, true) == 0) continue;
      nurFuerAndere = true;
    }

    TBtrKlasse* klasse = nullptr;
    // With nurFuerAndere the class checks are skipped, because an unselected payer's own fee is
    // not part of this run.
    quint32 flags = PruefeZahldaten(m, datum, klasse, p.OhneBeitragspruefung || nurFuerAndere);
    // Clearing KeinMandatsdatum along with the reference matches the rule that only a missing
    // reference is forgiven. A reference without a date keeps KeinMandatsdatum.
    if (p.OhneMandatZulassen && (flags & Zahldaten::KeineMandatsreferenz))
      flags &= ~(Zahldaten::KeineMandatsreferenz | Zahldaten::KeinMandatsdatum);
    Vermerke(m, ZahldatenText(flags));
    // The fee counts from the entry date anyway; the date is named so that
    // it can be put right.
    const bool vorEintritt = p.EintrittPruefen && GezahltBisVorEintritt(m);
    if (vorEintritt) Vermerke(m, GezahltBisVorEintrittText(m));
    quint32 familienflags = 0;
    bool meldeNullbetrag = false;
    if (IstZahler(m, p.Zahlarten)) {
      // The group is rebuilt for every payer, even when OhneBeitragspruefung skips the amount;
      // ErstelleRechnungen reads it afterwards.
      index.BildeGruppe(m, i, p.NurSelektierte);
      double betrag = 0;
      if (!p.OhneBeitragspruefung) {
        // An unselected payer is not in its own group, so PruefeFamilie does not see its data.
        familienflags = PruefeFamilie(m, datum);
        // A payer outside its own group still pays from its own data.
        if (nurFuerAndere && flags != 0) familienflags |= Familie::FehlerhafteZahlung;
        Vermerke(m, FamilienText(familienflags));
        if (familienflags == 0) {
          const TZahlung zahlung = Zahlungstext(m, datum, QString(), QStringLiteral("; "), 0, true,
                                                p.VorlaeufigSetzen, ohneTeilberechnung);
          betrag = zahlung.Summe;
          p.Summe += betrag;
          if (betrag > 0) Vermerke(m, zahlung.Text);
          else if (datenbank.NullbetraegeMelden) Vermerke(m, QStringLiteral("Zahler-Nullbetrag"));
        }
        // With findings in the group, betrag stays 0, so this also fires for faulty groups; those
        // already go to FehlerListe.
        meldeNullbetrag = betrag == 0 && datenbank.NullbetraegeMelden;
      }
      if (p.OkListeFuehren && flags == 0 && familienflags == 0 && (betrag > 0 || p.NullAufnehmen))
        p.OkListe.push_back(&m);
      // Only the groups of payers without findings count as served; every other selected member is
      // named by NenneAusgelassene.
      if (p.NurSelektierte && flags == 0 && familienflags == 0)
        bedient.insert(bedient.end(), m.MitfinanzierteListe().begin(), m.MitfinanzierteListe().end());
    }
    // A member can appear here through several reasons, but it is pushed only once per pass.
    if (flags != 0 || familienflags != 0 || meldeNullbetrag || vorEintritt) p.FehlerListe.push_back(&m);
  }
  if (p.NurSelektierte) NenneAusgelassene(datenbank, p, bedient);
  WartenFortschritt(1.0);
}

TPruefergebnis UeberpruefeZahlungen(TOLA& datenbank, qint32 datum, bool ohneTeilberechnung, bool nurSelektierte) {
  TPruefergebnis ergebnis;
  ergebnis.Rechendatum = Rechendatum(datenbank, datum);
  TZahlungsParameter p;
  // Checking covers both invoice and direct-debit payers. OkListe is not kept.
  p.Zahlarten = ZahlartBit(zaRechnung) | ZahlartBit(zaLastschrift);
  p.NurSelektierte = nurSelektierte;
  {
    // The wait window is scoped to the run and is destroyed before the result texts are built.
    TWartefenster warten(QStringLiteral("Überprüfe Zahlungen"));
    PruefeZahlungen(datenbank, ergebnis.Rechendatum, ohneTeilberechnung, p);
  }

  ergebnis.Summe = p.Summe;
  ergebnis.FehlerListe = std::move(p.FehlerListe);
  ergebnis.Tabelle = !ergebnis.FehlerListe.empty();
  ergebnis.Meldung = ergebnis.Tabelle
                         ? QStringLiteral("Es wurden Fehler oder Hinweise festgestellt.\r\n\r\nDie Summe der korrekten "
                                          "Beiträge lautet: ") + SummenText(ergebnis.Summe)
                         : QStringLiteral("Es wurden keinerlei Fehler oder Hinweise festgestellt.\r\n\r\nDie Summe der "
                                          "Mitgliedsbeiträge lautet: ") + SummenText(ergebnis.Summe);
  return ergebnis;
}

TRechnungsergebnis ErstelleRechnungen(TOLA& datenbank, qint32 datum, bool ohneTeilberechnung, bool mitNullbeitrag,
                                      bool nurSelektierte, bool vorlaeufigSetzen) {
  TRechnungsergebnis ergebnis;
  ergebnis.Rechendatum = Rechendatum(datenbank, datum);
  TZahlungsParameter p;
  // Only invoice payers are run. NullAufnehmen stays false, so payers with a zero amount do not
  // reach OkListe.
  p.Zahlarten = ZahlartBit(zaRechnung);
  p.OkListeFuehren = true;
  p.NurSelektierte = nurSelektierte;
  p.VorlaeufigSetzen = vorlaeufigSetzen;
  {
    TWartefenster warten(QStringLiteral("Erstelle Rechnungen"));
    PruefeZahlungen(datenbank, ergebnis.Rechendatum, ohneTeilberechnung, p);
  }

  ergebnis.Summe = p.Summe;
  ergebnis.Zahler = std::move(p.OkListe);
  for (const TMitglied* zahler : ergebnis.Zahler)
    for (TMitglied* m : zahler->MitfinanzierteListe())
      if (mitNullbeitrag || BeitragWert(*m, ergebnis.Rechendatum, ohneTeilberechnung) > 0)
        ergebnis.Rechnungsmitglieder.push_back(m);
  // Rechnungsmeldung stays empty when there are invoice members.
  if (ergebnis.Zahler.empty())
    ergebnis.Rechnungsmeldung =
        QStringLiteral("Es wurden keine Zahler gefunden, die den Beitrag per Rechnung noch zu bezahlen haben.");
  else if (ergebnis.Rechnungsmitglieder.empty())
    ergebnis.Rechnungsmeldung =
        QStringLiteral("Es wurden keine Mitglieder gefunden, die den Beitrag per Rechnung noch zu bezahlen haben.");
  ergebnis.Rechnungstabelle = !ergebnis.Rechnungsmitglieder.empty();
  ergebnis.Titelzusatz = QStringLiteral(" (Rechendatum: ") + DatumText(ergebnis.Rechendatum) + QLatin1Char(')');

  ergebnis.FehlerListe = std::move(p.FehlerListe);
  ergebnis.Fehlertabelle = !ergebnis.FehlerListe.empty();
  ergebnis.Fehlermeldung =
      ergebnis.Fehlertabelle
          ? QStringLiteral("Es wurden Fehler festgestellt bzw. es sind Hinweise vorhanden.\r\n\r\nDie Summe der "
                           "korrekten Beiträge lautet: ") + SummenText(ergebnis.Summe)
          : QStringLiteral("Es wurden keinerlei Fehler festgestellt.\r\n\r\nDie Summe der Mitgliedsbeiträge lautet: ") +
                SummenText(ergebnis.Summe);
  return ergebnis;
}

int UebernehmeVorlaeufigeDaten(TOLA& datenbank) {
  int anzahl = 0;
  for (const auto& m : datenbank.Mitglieder) {
    // Only positive provisional dates count; 0 means none.
    if (m->VorlZahldatum <= 0) continue;
    m->GezahltBis = std::max(m->GezahltBis, m->VorlZahldatum);
    m->VorlZahldatum = 0;
    ++anzahl;
  }
  // The database is marked changed even when no member had a provisional date.
  datenbank.MarkiereGeaendert();
  return anzahl;
}

QString BetragText(double betrag) {
  QString text = EuroText(betrag);
  // Only a trailing " €" is removed; any other form from EuroText is returned unchanged.
  if (text.endsWith(QStringLiteral(" €"))) text.chop(2);
  return text;
}
