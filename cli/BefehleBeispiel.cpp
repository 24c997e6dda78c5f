/*
 * Registers the "beispiel" command, which generates a sample club in memory and writes it as a new
 * database file. The constructor adds the member count, the seed and the overwrite option.
 * Ausfuehren validates both numbers before asking DarfAnlegen, then creates an empty database,
 * fills it with ErzeugeBeispielverein and saves it. It finishes by printing counts, separate
 * timings for generating and saving, and the login of the sample user.
 */
#include "cli/BefehleBeispiel.h"

#include "cli/NeueDatei.h"
#include "tools/U_Beispielverein.h"
#include "core/U_OLA.h"

#include <QElapsedTimer>

namespace {

class TBeispiel : public TNeueDateiBefehl {
 public:
  TBeispiel()
      : TNeueDateiBefehl(QStringLiteral("beispiel"),
                         QStringLiteral("Legt einen Beispielverein an (immer gleich bei gleicher Anzahl und Saat).")) {
    // This option has no default value, so Ausfuehren must check that it is present before parsing
    // it.
    Parser.addOption(QCommandLineOption(QStringLiteral("mitglieder"),
                                        QStringLiteral("Anzahl der Mitglieder (1 bis 65535)."), QStringLiteral("N")));
    // This option defaults to "1", so Parser.value always has text and only a value given by the
    // user can fail to parse.
    Parser.addOption(QCommandLineOption(QStringLiteral("saat"),
                                        QStringLiteral("Startwert des Zufallsgenerators (Vorgabe 1)."),
                                        QStringLiteral("S"), QStringLiteral("1")));
    UeberschreibenOption();
  }

 protected:
  // Both numbers are checked before DarfAnlegen is asked, so a wrong call is reported before
  // anything about the target file is decided.
  int Ausfuehren() override {
    const QString datei = Datei();
    if (!Parser.isSet(QStringLiteral("mitglieder")))
      return AufrufFehler(QStringLiteral("Bitte die Anzahl der Mitglieder mit --mitglieder angeben."));
    bool ok = false;
    const int anzahl = Parser.value(QStringLiteral("mitglieder")).toInt(&ok);
    // Values that are not numbers fail toInt, and parsed values outside the range are rejected as
    // well: "abc" and "70000" both end here.
    if (!ok || anzahl < 1 || anzahl > 65535)
      return AufrufFehler(QStringLiteral("Die Anzahl der Mitglieder muss zwischen 1 und 65535 liegen."));
    // toUInt sets ok to false for negative or too large text such as "-1" or "4294967296", which
    // matches the stated range.
    const quint32 saat = Parser.value(QStringLiteral("saat")).toUInt(&ok);
    if (!ok) return AufrufFehler(QStringLiteral("Die Saat muss eine ganze Zahl von 0 bis 4294967295 sein."));
    if (!DarfAnlegen()) return ausFehler;

    QElapsedTimer uhr;
    uhr.start();
    TOLA db;
    // The first argument is the same flag that "neu" sets unless --ohne-mitglied is given, so the
    // database starts without the empty member 001 before the generator fills it.
    db.Erzeuge(false, true);
    ErzeugeBeispielverein(db, anzahl, saat);
    const qint64 erzeugt = uhr.elapsed();
    if (!db.SpeichereUnter(datei, false)) return ausFehler;
    // The timer keeps running, so subtracting the generation time leaves only the save time: 120
    // ms after generating and 150 ms after saving gives 30 ms.
    const qint64 gespeichert = uhr.elapsed() - erzeugt;

    // Only these two payment types are counted. Members with any other Zahlart appear in the total
    // but in neither line.
    int mitfinanziert = 0;
    int lastschrift = 0;
    for (const auto& m : db.Mitglieder) {
      mitfinanziert += m->Zahlart == zaMitfinanziert ? 1 : 0;
      lastschrift += m->Zahlart == zaLastschrift ? 1 : 0;
    }
    Aus() << "Beispielverein \"" << db.Stammdaten.Vereinsbezeichnung << "\" in \"" << datei << "\" angelegt.\n"
          << "  Mitglieder:        " << db.Mitglieder.size() << " (Saat " << saat << ")\n"
          << "  Lastschrift:       " << lastschrift << "\n"
          << "  Mitfinanziert:     " << mitfinanziert << "\n"
          << "  Archiv:            " << db.Archiv.size() << "\n"
          << "  Beitragsklassen:   " << db.Stammdaten.Beitragsklassen.Anzahl() << "\n"
          << "  Vereinskonten:     " << db.Stammdaten.Vereinskonten.Anzahl() << "\n"
          << "  Benutzer:          " << db.Benutzer.Anzahl() << "\n"
          << "  Erzeugt in " << erzeugt << " ms, gespeichert in " << gespeichert << " ms.\n";
    Aus() << "Der Benutzer \"" << Beispielverein::KasseName << "\" hat das Kennwort \"" << Beispielverein::KasseKennwort
          << "\".\n";
    KennwortHinweis(datei);
    return ausOK;
  }
};

}  // namespace

void RegistriereBeispielBefehle() { RegistriereBefehl<TBeispiel>(); }
