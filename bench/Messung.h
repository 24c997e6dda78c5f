#pragma once
// What the benchmark programs share: wall-clock timing of a step, the best
// of a few runs, and the member list of a sample club in a shuffled order so
// that sorting has work to do.

#include "core/U_OLA.h"

#include <QElapsedTimer>

#include <algorithm>
#include <functional>
#include <random>

namespace Messung {

inline double Sekunden(const QElapsedTimer& uhr) { return double(uhr.nsecsElapsed()) / 1e9; }

inline double Sekunden(const std::function<void()>& lauf) {
  QElapsedTimer uhr;
  uhr.start();
  lauf();
  return Sekunden(uhr);
}

// The best of a few runs keeps the noise of other processes out.
inline double Bestzeit(const std::function<void()>& lauf, int laeufe = 3) {
  double beste = 1e9;
  for (int i = 0; i < laeufe; ++i) beste = std::min(beste, Sekunden(lauf));
  return beste;
}

// The same order for the same generator state.
inline void MischeMitglieder(TOLA& db, std::mt19937& zufall) {
  std::shuffle(db.Mitglieder.begin(), db.Mitglieder.end(), zufall);
  db.IndexVeraltet();
}

}  // namespace Messung
