#pragma once
// Rules of the window "Dateioptionen und Benutzerverwaltung": the rights and
// password-protection lists as ticks, the rights templates, which pages the
// logged-in user may see, the user copies the window edits, the FTP key
// commands, and taking everything over at OK (all checks first, then all
// changes, or none).

#include "core/U_Benutzer.h"

#include <QString>

#include <vector>

class TOLA;
class TFtpDaten;

// ---- password protection list ("Aktionen, die die wiederholte Eingabe ...") ----

struct TSchutzEintrag {
  QString Text;
  quint32 Testmaske;     // shown ticked when Kennwortschutz shares a bit with it
  quint32 Speichermaske;  // what a ticked entry stores
};
const std::vector<TSchutzEintrag>& Schutzliste();
std::vector<bool> SchutzHaken(quint32 kennwortschutz);
// The union of the store masks of the ticked entries.
quint32 SchutzAusHaken(const std::vector<bool>& haken);

// ---- rights list (the order of Rechteliste()) ----

// The entry "Teilnahme am Online-Verfahren", which governs the entries that
// change data or show the archive.
inline constexpr int kRechtOnline = 0;
// The entry that stands for bulk changes and imports together.
inline constexpr int kRechtMassenaenderung = 11;
// True for the entries that are unticked and disabled while entry 0 is not ticked.
bool RechtHaengtAbVonOnline(int eintrag);
std::vector<bool> RechteHaken(quint32 rechte);
// The union of the bits of the ticked entries, plus the bits of `bisher` that
// no entry stands for (0x80000 and unused ones), so that showing and storing
// a user changes nothing by itself. Entry 11 stands for 0x1000 and 0x20000:
// newly ticked it gives both; ticked before, it keeps what `bisher` held.
quint32 RechteAusHaken(const std::vector<bool>& haken, quint32 bisher = 0);
// Entry 0 unticked: every governed entry loses its tick. Returns which
// entries are enabled afterwards.
std::vector<bool> RechteAbhaengigkeit(std::vector<bool>& haken);

struct TRechteVorlage {
  QString Text;
  quint32 Rechte;
};
// The templates of the submenu "Rechte aus Vorlagen vergeben", tag 1 first.
const std::vector<TRechteVorlage>& Rechtevorlagen();

// ---- pages ----

struct TSeiten {
  bool Eigener = false;    // "&Eigener Zugang"
  bool Datei = false;      // "&Dateieoptionen"
  bool Benutzer = false;   // "&Benutzerprofile"
  bool Ftp = false;        // "&FTP-Zugang"
};
TSeiten SichtbareSeiten(const TBenutzer* angemeldet);

// ---- FTP page ----

// "DD.MM.YYYY, hh:nn:ss" of the key, or "kein Schlüssel vorhanden.".
QString SchluesselText(const TFtpDaten& ftp);
// The two key commands; they act on the database at once and mark it changed.
void ErzeugeSchluessel(TOLA& datenbank);
void EntferneSchluessel(TOLA& datenbank);
// The FTP password lives in the system keyring of the person using the
// program, one entry per server and login (FtpKennwortEintrag of the
// synchronisation), never in the database file.
// The stored password; the database's own field for files that still carry one.
QString FtpKennwortLesen(const TFtpDaten& ftp);
// False (after the keyring's message) when it could not be stored.
bool FtpKennwortSpeichern(const QString& server, const QString& benutzername, const QString& kennwort);

// The question after ticking "Unverschlüsselte Verbindung erlauben".
QString UnverschluesseltFrage();
// The connection line of the FTP page for a TFtpDaten::Verbindungsstand.
QString VerbindungsText(int stand);

// ---- one user as the page "&Benutzerprofile" shows it ----

struct TBenutzerAnsicht {
  QString VollerName;
  QString Funktion;
  qint32 GueltigBis = 0;
  int Bildeintrag = 0;  // item of the picture box; TBenutzer::Listenbilder = "Eigenes"
  std::vector<bool> Rechte;
  bool RechteBearbeitbar = true;  // false for the administrator
};
TBenutzerAnsicht BenutzerAnsicht(const TBenutzer& benutzer);
// Stores the page into the user: texts as typed, the picture choice, the
// rights (always all for the administrator).
void SpeichereAnsicht(const TBenutzerAnsicht& ansicht, TBenutzer& benutzer);
// The picture item of a user, and back: the last item is the own picture.
int Bildeintrag(const TBenutzer& benutzer);

// ---- the window's data ----

class TDateieinstellungen {
 public:
  static constexpr int kTextLaenge = 50;
  static constexpr int kKennwortLaenge = 10;
  static constexpr const char* kKennwortPlatzhalter = "*****";

  // Copies of everything the window edits, taken from the database.
  explicit TDateieinstellungen(TOLA& datenbank);

  TOLA& Datenbank;
  TSeiten Seiten;
  TBenutzerListe Benutzer;  // one copy per tab, in tab order

  // "&Eigener Zugang"
  QString Kennwort1, Kennwort2;
  std::vector<bool> Schutz;
  // "&Dateieoptionen"
  QString Dateibeschreibung, Hauptanwender;
  int MGNStellen = 3;
  bool NullbetraegeMelden = false, Verschleiert = false, FremdfelderSpeichern = false, ArchivFuehren = false;
  int AustrittSyncTage = 0;
  // "&FTP-Zugang"
  QString FtpServer, FtpBenutzername, FtpKennwort, FtpDatei;
  bool FtpDeaktiviert = false;
  bool FtpUnverschluesselt = false;
  bool NeuGenerieren = false;

  // "Verbindung prüfen": connects with the page's access data (plain only
  // where FtpUnverschluesselt allows it) and returns the connection line,
  // or the failure.
  QString VerbindungPruefen();

  // The copy of the logged-in user (null when nobody is logged in).
  TBenutzer* Eigener() const;
  int EigenerIndex() const;
  // Tab of a login name, letter case ignored; -1 when none.
  int IndexVon(const QString& name) const;
  // "Kennwort ändern..." and "Benutzer entfernen" for this tab.
  bool Aenderbar(int index) const;

  // "Neuer Benutzer...": the error message, or empty and the new tab's index
  // (for an existing name the message and that tab's index).
  QString NeuerBenutzer(const QString& eingabe, int& index);
  // "Benutzer entfernen": the refusal (text and kind) or empty when it may go.
  QString EntfernenVerboten(int index, int& art) const;
  void Entferne(int index);
  // Moves the tab to the position of another.
  void Verschiebe(int von, int nach);
  // The orphaned users for "Verwaiste..", one line each.
  QString VerwaisteText() const;

  // The closing check of any way out: empty when the own passwords agree.
  bool KennwoerterGleich() const { return Kennwort1 == Kennwort2; }
  // All checks of OK; the first message, or empty.
  QString Pruefen() const;
  // OK: checks, then takes over what the visible pages hold. False (after the
  // message) when a check failed; nothing has changed then.
  bool Uebernehmen();

 private:
  QString FEigenerName;
  quint16 FEigeneID = 0;
  bool TexteSpeicherbar();
  void UebernehmeDateioptionen();
  void UebernehmeFtp();
};
