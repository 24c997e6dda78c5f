#pragma once
// What every ola-cli command that works on a database shares: the terminal
// interaction (messages on stderr, login from the options or the terminal)
// and opening the database like the program does.

#include "cli/Befehl.h"
#include "core/U_OLA.h"
#include "shell/U_Interaktion.h"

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

// Base of the commands that open a database file: adds the login options.
class TDatenbankBefehl : public TBefehl {
 public:
  TDatenbankBefehl(QString name, QString beschreibung);
  ~TDatenbankBefehl() override { SetzeInteraktion(nullptr); }

 protected:
  TCliInteraktion Interaktion;
  // Opens the file named by the first argument; sets 'ausgang' on failure.
  std::unique_ptr<TOLA> Oeffne(const QString& datei, int& ausgang);
  void MeldungenEinrichten();
};
