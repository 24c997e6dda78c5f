#include "base/U_Einstellungen.h"
#include "base/U_Allgemein.h"
#include "base/U_Ini.h"

#include "hilfe/Dateihilfe.h"
#include "hilfe/SpeicherSchluesselbund.h"
#include "hilfe/TestInteraktion.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Every test works on its own settings file in a temporary folder, never on
// the user's real one.
class Einstellungen : public ::testing::Test {
 protected:
  QTemporaryDir ordner;
  QString datei = ordner.filePath("konfig/ola.ini");
  QString vorlagen = ordner.filePath("vorlagen");
  TTestInteraktion interaktion;
  TSpeicherSchluesselbund schluesselbund;

  void SetUp() override {
    qunsetenv("OLA_EINSTELLUNGEN");
    SetzeEinstellungsdatei(datei);
    SetzeStandardIniVerzeichnis(vorlagen);
  }
  void TearDown() override {
    SetzeEinstellungsdatei(QString());
    SetzeStandardIniVerzeichnis(QString());
  }
  // A settings file with these lines (Windows-1252) in the settings section.
  void DateiMit(const QByteArray& zeilen) {
    ASSERT_TRUE(Schreibe(datei, "[OLA Mitgliederverwaltung]\r\n" + zeilen));
  }
};

}  // namespace

TEST_F(Einstellungen, SchluesselUndVorgaben) {
  struct Fall {
    quint16 nummer;
    QString schluessel, vorgabe;
  } faelle[] = {
      {101, "Schrift Verein", "Arial;14;255;1;0;0"},
      {132, "Schrift Meldung", "Lucida Console;10;0;0;0;0"},
      {200, "Letzte Datei", ""},
      {222, "Sonderbuchung Betrag", "0,00"},
      {230, QStringLiteral("Block Einträge"), "5"},
      {237, "Schattierfarbe", "12632256"},
      {240, QStringLiteral("FTP-Server beim Öffnen"), "0"},
      {254, "ProgAkt-Port", "8080"},
      {258, "Auto-Hash", ""},
      {300, "Programme", "0"},
      {301, "Programm 1", "0"},
      {399, "Programm 99", "0"},
      {401, "Tabelle 1", "0"},
      {499, "Tabelle 99", "0"},
      {150, "", "0"},
      {203, "", "0"},
      {500, "", "0"},
  };
  for (const Fall& f : faelle) {
    EXPECT_EQ(EinstellungsSchluessel(f.nummer), f.schluessel) << f.nummer;
    EXPECT_EQ(EinstellungsVorgabe(f.nummer), f.vorgabe) << f.nummer;
  }
  EXPECT_EQ(EinstellungsVorgabe(210), ProgrammVerzeichnis());
  EXPECT_TRUE(ProgrammVerzeichnis().endsWith('/'));
  EXPECT_TRUE(QDir(ProgrammVerzeichnis()).exists());
  // Nothing written yet: every setting reads its default.
  EXPECT_EQ(EinstellungLesen(210), ProgrammVerzeichnis());
  EXPECT_EQ(EinstellungLesenZahl(254), 8080);
}

TEST_F(Einstellungen, GespeicherteWerteUndLeereWerte) {
  // Keys are stored in Windows-1252 ("ä" = E4) and found whatever their case.
  DateiMit("Block Eintr\xE4ge=\r\nblock abstand=200\r\nZeilenabstand=viel\r\n"
                    "Schattierfarbe=99999999999\r\nProgramm 2=Kalender;kalender;;\r\n");
  EXPECT_EQ(EinstellungLesenZahl(230), 5);
  EXPECT_EQ(EinstellungLesen(230), "5");
  EXPECT_EQ(EinstellungLesenZahl(231), 200);
  EXPECT_EQ(EinstellungLesenZahl(239), 110);       // no number: the default
  EXPECT_EQ(EinstellungLesenZahl(237), 12632256);  // beyond 32 bits: the default
  EXPECT_EQ(EinstellungLesen(302), "Kalender;kalender;;");
}

TEST_F(Einstellungen, SchreibenLegtOrdnerUndDateiAn) {
  ASSERT_TRUE(EinstellungSchreibenZahl(240, 1));
  ASSERT_TRUE(EinstellungSchreiben(200, "/daten/verein.ola"));
  EXPECT_EQ(Lies(datei), QByteArray("[OLA Mitgliederverwaltung]\r\nFTP-Server beim \xD6" "ffnen=1\r\n"
                                    "Letzte Datei=/daten/verein.ola\r\n"));
  EXPECT_EQ(EinstellungLesenZahl(240), 1);
  EXPECT_EQ(EinstellungLesen(200), "/daten/verein.ola");
}

TEST_F(Einstellungen, NummerOhneSchluesselHatKeinenSpeicher) {
  DateiMit("Ende Meldung=1\r\n");
  const QByteArray vorher = Lies(datei);
  EXPECT_EQ(EinstellungLesen(150), "0");
  EXPECT_FALSE(EinstellungSchreiben(150, "x"));
  EXPECT_FALSE(EinstellungSchreibenZahl(150, 3));
  EXPECT_EQ(Lies(datei), vorher);
}

TEST_F(Einstellungen, Dateiwahl) {
  EXPECT_EQ(Einstellungsdatei(), datei);
  qputenv("OLA_EINSTELLUNGEN", ordner.filePath("umgebung.ini").toUtf8());
  EXPECT_EQ(Einstellungsdatei(), ordner.filePath("umgebung.ini"));
  qunsetenv("OLA_EINSTELLUNGEN");
  SetzeEinstellungsdatei(QString());
  EXPECT_TRUE(Einstellungsdatei().endsWith("/ola.ini"));
}

TEST_F(Einstellungen, VorbereitenKopiertDieVorlageUnveraendert) {
  const QByteArray vorlage = "; Vorgaben\r\n[OLA Mitgliederverwaltung]\nEnde Meldung=1\r\n\xE4\xF6\xFC";
  ASSERT_TRUE(Schreibe(vorlagen + "/Standard.ini", vorlage));  // the name is matched without regard to case
  EinstellungenVorbereiten();
  EXPECT_EQ(Lies(datei), vorlage);
  EXPECT_EQ(EinstellungLesenZahl(201), 1);

  // An existing settings file is never replaced.
  ASSERT_TRUE(Schreibe(vorlagen + "/Standard.ini", "[OLA Mitgliederverwaltung]\r\nEnde Meldung=0\r\n"));
  EinstellungenVorbereiten();
  EXPECT_EQ(Lies(datei), vorlage);
  EXPECT_TRUE(interaktion.Meldungen.empty());
}

TEST_F(Einstellungen, VorbereitenOhneVorlageOderMitUnbeschreibbaremZiel) {
  EinstellungenVorbereiten();
  EXPECT_FALSE(QFile::exists(datei));
  EXPECT_TRUE(interaktion.Meldungen.empty());

  // The settings folder is blocked by a file: reported, start goes on.
  ASSERT_TRUE(Schreibe(vorlagen + "/STANDARD.INI", "[OLA Mitgliederverwaltung]\r\n"));
  ASSERT_TRUE(Schreibe(ordner.filePath("blockiert"), ""));
  SetzeEinstellungsdatei(ordner.filePath("blockiert/ola.ini"));
  EinstellungenVorbereiten();
  ASSERT_EQ(interaktion.Meldungen.size(), 1u);
  EXPECT_EQ(interaktion.Meldungen[0].text, QStringLiteral("Fehler beim Öffnen der Zieldatei."));
  EXPECT_EQ(interaktion.Meldungen[0].art, mtFehler);
  EXPECT_EQ(EinstellungLesenZahl(201), 0);
}

TEST_F(Einstellungen, SicherungsnummerLaeuftReihum) {
  struct Fall {
    const char* gespeichert;  // nullptr = key missing
    int naechste;
  } faelle[] = {{nullptr, 1}, {"3", 4}, {"8", 9}, {"9", 0}, {"42", 0}, {"-1", 0}, {"neun", 1}};
  for (const Fall& f : faelle) {
    QFile::remove(datei);
    if (f.gespeichert) DateiMit(QByteArray("Sicherungsdatei=") + f.gespeichert + "\r\n");
    EXPECT_EQ(NaechsteSicherungsnummer(), f.naechste) << (f.gespeichert ? f.gespeichert : "-");
    EXPECT_EQ(EinstellungLesenZahl(209), f.naechste);
  }
}

TEST_F(Einstellungen, GeschuetzteWerteLiegenImSchluesselbund) {
  ASSERT_TRUE(EinstellungSchuetzen(257, "Kassenwart"));
  ASSERT_TRUE(EinstellungSchuetzen(258, "0123456789ABCDEF0123456789ABCDEF"));
  EXPECT_EQ(EinstellungLesenGeschuetzt(257), "Kassenwart");
  EXPECT_EQ(EinstellungLesenGeschuetzt(258), "0123456789ABCDEF0123456789ABCDEF");
  const QByteArray inhalt = Lies(datei);
  EXPECT_FALSE(inhalt.contains("Kassenwart"));
  EXPECT_FALSE(inhalt.contains("0123456789ABCDEF"));
  EXPECT_TRUE(EinstellungLesen(257).startsWith(QStringLiteral("Schlüsselbund:")));
  EXPECT_EQ(schluesselbund.Eintraege.size(), 2);

  // Another settings file keeps its own entries.
  SetzeEinstellungsdatei(ordner.filePath("zweite.ini"));
  ASSERT_TRUE(EinstellungSchuetzen(257, "Schriftwart"));
  EXPECT_EQ(schluesselbund.Eintraege.size(), 3);
  SetzeEinstellungsdatei(datei);
  EXPECT_EQ(EinstellungLesenGeschuetzt(257), "Kassenwart");

  // An empty value removes the credential.
  ASSERT_TRUE(EinstellungSchuetzen(257, ""));
  EXPECT_EQ(EinstellungLesenGeschuetzt(257), "");
  EXPECT_EQ(schluesselbund.Eintraege.size(), 2);

  EXPECT_FALSE(EinstellungSchuetzen(200, "geheim"));
  EXPECT_EQ(EinstellungLesen(200), "");
  EXPECT_TRUE(interaktion.Meldungen.empty());
}

TEST_F(Einstellungen, OhneSchluesselbundWirdNichtsGespeichert) {
  DateiMit("Auto-Login=4B617373656E77617274\r\n");
  const QByteArray vorher = Lies(datei);
  schluesselbund.Verfuegbar = false;
  EXPECT_FALSE(EinstellungSchuetzen(257, "Schriftwart"));
  EXPECT_EQ(Lies(datei), vorher);
  ASSERT_EQ(interaktion.Meldungen.size(), 1u);
  EXPECT_EQ(interaktion.Meldungen[0].text,
            QStringLiteral("Die Anmeldedaten können nicht sicher gespeichert werden, weil auf diesem Rechner "
                           "kein Schlüsselbund zur Verfügung steht."));
  EXPECT_EQ(interaktion.Meldungen[0].art, mtFehler);
  EXPECT_EQ(interaktion.Meldungen[0].knoepfe, kOK);
}

// A plain digest without a keyring, or planted after the move, never logs
// anybody in.
TEST_F(Einstellungen, KlartextAnmeldungNieAlleinGueltig) {
  schluesselbund.Verfuegbar = false;
  DateiMit("Auto-Login=4B61737365\r\nAuto-Hash=00FF00FF00FF00FF00FF00FF00FF00FF\r\n");
  EXPECT_EQ(EinstellungLesenGeschuetzt(258), "");
  EXPECT_EQ(EinstellungLesenGeschuetzt(257), "");
  schluesselbund.Verfuegbar = true;
  DateiMit("Auto-Login=4B61737365\r\nAnmeldedaten im Schl\xFCsselbund=1\r\nAuto-Hash=11FF00FF00FF00FF00FF00FF00FF00FF\r\n");
  EXPECT_EQ(EinstellungLesenGeschuetzt(258), "");
  EXPECT_EQ(EinstellungLesenGeschuetzt(257), "");
  EXPECT_EQ(EinstellungLesen(258), "");
  EXPECT_TRUE(schluesselbund.Eintraege.isEmpty());
}

TEST_F(Einstellungen, AeltereFormenWerdenGelesen) {
  // 257 hex-encoded Windows-1252 ("Müller"), 258 the digest as it stands,
  // 256 hex-encoded (scrambled text).
  DateiMit(QByteArray("Auto-Login=4DFC6C6C6572\r\nAuto-Hash=00FF00FF00FF00FF00FF00FF00FF00FF\r\nProgAkt-Kennw=") +
           HexText(Verschleiern("ABC")).toLatin1() + "\r\n");
  EXPECT_EQ(EinstellungLesenGeschuetzt(257), QStringLiteral("Müller"));
  EXPECT_EQ(EinstellungLesenGeschuetzt(258), "00FF00FF00FF00FF00FF00FF00FF00FF");
  EXPECT_EQ(EinstellungLesenGeschuetzt(256), "ABC");
  // The auto-login pair moved into the keyring and left the file.
  EXPECT_TRUE(EinstellungLesen(257).startsWith(QStringLiteral("Schlüsselbund:")));
  EXPECT_TRUE(EinstellungLesen(258).startsWith(QStringLiteral("Schlüsselbund:")));
  EXPECT_FALSE(Lies(datei).contains("00FF00FF"));
  EXPECT_EQ(EinstellungLesenGeschuetzt(258), "00FF00FF00FF00FF00FF00FF00FF00FF");

  // Broken hex and a marker whose entry is gone read as nothing.
  DateiMit(QByteArray("Auto-Login=4DF\r\nProgAkt-Kennw=Schl\xFC" "sselbund:ola/weg/256\r\n"));
  EXPECT_EQ(EinstellungLesenGeschuetzt(257), "");
  EXPECT_EQ(EinstellungLesenGeschuetzt(256), "");
}
