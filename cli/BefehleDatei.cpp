/*
 * Provides four file commands. "neu" builds and writes a fresh database, "info" prints the header
 * values and sizes of an opened file, "speichern" rewrites an opened database, optionally under
 * another name or with Verschleiert switched off, and "sicherung" makes a numbered backup copy.
 * TNeu is a TNeueDateiBefehl that creates the database itself. The other three are
 * TDatenbankBefehl classes whose MitDatenbank receives an already opened database.
 */
#include "cli/BefehleDatei.h"

#include "cli/NeueDatei.h"
#include "cli/Sitzung.h"
#include "base/U_Datum.h"
#include "base/U_Einstellungen.h"

#include <QFileInfo>
#include <QJsonObject>

namespace {

class TNeu : public TNeueDateiBefehl {
 public:
  TNeu() : TNeueDateiBefehl(QStringLiteral("neu"), QStringLiteral("Legt eine neue Datenbank an.")) {
    UeberschreibenOption();
    // The option is inverted when passed to Erzeuge, so the empty member 001 is created unless it
    // is given.
    Parser.addOption(QCommandLineOption(QStringLiteral("ohne-mitglied"),
                                        QStringLiteral("Ohne das leere Mitglied 001 anlegen (etwa für einen Import, "
                                                       "der bei 1 beginnt).")));
  }

 protected:
  int Ausfuehren() override {
    if (!DarfAnlegen()) return ausFehler;
    const QString datei = Datei();
    TOLA db;
    db.Erzeuge(!Parser.isSet(QStringLiteral("ohne-mitglied")), true);
    // A failed save ends with ausFehler, and no success message or password hint is printed.
    if (!db.SpeichereUnter(datei, false)) return ausFehler;
    Aus() << "Neue Datenbank \"" << datei << "\" angelegt.\n";
    KennwortHinweis(datei);
    return ausOK;
  }
};

class TInfo : public TDatenbankBefehl {
 public:
  TInfo() : TDatenbankBefehl(QStringLiteral("info"), QStringLiteral("Zeigt die Kenndaten einer Datenbankdatei.")) {
    JsonOption();
  }

 protected:
  int MitDatenbank(TOLA& db) override {
    // The list keeps the output order for the text form, whereas a QJsonObject orders its keys by
    // name. The member and archive sizes are stored as qint64 so the QVariant holds a plain
    // integer.
    const QList<QPair<QString, QVariant>> werte = {
        {"DateiVersion", db.DateiVersion},
        {"Erstellungszeit", ZeitText(db.Erstellungszeit)},
        {"Aenderungszeit", ZeitText(db.Aenderungszeit)},
        {"Speicherzaehler", db.Speicherzaehler},
        {"Verschleiert", db.Verschleiert},
        {"Dateibeschreibung", db.Dateibeschreibung},
        {"Mitglieder", qint64(db.Mitglieder.size())},
        {"Archiv", qint64(db.Archiv.size())},
        {"GroesseBeimOeffnen", db.GroesseBeimOeffnen},
        {"GroesseStammdaten", db.GroesseStammdaten},
        {"GroesseMitglieder", db.GroesseMitglieder},
        {"GroesseArchiv", db.GroesseArchiv},
        {"AnzahlFremdfelder", db.AnzahlFremdfelder},
    };
    if (Json()) {
      QJsonObject objekt;
      for (const auto& [name, wert] : werte) objekt.insert(name, QJsonValue::fromVariant(wert));
      GibJsonAus(objekt);
    } else {
      for (const auto& [name, wert] : werte) {
        // Booleans print as "ja" or "nein". Every other value uses QVariant::toString.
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
    Parser.addOption(QCommandLineOption(QStringLiteral("unter"), QStringLiteral("Unter diesem Namen speichern."),
                                        QStringLiteral("ZIEL")));
    Parser.addOption(QCommandLineOption(QStringLiteral("unverschleiert"),
                                        QStringLiteral("Die Daten lokal nicht verschleiert speichern.")));
  }

 protected:
  int MitDatenbank(TOLA& db) override {
    if (Parser.isSet(QStringLiteral("unverschleiert"))) db.Verschleiert = false;
    // Without --unter the database is written back to its own file.
    const QString ziel = Parser.isSet(QStringLiteral("unter")) ? Parser.value(QStringLiteral("unter")) : db.Dateiname;
    // A different target that IstGeoeffnet reports as open is refused. Comparing absolute paths
    // lets "./a.ola" and "a.ola" count as the current file, which is allowed.
    if (Parser.isSet(QStringLiteral("unter")) && db.IstGeoeffnet(ziel) &&
        QFileInfo(ziel).absoluteFilePath() != QFileInfo(db.Dateiname).absoluteFilePath()) {
      Fehler() << "Diese Datei ist bereits geöffnet. Geben Sie eine andere Datei an!\n";
      return ausFehler;
    }
    // Save failures are reported through Speicherfehler, unlike the plain ausFehler used for
    // creating files.
    if (!db.SpeichereUnter(ziel, false)) return Speicherfehler();
    Aus() << "Gespeichert: " << ziel << "\n";
    return ausOK;
  }
};

class TSicherung : public TDatenbankBefehl {
 public:
  TSicherung()
      : TDatenbankBefehl(QStringLiteral("sicherung"),
                         QStringLiteral("Legt eine nummerierte Sicherungskopie einer Datenbank an.")) {}

 protected:
  int MitDatenbank(TOLA& db) override {
    if (!db.Sicherungskopie()) return ausFehler;
    // Setting 209 is read only after Sicherungskopie succeeded.
    Aus() << "Sicherungskopie Nummer " << EinstellungLesen(209) << " angelegt.\n";
    return ausOK;
  }
};

}  // namespace

// Registers the four file commands.
void RegistriereDateiBefehle() {
  RegistriereBefehl<TNeu>();
  RegistriereBefehl<TInfo>();
  RegistriereBefehl<TSpeichern>();
  RegistriereBefehl<TSicherung>();
}
