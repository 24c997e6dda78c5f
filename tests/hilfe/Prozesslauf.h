#pragma once
// Runs a program (mostly ola-cli) as a user would from a script: no
// terminal, its own settings file, passwords only through the variables
// given here.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

struct TLauf {
  int ausgang = -1; // -1: crashed or did not finish
  QString aus;
  QString fehler;
};

using TVariablen = QList<QPair<QString, QString>>;

// OLA_KENNWORT and OLA_NEUES_KENNWORT are removed unless given in variablen.
TLauf StarteProgramm(const QString &programm, const QStringList &argumente,
                     const QString &einstellungen,
                     const TVariablen &variablen = {});

// ola-cli with OLA_KENNWORT (and OLA_NEUES_KENNWORT) when not empty.
TLauf StarteCli(const QStringList &argumente, const QString &einstellungen,
                const QString &kennwort = {},
                const QString &neuesKennwort = {});

// The text of a PDF file as pdftotext -layout reads it, in compatibility
// form (ligatures of the PDF font become letters); empty when it fails.
QString PdfText(const QString &datei);
