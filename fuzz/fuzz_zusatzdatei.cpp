// Fuzz target: the Zusatzdatei of an older record file (an INI file with
// the club's master data) of any content fills the master data or ends in
// the documented conversion error, never in a crash.
//   build-fuzz/fuzz/fuzz_zusatzdatei -max_total_time=60

#include "fuzz/FuzzHilfe.h"

#include "core/U_OLA.h"
#include "base/U_Zeichensatz.h"
#include "core/U_Altdateien.h"
#include "base/U_Datum.h"

std::vector<TFuzzSaat> FuzzSaaten() {
  return {{QStringLiteral("verein.olz"),
           Cp1252::Kodiere(QStringLiteral(
               "[OLA Vereinsstammdaten]\r\nDateibezeichnung=Vereinsdatei\r\nVereinsnummer=VR 12/34\r\n"
               "MGN-Format=4\r\nNullbetrag melden=1\r\nAustrittsliste=0\r\nGeburtstage=50,60,70\r\n"
               "Ehrungen=10,25\r\nK-Schlüsselanzahl=2\r\nK-Schlüssel 1=HAUPT\r\nK-Schlüssel 2=JUG\r\n"
               "B-Schlüsselanzahl=1\r\nB-Schlüssel 1=E\r\nTabellenanzahl=1\r\nTabelle 1=Liste;1;2\r\n"
               "Gruppe 3=Chor\r\nJahresdatum 1=31.12.\r\nJahresdatum 3=01.07.2001\r\nJahresberechnung=2\r\n"
               "Beitragsdatum 2=30.06.\r\nBeitragsberechnung=1\r\n"
               "[KSLHAUPT]\r\nBezeichnung=Hauptkonto\r\nAuftraggebername=TSV\r\n"
               "[BSLE]\r\nBezeichnung=Erwachsene\r\nEinmalig berechnen=ja\r\nAltersklassen=2\r\n"
               "Betrag 1=3050\r\nAlter 1=17\r\nVerwendungszweck 2=Beitrag\r\nBetrag 2=6000\r\n"))}};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  const QString pfad = FuzzDatei(QStringLiteral("verein.olz"), FuzzBytes(daten, groesse));
  TOLA db;
  db.Erzeuge(false, true);
  try {
    LeseZusatzdatei(pfad, db);
  } catch (const EKonvertierungsfehler&) {
  }
  return 0;
}
