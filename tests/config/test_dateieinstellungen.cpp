// Rules of the file options and users window: the rights and protection
// lists, the pages a user sees, and taking the edits over at OK.

#include "config/U_Dateieinstellungen.h"

#include "core/U_Mitglied.h"
#include "core/U_OLA.h"
#include "base/U_Datum.h"
#include "sync/U_FtpSync.h"

#include "hilfe/SpeicherSchluesselbund.h"
#include "hilfe/TestInteraktion.h"

#include <functional>

#include <gtest/gtest.h>

namespace {

QString Hex(quint32 wert) { return QStringLiteral("0x%1").arg(wert, 0, 16); }

}  // namespace

TEST(Rechteliste, VorlagenUndBeispieleUeberstehenAnzeigenUndSpeichern) {
  // A user's rights shown in the list and stored again must come back as they were.
  const quint32 faelle[] = {0x1FFFFF, 0x8FFFF, 0x8233F, 0x8213F, 0x2, 0x0, 0x21000, 0x1 | 0x80};
  for (quint32 rechte : faelle)
    EXPECT_EQ(Hex(RechteAusHaken(RechteHaken(rechte), rechte)), Hex(rechte)) << Hex(rechte).toStdString();
  for (const TRechteVorlage& v : Rechtevorlagen())
    EXPECT_EQ(Hex(RechteAusHaken(RechteHaken(v.Rechte), v.Rechte)), Hex(v.Rechte)) << v.Text.toStdString();
}

TEST(Rechteliste, MassenaenderungStehtFuerZweiBits) {
  struct Fall {
    quint32 bisher;
    bool angehakt;     // tick of entry 11 when stored
    quint32 gespeichert;
  };
  const Fall faelle[] = {
      {0x20000, true, 0x20000},  // shown ticked with either bit; storing unchanged keeps it
      {0x1000, true, 0x1000},
      {0x0, true, 0x21000},      // newly ticked: both
      {0x21000, false, 0x0},
  };
  for (const Fall& f : faelle) {
    EXPECT_EQ(RechteHaken(f.bisher)[kRechtMassenaenderung], f.bisher != 0) << Hex(f.bisher).toStdString();
    std::vector<bool> haken = RechteHaken(f.bisher);
    haken[kRechtMassenaenderung] = f.angehakt;
    EXPECT_EQ(Hex(RechteAusHaken(haken, f.bisher)), Hex(f.gespeichert)) << Hex(f.bisher).toStdString();
  }
}

TEST(Rechteliste, OnlineVerfahrenRegiertDreizehnEintraege) {
  std::vector<bool> haken = RechteHaken(Recht::Alle);
  haken[kRechtOnline] = false;
  std::vector<bool> aktiv = RechteAbhaengigkeit(haken);
  const std::vector<int> unabhaengig = {0, 1, 2, 3, 7, 14};
  for (int i = 0; i < static_cast<int>(haken.size()); ++i) {
    const bool frei = std::find(unabhaengig.begin(), unabhaengig.end(), i) != unabhaengig.end();
    EXPECT_EQ(aktiv[i], frei) << i;
    EXPECT_EQ(haken[i], frei && i != kRechtOnline) << i;
  }
  // Ticked again: enabled, but still unticked.
  haken[kRechtOnline] = true;
  aktiv = RechteAbhaengigkeit(haken);
  EXPECT_TRUE(std::all_of(aktiv.begin(), aktiv.end(), [](bool b) { return b; }));
  EXPECT_FALSE(haken[4]);
}

TEST(Kennwortschutz, TestmaskeZeigtSpeichermaskeSpeichert) {
  struct Fall {
    quint32 schutz;
    std::vector<bool> haken;
    quint32 gespeichert;
  };
  const Fall faelle[] = {
      {Recht::StandardKennwortschutz, {false, true, true, true, true, true, true, false}, 0x39D80},
      {0x2, {false, false, false, false, true, false, false, false}, 0x10000},
      {0x80, {false, true, false, false, false, false, false, false}, 0x580},
      {0x80010, {true, false, false, false, false, false, false, true}, 0x80010},
  };
  for (const Fall& f : faelle) {
    EXPECT_EQ(SchutzHaken(f.schutz), f.haken) << Hex(f.schutz).toStdString();
    EXPECT_EQ(Hex(SchutzAusHaken(f.haken)), Hex(f.gespeichert)) << Hex(f.schutz).toStdString();
  }
}

TEST(Seiten, RechteDesAngemeldetenEntscheiden) {
  struct Fall {
    quint32 rechte;
    bool eigener, datei, ftp;
  };
  const Fall faelle[] = {
      {Recht::Alle, true, true, true},
      {0x2 | 0x10000, true, false, false},  // without 0x1 no file, user or FTP page
      {0x2 | 0x1 | 0x10000, true, true, false},
      {0x1 | 0x40000, false, false, true},
      {0x0, false, false, false},
  };
  for (const Fall& f : faelle) {
    TBenutzer b;
    b.Name = QStringLiteral("Kasse");
    b.Rechte = f.rechte;
    const TSeiten s = SichtbareSeiten(&b);
    EXPECT_EQ(s.Eigener, f.eigener) << Hex(f.rechte).toStdString();
    EXPECT_EQ(s.Datei, f.datei) << Hex(f.rechte).toStdString();
    EXPECT_EQ(s.Benutzer, f.datei) << Hex(f.rechte).toStdString();
    EXPECT_EQ(s.Ftp, f.ftp) << Hex(f.rechte).toStdString();
  }
}

namespace {

// A database with the administrator, the logged-in "Kasse" and two others.
class Dateieinstellungen : public ::testing::Test {
 protected:
  void SetUp() override {
    SetzeHeuteFuerTests(TagAus(2024, 5, 1));
    db = std::make_unique<TOLA>();
    db->Erzeuge(false, true);
    for (const char* name : {"Kasse", "Vorstand", "Gast"}) {
      TBenutzer& b = db->Benutzer.Neu();
      b.Name = QString::fromLatin1(name);
      b.VollerName = QStringLiteral("Voll ") + b.Name;
      b.SetzeKennwort(QStringLiteral("alt"));
    }
    SetzeAngemeldet(Recht::Alle);
    db->Modifiziert = false;
  }
  void TearDown() override { EchteUhrVerwenden(); }

  void SetzeAngemeldet(quint32 rechte) {
    TBenutzer* kasse = db->BenutzerNach(QStringLiteral("Kasse"), 0);
    kasse->Rechte = rechte;
    db->SetzeAktBenutzer(kasse);
  }
  TBenutzer& Kasse() { return *db->BenutzerNach(QStringLiteral("Kasse"), 0); }

  TTestInteraktion interaktion;
  TSpeicherSchluesselbund schluesselbund;
  std::unique_ptr<TOLA> db;
};

}  // namespace

TEST_F(Dateieinstellungen, EigeneKennwortfelder) {
  struct Fall {
    const char* k1;
    const char* k2;
    bool ok;
    const char* danach;  // password that checks afterwards
  };
  const Fall faelle[] = {
      {"*****", "*****", true, "alt"},  // untouched
      {"", "", true, ""},               // emptied: no password
      {"neu", "neu", true, "neu"},
      {" *****", " *****", true, "alt"},  // "*****" typed as new password keeps the old one
      {"neu", "Neu", false, "alt"},
  };
  for (const Fall& f : faelle) {
    SetUp();
    TDateieinstellungen d(*db);
    EXPECT_EQ(d.Kennwort1, QStringLiteral("*****"));
    d.Kennwort1 = QString::fromLatin1(f.k1);
    d.Kennwort2 = QString::fromLatin1(f.k2);
    d.Dateibeschreibung = QStringLiteral("geändert");
    interaktion.Meldungen.clear();
    EXPECT_EQ(d.Uebernehmen(), f.ok) << f.k1;
    EXPECT_TRUE(Kasse().PruefeKennwort(QString::fromLatin1(f.danach))) << f.k1;
    EXPECT_EQ(db->Dateibeschreibung == QStringLiteral("geändert"), f.ok) << f.k1;
    EXPECT_EQ(interaktion.Meldungen.size(), f.ok ? 0u : 1u) << f.k1;
  }
}

TEST_F(Dateieinstellungen, OKUebernimmtDateioptionenBenutzerUndFtp) {
  TDateieinstellungen d(*db);
  d.MGNStellen = 5;
  d.Dateibeschreibung = QStringLiteral("  Mitglieder  ");
  d.Hauptanwender = QStringLiteral(" Kassenwart ");
  d.ArchivFuehren = false;
  d.FtpServer = QStringLiteral(" ftp.example.org ");
  d.FtpBenutzername = QStringLiteral(" verein ");
  d.FtpKennwort = QStringLiteral(" geheim ");
  d.AustrittSyncTage = 300;
  d.Schutz = std::vector<bool>(8, false);
  d.Schutz[0] = true;
  // The fourth user dragged onto the first tab.
  d.Verschiebe(3, 0);
  int index = -1;
  ASSERT_EQ(d.NeuerBenutzer(QStringLiteral(" Neuling "), index), QString());
  ASSERT_TRUE(d.Uebernehmen());

  EXPECT_EQ(db->MGNFormat, QStringLiteral("00000"));
  EXPECT_EQ(db->Dateibeschreibung, QStringLiteral("Mitglieder"));
  EXPECT_EQ(db->Hauptanwender, QStringLiteral("Kassenwart"));
  EXPECT_FALSE(db->ArchivFuehren);
  EXPECT_EQ(db->FtpDaten.Server, QStringLiteral("ftp.example.org"));
  EXPECT_EQ(db->FtpDaten.AustrittSyncTage, 300);
  // The password as typed, kept in the keyring under server and login.
  EXPECT_EQ(schluesselbund.Eintraege.value(FtpKennwortEintrag(db->FtpDaten)),
            QStringLiteral(" geheim "));
  EXPECT_EQ(Kasse().Kennwortschutz, 0x10u);
  ASSERT_EQ(db->Benutzer.Anzahl(), 5);
  EXPECT_EQ(db->Benutzer[0].Name, QStringLiteral("Gast"));
  EXPECT_EQ(db->Benutzer[4].Name, QStringLiteral("Neuling"));
  EXPECT_EQ(db->Benutzer[4].Rechte, Recht::Alle);
  EXPECT_FALSE(db->Benutzer[4].HatKennwort());
  EXPECT_EQ(db->AktBenutzer()->Name, QStringLiteral("Kasse"));
  EXPECT_TRUE(db->Modifiziert);
}

TEST_F(Dateieinstellungen, TexteNurMitSpeicherbarenZeichen) {
  // A text the file cannot hold stops the OK before anything is taken over.
  const struct {
    const char* name;
    std::function<void(TDateieinstellungen&)> setze;
    const char* feld;
  } faelle[] = {
      {"Voller Name", [](TDateieinstellungen& d) { d.Benutzer[0].VollerName = QString::fromUtf8("Zoë 北"); },
       "Benutzer 1: Voller Name"},
      {"Funktion", [](TDateieinstellungen& d) { d.Benutzer[1].Funktion = QString::fromUtf8("北"); },
       "Benutzer 2: Funktion"},
      {"Dateibeschreibung", [](TDateieinstellungen& d) { d.Dateibeschreibung = QString::fromUtf8("北京"); },
       "Dateibeschreibung"},
      {"FTP-Server", [](TDateieinstellungen& d) { d.FtpServer = QString::fromUtf8("ftp.北.cn"); }, "FTP-Server"},
      // A password is hashed from its bytes: "Łódź" would hash as "?ód?".
      {"Kennwort", [](TDateieinstellungen& d) { d.Kennwort1 = d.Kennwort2 = QString::fromUtf8("Łódź"); }, "Kennwort"},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    SetUp();
    TDateieinstellungen d(*db);
    d.Hauptanwender = QStringLiteral("neu");
    f.setze(d);
    interaktion.Meldungen.clear();
    EXPECT_FALSE(d.Uebernehmen());
    ASSERT_EQ(interaktion.Meldungen.size(), 1u);
    EXPECT_TRUE(interaktion.Meldungen[0].text.startsWith(QStringLiteral("Das Feld „%1“").arg(f.feld)))
        << interaktion.Meldungen[0].text.toStdString();
    EXPECT_NE(db->Hauptanwender, QStringLiteral("neu"));
    EXPECT_FALSE(db->Modifiziert);
  }
}

TEST_F(Dateieinstellungen, SchluesselbundVerweigertBleibtAllesWieEsWar) {
  TDateieinstellungen d(*db);
  d.Dateibeschreibung = QStringLiteral("neu");
  d.FtpKennwort = QStringLiteral("geheim");
  schluesselbund.SchreibenScheitert = true;
  EXPECT_FALSE(d.Uebernehmen());
  EXPECT_TRUE(db->Dateibeschreibung.isEmpty());
  EXPECT_TRUE(db->FtpDaten.Kennwort.isEmpty());
  EXPECT_FALSE(db->Modifiziert);
  EXPECT_EQ(interaktion.Meldungen.size(), 1u);
}

// With no keyring at all the password serves this session from memory and
// everything else is taken over.
TEST_F(Dateieinstellungen, OhneSchluesselbundKennwortNurFuerDieSitzung) {
  TDateieinstellungen d(*db);
  d.Dateibeschreibung = QStringLiteral("neu");
  d.FtpKennwort = QStringLiteral("geheim");
  schluesselbund.Verfuegbar = false;
  EXPECT_TRUE(d.Uebernehmen());
  EXPECT_EQ(db->Dateibeschreibung, QStringLiteral("neu"));
  EXPECT_EQ(db->FtpDaten.Kennwort, QStringLiteral("geheim"));
  EXPECT_TRUE(db->FtpDaten.KennwortErfragt);
  EXPECT_TRUE(schluesselbund.Eintraege.isEmpty());
  ASSERT_EQ(interaktion.Meldungen.size(), 1u);
  EXPECT_TRUE(interaktion.Meldungen[0].text.contains(QStringLiteral("kein Schlüsselbund verfügbar")));
}

TEST_F(Dateieinstellungen, OhneOnlineRechtNurDerEigeneDatensatz) {
  struct Fall {
    const char* name;
    quint32 rechteBeimOeffnen;
    bool eigenesOnlineAbwaehlen;
  };
  const Fall faelle[] = {
      {"ohne 0x1 beim Öffnen", 0x2, false},
      {"eigenes 0x1 abgewählt", Recht::Alle, true},
  };
  for (const Fall& f : faelle) {
    SetUp();
    SetzeAngemeldet(f.rechteBeimOeffnen);
    TDateieinstellungen d(*db);
    if (f.eigenesOnlineAbwaehlen) d.Eigener()->Rechte &= ~Recht::OnlineVerfahren;
    d.Kennwort1 = d.Kennwort2 = QStringLiteral("neu");
    d.Dateibeschreibung = QStringLiteral("verworfen");
    d.Entferne(d.IndexVon(QStringLiteral("Gast")));
    ASSERT_TRUE(d.Uebernehmen()) << f.name;
    EXPECT_TRUE(Kasse().PruefeKennwort(QStringLiteral("neu"))) << f.name;
    EXPECT_EQ(Kasse().HatRecht(Recht::OnlineVerfahren), !f.eigenesOnlineAbwaehlen && f.rechteBeimOeffnen & 1) << f.name;
    EXPECT_TRUE(db->Dateibeschreibung.isEmpty()) << f.name;
    EXPECT_EQ(db->Benutzer.Anzahl(), 4) << f.name;
    EXPECT_TRUE(db->Modifiziert) << f.name;
  }
}

TEST_F(Dateieinstellungen, VerborgeneSeitenWerdenNichtUebernommen) {
  // FTP page visible, file options page hidden.
  SetzeAngemeldet(Recht::OnlineVerfahren | Recht::PersoenlicheEinstellungen | Recht::FtpEinstellungen);
  TDateieinstellungen d(*db);
  ASSERT_FALSE(d.Seiten.Datei);
  ASSERT_TRUE(d.Seiten.Ftp);
  d.MGNStellen = 5;
  d.ArchivFuehren = !db->ArchivFuehren;
  d.FtpDatei = QStringLiteral(" liste.ola ");
  const bool archiv = db->ArchivFuehren;
  ASSERT_TRUE(d.Uebernehmen());
  EXPECT_EQ(db->MGNFormat, QStringLiteral("000"));
  EXPECT_EQ(db->ArchivFuehren, archiv);
  EXPECT_EQ(db->FtpDaten.Datei, QStringLiteral("liste.ola"));
}

TEST_F(Dateieinstellungen, NeuerBenutzerUndEntfernen) {
  TDateieinstellungen d(*db);
  struct Fall {
    const char* eingabe;
    const char* meldung;
    int index;
  };
  const Fall faelle[] = {
      {" ab ", "Name muß aus mindestens 3 Zeichen bestehen.", -1},
      {"VORSTAND", "Dieser Login-Name exisiert bereits!", 2},
      {"  Kassierer ", "", 4},
  };
  for (const Fall& f : faelle) {
    int index = 99;
    EXPECT_EQ(d.NeuerBenutzer(QString::fromLatin1(f.eingabe), index), QString::fromUtf8(f.meldung)) << f.eingabe;
    EXPECT_EQ(index, f.index) << f.eingabe;
  }
  EXPECT_EQ(d.Benutzer[4].Name, QStringLiteral("Kassierer"));

  int art = -1;
  EXPECT_EQ(d.EntfernenVerboten(0, art), QStringLiteral("Der Administrator kann nicht gelöscht werden!"));
  EXPECT_EQ(art, mtFehler);
  EXPECT_TRUE(d.EntfernenVerboten(d.EigenerIndex(), art).startsWith(QStringLiteral("Dieser Benutzer kann nicht")));
  EXPECT_EQ(art, mtInformation);
  EXPECT_TRUE(d.EntfernenVerboten(2, art).isEmpty());
  EXPECT_FALSE(d.Aenderbar(0));
  EXPECT_FALSE(d.Aenderbar(d.EigenerIndex()));
  EXPECT_TRUE(d.Aenderbar(2));
}

TEST_F(Dateieinstellungen, EntfernterUrheberWirdVerwaist) {
  // "Vorstand" created a member: removed, he stays as an orphaned user.
  auto m = TMitglied::Neu(*db, 1);
  m->Ersteller.SetzeBenutzer(db->BenutzerNach(QStringLiteral("Vorstand"), 0), true);
  db->HaengeAn(std::move(m));
  TDateieinstellungen d(*db);
  d.Entferne(d.IndexVon(QStringLiteral("Vorstand")));
  d.Entferne(d.IndexVon(QStringLiteral("Gast")));
  ASSERT_TRUE(d.Uebernehmen());
  ASSERT_EQ(db->Fremdbenutzer.Anzahl(), 1);
  TDateieinstellungen danach(*db);
  EXPECT_EQ(danach.VerwaisteText(), QStringLiteral("(1) Vorstand als Voll Vorstand\r\n"));
}

TEST_F(Dateieinstellungen, AnsichtSpeichertAdministratorImmerMitAllenRechten) {
  TBenutzer& admin = db->Benutzer[0];
  ASSERT_TRUE(admin.IstAdmin());
  TBenutzerAnsicht a = BenutzerAnsicht(admin);
  EXPECT_FALSE(a.RechteBearbeitbar);
  a.Rechte.assign(a.Rechte.size(), false);
  a.VollerName = QStringLiteral(" Chef ");
  SpeichereAnsicht(a, admin);
  EXPECT_EQ(admin.Rechte, Recht::Alle);
  EXPECT_EQ(admin.VollerName, QStringLiteral(" Chef "));  // as typed
}

TEST_F(Dateieinstellungen, SchluesselBefehleWirkenSofort) {
  EXPECT_EQ(SchluesselText(db->FtpDaten), QStringLiteral("kein Schlüssel vorhanden."));
  SetzeJetztFuerTests(ZeitstempelAus(TagAus(2024, 5, 1), ((13 * 60 + 4) * 60 + 5) * 1000));
  ErzeugeSchluessel(*db);
  EXPECT_FALSE(db->FtpDaten.Schluessel.isEmpty());
  EXPECT_TRUE(db->Modifiziert);
  EXPECT_EQ(SchluesselText(db->FtpDaten), QStringLiteral("01.05.2024, 13:04:05"));
  EntferneSchluessel(*db);
  EXPECT_TRUE(db->FtpDaten.Schluessel.isEmpty());
  EXPECT_EQ(db->FtpDaten.SchluesselZeit, 0.0);
  EXPECT_EQ(SchluesselText(db->FtpDaten), QStringLiteral("kein Schlüssel vorhanden."));
}
