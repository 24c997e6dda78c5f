// Text import: reading the file (code page, UTF-8, line ends), the grid
// (separator, widths of rows, blank lines, header lines) and the import with
// its trial, adding and completion passes and every refusal.

#include "core/U_OLA.h"
#include "base/U_Zeichensatz.h"
#include "exchange/U_Textimport.h"
#include "base/U_Datum.h"

#include "hilfe/TestInteraktion.h"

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

TEST(Importtabelle, TrennerAusDerMittlerenZeileUndBreiteZeilen) {
  TTestInteraktion ia;
  TTextimport imp;
  // The middle line (index 2 of 5) holds ";" and ",": ";" wins.
  imp.Zeilen = {"Kopf", "1,5;Anders", "2;Berg,Tom;x;y", "  ", "3;Cramer,Hans"};
  ASSERT_TRUE(imp.LadeTabelle());
  EXPECT_EQ(imp.Trenner, ";");
  EXPECT_EQ(imp.Spalten, 4);
  ASSERT_EQ(imp.Tabelle.size(), 3u);  // the blank line gives no row
  EXPECT_EQ(imp.Tabelle[0], QStringList({"1,5", "Anders", "", ""}));
  EXPECT_EQ(imp.Tabelle[1], QStringList({"2", "Berg,Tom", "x", "y"}));
  EXPECT_EQ(imp.Tabelle[2], QStringList({"3", "Cramer,Hans", "", ""}));
  EXPECT_TRUE(ia.Meldungen.empty());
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
  EXPECT_TRUE(b.Konto);  // an account column creates the account, even empty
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

TEST_F(Textimport, NeinAufDieFrageImportiertNichts) {
  Lade({"Nr;Name", "1;Anders"}, {ifNummer, ifNachname});
  ia.Antworten = {erNein};
  EXPECT_FALSE(imp.Importiere(db, TImportziel::Mitgliederliste));
  EXPECT_EQ(db.AnzahlMitglieder(), 1);
}

}  // namespace
