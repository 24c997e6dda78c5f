#pragma once
// "Bestandszählung": men, women and all members in an age, birth-year or
// birth-date range, collected as result lines that can be copied.

#include <QString>
#include <QStringList>

class TOLA;

// The page of "Berechnung nach".
enum class TZaehlSeite { Alter, Geburtsjahr, Geburtsdatum };

// The seven fields and the filter of the window, as typed.
struct TZaehlFelder {
  TZaehlSeite Seite = TZaehlSeite::Alter;
  QString AltVon = QStringLiteral("0"), AltBis = QStringLiteral("99");
  QString Bezugsdatum;  // DD.MM.YYYY
  QString GebVon = QStringLiteral("1900"), GebBis = QStringLiteral("2100");
  QString DatVon = QStringLiteral("01.01.1900"), DatBis = QStringLiteral("31.12.2100");
  bool MitAbteilung = false;
  QString Abteilung;
  bool NurSelektierte = false;  // "Selektion berücksichtigen"
};

// The fields as the window starts: the reference date of the age classes.
TZaehlFelder ZaehlVorgabe(const TOLA& datenbank);
// The drop-down list of "Bezugsdatum:": the 36 month ends from January of
// the year before the given day's year to December of the year after.
QStringList Monatsenden(qint32 heute);
// "Selektion berücksichtigen": enabled only with selected members; ticked
// when in addition setting 226 holds 1.
bool ZaehlSelektionMoeglich(const TOLA& datenbank);
bool ZaehlSelektionVorgabe(const TOLA& datenbank);

// One result: the line "von;bis;Männer;Frauen;Gesamt", or the message that
// stopped the count.
struct TZaehlErgebnis {
  QString Fehler;
  QString Zeile;
  int Maenner = 0, Frauen = 0;
  bool Ok() const { return Fehler.isEmpty(); }
};

// Converts every field, checks the bounds and counts the member list.
TZaehlErgebnis Zaehle(const TOLA& datenbank, const TZaehlFelder& felder);

// "Auflisten": counts and appends the line; an error goes to the message
// box and leaves the lines as they are. True when a line was appended.
bool Auflisten(const TOLA& datenbank, const TZaehlFelder& felder, QStringList& zeilen);

// The plain text "Kopieren" puts on the clipboard (lines end in CR LF).
QString ZaehlungKopiertext(const QStringList& zeilen);
