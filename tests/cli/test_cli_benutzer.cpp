// ola-cli as the user runs it: a new database, a password, logins.

#include "core/U_OLA.h"

#include "hilfe/TestInteraktion.h"

#include "cli/CliTest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using CliBenutzer = CliTest;

} // namespace

TEST_F(CliBenutzer, NeuKennwortUndAnmeldung) {
  const TLauf neu = Starte({"neu", datei});
  ASSERT_EQ(neu.ausgang, 0) << neu.fehler.toStdString();
  EXPECT_TRUE(neu.aus.contains("ola-cli kennwort")) << neu.aus.toStdString();
  // The administrator has no password yet: an empty one logs in.
  EXPECT_EQ(Starte({"info", datei}).ausgang, 0);

  const TLauf kennwort =
      Starte({"kennwort", datei, "--benutzer", "Admin"}, {}, "Geh eim!");
  ASSERT_EQ(kennwort.ausgang, 0) << kennwort.fehler.toStdString();

  EXPECT_EQ(Starte({"info", datei}, "falsch").ausgang, 3);
  EXPECT_EQ(Starte({"info", datei}).ausgang, 3);
  EXPECT_EQ(
      Starte({"info", datei, "--benutzer", "Niemand"}, "Geh eim!").ausgang, 3);
  EXPECT_EQ(Starte({"info", datei}, "Geh eim!").ausgang, 0);

  const TLauf liste = Starte({"benutzer", datei, "--json"}, "Geh eim!");
  ASSERT_EQ(liste.ausgang, 0) << liste.fehler.toStdString();
  const QJsonObject json = QJsonDocument::fromJson(liste.aus.toUtf8()).object();
  const QJsonObject admin = json["Benutzer"].toArray().at(0).toObject();
  EXPECT_EQ(admin["Name"].toString(), "Admin");
  EXPECT_TRUE(admin["Kennwort"].toBool());
  EXPECT_EQ(admin["Rechte"].toString(), "0x1FFFFF");
  EXPECT_FALSE(admin.contains("KennwortHash"));
  EXPECT_TRUE(json["Verwaiste"].toArray().isEmpty());
}

TEST_F(CliBenutzer, FremdeKennwoerterVerlangenDasRechtDerBenutzerverwaltung) {
  {
    TTestInteraktion ia;
    TOLA db;
    db.Erzeuge(false, true);
    NeueBenutzerinMia(db, Recht::PersoenlicheEinstellungen);
    ASSERT_TRUE(db.SpeichereUnter(datei, false));
  }
  EXPECT_EQ(Starte({"kennwort", datei, "--benutzer", "Mia", "--fuer", "Admin"},
                   "mia", "x")
                .ausgang,
            4);
  EXPECT_EQ(Starte({"kennwort", datei, "--benutzer", "Admin", "--fuer", "Max"},
                   {}, "x")
                .ausgang,
            1);
  // Without a new password and without a terminal nothing changes.
  EXPECT_EQ(Starte({"kennwort", datei, "--benutzer", "Mia"}, "mia").ausgang, 1);
  EXPECT_EQ(
      Starte({"kennwort", datei, "--benutzer", "Mia"}, "mia", "neu").ausgang,
      0);
  EXPECT_EQ(Starte({"info", datei, "--benutzer", "Mia"}, "neu").ausgang, 0);
  // The administrator may set anybody's password (the password is asked
  // again, the right is protected; his is still empty).
  EXPECT_EQ(Starte({"kennwort", datei, "--fuer", "Mia"}, {}, "wieder").ausgang,
            0);
  EXPECT_EQ(Starte({"info", datei, "--benutzer", "Mia"}, "neu").ausgang, 3);
  EXPECT_EQ(Starte({"info", datei, "--benutzer", "Mia"}, "wieder").ausgang, 0);
}
