#pragma once
// The program's name, edition and start-up rules that need no window: the
// version text, the edition text of the program-info window, the once-per-
// edition confirmation (setting 247) and the one-instance-per-user lock.

#include "U_Version.h"

#include <QString>

#include <memory>

class QLockFile;

// The application title: caption of every message box.
inline const QString kAnwendungstitel = QStringLiteral("OLA Mitgliederverwaltung");
// The month the edition appeared, fixed per build.
inline const QString kAusgabeMonat = QStringLiteral(OLA_AUSGABE_MONAT);

// major "." minor, the letter 96 + release when release is not 0, "." build:
// 3.2.4.120 gives "3.2d.120", 7.2.0.5 gives "7.2.5".
QString VersionsText(int major, int minor, int release, int build);
// "Ausgabe " + version text + ", " + kAusgabeMonat.
QString Ausgabetext(const QString& versionsText);
// Both for this build's version (U_Version.h).
QString VersionsText();
QString Ausgabetext();

// True when the program information of this edition has not been confirmed
// yet (setting 247 differs from the version text).
bool ProgramminfoBestaetigungNoetig();
// Records the confirmation for this edition in setting 247.
void ProgramminfoBestaetigt();

// The message boxes of the start.
inline const QString kMeldungLaeuftBereits =
    QStringLiteral("OLA Mitgliederverwaltung läuft bereits, sie kann nur einmal ausgeführt werden.");
inline const QString kMeldungNichtBestaetigt =
    QStringLiteral("OLA Mitgliederverwaltung kann nur ausgeführt werden, wenn Sie den Text bestätigen.");

// One instance per user: a lock file in the user's runtime folder. A lock
// left behind by a crashed instance is taken over. Null when another
// instance holds it; the lock is released when the object goes.
std::unique_ptr<QLockFile> InstanzSperren(const QString& ordner = QString());
