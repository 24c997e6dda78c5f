#include "shell/U_Zubehoer.h"

#include "base/U_Allgemein.h"
#include "base/U_Einstellungen.h"
#include "base/U_Interaktion.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>

namespace {

// The desktop's generic opener of documents.
const QString kOeffner = QStringLiteral("xdg-open");

bool IstProgramm(const QFileInfo& info) { return info.isFile() && info.isExecutable(); }

// The command as a path: absolute or relative ones as written, a bare name
// from the program folder, then from the search path.
QString BefehlsPfad(const QString& befehl) {
  if (befehl.contains(QLatin1Char('/'))) return befehl;
  const QString imProgrammordner = ProgrammVerzeichnis() + befehl;
  if (QFileInfo::exists(imProgrammordner)) return imProgrammordner;
  const QString imSuchpfad = QStandardPaths::findExecutable(befehl);
  return imSuchpfad.isEmpty() ? imProgrammordner : imSuchpfad;
}

QString Arbeitsverzeichnis(const QString& verzeichnis) {
  QString ordner = verzeichnis.trimmed();
  if (ordner.isEmpty()) ordner = ProgrammVerzeichnis();
  while (ordner.size() > 1 && ordner.endsWith(QLatin1Char('/'))) ordner.chop(1);
  return ordner;
}

}  // namespace

std::vector<TZubehoer> ZubehoerListe() {
  std::vector<TZubehoer> liste;
  const int anzahl = std::clamp(EinstellungLesenZahl(esProgramme), 0, 99);
  for (int n = 1; n <= anzahl; ++n) liste.push_back(ZerlegeZubehoer(EinstellungLesen(esProgramme + n)));
  return liste;
}

QStringList ZerlegeParameter(const QString& parameter) { return QProcess::splitCommand(parameter); }

QString ProgrammFuerDatei(const QString& datei) {
  const QFileInfo info(datei);
  if (!info.absoluteDir().exists()) {
    Meldung(QStringLiteral("Der angegebene Pfad \"%1\" konnte nicht gefunden werden.").arg(info.path()), mtFehler);
    return QString();
  }
  if (!info.exists()) {
    Meldung(QStringLiteral("Die angegebene Datei \"%1\" konnte nicht gefunden werden.").arg(datei), mtFehler);
    return QString();
  }
  const QString programm = QStandardPaths::findExecutable(kOeffner);
  if (programm.isEmpty())
    Meldung(QStringLiteral("Für den angegebenen Dateitypen ist kein ausführbares Programm verfügbar."), mtFehler);
  return programm;
}

qint64 StarteProgramm(const QString& befehl, const QString& parameter, const QString& verzeichnis) {
  const QString kommando = befehl.trimmed();
  if (kommando.isEmpty()) return -1;
  const QString pfad = BefehlsPfad(kommando);
  QString programm = pfad;
  QStringList argumente;
  if (IstProgramm(QFileInfo(pfad))) {
    argumente = ZerlegeParameter(parameter.trimmed());
  } else {
    programm = ProgrammFuerDatei(pfad);
    if (programm.isEmpty()) return -1;
    argumente = QStringList{pfad};
  }
  qint64 pid = -1;
  if (!QProcess::startDetached(programm, argumente, Arbeitsverzeichnis(verzeichnis), &pid)) return -1;
  return pid > 0 ? pid : -1;
}

bool StarteZubehoer(int nr, qint64* pid) {
  qint64 ergebnis = -1;
  if (nr >= 1 && nr <= 99 && nr <= EinstellungLesenZahl(esProgramme)) {
    const TZubehoer z = ZerlegeZubehoer(EinstellungLesen(esProgramme + nr));
    ergebnis = StarteProgramm(z.Befehl, z.Parameter, z.Verzeichnis);
  }
  if (pid) *pid = ergebnis;
  if (ergebnis > 0) return true;
  Meldung(QStringLiteral("Die Anwendung konnte nicht gestartet werden."), mtFehler);
  return false;
}

bool ZubehoerKlicken(int nr, qint64& pid, const std::function<bool(qint64 pid)>& nachVorn) {
  if (pid > 0 && nachVorn && nachVorn(pid)) return true;
  return StarteZubehoer(nr, &pid);
}
