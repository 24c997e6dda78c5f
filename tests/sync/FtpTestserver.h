#pragma once
// A real FTP server on loopback for the synchronisation tests: the small
// pyftpdlib script next to this file, started on a free port with its own
// temporary root and stopped with the object. With TLS it offers explicit
// TLS with a self-signed certificate made by openssl for 127.0.0.1.

#include "Testzertifikat.h"
#include "sync/U_Ftp.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>


// Options for the tests: one attempt, short timeouts, the test CA. A
// server without a certificate is a plain one: these options allow it.
inline TFtpOptionen TestOptionen(const QString& caDatei) {
  TFtpOptionen o;
  o.NurTls = !caDatei.isEmpty();
  o.Versuche = 1;
  o.VersuchsPauseMs = 50;
  o.VerbindungsTimeoutMs = 3000;
  o.LeseTimeoutMs = 5000;
  o.CaDatei = caDatei;
  return o;
}

class TFtpTestserver {
 public:
  static constexpr const char* Benutzer = "verein";
  static constexpr const char* Kennwort = "geheim";

  // threads: every connection in a thread of its own (for slow renames).
  explicit TFtpTestserver(bool tls = false, bool threads = false) {
    Wurzel = FOrdner.path() + QStringLiteral("/wurzel");
    QDir().mkpath(Wurzel);
    Stoerung = FOrdner.path() + QStringLiteral("/stoerung");
    Verhalten = FOrdner.path() + QStringLiteral("/verhalten");
    QStringList argumente{QStringLiteral(OLA_TESTQUELLEN "/sync/ftpserver.py"), QStringLiteral("--wurzel"), Wurzel,
                          QStringLiteral("--benutzer"), QString::fromLatin1(Benutzer), QStringLiteral("--kennwort"),
                          QString::fromLatin1(Kennwort), QStringLiteral("--stoerung"), Stoerung,
                          QStringLiteral("--verhalten"), Verhalten};
    if (threads) argumente << QStringLiteral("--threads");
    if (tls) {
      if (!ErzeugeZertifikat()) return;
      argumente << QStringLiteral("--zertifikat") << CaDatei << QStringLiteral("--schluessel") << FSchluessel;
    }
    FProzess.setProcessChannelMode(QProcess::SeparateChannels);
    FProzess.start(QStringLiteral("/usr/bin/python3"), argumente);
    if (!FProzess.waitForStarted(5000)) return;
    QByteArray zeile;
    while (!zeile.contains('\n') && FProzess.waitForReadyRead(10000)) zeile += FProzess.readAllStandardOutput();
    if (zeile.startsWith("PORT ")) Port = zeile.mid(5).trimmed().toInt();
  }

  ~TFtpTestserver() {
    if (FProzess.state() != QProcess::NotRunning) {
      FProzess.kill();
      FProzess.waitForFinished(5000);
    }
  }

  bool Laeuft() const { return Port > 0; }
  QString Server() const { return QStringLiteral("127.0.0.1:") + QString::number(Port); }
  // The FTP folder the tests work in (the root here) and its local path.
  QString Ordner() const { return QStringLiteral("/"); }
  QString Pfad(const QString& name) const { return Wurzel + QLatin1Char('/') + name; }

  TFtpOptionen Optionen() const { return TestOptionen(CaDatei); }
  TFtpZugang Zugang() const {
    return {Server(), QString::fromLatin1(Benutzer), QString::fromLatin1(Kennwort)};
  }

  // The server drops the control connection at the next command 'befehl'
  // whose argument contains 'name'.
  void StoereBei(const QString& befehl, const QString& name) const {
    QFile f(Stoerung);
    if (f.open(QIODevice::WriteOnly)) f.write((befehl + QLatin1Char(' ') + name + QLatin1Char('\n')).toUtf8());
  }
  bool StoerungVerbraucht() const { return !QFile::exists(Stoerung); }

  // Misbehaviour lines of the server script ("RNTO-PAUSE 1.6",
  // "SIZE-LUEGE verein.oli 1181116006", "SIZE-STILL verein.oli"); empty
  // makes it behave again.
  void Verhalte(const QStringList& zeilen) const {
    QFile f(Verhalten);
    if (f.open(QIODevice::WriteOnly)) f.write((zeilen.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
  }

  QString Wurzel;
  QString Stoerung;
  QString Verhalten;
  QString CaDatei;
  int Port = 0;

 private:
  bool ErzeugeZertifikat() {
    CaDatei = FOrdner.path() + QStringLiteral("/zertifikat.pem");
    FSchluessel = FOrdner.path() + QStringLiteral("/schluessel.pem");
    return ErzeugeTestzertifikat(CaDatei, FSchluessel);
  }

  QTemporaryDir FOrdner;
  QString FSchluessel;
  QProcess FProzess;
};
