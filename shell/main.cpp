// The member program: one instance per user, settings seeded, the program
// information confirmed once per edition, then the main window takes over.

#include "base/F_Allgemein.h"
#include "shell/F_Hauptfenster.h"
#include "shell/F_Interaktion.h"
#include "shell/F_Ueber.h"
#include "base/U_Einstellungen.h"
#include "base/U_Interaktion.h"
#include "base/U_Programm.h"

#include <QApplication>
#include <QFontDatabase>
#include <QIcon>
#include <QLocale>
#include <QLockFile>

#include <cstdlib>
#include <ctime>
#include <memory>

namespace {

constexpr int kHinweisDauer = 30000;  // ms

// Tahoma 10 pt for every window when it is installed; otherwise the
// system's own font stays.
void StandardschriftSetzen() {
  const QString tahoma = QStringLiteral("Tahoma");
  if (QFontDatabase::hasFamily(tahoma)) QApplication::setFont(QFont(tahoma, 10));
}

// Asks for the confirmation of the program information when this edition
// has not been confirmed yet. False when the user does not confirm.
bool ProgramminfoBestaetigen() {
  if (!ProgramminfoBestaetigungNoetig()) return true;
  if (ZeigeModal<TfrmUeber>(TfrmUeber::mdBestaetigen) != QDialog::Accepted) {
    Meldung(kMeldungNichtBestaetigt, mtFehler, kOK);
    return false;
  }
  ProgramminfoBestaetigt();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication anwendung(argc, argv);
  // The name also names the per-user settings folder, shared with ola-cli.
  QApplication::setApplicationName(kAnwendungstitel);
  // The desktop finds the menu entry and icon of an installed program.
  QGuiApplication::setDesktopFileName(QStringLiteral("ola"));
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("ola-mitgliederverwaltung")));
  HinweisDauerSetzen(kHinweisDauer);
  StandardschriftSetzen();
  // Dates "dd.MM.yyyy" and the decimal comma whatever the system says.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  DeutscheQtTexteLaden();

  // Messages from the start on are real message boxes.
  TFensterInteraktion interaktion;
  SetzeInteraktion(&interaktion);
  struct TZuruecksetzen {
    ~TZuruecksetzen() { SetzeInteraktion(nullptr); }
  } zuruecksetzen;

  const std::unique_ptr<QLockFile> sperre = InstanzSperren();
  if (!sperre) {
    Meldung(kMeldungLaeuftBereits, mtFehler, kOK);
    return 1;
  }

  EinstellungenVorbereiten();
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  if (!ProgramminfoBestaetigen()) return 1;

  int ergebnis = 0;
  {
    TfrmOLA hauptfenster;
    // The program ends with its main window: a window of its own that is
    // still open (and kept Qt from quitting) goes with it, so that no
    // invisible process holds the instance lock.
    QObject::connect(&anwendung, &QGuiApplication::lastWindowClosed, &hauptfenster, [&hauptfenster] {
      if (!hauptfenster.isVisible()) QCoreApplication::exit(0);
    });
    TWartefenster warten(QStringLiteral("Starte Mitgliederverwaltung"));
    if (hauptfenster.ProgrammStart(QApplication::arguments().mid(1))) ergebnis = anwendung.exec();
  }
  return ergebnis;
}
