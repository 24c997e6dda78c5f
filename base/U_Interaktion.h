#pragma once
// The one way logic talks to the person in front of the program: message
// boxes, questions, the wait window with progress and cancel, and the
// password prompt. Windows implement IInteraktion; the command-line tool
// answers on the terminal; tests script the answers.

#include <QString>
#include <QStringList>
#include <vector>

class TOLA;

// Message kinds (icon of the box).
enum TMeldungsArt : int { mtWarnung = 0, mtFehler = 1, mtInformation = 2, mtFrage = 3 };

// Button bits of a message.
enum TKnopf : int {
  kJa = 1,
  kNein = 2,
  kOK = 4,
  kAbbrechen = 8,
  kAbbruch = 16,
  kWiederholen = 32,
  kIgnorieren = 64,  // with kOK: "OK" and "&Ignorieren"
};

// Results, numbered like the platform's dialog results.
enum TErgebnis : int {
  erOK = 1,
  erAbbrechen = 2,
  erAbbruch = 3,
  erWiederholen = 4,
  erIgnorieren = 5,
  erJa = 6,
  erNein = 7,
};

// The buttons a message box really shows for a button set, in order.
std::vector<int> KnoepfeDerMeldung(int knoepfe);
// The result of the button that is the default (1 = first, 2 = second, 3 = third).
int ErgebnisDerVorgabe(int knoepfe, int vorgabe);

class IInteraktion {
 public:
  virtual ~IInteraktion() = default;

  // A modal message box; returns a TErgebnis.
  virtual int Meldung(const QString& text, int art, int knoepfe, int vorgabe) = 0;

  // Wait window: show with a text, move the bar (0..20, -1 = none), ask for
  // cancellation, lock the cancel button, hide/show around a message, close.
  virtual void WartenAnzeigen(const QString& text) = 0;
  virtual void WartenBalken(int position) = 0;
  virtual bool WartenAbgebrochen() = 0;
  virtual void WartenAbbruchSperren(bool gesperrt) = 0;
  virtual void WartenVerbergen() = 0;
  virtual void WartenWiederZeigen() = 0;
  virtual void WartenSchliessen() = 0;

  // Login prompt for the database (its users, the logged-in one preset):
  // fills name and password, false when the user cancels.
  virtual bool AnmeldungErfragen(const TOLA& datenbank, QString& name, QString& kennwort) = 0;
  // Asks the logged-in user (name) of the database for the password again;
  // false on cancel.
  virtual bool KennwortErfragen(const TOLA& datenbank, const QString& name, QString& kennwort) = 0;

  // Asks for a secret that has no other home this session (the FTP password
  // on a system without a keyring): fills wert, false on cancel or where
  // nobody can be asked.
  virtual bool GeheimnisErfragen(const QString& titel, const QString& frage, QString& wert) {
    (void)titel;
    (void)frage;
    (void)wert;
    return false;
  }

  // The non-modal report window with a longer text (lines end in CR LF);
  // without a window it is an information message.
  virtual void ZeigeBericht(const QString& text) { Meldung(text, mtInformation, kOK, 1); }

  // True for the interaction of the window programs (message boxes on screen).
  virtual bool MitFenstern() const { return false; }
};

// Answers nothing interactively: messages go to stderr, questions take their
// default button, the wait window is invisible and never cancelled.
class TStilleInteraktion : public IInteraktion {
 public:
  int Meldung(const QString& text, int art, int knoepfe, int vorgabe) override;
  void WartenAnzeigen(const QString&) override {}
  void WartenBalken(int) override {}
  bool WartenAbgebrochen() override { return false; }
  void WartenAbbruchSperren(bool) override {}
  void WartenVerbergen() override {}
  void WartenWiederZeigen() override {}
  void WartenSchliessen() override {}
  bool AnmeldungErfragen(const TOLA&, QString&, QString&) override { return false; }
  bool KennwortErfragen(const TOLA&, const QString&, QString&) override { return false; }
};

// The process-wide interaction; never null (a silent one until set).
IInteraktion& Interaktion();
void SetzeInteraktion(IInteraktion* interaktion);

// The shared routines every unit calls.
int Meldung(const QString& text, int art = mtInformation, int knoepfe = kOK, int vorgabe = 1);
void WartenZeigen(const QString& text, double anteil = 0.0);
void WartenFortschritt(double anteil);
bool WartenAbgebrochen();
void AbbruchSperren(bool gesperrt);
int WartenMeldung(const QString& text, int art, int knoepfe, int vorgabe = 1);
void WartenSchliessen();
// The secret prompt; a visible wait window steps aside meanwhile.
bool GeheimnisErfragen(const QString& titel, const QString& frage, QString& wert);
void ZeigeBericht(const QString& text);
// The bar position a fraction gives (0..20).
int WartenPosition(double anteil);

// The wait window for the length of a scope: shown when made, closed on
// every way out of the scope, exceptions included. Made without a text, the
// guard shows nothing and closes what the routines it calls leave open.
class TWartefenster {
 public:
  // For a routine whose caller goes on with the same window (opening a
  // file, say): its window stays open for the guard of a caller and is
  // closed at the end only when no such guard is there.
  struct TOffenLassen {};
  static constexpr TOffenLassen OffenLassen{};

  TWartefenster();
  explicit TWartefenster(const QString& text, double anteil = 0.0);
  TWartefenster(TOffenLassen, const QString& text, double anteil = 0.0);
  ~TWartefenster();
  TWartefenster(const TWartefenster&) = delete;
  TWartefenster& operator=(const TWartefenster&) = delete;

  // A new text in the same window; the bar starts again at anteil.
  void Zeige(const QString& text, double anteil = 0.0);
  // Closes the window now (before a message, say); the end of the scope
  // then closes nothing.
  void Schliessen();

 private:
  struct TAnfang {
    bool schliessen;
  };
  explicit TWartefenster(TAnfang anfang);
  bool FSchliessen;
};
