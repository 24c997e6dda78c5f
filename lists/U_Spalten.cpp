/*
 * Maps member-table column ids to names and cell texts, and picks and re-finds the members a table
 * lists. A static catalogue, built once, gives each id a long and a short name, and a static index
 * finds an entry by id. ZellenUmfeld gathers per-table state once: reference date, bank directory
 * and the right to see contribution data. Zellentext then turns a member and an id into text, and
 * shows "***" for contribution, account and payer columns when that right is missing. BaueZeilen
 * filters members into rows stored as number plus birth date, and LoeseZeilenAuf later turns those
 * rows back into members.
 */
#include "lists/U_Spalten.h"

#include "core/U_Notiz.h"
#include "core/U_OLA.h"
#include "payments/U_Bank.h"
#include "core/U_AktDatenbank.h"
#include "base/U_Allgemein.h"
#include "base/U_Datum.h"

#include <QHash>

#include <unordered_map>

namespace {

// Headings start a group of the chooser every 20 ids.
bool IdIstUeberschrift(int id) { return id >= 0 && id <= 160 && id % 20 == 0; }

// Contribution data (80..), accounts (100..) and the payer (120..).
bool IdIstBeitragsdatum(int id) { return id >= 80 && id < 140; }

// Built on the first call by a lambda into a function-local static, so later calls return the same
// vector. The order of the raw table is the chooser order. The heading and contribution flags are
// derived from the id rather than stored. For example, 100 is both a heading and a contribution
// column, 140 is a heading only because the contribution range stops at 139, and 170 is neither.
const std::vector<TSpalteninfo>& Katalog() {
  static const std::vector<TSpalteninfo> katalog = [] {
    struct TRoh {
      int id;
      const char* lang;
      // A null short name is replaced by the long name when the entry is built, so Kurz is never
      // left empty by this table.
      const char* kurz;  // null: same as the long name
    };
    static const TRoh roh[] = {
        {0, "Listenangaben:", nullptr},
        {1, "Lfd. Nummer", "Pos."},
        {2, "Lfd. Nummer + *selektiert*", "Pos.*"},
        {3, "Mitgliedsnummer", "MNr."},
        {4, "Mitgliedsnummer + *selektiert*", "MNr.*"},
        {5, "selektiert", "Sel."},
        {20, "Persönliche Daten:", nullptr},
        {21, "Nachname", nullptr},
        {22, "Vorname", nullptr},
        {23, "Zusatz", nullptr},
        {24, "Titel", nullptr},
        {25, "Name, Vorname kombiniert", "Name"},
        {26, "Vorname Name kombiniert", "Name"},
        {27, "Geschlecht", "G."},
        {28, "Geburtsdatum", "Geburt"},
        {29, "Alter", nullptr},
        {30, "Altersjubiläum", "AJub."},
        {31, "Altersjub.-Datum", "AJub.-Dat"},
        {32, "Geburtstagsindex", "GInd."},
        {40, "Anschrift und Kontakt:", nullptr},
        {41, "Straße", nullptr},
        {42, "Postleitzahl", "PLZ"},
        {43, "Wohnort", nullptr},
        {44, "PLZ Wohnort", nullptr},
        {45, "Adresse", nullptr},
        {46, "Land", nullptr},
        {47, "Festnetz-Rufnummer", "Festnetz"},
        {48, "Mobilfunk-Rufnummer", "Mobilruf"},
        {49, "Festnetz & Mobilruf", "Telefon"},
        {50, "E-Mail-Adresse", nullptr},
        {51, "Festnetz & Mail", nullptr},
        {52, "Mobilruf & Mail", nullptr},
        {60, "Mitgliedschaft:", nullptr},
        {61, "Eintritt", nullptr},
        {62, "Anrechnungsjahre", "Anr."},
        {63, "Erhaltene Ehrung", "Ehr."},
        {64, "Erhaltene Ehrung + *Ehrenmitglied*", "Ehr.*"},
        {65, "Mitgliedschaft", "Mitgl."},
        {66, "Mitgliedschaft + *Ehrenmitglied*", "Mitgl.*"},
        {67, "Mitgliedschafsjubiläum", "MJub."},
        {68, "Ehrenmitglied seit", "Ehrenm."},
        {69, "Abteilungen", "Abt."},
        {70, "Austrittsdatum", "Austritt"},
        {71, "Austrittsgrund", nullptr},
        {80, "Beitragsdaten:", nullptr},
        {81, "Beitragsschlüssel", "BTS"},
        {82, "Beitragsbezeichnung", "Beitragsbez."},
        {83, "Jahresbeitrag in Euro", "Jahresbtr."},
        {84, "Berechneter Beitrag in Euro", "Rech.-Btr."},
        {85, "Gezahlt bis", nullptr},
        {86, "Zahlart", nullptr},
        {100, "Kontoangaben:", nullptr},
        {101, "IBAN", nullptr},
        {102, "Bankleitzahl", "BLZ"},
        {103, "Kontonummer", "Kto.-Nr."},
        {104, "Name der Bank", "Bank"},
        {105, "Kontoinhaber", nullptr},
        {106, "Empfängerkontoschlüssel", "EKS"},
        {107, "Mandatsreferenznummer", "Mandat"},
        {108, "Datum des Mandats", "Mand.-Dat."},
        {109, "Datum der Erstlastschrift", "Erstlastschr."},
        {110, "SEPA-Sequenz", "Sequenz"},
        {120, "Verweis auf Zahler:", nullptr},
        {121, "Zahlende Mitgliedsnummer", "ZNr."},
        {122, "Name des Zahlers", "Zahler"},
        {140, "Gruppen:", nullptr},
        {141, "Gruppen als Text", nullptr},
        {142, "Gruppen kurz als Text", nullptr},
        {143, "Gruppen binär", nullptr},
        {160, "Erstellt und Geändert:", nullptr},
        {161, "Name des Erstellers", "Ersteller"},
        {162, "Zeit des Erstellens", "Erst.-Zt."},
        {163, "Name des letzten Bearbeiters", "Bearbeiter"},
        {164, "Zeit der letzten Änderung", "Bearb.-Zt."},
        {165, "Name des Entferners", "Entferner"},
        {166, "Zeit der Entfernung", "Entf.-Zt."},
        {170, "Hinweise intern", nullptr},
    };
    std::vector<TSpalteninfo> liste;
    for (const TRoh& r : roh) {
      TSpalteninfo info;
      info.Id = r.id;
      info.Lang = QString::fromUtf8(r.lang);
      info.Kurz = r.kurz ? QString::fromUtf8(r.kurz) : info.Lang;
      info.Ueberschrift = IdIstUeberschrift(r.id);
      info.Beitragsdaten = IdIstBeitragsdatum(r.id);
      liste.push_back(info);
    }
    return liste;
  }();
  return katalog;
}

// Catalogue index by id.
const std::unordered_map<int, size_t>& KatalogIndex() {
  // Maps each id to its position in the catalogue vector. emplace keeps the first position if an
  // id appeared twice.
  static const std::unordered_map<int, size_t> index = [] {
    std::unordered_map<int, size_t> i;
    const auto& k = Katalog();
    for (size_t n = 0; n < k.size(); ++n) i.emplace(k[n].Id, n);
    return i;
  }();
  return index;
}

// Number format "#": 0 gives the empty cell.
QString LeerBeiNull(int wert) { return wert == 0 ? QString() : QString::number(wert); }

// The "*" suffix of columns 2, 4, 64 and 66, and an empty text otherwise.
QString Stern(bool gesetzt) { return gesetzt ? QStringLiteral("*") : QString(); }

// Two texts joined by "; " only when both are there.
QString Verbunden(const QString& a, const QString& b) {
  // Joins with "; " only when both parts are non-empty. For example, "0123" and "" give "0123",
  // while "0123" and "0170" give "0123; 0170". The result is trimmed.
  const QString trenner = !a.isEmpty() && !b.isEmpty() ? QStringLiteral("; ") : QString();
  return (a + trenner + b).trimmed();
}

// Any payment-type code other than the three known ones gives an empty cell.
QString ZahlartText(quint8 zahlart) {
  switch (zahlart) {
    case zaRechnung: return QStringLiteral("Rechnung");
    case zaLastschrift: return QStringLiteral("Lastschrift");
    case zaMitfinanziert: return QStringLiteral("Mitfin.");
    default: return QString();
  }
}

// The user of a reference: full name or time, empty when it does not resolve.
const TBenutzer* BenutzerDes(const TMitglied& m, const TVerweisBen& verweis) {
  // Without a database the reference cannot be resolved, so both the name and the time cells stay
  // empty. The time is shown only when its user resolves, even though the time itself is stored in
  // the reference.
  return m.Datenbank() ? verweis.GetZiel(*m.Datenbank()) : nullptr;
}
QString BenutzerName(const TMitglied& m, const TVerweisBen& verweis) {
  const TBenutzer* b = BenutzerDes(m, verweis);
  return b ? b->VollerName : QString();
}
QString BenutzerZeit(const TMitglied& m, const TVerweisBen& verweis) {
  return BenutzerDes(m, verweis) ? ZeitText(verweis.Zeit) : QString();
}

// Column 104 needs an opened bank directory, and otherwise stays empty. Column 110 depends only on
// whether a first-debit date is set: a value above 0 gives "Folge", and anything else gives
// "Erst".
QString Kontotext(const TMitgliedskonto& k, int id, const TZellenUmfeld& umfeld) {
  switch (id) {
    case 101: return IBANText(k.IBAN);
    case 102: return BLZText(k.Bankleitzahl);
    case 103: return KontoText(k.Kontonummer, true);
    case 104: return umfeld.Bank && umfeld.Bank->Geoeffnet() ? umfeld.Bank->KurznameZu(k.Bankleitzahl, k.IBAN) : QString();
    case 105: return k.Kontoinhaber;
    case 106: return k.Empfaengerkonto;
    case 107: return k.Mandatsreferenz;
    case 108: return DatumText(k.Mandatsdatum, true);
    case 109: return DatumText(k.Erstlastschrift, true);
    case 110: return k.Erstlastschrift > 0 ? QStringLiteral("Folge") : QStringLiteral("Erst");
    default: return QStringLiteral("?");
  }
}

// Reached only for ids that BrauchtBeitragsrecht accepts, which means ids 80 to 139 or unknown
// ids. Account columns 101 to 110 give empty text for a member without an account. Every other id,
// including the headings 80, 100 and 120 and unknown ids, gives "?".
QString Beitragstext(const TMitglied& m, int id, const TZellenUmfeld& umfeld) {
  switch (id) {
    case 81: return m.Beitragsschluessel;
    case 82: return m.Beitragsbezeichnung();
    case 83: return m.BeitragText(0, true);
    // Column 84 is computed at the table's Rechendatum, while column 83 passes 0 and true instead.
    case 84: return m.BeitragText(umfeld.Rechendatum, false);
    case 85: return DatumText(m.GezahltBis);
    case 86: return ZahlartText(m.Zahlart);
    case 121: return m.ZahlerNummerText();
    case 122: return m.ZahlerName();
    default:
      if (id >= 101 && id <= 110) return m.Konto ? Kontotext(*m.Konto, id, umfeld) : QString();
      return QStringLiteral("?");
  }
}

}  // namespace

// ---- the catalogue ------------------------------------------------------------------

const std::vector<TSpalteninfo>& Spaltenkatalog() { return Katalog(); }

// The returned pointer points into the static catalogue, which never changes after it is built, so
// the pointer stays valid.
const TSpalteninfo* Spalteninfo(int id) {
  const auto& index = KatalogIndex();
  const auto treffer = index.find(id);
  return treffer == index.end() ? nullptr : &Katalog()[treffer->second];
}

QString Spaltenname(int id, bool kurz) {
  const TSpalteninfo* info = Spalteninfo(id);
  if (!info) return QStringLiteral("?");
  return kurz ? info->Kurz : info->Lang;
}

// Checks that the id is in the catalogue before applying the every-20 rule.
bool IstSpaltenueberschrift(int id) { return Spalteninfo(id) && IdIstUeberschrift(id); }

// An unknown id counts as restricted. Without the right it therefore shows "***", and with the
// right it shows "?".
bool BrauchtBeitragsrecht(int id) {
  const TSpalteninfo* info = Spalteninfo(id);
  return !info || info->Beitragsdaten;
}

// ---- cell texts -----------------------------------------------------------------------

TZellenUmfeld ZellenUmfeld(const TOLA* datenbank, qint32 rechendatum, qint32 bezugsdatum) {
  // A Bezugsdatum of 0 falls back to the club's Stichtag. When that is also 0, or there is no
  // database, it falls back to today. BeitragSichtbar keeps its default true without a database,
  // and becomes false when no user is logged in or the user lacks the right.
  TZellenUmfeld umfeld;
  umfeld.Rechendatum = rechendatum;
  umfeld.Bezugsdatum = bezugsdatum;
  if (umfeld.Bezugsdatum == 0)
    umfeld.Bezugsdatum = datenbank && datenbank->Stammdaten.Stichtag != 0 ? datenbank->Stammdaten.Stichtag : Heute();
  if (datenbank) {
    const TBenutzer* benutzer = datenbank->AktBenutzer();
    umfeld.BeitragSichtbar = benutzer && benutzer->HatRecht(Recht::BeitragAnzeigen);
  }
  umfeld.Bank = AktBankverzeichnis();
  return umfeld;
}

// Rebuilds the surroundings on every call. For a whole table, build them once and use the other
// overload.
QString Zellentext(const TMitglied& m, int id, int lfdNr, qint32 rechendatum, qint32 bezugsdatum) {
  return Zellentext(m, id, lfdNr, ZellenUmfeld(m.Datenbank(), rechendatum, bezugsdatum));
}

QString Zellentext(const TMitglied& m, int id, int lfdNr, const TZellenUmfeld& umfeld) {
  // The right is checked before the switch, so no contribution, account or payer text is produced
  // without it, not even for the headings of those groups.
  if (BrauchtBeitragsrecht(id)) return umfeld.BeitragSichtbar ? Beitragstext(m, id, umfeld) : QStringLiteral("***");
  const qint32 bezug = umfeld.Bezugsdatum;
  switch (id) {
    case 1: return QString::number(lfdNr);
    case 2: return QString::number(lfdNr) + Stern(m.Selektiert);
    case 3: return m.NummerText();
    case 4: return m.NummerText() + Stern(m.Selektiert);
    case 5: return m.Selektiert ? QStringLiteral("X") : QString();
    case 21: return m.Nachname;
    case 22: return m.Vorname;
    case 23: return m.Zusatz;
    case 24: return m.Titel;
    case 25: return m.NameVorname();
    case 26: return m.VornameName();
    // A true Geschlecht gives "m", and false gives "w".
    case 27: return m.Geschlecht ? QStringLiteral("m") : QStringLiteral("w");
    case 28: return DatumText(m.Geburtsdatum);
    case 29: return QString::number(m.Alter(bezug));
    // A jubilee age of 0 means no jubilee and gives an empty cell through LeerBeiNull.
    case 30: return LeerBeiNull(m.Altersjubilaeum(bezug).Alter);
    case 31: return DatumText(m.Altersjubilaeum(bezug).Tag, true);
    case 32: return QString::number(m.Geburtstagsindex());
    case 41: return m.Strasse;
    case 42: return m.Postleitzahl;
    case 43: return m.Wohnort;
    case 44: return (m.Postleitzahl + QLatin1Char(' ') + m.Wohnort).trimmed();
    case 45: return m.Adresse();
    case 46: return m.Land;
    case 47: return m.Festnetz;
    case 48: return m.Mobilruf;
    case 49: return Verbunden(m.Festnetz, m.Mobilruf);
    case 50: return m.EMail;
    case 51: return Verbunden(m.Festnetz, m.EMail);
    case 52: return Verbunden(m.Mobilruf, m.EMail);
    case 61: return DatumText(m.Eintrittsdatum);
    case 62: return LeerBeiNull(m.Anrechnungsjahre);
    case 63: return LeerBeiNull(m.Ehrung);
    case 64: return LeerBeiNull(m.Ehrung) + Stern(m.IstEhrenmitglied());
    case 65: return QString::number(m.Mitgliedschaftsjahre(bezug));
    // The star marks that credited years (Anrechnungsjahre) are included in the count.
    case 66: return QString::number(m.Mitgliedschaftsjahre(bezug)) + Stern(m.Anrechnungsjahre > 0);
    case 67: return LeerBeiNull(m.FaelligeEhrung(bezug));
    case 68: return DatumText(m.EhrenmitgliedSeit, true);
    case 69: return m.Abteilungen;
    case 70: return DatumText(m.Austrittsdatum, true);
    case 71: return m.Austrittsgrund;
    case 141: return m.GruppenText(false);
    case 142: return m.GruppenText(true);
    case 143: return m.GruppenBinaer();
    case 161: return BenutzerName(m, m.Ersteller);
    case 162: return BenutzerZeit(m, m.Ersteller);
    case 163: return BenutzerName(m, m.Bearbeiter);
    case 164: return BenutzerZeit(m, m.Bearbeiter);
    case 165: return BenutzerName(m, m.Entferner);
    case 166: return BenutzerZeit(m, m.Entferner);
    case 170: return m.HinweiseIntern;
    // Covers the headings 0, 20, 40, 60, 140 and 160. Unknown ids never get here, because the
    // right check above catches them.
    default: return QString();  // headings
  }
}

// ---- row filter -------------------------------------------------------------------------

bool ZeileGehoertZurTabelle(const TMitglied& m, const TTabVorlage& vorlage) {
  using namespace Zeilenfilter;
  // Each set bit only removes members, and the conditions combine with AND. Setting both
  // OhneSelektierte and OhneNichtSelektierte therefore leaves no rows. The Archivtabelle bit is
  // not checked here. A group mask of 0 accepts every member. Any other mask needs at least one
  // shared bit: mask 0b0101 accepts a member with 0b0100.
  const quint8 o = vorlage.Optionen2;
  if ((o & OhneSelektierte) && m.Selektiert) return false;
  if ((o & OhneNichtSelektierte) && !m.Selektiert) return false;
  if ((o & OhneAusgetretene) && m.HatAustritt()) return false;
  if ((o & NurAusgetretene) && !m.HatAustritt()) return false;
  if ((o & NurEhrenmitglieder) && !m.IstEhrenmitglied()) return false;
  if ((o & NurFaelligeEhrung) && m.FaelligeEhrung(vorlage.Bezugsdatum) == 0) return false;
  if ((o & NurAltersjubilaeum) && m.Altersjubilaeum(vorlage.Bezugsdatum).Alter < 1) return false;
  if (vorlage.Gruppenmaske != 0 && (vorlage.Gruppenmaske & m.Gruppen) == 0) return false;
  return m.IstInAbteilungen(vorlage.Filter);
}

TZeilenVerweis VerweisAuf(const TMitglied& m) { return {m.Mitgliedsnummer, m.Geburtsdatum}; }

TTabellenZeilen BaueZeilen(const TOLA& db, const TTabVorlage& vorlage) {
  TTabellenZeilen zeilen;
  // An archive table skips ZeileGehoertZurTabelle, so no other Optionen2 bit, group mask or
  // department filter applies to it.
  zeilen.Archiv = (vorlage.Optionen2 & Zeilenfilter::Archivtabelle) != 0;
  if (zeilen.Archiv) {
    const TBenutzer* benutzer = db.AktBenutzer();
    // Without the archive right the result is marked Archiv but has no rows.
    if (!benutzer || !benutzer->HatRecht(Recht::Archiv)) return zeilen;
    // In the archive the selection flag marks a former member for removal.
    for (const auto& m : db.Archiv)
      if (!m->Selektiert) zeilen.Verweise.push_back(VerweisAuf(*m));
    return zeilen;
  }
  zeilen.Verweise.reserve(db.Mitglieder.size());
  for (const auto& m : db.Mitglieder)
    if (ZeileGehoertZurTabelle(*m, vorlage)) zeilen.Verweise.push_back(VerweisAuf(*m));
  return zeilen;
}

std::vector<TMitglied*> LoeseZeilenAuf(const TOLA& db, const TTabellenZeilen& zeilen) {
  std::vector<TMitglied*> mitglieder;
  mitglieder.reserve(zeilen.Verweise.size());
  if (!zeilen.Archiv) {
    // The number index finds the member; the birth date tells a member that
    // took over the number of a removed one.
    for (const TZeilenVerweis& v : zeilen.Verweise) {
      // Number 0 is never looked up and resolves to null. A birth date that does not match means
      // the number now belongs to another member, which also gives null.
      TMitglied* m = v.Mitgliedsnummer != 0 ? db.MitgliedNr(v.Mitgliedsnummer).Mitglied : nullptr;
      mitglieder.push_back(m && m->Geburtsdatum == v.Geburtsdatum ? m : nullptr);
    }
    return mitglieder;
  }
  // The archive has no number index, and imported former members may share
  // number 0: the k-th row of a number and birth date is the k-th archived
  // member with them (those marked for removal are no rows).
  QHash<QPair<quint16, qint32>, std::vector<TMitglied*>> gleiche;
  // Groups the archived members by number and birth date, in archive order, with the same skip
  // rule BaueZeilen used. The k-th row with a key therefore takes the k-th member of its group.
  // For example, with two former members (0, D) and one of them marked for removal since the rows
  // were built, the first row takes the remaining member and the second gets null.
  for (const auto& m : db.Archiv)
    if (!m->Selektiert) gleiche[qMakePair(m->Mitgliedsnummer, m->Geburtsdatum)].push_back(m.get());
  QHash<QPair<quint16, qint32>, size_t> vergeben;
  for (const TZeilenVerweis& v : zeilen.Verweise) {
    const auto schluessel = qMakePair(v.Mitgliedsnummer, v.Geburtsdatum);
    const auto treffer = gleiche.constFind(schluessel);
    // operator[] inserts a count of 0 for a key seen for the first time. The count grows even when
    // the row resolves to null.
    size_t& n = vergeben[schluessel];
    mitglieder.push_back(treffer != gleiche.constEnd() && n < treffer->size() ? (*treffer)[n] : nullptr);
    ++n;
  }
  return mitglieder;
}
