// ola-cli: the headless companion of the member program.

#include "cli/Befehl.h"
#include "cli/Befehle.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>
#include <exception>

namespace {

// Each command is created through its factory only to read its name and description.
void ZeigeUebersicht(QTextStream& aus) {
  aus << "ola-cli - Mitgliederverwaltung ohne Fenster\n\n"
      << "Aufruf: ola-cli BEFEHL [ARGUMENTE] [OPTIONEN]\n\n"
      << "Befehle:\n";
  for (const TBefehlsFabrik& fabrik : Befehlsliste()) {
    const auto befehl = fabrik();
    aus << "  " << befehl->Name().leftJustified(22) << befehl->Beschreibung() << "\n";
  }
  aus << "\n\"ola-cli BEFEHL --help\" zeigt die Optionen eines Befehls.\n"
      << "Ausgangscodes: 0 erfolgreich, 1 Fehler, 2 falscher Aufruf, 3 Anmeldung fehlgeschlagen, 4 fehlendes Recht.\n";
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("OLA Mitgliederverwaltung"));
  RegistriereBefehle();
  QStringList argumente = QCoreApplication::arguments();
  argumente.removeFirst();

  QTextStream aus(stdout);
  QTextStream fehler(stderr);
  // With no arguments the overview goes to stderr with ausAufruf; an explicit help request sends
  // it to stdout with ausOK.
  if (argumente.isEmpty() || argumente.first() == "--help" || argumente.first() == "-h" || argumente.first() == "hilfe") {
    ZeigeUebersicht(argumente.isEmpty() ? fehler : aus);
    return argumente.isEmpty() ? ausAufruf : ausOK;
  }
  // A command may be one word ("neu") or two ("bank blz").
  for (const TBefehlsFabrik& fabrik : Befehlsliste()) {
    auto befehl = fabrik();
    const QStringList woerter = befehl->Name().split(' ');
    // The first registered command whose words all match the leading arguments wins, so the order
    // of Befehlsliste decides between overlapping names.
    if (argumente.size() >= woerter.size() && argumente.mid(0, woerter.size()) == woerter) {
      QStringList rest = argumente.mid(woerter.size());
      // The command name is put back in front of the remaining arguments, in the place of the
      // program name.
      rest.prepend(befehl->Name());
      try {
        return befehl->Starte(rest);
      } catch (const std::exception& e) {
        // A file error the logic raises (a full disk, a vanished file).
        fehler << "Fehler: " << QString::fromStdString(e.what()) << "\n";
        return ausFehler;
      }
    }
  }
  // No command matched; the overview follows on stderr.
  fehler << "Unbekannter Befehl: " << argumente.first() << "\n\n";
  ZeigeUebersicht(fehler);
  return ausAufruf;
}
