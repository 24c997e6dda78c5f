#pragma once
// The contents of the information windows: the rows of the file and club
// information, its clipboard text, the texts of the record information and
// the program's version history.

#include <QString>
#include <QStringList>

class TBenutzer;
class TMitglied;
class TOLA;

// A whole number with thousands points ("1.234.567").
QString TausenderText(qint64 zahl);
// An amount with two decimals and decimal comma, no thousands points ("1234,50").
QString BetragZweiStellen(double betrag);

// The rows "label;value" of the file information window, in display order;
// "" is a blank row, "-" a rule.
QStringList DateiinfoZeilen(const TOLA& datenbank);
// The rows as they go to the clipboard: the title line, then every row with
// its ";" as a tab, lines joined by CR LF.
QString DateiinfoZwischenablage(const QStringList& zeilen);

// The record information of a member: the three texts, the users whose
// pictures go beside them (null: no picture) and the size line.
struct TDatensatzinfo {
  const TBenutzer* Ersteller = nullptr;
  const TBenutzer* Bearbeiter = nullptr;
  const TBenutzer* Entferner = nullptr;
  bool MitAustritt = false;  // the remover's picture place is shown
  QString Aufnahme;
  QString Aenderung;
  QString Austritt;
  QString Speicherbedarf;
};
TDatensatzinfo Datensatzinfo(const TOLA& datenbank, const TMitglied& mitglied);

// The version history, newest edition first.
QString Versionsgeschichte();
