// ola-cli from a sample club to a validated pain.008 file.

#include "tools/U_Beispielverein.h"
#include "core/U_OLA.h"
#include "payments/U_Geschaeftstage.h"
#include "base/U_Datum.h"

#include "hilfe/Schemapruefung.h"
#include "hilfe/TestInteraktion.h"

#include "cli/CliTest.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class CliSepa : public CliTest {
protected:
  TLauf Starte(const QString &programm, const QStringList &argumente,
               const QString &kennwort = {}) {
    return StarteProgramm(
        programm, argumente, ordner.filePath("ola.ini"),
        kennwort.isEmpty()
            ? TVariablen{}
            : TVariablen{{QStringLiteral("OLA_KENNWORT"), kennwort}});
  }
  TLauf Cli(const QStringList &argumente) { return Starte(OLA_CLI, argumente); }

  const QString verein = datei;
  QString stapel = ordner.filePath("beitrag.rok");
};

TEST_F(CliSepa, VomBeispielvereinZurGueltigenXmlDatei) {
  ASSERT_EQ(Cli({"beispiel", verein, "--mitglieder", "150"}).ausgang, 0);

  const TLauf einzug = Cli({"sepa", "einzug", verein, "--konto", "HAUPT",
                            "--ziel", stapel, "--kontoauswahl"});
  ASSERT_EQ(einzug.ausgang, 0) << einzug.fehler.toStdString();
  EXPECT_TRUE(einzug.aus.contains("Buchungen: ")) << einzug.aus.toStdString();

  const TLauf zeige = Cli({"sepa", "zeige", stapel, "--json"});
  ASSERT_EQ(zeige.ausgang, 0) << zeige.fehler.toStdString();
  const QJsonObject stapelJson =
      QJsonDocument::fromJson(zeige.aus.toUtf8()).object();
  const int anzahl = stapelJson.value("Anzahl").toInt();
  EXPECT_GT(anzahl, 10);
  EXPECT_EQ(stapelJson.value("Kontoschluessel").toString(), "HAUPT");
  EXPECT_EQ(stapelJson.value("Sequenz").toString(), "RCUR");

  const QString xml = ordner.filePath("beitrag.xml");
  const TLauf schreibe = Cli({"sepa", "xml", stapel, verein, "--ziel", xml});
  ASSERT_EQ(schreibe.ausgang, 0) << schreibe.fehler.toStdString();
  EXPECT_TRUE(schreibe.aus.contains("pain.008.001.08"));
  const TLauf lint =
      Starte("xmllint",
             {"--noout", "--schema",
              SchemaDatei("pain.008.001.08"), xml});
  EXPECT_EQ(lint.ausgang, 0) << lint.fehler.toStdString();
  QFile datei(xml);
  ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(datei.readAll());
  EXPECT_TRUE(
      text.contains(QStringLiteral("<NbOfTxs>%1</NbOfTxs>").arg(anzahl)));
  EXPECT_TRUE(text.contains("<CtrlSum>" +
                            stapelJson.value("Gesamtbetrag").toString() +
                            "</CtrlSum>"));

  // Version 30 on request, with a collection date of its own: a business
  // day within the year ahead.
  const QString xml30 = ordner.filePath("beitrag30.xml");
  const TLauf alt = Cli({"sepa", "xml", stapel, verein, "--ziel", xml30,
                         "--version", "30", "--abbuchung",
                         DatumText(NaechsterGeschaeftstag(Heute() + 30))});
  ASSERT_EQ(alt.ausgang, 0) << alt.fehler.toStdString();
  EXPECT_EQ(
      Starte("xmllint",
             {"--noout", "--schema",
              SchemaDatei("pain.008.001.02"), xml30})
          .ausgang,
      0);

  // The check lists its findings (the sample club has names outside the SEPA
  // set) and says so by its exit code.
  const TLauf pruefe = Cli({"sepa", "pruefe", stapel, verein});
  if (pruefe.ausgang == 0)
    EXPECT_TRUE(pruefe.aus.contains("Keine Befunde."));
  else
    EXPECT_TRUE(pruefe.ausgang == 1 &&
                pruefe.aus.contains("Pos.\tFormular\tFeld\tFehler"))
        << pruefe.aus.toStdString();
  EXPECT_EQ(
      Cli({"sepa", "xml", stapel, verein, "--ziel", xml, "--version", "31"})
          .ausgang,
      2);
}

// A batch cut inside its last debit: "sepa xml" and "sepa zeige" refuse it
// unless --trotzdem-lesen, instead of dropping the debit silently.
TEST_F(CliSepa, AbgeschnittenerStapelNurMitTrotzdemLesen) {
  ASSERT_EQ(Cli({"beispiel", verein, "--mitglieder", "60"}).ausgang, 0);
  ASSERT_EQ(Cli({"sepa", "einzug", verein, "--konto", "HAUPT", "--ziel", stapel, "--kontoauswahl"}).ausgang, 0);
  const int anzahl =
      QJsonDocument::fromJson(Cli({"sepa", "zeige", stapel, "--json"}).aus.toUtf8()).object().value("Anzahl").toInt();
  ASSERT_GT(anzahl, 1);
  QFile datei(stapel);
  ASSERT_TRUE(datei.resize(datei.size() - 1));
  const QString xml = ordner.filePath("abgeschnitten.xml");
  const TLauf abgewiesen = Cli({"sepa", "xml", stapel, verein, "--ziel", xml});
  EXPECT_EQ(abgewiesen.ausgang, 1);
  EXPECT_TRUE(abgewiesen.fehler.contains(QStringLiteral("Vollständig sind nur %1 Lastschriften").arg(anzahl - 1)))
      << abgewiesen.fehler.toStdString();
  EXPECT_FALSE(QFile::exists(xml));
  EXPECT_EQ(Cli({"sepa", "zeige", stapel}).ausgang, 1);
  const TLauf trotzdem = Cli({"sepa", "zeige", stapel, "--json", "--trotzdem-lesen"});
  ASSERT_EQ(trotzdem.ausgang, 0) << trotzdem.fehler.toStdString();
  EXPECT_EQ(QJsonDocument::fromJson(trotzdem.aus.toUtf8()).object().value("Anzahl").toInt(), anzahl - 1);
}

TEST_F(CliSepa, OhneEinzugsrechtEntstehtKeinStapel) {
  {
    TTestInteraktion ia;
    TOLA db;
    db.Erzeuge(false, true);
    ErzeugeBeispielverein(db, 20, 7);
    NeueBenutzerinMia(db, Recht::PersoenlicheEinstellungen);
    ASSERT_TRUE(db.SpeichereUnter(verein, false));
  }
  const TLauf einzug = Starte(OLA_CLI,
                              {"sepa", "einzug", verein, "--benutzer", "Mia",
                               "--konto", "HAUPT", "--ziel", stapel},
                              "mia");
  EXPECT_EQ(einzug.ausgang, 4) << einzug.fehler.toStdString();
  EXPECT_FALSE(QFile::exists(stapel));
}

} // namespace
