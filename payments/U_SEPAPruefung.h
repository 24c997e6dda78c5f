#pragma once
// The check of a whole SEPA batch before an XML file is written
// ("Überprüfe Datenbank"): the club account of the master record and every
// booking. The findings make up the rows of the table "Nicht übernommene
// Datensätze"; the window that shows them is built elsewhere.

#include <QString>
#include <QStringList>

#include <vector>

class TOLA;
class TSepa;

struct TSepaBefund {
  int Position = 0;  // running row number, from 1
  int Formular = 0;  // record number, 0 = master record
  QString Feld;
  QString Fehler;
};

struct TSepaPruefung {
  // Everything the table window needs besides the rows.
  QString Fenstertitel;
  QString Ueberschrift;     // Kennung of the master record
  QStringList KopfLinks;
  QStringList KopfRechts;
  QStringList Spalten;
  std::vector<TSepaBefund> Befunde;

  bool Fehlerfrei() const { return Befunde.empty(); }
  // One line per finding: "Pos.<TAB>Formular<TAB>Feld<TAB>Fehler".
  QStringList Zeilen() const;
};

// Reads the batch (never changes it); the wait window shows "Überprüfe
// Datenbank" and a cancel ends the check with the finding "Ende der Prüfung".
TSepaPruefung PruefeSepaDatei(const TSepa& sepa, const TOLA& datenbank);
