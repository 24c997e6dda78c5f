/*
 * Makes one pass over the member list at the club's Stichtag. The pass fills two histograms
 * indexed by whole years, one for age and one for membership, split by sex, and sums both values
 * for the averages. The status lines format the averages with a German decimal comma, and Glaette
 * smooths a histogram with a normalized triangular kernel.
 */
#include "lists/U_Statistik.h"

#include "core/U_OLA.h"
#include "base/U_Datum.h"

#include <algorithm>

namespace {

void Zaehle(THistogramm& histogramm, int jahre, bool mann) {
  // Values below 0 or above StatistikHoechstesJahr are left out of the histogram.
  // ErstelleStatistik still adds them to the sums, so the averages include them.
  if (jahre < 0 || jahre > StatistikHoechstesJahr) return;
  // Grows on demand, so the histogram's length is the highest counted year plus one.
  if (histogramm.size() <= static_cast<size_t>(jahre)) histogramm.resize(jahre + 1);
  THistogrammEintrag& e = histogramm[jahre];
  e.Alle += 1;
  (mann ? e.Maenner : e.Frauen) += 1;
}

// With no members the average is 0.0 rather than a division by zero.
double Anteil(double summe, int anzahl) { return anzahl > 0 ? summe / anzahl : 0.0; }

// "0.0" with the German decimal comma.
QString EineStelle(double wert) { return QString::number(wert, 'f', 1).replace(u'.', u','); }

}  // namespace

double TStatistik::DurchschnittAlter() const { return Anteil(SummeAlter, Anzahl); }
double TStatistik::DurchschnittMitgliedschaft() const { return Anteil(SummeMitgliedschaft, Anzahl); }

TStatistik ErstelleStatistik(const TOLA& datenbank) {
  TStatistik s;
  s.Bezugsdatum = datenbank.Stammdaten.Stichtag;
  for (const auto& m : datenbank.Mitglieder) {
    const int alter = m->Alter(s.Bezugsdatum);
    const int jahre = m->Mitgliedschaftsjahre(s.Bezugsdatum);
    Zaehle(s.Alter, alter, m->Geschlecht);
    Zaehle(s.Mitgliedschaft, jahre, m->Geschlecht);
    s.SummeAlter += alter;
    s.SummeMitgliedschaft += jahre;
    ++s.Anzahl;
  }
  return s;
}

QStringList StatistikStatuszeilen(const TStatistik& s) {
  return {QStringLiteral("Durchschnittliches Alter: ") + EineStelle(s.DurchschnittAlter()) + QStringLiteral(" Jahre"),
          QStringLiteral("Durchschnittliche Mitgliedschaft: ") + EineStelle(s.DurchschnittMitgliedschaft()) +
              QStringLiteral(" Jahre"),
          QStringLiteral("Mitglieder: ") + QString::number(s.Anzahl)};
}

QStringList DiagrammTitel(const TOLA& datenbank) {
  return {datenbank.Stammdaten.Vereinsbezeichnung,
          QStringLiteral("Bezugsdatum: ") + DatumText(datenbank.Stammdaten.Stichtag)};
}

QString AchsenTitel(int typ) {
  return typ == dtVereinszugehoerigkeit ? QStringLiteral("Mitgliedschaft in Jahren") : QStringLiteral("Alter in Jahren");
}

std::vector<double> Glaettungskern(int n) {
  n = std::max(n, 1);
  std::vector<double> w(n, 0.0);
  // Builds symmetric rising-then-falling weights and then normalizes them. For n = 5 the weights
  // are 1,2,3,2,1 divided by 9, and for n = 4 they are 1,2,2,1 divided by 6. An n below 1 becomes
  // 1, which gives a single weight of 1 and leaves the histogram unchanged.
  for (int i = 0; i <= (n - 1) / 2; ++i) w[i] = w[n - 1 - i] = i + 1;
  double summe = 0;
  for (double x : w) summe += x;
  for (double& x : w) x /= summe;
  return w;
}

// The output has the input's length. Weights that fall outside the histogram are dropped without
// renormalizing, so the edge entries receive less total weight. For an even kernel width the
// window sits one place off centre.
THistogramm Glaette(const THistogramm& h, int n) {
  const std::vector<double> w = Glaettungskern(n);
  const int breite = static_cast<int>(w.size());
  const int mitte = (breite - 1) / 2;
  const int laenge = static_cast<int>(h.size());
  THistogramm aus(h.size());
  for (int i = 0; i < laenge; ++i) {
    double maenner = 0, frauen = 0, alle = 0;
    for (int j = 0; j < breite; ++j) {
      const int k = i + mitte - j;
      if (k < 0 || k >= laenge) continue;
      maenner += w[j] * h[k].Maenner;
      frauen += w[j] * h[k].Frauen;
      alle += w[j] * h[k].Alle;
    }
    aus[i] = {static_cast<float>(maenner), static_cast<float>(frauen), static_cast<float>(alle)};
  }
  return aus;
}
