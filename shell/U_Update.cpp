#include "shell/U_Update.h"

#include "base/U_Datum.h"
#include "base/U_Einstellungen.h"
#include "base/U_Ini.h"
#include "base/U_Interaktion.h"
#include "base/U_Programm.h"
#include "sync/U_Ftp.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace {

const QString kAbschnitt = QStringLiteral("OLA Setup");
const QString kCrLf = QStringLiteral("\r\n");

bool LeseZahl(const QString& text, qint64& zahl) {
  if (text.isEmpty()) return false;
  for (const QChar c : text)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  bool ok = false;
  zahl = text.toLongLong(&ok);
  return ok;
}

QString StandardZielordner() {
  QString ordner = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
  if (ordner.isEmpty()) ordner = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
  return ordner;
}

}  // namespace

bool LeseVersion(const QString& text, TVersion& version) {
  const QStringList teile = text.trimmed().split(QLatin1Char('.'));
  if (teile.size() > 4) return false;
  TVersion v;
  for (int i = 0; i < teile.size(); ++i) {
    qint64 zahl = 0;
    if (!LeseZahl(teile[i].trimmed(), zahl) || zahl > 0xFFFFFFFFLL) return false;
    v.Teil[i] = static_cast<quint32>(zahl);
  }
  version = v;
  return true;
}

bool IstNeuer(const TVersion& version, const TVersion& als) { return version.Teil > als.Teil; }

QString VersionAlsText(const TVersion& v) {
  return VersionsText(static_cast<int>(v.Teil[0]), static_cast<int>(v.Teil[1]), static_cast<int>(v.Teil[2]),
                      static_cast<int>(v.Teil[3]));
}

TVersion LaufendeVersion() {
  return TVersion{{OLA_VERSION_MAJOR, OLA_VERSION_MINOR, OLA_VERSION_RELEASE, OLA_VERSION_BUILD}};
}

bool LeseUpdateBeschreibung(const QString& datei, TUpdateBeschreibung& b, QString& fehler) {
  b = TUpdateBeschreibung();
  const QString groesse = IniLesen(kAbschnitt, QStringLiteral("Größe"), QStringLiteral("0"), datei).trimmed();
  if (!LeseZahl(groesse, b.Groesse)) {
    fehler = QStringLiteral("Die Update-Beschreibung nennt keine gültige Größe (\"") + groesse + QStringLiteral("\").");
    return false;
  }
  const QString version = IniLesen(kAbschnitt, QStringLiteral("Version"), QStringLiteral("0.0.0.0"), datei);
  if (!LeseVersion(version, b.Version)) {
    fehler = QStringLiteral("Die Update-Beschreibung nennt keine gültige Version (\"") + version + QStringLiteral("\").");
    return false;
  }
  const QString sha = IniLesen(kAbschnitt, QStringLiteral("SHA256"), QString(), datei).trimmed();
  const QByteArray roh = QByteArray::fromHex(sha.toLatin1());
  bool nurHex = !sha.isEmpty();
  for (const QChar c : sha)
    if (!c.isDigit() && !(c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'))) nurHex = false;
  if (nurHex && sha.size() == 64 && roh.size() == 32) b.Sha256 = roh;
  return true;
}

bool PruefeInstaller(const QString& datei, const TUpdateBeschreibung& b, QString& fehler) {
  QFile f(datei);
  if (!f.open(QIODevice::ReadOnly)) {
    fehler = QStringLiteral("Die heruntergeladene Setup-Datei kann nicht gelesen werden.");
    return false;
  }
  if (f.size() != b.Groesse) {
    fehler = QStringLiteral(
        "Die heruntergeladene Setup-Datei weist eine andere Größe auf als erwartet. Setup wurde gelöscht und wird "
        "nicht ausgeführt.");
    return false;
  }
  QCryptographicHash hash(QCryptographicHash::Sha256);
  if (!hash.addData(&f) || b.Sha256.size() != 32 || hash.result() != b.Sha256) {
    fehler = QStringLiteral(
        "Die Prüfsumme (SHA-256) der heruntergeladenen Setup-Datei stimmt nicht mit der Angabe des "
        "Aktualisierungsservers überein. Setup wurde gelöscht und wird nicht ausgeführt.");
    return false;
  }
  return true;
}

QString UpdateBasisadresse(const QString& eingabe, QString* fehler) {
  QString basis = eingabe.trimmed();
  if (basis.isEmpty()) return QString();
  const int schema = basis.indexOf(QStringLiteral("://"));
  if (schema < 0) {
    basis = QStringLiteral("https://") + basis;
  } else if (basis.left(schema).compare(QStringLiteral("https"), Qt::CaseInsensitive) != 0) {
    if (fehler)
      *fehler = QStringLiteral("Der Aktualisierungsserver \"") + basis +
                QStringLiteral("\" muss über HTTPS angesprochen werden. Bitte korrigieren Sie die Angabe in den "
                               "Programmeinstellungen.");
    return QString();
  }
  if (!basis.endsWith(QLatin1Char('/'))) basis += QLatin1Char('/');
  return basis;
}

QString UpdateAktuellText(const TVersion& laufend) {
  return QStringLiteral("OLA ist mit Ausgabe ") + VersionAlsText(laufend) + QStringLiteral(" auf dem neuesten Stand.");
}

QString UpdateHeruntergeladenText(const TVersion& neueste, const QString& installer) {
  return QStringLiteral("Die neue OLA-Ausgabe ") + VersionAlsText(neueste) +
         QStringLiteral(" wurde heruntergeladen und geprüft:") + kCrLf + kCrLf + QDir::toNativeSeparators(installer) +
         kCrLf + kCrLf +
         QStringLiteral("Beenden Sie OLA und starten Sie die Installation anschließend selbst aus diesem Ordner.");
}

QString FreierDateiname(const QString& ordner, const QString& name) {
  const QDir verzeichnis(ordner);
  const QFileInfo info(name);
  const QString basis = info.completeBaseName();
  const QString endung = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
  QString kandidat = verzeichnis.filePath(name);
  for (int n = 1; QFileInfo::exists(kandidat) || QFileInfo(kandidat).isSymLink(); ++n)
    kandidat = verzeichnis.filePath(basis + QStringLiteral(" (") + QString::number(n) + QLatin1Char(')') + endung);
  return kandidat;
}

// ---- TUpdatePruefung -----------------------------------------------------------------

TUpdatePruefung::TUpdatePruefung()
    : Holen([](const QString& url, const QString& datei, QString* fehler, qint64 grenze) {
        return HttpHole(url, datei, fehler, QString(), grenze);
      }),
      Zielordner(StandardZielordner()),
      Laufend(LaufendeVersion()) {}

int TUpdatePruefung::Pruefe(bool erzwungen) {
  Installer.clear();
  Neueste = TVersion();
  const int intervall = EinstellungLesenZahl(251);
  const int letzte = EinstellungLesenZahl(250);
  QString fehler;
  Basis = UpdateBasisadresse(EinstellungLesen(252), &fehler);
  if (Basis.isEmpty()) {
    // A blank address means: no update server, silently; another scheme is
    // reported when the user asked for the check.
    if (!fehler.isEmpty() && erzwungen) WartenMeldung(fehler, mtFehler, kOK);
    return upFehler;
  }
  if (!erzwungen && (intervall <= 0 || Heute() <= letzte + intervall)) return upNichtFaellig;

  TWartefenster warten(TWartefenster::OffenLassen, QStringLiteral("Suche Update..."), 0.0);
  QTemporaryDir ablage;
  const QString beschreibungsdatei = ablage.filePath(kUpdateBeschreibungsname);
  fehler.clear();
  if (!ablage.isValid() ||
      !Holen(Basis + kUpdateBeschreibungsname, beschreibungsdatei, &fehler, kUpdateBeschreibungGrenze) ||
      QFileInfo(beschreibungsdatei).size() == 0) {
    if (WartenAbgebrochen()) return upFehler;
    WartenMeldung(QStringLiteral("Fehler beim Suchen nach dem Update auf dem Aktualisierungsserver \"") + Basis +
                      QStringLiteral("\".") + (fehler.isEmpty() ? QString() : kCrLf + kCrLf + fehler) + kCrLf + kCrLf +
                      QStringLiteral("Kontrollieren Sie ggf. die Angaben für die Programmaktualisierung in den "
                                     "Programmeinstellungen! Dort können Sie das automatische Update auch abschalten."),
                  mtFehler, kOK);
    return upFehler;
  }
  EinstellungSchreibenZahl(250, Heute());
  TUpdateBeschreibung beschreibung;
  const bool gelesen = LeseUpdateBeschreibung(beschreibungsdatei, beschreibung, fehler);
  QFile::remove(beschreibungsdatei);
  if (!gelesen) {
    WartenMeldung(fehler, mtFehler, kOK);
    return upFehler;
  }
  Neueste = beschreibung.Version;
  if (!IstNeuer(Neueste, Laufend)) return upAktuell;

  const QString frage =
      QStringLiteral("Auf dem Aktualisierungsserver \"") + Basis + QStringLiteral("\" wurde eine neue OLA-Ausgabe ") +
      VersionAlsText(Neueste) + QStringLiteral(" gefunden. Sie verwenden aktuell die ältere Version ") +
      VersionAlsText(Laufend) + QStringLiteral(".") + kCrLf + kCrLf +
      QStringLiteral("Möchten Sie die Datei herunterladen und die neue Ausgabe installieren?") + kCrLf + kCrLf +
      QStringLiteral("Sie können dies auch in den Programmeinstellungen manuell zu einem anderen Zeitpunkt durchführen.");
  if (WartenMeldung(frage, mtFrage, kJa | kNein, 1) != erJa) return upAbgelehnt;
  return LadeInstaller(beschreibung);
}

int TUpdatePruefung::LadeInstaller(const TUpdateBeschreibung& beschreibung) {
  if (beschreibung.Sha256.isEmpty()) {
    WartenMeldung(QStringLiteral("Die Update-Beschreibung enthält keine gültige Prüfsumme (SHA256). Das Setup wird "
                                 "aus Sicherheitsgründen nicht heruntergeladen."),
                  mtFehler, kOK);
    return upFehler;
  }
  if (!QDir().mkpath(Zielordner)) {
    WartenMeldung(QStringLiteral("Der Ordner \"") + Zielordner + QStringLiteral("\" kann nicht angelegt werden."),
                  mtFehler, kOK);
    return upFehler;
  }
  // A file of the same name that is already there stays untouched.
  const QString ziel = FreierDateiname(Zielordner, kUpdateInstallername);
  TWartefenster warten(TWartefenster::OffenLassen, QStringLiteral("Lade Update herunter..."), 0.0);
  QString fehler;
  // The description names the size: a server that sends more is cut off.
  if (!Holen(Basis + kUpdateInstallername, ziel, &fehler, std::max<qint64>(beschreibung.Groesse, 1)) ||
      QFileInfo(ziel).size() == 0) {
    QFile::remove(ziel);
    return upFehler;
  }
  if (!PruefeInstaller(ziel, beschreibung, fehler)) {
    QFile::remove(ziel);
    WartenMeldung(fehler, mtFehler, kOK);
    return upFehler;
  }
  // Kept as a plain file: nothing here makes it executable or starts it.
  QFile::setPermissions(ziel, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                  QFileDevice::ReadOther);
  Installer = ziel;
  return upHeruntergeladen;
}
