/*
 * Renders page descriptions on a Qt paint device. Font and colour records become QFont and QColor,
 * text is measured on the target device so layout and drawing agree, and each page's drawing steps
 * are painted in order. Two targets sit behind TDruckziel: a system QPrinter, and a PDF writer
 * that collects the document in memory and writes the file only when the job ends. DruckeAuf
 * drives the job for both: it sets the title, derives page metrics from the target, begins the
 * painter, builds and paints the pages, then ends or drops the job.
 */
#include "lists/F_Druck.h"

#include "core/U_Mitglied.h"
#include "core/U_OLA.h"
#include "lists/U_Mitgliedsdruck.h"
#include "payments/U_Listendruck.h"
#include "base/U_Allgemein.h"
#include "base/U_Datei.h"
#include "base/U_Datum.h"
#include "base/U_Interaktion.h"

#include <QBuffer>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

// An empty name falls back to Arial, and sizes below 1 become 1 point, since QFont does not accept
// point sizes below 1. Each style bit maps to one QFont flag.
QFont QtSchrift(const TSchrift& s) {
  QFont f(s.Name.isEmpty() ? QStringLiteral("Arial") : s.Name);
  f.setPointSize(std::max(1, static_cast<int>(s.Groesse)));
  f.setBold(s.Stil & fsFett);
  f.setItalic(s.Stil & fsKursiv);
  f.setUnderline(s.Stil & fsUnterstrichen);
  f.setStrikeOut(s.Stil & fsDurchgestrichen);
  return f;
}

// The low byte is red, the next green and the third blue; the top byte is ignored. Example:
// 0x000000FF gives pure red, 0x00FF0000 pure blue.
QColor QtFarbe(quint32 farbe) { return QColor(farbe & 0xFF, (farbe >> 8) & 0xFF, (farbe >> 16) & 0xFF); }

// The font is bound to FGeraet, so heights and widths come out in that device's pixels, the same
// unit ZeichneSeite draws in.
int TQtDruckmesser::Hoehe(const TSchrift& schrift) const {
  return QFontMetrics(QtSchrift(schrift), FGeraet).height();
}

int TQtDruckmesser::Breite(const TSchrift& schrift, const QString& text) const {
  return QFontMetrics(QtSchrift(schrift), FGeraet).horizontalAdvance(text);
}

void ZeichneSeite(QPainter& p, const TDruckseite& seite) {
  for (const TZeichenschritt& s : seite.Schritte) {
    switch (s.Art) {
      case TZeichenschritt::Text: {
        // Steps with zero or negative width are skipped: the clip rectangle below would be empty,
        // so nothing would show.
        if (s.Rechteck.width() <= 0) break;
        p.setFont(QtSchrift(s.Schrift));
        p.setPen(QtFarbe(s.Schrift.Farbe));
        int flags = 0;
        // Any value other than right or centre falls back to left, and any value other than bottom
        // or middle falls back to top.
        flags |= s.Horizontal == arRechts ? Qt::AlignRight : s.Horizontal == arMitte ? Qt::AlignHCenter : Qt::AlignLeft;
        flags |= s.Vertikal == vaUnten ? Qt::AlignBottom : s.Vertikal == vaMitte ? Qt::AlignVCenter : Qt::AlignTop;
        // save and restore keep the clip from leaking into later steps. The clip cuts text that is
        // too wide instead of letting it spill into neighbouring cells, and TextSingleLine
        // prevents wrapping.
        p.save();
        p.setClipRect(s.Rechteck);
        p.drawText(s.Rechteck, flags | Qt::TextSingleLine, s.Inhalt);
        p.restore();
        break;
      }
      case TZeichenschritt::Linie:
        // A line is always horizontal along the rectangle's top edge, and its pen is at least 1
        // pixel wide.
        p.setPen(QPen(Qt::black, std::max(1, s.Stift)));
        p.drawLine(s.Rechteck.left(), s.Rechteck.top(), s.Rechteck.right(), s.Rechteck.top());
        break;
      case TZeichenschritt::Flaeche:
        p.fillRect(s.Rechteck, QtFarbe(s.Farbe));
        break;
    }
  }
}

// ---- targets ---------------------------------------------------------------------

namespace {

class TDruckerZiel : public TDruckziel {
 public:
  // An empty name keeps QPrinter's default printer, and a copy count below 1 becomes 1.
  TDruckerZiel(const QString& name, bool quer, int exemplare) : FDrucker(QPrinter::HighResolution) {
    if (!name.isEmpty()) FDrucker.setPrinterName(name);
    FDrucker.setPageOrientation(quer ? QPageLayout::Landscape : QPageLayout::Portrait);
    FDrucker.setCopyCount(std::max(1, exemplare));
  }
  TDruckerDaten Daten() const override {
    TDruckerDaten d;
    d.Vorhanden = FDrucker.isValid();
    // paintRectPixels is the printable area inside the margins and fullRectPixels the whole sheet,
    // both in device pixels at the printer's resolution.
    const QRect seite = FDrucker.pageLayout().paintRectPixels(FDrucker.resolution());
    const QRect papier = FDrucker.pageLayout().fullRectPixels(FDrucker.resolution());
    const QSizeF mm = FDrucker.pageLayout().fullRect(QPageLayout::Millimeter).size();
    d.DruckbarBreite = seite.width();
    d.DruckbarHoehe = seite.height();
    d.PhysBreite = papier.width();
    d.PhysHoehe = papier.height();
    d.OffsetLinks = seite.left();
    d.OffsetOben = seite.top();
    // Pixels per millimetre refer to the printable area.
    d.BreiteMm = mm.width() * seite.width() / std::max(1, papier.width());
    d.HoeheMm = mm.height() * seite.height() / std::max(1, papier.height());
    d.Dpi = FDrucker.resolution();
    return d;
  }
  QPagedPaintDevice& Geraet() override { return FDrucker; }
  void SetzeTitel(const QString& titel) override { FDrucker.setDocName(titel); }
  // Pages reach the printer through the painter, so ending the job always reports success and
  // cancelling has nothing to undo.
  bool Abschliessen(QString&) override { return true; }
  void Abbrechen() override {}

 private:
  QPrinter FDrucker;
};

class TPdfZiel : public TDruckziel {
 public:
  // The document grows in memory and goes to the file in one atomic write
  // when it is complete.
  TPdfZiel(const QString& datei, bool quer) : FName(datei), FPuffer(&FDaten), FSchreiber(&FPuffer) {
    // FPuffer is built on FDaten and FSchreiber on FPuffer. The members are declared in that
    // order, so each exists before the next one uses it.
    FPuffer.open(QIODevice::WriteOnly);
    // At 600 dpi an A4 page is about 4961 × 7016 pixels; page metrics and font measures use this
    // unit.
    FSchreiber.setResolution(600);
    // With zero margins the printable area equals the sheet, which is why Daten reports no offsets
    // and equal printable and physical sizes.
    FSchreiber.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                         quer ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF()));
    FSchreiber.setCreator(QStringLiteral("OLA"));
  }
  TDruckerDaten Daten() const override {
    TDruckerDaten d;
    d.Vorhanden = true;
    const QRect papier = FSchreiber.pageLayout().fullRectPixels(FSchreiber.resolution());
    const QSizeF mm = FSchreiber.pageLayout().fullRect(QPageLayout::Millimeter).size();
    d.DruckbarBreite = d.PhysBreite = papier.width();
    d.DruckbarHoehe = d.PhysHoehe = papier.height();
    d.BreiteMm = mm.width();
    d.HoeheMm = mm.height();
    d.OffsetLinks = d.OffsetOben = 0;
    d.Dpi = FSchreiber.resolution();
    return d;
  }
  QPagedPaintDevice& Geraet() override { return FSchreiber; }
  void SetzeTitel(const QString& titel) override { FSchreiber.setTitle(titel); }
  bool Abschliessen(QString& fehler) override {
    // A printout never replaces the open database or another input.
    fehler = ZielKonflikt(FName);
    // An empty text from ZielKonflikt means there is no conflict; otherwise that text is the error
    // and nothing is written.
    if (!fehler.isEmpty()) return false;
    // The file is written only here, after the painter has ended. A failed or cancelled job
    // therefore leaves an existing file untouched.
    if (SchreibeDateiAtomar(FName, FDaten)) return true;
    fehler = QStringLiteral("Die Datei \"%1\" konnte nicht geschrieben werden.").arg(FName);
    return false;
  }
  // Drops the collected bytes; the file itself is never touched.
  void Abbrechen() override { FDaten.clear(); }

 private:
  QString FName;
  QByteArray FDaten;
  QBuffer FPuffer;
  QPdfWriter FSchreiber;
};

}  // namespace

std::unique_ptr<TDruckziel> TDruckziel::Drucker(const QString& name, bool quer, int exemplare) {
  return std::make_unique<TDruckerZiel>(name, quer, exemplare);
}

std::unique_ptr<TDruckziel> TDruckziel::Pdf(const QString& datei, bool quer) {
  return std::make_unique<TPdfZiel>(datei, quer);
}

QString DruckeAuf(TDruckziel& ziel, const QString& titel, const QString& wartetext, const TSeitenbau& bau,
                  bool* abgebrochen) {
  if (abgebrochen) *abgebrochen = false;
  // The wait window starts at progress 0 and is closed on every return path below.
  TWartefenster warten(wartetext, 0.0);
  ziel.SetzeTitel(titel);
  const TSeitenmasse masse = Seitenmasse(ziel.Daten(), DruckabstaendeAusEinstellungen());
  QPainter zeichner;
  // If begin fails, the job is dropped, so a PDF target writes nothing.
  if (!zeichner.begin(&ziel.Geraet())) {
    warten.Schliessen();
    ziel.Abbrechen();
    return QStringLiteral("Der Drucker ist nicht bereit.");
  }
  // The measurer uses the same device the painter draws on, so widths computed while building the
  // pages match the drawn text.
  const TQtDruckmesser messer(&ziel.Geraet());
  WartenFortschritt(0.5);
  // All pages are built before any is drawn. An empty result counts as a cancel, not as an error.
  const std::vector<TDruckseite> seiten = bau(masse, messer);
  if (seiten.empty()) {
    zeichner.end();
    warten.Schliessen();
    ziel.Abbrechen();
    if (abgebrochen) *abgebrochen = true;
    return {};
  }
  for (size_t i = 0; i < seiten.size(); ++i) {
    // newPage is called only between pages, because the first page is already open once begin has
    // succeeded.
    if (i > 0) ziel.Geraet().newPage();
    ZeichneSeite(zeichner, seiten[i]);
  }
  WartenFortschritt(1.0);
  // The cancel button is checked only once, after every page was painted. A cancel at that point
  // still drops the job.
  const bool abbruch = WartenAbgebrochen();
  zeichner.end();
  warten.Schliessen();
  if (abbruch) {
    ziel.Abbrechen();
    if (abgebrochen) *abgebrochen = true;
    return {};
  }
  QString fehler;
  // The return value can be ignored: fehler is only filled on failure, so an empty text means
  // success.
  ziel.Abschliessen(fehler);
  return fehler;
}

QString DruckeListe(TDruckziel& ziel, const TListenbau& bau, bool* abgebrochen) {
  // The list is laid out in a frame built from this target's metrics and measurer. A list
  // cancelled while it is being built yields no pages, which DruckeAuf reports as a cancel.
  const TSeitenbau seitenbau = [&bau](const TSeitenmasse& masse, const TDruckmesser& messer) {
    const TSepaListe liste = bau(ListenRahmen(masse, messer));
    if (liste.Abgebrochen) return std::vector<TDruckseite>{};
    return ListenDruckseiten(liste, masse, messer);
  };
  return DruckeAuf(ziel, QStringLiteral("ZEB Ausdruck"), QStringLiteral("Drucke Datensätze"), seitenbau, abgebrochen);
}

bool MeldeDruckergebnis(const QString& fehler, bool abgebrochen) {
  if (!fehler.isEmpty()) {
    Meldung(fehler, mtFehler, kOK, 1);
    return false;
  }
  if (abgebrochen) {
    Meldung(QStringLiteral("Der Druckauftrag wurde abgebrochen."), mtInformation, kOK, 1);
    return false;
  }
  return true;
}

QStringList Systemdrucker() {
  QStringList namen = QPrinterInfo::availablePrinterNames();
  const QString standard = QPrinterInfo::defaultPrinterName();
  // The default printer moves to the front only if it is in the list; removeAll also drops any
  // duplicates of it. Example: [A, B, C] with default B gives [B, A, C].
  if (!standard.isEmpty() && namen.removeAll(standard) > 0) namen.prepend(standard);
  return namen;
}

QString PdfEintrag() { return QStringLiteral("PDF-Datei"); }

QPrinter& Programmdrucker() {
  // Lives as long as the program (a printer must not outlive the application
  // object's clean-up order).
  static QPrinter* drucker = new QPrinter(QPrinter::HighResolution);
  // Created on first use and never deleted, so every caller shares the same printer settings.
  return *drucker;
}

void DruckerEinrichten(QWidget* eltern) {
  QPageSetupDialog dialog(&Programmdrucker(), eltern);
  dialog.exec();
}

namespace {

// The system's default printer, or a PDF file when there is no printer.
std::unique_ptr<TDruckziel> StandardZiel(QWidget* eltern) {
  // When at least one system printer exists, the empty name picks the default printer, in
  // portrait, with one copy.
  if (!Systemdrucker().isEmpty()) return TDruckziel::Drucker(QString(), false, 1);
  const QString datei = QFileDialog::getSaveFileName(eltern, QStringLiteral("Ausdruck als PDF-Datei speichern"),
                                                     QString(), QStringLiteral("PDF-Dateien (*.pdf)"));
  // Cancelling the file dialog gives no target.
  if (datei.isEmpty()) return nullptr;
  return TDruckziel::Pdf(datei, false);
}

QString Ausdruck(QWidget* eltern, TDruckziel* ziel, const QString& titel, const QString& wartetext,
                 const TSeitenbau& bau) {
  // eigenes owns only a target made here and frees it when Ausdruck returns; a target passed in
  // stays the caller's.
  std::unique_ptr<TDruckziel> eigenes;
  if (!ziel) {
    eigenes = StandardZiel(eltern);
    ziel = eigenes.get();
  }
  // With no target, for example after the PDF dialog was cancelled, the function ends quietly with
  // an empty text.
  if (!ziel) return {};
  return DruckeAuf(*ziel, titel, wartetext, bau);
}

}  // namespace

QString DruckeMitglied(QWidget* eltern, const TMitglied& mitglied, TDruckziel* ziel) {
  const TOLA* db = mitglied.Datenbank();
  // A member without a database prints nothing and reports no error.
  if (!db) return {};
  return Ausdruck(eltern, ziel, QStringLiteral("OLA Einzelausdruck"), QStringLiteral("Drucke Mitgliedsdaten"),
                  [&](const TSeitenmasse& masse, const TDruckmesser& messer) {
                    return Mitgliedsdruck(mitglied, *db, masse, messer, Heute());
                  });
}

QString DruckeStammdaten(QWidget* eltern, const TOLA& datenbank, TDruckziel* ziel) {
  return Ausdruck(eltern, ziel, QStringLiteral("OLA Stammdatenausdruck"), QStringLiteral("Drucke Stammdaten"),
                  [&](const TSeitenmasse& masse, const TDruckmesser& messer) {
                    return Stammdatendruck(datenbank, masse, messer, Heute());
                  });
}

bool DruckdateiErlaubt(const QPrinter& drucker) {
  // An empty output name means printing to the device itself. A file name is accepted only when
  // ZielIstKeineEingabe allows it.
  const QString datei = drucker.outputFileName();
  return datei.isEmpty() || ZielIstKeineEingabe(datei);
}
