/*
 * Implements the member record: names, dates and ages, groups and departments, contribution texts,
 * payer references, the clipboard text and the numbered-field file format. A shared generation
 * counter ties the caches together. It rises when any member is destroyed or NeueGeneration is
 * called, and the cached payer target of TVerweisMitgl and the list of co-financed members count
 * only while their stored generation still matches. A member without a database works with default
 * master data and cannot resolve references.
 */
#include "core/U_Mitglied.h"

#include "core/U_OLA.h"
#include "base/U_Zeichensatz.h"
#include "base/U_Allgemein.h"
#include "base/U_Datum.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <atomic>
#include <bitset>
#include <cmath>
#include <limits>

namespace {

// Starts at 1 and is only ever compared for equality, so relaxed atomic operations are enough.
std::atomic<quint64> GGeneration{1};

// The master data a member without a database works with: the defaults.
const TStammdaten& VorgabeStammdaten() {
  // Built once, on first use, and shared by every member that has no database.
  static const TStammdaten vorgabe;
  return vorgabe;
}

// Texts joined by single blanks; empty parts are left out.
QString MitLeerzeichen(std::initializer_list<QString> teile) {
  // For example, {" Dr. ", "", "X"} gives "Dr. X": parts are trimmed and blank ones are dropped.
  QStringList liste;
  for (const QString& teil : teile) {
    const QString t = teil.trimmed();
    if (!t.isEmpty()) liste << t;
  }
  return liste.join(' ');
}

// One part of NameKurz: shortened by n characters. With at least 3
// characters left the part is cut and ends in "-", otherwise it becomes its
// first letter and ".". Returns how many characters are still missing.
int KuerzeTeil(QString& teil, int n) {
  if (n <= 0) return 0;
  const qint64 laenge = teil.size();
  // "Schneider" (9) with n=3: 6 letters remain, so it becomes "Schne-", exactly 3 shorter.
  if (laenge - n >= 3) {
    teil = teil.left(laenge - n - 1) + QLatin1Char('-');
    return 0;
  }
  // An empty part cannot shrink, so all of n is passed on.
  if (teil.isEmpty()) return n;
  teil = teil.left(1) + QLatin1Char('.');
  // "Schneider" with n=9 becomes "S." (7 shorter) and reports 9-9+2=2 still missing. The 64-bit
  // sum keeps n near the int maximum from overflowing.
  return static_cast<int>(std::min<qint64>(qint64(n) - laenge + 2, std::numeric_limits<int>::max()));
}

// The first member of the list with that number: the database's index, and
// the list itself when the index does not know the number (renumbered in
// place since it was built, or really missing).
TMitglied* ErstesMitgliedMitNummer(const TOLA& datenbank, quint16 nummer) {
  if (TMitglied* treffer = datenbank.MitgliedNr(nummer).Mitglied) return treffer;
  for (const auto& m : datenbank.Mitglieder) {
    if (m->Mitgliedsnummer != nummer) continue;
    // Only the first list member with that number is returned, and the database is told that its
    // index missed it.
    datenbank.IndexVeraltet();
    return m.get();
  }
  return nullptr;
}

QString JaNein(bool wert) { return wert ? QStringLiteral("ja") : QStringLiteral("nein"); }

}  // namespace

quint64 TMitglied::Generation() { return GGeneration.load(std::memory_order_relaxed); }
void TMitglied::NeueGeneration() { GGeneration.fetch_add(1, std::memory_order_relaxed); }

// Reading stops at the first entry that is not a whole number, or once hoechstens values are
// taken. For example, "10; 25;x;40" gives {10, 25}.
std::vector<int> ZahlenListe(const QString& text, int hoechstens) {
  std::vector<int> zahlen;
  for (const QString& eintrag : text.split(QLatin1Char(';'))) {
    if (static_cast<int>(zahlen.size()) >= hoechstens) break;
    const QString t = eintrag.trimmed();
    bool ok = false;
    const int zahl = t.toInt(&ok);
    if (!IstGanzzahl(t) || !ok) break;
    zahlen.push_back(zahl);
  }
  return zahlen;
}

QString EuroText(double betrag) {
  // For 1234567.891 the digits are "1234567.89", dots go in at 4 and then 1, and the result is
  // "1.234.567,89 €". NaN and infinity give "Fehler!".
  QString ziffern = QString::number(std::abs(betrag), 'f', 2);
  const qsizetype punkt = ziffern.indexOf(QLatin1Char('.'));
  if (!std::isfinite(betrag) || punkt < 0) return QStringLiteral("Fehler!");
  QString ganz = ziffern.left(punkt);
  const QString nachkomma = ziffern.mid(punkt + 1);
  for (qsizetype i = ganz.size() - 3; i > 0; i -= 3) ganz.insert(i, QLatin1Char('.'));
  // A value that rounds to zero, such as -0.001, gets no minus sign.
  const bool negativ = betrag < 0 && ziffern != QStringLiteral("0.00");
  return (negativ ? QStringLiteral("-") : QString()) + ganz + QLatin1Char(',') + nachkomma + QStringLiteral(" €");
}

quint16 NaechsteFreieMitgliedsnummer(const TOLA& datenbank) {
  // Gives the smallest gap in 1..highest, otherwise highest+1: {1,2,4} gives 3, {1,2,3} gives 4.
  // It gives 0 when 65535 is taken and there is no gap; number 0 is never handed out.
  std::bitset<65536> belegt;
  int hoechste = 0;
  for (const auto& m : datenbank.Mitglieder) {
    belegt.set(m->Mitgliedsnummer);
    hoechste = std::max<int>(hoechste, m->Mitgliedsnummer);
  }
  for (int n = 1; n <= hoechste; ++n)
    if (!belegt.test(static_cast<size_t>(n))) return static_cast<quint16>(n);
  return hoechste < 65535 ? static_cast<quint16>(hoechste + 1) : 0;
}

// ---- TVerweisMitgl ------------------------------------------------------------------

void TVerweisMitgl::SetzeMitglied(const TMitglied* ziel) {
  // The cached target is dropped so it cannot outlive the change. Zeit records the moment of
  // linking, without milliseconds.
  FZiel = nullptr;
  if (!ziel) {
    Mitgliedsnummer = 0;
    Geburtsdatum = 0;
    Zeit = 0;
    return;
  }
  Mitgliedsnummer = ziel->Mitgliedsnummer;
  Geburtsdatum = ziel->Geburtsdatum;
  Zeit = OhneMillisekunden(Jetzt());
}

TMitglied* TVerweisMitgl::GetZiel(const TOLA& datenbank) const {
  if (IstLeer()) return nullptr;
  // The cache counts only for the same database and the same generation, and while the target
  // still carries this number and birth date.
  if (FZiel && FZielDatenbank == &datenbank && FZielGeneration == TMitglied::Generation() && IstMitglied(*FZiel)) return FZiel;
  FZiel = nullptr;
  TMitglied* kandidat = ErstesMitgliedMitNummer(datenbank, Mitgliedsnummer);
  // A matching number alone does not resolve: the birth date must match as well. Otherwise the
  // result is nullptr and the cache stays empty.
  if (!kandidat || kandidat->Geburtsdatum != Geburtsdatum) return nullptr;
  FZiel = kandidat;
  FZielDatenbank = &datenbank;
  FZielGeneration = TMitglied::Generation();
  return FZiel;
}

bool TVerweisMitgl::IstMitglied(const TMitglied& mitglied) const {
  return !IstLeer() && Mitgliedsnummer == mitglied.Mitgliedsnummer && Geburtsdatum == mitglied.Geburtsdatum;
}

void TVerweisMitgl::FeldLesen(quint16 id, TOLAStream& stream, qint64 laenge, bool& ok, bool& unbekannt) {
  switch (id) {
    case 200: LeseWert(stream, Mitgliedsnummer, laenge); break;
    case 210: LeseWert(stream, Geburtsdatum, laenge); break;
    default: TVerweis::FeldLesen(id, stream, laenge, ok, unbekannt);
  }
  // Every field read clears the cache, so the reference is resolved afresh after loading.
  FZiel = nullptr;
}

void TVerweisMitgl::FelderSchreiben(TOLAStream& stream, quint8 flags, bool& ok) {
  TVerweis::FelderSchreiben(stream, flags, ok);
  SchreibeWord(stream, 200, Mitgliedsnummer);
  SchreibeInt(stream, 210, Geburtsdatum);
}

void TVerweisMitgl::KopiereVon(const TDateiEA& quelle) {
  TVerweis::KopiereVon(quelle);
  const auto& q = static_cast<const TVerweisMitgl&>(quelle);
  Mitgliedsnummer = q.Mitgliedsnummer;
  Geburtsdatum = q.Geburtsdatum;
  FZiel = nullptr;
}

// ---- TMitglied: life cycle ------------------------------------------------------------

TMitglied::TMitglied(TOLA* datenbank) {
  // A new member starts with today as both birth date and entry date.
  Geburtsdatum = Heute();
  Eintrittsdatum = Geburtsdatum;
  SetzeDatenbank(datenbank);
}

// Destroying any member moves the generation on, so no cached pointer to it is used again.
TMitglied::~TMitglied() { NeueGeneration(); }

void TMitglied::SetzeDatenbank(TOLA* datenbank) {
  FDatenbank = datenbank;
  Notizen.SetzeDatenbank(datenbank);
}

std::unique_ptr<TMitglied> TMitglied::Neu(TOLA& datenbank, quint16 nummer) {
  auto mitglied = std::make_unique<TMitglied>(&datenbank);
  // Number 0 asks for the next free one, which itself is 0 when none is left.
  mitglied->Mitgliedsnummer = nummer != 0 ? nummer : NaechsteFreieMitgliedsnummer(datenbank);
  mitglied->Ersteller.SetzeBenutzer(datenbank.AktBenutzer(), true);
  return mitglied;
}

std::unique_ptr<TMitglied> TMitglied::Duplikat(const TMitglied& quelle) {
  auto kopie = std::make_unique<TMitglied>(quelle.Datenbank());
  kopie->KopiereVon(quelle);
  // A copy without a database gets number 0.
  kopie->Mitgliedsnummer = quelle.Datenbank() ? NaechsteFreieMitgliedsnummer(*quelle.Datenbank()) : 0;
  kopie->Vorname.clear();
  kopie->Zusatz.clear();
  kopie->Geburtsdatum = 2;  // 1.1.1900: still to be entered
  // The copy took part in no payment run: a return cannot concern it.
  kopie->GezahltBisVorLauf = kopie->LaufZahldatum = 0;
  return kopie;
}

void TMitglied::ErfassungAbschliessen() {
  // Creation is credited to the current user, and any earlier editor is cleared.
  Ersteller.SetzeBenutzer(FDatenbank ? FDatenbank->AktBenutzer() : nullptr, true);
  Bearbeiter.SetzeBenutzer(nullptr, false);
}

// ---- dates and ages --------------------------------------------------------------------

const TStammdaten* TMitglied::Stammdaten() const {
  // Members without a database read the shared default master data.
  return FDatenbank ? &FDatenbank->Stammdaten : &VorgabeStammdaten();
}

qint32 TMitglied::BezugBisAustritt(qint32 datum) const {
  // Dates after an exit are capped at the exit day; an exit date of 0 means no exit.
  return Austrittsdatum > 0 && Austrittsdatum < datum ? Austrittsdatum : datum;
}

int TMitglied::Alter(qint32 datum) const { return JahreZwischen(Geburtsdatum, BezugBisAustritt(datum)); }

int TMitglied::Mitgliedschaftsjahre(qint32 datum) const {
  // Credited years (Anrechnungsjahre) are added to the counted ones.
  return JahreZwischen(Eintrittsdatum, BezugBisAustritt(datum)) + Anrechnungsjahre;
}

int TMitglied::BeitragsAlter() const {
  const TStammdaten& s = *Stammdaten();
  // Without a database the default rule gives the date as of today.
  const qint32 stichtag = FDatenbank ? s.BeitragsStichtag
                                     : TStammdaten::StichtagNachArt(s.BeitragsStichtagArt, s.BeitragsStichtagLetztesJahr,
                                                                    s.BeitragsStichtagAktuellesJahr, s.BeitragsStichtagFest);
  // With a database, the date stored in the master data is used as it is.
  return JahreZwischen(Geburtsdatum, stichtag);
}

// Gives the highest honour year above the last honour (Ehrung) that the membership has reached.
// With "10;25;40", Ehrung 10 and 27 years, it gives 25; 0 means nothing is due.
int TMitglied::FaelligeEhrung(qint32 datum) const {
  const int jahre = Mitgliedschaftsjahre(datum);
  int faellig = 0;
  for (const int e : ZahlenListe(Stammdaten()->EhrungsJahre))
    if (e > Ehrung && e <= jahre) faellig = std::max(faellig, e);
  return faellig;
}

TJubilaeum TMitglied::Altersjubilaeum(qint32 datum) const {
  const int alter = Alter(datum);
  const TStammdaten& s = *Stammdaten();
  // Takes the first listed age that is not below the current one, so the list order counts. With
  // "50;60" and age 55, Tag is the 60th birthday.
  for (const int a : ZahlenListe(s.JubilaeumsAlter, std::numeric_limits<int>::max())) {
    if (a < alter) continue;
    TJubilaeum j;
    j.Tag = AddiereJahre(Geburtsdatum, a);
    // Alter is 0 when that birthday lies more than GeburtstagsJahre years past datum.
    j.Alter = j.Tag > AddiereJahre(datum, s.GeburtstagsJahre) ? 0 : a;
    return j;
  }
  return {};
}

int TMitglied::Geburtstagsindex() const {
  const QDate d = DatumNachTag(Geburtsdatum);
  // The year 2000 is a leap year, so 29 February gets its own index (60) and every later day keeps
  // the same index in every year.
  return QDate(2000, d.month(), d.day()).dayOfYear();
}

// The last edit time, or the creation time if the member was never edited.
double TMitglied::LetzteAenderung() const { return Bearbeiter.Zeit != 0 ? Bearbeiter.Zeit : Ersteller.Zeit; }

TSymbolart TMitglied::Symbolart() const {
  // Selection overrides exit, exit overrides honorary status, and the sex decides the rest.
  if (Selektiert) return TSymbolart::Selektiert;
  if (HatAustritt()) return TSymbolart::Austritt;
  if (IstEhrenmitglied()) return TSymbolart::Ehrenmitglied;
  return Geschlecht ? TSymbolart::Maennlich : TSymbolart::Weiblich;
}

// ---- names and addresses ------------------------------------------------------------------

QString TMitglied::NameVorname() const {
  // Nachname "Muster" with Titel "Dr." and Vorname "X" gives "Muster, Dr. X". With no first-name
  // parts, "Muster, " is left.
  return Nachname.trimmed() + QStringLiteral(", ") + MitLeerzeichen({Titel, Vorname, Zusatz});
}

QString TMitglied::VornameName() const { return MitLeerzeichen({Titel, Vorname, Nachname, Zusatz}); }

QString TMitglied::Adresse() const {
  // With no street, only the trimmed "postcode place" remains.
  const QString ort = Postleitzahl + QLatin1Char(' ') + Wohnort;
  if (Strasse.trimmed().isEmpty()) return ort.trimmed();
  return (Strasse + QStringLiteral(", ") + ort).trimmed();
}

QString TMitglied::NummerText(quint16 nummer, const TOLA* datenbank) {
  const QString zahl = QString::number(nummer);
  // Without a database the number has no padding. Otherwise it is handed to MitNullen with the
  // digit count of MGNFormat, capped at 10.
  if (!datenbank) return zahl;
  // The format is file content: only the number of its digits counts.
  const auto stellen = std::count_if(datenbank->MGNFormat.begin(), datenbank->MGNFormat.end(),
                                     [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
  // A hostile format with thousands of digits cannot blow the text up.
  return MitNullen(zahl, static_cast<int>(std::min<qsizetype>(stellen, 10)));
}

QString TMitglied::NummerText() const { return NummerText(Mitgliedsnummer, FDatenbank); }

QString TMitglied::NameKurz(int n) const {
  QString name = Nachname;
  QString vorname = Vorname;
  // The surname is shortened first, and what is still missing comes off the first name.
  // "Mustermann" with n=12 becomes "M." and reports 4 missing, so a 10-letter first name loses 4
  // and ends in "-".
  const int fehlt = KuerzeTeil(name, n);
  KuerzeTeil(vorname, fehlt);
  return (name + QStringLiteral(", ") + vorname + QLatin1Char(' ') + Zusatz).trimmed();
}

// ---- groups and departments -------------------------------------------------------------------

bool TMitglied::HatGruppe(int n) const { return n >= 1 && n <= MaxGruppen && (Gruppen >> (n - 1)) & 1u; }

void TMitglied::SetzeGruppe(int n, bool wert) {
  if (n < 1 || n > MaxGruppen) return;
  // Group n lives in bit n-1; numbers outside 1..MaxGruppen are ignored.
  const quint32 bit = 1u << (n - 1);
  Gruppen = wert ? Gruppen | bit : Gruppen & ~bit;
}

QString TMitglied::GruppenText(bool kurz) const {
  QStringList namen;
  for (int n = 1; n <= MaxGruppen; ++n) {
    if (!HatGruppe(n)) continue;
    QString name = Stammdaten()->GruppenName(n);
    // For the short form, a name longer than 6 characters is cut to 6, trimmed and ends in an
    // ellipsis.
    if (kurz && name.size() > 6) name = name.left(6).trimmed() + QChar(0x2026);
    namen << name;
  }
  return namen.join(QStringLiteral(", "));
}

QString TMitglied::GruppenBinaer() const {
  QString text;
  // One character per offered group; set bits above that count are not shown.
  const int anzahl = Stammdaten()->AngeboteneGruppen();
  for (int n = 1; n <= anzahl; ++n) text += HatGruppe(n) ? QLatin1Char('1') : QLatin1Char('0');
  return text;
}

void TMitglied::SetzeGruppenBinaer(const QString& text) {
  // "1x0" sets group 1, leaves group 2 and clears group 3. Characters beyond MaxGruppen are
  // ignored.
  const int anzahl = static_cast<int>(std::min<qsizetype>(text.size(), MaxGruppen));
  for (int i = 0; i < anzahl; ++i) {
    if (text[i] == QLatin1Char('1')) SetzeGruppe(i + 1, true);
    else if (text[i] == QLatin1Char('0')) SetzeGruppe(i + 1, false);
  }
}

bool TMitglied::IstInAbteilungen(const QString& liste) const {
  const QString l = liste.trimmed();
  // "*" matches everyone, and an empty list matches only members without departments.
  if (l == QStringLiteral("*")) return true;
  if (l.isEmpty()) return Abteilungen.trimmed().isEmpty();
  // Each department of the member, upper-cased with "," appended, is looked for in the list.
  // Member "Tennis" and list "Jugend,Tennis" give "TENNIS," inside "JUGEND,TENNIS,".
  const QString gesucht = Cp1252::Gross(l) + QLatin1Char(',');
  for (const QString& abteilung : Abteilungen.split(QLatin1Char(','))) {
    const QString a = Cp1252::Gross(abteilung.trimmed());
    // An empty entry ("A,,B") names no department.
    if (!a.isEmpty() && gesucht.contains(a + QLatin1Char(','))) return true;
  }
  return false;
}

// ---- contribution --------------------------------------------------------------------------------

TBtrKlasse* TMitglied::Beitragsklasse() const { return Stammdaten()->Beitragsklasse(Beitragsschluessel); }

QString TMitglied::Beitragsbezeichnung() const {
  const TBtrKlasse* klasse = Beitragsklasse();
  return klasse ? klasse->Bezeichnung : QStringLiteral("Keine Beitragsklasse gefunden");
}

QString TMitglied::BeitragText(qint32 datum, bool ohneTeilberechnung) const {
  const float betrag = Beitrag(datum, ohneTeilberechnung);
  // A negative or non-finite amount gives "Fehler!". An amount of 0 in a family class with a payer
  // is marked with " F".
  if (betrag < 0 || !std::isfinite(betrag)) return QStringLiteral("Fehler!");
  const TBtrKlasse* klasse = Beitragsklasse();
  if (betrag == 0 && klasse && klasse->Familienbeitrag && HatZahler()) return EuroText(0) + QStringLiteral(" F");
  return EuroText(betrag);
}

// Needs both a payer reference and a database; it resolves through the reference's cache.
TMitglied* TMitglied::ZahlerZiel() const { return HatZahler() && FDatenbank ? Zahler->GetZiel(*FDatenbank) : nullptr; }

QString TMitglied::ZahlerNummerText() const {
  const TMitglied* zahler = ZahlerZiel();
  return zahler ? zahler->NummerText() : QString();
}

QString TMitglied::ZahlerName() const {
  const TMitglied* zahler = ZahlerZiel();
  return zahler ? zahler->NameVorname() : QString();
}

// Rebuilds the list of members this one pays for, itself included in list order, and stamps it
// with the current generation. A co-financed member pays for no one and gets an empty list.
int TMitglied::Mitfinanzierte(bool nurSelektierte) {
  FMitfinanzierte.clear();
  FMitfinanzierteGeneration = TMitglied::Generation();
  if (Zahlart == zaMitfinanziert) return 0;
  bool selbstImListe = false;
  if (FDatenbank) {
    for (const auto& m : FDatenbank->Mitglieder) {
      const bool selbst = m.get() == this;
      selbstImListe = selbstImListe || selbst;
      if (!selbst && !(m->Zahler && m->Zahler->IstMitglied(*this))) continue;
      if (nurSelektierte && !m->Selektiert) continue;
      FMitfinanzierte.push_back(m.get());
    }
  }
  // A member outside the list (a working copy) still pays for itself.
  if (!selbstImListe && (!nurSelektierte || Selektiert)) FMitfinanzierte.insert(FMitfinanzierte.begin(), this);
  return static_cast<int>(FMitfinanzierte.size());
}

void TMitglied::SetzeMitfinanzierte(std::vector<TMitglied*> liste) {
  FMitfinanzierte = std::move(liste);
  FMitfinanzierteGeneration = TMitglied::Generation();
}

const std::vector<TMitglied*>& TMitglied::MitfinanzierteListe() const {
  static const std::vector<TMitglied*> leer;
  // A list from an older generation reads as empty, because its pointers may be gone.
  return FMitfinanzierteGeneration == TMitglied::Generation() ? FMitfinanzierte : leer;
}

// ---- mandate references -----------------------------------------------------------------------------

QString TMitglied::MandatsreferenzVorschlag(const QString& text, qint32 datum) const {
  // Number text, then the first character of the trimmed text, then the date as ddMMyy.
  return NummerText() + text.trimmed().left(1) + DatumNachTag(datum).toString(QStringLiteral("ddMMyy"));
}

QString TMitglied::MandatsreferenzNeu() const {
  const std::int64_t zahl = ZeitZuZahl(Jetzt());  // day * 1 000 000 + hhmmss
  const QString datum = DatumNachTag(static_cast<int>(zahl / 1000000)).toString(QStringLiteral("ddMMyy"));
  // The time part hhmmss is padded with zeros to six digits, so 9:05:03 gives "090503".
  const QString zeit = QStringLiteral("%1").arg(zahl % 1000000, 6, 10, QLatin1Char('0'));
  return NummerText() + Vorname.left(1) + datum + QLatin1Char('-') + zeit;
}

// ---- clipboard ---------------------------------------------------------------------------------------

QString TMitglied::ZwischenablageText(bool adresse) const {
  const QString zeilenende = QStringLiteral("\r\n");
  if (adresse) {
    return (Geschlecht ? QStringLiteral("An Herrn") : QStringLiteral("An Frau")) + zeilenende + NameVorname() +
           zeilenende + Strasse + zeilenende + Postleitzahl + QLatin1Char(' ') + Wohnort;
  }
  const TStammdaten& s = *Stammdaten();
  // The key date comes from the master data, or from the default rule when there is no database.
  const qint32 stichtag =
      FDatenbank ? s.Stichtag
                 : TStammdaten::StichtagNachArt(s.StichtagArt, s.StichtagLetztesJahr, s.StichtagAktuellesJahr, s.StichtagFest);
  QStringList zeilen{QStringLiteral("OLA Mitgliederverwaltung"), QString()};
  auto zeile = [&zeilen](const QString& bezeichnung, const QString& wert) {
    zeilen << bezeichnung + QLatin1Char('\t') + wert;
  };
  zeile(QStringLiteral("Mitgliedsnummer:"), NummerText());
  zeile(QStringLiteral("Name:"), NameVorname());
  zeile(QStringLiteral("Geschlecht:"), Geschlecht ? QStringLiteral("männlich") : QStringLiteral("weiblich"));
  zeile(QStringLiteral("Straße:"), Strasse);
  zeile(QStringLiteral("Postleitzahl:"), Postleitzahl);
  zeile(QStringLiteral("Ort:"), Wohnort);
  zeile(QStringLiteral("Telefon:"), Festnetz);
  zeile(QStringLiteral("Kontakt:"), EMail);
  zeile(QStringLiteral("Geburtsdatum:"), DatumText(Geburtsdatum, true));
  zeile(QStringLiteral("Eintrittsdatum:"), DatumText(Eintrittsdatum, true));
  zeile(QStringLiteral("Alter [Jahre]:"), QString::number(Alter(stichtag)));
  zeile(QStringLiteral("Mitgliedschaft [Jahre]:"), QString::number(Mitgliedschaftsjahre(stichtag)));
  zeile(QStringLiteral("Abteilung:"), Abteilungen);
  zeile(QStringLiteral("Ehrenmitglied:"), JaNein(IstEhrenmitglied()));
  zeile(QStringLiteral("Letzte Ehrung:"), QString::number(Ehrung));
  zeile(QStringLiteral("Beitragsschlüssel:"), Beitragsschluessel);
  if (Konto) {
    zeile(QStringLiteral("Bankleitzahl:"), Konto->Bankleitzahl);
    zeile(QStringLiteral("Kontonummer:"), Konto->Kontonummer);
    zeile(QStringLiteral("Kontoinhaber:"), Konto->Kontoinhaber);
    zeile(QStringLiteral("Empfängerkontoschlüssel:"), Konto->Empfaengerkonto);
  }
  // The payer's number is shown from the reference itself, even when it does not resolve.
  if (HatZahler()) zeile(QStringLiteral("Zahlende Mitgliedsnummer:"), NummerText(Zahler->Mitgliedsnummer, FDatenbank));
  zeile(QStringLiteral("Selektiert:"), JaNein(Selektiert));
  return zeilen.join(zeilenende);
}

// ---- changes ----------------------------------------------------------------------------------------

void TMitglied::Geaendert() {
  // Without a database there is no editor to record and no change to mark.
  if (!FDatenbank) return;
  Bearbeiter.SetzeBenutzer(FDatenbank->AktBenutzer(), true);
  FDatenbank->MarkiereGeaendert();
}

void TMitglied::SetzeSelektiert(bool wert) {
  Selektiert = wert;
  Geaendert();
}

// ---- record frame -------------------------------------------------------------------------------------

bool TMitglied::BenutzerAufgeloest(const TVerweisBen& verweis) const {
  // A name without an id never resolves, yet it is all that is known of the
  // author: it is kept, not dropped by the next save.
  if (verweis.ID == 0) return !verweis.Name.isEmpty();
  // Without a database nothing can be resolved: keep what names a user.
  if (!FDatenbank) return true;
  // A reference with an id is written only if it resolves in this database.
  return verweis.GetZiel(*FDatenbank) != nullptr;
}

void TMitglied::FelderSchreiben(TOLAStream& stream, quint8 flags, bool& ok) {
  // Each field goes out with the same number FeldLesen switches on. Ersteller is always written;
  // Bearbeiter and Entferner only when BenutzerAufgeloest keeps them.
  SchreibeWord(stream, 10, Mitgliedsnummer);
  SchreibeBool(stream, 20, Selektiert);
  SchreibeUnterobjekt(stream, 30, Ersteller, flags, ok);
  if (BenutzerAufgeloest(Bearbeiter)) SchreibeUnterobjekt(stream, 40, Bearbeiter, flags, ok);
  if (BenutzerAufgeloest(Entferner)) SchreibeUnterobjekt(stream, 50, Entferner, flags, ok);
  SchreibeString(stream, 200, Nachname);
  SchreibeString(stream, 210, Vorname);
  SchreibeString(stream, 220, Zusatz);
  SchreibeString(stream, 230, Titel);
  SchreibeBool(stream, 240, Geschlecht);
  SchreibeInt(stream, 250, Geburtsdatum);
  SchreibeString(stream, 400, Strasse);
  SchreibeString(stream, 410, Postleitzahl);
  SchreibeString(stream, 420, Wohnort);
  SchreibeString(stream, 430, Land);
  SchreibeString(stream, 600, Festnetz);
  SchreibeString(stream, 610, Mobilruf);
  SchreibeString(stream, 620, EMail);
  SchreibeString(stream, 630, Link);
  SchreibeInt(stream, 800, Eintrittsdatum);
  SchreibeInt(stream, 810, EhrenmitgliedSeit);
  SchreibeInt(stream, 820, Austrittsdatum);
  SchreibeString(stream, 830, Austrittsgrund);
  SchreibeByte(stream, 840, Anrechnungsjahre);
  SchreibeByte(stream, 850, Ehrung);
  SchreibeString(stream, 860, Abteilungen);
  SchreibeSet32(stream, 870, Gruppen);
  SchreibeShort5(stream, 1000, Beitragsschluessel);
  SchreibeByte(stream, 1010, Zahlart);
  SchreibeInt(stream, 1020, GezahltBis);
  SchreibeInt(stream, 1021, VorlZahldatum);
  // Only after a run that set them: older files stay byte-identical, older
  // versions keep them as foreign fields.
  if (LaufZahldatum != 0) {
    SchreibeInt(stream, 1022, GezahltBisVorLauf);
    SchreibeInt(stream, 1023, LaufZahldatum);
  }
  // Account and payer fields exist only when set, matching the reset in StreamLesen.
  if (Konto) SchreibeUnterobjekt(stream, 1030, *Konto, flags, ok);
  if (HatZahler()) SchreibeUnterobjekt(stream, 1040, *Zahler, flags, ok);
  SchreibeUnterobjekt(stream, 1200, Notizen, flags, ok);
}

void TMitglied::StreamSchreiben(TOLAStream& stream, quint8 flags, bool& ok) {
  const qint64 start = stream.Position();
  TDateiEA::StreamSchreiben(stream, flags, ok);
  // Datensatzlaenge counts every byte written for this record, including the frame written by
  // TDateiEA.
  Datensatzlaenge = stream.Position() - start;
}

void TMitglied::StreamLesen(TOLAStream& stream, qint64 laenge, bool& ok) {
  // Account and payer exist only when their fields are in the record.
  Konto.reset();
  Zahler.reset();
  // The record length is kept exactly as given by the caller.
  Datensatzlaenge = laenge;
  TDateiEA::StreamLesen(stream, laenge, ok);
}

void TMitglied::FeldLesen(quint16 id, TOLAStream& stream, qint64 laenge, bool& ok, bool& unbekannt) {
  switch (id) {
    case 10: LeseWert(stream, Mitgliedsnummer, laenge); break;
    case 20: LeseBool(stream, Selektiert, laenge); break;
    case 30: LeseUnterobjekt(stream, Ersteller, laenge, ok); break;
    case 40: LeseUnterobjekt(stream, Bearbeiter, laenge, ok); break;
    case 50: LeseUnterobjekt(stream, Entferner, laenge, ok); break;
    case 200: LeseStringGeteilt(stream, Nachname, laenge); break;
    case 210: LeseStringGeteilt(stream, Vorname, laenge); break;
    case 220: LeseStringGeteilt(stream, Zusatz, laenge); break;
    case 230: LeseStringGeteilt(stream, Titel, laenge); break;
    case 240: LeseBool(stream, Geschlecht, laenge); break;
    case 250: LeseWert(stream, Geburtsdatum, laenge); break;
    case 400: LeseString(stream, Strasse, laenge); break;
    case 410: LeseStringGeteilt(stream, Postleitzahl, laenge); break;
    case 420: LeseStringGeteilt(stream, Wohnort, laenge); break;
    case 430: LeseStringGeteilt(stream, Land, laenge); break;
    case 600: LeseString(stream, Festnetz, laenge); break;
    case 610: LeseString(stream, Mobilruf, laenge); break;
    case 620: LeseString(stream, EMail, laenge); break;
    case 630: LeseString(stream, Link, laenge); break;
    case 800: LeseWert(stream, Eintrittsdatum, laenge); break;
    case 810: LeseWert(stream, EhrenmitgliedSeit, laenge); break;
    case 820: LeseWert(stream, Austrittsdatum, laenge); break;
    case 830: LeseStringGeteilt(stream, Austrittsgrund, laenge); break;
    case 840: LeseWert(stream, Anrechnungsjahre, laenge); break;
    case 850: LeseWert(stream, Ehrung, laenge); break;
    case 860: LeseStringGeteilt(stream, Abteilungen, laenge); break;
    // Gruppen is read as raw fixed-size bytes.
    case 870: LeseFest(stream, &Gruppen, sizeof Gruppen, laenge); break;
    case 1000: LeseShort5(stream, Beitragsschluessel, laenge); break;
    case 1010: LeseWert(stream, Zahlart, laenge); break;
    case 1020: LeseWert(stream, GezahltBis, laenge); break;
    case 1021: LeseWert(stream, VorlZahldatum, laenge); break;
    case 1022: LeseWert(stream, GezahltBisVorLauf, laenge); break;
    case 1023: LeseWert(stream, LaufZahldatum, laenge); break;
    case 1030:
      // A second field 1030 or 1040 replaces the object built for the first.
      Konto = std::make_unique<TMitgliedskonto>();
      LeseUnterobjekt(stream, *Konto, laenge, ok);
      break;
    case 1040:
      Zahler = std::make_unique<TVerweisMitgl>();
      LeseUnterobjekt(stream, *Zahler, laenge, ok);
      break;
    case 1200: LeseUnterobjekt(stream, Notizen, laenge, ok); break;
    default: unbekannt = true;
  }
}

void TMitglied::KopiereVon(const TDateiEA& quelle) {
  TDateiEA::KopiereVon(quelle);
  // quelle must really be a TMitglied.
  const auto& q = static_cast<const TMitglied&>(quelle);
  Mitgliedsnummer = q.Mitgliedsnummer;
  Selektiert = q.Selektiert;
  Ersteller.KopiereVon(q.Ersteller);
  Bearbeiter.KopiereVon(q.Bearbeiter);
  Entferner.KopiereVon(q.Entferner);
  Nachname = q.Nachname;
  Vorname = q.Vorname;
  Zusatz = q.Zusatz;
  Titel = q.Titel;
  Geschlecht = q.Geschlecht;
  Geburtsdatum = q.Geburtsdatum;
  Strasse = q.Strasse;
  Postleitzahl = q.Postleitzahl;
  Wohnort = q.Wohnort;
  Land = q.Land;
  Festnetz = q.Festnetz;
  Mobilruf = q.Mobilruf;
  EMail = q.EMail;
  Link = q.Link;
  Eintrittsdatum = q.Eintrittsdatum;
  EhrenmitgliedSeit = q.EhrenmitgliedSeit;
  Austrittsdatum = q.Austrittsdatum;
  Austrittsgrund = q.Austrittsgrund;
  Anrechnungsjahre = q.Anrechnungsjahre;
  Ehrung = q.Ehrung;
  Abteilungen = q.Abteilungen;
  Gruppen = q.Gruppen;
  Beitragsschluessel = q.Beitragsschluessel;
  Zahlart = q.Zahlart;
  GezahltBis = q.GezahltBis;
  VorlZahldatum = q.VorlZahldatum;
  GezahltBisVorLauf = q.GezahltBisVorLauf;
  LaufZahldatum = q.LaufZahldatum;
  // Account and payer are copied deeply, so the copy owns objects of its own.
  Konto.reset();
  if (q.Konto) {
    Konto = std::make_unique<TMitgliedskonto>();
    Konto->KopiereVon(*q.Konto);
  }
  Zahler.reset();
  if (q.Zahler) {
    Zahler = std::make_unique<TVerweisMitgl>();
    Zahler->KopiereVon(*q.Zahler);
  }
  Notizen.KopiereVon(q.Notizen);
  // The notes stay bound to this member's database, not to the source's.
  Notizen.SetzeDatenbank(FDatenbank);
  FMitfinanzierte = q.FMitfinanzierte;
  // The payer list is taken over with its generation, so it stays valid only until the next
  // generation change; its pointers still name the source database's members.
  FMitfinanzierteGeneration = q.FMitfinanzierteGeneration;
}
