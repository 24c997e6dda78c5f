// The contents of the information windows: rows of the file information,
// its clipboard text, the record information and the version history.

#include "core/U_OLA.h"
#include "shell/U_Dateiinfo.h"
#include "base/U_Datum.h"

#include "hilfe/TestInteraktion.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// The current time is fixed at noon on 1 March 2025 and the database gets fixed header data,
// counters, main user and club data, so each row of the information list has one known expected
// text.
class Dateiinfo : public ::testing::Test {
 protected:
  void SetUp() override {
    SetzeJetztFuerTests(TagAus(2025, 3, 1) + 0.5);
    db.Erzeuge(false, true);
    db.Dateiname = QStringLiteral("/daten/verein/TV Musterstadt.ola");
    db.Dateibeschreibung = QStringLiteral("TV Musterstadt");
    // A quarter of a day is 06:00:00, the time in the creation row.
    db.Erstellungszeit = TagAus(2020, 1, 2) + 0.25;
    // 13 * 3600 + 4 * 60 + 5 = 47045 seconds of 86400 gives 13:04:05 in the last-change row.
    db.Aenderungszeit = TagAus(2025, 2, 3) + (13 * 3600 + 4 * 60 + 5) / 86400.0;
    // Shown as "12.345", with a dot between each group of three digits.
    db.Speicherzaehler = 12345;
    db.GroesseBeimOeffnen = 1234567;
    db.Hauptanwender = QStringLiteral("Jürgen Weiß");
    db.Modifiziert = true;
    TStammdaten& s = db.Stammdaten;
    s.Vereinsbezeichnung = QStringLiteral("Turnverein Musterstadt");
    s.Postleitzahl = QStringLiteral("12345");
    s.Ort = QStringLiteral("Musterstadt");
    s.Gruendungsdatum = TagAus(1898, 5, 1);
    // Semicolon lists are shown joined with ", ", as in "70, 80".
    s.JubilaeumsAlter = QStringLiteral("70;80");
    s.EhrungsJahre = QStringLiteral("25;50");
  }
  void TearDown() override { EchteUhrVerwenden(); }

  // The value of the first row with the label, or "<fehlt>".
  QString Wert(const QStringList& zeilen, const QString& bezeichnung) const {
    for (const QString& z : zeilen)
      if (z.section(';', 0, 0) == bezeichnung) return z.section(';', 1);
    return QStringLiteral("<fehlt>");
  }

  TTestInteraktion interaktion;
  TOLA db;
};

TEST(DateiinfoFormate, ZahlenUndBetraege) {
  const std::pair<qint64, const char*> zahlen[] = {{0, "0"},           {999, "999"},         {1000, "1.000"},
                                                   {1234567, "1.234.567"}, {-4321, "-4.321"}, {100000, "100.000"}};
  // Groups of three digits get dots and the sign stays in front: -4321 gives "-4.321".
  for (const auto& [zahl, text] : zahlen) EXPECT_EQ(TausenderText(zahl), text) << zahl;
  const std::pair<double, const char*> betraege[] = {{0, "0,00"}, {12.5, "12,50"}, {1234.5, "1234,50"}, {-3.5, "-3,50"}};
  // Amounts use a decimal comma with two places and no grouping: 1234.5 gives "1234,50".
  for (const auto& [betrag, text] : betraege) EXPECT_EQ(BetragZweiStellen(betrag), text) << betrag;
}

TEST_F(Dateiinfo, KopfUndVereinszeilen) {
  const QStringList z = DateiinfoZeilen(db);
  // The 32 leading rows are "label;value"; an empty string is a blank separator row, "-" a
  // divider, and a row without a value ends in ";" as for the club number; with no registered
  // windows the references row reads "0;".
  const QStringList anfang = {
      "Dateibeschreibung:;TV Musterstadt",
      "Dateierstellung:;02.01.2020, 06:00:00",
      "Dateiversion (Dateiformat):;704",
      "",
      "Dateiname:;TV Musterstadt.ola",
      "Verzeichnis:;/daten/verein/",
      "Letzte Dateiänderung am:;03.02.2025, 13:04:05",
      "Letzte Dateiänderung von:;Administrator",
      "Anzahl von Schreibvorgängen:;12.345",
      "Verschleierte Datenspeicherung:;ja",
      "",
      "Dateigröße beim Öffnen:;1.234.567 Bytes",
      "Größe der Stammdaten und Benutzerverw.;0 Bytes",
      "Größe der Mitgliedsdaten:;0 Bytes bei 0 Datensätzen",
      "Größe des Archivs:;0 Bytes bei 0 Datensätzen",
      "Zahl unbekannter Dateielemente:;0",
      "",
      "Status:;geändert",
      "Referenzen auf globales Vereinsobjekt: 0;",
      "",
      "Hauptanwender:;Jürgen Weiß",
      "Name des Administrators:;Administrator",
      "Angemeldeter Benutzer:;Administrator",
      "",
      "Vereinsbezeichnung:;Turnverein Musterstadt",
      "Ort des Vereins:;12345 Musterstadt",
      "Gründungsdatum:;01.05.1898",
      "Vereinsnummer:;",
      "",
      "Jubiläum Geburtstag:;70, 80",
      "Jubiläum Mitgliedschaft:;25, 50",
      "-",
  };
  ASSERT_GE(z.size(), anfang.size());
  // Comparing row by row makes a failure name the first differing row, counted from 1.
  for (int i = 0; i < anfang.size(); ++i) EXPECT_EQ(z[i], anfang[i]) << "Zeile " << i + 1;
  // No FTP rows while the database does not take part.
  EXPECT_FALSE(z.join('\n').contains("FTP"));
}

// Setting server, user, password, file and key makes the FTP data active, which adds its rows
// after the references.
TEST_F(Dateiinfo, FtpZeilenUndFenster) {
  TFtpDaten& ftp = db.FtpDaten;
  ftp.Server = QStringLiteral("ftp.example.org");
  ftp.Benutzername = QStringLiteral("verein");
  ftp.Kennwort = QStringLiteral("x");
  ftp.Datei = QStringLiteral("tv.ola");
  ftp.Schluessel = QByteArray(1500, 'k');
  ftp.UploadName = QStringLiteral("Kasse");
  ftp.UploadVersion = QStringLiteral("1.0.0.1");
  ASSERT_TRUE(ftp.IstAktiv());
  int a = 0, b = 0, c = 0;
  // Each call registers a distinct address with a callback that names the window; the references
  // row shows the count 3 with the first name, and each further name gets a row of its own with an
  // empty label.
  db.Anmelden(&a, [] { return QStringLiteral("Hauptfenster"); }, nullptr);
  db.Anmelden(&b, [] { return QStringLiteral("Tabelle 1"); }, nullptr);
  db.Anmelden(&c, [] { return QStringLiteral("Tabelle 2"); }, nullptr);

  const QStringList z = DateiinfoZeilen(db);
  // The expected rows are found from the status row, since the rows above it do not change in this
  // test.
  const int status = z.indexOf("Status:;geändert");
  ASSERT_GE(status, 0);
  // Timestamps never set print as day zero, 30.12.1899, 00:00:00, and the 1500-byte key as "1.500
  // Bytes".
  const QStringList erwartet = {"Referenzen auf globales Vereinsobjekt: 3;Hauptfenster",
                                ";Tabelle 1",
                                ";Tabelle 2",
                                "",
                                "FTP-Dateiname:;tv.ola",
                                "FTP-Serveradresse:;ftp.example.org",
                                "FTP-Aktualisierung:;30.12.1899, 00:00:00",
                                "FTP-Upload-Zeit:;30.12.1899, 00:00:00",
                                "FTP-Upload-Benutzer:;Kasse",
                                "FTP-Upload-OLA-Vers.:;1.0.0.1",
                                "Länge des FTP-Schlüssels:;1.500 Bytes",
                                "",
                                "Hauptanwender:;Jürgen Weiß"};
  // value() yields an empty string past the end, so a list that is too short fails the comparison.
  for (int i = 0; i < erwartet.size(); ++i) EXPECT_EQ(z.value(status + 1 + i), erwartet[i]) << i;
}

TEST_F(Dateiinfo, KontenUndBeitragsklassen) {
  TVereinskonto& konto = db.Stammdaten.Vereinskonten.Neu();
  // Account rows follow the "-" divider; ASSERT_GT keeps z[start - 1] inside the list.
  konto.Schluessel = QStringLiteral("HK");
  konto.Bezeichnung = QStringLiteral("Hauptkonto");
  konto.Kontoinhaber = QStringLiteral("TV Musterstadt");
  // The IBAN is shown in groups of four characters; creditor ID, account number and bank code stay
  // empty.
  konto.IBAN = QStringLiteral("DE02120300000000202051");
  konto.Bankname = QStringLiteral("Musterbank");

  TBtrKlasse& familie = db.Stammdaten.Beitragsklassen.Neu();
  familie.Schluessel = QStringLiteral("F");
  familie.Bezeichnung = QStringLiteral("Familie");
  // A family class shows "maximal 2 Erwachsene" with "ab 18 Jahren", and its sum and count become
  // the "Rechensumme" and "Rechenanzahl" rows.
  familie.Familienbeitrag = true;
  familie.FamilienMax = 2;
  // Clearing first makes the class hold exactly the age classes built here, whatever Neu() starts
  // it with.
  familie.Altersklassen.clear();
  familie.Altersklassen.push_back(std::make_unique<TAltKlasse>());
  familie.Altersklassen[0]->Verwendungszweck = QStringLiteral("Familienbeitrag %Jahre%");
  familie.Altersklassen[0]->Betrag = 120.0f;
  familie.Altersklassen[0]->Summe = 1440.0f;
  familie.Altersklassen[0]->Anzahl = 12;

  TBtrKlasse& einzel = db.Stammdaten.Beitragsklassen.Neu();
  einzel.Schluessel = QStringLiteral("E");
  einzel.Bezeichnung = QStringLiteral("Einzel");
  einzel.Altersklassen.clear();
  // Two age classes, up to 17 and up to 150 years; 60.5 shows as "60,50 €".
  for (int bis : {17, 150}) {
    einzel.Altersklassen.push_back(std::make_unique<TAltKlasse>());
    einzel.Altersklassen.back()->Verwendungszweck = bis < 150 ? QStringLiteral("Jugend") : QStringLiteral("Erwachsene");
    einzel.Altersklassen.back()->BisAlter = static_cast<quint8>(bis);
    einzel.Altersklassen.back()->Betrag = bis < 150 ? 30.0f : 60.5f;
  }

  const QStringList z = DateiinfoZeilen(db);
  const int start = z.indexOf("Anzahl Vereinskonten:;1");
  ASSERT_GT(start, 0);
  EXPECT_EQ(z[start - 1], "-");
  const QStringList erwartet = {
      "Anzahl Vereinskonten:;1",
      "-",
      "Vereinskonto HK:;Hauptkonto",
      "  >  Gläubigername:;TV Musterstadt",
      "  >  Gläubiger-ID:;",
      "  >  Kontonummer:;",
      "  >  Bankleitzahl:;",
      "  >  IBAN:;DE02 1203 0000 0000 2020 51",
      "  >  Geldinstitut:;Musterbank",
      "-",
      "Anzahl Beitragsklassen:;2",
      "-",
      "Beitragsklasse F:;Familie",
      "Option:;Familienbeitrag",
      "",
      "  >  Bezeichnung:;Familienbeitrag %Jahre%",
      "  >  Betrag:;120,00 €",
      "  >  Rechensumme;1440,00 €",
      "  >  Rechenanzahl;12 Mitglied(er)",
      "  >  Beschränkung:;maximal 2 Erwachsene",
      "  >  Erwachsen bedeutet:;ab 18 Jahren",
      "-",
      "Beitragsklasse E:;Einzel",
      "Option:;Altersklassen",
      "",
      "  >  Altersklasse 1:;Jugend",
      "  >  Alter:;bis 17 Jahre",
      "  >  Betrag:;30,00 €",
      "",
      "  >  Altersklasse 2:;Erwachsene",
      "  >  Alter:;bis 150 Jahre",
      "  >  Betrag:;60,50 €",
  };
  // The tail from the first account row is compared as a whole, so nothing may follow the last age
  // class.
  EXPECT_EQ(z.mid(start), erwartet);
}

TEST_F(Dateiinfo, ZwischenablageMitTabulatoren) {
  const QString text = DateiinfoZwischenablage({"Status:;geändert", "", "-", ";Tabelle 1"});
  // A heading and a blank line come first; rows are joined by CRLF with no CRLF at the end, the
  // first ";" of a row becomes a tab, and blank and "-" rows stay as they are.
  EXPECT_EQ(text, "OLA Mitgliederverwaltung\r\n\r\nStatus:\tgeändert\r\n\r\n-\r\n\tTabelle 1");
}

TEST_F(Dateiinfo, Datensatzinfo) {
  TBenutzer& kasse = db.Benutzer.Neu();
  kasse.Name = QStringLiteral("Kasse");
  kasse.VollerName = QStringLiteral("Jürgen Weiß");
  TMitglied& m = db.HaengeAn(std::make_unique<TMitglied>(&db));
  m.Vorname = QStringLiteral("Mia");
  m.Nachname = QStringLiteral("Muster");
  m.Eintrittsdatum = TagAus(2010, 1, 1);
  // 2345 shows as "2.345 Bytes".
  m.Datensatzlaenge = 2345;
  m.Ersteller.SetzeBenutzer(&kasse, false);
  m.Ersteller.Zeit = TagAus(2010, 1, 1) + 0.5;

  TDatensatzinfo info = Datensatzinfo(db, m);
  EXPECT_EQ(info.Ersteller, &kasse);
  EXPECT_EQ(info.Aufnahme, "Mia Muster wurde am 01.01.2010, 12:00:00\r\nvon Jürgen Weiß angelegt.");
  EXPECT_EQ(info.Bearbeiter, nullptr);
  EXPECT_EQ(info.Aenderung, "Der Datensatz wurde noch nicht bearbeitet.");
  EXPECT_FALSE(info.MitAustritt);
  EXPECT_EQ(info.Austritt, "Es liegt keine Austrittserklärung vor.");
  EXPECT_EQ(info.Speicherbedarf, "Der Speicherbedarf beträgt 2.345 Bytes.");

  // The creator deleted but kept as an orphaned user still shows; exit data.
  db.Bearbeiter.SetzeBenutzer(db.Administrator(), false);
  m.Bearbeiter.SetzeBenutzer(db.Administrator(), false);
  m.Bearbeiter.Zeit = TagAus(2024, 5, 6) + 0.75;
  m.Austrittsdatum = TagAus(2025, 12, 31);
  m.Austrittsgrund = QStringLiteral("Umzug");
  m.Entferner.SetzeBenutzer(db.Administrator(), false);
  m.Entferner.Zeit = TagAus(2025, 2, 1) + 0.5;
  // The new user list holds only a copy of the administrator, so Kasse leaves the user list; the
  // member still refers to it, it ends up as the one entry in Fremdbenutzer, and its full name
  // still shows.
  TBenutzerListe ohneKasse;
  ohneKasse.Neu().KopiereVon(*db.Administrator());
  db.UebernehmeBenutzer(ohneKasse);
  ASSERT_EQ(db.Fremdbenutzer.Anzahl(), 1);

  info = Datensatzinfo(db, m);
  ASSERT_NE(info.Ersteller, nullptr);
  EXPECT_EQ(info.Ersteller->VollerName, "Jürgen Weiß");
  EXPECT_EQ(info.Aenderung, "Die letzte Änderung fand am 06.05.2024, 18:00:00\r\ndurch Administrator statt.");
  EXPECT_TRUE(info.MitAustritt);
  // The years come from the same call on the cutoff date, so the expected text does not depend on
  // it; the number runs directly into "jährige".
  const int jahre = m.Mitgliedschaftsjahre(db.Stammdaten.Stichtag);
  EXPECT_EQ(info.Austritt, "Am 31.12.2025 endet die " + QString::number(jahre) +
                               "jährige Mitgliedschaft. \r\nAls Austrittsgrund ist angegeben: Umzug\r\n"
                               "Das Löschen wurde am 01.02.2025, 12:00:00\r\nvon Administrator eingeleitet.");

  // Without any creator reference.
  m.Ersteller.SetzeBenutzer(nullptr, false);
  // Without a creator the fixed text appears and the pointer is null.
  EXPECT_EQ(Datensatzinfo(db, m).Aufnahme, "Ersteller nicht vorhanden");
  EXPECT_EQ(Datensatzinfo(db, m).Ersteller, nullptr);
}

TEST(Versionsgeschichte, ZeilenformNeuesteZuerst) {
  // The history is lines joined by CRLF; the first line is version 1.0.
  const QStringList zeilen = Versionsgeschichte().split("\r\n");
  ASSERT_FALSE(zeilen.isEmpty());
  EXPECT_TRUE(zeilen.front().startsWith("1.0\t- "));
  // Each non-empty line starts with a version "digits.digits" or with two spaces and a lowercase
  // letter, then a tab, "- ", one of four kinds, a colon and text that starts with a non-blank
  // character.
  const QRegularExpression form(
      QStringLiteral("^(\\d+\\.\\d+|  [a-z])\\t- (Neu|Erweiterung|Änderung|Fehlerbehebung): \\S.*$"));
  for (const QString& z : zeilen) {
    if (!z.isEmpty()) {
      EXPECT_TRUE(form.match(z).hasMatch()) << z.toStdString();
    }
  }
}

}  // namespace
