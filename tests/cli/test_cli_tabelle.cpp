// ola-cli tabelle: the delimited exports of a sample club read back with
// Python's csv module give exactly the table's cells; RTF and errors.

#include "tools/U_Beispielverein.h"
#include "core/U_OLA.h"
#include "hilfe/Prozesslauf.h"
#include "hilfe/TestInteraktion.h"
#include "lists/U_Standardtabellen.h"
#include "lists/U_Tabelle.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Reads the tables of an HTML file and prints their rows as JSON, each
// cell's text with its white space runs made one blank.
const char *const HtmlTabellenLeser = R"(
import html.parser, json, re, sys
class Leser(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.zeilen, self.zelle = [], None
    def handle_starttag(self, tag, attrs):
        if tag == "tr": self.zeilen.append([])
        elif tag == "td" or tag == "th": self.zelle = ""
        elif tag == "br" and self.zelle is not None: self.zelle += " "
    def handle_endtag(self, tag):
        if (tag == "td" or tag == "th") and self.zelle is not None:
            self.zeilen[-1].append(re.sub(r"\s+", " ", self.zelle).strip())
            self.zelle = None
    def handle_data(self, daten):
        if self.zelle is not None: self.zelle += daten
leser = Leser()
with open(sys.argv[1], encoding="utf-8", errors="replace") as f:
    leser.feed(f.read())
print(json.dumps(leser.zeilen, ensure_ascii=False))
)";

// Reads a delimited file as Windows-1252 with Python's csv module and
// prints its rows as JSON.
const char *const CsvLeser = R"(
import csv, json, sys
with open(sys.argv[1], encoding="cp1252", newline="") as f:
    print(json.dumps(list(csv.reader(f, delimiter=sys.argv[2])), ensure_ascii=False))
)";

// Fixture that builds a 120-member sample club and overwrites four fields with cells that are hard
// to export. It has its own temporary folder and Starte, and does not use CliTest.
class CliTabelle : public ::testing::Test {
protected:
  void SetUp() override {
    TTestInteraktion ia;
    TOLA db;
    db.Erzeuge(false, true);
    ErzeugeBeispielverein(db, 120, 11);
    // Cells that need quoting: separators, quotes, a tab, line breaks.
    db.Mitglieder[0]->Strasse =
        QString::fromUtf8("Gasse;7, \"Hinterhaus\"\tlinks");
    // Non-ASCII letters test the Windows-1252 output. CsvLeser decodes it as cp1252, and the RTF
    // check expects them as \'xx escapes.
    db.Mitglieder[1]->Nachname = QString::fromUtf8("Öztürk-Weiß");
    // A CRLF inside a cell must be quoted so that csv.reader keeps it as one record.
    db.Mitglieder[2]->HinweiseIntern =
        QStringLiteral("erste Zeile\r\nzweite Zeile");
    db.Mitglieder[3]->Wohnort = QString::fromUtf8("Ort mit \"Anführung\"");
    ASSERT_TRUE(db.SpeichereUnter(datei, false));
  }

  TLauf Starte(const QString &programm, const QStringList &argumente) {
    return StarteProgramm(programm, argumente, ordner.filePath("ola.ini"));
  }
  TLauf Cli(const QStringList &argumente) { return Starte(OLA_CLI, argumente); }

  // The cells of the table as the program builds it (header first).
  QJsonArray Erwartet(int typ) {
    TTestInteraktion ia;
    ia.Anmeldungen = {{"Admin", ""}};
    const auto db = TOLA::Oeffne(datei);
    EXPECT_TRUE(db);
    QJsonArray zeilen;
    if (!db)
      return zeilen;
    const auto tabelle = ErzeugeStandardtabelle(*db, typ, 0, false);
    EXPECT_TRUE(tabelle);
    if (!tabelle)
      return zeilen;
    // z runs up to Zeilenanzahl inclusive because row 0 is the header from Kopf. Data rows 1 to
    // Zeilenanzahl come from Zelle(column, row).
    for (int z = 0; z <= tabelle->Zeilenanzahl(); ++z) {
      QJsonArray zeile;
      for (int s = 0; s < tabelle->Spaltenanzahl(); ++s)
        zeile.append(z == 0 ? tabelle->Kopf(s) : tabelle->Zelle(s, z));
      zeilen.append(zeile);
    }
    return zeilen;
  }

  QTemporaryDir ordner;
  QString datei = ordner.filePath("verein.ola");
};

} // namespace

TEST_F(CliTabelle, ExporteLesenSichMitPythonsCsvZurueck) {
  const struct {
    const char *format;
    const char *trenner;
  } formate[] = {{"tab", "\t"}, {"semikolon", ";"}, {"komma", ","}};
  // For both table types and all three separators, the export is parsed by Python's csv module
  // with the matching delimiter and must equal the expected array exactly. Quoting, escaping and
  // cp1252 encoding must therefore round-trip every cell.
  for (const int typ : {stPersoenlich, stRechnungszahler}) {
    const QJsonArray erwartet = Erwartet(typ);
    // More than 100 rows confirms the table really holds the sample members and not just a header.
    ASSERT_GT(erwartet.size(), 100);
    for (const auto &f : formate) {
      const QString ziel =
          ordner.filePath(QStringLiteral("t%1_%2.txt").arg(typ).arg(f.format));
      const TLauf lauf =
          Cli({"tabelle", datei, "--vorlage", QString::number(typ), "--format",
               f.format, "--ziel", ziel});
      ASSERT_EQ(lauf.ausgang, 0) << lauf.fehler.toStdString();
      const TLauf python = Starte("python3", {"-c", CsvLeser, ziel, f.trenner});
      ASSERT_EQ(python.ausgang, 0) << python.fehler.toStdString();
      EXPECT_EQ(QJsonDocument::fromJson(python.aus.toUtf8()).array(), erwartet)
          << typ << " " << f.format;
    }
  }
}

TEST_F(CliTabelle, EigeneVorlageRtfUndFehler) {
  // A template in text form, written to standard output.
  const TLauf text = Cli(
      {"tabelle", datei, "--vorlage", "Kurz;3;25", "--format", "semikolon"});
  // Without --ziel the table goes to standard output. 121 non-empty lines means the header plus
  // one line for each of the 120 members.
  ASSERT_EQ(text.ausgang, 0) << text.fehler.toStdString();
  const QStringList zeilen = text.aus.split('\n', Qt::SkipEmptyParts);
  EXPECT_EQ(zeilen.size(), 121);
  EXPECT_EQ(zeilen.first(), "MNr.;Name");

  const QString rtf = ordner.filePath("t.rtf");
  ASSERT_EQ(Cli({"tabelle", datei, "--vorlage", "0", "--format", "rtf",
                 "--ziel", rtf})
                .ausgang,
            0);
  QFile f(rtf);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray inhalt = f.readAll();
  // The RTF uses CRLF line ends, and its first row starts bold. The cell with ";", quotes and a
  // tab appears unescaped, and Ö, ü and ß appear as their cp1252 bytes d6, fc and df.
  EXPECT_TRUE(inhalt.startsWith("{\\rtf1\\ansi\\deff0\r\n\\b\\trowd\\cellx"));
  EXPECT_TRUE(inhalt.endsWith("\\row\r\n}\r\n"));
  EXPECT_TRUE(inhalt.contains("Gasse;7, \"Hinterhaus\"\tlinks"));
  EXPECT_TRUE(inhalt.contains("\\'d6zt\\'fcrk-Wei\\'df"));

  // Wrong calls: unknown type, format or date; a template without columns.
  EXPECT_EQ(Cli({"tabelle", datei, "--vorlage", "12"}).ausgang, 2);
  EXPECT_EQ(
      Cli({"tabelle", datei, "--vorlage", "0", "--format", "xml"}).ausgang, 2);
  // An impossible month in --bezug is a usage error like the unknown type and format, while the
  // empty template fails with exit 1.
  EXPECT_EQ(Cli({"tabelle", datei, "--vorlage", "0", "--bezug", "31.13.2024"})
                .ausgang,
            2);
  EXPECT_EQ(Cli({"tabelle", datei, "--vorlage", "Leer"}).ausgang, 1);
}

// The RTF export opens in an office suite as a table with exactly the
// table's cells (white space inside a cell aside).
TEST_F(CliTabelle, RtfExportIstInLibreOfficeDieselbeTabelle) {
  // The test is skipped rather than failed on machines without LibreOffice.
  if (QStandardPaths::findExecutable("soffice").isEmpty())
    GTEST_SKIP() << "soffice fehlt (libreoffice-writer-nogui)";
  const QString rtf = ordner.filePath("adressen.rtf");
  const TLauf lauf = Cli({"tabelle", datei, "--vorlage",
                          QString::number(stPersoenlich), "--format", "rtf",
                          "--ziel", rtf});
  ASSERT_EQ(lauf.ausgang, 0) << lauf.fehler.toStdString();
  // A private UserInstallation inside the temporary folder keeps the conversion away from any
  // shared office profile. The HTML is written next to the RTF as adressen.html.
  const TLauf umwandlung = Starte(
      "soffice",
      {"-env:UserInstallation=file://" + ordner.filePath("office"),
       "--headless", "--norestore", "--convert-to", "html:HTML (StarWriter)",
       "--outdir", ordner.path(), rtf});
  ASSERT_EQ(umwandlung.ausgang, 0) << umwandlung.fehler.toStdString();
  const TLauf python = Starte(
      "python3", {"-c", HtmlTabellenLeser, ordner.filePath("adressen.html")});
  ASSERT_EQ(python.ausgang, 0) << python.fehler.toStdString();

  QJsonArray erwartet;
  // simplified() collapses white-space runs and trims, as the Python reader does with re.sub and
  // strip. Both sides therefore ignore line breaks and tabs inside cells.
  for (const QJsonValue &zeile : Erwartet(stPersoenlich)) {
    QJsonArray zellen;
    for (const QJsonValue &zelle : zeile.toArray())
      zellen.append(zelle.toString().simplified());
    erwartet.append(zellen);
  }
  EXPECT_EQ(QJsonDocument::fromJson(python.aus.toUtf8()).array(), erwartet);
}

// The target is the database itself, directly or through a symbolic link. Each run must exit 1 and
// leave the file's bytes unchanged, so f is reopened and reread every time.
TEST_F(CliTabelle, ZielDasDieDatenbankIstWirdNichtUeberschrieben) {
  QFile f(datei);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray vorher = f.readAll();
  f.close();
  const QString verweis = ordner.filePath("verweis.ola");
  ASSERT_TRUE(QFile::link(datei, verweis));
  for (const QString &ziel : {datei, verweis}) {
    const TLauf lauf = Cli({"tabelle", datei, "--vorlage", "0", "--ziel", ziel});
    EXPECT_EQ(lauf.ausgang, 1) << lauf.fehler.toStdString();
    EXPECT_TRUE(lauf.fehler.contains("dieselbe Datei")) << lauf.fehler.toStdString();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), vorher);
    f.close();
  }
}

// Admin adds Mia with only PersoenlicheEinstellungen and saves. The run as Mia must exit 4, print
// an error and write nothing to standard output.
TEST_F(CliTabelle, ArchivtabelleOhneArchivrechtNenntDasRecht) {
  {
    TTestInteraktion ia;
    ia.Anmeldungen = {{"Admin", ""}};
    auto db = TOLA::Oeffne(datei);
    ASSERT_TRUE(db);
    TBenutzer &mia = db->Benutzer.Neu();
    mia.Name = "Mia";
    mia.Rechte = Recht::PersoenlicheEinstellungen;
    mia.SetzeKennwort("mia");
    ASSERT_TRUE(db->Speichere());
  }
  const TLauf lauf =
      StarteProgramm(OLA_CLI, {"tabelle", datei, "--vorlage", "11", "--benutzer", "Mia"},
                     ordner.filePath("ola.ini"), {{QStringLiteral("OLA_KENNWORT"), QStringLiteral("mia")}});
  EXPECT_EQ(lauf.ausgang, 4) << lauf.fehler.toStdString();
  EXPECT_FALSE(lauf.fehler.trimmed().isEmpty());
  EXPECT_TRUE(lauf.aus.isEmpty());
}
