#pragma once
// What the main window shows, without the window: the texts of the current
// member's fields, frame captions, status panels, the note button and its
// drop-down, and the rules of the search box.

#include <QString>
#include <QStringList>

#include <map>
#include <vector>

class TOLA;
class TMitglied;
class TBank;

// Everything the display of one member needs.
struct TMitgliedAnzeige {
  // Control name ("txtNNa", "txtZNr", ...) -> text. Holds every field of the
  // personal frame, the contribution frame and both notebook pages.
  std::map<QString, QString> Felder;
  QString Rahmen1;            // caption of the personal frame
  QString Rahmen2;            // caption of the contribution frame
  int Zahlart = 0;            // page of the payment notebook (0, 1, 2)
  QString Suchtext;           // "Nr. " + number in the database's format
  bool MailAktiv = false;     // "@" button
  bool HttpAktiv = false;     // "www" button
  bool LinkSichtbar = true;   // txtHTTP and befHttp; txtGru is wide without them
  bool EhrenSichtbar = true;  // txtEMG; txtAbt is wide without it
  bool IBANAbgelehnt = false; // the bank directory rejects the IBAN
  QString HinweisZahlDt;      // hint of txtZahlDt, "" without provisional date
  // Only filled with hints:
  QString HinweisName;        // "Letzte Änderung am ..." of txtNNa
  QStringList Mitfinanzierte; // "number;name" of the members this one pays for
};

// Field widths of the personal frame (pixels) by visibility of the neighbours.
inline constexpr int kBreiteSchmal = 137;
inline constexpr int kBreiteMittel = 281;
inline constexpr int kBreiteVoll = 569;

// The display of the member. The bank directory may be null (no bank names,
// no IBAN check). With hints also the last-change hint and the payer walk's
// co-financing list (collected when mitfinanzierte is set).
TMitgliedAnzeige MitgliedAnzeige(const TOLA& db, const TMitglied& m, TBank* bank, bool mitHinweisen,
                                 bool mitfinanzierte = false);

// "Nachname, Titel Vorname Zusatz" (empty parts left out).
QString NameMitTitel(const TMitglied& m);
// "Titel Vorname Nachname Zusatz" (empty parts left out).
QString NameVoll(const TMitglied& m);

// ---- status bar ----
QString StatusAnzahl(int anzahl, int selektiert);  // panel 2
QString StatusDatensatz(int position);            // panel 3
QString StatusDatum(int tag);                     // panel 1: "Mo, dd.mm.yyyy"

// ---- notes ----
struct TNotizEintrag {
  QString Text;
  int Index = -1;  // note index; -1 = "new note"
  bool Trenner = false;
  QByteArray Bild;  // the author's own picture (JPEG), empty without
  int Bildindex = -1;  // the author's list picture, -1 without author
};
// The items of the note drop-down: one per note, a separator after them
// when there is at least one, last the "new note" item.
std::vector<TNotizEintrag> NotizEintraege(const TOLA& db, const TMitglied& m);
// The hint of the note button.
QString NotizHinweis(const TMitglied& m);

// ---- search box ----
inline const QString kSuchfeldStart = QStringLiteral("Suche...");
inline constexpr int kSuchtrefferMax = 20;
// Enter outside the name search: checks the text as member number. Shows
// the error and returns 0 when the text is no number in range, else the
// number (1..99999).
int SuchnummerPruefen(const QString& text);
// Up to kSuchtrefferMax members matching the text, from the start of the
// list in list order (name matching of the database's search).
std::vector<TMitglied*> Suchtreffer(const TOLA& db, const QString& text);
// The search box's item text of a member: "Nr. " + number.
QString SuchEintrag(const TMitglied& m);
// The question after Enter with an unknown number; true = create one.
bool FrageNeueNummer();
// The information after a member was added by number.
void MeldeAufgenommen(int anzahl);
