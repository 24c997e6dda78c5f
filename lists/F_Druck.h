#pragma once
// Puts the page descriptions of the page frame (U_Seite.h) onto paper or
// into a PDF file: fonts and colours of the descriptions as Qt fonts, text
// measured on the output device, and the drawing steps painted page by
// page. The layout itself is decided by the logic units; this only renders.

#include "lists/U_Seite.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class QPaintDevice;
class QPrinter;
class QWidget;
class TMitglied;
class TOLA;
struct TSepaListe;
struct TSeitenrahmen;

// A font description as a Qt font (point size, style bits).
QFont QtSchrift(const TSchrift& schrift);
// A colour reference 0x00BBGGRR.
QColor QtFarbe(quint32 farbe);

// Measures printer fonts on a paint device.
class TQtDruckmesser : public TDruckmesser {
 public:
  explicit TQtDruckmesser(QPaintDevice* geraet) : FGeraet(geraet) {}
  int Hoehe(const TSchrift& schrift) const override;
  int Breite(const TSchrift& schrift, const QString& text) const override;

 private:
  QPaintDevice* FGeraet;
};

// Paints the drawing steps of one page.
void ZeichneSeite(QPainter& zeichner, const TDruckseite& seite);

// Where a printout goes: a printer of the system, or a PDF file (A4,
// written atomically when the job ends).
class TDruckziel {
 public:
  // Printer by name; empty = the system's default printer.
  static std::unique_ptr<TDruckziel> Drucker(const QString& name, bool querformat, int exemplare);
  static std::unique_ptr<TDruckziel> Pdf(const QString& datei, bool querformat);
  virtual ~TDruckziel() = default;

  // The page and printer data the layout uses.
  virtual TDruckerDaten Daten() const = 0;
  virtual QPagedPaintDevice& Geraet() = 0;
  virtual void SetzeTitel(const QString& titel) = 0;
  // Ends the job; false and a message text when the output failed.
  virtual bool Abschliessen(QString& fehler) = 0;
  // Drops the job (a PDF file is not written).
  virtual void Abbrechen() = 0;
};

// Page builder: from the page metrics and a measurer to the pages.
using TSeitenbau = std::function<std::vector<TDruckseite>(const TSeitenmasse&, const TDruckmesser&)>;

// The whole job: page metrics from the target and the margin settings, the
// pages built, each painted (a new sheet between pages), the job ended.
// Shows the wait window with wartetext; the cancel button aborts the job
// after the pages were drawn; a builder that returns no pages drops the job
// as cancelled. The error text, empty on success; "abgebrochen"
// is set when the user cancelled.
QString DruckeAuf(TDruckziel& ziel, const QString& titel, const QString& wartetext, const TSeitenbau& bau,
                  bool* abgebrochen = nullptr);

// A batch list (SEPA or DTAUS) on the target: the list is laid out for the
// target's page metrics and printer fonts. A cancel while the list is
// built drops the job. The error text, empty on success or cancel.
using TListenbau = std::function<TSepaListe(const TSeitenrahmen&)>;
QString DruckeListe(TDruckziel& ziel, const TListenbau& bau, bool* abgebrochen = nullptr);

// Tells how a print job ended: the error text as an error, a cancel as
// "Der Druckauftrag wurde abgebrochen.". True when it was printed.
bool MeldeDruckergebnis(const QString& fehler, bool abgebrochen);

// After a print dialog: false (after the message) when the user chose to
// print into a file that is an open input (the database, a batch).
bool DruckdateiErlaubt(const QPrinter& drucker);

// The program's printer settings (printer, orientation): the printer setup
// dialog changes them and the print dialogs start from them.
QPrinter& Programmdrucker();
void DruckerEinrichten(QWidget* eltern);

// The member sheet and the master data printout. Without a target they go
// to the system's default printer, or, when the system has no printer, to a
// PDF file the user names. The error text, empty on success or cancel.
QString DruckeMitglied(QWidget* eltern, const TMitglied& mitglied, TDruckziel* ziel = nullptr);
QString DruckeStammdaten(QWidget* eltern, const TOLA& datenbank, TDruckziel* ziel = nullptr);

// The names of the system's printers, the default first; may be empty.
QStringList Systemdrucker();
// The entry of the printer list that writes a PDF file.
QString PdfEintrag();
