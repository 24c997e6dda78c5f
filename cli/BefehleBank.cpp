#include "cli/BefehleBank.h"

#include "cli/Befehl.h"
#include "payments/U_Bank.h"
#include "payments/U_BankStand.h"
#include "payments/U_BankVerzeichnis.h"
#include "base/U_Allgemein.h"
#include "base/U_Datum.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>

namespace {

const QCommandLineOption kVerzeichnisOption(QStringList{"verzeichnis"},
                                            QStringLiteral("Ordner mit OLA-BLZ.DAT und OLA-BLZ.IND (sonst neben dem Programm)."),
                                            QStringLiteral("ORDNER"));

// Base of the commands that read the directory.
class TBankBefehl : public TBefehl {
 public:
  using TBefehl::TBefehl;

 protected:
  void VerzeichnisOption() { Parser.addOption(kVerzeichnisOption); }
  std::unique_ptr<TBank> OeffneBank() {
    auto bank = Parser.isSet(kVerzeichnisOption) ? std::make_unique<TBank>(QStringList{Parser.value(kVerzeichnisOption)})
                                                 : std::make_unique<TBank>();
    if (!bank->Geoeffnet()) return nullptr;
    return bank;
  }
  // Account number as stored: without spaces, filled to ten digits.
  static QString KontoAufgefuellt(QString konto) {
    konto.remove(u' ');
    return konto.size() < 10 ? konto.rightJustified(10, u'0') : konto;
  }
  // "0001.01": the IBAN rule of the bank found last, with its version.
  static QString IBANRegelText(const TBank& bank) {
    return QStringLiteral("%1.%2")
        .arg(bank.IBANRegel(), 4, 10, QLatin1Char('0'))
        .arg(bank.IBANRegelVersion(), 2, 10, QLatin1Char('0'));
  }
};

class TBankVerzeichnis : public TBefehl {
 public:
  TBankVerzeichnis()
      : TBefehl(QStringLiteral("bank verzeichnis"), QStringLiteral("Erzeugt das BLZ-Verzeichnis aus der Bankleitzahlendatei der Bundesbank.")) {
    Parser.addOption(QCommandLineOption(QStringList{"aus"}, QStringLiteral("Bankleitzahlendatei der Bundesbank (Textformat, 168 Spalten)."), QStringLiteral("DATEI")));
    Parser.addOption(QCommandLineOption(QStringList{"nach"}, QStringLiteral("Zielordner für OLA-BLZ.DAT und OLA-BLZ.IND."), QStringLiteral("ORDNER")));
    Parser.addOption(QCommandLineOption(QStringList{"gueltig-ab"},
                                        QStringLiteral("Erster Gültigkeitstag der Datei (Vorgabe: das Datum JJJJMMTT im Dateinamen)."),
                                        QStringLiteral("TT.MM.JJJJ")));
    Parser.addOption(QCommandLineOption(QStringList{"gueltig-bis"},
                                        QStringLiteral("Letzter Gültigkeitstag (Vorgabe: der Tag vor dem nächsten Änderungstermin)."),
                                        QStringLiteral("TT.MM.JJJJ")));
  }

 protected:
  int Ausfuehren() override {
    if (!Parser.isSet("aus") || !Parser.isSet("nach")) return AufrufFehler(QStringLiteral("--aus und --nach sind anzugeben."));
    const qint32 ab = DatumOption(QStringLiteral("gueltig-ab"));
    const qint32 bis = DatumOption(QStringLiteral("gueltig-bis"));
    if (ab < 0 || bis < 0) return AufrufFehler(QString::fromUtf8("Ungültiges Datum bei --gueltig-ab oder --gueltig-bis."));
    // The validity: as given, else from the file name.
    TBankverzeichnisStand stand = BankStandAusDateiname(Parser.value("aus"));
    if (ab > 0) {
      stand.GueltigAb = ab;
      stand.GueltigBis = NaechsterAenderungstermin(ab + 1) - 1;
    }
    if (bis > 0) stand.GueltigBis = bis;
    if (stand.GueltigAb != 0 && stand.GueltigBis != 0 && stand.GueltigBis < stand.GueltigAb)
      return AufrufFehler(QString::fromUtf8("--gueltig-bis liegt vor dem ersten Gültigkeitstag."));
    // The Bundesbank file is never replaced by the directory built from it.
    const QDir nach(Parser.value("nach"));
    for (const char* name : {kBankDatenDatei, kBankIndexDatei, kBankStandDatei})
      if (!ZielIstKeineEingabe(nach.filePath(QString::fromLatin1(name)), {Parser.value("aus")})) return ausFehler;
    std::vector<TBanksatz> banken;
    TBundesbankAuskunft auskunft;
    QString fehler;
    int anzahl = 0;
    const bool gelesen = LiesBundesbankDatei(Parser.value("aus"), banken, fehler, &auskunft);
    stand.Bekannt = true;
    stand.MitIBANRegeln = auskunft.MitIBANRegeln;
    if (!gelesen || !SchreibeBankverzeichnis(banken, Parser.value("nach"), fehler, &anzahl) ||
        !SchreibeBankStand(Parser.value("nach"), stand, fehler)) {
      Fehler() << fehler << "\n";
      return ausFehler;
    }
    Aus() << anzahl << " Banken in " << Parser.value("nach") << " geschrieben.\n";
    Aus() << QStringLiteral("BLZ-Verzeichnis: ") << BankStandText(stand, Heute()) << "\n";
    if (!auskunft.MitIBANRegeln)
      Aus() << QString::fromUtf8("Hinweis: Die Datei hat nicht bei jeder Bank die Spalten der IBAN-Regel (169-174); "
                                 "diese Banken erhalten die Regel 0000.00. Die Bankleitzahlendatei der Bundesbank im "
                                 "aktuellen Format enthält die IBAN-Regeln.\n");
    if (stand.GueltigBis == 0)
      Aus() << QString::fromUtf8("Hinweis: Die Gültigkeit der Datei ist unbekannt (kein Datum JJJJMMTT im Dateinamen); "
                                 "mit --gueltig-ab lässt sie sich angeben.\n");
    if (auskunft.Geloescht > 0)
      Aus() << QString::fromUtf8("Hinweis: %1 Bankleitzahlen sind in dieser Datei als gelöscht gekennzeichnet.\n")
                   .arg(auskunft.Geloescht);
    return ausOK;
  }
};

class TBankBLZ : public TBankBefehl {
 public:
  TBankBLZ() : TBankBefehl(QStringLiteral("bank blz"), QStringLiteral("Zeigt die Daten einer Bank aus dem BLZ-Verzeichnis.")) {
    Parser.addPositionalArgument(QStringLiteral("BLZ"), QStringLiteral("Bankleitzahl (acht Ziffern)."));
    JsonOption();
    VerzeichnisOption();
    MindestArgumente = 1;
  }

 protected:
  int Ausfuehren() override {
    auto bank = OeffneBank();
    if (!bank) return ausFehler;
    if (!bank->SucheBLZ(Parser.positionalArguments().first())) {
      Fehler() << "Die angegebene Bankleitzahl wurde im BLZ-Verzeichnis nicht gefunden.\n";
      return ausFehler;
    }
    const QString verfahren = QStringLiteral("%1").arg(bank->Pruefverfahren(), 3, 10, QLatin1Char('0'));
    auto implementiert = [](bool ja) { return ja ? QStringLiteral(" (implementiert)") : QStringLiteral(" (nicht implementiert)"); };
    if (Json()) {
      const QJsonObject o{{"bankleitzahl", bank->Bankleitzahl()},
                          {"bezeichnung", bank->Bezeichnung()},
                          {"kurzbezeichnung", bank->Kurzbezeichnung()},
                          {"postleitzahl", bank->Postleitzahl()},
                          {"ort", bank->Ort()},
                          {"bic", bank->BIC()},
                          {"pruefverfahren", bank->Pruefverfahren()},
                          {"pruefverfahrenImplementiert", bank->PruefverfahrenImplementiert()},
                          {"ibanRegel", bank->IBANRegel()},
                          {"ibanRegelVersion", bank->IBANRegelVersion()},
                          {"ibanRegelImplementiert", bank->IBANRegelImplementiert()}};
      GibJsonAus(o);
      return ausOK;
    }
    Aus() << "Bankleitzahl:          " << bank->Bankleitzahl() << "\n"
          << "Bezeichnung:           " << bank->Bezeichnung() << "\n"
          << "Kurzbezeichnung:       " << bank->Kurzbezeichnung() << "\n"
          << "Sitz der Bank:         " << bank->Postleitzahl() << " " << bank->Ort() << "\n"
          << "Prüfziffernverfahren:  " << verfahren << implementiert(bank->PruefverfahrenImplementiert()) << "\n"
          << "BIC:                   " << bank->BIC() << "\n"
          << "IBAN-Regel:            " << IBANRegelText(*bank) << implementiert(bank->IBANRegelImplementiert()) << "\n";
    return ausOK;
  }
};

class TBankPruefe : public TBankBefehl {
 public:
  TBankPruefe()
      : TBankBefehl(QStringLiteral("bank pruefe"), QStringLiteral("Prüft Bankleitzahl und Kontonummer (und IBAN) und nennt den Prüfcode.")) {
    Parser.addPositionalArgument(QStringLiteral("BLZ"), QStringLiteral("Bankleitzahl."));
    Parser.addPositionalArgument(QStringLiteral("KONTO"), QStringLiteral("Kontonummer."));
    Parser.addOption(QCommandLineOption(QStringList{"iban"}, QStringLiteral("Zusätzlich zu prüfende IBAN."), QStringLiteral("IBAN")));
    Parser.addOption(QCommandLineOption(QStringList{"datei"},
                      QStringLiteral("Prüft jede Zeile \"BLZ KONTO [IBAN]\" (durch Leerraum getrennt) der Datei und gibt je Zeile BLZ, Konto und Code aus."),
                      QStringLiteral("DATEI")));
    VerzeichnisOption();
  }

 protected:
  int Ausfuehren() override {
    const QStringList argumente = Parser.positionalArguments();
    if (!Parser.isSet("datei") && argumente.size() < 2) return AufrufFehler(QStringLiteral("Zu wenige Argumente."));
    auto bank = OeffneBank();
    if (!bank) return ausFehler;
    if (Parser.isSet("datei")) return PruefeDatei(*bank, Parser.value("datei"));
    const int code = Parser.isSet("iban") ? bank->PruefeBankverbindung(argumente[0], argumente[1], Parser.value("iban"))
                                          : bank->PruefeKonto(argumente[0], argumente[1]);
    Aus() << code << " " << BankPruefcodeText(code) << "\n";
    return code == bpOK ? ausOK : ausFehler;
  }

 private:
  int PruefeDatei(TBank& bank, const QString& pfad) {
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly | QIODevice::Text)) {
      Fehler() << "Die Datei \"" << pfad << "\" kann nicht geöffnet werden.\n";
      return ausFehler;
    }
    while (!datei.atEnd()) {
      const QStringList teile = QString::fromUtf8(datei.readLine()).simplified().split(u' ');
      if (teile.size() < 2) continue;
      const int code = teile.size() >= 3 ? bank.PruefeBankverbindung(teile[0], teile[1], teile[2]) : bank.PruefeKonto(teile[0], teile[1]);
      Aus() << teile[0] << "\t" << teile[1] << "\t" << code << "\n";
    }
    return ausOK;
  }
};

class TBankIBAN : public TBankBefehl {
 public:
  TBankIBAN() : TBankBefehl(QStringLiteral("bank iban"), QStringLiteral("Erzeugt die IBAN zu Bankleitzahl und Kontonummer.")) {
    Parser.addPositionalArgument(QStringLiteral("BLZ"), QStringLiteral("Bankleitzahl (acht Ziffern)."));
    Parser.addPositionalArgument(QStringLiteral("KONTO"), QStringLiteral("Kontonummer (bis zehn Ziffern)."));
    VerzeichnisOption();
    MindestArgumente = 2;
  }

 protected:
  int Ausfuehren() override {
    auto bank = OeffneBank();
    if (!bank) return ausFehler;
    QString blz = Parser.positionalArguments()[0];
    blz.remove(u' ');
    const QString konto = KontoAufgefuellt(Parser.positionalArguments()[1]);
    const int code = bank->PruefeKonto(blz, konto);
    if (code != bpOK && code != bpKeinVerfahren) {
      Fehler() << "Keine IBAN: " << BankPruefcodeText(code) << ".\n";
      return ausFehler;
    }
    QString iban;
    switch (bank->BildeIBAN(blz, konto, iban)) {
      case TIBANErzeugung::Erzeugt:
        Aus() << iban << "\n";
        return ausOK;
      case TIBANErzeugung::KeineBerechnung:
        Fehler() << "Nach der IBAN-Regel " << IBANRegelText(*bank)
                 << " der Bank wird für diese Bankverbindung keine IBAN berechnet.\n";
        return ausFehler;
      default:
        Fehler() << "Für diese Bank kann die IBAN nicht automatisch berechnet werden (IBAN-Regel "
                 << IBANRegelText(*bank) << ").\n";
        return ausFehler;
    }
  }
};

}  // namespace

void RegistriereBankBefehle() {
  RegistriereBefehl<TBankVerzeichnis>();
  RegistriereBefehl<TBankBLZ>();
  RegistriereBefehl<TBankPruefe>();
  RegistriereBefehl<TBankIBAN>();
}
