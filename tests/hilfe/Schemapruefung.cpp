/*
 * Validates an XML file against a schema from the test data by running xmllint; success needs a
 * normal exit with code 0, otherwise xmllint's error output becomes the failure message.
 */
#include "hilfe/Schemapruefung.h"

#include <QProcess>

QString SchemaDatei(const QString &schema) {
  return QStringLiteral(OLA_TESTDATEN "/schemas/") + schema + QStringLiteral(".xsd");
}

::testing::AssertionResult NachSchemaGueltig(const QString &datei, const QString &schema) {
  QProcess xmllint;
  xmllint.start(QStringLiteral("xmllint"),
                {QStringLiteral("--noout"), QStringLiteral("--schema"), SchemaDatei(schema), datei});
  if (!xmllint.waitForFinished(120000)) return ::testing::AssertionFailure() << "xmllint did not finish";
  if (xmllint.exitStatus() == QProcess::NormalExit && xmllint.exitCode() == 0)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << xmllint.readAllStandardError().toStdString();
}
