#include "cli/BefehleKontoauszug.h"

#include "cli/Sitzung.h"
#include "core/U_Mitglied.h"
#include "core/U_OLA.h"
#include "core/U_Stammdaten.h"
#include "payments/U_Auszugsabgleich.h"
#include "payments/U_Auszugsuebernahme.h"
#include "payments/U_Kontoauszug.h"
#include "base/U_Datum.h"
#include "base/U_Einstellungen.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

class TKontoauszugBefehl : public TDatenbankBefehl {
 public:
  TKontoauszugBefehl()
      : TDatenbankBefehl(QStringLiteral("kontoauszug"),
                         QStringLiteral("Liest einen Kontoauszug (camt.053, camt.054 oder MT940) und schlägt zu jedem "
                                        "Posten das Mitglied vor: Rücklastschriften und Überweisungen von "
                                        "Rechnungszahlern. Ohne --uebernehmen bleibt die Datenbank unverändert.")) {
    Parser.addOption(QCommandLineOption(QStringLiteral("auszug"), QStringLiteral("Die Datei des Kontoauszugs."),
                                        QStringLiteral("DATEI")));
    Parser.addOption(QCommandLineOption(
        QStringLiteral("uebernehmen"),
        QStringLiteral("Übernimmt jeden Vorschlag ab der Mindestsicherheit (nach einer Sicherungskopie) und "
                       "speichert die Datenbank; ein schon übernommener Posten ändert nichts mehr.")));
    Parser.addOption(QCommandLineOption(QStringLiteral("mindestens"),
                                        QStringLiteral("Mindestsicherheit für --uebernehmen, 1 bis 100 (Vorgabe %1).")
                                            .arg(kSichereZuordnung),
                                        QStringLiteral("N")));
    JsonOption();
  }

 protected:
  bool Uebernehmen() const { return Parser.isSet(QStringLiteral("uebernehmen")); }
  bool SchreibtDatenbank() const override { return Uebernehmen(); }
  quint32 NoetigesRecht() const override {
    return Uebernehmen() ? Recht::BeitragAnzeigen | Recht::BeitragBearbeiten | Recht::Gruppen | Recht::NotizenBearbeiten
                         : Recht::BeitragAnzeigen;
  }

  int PruefeAufruf() override {
    if (!Parser.isSet(QStringLiteral("auszug"))) return AufrufFehler(QStringLiteral("--auszug ist anzugeben."));
    if (Parser.isSet(QStringLiteral("mindestens"))) {
      bool ok = false;
      FMindestens = Parser.value(QStringLiteral("mindestens")).toInt(&ok);
      if (!ok || FMindestens < 1 || FMindestens > 100)
        return AufrufFehler(QStringLiteral("--mindestens erwartet eine Zahl von 1 bis 100."));
      if (!Uebernehmen()) return AufrufFehler(QStringLiteral("--mindestens gilt nur mit --uebernehmen."));
    }
    QString fehler;
    if (!LiesKontoauszugsdatei(Parser.value(QStringLiteral("auszug")), FAuszug, fehler)) {
      Fehler() << fehler << "\n";
      return ausFehler;
    }
    return ausOK;
  }

  int MitDatenbank(TOLA& db) override {
    const std::vector<TAbgleichVorschlag> vorschlaege = GleicheAuszugAb(FAuszug, db);
    if (const QString hinweis = FremdesKontoHinweis(FAuszug, db); !hinweis.isEmpty())
      Fehler() << "Hinweis: " << hinweis << "\n";
    std::vector<QString> uebernahme(vorschlaege.size());
    if (Uebernehmen()) {
      const int ausgang = Uebernimm(db, vorschlaege, uebernahme);
      if (ausgang != ausOK) return ausgang;
    }
    QJsonArray liste;
    if (!Json())
      Aus() << "Datum\tBetrag\tName\tArt\tMitglied\tSicherheit\tBegründung\tRückgabegrund"
            << (Uebernehmen() ? "\tÜbernahme" : "") << "\n";
    for (const TAbgleichVorschlag& v : vorschlaege) {
      const TAuszugsposten& p = FAuszug.Posten[v.Posten];
      const TMitglied* m = v.Mitgliedsnummer ? db.MitgliedNr(v.Mitgliedsnummer).Mitglied : nullptr;
      const QString mitglied = m ? m->NummerText() + QLatin1Char(' ') + m->NameVorname() : QString();
      const QString grund = p.Rueckgabegrund.isEmpty() ? QString()
                                                       : p.Rueckgabegrund + QStringLiteral(" ") +
                                                             RueckgabegrundText(p.Rueckgabegrund);
      if (Json()) {
        QJsonObject posten{{"Buchungstag", p.Buchungstag ? DatumText(p.Buchungstag) : QString()},
                           {"Cent", p.Gutschrift ? p.Cent : -p.Cent},
                           {"Waehrung", p.Waehrung},
                           {"Name", p.Name},
                           {"IBAN", p.IBAN},
                           {"Verwendungszweck", p.Verwendungszweck},
                           {"Bankreferenz", p.Bankreferenz},
                           {"Art", AbgleichArtText(v.Mitgliedsnummer ? v.Art : TAbgleichArt::NichtZugeordnet)},
                           {"Mitglied", m ? m->NummerText() : QString()},
                           {"Sicherheit", v.Sicherheit},
                           {"Begruendung", v.Begruendung},
                           {"Rueckgabegrund", p.Rueckgabegrund},
                           {"Entgelt", p.EntgeltCent}};
        if (Uebernehmen()) posten.insert(QStringLiteral("Uebernahme"), uebernahme[v.Posten]);
        liste.append(posten);
      } else {
        Aus() << (p.Buchungstag ? DatumText(p.Buchungstag) : QString()) << '\t' << p.BetragText() << '\t' << p.Name
              << '\t' << AbgleichArtText(v.Art) << '\t' << (m ? mitglied : QStringLiteral("nicht zugeordnet")) << '\t'
              << v.Sicherheit << '\t' << v.Begruendung << '\t' << grund;
        if (Uebernehmen()) Aus() << '\t' << uebernahme[v.Posten];
        Aus() << '\n';
      }
    }
    if (Json())
      GibJsonAus(QJsonObject{{"Format", FAuszug.Format}, {"Konto", FAuszug.KontoIBAN}, {"Posten", liste}});
    else if (Uebernehmen())
      Aus() << FZusammenfassung;
    return ausOK;
  }

 private:
  // Applies every proposal from the threshold on, after a backup, and saves;
  // the text per entry goes into 'uebernahme'. Nothing new: no backup, no save.
  int Uebernimm(TOLA& db, const std::vector<TAbgleichVorschlag>& vorschlaege, std::vector<QString>& uebernahme) {
    std::vector<TAbgleichVorschlag> sicher;
    int unsicher = 0, bekannt = 0;
    for (const TAbgleichVorschlag& v : vorschlaege) {
      const bool zugeordnet = v.Mitgliedsnummer != 0 && v.Art != TAbgleichArt::NichtZugeordnet;
      if (zugeordnet && PostenSchonUebernommen(db, FAuszug.Posten[v.Posten])) {
        uebernahme[v.Posten] = QStringLiteral("bereits übernommen");
        ++bekannt;
      } else if (zugeordnet && v.Sicherheit >= FMindestens) {
        sicher.push_back(v);
      } else {
        uebernahme[v.Posten] = zugeordnet ? QStringLiteral("nicht übernommen: Sicherheit unter %1").arg(FMindestens)
                                          : QStringLiteral("nicht übernommen: nicht zugeordnet");
        ++unsicher;
      }
    }
    if (sicher.empty()) {
      FZusammenfassung = QStringLiteral("Nichts zu übernehmen (bereits übernommen: %1, nicht übernommen: %2). Die "
                                        "Datenbank bleibt unverändert.\n")
                             .arg(bekannt)
                             .arg(unsicher);
      return ausOK;
    }
    if (!db.Sicherungskopie()) {
      Fehler() << "Ohne Sicherungskopie wird nichts übernommen.\n";
      return ausFehler;
    }
    const TUebernahmebericht bericht = UebernimmAuszug(db, FAuszug, sicher);
    for (const TUebernahmeZeile& z : bericht.Zeilen) uebernahme[z.Posten] = z.Text;
    if (!db.Speichere()) return Speicherfehler();
    FZusammenfassung = QStringLiteral("Übernommen: %1, bereits übernommen: %2, nicht übernommen: %3. Sicherungskopie "
                                      "Nummer %4 angelegt.\n")
                           .arg(bericht.Uebernommen)
                           .arg(bekannt + bericht.SchonUebernommen)
                           .arg(unsicher + bericht.Nicht)
                           .arg(EinstellungLesen(esSicherungsdatei));
    return ausOK;
  }

  int FMindestens = kSichereZuordnung;
  QString FZusammenfassung;
  TKontoauszug FAuszug;
};

}  // namespace

void RegistriereKontoauszugBefehle() { RegistriereBefehl<TKontoauszugBefehl>(); }
