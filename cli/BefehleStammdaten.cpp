#include "cli/BefehleStammdaten.h"

#include "cli/Sitzung.h"
#include "core/U_Stammdaten.h"
#include "base/U_Datum.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace {

QJsonValue Datum(qint32 tag) { return DatumText(tag, true); }

QJsonObject VereinskontoAlsJson(const TVereinskonto& k) {
  return {
      {"Schluessel", k.Schluessel},   {"Bezeichnung", k.Bezeichnung}, {"IBAN", k.IBAN},
      {"Bankleitzahl", k.Bankleitzahl}, {"Kontonummer", k.Kontonummer}, {"Kontoinhaber", k.Kontoinhaber},
      {"Bankname", k.Bankname},       {"Glaeubigerident", k.Glaeubigerident},
  };
}

QJsonObject AltersklasseAlsJson(const TAltKlasse& a) {
  return {{"BisAlter", a.BisAlter}, {"Betrag", double(a.Betrag)}, {"Verwendungszweck", a.Verwendungszweck}};
}

QJsonObject BeitragsklasseAlsJson(const TBtrKlasse& k) {
  QJsonArray altersklassen;
  for (const auto& a : k.Altersklassen) altersklassen.append(AltersklasseAlsJson(*a));
  return {
      {"Schluessel", k.Schluessel},
      {"Bezeichnung", k.Bezeichnung},
      {"Teilberechnung", k.Teilberechnung},
      {"Teilberechnungstext", Teilberechnungstext(k.Teilberechnung)},
      {"FaktorText", k.FaktorText},
      {"Familienbeitrag", k.Familienbeitrag},
      {"FamilienMax", k.FamilienMax},
      {"FamilienIst", k.FamilienIst},
      {"FamilienAlter", k.FamilienAlter},
      {"Altersklassen", altersklassen},
  };
}

QJsonObject TabelleAlsJson(const TTabVorlage& t) {
  QJsonArray spalten, sortierung;
  for (qint32 id : t.Spalten) spalten.append(id);
  for (qint32 id : t.Sortierung) sortierung.append(id);
  return {
      {"Titel", t.Titel},       {"Spalten", spalten},       {"Sortierung", sortierung},
      {"Filter", t.Filter},     {"Optionen", t.Optionen},   {"Optionen2", t.Optionen2},
      {"Gruppenmaske", qint64(t.Gruppenmaske)},
  };
}

QJsonObject StammdatenAlsJson(const TStammdaten& s) {
  QJsonArray konten, klassen, tabellen, gruppen;
  for (int i = 0; i < s.Vereinskonten.Anzahl(); ++i) konten.append(VereinskontoAlsJson(s.Vereinskonten[i]));
  for (int i = 0; i < s.Beitragsklassen.Anzahl(); ++i) klassen.append(BeitragsklasseAlsJson(s.Beitragsklassen[i]));
  for (int i = 0; i < s.Tabellen.Anzahl(); ++i) tabellen.append(TabelleAlsJson(s.Tabellen[i]));
  for (int k = 1; k <= MaxGruppen; ++k) gruppen.append(s.GruppenName(k));
  return {
      {"Vereinsbezeichnung", s.Vereinsbezeichnung},
      {"Postleitzahl", s.Postleitzahl},
      {"Ort", s.Ort},
      {"Gruendungsdatum", Datum(s.Gruendungsdatum)},
      {"Vereinsnummern", s.Vereinsnummern},
      {"StichtagArt", s.StichtagArt},
      {"StichtagLetztesJahr", Datum(s.StichtagLetztesJahr)},
      {"StichtagAktuellesJahr", Datum(s.StichtagAktuellesJahr)},
      {"StichtagFest", Datum(s.StichtagFest)},
      {"Stichtag", Datum(s.Stichtag)},
      {"JubilaeumsAlter", s.JubilaeumsAlter},
      {"EhrungsJahre", s.EhrungsJahre},
      {"GeburtstagsJahre", s.GeburtstagsJahre},
      {"BeitragsStichtagArt", s.BeitragsStichtagArt},
      {"BeitragsStichtagLetztesJahr", Datum(s.BeitragsStichtagLetztesJahr)},
      {"BeitragsStichtagAktuellesJahr", Datum(s.BeitragsStichtagAktuellesJahr)},
      {"BeitragsStichtagFest", Datum(s.BeitragsStichtagFest)},
      {"BeitragsStichtag", Datum(s.BeitragsStichtag)},
      {"Verwendungszweck", s.Verwendungszweck},
      {"GruppenAnzahl", s.GruppenAnzahl},
      {"Gruppennamen", gruppen},
      {"RuecklastschriftGruppe", s.GruppeFuerRuecklastschriften()},
      {"Vereinskonten", konten},
      {"Beitragsklassen", klassen},
      {"Tabellen", tabellen},
  };
}

// Plain text: one "Name: Wert" line per value; nested values are named by
// their path ("Beitragsklassen[1].Altersklassen[2].Betrag").
void GibTextAus(QTextStream& aus, const QString& pfad, const QJsonValue& wert, const QStringList& reihenfolge);

void GibObjektAus(QTextStream& aus, const QString& pfad, const QJsonObject& objekt, const QStringList& reihenfolge) {
  // QJsonObject sorts its keys; the order of the record is kept where known.
  QStringList schluessel;
  for (const QString& name : reihenfolge)
    if (objekt.contains(name)) schluessel << name;
  for (const QString& name : objekt.keys())
    if (!schluessel.contains(name)) schluessel << name;
  for (const QString& name : schluessel)
    GibTextAus(aus, pfad.isEmpty() ? name : pfad + '.' + name, objekt.value(name), reihenfolge);
}

void GibTextAus(QTextStream& aus, const QString& pfad, const QJsonValue& wert, const QStringList& reihenfolge) {
  if (wert.isObject()) {
    GibObjektAus(aus, pfad, wert.toObject(), reihenfolge);
  } else if (wert.isArray()) {
    const QJsonArray liste = wert.toArray();
    // A list of numbers (column ids) stays on one line; texts and records
    // get one line per entry.
    const bool zahlen = std::all_of(liste.begin(), liste.end(), [](const QJsonValue& v) { return v.isDouble(); });
    if (zahlen) {
      QStringList teile;
      for (const QJsonValue& v : liste) teile << v.toVariant().toString();
      aus << pfad << ": " << teile.join(';') << "\n";
      return;
    }
    if (liste.isEmpty()) aus << pfad << ": (keine)\n";
    for (int i = 0; i < liste.size(); ++i)
      GibTextAus(aus, pfad + '[' + QString::number(i + 1) + ']', liste.at(i), reihenfolge);
  } else if (wert.isBool()) {
    aus << pfad << ": " << (wert.toBool() ? "ja" : "nein") << "\n";
  } else {
    aus << pfad << ": " << wert.toVariant().toString() << "\n";
  }
}

// The order in which the fields are listed in plain text.
const QStringList Reihenfolge = {
    "Vereinsbezeichnung", "Postleitzahl", "Ort", "Gruendungsdatum", "Vereinsnummern", "StichtagArt",
    "StichtagLetztesJahr", "StichtagAktuellesJahr", "StichtagFest", "Stichtag", "JubilaeumsAlter", "EhrungsJahre",
    "GeburtstagsJahre", "BeitragsStichtagArt", "BeitragsStichtagLetztesJahr", "BeitragsStichtagAktuellesJahr",
    "BeitragsStichtagFest", "BeitragsStichtag", "Verwendungszweck", "GruppenAnzahl", "Gruppennamen",
    "RuecklastschriftGruppe", "Vereinskonten", "Beitragsklassen", "Tabellen",
    // accounts
    "Schluessel", "Bezeichnung", "IBAN", "Bankleitzahl", "Kontonummer", "Kontoinhaber", "Bankname",
    "Glaeubigerident",
    // classes
    "Teilberechnung", "Teilberechnungstext", "FaktorText", "Familienbeitrag", "FamilienMax", "FamilienIst",
    "FamilienAlter", "Altersklassen", "BisAlter", "Betrag",
    // templates
    "Titel", "Spalten", "Sortierung", "Filter", "Optionen", "Optionen2", "Gruppenmaske"};

class TStammdatenAnzeigen : public TDatenbankBefehl {
 public:
  TStammdatenAnzeigen()
      : TDatenbankBefehl(QStringLiteral("stammdaten"),
                         QStringLiteral("Zeigt die Vereinsstammdaten mit Vereinskonten und Beitragsklassen.")) {
    JsonOption();
  }

 protected:
  int MitDatenbank(TOLA& db) override {
    const QJsonObject daten = StammdatenAlsJson(db.Stammdaten);
    if (Json())
      GibJsonAus(daten);
    else
      GibObjektAus(Aus(), QString(), daten, Reihenfolge);
    return ausOK;
  }
};

}  // namespace

void RegistriereStammdatenBefehle() { RegistriereBefehl<TStammdatenAnzeigen>(); }
