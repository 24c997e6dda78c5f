#pragma once
// One accessory of the program settings (300 = count, 301.. = entries): the
// four fields "title;command;parameters;working folder" in one setting.

#include <QString>

struct TZubehoer {
  QString Titel;
  QString Befehl;
  QString Parameter;
  QString Verzeichnis;
};

// The four fields of an entry, each trimmed (missing ones empty).
TZubehoer ZerlegeZubehoer(const QString& eintrag);
// The setting text: the fields trimmed and joined by ";". Paths keep their
// case (file names differ by case here).
QString ZubehoerText(const TZubehoer& zubehoer);
// Why the fields cannot be stored as one entry: no title, no command, or a
// ";" inside a field (it would split the field); empty when they can.
QString ZubehoerPruefen(const TZubehoer& zubehoer);
