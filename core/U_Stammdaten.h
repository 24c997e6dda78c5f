#pragma once
// Club master data: name and numbers, the reference dates for ages and
// contributions, jubilee lists, group names, the club's bank accounts, the
// contribution classes with their age classes and the club's table templates.

#include "core/U_DateiEA.h"
#include "core/U_Notiz.h"

#include <QString>
#include <QStringList>

#include <array>

// ---- accounts -----------------------------------------------------------------

// A bank account. Club and member accounts add their fields after field 40.
class TKonto : public TDateiEA {
 public:
  QString IBAN;
  QString Bankleitzahl;
  QString Kontonummer;
  QString Kontoinhaber;  // for a club account the name of the debit originator

  void FeldLesen(quint16 id, TOLAStream& stream, qint64 laenge, bool& ok, bool& unbekannt) override;
  void KopiereVon(const TDateiEA& quelle) override;
  QString Klassenname() const override { return QStringLiteral("TKonto"); }

 protected:
  void FelderSchreiben(TOLAStream& stream, quint8 flags, bool& ok) override;
};

// An account of the club; members refer to it by its key.
class TVereinskonto : public TKonto {
 public:
  QString Schluessel;
  QString Bezeichnung = QStringLiteral("Vorgabe");
  QString Bankname;
  QString Glaeubigerident;  // creditor identifier for direct debits

  void FeldLesen(quint16 id, TOLAStream& stream, qint64 laenge, bool& ok, bool& unbekannt) override;
  void KopiereVon(const TDateiEA& quelle) override;
  QString Klassenname() const override { return QStringLiteral("TVereinskonto"); }

 protected:
  void FelderSchreiben(TOLAStream& stream, quint8 flags, bool& ok) override;
};

// The account a member pays from, with the direct-debit mandate.
class TMitgliedskonto : public TKonto {
 public:
  QString Mandatsreferenz;
  qint32 Mandatsdatum = 0;
  qint32 Erstlastschrift = 0;  // 0: no debit yet, the next one is a first one
  QString Empfaengerkonto;     // key of the receiving club account, at most 5 characters
  QString BIC;                 // needed for a debtor bank outside the EEA
  // IBAN and mandate reference of the last collection sent to the bank;
  // empty before the first. A later difference is a mandate amendment.
  QString EingezogenIBAN;
  QString EingezogenMandatsreferenz;
  qint32 EingezogenAm = 0;  // the collection day of that debit

  void FeldLesen(quint16 id, TOLAStream& stream, qint64 laenge, bool& ok, bool& unbekannt) override;
  void KopiereVon(const TDateiEA& quelle) override;
  QString Klassenname() const override { return QStringLiteral("TMitgliedskonto"); }

 protected:
  void FelderSchreiben(TOLAStream& stream, quint8 flags, bool& ok) override;
};

class TVereinskontenListe : public TTypListe<TVereinskonto> {
 public:
  QString Klassenname() const override { return QStringLiteral("TVereinskontenListe"); }
};

// ---- contribution and age classes -----------------------------------------------

// An age class of a contribution class.
class TAltKlasse : public TDateiEA {
 public:
  QString Verwendungszweck;
  float Betrag = 0;       // annual amount in euros
  quint8 BisAlter = 150;  // highest age of the class
  // Totals of the running payment run, not stored.
  float Summe = 0;
  qint32 Anzahl = 0;

  void FeldLesen(quint16 id, TOLAStream& stream, qint64 laenge, bool& ok, bool& unbekannt) override;
  void KopiereVon(const TDateiEA& quelle) override;
  QString Klassenname() const override { return QStringLiteral("TAltKlasse"); }

 protected:
  void FelderSchreiben(TOLAStream& stream, quint8 flags, bool& ok) override;
};

// A contribution class. A family class uses only its first age class.
class TBtrKlasse : public TDateiEA {
 public:
  QString Schluessel;
  QString Bezeichnung;
  quint8 Teilberechnung = 0;  // rule for incomplete periods, 0..13
  bool FaktorText = false;    // append factors other than 1 to the purpose text
  bool Familienbeitrag = false;
  quint8 FamilienMax = 0;     // most adults per family payment, 0 = no limit
  quint8 FamilienIst = 0;     // exact number of adults per family payment, 0 = no rule
  quint8 FamilienAlter = 18;  // age from which a person counts as adult
  std::vector<std::unique_ptr<TAltKlasse>> Altersklassen;

  int AnzahlAltersklassen() const { return static_cast<int>(Altersklassen.size()); }
  TAltKlasse& NeueAltersklasse();
  // The first age class in stored order whose BisAlter is at least the age.
  TAltKlasse* Altersklasse(int alter) const;
  void SetzeSummenZurueck();
  float Gesamtsumme() const;
  qint32 Gesamtanzahl() const;

  void FeldLesen(quint16 id, TOLAStream& stream, qint64 laenge, bool& ok, bool& unbekannt) override;
  void KopiereVon(const TDateiEA& quelle) override;
  QString Klassenname() const override { return QStringLiteral("TBtrKlasse"); }

 protected:
  void FelderSchreiben(TOLAStream& stream, quint8 flags, bool& ok) override;
};

class TBtrKlassenListe : public TTypListe<TBtrKlasse> {
 public:
  QString Klassenname() const override { return QStringLiteral("TBtrKlassenListe"); }
};

// Description of a partial-period rule (0..13); empty for other values.
QString Teilberechnungstext(int modus);
inline constexpr int AnzahlTeilberechnungen = 14;

// ---- the key picker -------------------------------------------------------------

// What the key picker shows: art 1 the club accounts, art 2 the contribution
// classes, each entry "key;Bezeichnung".
enum TSchluesselArt : int { saVereinskonto = 1, saBeitragsklasse = 2 };

struct TSchluesselAuswahl {
  QString Titel;
  QStringList Eintraege;
  int Vorauswahl = -1;  // entry whose key equals the upper-cased given key
};

// The key of a picker entry: the text before the first ";".
QString SchluesselDesEintrags(const QString& eintrag);

// ---- master data -----------------------------------------------------------------

inline constexpr int MaxGruppen = 32;

class TStammdaten : public TDateiEA {
 public:
  TStammdaten();

  // ---- stored fields, in write order ----
  QString Vereinsbezeichnung = QStringLiteral("Vereinsbezeichnung");
  QString Postleitzahl;
  QString Ort = QStringLiteral("Ort des Vereins");
  qint32 Gruendungsdatum = 0;  // today at creation
  QString Vereinsnummern;
  quint8 StichtagArt = 1;
  qint32 StichtagLetztesJahr = 36891;    // 31.12.2000
  qint32 StichtagAktuellesJahr = 36891;  // 31.12.2000
  qint32 StichtagFest = 40543;           // 31.12.2010
  QString JubilaeumsAlter = QStringLiteral("65;70;75;80;85;90;95;100;105");
  QString EhrungsJahre = QStringLiteral("10;25;40;50;60;70;80;90;100");
  quint8 GeburtstagsJahre = 2;
  quint8 BeitragsStichtagArt = 1;
  qint32 BeitragsStichtagLetztesJahr = 36891;
  qint32 BeitragsStichtagAktuellesJahr = 36891;
  qint32 BeitragsStichtagFest = 40543;
  QString Verwendungszweck = QStringLiteral("Beitrag %Jahre%");
  TVereinskontenListe Vereinskonten;
  TBtrKlassenListe Beitragsklassen;
  TTabVorlagenListe Tabellen;
  quint8 GruppenAnzahl = 8;
  // Gruppenname[k - 1] is the name of group k.
  std::array<QString, MaxGruppen> Gruppenname;
  // The group a member goes into when a debit comes back: 0 the group named
  // "Rücklastschrift" if there is one, 1..32 that group, kKeineGruppe none.
  static constexpr quint8 kKeineGruppe = 255;
  quint8 RuecklastschriftGruppe = 0;
  // The keys of the bank statement entries already applied (see
  // U_Auszugsuebernahme); an entry is applied once.
  QStringList UebernommenePosten;

  // ---- computed ----
  // Reference date for ages and membership years.
  qint32 Stichtag = 0;
  // Reference date for the age classes of the contribution calculation.
  qint32 BeitragsStichtag = 0;
  void BerechneStichtage();
  // The reference date a mode gives (0 today, 1 last year, 2 this year,
  // 3 fixed, anything else today).
  static qint32 StichtagNachArt(int art, qint32 letztesJahr, qint32 aktuellesJahr, qint32 fest);

  // GruppenAnzahl kept within 1..32.
  int AngeboteneGruppen() const;
  // Name of group k (1..32); empty outside.
  QString GruppenName(int k) const;
  // The group for returned debits as RuecklastschriftGruppe says, among the
  // offered groups; 0 for none.
  int GruppeFuerRuecklastschriften() const;

  // ---- key look-ups: exact (case-sensitive, untrimmed); a key that is empty
  // after trimming finds nothing ----
  TBtrKlasse* Beitragsklasse(const QString& schluessel) const;
  TVereinskonto* Vereinskonto(const QString& schluessel) const;
  QString KontoBezeichnung(const QString& schluessel) const;
  QString KontoBankleitzahl(const QString& schluessel) const;
  QString KontoNummer(const QString& schluessel) const;
  QString KontoIBAN(const QString& schluessel) const;
  QString KontoBankname(const QString& schluessel) const;
  QString KontoGlaeubigerident(const QString& schluessel) const;
  QString KontoInhaber(const QString& schluessel) const;

  // ---- run totals over every age class of every class ----
  void SetzeSummenZurueck();
  float Gesamtsumme() const;
  qint32 Gesamtanzahl() const;

  // The entries of the key picker; false (after the error message) when
  // there is nothing to pick or the art is unknown.
  bool SchluesselAuswahl(int art, const QString& schluessel, TSchluesselAuswahl& auswahl) const;

  // ---- record frame ----
  void FeldLesen(quint16 id, TOLAStream& stream, qint64 laenge, bool& ok, bool& unbekannt) override;
  void StreamLesen(TOLAStream& stream, qint64 laenge, bool& ok) override;
  void KopiereVon(const TDateiEA& quelle) override;
  QString Klassenname() const override { return QStringLiteral("TStammdaten"); }

 protected:
  void FelderSchreiben(TOLAStream& stream, quint8 flags, bool& ok) override;

 private:
  QString KontoFeld(const QString& schluessel, QString TVereinskonto::*feld) const;
};
