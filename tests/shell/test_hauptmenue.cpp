// The window-free side of the main menus: command rights, guards, sort keys,
// run-time items, caption and the flows without a window.

#include "tools/U_Beispielverein.h"
#include "core/U_OLA.h"
#include "core/U_Sortierung.h"
#include "hilfe/Beispieldaten.h"
#include "hilfe/Einstellungsordner.h"
#include "hilfe/TestInteraktion.h"
#include "base/U_Einstellungen.h"
#include "shell/U_Hauptmenue.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>

namespace {

// Rights message for a missing right. "Nur Gruppen" is the default full name that Benutzer()
// gives, which shows that the message names the logged-in user.
const QString kRechtsmeldung = QStringLiteral(
    "Sie sind im Moment als Nur Gruppen angemeldet und besitzen leider nicht das Recht, die gewünschte Aktion "
    "auszuführen.");

// The main window as the commands see it.
class TTestfenster : public IHauptfenster {
 public:
  // db must be set before any command runs, since ZeigeNummer and NeuLaden use it directly.
  TOLA* db = nullptr;
  TMitglied* akt = nullptr;
  // Each counter records how often a command asked the window for that refresh; the tests compare
  // them after a command.
  int listeNeu = 0, neuGeladen = 0, aktualisiert = 0, menues = 0;

  TOLA* Datenbank() const override { return db; }
  TMitglied* AktMitglied() const override { return akt; }
  // Makes the member with this number current. When no member has it, the result is false and the
  // current member stays.
  bool ZeigeNummer(int nummer) override {
    const auto fund = db->MitgliedNr(static_cast<quint16>(nummer));
    if (!fund.Mitglied) return false;
    akt = fund.Mitglied;
    return true;
  }
  void ListeNeu() override { ++listeNeu; }
  void NeuLaden() override {
    // Reloading puts the current member back on the first one.
    akt = db->ErstesMitglied();
    ++neuGeladen;
  }
  void Aktualisieren() override { ++aktualisiert; }
  void MenuesAktualisieren() override { ++menues; }
};

class Hauptmenue : public ::testing::Test {
 protected:
  void SetUp() override {
    ErzeugeBeispieldatenbank(db, 40, 7);
    fenster.db = &db;
    // The current member is five steps after the first, so a test can tell whether sorting kept it
    // or jumped to the top.
    fenster.akt = db.Verschiebe(db.ErstesMitglied(), 5);
  }
  // Removes the reservation callback after each test, so a lambda that captured locals of one test
  // is never called later.
  void TearDown() override { SetzeReservierung({}); }

  // Logs in a user with exactly these rights and no password protection.
  TBenutzer& Benutzer(quint32 rechte, const QString& vollerName = QStringLiteral("Nur Gruppen")) {
    TBenutzer& b = db.Benutzer.Neu();
    b.Name = QStringLiteral("Test");
    b.VollerName = vollerName;
    b.Rechte = rechte;
    b.Kennwortschutz = 0;
    TBenutzer::NeueGeneration();
    // The new user becomes the logged-in one, so rights checks use exactly the given mask.
    db.SetzeAktBenutzer(&b);
    return b;
  }

  // The FTP data of a database that takes part in the synchronisation.
  void Geteilt(bool reserviert = false) {
    // Fills the FTP data a shared database carries. A non-empty Datei marks the database as
    // shared, and clearing it ends that state.
    db.FtpDaten.Server = QStringLiteral("ftp.example.org");
    db.FtpDaten.Benutzername = QStringLiteral("verein");
    db.FtpDaten.Kennwort = QStringLiteral("geheim");
    db.FtpDaten.Datei = QStringLiteral("verein.ola");
    db.FtpDaten.Schluessel = QByteArray(32, 'k');
    // When checked out, Reservierung holds "Test", the name Benutzer() gives the test user;
    // otherwise it is empty.
    db.FtpDaten.Reservierung = reserviert ? QStringLiteral("Test") : QString();
  }

  TEinstellungsordner ordner;
  TTestInteraktion ia;
  TOLA db;
  TTestfenster fenster;
};

TEST(HauptmenueBefehle, RechteUndWaechterJeBefehl) {
  using B = TBefehl;
  using W = TWaechter;
  struct TFall {
    B befehl;
    std::vector<quint32> masken;
    W waechter;
  };
  // For each command: the accepted right masks, any one of which suffices, and the guard that runs
  // before it. Commands with an empty list have no right check, as SepaAnlegen shows later.
  const std::vector<TFall> faelle = {
      {B::Bearbeiten, {0x80, 0x400, 0x100}, W::ReservierungMitglied},
      {B::Hinzufuegen, {0x800}, W::Reservierung},
      {B::Duplizieren, {0x800}, W::Reservierung},
      {B::Entfernen, {0x800}, W::ReservierungMitglied},
      {B::NummerAendern, {0x1000}, W::ReservierungMitglied},
      {B::Ausspeichern, {0x80000}, W::Keiner},
      {B::Einspeichern, {0x80000}, W::Keiner},
      {B::Importieren, {0x21000}, W::Keiner},
      {B::TextImport, {0x21000}, W::Reservierung},
      {B::TextExport, {0x200}, W::Keiner},
      {B::SelektierteLoeschen, {0x1800}, W::Reservierung},
      {B::EhrungenAktualisieren, {0x1000}, W::Reservierung},
      {B::SepaUmstellung, {0x1000}, W::Reservierung},
      {B::SepaOeffnen, {}, W::Keiner},
      {B::SepaAnlegen, {}, W::Keiner},
      {B::Testlauf, {0x4600}, W::Keiner},
      {B::BeitraegePruefen, {0x4600}, W::Keiner},
      {B::BeitraegeEinziehen, {0x4600}, W::Reservierung},
      {B::Sonderbuchungen, {0x4600}, W::Reservierung},
      {B::Rechnungen, {0x4600}, W::Reservierung},
      {B::VorlaeufigeDaten, {0x4600}, W::Reservierung},
      {B::ZebOeffnen, {}, W::Keiner},
      {B::Vereinsstammdaten, {0x8000}, W::Reservierung},
      {B::Dateioptionen, {0x2, 0x10000, 0x40000}, W::Reservierung},
      {B::NotizOeffnen, {0x4, 0x10}, W::Keiner},
      {B::NotizNeu, {0x10}, W::ReservierungMitglied},
      {B::VereinsnotizNeu, {0x10}, W::Reservierung},
      {B::NachNachname, {}, W::Keiner},
  };
  for (const auto& fall : faelle) {
    const TBefehlsEintrag& e = BefehlsEintrag(fall.befehl);
    // Puts the command's title into any failure output, so a failed row is easy to find.
    SCOPED_TRACE(e.Titel.toStdString());
    EXPECT_EQ(e.Masken, fall.masken);
    EXPECT_EQ(e.Waechter, fall.waechter);
  }
}

TEST(HauptmenueBefehle, TastenEindeutigUndMenuesBekannt) {
  std::map<QString, int> tasten;
  std::set<QString> menues;
  for (const auto& kopf : Hauptmenues()) menues.insert(kopf.Titel);
  for (const auto& e : Befehlsliste()) {
    if (!e.Taste.isEmpty()) ++tasten[e.Taste];
    if (!e.Menue.isEmpty()) {
      // Only the first segment of a menu path is checked, and it must be a top-level menu title.
      EXPECT_TRUE(menues.count(e.Menue.section(QLatin1Char('/'), 0, 0))) << e.Titel.toStdString();
    }
  }
  // F2 stands in two menus for the same window; every other key is unique.
  for (const auto& [taste, anzahl] : tasten) EXPECT_EQ(anzahl, taste == QLatin1String("F2") ? 2 : 1) << taste.toStdString();
  // The key bindings of these two commands are fixed as given here.
  EXPECT_EQ(BefehlsEintrag(TBefehl::Vorheriges).Taste, QStringLiteral("PgDown"));
  EXPECT_EQ(BefehlsEintrag(TBefehl::Naechstes).Taste, QStringLiteral("PgUp"));
}

TEST(HauptmenueBefehle, SortierschluesselWieVorgegeben) {
  // The key lists each sort tag must produce. Some keys carry a minus sign; the lists are compared
  // exactly as given.
  const std::map<int, std::vector<int>> erwartet = {
      {10, {21, 22, 3}},     {11, {22, 21, 3}},      {12, {46, 42, 43, 41}},     {20, {32, 21, 22}},
      {21, {28, 21, 22}},    {22, {29, -28, 21, 22}}, {30, {61, 21, 22}},         {31, {65, -61, 21, 22}},
      {32, {-70, 21, 22}},   {40, {3, 21, 22}},      {41, {164, 21, 22}},
  };
  for (const auto& e : Befehlsliste()) {
    // Only sort-menu entries with a non-zero tag are checked, and each such tag must appear in the
    // table.
    if (!e.Menue.endsWith(QStringLiteral("sortieren")) || e.Tag == 0) continue;
    ASSERT_TRUE(erwartet.count(e.Tag)) << e.Tag;
    EXPECT_EQ(SortierSchluessel(e.Tag), erwartet.at(e.Tag)) << e.Tag;
  }
  // Tag 0 gives no keys. Automatic sorting uses 1 and 2, and 0 means no sorting.
  EXPECT_TRUE(SortierSchluessel(0).empty());
  EXPECT_EQ(AutoSortierSchluessel(1), (std::vector<int>{21, 22, 3}));
  EXPECT_EQ(AutoSortierSchluessel(2), (std::vector<int>{3}));
  EXPECT_TRUE(AutoSortierSchluessel(0).empty());
}

TEST_F(Hauptmenue, EineVonDreiMaskenGenuegtFuerBearbeitenAberNichtFuerHinzufuegen) {
  // The user has only the groups right, which satisfies one of the three masks of Bearbeiten.
  Benutzer(Recht::Gruppen);
  EXPECT_TRUE(PruefeBefehl(fenster, TBefehl::Bearbeiten));
  EXPECT_TRUE(ia.Meldungen.empty());
  // Hinzufuegen has a single mask, so the same user is refused and the rights message appears
  // once.
  EXPECT_FALSE(PruefeBefehl(fenster, TBefehl::Hinzufuegen));
  ASSERT_EQ(ia.Meldungen.size(), 1u);
  EXPECT_EQ(ia.Meldungen[0].text, kRechtsmeldung);
  // "X and Y" is one mask: two of the three contribution rights are not enough.
  Benutzer(Recht::BeitragAnzeigen | Recht::BeitragBearbeiten);
  EXPECT_FALSE(PruefeBefehl(fenster, TBefehl::Testlauf));
  // SepaAnlegen has no mask, so it passes with any rights.
  EXPECT_TRUE(PruefeBefehl(fenster, TBefehl::SepaAnlegen));
}

TEST_F(Hauptmenue, DateioptionenOhneOnlineRechtNurPersoenlicheEinstellungen) {
  TBenutzer& b = Benutzer(Recht::Dateieinstellungen);
  // Without the online right, the masks for Dateioptionen shrink to personal settings alone, which
  // this user lacks.
  EXPECT_EQ(BefehlsMasken(TBefehl::Dateioptionen, &b), (std::vector<quint32>{Recht::PersoenlicheEinstellungen}));
  EXPECT_FALSE(PruefeBefehl(fenster, TBefehl::Dateioptionen));
  b.Rechte |= Recht::OnlineVerfahren;
  // Adding the online right brings back the mask this user holds, so the command passes.
  EXPECT_TRUE(PruefeBefehl(fenster, TBefehl::Dateioptionen));
}

TEST_F(Hauptmenue, SortierenBehaeltDasAktuelleMitglied) {
  const quint16 nummer = fenster.akt->Mitgliedsnummer;
  // After sorting, the current member is found again by its number, not left at the old position.
  SortiereListe(fenster, SortierSchluessel(10));
  ASSERT_NE(fenster.akt, nullptr);
  EXPECT_EQ(fenster.akt->Mitgliedsnummer, nummer);
  // Every neighbouring pair compares as less or equal under the same keys.
  for (TMitglied* m = db.ErstesMitglied(); TMitglied* n = db.Verschiebe(m, 1); m = n)
    EXPECT_LE(Vergleiche(*m, *n, SortierSchluessel(10), 0), 0);
  SortiereListe(fenster, SortierSchluessel(40));
  EXPECT_EQ(fenster.akt->Mitgliedsnummer, nummer);
  // With tag 40 the list starts with member 1, and the current member is still kept.
  EXPECT_EQ(db.ErstesMitglied()->Mitgliedsnummer, 1);
}

TEST_F(Hauptmenue, ReservierungOhneAbgleichscodeOderNichtGeteiltFragtNicht) {
  Benutzer(Recht::Alle);
  Geteilt();
  // No reservation callback is installed yet, so the check passes without asking.
  EXPECT_TRUE(ReservierungPruefen(fenster));  // no synchronisation code yet
  int aufrufe = 0;
  // The callback counts its calls. The count must stay 0, since each case below passes before
  // reaching it.
  SetzeReservierung([&aufrufe](TOLA&) { return ++aufrufe > 0; });
  db.FtpDaten.Datei.clear();  // no longer shared
  EXPECT_TRUE(ReservierungPruefen(fenster));
  Geteilt(true);  // checked out already
  EXPECT_TRUE(ReservierungPruefen(fenster));
  Geteilt();
  // Without the online right, the check also passes without asking.
  db.AktBenutzer()->Rechte &= ~Recht::OnlineVerfahren;
  EXPECT_TRUE(ReservierungPruefen(fenster));
  EXPECT_TRUE(ia.Meldungen.empty());
  EXPECT_EQ(aufrufe, 0);
}

TEST_F(Hauptmenue, ReservierungsfrageJaNeinAbbrechen) {
  Benutzer(Recht::Alle);
  Geteilt();
  int aufrufe = 0;
  // The callback marks the database as checked out and reports success.
  SetzeReservierung([&](TOLA& d) {
    ++aufrufe;
    d.FtpDaten.Reservierung = QStringLiteral("Test");
    return true;
  });
  // Nein lets the command go on without a reservation. Abbrechen stops it. Neither answer reaches
  // the callback.
  ia.Antworten = {erNein, erAbbrechen};
  EXPECT_TRUE(ReservierungPruefen(fenster));
  EXPECT_FALSE(ReservierungPruefen(fenster));
  EXPECT_EQ(aufrufe, 0);
  ASSERT_EQ(ia.Meldungen.size(), 2u);
  EXPECT_EQ(ia.Meldungen[0].text, ReservierungsFrage());
  EXPECT_TRUE(ia.Meldungen[0].text.startsWith(QStringLiteral(
      "Achtung:\r\n\r\nDie geöffnete Datei nimmt als aktive Mitgliederliste am Mehrbenutzersystem teil")));
  EXPECT_TRUE(ia.Meldungen[0].text.endsWith(
      QStringLiteral("\r\n\r\nHiermit wird die Online-Datei ausgepeichert und zur weiteren Benutzung reserviert.")));
  // With all rights the question offers three buttons.
  EXPECT_EQ(ia.Meldungen[0].knoepfe, kJa | kNein | kAbbrechen);

  const quint16 nummer = fenster.akt->Mitgliedsnummer;
  ia.Antworten = {erJa};
  // Ja runs the callback once. The current member is found again by number, and the list and menus
  // are refreshed once each.
  EXPECT_TRUE(ReservierungPruefenMitglied(fenster));
  EXPECT_EQ(aufrufe, 1);
  EXPECT_EQ(fenster.akt->Mitgliedsnummer, nummer);
  EXPECT_EQ(fenster.listeNeu, 1);
  EXPECT_EQ(fenster.menues, 1);
  // The caption of a checked-out database ends in " (ausgespeichert)", which is 17 characters.
  EXPECT_EQ(Fenstertitel(&db).right(17), QStringLiteral(" (ausgespeichert)"));
}

TEST_F(Hauptmenue, OhneRechtZumAendernOhneAusspeichernNurOKUndAbbrechen) {
  // This user lacks the right to change without checking out, so the question offers only OK and
  // Abbrechen.
  Benutzer(Recht::Alle & ~Recht::OhneAusspeichern);
  Geteilt();
  SetzeReservierung([](TOLA&) { return false; });  // the server refuses
  ia.Antworten = {erOK};
  // OK asks for the reservation, the server refuses, and the command is stopped.
  EXPECT_FALSE(ReservierungPruefen(fenster));
  ASSERT_FALSE(ia.Meldungen.empty());
  EXPECT_EQ(ia.Meldungen[0].knoepfe, kOK | kAbbrechen);
  // The clean-up ran also on failure.
  EXPECT_EQ(fenster.listeNeu, 1);
  EXPECT_EQ(fenster.menues, 1);
}

TEST_F(Hauptmenue, GeaendertesMitgliedNachDemAusspeichernWirdAbgewiesen) {
  Benutzer(Recht::Alle);
  Geteilt();
  TMitglied& m = *fenster.akt;
  m.Titel = QStringLiteral("Dr.");
  m.Zusatz.clear();
  m.Geburtsdatum = 30000;  // 18.02.1982
  m.Eintrittsdatum = 40000;  // 06.07.2009
  // The expected name is title, first name, surname; the suffix is cleared so nothing follows.
  const QString name = QStringLiteral("Dr. ") + m.Vorname + QLatin1Char(' ') + m.Nachname;
  const QString nummer = m.NummerText();
  // The server's version of the member has another birth date.
  SetzeReservierung([&m](TOLA& d) {
    d.FtpDaten.Reservierung = QStringLiteral("Test");
    m.Geburtsdatum = 30001;
    return true;
  });
  ia.Antworten = {erJa};
  // Ja reserves, but after the update the member no longer matches its number and dates, so the
  // command is refused. Message 0 is the question. Message 1 quotes the dates held before the
  // reservation.
  EXPECT_FALSE(ReservierungPruefenMitglied(fenster));
  ASSERT_EQ(ia.Meldungen.size(), 2u);
  EXPECT_EQ(ia.Meldungen[1].text,
            QStringLiteral("Das Mitglied ") + name +
                QStringLiteral(" ist in der aktuellen Datenbank nicht mehr unter der alten Mitgliedsnummer ") + nummer +
                QStringLiteral(" und mit selbem Geburts- (18.02.1982) und Eintrittsdatum (06.07.2009) vorhanden. Der "
                               "aktuelle Vorgang wird abgebrochen, suchen Sie das gewünschte Mitglied in der "
                               "aktualisierten Liste und führen Sie die gewünschte Operation dann erneut aus."));
}

TEST_F(Hauptmenue, TabellenpunkteAusStammdatenUndEinstellungen) {
  // Without a database there are no table items.
  EXPECT_TRUE(Tabellenpunkte(nullptr).empty());
  db.Stammdaten.Tabellen.Leeren();
  db.Stammdaten.Tabellen.Neu().Titel = QStringLiteral("Vorstand");
  // A count of 2 makes the settings 401 and 402 be read. The title is the part before the first
  // ";", and "Adressen;1;..." gives Tag 1.
  EinstellungSchreibenZahl(esTabellen, 2);
  EinstellungSchreiben(401, QStringLiteral("Adressen;1;3;25"));
  EinstellungSchreiben(402, QStringLiteral("Telefonliste"));
  const auto punkte = Tabellenpunkte(&db);
  // The items are a separator, the master-data table, a separator, then the two tables from the
  // settings.
  ASSERT_EQ(punkte.size(), 5u);
  EXPECT_EQ(punkte[0].Art, TPunktArt::Trenner);
  EXPECT_EQ(punkte[1].Titel, QStringLiteral("Vorstand"));
  EXPECT_EQ(punkte[1].Hinweis, QStringLiteral("Benutzerdefinierte Tabelle aus Stammdaten"));
  EXPECT_EQ(punkte[2].Art, TPunktArt::Trenner);
  EXPECT_EQ(punkte[3].Titel, QStringLiteral("Adressen"));
  EXPECT_EQ(punkte[3].Tag, 1);
  EXPECT_EQ(punkte[3].Hinweis, QStringLiteral("Benutzerdefinierte Tabelle aus Programmeinstellungen"));
  EXPECT_EQ(punkte[4].Titel, QStringLiteral("Telefonliste"));
  EinstellungSchreibenZahl(esTabellen, 0);
  // A count of 0 leaves only the separator and the master-data table.
  EXPECT_EQ(Tabellenpunkte(&db).size(), 2u);
}

TEST_F(Hauptmenue, AufgabenMitAutorOderGespeichertemAnmeldenamen) {
  db.Notizen.Leeren();
  // Even without notes, one item remains.
  EXPECT_EQ(Aufgabenpunkte(&db).size(), 1u);
  TNotiz& a = db.Notizen.Neu();
  a.Betreff = QStringLiteral("Hallenplan");
  a.Verfasser.SetzeBenutzer(db.Administrator(), false);
  TNotiz& b = db.Notizen.Neu();
  b.Betreff = QStringLiteral("Sommerfest");
  b.Verfasser.Name = QStringLiteral("Weg");
  b.Verfasser.ID = 4711;
  const auto punkte = Aufgabenpunkte(&db);
  ASSERT_EQ(punkte.size(), 4u);
  EXPECT_EQ(punkte[0].Titel, QStringLiteral("Hallenplan (") + db.Administrator()->VollerName + QLatin1Char(')'));
  // A resolvable author is kept as a pointer. The unresolved one below gets nullptr and shows its
  // stored name.
  EXPECT_EQ(punkte[0].Autor, db.Administrator());
  EXPECT_EQ(punkte[1].Titel, QStringLiteral("Sommerfest (Weg)"));
  EXPECT_EQ(punkte[1].Autor, nullptr);
  EXPECT_EQ(punkte[2].Art, TPunktArt::Trenner);
  EXPECT_EQ(punkte[3].Titel, QStringLiteral("Neue Vereinsnotiz anlegen"));
}

TEST_F(Hauptmenue, ZubehoerNurMitEinstellung205) {
  // Setting 205 turns the accessories on. The esProgramme count of 2 makes the settings 301 and
  // 302 be read.
  EinstellungSchreibenZahl(205, 1);
  EinstellungSchreibenZahl(esProgramme, 2);
  EinstellungSchreiben(301, QStringLiteral("Rechner;c:\\windows\\calc.exe;;c:\\"));
  EinstellungSchreiben(302, QStringLiteral("Satzung;/home/verein/satzung.pdf;;"));
  auto punkte = Zubehoerpunkte();
  ASSERT_EQ(punkte.size(), 2u);
  EXPECT_EQ(punkte[0].Titel, QStringLiteral("Rechner"));
  // The hint names the file part of the second field. This works with backslash and slash paths
  // alike.
  EXPECT_EQ(punkte[0].Hinweis, QStringLiteral("Führt calc.exe aus."));
  EXPECT_EQ(punkte[1].Hinweis, QStringLiteral("Führt satzung.pdf aus."));
  EinstellungSchreibenZahl(205, 0);
  // With 205 off the accessories are hidden and no items are built.
  EXPECT_FALSE(ZubehoerAnzeigen());
  EXPECT_TRUE(Zubehoerpunkte().empty());
}

TEST_F(Hauptmenue, TitelUndFtpZustaende) {
  // Without a database the default caption is shown.
  EXPECT_EQ(Fenstertitel(nullptr), QStringLiteral("OLA Mitgliederverwaltung"));
  // Unsaved changes: "* " in front.
  db.Dateibeschreibung = QStringLiteral("TV Musterstadt");
  db.Modifiziert = true;
  EXPECT_EQ(Fenstertitel(&db), QStringLiteral("* OLA - TV Musterstadt"));
  db.Modifiziert = false;
  db.Dateibeschreibung = QStringLiteral("  ");
  // A description of blanks only falls back to the default caption.
  EXPECT_EQ(Fenstertitel(&db), QStringLiteral("OLA Mitgliederverwaltung"));
  db.Dateibeschreibung = QStringLiteral("TV Musterstadt");
  EXPECT_EQ(Fenstertitel(&db), QStringLiteral("OLA - TV Musterstadt"));

  TBenutzer& b = Benutzer(Recht::OnlineVerfahren | Recht::FormulareBearbeiten);
  TMenueZustand z = MenueZustand(&db);
  // The database is not shared yet, so no online item is active.
  EXPECT_FALSE(z.Formulare || z.Herunterladen || z.Ausspeichern || z.Einspeichern);
  Geteilt();
  z = MenueZustand(&db);
  // Shared but not checked out: forms, download and check-out are on, and check-in is off.
  EXPECT_TRUE(z.Formulare && z.Herunterladen && z.Ausspeichern);
  EXPECT_FALSE(z.Einspeichern);
  EXPECT_FALSE(z.ArchivAktiv);
  Geteilt(true);
  z = MenueZustand(&db);
  // Checked out: check-in turns on, download and check-out turn off, and the caption gets the
  // suffix.
  EXPECT_TRUE(z.Einspeichern);
  EXPECT_FALSE(z.Herunterladen || z.Ausspeichern);
  EXPECT_EQ(Fenstertitel(&db), QStringLiteral("OLA - TV Musterstadt (ausgespeichert)"));
  b.Rechte = Recht::Archiv;
  z = MenueZustand(&db);
  EXPECT_FALSE(z.Ausspeichern || z.Einspeichern || z.Formulare);
  // With only the archive right, the archive item is on and the online items are off.
  EXPECT_TRUE(z.ArchivAktiv);
}

TEST_F(Hauptmenue, VorlaeufigeRechendatenUebernehmen) {
  Benutzer(Recht::Alle);
  TMitglied* m = db.ErstesMitglied();
  m->GezahltBis = 45000;
  m->VorlZahldatum = 45291;
  // The modified flag is cleared so the test can see the transfer set it.
  db.Modifiziert = false;
  ia.Antworten = {erAbbrechen};
  // Abbrechen leaves the pay date as it was.
  EXPECT_FALSE(VorlaeufigeDatenUebernehmen(fenster));
  EXPECT_EQ(m->GezahltBis, 45000);
  ASSERT_EQ(ia.Meldungen.size(), 1u);
  EXPECT_EQ(ia.Meldungen[0].text, QStringLiteral("Hiermit werden die aktuellen Zahldaten (das \"Bis-Bezahlt-Datum\") "
                                                 "durch die vorläufigen, neuen Daten unwiderruflich überschrieben."));
  EXPECT_EQ(ia.Meldungen[0].knoepfe, kOK | kAbbrechen);

  ia.Antworten = {erOK};
  EXPECT_TRUE(VorlaeufigeDatenUebernehmen(fenster));
  // OK copies the provisional date into GezahltBis, zeroes it, marks the database modified and
  // refreshes the window once.
  EXPECT_EQ(m->GezahltBis, 45291);
  EXPECT_EQ(m->VorlZahldatum, 0);
  EXPECT_TRUE(db.Modifiziert);
  EXPECT_EQ(fenster.aktualisiert, 1);
  EXPECT_EQ(ia.Meldungen.back().text, QStringLiteral("Daten wurden übernommen"));

  Benutzer(Recht::BeitragAnzeigen | Recht::Beitragseinzug);
  ia.Meldungen.clear();
  // This user lacks the command's mask and gets the rights message instead of the question.
  EXPECT_FALSE(VorlaeufigeDatenUebernehmen(fenster));
  ASSERT_EQ(ia.Meldungen.size(), 1u);
  EXPECT_TRUE(ia.Meldungen[0].text.endsWith(QStringLiteral("die gewünschte Aktion auszuführen.")));
}

TEST_F(Hauptmenue, SelektierteMitgliederLoeschen) {
  Benutzer(Recht::Alle);
  int dialoge = 0;
  // The dialog callback counts its calls. It is only reached after Ja to the final question.
  const auto dialog = [&dialoge] { return ++dialoge; };
  db.HebeSelektionAuf();
  EXPECT_FALSE(SelektierteMitgliederLoeschen(fenster, dialog));
  EXPECT_EQ(ia.Meldungen.back().text, QStringLiteral("Zur Zeit sind keine Mitglieder selektiert."));

  for (TMitglied* m = db.ErstesMitglied(); m; m = db.Verschiebe(m, 1)) db.SetzeSelektion(*m, true);
  ia.Antworten = {erJa};
  // With every member selected, the deletion is refused before any question, even though Ja is
  // queued.
  EXPECT_FALSE(SelektierteMitgliederLoeschen(fenster, dialog));
  EXPECT_EQ(ia.Meldungen.back().text, QStringLiteral("Es dürfen nicht alle Mitglieder selektiert sein. Mindestens ein "
                                                     "Datensatz muß bestehen bleiben."));
  EXPECT_EQ(dialoge, 0);

  db.SetzeSelektion(*db.ErstesMitglied(), false);
  ia.Meldungen.clear();
  // With one member unselected, the question appears, and the default answer ends the flow.
  EXPECT_FALSE(SelektierteMitgliederLoeschen(fenster, dialog));  // the default answer is No
  ASSERT_EQ(ia.Meldungen.size(), 1u);
  EXPECT_EQ(ia.Meldungen[0].text, QStringLiteral("Wollen Sie wirklich alle selektierten Mitglieder unwiderruflich löschen?."));
  EXPECT_EQ(dialoge, 0);

  ia.Antworten = {erJa};
  // Ja runs the dialog once and reloads the window.
  EXPECT_TRUE(SelektierteMitgliederLoeschen(fenster, dialog));
  EXPECT_EQ(dialoge, 1);
  EXPECT_EQ(fenster.neuGeladen, 1);
}

TEST_F(Hauptmenue, ExportdateiGleichDerOffenenDateiWirdAbgewiesen) {
  const QString datei = ordner.filePath(QStringLiteral("verein.ola"));
  QFile f(datei);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  // A symbolic link to the open file.
  ASSERT_TRUE(QFile::link(datei, ordner.filePath(QStringLiteral("verweis.ola"))));
  db.Dateiname = datei;
  // A path spelled with "./" still counts as the open file.
  EXPECT_FALSE(ExportdateiErlaubt(db, ordner.path() + QStringLiteral("/./verein.ola")));
  EXPECT_EQ(ia.Meldungen.back().text, QStringLiteral("Diese Datei ist bereits geöffnet."));
  // The link is refused as well, since it leads to the open file.
  EXPECT_FALSE(ExportdateiErlaubt(db, ordner.filePath(QStringLiteral("verweis.ola"))));
  EXPECT_TRUE(ExportdateiErlaubt(db, ordner.filePath(QStringLiteral("verein.txt"))));
  // A name that differs only in case passes the check here.
  EXPECT_TRUE(ExportdateiErlaubt(db, ordner.filePath(QStringLiteral("VEREIN.OLA"))));
}

TEST_F(Hauptmenue, ArchivvorlageBrauchtDasArchivrecht) {
  Benutzer(Recht::NotizenAnzeigen, QStringLiteral("Ohne Archiv"));
  TTabVorlage vorlage;
  db.Stammdaten.Stichtag = 45000;
  EXPECT_TRUE(VorlageZugriff(db, vorlage));
  // VorlageZugriff copies the reference date of the master data into the template's Bezugsdatum.
  EXPECT_EQ(vorlage.Bezugsdatum, 45000);
  vorlage.Optionen2 = 0x80;
  // Going by the test's name, with this option bit set the template needs the archive right, which
  // this user lacks.
  EXPECT_FALSE(VorlageZugriff(db, vorlage));
  EXPECT_EQ(ia.Meldungen.back().text, QStringLiteral("Sie sind im Moment als Ohne Archiv angemeldet und besitzen leider "
                                                     "nicht das Recht auf Zugriff zum Archiv."));
}

}  // namespace

namespace {

TEST_F(Hauptmenue, SelektionZuruecksetzenStatusUndLaden) {
  db.HebeSelektionAuf();
  // With nothing selected, resetting only reports that fact.
  SelektionZuruecksetzen(fenster);
  EXPECT_EQ(ia.Meldungen.back().text, QStringLiteral("Es sind zur Zeit keine Mitglieder selektiert."));
  EXPECT_FALSE(SelektionSpeichernMoeglich(db));
  EXPECT_EQ(ia.Meldungen.back().text, QStringLiteral("Momentan sind keine Mitglieder selektiert."));

  db.SetzeSelektion(*db.ErstesMitglied(), true);
  db.SetzeSelektion(*fenster.akt, true);
  SelektionStatus(db);
  EXPECT_EQ(ia.Meldungen.back().text,
            QStringLiteral("Momentan sind 2 von %1 Mitgliedern selektiert.").arg(db.AnzahlMitglieder()));
  SelektionGeladenMelden(db, 0);
  // With 0 not found, the message reports all selected members, here 2.
  EXPECT_EQ(ia.Meldungen.back().text, QStringLiteral("Alle 2 Mitglieder wurden selektiert."));
  SelektionGeladenMelden(db, 3);
  // A positive count reports how many members could not be found.
  EXPECT_EQ(ia.Meldungen.back().text,
            QStringLiteral("3 Mitglieder wurden nicht gefunden und konnten folglich nicht selektiert werden."));
  const size_t vorher = ia.Meldungen.size();
  SelektionGeladenMelden(db, -1);  // the failure was reported by the loader
  EXPECT_EQ(ia.Meldungen.size(), vorher);

  // Nein keeps the selection. Ja clears it, and only then is the window refreshed.
  ia.Antworten = {erNein, erJa};
  SelektionZuruecksetzen(fenster);
  EXPECT_EQ(db.AnzahlSelektiert(), 2);
  SelektionZuruecksetzen(fenster);
  EXPECT_EQ(db.AnzahlSelektiert(), 0);
  EXPECT_EQ(fenster.aktualisiert, 1);
}

}  // namespace
