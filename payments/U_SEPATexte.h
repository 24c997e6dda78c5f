#pragma once
// Character rules for the texts of SEPA messages: names, references and
// purposes may use only a restricted character set.
//
// Two sets are in play:
//  - the text set (names, purposes): A-Z a-z 0-9, space and ' ( ) + , - . / : ?
//    plus, with ErweiterteZeichen, the extended additions $ % & * Ä Ö Ü ß ä ö ü;
//  - the identifier set (message, block, end-to-end and mandate ids, creditor
//    id): A-Z a-z 0-9 and ' ( ) + , - . / : ? - with or without the space,
//    depending on the element.

#include <QString>

// Process-wide switch of the text filter: off at start; the XML export turns
// it on and it stays on for the rest of the run. It is the default argument
// of FiltereText/TextGueltig, read at every call.
extern bool ErweiterteZeichen;

// Every character outside the text set is replaced: first by the table
// ($ % * -> ".", & -> "+", Ä Ö Ü -> A O U, ß -> s, ä ö ü -> a o u), else a
// Latin letter by its base letters (Grundbuchstaben), another digit by its
// digit 0-9, else by a space; then,
// when limit >= 0, the text is cut to limit characters.
QString FiltereText(const QString& text, int limit = -1, bool erweitert = ErweiterteZeichen);
// True when FiltereText leaves the text as it is.
bool TextGueltig(const QString& text, int limit, bool erweitert = ErweiterteZeichen);

// Batch check: upper-cased by the code page's rules, every character must
// be one of "ABCDEFGHIJKLMNOPQRSTUVWXYZ ÄÖÜß 0123456789 ':?,.+-()/&*$%".
// The empty text passes.
bool ZeichenErlaubt(const QString& text);
// Every Latin letter with a diacritic to its base letter and ligatures to
// their letters (Grundbuchstaben); the umlauts Ä Ö Ü ä ö ü, ß and everything
// else stay.
QString Umschreiben(const QString& text);
// A Latin letter outside A-Z a-z as plain letters: the diacritic dropped
// (ë -> e, Ñ -> N, ø -> o, ł -> l), a ligature spelt out (æ -> ae, œ -> oe);
// empty for anything else.
QString Grundbuchstaben(QChar c);

// Identifiers (message, block, end-to-end and mandate ids): characters of
// the identifier set only, no "/" at the start or the end, no "//", at most
// limit characters (limit >= 0).
enum class TKennungsfehler { Keiner, Zeichen, Schraegstrich, Laenge };
TKennungsfehler PruefeKennung(const QString& text, int limit, bool mitLeerzeichen);
bool KennungGueltig(const QString& text, int limit, bool mitLeerzeichen);
// Outside characters become what FiltereText (without the extended
// additions) makes of them; a space where none is allowed becomes "-";
// "//" becomes "/" and a "/" at either end is dropped. Cut to limit when
// limit >= 0. The result passes KennungGueltig.
QString FiltereKennung(const QString& text, int limit, bool mitLeerzeichen);
