#pragma once
// Base of every ola-cli command: owns its option parser, so "--help" and
// argument checks come for free. Exit codes: 0 ok, 1 error, 2 usage,
// 3 login failed, 4 missing right.

#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <functional>
#include <memory>
#include <vector>

class QJsonObject;

enum TAusgang : int { ausOK = 0, ausFehler = 1, ausAufruf = 2, ausAnmeldung = 3, ausRecht = 4 };

class TBefehl {
 public:
  TBefehl(QString name, QString beschreibung);
  virtual ~TBefehl() = default;

  const QString& Name() const { return FName; }
  const QString& Beschreibung() const { return FBeschreibung; }

  // Parses the arguments (the first one is the command name) and runs.
  int Starte(const QStringList& argumente);

 protected:
  // Set up options and positional arguments in the constructor of the command.
  QCommandLineParser Parser;
  // Positional arguments the command needs at least.
  int MindestArgumente = 0;
  virtual int Ausfuehren() = 0;

  static QTextStream& Aus();
  static QTextStream& Fehler();
  int AufrufFehler(const QString& text);
  QString Hilfetext() const;

  // The option "--json"; where it stands among the options is the command's.
  void JsonOption();
  bool Json() const;
  static void GibJsonAus(const QJsonObject& objekt);
  // The day of a date option "TT.MM.JJJJ": 0 when it is not given, -1 when it is no date.
  qint32 DatumOption(const QString& name) const;

  // Text options bound for a file hold only characters of the file's code
  // page. The option "--ersetzen" lets the command replace the others by
  // their nearest letters; without it PruefeText names them and gives false
  // (exit ausFehler, nothing written).
  void ErsetzenOption();
  bool PruefeText(const QString& option, QString& wert) const;

 private:
  QString FName;
  QString FBeschreibung;
  bool FErsetzenOption = false;
};

using TBefehlsFabrik = std::function<std::unique_ptr<TBefehl>()>;

// Every command registers itself here (cli/Befehle.cpp).
std::vector<TBefehlsFabrik>& Befehlsliste();

template <class T>
void RegistriereBefehl() {
  Befehlsliste().push_back([] { return std::make_unique<T>(); });
}
