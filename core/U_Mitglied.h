#pragma once
// The member record: personal, address, membership, contribution and payment
// data of one person, the reference to a member and every value derived from
// a member (ages, honours, jubilees, name forms, groups, clipboard texts).

#include "core/U_Benutzer.h"
#include "core/U_DateiEA.h"
#include "core/U_Notiz.h"
#include "core/U_Stammdaten.h"

#include <QString>

#include <memory>
#include <vector>

class TOLA;
class TMitglied;

// ---- reference to a member --------------------------------------------------------

// A reference to a member by number and birth date: survives renumbering of
// other members and copying between databases. The target is resolved on
// demand through the member list of a database; the cached target is only
// used while no member object has gone away since it was found.
class TVerweisMitgl : public TVerweis {
 public:
  quint16 Mitgliedsnummer = 0;  // 0: the reference is empty
  qint32 Geburtsdatum = 0;

  bool IstLeer() const { return Mitgliedsnummer == 0; }
  // Copies number and birth date of the member and sets Zeit to now (whole
  // seconds); no member empties the reference (number, birth date, Zeit 0).
  void SetzeMitglied(const TMitglied* ziel);
  // The first member of the database's member list with that number,
  // accepted only when its birth date matches too; null for an empty
  // reference or when nothing matches.
  TMitglied* GetZiel(const TOLA& datenbank) const;
  // Number and birth date are those of the member.
  bool IstMitglied(const TMitglied& mitglied) const;

  void FeldLesen(quint16 id, TOLAStream& stream, qint64 laenge, bool& ok, bool& unbekannt) override;
  void KopiereVon(const TDateiEA& quelle) override;
  QString Klassenname() const override { return QStringLiteral("TVerweisMitgl"); }

 protected:
  void FelderSchreiben(TOLAStream& stream, quint8 flags, bool& ok) override;

 private:
  mutable TMitglied* FZiel = nullptr;
  mutable const TOLA* FZielDatenbank = nullptr;
  mutable quint64 FZielGeneration = 0;
};

// ---- the member ---------------------------------------------------------------------

enum TZahlart : quint8 { zaRechnung = 0, zaLastschrift = 1, zaMitfinanziert = 2 };

// The picture of a member in lists; the first that applies wins.
enum class TSymbolart { Selektiert, Austritt, Ehrenmitglied, Maennlich, Weiblich };

// The next birthday jubilee: the age and the day; Alter 0 when there is none
// within the limit of the master data.
struct TJubilaeum {
  int Alter = 0;
  qint32 Tag = 0;
};

class TMitglied : public TDateiEA {
 public:
  // Dates default to today. The database is not owned.
  explicit TMitglied(TOLA* datenbank = nullptr);
  ~TMitglied() override;

  // Counts every change that can leave a remembered member pointer stale: a
  // member object destroyed, or (raised by the database operations) members
  // moved between the lists. A pointer remembered together with the count is
  // safe to use while the count has not moved.
  static quint64 Generation();
  static void NeueGeneration();

  // The paid-until date of a member nobody gave one: 31.12.1999.
  static constexpr qint32 GezahltBisVorgabe = 36525;

  // ---- stored fields, in write order ----
  quint16 Mitgliedsnummer = 0;  // 1..65535; 0 only while unassigned
  bool Selektiert = false;
  TVerweisBen Ersteller;
  TVerweisBen Bearbeiter;  // written only when it resolves to a user
  TVerweisBen Entferner;   // written only when it resolves to a user
  QString Nachname;
  QString Vorname;
  QString Zusatz;
  QString Titel;
  bool Geschlecht = true;  // true male, false female
  qint32 Geburtsdatum = 0;
  QString Strasse;
  QString Postleitzahl;
  QString Wohnort;
  QString Land;
  QString Festnetz;
  QString Mobilruf;
  QString EMail;
  QString Link;
  qint32 Eintrittsdatum = 0;
  qint32 EhrenmitgliedSeit = 0;  // 0: not an honorary member
  qint32 Austrittsdatum = 0;     // 0: no exit
  QString Austrittsgrund;
  quint8 Anrechnungsjahre = 0;   // credited in addition to the membership
  quint8 Ehrung = 0;             // membership years of the last honour received
  QString Abteilungen;           // separated by commas
  quint32 Gruppen = 0;           // group n (1..32) is bit n - 1
  QString Beitragsschluessel;    // at most 5 characters
  quint8 Zahlart = zaLastschrift;
  qint32 GezahltBis = GezahltBisVorgabe;
  qint32 VorlZahldatum = 0;      // provisional paid-until date, 0 = none
  // What the last payment run with provisional dates found and set: the
  // paid-until date before it and the provisional date it gave. A returned
  // debit of that run goes back to GezahltBisVorLauf. 0: no such run.
  qint32 GezahltBisVorLauf = 0;
  qint32 LaufZahldatum = 0;
  std::unique_ptr<TMitgliedskonto> Konto;  // null: no account
  std::unique_ptr<TVerweisMitgl> Zahler;   // null: nobody pays for this member
  TNotizListe Notizen;

  // ---- not stored ----
  quint8 Vergleichsstatus = 0;  // file comparison: 0 none, 1 identical, 2 changed
  QString HinweiseIntern;       // written by the payment check
  qint64 Datensatzlaenge = 0;   // byte length at the last read or write

  // ---- database ----
  TOLA* Datenbank() const { return FDatenbank; }
  // Hands the member and its notes to a database (done when it is added to
  // one of the database's lists).
  void SetzeDatenbank(TOLA* datenbank);

  // A new member of the database: number 0 takes the next free number;
  // Ersteller is the logged-in user now.
  static std::unique_ptr<TMitglied> Neu(TOLA& datenbank, quint16 nummer);
  // A copy for "hinzufügen (dupliziert)": next free number, empty Vorname and
  // Zusatz, Geburtsdatum 2 (1.1.1900) as a mark that it has to be entered.
  static std::unique_ptr<TMitglied> Duplikat(const TMitglied& quelle);
  // After the edit window confirmed a new or duplicated member: Ersteller is
  // the logged-in user now, Bearbeiter is cleared.
  void ErfassungAbschliessen();

  // ---- dates and ages ----
  // Alter and Mitgliedschaftsjahre stop at the exit date when that is set
  // and earlier than the date.
  int Alter(qint32 datum) const;
  int Mitgliedschaftsjahre(qint32 datum) const;
  // Age at the contribution reference date of the master data; not limited
  // by the exit date.
  int BeitragsAlter() const;
  // The largest honour e of the master data with Ehrung < e <= membership
  // years at the date; 0 when none is due.
  int FaelligeEhrung(qint32 datum) const;
  TJubilaeum Altersjubilaeum(qint32 datum) const;
  // Day of the year of the birthday counted in a leap year (1 March = 61).
  int Geburtstagsindex() const;
  bool IstEhrenmitglied() const { return EhrenmitgliedSeit > 0; }
  bool HatAustritt() const { return Austrittsdatum > 0; }
  // The Bearbeiter time when set, else the Ersteller time.
  double LetzteAenderung() const;
  TSymbolart Symbolart() const;

  // ---- names and addresses ----
  QString NameVorname() const;
  QString VornameName() const;
  QString Adresse() const;
  // The number with as many digits as the database's number format has
  // digits (plain decimal without a database).
  QString NummerText() const;
  static QString NummerText(quint16 nummer, const TOLA* datenbank);
  // "Nachname, Vorname Zusatz" shortened by n characters for narrow columns.
  QString NameKurz(int n) const;

  // ---- groups (1..32; other numbers are ignored) ----
  bool HatGruppe(int n) const;
  void SetzeGruppe(int n, bool wert);
  QString GruppenText(bool kurz) const;
  // "1" or "0" per group 1..GruppenAnzahl.
  QString GruppenBinaer() const;
  // The reverse for up to 32 characters; other characters leave the group.
  void SetzeGruppenBinaer(const QString& text);

  // "*" all; an empty list only members without departments; otherwise a
  // department of the member followed by "," occurs in the list followed by
  // "," (both upper-cased).
  bool IstInAbteilungen(const QString& liste) const;

  // ---- contribution ----
  TBtrKlasse* Beitragsklasse() const;
  QString Beitragsbezeichnung() const;
  // The fee at the computing date; -1 when it cannot be computed.
  float Beitrag(qint32 datum, bool ohneTeilberechnung) const;
  // The fee as text: "Fehler!" when negative, "0,00 € F" for a member of a
  // family class who is paid for, else "1.234,50 €".
  QString BeitragText(qint32 datum, bool ohneTeilberechnung) const;
  bool HatZahler() const { return Zahler && !Zahler->IstLeer(); }
  TMitglied* ZahlerZiel() const;
  QString ZahlerNummerText() const;
  QString ZahlerName() const;
  // Rebuilds the list of members this one pays for (itself included, in list
  // order); empty for a co-financed member. Returns the count.
  int Mitfinanzierte(bool nurSelektierte);
  // The list of the last rebuild; empty once a member object has gone away
  // since then.
  const std::vector<TMitglied*>& MitfinanzierteListe() const;
  // Takes a list built elsewhere (a payment run builds all lists at once
  // from an index); it must be what Mitfinanzierte would give.
  void SetzeMitfinanzierte(std::vector<TMitglied*> liste);

  // ---- mandate references ----
  // NummerText, the first character of the trimmed text and the date "ddmmyy".
  QString MandatsreferenzVorschlag(const QString& text, qint32 datum) const;
  // NummerText, the first character of Vorname and now as "ddmmyy-hhmmss".
  QString MandatsreferenzNeu() const;

  // ---- clipboard ----
  // The address block (adresse) or the data sheet as it goes to the clipboard.
  QString ZwischenablageText(bool adresse) const;

  // ---- changes ----
  // Bearbeiter := the logged-in user now; the database is marked as changed.
  void Geaendert();
  void SetzeSelektiert(bool wert);

  // ---- record frame ----
  void StreamSchreiben(TOLAStream& stream, quint8 flags, bool& ok) override;
  void StreamLesen(TOLAStream& stream, qint64 laenge, bool& ok) override;
  void FeldLesen(quint16 id, TOLAStream& stream, qint64 laenge, bool& ok, bool& unbekannt) override;
  // Deep copy of every stored field and the co-financed list; the database
  // of this member stays as it is.
  void KopiereVon(const TDateiEA& quelle) override;
  QString Klassenname() const override { return QStringLiteral("TMitglied"); }

 protected:
  void FelderSchreiben(TOLAStream& stream, quint8 flags, bool& ok) override;

 private:
  const TStammdaten* Stammdaten() const;
  qint32 BezugBisAustritt(qint32 datum) const;
  bool BenutzerAufgeloest(const TVerweisBen& verweis) const;

  TOLA* FDatenbank = nullptr;
  std::vector<TMitglied*> FMitfinanzierte;
  quint64 FMitfinanzierteGeneration = 0;
};

// The smallest number 1..max not used in the database's member list (max =
// the largest number in use), max + 1 without a gap, 1 for an empty list;
// 0 when 65535 is in use and there is no gap. The archive does not count.
quint16 NaechsteFreieMitgliedsnummer(const TOLA& datenbank);

// Reads a ";"-separated list of whole numbers in order until the first entry
// that is empty or not a number; at most 'hoechstens' entries.
std::vector<int> ZahlenListe(const QString& text, int hoechstens = 255);
// An amount as "1.234,56 €" (thousands ".", decimal comma); "Fehler!" for a
// value that is no number.
QString EuroText(double betrag);
