#pragma once
// Checks an XML file against one of the pain.008 schemas kept with the tests
// (tests/daten/schemas), the way a bank's validator would: xmllint.

#include <QString>

#include <gtest/gtest.h>

// Path of the schema file of a version, e.g. "pain.008.001.08".
QString SchemaDatei(const QString &schema);

// Success when xmllint finds the file valid; else its messages.
::testing::AssertionResult NachSchemaGueltig(const QString &datei, const QString &schema);
