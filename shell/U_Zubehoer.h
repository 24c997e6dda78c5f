#pragma once
// Accessories: programs or documents the user lists in the settings (300 =
// count, 301.. = "title;command;parameters;working folder") and starts from
// the main window. A program is started as a separate process with an
// argument list (never through a shell); a document is handed to the
// desktop's opener. Paths are used exactly as written (case kept).

#include "config/U_Zubehoereintrag.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// The entries 1..setting 300 (at most 99).
std::vector<TZubehoer> ZubehoerListe();

// The parameter text as an argument list: blanks separate, double quotes
// group ("a b" is one argument), nothing else is interpreted.
QStringList ZerlegeParameter(const QString& parameter);

// The program that opens a document on this desktop (the file must exist);
// empty after a message when there is none.
QString ProgrammFuerDatei(const QString& datei);

// Starts the command: an executable file with the parameters as arguments;
// any other file with the desktop's opener (the parameters are not used).
// A command without a folder is looked up in the program folder, then in
// the search path. Working folder: the given one, else the program folder.
// The process id, or -1 (after a message for a document without opener).
qint64 StarteProgramm(const QString& befehl, const QString& parameter, const QString& verzeichnis);

// Starts accessory entry nr (1-based, setting 300 + nr); on failure the
// message "Die Anwendung konnte nicht gestartet werden.". The process id
// goes to pid when given (-1 on failure).
bool StarteZubehoer(int nr, qint64* pid = nullptr);

// A click on accessory item nr whose last start returned pid. When pid is
// above 0 and nachVorn finds a window of that process and brings it to the
// front, nothing else happens (the program still runs). Otherwise the
// accessory starts anew and pid becomes the new process id (-1 after the
// message when that fails). True when the program runs now.
bool ZubehoerKlicken(int nr, qint64& pid, const std::function<bool(qint64 pid)>& nachVorn);
