#include "cli/Befehl.h"

#include "base/U_Datum.h"
#include "base/U_Zeichensatz.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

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

QString TBefehl::Hilfetext() const {
  QString text = Parser.helpText();
  const qsizetype zeilenende = text.indexOf('\n');
  QString kopf = text.left(zeilenende);
  kopf.replace(QRegularExpression(QStringLiteral("^Usage: \\S+")), QStringLiteral("Aufruf: ola-cli ") + FName);
  kopf.replace(QStringLiteral("[options]"), QStringLiteral("[Optionen]"));
  return kopf + text.mid(zeilenende).replace("Options:", "Optionen:").replace("Arguments:", "Argumente:");
}

int TBefehl::AufrufFehler(const QString& text) {
  Fehler() << text << "\n\n" << Hilfetext();
  Fehler().flush();
  return ausAufruf;
}

void TBefehl::JsonOption() {
  Parser.addOption(QCommandLineOption(QStringLiteral("json"), QStringLiteral("Ausgabe als JSON.")));
}

bool TBefehl::Json() const { return Parser.isSet(QStringLiteral("json")); }

void TBefehl::GibJsonAus(const QJsonObject& objekt) { Aus() << QJsonDocument(objekt).toJson(QJsonDocument::Indented); }

qint32 TBefehl::DatumOption(const QString& name) const {
  if (!Parser.isSet(name)) return 0;
  const QString text = Parser.value(name);
  return IstDatum(text) ? TextZuDatum(text) : -1;
}

void TBefehl::ErsetzenOption() {
  FErsetzenOption = true;
  Parser.addOption(QCommandLineOption(
      QStringLiteral("ersetzen"),
      QStringLiteral("Zeichen, die OLA nicht speichern kann, durch den nächsten Buchstaben ersetzen (Ł -> L, ş -> s).")));
}

bool TBefehl::PruefeText(const QString& option, QString& wert) const {
  const QStringList fremde = Cp1252::FremdeZeichen(wert);
  if (fremde.isEmpty()) return true;
  const Cp1252::TErsatz ersatz = Cp1252::MitErsatz(wert);
  const bool ersetzen = FErsetzenOption && Parser.isSet(QStringLiteral("ersetzen"));
  if (ersetzen && ersatz.OhneErsatz.isEmpty()) {
    wert = ersatz.Text;
    return true;
  }
  Fehler() << "--" << option << " enthält Zeichen, die OLA nicht speichern kann: " << Cp1252::ZeichenAufzaehlung(fremde)
           << ".\n";
  if (!ersatz.OhneErsatz.isEmpty())
    Fehler() << "Für " << Cp1252::ZeichenAufzaehlung(ersatz.OhneErsatz)
             << " gibt es keinen ähnlichen Buchstaben; bitte ändern Sie den Wert.\n";
  else
    Fehler() << "Mit --ersetzen wird daraus „" << ersatz.Text << "“.\n";
  Fehler().flush();
  return false;
}

namespace {

// The option parser reports in English; the user reads German.
QString Deutsch(const QString& text) {
  static const struct {
    const char* muster;
    const char* deutsch;
  } uebersetzungen[] = {
      {"^Missing value after '(.*)'\\.$", "Nach „%1“ fehlt der Wert."},
      {"^Unexpected value after '(.*)'\\.$", "Nach „%1“ ist kein Wert erlaubt."},
      {"^Unknown option '(.*)'\\.$", "Unbekannte Option „%1“."},
      {"^Unknown options: (.*)\\.$", "Unbekannte Optionen: %1."},
  };
  for (const auto& u : uebersetzungen) {
    const QRegularExpressionMatch treffer = QRegularExpression(QString::fromLatin1(u.muster)).match(text);
    if (treffer.hasMatch()) return QString::fromUtf8(u.deutsch).arg(treffer.captured(1));
  }
  return text;
}

}  // namespace

int TBefehl::Starte(const QStringList& argumente) {
  QStringList mitProgramm = argumente;
  mitProgramm.prepend(QStringLiteral("ola-cli ") + FName);
  mitProgramm.removeAt(1);
  if (!Parser.parse(mitProgramm)) return AufrufFehler(Deutsch(Parser.errorText()));
  if (Parser.isSet("hilfe")) {
    Aus() << Hilfetext();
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
