#include "cli/BefehleOperationen.h"

#include "cli/Sitzung.h"
#include "core/U_Sortierung.h"

#include <QJsonArray>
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
    Parser.addOption(QCommandLineOption(QStringLiteral("schluessel"),
                                        QStringLiteral("Spaltennummern, durch Kommas getrennt; eine negative Nummer "
                                                       "sortiert absteigend (z. B. 21,22,3)."),
                                        QStringLiteral("LISTE")));
    ArchivOption();
    Parser.addOption(QCommandLineOption(QStringLiteral("datum"),
                                        QStringLiteral("Bezugsdatum für Alter und Jahre (Vorgabe: Stichtag)."),
                                        QStringLiteral("TT.MM.JJJJ")));
  }

 protected:
  int PruefeAufruf() override {
    if (!LeseSchluessel(Parser.value(QStringLiteral("schluessel")), FSchluessel))
      return AufrufFehler(QStringLiteral("--schluessel braucht 1 bis 256 Spaltennummern ungleich 0, z. B. 21,22,3."));
    FDatum = DatumOption(QStringLiteral("datum"));
    if (FDatum < 0)
      return AufrufFehler(QStringLiteral("Ungültiges Datum: \"%1\".").arg(Parser.value(QStringLiteral("datum"))));
    return ausOK;
  }
  quint32 NoetigesRecht() const override { return ArchivRecht(); }

  int MitDatenbank(TOLA& db) override {
    db.Sortiere(FSchluessel, FDatum, ImArchiv());
    const auto& liste = ImArchiv() ? db.Archiv : db.Mitglieder;
    return Speichere(db, (ImArchiv() ? QStringLiteral("Archiv") : QStringLiteral("Mitgliederliste")) +
                             QStringLiteral(" sortiert: %1 Mitglieder.\n").arg(liste.size()));
  }

 private:
  std::vector<int> FSchluessel;
  qint32 FDatum = 0;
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
    Parser.addPositionalArgument(QStringLiteral("ANDERE"), QStringLiteral("Die Datei zum Vergleichen."));
    JsonOption();
    MindestArgumente = 2;
  }

 protected:
  int MitDatenbank(TOLA& db) override {
    const QString andereDatei = Parser.positionalArguments().at(1);
    if (db.IstGeoeffnet(andereDatei)) {
      Fehler() << "Diese Datei ist bereits geöffnet. Geben Sie eine andere Datei an!\n";
      return ausFehler;
    }
    int ausgang = ausOK;
    const auto andere = Oeffne(andereDatei, ausgang);
    if (!andere) return ausgang;
    const TOLA::TVergleich v = db.VergleicheMit(*andere);
    if (Json()) {
      const QJsonObject gesamt{{"Zusaetzlich", Gruppe(v.Zusaetzlich)},
                               {"Geaendert", Gruppe(v.Geaendert)},
                               {"Fehlend", Gruppe(v.Fehlend)},
                               {"Identisch", v.Identisch},
                               {"Abgebrochen", v.Abgebrochen},
                               {"Meldung", v.Meldung}};
      GibJsonAus(gesamt);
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
    Parser.addOption(QCommandLineOption(QStringLiteral("speichern"), QStringLiteral("Selektion in diese Liste schreiben."),
                                        QStringLiteral("LISTE.ols")));
    Parser.addOption(QCommandLineOption(QStringLiteral("laden"), QStringLiteral("Die Mitglieder dieser Liste selektieren."),
                                        QStringLiteral("LISTE.ols")));
    Parser.addOption(QCommandLineOption(QStringLiteral("ohne-nachfrage"),
                                        QStringLiteral("Auch eine Liste einer anderen Datei oder eines anderen Vereins "
                                                       "laden.")));
  }

 protected:
  int PruefeAufruf() override {
    if (Parser.isSet(QStringLiteral("speichern")) == Parser.isSet(QStringLiteral("laden")))
      return AufrufFehler(QStringLiteral("Genau eine der Optionen --speichern und --laden angeben."));
    return ausOK;
  }

  int MitDatenbank(TOLA& db) override {
    if (Parser.isSet(QStringLiteral("speichern"))) {
      if (db.AnzahlSelektiert() == 0) {
        Fehler() << "Momentan sind keine Mitglieder selektiert.\n";
        return ausFehler;
      }
      if (!db.SpeichereSelektion(Parser.value(QStringLiteral("speichern")))) return ausFehler;
      Aus() << db.AnzahlSelektiert() << " selektierte Mitglieder gespeichert.\n";
      return ausOK;
    }
    const int nichtGefunden = db.LadeSelektion(Parser.value(QStringLiteral("laden")),
                                               !Parser.isSet(QStringLiteral("ohne-nachfrage")));
    if (nichtGefunden < 0) return ausFehler;
    return Speichere(db, nichtGefunden > 0
                             ? QStringLiteral("%1 Mitglieder wurden nicht gefunden und konnten folglich nicht "
                                              "selektiert werden.\n").arg(nichtGefunden)
                             : QStringLiteral("Alle %1 Mitglieder wurden selektiert.\n").arg(db.AnzahlSelektiert()));
  }
};

}  // namespace

void RegistriereOperationsBefehle() {
  RegistriereBefehl<TSortiere>();
  RegistriereBefehl<TVergleiche>();
  RegistriereBefehl<TSelektion>();
}
