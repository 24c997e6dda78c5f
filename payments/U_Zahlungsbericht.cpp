/*
 * Builds the report lines of the payment check from the run totals kept in the master data. A
 * header gives member count and total. Each contribution class then gets its count and sum lines.
 * Classes on age classes with more than one age class get one block per age class. Columns are
 * joined with ";". Percentages have one decimal and a decimal comma. Anteil returns 0 for a zero
 * whole, and BalanceText compares a part's amount with what its member share of the total would
 * be.
 */
#include "payments/U_Zahlungsbericht.h"

#include "core/U_Mitglied.h"
#include "core/U_Stammdaten.h"

namespace {

QString Komma(QString text) { return text.replace(QLatin1Char('.'), QLatin1Char(',')); }

QString EinStellenText(double wert) {
  QString text = QString::number(wert, 'f', 1);
  // Small negative values such as -0.04 format as "-0.0". They are shown as "0.0", so no negative
  // zero appears.
  if (text == QLatin1String("-0.0")) text = QStringLiteral("0.0");
  return Komma(text);
}

// A zero whole yields 0 % instead of an infinite or undefined share.
double Anteil(double teil, double ganzes) { return ganzes != 0 ? 100.0 * teil / ganzes : 0.0; }

// "Rechenanzahl:;3 Mitglieder;12,5 %"
QString AnzahlZeile(const QString& titel, int anzahl, int gesamtanzahl) {
  // Singular only for exactly one member; 0 and 2 or more read "Mitglieder".
  return titel + QString::number(anzahl) + (anzahl == 1 ? QStringLiteral(" Mitglied;") : QStringLiteral(" Mitglieder;")) +
         ProzentText(Anteil(anzahl, gesamtanzahl));
}

// "Rechensumme:;120,00 €;12,5 %;+3,2 %"
QString SummenZeile(const QString& titel, double summe, int anzahl, double gesamtsumme, int gesamtanzahl) {
  return titel + EuroText(summe) + QLatin1Char(';') + ProzentText(Anteil(summe, gesamtsumme)) + QLatin1Char(';') +
         BalanceText(summe, anzahl, gesamtsumme, gesamtanzahl);
}

// Each age class gets a block of five lines, preceded by an empty line, with one empty line after
// the last block. Numbering starts at 1.
void Altersklassen(QStringList& zeilen, const TBtrKlasse& klasse, double gesamtsumme, int gesamtanzahl) {
  const QString pfeil = QStringLiteral("  >  ");
  for (int k = 0; k < klasse.AnzahlAltersklassen(); ++k) {
    const TAltKlasse& alt = *klasse.Altersklassen[static_cast<size_t>(k)];
    zeilen << QString();
    zeilen << pfeil + QStringLiteral("Altersklasse ") + QString::number(k + 1) + QStringLiteral(":;") +
                  alt.Verwendungszweck;
    zeilen << pfeil + QStringLiteral("Alter:;bis ") + QString::number(alt.BisAlter) + QStringLiteral(" Jahre");
    zeilen << AnzahlZeile(pfeil + QStringLiteral("Teilrechenanzahl:;"), alt.Anzahl, gesamtanzahl);
    zeilen << SummenZeile(pfeil + QStringLiteral("Teilrechensumme:;"), alt.Summe, alt.Anzahl, gesamtsumme,
                          gesamtanzahl);
  }
  zeilen << QString();
}

}  // namespace

QString ProzentText(double prozent) { return EinStellenText(prozent) + QStringLiteral(" %"); }

QString BalanceText(double summe, int anzahl, double gesamtsumme, int gesamtanzahl) {
  // With no members in the part or in total, or a zero total, there is no expected amount to
  // compare with, so 0,0 % is returned.
  if (anzahl <= 0 || gesamtanzahl <= 0 || gesamtsumme == 0) return ProzentText(0);
  // Expected amount = anzahl * gesamtsumme / gesamtanzahl. Example: 3 of 12 members, 400 € total,
  // so 100 € expected; a part sum of 120 € gives (1.2 - 1) * 100 = 20, shown "+20,0 %".
  const double balance = (summe / (anzahl * gesamtsumme / gesamtanzahl) - 1.0) * 100.0;
  const QString text = ProzentText(balance);
  // The sign follows what is shown: a balance that rounds to 0,0 % gets none.
  return balance > 0 && text != ProzentText(0) ? QLatin1Char('+') + text : text;
}

QStringList ZahlungsberichtZeilen(const TStammdaten& stammdaten) {
  const double gesamtsumme = stammdaten.Gesamtsumme();
  const int gesamtanzahl = stammdaten.Gesamtanzahl();
  // The test !(gesamtsumme > 0) also rejects a NaN total, not only zero and negative totals.
  if (!(gesamtsumme > 0) || gesamtanzahl <= 0) return {};

  QStringList zeilen;
  zeilen << QStringLiteral("Die Summe an Beiträgen entsteht durch;%1 Mitglieder.").arg(gesamtanzahl);
  zeilen << QStringLiteral("Die Gesamtsumme der Beiträge lautet;") + EuroText(gesamtsumme) + QLatin1Char('.');
  zeilen << QString() << QStringLiteral("Auflistung:") << QStringLiteral("-");
  for (int i = 0; i < stammdaten.Beitragsklassen.Anzahl(); ++i) {
    const TBtrKlasse& klasse = stammdaten.Beitragsklassen[i];
    // A rule separates classes. The first class needs none, since it follows the "-" written after
    // "Auflistung:".
    if (i > 0) zeilen << QStringLiteral("-");
    zeilen << QStringLiteral("Beitragsklasse ") + klasse.Schluessel + QStringLiteral(":;") + klasse.Bezeichnung;
    zeilen << (klasse.Familienbeitrag ? QStringLiteral("Option:;Familienbeitrag")
                                      : QStringLiteral("Option:;Altersklassen"));
    zeilen << AnzahlZeile(QStringLiteral("Rechenanzahl:;"), klasse.Gesamtanzahl(), gesamtanzahl);
    zeilen << SummenZeile(QStringLiteral("Rechensumme:;"), klasse.Gesamtsumme(), klasse.Gesamtanzahl(), gesamtsumme,
                          gesamtanzahl);
    // Family-contribution classes, and classes with a single age class, get no breakdown. A single
    // age class would repeat the class lines.
    if (!klasse.Familienbeitrag && klasse.AnzahlAltersklassen() > 1)
      Altersklassen(zeilen, klasse, gesamtsumme, gesamtanzahl);
  }
  return zeilen;
}
