// One table of the figures that matter for a club of 65,000 members, each
// beside its reference measured in the same run:
//   - open plus save of the database file, against reading the file and
//     its CRC-32 (zlib): target at most ten times the reference;
//   - the payment check, the contribution run with its pain.008.001.08
//     file, the address table with every cell and sorting by name: target
//     under one second each;
//   - a million account checks, against the ktoblzcheck library over the
//     same inputs: target not slower;
//   - the peak memory of everything on the club: target under 200 MB.
// Times are the best of three runs, in processor time (release build).
// Exit code 1 when a target is missed.
//
//   bench_uebersicht [MITGLIEDER] [KONTEN]   (default 65000, 1000000)

#include "bench/Messung.h"
#include "bench/Schluesselbund.h"
#include "BankEingaben.h"
#include "tools/U_Beispielverein.h"
#include "core/U_OLA.h"
#include "core/U_Zahlungen.h"
#include "lists/U_Standardtabellen.h"
#include "lists/U_Tabelle.h"
#include "payments/U_Bank.h"
#include "payments/U_SEPA.h"
#include "base/U_Einstellungen.h"
#include "base/U_Schluesselbund.h"
#include "base/U_Pruefsumme.h"

#include <QCoreApplication>
#include <QMap>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <ktoblzcheck.h>
#include <sys/resource.h>
#include <zlib.h>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <functional>
#include <iostream>
#include <random>
#include <sstream>
#include <string>


namespace {

// Processor time of this process: on a busy machine the wall clock says
// more about the other processes than about this one.
double Rechenzeit() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double Bestzeit(const std::function<void()>& lauf, int laeufe = 3) {
  double beste = 1e9;
  for (int i = 0; i < laeufe; ++i) {
    const double start = Rechenzeit();
    lauf();
    beste = std::min(beste, Rechenzeit() - start);
  }
  return beste;
}

double SpitzeMB() {
  rusage nutzung{};
  getrusage(RUSAGE_SELF, &nutzung);
  return nutzung.ru_maxrss / 1024.0;  // kilobytes on Linux
}

struct TZeile {
  std::string was;
  std::string wert;
  std::string referenz;
  std::string ziel;
  bool erreicht;
};

std::string Sek(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f s", s);
  return text;
}

std::string Text(const char* format, double wert) {
  char text[64];
  std::snprintf(text, sizeof text, format, wert);
  return text;
}

// The reference of opening: the file read into memory and its CRC-32. The
// buffer is allocated once outside the timing: a fresh 21 MB buffer costs
// page faults that come and go with the allocator's state (0.01 s to 0.11 s
// from run to run), which made the reference itself unsteady.
double LesenUndCrc(const QString& datei) {
  QByteArray daten(QFile(datei).size(), '\0');
  const auto lesen = [&] {
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly) || f.read(daten.data(), daten.size()) != daten.size()) return;
    volatile uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(daten.constData()), uInt(daten.size()));
    (void)crc;
  };
  return Bestzeit(lesen, 10);
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  const int mitglieder = argc > 1 ? std::max(1, std::atoi(argv[1])) : 65000;
  const std::size_t konten = argc > 2 ? std::stoul(argv[2]) : 1000000;
  QTemporaryDir ordner;
  std::vector<TZeile> tabelle;

  // The club lives once in memory: built, saved, dropped, and opened again
  // from its file for everything that follows.
  // The administrator of the sample club logs in automatically on opening.
  SetzeEinstellungsdatei(ordner.filePath(QStringLiteral("ola.ini")));
  static TBenchSchluesselbund schluesselbund;
  SetzeSchluesselbund(&schluesselbund);
  EinstellungSchuetzen(esAutoLogin, QStringLiteral("Admin"));
  EinstellungSchuetzen(esAutoHash, MD5Hex(QStringLiteral("Admin")));
  auto verein = std::make_unique<TOLA>();
  verein->Erzeuge(false, true);
  ErzeugeBeispielverein(*verein, mitglieder, 4711);
  const QString datei = ordner.filePath(QStringLiteral("verein.ola"));
  const qint32 datum = Beispielverein::Bezugstag();

  // Open and save.
  bool gespeichert = true;
  const double speichern = Bestzeit([&] { gespeichert &= verein->SpeichereUnter(datei, true); });
  verein.reset();
  const double oeffnen = Bestzeit([&] {
    verein.reset();
    verein = TOLA::Oeffne(datei);
  });
  const double referenz = LesenUndCrc(datei);
  if (!gespeichert || !verein || verein->AnzahlMitglieder() != mitglieder) {
    std::fprintf(stderr, "Der Verein wurde nicht gespeichert oder nicht wieder geöffnet.\n");
    return 1;
  }
  TOLA& db = *verein;
  tabelle.push_back({"Öffnen " + Sek(oeffnen) + " + Speichern " + Sek(speichern) + " (" +
                         std::to_string(QFile(datei).size() / 1024) + " KB)",
                     Sek(oeffnen + speichern), Sek(referenz) + " Lesen + CRC-32", "≤ 10 × Referenz",
                     oeffnen + speichern <= 10 * referenz});

  // The payment check.
  const double pruefung = Bestzeit([&] { UeberpruefeZahlungen(db, datum, false, false); });
  tabelle.push_back({"Zahlungsprüfung", Sek(pruefung), "-", "< 1 s", pruefung < 1.0});

  // Contribution run and its pain.008.001.08 file.
  bool xmlOk = true;
  int buchungen = 0;
  const double lauf = Bestzeit([&] {
    TBuchungslistenErgebnis ergebnis;
    auto sepa = ErstelleEinzug(
        db, Beitragseinzug(ordner.filePath(QStringLiteral("lauf.rok")), "Lauf", "Beitrag %Jahre%", "HAUPT"), ergebnis);
    xmlOk &= sepa && sepa->ErzeugeXML(db, ordner.filePath(QStringLiteral("lauf.xml")), 38, 0, true);
    buchungen = sepa ? sepa->AnzahlBuchungen() : 0;
  });
  tabelle.push_back({"Beitragslauf + pain.008.001.08 (" + std::to_string(buchungen) + " Lastschriften)", Sek(lauf),
                     "-", "< 1 s", xmlOk && lauf < 1.0});

  // The address table with every cell, then sorted by name.
  std::mt19937 zufall(17);
  Messung::MischeMitglieder(db, zufall);
  std::unique_ptr<TTabelle> adressen;
  const double aufbau = Bestzeit([&] {
    adressen.reset();  // the program never holds two tables of the club at once
    adressen = ErzeugeStandardtabelle(db, stPersoenlich, datum, false);
  });
  tabelle.push_back({"Adressentabelle mit allen Zellen", Sek(aufbau), "-", "< 1 s", adressen && aufbau < 1.0});
  Messung::MischeMitglieder(db, zufall);
  const double sortieren = Bestzeit([&] { db.Sortiere({21, 22, 3}, 0, false); }, 1);
  tabelle.push_back({"Sortieren nach Name", Sek(sortieren), "-", "< 1 s", sortieren < 1.0});
  adressen.reset();

  const double spitze = SpitzeMB();
  tabelle.push_back({"Speicherspitze (Verein mit " + std::to_string(mitglieder) + " Mitgliedern)",
                     Text("%.0f MB", spitze), "-", "< 200 MB", spitze < 200});

  // ola-cli as a whole process: the member list as JSON, written as it goes.
#ifdef OLA_CLI_PROGRAMM
  {
    QProcess cli;
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    umgebung.insert(QStringLiteral("OLA_EINSTELLUNGEN"), ordner.filePath(QStringLiteral("ola.ini")));
    umgebung.remove(QStringLiteral("OLA_KENNWORT"));
    cli.setProcessEnvironment(umgebung);
    cli.setStandardOutputFile(QProcess::nullDevice());
    cli.start(QStringLiteral(OLA_CLI_PROGRAMM), {QStringLiteral("mitglieder"), datei, QStringLiteral("--json")});
    const bool ok = cli.waitForFinished(600000) && cli.exitStatus() == QProcess::NormalExit && cli.exitCode() == 0;
    // Processor time like every other row (the only child of this run).
    rusage kinder{};
    getrusage(RUSAGE_CHILDREN, &kinder);
    const auto sekunden = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    const double dauer = sekunden(kinder.ru_utime) + sekunden(kinder.ru_stime);
    const double kindSpitze = kinder.ru_maxrss / 1024.0;  // kilobytes on Linux
    tabelle.push_back({"ola-cli mitglieder --json, ganzer Prozess (Speicherspitze " + Text("%.0f MB", kindSpitze) + ")",
                       Sek(dauer), "-", "< 2 s und < 300 MB", ok && dauer < 2.0 && kindSpitze < 300});
  }
#endif

  // A million account checks beside ktoblzcheck.
  TBank bank(QStringList{QStringLiteral(OLA_BLZ_ORDNER)});
  if (bank.Geoeffnet()) {
    const TBankEingaben e = ErzeugeBankEingaben(bank, konten);
    std::ostringstream verworfen;  // the library reports unknown methods on std::cerr
    std::streambuf* const fehlerkanal = std::cerr.rdbuf(verworfen.rdbuf());
    AccountNumberCheck ktoblzcheck;
    std::size_t gueltig = 0;
    const double unsere = Bestzeit([&] {
      for (std::size_t i = 0; i < konten; ++i) gueltig += bank.PruefeKonto(e.blzQ[i], e.kontoQ[i]) == bpOK;
    });
    const double ihre = Bestzeit([&] {
      for (std::size_t i = 0; i < konten; ++i) gueltig += ktoblzcheck.check(e.blzS[i], e.kontoS[i]) == AccountNumberCheck::OK;
    });
    std::cerr.rdbuf(fehlerkanal);
    tabelle.push_back({std::to_string(konten) + " Kontoprüfungen", Sek(unsere), Sek(ihre) + " ktoblzcheck",
                       "≤ Referenz", unsere <= ihre});
  } else {
    tabelle.push_back({"Kontoprüfungen", "Bankverzeichnis fehlt", "-", "≤ Referenz", false});
  }

  bool alle = true;
  std::printf("| Messung | Wert | Referenz | Ziel | erreicht |\n|---|---|---|---|---|\n");
  for (const TZeile& z : tabelle) {
    std::printf("| %s | %s | %s | %s | %s |\n", z.was.c_str(), z.wert.c_str(), z.referenz.c_str(), z.ziel.c_str(),
                z.erreicht ? "ja" : "NEIN");
    alle &= z.erreicht;
  }
  return alle ? 0 : 1;
}
