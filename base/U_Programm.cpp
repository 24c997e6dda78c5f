/*
 * Builds the version and edition texts from the build constants and keeps the confirmed version in
 * a setting, so that a new edition asks for confirmation again. It also holds a per-user lock file
 * so that only one instance runs. The lock object must stay alive for the whole run.
 */
#include "base/U_Programm.h"

#include "base/U_Einstellungen.h"
#include "U_Version.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

QString VersionsText(int major, int minor, int release, int build) {
  QString text = QString::number(major) + '.' + QString::number(minor);
  // Example: release 4 gives QChar(100), the letter 'd'.
  if (release != 0) text += QChar(96 + release);
  return text + '.' + QString::number(build);
}

QString Ausgabetext(const QString& versionsText) {
  return QStringLiteral("Ausgabe ") + versionsText + QStringLiteral(", ") + kAusgabeMonat;
}

QString VersionsText() {
  return VersionsText(OLA_VERSION_MAJOR, OLA_VERSION_MINOR, OLA_VERSION_RELEASE, OLA_VERSION_BUILD);
}

QString Ausgabetext() { return Ausgabetext(VersionsText()); }

// Any stored value other than this build's text requires the confirmation, so every new build asks
// once.
bool ProgramminfoBestaetigungNoetig() { return EinstellungLesen(esLetzteVersion) != VersionsText(); }

void ProgramminfoBestaetigt() { EinstellungSchreiben(esLetzteVersion, VersionsText()); }

std::unique_ptr<QLockFile> InstanzSperren(const QString& ordner) {
  QString verzeichnis = ordner;
  // Falls back from the given folder to the runtime location, then to the temp folder, when the
  // previous choice is empty.
  if (verzeichnis.isEmpty()) verzeichnis = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (verzeichnis.isEmpty()) verzeichnis = QDir::tempPath();
  // Creates the folder first, because QLockFile cannot create a lock file in a folder that does
  // not exist.
  QDir().mkpath(verzeichnis);
  auto sperre = std::make_unique<QLockFile>(verzeichnis + QStringLiteral("/ola-mitgliederverwaltung.lock"));
  // Never by age: a running instance keeps its lock however long it runs;
  // a lock of a process that is gone counts as stale.
  sperre->setStaleLockTime(0);
  // A timeout of 0 returns at once instead of waiting for the other instance to finish.
  if (!sperre->tryLock(0)) return nullptr;
  return sperre;
}
