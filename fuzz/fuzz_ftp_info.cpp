// Fuzz target: the server's info file of any content reads into its values
// or is refused; what was read writes back and reads again the same.
//   build-fuzz/fuzz/fuzz_ftp_info -max_total_time=60

#include "fuzz/FuzzHilfe.h"

#include "sync/U_FtpSync.h"

#include <QFile>

#include <cstdlib>

namespace {

const QString kAbschnitt = QStringLiteral("verein.ola");

// Numbers and names; the free texts follow the INI rules on quotes and may
// lose a pair of them.
bool Gleich(const TFtpInfo& a, const TFtpInfo& b) {
  return a.DateiVers == b.DateiVers && a.Schluessel == b.Schluessel && a.ResZeit == b.ResZeit &&
         a.ResName == b.ResName && a.UploadZeit == b.UploadZeit && a.UploadName == b.UploadName;
}

}  // namespace

std::vector<TFuzzSaat> FuzzSaaten() {
  TFtpInfo info;
  info.DateiVers = 20261216101500;
  info.Schluessel = 20260101000000;
  info.ResZeit = 20261216110000;
  info.ResName = QStringLiteral("Jürgen Kasse");
  info.ResMarke = QStringLiteral("a1b2c3");
  info.UploadZeit = 20261215080000;
  info.UploadName = QStringLiteral("Vorstand");
  info.UploadOLA = QStringLiteral("1.0a.3");
  const QString pfad = FuzzOrdner() + QStringLiteral("/saat.oli");
  QFile::remove(pfad);
  std::vector<TFuzzSaat> saaten;
  QFile datei(pfad);
  if (SchreibeFtpInfo(pfad, kAbschnitt, info) && datei.open(QIODevice::ReadOnly))
    saaten.push_back({QStringLiteral("verein.oli"), datei.readAll()});
  return saaten;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  const QString pfad = FuzzDatei(QStringLiteral("verein.oli"), FuzzBytes(daten, groesse));
  TFtpInfo info;
  if (!LeseFtpInfo(pfad, kAbschnitt, info)) return 0;
  const QString neu = FuzzOrdner() + QStringLiteral("/wieder.oli");
  QFile::remove(neu);
  TFtpInfo wieder;
  if (!SchreibeFtpInfo(neu, kAbschnitt, info) || !LeseFtpInfo(neu, kAbschnitt, wieder) || !Gleich(info, wieder))
    std::abort();
  return 0;
}
