#pragma once
// User-defined tables: the state of the dialog "Tabelleneigenschaften"
// read from and written back into a table template, the texts of its
// checked combo boxes and column lists, and the entries of the main
// window's "&Tabellen" menu for club and program templates. The text form
// of a program template is TTabVorlage::VorlageAlsText / VorlageAusText.

#include "core/U_Notiz.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

class TOLA;

// ---- the dialog ---------------------------------------------------------------------

enum TVorlagenModus : int { vmProgramm = 0, vmVerein = 1, vmFesteListe = 2, vmFilterTabelle = 3 };
QString VorlagenDialogTitel(int modus);
// Which parts the dialog shows in a mode.
bool ZeigtSchriften(int modus);
bool ZeigtBezugsdatum(int modus);
bool ZeigtFilterung(int modus);

// The criteria of "Kriterien:" with their Optionen2 bits, in list order.
struct TKriterium {
  quint8 Bit;
  QString Name;
};
const std::vector<TKriterium>& VorlagenKriterien();
// The ticked criteria joined by "&", or "Alle Mitglieder".
QString KriterienText(quint8 optionen2);
// The ticked group names joined by "; ", or "Alle Gruppen".
QString GruppenText(quint32 maske, const QStringList& gruppennamen);

// "Verfügbare Felder:": every catalogue id 0..170 with a name as "001;Lfd.
// Nummer", in catalogue order.
QStringList VerfuegbareFelder();
// The id of such an entry; -1 when it is none.
int FeldId(const QString& eintrag);

// Index of "keine Sortierung" in the sort combo boxes (after the twenty fields).
inline constexpr int KeineSortierung = 20;
enum TDruckschriftWahl : int { dsVorlage = 0, dsProgramm = 1 };
enum TSkalierWahl : int { skNicht = 0, skVerkleinern = 1, skAnpassen = 2 };

struct TVorlagenDialog {
  QString Titel;
  QString Abteilungen;
  qint32 Bezugsdatum = 0;
  quint8 Kriterien = 0;               // Optionen2 bits
  std::vector<bool> Gruppen;          // tick of group k at k - 1
  std::array<int, 3> Sortfeld{KeineSortierung, KeineSortierung, KeineSortierung};
  std::array<bool, 3> Absteigend{false, false, false};
  int Schriftwahl = dsVorlage;
  int Skalierung = skVerkleinern;
  QStringList Gewaehlt;               // entries of the right column list
};

// The dialog's state on show; gruppenAnzahl groups are listed.
TVorlagenDialog DialogAusVorlage(const TTabVorlage& vorlage, int gruppenAnzahl);
// OK: writes the state back (group bits beyond the listed groups stay).
void DialogInVorlage(const TVorlagenDialog& dialog, TTabVorlage& vorlage);

// ---- menu entries -------------------------------------------------------------------

struct TTabellenMenueEintrag {
  QString Titel;
  QString Hinweis;
  bool Vereinsvorlage = true;
  int Nummer = 0;  // index of the club template, or n of setting 400 + n
};
// The club templates in list order, then the program templates 1..setting 400.
std::vector<TTabellenMenueEintrag> BenutzerTabellenMenue(const TOLA& datenbank);
// The program template n read from setting 400 + n.
void Programmvorlage(int n, TTabVorlage& vorlage);
// The information for a user without the archive right; empty when the
// template may be shown.
QString ArchivVerweigert(const TOLA& datenbank, const TTabVorlage& vorlage);
