// Text import: reading the file (code page, UTF-8, line ends), the grid
// (separator, widths of rows, blank lines, header lines) and the import with
// its trial, adding and completion passes and every refusal.

#include "core/U_OLA.h"
#include "base/U_Zeichensatz.h"
#include "exchange/U_Textimport.h"
#include "exchange/U_Textexport.h"
#include "base/U_Datum.h"

#include "hilfe/TestInteraktion.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

int D(int tag, int monat, int jahr) { return TagAus(jahr, monat, tag); }

QString LetzteMeldung(const TTestInteraktion& ia) { return ia.Meldungen.empty() ? QString() : ia.Meldungen.back().text; }

// ---- reading the file ----------------------------------------------------------

TEST(Textdatei, CodepageUndUtf8MitUndOhneBom) {
  const QString erwartet = QStringLiteral("Müller;Straße;€");
  struct TFall {
    const char* name;
    QByteArray bytes;
    bool utf8;
  };
  const QByteArray cp = Cp1252::Kodiere(erwartet);
  const QByteArray utf8 = erwartet.toUtf8();
  for (const TFall& f : {TFall{"cp1252", cp, false}, TFall{"utf8", utf8, true},
                         TFall{"utf8-bom", QByteArray("\xEF\xBB\xBF") + utf8, true}}) {
    const TTextzeilen t = ZerlegeText(f.bytes + "\r\nx;y\r\n");
    ASSERT_TRUE(t.Ok) << f.name;
    EXPECT_EQ(t.Utf8, f.utf8) << f.name;
    EXPECT_EQ(t.Zeilen, QStringList({erwartet, QStringLiteral("x;y")})) << f.name;
  }
}

// "Unicode text" of spreadsheets (UTF-16 with byte-order mark) is read; a
// file mixing UTF-8 and Windows-1252 lines is refused with a line of each.
TEST(Textdatei, Utf16UndGemischteZeichensaetze) {
  const QString text = QStringLiteral("Nr\tName\r\n1\tMüller\r\n2\tStraße €\r\n");
  const QStringList zeilen = {"Nr\tName", "1\tMüller", "2\tStraße €"};
  QByteArray le("\xFF\xFE", 2);
  QByteArray be("\xFE\xFF", 2);
  for (const QChar c : text) {
    const char niedrig = static_cast<char>(c.unicode() & 0xFF);
    const char hoch = static_cast<char>(c.unicode() >> 8);
    le.append(niedrig).append(hoch);
    be.append(hoch).append(niedrig);
  }
  for (const QByteArray& bytes : {le, be}) {
    const TTextzeilen t = ZerlegeText(bytes);
    ASSERT_TRUE(t.Ok) << t.Meldung.toStdString();
    EXPECT_TRUE(t.Utf16);
    EXPECT_EQ(t.Zeilen, zeilen);
  }
  EXPECT_FALSE(ZerlegeText(le.left(le.size() - 1)).Ok);  // an odd byte at the end

  // Line 2 in UTF-8, line 3 in Windows-1252.
  const QByteArray gemischt = "Nr;Name\r\n" + QStringLiteral("1;Müller").toUtf8() + "\r\n" +
                              Cp1252::Kodiere(QStringLiteral("2;Jäger")) + "\r\n";
  const TTextzeilen t = ZerlegeText(gemischt);
  EXPECT_FALSE(t.Ok);
  EXPECT_TRUE(t.Zeilen.isEmpty());
  EXPECT_TRUE(t.Meldung.contains(QStringLiteral("Zeile 2 ist in UTF-8 geschrieben, Zeile 3 in Windows-1252")))
      << t.Meldung.toStdString();
  // Windows-1252 alone stays Windows-1252, UTF-8 alone UTF-8.
  EXPECT_EQ(ZerlegeText(Cp1252::Kodiere(QStringLiteral("1;Müller\r\n2;Jäger"))).Zeilen,
            QStringList({"1;Müller", "2;Jäger"}));
  EXPECT_EQ(ZerlegeText(QStringLiteral("1;Müller\r\n2;Jäger").toUtf8()).Zeilen, QStringList({"1;Müller", "2;Jäger"}));
}

TEST(Textdatei, ZeichenAusserhalbDesZeichensatzesNenntDieZeile) {
  const TTextzeilen t = ZerlegeText(QStringLiteral("a;b\nc;d\nŁódź;e\n").toUtf8());
  EXPECT_FALSE(t.Ok);
  EXPECT_TRUE(t.Zeilen.isEmpty());
  EXPECT_TRUE(t.Meldung.contains(QStringLiteral("Zeile 3"))) << t.Meldung.toStdString();
  EXPECT_TRUE(t.Meldung.contains(QStringLiteral("Łź"))) << t.Meldung.toStdString();
}

TEST(Textdatei, ZeilenendenUndLetzteZeile) {
  EXPECT_EQ(ZerlegeText("a\r\nb\nc\rd").Zeilen, QStringList({"a", "b", "c", "d"}));
  EXPECT_EQ(ZerlegeText("a\r\n\r\nb\r\n").Zeilen, QStringList({"a", "", "b"}));
  EXPECT_TRUE(ZerlegeText("").Zeilen.isEmpty());
}

TEST(Textdatei, ZerlegeZeileMitAnfuehrungszeichen) {
  const QString t = QStringLiteral(";");
  EXPECT_EQ(ZerlegeZeile(QStringLiteral("a;;b;"), t), QStringList({"a", "", "b", ""}));
  EXPECT_EQ(ZerlegeZeile(QStringLiteral("\"a;b\";\"x\"\"y\";z"), t), QStringList({"a;b", "x\"y", "z"}));
  // A quote inside a field that does not start with one is an ordinary character.
  EXPECT_EQ(ZerlegeZeile(QStringLiteral("5\" Zoll;b"), t), QStringList({"5\" Zoll", "b"}));
}

// ---- the grid --------------------------------------------------------------------

TEST(Importtabelle, TrennerMitGleicherFeldzahlUndBreiteZeilen) {
  TTestInteraktion ia;
  TTextimport imp;
  // ";" splits two of three lines into 2 fields, "," only one: ";" wins.
  imp.Zeilen = {"Kopf", "1;Anders", "2;Berg,Tom;x;y", "  ", "3;Cramer"};
  ASSERT_TRUE(imp.LadeTabelle());
  EXPECT_EQ(imp.Trenner, ";");
  EXPECT_EQ(imp.Spalten, 4);
  ASSERT_EQ(imp.Tabelle.size(), 3u);  // the blank line gives no row
  EXPECT_EQ(imp.Tabelle[0], QStringList({"1", "Anders", "", ""}));
  EXPECT_EQ(imp.Tabelle[1], QStringList({"2", "Berg,Tom", "x", "y"}));
  EXPECT_EQ(imp.Tabelle[2], QStringList({"3", "Cramer", "", ""}));
  EXPECT_TRUE(ia.Meldungen.empty());
}

// Ordinary files: the separator is the one that splits the lines most
// consistently, whatever a single line holds, and blank lines count nowhere.
TEST(Importtabelle, TrennerUndLeerzeilenInGewoehnlichenDateien) {
  struct TFall {
    const char* name;
    QStringList zeilen;
    QString trenner;
    size_t zeilenAnzahl;
    QStringList ersteZeile;
  };
  const std::vector<TFall> faelle = {
      {"Telefon mit Schrägstrich in der Mitte",
       {"Nr;Name;Telefon", "1;Anders;", "2;Berg;0221/456", "3;Cramer;"},
       ";", 3, {"1", "Anders", ""}},
      {"Schrägstrich in jeder Zeile einer Kommadatei",
       {"Nr,Name,Telefon", "1,Anders,0221/1", "2,Berg,0221/2", "3,Cramer,0221/3"},
       ",", 3, {"1", "Anders", "0221/1"}},
      {"Dezimalkomma in jeder Zeile",
       {"Nr;Betrag;Name", "1;1,50;A", "2;2,50;B"},
       ";", 2, {"1", "1,50", "A"}},
      {"Trenner in Anführungszeichen zählt nicht",
       {"Nr,Name", "1,\"Anders; Eva\"", "2,\"Berg; Tom\"", "3,\"Cramer; Uta\""},
       ",", 3, {"1", "Anders; Eva"}},
      {"Leerzeile in der Mitte", {"Nr;Name", "1;A", "", "2;B"}, ";", 2, {"1", "A"}},
      {"Leerzeilen vor dem Kopf und am Ende", {"", "  ", "Nr;Name", "1;A", "", ""}, ";", 1, {"1", "A"}},
      {"Tabulator", {"Nr\tName", "1\tA/B", "2\tC"}, "\t", 2, {"1", "A/B"}},
  };
  for (const TFall& f : faelle) {
    TTestInteraktion ia;
    TTextimport imp;
    imp.Zeilen = f.zeilen;
    ASSERT_TRUE(imp.LadeTabelle()) << f.name;
    EXPECT_EQ(imp.Trenner, f.trenner) << f.name;
    ASSERT_EQ(imp.Tabelle.size(), f.zeilenAnzahl) << f.name;
    EXPECT_EQ(imp.Tabelle[0], f.ersteZeile) << f.name;
    EXPECT_TRUE(ia.Meldungen.empty()) << f.name;
  }
}

TEST(Importtabelle, TrennerReihenfolgeTabSchraegstrichKomma) {
  TTestInteraktion ia;
  for (const auto& [zeile, trenner] : std::vector<std::pair<QString, QString>>{
           {"a\tb/c,d", "\t"}, {"a/b,c", "/"}, {"a,b", ","}}) {
    TTextimport imp;
    imp.Kopfzeilen = 0;
    imp.Zeilen = {zeile};
    ASSERT_TRUE(imp.LadeTabelle());
    EXPECT_EQ(imp.Trenner, trenner);
  }
}

TEST(Importtabelle, KeineDatenUndKeinTrenner) {
  TTestInteraktion ia;
  TTextimport imp;
  imp.Zeilen = {"Nr;Name"};
  EXPECT_FALSE(imp.LadeTabelle());
  EXPECT_EQ(LetzteMeldung(ia), QStringLiteral("Keine Datensätze da. Anzahl eingelesener Zeilen: 1"));
  imp.Zeilen = {"Nr;Name", "1 Anders", "2 Berg"};
  EXPECT_FALSE(imp.LadeTabelle());
  EXPECT_EQ(LetzteMeldung(ia), QStringLiteral("Kann keine Trenner (;,/Tab) finden."));
  EXPECT_FALSE(imp.TabelleSichtbar);
}

TEST(Importtabelle, KopfzeilenAendernSetztZuordnungZurueck) {
  TTestInteraktion ia;
  TTextimport imp;
  imp.Zeilen = {"Nr;Name", "1;Anders", "2;Berg"};
  ASSERT_TRUE(imp.LadeTabelle());
  imp.SetzeZuordnung(1, ifNummer);
  imp.SetzeZuordnung(2, ifNachname);
  EXPECT_EQ(imp.Kopf(1), QStringLiteral("MNr."));
  EXPECT_EQ(imp.Kopf(2), QStringLiteral("Nachname"));
  imp.SetzeKopfzeilen(0);
  EXPECT_EQ(imp.Tabelle.size(), 3u);
  EXPECT_EQ(imp.Kopf(1), QStringLiteral("»"));
  EXPECT_EQ(imp.Kopf(2), QStringLiteral("»"));
  EXPECT_EQ(ImportfeldKopf(99), QStringLiteral("???"));
}

// ---- the import --------------------------------------------------------------------

class Textimport : public ::testing::Test {
 protected:
  void SetUp() override {
    SetzeHeuteFuerTests(D(1, 6, 2024));
    db.Erzeuge(false, true);
    TMitglied& vorhanden = db.HaengeAn(TMitglied::Neu(db, 100));
    vorhanden.Nachname = QStringLiteral("Vorhanden");
  }
  void TearDown() override { EchteUhrVerwenden(); }

  // Loads the lines (one header line) and gives the columns their codes.
  void Lade(const QStringList& zeilen, const std::vector<int>& codes) {
    imp.Zeilen = zeilen;
    ASSERT_TRUE(imp.LadeTabelle());
    for (size_t k = 0; k < codes.size(); ++k) imp.SetzeZuordnung(static_cast<int>(k) + 1, codes[k]);
  }

  TTestInteraktion ia;
  TOLA db;
  TTextimport imp;
};

TEST_F(Textimport, FelderZahlerUndAbschluss) {
  Lade({"Nr;Name;Vorname;Geschl;Geb;Austritt;Zahlart;Zahler;BTS;IBAN;Gruppen",
        "1;Anders;Eva;f;01.02.1980;;RE;;FAMILIE;DE02;101",
        "2;Berg;Tom;w ;3.4.2001;31.12.2024;za;3;K;;",
        "3;Cramer;Uta;W;05.06.1970;;la;;E;;1"},
       {ifNummer, ifNachname, ifVorname, ifGeschlecht, ifGeburtsdatum, ifAustritt, ifZahlart, ifZahler,
        ifBeitragsschluessel, ifIBAN, ifGruppen});
  ia.Antworten = {erJa};
  ASSERT_TRUE(imp.Importiere(db, TImportziel::Mitgliederliste));
  EXPECT_EQ(ia.Meldungen.front().text, QStringLiteral("Hiermit wird die Textdatei unwiderruflich importiert."));
  EXPECT_EQ(LetzteMeldung(ia), QStringLiteral("Die Mitglieder wurden importiert."));
  ASSERT_EQ(db.AnzahlMitglieder(), 4);
  const TMitglied& a = *db.Mitglieder[1];
  const TMitglied& b = *db.Mitglieder[2];
  const TMitglied& c = *db.Mitglieder[3];
  EXPECT_EQ(a.Mitgliedsnummer, 1);
  EXPECT_FALSE(a.Geschlecht);  // "f"
  EXPECT_TRUE(b.Geschlecht);   // "w " with a blank is male
  EXPECT_FALSE(c.Geschlecht);
  EXPECT_EQ(a.Geburtsdatum, D(1, 2, 1980));
  EXPECT_EQ(a.Austrittsdatum, 0);
  EXPECT_EQ(b.Austrittsdatum, D(31, 12, 2024));
  EXPECT_EQ(a.Zahlart, zaRechnung);
  EXPECT_EQ(b.Zahlart, zaMitfinanziert);
  EXPECT_EQ(c.Zahlart, zaLastschrift);
  EXPECT_EQ(a.Beitragsschluessel, QStringLiteral("FAMIL"));
  ASSERT_TRUE(a.Konto);
  EXPECT_EQ(a.Konto->IBAN, QStringLiteral("DE02"));
  EXPECT_FALSE(b.Konto);  // an empty account cell creates no account
  EXPECT_EQ(a.Gruppen, 0b101u);
  // The payer named further down the file resolves; an empty cell is no payer.
  EXPECT_FALSE(a.HatZahler());
  ASSERT_TRUE(b.HatZahler());
  EXPECT_EQ(b.ZahlerZiel(), &c);
  EXPECT_EQ(a.Ersteller.GetZiel(db), db.AktBenutzer());
  EXPECT_TRUE(db.Modifiziert);
}

TEST_F(Textimport, ArchivIgnoriertZahler) {
  Lade({"Nr;Zahler", "7;8", "8;"}, {ifNummer, ifZahler});
  ASSERT_TRUE(imp.Importiere(db, TImportziel::Archiv, true));
  ASSERT_EQ(db.Archiv.size(), 2u);
  EXPECT_EQ(db.AnzahlMitglieder(), 1);
  EXPECT_FALSE(db.Archiv[0]->HatZahler());
}

TEST_F(Textimport, ErstellerAusDerDatei) {
  TBenutzer& mia = db.Benutzer.Neu();
  mia.Name = QStringLiteral("Mia");
  Lade({"Nr;Ersteller;Erstellt", "1;Mia;01.01.2020", "2;Unbekannt;01.01.2020", "3;Unbekannt;"},
       {ifNummer, ifErsteller, ifFrei});
  imp.SetzeZuordnung(3, ifErstelldatum);
  // An empty creation date is unreadable: the whole import is refused.
  EXPECT_FALSE(imp.Importiere(db, TImportziel::Mitgliederliste, true));
  EXPECT_EQ(db.AnzahlMitglieder(), 1);
  imp.Tabelle[2][2] = QStringLiteral("0.0.0");
  EXPECT_FALSE(imp.Importiere(db, TImportziel::Mitgliederliste, true));
  imp.Tabelle.pop_back();
  ASSERT_TRUE(imp.Importiere(db, TImportziel::Mitgliederliste, true));
  const TMitglied& eins = *db.Mitglieder[1];
  const TMitglied& zwei = *db.Mitglieder[2];
  EXPECT_EQ(eins.Ersteller.GetZiel(db), &mia);
  EXPECT_EQ(eins.Ersteller.Zeit, D(1, 1, 2020));
  // An unknown creator becomes the logged-in user, the date of the file stays.
  EXPECT_EQ(zwei.Ersteller.GetZiel(db), db.AktBenutzer());
  EXPECT_EQ(zwei.Ersteller.Zeit, D(1, 1, 2020));
}

TEST_F(Textimport, VerweigerungenLassenDieDatenbankUnveraendert) {
  struct TFall {
    const char* name;
    QStringList zeilen;
    std::vector<int> codes;
    TImportziel ziel;
    QString meldung;
  };
  const QString keinZiel = QStringLiteral(
      "Bitte wählen, ob Datensätze als Mitglieder oder als ehemalige Mitglieder ins Archiv importiert werden sollen!");
  const std::vector<TFall> faelle = {
      {"kein Ziel", {"k;k", "1;A"}, {ifNummer, ifNachname}, TImportziel::Keins, keinZiel},
      {"keine Nummernspalte",
       {"k;k", "1;A"},
       {ifFrei, ifNachname},
       TImportziel::Mitgliederliste,
       "Die Spalte der Mitgliedsnummer steuert das Erstellen eines Mitglieds und ist dringend notwendig. Diese "
       "Spalte fehlt bzw. wurde nicht ausgewählt."},
      {"Nummer unlesbar in Zeile 3",
       {"k;k", "1;A", "2;B", "", "x3;C"},
       {ifNummer, ifNachname},
       TImportziel::Mitgliederliste,
       "Fehler bei der Typumwandlung der Mitgliedsnummer in Zeile 3\r\n\r\nWert bzw. Text = \"x3\""},
      {"leeres Geburtsdatum",
       {"k;k", "1;01.01.1990", "2;"},
       {ifNummer, ifGeburtsdatum},
       TImportziel::Mitgliederliste,
       "Fehler beim Einlesen und Typumwandlung in Zeile 2 Spalte Geburtsdt.\r\n\r\nWert bzw. Text = \"\""},
      {"Zahler keine Zahl",
       {"k;k", "1; 2"},
       {ifNummer, ifZahler},
       TImportziel::Mitgliederliste,
       "Fehler beim Einlesen und Typumwandlung in Zeile 1 Spalte Zahler\r\n\r\nWert bzw. Text = \" 2\""},
      {"Nummer 0",
       {"k;k", "0;A"},
       {ifNummer, ifNachname},
       TImportziel::Mitgliederliste,
       "Die Mitgliedsnummer in Zeile 1 liegt nicht im Bereich von 1 bis 65535.\r\n\r\nWert bzw. Text = \"0\""},
      {"Nummer zu groß",
       {"k;k", "65536;A"},
       {ifNummer, ifNachname},
       TImportziel::Mitgliederliste,
       "Die Mitgliedsnummer in Zeile 1 liegt nicht im Bereich von 1 bis 65535.\r\n\r\nWert bzw. Text = \"65536\""},
      {"Nummer schon in der Liste",
       {"k;k", "5;A", "100;B"},
       {ifNummer, ifNachname},
       TImportziel::Mitgliederliste,
       "Die Mitgliedsnummer in Zeile 2 ist bereits vergeben.\r\n\r\nWert bzw. Text = \"100\""},
      {"Nummer doppelt in der Datei",
       {"k;k", "5;A", "5;B"},
       {ifNummer, ifNachname},
       TImportziel::Archiv,
       "Die Mitgliedsnummer in Zeile 2 ist bereits vergeben.\r\n\r\nWert bzw. Text = \"5\""},
  };
  for (const TFall& f : faelle) {
    TTextimport einzeln;
    einzeln.Zeilen = f.zeilen;
    ASSERT_TRUE(einzeln.LadeTabelle()) << f.name;
    for (size_t k = 0; k < f.codes.size(); ++k) einzeln.SetzeZuordnung(static_cast<int>(k) + 1, f.codes[k]);
    ia.Meldungen.clear();
    EXPECT_FALSE(einzeln.Importiere(db, f.ziel, true)) << f.name;
    EXPECT_EQ(LetzteMeldung(ia), f.meldung) << f.name;
    EXPECT_EQ(db.AnzahlMitglieder(), 1) << f.name;
    EXPECT_TRUE(db.Archiv.empty()) << f.name;
    EXPECT_FALSE(db.Modifiziert) << f.name;
  }
}

// A member imported without a paid-until date has paid up to the day before
// it joined, so no fee is charged for the years before.
TEST_F(Textimport, OhneGezahltBisGiltDerTagVorDemEintritt) {
  Lade({"Nr;Eintritt;Bezahlt", "1;15.03.2020;", "2;15.03.2020;31.12.2023"}, {ifNummer, ifEintritt, ifGezahltBis});
  ASSERT_TRUE(imp.Importiere(db, TImportziel::Mitgliederliste, true));
  EXPECT_EQ(db.Mitglieder[1]->GezahltBis, D(14, 3, 2020));
  EXPECT_EQ(db.Mitglieder[2]->GezahltBis, D(31, 12, 2023));

  // Without a paid-until column at all.
  TTextimport ohne;
  ohne.Zeilen = {"Nr;Eintritt", "4;01.07.2021", "5;01.01.1990"};
  ASSERT_TRUE(ohne.LadeTabelle());
  ohne.SetzeZuordnung(1, ifNummer);
  ohne.SetzeZuordnung(2, ifEintritt);
  ASSERT_TRUE(ohne.Importiere(db, TImportziel::Mitgliederliste, true));
  EXPECT_EQ(db.Mitglieder[3]->GezahltBis, D(30, 6, 2021));
  EXPECT_EQ(db.Mitglieder[4]->GezahltBis, D(31, 12, 1989));
}

// The program's own member export reads back to the same members for every
// exported field: no account stays no account, an empty date no date.
TEST_F(Textimport, MitgliederexportKommtUnveraendertZurueck) {
  TOLA quelle;
  quelle.Erzeuge(false, true);
  auto neu = [&quelle](quint16 nummer, const char* name) -> TMitglied& {
    TMitglied& m = quelle.HaengeAn(TMitglied::Neu(quelle, nummer));
    m.Nachname = QString::fromUtf8(name);
    m.Vorname = QStringLiteral("Eva");
    m.Geburtsdatum = D(1, 2, 1980);
    m.Eintrittsdatum = D(1, 4, 2001);
    return m;
  };
  TMitglied& voll = neu(1, "Anders; \"Jr.\"");
  voll.Geschlecht = false;
  voll.Zusatz = QStringLiteral("Dr.");
  voll.Strasse = QStringLiteral("Hauptstr. 1");
  voll.Postleitzahl = QStringLiteral("50667");
  voll.Wohnort = QStringLiteral("Köln");
  voll.Festnetz = QStringLiteral("0221/456");
  voll.EMail = QStringLiteral("eva@example.org");
  voll.Anrechnungsjahre = 3;
  voll.EhrenmitgliedSeit = D(1, 1, 2020);
  voll.Ehrung = 25;
  voll.Abteilungen = QStringLiteral("Fußball,Tennis");
  voll.SetzeGruppe(1, true);
  voll.SetzeGruppe(3, true);
  voll.Beitragsschluessel = QStringLiteral("E");
  voll.Konto = std::make_unique<TMitgliedskonto>();
  voll.Konto->IBAN = QStringLiteral("DE02120300000000202051");
  voll.Konto->Bankleitzahl = QStringLiteral("12030000");
  voll.Konto->Kontonummer = QStringLiteral("202051");
  voll.Konto->Kontoinhaber = QStringLiteral("Eva Anders");
  voll.Konto->Mandatsreferenz = QStringLiteral("M-1");
  voll.Konto->Mandatsdatum = D(3, 3, 2015);
  voll.Konto->Empfaengerkonto = QStringLiteral("VK");
  voll.Konto->BIC = QStringLiteral("BYLADEM1001");
  TMitglied& ohneKonto = neu(2, "Berg");
  ohneKonto.Zahlart = zaRechnung;
  TMitglied& kind = neu(3, "Cramer");
  kind.Zahlart = zaMitfinanziert;
  kind.Zahler = std::make_unique<TVerweisMitgl>();
  kind.Zahler->SetzeMitglied(&voll);
  TMitglied& ohneMandatsdatum = neu(4, "Dorn");
  ohneMandatsdatum.Konto = std::make_unique<TMitgliedskonto>();
  ohneMandatsdatum.Konto->IBAN = QStringLiteral("DE02120300000000202051");
  ohneMandatsdatum.Geburtsdatum = 0;

  QTemporaryDir ordner;
  const QString datei = ordner.filePath("export.txt");
  ASSERT_TRUE(ExportiereText(quelle, datei, QStringLiteral(";")));

  TOLA ziel;
  ziel.Erzeuge(false, true);
  TTextimport einlesen;
  ASSERT_TRUE(einlesen.LadeDatei(datei));
  const std::vector<int> codes = {
      ifNummer,   ifNachname,      ifVorname, ifZusatz,     ifStrasse,          ifPLZ,
      ifWohnort,  ifGeburtsdatum,  ifGeschlecht, ifFestnetz, ifEMail,            ifEintritt,
      ifAnrechnungsjahre, ifEhrenmitglied, ifEhrung, ifAbteilungen, ifGruppen, ifBeitragsschluessel,
      ifBankleitzahl, ifKontonummer, ifKontoinhaber, ifIBAN, ifMandatsreferenz, ifMandatsdatum,
      ifEmpfaengerkonto, ifZahler, ifBIC};
  ASSERT_EQ(einlesen.Spalten, static_cast<int>(codes.size()));
  for (size_t k = 0; k < codes.size(); ++k) einlesen.SetzeZuordnung(static_cast<int>(k) + 1, codes[k]);
  ASSERT_TRUE(einlesen.Importiere(ziel, TImportziel::Mitgliederliste, true)) << LetzteMeldung(ia).toStdString();

  ASSERT_EQ(ziel.AnzahlMitglieder(), 4);
  for (int i = 0; i < 4; ++i) {
    const TMitglied& vorher = *quelle.Mitglieder[i];
    const TMitglied& nachher = *ziel.Mitglieder[i];
    EXPECT_EQ(Exportzeile(nachher, ";", false), Exportzeile(vorher, ";", false)) << i;
    EXPECT_EQ(nachher.Ehrung, vorher.Ehrung) << i;
    EXPECT_EQ(nachher.Anrechnungsjahre, vorher.Anrechnungsjahre) << i;
    EXPECT_EQ(nachher.Geburtsdatum, vorher.Geburtsdatum) << i;
    EXPECT_EQ(nachher.Konto != nullptr, vorher.Konto != nullptr) << i;
    EXPECT_EQ(nachher.Zahlart, vorher.Zahlart) << i;
  }
  EXPECT_EQ(ziel.Mitglieder[3]->Konto->Mandatsdatum, 0);
  EXPECT_EQ(ziel.Mitglieder[2]->ZahlerZiel(), ziel.Mitglieder[0].get());
}

// A new file's untouched member 001 gives way to a list numbered from 1
// when the user agrees; a member that was worked on never does.
TEST_F(Textimport, PlatzhalterEinerNeuenDateiWirdErsetzt) {
  struct TFall {
    const char* name;
    std::deque<int> antworten;
    bool beruehrt;
    bool importiert;
  };
  const std::vector<TFall> faelle = {
      {"Ja", {erJa, erJa}, false, true},
      {"Vorgabe", {erJa}, false, true},
      {"Nein", {erJa, erNein}, false, false},
      {"bearbeitetes Mitglied", {erJa}, true, false},
  };
  for (const TFall& f : faelle) {
    TOLA neu;
    neu.Erzeuge(true, true);
    if (f.beruehrt) neu.Mitglieder.front()->Nachname = QStringLiteral("Kassenwart");
    TTextimport liste;
    liste.Zeilen = {"Nr;Name", "1;Anders", "2;Berg"};
    ASSERT_TRUE(liste.LadeTabelle());
    liste.SetzeZuordnung(1, ifNummer);
    liste.SetzeZuordnung(2, ifNachname);
    ia.Meldungen.clear();
    ia.Antworten = f.antworten;
    EXPECT_EQ(liste.Importiere(neu, TImportziel::Mitgliederliste), f.importiert) << f.name;
    if (f.importiert) {
      ASSERT_EQ(neu.AnzahlMitglieder(), 2) << f.name;
      EXPECT_EQ(neu.Mitglieder[0]->Nachname, QStringLiteral("Anders")) << f.name;
      EXPECT_EQ(neu.MitgliedNr(1).Mitglied, neu.Mitglieder[0].get()) << f.name;
      EXPECT_TRUE(ia.Meldungen[1].text.contains(QStringLiteral("nur das leere Mitglied 001"))) << f.name;
    } else {
      EXPECT_EQ(neu.AnzahlMitglieder(), 1) << f.name;
      EXPECT_EQ(LetzteMeldung(ia),
                QStringLiteral("Die Mitgliedsnummer in Zeile 1 ist bereits vergeben.\r\n\r\nWert bzw. Text = \"1\""))
          << f.name;
    }
  }
}

TEST_F(Textimport, NeinAufDieFrageImportiertNichts) {
  Lade({"Nr;Name", "1;Anders"}, {ifNummer, ifNachname});
  ia.Antworten = {erNein};
  EXPECT_FALSE(imp.Importiere(db, TImportziel::Mitgliederliste));
  EXPECT_EQ(db.AnzahlMitglieder(), 1);
}

}  // namespace
