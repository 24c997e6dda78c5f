/*
 * Connects the database commands to the terminal. TCliInteraktion prints messages to stderr and
 * answers questions with FrageAntwort, and passwords come from OLA_KENNWORT or a prompt with echo
 * switched off. The base classes copy their options into that interaction in MeldungenEinrichten,
 * which Oeffne calls before TOLA::Oeffne, so questions raised while opening already see the
 * answers. TDatenbankBefehl::Ausfuehren runs the fixed order: check the call, open and log in,
 * check the right, then MitDatenbank.
 */
#include "cli/Sitzung.h"

#include <QFileInfo>

#include <cstdio>
#include <termios.h>
#include <unistd.h>

int TCliInteraktion::Meldung(const QString& text, int art, int knoepfe, int vorgabe) {
  QString zeile = text;
  zeile.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  // A message with one button returns that button; with several, the button equal to FrageAntwort
  // is chosen and echoed, and otherwise the result of the default applies.
  const std::vector<int> knoepfeDerBox = KnoepfeDerMeldung(knoepfe);
  const bool frage = knoepfeDerBox.size() > 1;
  std::fprintf(stderr, "%s%s\n", art == mtFehler ? "Fehler: " : "", zeile.toLocal8Bit().constData());
  if (!frage) return knoepfeDerBox.front();
  for (int k : knoepfeDerBox)
    if (k == FrageAntwort) {
      std::fprintf(stderr, "-> %s\n", FrageAntwort == erJa ? "Ja" : "Nein");
      return k;
    }
  return ErgebnisDerVorgabe(knoepfe, vorgabe);
}

bool TCliInteraktion::KennwortHolen(const QString& frage, const char* umgebung, QString& kennwort) {
  // The environment variable wins even when it is set but empty, which yields an empty password.
  if (const char* wert = std::getenv(umgebung)) {
    kennwort = QString::fromLocal8Bit(wert);
    return true;
  }
  // Without a terminal, such as with piped input, stdin is not read and the password is empty, but
  // the call still reports success.
  if (!isatty(STDIN_FILENO)) {
    kennwort.clear();
    return true;
  }
  std::fprintf(stderr, "%s", frage.toLocal8Bit().constData());
  std::fflush(stderr);
  // Echo is switched off only for this one read and restored right after it, whether or not the
  // read succeeded.
  termios alt{};
  tcgetattr(STDIN_FILENO, &alt);
  termios ohneEcho = alt;
  ohneEcho.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  tcsetattr(STDIN_FILENO, TCSANOW, &ohneEcho);
  // At most 511 bytes are read; the trailing LF and any CR are removed.
  char puffer[512];
  const bool gelesen = std::fgets(puffer, sizeof puffer, stdin) != nullptr;
  tcsetattr(STDIN_FILENO, TCSANOW, &alt);
  std::fprintf(stderr, "\n");
  // End of input counts as a failed prompt.
  if (!gelesen) return false;
  kennwort = QString::fromLocal8Bit(puffer).remove('\n').remove('\r');
  return true;
}

bool TCliInteraktion::AnmeldungErfragen(const TOLA&, QString& name, QString& kennwort) {
  // Records that a login was asked for, so that Oeffne can report a failed open as a login
  // failure.
  AnmeldungVersucht = true;
  name = Benutzer;
  return KennwortHolen(QStringLiteral("Kennwort für %1: ").arg(Benutzer), "OLA_KENNWORT", kennwort);
}

bool TCliInteraktion::KennwortErfragen(const TOLA&, const QString& name, QString& kennwort) {
  return KennwortHolen(QStringLiteral("Kennwort für %1: ").arg(name), "OLA_KENNWORT", kennwort);
}

TLeseBefehl::TLeseBefehl(QString name, QString beschreibung) : TBefehl(std::move(name), std::move(beschreibung)) {
  Parser.addOption(QCommandLineOption(
      QStringLiteral("trotzdem-lesen"),
      QStringLiteral("Eine beschädigte Datei (falsche Prüfsumme, abgeschnittener letzter Datensatz) trotzdem lesen.")));
}

void TLeseBefehl::MeldungenEinrichten() {
  // Damage questions get "Ja" only with --trotzdem-lesen.
  Interaktion.FrageAntwort = Parser.isSet(QStringLiteral("trotzdem-lesen")) ? erJa : erNein;
  SetzeInteraktion(&Interaktion);
}

TSitzungsBefehl::TSitzungsBefehl(QString name, QString beschreibung)
    : TLeseBefehl(std::move(name), std::move(beschreibung)) {
  Parser.addOption(QCommandLineOption(QStringLiteral("benutzer"),
                                      QStringLiteral("Anmeldename (Vorgabe: Admin). Das Kennwort kommt aus der "
                                                     "Umgebungsvariablen OLA_KENNWORT oder wird am Terminal erfragt."),
                                      QStringLiteral("NAME")));
}

void TSitzungsBefehl::MeldungenEinrichten() {
  // The user name is set before the base sets the answer and installs the interaction.
  if (Parser.isSet(QStringLiteral("benutzer"))) Interaktion.Benutzer = Parser.value(QStringLiteral("benutzer"));
  TLeseBefehl::MeldungenEinrichten();
}

std::unique_ptr<TOLA> TSitzungsBefehl::Oeffne(const QString& datei, int& ausgang) {
  MeldungenEinrichten();
  auto db = TOLA::Oeffne(datei);
  // ausAnmeldung only if the login prompt ran; any other failed open is ausFehler.
  if (!db) ausgang = Interaktion.AnmeldungVersucht ? ausAnmeldung : ausFehler;
  return db;
}

TDatenbankBefehl::TDatenbankBefehl(QString name, QString beschreibung, const QString& dateiHilfe)
    : TSitzungsBefehl(std::move(name), std::move(beschreibung)) {
  Parser.addPositionalArgument(QStringLiteral("DATEI"), dateiHilfe);
  MindestArgumente = 1;
}

TDatenbankBefehl::TDatenbankBefehl(QString name, QString beschreibung, TDateiArgument datei)
    : TSitzungsBefehl(std::move(name), std::move(beschreibung)), FDateiIndex(datei.Index) {}

int TDatenbankBefehl::Ausfuehren() {
  if (const int aufruf = PruefeAufruf(); aufruf != ausOK) return aufruf;
  int ausgang = ausOK;
  // FDateiIndex is 0 for the constructor that adds DATEI itself; the TDateiArgument constructor
  // points it at the command's own argument.
  const auto db = Oeffne(Parser.positionalArguments().at(FDateiIndex), ausgang);
  if (!db) return ausgang;
  // The right is checked only after a successful login, and 0 means no right is needed.
  if (const quint32 recht = NoetigesRecht(); recht != 0 && !db->PruefeRecht(recht)) return ausRecht;
  return MitDatenbank(*db);
}

void TDatenbankBefehl::ArchivOption() {
  Parser.addOption(QCommandLineOption(QStringLiteral("archiv"), QStringLiteral("Das Archiv statt der Mitgliederliste.")));
}

int TDatenbankBefehl::Speichere(TOLA& db, const QString& erfolg) {
  if (!db.Speichere()) return ausFehler;
  Aus() << erfolg;
  return ausOK;
}

int TDatenbankBefehl::Speicherfehler() {
  Fehler() << "Fehler beim Speichern der Datei.\n";
  return ausFehler;
}
