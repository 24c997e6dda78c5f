#pragma once
// The table model behind every member table: a copy of the table template,
// the rows as references to members, the header and cell texts in display
// order, and what is generated from them (clipboard and file text, column
// widths). Windows, exports and printouts all read this model, never the
// painted grid.
//
// Typical use:
//   TTabelle tabelle(&db, vorlage);      // rows from the template
//   tabelle.Sortiere();
//   if (!tabelle.Fuelle()) ...           // no columns
//   tabelle.OptimaleBreite(messer);
//   SpeichereTabelle(datei, tabelle.ErzeugeText(tabelle.GanzeTabelle(), TExportFormat::Semikolon));

#include "core/U_Notiz.h"
#include "lists/U_Spalten.h"
#include "lists/U_Zellenspeicher.h"

#include <QString>
#include <QStringList>

#include <vector>

class TOLA;

// A rectangular part of the grid. Columns are 0-based display positions;
// rows count the header as row 0, so data rows are 1..Zeilenanzahl().
struct TTabellenBlock {
  int SpalteVon = 0;
  int SpalteBis = -1;
  int ZeileVon = 1;
  int ZeileBis = 0;
};

enum class TExportFormat { Tab, Semikolon, Komma, Rtf };

// The separator of a delimited format; 0 for RTF.
QChar Trennzeichen(TExportFormat format);

// Measures texts in the grid's fonts (screen pixels); the window layer
// passes one on its canvas, tests pass fixed metrics.
class TTextmesser {
 public:
  virtual ~TTextmesser() = default;
  // Width and height of a text in the row font (kopf = false) or the header
  // font (kopf = true). A failing measure may return 0.
  virtual int Breite(const QString& text, bool kopf) const = 0;
  virtual int Hoehe(bool kopf) const = 0;
};

// Column widths and row heights after OptimaleBreite.
struct TTabellenmasse {
  std::vector<int> Spaltenbreiten;
  int Kopfhoehe = 0;
  int Zeilenhoehe = 0;
  // Sum of the column widths; a window narrower than this + 50 grows.
  int Gesamtbreite() const;
};

class TTabelle {
 public:
  // Free mode: no database; the caller sets columns and appends rows.
  TTabelle() = default;
  // Member mode with its own list: the rows are built from the template.
  TTabelle(TOLA* datenbank, const TTabVorlage& vorlage);
  // Member mode with a fixed list handed over by the caller.
  TTabelle(TOLA* datenbank, TTabellenZeilen zeilen, const TTabVorlage& vorlage);

  TOLA* Datenbank() const { return FDatenbank; }
  bool EigeneListe() const { return FEigeneListe; }
  bool Freimodus() const { return FDatenbank == nullptr; }

  // The table's own copy of the template; changes here touch nothing else.
  TTabVorlage Vorlage;
  // Page header of the printout.
  QString Vereinsname;
  QStringList Titelzeilen;  // 0: caption, 1: "Benutzer: " + user
  QStringList Infozeilen;   // 0: "Stand: " + date, 1: "Bezug: " + date

  // ---- rows ----
  const TTabellenZeilen& Zeilen() const { return FZeilen; }
  // Rebuilds the rows from the template (only with an own list).
  void BaueZeilenNeu();
  // Takes another database object (it replaced the old one); an own list is
  // rebuilt.
  void Aktualisiere(TOLA* datenbank);
  // Sorts the rows by the template's keys; ties keep their order.
  void Sortiere();

  // ---- grid ----
  // Header and cell texts from the members in display order. Rows whose
  // member has gone are dropped. False (and the grid unchanged) when the
  // template has no columns; then the warning has been shown.
  bool Fuelle();
  int Spaltenanzahl() const { return static_cast<int>(FKopf.size()); }
  int Zeilenanzahl() const { return FZellen.Zeilen(); }
  const QString& Kopf(int spalte) const { return FKopf[spalte]; }
  // zeile is 1-based (row 0 is the header).
  QString Zelle(int spalte, int zeile) const { return ZellenText(spalte, zeile).toString(); }
  // The same without a copy, valid until the grid changes.
  QStringView ZellenText(int spalte, int zeile) const { return FZellen.Zelle(spalte, zeile - 1); }
  // Replaces a stored cell text (a window that recomputes a cell on
  // painting keeps the grid current this way); outside the grid nothing.
  void SetzeZelle(int spalte, int zeile, const QString& text);
  // The whole table: every column, data rows 1 to last.
  TTabellenBlock GanzeTabelle() const;
  // The block clipped to the grid.
  TTabellenBlock Begrenze(TTabellenBlock block) const;

  // Free mode: the header cells and rows appended cell by cell.
  void SetzeKopf(const QStringList& kopf);
  void HaengeZeileAn(const QStringList& zellen);

  // ---- columns ----
  // Moves the column at display position von to nach; the ids between shift.
  void VerschiebeSpalte(int von, int nach);
  // Removes display positions von..bis from the template and fills again.
  void BlendeSpaltenAus(int von, int bis);

  // ---- generated ----
  // The block as lines: header then rows, cells joined by the separator
  // (quoted only when needed), or the RTF lines of a table. Column widths
  // come from Masse (64 pixels where none is known).
  QStringList ErzeugeText(const TTabellenBlock& block, TExportFormat format, int pixelProZoll = 96) const;
  // Column widths and row heights that fit the cells.
  const TTabellenmasse& OptimaleBreite(const TTextmesser& messer);
  TTabellenmasse Masse;

  // The caption, user, change date and reference date lines.
  void SetzeKopfzeilen();
  // The four status-bar panels: change date, reference date, "N von M
  // Mitgliedern", the file description; in free mode only the fourth.
  QStringList Statusfelder() const;
  // The grid's first column stays fixed: first id 1 or 2 and two columns.
  bool ErsteSpalteFest() const;
  // Caption of "Spalte ausblenden" for a selection of columns von..bis.
  QString AusblendenText(int von, int bis) const;

 private:
  TOLA* FDatenbank = nullptr;
  bool FEigeneListe = false;
  TTabellenZeilen FZeilen;
  QStringList FKopf;
  TZellenspeicher FZellen;
};

// A cell as a field of a delimited line: quoted (RFC 4180) only when it
// contains the separator, a double quote or a line break.
QString Feldtext(const QString& zelle, QChar trenner);
// A cell for RTF: "\", "{" and "}" escaped, characters outside ASCII as \'hh
// (Windows-1252), line breaks as \line.
QString RtfText(const QString& zelle);

// Writes the lines as Windows-1252 text, each ended by CR LF, atomically.
// The error text, empty on success.
// 'eingaben': the files the table comes from (the database); a target that
// is one of them is refused with its message.
QString SpeichereTabelle(const QString& datei, const QStringList& zeilen, const QStringList& eingaben = {});
