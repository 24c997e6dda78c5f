#pragma once
// The open member database and its file: identification, text block, mask
// and key scrambling, the body of tagged fields and the CRC-32 of the plain body.

#include "base/U_Allgemein.h"
#include "core/U_Benutzer.h"
#include "core/U_DateiEA.h"
#include "core/U_Mitglied.h"
#include "core/U_Notiz.h"
#include "core/U_Stammdaten.h"
#include "core/U_FtpDaten.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

// Layout of the file.
namespace OLADatei {
inline constexpr char Kennung[] = "OLA32**700";
inline constexpr int KennungLaenge = 10;
inline constexpr int TextblockLaenge = 200;
inline constexpr int MaskeLaenge = 50;
inline constexpr qint64 PosSchluesselFlag = 210;
inline constexpr qint64 PosPruefwert = 211;
inline constexpr qint64 PosMaskenFlag = 215;
inline constexpr qint64 PosMaske = 216;
inline constexpr qint64 PosRumpf = 266;
inline constexpr qint64 MindestGroesse = PosRumpf + 4;
inline constexpr qint32 FormatVersion = 704;
inline constexpr qint64 Stueckgroesse = 16384;
// Largest file the program loads into memory.
inline constexpr qint64 HoechstGroesse = qint64(1) << 31;
// Member numbers are 16-bit: a list (or the archive) holds no more members.
inline constexpr qint64 HoechstMitglieder = 65535;
QByteArray Textblock();
}  // namespace OLADatei

class TOLA : public TDateiEA {
 public:
  TOLA();
  ~TOLA() override;

  // ---- fields of the body, in write order ----
  qint32 DateiVersion = OLADatei::FormatVersion;
  double Erstellungszeit = 0;
  double Aenderungszeit = 0;
  quint16 Speicherzaehler = 0;
  quint16 Reserve = 0;
  bool ArchivFuehren = true;
  bool FremdfelderSpeichern = true;
  TVerweisBen Bearbeiter;
  QString Dateibeschreibung;
  QString MGNFormat = QStringLiteral("000");
  bool NullbetraegeMelden = true;
  QString Hauptanwender;
  TStammdaten Stammdaten;
  TFtpDaten FtpDaten;
  TBenutzerListe Benutzer;
  TBenutzerListe Fremdbenutzer;
  TNotizListe Notizen;
  std::vector<std::unique_ptr<TMitglied>> Mitglieder;
  std::vector<std::unique_ptr<TMitglied>> Archiv;

  // ---- state outside the body ----
  QString Dateiname;
  bool Modifiziert = false;
  bool Verschleiert = true;
  // Reading a stream whose checksum fails: never ask whether to read it
  // anyway (a copy from a server is then refused); PruefsummeFalsch tells.
  bool NurUnbeschaedigt = false;
  bool PruefsummeFalsch = false;
  bool KennwortBestaetigt = false;
  // Totals of the last read.
  qint64 GroesseBeimOeffnen = 0;
  qint64 GroesseStammdaten = 0;
  qint64 GroesseMitglieder = 0;
  qint64 GroesseArchiv = 0;
  qint32 AnzahlFremdfelder = 0;

  // ---- files ----
  void Erzeuge(bool mitErstemMitglied, bool mitAdmin);
  // Opens a file; null on failure (the messages have been shown).
  static std::unique_ptr<TOLA> Oeffne(const QString& name);
  bool Speichere();
  bool SpeichereUnter(const QString& name, bool nurKopie);
  bool SchreibeDatei(const QString& name, const QString& text, quint8 flags);
  bool SchreibeStream(TOLAStream& stream, quint8 flags);
  // The same image handed piece by piece, finished, to abfluss (a file being
  // written) as it is made, so that it is never held whole in memory. False
  // when the image could not be made (the message has been shown) or
  // abfluss returned false.
  using TBildAbfluss = std::function<bool(const char* daten, qint64 laenge)>;
  bool SchreibeStream(TOLAStream& stream, quint8 flags, const TBildAbfluss& abfluss);
  bool LeseStream(TOLAStream& stream);
  bool Sicherungskopie();
  bool IstGeoeffnet(const QString& name) const;
  void MarkiereGeaendert();

  // ---- member list and archive (U_OLAListe.cpp and neighbours) ----
  // Code outside these operations that changes a list member's number or
  // reorders Mitglieder directly calls IndexVeraltet() afterwards.
  struct TFund {
    TMitglied* Mitglied = nullptr;
    int Position = 0;  // 1-based; 0 when not found
  };
  // The one way to append a member: hands it this database, keeps the
  // number index and the counters. Returns the appended member.
  TMitglied& HaengeAn(std::unique_ptr<TMitglied> mitglied, bool archiv = false);
  TMitglied* ErstesMitglied() const;
  TMitglied* ErstesArchivmitglied() const;
  // The first member of the list with that number, in constant time.
  TFund MitgliedNr(quint16 nummer) const;
  int Position(const TMitglied* mitglied) const;
  // n places after (n > 0) or before (n < 0); null when it falls off the list.
  TMitglied* Verschiebe(const TMitglied* mitglied, int n) const;
  // The next selected member after (before) the given one; position moves
  // by one per member passed.
  TMitglied* NaechstesSelektiertes(const TMitglied* mitglied, bool rueckwaerts, int& position) const;
  // Incremental search from the member after 'ab' (the first without one).
  TMitglied* Suche(const TMitglied* ab, const QString& text, int& position) const;
  void IndexVeraltet() const { FIndexGueltig = false; }

  int AnzahlMitglieder() const { return static_cast<int>(Mitglieder.size()); }
  int AnzahlSelektiert() const { return FAnzahlSelektiert; }
  int AnzahlMitAustritt() const { return FAnzahlMitAustritt; }
  int AnzahlArchiv() const { return FAnzahlArchiv; }  // without deletion mark
  // Members of the list whose exit date is set and earlier than today.
  int AnzahlZuLoeschen() const;
  // Recounts every counter and rebuilds the number index.
  void ZaehleNeu();

  // ---- member numbers ----
  // The smallest free number of the list (the archive does not count); 0 and
  // a message when every number 1..65535 is in use.
  quint16 NaechsteFreieNummer() const;
  struct TFreieNummern {
    QStringList Nummern;  // every free number 1..max, as NummerText
    quint16 Kleinste = 0, Hoechste = 0;  // in use; 0 for an empty list
  };
  TFreieNummern FreieNummern() const;
  // Gives the member the new number; with mitVerweisen the member with its
  // old number and every payer reference naming that number follow. Returns
  // the number of changes.
  int AendereNummer(TMitglied& mitglied, quint16 nummer, bool mitVerweisen);
  struct TNeuvergabe {
    bool Ausgefuehrt = false;  // false: refused (message shown), nothing changed
    int Anzahl = 0;
    int NichtGefunden = 0;
  };
  // "Neuvergabe der Mitgliedsnummern" in list order; refuses a step below 1,
  // a start below 1 and a last number above 65535.
  TNeuvergabe NeueNummern(int start, int schritt);

  // ---- payers ----
  // Checks that 'eigeneNummer' may be paid for by 'zahlerNummer' (message on
  // the first problem found).
  bool PruefeZahler(quint16 eigeneNummer, quint16 zahlerNummer) const;
  struct TZahlerAuswahl {
    QStringList Eintraege;          // "number;NameVorname;Adresse"
    std::vector<quint16> Nummern;   // per entry
    int Vorauswahl = -1;            // entry with the current number, -1 none
  };
  // Candidates of the payer picker; shows the error when there is none.
  TZahlerAuswahl ZahlerKandidaten(quint16 nummer, const QString& nachname, const QString& wohnort,
                                  const QString& postleitzahl, quint16 eigeneNummer) const;

  // ---- adding, editing, removing ----
  // A member confirmed in the edit window joins the list (a duplicate gets
  // Ersteller now and loses Bearbeiter first).
  TMitglied& FuegeNeuesMitgliedHinzu(std::unique_ptr<TMitglied> mitglied, bool dupliziert = false);
  // Takes over the edited copy: the member's Geaendert runs.
  void UebernimmBearbeitung(TMitglied& ziel, const TMitglied& kopie);
  // Exit data of the exit dialog (Entferner = the logged-in user now).
  void ErfasseAustritt(TMitglied& mitglied, qint32 datum, const QString& grund);
  void WiderrufeAustritt(TMitglied& mitglied);
  // Removes the member from the list (into the archive while ArchivFuehren);
  // the removal report is appended to 'bericht'. Returns the neighbour to
  // continue with, null when the list is empty.
  TMitglied* Entferne(TMitglied& mitglied, QString& bericht);
  // Exit date and reason for every selected member; with 'sofort' they are
  // removed. Returns the number removed.
  int EntferneSelektierte(qint32 datum, const QString& grund, bool sofort, QString& bericht);
  void EntferneAusArchiv(TMitglied& mitglied);
  // The member list holds only the empty member 001 a new file is born with,
  // untouched since: no name, no data, never edited.
  bool NurUnberuehrterPlatzhalter() const;
  // Removes that member (not into the archive); false when the list holds
  // anything else.
  bool EntfernePlatzhalter();
  // Removes every member whose exit date has passed and shows the report;
  // returns the number removed.
  int AutomatischLoeschen();
  // An archived member the FTP upload still writes.
  bool ZuSynchronisieren(const TMitglied& archiviert) const;
  // Sets the honour due for every (selected) member; returns the count.
  int AktualisiereEhrungen(bool nurSelektierte, qint32 datum);

  // ---- sorting (U_Sortierung.cpp) ----
  // Stable sort by column ids (negative: descending); datum 0 = Stichtag.
  void Sortiere(const std::vector<int>& schluessel, qint32 datum, bool archiv);

  // ---- selection ----
  int GemerkteAntwort = 0;
  void SetzeSelektion(TMitglied& mitglied, bool wert);
  void HebeSelektionAuf();
  void KehreSelektionUm();
  void SelektiereMitfinanzierte(const TMitglied& mitglied);
  // The deletion mark of an archived member (its Selektiert flag).
  void SetzeLoeschKennzeichen(TMitglied& archiviert, bool wert);
  // Selection list files ".ols" (U_Selektionsliste.cpp).
  bool SpeichereSelektion(const QString& name) const;
  // Number of listed members not found, -1 on failure (message shown).
  int LadeSelektion(const QString& name, bool nachfragen);

  // ---- other databases (U_Vergleich.cpp, U_Import.cpp) ----
  struct TVergleich {
    std::vector<TMitglied*> Zusaetzlich;  // only in this list
    std::vector<TMitglied*> Geaendert;    // in both, changed
    std::vector<TMitglied*> Fehlend;      // only in the other list
    int Identisch = 0;
    bool Abgebrochen = false;
    QString Meldung;  // the closing information
    QString TitelZusaetzlich, TitelGeaendert, TitelFehlend;
    static const std::vector<int>& Spalten();  // columns of the three tables
  };
  TVergleich VergleicheMit(TOLA& andere);
  enum TImportZiel : int { izAktiv = 0, izArchiv = 1 };
  enum TImportBenutzer : int { ibMitkopieren = 0, ibVerfallen = 1 };
  // Copies the picked members of the source; returns the number imported.
  int ImportiereMitglieder(const TOLA& quelle, const std::vector<const TMitglied*>& auswahl, TImportZiel ziel,
                           TImportBenutzer benutzer);
  struct TBereinigung {
    bool Leerzeichen = false;
    bool EinfacheLeerzeichen = false;
    bool AbteilungKapital = false;
    bool AbteilungGross = false;
    bool InhaberKomma = false;
    bool InhaberOhneKomma = false;
  };
  // "Datenbank bereinigen"; returns the number of members changed.
  int Bereinige(const TBereinigung& optionen);

  // ---- users and rights ----
  // Login after opening: the automatic login from the settings when allowed,
  // else the login prompt; false when the user cancels or fails.
  bool BenutzerAnmelden(bool automatisch);
  // The logged-in user (null before a login); resolved by name and id, so it
  // never points to a user object that has gone away.
  TBenutzer* AktBenutzer() const;
  void SetzeAktBenutzer(const TBenutzer* benutzer);
  // The last user of Benutzer with this name (trimmed) and, unless id is 0,
  // this id; with an id and no such user, the same search in Fremdbenutzer.
  TBenutzer* BenutzerNach(const QString& name, quint16 id) const;
  TBenutzer* Administrator() const { return BenutzerNach(QStringLiteral("Admin"), 0); }
  // Rights check before an action: any one of the non-zero masks suffices;
  // asks for the password again when the masks touch protected actions.
  bool PruefeRecht(quint32 r1, quint32 r2 = 0, quint32 r3 = 0, quint32 r4 = 0);
  // Takes over the edited users of the user window; removed users that are
  // still named somewhere become orphaned users.
  void UebernehmeBenutzer(const TBenutzerListe& liste);
  // True when the member names the user as creator, editor, remover or in
  // one of its notes.
  bool BenutzerKommtVor(const TMitglied& mitglied, const TBenutzer& benutzer) const;
  // True when some member of the list or the archive names the user.
  bool BenutzerWirdGenannt(const TBenutzer& benutzer) const;

  // ---- windows that hold this database ----
  using TUmbinden = std::function<void(TOLA*)>;
  using TTitel = std::function<QString()>;
  void Anmelden(const void* fenster, TTitel titel, TUmbinden umbinden);
  // Removes the registration (windows leave through FensterAbmelden, which
  // lets the owner drop a database nobody shows any more).
  void Abmelden(const void* fenster);
  // Rebinds every registered window to neu and moves the registrations.
  void UebertrageFenster(TOLA* neu);
  // The database is going away: every registered window is told (rebind
  // callback with null) and the registrations are dropped.
  void FensterTrennen();
  int AnzahlFenster() const { return static_cast<int>(FFenster.size()); }
  QString FensterTitel(int index) const;

  // ---- record frame ----
  void FeldLesen(quint16 id, TOLAStream& stream, qint64 laenge, bool& ok, bool& unbekannt) override;
  QString Klassenname() const override { return QStringLiteral("TOLA"); }
  void StreamSchreiben(TOLAStream& stream, quint8 flags, bool& ok) override;

 protected:
  void FelderSchreiben(TOLAStream& stream, quint8 flags, bool& ok) override;
  void LeseFortschritt(qint64 gelesen, qint64 laenge) override;
  bool LesenAbgebrochen() const override;

 private:
  // Beschaedigt: the body cannot be a database (FSchaden says why).
  enum class TLesen { Ok, Fehler, Still, Beschaedigt };
  TLesen LeseStreamGenau(TOLAStream& stream);
  QString FSchaden;
  static std::unique_ptr<TOLA> OeffneAktuell(const QString& name);
  static std::unique_ptr<TOLA> OeffneAlt(const QString& name);
  void SetzeZurueck();
  bool AutomatischAnmelden();
  bool InteraktivAnmelden();

  // The logged-in user: identity, and the object found for it while the
  // user generation has not moved.
  QString FAktName;
  quint16 FAktID = 0;
  mutable TBenutzer* FAktZeiger = nullptr;
  mutable quint64 FAktGeneration = 0;

  struct TFensterEintrag {
    const void* fenster;
    TTitel titel;
    TUmbinden umbinden;
  };
  std::vector<TFensterEintrag> FFenster;

  // Number index and counters of the member list (U_OLAListe.cpp).
  void BaueIndex() const;
  void EntferneAusListe(const std::vector<TMitglied*>& weg, QString& bericht);
  mutable std::vector<qint32> FIndex;  // number -> 1-based position of the first member
  mutable bool FIndexGueltig = false;
  mutable quint64 FIndexGeneration = 0;
  mutable size_t FIndexAnzahl = 0;
  int FAnzahlSelektiert = 0;
  int FAnzahlMitAustritt = 0;
  int FAnzahlArchiv = 0;

  // The file of this database is an input: no export or save-as writes over it.
  TOffeneEingabe FEingabe{[this] { return Dateiname; }};
};
