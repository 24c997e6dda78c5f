// Fuzz target: a text file of any content is split into lines and a grid
// and imported (columns given the fields of the member export in turn)
// into an empty database, or refused with a message; never a crash.
//   build-fuzz/fuzz/fuzz_textimport -max_total_time=60

#include "fuzz/FuzzHilfe.h"

#include "core/U_OLA.h"
#include "exchange/U_Textimport.h"
#include "tests/exchange/Austauschhilfe.h"

std::vector<TFuzzSaat> FuzzSaaten() {
  return {
      {QStringLiteral("export.txt"), Austausch::ErzeugeMitgliederdatei(4)},
      {QStringLiteral("utf8.csv"), QByteArray("\xEF\xBB\xBFNr,Name\r\n1,M\xC3\xBCller\r\n2,\"A,B\"\r\n")},
      {QStringLiteral("tab.txt"), QByteArray("Nr\tName\tVorname\n7\tOtto\tEva\n8\t\"Q\"\"\"\tX\r")},
  };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  const TTextzeilen text = ZerlegeText(FuzzBytes(daten, groesse));
  if (!text.Ok) return 0;
  TTextimport einlesen;
  einlesen.Zeilen = text.Zeilen;
  if (!einlesen.LadeTabelle()) return 0;
  const std::vector<int>& codes = Austausch::ExportCodes();
  for (int spalte = 1; spalte <= einlesen.Spalten; ++spalte)
    einlesen.SetzeZuordnung(spalte, codes[static_cast<size_t>(spalte - 1) % codes.size()]);
  TOLA db;
  einlesen.Importiere(db, TImportziel::Mitgliederliste, true);
  return 0;
}
