#pragma once
// Member text export: every member of the member list as one line of a
// separated text file in Windows-1252, after a head line, each line ending
// in CR LF. A field that holds the separator, a double quote or a line
// break is enclosed in double quotes (a quote inside doubled), so the file
// can be read back field for field.

#include <QString>

class TOLA;
class TMitglied;

// The head line (kopf) or the member's line, without line end.
QString Exportzeile(const TMitglied& mitglied, const QString& trenner, bool kopf);
// The field as it goes into the file.
QString ExportFeld(const QString& wert, const QString& trenner);

// Writes the file (replacing it atomically); messages through the wait
// window. True on success.
bool ExportiereText(const TOLA& datenbank, const QString& name, const QString& trenner);

// The command: refuses the file of the open database ("Diese Datei ist
// bereits geöffnet."), else ExportiereText with ";" and the wait window
// closed afterwards.
bool ExportiereMitglieder(const TOLA& datenbank, const QString& name);
