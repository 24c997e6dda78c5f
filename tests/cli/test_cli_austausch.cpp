// ola-cli import, export and altdatei on a small club file.

#include "hilfe/Dateihilfe.h"
#include "cli/CliTest.h"
#include "base/U_Zeichensatz.h"
#include "exchange/Altdateihilfe.h"

#include <QFile>
#include <QFileInfo>

namespace {

// An empty club; the user "Mia" may neither import nor see contributions.
class CliAustausch : public CliTest {
protected:
  void SetUp() override {
    TTestInteraktion ia;
    TOLA db;
    db.Erzeuge(false, true);
    db.Stammdaten.GruppenAnzahl = 2;
    NeueBenutzerinMia(db, Recht::PersoenlicheEinstellungen);
    ASSERT_TRUE(db.SpeichereUnter(datei, false));
  }

};

} // namespace

TEST_F(CliAustausch, ImportDannExport) {
  const QString eingabe = ordner.filePath("ein.txt");
  // UTF-8 with byte-order mark; the payer of 1 is imported after it.
  Schreibe(eingabe, QByteArray("\xEF\xBB\xBF") +
                        QStringLiteral("Nr;Name;Vorname;frei;Zahler\r\n"
                                       "1;Müller;Jürgen;x;2\r\n"
                                       "2;Weiß;Eva;y;\r\n"
                                       "\r\n")
                            .toUtf8());
  const TLauf lauf =
      Starte({"import", datei, "--text", eingabe, "--felder", "10,20,21,0,70"});
  ASSERT_EQ(lauf.ausgang, 0) << lauf.fehler.toStdString();
  EXPECT_EQ(lauf.aus, QStringLiteral("2 Mitglieder importiert.\n"));

  const QString ausgabe = ordner.filePath("aus.txt");
  const TLauf export_ = Starte({"export", datei, "--ziel", ausgabe});
  ASSERT_EQ(export_.ausgang, 0) << export_.fehler.toStdString();
  const QList<QByteArray> zeilen = Lies(ausgabe).split('\n');
  ASSERT_EQ(zeilen.size(),
            4); // head, two members, nothing after the last CR LF
  EXPECT_TRUE(zeilen[1].startsWith("001;M\xFCller;J\xFCrgen;;"))
      << zeilen[1].constData();
  EXPECT_TRUE(zeilen[1].endsWith(";002;\r")) << zeilen[1].constData();  // payer, then the empty BIC
  EXPECT_TRUE(zeilen[2].startsWith("002;Wei\xDF;Eva;;"))
      << zeilen[2].constData();

  // Into the archive: the numbers may be used again there.
  const TLauf archiv = Starte(
      {"import", datei, "--text", eingabe, "--felder", "10,20", "--archiv"});
  ASSERT_EQ(archiv.ausgang, 0) << archiv.fehler.toStdString();
  EXPECT_EQ(archiv.aus,
            QStringLiteral("2 Mitglieder ins Archiv importiert.\n"));
}

TEST_F(CliAustausch, VerweigerungenUndAufrufFehler) {
  const QString eingabe = ordner.filePath("ein.txt");
  ASSERT_TRUE(Schreibe(eingabe, "Nr;Name\r\n0;Null\r\n"));
  const TLauf null =
      Starte({"import", datei, "--text", eingabe, "--felder", "10,20"});
  EXPECT_EQ(null.ausgang, 1);
  EXPECT_TRUE(null.fehler.contains(
      "Die Mitgliedsnummer in Zeile 1 liegt nicht im Bereich von 1 bis 65535."))
      << null.fehler.toStdString();
  EXPECT_EQ(Starte({"import", datei, "--text", eingabe, "--felder", "10,20",
                    "--benutzer", "Mia"},
                   "mia")
                .ausgang,
            4);
  EXPECT_EQ(
      Starte({"import", datei, "--text", eingabe, "--felder", "10,99"}).ausgang,
      2);
  EXPECT_EQ(Starte({"import", datei, "--felder", "10,20"}).ausgang, 2);
  EXPECT_EQ(Starte({"import", datei, "--text", eingabe, "--felder", "10",
                    "--kopfzeilen", "101"})
                .ausgang,
            2);

  const QByteArray vorher = Lies(datei);
  const TLauf offen =
      Starte({"export", datei, "--ziel",
              QFileInfo(datei).path() + "/./" + QFileInfo(datei).fileName()});
  EXPECT_EQ(offen.ausgang, 1);
  EXPECT_TRUE(offen.fehler.contains("Diese Datei ist bereits geöffnet."))
      << offen.fehler.toStdString();
  EXPECT_EQ(Lies(datei), vorher);
  EXPECT_EQ(Starte({"export", datei, "--ziel", ordner.filePath("x.txt"),
                    "--benutzer", "Mia"},
                   "mia")
                .ausgang,
            4);
}

TEST_F(CliAustausch, Altdatei) {
  Altdatei::TStamm stamm;
  Altdatei::TPerson p;
  p.Nummer = 7;
  p.Nachname = QStringLiteral("Alt");
  const QByteArray daten =
      Altdatei::Stammsatz(stamm) + Altdatei::Mitgliedssatz(600, p);
  ASSERT_TRUE(Schreibe(ordner.filePath("alt.ola"), daten));
  Schreibe(ordner.filePath("alt.olz"),
           Altdatei::Zusatzdatei(stamm, Altdatei::Bytesumme(daten)));
  const QString neu = ordner.filePath("neu.ola");
  const TLauf lauf =
      Starte({"altdatei", ordner.filePath("alt.ola"), "--ziel", neu});
  ASSERT_EQ(lauf.ausgang, 0) << lauf.fehler.toStdString();
  EXPECT_EQ(lauf.aus, QStringLiteral("1 Mitglieder übernommen.\n"));
  const QString ausgabe = ordner.filePath("aus.txt");
  ASSERT_EQ(Starte({"export", neu, "--ziel", ausgabe}).ausgang, 0);
  EXPECT_TRUE(Lies(ausgabe).split('\n').value(1).startsWith("007;Alt;"))
      << Lies(ausgabe).constData();

  // Only the master record: message 11, nothing written.
  ASSERT_TRUE(Schreibe(ordner.filePath("leer.ola"), Altdatei::Stammsatz(stamm)));
  ASSERT_TRUE(Schreibe(ordner.filePath("leer.olz"), Altdatei::Zusatzdatei(stamm, 0)));
  const TLauf leer = Starte({"altdatei", ordner.filePath("leer.ola"), "--ziel",
                             ordner.filePath("n2.ola")});
  EXPECT_EQ(leer.ausgang, 1);
  EXPECT_TRUE(leer.fehler.contains("enthält keine Datensätze."))
      << leer.fehler.toStdString();
  EXPECT_FALSE(QFile::exists(ordner.filePath("n2.ola")));
}

// A legacy file is read by every command, but never overwritten: writing
// commands and targets that are its own files are refused before any work.
TEST_F(CliAustausch, AltdateiWirdNichtUeberschrieben) {
  Altdatei::TStamm stamm;
  Altdatei::TPerson p;
  p.Nummer = 7;
  p.Nachname = QStringLiteral("Alt");
  const QByteArray daten =
      Altdatei::Stammsatz(stamm) + Altdatei::Mitgliedssatz(600, p);
  const QString alt = ordner.filePath("alt.ola");
  const QString zusatz = ordner.filePath("alt.olz");
  ASSERT_TRUE(Schreibe(alt, daten));
  const QByteArray zusatzDaten =
      Altdatei::Zusatzdatei(stamm, Altdatei::Bytesumme(daten));
  ASSERT_TRUE(Schreibe(zusatz, zusatzDaten));
  const QString text = ordner.filePath("ein.txt");
  Schreibe(text, QByteArray("Nr;Name\r\n8;Neu\r\n"));

  const struct {
    const char *name;
    QStringList argumente;
    const char *meldung;
  } faelle[] = {
      {"import", {"import", alt, "--text", text, "--felder", "10,20"},
       "älteres Format"},
      {"sortiere", {"sortiere", alt, "--schluessel", "3"}, "älteres Format"},
      {"speichern", {"speichern", alt}, "älteres Format"},
      {"speichern unter der Zusatzdatei",
       {"speichern", alt, "--unter", zusatz}, "dieselbe Datei"},
      {"altdatei auf sich selbst", {"altdatei", alt, "--ziel", alt},
       "dieselbe Datei"},
      {"altdatei auf die Zusatzdatei", {"altdatei", alt, "--ziel", zusatz},
       "dieselbe Datei"},
  };
  for (const auto &f : faelle) {
    SCOPED_TRACE(f.name);
    const TLauf lauf = Starte(f.argumente);
    EXPECT_EQ(lauf.ausgang, 1) << lauf.aus.toStdString();
    EXPECT_TRUE(lauf.fehler.contains(QString::fromUtf8(f.meldung)))
        << lauf.fehler.toStdString();
    EXPECT_FALSE(lauf.fehler.contains("QFile")) << lauf.fehler.toStdString();
    EXPECT_FALSE(lauf.aus.contains("importiert")) << lauf.aus.toStdString();
    EXPECT_EQ(Lies(alt), daten);
    EXPECT_EQ(Lies(zusatz), zusatzDaten);
  }
  // Saving it under a new name is the way to the current format.
  const QString neu = ordner.filePath("neu.ola");
  const TLauf unter = Starte({"speichern", alt, "--unter", neu});
  EXPECT_EQ(unter.ausgang, 0) << unter.fehler.toStdString();
  EXPECT_TRUE(QFile::exists(neu));
}

// A legacy file cut inside its last record is refused unless --trotzdem-lesen;
// then the whole records are taken over.
TEST_F(CliAustausch, AltdateiAbgeschnitten) {
  Altdatei::TStamm stamm;
  QByteArray daten = Altdatei::Stammsatz(stamm);
  for (quint16 nummer : {1, 2, 3}) {
    Altdatei::TPerson p;
    p.Nummer = nummer;
    p.Nachname = QStringLiteral("Alt");
    daten += Altdatei::Mitgliedssatz(600, p);
  }
  daten.chop(10);
  ASSERT_TRUE(Schreibe(ordner.filePath("kurz.ola"), daten));
  Schreibe(ordner.filePath("kurz.olz"), Altdatei::Zusatzdatei(stamm, 0));
  const QString neu = ordner.filePath("kurz-neu.ola");
  const TLauf abgewiesen = Starte({"altdatei", ordner.filePath("kurz.ola"), "--ziel", neu});
  EXPECT_EQ(abgewiesen.ausgang, 1);
  EXPECT_TRUE(abgewiesen.fehler.contains(QStringLiteral("Vollständig sind nur 2 Mitglieder-Datensätze")))
      << abgewiesen.fehler.toStdString();
  EXPECT_FALSE(QFile::exists(neu));
  const TLauf trotzdem = Starte({"altdatei", ordner.filePath("kurz.ola"), "--ziel", neu, "--trotzdem-lesen"});
  ASSERT_EQ(trotzdem.ausgang, 0) << trotzdem.fehler.toStdString();
  EXPECT_EQ(trotzdem.aus, QStringLiteral("2 Mitglieder übernommen.\n"));
}

// A new file is born with an empty member 001: a club's list numbered from 1
// takes its place. "neu --ohne-mitglied" makes a file without it.
TEST_F(CliAustausch, ImportInEineNeueDatei) {
  const QString eingabe = ordner.filePath("liste.txt");
  Schreibe(eingabe, QByteArray("Nr;Name\r\n1;Anders\r\n2;Berg\r\n"));
  for (const bool ohneMitglied : {false, true}) {
    SCOPED_TRACE(ohneMitglied ? "ohne Mitglied" : "mit Platzhalter");
    const QString neu = ordner.filePath(ohneMitglied ? "ohne.ola" : "mit.ola");
    QStringList aufruf = {"neu", neu};
    if (ohneMitglied) aufruf << "--ohne-mitglied";
    ASSERT_EQ(Starte(aufruf).ausgang, 0);
    const TLauf info = Starte({"info", neu, "--json"});
    EXPECT_TRUE(info.aus.contains(ohneMitglied ? "\"Mitglieder\": 0" : "\"Mitglieder\": 1")) << info.aus.toStdString();
    const TLauf lauf = Starte({"import", neu, "--text", eingabe, "--felder", "10,20"});
    ASSERT_EQ(lauf.ausgang, 0) << lauf.fehler.toStdString();
    EXPECT_EQ(lauf.aus, QStringLiteral("2 Mitglieder importiert.\n"));
    const QString ausgabe = ordner.filePath("aus.txt");
    ASSERT_EQ(Starte({"export", neu, "--ziel", ausgabe}).ausgang, 0);
    const QList<QByteArray> zeilen = Lies(ausgabe).split('\n');
    ASSERT_EQ(zeilen.size(), 4);
    EXPECT_TRUE(zeilen[1].startsWith("001;Anders;")) << zeilen[1].constData();
    EXPECT_TRUE(zeilen[2].startsWith("002;Berg;")) << zeilen[2].constData();
  }
}
