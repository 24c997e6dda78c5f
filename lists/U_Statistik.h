#pragma once
// "Mitgliederstatistik": the distribution of the members over age and over
// membership years, the averages, and the smoothing of the chart.

#include <QString>
#include <QStringList>

#include <vector>

class TOLA;

// One year of a histogram.
struct THistogrammEintrag {
  float Maenner = 0, Frauen = 0, Alle = 0;
};
// Index = years; cut after the highest year that occurred (empty when none).
using THistogramm = std::vector<THistogrammEintrag>;

inline constexpr int StatistikHoechstesJahr = 150;

// Chart types of the menu "Diagramm".
enum TDiagrammTyp : int { dtAltersverteilung = 1, dtVereinszugehoerigkeit = 2 };

struct TStatistik {
  THistogramm Alter;
  THistogramm Mitgliedschaft;
  double SummeAlter = 0, SummeMitgliedschaft = 0;
  int Anzahl = 0;
  qint32 Bezugsdatum = 0;
  // 0 for a list without members.
  double DurchschnittAlter() const;
  double DurchschnittMitgliedschaft() const;
  const THistogramm& Histogramm(int typ) const { return typ == dtVereinszugehoerigkeit ? Mitgliedschaft : Alter; }
};

// Counts the member list at the club's reference date (ages and membership
// years stop at the exit date); years above 150 are left out of the
// histograms but are part of the sums.
TStatistik ErstelleStatistik(const TOLA& datenbank);

// The three panels of the status bar.
QStringList StatistikStatuszeilen(const TStatistik& statistik);
// The two lines of the chart title.
QStringList DiagrammTitel(const TOLA& datenbank);
// The title of the bottom axis for a chart type.
QString AchsenTitel(int typ);

// The smoothing widths of the menu "Glättung".
struct TGlaettungsstufe {
  const char* Name;
  int Breite;
};
inline constexpr TGlaettungsstufe Glaettungsstufen[] = {
    {"Stark", 30}, {"Mittel", 15}, {"Schwach", 5}, {"Kaum", 3}, {"Kein Filter", 1}};
inline constexpr int GlaettungVorgabe = 15;

// The weights of the smoothing kernel of width n (below 1 counts as 1):
// 1, 2, .., 2, 1, divided by their sum.
std::vector<double> Glaettungskern(int n);
// Each counter smoothed separately; terms outside the histogram are left
// out, so the curves fall off at both ends. Same length as the input.
THistogramm Glaette(const THistogramm& histogramm, int n);
