/*
 * Draws the 64-pixel user pictures: a stock head-and-shoulders figure on one of sixteen coloured
 * circles, or the user's own stored image. Bild32 is the 64-pixel result scaled down to 32 pixels.
 */
#include "config/F_AnmeldungBilder.h"

#include "core/U_Benutzer.h"
#include "base/F_Allgemein.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kGroesse = 64;

// Sixteen grounds for the list pictures: eight hues, light and dark.
QColor Grundfarbe(int index) {
  // Index modulo 8 picks the hue, indices 0 to 7 are light and 8 to 15 darker; index 9, for
  // example, gives hue 0 with saturation 200 and value 140.
  static const int kFarbtoene[] = {210, 0, 120, 30, 270, 180, 330, 60};
  const int ton = kFarbtoene[index % 8];
  return index < 8 ? QColor::fromHsv(ton, 150, 200) : QColor::fromHsv(ton, 200, 140);
}

// A person's head and shoulders on a round coloured ground.
void ZeichnePerson(QPainter& p, const QColor& grund) {
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(grund);
  p.drawEllipse(QRectF(2, 2, kGroesse - 4, kGroesse - 4));
  QPainterPath rund;
  rund.addEllipse(QRectF(2, 2, kGroesse - 4, kGroesse - 4));
  // Clipping to the circle cuts the shoulder ellipse, which reaches down to y 78, at the edge of
  // the ground.
  p.setClipPath(rund);
  p.setBrush(QColor(255, 255, 255, 230));
  p.drawEllipse(QRectF(21, 12, 22, 22));            // head
  p.drawEllipse(QRectF(10, 38, 44, 40));            // shoulders
}

}  // namespace

QPixmap Listenbild(int index) {
  // An index out of range gives a null pixmap.
  if (index < 0 || index >= TBenutzer::Listenbilder) return {};
  QPixmap bild = NeuesBitmap(kGroesse);
  QPainter p(&bild);
  ZeichnePerson(p, Grundfarbe(index));
  return bild;
}

bool Bild64(const TBenutzer& benutzer, QPixmap& bild, bool eigenesBild) {
  bild = NeuesBitmap(kGroesse);
  // The own image is tried as JPEG first and then in any format Qt detects. Larger images are
  // shrunk to fit while keeping their shape, and smaller ones are only centred: 100x50 becomes
  // 64x32, drawn at y 16.
  if ((eigenesBild || benutzer.Bildindex == TBenutzer::EigenesBild) && !benutzer.Bild.isEmpty()) {
    QImage eigenes;
    if (eigenes.loadFromData(benutzer.Bild, "JPEG") || eigenes.loadFromData(benutzer.Bild)) {
      if (eigenes.width() > kGroesse || eigenes.height() > kGroesse)
        eigenes = eigenes.scaled(kGroesse, kGroesse, Qt::KeepAspectRatio, Qt::SmoothTransformation);
      QPainter p(&bild);
      p.drawImage((kGroesse - eigenes.width()) / 2, (kGroesse - eigenes.height()) / 2, eigenes);
      return true;
    }
  }
  const QPixmap liste = Listenbild(benutzer.Bildindex);
  // If neither the own image nor the list picture is usable, the result is false and bild stays
  // the blank new bitmap.
  if (liste.isNull()) return false;
  bild = liste;
  return true;
}

bool Bild32(const TBenutzer& benutzer, QPixmap& bild, bool eigenesBild) {
  QPixmap gross;
  const bool ok = Bild64(benutzer, gross, eigenesBild);
  // The scaling is applied even when Bild64 failed, so the caller always gets a 32-pixel pixmap
  // alongside the result.
  bild = gross.scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  return ok;
}
