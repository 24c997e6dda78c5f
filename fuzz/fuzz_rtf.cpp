// Fuzz target: any byte string taken as a note body must read into a
// document without a crash, a hang or a wild allocation, and what was read
// must survive writing and reading again unchanged.
//   build-fuzz/fuzz/fuzz_rtf -max_total_time=60

#include "fuzz/FuzzHilfe.h"

#include "shell/U_RTF.h"

#include <cstdlib>

std::vector<TFuzzSaat> FuzzSaaten() {
  return {
      {QStringLiteral("schlicht.rtf"), QByteArray("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}Hallo\\par}")},
      {QStringLiteral("formate.rtf"),
       QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}{\\f1 Courier New;}}{\\colortbl;\\red255\\green0\\blue0;}"
                  "\\f0\\fs20 a\\b fett\\b0 \\i kursiv\\i0 \\ul unter\\ulnone \\cf1 rot\\cf0\\par"
                  "\\f1\\fs28 M\\'fcller \\u8364? {\\*\\ignorieren x}\\tab t\\par}")},
      {QStringLiteral("text.txt"), QByteArray("Nur Text ohne Steuerwörter\r\nzweite Zeile")},
  };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  const TRtfDokument dokument = Rtf::Lies(FuzzBytes(daten, groesse));
  if (!(Rtf::Lies(Rtf::Schreibe(dokument)) == dokument)) std::abort();
  return 0;
}
