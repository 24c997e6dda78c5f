// Fuzz target: a directory listing of any content, read line by line as
// MLSD and as LIST the way the client reads a server's answer, gives
// entries with a name or refuses the line; never a crash.
//   build-fuzz/fuzz/fuzz_ftp_liste -max_total_time=60

#include "fuzz/FuzzHilfe.h"

#include "sync/U_Ftp.h"

#include <cstdlib>

std::vector<TFuzzSaat> FuzzSaaten() {
  return {
      {QStringLiteral("mlsd.txt"), QByteArray("type=cdir;modify=20240102030405; .\r\n"
                                              "type=file;size=1234;modify=20240102030405; verein.ola\r\n"
                                              "type=dir;modify=20231231235959; formulare\r\n"
                                              "type=file;size=3;perm=r; name mit blanks.pdf\r\n")},
      {QStringLiteral("list.txt"), QByteArray("total 12\r\n"
                                              "-rw-r--r--   1 owner group   1234 Jan 02 03:04 verein.ola\r\n"
                                              "drwxr-xr-x   2 owner group   4096 Feb 28  2023 alte formulare\r\n"
                                              "lrwxrwxrwx   1 o g 7 Dec 31 23:59 link -> ziel\r\n")},
  };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  for (const QByteArray& roh : FuzzBytes(daten, groesse).split('\n')) {
    const QString zeile = QString::fromUtf8(roh).trimmed();
    for (const bool mlsd : {true, false}) {
      TFtpEintrag eintrag;
      const bool gelesen =
          mlsd ? TFtpVerbindung::LeseMlsdZeile(zeile, eintrag) : TFtpVerbindung::LeseListenzeile(zeile, eintrag);
      if (gelesen && eintrag.Name.isEmpty()) std::abort();
    }
  }
  return 0;
}
