#pragma once
// A second real FTP server on loopback: vsftpd in the foreground with its own
// configuration, started on a free port and stopped with the object. Unlike
// the pyftpdlib server it protects data connections with TLS as well, so the
// whole client runs over an encrypted control and data channel here.
//
// vsftpd refuses a writable FTP root, so the files live in the folder
// Ordner() below it; clients change there first. The login is anonymous
// (no system account needed); the server demands TLS for login and data.

#include "FtpTestserver.h"
#include "Testzertifikat.h"
#include "sync/U_Ftp.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

class TVsftpdTestserver {
 public:
  static constexpr const char* Programm = "/usr/sbin/vsftpd";

  TVsftpdTestserver() {
    if (!QFile::exists(QString::fromLatin1(Programm))) {
      FGrund = QStringLiteral("vsftpd ist nicht installiert (Paket vsftpd).");
      return;
    }
    const passwd* ftp = getpwnam("ftp");
    if (!ftp || geteuid() != 0) {
      FGrund = QStringLiteral("vsftpd braucht root und das Konto \"ftp\" des Pakets vsftpd.");
      return;
    }
    if (!ErzeugeZertifikat()) {
      FGrund = QStringLiteral("openssl konnte kein Testzertifikat erzeugen.");
      return;
    }
    const QString basis = FOrdner.path();
    FWurzel = basis + QStringLiteral("/wurzel");
    Wurzel = FWurzel + QStringLiteral("/daten");
    const QString leer = basis + QStringLiteral("/leer");
    QDir().mkpath(Wurzel);
    QDir().mkpath(leer);
    // The temporary folder is private to root; vsftpd reaches it before it
    // drops its rights. Only the data folder belongs to the FTP account.
    if (chown(QFile::encodeName(Wurzel).constData(), ftp->pw_uid, ftp->pw_gid) != 0) {
      FGrund = QStringLiteral("Der Datenordner des Testservers kann nicht übergeben werden.");
      return;
    }
    for (int versuch = 0; versuch < 3 && Port == 0; ++versuch) Starte(basis, leer);
    if (Port == 0 && FGrund.isEmpty()) FGrund = QStringLiteral("vsftpd startet nicht: ") + QString::fromUtf8(FAusgabe);
  }

  ~TVsftpdTestserver() { Stoppe(); }

  bool Laeuft() const { return Port > 0; }
  // Why the server does not run (for GTEST_SKIP).
  QString Grund() const { return FGrund; }
  QString Server() const { return QStringLiteral("127.0.0.1:") + QString::number(Port); }
  // The writable FTP folder and its local path.
  QString Ordner() const { return QStringLiteral("/daten"); }
  QString Pfad(const QString& name) const { return Wurzel + QLatin1Char('/') + name; }

  TFtpOptionen Optionen() const { return TestOptionen(CaDatei); }
  TFtpZugang Zugang() const { return {Server(), QStringLiteral("anonymous"), QStringLiteral("test@verein")}; }

  QString Wurzel;
  QString CaDatei;
  int Port = 0;

 private:
  static int FreierPort() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) return 0;
    sockaddr_in adresse{};
    adresse.sin_family = AF_INET;
    adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t laenge = sizeof adresse;
    int port = 0;
    if (bind(s, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&adresse), &laenge) == 0)
      port = ntohs(adresse.sin_port);
    close(s);
    return port;
  }

  static bool NimmtVerbindungAn(int port) {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) return false;
    sockaddr_in adresse{};
    adresse.sin_family = AF_INET;
    adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    adresse.sin_port = htons(static_cast<uint16_t>(port));
    const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) == 0;
    close(s);
    return ok;
  }

  // One start on a fresh port; sets Port once the server accepts.
  void Starte(const QString& basis, const QString& leer) {
    const int port = FreierPort();
    if (port == 0) return;
    const QString konfiguration = basis + QStringLiteral("/vsftpd.conf");
    QFile f(konfiguration);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
    const QStringList zeilen{
        QStringLiteral("listen=YES"), QStringLiteral("listen_ipv6=NO"), QStringLiteral("listen_address=127.0.0.1"),
        QStringLiteral("listen_port=") + QString::number(port), QStringLiteral("background=NO"),
        // Anonymous login into its own root, allowed to write in "daten".
        QStringLiteral("anonymous_enable=YES"), QStringLiteral("local_enable=NO"), QStringLiteral("write_enable=YES"),
        QStringLiteral("anon_upload_enable=YES"), QStringLiteral("anon_mkdir_write_enable=YES"),
        QStringLiteral("anon_other_write_enable=YES"), QStringLiteral("anon_world_readable_only=NO"),
        QStringLiteral("anon_umask=022"), QStringLiteral("no_anon_password=YES"), QStringLiteral("ftp_username=ftp"),
        QStringLiteral("anon_root=") + FWurzel, QStringLiteral("secure_chroot_dir=") + leer,
        // Passive data connections on loopback; the system picks the ports,
        // so parallel test programs cannot collide on a fixed range.
        QStringLiteral("pasv_enable=YES"), QStringLiteral("pasv_address=127.0.0.1"),
        // TLS for login and data, with the test certificate.
        QStringLiteral("ssl_enable=YES"), QStringLiteral("allow_anon_ssl=YES"), QStringLiteral("force_anon_logins_ssl=YES"),
        // Data connections must resume the control connection's TLS session,
        // as a server in its default setup demands.
        QStringLiteral("force_anon_data_ssl=YES"), QStringLiteral("require_ssl_reuse=YES"), QStringLiteral("ssl_ciphers=HIGH"),
        QStringLiteral("rsa_cert_file=") + CaDatei, QStringLiteral("rsa_private_key_file=") + FSchluessel,
        // No sandboxes or namespaces: containers often forbid them.
        QStringLiteral("seccomp_sandbox=NO"), QStringLiteral("isolate=NO"), QStringLiteral("isolate_network=NO"),
        QStringLiteral("xferlog_enable=NO"), QStringLiteral("syslog_enable=NO"),
        QStringLiteral("vsftpd_log_file=") + basis + QStringLiteral("/vsftpd.log")};
    f.write((zeilen.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    f.close();
    Stoppe();
    FProzess.setProcessChannelMode(QProcess::MergedChannels);
    FProzess.start(QString::fromLatin1(Programm), {konfiguration});
    if (!FProzess.waitForStarted(5000)) return;
    for (int warten = 0; warten < 100; ++warten) {
      if (FProzess.state() == QProcess::NotRunning) {
        FAusgabe = FProzess.readAll();
        return;  // e.g. the port was taken meanwhile
      }
      if (NimmtVerbindungAn(port)) {
        Port = port;
        return;
      }
      QThread::msleep(50);
    }
  }

  void Stoppe() {
    if (FProzess.state() == QProcess::NotRunning) return;
    FProzess.terminate();
    if (!FProzess.waitForFinished(3000)) {
      FProzess.kill();
      FProzess.waitForFinished(3000);
    }
  }

  bool ErzeugeZertifikat() {
    CaDatei = FOrdner.path() + QStringLiteral("/zertifikat.pem");
    FSchluessel = FOrdner.path() + QStringLiteral("/schluessel.pem");
    return ErzeugeTestzertifikat(CaDatei, FSchluessel);
  }

  QTemporaryDir FOrdner;
  QString FWurzel;
  QString FSchluessel;
  QString FGrund;
  QByteArray FAusgabe;
  QProcess FProzess;
};
