// Fuzz target: a record file of an older program generation together with
// its Zusatzdatei (the input holds both, joined by the part separator)
// opens into a database or ends in a message, never in a crash.
//   build-fuzz/fuzz/fuzz_altdatei -max_total_time=60

#include "fuzz/FuzzHilfe.h"

#include "core/U_OLA.h"
#include "core/U_Altdateien.h"
#include "base/U_Datum.h"
#include "tests/exchange/Altdateihilfe.h"

// Master data keys of every kind the Zusatzdatei knows (shared with the
// Zusatzdatei target through its seeds).
QString ZusatzBeispiel() {
  return QStringLiteral(
      "MGN-Format=4\r\nNullbetrag melden=1\r\nK-Schlüsselanzahl=1\r\nK-Schlüssel 1=HAUPT\r\n"
      "B-Schlüsselanzahl=1\r\nB-Schlüssel 1=E\r\nTabellenanzahl=1\r\nTabelle 1=Liste;1;2\r\nGruppe 3=Chor\r\n"
      "Jahresdatum 1=31.12.\r\nJahresdatum 3=01.07.2001\r\nJahresberechnung=2\r\nBeitragsdatum 2=30.06.\r\n"
      "[KSLHAUPT]\r\nBezeichnung=Hauptkonto\r\nAuftraggebername=TSV\r\n"
      "[BSLE]\r\nBezeichnung=Erwachsene\r\nEinmalig berechnen=ja\r\nAltersklassen=2\r\n"
      "Betrag 1=3050\r\nAlter 1=17\r\nVerwendungszweck 2=Beitrag\r\nBetrag 2=6000\r\n");
}

std::vector<TFuzzSaat> FuzzSaaten() {
  using namespace Altdatei;
  std::vector<TFuzzSaat> saaten;
  for (const int version : {300, 500, 600}) {
    TStamm stamm;
    stamm.Version = static_cast<quint16>(version);
    stamm.Gruendung = 20000;
    TPerson a;
    a.Nummer = 1;
    a.Nachname = QStringLiteral("Müller");
    a.Vorname = QStringLiteral("Anna");
    a.Geburt = 25000;
    a.Eintritt = 40000;
    a.Abteilungen = QStringLiteral("Fußball");
    a.BLZ = QStringLiteral("37040044");
    a.Konto = QStringLiteral("532013000");
    a.IBAN = QStringLiteral("DE89370400440532013000");
    a.BTS = QStringLiteral("E");
    TPerson b = a;
    b.Nummer = 2;
    b.Vorname = QStringLiteral("Tom");
    b.Zahler = 1;
    const QByteArray datensaetze = Stammsatz(stamm) + Mitgliedssatz(version, a) + Mitgliedssatz(version, b);
    const QByteArray zusatz = Zusatzdatei(stamm, version == 300 ? 0 : Bytesumme(datensaetze), ZusatzBeispiel());
    saaten.push_back({QStringLiteral("alt%1").arg(version), FuzzVerbinde({datensaetze, zusatz})});
  }
  return saaten;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  const QList<QByteArray> teile = FuzzTeile(FuzzBytes(daten, groesse), 2);
  const QString pfad = FuzzDatei(QStringLiteral("alt.ola"), teile[0]);
  FuzzDatei(QStringLiteral("alt.olz"), teile[1]);
  try {
    OeffneAltdatei(pfad);
  } catch (const EKonvertierungsfehler&) {
  }
  return 0;
}
