#include "cli/BefehleDtaus.h"

#include "cli/Sitzung.h"
#include "core/U_Mitglied.h"
#include "payments/U_ZEB.h"
#include "base/U_Datum.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>

namespace {

QString ArtText(const TZEB& zeb) {
  return zeb.Dateiart() == TZEB::Gutschriften ? QStringLiteral("Gutschriften") : QStringLiteral("Lastschriften");
}

// "1.234,50" (the amount format of the totals, without the currency).
QString Betragstext(qint64 cent) {
  QString text = EuroText(static_cast<double>(cent) / 100.0);
  text.chop(2);
  return text;
}

double AufCent(float betrag) { return std::round(static_cast<double>(betrag) * 100.0) / 100.0; }

// The filled remittance lines joined with "//" (empty lines inside stay).
QString Zweckzeile(const TZEBBuchung& b) {
  int letzte = ZebDatei::Zweckzeilen;
  while (letzte > 0 && b.Zeile(letzte).isEmpty()) --letzte;
  QStringList zeilen;
  for (int k = 1; k <= letzte; ++k) zeilen << b.Zeile(k);
  return zeilen.join(QStringLiteral("//"));
}

QJsonObject BuchungAlsJson(int nummer, const TZEBBuchung& b) {
  QJsonArray zweck;
  for (const QString& zeile : b.Verwendungszweck) zweck.append(zeile);
  return {{"Nummer", nummer},
          {"Kontoinhaber", b.Kontoinhaber},
          {"Bankleitzahl", b.Bankleitzahl},
          {"Kontonummer", b.Kontonummer},
          {"Betrag", AufCent(b.Betrag)},
          {"Verwendungszweck", zweck}};
}

class TDtausZeige : public TLeseBefehl {
 public:
  TDtausZeige()
      : TLeseBefehl(QStringLiteral("dtaus zeige"), QStringLiteral("Zeigt eine Last- oder Gutschriftendatei.")) {
    Parser.addPositionalArgument(QStringLiteral("DATEI"), QStringLiteral("Die Buchungsdatei (.lsv oder .gsv)."));
    JsonOption();
    MindestArgumente = 1;
  }

 protected:
  int Ausfuehren() override {
    MeldungenEinrichten();
    const auto zeb = TZEB::Oeffne(Parser.positionalArguments().first());
    if (!zeb) return ausFehler;
    const TZEBStammsatz s = zeb->LiesStammsatz();
    const int n = zeb->AnzahlBuchungen();
    qint64 summe = 0;  // cents
    for (int i = 1; i <= n; ++i) summe += ZEBCent(zeb->LiesSatz(i).Betrag);
    if (Json()) {
      QJsonArray buchungen;
      for (int i = 1; i <= n; ++i) buchungen.append(BuchungAlsJson(i, zeb->LiesSatz(i)));
      const QJsonObject gesamt{{"Art", ArtText(*zeb)},
                               {"Kennung", s.Kennung},
                               {"Vereinsbezeichnung", s.Vereinsbezeichnung},
                               {"Bankleitzahl", s.Bankleitzahl},
                               {"Kontonummer", s.Kontonummer},
                               {"Referenznummer", s.Referenznummer},
                               {"Bankname", s.Bankname},
                               {"Beschreibung", s.Beschreibung},
                               {"Anzahl", n},
                               {"Summe", static_cast<double>(summe) / 100.0},
                               {"Buchungen", buchungen}};
      GibJsonAus(gesamt);
      return ausOK;
    }
    Aus() << ArtText(*zeb) << "\nVereinsbezeichnung: " << s.Vereinsbezeichnung
          << "\nBankleitzahl: " << s.Bankleitzahl << "\nKontonummer: " << s.Kontonummer
          << "\nReferenznummer: " << s.Referenznummer << QStringLiteral("\nEmpfänger: ") << s.Bankname
          << "\nBeschreibung: " << s.Beschreibung << "\nBuchungen: " << n
          << "\nSumme: " << EuroText(static_cast<double>(summe) / 100.0) << "\n";
    for (int i = 1; i <= n; ++i) {
      const TZEBBuchung b = zeb->LiesSatz(i);
      Aus() << "\n" << i << ": " << b.Kontoinhaber << " | " << b.Bankleitzahl << " - " << b.Kontonummer << " | "
            << EuroText(static_cast<double>(b.Betrag)) << " | " << Zweckzeile(b) << "\n";
    }
    return ausOK;
  }
};

class TDtausSumme : public TLeseBefehl {
 public:
  TDtausSumme()
      : TLeseBefehl(QStringLiteral("dtaus summe"),
                QStringLiteral("Zeigt die Kontrollsummen einer Last- oder Gutschriftendatei.")) {
    Parser.addPositionalArgument(QStringLiteral("DATEI"), QStringLiteral("Die Buchungsdatei (.lsv oder .gsv)."));
    MindestArgumente = 1;
  }

 protected:
  int Ausfuehren() override {
    MeldungenEinrichten();
    const auto zeb = TZEB::Oeffne(Parser.positionalArguments().first());
    if (!zeb) return ausFehler;
    try {
      const TZEBSumme s = zeb->Summiere();
      Aus() << QStringLiteral("Anzahl der Datensätze: ") << s.Buchungen << "\n"
            << QStringLiteral("Summe der Beträge in Euro: ") << Betragstext(s.BetraegeCent) << "\n"
            << QStringLiteral("Summe der Kontonummern: ") << s.Kontonummern << "\n"
            << QStringLiteral("Summe der Bankleitzahlen: ") << s.Bankleitzahlen << "\n";
    } catch (const EKonvertierungsfehler& fehler) {
      Fehler() << fehler.Meldung() << "\n";
      return ausFehler;
    }
    return ausOK;
  }
};

}  // namespace

void RegistriereDtausBefehle() {
  RegistriereBefehl<TDtausZeige>();
  RegistriereBefehl<TDtausSumme>();
}
