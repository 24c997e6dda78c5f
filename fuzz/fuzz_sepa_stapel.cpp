// Fuzz target: a SEPA batch file (".rok") of any content opens with a
// message or reads record by record, sums, searches and sorts without a
// crash.
//   build-fuzz/fuzz/fuzz_sepa_stapel -max_total_time=60

#include "fuzz/FuzzHilfe.h"

#include "payments/U_SEPA.h"

#include <QFile>
#include <QtEndian>

#include <limits>

std::vector<TFuzzSaat> FuzzSaaten() {
  const QString pfad = FuzzOrdner() + QStringLiteral("/saat.rok");
  std::vector<TFuzzSaat> saaten;
  {
    auto stapel = TSepa::Anlegen(pfad);
    if (!stapel) return saaten;
    TSepaStammsatz stamm = TSepaStammsatz::Leer();
    stamm.Kontoschluessel = QStringLiteral("HAUPT");
    stamm.Beschreibung = QStringLiteral("Beiträge 2026");
    stamm.Abbuchungsdatum = 46000;
    stapel->SchreibeStammsatz(stamm);
    for (int i = 0; i < 3; ++i) {
      TSepaBuchung b;
      b.Kontoinhaber = QStringLiteral("Müller, Anna %1").arg(i);
      b.IBAN = QStringLiteral("DE02120300000000202051");
      b.Mandatsreferenz = QStringLiteral("M-%1").arg(i);
      b.Mandatsdatum = 45000 + i;
      b.Buchungsart = 2;
      b.Betrag = 12.5f * static_cast<float>(i + 1);
      b.Verwendungszweck = QStringLiteral("Beitrag\r\nZeile 2");
      stapel->HaengeAn(b);
    }
  }
  QFile datei(pfad);
  if (!datei.open(QIODevice::ReadOnly)) return saaten;
  const QByteArray stapel = datei.readAll();
  saaten.push_back({QStringLiteral("stapel.rok"), stapel});
  // Once found: amounts of 3e38, infinity and NaN made the total overflow.
  QByteArray kaputt = stapel;
  const float betraege[] = {3e38f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()};
  for (int i = 0; i < 3 && (i + 2) * SepaDatei::Satzlaenge <= kaputt.size(); ++i)
    qToLittleEndian(betraege[i], kaputt.data() + (i + 1) * SepaDatei::Satzlaenge + SepaDatei::PosBetrag);
  saaten.push_back({QStringLiteral("betraege_ausser_rand.rok"), kaputt});
  return saaten;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  const QString pfad = FuzzDatei(QStringLiteral("stapel.rok"), FuzzBytes(daten, groesse));
  try {
    auto stapel = TSepa::Oeffne(pfad);
    if (!stapel) return 0;
    stapel->LiesStammsatz();
    for (int i = 1; i <= stapel->AnzahlBuchungen(); ++i) stapel->LiesBuchung(i);
    stapel->GesamtCent();
    stapel->Suche(QStringLiteral("MÜLLER DE"), 1);
    for (int schluessel = 1; schluessel <= 6; ++schluessel) stapel->Sortiere(schluessel);
  } catch (const ESepaFehler&) {
  }
  return 0;
}
