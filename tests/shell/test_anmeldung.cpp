// The login decisions: automatic login from the settings, greeting, height
// of the user list and the check of a chosen user.

#include "tools/U_Beispielverein.h"
#include "core/U_OLA.h"
#include "base/U_Allgemein.h"
#include "shell/U_Anmeldung.h"
#include "base/U_Datum.h"
#include "base/U_Einstellungen.h"

#include "hilfe/Beispieldaten.h"
#include "hilfe/Einstellungsordner.h"
#include "hilfe/SpeicherSchluesselbund.h"
#include "hilfe/TestInteraktion.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each test starts from an example database of 20 members with the clock pinned to the example
// club's reference day, and the database's last change set to that same day, so expiry checks
// against Heute() and against the change time have fixed results.
class Anmeldung : public ::testing::Test {
 protected:
  void SetUp() override {
    SetzeHeuteFuerTests(Beispielverein::Bezugstag());
    ErzeugeBeispieldatenbank(db, 20, 7);
    db.Aenderungszeit = Beispielverein::Bezugstag();
  }
  // Puts the real clock back so the pinned day does not leak into later tests.
  void TearDown() override { EchteUhrVerwenden(); }

  // Settings 257 and 258 in the keyring.
  static void AutoLogin(const QString& name, const QString& kennwort) {
    // The throwaway user only produces the digest exactly as SetzeKennwort computes it; the name
    // and the hex digest (two characters per byte) are then stored as protected settings.
    TBenutzer muster;
    muster.Name = name;
    muster.SetzeKennwort(kennwort);
    EinstellungSchuetzen(esAutoLogin, name);
    EinstellungSchuetzen(esAutoHash, QString::fromLatin1(muster.KennwortHash.toHex()));
  }

  // Looks the cashier up by name and dereferences the result, so the example data must contain
  // that user.
  TBenutzer& Kasse() { return *db.BenutzerNach(QString::fromLatin1(Beispielverein::KasseName), 0); }

  TEinstellungsordner ordner;
  TTestInteraktion interaktion;
  TSpeicherSchluesselbund schluesselbund;
  TOLA db;
};

TEST_F(Anmeldung, AutomatischeAnmeldungNurMitPassendemHash) {
  // The right digest logs in without asking.
  AutoLogin(QStringLiteral("Kasse"), QStringLiteral("kasse"));
  // Set beforehand so the test can see that an automatic login clears it.
  db.KennwortBestaetigt = true;
  ASSERT_TRUE(db.BenutzerAnmelden(true));
  EXPECT_EQ(db.AktBenutzer(), &Kasse());
  EXPECT_FALSE(db.KennwortBestaetigt);

  // The password changed in the database since: the prompt comes, and a
  // cancelled prompt leaves the user as he was.
  Kasse().SetzeKennwort(QStringLiteral("neu"));
  // Back to the administrator, so a failed login shows as an unchanged current user.
  db.SetzeAktBenutzer(db.Administrator());
  // The stored digest is still that of "kasse" while the database now holds "neu"; no login is
  // queued in the interaction, so the prompt ends cancelled and the call returns false.
  EXPECT_FALSE(db.BenutzerAnmelden(true));
  EXPECT_EQ(db.AktBenutzer(), db.Administrator());

  // Without automatic login the settings are not looked at.
  AutoLogin(QStringLiteral("Kasse"), QStringLiteral("neu"));
  // With false the now matching digest is ignored and the cancelled prompt fails; with true the
  // same digest logs in.
  EXPECT_FALSE(db.BenutzerAnmelden(false));
  EXPECT_TRUE(db.BenutzerAnmelden(true));
}

TEST_F(Anmeldung, UnbrauchbareEinstellungenGeltenNicht) {
  AutoLogin(QStringLiteral("Kasse"), QStringLiteral("kasse"));
  const QString hash = EinstellungLesenGeschuetzt(esAutoHash);
  // Four broken digests: cut to 30 characters, two characters too many, non-hex first two
  // characters, and empty; each must be rejected with the administrator still logged in.
  for (const QString& falsch : {hash.left(30), hash + QStringLiteral("00"), QStringLiteral("zz") + hash.mid(2), QString()}) {
    EinstellungSchuetzen(esAutoHash, falsch);
    db.SetzeAktBenutzer(db.Administrator());
    EXPECT_FALSE(db.BenutzerAnmelden(true)) << falsch.toStdString();
    EXPECT_EQ(db.AktBenutzer(), db.Administrator());
  }
  // A login name that is not in the database.
  AutoLogin(QStringLiteral("Niemand"), QStringLiteral("kasse"));
  EXPECT_FALSE(db.BenutzerAnmelden(true));
}

TEST_F(Anmeldung, AbgelaufenesProfilVerhindertAutomatischeAnmeldung) {
  AutoLogin(QStringLiteral("Kasse"), QStringLiteral("kasse"));
  Kasse().GueltigBis = Heute() - 1;
  // Even a queued manual login with the right password fails for an expired profile, and the first
  // message is the expiry text.
  interaktion.Anmeldungen.push_back({QStringLiteral("Kasse"), QStringLiteral("kasse")});
  EXPECT_FALSE(db.BenutzerAnmelden(true));
  ASSERT_FALSE(interaktion.Meldungen.empty());
  EXPECT_EQ(interaktion.Meldungen.front().text, AnmeldeMeldung(TAnmeldeWahl::Abgelaufen));
  EXPECT_EQ(PruefeZugang(db, Kasse()), TAnmeldeWahl::Abgelaufen);

  // Expired before the database's last change counts as well; the
  // administrator is always valid.
  Kasse().GueltigBis = Heute() + 10;
  // The profile runs 10 days from today but the database changed 11.5 days from today, so the
  // profile counts as expired at that change; the administrator passes even with GueltigBis on day
  // 1.
  db.Aenderungszeit = Heute() + 11.5;
  EXPECT_FALSE(ZugangGueltig(db, Kasse()));
  db.Administrator()->GueltigBis = 1;
  EXPECT_TRUE(ZugangGueltig(db, *db.Administrator()));
}

TEST_F(Anmeldung, KennwortpruefungDerAuswahl) {
  EXPECT_EQ(PruefeKennwortEingabe(Kasse(), QStringLiteral("kasse")), TAnmeldeWahl::Angemeldet);
  // The check is case sensitive: "Kasse" is not "kasse".
  EXPECT_EQ(PruefeKennwortEingabe(Kasse(), QStringLiteral("Kasse")), TAnmeldeWahl::KennwortFalsch);
  EXPECT_EQ(PruefeKennwortEingabe(Kasse(), QString()), TAnmeldeWahl::KennwortFalsch);
  // A user without a password logs in with the empty input.
  EXPECT_EQ(PruefeKennwortEingabe(*db.Administrator(), QString()), TAnmeldeWahl::Angemeldet);
  EXPECT_EQ(AnmeldeMeldung(TAnmeldeWahl::KennwortFalsch), "Das Kennwort ist falsch, probieren Sie es nochmal.");
  EXPECT_TRUE(AnmeldeMeldung(TAnmeldeWahl::Angemeldet).isEmpty());
}

TEST(AnmeldungTexte, BegruessungNachTageszeit) {
  struct Fall {
    int stunde, minute;
    const char* gruss;
  } faelle[] = {{0, 0, "Guten Abend "},  {2, 59, "Guten Abend "}, {3, 0, "Guten Morgen "}, {8, 59, "Guten Morgen "},
                {9, 0, "Moin Moin "},    {10, 30, "Moin Moin "},  {11, 59, "Moin Moin "},   {12, 0, "Hallo "},
                {17, 59, "Hallo "},      {18, 0, "Guten Abend "}, {23, 59, "Guten Abend "}};
  const int tag = TagAus(2025, 6, 1);
  for (const Fall& f : faelle) {
    // The second argument is milliseconds since midnight, e.g. 9:00 gives (9 * 60 + 0) * 60000 =
    // 32,400,000.
    const double zeit = ZeitstempelAus(tag, (f.stunde * 60 + f.minute) * 60000);
    EXPECT_EQ(Begruessung(zeit), QString::fromUtf8(f.gruss)) << f.stunde << ":" << f.minute;
  }
  // The time of day counts forward from midnight also before day 0.
  EXPECT_EQ(Begruessung(-1.25), "Guten Morgen ");

  TBenutzer mia;
  mia.Name = QStringLiteral("Mia");
  // 630 minutes is 10:30 and 179 minutes is 2:59; the first line is greeting, name and a comma.
  EXPECT_EQ(KennwortTexteAnmeldung(mia, ZeitstempelAus(tag, 630 * 60000)).Zeile1, "Moin Moin Mia,");
  EXPECT_EQ(KennwortTexteAnmeldung(mia, ZeitstempelAus(tag, 179 * 60000)).Zeile1, "Guten Abend Mia,");
  EXPECT_EQ(KennwortTexteAnmeldung(mia, 0).Titel, "Anmeldung");
  EXPECT_EQ(Zeilenname(mia, true), "Mia (angemeldet)");
  EXPECT_EQ(Zeilenname(mia, false), "Mia");

  TOLA db;
  db.Dateiname = QStringLiteral("/daten/verein/Turnverein.ola");
  // Only the file name part of the path appears in the text.
  const TKennwortTexte datei = KennwortTexteDatei(db);
  EXPECT_EQ(datei.Titel, "Mitgliederverwaltung");
  EXPECT_EQ(datei.Zeile1, "Die Datei Turnverein.ola");
  EXPECT_EQ(datei.Zeile2, "ist durch ein Kennwort geschützt.");
}

TEST(AnmeldungTexte, HoeheDerBenutzerliste) {
  struct Fall {
    int benutzer, bildschirm, hoehe;
  } faelle[] = {{1, 1000, 77}, {10, 1000, 725}, {11, 1000, 509}, {40, 1000, 509}, {10, 600, 540}, {0, 1000, 5}};
  // 10 users on a 1000 high screen give 725, but from 11 users on the height stays at 509; a 600
  // high screen limits 10 users to 540, and no users still gives 5.
  for (const Fall& f : faelle) EXPECT_EQ(Anmeldehoehe(f.benutzer, f.bildschirm), f.hoehe) << f.benutzer;
}

}  // namespace
