#pragma once
// Member lists of earlier program generations: files of fixed-size records
// (record 0 the club's master record, every further record one member)
// with a companion settings file, the Zusatzdatei, for the master data.
// They are read only; the next save writes the current format.
//
// Every length byte, count and date read from these files is checked
// before it is used: a damaged file gives its error state, never success.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

class TOLA;

// Results of a reader.
enum TAltStatus : int {
  asOK = 0,
  asNichtGeoeffnet = 10,
  asKeineDatensaetze = 11,
  asStammsatzFehler = 12,
  asPruefsummenFehler = 13,
  asLesefehler = 14,
  asAbgebrochen = 100,  // the user cancelled the notice
  asNein = 200,         // the user answered "Nein" to a question
};

// Record size of a record version; 0 for a version no reader knows.
int AltSatzgroesse(int version);

// The readers fill the new database (default administrator logged in) from
// the record file. A Zusatzdatei value that cannot be read throws
// EKonvertierungsfehler.
int LeseAlt300(const QString& datenbankdatei, const QString& zusatzdatei, TOLA& db);
int LeseAlt500(const QString& datenbankdatei, const QString& zusatzdatei, TOLA& db);
int LeseAlt600(const QString& datenbankdatei, const QString& zusatzdatei, TOLA& db);

// The master data from the Zusatzdatei; throws EKonvertierungsfehler on a
// value that is no number, does not fit or is no date.
void LeseZusatzdatei(const QString& zusatzdatei, TOLA& db);

// The message of an error state (10..14); empty for the others.
QString AltdateiMeldung(int status, const QString& datei);

// Opens a file of an older record version: recognises the version by the
// first two bytes, derives record file and Zusatzdatei (".ola"/".olz", or
// ".~la"/".~lz" for a backup copy), runs the reader and the Zusatzdatei.
// Null after the message (none when the user cancelled or said "Nein").
// The database is not modified and has no file name afterwards.
std::unique_ptr<TOLA> OeffneAltdatei(const QString& name);
// The two files such an import reads: the record file and the Zusatzdatei.
QStringList AltdateiQuellen(const QString& name);
