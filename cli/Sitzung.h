#pragma once
// What every ola-cli command that works on a database shares: the terminal
// interaction (messages on stderr, login from the options or the terminal),
// opening the database like the program does and the steps around the work
// of a command (check the call, log in, check the right, save).

#include "cli/Befehl.h"
#include "core/U_OLA.h"
#include "base/U_Interaktion.h"

#include <memory>

class TCliInteraktion : public TStilleInteraktion {
 public:
  QString Benutzer = QStringLiteral("Admin");
  // Answer to Yes/No questions; the safe "Nein" unless asked otherwise.
  int FrageAntwort = erNein;
  bool AnmeldungVersucht = false;

  int Meldung(const QString& text, int art, int knoepfe, int vorgabe) override;
  bool AnmeldungErfragen(const TOLA& datenbank, QString& name, QString& kennwort) override;
  bool KennwortErfragen(const TOLA& datenbank, const QString& name, QString& kennwort) override;

  // Password from OLA_KENNWORT, else asked on the terminal without echo.
  static bool KennwortHolen(const QString& frage, const char* umgebung, QString& kennwort);
};

// Base of the commands that read files which may be damaged: the option
// "--trotzdem-lesen" answers the questions about damage with "Ja"; without
// it they get "Nein" and the file is refused.
class TLeseBefehl : public TBefehl {
 public:
  TLeseBefehl(QString name, QString beschreibung);
  ~TLeseBefehl() override { SetzeInteraktion(nullptr); }

 protected:
  TCliInteraktion Interaktion;
  // Sets the terminal interaction with the answer of the options.
  virtual void MeldungenEinrichten();
};

// Base of the commands that log in to database files: adds the login options.
class TSitzungsBefehl : public TLeseBefehl {
 public:
  TSitzungsBefehl(QString name, QString beschreibung);

 protected:
  // Opens a database file; sets 'ausgang' on failure.
  std::unique_ptr<TOLA> Oeffne(const QString& datei, int& ausgang);
  void MeldungenEinrichten() override;
};

// Base of the commands that work on one database file: Ausfuehren() checks
// the call, opens the file, checks the right and hands the database to
// MitDatenbank(). The file is the positional argument DATEI.
class TDatenbankBefehl : public TSitzungsBefehl {
 public:
  TDatenbankBefehl(QString name, QString beschreibung,
                   const QString& dateiHilfe = QStringLiteral("Die Datenbankdatei."));

 protected:
  // For a command that sets up its positional arguments itself: the database
  // file is the one at 'Index'.
  struct TDateiArgument {
    int Index;
  };
  TDatenbankBefehl(QString name, QString beschreibung, TDateiArgument datei);

  // Checks of the call that need no database, so that a wrong call fails
  // before any login: ausOK, or the exit code.
  virtual int PruefeAufruf() { return ausOK; }
  // The right the command needs (0: none), checked right after the login.
  virtual quint32 NoetigesRecht() const { return 0; }
  virtual int MitDatenbank(TOLA& db) = 0;

  // The option "--archiv": the archive instead of the member list, which
  // needs the right to the archive.
  void ArchivOption();
  bool ImArchiv() const { return Parser.isSet(QStringLiteral("archiv")); }
  quint32 ArchivRecht() const { return ImArchiv() ? Recht::Archiv : 0; }

  // Saves the database, then prints 'erfolg'.
  static int Speichere(TOLA& db, const QString& erfolg);
  // For the commands that report a failed save themselves.
  static int Speicherfehler();

 private:
  int Ausfuehren() final;
  int FDateiIndex = 0;
};
