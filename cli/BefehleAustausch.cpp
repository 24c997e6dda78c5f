#include "cli/BefehleAustausch.h"

#include "cli/Sitzung.h"
#include "core/U_Altdateien.h"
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
  }

 protected:
  int PruefeAufruf() override {
    FText = Parser.value(QStringLiteral("text"));
    if (FText.isEmpty()) return AufrufFehler(QStringLiteral("Die Textdatei fehlt (--text EINGABE.txt)."));
    if (!LeseFelder(Parser.value(QStringLiteral("felder")), FCodes))
      return AufrufFehler(QStringLiteral("--felder braucht bekannte Feldcodes, durch Kommas getrennt, z. B. 10,20,21."));
    bool ok = false;
    FKopfzeilen = Parser.value(QStringLiteral("kopfzeilen")).toInt(&ok);
    if (!ok || FKopfzeilen < 0 || FKopfzeilen > 100)
      return AufrufFehler(QStringLiteral("--kopfzeilen muss 0 bis 100 sein."));
    return ausOK;
  }

  quint32 NoetigesRecht() const override { return Recht::Importieren | Recht::Massenaenderungen; }

  int MitDatenbank(TOLA& db) override {
    TTextimport import;
    import.Kopfzeilen = FKopfzeilen;
    if (!import.LadeDatei(FText) || !import.TabelleSichtbar) return ausFehler;
    for (int k = 1; k <= import.Spalten && k <= static_cast<int>(FCodes.size()); ++k)
      import.SetzeZuordnung(k, FCodes[k - 1]);
    const bool archiv = Parser.isSet(QStringLiteral("archiv"));
    // One member per row; the empty member 001 of a new file may have given way.
    if (!import.Importiere(db, archiv ? TImportziel::Archiv : TImportziel::Mitgliederliste, true)) return ausFehler;
    return Speichere(db, QString::number(import.Tabelle.size()) +
                             (archiv ? " Mitglieder ins Archiv importiert.\n" : " Mitglieder importiert.\n"));
  }

 private:
  QString FText;
  std::vector<int> FCodes;
  int FKopfzeilen = 1;
};

class TExportBefehl : public TDatenbankBefehl {
 public:
  TExportBefehl()
      : TDatenbankBefehl(QStringLiteral("export"),
                         QStringLiteral("Schreibt die Mitgliederliste als Textdatei (Semikolon, Windows-1252).")) {
    Parser.addOption(QCommandLineOption(QStringLiteral("ziel"), QStringLiteral("Die Textdatei, die entsteht."),
                                        QStringLiteral("AUSGABE.txt")));
  }

 protected:
  int PruefeAufruf() override {
    if (Parser.value(QStringLiteral("ziel")).isEmpty())
      return AufrufFehler(QStringLiteral("Die Zieldatei fehlt (--ziel AUSGABE.txt)."));
    return ausOK;
  }
  quint32 NoetigesRecht() const override { return Recht::BeitragAnzeigen; }
  int MitDatenbank(TOLA& db) override {
    return ExportiereMitglieder(db, Parser.value(QStringLiteral("ziel"))) ? ausOK : ausFehler;
  }
};

class TAltdateiBefehl : public TSitzungsBefehl {
 public:
  TAltdateiBefehl()
      : TSitzungsBefehl(QStringLiteral("altdatei"),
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
