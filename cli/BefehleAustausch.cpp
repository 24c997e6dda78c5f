#include "cli/BefehleAustausch.h"

#include "cli/Sitzung.h"
#include "exchange/U_Altdateien.h"
#include "exchange/U_Textexport.h"
#include "exchange/U_Textimport.h"

namespace {

// "10,20,0,21": one field code per column of the text file.
bool LeseFelder(const QString& text, std::vector<int>& codes) {
  codes.clear();
  for (const QString& teil : text.split(u',')) {
    bool ok = false;
    const int code = teil.trimmed().toInt(&ok);
    if (!ok || code < 0 || ImportfeldKopf(code) == QStringLiteral("???")) return false;
    codes.push_back(code);
  }
  return !codes.empty();
}

class TImportBefehl : public TDatenbankBefehl {
 public:
  TImportBefehl()
      : TDatenbankBefehl(QStringLiteral("import"),
                         QStringLiteral("Importiert die Zeilen einer Textdatei als neue Mitglieder "
                                        "(Mitgliederliste oder Archiv) und speichert die Datenbank.")) {
    Parser.addPositionalArgument(QStringLiteral("DATEI"), QStringLiteral("Die Datenbankdatei."));
    Parser.addOption(QCommandLineOption(QStringLiteral("text"), QStringLiteral("Die Textdatei."),
                                        QStringLiteral("EINGABE.txt")));
    Parser.addOption(QCommandLineOption(
        QStringLiteral("felder"),
        QStringLiteral("Feldcode je Spalte, durch Kommas getrennt (0 = ignorieren, 10 = Mitgliedsnummer, "
                       "20 = Nachname, 21 = Vorname, ...)."),
        QStringLiteral("CODES")));
    Parser.addOption(QCommandLineOption(QStringLiteral("kopfzeilen"),
                                        QStringLiteral("Anzahl der Kopfzeilen (0..100, Vorgabe 1)."),
                                        QStringLiteral("N"), QStringLiteral("1")));
    Parser.addOption(
        QCommandLineOption(QStringLiteral("archiv"), QStringLiteral("Als ehemalige Mitglieder ins Archiv.")));
    MindestArgumente = 1;
  }

 protected:
  int Ausfuehren() override {
    const QString text = Parser.value(QStringLiteral("text"));
    if (text.isEmpty()) return AufrufFehler(QStringLiteral("Die Textdatei fehlt (--text EINGABE.txt)."));
    std::vector<int> codes;
    if (!LeseFelder(Parser.value(QStringLiteral("felder")), codes))
      return AufrufFehler(QStringLiteral("--felder braucht bekannte Feldcodes, durch Kommas getrennt, z. B. 10,20,21."));
    bool ok = false;
    const int kopf = Parser.value(QStringLiteral("kopfzeilen")).toInt(&ok);
    if (!ok || kopf < 0 || kopf > 100) return AufrufFehler(QStringLiteral("--kopfzeilen muss 0 bis 100 sein."));

    int ausgang = ausOK;
    const auto db = Oeffne(Parser.positionalArguments().first(), ausgang);
    if (!db) return ausgang;
    if (!db->PruefeRecht(Recht::Importieren | Recht::Massenaenderungen)) return ausRecht;

    TTextimport import;
    import.Kopfzeilen = kopf;
    if (!import.LadeDatei(text) || !import.TabelleSichtbar) return ausFehler;
    for (int k = 1; k <= import.Spalten && k <= static_cast<int>(codes.size()); ++k)
      import.SetzeZuordnung(k, codes[k - 1]);
    const bool archiv = Parser.isSet(QStringLiteral("archiv"));
    const size_t vorher = archiv ? db->Archiv.size() : db->Mitglieder.size();
    if (!import.Importiere(*db, archiv ? TImportziel::Archiv : TImportziel::Mitgliederliste, true)) return ausFehler;
    if (!db->Speichere()) return ausFehler;
    const size_t nachher = archiv ? db->Archiv.size() : db->Mitglieder.size();
    Aus() << (nachher - vorher) << (archiv ? " Mitglieder ins Archiv importiert.\n" : " Mitglieder importiert.\n");
    return ausOK;
  }
};

class TExportBefehl : public TDatenbankBefehl {
 public:
  TExportBefehl()
      : TDatenbankBefehl(QStringLiteral("export"),
                         QStringLiteral("Schreibt die Mitgliederliste als Textdatei (Semikolon, Windows-1252).")) {
    Parser.addPositionalArgument(QStringLiteral("DATEI"), QStringLiteral("Die Datenbankdatei."));
    Parser.addOption(QCommandLineOption(QStringLiteral("ziel"), QStringLiteral("Die Textdatei, die entsteht."),
                                        QStringLiteral("AUSGABE.txt")));
    MindestArgumente = 1;
  }

 protected:
  int Ausfuehren() override {
    const QString ziel = Parser.value(QStringLiteral("ziel"));
    if (ziel.isEmpty()) return AufrufFehler(QStringLiteral("Die Zieldatei fehlt (--ziel AUSGABE.txt)."));
    int ausgang = ausOK;
    const auto db = Oeffne(Parser.positionalArguments().first(), ausgang);
    if (!db) return ausgang;
    if (!db->PruefeRecht(Recht::BeitragAnzeigen)) return ausRecht;
    return ExportiereMitglieder(*db, ziel) ? ausOK : ausFehler;
  }
};

class TAltdateiBefehl : public TDatenbankBefehl {
 public:
  TAltdateiBefehl()
      : TDatenbankBefehl(QStringLiteral("altdatei"),
                         QStringLiteral("Liest eine Mitgliederliste älterer Datensatzversion (.ola mit .olz) und "
                                        "speichert sie im aktuellen Format.")) {
    Parser.addPositionalArgument(QStringLiteral("ALTDATEI"), QStringLiteral("Die alte Datei (.ola oder .~la)."));
    Parser.addOption(QCommandLineOption(QStringLiteral("ziel"), QStringLiteral("Die neue Datenbankdatei."),
                                        QStringLiteral("NEU.ola")));
    MindestArgumente = 1;
  }

 protected:
  int Ausfuehren() override {
    const QString ziel = Parser.value(QStringLiteral("ziel"));
    if (ziel.isEmpty()) return AufrufFehler(QStringLiteral("Die neue Datei fehlt (--ziel NEU.ola)."));
    // The notice before reading takes its default (OK); the questions about
    // damaged or mismatched files are answered by --trotzdem-lesen.
    MeldungenEinrichten();
    const auto db = OeffneAltdatei(Parser.positionalArguments().first());
    if (!db) return ausFehler;
    if (!db->SpeichereUnter(ziel, false)) return ausFehler;
    Aus() << db->AnzahlMitglieder() << " Mitglieder übernommen.\n";
    return ausOK;
  }
};

}  // namespace

void RegistriereAustauschBefehle() {
  RegistriereBefehl<TImportBefehl>();
  RegistriereBefehl<TExportBefehl>();
  RegistriereBefehl<TAltdateiBefehl>();
}
