// Writes a pain.008.001.08 file with 65,000 direct debits: the document is
// built from batch data, checked and saved atomically. Prints the time of
// each step; exit code 1 when everything together takes a second or more.
//
//   bench_sepa_xml [ZIELDATEI] [ANZAHL]

#include "bench/Messung.h"
#include "payments/SEPADirectDebit.h"
#include "payments/U_SEPARegeln.h"
#include "base/U_Datum.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <ctime>
#include <cstdio>
#include <functional>

namespace {

// A German IBAN with correct check digits for bank code and account number.
QString DeutscheIBAN(int blz, qint64 konto) {
  const QString bban = QStringLiteral("%1%2").arg(blz, 8, 10, QLatin1Char('0')).arg(konto, 10, 10, QLatin1Char('0'));
  const int pruefziffer = 98 - Modulo97(bban + QStringLiteral("131400"));
  return QStringLiteral("DE%1%2").arg(pruefziffer, 2, 10, QLatin1Char('0')).arg(bban);
}

TLastschriftAuftrag BeispielAuftrag(int anzahl) {
  static const QStringList kVornamen = {"Jürgen", "Änne", "Käthe", "Günther", "Özlem", "Hans", "Maria", "Björn"};
  static const QStringList kNachnamen = {"Weiß", "Müller", "Schröder", "Groß", "Meier", "Lüdenscheidt", "Schulz"};
  TLastschriftAuftrag auftrag;
  auftrag.Kontoinhaber = QStringLiteral("Turn- und Sportverein Groß-Umstadt 1862 e.V.");
  auftrag.IBAN = QStringLiteral("DE89370400440532013000");
  auftrag.Glaeubigerident = QStringLiteral("DE98ZZZ09999999999");
  auftrag.Abbuchungsdatum = Heute() + 7;
  auftrag.Buchungen.reserve(anzahl);
  for (int i = 0; i < anzahl; ++i) {
    TLastschriftBuchung b;
    b.Kontoinhaber = kNachnamen[i % kNachnamen.size()] + QStringLiteral(", ") + kVornamen[i % kVornamen.size()];
    b.IBAN = DeutscheIBAN(37040044 + i % 50, 532013000 + i);
    b.Betrag = float(12.5 + (i % 400) * 0.37);
    b.Mandatsreferenz = QStringLiteral("OLA-%1").arg(i + 1, 6, 10, QLatin1Char('0'));
    b.Mandatsdatum = Heute() - 400 - i % 300;
    b.Verwendungszweck = QStringLiteral("Mitgliedsbeitrag 2027\r\nMitglied %1 für Abteilung Fußball").arg(i + 1);
    if (i % 3 == 0) b.Kundenreferenz = QStringLiteral("BTR-2027-%1").arg(i + 1);
    auftrag.Buchungen.append(b);
  }
  return auftrag;
}

}  // namespace

using Messung::Sekunden;

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList argumente = app.arguments();
  const QString ziel = argumente.value(1, QDir::temp().filePath(QStringLiteral("bench_sepa_xml.xml")));
  const int anzahl = argumente.size() > 2 ? argumente[2].toInt() : 65000;

  const TLastschriftAuftrag auftrag = BeispielAuftrag(anzahl);
  const std::clock_t cpuStart = std::clock();
  std::unique_ptr<TDirectDebitInitiation> dokument;
  QStringList meldungen;
  bool gespeichert = false;
  const double aufbau = Sekunden([&] { dokument = ErstelleLastschriftDokument(auftrag, QStringLiteral("pain.008.001.08")); });
  const double pruefung = Sekunden([&] { meldungen = dokument->Pruefe(); });
  const double schreiben = Sekunden([&] { gespeichert = dokument->SpeichereDatei(ziel); });
  const double gesamt = aufbau + pruefung + schreiben;
  // Processor time as well: on a busy machine the wall clock says little.
  const double cpu = double(std::clock() - cpuStart) / CLOCKS_PER_SEC;

  std::printf("%d Lastschriften, pain.008.001.08, %lld Bytes -> %s\n", anzahl,
              static_cast<long long>(QFileInfo(ziel).size()), qPrintable(ziel));
  std::printf("Aufbau %.3f s, Pruefung %.3f s, Schreiben %.3f s, zusammen %.3f s (Prozessorzeit %.3f s)\n", aufbau,
              pruefung, schreiben, gesamt, cpu);
  std::printf("Meldungen der Pruefung: %lld\n", static_cast<long long>(meldungen.size()));
  if (!gespeichert || !meldungen.isEmpty()) return 2;
  return gesamt < 1.0 ? 0 : 1;
}
