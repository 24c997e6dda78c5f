#pragma once
// The per-installation settings: numbered settings in the section
// "OLA Mitgliederverwaltung" of the settings file "ola.ini", seeding from
// "STANDARD.INI", and the protected credentials (settings 256-258) whose
// secrets live in the system keyring.
//
// Where the settings file is: the path in the environment variable
// OLA_EINSTELLUNGEN when set, else the path given to SetzeEinstellungsdatei,
// else "ola.ini" in the per-user configuration folder.

#include "base/U_Schluesselbund.h"

#include <QString>

// Setting numbers that other units name in code.
enum TEinstellung : quint16 {
  esLetzteDatei = 200,
  esSicherungsdatei = 209,
  esSicherungsverzeichnis = 210,
  esLetzteVersion = 247,
  esProxyName = 255,
  esProxyKennwort = 256,
  esAutoLogin = 257,
  esAutoHash = 258,
  esProgramme = 300,
  esTabellen = 400,
};

// The section every numbered setting lives in.
QString EinstellungsAbschnitt();

// Folder of the program executable, with a trailing separator.
QString ProgrammVerzeichnis();

// The settings file in use, and the override for tests and ola-cli (an
// empty path returns to the per-user file).
QString Einstellungsdatei();
void SetzeEinstellungsdatei(const QString& datei);

// Key and default of a setting number. Numbers without a key have the
// empty key and the default "0"; 210 defaults to the program folder.
QString EinstellungsSchluessel(quint16 nummer);
QString EinstellungsVorgabe(quint16 nummer);

// The stored text, or the default when the key is missing or empty or the
// number has no key.
QString EinstellungLesen(quint16 nummer);
// The stored number; a text that is no decimal number or does not fit into
// 32 bits reads as the default.
qint32 EinstellungLesenZahl(quint16 nummer);
// Write the text / the number in decimal. Nothing happens for a number
// without a key; false when the file could not be written.
bool EinstellungSchreiben(quint16 nummer, const QString& wert);
bool EinstellungSchreibenZahl(quint16 nummer, qint32 wert);

// Start-up: when the settings file does not exist yet and a "STANDARD.INI"
// is found (program folder, then the installed data folder), copy it byte
// for byte. An existing settings file is never overwritten. Failures are
// reported and the program goes on with the defaults.
void EinstellungenVorbereiten();
// Tests: search "STANDARD.INI" only in this folder (empty = the usual places).
void SetzeStandardIniVerzeichnis(const QString& verzeichnis);

// The number 0..9 for the next backup copy: the one after setting 209
// (after 9 comes 0, a stored value outside 0..9 starts again at 0); it is
// stored in 209 before it is returned.
int NaechsteSicherungsnummer();

// ---- Protected credentials (settings 256, 257, 258) ----

// Stores a credential: the secret goes to the keyring, the settings file
// only gets a marker that names the keyring entry. An empty value removes
// the credential. Without a usable keyring nothing is stored, the user is
// told and the result is false. Only 256, 257 and 258 are accepted.
bool EinstellungSchuetzen(quint16 nummer, const QString& wert);

// Reads a credential in the protected form or in the older plain forms
// (256 scrambled and hex-encoded, 257 hex-encoded, 258 32 hex digits).
// Empty when nothing is stored or the keyring entry cannot be read.
QString EinstellungLesenGeschuetzt(quint16 nummer);
