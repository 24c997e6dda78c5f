#include "sync/U_Formulare.h"

#include "core/U_OLA.h"
#include "base/U_Interaktion.h"
#include "sync/U_FtpSync.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>

namespace {

TFormularOeffner& Oeffner() {
  static TFormularOeffner oeffner;
  return oeffner;
}

const QLocale& Deutsch() {
  static const QLocale deutsch(QLocale::German, QLocale::Germany);
  return deutsch;
}

// A hidden, unique name for an upload in progress (never listed, never a
// local file name).
QString Stagingname() {
  return QStringLiteral(".ola-hochladen-") +
         QString::number(QRandomGenerator::system()->generate64(), 16).rightJustified(16, QLatin1Char('0')) +
         QStringLiteral(".tmp");
}

}  // namespace

bool FormularnameGueltig(const QString& name) {
  if (name.isEmpty() || name.startsWith(QLatin1Char('.')) || name.contains(QStringLiteral(".."))) return false;
  for (const QChar c : name) {
    if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':')) return false;
    if (c.unicode() < 0x20 || c.unicode() == 0x7f || c.category() == QChar::Other_Control) return false;
  }
  return true;
}

QString KilobyteText(qint64 groesse) {
  const qint64 kb = (std::max<qint64>(groesse, 0) + 512) / 1024;
  return Deutsch().toString(kb) + QStringLiteral(" kB");
}

QString FormularZeile(const TFormular& formular) {
  const QString zeit =
      formular.Zeit.isValid() ? formular.Zeit.toLocalTime().toString(QStringLiteral("dd.MM.yyyy - hh:mm")) : QString();
  return formular.Name + QLatin1Char(';') + zeit + QLatin1Char(';') + KilobyteText(formular.Groesse);
}

QString SpeicherbedarfText(qint64 summe) {
  return QStringLiteral("Auf dem Server befinden sich folgende Formulare. Der Speicherbedarf beträgt ") +
         Deutsch().toString(static_cast<double>(summe) / 1024.0 / 1024.0, 'f', 1) + QStringLiteral(" MB.");
}

QString LokalerFormularOrdner(const QString& datenbankDatei) {
  return QFileInfo(datenbankDatei).absoluteDir().filePath(kFormularOrdner);
}

QString LokalerFormularPfad(const QString& ordner, const QString& name) {
  if (!FormularnameGueltig(name)) return QString();
  const QString pfad = QDir(ordner).absoluteFilePath(name);
  // Belt and braces: the result must lie directly in the folder.
  if (QFileInfo(pfad).absolutePath() != QDir(ordner).absolutePath()) return QString();
  return pfad;
}

void SetzeFormularOeffner(TFormularOeffner oeffner) { Oeffner() = std::move(oeffner); }
bool FormularOeffnerGesetzt() { return static_cast<bool>(Oeffner()); }

TFtpZugang FormularZugang(TOLA& db) {
  TFtpZugang zugang;
  zugang.Server = db.FtpDaten.Server;
  zugang.Benutzer = db.FtpDaten.Benutzername;
  if (!zugang.Server.trimmed().isEmpty() && !zugang.Benutzer.trimmed().isEmpty())
    zugang.Kennwort = FtpKennwort(db.FtpDaten);
  return zugang;
}

// ---- TFormulare ---------------------------------------------------------------------

TFormulare::TFormulare(TFtpZugang zugang, QString lokalerOrdner, TFtpOptionen optionen)
    : FFtp(std::move(optionen)), FZugang(std::move(zugang)), FOrdner(std::move(lokalerOrdner)) {}

bool TFormulare::Fehler(const QString& text) {
  WartenSchliessen();
  Meldung(text, mtFehler);
  return false;
}

bool TFormulare::Anmelden() {
  if (FFtp.Verbunden()) return true;
  const int ergebnis = FFtp.Verbinde(FZugang);
  if (ergebnis == fvOK) return true;
  if (ergebnis == fvAbgebrochen) {
    WartenSchliessen();
    return false;
  }
  if (ergebnis == fvKeinZugang)
    return Fehler(QStringLiteral("Für diese Datenbank sind keine vollständigen FTP-Zugangsdaten hinterlegt."));
  return Fehler(QStringLiteral("Keine Verbindung zum FTP-Server: ") + FFtp.LetzterFehler());
}

bool TFormulare::Verbinde() {
  if (!Anmelden()) return false;
  if (!FFtp.WechsleVerzeichnis(QLatin1Char('/') + kFormularOrdner + QLatin1Char('/')))
    return Fehler(QStringLiteral("Der Ordner \"") + kFormularOrdner +
                  QStringLiteral("\" auf dem FTP-Server kann nicht geöffnet werden: ") + FFtp.LetzterFehler());
  return true;
}

bool TFormulare::NameErlaubt(const QString& name) {
  if (FormularnameGueltig(name)) return true;
  return Fehler(QStringLiteral("Der Dateiname \"") + name + QStringLiteral("\" ist nicht zulässig."));
}

bool TFormulare::Oeffne() {
  if (!Anmelden()) return false;
  FFtp.WechsleVerzeichnis(QStringLiteral("/"));
  if (!FFtp.WechsleVerzeichnis(kFormularOrdner)) {
    FFtp.WechsleVerzeichnis(QStringLiteral("/"));
    if (!FFtp.ErstelleVerzeichnis(kFormularOrdner))
      return Fehler(QStringLiteral("Der Ordner \"") + kFormularOrdner +
                    QStringLiteral("\" kann auf dem FTP-Server nicht angelegt werden: ") + FFtp.LetzterFehler());
  }
  return Aktualisiere();
}

bool TFormulare::Aktualisiere() {
  if (!Verbinde()) return false;
  std::vector<TFtpEintrag> eintraege;
  if (!FFtp.Liste(eintraege))
    return Fehler(QStringLiteral("Die Formulare auf dem FTP-Server können nicht gelesen werden: ") +
                  FFtp.LetzterFehler());
  FListe.clear();
  FSumme = 0;
  for (const TFtpEintrag& e : eintraege) {
    if (e.Verzeichnis || e.Name.startsWith(QLatin1Char('.'))) continue;
    FListe.push_back({e.Name, std::max<qint64>(e.Groesse, 0), e.Zeit});
    FSumme += std::max<qint64>(e.Groesse, 0);
  }
  WartenSchliessen();
  return true;
}

QStringList TFormulare::Zeilen() const {
  QStringList zeilen;
  for (const TFormular& f : FListe) zeilen << FormularZeile(f);
  return zeilen;
}

bool TFormulare::Herunterladen(const QString& name, bool imOrdner) {
  if (!NameErlaubt(name)) return false;
  const QString pfad = LokalerFormularPfad(FOrdner, name);
  if (!QDir().mkpath(FOrdner))
    return Fehler(QStringLiteral("Der Ordner \"") + FOrdner + QStringLiteral("\" kann nicht angelegt werden."));
  TWartefenster warten(QStringLiteral("Lade Datei von FTP-Server..."));
  if (!Verbinde()) return false;
  // HoleDatei replaces the local copy only after a complete transfer.
  const bool geholt = FFtp.HoleDatei(name, pfad, kFtpDatenbankGrenze);
  warten.Schliessen();
  if (FFtp.Abgebrochen()) return false;
  if (!geholt)
    return Fehler(QStringLiteral("Die Datei \"") + name +
                  QStringLiteral("\" konnte nicht vom FTP-Server geladen werden: ") + FFtp.LetzterFehler());
  const TFormularOeffner& oeffner = Oeffner();
  if (oeffner && oeffner(pfad, imOrdner)) return true;
  return Fehler(QStringLiteral("Die Datei \"") + QDir::toNativeSeparators(pfad) +
                QStringLiteral("\" konnte nicht geöffnet werden."));
}

bool TFormulare::Hochladen(const QString& lokaleDatei) {
  const QFileInfo info(lokaleDatei);
  const QString name = info.fileName();
  if (!NameErlaubt(name)) return false;
  if (!info.isFile() || !info.isReadable())
    return Fehler(QStringLiteral("Die Datei \"") + lokaleDatei + QStringLiteral("\" kann nicht gelesen werden."));
  // Closed at the latest when the upload ends, whichever way it ends.
  TWartefenster warten(QStringLiteral("Lade Datei auf FTP-Server..."));
  if (!Verbinde()) return false;
  const QString staging = Stagingname();
  qint64 n = FFtp.LegeDatei(lokaleDatei, staging);
  if (FFtp.Abgebrochen()) {
    // The cancel cut the connection: a fresh wait window (which clears the
    // cancel) and a new connection clear the rest away.
    n = 0;
    warten.Zeige(QStringLiteral("Lade Datei auf FTP-Server..."));
    FFtp.Trenne();
    if (!Verbinde()) return false;
  }
  if (n != info.size()) {
    if (n > 0)
      WartenMeldung(QStringLiteral("Die Datei ") + name +
                        QStringLiteral(" konnte nicht ordnungsgemäß hochgeladen werden und wird vom Server entfernt."),
                    mtFehler, kOK);
    FFtp.Loesche(staging);
    Aktualisiere();
    return false;
  }
  // Put the complete copy in place of an older one of the same name.
  bool ok = FFtp.Umbenenne(staging, name);
  if (!ok && FFtp.Abgelehnt() && FFtp.Loesche(name)) ok = FFtp.Umbenenne(staging, name);
  if (!ok) {
    const QString fehler = FFtp.LetzterFehler();
    FFtp.Loesche(staging);
    Aktualisiere();
    return Fehler(QStringLiteral("Die Datei ") + name +
                  QStringLiteral(" konnte auf dem Server nicht abgelegt werden: ") + fehler);
  }
  return Aktualisiere();
}

bool TFormulare::Umbenennen(const QString& alt, const QString& neu) {
  const QString name = neu.trimmed();
  if (name.isEmpty() || name == alt) return true;
  if (!NameErlaubt(alt) || !NameErlaubt(name)) return false;
  if (!Verbinde()) return false;
  if (!FFtp.Umbenenne(alt, name)) {
    const QString fehler = FFtp.LetzterFehler();
    Aktualisiere();
    return Fehler(QStringLiteral("Die Datei ") + alt + QStringLiteral(" konnte nicht umbenannt werden: ") + fehler);
  }
  return Aktualisiere();
}

bool TFormulare::Loeschen(const QString& name) {
  if (!NameErlaubt(name) || !Verbinde()) return false;
  if (!FFtp.Loesche(name)) {
    const QString fehler = FFtp.LetzterFehler();
    Aktualisiere();
    return Fehler(QStringLiteral("Die Datei ") + name + QStringLiteral(" konnte nicht gelöscht werden: ") + fehler);
  }
  return Aktualisiere();
}

void TFormulare::Trenne() { FFtp.Trenne(); }
