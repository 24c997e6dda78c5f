#pragma once
// Notes, table templates and their font descriptions.

#include "core/U_Benutzer.h"
#include "core/U_DateiEA.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>

class TOLA;

// ---- notes ----------------------------------------------------------------------

class TNotiz;

// What the note window hands back when it closes.
struct TNotizFensterErgebnis {
  int Modalergebnis = 0;  // 1 saved, 3 delete requested, anything else closed
  QString Betreff;
  bool MitTermin = false;
  double Termin = 0;
  QByteArray Text;         // the editor's content as rich text
  bool NormaleGroesse = true;  // neither maximised nor minimised
  qint32 Breite = 0;       // client size of the window
  qint32 Hoehe = 0;
};

// The note window: shows the note (read-only when an editing user is given,
// in edit mode for a new note) modally. Registered by the window layer.
using TNotizFenster = std::function<TNotizFensterErgebnis(TNotiz& notiz, TBenutzer* bearbeiter)>;
void SetzeNotizFenster(TNotizFenster fenster);

// The author or last editor of a note as the note window names them: the
// user's full name (the login name when the user has none); a user who no
// longer exists keeps the stored login name with " (nicht vorhanden!)";
// empty when nobody is stored.
QString NotizBenutzer(const TVerweisBen& verweis, const TOLA* datenbank);

// Results of TNotiz::Bearbeiten.
enum TNotizErgebnis : int { neUnveraendert = 0, neGespeichert = 1, neLoeschen = 2 };

class TNotiz : public TDateiEA {
 public:
  explicit TNotiz(TOLA* datenbank = nullptr) : Datenbank(datenbank) {}

  // ---- stored fields, in write order ----
  quint8 Reserve = 0;   // reserved, written back as read
  QString Betreff;      // stored trimmed
  double Termin = 0;    // due date, 0 = none
  QByteArray Text;      // RTF bytes of the body, unchanged; empty = no body
  qint32 Breite = 820;  // client width of the note window
  qint32 Hoehe = 500;   // client height of the note window
  TVerweisBen Verfasser;
  TVerweisBen Bearbeiter;  // empty Name: not saved since its creation

  // The owning database (resolves the user references); not stored.
  TOLA* Datenbank = nullptr;

  // A new note by the user, opened for editing; null unless it was saved.
  // The caller appends it to its list and marks the database as changed.
  static std::unique_ptr<TNotiz> NeueNotiz(TOLA* datenbank, TBenutzer* benutzer);
  // Shows the note in the note window; see TNotizErgebnis.
  int Bearbeiten(TBenutzer* bearbeiter);
  // Takes over what the window returned (the data side of Bearbeiten).
  int UebernimmFenster(const TNotizFensterErgebnis& fenster, TBenutzer* bearbeiter);

  void FeldLesen(quint16 id, TOLAStream& stream, qint64 laenge, bool& ok, bool& unbekannt) override;
  void KopiereVon(const TDateiEA& quelle) override;
  QString Klassenname() const override { return QStringLiteral("TNotiz"); }

 protected:
  void FelderSchreiben(TOLAStream& stream, quint8 flags, bool& ok) override;
};

// A note body as the note window stores it, from plain text: one paragraph
// per line; characters outside the code page kept as RTF \\u escapes.
QByteArray NotiztextAusKlartext(const QString& text);

// The notes of the database or of one member; new elements belong to the
// list's database.
class TNotizListe : public TTypListe<TNotiz> {
 public:
  explicit TNotizListe(TOLA* datenbank = nullptr);
  TOLA* Datenbank() const { return FDatenbank; }
  // Hands the list and every note in it to a database.
  void SetzeDatenbank(TOLA* datenbank);
  QString Klassenname() const override { return QStringLiteral("TNotizListe"); }

 private:
  TOLA* FDatenbank = nullptr;
};

// ---- fonts ------------------------------------------------------------------------

// Font style bits.
enum TSchriftStil : quint8 { fsFett = 0x01, fsKursiv = 0x02, fsUnterstrichen = 0x04, fsDurchgestrichen = 0x08 };

// The font a table or printout draws with: the window layer turns it into
// its own font object.
struct TSchrift {
  QString Name;
  qint32 Groesse = 0;  // points
  quint8 Stil = 0;
  quint32 Farbe = 0;   // colour reference 0x00BBGGRR
  bool operator==(const TSchrift&) const = default;
};

// The platform's font dialog, preset with a font; true and the chosen font
// on OK. Registered by the window layer.
using TSchriftDialog = std::function<bool(TSchrift& schrift)>;
void SetzeSchriftDialog(TSchriftDialog dialog);

class TFormat : public TDateiEA {
 public:
  TFormat();

  // ---- stored fields, in write order ----
  QString Schriftart = QStringLiteral("Tahoma");
  qint32 Groesse = 11;
  quint8 Stil = 0;
  quint32 Farbe = 0;
  quint32 Hintergrund = 0xFFFFFF;  // stored and copied, not drawn

  // Mirrors the four font fields at all times.
  const TSchrift& Schrift() const { return FSchrift; }

  // Set the property on the font and store back what the font then holds.
  void SetzeGroesse(qint32 punkte);
  void SetzeStil(quint8 stil);
  void SetzeFarbe(quint32 farbe);
  void SetzeSchriftart(const QString& name);
  // Opens the font dialog; on OK the fields follow the chosen font.
  bool SchriftWaehlen();

  void StreamLesen(TOLAStream& stream, qint64 laenge, bool& ok) override;
  void FeldLesen(quint16 id, TOLAStream& stream, qint64 laenge, bool& ok, bool& unbekannt) override;
  void KopiereVon(const TDateiEA& quelle) override;
  QString Klassenname() const override { return QStringLiteral("TFormat"); }

 protected:
  void FelderSchreiben(TOLAStream& stream, quint8 flags, bool& ok) override;

 private:
  void SchriftNachFeldern();
  void FelderNachSchrift();
  TSchrift FSchrift;
};

// ---- table templates --------------------------------------------------------------

// Print option bits of a template.
enum TTabOption : quint8 {
  toEigeneSchriften = 0x01,
  toDruckerSchriften = 0x02,
  toNichtSkalieren = 0x04,
  toSeitenbreite = 0x08,
  toVerkleinern = 0x10,
};

class TTabVorlage : public TDateiEA {
 public:
  TTabVorlage();

  // ---- stored fields, in write order ----
  QString Titel = QStringLiteral("Adressenliste");
  quint8 Optionen = toEigeneSchriften | toVerkleinern;
  TFormat KopfFormat;
  TFormat ZeilenFormat;
  QVector<qint32> Spalten = {1, 3, 25, 41, 44};  // column ids in display order
  QVector<qint32> Sortierung = {21, 22, 3};      // negative id: descending
  QString Filter = QStringLiteral("*");          // departments: "*" all, empty none, else a list
  quint8 Optionen2 = 0;                          // row-filter bits
  quint32 Gruppenmaske = 0;                      // bit k - 1 = group k; 0 = no condition

  // ---- not stored ----
  qint32 Bezugsdatum = 0;  // ages, membership years, jubilees; today at creation
  qint32 Rechendatum = 0;  // computed contributions

  // ---- columns ----
  int SpaltenAnzahl() const { return static_cast<int>(Spalten.size()); }
  // Column id at position i (0-based); 0 outside the list.
  qint32 Spalte(int i) const;
  void SpalteAnhaengen(quint8 id);
  // Removes positions von..bis inclusive (0-based); positions outside are ignored.
  void SpaltenEntfernen(int von, int bis);
  int SortierAnzahl() const { return static_cast<int>(Sortierung.size()); }
  // New sort keys are 0.
  void SetzeSortierAnzahl(int anzahl);

  // ---- text form: Titel, then ";" and each column id ----
  QString VorlageAlsText() const;
  void VorlageAusText(const QString& text);

  void FeldLesen(quint16 id, TOLAStream& stream, qint64 laenge, bool& ok, bool& unbekannt) override;
  void KopiereVon(const TDateiEA& quelle) override;
  QString Klassenname() const override { return QStringLiteral("TTabVorlage"); }

 protected:
  void FelderSchreiben(TOLAStream& stream, quint8 flags, bool& ok) override;
};

class TTabVorlagenListe : public TTypListe<TTabVorlage> {
 public:
  QString Klassenname() const override { return QStringLiteral("TTabVorlagenListe"); }
};
