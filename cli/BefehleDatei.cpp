#include "cli/BefehleDatei.h"

#include "cli/Sitzung.h"
#include "shell/U_Datum.h"
#include "shell/U_Einstellungen.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

class TNeu : public TBefehl {
 public:
  TNeu() : TBefehl(QStringLiteral("neu"), QStringLiteral("Legt eine neue Datenbank an.")) {
    Parser.addPositionalArgument(QStringLiteral("DATEI"), QStringLiteral("Die neue Datenbankdatei (.ola)."));
    Parser.addOption(QCommandLineOption(QStringLiteral("ueberschreiben"),
                                        QStringLiteral("Eine vorhandene Datei ersetzen.")));
    MindestArgumente = 1;
  }

 protected:
  int Ausfuehren() override {
    const QString datei = Parser.positionalArguments().first();
    if (QFileInfo::exists(datei) && !Parser.isSet(QStringLiteral("ueberschreiben"))) {
      Fehler() << "Die Datei \"" << datei << "\" existiert bereits. Mit --ueberschreiben wird sie ersetzt.\n";
      return ausFehler;
    }
    TOLA db;
    db.Erzeuge(true, true);
    if (!db.SpeichereUnter(datei, false)) return ausFehler;
    Aus() << "Neue Datenbank \"" << datei << "\" angelegt.\n";
    Aus() << "Hinweis: Der Administrator \"Admin\" hat noch kein Kennwort. Setzen Sie eines mit\n"
          << "  ola-cli kennwort \"" << datei << "\" --benutzer Admin\n";
    return ausOK;
  }
};

class TInfo : public TDatenbankBefehl {
 public:
  TInfo() : TDatenbankBefehl(QStringLiteral("info"), QStringLiteral("Zeigt die Kenndaten einer Datenbankdatei.")) {
    Parser.addPositionalArgument(QStringLiteral("DATEI"), QStringLiteral("Die Datenbankdatei."));
    Parser.addOption(QCommandLineOption(QStringLiteral("json"), QStringLiteral("Ausgabe als JSON.")));
    MindestArgumente = 1;
  }

 protected:
  int Ausfuehren() override {
    int ausgang = ausOK;
    const auto db = Oeffne(Parser.positionalArguments().first(), ausgang);
    if (!db) return ausgang;
    const QList<QPair<QString, QVariant>> werte = {
        {"DateiVersion", db->DateiVersion},
        {"Erstellungszeit", ZeitText(db->Erstellungszeit)},
        {"Aenderungszeit", ZeitText(db->Aenderungszeit)},
        {"Speicherzaehler", db->Speicherzaehler},
        {"Verschleiert", db->Verschleiert},
        {"Dateibeschreibung", db->Dateibeschreibung},
        {"Mitglieder", qint64(db->Mitglieder.size())},
        {"Archiv", qint64(db->Archiv.size())},
        {"GroesseBeimOeffnen", db->GroesseBeimOeffnen},
        {"GroesseStammdaten", db->GroesseStammdaten},
        {"GroesseMitglieder", db->GroesseMitglieder},
        {"GroesseArchiv", db->GroesseArchiv},
        {"AnzahlFremdfelder", db->AnzahlFremdfelder},
    };
    if (Parser.isSet(QStringLiteral("json"))) {
      QJsonObject objekt;
      for (const auto& [name, wert] : werte) objekt.insert(name, QJsonValue::fromVariant(wert));
      Aus() << QJsonDocument(objekt).toJson(QJsonDocument::Indented);
    } else {
      for (const auto& [name, wert] : werte) {
        const QString text = wert.typeId() == QMetaType::Bool ? (wert.toBool() ? "ja" : "nein") : wert.toString();
        Aus() << name << ": " << text << "\n";
      }
    }
    return ausOK;
  }
};

class TSpeichern : public TDatenbankBefehl {
 public:
  TSpeichern()
      : TDatenbankBefehl(QStringLiteral("speichern"),
                         QStringLiteral("Öffnet eine Datenbank und schreibt sie neu (auch unter anderem Namen).")) {
    Parser.addPositionalArgument(QStringLiteral("DATEI"), QStringLiteral("Die Datenbankdatei."));
    Parser.addOption(QCommandLineOption(QStringLiteral("unter"), QStringLiteral("Unter diesem Namen speichern."),
                                        QStringLiteral("ZIEL")));
    Parser.addOption(QCommandLineOption(QStringLiteral("unverschleiert"),
                                        QStringLiteral("Die Daten lokal nicht verschleiert speichern.")));
    MindestArgumente = 1;
  }

 protected:
  int Ausfuehren() override {
    int ausgang = ausOK;
    const auto db = Oeffne(Parser.positionalArguments().first(), ausgang);
    if (!db) return ausgang;
    if (Parser.isSet(QStringLiteral("unverschleiert"))) db->Verschleiert = false;
    const QString ziel = Parser.isSet(QStringLiteral("unter")) ? Parser.value(QStringLiteral("unter")) : db->Dateiname;
    if (Parser.isSet(QStringLiteral("unter")) && db->IstGeoeffnet(ziel) &&
        QFileInfo(ziel).absoluteFilePath() != QFileInfo(db->Dateiname).absoluteFilePath()) {
      Fehler() << "Diese Datei ist bereits geöffnet. Geben Sie eine andere Datei an!\n";
      return ausFehler;
    }
    if (!db->SpeichereUnter(ziel, false)) {
      Fehler() << "Fehler beim Speichern der Datei.\n";
      return ausFehler;
    }
    Aus() << "Gespeichert: " << ziel << "\n";
    return ausOK;
  }
};

class TSicherung : public TDatenbankBefehl {
 public:
  TSicherung()
      : TDatenbankBefehl(QStringLiteral("sicherung"),
                         QStringLiteral("Legt eine nummerierte Sicherungskopie einer Datenbank an.")) {
    Parser.addPositionalArgument(QStringLiteral("DATEI"), QStringLiteral("Die Datenbankdatei."));
    MindestArgumente = 1;
  }

 protected:
  int Ausfuehren() override {
    int ausgang = ausOK;
    const auto db = Oeffne(Parser.positionalArguments().first(), ausgang);
    if (!db) return ausgang;
    if (!db->Sicherungskopie()) return ausFehler;
    Aus() << "Sicherungskopie Nummer " << EinstellungLesen(209) << " angelegt.\n";
    return ausOK;
  }
};

}  // namespace

void RegistriereDateiBefehle() {
  RegistriereBefehl<TNeu>();
  RegistriereBefehl<TInfo>();
  RegistriereBefehl<TSpeichern>();
  RegistriereBefehl<TSicherung>();
}
