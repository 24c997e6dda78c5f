#include "config/U_Zubehoereintrag.h"

#include "base/U_Allgemein.h"

#include <QStringList>

TZubehoer ZerlegeZubehoer(const QString& eintrag) {
  const QString t = QStringLiteral(";");
  return {Feld(eintrag, t, 1).trimmed(), Feld(eintrag, t, 2).trimmed(), Feld(eintrag, t, 3).trimmed(),
          Feld(eintrag, t, 4).trimmed()};
}

QString ZubehoerText(const TZubehoer& z) {
  return QStringList{z.Titel.trimmed(), z.Befehl.trimmed(), z.Parameter.trimmed(), z.Verzeichnis.trimmed()}.join(
      QLatin1Char(';'));
}

QString ZubehoerPruefen(const TZubehoer& z) {
  if (z.Titel.trimmed().isEmpty()) return QStringLiteral("Bitte geben Sie einen Titel für das Zubehör-Menü an.");
  if (z.Befehl.trimmed().isEmpty()) return QStringLiteral("Bitte geben Sie ein Programm oder eine Datei an.");
  const std::pair<const char*, const QString*> felder[] = {{"Titel", &z.Titel},
                                                           {"Programm oder Datei", &z.Befehl},
                                                           {"Parameter / Datei", &z.Parameter},
                                                           {"Arbeitsverzeichnis / Ausführen in", &z.Verzeichnis}};
  for (const auto& [name, text] : felder)
    if (text->contains(QLatin1Char(';')))
      return QStringLiteral("Das Feld „%1“ enthält ein „;“. Das Zeichen trennt die Felder des Eintrags und kann "
                            "darin nicht stehen.")
          .arg(QString::fromUtf8(name));
  return {};
}
