/*
 * Starts a program with the system environment, but with the settings file named and both password
 * variables removed before the given variables are added, so only those variables can set a
 * password. StarteCli builds the variables from whichever passwords are not empty and runs ola-cli
 * through StarteProgramm. PdfText runs pdftotext and returns its output.
 */
#include "hilfe/Prozesslauf.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

TLauf StarteProgramm(const QString &programm, const QStringList &argumente,
                     const QString &einstellungen,
                     const TVariablen &variablen) {
  QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
  umgebung.insert(QStringLiteral("OLA_EINSTELLUNGEN"), einstellungen);
  // Without these removals, a password set in the test runner's own environment would reach the
  // program; variablen can put them back.
  umgebung.remove(QStringLiteral("OLA_KENNWORT"));
  umgebung.remove(QStringLiteral("OLA_NEUES_KENNWORT"));
  for (const auto &[name, wert] : variablen)
    umgebung.insert(name, wert);
  QProcess prozess;
  prozess.setProcessEnvironment(umgebung);
  prozess.start(programm, argumente);
  // Closing stdin at once gives a program that reads input end of file rather than a wait.
  prozess.closeWriteChannel();
  EXPECT_TRUE(prozess.waitForFinished(120000)) << programm.toStdString();
  // A crash gives -1 instead of the exit code.
  return {prozess.exitStatus() == QProcess::NormalExit ? prozess.exitCode()
                                                       : -1,
          QString::fromUtf8(prozess.readAllStandardOutput()),
          QString::fromUtf8(prozess.readAllStandardError())};
}

TLauf StarteCli(const QStringList &argumente, const QString &einstellungen,
                const QString &kennwort, const QString &neuesKennwort) {
  TVariablen variablen;
  if (!kennwort.isEmpty())
    variablen.append({QStringLiteral("OLA_KENNWORT"), kennwort});
  if (!neuesKennwort.isEmpty())
    variablen.append({QStringLiteral("OLA_NEUES_KENNWORT"), neuesKennwort});
  return StarteProgramm(QStringLiteral(OLA_CLI), argumente, einstellungen,
                        variablen);
}

QString PdfText(const QString &datei) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), datei, QStringLiteral("-")});
  if (!p.waitForFinished(60000)) return {};
  return QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
}
