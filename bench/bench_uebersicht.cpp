// One table of the figures that matter for a club of 65,000 members, each
// beside its reference measured in the same run:
//   - open plus save of the database file in this process: target under one
//     second; beside it, for comparison only, reading the file and its
//     CRC-32 (zlib), which decodes nothing (the fair reference is SQLite's,
//     below);
//   - the payment check, the contribution run with its pain.008.001.08
//     file, the address table with every cell and sorting by name: target
//     under one second each;
//   - a million account checks, against the ktoblzcheck library over the
//     same inputs: target not slower;
//   - the peak memory of everything on the club: target under 200 MB;
//   - the table window opening on the whole club (bench_tabellenfenster, in
//     a process of its own): target under one second;
//   - ola-cli opening and saving the club as a whole process, against the
//     same members in an SQLite table loaded into plain objects and written
//     back in one transaction (bench_sqlite_referenz): processor time and
//     peak memory of the child process, target at most the reference's.
// Times are the best of three runs, in processor time (release build).
// Exit code 1 when a target is missed.
//
//   bench_uebersicht [MITGLIEDER] [KONTEN]   (default 65000, 1000000)

#include "bench/Messung.h"
#include "bench/Schluesselbund.h"
#include "bench/SqliteReferenz.h"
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
#include <QDateTime>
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

// A program run as a child process (through bench_prozess): its processor
// time (user and system) and its peak memory, from the rusage of that child.
struct TKind {
  bool ok = false;
  double sekunden = 0;
  double spitzeMB = 0;
};

TKind Kindprozess(const QString& programm, const QStringList& argumente, const QProcessEnvironment& umgebung) {
  QProcess messung;
  messung.setProcessEnvironment(umgebung);
  messung.start(QStringLiteral(OLA_BENCH_PROZESS), QStringList{programm} + argumente);
  TKind kind;
  if (!messung.waitForFinished(600000) || messung.exitStatus() != QProcess::NormalExit || messung.exitCode() != 0)
    return kind;
  const QStringList werte = QString::fromLatin1(messung.readAllStandardOutput()).split(' ');
  if (werte.size() != 3) return kind;
  kind.ok = werte[2].trimmed() == QLatin1String("0");
  kind.sekunden = werte[0].toDouble();
  kind.spitzeMB = werte[1].toDouble() / 1024.0;  // kilobytes on Linux
  return kind;
}

// The best time of a few runs; the peak memory is the highest of them.
struct TKindBestwert {
  bool ok = true;
  double sekunden = 1e9;
  double spitzeMB = 0;
  void Nimm(const TKind& k) {
    ok &= k.ok;
    sekunden = std::min(sekunden, k.sekunden);
    spitzeMB = std::max(spitzeMB, k.spitzeMB);
  }
};

// The members of the club with their notes as the reference's plain rows.
SqliteReferenz::TVerein ReferenzVerein(const TOLA& db) {
  SqliteReferenz::TVerein verein;
  verein.Mitglieder.reserve(db.Mitglieder.size());
  for (const auto& zeiger : db.Mitglieder) {
    const TMitglied& m = *zeiger;
    SqliteReferenz::TMitglied& r = verein.Mitglieder.emplace_back();
    r.Nummer = m.Mitgliedsnummer;
    r.Selektiert = m.Selektiert;
    r.ErstellerName = m.Ersteller.Name;
    r.ErstellerID = m.Ersteller.ID;
    r.ErstellerZeit = m.Ersteller.Zeit;
    r.BearbeiterName = m.Bearbeiter.Name;
    r.BearbeiterID = m.Bearbeiter.ID;
    r.BearbeiterZeit = m.Bearbeiter.Zeit;
    r.EntfernerName = m.Entferner.Name;
    r.EntfernerID = m.Entferner.ID;
    r.EntfernerZeit = m.Entferner.Zeit;
    r.Nachname = m.Nachname;
    r.Vorname = m.Vorname;
    r.Zusatz = m.Zusatz;
    r.Titel = m.Titel;
    r.Geschlecht = m.Geschlecht;
    r.Geburtsdatum = m.Geburtsdatum;
    r.Strasse = m.Strasse;
    r.Postleitzahl = m.Postleitzahl;
    r.Wohnort = m.Wohnort;
    r.Land = m.Land;
    r.Festnetz = m.Festnetz;
    r.Mobilruf = m.Mobilruf;
    r.EMail = m.EMail;
    r.Link = m.Link;
    r.Eintrittsdatum = m.Eintrittsdatum;
    r.EhrenmitgliedSeit = m.EhrenmitgliedSeit;
    r.Austrittsdatum = m.Austrittsdatum;
    r.Austrittsgrund = m.Austrittsgrund;
    r.Anrechnungsjahre = m.Anrechnungsjahre;
    r.Ehrung = m.Ehrung;
    r.Abteilungen = m.Abteilungen;
    r.Gruppen = m.Gruppen;
    r.Beitragsschluessel = m.Beitragsschluessel;
    r.Zahlart = m.Zahlart;
    r.GezahltBis = m.GezahltBis;
    r.VorlZahldatum = m.VorlZahldatum;
    if (m.Konto) {
      r.HatKonto = 1;
      r.IBAN = m.Konto->IBAN;
      r.Bankleitzahl = m.Konto->Bankleitzahl;
      r.Kontonummer = m.Konto->Kontonummer;
      r.Kontoinhaber = m.Konto->Kontoinhaber;
      r.Mandatsreferenz = m.Konto->Mandatsreferenz;
      r.Mandatsdatum = m.Konto->Mandatsdatum;
      r.Erstlastschrift = m.Konto->Erstlastschrift;
      r.Empfaengerkonto = m.Konto->Empfaengerkonto;
    }
    if (m.Zahler) {
      r.HatZahler = 1;
      r.ZahlerNummer = m.Zahler->Mitgliedsnummer;
      r.ZahlerGeburtsdatum = m.Zahler->Geburtsdatum;
      r.ZahlerZeit = m.Zahler->Zeit;
    }
    for (int i = 0; i < m.Notizen.Anzahl(); ++i) {
      const TNotiz& n = m.Notizen[i];
      SqliteReferenz::TNotiz& rn = verein.Notizen.emplace_back();
      rn.Mitglied = qint64(verein.Mitglieder.size()) - 1;
      rn.Reserve = n.Reserve;
      rn.Betreff = n.Betreff;
      rn.Termin = n.Termin;
      rn.Text = n.Text;
      rn.Breite = n.Breite;
      rn.Hoehe = n.Hoehe;
      rn.VerfasserName = n.Verfasser.Name;
      rn.VerfasserID = n.Verfasser.ID;
      rn.VerfasserZeit = n.Verfasser.Zeit;
      rn.BearbeiterName = n.Bearbeiter.Name;
      rn.BearbeiterID = n.Bearbeiter.ID;
      rn.BearbeiterZeit = n.Bearbeiter.Zeit;
    }
  }
  return verein;
}

bool LegeReferenzAn(const TOLA& db, const QString& datei) {
  QFile::remove(datei);
  sqlite3* sq = SqliteReferenz::Oeffne(datei);
  if (!sq) return false;
  const bool ok = SqliteReferenz::Schreibe(sq, ReferenzVerein(db));
  return sqlite3_close(sq) == SQLITE_OK && ok;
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
                     Sek(oeffnen + speichern), Sek(referenz) + " Lesen + CRC-32 (zum Vergleich)", "< 1 s",
                     oeffnen + speichern < 1.0});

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

#ifdef OLA_CLI_PROGRAMM
  QProcessEnvironment cliUmgebung = QProcessEnvironment::systemEnvironment();
  cliUmgebung.insert(QStringLiteral("OLA_EINSTELLUNGEN"), ordner.filePath(QStringLiteral("ola.ini")));
  cliUmgebung.remove(QStringLiteral("OLA_KENNWORT"));
  const QProcessEnvironment& umgebung = cliUmgebung;

  // ola-cli as a whole process: the member list as JSON, written as it goes.
  {
    const TKind kind = Kindprozess(QStringLiteral(OLA_CLI_PROGRAMM),
                                   {QStringLiteral("mitglieder"), datei, QStringLiteral("--json")}, umgebung);
    tabelle.push_back({"ola-cli mitglieder --json, ganzer Prozess (Speicherspitze " +
                           Text("%.0f MB", kind.spitzeMB) + ")",
                       Sek(kind.sekunden), "-", "< 2 s und < 300 MB",
                       kind.ok && kind.sekunden < 2.0 && kind.spitzeMB < 300});
  }

#ifdef OLA_SQLITE_REFERENZ
  // The reference file is written after the peak memory of this process has
  // been taken: its plain copy of the club is not part of that figure.
  const QString referenzDatei = ordner.filePath(QStringLiteral("verein.sqlite"));
  const bool referenzAngelegt = LegeReferenzAn(db, referenzDatei);
  // Open plus save as whole processes, ours beside the SQLite reference,
  // taking turns so that both see the same machine.
  {
    TKindBestwert unsere, laden, referenz;
    for (int i = 0; i < 3; ++i) {
      unsere.Nimm(Kindprozess(QStringLiteral(OLA_CLI_PROGRAMM), {QStringLiteral("speichern"), datei}, umgebung));
      laden.Nimm(Kindprozess(QStringLiteral(OLA_SQLITE_REFERENZ), {QStringLiteral("laden"), referenzDatei}, umgebung));
      referenz.Nimm(
          Kindprozess(QStringLiteral(OLA_SQLITE_REFERENZ), {QStringLiteral("speichern"), referenzDatei}, umgebung));
    }
    const bool ok = referenzAngelegt && unsere.ok && laden.ok && referenz.ok;
    tabelle.push_back({"ola-cli speichern (Öffnen + Speichern), ganzer Prozess", Sek(unsere.sekunden),
                       Sek(referenz.sekunden) + " SQLite Laden + Schreiben (Laden allein " + Sek(laden.sekunden) + ")",
                       "≤ Referenz", ok && unsere.sekunden <= referenz.sekunden});
    tabelle.push_back({"Speicherspitze ola-cli speichern", Text("%.0f MB", unsere.spitzeMB),
                       Text("%.0f MB", referenz.spitzeMB) + " SQLite Laden + Schreiben", "≤ Referenz",
                       ok && unsere.spitzeMB <= referenz.spitzeMB});
  }
#endif
  // A backup with a settings file of 200 MB (keys of other programs in a
  // section of their own): the file is read and indexed once per process.
  {
    const QString grosseIni = ordner.filePath(QStringLiteral("gross.ini"));
    EinstellungSchreiben(210, QStringLiteral("Datei"));  // backups beside the club file
    QFile::copy(ordner.filePath(QStringLiteral("ola.ini")), grosseIni);
    QFile ini(grosseIni);
    bool angelegt = ini.open(QIODevice::Append);
    angelegt = angelegt && ini.write("\r\n[Fremdes Programm]\r\n") > 0;
    QByteArray block;
    for (int i = 0; i < 20000; ++i) block += QByteArray("Schluessel") + QByteArray::number(i) + '=' + QByteArray(40, 'x') + "\r\n";
    for (qint64 geschrieben = 0; angelegt && geschrieben < 200LL * 1024 * 1024; geschrieben += block.size())
      angelegt = ini.write(block) == block.size();
    ini.close();
    // Dated back: a file changed in the last two seconds is read at every use.
    angelegt = angelegt && ini.open(QIODevice::ReadWrite) &&
               ini.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
    ini.close();
    QProcessEnvironment grosseUmgebung = cliUmgebung;
    grosseUmgebung.insert(QStringLiteral("OLA_EINSTELLUNGEN"), grosseIni);
    const TKind kind = Kindprozess(QStringLiteral(OLA_CLI_PROGRAMM), {QStringLiteral("sicherung"), datei}, grosseUmgebung);
    QFile::remove(grosseIni);
    tabelle.push_back({"ola-cli sicherung mit 200 MB Einstellungsdatei, ganzer Prozess (Speicherspitze " +
                           Text("%.0f MB", kind.spitzeMB) + ")",
                       Sek(kind.sekunden), "-", "< 5 s und < 500 MB",
                       angelegt && kind.ok && kind.sekunden < 5.0 && kind.spitzeMB < 500});
  }
#endif

#ifdef OLA_TABELLENFENSTER
  // The table window on the whole club (a program of its own: it needs windows).
  {
    QProcess fenster;
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    umgebung.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    fenster.setProcessEnvironment(umgebung);
    fenster.start(QStringLiteral(OLA_TABELLENFENSTER), {QString::number(mitglieder)});
    const bool ok = fenster.waitForFinished(600000) && fenster.exitStatus() == QProcess::NormalExit &&
                    fenster.exitCode() == 0;
    bool zahl = false;
    const double sekunden = QString::fromLatin1(fenster.readAllStandardOutput()).trimmed().toDouble(&zahl);
    tabelle.push_back({"Tabellenfenster mit allen Mitgliedern öffnen", ok && zahl ? Sek(sekunden) : "Fehler", "-",
                       "< 1 s", ok && zahl && sekunden < 1.0});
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
