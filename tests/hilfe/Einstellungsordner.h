#pragma once
// A temporary folder that holds the settings file of a test: while it lives
// the program reads and writes "ola.ini" in it, never the user's real one.

#include "base/U_Einstellungen.h"

#include <QTemporaryDir>
#include <QtGlobal>

class TEinstellungsordner : public QTemporaryDir {
 public:
  enum TUmfang {
    nurEinstellungsdatei,
    mitIniVerzeichnis,  // the default folder of further ini files as well
  };

  explicit TEinstellungsordner(TUmfang umfang = nurEinstellungsdatei) : FUmfang(umfang) {
    qunsetenv("OLA_EINSTELLUNGEN");
    SetzeEinstellungsdatei(Einstellungsdatei());
    if (FUmfang == mitIniVerzeichnis) SetzeStandardIniVerzeichnis(path());
  }
  ~TEinstellungsordner() {
    SetzeEinstellungsdatei(QString());
    if (FUmfang == mitIniVerzeichnis) SetzeStandardIniVerzeichnis(QString());
  }
  TEinstellungsordner(const TEinstellungsordner&) = delete;
  TEinstellungsordner& operator=(const TEinstellungsordner&) = delete;

  QString Einstellungsdatei() const { return filePath(QStringLiteral("ola.ini")); }

 private:
  TUmfang FUmfang;
};
