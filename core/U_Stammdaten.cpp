/*
 * Reads, writes and copies bank accounts, contribution classes with their age classes, and the
 * club master data, and answers look-ups on them. Each class writes its fields under numeric ids
 * in FelderSchreiben. FeldLesen switches on the id: derived accounts handle their own ids and hand
 * the rest to TKonto, and an id nobody handles sets unbekannt. KopiereVon copies the base part
 * first, then casts the source to its own type, so the source must be of that type. TStammdaten
 * computes Stichtag and BeitragsStichtag from today's date, once in its constructor and again
 * after every stream read.
 */
#include "core/U_Stammdaten.h"

#include "base/U_Zeichensatz.h"
#include "base/U_Datum.h"
#include "base/U_Interaktion.h"

#include <algorithm>

// ---- TKonto ------------------------------------------------------------------------

void TKonto::FelderSchreiben(TOLAStream& stream, quint8, bool&) {
  // The base account uses ids 10 to 40. Club accounts add 400 to 430 and member accounts add 200
  // to 270, so derived ids never collide with these.
  SchreibeString(stream, 10, IBAN);
  SchreibeString(stream, 20, Bankleitzahl);
  SchreibeString(stream, 30, Kontonummer);
  SchreibeString(stream, 40, Kontoinhaber);
}

void TKonto::FeldLesen(quint16 id, TOLAStream& stream, qint64 laenge, bool&, bool& unbekannt) {
  switch (id) {
    case 10: LeseString(stream, IBAN, laenge); break;
    // Bankleitzahl alone is read with LeseStringGeteilt, while the writer above stores it with the
    // same SchreibeString as the other strings.
    case 20: LeseStringGeteilt(stream, Bankleitzahl, laenge); break;
    case 30: LeseString(stream, Kontonummer, laenge); break;
    case 40: LeseString(stream, Kontoinhaber, laenge); break;
    case 440: {
      // A field of earlier versions: read and dropped.
      char verworfen[4];
      // The four bytes are still consumed, so the stream stays in step with the field that
      // follows, and the id is not reported as unknown.
      LeseGenau(stream, verworfen, 4, laenge);
      break;
    }
    // Only flags the id for the caller; nothing is read from the stream here.
    default: unbekannt = true;
  }
}

void TKonto::KopiereVon(const TDateiEA& quelle) {
  TDateiEA::KopiereVon(quelle);
  // The cast is unchecked: a source that is not a TKonto or a class derived from it is undefined
  // behaviour.
  const auto& q = static_cast<const TKonto&>(quelle);
  IBAN = q.IBAN;
  Bankleitzahl = q.Bankleitzahl;
  Kontonummer = q.Kontonummer;
  Kontoinhaber = q.Kontoinhaber;
}

// ---- TVereinskonto --------------------------------------------------------------------

void TVereinskonto::FelderSchreiben(TOLAStream& stream, quint8 flags, bool& ok) {
  // The base fields 10 to 40 come first, then the club account's own fields 400 to 430.
  TKonto::FelderSchreiben(stream, flags, ok);
  SchreibeString(stream, 400, Schluessel);
  SchreibeString(stream, 410, Bezeichnung);
  SchreibeString(stream, 420, Bankname);
  SchreibeString(stream, 430, Glaeubigerident);
}

void TVereinskonto::FeldLesen(quint16 id, TOLAStream& stream, qint64 laenge, bool& ok, bool& unbekannt) {
  switch (id) {
    case 400: LeseString(stream, Schluessel, laenge); break;
    case 410: LeseString(stream, Bezeichnung, laenge); break;
    case 420: LeseString(stream, Bankname, laenge); break;
    case 430: LeseString(stream, Glaeubigerident, laenge); break;
    // Ids outside 400 to 430 go to TKonto, which handles 10 to 40 and 440 and flags any other id
    // as unknown.
    default: TKonto::FeldLesen(id, stream, laenge, ok, unbekannt);
  }
}

void TVereinskonto::KopiereVon(const TDateiEA& quelle) {
  TKonto::KopiereVon(quelle);
  const auto& q = static_cast<const TVereinskonto&>(quelle);
  Schluessel = q.Schluessel;
  Bezeichnung = q.Bezeichnung;
  Bankname = q.Bankname;
  Glaeubigerident = q.Glaeubigerident;
}

// ---- TMitgliedskonto ------------------------------------------------------------------

void TMitgliedskonto::FelderSchreiben(TOLAStream& stream, quint8 flags, bool& ok) {
  TKonto::FelderSchreiben(stream, flags, ok);
  SchreibeString(stream, 200, Mandatsreferenz);
  SchreibeInt(stream, 210, Mandatsdatum);
  SchreibeInt(stream, 220, Erstlastschrift);
  SchreibeShort5(stream, 230, Empfaengerkonto);
  // Written only when set: a file without them reads the same in every version,
  // and older versions keep them as foreign fields.
  if (!BIC.isEmpty()) SchreibeString(stream, 240, BIC);
  // An empty value is simply not written; reading a fresh object then leaves the default empty
  // string, so the result is the same.
  if (!EingezogenIBAN.isEmpty()) SchreibeString(stream, 250, EingezogenIBAN);
  if (!EingezogenMandatsreferenz.isEmpty()) SchreibeString(stream, 260, EingezogenMandatsreferenz);
  // Zero is the default and means no collection has been made yet, so omitting it reads back as 0.
  if (EingezogenAm != 0) SchreibeInt(stream, 270, EingezogenAm);
}

void TMitgliedskonto::FeldLesen(quint16 id, TOLAStream& stream, qint64 laenge, bool& ok, bool& unbekannt) {
  switch (id) {
    case 200: LeseString(stream, Mandatsreferenz, laenge); break;
    case 210: LeseWert(stream, Mandatsdatum, laenge); break;
    case 220: LeseWert(stream, Erstlastschrift, laenge); break;
    case 230: LeseShort5(stream, Empfaengerkonto, laenge); break;
    case 240: LeseString(stream, BIC, laenge); break;
    case 250: LeseString(stream, EingezogenIBAN, laenge); break;
    case 260: LeseString(stream, EingezogenMandatsreferenz, laenge); break;
    case 270: LeseWert(stream, EingezogenAm, laenge); break;
    // Ids outside 200 to 270 are left to the base account.
    default: TKonto::FeldLesen(id, stream, laenge, ok, unbekannt);
  }
}

void TMitgliedskonto::KopiereVon(const TDateiEA& quelle) {
  TKonto::KopiereVon(quelle);
  const auto& q = static_cast<const TMitgliedskonto&>(quelle);
  Mandatsreferenz = q.Mandatsreferenz;
  Mandatsdatum = q.Mandatsdatum;
  Erstlastschrift = q.Erstlastschrift;
  Empfaengerkonto = q.Empfaengerkonto;
  BIC = q.BIC;
  EingezogenIBAN = q.EingezogenIBAN;
  EingezogenMandatsreferenz = q.EingezogenMandatsreferenz;
  EingezogenAm = q.EingezogenAm;
}

// ---- TAltKlasse -------------------------------------------------------------------------

void TAltKlasse::FelderSchreiben(TOLAStream& stream, quint8, bool&) {
  SchreibeString(stream, 10, Verwendungszweck);
  SchreibeSingle(stream, 20, Betrag);
  SchreibeByte(stream, 30, BisAlter);
}

void TAltKlasse::FeldLesen(quint16 id, TOLAStream& stream, qint64 laenge, bool&, bool& unbekannt) {
  switch (id) {
    case 10: LeseString(stream, Verwendungszweck, laenge); break;
    case 20: LeseWert(stream, Betrag, laenge); break;
    case 30: LeseWert(stream, BisAlter, laenge); break;
    default: unbekannt = true;
  }
}

void TAltKlasse::KopiereVon(const TDateiEA& quelle) {
  TDateiEA::KopiereVon(quelle);
  const auto& q = static_cast<const TAltKlasse&>(quelle);
  Verwendungszweck = q.Verwendungszweck;
  Betrag = q.Betrag;
  BisAlter = q.BisAlter;
  // Summe and Anzahl are run totals that are never written to the stream, but they are still
  // copied with the rest.
  Summe = q.Summe;
  Anzahl = q.Anzahl;
}

// ---- TBtrKlasse -------------------------------------------------------------------------

TAltKlasse& TBtrKlasse::NeueAltersklasse() {
  // Each age class is heap-allocated and owned by the vector. The returned reference therefore
  // stays valid when later push_backs reallocate the vector.
  Altersklassen.push_back(std::make_unique<TAltKlasse>());
  return *Altersklassen.back();
}

TAltKlasse* TBtrKlasse::Altersklasse(int alter) const {
  // Returns the first match in stored order, so the classes are meant to be stored in ascending
  // BisAlter. With classes 17 and 150, age 20 gets the second class and age 10 the first. An age
  // above every BisAlter returns nullptr, for example 151 when the highest class is 150.
  for (const auto& klasse : Altersklassen)
    if (klasse->BisAlter >= alter) return klasse.get();
  return nullptr;
}

// Clears the run totals of every age class before a new payment run.
void TBtrKlasse::SetzeSummenZurueck() {
  for (const auto& klasse : Altersklassen) {
    klasse->Summe = 0;
    klasse->Anzahl = 0;
  }
}

float TBtrKlasse::Gesamtsumme() const {
  float summe = 0;
  // Sums only the Summe fields of this class's age classes; Betrag plays no part here.
  for (const auto& klasse : Altersklassen) summe += klasse->Summe;
  return summe;
}

qint32 TBtrKlasse::Gesamtanzahl() const {
  qint32 anzahl = 0;
  for (const auto& klasse : Altersklassen) anzahl += klasse->Anzahl;
  return anzahl;
}

void TBtrKlasse::FelderSchreiben(TOLAStream& stream, quint8 flags, bool& ok) {
  SchreibeString(stream, 10, Schluessel);
  SchreibeString(stream, 20, Bezeichnung);
  SchreibeByte(stream, 30, Teilberechnung);
  SchreibeBool(stream, 40, FaktorText);
  SchreibeBool(stream, 200, Familienbeitrag);
  SchreibeByte(stream, 210, FamilienMax);
  SchreibeByte(stream, 220, FamilienIst);
  SchreibeByte(stream, 230, FamilienAlter);
  // Each age class is written as its own sub-object under the repeated id 400, in list order.
  for (const auto& klasse : Altersklassen) SchreibeUnterobjekt(stream, 400, *klasse, flags, ok);
}

void TBtrKlasse::FeldLesen(quint16 id, TOLAStream& stream, qint64 laenge, bool& ok, bool& unbekannt) {
  switch (id) {
    case 10: LeseString(stream, Schluessel, laenge); break;
    case 20: LeseString(stream, Bezeichnung, laenge); break;
    case 30: LeseWert(stream, Teilberechnung, laenge); break;
    case 40: LeseBool(stream, FaktorText, laenge); break;
    case 200: LeseBool(stream, Familienbeitrag, laenge); break;
    case 210: LeseWert(stream, FamilienMax, laenge); break;
    case 220: LeseWert(stream, FamilienIst, laenge); break;
    case 230: LeseWert(stream, FamilienAlter, laenge); break;
    case 400: {
      // Every id-400 record appends one age class. Stored order is preserved, which Altersklasse
      // relies on, and entries already in the list are kept.
      auto klasse = std::make_unique<TAltKlasse>();
      LeseUnterobjekt(stream, *klasse, laenge, ok);
      Altersklassen.push_back(std::move(klasse));
      break;
    }
    default: unbekannt = true;
  }
}

void TBtrKlasse::KopiereVon(const TDateiEA& quelle) {
  TDateiEA::KopiereVon(quelle);
  const auto& q = static_cast<const TBtrKlasse&>(quelle);
  Schluessel = q.Schluessel;
  Bezeichnung = q.Bezeichnung;
  Teilberechnung = q.Teilberechnung;
  FaktorText = q.FaktorText;
  Familienbeitrag = q.Familienbeitrag;
  FamilienMax = q.FamilienMax;
  FamilienIst = q.FamilienIst;
  FamilienAlter = q.FamilienAlter;
  // The list is cleared and rebuilt as deep copies, so the two objects never share age classes.
  Altersklassen.clear();
  for (const auto& klasse : q.Altersklassen) NeueAltersklasse().KopiereVon(*klasse);
}

QString Teilberechnungstext(int modus) {
  // The array length is AnzahlTeilberechnungen (14), one text per value of
  // TBtrKlasse::Teilberechnung.
  static const char* const texte[AnzahlTeilberechnungen] = {
      "Es findet keine Teilberechnung statt.",
      "Berechnung erfolgt taggenau.",
      "Beitrag wird abgerundet auf einen Monat genau berechnet.",
      "Beitrag wird aufgerundet auf einen Monat genau berechnet.",
      "Beitrag wird abgerundet auf zwei Monate genau berechnet.",
      "Beitrag wird aufgerundet auf zwei Monate genau berechnet.",
      "Beitrag wird abgerundet auf ein Quartal genau berechnet.",
      "Beitrag wird aufgerundet auf ein Quartal genau berechnet.",
      "Beitrag wird abgerundet auf vier Monate genau berechnet.",
      "Beitrag wird aufgerundet auf vier Monate genau berechnet.",
      "Beitrag wird abgerundet auf ein halbes Jahr genau berechnet.",
      "Beitrag wird aufgerundet auf ein halbes Jahr genau berechnet.",
      "Jahresbeitrag, abrunden unter 12 Monaten",
      "Jahresbeitrag, aufrunden unter 12 Monaten",
  };
  // Any value outside 0 to 13 returns an empty string, for example -1 or 14.
  if (modus < 0 || modus >= AnzahlTeilberechnungen) return {};
  return QString::fromUtf8(texte[modus]);
}

QString SchluesselDesEintrags(const QString& eintrag) {
  // Splits at the first ';': "A1;Beitrag;x" gives "A1", and an entry with no ';' is returned
  // whole.
  const qsizetype trenner = eintrag.indexOf(';');
  return trenner < 0 ? eintrag : eintrag.left(trenner);
}

// ---- TStammdaten ---------------------------------------------------------------------------

namespace {

// Default names for groups 1 to 8; the last one is the name GruppeFuerRuecklastschriften searches
// for.
const char* const Vorgabegruppen[] = {"Aktives Mitglied", "Fördermitglied",  "Vorstandschaft", "Beisitzer",
                                      "1. Mannschaft",    "Übungsleiter",    "Per Rechnung",   "Rücklastschrift"};

// Day and month of 'vorlage' in the given year; 29 February becomes
// 28 February in a year without it.
qint32 TagImJahr(qint32 vorlage, int jahr) {
  // For a template of 29 Feb 2000 and the year 2023, the month is 2 and the day is min(29, 28) =
  // 28, giving 28 Feb 2023. Every other template keeps its own day.
  const QDate datum = DatumNachTag(vorlage);
  const int monat = datum.month();
  const int tag = std::min(datum.day(), QDate(jahr, monat, 1).daysInMonth());
  return TagAus(jahr, monat, tag);
}

bool SchluesselLeer(const QString& schluessel) { return schluessel.trimmed().isEmpty(); }

}  // namespace

TStammdaten::TStammdaten() : Gruendungsdatum(Heute()) {
  for (int k = 1; k <= MaxGruppen; ++k)
    Gruppenname[k - 1] = k <= 8 ? QString::fromUtf8(Vorgabegruppen[k - 1]) : QStringLiteral("Gruppe ") + QString::number(k);
  // Runs after the member initializers, so the default modes and templates are already set when
  // the dates are derived.
  BerechneStichtage();
}

qint32 TStammdaten::StichtagNachArt(int art, qint32 letztesJahr, qint32 aktuellesJahr, qint32 fest) {
  const qint32 heute = Heute();
  // Only the year of today is used. If today is in 2024, mode 1 with template 31.12.2000 gives
  // 31.12.2023, and mode 2 gives 31.12.2024.
  const int jahr = DatumNachTag(heute).year();
  switch (art) {
    case 1: return TagImJahr(letztesJahr, jahr - 1);
    case 2: return TagImJahr(aktuellesJahr, jahr);
    // The fixed date is returned unchanged, with no adjustment to the current year.
    case 3: return fest;
    default: return heute;
  }
}

void TStammdaten::BerechneStichtage() {
  // Both dates follow today's date, so they must be recomputed whenever the modes or templates
  // change.
  Stichtag = StichtagNachArt(StichtagArt, StichtagLetztesJahr, StichtagAktuellesJahr, StichtagFest);
  BeitragsStichtag = StichtagNachArt(BeitragsStichtagArt, BeitragsStichtagLetztesJahr, BeitragsStichtagAktuellesJahr,
                                     BeitragsStichtagFest);
}

// A stored 0 yields 1 and a stored 40 yields 32.
int TStammdaten::AngeboteneGruppen() const { return std::clamp<int>(GruppenAnzahl, 1, MaxGruppen); }

QString TStammdaten::GruppenName(int k) const {
  // k is one-based, so group k is Gruppenname[k - 1]; k = 0 or 33 gives an empty string.
  return k >= 1 && k <= MaxGruppen ? Gruppenname[k - 1] : QString();
}

int TStammdaten::GruppeFuerRuecklastschriften() const {
  const int angeboten = AngeboteneGruppen();
  // Setting 0 picks the first offered group whose trimmed name equals "Rücklastschrift", ignoring
  // case. With the default 8 groups this is group 8. A group with that name beyond GruppenAnzahl
  // is not found.
  if (RuecklastschriftGruppe == 0) {
    for (int k = 1; k <= angeboten; ++k)
      if (Gruppenname[k - 1].trimmed().compare(QStringLiteral("Rücklastschrift"), Qt::CaseInsensitive) == 0) return k;
    return 0;
  }
  // kKeineGruppe (255) is always greater than the offered count, so it yields 0. A configured
  // group beyond the offered count also yields 0.
  return RuecklastschriftGruppe <= angeboten ? RuecklastschriftGruppe : 0;
}

TBtrKlasse* TStammdaten::Beitragsklasse(const QString& schluessel) const {
  // The blank test trims the key, but the comparison below uses the key exactly as given.
  if (SchluesselLeer(schluessel)) return nullptr;
  for (int i = 0; i < Beitragsklassen.Anzahl(); ++i)
    if (Beitragsklassen[i].Schluessel == schluessel) return &Beitragsklassen[i];
  return nullptr;
}

TVereinskonto* TStammdaten::Vereinskonto(const QString& schluessel) const {
  if (SchluesselLeer(schluessel)) return nullptr;
  for (int i = 0; i < Vereinskonten.Anzahl(); ++i)
    if (Vereinskonten[i].Schluessel == schluessel) return &Vereinskonten[i];
  return nullptr;
}

// The member pointer chooses which QString field of the account to read; an unknown or blank key
// gives an empty string.
QString TStammdaten::KontoFeld(const QString& schluessel, QString TVereinskonto::*feld) const {
  const TVereinskonto* konto = Vereinskonto(schluessel);
  return konto ? konto->*feld : QString();
}

QString TStammdaten::KontoBezeichnung(const QString& s) const { return KontoFeld(s, &TVereinskonto::Bezeichnung); }
QString TStammdaten::KontoBankleitzahl(const QString& s) const { return KontoFeld(s, &TVereinskonto::Bankleitzahl); }
QString TStammdaten::KontoNummer(const QString& s) const { return KontoFeld(s, &TVereinskonto::Kontonummer); }
QString TStammdaten::KontoIBAN(const QString& s) const { return KontoFeld(s, &TVereinskonto::IBAN); }
QString TStammdaten::KontoBankname(const QString& s) const { return KontoFeld(s, &TVereinskonto::Bankname); }
QString TStammdaten::KontoGlaeubigerident(const QString& s) const {
  return KontoFeld(s, &TVereinskonto::Glaeubigerident);
}
QString TStammdaten::KontoInhaber(const QString& s) const { return KontoFeld(s, &TVereinskonto::Kontoinhaber); }

void TStammdaten::SetzeSummenZurueck() {
  for (int i = 0; i < Beitragsklassen.Anzahl(); ++i) Beitragsklassen[i].SetzeSummenZurueck();
}

float TStammdaten::Gesamtsumme() const {
  float summe = 0;
  for (int i = 0; i < Beitragsklassen.Anzahl(); ++i) summe += Beitragsklassen[i].Gesamtsumme();
  return summe;
}

qint32 TStammdaten::Gesamtanzahl() const {
  qint32 anzahl = 0;
  for (int i = 0; i < Beitragsklassen.Anzahl(); ++i) anzahl += Beitragsklassen[i].Gesamtanzahl();
  return anzahl;
}

bool TStammdaten::SchluesselAuswahl(int art, const QString& schluessel, TSchluesselAuswahl& auswahl) const {
  // Resets the output, so Vorauswahl is -1 unless a match is found below.
  auswahl = {};
  if (art == saVereinskonto) {
    if (Vereinskonten.Anzahl() == 0) {
      Meldung(QStringLiteral("Keine Vereinskonten vorhanden. Bitte in den Vereinsstammdaten eintragen!"), mtFehler);
      return false;
    }
    auswahl.Titel = QStringLiteral("Kontoschlüssel wählen");
    for (int i = 0; i < Vereinskonten.Anzahl(); ++i)
      auswahl.Eintraege << Vereinskonten[i].Schluessel + ';' + Vereinskonten[i].Bezeichnung;
  } else if (art == saBeitragsklasse) {
    if (Beitragsklassen.Anzahl() == 0) {
      Meldung(QStringLiteral("Keine Beitragsklassen vorhanden. Bitte in den Vereinsstammdaten eintragen!"), mtFehler);
      return false;
    }
    auswahl.Titel = QStringLiteral("Beitragsschlüssel wählen");
    for (int i = 0; i < Beitragsklassen.Anzahl(); ++i)
      auswahl.Eintraege << Beitragsklassen[i].Schluessel + ';' + Beitragsklassen[i].Bezeichnung;
  } else {
    Meldung(QStringLiteral("Ungültige Schlüsselkennzahl in TOLA.ZeigeSchlAuswahl."), mtFehler);
    return false;
  }
  // Only the given key is upper-cased; the keys taken from the entries are compared as stored.
  const QString gesucht = Cp1252::Gross(schluessel);
  for (int i = 0; i < auswahl.Eintraege.size(); ++i) {
    if (SchluesselDesEintrags(auswahl.Eintraege[i]) == gesucht) {
      // The first entry with a matching key wins if several share it.
      auswahl.Vorauswahl = i;
      break;
    }
  }
  return true;
}

void TStammdaten::FelderSchreiben(TOLAStream& stream, quint8 flags, bool& ok) {
  SchreibeString(stream, 10, Vereinsbezeichnung);
  SchreibeString(stream, 20, Postleitzahl);
  SchreibeString(stream, 30, Ort);
  SchreibeInt(stream, 40, Gruendungsdatum);
  SchreibeString(stream, 50, Vereinsnummern);
  SchreibeByte(stream, 200, StichtagArt);
  SchreibeInt(stream, 210, StichtagLetztesJahr);
  SchreibeInt(stream, 220, StichtagAktuellesJahr);
  SchreibeInt(stream, 230, StichtagFest);
  SchreibeString(stream, 240, JubilaeumsAlter);
  SchreibeString(stream, 250, EhrungsJahre);
  SchreibeByte(stream, 260, GeburtstagsJahre);
  SchreibeByte(stream, 400, BeitragsStichtagArt);
  SchreibeInt(stream, 410, BeitragsStichtagLetztesJahr);
  SchreibeInt(stream, 420, BeitragsStichtagAktuellesJahr);
  SchreibeInt(stream, 430, BeitragsStichtagFest);
  SchreibeString(stream, 460, Verwendungszweck);
  // The account list, the contribution classes and the table templates are each written whole as
  // one sub-object.
  SchreibeUnterobjekt(stream, 440, Vereinskonten, flags, ok);
  SchreibeUnterobjekt(stream, 450, Beitragsklassen, flags, ok);
  SchreibeUnterobjekt(stream, 600, Tabellen, flags, ok);
  SchreibeByte(stream, 800, GruppenAnzahl);
  // Group names use ids 801 to 832, and all 32 are written even when fewer groups are offered.
  for (int k = 1; k <= MaxGruppen; ++k) SchreibeString(stream, static_cast<quint16>(800 + k), Gruppenname[k - 1]);
  // Written only when set, so files without them stay byte-identical.
  if (RuecklastschriftGruppe != 0) SchreibeByte(stream, 900, RuecklastschriftGruppe);
  // The keys are joined with ';', so ["A","B"] is stored as "A;B".
  if (!UebernommenePosten.isEmpty()) SchreibeString(stream, 910, UebernommenePosten.join(u';'));
}

void TStammdaten::FeldLesen(quint16 id, TOLAStream& stream, qint64 laenge, bool& ok, bool& unbekannt) {
  // Ids 801 to 832 map to indices 0 to 31. Id 800 itself is GruppenAnzahl and is handled in the
  // switch.
  if (id > 800 && id <= 800 + MaxGruppen) {
    LeseString(stream, Gruppenname[id - 801], laenge);
    return;
  }
  switch (id) {
    case 10: LeseString(stream, Vereinsbezeichnung, laenge); break;
    case 20: LeseString(stream, Postleitzahl, laenge); break;
    case 30: LeseString(stream, Ort, laenge); break;
    case 40: LeseWert(stream, Gruendungsdatum, laenge); break;
    case 50: LeseString(stream, Vereinsnummern, laenge); break;
    case 200: LeseWert(stream, StichtagArt, laenge); break;
    case 210: LeseWert(stream, StichtagLetztesJahr, laenge); break;
    case 220: LeseWert(stream, StichtagAktuellesJahr, laenge); break;
    case 230: LeseWert(stream, StichtagFest, laenge); break;
    case 240: LeseString(stream, JubilaeumsAlter, laenge); break;
    case 250: LeseString(stream, EhrungsJahre, laenge); break;
    case 260: LeseWert(stream, GeburtstagsJahre, laenge); break;
    case 400: LeseWert(stream, BeitragsStichtagArt, laenge); break;
    case 410: LeseWert(stream, BeitragsStichtagLetztesJahr, laenge); break;
    case 420: LeseWert(stream, BeitragsStichtagAktuellesJahr, laenge); break;
    case 430: LeseWert(stream, BeitragsStichtagFest, laenge); break;
    case 460: LeseString(stream, Verwendungszweck, laenge); break;
    case 440: LeseUnterobjekt(stream, Vereinskonten, laenge, ok); break;
    case 450: LeseUnterobjekt(stream, Beitragsklassen, laenge, ok); break;
    case 600: LeseUnterobjekt(stream, Tabellen, laenge, ok); break;
    case 800: LeseWert(stream, GruppenAnzahl, laenge); break;
    case 900: LeseWert(stream, RuecklastschriftGruppe, laenge); break;
    case 910: {
      QString posten;
      LeseString(stream, posten, laenge);
      // SkipEmptyParts drops empty keys, so "A;;B" reads back as A and B.
      UebernommenePosten = posten.split(u';', Qt::SkipEmptyParts);
      break;
    }
    default: unbekannt = true;
  }
}

void TStammdaten::StreamLesen(TOLAStream& stream, qint64 laenge, bool& ok) {
  // The base class drives the field loop and calls FeldLesen for each field.
  TDateiEA::StreamLesen(stream, laenge, ok);
  // The computed reference dates always follow the current date.
  BerechneStichtage();
}

void TStammdaten::KopiereVon(const TDateiEA& quelle) {
  TDateiEA::KopiereVon(quelle);
  const auto& q = static_cast<const TStammdaten&>(quelle);
  Vereinsbezeichnung = q.Vereinsbezeichnung;
  Postleitzahl = q.Postleitzahl;
  Ort = q.Ort;
  Gruendungsdatum = q.Gruendungsdatum;
  Vereinsnummern = q.Vereinsnummern;
  StichtagArt = q.StichtagArt;
  StichtagLetztesJahr = q.StichtagLetztesJahr;
  StichtagAktuellesJahr = q.StichtagAktuellesJahr;
  StichtagFest = q.StichtagFest;
  JubilaeumsAlter = q.JubilaeumsAlter;
  EhrungsJahre = q.EhrungsJahre;
  GeburtstagsJahre = q.GeburtstagsJahre;
  BeitragsStichtagArt = q.BeitragsStichtagArt;
  BeitragsStichtagLetztesJahr = q.BeitragsStichtagLetztesJahr;
  BeitragsStichtagAktuellesJahr = q.BeitragsStichtagAktuellesJahr;
  BeitragsStichtagFest = q.BeitragsStichtagFest;
  Verwendungszweck = q.Verwendungszweck;
  // The lists copy through their own KopiereVon rather than sharing entries.
  Vereinskonten.KopiereVon(q.Vereinskonten);
  Beitragsklassen.KopiereVon(q.Beitragsklassen);
  Tabellen.KopiereVon(q.Tabellen);
  GruppenAnzahl = q.GruppenAnzahl;
  Gruppenname = q.Gruppenname;
  RuecklastschriftGruppe = q.RuecklastschriftGruppe;
  UebernommenePosten = q.UebernommenePosten;
  // The computed dates are copied as they are, not recomputed from today.
  Stichtag = q.Stichtag;
  BeitragsStichtag = q.BeitragsStichtag;
}
