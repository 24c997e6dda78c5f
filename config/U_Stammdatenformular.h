#pragma once
// The rules of the club master data window without the window: the values of
// its pages, the club table templates and the archive copies it holds until
// OK, the contribution classes and club accounts it changes at once, and OK
// itself, which checks every field before it writes anything.

#include "config/U_StammdatenformularKlassen.h"
#include "core/U_OLA.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace Stammdatenformular {
// Club templates per club; more do not fit the table menu.
inline constexpr int MaxVorlagen = 99;

// "DD.MM." of a day-and-month date, "DD.MM.YYYY" of a full one.
QString TagMonatText(qint32 tag);
// A typed "," in a date field becomes ".".
QString DatumsEingabe(const QString& text);
// A full date; false after "'text' ist kein gültiges Datum".
bool LeseDatum(const QString& text, qint32& tag);
// A "[TT.MM.]" entry as that day and month of the year 2000 (which has a
// 29 February); false after the conversion message.
bool LeseTagMonat(const QString& text, qint32& tag);
}  // namespace Stammdatenformular

// One reference date: the mode (0 today, 1 last year, 2 this year, 3 fixed)
// and the three date fields as typed.
struct TStichtagwerte {
  int Art = 1;
  QString LetztesJahr, AktuellesJahr, Fest;
};

struct TStammdatenwerte {
  // "&Vereinsdaten"
  QString Vereinsbezeichnung, Postleitzahl, Ort, Gruendungsdatum, Vereinsnummern;
  // "&Gruppen"
  std::array<QString, MaxGruppen> Gruppenname;
  int GruppenAnzahl = 8;  // 0..32
  int RuecklastschriftGruppe = 0;  // as TStammdaten::RuecklastschriftGruppe
  // "&Jubiläen"
  QString JubilaeumsAlter, EhrungsJahre;
  int GeburtstagsJahre = 2;  // 0..32
  TStichtagwerte Stichtag;
  // "&Beiträge"
  TStichtagwerte BeitragsStichtag;
  // "&Konten"
  bool NullbetraegeMelden = true;
};

// How an archive entry is drawn.
enum class TArchivfarbe { Schwarz, Blau, Rot };

class TStammdatenbearbeitung {
 public:
  // Loads the values, deep copies of the club templates and of every former
  // member (the archive page only with the archive right).
  explicit TStammdatenbearbeitung(TOLA& datenbank);

  TOLA& Datenbank() const { return FDatenbank; }
  TStammdatenwerte Werte;

  // ---- "&Tabellen": the copies, stored by OK ----
  // Runs the template dialog on a template with the group names and count
  // currently entered on "&Gruppen"; true when confirmed.
  using TVorlagenDialog =
      std::function<bool(TTabVorlage& vorlage, const QStringList& gruppennamen, int gruppenanzahl)>;
  int AnzahlVorlagen() const { return int(FVorlagen.size()); }
  const TTabVorlage& Vorlage(int i) const { return *FVorlagen.at(size_t(i)); }
  // Group names 1 to 32 as entered.
  QStringList Gruppennamen() const;
  // A new default template (or a copy of template i) appended when the
  // dialog confirms; refused with a message once the list is full.
  bool VorlageHinzufuegen(const TVorlagenDialog& dialog);
  bool VorlageDuplizieren(int i, const TVorlagenDialog& dialog);
  // The dialog on template i itself.
  bool VorlageAendern(int i, const TVorlagenDialog& dialog);
  // Without asking.
  void VorlageEntfernen(int i);
  // Moves template 'von' to position 'nach'.
  void VerschiebeVorlage(int von, int nach);

  // ---- "Archiv": the copies, stored by OK ----
  bool ArchivSichtbar() const { return FArchivSichtbar; }
  int AnzahlArchiv() const { return int(FArchiv.size()); }
  TMitglied& Archivmitglied(int i) const { return *FArchiv.at(size_t(i)); }
  // "Name, Vorname", place, birth and exit date.
  QStringList Archivzeile(int i) const;
  TArchivfarbe Archivfarbe(int i) const;
  // The removal mark (the copy's selection flag).
  bool Markiert(int i) const { return Archivmitglied(i).Selektiert; }
  void Markiere(int i, bool wert) { Archivmitglied(i).Selektiert = wert; }
  void MarkiereAlle(bool wert);
  // Asks, then drops the copy; true when dropped.
  bool ArchiveintragEntfernen(int i);
  // Asks, then empties the list; true when emptied.
  bool ArchivLeeren();
  // Runs the member edit window on copy i (archive mode); true when changed.
  using TMitgliedDialog = std::function<bool(TOLA& datenbank, TMitglied& mitglied)>;
  bool ArchivmitgliedBearbeiten(int i, const TMitgliedDialog& dialog);

  // ---- "&Beiträge" and "&Konten": take effect at once ----
  using TKlassenDialog = std::function<bool(TBtrKlasse& klasse)>;
  using TKontoDialog = std::function<bool(TVereinskonto& konto)>;
  // "key;Bezeichnung" per class / account, in list order.
  QStringList Beitragsklassen() const;
  QStringList Vereinskonten() const;
  bool BeitragsklasseHinzufuegen(const TKlassenDialog& dialog);
  bool BeitragsklasseAendern(const QString& schluessel, const TKlassenDialog& dialog);
  // Asks (naming the members that use the class), then removes it.
  bool BeitragsklasseEntfernen(const QString& schluessel);
  bool VereinskontoHinzufuegen(const TKontoDialog& dialog);
  bool VereinskontoAendern(const QString& schluessel, const TKontoDialog& dialog);
  bool VereinskontoEntfernen(const QString& schluessel);

  // ---- OK ----
  // Every conversion of OK; false after the first message.
  bool Pruefen() const;
  // Pruefen, then everything is written, the database is marked as changed
  // and the reference dates are recomputed; nothing is written when refused.
  bool Speichern();

 private:
  struct TGeleseneDaten;
  bool LeseDaten(TGeleseneDaten& daten) const;
  void SpeichereArchiv();
  int IndexDerKlasse(const QString& schluessel) const;
  int IndexDesKontos(const QString& schluessel) const;

  TOLA& FDatenbank;
  std::vector<std::unique_ptr<TTabVorlage>> FVorlagen;
  std::vector<std::unique_ptr<TMitglied>> FArchiv;
  bool FArchivSichtbar = false;
};
