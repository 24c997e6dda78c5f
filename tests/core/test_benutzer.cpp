#include "hilfe/Datensatzhilfe.h"
#include "core/U_Benutzer.h"
#include "core/U_Mitglied.h"
#include "core/U_OLA.h"
#include "base/U_Datum.h"
#include "base/U_Einstellungen.h"
#include "base/U_Pruefsumme.h"
#include "base/U_Schluesselbund.h"

#include "hilfe/Einstellungsordner.h"
#include "hilfe/SpeicherSchluesselbund.h"
#include "hilfe/TestInteraktion.h"

#include <QMap>
#include <functional>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kAbgelaufen = "Das Zugangsprofil ist abgelaufen. Kontaktieren Sie den Administrator.";
const QString kFalsch = "Das Kennwort ist falsch, probieren Sie es nochmal.";

TBenutzer& NeuerBenutzer(TBenutzerListe& liste, const QString& name, const QString& kennwort) {
  TBenutzer& b = liste.Neu();
  b.Name = name;
  b.VollerName = "Voll " + name;
  b.SetzeKennwort(kennwort);
  return b;
}

// A database with the administrator and "Mia" (password "geheim"), on a
// frozen clock and its own settings file and keyring.
class BenutzerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetzeHeuteFuerTests(heute);
    db.Erzeuge(false, true);
    mia = &NeuerBenutzer(db.Benutzer, "Mia", "geheim");
  }
  void TearDown() override { EchteUhrVerwenden(); }
  std::vector<QString> Texte() const {
    std::vector<QString> texte;
    for (const auto& m : ia.Meldungen) texte.push_back(m.text);
    return texte;
  }
  // The user window's OK with copies of the current users minus one.
  void EntferneImFenster(const QString& name) {
    TBenutzerListe kopie;
    for (int i = 0; i < db.Benutzer.Anzahl(); ++i)
      if (db.Benutzer[i].Name != name) kopie.Neu().KopiereVon(db.Benutzer[i]);
    db.UebernehmeBenutzer(kopie);
  }

  const int heute = TagAus(2024, 5, 10);
  TEinstellungsordner ordner;
  TSpeicherSchluesselbund schluesselbund;
  TTestInteraktion ia;
  TOLA db;
  TBenutzer* mia = nullptr;
};

}  // namespace

TEST(Benutzer, RundreiseMitAllenFeldernUndFremdfeld) {
  TBenutzer a;
  a.Name = "Müller";
  a.SetzeKennwort("pass");
  a.ID = 4711;
  a.VollerName = "Hans Müller";
  a.Funktion = "Kassenwart";
  a.Bildindex = 255;
  a.Bild = QByteArray("\xFF\xD8\xFF\xE0jpeg\0bytes", 15);
  a.GueltigBis = 45000;
  a.Rechte = 0x1234;
  a.Kennwortschutz = 0x80010;
  QByteArray bytes = Schreibe(a);
  TOLAStream fremd;
  SchreibeString(fremd, 999, "neuere Version");
  bytes += fremd.Daten();

  TBenutzer b;
  ASSERT_TRUE(Lies(b, bytes));
  EXPECT_EQ(b.Name, "Müller");
  EXPECT_TRUE(b.PruefeKennwort("pass"));
  EXPECT_EQ(b.ID, 4711);
  EXPECT_EQ(b.VollerName, "Hans Müller");
  EXPECT_EQ(b.Funktion, "Kassenwart");
  EXPECT_EQ(b.Bildindex, 255);
  EXPECT_EQ(b.Bild, a.Bild);
  EXPECT_EQ(b.GueltigBis, 45000);
  EXPECT_EQ(b.Rechte, 0x1234u);
  EXPECT_EQ(b.Kennwortschutz, 0x80010u);
  ASSERT_EQ(b.Fremdfelder.size(), 1u);
  EXPECT_EQ(Schreibe(b), bytes);  // foreign field written back after the known ones

  TBenutzer kopie;
  kopie.KopiereVon(b);
  EXPECT_EQ(Schreibe(kopie), bytes);
  // Without the flag the foreign field is dropped.
  EXPECT_EQ(Schreibe(b, 0), bytes.left(bytes.size() - fremd.Groesse()));
}

TEST(Benutzer, FeldreihenfolgeUndVorgaben) {
  SetzeHeuteFuerTests(TagAus(2024, 2, 29));
  TBenutzer b;
  EchteUhrVerwenden();
  EXPECT_GE(b.ID, 1);
  EXPECT_EQ(b.GueltigBis, TagAus(2026, 3, 1));
  EXPECT_EQ(b.Rechte, 0x1FFFFFu);
  EXPECT_EQ(b.Kennwortschutz, 236928u);
  EXPECT_EQ(b.Bildindex, 0);
  EXPECT_FALSE(b.HatKennwort());
  // Ids in write order; the hash is a 16-byte block (kind 1, length 16).
  b.Name = "A";
  TOLAStream s(Schreibe(b, 0));
  std::vector<quint16> ids;
  while (s.Rest() > 0) {
    const TFeldkopf kopf = LeseFeldkopf(s);
    ids.push_back(kopf.id);
    if (kopf.id == 20) {
      EXPECT_EQ(kopf.laenge, 16);
      EXPECT_EQ(kopf.art, 1);
    }
    s.Ueberspringe(std::max<qint64>(kopf.laenge, 0));
  }
  EXPECT_EQ(ids, (std::vector<quint16>{10, 20, 30, 200, 210, 220, 230, 400, 410, 420}));
}

TEST(Benutzer, KennwortIstMD5AusKennwortUndName) {
  TBenutzer b;
  b.Name = "c";
  b.SetzeKennwort("ab");
  EXPECT_EQ(b.KennwortHash.toHex(), "900150983cd24fb0d6963f7d28e17f72");  // MD5("abc")
  EXPECT_TRUE(b.PruefeKennwort("ab"));
  EXPECT_FALSE(b.PruefeKennwort("AB"));
  EXPECT_TRUE(b.HatKennwort());
  // A character the code page lacks never matches the '?' it would be hashed as.
  b.SetzeKennwort("?ber");
  EXPECT_TRUE(b.PruefeKennwort("?ber"));
  EXPECT_FALSE(b.PruefeKennwort(QStringLiteral("Łber")));
  b.SetzeKennwort("ab");

  // Windows-1252 bytes, not UTF-8; no separator between password and name.
  b.Name = "Müller";
  b.SetzeKennwort("geheim");
  EXPECT_EQ(b.KennwortHash.toHex(), "2446f5aaaf045a697d58dc660d346c72");

  // Without a password the digest is the login name's alone.
  b.Name = "Admin";
  b.SetzeKennwort("");
  EXPECT_EQ(QString::fromLatin1(b.KennwortHash.toHex().toUpper()), "E3AFED0047B08059D0FADA10F400C1E5");
  EXPECT_FALSE(b.HatKennwort());
  // A damaged digest never matches.
  b.KennwortHash.chop(1);
  EXPECT_FALSE(b.PruefeKennwort(""));
}

TEST(Benutzer, RechteUndSchutz) {
  struct Fall {
    const char* name;
    quint32 rechte, r1, r2, r3, r4;
    bool erwartet;
  } faelle[] = {
      {"Mia", 0x80, 0x80, 0x400, 0x100, 0, true},  // may edit members ...
      {"Mia", 0x80, 0x800, 0, 0, 0, false},        // ... but not add one
      {"Mia", 0x1000, 0x1000, 0, 0, 0, true},      // bulk changes ...
      {"Mia", 0x1000, 0x21000, 0, 0, 0, false},    // ... but no imports
      {"Mia", 0x4600, 0x4600, 0, 0, 0, true},
      {"Mia", 0x4400, 0x4600, 0, 0, 0, false},
      {"Mia", 0, 0x80000, 0, 0, 0, true},  // check-out: every user
      {"Mia", 0x1FFFFF, 0, 0, 0, 0, false},
      {"Mia", 0, 0, 0, 0, 0x2, false},
      {"Mia", 0x2, 0, 0, 0, 0x2, true},
      {"aDmIn", 0, 0x8000, 0, 0, 0, true},  // the administrator always has every right
      {"admın", 0, 0x8000, 0, 0, 0, false},  // dotless i: no Windows-1252 letter
  };
  for (const auto& f : faelle) {
    TBenutzer b;
    b.Name = f.name;
    b.Rechte = f.rechte;
    EXPECT_EQ(b.HatRecht(f.r1, f.r2, f.r3, f.r4), f.erwartet) << f.name << " " << f.rechte << " " << f.r1;
  }

  TBenutzer b;
  struct {
    quint32 maske;
    bool geschuetzt;
  } schutz[] = {{0x80, true}, {0x200, false}, {0x280, true}, {0x80000, false}, {0x20000, true}, {0x4, false}};
  for (const auto& s : schutz) EXPECT_EQ(b.IstGeschuetzt(s.maske), s.geschuetzt) << s.maske;
}

TEST(Benutzer, GueltigkeitUndAnzeige) {
  SetzeHeuteFuerTests(1000);
  TBenutzer b;
  b.Name = "Mia";
  struct {
    qint32 bis, datum;
    bool gueltig;
  } faelle[] = {{1000, 0, true}, {999, 0, false}, {1000, 1000, true}, {1000, 1001, false}, {2000, 1500, true}};
  for (const auto& f : faelle) {
    b.GueltigBis = f.bis;
    EXPECT_EQ(b.IstGueltig(f.datum), f.gueltig) << f.bis << " " << f.datum;
  }
  b.Name = "ADMIN";
  EXPECT_TRUE(b.IstGueltig(5000));
  EchteUhrVerwenden();

  b.VollerName = "Mia Muster";
  EXPECT_EQ(b.Anzeigename(), "Mia Muster");
  b.Funktion = "Kassiererin";
  EXPECT_EQ(b.Anzeigename(), "Mia Muster, Kassiererin");

  b.Bild = "jpeg";
  b.Bildindex = 255;
  EXPECT_TRUE(b.SetzeBildindex(3));
  EXPECT_EQ(b.Bildindex, 3);
  EXPECT_TRUE(b.Bild.isEmpty());
  EXPECT_FALSE(b.SetzeBildindex(TBenutzer::Listenbilder));
  EXPECT_EQ(b.Bildindex, 0);
}

TEST_F(BenutzerTest, NeueDatenbankHatAdminOhneKennwort) {
  TBenutzer* admin = db.Administrator();
  ASSERT_TRUE(admin);
  EXPECT_EQ(admin->VollerName, "Administrator");
  EXPECT_FALSE(admin->HatKennwort());
  EXPECT_EQ(db.AktBenutzer(), admin);
  EXPECT_TRUE(db.Bearbeiter.IstBenutzer(admin));
  EXPECT_EQ(db.Bearbeiter.Zeit, db.Erstellungszeit);

  db.SetzeAktBenutzer(mia);
  db.MarkiereGeaendert();
  EXPECT_TRUE(db.Bearbeiter.IstBenutzer(mia));
  EXPECT_EQ(db.Bearbeiter.Zeit, db.Aenderungszeit);
  EXPECT_TRUE(db.Modifiziert);
}

TEST_F(BenutzerTest, InteraktiveAnmeldung) {
  struct Fall {
    const char* name;
    std::deque<std::pair<QString, QString>> eingaben;
    QString angemeldet;  // who is logged in afterwards
    std::vector<QString> meldungen;
  } faelle[] = {
      {"richtig", {{"Mia", "geheim"}}, "Mia", {}},
      {"falsch, dann richtig", {{"Mia", "Geheim"}, {"Mia", "geheim"}}, "Mia", {kFalsch}},
      {"abgebrochen", {}, "", {}},
      {"dreimal falsch", {{"Mia", "a"}, {"Mia", "b"}, {"Mia", "c"}, {"Mia", "geheim"}}, "", {kFalsch, kFalsch, kFalsch}},
      {"Admin ohne Kennwort", {{"Admin", ""}}, "Admin", {}},
      {"unbekannt", {{"Max", ""}}, "",
       {"Einen Benutzer \"Max\" gibt es in dieser Datei nicht. Bitte prüfen Sie den Anmeldenamen."}},
  };
  for (auto& f : faelle) {
    const bool erfolg = !f.angemeldet.isEmpty();
    db.SetzeAktBenutzer(db.Administrator());
    db.KennwortBestaetigt = true;
    ia.Meldungen.clear();
    ia.Anmeldungen = f.eingaben;
    EXPECT_EQ(db.BenutzerAnmelden(false), erfolg) << f.name;
    EXPECT_EQ(Texte(), f.meldungen) << f.name;
    // A failed login leaves the previous user logged in.
    EXPECT_EQ(db.AktBenutzer(), erfolg ? db.BenutzerNach(f.angemeldet, 0) : db.Administrator()) << f.name;
    EXPECT_EQ(db.KennwortBestaetigt, !erfolg) << f.name;  // reset by every login only
  }
}

TEST_F(BenutzerTest, AbgelaufenesProfilMeldetSich) {
  mia->GueltigBis = heute - 1;
  ia.Anmeldungen = {{"Mia", "geheim"}, {"Admin", ""}};
  EXPECT_TRUE(db.BenutzerAnmelden(false));
  EXPECT_EQ(Texte(), std::vector<QString>{kAbgelaufen});
  EXPECT_EQ(db.AktBenutzer(), db.Administrator());

  // Valid today, but expired before the database's last change.
  mia->GueltigBis = heute + 10;
  db.Aenderungszeit = heute + 11.5;
  ia.Meldungen.clear();
  ia.Anmeldungen = {{"Mia", "geheim"}};
  EXPECT_FALSE(db.BenutzerAnmelden(false));
  EXPECT_EQ(Texte(), std::vector<QString>{kAbgelaufen});
}

TEST_F(BenutzerTest, AutomatischeAnmeldungAusDenEinstellungen) {
  ASSERT_TRUE(EinstellungSchuetzen(esAutoLogin, "Mia"));
  ASSERT_TRUE(EinstellungSchuetzen(esAutoHash, MD5Hex("geheimMia")));
  db.KennwortBestaetigt = true;
  EXPECT_TRUE(db.BenutzerAnmelden(true));  // no prompt queued: it would fail
  EXPECT_EQ(db.AktBenutzer(), mia);
  EXPECT_FALSE(db.KennwortBestaetigt);
  EXPECT_TRUE(ia.Meldungen.empty());

  // Not allowed: the prompt decides.
  db.SetzeAktBenutzer(db.Administrator());
  EXPECT_FALSE(db.BenutzerAnmelden(false));
  EXPECT_EQ(db.AktBenutzer(), db.Administrator());

  // Password changed in the database, profile expired, digest of the wrong
  // length, unknown name: the prompt is asked each time.
  TBenutzer* andereMia = nullptr;
  const auto faelle = std::vector<std::function<void()>>{
      [&] { andereMia->SetzeKennwort("neu"); },
      [&] { andereMia->GueltigBis = heute - 1; },
      [&] { EinstellungSchuetzen(esAutoHash, MD5Hex("geheimMia").left(30)); },
      [&] { EinstellungSchuetzen(esAutoLogin, "Max"); },
  };
  for (size_t i = 0; i < faelle.size(); ++i) {
    TOLA andere;
    andere.Erzeuge(false, true);
    andereMia = &NeuerBenutzer(andere.Benutzer, "Mia", "geheim");
    EinstellungSchuetzen(esAutoLogin, "Mia");
    EinstellungSchuetzen(esAutoHash, MD5Hex("geheimMia"));
    faelle[i]();
    ia.Anmeldungen = {{"Admin", ""}};
    EXPECT_TRUE(andere.BenutzerAnmelden(true)) << i;
    EXPECT_TRUE(ia.Anmeldungen.empty()) << i;  // the prompt was used
    EXPECT_EQ(andere.AktBenutzer(), andere.Administrator()) << i;
  }
}

TEST_F(BenutzerTest, OeffnenMeldetDenBenutzerAn) {
  const QString datei = ordner.filePath("verein.ola");
  db.Dateibeschreibung = "Turnverein";
  ASSERT_TRUE(db.SpeichereUnter(datei, false));
  ia.Anmeldungen = {{"Mia", "falsch"}, {"Mia", "geheim"}};
  auto offen = TOLA::Oeffne(datei);
  ASSERT_TRUE(offen);
  ASSERT_TRUE(offen->AktBenutzer());
  EXPECT_EQ(offen->AktBenutzer()->Name, "Mia");
  EXPECT_EQ(offen->AktBenutzer()->ID, mia->ID);
  EXPECT_EQ(Texte(), std::vector<QString>{kFalsch});
  // A cancelled login fails the open silently.
  ia.Meldungen.clear();
  EXPECT_FALSE(TOLA::Oeffne(datei));
  EXPECT_TRUE(ia.Meldungen.empty());
}

TEST_F(BenutzerTest, PruefeRechtFragtBeiGeschuetztenAktionenNachDemKennwort) {
  db.SetzeAktBenutzer(mia);
  mia->Rechte = 0x280;
  const QString keinRecht =
      "Sie sind im Moment als Voll Mia angemeldet und besitzen leider nicht das Recht, die gewünschte Aktion "
      "auszuführen.";

  EXPECT_TRUE(db.PruefeRecht(0x200));  // not protected: no prompt (none queued)
  EXPECT_FALSE(db.PruefeRecht(0x800));
  EXPECT_EQ(Texte(), std::vector<QString>{keinRecht});

  // One mask would suffice unprotected, but the union touches a protected
  // action: the password is asked.
  ia.Meldungen.clear();
  EXPECT_FALSE(db.PruefeRecht(0x200, 0x80));  // cancelled: no message
  EXPECT_TRUE(ia.Meldungen.empty());
  ia.Kennwoerter = {"falsch"};
  EXPECT_FALSE(db.PruefeRecht(0x80));
  EXPECT_EQ(Texte(), std::vector<QString>{"Ungültiges Kennwort."});
  EXPECT_FALSE(db.KennwortBestaetigt);
  ia.Kennwoerter = {"geheim"};
  EXPECT_TRUE(db.PruefeRecht(0x80));
  EXPECT_TRUE(db.KennwortBestaetigt);
  EXPECT_TRUE(db.PruefeRecht(0x80, 0x200));  // confirmed until the next login

  ia.Anmeldungen = {{"Mia", "geheim"}};
  ASSERT_TRUE(db.BenutzerAnmelden(false));
  EXPECT_FALSE(db.PruefeRecht(0x80));  // asks again, nothing queued
}

TEST_F(BenutzerTest, VerweiseFindenIhrenBenutzerNachJederListenaenderung) {
  TVerweisBen verweis;
  verweis.SetzeBenutzer(mia, true);
  EXPECT_EQ(verweis.Zeit, OhneMillisekunden(Jetzt()));
  EXPECT_EQ(verweis.GetZiel(db), mia);
  db.SetzeAktBenutzer(mia);

  // The window's OK replaces every user object by a copy.
  EntferneImFenster("niemand");
  TBenutzer* neu = verweis.GetZiel(db);
  ASSERT_TRUE(neu);
  EXPECT_NE(neu, mia);  // the old object is gone (ASan would catch its use)
  EXPECT_EQ(neu, &db.Benutzer[1]);
  EXPECT_EQ(db.AktBenutzer(), neu);

  // Reading the list again destroys the objects too.
  const QByteArray liste = Schreibe(db.Benutzer);
  ASSERT_TRUE(Lies(db.Benutzer, liste));
  EXPECT_EQ(verweis.GetZiel(db), &db.Benutzer[1]);
  EXPECT_EQ(db.AktBenutzer(), &db.Benutzer[1]);

  // A copy of a reference resolves on its own.
  TVerweisBen kopie;
  kopie.KopiereVon(verweis);
  EXPECT_EQ(kopie.GetZiel(db), &db.Benutzer[1]);

  verweis.SetzeBenutzer(nullptr, true);
  EXPECT_TRUE(verweis.Name.isEmpty());
  EXPECT_EQ(verweis.ID, 0);
  EXPECT_EQ(verweis.Zeit, 0);
  EXPECT_EQ(verweis.GetZiel(db), nullptr);
}

TEST_F(BenutzerTest, GleicheNamenUnterscheidenSichDurchDieID) {
  TBenutzer& zweite = NeuerBenutzer(db.Benutzer, "Mia", "");
  zweite.ID = mia->ID == 1 ? 2 : mia->ID - 1;
  TVerweisBen verweis;
  verweis.Name = "Mia";
  verweis.ID = zweite.ID;
  EXPECT_EQ(verweis.GetZiel(db), &zweite);
  verweis.ID = mia->ID;
  EXPECT_EQ(verweis.GetZiel(db), mia);
  EXPECT_EQ(db.BenutzerNach(" Mia ", 0), &zweite);  // the last of that name
  verweis.ID = 0;
  EXPECT_EQ(verweis.GetZiel(db), nullptr);
  EXPECT_EQ(db.BenutzerNach("mia", 0), nullptr);
}

TEST_F(BenutzerTest, EntfernteBenutzerBleibenVerwaistSolangeEinMitgliedSieNennt) {
  auto mitglied = std::make_unique<TMitglied>(&db);
  mitglied->Ersteller.SetzeBenutzer(mia, true);
  db.Mitglieder.push_back(std::move(mitglied));
  TBenutzer& max = NeuerBenutzer(db.Benutzer, "Max", "");
  const quint16 maxID = max.ID;
  const quint16 miaID = mia->ID;

  EntferneImFenster("Mia");
  EntferneImFenster("Max");  // nobody names Max: dropped at once
  ASSERT_EQ(db.Benutzer.Anzahl(), 1);
  ASSERT_EQ(db.Fremdbenutzer.Anzahl(), 1);
  EXPECT_EQ(db.Fremdbenutzer[0].Name, "Mia");
  // The member still shows its creator; orphans cannot log in.
  const TBenutzer* ersteller = db.Mitglieder[0]->Ersteller.GetZiel(db);
  ASSERT_TRUE(ersteller);
  EXPECT_EQ(ersteller->VollerName, "Voll Mia");
  EXPECT_EQ(db.BenutzerNach("Mia", 0), nullptr);
  EXPECT_EQ(db.BenutzerNach("Mia", miaID), ersteller);
  EXPECT_EQ(db.BenutzerNach("Max", maxID), nullptr);
  ia.Anmeldungen = {{"Mia", "geheim"}};
  EXPECT_FALSE(db.BenutzerAnmelden(false));

  // Once no member names her, the next OK drops her.
  db.Mitglieder[0]->Ersteller.SetzeBenutzer(db.Administrator(), true);
  EntferneImFenster("niemand");
  EXPECT_EQ(db.Fremdbenutzer.Anzahl(), 0);
  EXPECT_EQ(db.Mitglieder[0]->Ersteller.GetZiel(db), db.Administrator());
}
