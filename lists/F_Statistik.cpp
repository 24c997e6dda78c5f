#include "lists/F_Statistik.h"

#include "lists/F_Druck.h"

#include "core/U_OLA.h"
#include "base/F_Allgemein.h"
#include "base/U_Allgemein.h"
#include "base/U_Datei.h"
#include "base/U_Interaktion.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <QPrintDialog>
#include <QPrinter>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QtCharts/QAreaSeries>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLegend>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

namespace {

QBrush Verlauf() {
  QLinearGradient verlauf(0, 0, 0, 1);
  verlauf.setCoordinateMode(QGradient::ObjectBoundingMode);
  verlauf.setColorAt(0, QColor(255, 255, 255));
  verlauf.setColorAt(1, QColor(200, 214, 235));
  return verlauf;
}

// Printing, copying and exporting draw on a plain background.
class TOhneVerlauf {
 public:
  explicit TOhneVerlauf(QChart& diagramm) : Diagramm(diagramm), Vorher(diagramm.backgroundBrush()) {
    Diagramm.setBackgroundBrush(Qt::white);
  }
  ~TOhneVerlauf() { Diagramm.setBackgroundBrush(Vorher); }

 private:
  QChart& Diagramm;
  QBrush Vorher;
};

// In the order of TFormat.
const char* const Filter[] = {"PNG-Bilder (*.png)", "PDF-Dateien (*.pdf)", "SVG-Grafiken (*.svg)"};

}  // namespace

TfrmOLAStatistik::TfrmOLAStatistik(const TOLA& datenbank, QWidget* eltern)
    : QDialog(eltern), FDatenbank(datenbank), FStatistik(ErstelleStatistik(datenbank)) {
  setWindowTitle(QStringLiteral("Mitgliederstatistik"));

  // The chart: two stacked areas and the total as a line.
  Maenner = new QLineSeries(this);
  Frauen = new QLineSeries(this);
  Gesamt = new QLineSeries;
  Gesamt->setName(QStringLiteral("Gesamt"));
  Gesamt->setPen(QPen(Qt::black, 3));
  MaennerFlaeche = new QAreaSeries(Maenner);
  MaennerFlaeche->setName(QStringLiteral("Männer"));
  MaennerFlaeche->setBrush(QColor(128, 128, 255));
  MaennerFlaeche->setPen(Qt::NoPen);
  FrauenFlaeche = new QAreaSeries(Frauen, Maenner);  // on top of the men
  FrauenFlaeche->setName(QStringLiteral("Frauen"));
  FrauenFlaeche->setBrush(QColor(255, 128, 128));
  FrauenFlaeche->setPen(Qt::NoPen);

  Diagramm = new QChart;
  Diagramm->addSeries(MaennerFlaeche);
  Diagramm->addSeries(FrauenFlaeche);
  Diagramm->addSeries(Gesamt);
  AchseX = new QValueAxis;
  // With localized numbers the chart only reads formats with a precision.
  AchseX->setLabelFormat(QStringLiteral("%.0f"));
  AchseY = new QValueAxis;
  AchseY->setLabelFormat(QStringLiteral("%.1f"));
  Diagramm->addAxis(AchseX, Qt::AlignBottom);
  Diagramm->addAxis(AchseY, Qt::AlignLeft);
  for (QAbstractSeries* reihe : std::initializer_list<QAbstractSeries*>{MaennerFlaeche, FrauenFlaeche, Gesamt}) {
    reihe->attachAxis(AchseX);
    reihe->attachAxis(AchseY);
  }
  // Axis numbers as German readers write them: decimal comma.
  Diagramm->setLocale(QLocale(QLocale::German, QLocale::Germany));
  Diagramm->setLocalizeNumbers(true);
  Diagramm->setTitle(DiagrammTitel(datenbank).join(QStringLiteral("<br>")));
  Diagramm->setBackgroundBrush(Verlauf());
  Diagramm->setPlotAreaBackgroundBrush(Qt::white);
  Diagramm->setPlotAreaBackgroundVisible(true);
  Diagramm->legend()->setAlignment(Qt::AlignBottom);
  Diagramm->legend()->hide();
  Diagramm->setAnimationOptions(QChart::SeriesAnimations);
  Ansicht = new QChartView(Diagramm);
  Ansicht->setRenderHint(QPainter::Antialiasing);
  Ansicht->setRubberBand(QChartView::RectangleRubberBand);

  // Menus.
  auto* leiste = new QMenuBar;
  QMenu* diagrammMenue = leiste->addMenu(QStringLiteral("Diagramm"));
  auto* typen = new QActionGroup(this);
  mnuAlter = diagrammMenue->addAction(QStringLiteral("Altersverteilung"));
  mnuMitgliedschaft = diagrammMenue->addAction(QStringLiteral("Vereinszugehörigkeit"));
  for (QAction* a : {mnuAlter, mnuMitgliedschaft}) {
    a->setCheckable(true);
    typen->addAction(a);
  }
  mnuAlter->setChecked(true);
  connect(mnuAlter, &QAction::triggered, this, [this] { SetzeTyp(dtAltersverteilung); });
  connect(mnuMitgliedschaft, &QAction::triggered, this, [this] { SetzeTyp(dtVereinszugehoerigkeit); });
  diagrammMenue->addSeparator();
  mnuLegende = diagrammMenue->addAction(QStringLiteral("Legende zeigen"));
  mnuLegende->setCheckable(true);
  connect(mnuLegende, &QAction::toggled, this, [this](bool an) { Diagramm->legend()->setVisible(an); });
  diagrammMenue->addSeparator();
  mnuDrucken = diagrammMenue->addAction(QStringLiteral("Drucken..."), this, &TfrmOLAStatistik::Drucken);
  mnuDruckereinrichtung =
      diagrammMenue->addAction(QStringLiteral("Drucker einrichten..."), this, &TfrmOLAStatistik::Druckereinrichtung);
  mnuExportieren = diagrammMenue->addAction(QStringLiteral("Exportieren..."), this, &TfrmOLAStatistik::ExportierenDialog);
  QMenu* kopieren = diagrammMenue->addMenu(QStringLiteral("In Zwischenablage kopieren als"));
  mnuKopieren = kopieren->addAction(QStringLiteral("Bitmap"), this, [this] {
    QApplication::clipboard()->setImage(Bild(Ansicht->size()));
  });
  diagrammMenue->addSeparator();
  mnuSchliessen = diagrammMenue->addAction(QStringLiteral("Schließen"), this, &QDialog::reject);
  QMenu* glaettungMenue = leiste->addMenu(QStringLiteral("Glättung"));
  Glaettung = new QActionGroup(this);
  for (const TGlaettungsstufe& stufe : Glaettungsstufen) {
    QAction* a = glaettungMenue->addAction(QString::fromUtf8(stufe.Name));
    a->setCheckable(true);
    a->setData(stufe.Breite);
    a->setChecked(stufe.Breite == GlaettungVorgabe);
    Glaettung->addAction(a);
    connect(a, &QAction::triggered, this, [this, breite = stufe.Breite] { SetzeBreite(breite); });
  }

  // Status bar.
  const QStringList status = StatistikStatuszeilen(FStatistik);
  auto* leisteUnten = new QStatusBar;
  lblAlter = new QLabel(status.value(0));
  lblMitgliedschaft = new QLabel(status.value(1));
  lblAnzahl = new QLabel(status.value(2));
  for (QLabel* feld : {lblAlter, lblMitgliedschaft, lblAnzahl}) leisteUnten->addWidget(feld, 1);
  leisteUnten->setSizeGripEnabled(false);

  auto* gesamt = new QVBoxLayout(this);
  gesamt->setContentsMargins(0, 0, 0, 0);
  gesamt->setMenuBar(leiste);
  gesamt->addWidget(Ansicht);
  gesamt->addWidget(leisteUnten);
  resize(860, 560);
  Zeichne();
}

TfrmOLAStatistik::~TfrmOLAStatistik() = default;

void TfrmOLAStatistik::SetzeTyp(int typ) {
  FTyp = typ == dtVereinszugehoerigkeit ? dtVereinszugehoerigkeit : dtAltersverteilung;
  (FTyp == dtAltersverteilung ? mnuAlter : mnuMitgliedschaft)->setChecked(true);
  Zeichne();
}

void TfrmOLAStatistik::SetzeBreite(int breite) {
  FBreite = std::max(1, breite);
  for (QAction* a : Glaettung->actions())
    if (a->data().toInt() == FBreite) a->setChecked(true);
  Zeichne();
}

void TfrmOLAStatistik::Zeichne() {
  AchseX->setTitleText(AchsenTitel(FTyp));
  const THistogramm werte = Glaette(FStatistik.Histogramm(FTyp), FBreite);
  QList<QPointF> maenner, frauen, gesamt;
  double hoechster = 0;
  for (size_t i = 0; i < werte.size(); ++i) {
    const double x = static_cast<double>(i);
    maenner.append({x, werte[i].Maenner});
    frauen.append({x, static_cast<double>(werte[i].Maenner) + werte[i].Frauen});
    gesamt.append({x, werte[i].Alle});
    hoechster = std::max({hoechster, static_cast<double>(werte[i].Alle), frauen.back().y()});
  }
  Maenner->replace(maenner);
  Frauen->replace(frauen);
  Gesamt->replace(gesamt);
  AchseX->setRange(0, std::max<double>(1, static_cast<double>(werte.size()) - 1));
  AchseY->setRange(0, hoechster > 0 ? hoechster * 1.05 : 1);
  AchseX->applyNiceNumbers();
  AchseY->applyNiceNumbers();
}

QImage TfrmOLAStatistik::Bild(const QSize& groesse) const {
  TOhneVerlauf weiss(*Diagramm);
  QImage bild(groesse.isValid() && !groesse.isEmpty() ? groesse : QSize(800, 500), QImage::Format_ARGB32);
  bild.fill(Qt::white);
  QPainter zeichner(&bild);
  zeichner.setRenderHint(QPainter::Antialiasing);
  Ansicht->render(&zeichner, QRectF(bild.rect()), Ansicht->viewport()->rect());
  return bild;
}

void TfrmOLAStatistik::ZeichneAufSeite(QPagedPaintDevice& geraet) const {
  TOhneVerlauf weiss(*Diagramm);
  QPainter zeichner(&geraet);
  const QRect seite(0, 0, geraet.width(), geraet.height());
  QSize groesse = Ansicht->viewport()->size();
  groesse.scale(seite.size(), Qt::KeepAspectRatio);
  QRect ziel(QPoint(), groesse);
  ziel.moveCenter(seite.center());
  ziel.moveTop(seite.top());
  Ansicht->render(&zeichner, QRectF(ziel), Ansicht->viewport()->rect());
}

void TfrmOLAStatistik::Drucken() {
  if (!FDrucker) FDrucker = std::make_unique<QPrinter>(QPrinter::HighResolution);
  QPrintDialog dialog(FDrucker.get(), this);
  dialog.setWindowTitle(QStringLiteral("Drucken"));
  if (dialog.exec() != QDialog::Accepted || !DruckdateiErlaubt(*FDrucker)) return;
  FDrucker->setPageOrientation(QPageLayout::Landscape);
  ZeichneAufSeite(*FDrucker);
}

void TfrmOLAStatistik::Druckereinrichtung() {
  if (!FDrucker) FDrucker = std::make_unique<QPrinter>(QPrinter::HighResolution);
  QPageSetupDialog dialog(FDrucker.get(), this);
  dialog.exec();
}

QString TfrmOLAStatistik::Endung(int format) {
  return format == fmPDF ? QStringLiteral(".pdf") : format == fmSVG ? QStringLiteral(".svg") : QStringLiteral(".png");
}

TfrmOLAStatistik::TExport TfrmOLAStatistik::Exportiere(QString name, int format) {
  if (!name.endsWith(Endung(format), Qt::CaseInsensitive)) name += Endung(format);
  if (!ZielIstKeineEingabe(name, {FDatenbank.Dateiname})) return exAbgelehnt;
  if (QFileInfo::exists(name) &&
      Meldung(QStringLiteral("Die Datei ") + name + QStringLiteral(" existiert bereits. Soll sie überschrieben werden?"),
              mtFrage, kJa | kNein) != erJa)
    return exAbgelehnt;
  const bool ok = SchreibeDateiAtomar(name, [&](QIODevice& datei) {
    if (format == fmPDF) {
      QPdfWriter pdf(&datei);
      pdf.setPageOrientation(QPageLayout::Landscape);
      pdf.setTitle(DiagrammTitel(FDatenbank).value(0));
      ZeichneAufSeite(pdf);
    } else if (format == fmSVG) {
      TOhneVerlauf weiss(*Diagramm);
      QSvgGenerator svg;
      svg.setOutputDevice(&datei);
      const QSize groesse = Ansicht->viewport()->size();
      svg.setSize(groesse);
      svg.setViewBox(QRect(QPoint(), groesse));
      svg.setTitle(DiagrammTitel(FDatenbank).value(0));
      QPainter zeichner(&svg);
      zeichner.setRenderHint(QPainter::Antialiasing);
      Ansicht->render(&zeichner, QRectF(QPointF(), QSizeF(groesse)), Ansicht->viewport()->rect());
    } else {
      return Bild(Ansicht->size()).save(&datei, "PNG");
    }
    return true;
  });
  if (!ok) {
    Meldung(QStringLiteral("Fehler beim Speichern von ") + name + QStringLiteral("."), mtFehler);
    return exFehler;
  }
  return exGeschrieben;
}

void TfrmOLAStatistik::ExportierenDialog() {
  QString vorschlag = QDir::current().filePath(QFileInfo(FDatenbank.Dateiname).completeBaseName());
  QStringList filterliste;
  for (const char* f : Filter) filterliste << QString::fromUtf8(f);
  const QString filter = filterliste.join(QStringLiteral(";;"));
  for (;;) {
    QString gewaehlt;
    const QString name = QFileDialog::getSaveFileName(this, QStringLiteral("Diagramm exportieren"), vorschlag, filter,
                                                      &gewaehlt, QFileDialog::DontConfirmOverwrite);
    if (name.isEmpty()) return;
    const int format = std::max(0, static_cast<int>(filterliste.indexOf(gewaehlt)));
    if (Exportiere(name, format) != exAbgelehnt) return;
    vorschlag = name;
  }
}

void Mitgliederstatistik(const TOLA& datenbank, QWidget* eltern) {
  TfrmOLAStatistik fenster(datenbank, eltern);
  BeimMauszeiger(fenster);
  fenster.exec();
}
