#include "cli/Befehl.h"

#include <cstdio>

TBefehl::TBefehl(QString name, QString beschreibung) : FName(std::move(name)), FBeschreibung(std::move(beschreibung)) {
  Parser.setApplicationDescription(FBeschreibung);
  Parser.addOption(QCommandLineOption({"h", "help", "hilfe"}, "Zeigt diese Hilfe."));
}

QTextStream& TBefehl::Aus() {
  static QTextStream strom(stdout);
  return strom;
}

QTextStream& TBefehl::Fehler() {
  static QTextStream strom(stderr);
  return strom;
}

int TBefehl::AufrufFehler(const QString& text) {
  Fehler() << text << "\n\n" << Parser.helpText().replace("Usage:", "Aufruf:").replace("Options:", "Optionen:").replace("Arguments:", "Argumente:");
  Fehler().flush();
  return ausAufruf;
}

int TBefehl::Starte(const QStringList& argumente) {
  QStringList mitProgramm = argumente;
  mitProgramm.prepend(QStringLiteral("ola-cli ") + FName);
  mitProgramm.removeAt(1);
  if (!Parser.parse(mitProgramm)) return AufrufFehler(Parser.errorText());
  if (Parser.isSet("hilfe")) {
    Aus() << Parser.helpText().replace("Usage:", "Aufruf:").replace("Options:", "Optionen:").replace("Arguments:", "Argumente:");
    Aus().flush();
    return ausOK;
  }
  if (Parser.positionalArguments().size() < MindestArgumente) return AufrufFehler(QStringLiteral("Zu wenige Argumente."));
  const int ergebnis = Ausfuehren();
  Aus().flush();
  Fehler().flush();
  return ergebnis;
}

std::vector<TBefehlsFabrik>& Befehlsliste() {
  static std::vector<TBefehlsFabrik> liste;
  return liste;
}
