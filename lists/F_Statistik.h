#pragma once
// "Mitgliederstatistik": the distribution of the members over age or over
// membership years as a smoothed chart, with print, copy and export. The
// counting and smoothing are lists/U_Statistik.h.

#include "lists/U_Statistik.h"

#include <QDialog>

#include <memory>

class QAction;
class QActionGroup;
class QAreaSeries;
class QChart;
class QChartView;
class QLabel;
class QLineSeries;
class QPagedPaintDevice;
class QPrinter;
class QValueAxis;

class TfrmOLAStatistik : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmOLAStatistik(const TOLA& datenbank, QWidget* eltern = nullptr);
  ~TfrmOLAStatistik() override;

  // "Diagramm"
  QAction *mnuAlter, *mnuMitgliedschaft, *mnuLegende, *mnuDrucken, *mnuDruckereinrichtung, *mnuExportieren,
      *mnuKopieren, *mnuSchliessen;
  // "Glättung": one item per smoothing width, data() = the width
  QActionGroup* Glaettung;
  QChart* Diagramm;
  QChartView* Ansicht;
  QLineSeries *Maenner, *Frauen, *Gesamt;  // the points; the first two are the edges of the areas
  QAreaSeries *MaennerFlaeche, *FrauenFlaeche;
  QValueAxis *AchseX, *AchseY;
  QLabel *lblAlter, *lblMitgliedschaft, *lblAnzahl;

  int Typ() const { return FTyp; }
  int Breite() const { return FBreite; }
  void SetzeTyp(int typ);
  void SetzeBreite(int breite);

  // Export formats; the file name gets the format's extension.
  enum TFormat : int { fmPNG = 0, fmPDF = 1, fmSVG = 2 };
  static QString Endung(int format);
  // Writes the chart to the file (with the extension of the format added
  // when it is missing). An existing file is only overwritten after the
  // question; "Nein" writes nothing. A write error is
  // reported ("Fehler beim Speichern von ...").
  enum TExport : int { exGeschrieben, exAbgelehnt, exFehler };
  TExport Exportiere(QString name, int format);
  // The chart as a picture (the background without gradient).
  QImage Bild(const QSize& groesse) const;
  // Draws the chart onto a page of the device, centred and scaled to fit.
  void ZeichneAufSeite(QPagedPaintDevice& geraet) const;

 private:
  void Zeichne();
  void Drucken();
  void Druckereinrichtung();
  void ExportierenDialog();

  const TOLA& FDatenbank;
  TStatistik FStatistik;
  int FTyp = dtAltersverteilung;
  int FBreite = GlaettungVorgabe;
  std::unique_ptr<QPrinter> FDrucker;
};

// "&Info" -> "Mitgliederstatistik...".
void Mitgliederstatistik(const TOLA& datenbank, QWidget* eltern = nullptr);
