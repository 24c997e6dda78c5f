// The calendar program: one window, or with --feiertage a plain holiday list.

#include "calendar/F_Kalender.h"
#include "calendar/U_Feiertage.h"
#include "calendar/U_KalenderAufruf.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>

namespace {

void Schreibe(std::FILE* ziel, const QString& text) { std::fputs(text.toUtf8().constData(), ziel); }

int Fehlerende(const TKalenderAufruf& aufruf) {
  Schreibe(stderr, aufruf.Meldung + '\n' + AufrufHilfe());
  return 2;
}

// --feiertage and --hilfe are answered without a window (and without a display).
int TextAufruf(const TKalenderAufruf& aufruf) {
  switch (aufruf.Art) {
    case TKalenderAufruf::TArt::Feiertage:
      for (const QString& zeile : FeiertagsZeilen(aufruf.Jahr)) Schreibe(stdout, zeile + '\n');
      return 0;
    case TKalenderAufruf::TArt::Hilfe:
      Schreibe(stdout, AufrufHilfe());
      return 0;
    default:
      return Fehlerende(aufruf);
  }
}

}  // namespace

int main(int argc, char** argv) {
  QStringList argumente;
  for (int i = 1; i < argc; ++i) argumente << QString::fromLocal8Bit(argv[i]);
  TKalenderAufruf aufruf = LeseAufruf(argumente);
  if (aufruf.OhneFenster) return TextAufruf(aufruf);

  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("kalender"));
  QGuiApplication::setDesktopFileName(QStringLiteral("kalender"));
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("ola-kalender")));
  QApplication::setApplicationDisplayName(QStringLiteral("Kleiner Kalender"));
  // Qt's own texts (buttons, key names) in German, when the installed Qt has them.
  QTranslator qtTexte;
  if (qtTexte.load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"), QStringLiteral("_"),
                   QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&qtTexte);
  // Qt's own options are gone from arguments() now; what is left is ours.
  aufruf = LeseAufruf(QApplication::arguments().mid(1));
  if (aufruf.Art == TKalenderAufruf::TArt::Fehler) return Fehlerende(aufruf);

  TfrmKalender frmKalender;
  frmKalender.SetzeStarttag(aufruf.Datum);
  frmKalender.show();
  return app.exec();
}
