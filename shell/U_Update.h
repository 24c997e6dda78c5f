#pragma once
// The update check: a short description "ola_setup.ini" on the update server
// (setting 252, always over HTTPS) names the newest edition, the size of its
// installer "ola_setup.exe" and the installer's SHA-256 (key "SHA256"). When
// the edition is newer and the user agrees, the installer is downloaded into
// a download folder and kept only when size and SHA-256 match. The program
// never starts it: it announces the verified file and the user installs it.

#include <QByteArray>
#include <QString>

#include <array>
#include <functional>

// major.minor.release.build
struct TVersion {
  std::array<quint32, 4> Teil{};
  bool operator==(const TVersion&) const = default;
};

// One to four decimal parts separated by "." (missing parts are 0); false
// on anything else (a part that is no number or does not fit 32 bits).
bool LeseVersion(const QString& text, TVersion& version);
// Compared from major to build.
bool IstNeuer(const TVersion& version, const TVersion& als);
// In the form of the program's version text ("3.2d.120").
QString VersionAlsText(const TVersion& version);
// This build's version.
TVersion LaufendeVersion();

// The values of the description file.
struct TUpdateBeschreibung {
  qint64 Groesse = 0;
  TVersion Version;
  QByteArray Sha256;  // 32 bytes, empty when none or not valid hex
};
// Reads section "OLA Setup": "Größe" (default 0), "Version" (default
// "0.0.0.0"), "SHA256". False with a German text when size or version are
// not numbers.
bool LeseUpdateBeschreibung(const QString& datei, TUpdateBeschreibung& beschreibung, QString& fehler);
// The installer matches the description in size and SHA-256; false with the
// text to show otherwise.
bool PruefeInstaller(const QString& datei, const TUpdateBeschreibung& beschreibung, QString& fehler);

// The base address of setting 252 made usable: trimmed, "https://" put in
// front when it names no scheme, "/" at its end. Empty when blank; empty
// with fehler set when it names another scheme than https.
QString UpdateBasisadresse(const QString& eingabe, QString* fehler = nullptr);

enum TUpdateErgebnis : int {
  upFehler = 0,            // nothing found, or an error (reported)
  upHeruntergeladen = 1,   // verified installer kept in Installer; not started
  upNichtFaellig = 2,      // automatic check not due or switched off
  upAktuell = 3,           // the running version is up to date
  upAbgelehnt = 4,         // a newer edition exists, the user declined
};

inline const QString kUpdateBeschreibungsname = QStringLiteral("ola_setup.ini");
inline const QString kUpdateInstallername = QStringLiteral("ola_setup.exe");
// Largest description the check downloads; a few lines are expected.
inline constexpr qint64 kUpdateBeschreibungGrenze = qint64(2) * 1024 * 1024;

// A name in the folder for the file that is not taken yet: the name itself,
// else "name (1).ext", "name (2).ext", ... An existing file is never touched.
QString FreierDateiname(const QString& ordner, const QString& name);

class TUpdatePruefung {
 public:
  TUpdatePruefung();

  // The whole check with its messages (through the wait window's message
  // routine). Automatic (not erzwungen): only when setting 251 > 0 and the
  // last check (250) lies more than that many days back.
  int Pruefe(bool erzwungen);

  // The transfer (HttpHole unless a test sets another): URL into a file,
  // failing beyond 'grenze' bytes.
  std::function<bool(const QString& url, const QString& datei, QString* fehler, qint64 grenze)> Holen;
  // Where the verified installer is kept (default: the user's download folder).
  QString Zielordner;
  TVersion Laufend;

  // Results of the last check.
  QString Basis;
  TVersion Neueste;
  QString Installer;  // full path of the verified installer (upHeruntergeladen)

 private:
  int LadeInstaller(const TUpdateBeschreibung& beschreibung);
};

// Texts of the results the callers show.
QString UpdateAktuellText(const TVersion& laufend);
QString UpdateHeruntergeladenText(const TVersion& neueste, const QString& installer);
