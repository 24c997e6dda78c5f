// Fuzz target: the INI engine reads keys from a file of any content, and a
// write into it keeps the value it wrote and every other key it could read.
//   build-fuzz/fuzz/fuzz_ini -max_total_time=60

#include "fuzz/FuzzHilfe.h"

#include "base/U_Ini.h"

#include <cstdlib>
#include <iterator>

namespace {

struct TSchluessel {
  const char* Abschnitt;
  const char* Name;
};
const TSchluessel kSchluessel[] = {
    {"Allgemein", "Name"}, {"allgemein", "ZAHL"}, {"Ä Ö", "Wert"}, {"Leer", "x"}, {"[", "="},
};

}  // namespace

std::vector<TFuzzSaat> FuzzSaaten() {
  return {
      {QStringLiteral("crlf.ini"), QByteArray("; Kommentar\r\n[Allgemein]\r\nName = \"Verein\" \r\nZahl=-42\r\n"
                                              "[\xC4 \xD6]\r\nWert='\xE4\xF6\xFC'\r\n# Ende\r\n")},
      {QStringLiteral("lf.ini"), QByteArray("[Leer]\nx=\n[Allgemein]\nname=a=b\n[Allgemein]\nName=zweite\n")},
  };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  const QString pfad = FuzzDatei(QStringLiteral("test.ini"), FuzzBytes(daten, groesse));
  QString vorher[std::size(kSchluessel)];
  for (size_t i = 0; i < std::size(kSchluessel); ++i) {
    const TSchluessel& s = kSchluessel[i];
    vorher[i] = IniLesen(QString::fromUtf8(s.Abschnitt), QString::fromUtf8(s.Name), QStringLiteral("?"), pfad);
    IniLesenZahl(QString::fromUtf8(s.Abschnitt), QString::fromUtf8(s.Name), 7, pfad);
  }
  const QString wert = QStringLiteral("neu äß");
  if (!IniSchreiben(QStringLiteral("Allgemein"), QStringLiteral("Name"), wert, pfad)) return 0;
  if (IniLesen(QStringLiteral("Allgemein"), QStringLiteral("Name"), QString(), pfad) != wert) std::abort();
  // Keys of other sections are untouched by the write.
  for (size_t i = 2; i < std::size(kSchluessel); ++i) {
    const TSchluessel& s = kSchluessel[i];
    if (IniLesen(QString::fromUtf8(s.Abschnitt), QString::fromUtf8(s.Name), QStringLiteral("?"), pfad) != vorher[i])
      std::abort();
  }
  return 0;
}
