#include "cli/BefehleKontoauszug.h"

#include "cli/Sitzung.h"
#include "core/U_Mitglied.h"
#include "core/U_OLA.h"
#include "core/U_Stammdaten.h"
#include "payments/U_Auszugsabgleich.h"
#include "payments/U_Kontoauszug.h"
#include "base/U_Datum.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>

namespace {

// Statements of a bank are a few megabytes at most.
constexpr qint64 kHoechstgroesse = 64 * 1024 * 1024;

QString Euro(qint64 cent, bool gutschrift) {
  return QStringLiteral("%1%2,%3")
      .arg(gutschrift ? QStringLiteral("+") : QStringLiteral("-"))
      .arg(cent / 100)
      .arg(cent % 100, 2, 10, QLatin1Char('0'));
}

class TKontoauszugBefehl : public TDatenbankBefehl {
 public:
  TKontoauszugBefehl()
      : TDatenbankBefehl(QStringLiteral("kontoauszug"),
                         QStringLiteral("Liest einen Kontoauszug (camt.053, camt.054 oder MT940) und schlägt zu jedem "
                                        "Posten das Mitglied vor: Rücklastschriften und Überweisungen von "
                                        "Rechnungszahlern. Die Datenbank bleibt unverändert.")) {
    Parser.addOption(QCommandLineOption(QStringLiteral("auszug"), QStringLiteral("Die Datei des Kontoauszugs."),
                                        QStringLiteral("DATEI")));
    JsonOption();
  }

 protected:
  quint32 NoetigesRecht() const override { return Recht::BeitragAnzeigen; }

  int PruefeAufruf() override {
    if (!Parser.isSet(QStringLiteral("auszug"))) return AufrufFehler(QStringLiteral("--auszug ist anzugeben."));
    QFile datei(Parser.value(QStringLiteral("auszug")));
    if (!datei.open(QIODevice::ReadOnly)) {
      Fehler() << "Der Kontoauszug \"" << datei.fileName() << "\" kann nicht gelesen werden.\n";
      return ausFehler;
    }
    if (datei.size() > kHoechstgroesse) {
      Fehler() << "Der Kontoauszug \"" << datei.fileName() << "\" ist größer als 64 MB.\n";
      return ausFehler;
    }
    QString fehler;
    if (!LiesKontoauszug(datei.readAll(), FAuszug, fehler)) {
      Fehler() << "Der Kontoauszug \"" << datei.fileName() << "\" kann nicht gelesen werden: " << fehler << "\n";
      return ausFehler;
    }
    return ausOK;
  }

  int MitDatenbank(TOLA& db) override {
    const std::vector<TAbgleichVorschlag> vorschlaege =
        GleicheAuszugAb(FAuszug, db, db.Stammdaten.BeitragsStichtag > 0 ? db.Stammdaten.BeitragsStichtag : Heute());
    QJsonArray liste;
    if (!Json()) Aus() << "Datum\tBetrag\tName\tArt\tMitglied\tSicherheit\tBegründung\tRückgabegrund\n";
    for (const TAbgleichVorschlag& v : vorschlaege) {
      const TAuszugsposten& p = FAuszug.Posten[v.Posten];
      const TMitglied* m = v.Mitgliedsnummer ? db.MitgliedNr(v.Mitgliedsnummer).Mitglied : nullptr;
      const QString mitglied = m ? m->NummerText() + QLatin1Char(' ') + m->NameVorname() : QString();
      const QString grund = p.Rueckgabegrund.isEmpty() ? QString()
                                                       : p.Rueckgabegrund + QStringLiteral(" ") +
                                                             RueckgabegrundText(p.Rueckgabegrund);
      if (Json()) {
        liste.append(QJsonObject{{"Buchungstag", p.Buchungstag ? DatumText(p.Buchungstag) : QString()},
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
                                 {"Entgelt", p.EntgeltCent}});
      } else {
        Aus() << (p.Buchungstag ? DatumText(p.Buchungstag) : QString()) << '\t' << Euro(p.Cent, p.Gutschrift) << ' '
              << p.Waehrung << '\t' << p.Name << '\t' << AbgleichArtText(v.Art) << '\t'
              << (m ? mitglied : QStringLiteral("nicht zugeordnet")) << '\t' << v.Sicherheit << '\t' << v.Begruendung
              << '\t' << grund << '\n';
      }
    }
    if (Json())
      GibJsonAus(QJsonObject{{"Format", FAuszug.Format}, {"Konto", FAuszug.KontoIBAN}, {"Posten", liste}});
    return ausOK;
  }

 private:
  TKontoauszug FAuszug;
};

}  // namespace

void RegistriereKontoauszugBefehle() { RegistriereBefehl<TKontoauszugBefehl>(); }
