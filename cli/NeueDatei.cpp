/*
 * Base for the commands that create a new database file: the constructor requires the file name as
 * the one positional argument, DarfAnlegen refuses an existing file unless --ueberschreiben is
 * set, and KennwortHinweis prints the follow-up command for setting the administrator's password.
 */
#include "cli/NeueDatei.h"

#include <QFileInfo>

TNeueDateiBefehl::TNeueDateiBefehl(QString name, QString beschreibung) : TBefehl(std::move(name), std::move(beschreibung)) {
  Parser.addPositionalArgument(QStringLiteral("DATEI"), QStringLiteral("Die neue Datenbankdatei (.ola)."));
  MindestArgumente = 1;
}

void TNeueDateiBefehl::UeberschreibenOption() {
  Parser.addOption(QCommandLineOption(QStringLiteral("ueberschreiben"), QStringLiteral("Eine vorhandene Datei ersetzen.")));
}

bool TNeueDateiBefehl::DarfAnlegen() const {
  const QString datei = Datei();
  // A missing file or the overwrite option allows creation; otherwise the refusal goes to the
  // error stream.
  if (!QFileInfo::exists(datei) || Parser.isSet(QStringLiteral("ueberschreiben"))) return true;
  Fehler() << "Die Datei \"" << datei << "\" existiert bereits. Mit --ueberschreiben wird sie ersetzt.\n";
  return false;
}

void TNeueDateiBefehl::KennwortHinweis(const QString& datei) {
  Aus() << "Hinweis: Der Administrator \"Admin\" hat noch kein Kennwort. Setzen Sie eines mit\n"
        << "  ola-cli kennwort \"" << datei << "\" --benutzer Admin\n";
}
