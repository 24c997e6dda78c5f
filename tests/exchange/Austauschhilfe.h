#pragma once
// A generated member text file in the export format (head line, 27 fields,
// CR LF, Windows-1252) for the round trip import -> export, shared by the
// tests and the benchmark. Every member has an account, no credited years
// and no honour (the import has no field for either), and every text is
// trimmed, so the file must come back byte for byte. Some texts hold the
// separator, quotes and line breaks.

#include "exchange/U_Textexport.h"
#include "exchange/U_Textimport.h"
#include "base/U_Zeichensatz.h"
#include "base/U_Datum.h"

#include <QByteArray>
#include <QStringList>

#include <vector>

namespace Austausch {

// The field codes that read the 27 export fields back.
inline const std::vector<int>& ExportCodes() {
  static const std::vector<int> codes = {
      ifNummer,      ifNachname,     ifVorname,         ifZusatz,          ifStrasse,         ifPLZ,
      ifWohnort,     ifGeburtsdatum, ifGeschlecht,      ifFestnetz,        ifEMail,           ifEintritt,
      ifFrei,        ifEhrenmitglied, ifFrei,           ifAbteilungen,     ifGruppen,         ifBeitragsschluessel,
      ifBankleitzahl, ifKontonummer, ifKontoinhaber,    ifIBAN,            ifMandatsreferenz, ifMandatsdatum,
      ifEmpfaengerkonto, ifZahler,   ifBIC};
  return codes;
}

inline QString CodesText() {
  QStringList teile;
  for (const int c : ExportCodes()) teile.append(QString::number(c));
  return teile.join(u',');
}

// A small deterministic generator (no clock, no global state).
class TZahlen {
 public:
  explicit TZahlen(quint32 saat) : FWert(saat) {}
  quint32 Naechste() {
    FWert = FWert * 1664525u + 1013904223u;
    return FWert >> 8;
  }
  int Bis(int n) { return static_cast<int>(Naechste() % static_cast<quint32>(n)); }

 private:
  quint32 FWert;
};

inline QString Nummer(int n) { return n < 1000 ? QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')) : QString::number(n); }

inline QByteArray ErzeugeMitgliederdatei(int anzahl, quint32 saat = 4711) {
  static const QStringList nachnamen = {"Müller", "Schäfer", "Weiß", "O\"Neill", "Groß; Klein", "Becker",
                                        "Öztürk", "Lapa",   "Zoë",  "Meier-Lüdenscheidt"};
  static const QStringList vornamen = {"Anna", "Jürgen", "Æsa", "Eva", "Tom", "Renée", "Ute", "Ölaf"};
  static const QStringList orte = {"Köln", "München", "Bad Tölz", "Frankfurt am Main", "Zürich"};
  static const QStringList strassen = {"Hauptstraße 1", "Am Ring 12a", "Weg \"A\" 3", "Zeile 1\r\nHinterhaus",
                                       "Gasse; Nr. 4"};
  TZahlen z(saat);
  TMitglied leer;
  QByteArray datei = Cp1252::Kodiere(Exportzeile(leer, QStringLiteral(";"), true)) + "\r\n";
  const auto datum = [&z](int vonJahr, int jahre) {
    return DatumText(TagAus(vonJahr + z.Bis(jahre), 1 + z.Bis(12), 1 + z.Bis(28)));
  };
  for (int n = 1; n <= anzahl; ++n) {
    const QString nach = nachnamen[z.Bis(nachnamen.size())];
    QString gruppen;
    for (int g = 0; g < 8; ++g) gruppen += z.Bis(3) == 0 ? u'1' : u'0';
    const int zahler = z.Bis(5) == 0 ? 1 + z.Bis(anzahl) : 0;
    const QStringList felder = {
        Nummer(n),
        nach,
        vornamen[z.Bis(vornamen.size())],
        z.Bis(10) == 0 ? QStringLiteral("jun.") : QString(),
        strassen[z.Bis(strassen.size())],
        QString::number(10000 + z.Bis(89999)),
        orte[z.Bis(orte.size())],
        datum(1930, 90),
        z.Bis(2) ? QStringLiteral("m") : QStringLiteral("w"),
        QStringLiteral("0%1").arg(z.Naechste() % 100000000),
        QStringLiteral("mitglied%1@example.org").arg(n),
        datum(1980, 44),
        QStringLiteral("0"),
        z.Bis(20) == 0 ? datum(2000, 20) : QString(),
        QStringLiteral("0"),
        z.Bis(2) ? QStringLiteral("Fußball,Tennis") : QStringLiteral("Turnen"),
        gruppen,
        z.Bis(2) ? QStringLiteral("E") : QStringLiteral("KIND"),
        QString::number(10000000 + z.Bis(89999999)),
        QString::number(z.Naechste()),
        nach + QStringLiteral(", ") + vornamen[z.Bis(vornamen.size())],
        QStringLiteral("DE%1").arg(z.Naechste() % 100000000, 20, 10, QLatin1Char('0')),
        QStringLiteral("M-%1").arg(n),
        datum(2014, 10),
        z.Bis(2) ? QStringLiteral("HAUPT") : QStringLiteral("JUG"),
        zahler ? Nummer(zahler) : QString(),
        z.Bis(4) == 0 ? QStringLiteral("COBADEFFXXX") : QString()};
    QStringList zeile;
    for (const QString& f : felder) zeile.append(ExportFeld(f, QStringLiteral(";")));
    datei += Cp1252::Kodiere(zeile.join(u';')) + "\r\n";
  }
  return datei;
}

}  // namespace Austausch
