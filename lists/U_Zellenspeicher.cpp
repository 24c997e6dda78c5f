/*
 * Cells are appended to one text and FEnde records each cell's end offset, so cell i spans
 * FEnde[i-1] (or 0) to FEnde[i]. Overrides from Setze are looked up first, and Index maps display
 * columns to stored ones through FFolge.
 */
#include "lists/U_Zellenspeicher.h"

#include <numeric>

void TZellenspeicher::Leere(int spalten) {
  // A negative count becomes 0, which makes Zeilen() 0; squeeze and shrink_to_fit release the old
  // memory, and FFolge is reset to the identity order.
  FSpalten = std::max(spalten, 0);
  FText.clear();
  FText.squeeze();
  FEnde.clear();
  FEnde.shrink_to_fit();
  FGeaendert.clear();
  FFolge.resize(FSpalten);
  std::iota(FFolge.begin(), FFolge.end(), 0);
}

void TZellenspeicher::Reserviere(int zeilen, int zeichenProZeile) {
  FText.reserve(static_cast<qsizetype>(zeilen) * zeichenProZeile);
  FEnde.reserve(static_cast<size_t>(zeilen) * FSpalten);
}

void TZellenspeicher::FuegeAn(QStringView text) {
  FText += text;
  FEnde.push_back(static_cast<quint32>(FText.size()));
}

void TZellenspeicher::HaengeZeileAn(const QStringList& zellen) {
  for (int s = 0; s < FSpalten; ++s) FuegeAn(s < zellen.size() ? QStringView(zellen[s]) : QStringView());
}

QStringView TZellenspeicher::Zelle(int spalte, int zeile) const {
  const qsizetype i = Index(spalte, zeile);
  // Example: with 3 columns and identity order, column 2 of row 1 is index 5. A moved column reads
  // its stored data because Index goes through FFolge.
  if (!FGeaendert.empty()) {
    const auto geaendert = FGeaendert.find(i);
    if (geaendert != FGeaendert.end()) return geaendert->second;
  }
  const quint32 anfang = i > 0 ? FEnde[i - 1] : 0;
  return QStringView(FText).sliced(anfang, FEnde[i] - anfang);
}

void TZellenspeicher::Setze(int spalte, int zeile, const QString& text) {
  if (spalte < 0 || spalte >= FSpalten || zeile < 0 || zeile >= Zeilen()) return;
  // Overrides are keyed by stored index, so they follow later column moves.
  FGeaendert[Index(spalte, zeile)] = text;
}

void TZellenspeicher::VerschiebeSpalte(int von, int nach) {
  if (von < 0 || nach < 0 || von >= FSpalten || nach >= FSpalten || von == nach) return;
  // Example: order 0,1,2 with a move from 0 to 2 gives 1,2,0.
  const int gespeichert = FFolge[von];
  FFolge.erase(FFolge.begin() + von);
  FFolge.insert(FFolge.begin() + nach, gespeichert);
}
