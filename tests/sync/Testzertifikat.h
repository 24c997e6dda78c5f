#pragma once
// A self-signed certificate for 127.0.0.1 and localhost, made by openssl,
// for the loopback test servers (FTP and HTTPS). The certificate file also
// serves the clients as their only trusted CA.

#include <QProcess>
#include <QString>

inline bool ErzeugeTestzertifikat(const QString& zertifikat, const QString& schluessel) {
  QProcess openssl;
  openssl.start(QStringLiteral("openssl"),
                {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                 QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("1"), QStringLiteral("-subj"),
                 QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                 QStringLiteral("subjectAltName=IP:127.0.0.1,DNS:localhost"), QStringLiteral("-keyout"), schluessel,
                 QStringLiteral("-out"), zertifikat});
  return openssl.waitForFinished(30000) && openssl.exitStatus() == QProcess::NormalExit && openssl.exitCode() == 0;
}
