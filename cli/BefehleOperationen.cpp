#include "cli/BefehleOperationen.h"

#include "cli/Sitzung.h"
#include "core/U_Sortierung.h"
#include "shell/U_Datum.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// "21,22,-3": 1 to 256 non-zero whole numbers.
bool LeseSchluessel(const QString& text, std::vector<int>& schluessel) {
  schluessel.clear();
  for (const QString& teil : text.split(QLatin1Char(','))) {
    bool ok = false;
    const int id = teil.trimmed().toInt(&ok);
    if (!ok || id == 0) return false;
    schluessel.push_back(id);
  }
  return !schluessel.empty() && schluessel.size() <= 256;
}

class TSortiere : public TDatenbankBefehl {
 public:
  TSortiere()
      : TDatenbankBefehl(QStringLiteral("sortiere"),
                         QStringLiteral("Sortiert die Mitgliederliste (oder das Archiv) stabil nach Spaltennummern und "
                                        "speichert die Datei.")) {
    Parser.addPositionalArgument(QStringLiteral("DATEI"), QStringLiteral("Die Datenbankdatei."));
    Parser.addOption(QCommandLineOption(QStringLiteral("schluessel"),
                                        QStringLiteral("Spaltennummern, durch Kommas getrennt; eine negative Nummer "
                                                       "sortiert absteigend (z. B. 21,22,3)."),
                                        QStringLiteral("LISTE")));
    Parser.addOption(QCommandLineOption(QStringLiteral("archiv"), QStringLiteral("Das Archiv statt der Mitgliederliste.")));
    Parser.addOption(QCommandLineOption(QStringLiteral("datum"),
                                        QStringLiteral("Bezugsdatum für Alter und Jahre (Vorgabe: Stichtag)."),
                                        QStringLiteral("TT.MM.JJJJ")));
    MindestArgumente = 1;
  }

 protected:
  int Ausfuehren() override {
    std::vector<int> schluessel;
    if (!LeseSchluessel(Parser.value(QStringLiteral("schluessel")), schluessel))
      return AufrufFehler(QStringLiteral("--schluessel braucht 1 bis 256 Spaltennummern ungleich 0, z. B. 21,22,3."));
    qint32 datum = 0;
    if (Parser.isSet(QStringLiteral("datum"))) {
      const QString text = Parser.value(QStringLiteral("datum"));
      if (!IstDatum(text)) return AufrufFehler(QStringLiteral("Ungültiges Datum: \"%1\".").arg(text));
      datum = TextZuDatum(text);
    }
    int ausgang = ausOK;
    const auto db = Oeffne(Parser.positionalArguments().first(), ausgang);
    if (!db) return ausgang;
    const bool archiv = Parser.isSet(QStringLiteral("archiv"));
    if (archiv && !db->PruefeRecht(Recht::Archiv)) return ausRecht;
    db->Sortiere(schluessel, datum, archiv);
    if (!db->Speichere()) return ausFehler;
    const auto& liste = archiv ? db->Archiv : db->Mitglieder;
    Aus() << (archiv ? "Archiv" : "Mitgliederliste") << " sortiert: " << liste.size() << " Mitglieder.\n";
    return ausOK;
  }
};

QJsonArray Gruppe(const std::vector<TMitglied*>& mitglieder) {
  QJsonArray liste;
  for (const TMitglied* m : mitglieder)
    liste.append(QJsonObject{{"Mitgliedsnummer", m->NummerText()}, {"Name", m->NameVorname()}});
  return liste;
}

class TVergleiche : public TDatenbankBefehl {
 public:
  TVergleiche()
      : TDatenbankBefehl(QStringLiteral("vergleiche"),
                         QStringLiteral("Vergleicht die Mitgliederliste mit der einer anderen Datenbankdatei.")) {
    Parser.addPositionalArgument(QStringLiteral("DATEI"), QStringLiteral("Die Datenbankdatei."));
    Parser.addPositionalArgument(QStringLiteral("ANDERE"), QStringLiteral("Die Datei zum Vergleichen."));
    Parser.addOption(QCommandLineOption(QStringLiteral("json"), QStringLiteral("Ausgabe als JSON.")));
    MindestArgumente = 2;
  }

 protected:
  int Ausfuehren() override {
    const QStringList argumente = Parser.positionalArguments();
    int ausgang = ausOK;
    const auto db = Oeffne(argumente[0], ausgang);
    if (!db) return ausgang;
    if (db->IstGeoeffnet(argumente[1])) {
      Fehler() << "Diese Datei ist bereits geöffnet. Geben Sie eine andere Datei an!\n";
      return ausFehler;
    }
    const auto andere = Oeffne(argumente[1], ausgang);
    if (!andere) return ausgang;
    const TOLA::TVergleich v = db->VergleicheMit(*andere);
    if (Parser.isSet(QStringLiteral("json"))) {
      const QJsonObject gesamt{{"Zusaetzlich", Gruppe(v.Zusaetzlich)},
                               {"Geaendert", Gruppe(v.Geaendert)},
                               {"Fehlend", Gruppe(v.Fehlend)},
                               {"Identisch", v.Identisch},
                               {"Abgebrochen", v.Abgebrochen},
                               {"Meldung", v.Meldung}};
      Aus() << QJsonDocument(gesamt).toJson(QJsonDocument::Indented);
      return ausOK;
    }
    const std::pair<const QString*, const std::vector<TMitglied*>*> gruppen[] = {
        {&v.TitelZusaetzlich, &v.Zusaetzlich}, {&v.TitelGeaendert, &v.Geaendert}, {&v.TitelFehlend, &v.Fehlend}};
    for (const auto& [titel, mitglieder] : gruppen) {
      if (mitglieder->empty()) continue;
      Aus() << *titel << " (" << mitglieder->size() << "):\n";
      for (const TMitglied* m : *mitglieder) Aus() << "  " << m->NummerText() << "  " << m->NameVorname() << "\n";
      Aus() << "\n";
    }
    QString meldung = v.Meldung;
    Aus() << meldung.replace(QStringLiteral("\r\n"), QStringLiteral("\n")) << "\n";
    return ausOK;
  }
};

class TSelektion : public TDatenbankBefehl {
 public:
  TSelektion()
      : TDatenbankBefehl(QStringLiteral("selektion"),
                         QStringLiteral("Speichert die Selektion als Selektionsliste (.ols) oder selektiert die "
                                        "Mitglieder einer Liste und speichert die Datenbank.")) {
    Parser.addPositionalArgument(QStringLiteral("DATEI"), QStringLiteral("Die Datenbankdatei."));
    Parser.addOption(QCommandLineOption(QStringLiteral("speichern"), QStringLiteral("Selektion in diese Liste schreiben."),
                                        QStringLiteral("LISTE.ols")));
    Parser.addOption(QCommandLineOption(QStringLiteral("laden"), QStringLiteral("Die Mitglieder dieser Liste selektieren."),
                                        QStringLiteral("LISTE.ols")));
    Parser.addOption(QCommandLineOption(QStringLiteral("ohne-nachfrage"),
                                        QStringLiteral("Auch eine Liste einer anderen Datei oder eines anderen Vereins "
                                                       "laden.")));
    MindestArgumente = 1;
  }

 protected:
  int Ausfuehren() override {
    const bool speichern = Parser.isSet(QStringLiteral("speichern"));
    const bool laden = Parser.isSet(QStringLiteral("laden"));
    if (speichern == laden) return AufrufFehler(QStringLiteral("Genau eine der Optionen --speichern und --laden angeben."));
    int ausgang = ausOK;
    const auto db = Oeffne(Parser.positionalArguments().first(), ausgang);
    if (!db) return ausgang;
    if (speichern) {
      if (db->AnzahlSelektiert() == 0) {
        Fehler() << "Momentan sind keine Mitgliedern selektiert.\n";
        return ausFehler;
      }
      if (!db->SpeichereSelektion(Parser.value(QStringLiteral("speichern")))) return ausFehler;
      Aus() << db->AnzahlSelektiert() << " selektierte Mitglieder gespeichert.\n";
      return ausOK;
    }
    const int nichtGefunden = db->LadeSelektion(Parser.value(QStringLiteral("laden")),
                                                !Parser.isSet(QStringLiteral("ohne-nachfrage")));
    if (nichtGefunden < 0) return ausFehler;
    if (!db->Speichere()) return ausFehler;
    if (nichtGefunden > 0)
      Aus() << nichtGefunden << " Mitglieder wurden nicht gefunden und konnten folglich nicht selektiert werden.\n";
    else
      Aus() << "Alle " << db->AnzahlSelektiert() << " Mitglieder wurden selektiert.\n";
    return ausOK;
  }
};

}  // namespace

void RegistriereOperationsBefehle() {
  RegistriereBefehl<TSortiere>();
  RegistriereBefehl<TVergleiche>();
  RegistriereBefehl<TSelektion>();
}
