/*
 * Builds the main window's command table and checks each command against it before it runs: every
 * command has a menu path, title, key text, tag, rights masks, a guard and a separator flag.
 * PruefeBefehl first checks the user's rights on the window's database, then runs the guard; both
 * reservation guards go through one process-wide reservation hook that the FTP synchronisation
 * installs with SetzeReservierung. The hook may replace the database object, so callers fetch
 * fenster.Datenbank() again afterwards and must not keep member pointers across the guard. The
 * rest builds the items of the menus filled at run time, the caption and enabled states, and the
 * short flows that need no window of their own.
 */
#include "shell/U_Hauptmenue.h"

#include "core/U_Sortierung.h"
#include "core/U_Zahlungen.h"
#include "base/U_Allgemein.h"
#include "base/U_Datum.h"
#include "base/U_Einstellungen.h"
#include "shell/U_Hauptfensterablauf.h"
#include "base/U_Interaktion.h"

#include <algorithm>

namespace {

using B = TBefehl;
using W = TWaechter;
namespace R = Recht;

constexpr quint32 kBeitragsrechte = R::BeitragAnzeigen | R::BeitragBearbeiten | R::Beitragseinzug;  // 0x4600
constexpr quint32 kImportrechte = R::Massenaenderungen | R::Importieren;                            // 0x21000
constexpr quint32 kLoeschrechte = R::MitgliederHinzufuegen | R::Massenaenderungen;                 // 0x1800

// Menu paths shared by the command table and Hauptmenues; a submenu is named by its parent path, a
// slash and its own title, so matching is by exact string.
const QString kDatei = QStringLiteral("&Datei");
const QString kMitglied = QStringLiteral("&Mitglied");
const QString kTabellen = QStringLiteral("&Tabellen");
const QString kSelektion = QStringLiteral("&Selektion");
const QString kBeitraege = QStringLiteral("&Beiträge");
const QString kExtras = QStringLiteral("&Extras");
const QString kSortieren = QStringLiteral("&Extras/&Datensätze sortieren");
const QString kMehrfach = QStringLiteral("&Extras/&Mehrfachänderungen");
const QString kInfo = QStringLiteral("&Info");

// Builds one table entry with defaults: no key, no masks (no rights check), no guard, no separator
// and tag -1. Titles and keys are taken as UTF-8 so the umlauts in the literals survive.
TBefehlsEintrag E(B befehl, const QString& menue, const char* titel, const char* taste = "",
                  std::vector<quint32> masken = {}, W waechter = W::Keiner, bool trenner = false, int tag = -1) {
  return TBefehlsEintrag{befehl,      menue, QString::fromUtf8(titel), QString::fromUtf8(taste), tag,
                         std::move(masken), waechter, trenner};
}

// A contribution item: tags 2..7 need the contribution rights, 3..6 also
// the reservation.
TBefehlsEintrag Beitrag(B befehl, const char* titel, int tag, bool trenner = false) {
  std::vector<quint32> masken;
  if (tag >= 2 && tag <= 7) masken = {kBeitragsrechte};
  // Example: "Testlauf" with tag 2 gets the contribution masks but no guard; "Vorläufige
  // Rechendaten" with tag 6 gets both; "SEPA-Lastschriften öffnen" with tag 0 gets neither.
  const W waechter = (tag >= 3 && tag <= 6) ? W::Reservierung : W::Keiner;
  return E(befehl, kBeitraege, titel, "", std::move(masken), waechter, trenner, tag);
}

// Sort items carry no rights or guard; their tag is what SortierSchluessel turns into the column
// list, with 0 for the item whose keys come from a separate window.
TBefehlsEintrag Sortierung(B befehl, const char* titel, int tag, const char* taste = "", bool trenner = false) {
  return E(befehl, kSortieren, titel, taste, {}, W::Keiner, trenner, tag);
}

// Bulk changes default to the bulk-change right and the reservation guard; the text export passes
// W::Keiner because it only reads.
TBefehlsEintrag Mehrfach(B befehl, const char* titel, std::vector<quint32> masken = {R::Massenaenderungen},
                         W waechter = W::Reservierung) {
  return E(befehl, kMehrfach, titel, "", std::move(masken), waechter);
}

// The order of this list is the menu order, and a separator flag puts the line in front of its own
// item, not after it.
std::vector<TBefehlsEintrag> BaueBefehlsliste() {
  return {
      E(B::DateiNeu, kDatei, "&Neu"),
      E(B::DateiOeffnen, kDatei, "Ö&ffnen..."),
      E(B::SpeichernUnter, kDatei, "&Speichern unter..."),
      E(B::KopieSpeichernUnter, kDatei, "&Kopie speichern unter..."),
      E(B::Herunterladen, kDatei, "Von Server herunterladen", "", {}, W::Keiner, true),
      E(B::Ausspeichern, kDatei, "FTP-Version ausspeichern...", "", {R::Ausspeichern}),
      E(B::Einspeichern, kDatei, "FTP-Version einspeichern...", "", {R::Ausspeichern}),
      E(B::Importieren, kDatei, "Mitglieder importieren...", "", {kImportrechte}, W::Keiner, true),
      E(B::Vergleichen, kDatei, "Liste vergleichen mit..."),
      E(B::DruckerEinrichten, kDatei, "&Drucker einrichten...", "", {}, W::Keiner, true),
      E(B::StammdatenDrucken, kDatei, "S&tammdaten drucken"),
      E(B::Beenden, kDatei, "&Beenden", "", {}, W::Keiner, true),

      E(B::Suchen, kMitglied, "&Suchen...", "F3"),
      E(B::Mitfinanzierungen, kMitglied, "&Mitfinanzierungen...", "F4"),
      E(B::Datensatzinfo, kMitglied, "Datensatz-Info...", "F2"),
      E(B::Vorheriges, kMitglied, "&Vorheriges", "PgDown", {}, W::Keiner, true),
      E(B::Naechstes, kMitglied, "&Nächstes", "PgUp"),
      E(B::Bearbeiten, kMitglied, "&Bearbeiten...", "F5", {R::PersoenlicheDaten, R::BeitragBearbeiten, R::Gruppen},
        W::ReservierungMitglied, true),
      E(B::Hinzufuegen, kMitglied, "&Hinzufügen...", "F6", {R::MitgliederHinzufuegen}, W::Reservierung),
      E(B::Duplizieren, kMitglied, "&Duplizieren...", "F7", {R::MitgliederHinzufuegen}, W::Reservierung),
      E(B::Entfernen, kMitglied, "&Entfernen", "F8", {R::MitgliederHinzufuegen}, W::ReservierungMitglied),
      E(B::NummerAendern, kMitglied, "M&itgliedsnummer ändern...", "", {R::Massenaenderungen},
        W::ReservierungMitglied),
      E(B::AnschriftKopieren, kMitglied, "&Anschrift kopieren", "Ctrl+A", {}, W::Keiner, true),
      E(B::DatenKopieren, kMitglied, "Da&ten kopieren", "Ctrl+K"),
      E(B::DatenDrucken, kMitglied, "Daten a&usdrucken", "Ctrl+D"),
      E(B::Selektiert, kMitglied, "Se&lektiert", "F9", {}, W::Keiner, true),
      E(B::MitfinanzierteSelektieren, kMitglied, "Mit&finanzierte selektieren", "F11"),

      E(B::PersoenlicheDaten, kTabellen, "&Persönliche Daten...", "Shift+F1"),
      E(B::Vereinsdaten, kTabellen, "&Vereinsbezogene Daten...", "Shift+F2"),
      E(B::Beitragsdaten, kTabellen, "&Beitragsdaten...", "Shift+F3"),
      E(B::DetaillierteListe, kTabellen, "&Detaillierte Liste...", "Shift+F4"),
      E(B::Geburtstage, kTabellen, "&Geburtstage...", "Shift+F5", {}, W::Keiner, true),
      E(B::Ehrungen, kTabellen, "&Ehrungen...", "Shift+F6"),
      E(B::Ehrenmitglieder, kTabellen, "E&hrenmitglieder...", "Shift+F7"),
      E(B::Austritte, kTabellen, "Vorgemerkte &Austritte...", "Shift+F8"),

      E(B::Gesamtselektion, kSelektion, "&Gesamtselektion...", "Ctrl+G"),
      E(B::Listenselektion, kSelektion, "&Listenselektion...", "Ctrl+L"),
      E(B::SelektionUmkehren, kSelektion, "Selektion &umkehren", "Ctrl+U", {}, W::Keiner, true),
      E(B::SelektionZuruecksetzen, kSelektion, "Selektion &zurücksetzen", "Ctrl+Z"),
      E(B::SelektionSpeichern, kSelektion, "&Speichern...", "", {}, W::Keiner, true),
      E(B::SelektionLaden, kSelektion, "L&aden..."),
      E(B::Nachfragen, kSelektion, "Nachfragen", "", {}, W::Keiner, true),
      E(B::SelektionStatus, kSelektion, "S&tatus", "F12"),

      Beitrag(B::SepaOeffnen, "SEPA-Lastschriften öffnen...", 0),
      Beitrag(B::SepaAnlegen, "SEPA-Lastschriften anlegen...", 1),
      Beitrag(B::BeitraegePruefen, "Mitgliedsbeiträge überprüfen...", 7, true),
      Beitrag(B::Testlauf, "Testlauf für Bankeinzug...", 2),
      Beitrag(B::VorlaeufigeDaten, "Vorläufige Rechendaten übernehmen...", 6, true),
      Beitrag(B::Rechnungen, "&Rechnungen ausstoßen...", 5),
      Beitrag(B::BeitraegeEinziehen, "Mitgliedsbeiträge einziehen...", 3, true),
      Beitrag(B::Sonderbuchungen, "Sonderbuchungen einziehen...", 4),
      // Changes paid-until dates, groups and notes: the reservation of a shared file.
      E(B::KontoauszugAbgleichen, kBeitraege, "Kontoauszug abgleichen...", "", {R::BeitragAnzeigen},
        W::Reservierung, true),
      E(B::ZebOeffnen, kBeitraege, "ZEB-Datei ö&ffnen...", "", {}, W::Keiner, true),

      Sortierung(B::NachNachname, "nach Nachname", 10),
      Sortierung(B::NachVorname, "nach Vorname", 11),
      Sortierung(B::NachAdresse, "nach Adresse", 12),
      Sortierung(B::NachGeburtstag, "nach Geburtstag", 20, "", true),
      Sortierung(B::NachGeburtsdatum, "nach Geburtsdatum", 21),
      Sortierung(B::NachAlter, "nach Alter", 22),
      Sortierung(B::NachEintritt, "nach Eintrittsdatum", 30, "", true),
      Sortierung(B::NachMitgliedschaft, "nach Mitgliedschaft", 31),
      Sortierung(B::NachAustritt, "nach Austrittsdatum", 32),
      Sortierung(B::NachNummer, "nach Mitgliedsnummer", 40, "", true),
      Sortierung(B::NachAenderung, "nach letzter Änderung", 41),
      Sortierung(B::ErweiterteSortierung, "Erweiterte Sortierung...", 0, "Ctrl+O", true),

      Mehrfach(B::EhrungenAktualisieren, "&Ehrungen aktualisieren..."),
      Mehrfach(B::DatenErsetzen, "&Mitgliedsdaten ersetzen..."),
      Mehrfach(B::NeueNummern, "&Neue Mitgliedsnummern..."),
      // The question comes before the rights check (SelektierteMitgliederLoeschen).
      Mehrfach(B::SelektierteLoeschen, "&Selektierte Mitglieder löschen...", {kLoeschrechte}),
      Mehrfach(B::Bereinigen, "&Datenbank bereinigen..."),
      Mehrfach(B::SepaUmstellung, "SE&PA-Umstellung..."),
      Mehrfach(B::TextImport, "Textdatei &importieren...", {kImportrechte}),
      Mehrfach(B::TextExport, "Textdatei &exportieren...", {R::BeitragAnzeigen}, W::Keiner),

      E(B::Bestandszaehlung, kExtras, "&Bestandszählung...", "", {}, W::Keiner, true),
      E(B::FreieNummern, kExtras, "&Freie Mitgliedsnummern..."),
      E(B::Benutzerwechsel, kExtras, "Benutzerwechsel...", "", {}, W::Keiner, true),
      E(B::Vereinsstammdaten, kExtras, "&Vereinsstammdaten...", "", {R::Stammdaten}, W::Reservierung),
      // Masks and guard depend on the online right (BefehlsMasken, PruefeBefehl).
      E(B::Dateioptionen, kExtras, "Dateioptionen und Benutzer...", "",
        {R::PersoenlicheEinstellungen, R::Dateieinstellungen, R::FtpEinstellungen}, W::Reservierung),
      E(B::Archiv, kExtras, "Ehemalige Mitglieder (Archiv)...", "", {}, W::Keiner, true),
      E(B::Formulare, kExtras, "Gemeinsame Formulare (online)..."),
      E(B::Bankverzeichnis, kExtras, "B&ankenverzeichnis..."),
      E(B::Schriftarten, kExtras, "&Schriftarten definieren...", "", {}, W::Keiner, true),
      E(B::Programmeinstellungen, kExtras, "&Programmeinstellungen..."),

      E(B::DateiInfo, kInfo, "&Datei und Verein...", "F1"),
      E(B::DatensatzinfoInfo, kInfo, "D&atensatz-Info...", "F2"),
      E(B::Statistik, kInfo, "Mitgliederstatistik...", "", {}, W::Keiner, true),
      E(B::Versionsaenderungen, kInfo, "Versionsänderungen..."),
      E(B::UpdatePruefen, kInfo, "Auf Update prüfen...", "", {}, W::Keiner, true),
      E(B::Programmausgabe, kInfo, "&Programmausgabe..."),

      E(B::NotizOeffnen, QString(), "", "", {R::NotizenAnzeigen, R::NotizenBearbeiten}),
      E(B::NotizNeu, QString(), "", "", {R::NotizenBearbeiten}, W::ReservierungMitglied),
      E(B::VereinsnotizOeffnen, QString(), "", "", {R::NotizenAnzeigen, R::NotizenBearbeiten}),
      E(B::VereinsnotizNeu, QString(), "Neue Vereinsnotiz anlegen", "", {R::NotizenBearbeiten}, W::Reservierung),
  };
}

// Function-local static so the hook exists before any caller needs it; it starts empty, which
// ReservierungVorhanden reports as false until SetzeReservierung fills it.
TReservierung& Reservierungshaken() {
  static TReservierung haken;
  return haken;
}

// Null database or no logged-in user both give null, so the callers below treat "nobody logged in"
// as "no rights".
const TBenutzer* Angemeldet(const TOLA* datenbank) { return datenbank ? datenbank->AktBenutzer() : nullptr; }

// Checks a right without any message to the user, unlike TOLA::PruefeRecht; used to decide which
// branch to take, not to refuse a command.
bool HatRechtStill(const TOLA* datenbank, quint32 maske) {
  const TBenutzer* benutzer = Angemeldet(datenbank);
  return benutzer && benutzer->HatRecht(maske);
}

// An empty mask list means the command needs no right and passes without calling PruefeRecht.
bool PruefeMasken(TOLA& datenbank, const std::vector<quint32>& masken) {
  if (masken.empty()) return true;
  // PruefeRecht takes four masks; unused slots stay zero and masks after the fourth are not
  // passed. The longest list in the table has three.
  quint32 m[4] = {0, 0, 0, 0};
  for (size_t i = 0; i < masken.size() && i < 4; ++i) m[i] = masken[i];
  return datenbank.PruefeRecht(m[0], m[1], m[2], m[3]);
}

// "Titel Vorname Nachname Zusatz" without empty parts.
QString VollerMitgliedsname(const QString& titel, const QString& vorname, const QString& nachname,
                            const QString& zusatz) {
  QStringList teile;
  // Each part is trimmed before joining, so "Dr." "" "Max " "Muster" gives "Dr. Max Muster" with
  // single spaces.
  for (const QString& t : {titel, vorname, nachname, zusatz})
    if (!t.trimmed().isEmpty()) teile << t.trimmed();
  return teile.join(QLatin1Char(' '));
}

// The part of an accessory's command after the last folder separator.
QString Dateiteil(const QString& befehl) {
  // Takes whichever separator comes last, so both slash styles work; with neither, p is -1 and
  // mid(0) returns the whole text. Example: "C:\Tools\calc.exe" gives "calc.exe".
  const qsizetype p = std::max(befehl.lastIndexOf(QLatin1Char('/')), befehl.lastIndexOf(QLatin1Char('\\')));
  return befehl.mid(p + 1);
}

}  // namespace

// ---- commands ----------------------------------------------------------------------

const std::vector<TBefehlsEintrag>& Befehlsliste() {
  // Built once on first use and shared for the program's lifetime; BefehlsEintrag returns
  // references into it.
  static const std::vector<TBefehlsEintrag> liste = BaueBefehlsliste();
  return liste;
}

const TBefehlsEintrag& BefehlsEintrag(TBefehl befehl) {
  const auto& liste = Befehlsliste();
  // Linear search by command; the table holds one entry per TBefehl value, so the first match is
  // the entry.
  const auto it = std::find_if(liste.begin(), liste.end(), [befehl](const auto& e) { return e.Befehl == befehl; });
  Q_ASSERT(it != liste.end());
  return *it;
}

const std::vector<TMenueKopf>& Hauptmenues() {
  // "Aufgaben", "&ZEB", "SE&PA" and "&Zubehör" are named by no entry of the command table;
  // Aufgabenpunkte and Zubehoerpunkte fill two of them at run time. An empty hint shows no status
  // text.
  static const std::vector<TMenueKopf> menues = {
      {kDatei, QStringLiteral("Mitgliederlisten erstellen, öffnen, speichern...")},
      {kMitglied, QStringLiteral("Einzelnes Mitglied suchen, bearbeiten, drucken...")},
      {kTabellen, QStringLiteral("Tabellen und Listen erstellen")},
      {kSelektion, QString()},
      {QStringLiteral("Aufgaben"), QStringLiteral("Allgemeine Aufgaben und Notizen")},
      {kBeitraege, QStringLiteral("Last- und Gutschriftenverwaltung")},
      {kExtras, QStringLiteral("Sortieren, Vereinsstammdaten, Mehrfachänderungen, Einstellungen")},
      {QStringLiteral("&ZEB"), QStringLiteral("Zur Last- und Gutschriftenverwaltung wechseln")},
      {QStringLiteral("SE&PA"), QString()},
      {QStringLiteral("&Zubehör"), QStringLiteral("Zubehörprogramme")},
      {kInfo, QStringLiteral("Informationen über Programm und Datei")},
  };
  return menues;
}

std::vector<quint32> BefehlsMasken(TBefehl befehl, const TBenutzer* benutzer) {
  // Without the online right, or with no user at all, "Dateioptionen und Benutzer..." needs only
  // the personal-settings right; PruefeBefehl also drops its reservation guard in that case, so
  // both branches must stay in step.
  if (befehl == TBefehl::Dateioptionen && !(benutzer && benutzer->HatRecht(Recht::OnlineVerfahren)))
    return {Recht::PersoenlicheEinstellungen};
  return BefehlsEintrag(befehl).Masken;
}

bool PruefeBefehl(IHauptfenster& fenster, TBefehl befehl) {
  TOLA* datenbank = fenster.Datenbank();
  if (!datenbank) return false;
  // Rights come before the guard so a user who lacks the right is never asked to reserve the file.
  if (!PruefeMasken(*datenbank, BefehlsMasken(befehl, datenbank->AktBenutzer()))) return false;
  TWaechter waechter = BefehlsEintrag(befehl).Waechter;
  // Same online-right condition as in BefehlsMasken: without it the options only touch local
  // settings, so no reservation is asked for.
  if (befehl == TBefehl::Dateioptionen && !HatRechtStill(datenbank, Recht::OnlineVerfahren))
    waechter = TWaechter::Keiner;
  // The guards may show a question, reserve the file on the server and replace the database object
  // behind the window.
  switch (waechter) {
    case TWaechter::Reservierung:
      return ReservierungPruefen(fenster);
    case TWaechter::ReservierungMitglied:
      return ReservierungPruefenMitglied(fenster);
    case TWaechter::Keiner:
      break;
  }
  return true;
}

// ---- sorting -----------------------------------------------------------------------

std::vector<int> SortierSchluessel(int tag) { return FesteSortierung(tag); }

// Setting 1 sorts like the "nach Nachname" item (tag 10); setting 2 uses the single column list
// {3}; any other value, including 0, gives an empty list and thus no sort.
std::vector<int> AutoSortierSchluessel(int einstellung) {
  if (einstellung == 1) return SortierSchluessel(10);
  if (einstellung == 2) return {3};
  return {};
}

void SortiereListe(IHauptfenster& fenster, const std::vector<int>& schluessel) {
  TOLA* datenbank = fenster.Datenbank();
  if (!datenbank || schluessel.empty()) return;
  const TMitglied* aktuell = fenster.AktMitglied();
  // The number is read before sorting; 0 stands for "no current member" and then ZeigeNummer is
  // expected to fail.
  const int nummer = aktuell ? aktuell->Mitgliedsnummer : 0;
  datenbank->Sortiere(schluessel, 0, false);
  // When the previous member cannot be shown again the window falls back to a full reload at the
  // first member.
  if (!fenster.ZeigeNummer(nummer)) fenster.NeuLaden();
}

// ---- reservation guard ---------------------------------------------------------------

void SetzeReservierung(TReservierung reservierung) { Reservierungshaken() = std::move(reservierung); }

// True once a non-empty function has been set; setting an empty std::function turns the guard off
// again.
bool ReservierungVorhanden() { return static_cast<bool>(Reservierungshaken()); }

// Paragraphs are joined with CR LF pairs, the line breaks of the message box text.
QString ReservierungsFrage() {
  const QString absatz = QStringLiteral("\r\n\r\n");
  return QStringLiteral("Achtung:") + absatz +
         QStringLiteral("Die geöffnete Datei nimmt als aktive Mitgliederliste am Mehrbenutzersystem teil und muss vor "
                        "Änderungen ausgespeichert werden.") +
         absatz +
         QStringLiteral("Lassen Sie deshalb nun die Datei ausspeichern. Führen Sie dann die gewünschten Änderungen "
                        "durch speichern Sie die Datei anschließend wieder ein. ") +
         absatz +
         QStringLiteral("Andernfalls hat die lokale Version auf Ihrem Rechner einen neueren Stand als die gemeinsame "
                        "FTP-Liste.") +
         absatz + QStringLiteral("Hiermit wird die Online-Datei ausgepeichert und zur weiteren Benutzung reserviert.");
}

// A database counts as shared only while its FTP data is active; null counts as not shared.
bool NimmtAmAbgleichTeil(const TOLA* datenbank) { return datenbank && datenbank->FtpDaten.IstAktiv(); }

// Holds the reservation only if it is shared at all, so a local database is never reported as
// checked out.
bool IstAusgespeichert(const TOLA* datenbank) {
  return NimmtAmAbgleichTeil(datenbank) && datenbank->FtpDaten.IstReserviert();
}

// Guard in front of changing commands: true lets the command go on, false stops it. The question
// is only asked for a shared database, a user with the online right, and a file not yet reserved.
bool ReservierungPruefen(IHauptfenster& fenster) {
  TOLA* datenbank = fenster.Datenbank();
  if (!datenbank) return false;
  // Without the synchronisation code there is nothing to reserve with: the
  // change goes to the local copy as for a database that is not shared.
  if (!ReservierungVorhanden()) return true;
  // Each of these cases needs no reservation: a local database, a user who works offline, or a
  // file this user already holds.
  if (!NimmtAmAbgleichTeil(datenbank) || !HatRechtStill(datenbank, Recht::OnlineVerfahren) ||
      IstAusgespeichert(datenbank))
    return true;

  // Users with the right to change without checking out get a third answer, "No", which goes on
  // without reserving; all others can only reserve or cancel.
  const bool ohneAusspeichern = HatRechtStill(datenbank, Recht::OhneAusspeichern);
  const int antwort = Meldung(ReservierungsFrage(), mtFrage, ohneAusspeichern ? (kJa | kNein | kAbbrechen)
                                                                              : (kOK | kAbbrechen));
  // "No" changes the local copy only, as the question text warns.
  if (antwort == erNein) return true;
  // Anything other than Yes or OK, such as Cancel or closing the box, stops the command.
  if (antwort != erJa && antwort != erOK) return false;
  // Reserving needs the check-out right; PruefeRecht, unlike HatRechtStill, is the reporting
  // check, and a refusal stops the command.
  if (!datenbank->PruefeRecht(Recht::Ausspeichern)) return false;

  const TMitglied* aktuell = fenster.AktMitglied();
  // Copied before the hook runs because the member pointer belongs to the database object the
  // reservation may replace.
  const int nummer = aktuell ? aktuell->Mitgliedsnummer : 0;
  bool reserviert = false;
  // The reservation may replace the database object; the window follows it.
  struct TAufraeumen {
    IHauptfenster& fenster;
    int nummer;
    ~TAufraeumen() {
      WartenSchliessen();
      fenster.ListeNeu();
      if (!fenster.ZeigeNummer(nummer)) fenster.NeuLaden();
      fenster.MenuesAktualisieren();
    }
  } aufraeumen{fenster, nummer};
  // Result of the reservation; the cleanup above runs after this value is taken, while leaving the
  // function.
  reserviert = Reservierungshaken()(*datenbank);
  return reserviert;
}

// Like ReservierungPruefen, but for commands on the current member: after a reservation that
// reloaded the database the member must still be the same person, or the command stops.
bool ReservierungPruefenMitglied(IHauptfenster& fenster) {
  const TMitglied* vorher = fenster.AktMitglied();
  // With no current member there is nothing to compare, so only the plain guard runs.
  if (!vorher) return ReservierungPruefen(fenster);
  // Identity is copied by value before the guard, since the old member object may no longer exist
  // afterwards.
  const quint16 nummer = vorher->Mitgliedsnummer;
  const qint32 geburt = vorher->Geburtsdatum;
  const qint32 eintritt = vorher->Eintrittsdatum;
  const QString name = VollerMitgliedsname(vorher->Titel, vorher->Vorname, vorher->Nachname, vorher->Zusatz);
  const QString nummerText = vorher->NummerText();

  if (!ReservierungPruefen(fenster)) return false;
  const TMitglied* jetzt = fenster.AktMitglied();
  // The same member means the same number, birth date and entry date; a match on number alone is
  // not enough, as the server copy may have renumbered members.
  if (jetzt && jetzt->Mitgliedsnummer == nummer && jetzt->Geburtsdatum == geburt && jetzt->Eintrittsdatum == eintritt)
    return true;
  // The message names the person with the old values, since the old member object can no longer be
  // used.
  Meldung(QStringLiteral("Das Mitglied ") + name +
              QStringLiteral(" ist in der aktuellen Datenbank nicht mehr unter der alten Mitgliedsnummer ") +
              nummerText + QStringLiteral(" und mit selbem Geburts- (") + DatumText(geburt) +
              QStringLiteral(") und Eintrittsdatum (") + DatumText(eintritt) +
              QStringLiteral(") vorhanden. Der aktuelle Vorgang wird abgebrochen, ") +
              QStringLiteral("suchen Sie das gewünschte Mitglied in der aktualisierten Liste und führen Sie die "
                             "gewünschte Operation dann erneut aus."),
          mtWarnung, kOK);
  return false;
}

// ---- run-time menus -------------------------------------------------------------------

std::vector<TLaufzeitPunkt> Tabellenpunkte(const TOLA* datenbank) {
  // Without a database the menu gets no items at all, not even the leading separator.
  std::vector<TLaufzeitPunkt> punkte;
  if (!datenbank) return punkte;
  // A default item is a separator (Art defaults to Trenner), setting off the fixed table commands
  // from the templates.
  punkte.push_back({});
  const auto& vorlagen = datenbank->Stammdaten.Tabellen;
  for (int i = 0; i < vorlagen.Anzahl(); ++i)
    punkte.push_back({TPunktArt::Vorlage, vorlagen[i].Titel,
                      QStringLiteral("Benutzerdefinierte Tabelle aus Stammdaten"), i});
  // The count is clamped to 0..99 so a damaged setting cannot produce a negative or huge loop;
  // entries are read from esTabellen + 1 onwards.
  const int anzahl = std::clamp(EinstellungLesenZahl(esTabellen), 0, 99);
  if (anzahl > 0) {
    punkte.push_back({});
    // Tags here count from 1, matching the setting offset, while template items above carry their
    // 0-based index.
    for (int n = 1; n <= anzahl; ++n)
      punkte.push_back({TPunktArt::Einstellungstabelle, Feld(EinstellungLesen(esTabellen + n), QStringLiteral(";"), 1),
                        QStringLiteral("Benutzerdefinierte Tabelle aus Programmeinstellungen"), n});
  }
  return punkte;
}

// Builds "Betreff (author)"; optionally hands the resolved author to the caller so the item can
// draw that user's picture.
QString NotizTitel(const TOLA& datenbank, int index, const TBenutzer** autor) {
  const TNotiz& notiz = datenbank.Notizen[index];
  // When the author no longer resolves to a user of this database, the name stored in the note is
  // shown instead and autor is set to null.
  const TBenutzer* verfasser = notiz.Verfasser.GetZiel(datenbank);
  if (autor) *autor = verfasser;
  return notiz.Betreff + QStringLiteral(" (") + (verfasser ? verfasser->VollerName : notiz.Verfasser.Name) +
         QStringLiteral(")");
}

std::vector<TLaufzeitPunkt> Aufgabenpunkte(const TOLA* datenbank) {
  std::vector<TLaufzeitPunkt> punkte;
  if (!datenbank) return punkte;
  for (int i = 0; i < datenbank->Notizen.Anzahl(); ++i) {
    TLaufzeitPunkt punkt{TPunktArt::Vereinsnotiz, QString(), QString(), i};
    punkt.Titel = NotizTitel(*datenbank, i, &punkt.Autor);
    punkte.push_back(punkt);
  }
  // The separator only appears when at least one note is listed; an empty menu holds just the "new
  // note" item.
  if (!punkte.empty()) punkte.push_back({});
  // Tag -1 marks the item that is not a note index; its title comes from the VereinsnotizNeu
  // command entry so both places read the same.
  punkte.push_back({TPunktArt::NeueVereinsnotiz, BefehlsEintrag(TBefehl::VereinsnotizNeu).Titel, QString(), -1});
  return punkte;
}

// Only the value 1 shows the accessory menu; any other value, including an unset setting read as a
// number, hides it.
bool ZubehoerAnzeigen() { return EinstellungLesenZahl(205) == 1; }

// Empty when the accessory menu is hidden; otherwise one item per setting esProgramme + 1 ..
// esProgramme + count.
std::vector<TLaufzeitPunkt> Zubehoerpunkte() {
  std::vector<TLaufzeitPunkt> punkte;
  if (!ZubehoerAnzeigen()) return punkte;
  // Clamped to 0..99 like the table count, so an odd setting yields at most 99 items and never a
  // negative loop.
  const int anzahl = std::clamp(EinstellungLesenZahl(esProgramme), 0, 99);
  for (int n = 1; n <= anzahl; ++n) {
    const QString eintrag = EinstellungLesen(esProgramme + n);
    // Title from field 1 of the entry and hint from the file part of field 2. Example: field 2
    // "C:\Tools\calc.exe" gives the hint "Führt calc.exe aus."; the tag is the 1-based setting
    // offset.
    punkte.push_back({TPunktArt::Zubehoer, Feld(eintrag, QStringLiteral(";"), 1),
                      QStringLiteral("Führt ") + Dateiteil(Feld(eintrag, QStringLiteral(";"), 2)) +
                          QStringLiteral(" aus."),
                      n});
  }
  return punkte;
}

// ---- caption, colour and enabled states ----------------------------------------------

QString Fenstertitel(const TOLA* datenbank) {
  // Unsaved changes show as "* " in front.
  const QString geaendert = datenbank && datenbank->Modifiziert ? QStringLiteral("* ") : QString();
  // A blank description, spaces only included, falls back to the program name; the "* " marker is
  // kept in both forms.
  if (!datenbank || datenbank->Dateibeschreibung.trimmed().isEmpty())
    return geaendert + QStringLiteral("OLA Mitgliederverwaltung");
  // Example: a modified, checked-out database described as "Turnverein" reads "* OLA - Turnverein
  // (ausgespeichert)".
  return geaendert + QStringLiteral("OLA - ") + datenbank->Dateibeschreibung +
         (IstAusgespeichert(datenbank) ? QStringLiteral(" (ausgespeichert)") : QString());
}

// Every flag starts false, so a missing database disables everything; the archive flags do not
// depend on sharing.
TMenueZustand MenueZustand(const TOLA* datenbank) {
  TMenueZustand zustand;
  if (!datenbank) return zustand;
  zustand.ArchivSichtbar = datenbank->ArchivFuehren;
  zustand.ArchivAktiv = HatRechtStill(datenbank, Recht::Archiv);
  // The forms, download and check-in/check-out flags stay false for a database that is not shared.
  if (NimmtAmAbgleichTeil(datenbank)) {
    const bool reserviert = datenbank->FtpDaten.IstReserviert();
    const TBenutzer* benutzer = datenbank->AktBenutzer();
    // Either of the two forms rights enables the forms item.
    zustand.Formulare = benutzer && benutzer->HatRecht(Recht::FormulareAnzeigen, Recht::FormulareBearbeiten);
    zustand.Herunterladen = !reserviert;
    const bool online = HatRechtStill(datenbank, Recht::OnlineVerfahren);
    // Check-out and check-in are never enabled together: one needs the file free, the other needs
    // it reserved.
    zustand.Ausspeichern = online && !reserviert;
    zustand.Einspeichern = online && reserviert;
  }
  return zustand;
}

// ---- flows -----------------------------------------------------------------------

bool VorlaeufigeDatenUebernehmen(IHauptfenster& fenster) {
  // Runs the rights check and reservation first; the reservation may replace the database, so it
  // is fetched only afterwards.
  if (!PruefeBefehl(fenster, TBefehl::VorlaeufigeDaten)) return false;
  TOLA* datenbank = fenster.Datenbank();
  if (!datenbank) return false;
  // Irreversible for every member: Cancel is the default button.
  const int antwort = Meldung(QStringLiteral("Hiermit werden die aktuellen Zahldaten (das \"Bis-Bezahlt-Datum\") durch "
                                             "die vorläufigen, neuen Daten unwiderruflich überschrieben."),
                              mtWarnung, kOK | kAbbrechen, 2);
  // Only an explicit OK goes on; Cancel or closing the box stops without change.
  if (antwort != erOK) return false;
  // Overwrites the paid-until dates of the members with the provisional ones; the window is
  // refreshed before the confirmation is shown.
  UebernehmeVorlaeufigeDaten(*datenbank);
  fenster.Aktualisieren();
  Meldung(QStringLiteral("Daten wurden übernommen"), mtInformation, kOK);
  return true;
}

// Order matters: the empty-selection test and the question come before the rights check and
// reservation, and the "not all members" test comes after, on the database the reservation may
// have loaded.
bool SelektierteMitgliederLoeschen(IHauptfenster& fenster, const std::function<int()>& austrittsdialog) {
  TOLA* datenbank = fenster.Datenbank();
  if (!datenbank) return false;
  // Checked on the current database before asking anything, so an empty selection never triggers a
  // reservation.
  if (datenbank->AnzahlSelektiert() == 0) {
    Meldung(QStringLiteral("Zur Zeit sind keine Mitglieder selektiert."), mtInformation, kOK);
    return false;
  }
  // Only "No" stops here; any other answer goes on to the rights check.
  if (Meldung(QStringLiteral("Wollen Sie wirklich alle selektierten Mitglieder unwiderruflich löschen?."), mtWarnung,
              kJa | kNein, 2) == erNein)
    return false;
  if (!PruefeBefehl(fenster, TBefehl::SelektierteLoeschen)) return false;
  datenbank = fenster.Datenbank();  // the reservation may have replaced it
  if (!datenbank) return false;
  // At least one member must remain; selecting all, or more than the count, stops the command.
  if (datenbank->AnzahlSelektiert() >= datenbank->AnzahlMitglieder()) {
    Meldung(QStringLiteral("Es dürfen nicht alle Mitglieder selektiert sein. Mindestens ein Datensatz muß bestehen "
                           "bleiben."),
            mtInformation, kOK);
    return false;
  }
  // A missing dialog counts as nothing removed. Example: 3 gives a reload at the first member and
  // true; 0 or -1 only refresh the window and give false.
  const int entfernt = austrittsdialog ? austrittsdialog() : 0;
  if (entfernt > 0)
    fenster.NeuLaden();
  else
    fenster.Aktualisieren();
  return entfernt > 0;
}

// An empty selection gives a warning and no question; otherwise only "Yes" clears every selection.
void SelektionZuruecksetzen(IHauptfenster& fenster) {
  TOLA* datenbank = fenster.Datenbank();
  if (!datenbank) return;
  if (datenbank->AnzahlSelektiert() == 0) {
    Meldung(QStringLiteral("Es sind zur Zeit keine Mitglieder selektiert."), mtWarnung, kOK);
    return;
  }
  if (Meldung(QStringLiteral("Wollen Sie wirklich jede Selektion aufheben?"), mtFrage, kJa | kNein) != erJa) return;
  datenbank->HebeSelektionAuf();
  fenster.Aktualisieren();
}

// Example: 5 selected of 120 members reads "Momentan sind 5 von 120 Mitgliedern selektiert."
void SelektionStatus(const TOLA& datenbank) {
  Meldung(QStringLiteral("Momentan sind %1 von %2 Mitgliedern selektiert.")
              .arg(datenbank.AnzahlSelektiert())
              .arg(datenbank.AnzahlMitglieder()),
          mtInformation, kOK);
}

// Saving an empty selection is refused with an information message; the caller skips the save
// dialog on false.
bool SelektionSpeichernMoeglich(const TOLA& datenbank) {
  if (datenbank.AnzahlSelektiert() > 0) return true;
  Meldung(QStringLiteral("Momentan sind keine Mitglieder selektiert."), mtInformation, kOK);
  return false;
}

// Positive results report how many members were not found; 0 with a selection reports the number
// selected; 0 with no selection and negative results show nothing.
void SelektionGeladenMelden(const TOLA& datenbank, int ergebnis) {
  if (ergebnis > 0)
    Meldung(QString::number(ergebnis) +
                QStringLiteral(" Mitglieder wurden nicht gefunden und konnten folglich nicht selektiert werden."),
            mtInformation, kOK);
  else if (ergebnis == 0 && datenbank.AnzahlSelektiert() > 0)
    Meldung(QStringLiteral("Alle %1 Mitglieder wurden selektiert.").arg(datenbank.AnzahlSelektiert()), mtInformation,
            kOK);
}

// Refuses the open database's own file with an error; other names are passed on to
// ZielIstKeineEingabe.
bool ExportdateiErlaubt(const TOLA& datenbank, const QString& name) {
  if (GleicheDatei(name, datenbank.Dateiname)) {
    Meldung(QStringLiteral("Diese Datei ist bereits geöffnet."), mtFehler, kOK);
    return false;
  }
  return ZielIstKeineEingabe(name);  // nor another open input
}

// The reference date is set even when access is then refused, so the template always carries the
// master data's key date.
bool VorlageZugriff(const TOLA& datenbank, TTabVorlage& vorlage) {
  vorlage.Bezugsdatum = datenbank.Stammdaten.Stichtag;
  // Templates without bit 0x80 of Optionen2 need no right; with it they need the archive right,
  // checked without a message so the message below can name the user.
  if (!(vorlage.Optionen2 & 0x80) || HatRechtStill(&datenbank, Recht::Archiv)) return true;
  const TBenutzer* benutzer = datenbank.AktBenutzer();
  Meldung(QStringLiteral("Sie sind im Moment als ") + (benutzer ? benutzer->VollerName : QString()) +
              QStringLiteral(" angemeldet und besitzen leider nicht das Recht auf Zugriff zum Archiv."),
          mtInformation, kOK);
  return false;
}

// Starts with the comparison's closing message; a cancelled comparison reports only that message.
QString VergleichsBericht(const TOLA::TVergleich& vergleich) {
  QString bericht = vergleich.Meldung;
  // Adds a titled block for one group, each member on its own indented line with number, name and
  // birth date; empty groups add nothing, not even their title.
  const auto gruppe = [&bericht](const QString& titel, const std::vector<TMitglied*>& mitglieder) {
    if (mitglieder.empty()) return;
    bericht += QStringLiteral("\r\n\r\n") + titel + QStringLiteral(":");
    for (const TMitglied* m : mitglieder)
      bericht += QStringLiteral("\r\n     ") + m->NummerText() + QStringLiteral("  ") + m->NameVorname() +
                 QStringLiteral("  ") + DatumText(m->Geburtsdatum, true);
  };
  // Groups appear in a fixed order: additional, changed, then missing members.
  if (!vergleich.Abgebrochen) {
    gruppe(vergleich.TitelZusaetzlich, vergleich.Zusaetzlich);
    gruppe(vergleich.TitelGeaendert, vergleich.Geaendert);
    gruppe(vergleich.TitelFehlend, vergleich.Fehlend);
  }
  return bericht;
}
