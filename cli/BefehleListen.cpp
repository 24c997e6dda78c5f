#include "cli/BefehleListen.h"

#include "cli/Sitzung.h"
#include "base/U_Zeichensatz.h"
#include "lists/U_Selektion.h"
#include "base/U_Datum.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

const QString Alles = QStringLiteral("*");

// "VON..BIS" with an open side for a missing bound; a single value is both
// bounds.
void LeseBereich(const QString& wert, QString& von, QString& bis) {
  const qsizetype trenner = wert.indexOf(QStringLiteral(".."));
  if (trenner < 0) {
    von = bis = wert;
    return;
  }
  von = wert.left(trenner);
  bis = wert.mid(trenner + 2);
  if (von.isEmpty()) von = Alles;
  if (bis.isEmpty()) bis = Alles;
}

// The group number of a text: 1..32, or the name of a club group.
int LeseGruppe(const QString& text, const TStammdaten& stammdaten) {
  bool ok = false;
  const int zahl = text.toInt(&ok);
  if (ok) return zahl >= 1 && zahl <= MaxGruppen ? zahl : -1;
  for (int k = 1; k <= stammdaten.AngeboteneGruppen(); ++k)
    if (Cp1252::Gross(stammdaten.GruppenName(k).trimmed()) == Cp1252::Gross(text.trimmed())) return k;
  return -1;
}

class TSelektiere : public TDatenbankBefehl {
 public:
  TSelektiere()
      : TDatenbankBefehl(QStringLiteral("selektiere"),
                         QStringLiteral("Selektiert die Mitglieder, auf die alle Kriterien passen (wie die "
                                        "Gesamtselektion), und speichert die Datei.")) {
    Parser.addPositionalArgument(
        QStringLiteral("KRITERIEN"),
        QStringLiteral("FELD=WERT, Bereiche als VON..BIS (eine Seite darf fehlen). Felder: nachname, plz, ort, land, "
                       "geburt, alter, eintritt, mitgliedschaft, austritt, ehrung, bezahlt, blz, erstbuchung, "
                       "erstellt, geaendert (Bereiche); geschlecht=m|w; ehrenmitglied=ja|nein; abteilung=LISTE; "
                       "gruppe=NUMMER|NAME; zahlart=rechnung,lastschrift,mitfinanziert; klasse=SCHLÜSSEL; "
                       "vereinskonto=SCHLÜSSEL."),
        QStringLiteral("[KRITERIEN...]"));
    Parser.addOption(QCommandLineOption(QStringLiteral("nur-selektierte"),
                                        QStringLiteral("Nur selektierte Mitglieder berücksichtigen (UND).")));
    Parser.addOption(QCommandLineOption(QStringLiteral("beibehalten"),
                                        QStringLiteral("Vorhandene Selektion beibehalten (ODER).")));
    Parser.addOption(QCommandLineOption(QStringLiteral("nur-zeigen"),
                                        QStringLiteral("Nur anzeigen, welche Mitglieder passen; nichts speichern.")));
    JsonOption();
  }

 protected:
  int MitDatenbank(TOLA& db) override {
    TSelKriterien k;
    k.NurSelektierte = Parser.isSet(QStringLiteral("nur-selektierte"));
    k.SelektionBeibehalten = Parser.isSet(QStringLiteral("beibehalten"));
    for (const QString& kriterium : Parser.positionalArguments().mid(1)) {
      const QString fehler = LeseKriterium(kriterium, db.Stammdaten, k);
      if (!fehler.isEmpty()) return AufrufFehler(fehler);
    }
    if (const QString fehler = PruefeKriterien(k); !fehler.isEmpty()) return AufrufFehler(fehler);

    const bool anwenden = !Parser.isSet(QStringLiteral("nur-zeigen"));
    int anzahl = 0;
    try {
      anzahl = Selektiere(db, k, false);
    } catch (const EKonvertierungsfehler& e) {
      return AufrufFehler(e.Meldung());
    }
    // Which members match: the flags after applying, or a trial run on them.
    std::vector<const TMitglied*> treffer;
    if (anwenden && anzahl == 0) {
      // As in the window: only the message, the selection and the file stay.
      Fehler() << "Es wurden keine Mitglieder gefunden, auf welche die gewählten Eigenschaften passen. Die "
                  "Selektion bleibt unverändert.\n";
      return ausFehler;
    }
    if (anwenden) {
      Selektiere(db, k, true);
      if (!db.Speichere()) return ausFehler;
      for (const auto& m : db.Mitglieder)
        if (m->Selektiert) treffer.push_back(m.get());
    } else {
      std::vector<bool> vorher;
      for (const auto& m : db.Mitglieder) vorher.push_back(m->Selektiert);
      Selektiere(db, k, true);
      for (const auto& m : db.Mitglieder)
        if (m->Selektiert) treffer.push_back(m.get());
      // Put the flags back: nothing is saved, but the counters must agree.
      for (size_t i = 0; i < db.Mitglieder.size(); ++i) db.SetzeSelektion(*db.Mitglieder[i], vorher[i]);
    }
    Ausgeben(db, anzahl, treffer, anwenden);
    return ausOK;
  }

 private:
  // One "FELD=WERT"; the error text, empty when understood.
  static QString LeseKriterium(const QString& kriterium, const TStammdaten& stammdaten, TSelKriterien& k) {
    const qsizetype gleich = kriterium.indexOf(QLatin1Char('='));
    if (gleich <= 0) return QStringLiteral("Kriterium \"%1\" hat nicht die Form FELD=WERT.").arg(kriterium);
    const QString feld = kriterium.left(gleich).trimmed().toLower();
    const QString wert = kriterium.mid(gleich + 1);
    const struct {
      const char* name;
      QString TSelKriterien::*von;
      QString TSelKriterien::*bis;
    } bereiche[] = {
        {"nachname", &TSelKriterien::NameVon, &TSelKriterien::NameBis},
        {"plz", &TSelKriterien::PLZVon, &TSelKriterien::PLZBis},
        {"ort", &TSelKriterien::OrtVon, &TSelKriterien::OrtBis},
        {"land", &TSelKriterien::LandVon, &TSelKriterien::LandBis},
        {"geburt", &TSelKriterien::GebVon, &TSelKriterien::GebBis},
        {"alter", &TSelKriterien::AltVon, &TSelKriterien::AltBis},
        {"eintritt", &TSelKriterien::EinVon, &TSelKriterien::EinBis},
        {"mitgliedschaft", &TSelKriterien::MitglVon, &TSelKriterien::MitglBis},
        {"austritt", &TSelKriterien::AusVon, &TSelKriterien::AusBis},
        {"ehrung", &TSelKriterien::EhrVon, &TSelKriterien::EhrBis},
        {"bezahlt", &TSelKriterien::BezahltVon, &TSelKriterien::BezahltBis},
        {"blz", &TSelKriterien::BlzVon, &TSelKriterien::BlzBis},
        {"erstbuchung", &TSelKriterien::BuchungVon, &TSelKriterien::BuchungBis},
        {"erstellt", &TSelKriterien::ErstelltVon, &TSelKriterien::ErstelltBis},
        {"geaendert", &TSelKriterien::GeaendertVon, &TSelKriterien::GeaendertBis},
    };
    for (const auto& b : bereiche) {
      if (feld != QLatin1String(b.name)) continue;
      LeseBereich(wert, k.*(b.von), k.*(b.bis));
      return {};
    }
    const QString w = wert.trimmed().toLower();
    if (feld == QStringLiteral("geschlecht")) {
      if (w != QStringLiteral("m") && w != QStringLiteral("w"))
        return QStringLiteral("geschlecht: \"m\" oder \"w\" erwartet.");
      k.Maenner = w == QStringLiteral("m");
      k.Frauen = w == QStringLiteral("w");
    } else if (feld == QStringLiteral("ehrenmitglied")) {
      if (w != QStringLiteral("ja") && w != QStringLiteral("nein"))
        return QStringLiteral("ehrenmitglied: \"ja\" oder \"nein\" erwartet.");
      k.Ehrenmitglied = w == QStringLiteral("ja") ? TEhrenmitgliedFilter::Nur : TEhrenmitgliedFilter::Ohne;
    } else if (feld == QStringLiteral("abteilung")) {
      k.Abteilungen = wert;
    } else if (feld == QStringLiteral("gruppe")) {
      k.Gruppe = LeseGruppe(wert, stammdaten);
      if (k.Gruppe < 0) return QStringLiteral("Eine Gruppe \"%1\" gibt es nicht.").arg(wert);
    } else if (feld == QStringLiteral("zahlart")) {
      k.Rechnung = k.Lastschrift = k.Mitfinanziert = false;
      for (const QString& art : w.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (art.trimmed() == QStringLiteral("rechnung")) k.Rechnung = true;
        else if (art.trimmed() == QStringLiteral("lastschrift")) k.Lastschrift = true;
        else if (art.trimmed() == QStringLiteral("mitfinanziert")) k.Mitfinanziert = true;
        else return QStringLiteral("Unbekannte Zahlart \"%1\" (rechnung, lastschrift, mitfinanziert).").arg(art);
      }
    } else if (feld == QStringLiteral("klasse")) {
      k.Beitragsschluessel = wert;
    } else if (feld == QStringLiteral("vereinskonto")) {
      k.Vereinskonto = wert;
    } else {
      return QStringLiteral("Unbekanntes Feld \"%1\".").arg(feld);
    }
    return {};
  }

  void Ausgeben(const TOLA& db, int anzahl, const std::vector<const TMitglied*>& treffer, bool gespeichert) {
    if (Json()) {
      QJsonArray liste;
      for (const TMitglied* m : treffer)
        liste.append(QJsonObject{{"Mitgliedsnummer", m->NummerText()}, {"Name", m->NameVorname()}});
      GibJsonAus(QJsonObject{{"Anzahl", anzahl},
                             {"Mitglieder", db.AnzahlMitglieder()},
                             {"Gespeichert", gespeichert},
                             {"Selektiert", liste}});
      return;
    }
    Aus() << anzahl << " von " << db.AnzahlMitglieder() << " Mitgliedern passen"
          << (gespeichert ? " und sind jetzt selektiert (gespeichert)." : " (nichts gespeichert).") << "\n";
    for (const TMitglied* m : treffer) Aus() << m->NummerText() << "\t" << m->NameVorname() << "\n";
  }
};

}  // namespace

void RegistriereListenBefehle() { RegistriereBefehl<TSelektiere>(); }
