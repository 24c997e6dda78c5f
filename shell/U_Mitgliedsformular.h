#pragma once
// The rules of the member edit window without the window: which pages the
// user may use, loading a member into the form values, the checks of OK in
// their order, writing the values back, the input helpers and the add,
// duplicate and edit flows. The window (F_Mitglied) only moves values
// between its controls and TMitgliedsformular.

#include "core/U_OLA.h"
#include "payments/U_Bank.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class TBank;
class TBenutzer;

// The values of the window's controls, as texts where the user types them.
struct TMitgliedsformular {
  // "&Persönliche Daten"
  QString Nachname, Vorname, Zusatz, Titel;
  bool Maennlich = true;
  QString Strasse, Land, Postleitzahl, Wohnort, Festnetz, Mobilruf, EMail, Link;
  qint32 Geburtsdatum = 0;
  qint32 Eintrittsdatum = 0;
  QString Abteilungen;
  int Anrechnungsjahre = 0;
  QString EhrenmitgliedSeit;  // date text, empty = not honorary
  int Ehrung = 0;
  // "&Gruppenzuordnung": bit k - 1 is group k
  quint32 Gruppen = 0;
  // "&Mitgliedsbeitrag"
  QString Beitragsschluessel;
  qint32 GezahltBis = 0;
  bool VorlaeufigGesetzt = false;  // kntrZahlVorl ticked
  bool VorlaeufigAktiv = false;    // kntrZahlVorl enabled
  QString VorlaeufigText;
  int Zahlart = zaLastschrift;
  QString Bankleitzahl, Kontonummer, IBAN, BIC, Mandatsreferenz, Mandatsdatum, Kontoinhaber, Bankname, Empfaengerkonto;
  QString Zahlernummer;
  // "&Austritt und Erfassung"
  QString Austrittsdatum;
  QString Austrittsgrund;
};

// Which pages the user may use (the same rights decide what OK checks and
// stores).
struct TSeitenfreigabe {
  bool Persoenlich = false;
  bool Gruppen = false;
  bool Beitrag = false;         // enabled
  bool BeitragSichtbar = false;  // the user may see contribution data at all
  bool Austritt = false;
  bool AustrittSichtbar = true;  // hidden while a member is added
  bool BeitragPruefen() const { return Beitrag && BeitragSichtbar; }
};

// One of the information groups of the exit page.
struct TErfassungsangabe {
  bool Sichtbar = false;
  QString Durch;  // "durch " + name[, function]
  QString Am;     // "am " + time + "."
  const TBenutzer* Benutzer = nullptr;
};


class TMitgliedsbearbeitung {
 public:
  // The bank directory may be null (no bank names, no IBAN proposal, no
  // bank check).
  TMitgliedsbearbeitung(TOLA& datenbank, TBank* bank);

  TOLA& Datenbank() const { return FDatenbank; }
  TMitglied* Mitglied() const { return FMitglied; }
  bool Archivmodus = false;
  bool Hinzufuegen = false;  // the exit page is hidden
  QString Titel;
  TMitgliedsformular Werte;

  // Fills the values from the member (which must outlive the form).
  void Laden(TMitglied& mitglied);
  TSeitenfreigabe Seiten() const { return FSeiten; }
  // The checks of OK in their order; false after the first failure (its
  // message has been shown). Nothing is written.
  bool PruefeOK();
  // Writes the values back into the member, page by page as the rights
  // allow; group names renamed in the window go to the master data.
  void Speichern();

  // ---- input helpers; each returns true when it changed a value ----
  // Entering the holder field while it is empty.
  bool KontoinhaberVorschlagen();
  // Entering the IBAN field while it is empty and bank code and account are
  // filled: the IBAN from the directory, in groups of four.
  bool IBANVorschlagen();
  // Entering the mandate reference while it is empty and a first name is set.
  bool MandatsreferenzVorschlagen();
  // Entering the mandate date while it is empty: the entry date, but not
  // before 20.01.2014.
  bool MandatsdatumVorschlagen();
  // Leaving the entry date while paid-until still holds 31.12.1999.
  bool EintrittsdatumVerlassen();
  // Leaving bank code or IBAN: the bank name of the directory.
  void BanknameAktualisieren();
  // A five-character postcode moves on to the place.
  static bool PostleitzahlVollstaendig(const QString& text) { return text.size() == 5; }
  // "," typed into a date field becomes ".".
  static QString DatumsEingabe(const QString& text);
  // Leaving a date field: a non-empty text is rewritten as "DD.MM.YYYY";
  // false (after "Ungültiges Datum!") when it is no date.
  static bool DatumsfeldVerlassen(QString& text);
  // Entries of the key picker (2 contribution classes for the key, 1 club
  // accounts for the receiving account); false when there is nothing.
  bool Schluesselauswahl(int art, TSchluesselAuswahl& auswahl) const;
  // Candidates for the paying member from the values of the first page.
  TOLA::TZahlerAuswahl Zahlerauswahl() const;
  void ZahlerUebernehmen(quint16 nummer);

  // ---- groups ----
  int Gruppenanzahl() const;
  // The name shown for group k (1..32): renamed in this window or of the
  // master data.
  QString Gruppenname(int k) const;
  // Double click on a group: allowed with the master data right (asked
  // through the rights check, which may want the password).
  bool DarfGruppeUmbenennen();
  static QString GruppenFrage(int k);
  // Remembers the new name; the master data change only with OK.
  void BenenneGruppeUm(int k, const QString& name);

  // ---- exit page ----
  TErfassungsangabe Entfernung() const;
  TErfassungsangabe Aufnahme() const;
  TErfassungsangabe LetzteBearbeitung() const;

 private:
  bool HatRecht(quint32 a, quint32 b = 0) const;
  void BerechneSeiten();
  // Every text field the user may edit holds only storable characters (or
  // the user let them be replaced by their nearest letters).
  bool PruefeZeichen();
  bool PruefePersoenlich();
  bool PruefeBeitrag();
  bool PruefeLastschrift();
  bool PruefeZahlendesMitglied();
  void SpeicherePersoenlich();
  void SpeichereBeitrag();
  void SpeichereAustritt();
  void UebernimmGruppennamen();
  TErfassungsangabe Angabe(const TVerweisBen& verweis) const;

  TOLA& FDatenbank;
  TBank* FBank;
  TMitglied* FMitglied = nullptr;
  TSeitenfreigabe FSeiten;
  std::map<int, QString> FGruppennamen;  // renamed in this window
};

namespace Mitgliedsformular {
// The country box: codes in box order, and the name shown per code.
const std::vector<std::pair<QString, QString>>& Laender();
// The exit-date box: the last day of this month and of the next 24 months.
QStringList Austrittstermine();
QStringList Austrittsgruende();
// The day the mandate date is never proposed before (20.01.2014).
qint32 FruehestesMandatsdatum();
// The number of the paying member: a whole number 1..65535 of digits only;
// 0 for an empty text, -1 for anything else.
int Zahlernummer(const QString& text);
using ::GespeicherteBLZ;
using ::GespeicherteKontonummer;
// The date of a date text, 0 for an empty or unreadable one.
qint32 DatumOderNull(const QString& text);
}  // namespace Mitgliedsformular

// Runs the form: true when the user confirmed with OK (the values passed
// PruefeOK). The window implements it; tests script it.
using TFormularZeigen = std::function<bool(TMitgliedsbearbeitung&)>;

// The three flows. The bank directory may be null.
// A new member (number 0 = the next free one) is appended on OK; null on cancel.
TMitglied* NeuesMitglied(TOLA& datenbank, TBank* bank, quint16 nummer, const TFormularZeigen& zeigen);
// A duplicate of the member is appended on OK; null on cancel.
TMitglied* DupliziereMitglied(TOLA& datenbank, TBank* bank, const TMitglied& vorlage, const TFormularZeigen& zeigen);
// Edits a copy; on OK the member takes it over (true); on cancel nothing changes.
bool BearbeiteMitglied(TOLA& datenbank, TBank* bank, TMitglied& mitglied, bool archivmodus,
                       const TFormularZeigen& zeigen);

// The guard a group rename from the edit window passes before it is
// applied (the master data's reservation); unset: always allowed.
using TStammdatenWaechter = std::function<bool(TOLA& datenbank)>;
void SetzeStammdatenWaechter(TStammdatenWaechter waechter);
