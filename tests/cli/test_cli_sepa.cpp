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

#include <unistd.h>

namespace {

// Fixture whose Starte runs any program with the shared ola.ini. It sets OLA_KENNWORT only when a
// password is given, and Cli runs the CLI binary. verein is the base fixture's database path and
// stapel the batch file written by "sepa einzug".
class CliSepa : public CliTest {
protected:
  TLauf Starte(const QString &programm, const QStringList &argumente,
               const QString &kennwort = {}) {
    // An empty password passes no variables at all, so runs without --benutzer see no
    // OLA_KENNWORT.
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
  // Creates the sample club with 150 members in verein, enough for more than ten debits below.
  ASSERT_EQ(Cli({"beispiel", verein, "--mitglieder", "150"}).ausgang, 0);

  const TLauf einzug = Cli({"sepa", "einzug", verein, "--konto", "HAUPT",
                            "--ziel", stapel, "--kontoauswahl"});
  ASSERT_EQ(einzug.ausgang, 0) << einzug.fehler.toStdString();
  EXPECT_TRUE(einzug.aus.contains("Buchungen: ")) << einzug.aus.toStdString();

  const TLauf zeige = Cli({"sepa", "zeige", stapel, "--json"});
  ASSERT_EQ(zeige.ausgang, 0) << zeige.fehler.toStdString();
  const QJsonObject stapelJson =
      QJsonDocument::fromJson(zeige.aus.toUtf8()).object();
  // Anzahl from "sepa zeige" is reused later to check NbOfTxs in the XML, so both commands must
  // agree on the number of debits.
  const int anzahl = stapelJson.value("Anzahl").toInt();
  EXPECT_GT(anzahl, 10);
  EXPECT_EQ(stapelJson.value("Kontoschluessel").toString(), "HAUPT");
  // The batch records the HAUPT account key and the sequence type RCUR.
  EXPECT_EQ(stapelJson.value("Sequenz").toString(), "RCUR");

  const QString xml = ordner.filePath("beitrag.xml");
  // The success message names the default schema version pain.008.001.08, the schema xmllint
  // checks next.
  const TLauf schreibe = Cli({"sepa", "xml", stapel, verein, "--ziel", xml});
  ASSERT_EQ(schreibe.ausgang, 0) << schreibe.fehler.toStdString();
  EXPECT_TRUE(schreibe.aus.contains("pain.008.001.08"));
  // xmllint exits 0 only when the file is valid against the XSD returned by SchemaDatei.
  const TLauf lint =
      Starte("xmllint",
             {"--noout", "--schema",
              SchemaDatei("pain.008.001.08"), xml});
  EXPECT_EQ(lint.ausgang, 0) << lint.fehler.toStdString();
  QFile datei(xml);
  ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(datei.readAll());
  // NbOfTxs must equal the batch count, and CtrlSum must be the Gesamtbetrag string verbatim, so
  // both commands must format the sum identically.
  EXPECT_TRUE(
      text.contains(QStringLiteral("<NbOfTxs>%1</NbOfTxs>").arg(anzahl)));
  EXPECT_TRUE(text.contains("<CtrlSum>" +
                            stapelJson.value("Gesamtbetrag").toString() +
                            "</CtrlSum>"));

  // Version 30 on request, with a collection date of its own: a business
  // day within the year ahead.
  const QString xml30 = ordner.filePath("beitrag30.xml");
  // "--version 30" must produce a file valid against pain.008.001.02, checked below. The
  // collection date is the next business day after today plus 30, written by DatumText.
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
  // Either no findings and exit 0, or exit 1 with a tab-separated findings table starting with its
  // header line.
  if (pruefe.ausgang == 0)
    EXPECT_TRUE(pruefe.aus.contains("Keine Befunde."));
  else
    EXPECT_TRUE(pruefe.ausgang == 1 &&
                pruefe.aus.contains("Pos.\tFormular\tFeld\tFehler"))
        << pruefe.aus.toStdString();
  // Version 31 is not accepted and is rejected as a usage error, exit 2.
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
  // Cuts the last byte so the final debit is incomplete while all earlier ones stay whole.
  ASSERT_TRUE(datei.resize(datei.size() - 1));
  const QString xml = ordner.filePath("abgeschnitten.xml");
  const TLauf abgewiesen = Cli({"sepa", "xml", stapel, verein, "--ziel", xml});
  EXPECT_EQ(abgewiesen.ausgang, 1);
  // The message counts only complete debits. With 40 debits in the batch it must report 39.
  EXPECT_TRUE(abgewiesen.fehler.contains(QStringLiteral("Vollständig sind nur %1 Lastschriften").arg(anzahl - 1)))
      << abgewiesen.fehler.toStdString();
  // The refusal comes before the XML target is created, so no partial file is left behind.
  EXPECT_FALSE(QFile::exists(xml));
  EXPECT_EQ(Cli({"sepa", "zeige", stapel}).ausgang, 1);
  const TLauf trotzdem = Cli({"sepa", "zeige", stapel, "--json", "--trotzdem-lesen"});
  ASSERT_EQ(trotzdem.ausgang, 0) << trotzdem.fehler.toStdString();
  // With --trotzdem-lesen the incomplete last debit is dropped, so the count is anzahl minus 1.
  EXPECT_EQ(QJsonDocument::fromJson(trotzdem.aus.toUtf8()).object().value("Anzahl").toInt(), anzahl - 1);
}

// The database is built in-process, and the inner block destroys db before the CLI opens the file.
// Mia has only PersoenlicheEinstellungen, so "sepa einzug" as Mia must exit 4 and write no batch.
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

namespace {

// Returns the whole file, or an empty array if it cannot be opened. It is used to compare bytes
// before and after each refused run.
QByteArray Inhalt(const QString &name) {
  QFile f(name);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Every target names an input file: the same path, a symbolic link, a hard link or a path with
// "./". Each run must exit 1 with "dieselbe Datei" and leave verein and stapel byte-identical.
TEST_F(CliSepa, ZielDasEineEingabeIstWirdAbgelehnt) {
  ASSERT_EQ(Cli({"beispiel", verein, "--mitglieder", "20"}).ausgang, 0);
  ASSERT_EQ(Cli({"sepa", "einzug", verein, "--konto", "HAUPT", "--ziel", stapel})
                .ausgang,
            0);
  const QString verweis = ordner.filePath("verweis.ola");
  const QString zweitname = ordner.filePath("zweitname.ola");
  // QFile::link makes a symbolic link, and ::link a hard link, which is a second name for the same
  // file with no link to resolve.
  ASSERT_TRUE(QFile::link(verein, verweis));
  ASSERT_EQ(::link(QFile::encodeName(verein).constData(),
                   QFile::encodeName(zweitname).constData()),
            0);
  const QByteArray vereinVorher = Inhalt(verein), stapelVorher = Inhalt(stapel);
  const QStringList faelle[] = {
      {"sepa", "einzug", verein, "--konto", "HAUPT", "--ziel", verein},
      {"sepa", "einzug", verein, "--konto", "HAUPT", "--ziel", verweis},
      {"sepa", "einzug", verein, "--konto", "HAUPT", "--ziel", zweitname},
      {"sepa", "sonder", verein, "--konto", "HAUPT", "--betrag", "5,00",
       "--ziel", ordner.path() + "/./verein.ola"},
      {"sepa", "xml", stapel, verein, "--ziel", verein},
      {"sepa", "xml", stapel, verein, "--ziel", stapel},
      {"sepa", "xml", stapel, verein, "--ziel", zweitname},
  };
  for (const QStringList &argumente : faelle) {
    SCOPED_TRACE(argumente.join(' ').toStdString());
    const TLauf lauf = Cli(argumente);
    EXPECT_EQ(lauf.ausgang, 1) << lauf.fehler.toStdString();
    EXPECT_TRUE(lauf.fehler.contains("dieselbe Datei")) << lauf.fehler.toStdString();
    EXPECT_EQ(Inhalt(verein), vereinVorher);
    EXPECT_EQ(Inhalt(stapel), stapelVorher);
  }
}

// Each bad option value must be rejected before anything is written, so stapel must not exist
// after any case. Exit 2 marks malformed values and exit 1 values that parse but cannot be used.
TEST_F(CliSepa, JederOptionswertWirdVorDemSchreibenGeprueft) {
  ASSERT_EQ(Cli({"beispiel", verein, "--mitglieder", "20"}).ausgang, 0);
  struct Fall {
    QStringList argumente;
    int ausgang;
    const char *meldung;
  } faelle[] = {
      {{"sepa", "einzug", verein, "--konto", "HK", "--ziel", stapel}, 1,
       "kein Vereinskonto mit dem Schlüssel \"HK\""},
      {{"sepa", "sonder", verein, "--konto", "HAUPT", "--betrag", "10,005", "--ziel", stapel}, 2, "--betrag"},
      {{"sepa", "sonder", verein, "--konto", "HAUPT", "--betrag", "1e3", "--ziel", stapel}, 2, "--betrag"},
      {{"sepa", "sonder", verein, "--konto", "HAUPT", "--betrag", "5.5", "--ziel", stapel}, 2, "--betrag"},
      {{"sepa", "sonder", verein, "--konto", "HAUPT", "--betrag", "-5", "--ziel", stapel}, 2, "--betrag"},
      {{"sepa", "einzug", verein, "--konto", "HAUPT", "--ziel", stapel, "--datum", "31.02.2025"}, 2,
       "Rechendatum"},
      {{"sepa", "einzug", verein, "--konto", "HAUPT", "--ziel", stapel, "--beschreibung", "Beiträge Łódź"}, 1,
       "„Ł“ (U+0141)"},
  };
  for (const Fall &f : faelle) {
    SCOPED_TRACE(f.argumente.join(' ').toStdString());
    const TLauf lauf = Cli(f.argumente);
    EXPECT_EQ(lauf.ausgang, f.ausgang) << lauf.fehler.toStdString();
    EXPECT_TRUE(lauf.fehler.contains(QString::fromUtf8(f.meldung))) << lauf.fehler.toStdString();
    EXPECT_FALSE(QFile::exists(stapel));
  }
  // A German amount with thousands separator is fine, and so is a
  // replaced description.
  const TLauf sonder = Cli({"sepa", "sonder", verein, "--konto", "HAUPT", "--betrag", "1.000,00", "--ziel", stapel,
                            "--beschreibung", "Łódź", "--ersetzen"});
  ASSERT_EQ(sonder.ausgang, 0) << sonder.fehler.toStdString();
  const TLauf zeige = Cli({"sepa", "zeige", stapel, "--json"});
  const QJsonObject json = QJsonDocument::fromJson(zeige.aus.toUtf8()).object();
  // The description is read back from the batch, confirming the replacement was stored and not
  // just accepted.
  EXPECT_EQ(json.value("Beschreibung").toString(), "Lódz");
  // 1000 EUR a person (a payer may pay for several).
  EXPECT_TRUE(json.value("Gesamtbetrag").toString().endsWith("000.00"))
      << json.value("Gesamtbetrag").toString().toStdString();

  // The collection date of the XML file is read before anything is written.
  const QString xml = ordner.filePath("x.xml");
  // An impossible day, a word and an incomplete date each give exit 2, and x.xml is never created.
  for (const char *datum : {"31.02.2025", "morgen", "1.1."}) {
    const TLauf lauf = Cli({"sepa", "xml", stapel, verein, "--ziel", xml, "--abbuchung", datum});
    EXPECT_EQ(lauf.ausgang, 2) << datum << lauf.fehler.toStdString();
    EXPECT_FALSE(QFile::exists(xml)) << datum;
  }
}
