#pragma once
// Reading and writing single keys of INI files ("[Abschnitt]" lines followed
// by "Schluessel=Wert" lines) in Windows-1252.
//
// - Section and key names are compared case-insensitively by the code
//   page's letter pairs; surrounding blanks of names and values are ignored.
// - Lines may end in CR LF or LF; a rewrite keeps the file's own line end,
//   a new file gets CR LF.
// - A write changes only the bytes of the one value: comments, spacing,
//   other keys and sections stay byte for byte. A new key goes to the end of
//   its section, a new section to the end of the file.
// - Every write replaces the file atomically. A file is read and indexed
//   once and kept while it stays the same file (device, inode, size, times);
//   edits made in between by other programs are seen. A file changed within
//   the last two seconds before it was read is read again at each use.
// - Lines starting with ";" or "#" are comments. Of duplicate sections or
//   keys the first one counts. A value enclosed in a matching pair of double
//   or single quotes is read without them.
// - A value is returned whole, however long it is.

#include <QString>

// The value of the key; the default when section or key is empty, the file
// or the key is missing, or the value is empty.
QString IniLesen(const QString& abschnitt, const QString& schluessel, const QString& vorgabe,
                 const QString& datei);

// IniLesen with the default in decimal, converted to a 64-bit integer.
// A stored value that is no decimal number (optional sign, digits only)
// reads as the default: a hand-edited file must not stop the program.
qint64 IniLesenZahl(const QString& abschnitt, const QString& schluessel, qint64 vorgabe,
                    const QString& datei);

// Writes the value under the key. Nothing happens when section or key is
// empty or cannot be written as a name (a key with "=", a section with "]",
// line breaks in either), or when a text holds characters the code page
// cannot hold (nothing is stored with a substitute). Line breaks in the value become blanks.
// Returns false when nothing was written or the file could not be replaced.
bool IniSchreiben(const QString& abschnitt, const QString& schluessel, const QString& wert,
                  const QString& datei);

// A number as the files hold it: blanks and tabs around it, an optional
// sign, then decimal digits only; false for anything else or beyond 64 bits.
bool IniZahl(const QString& text, qint64& zahl);

// Writes the number in decimal; otherwise like IniSchreiben.
bool IniSchreibenZahl(const QString& abschnitt, const QString& schluessel, qint64 wert,
                      const QString& datei);
