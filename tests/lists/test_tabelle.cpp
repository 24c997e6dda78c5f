// The table model: rows over member references, sorting and column
// changes, exports (delimited and RTF), column widths, the standard
// templates and the template dialog's state.

#include "core/U_Benutzer.h"
#include "core/U_Notiz.h"
#include "core/U_OLA.h"
#include "hilfe/TestInteraktion.h"
#include "lists/U_Standardtabellen.h"
#include "lists/U_Tabelle.h"
#include "lists/U_Tabellenvorlage.h"
#include "base/U_Datum.h"
#include "base/U_Einstellungen.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

int D(int tag, int monat, int jahr) { return TagAus(jahr, monat, tag); }

// The fixture has three members whose streets hold a quote, a semicolon and a tab, so the exports
// must quote them. Settings are written to an ini file in a temporary folder.
class Tabelle : public ::testing::Test {
 protected:
  void SetUp() override {
    // TearDown resets the settings file with an empty name after restoring the real clock.
    SetzeEinstellungsdatei(ordner.filePath("ola.ini"));
    SetzeJetztFuerTests(D(15, 6, 2024) + 0.5);
    db.Erzeuge(false, true);
    db.MGNFormat = "000";
    Neu(1, "Zander", "Eva", "Hauptstr. 1");
    Neu(2, "Müller", "Hans", "Weg \"Am Bach\" 3");
    Neu(3, "Adler", "Jörg", "Gasse;7\tHinterhaus");
  }
  void TearDown() override {
    EchteUhrVerwenden();
    SetzeEinstellungsdatei(QString());
  }

  TMitglied& Neu(quint16 nummer, const QString& nachname, const QString& vorname, const QString& strasse) {
    TMitglied& m = db.HaengeAn(TMitglied::Neu(db, nummer));
    m.Nachname = nachname;
    m.Vorname = vorname;
    m.Strasse = strasse;
    m.Geburtsdatum = D(1, 1, 1970) + nummer;
    m.Eintrittsdatum = D(1, 1, 2020);
    return m;
  }

  // The fixture's template, read from its text form, without sort keys.
  const TTabVorlage& Vorlage(const QString& text) {
    // The template text is the title followed by column ids, so "Liste;1;3;25" gives the headers
    // Pos., MNr. and Name. The sort keys are cleared so the rows keep the order in which the
    // members were appended.
    TTabVorlage& v = vorlage;
    v.VorlageAusText(text);
    v.Sortierung.clear();
    v.Bezugsdatum = D(31, 12, 2024);
    return v;
  }

  QTemporaryDir ordner;
  TTestInteraktion ia;
  TOLA db;
  TTabVorlage vorlage;
};

// Reads the header followed by rows 1 to Zeilenanzahl. Zelle takes the column first and the row
// second.
std::vector<QStringList> Gitter(const TTabelle& t) {
  std::vector<QStringList> zeilen;
  QStringList kopf;
  for (int s = 0; s < t.Spaltenanzahl(); ++s) kopf << t.Kopf(s);
  zeilen.push_back(kopf);
  for (int z = 1; z <= t.Zeilenanzahl(); ++z) {
    QStringList zeile;
    for (int s = 0; s < t.Spaltenanzahl(); ++s) zeile << t.Zelle(s, z);
    zeilen.push_back(zeile);
  }
  return zeilen;
}

}  // namespace

TEST_F(Tabelle, FuelltSortiertUndOrdnetSpaltenUm) {
  TTabelle t(&db, Vorlage("Liste;1;3;25"));
  ASSERT_TRUE(t.Fuelle());
  EXPECT_EQ(Gitter(t), (std::vector<QStringList>{{"Pos.", "MNr.", "Name"},
                                                  {"1", "001", "Zander, Eva"},
                                                  {"2", "002", "Müller, Hans"},
                                                  {"3", "003", "Adler, Jörg"}}));
  EXPECT_TRUE(t.ErsteSpalteFest());
  // A range of one column names that column. Columns 1 to 2 give the plural text instead.
  EXPECT_EQ(t.AusblendenText(2, 2), "\"Name\" ausblenden");
  EXPECT_EQ(t.AusblendenText(1, 2), "Spalten ausblenden");
  // Status field 1 shows the reference date. Field 2 shows the listed members against all members,
  // 3 of 3 here.
  EXPECT_EQ(t.Statusfelder().mid(1, 2), (QStringList{"Bezug: 31.12.2024", "3 von 3 Mitgliedern"}));
  // A table built without a club ends its status fields with "Tabelle ohne Vereinsbezug".
  EXPECT_EQ(TTabelle().Statusfelder().last(), "Tabelle ohne Vereinsbezug");

  // Sorting by name; the running number follows the display order.
  t.Vorlage.Sortierung = {21};
  t.Sortiere();
  // Sortiere reorders the rows and Fuelle refills the cells. Adler moves to row 1, and the running
  // number there reads "1" instead of his old position 3.
  t.Fuelle();
  EXPECT_EQ(t.Zelle(2, 1), "Adler, Jörg");
  EXPECT_EQ(t.Zelle(0, 1), "1");

  // Moving "Name" to the front and hiding the running number changes the
  // template copy, so the export follows the displayed order.
  t.VerschiebeSpalte(2, 0);
  EXPECT_EQ(t.Vorlage.Spalten, (QVector<qint32>{25, 1, 3}));
  // Hides only the column now at position 1, which after the move is the running number.
  t.BlendeSpaltenAus(1, 1);
  EXPECT_EQ(t.ErzeugeText(t.GanzeTabelle(), TExportFormat::Tab),
            (QStringList{"Name\tMNr.", "Adler, Jörg\t003", "Müller, Hans\t002", "Zander, Eva\t001"}));
  // A block: one row (clicked in the first column) gives header + that row.
  EXPECT_EQ(t.ErzeugeText({0, 1, 2, 2}, TExportFormat::Semikolon), (QStringList{"Name;MNr.", "Müller, Hans;002"}));
}

TEST_F(Tabelle, EntfernteMitgliederVerschwindenAusDenZeilen) {
  TTabelle t(&db, Vorlage("Liste;3"));
  ASSERT_EQ(t.Zeilen().Verweise.size(), 3u);
  QString bericht;
  // The member is removed after the table was built. Fuelle then drops its row, and the references
  // shrink from 3 to 2.
  db.Entferne(*db.Mitglieder[1], bericht);
  ASSERT_TRUE(t.Fuelle());
  EXPECT_EQ(t.ErzeugeText(t.GanzeTabelle(), TExportFormat::Tab), (QStringList{"MNr.", "001", "003"}));
  EXPECT_EQ(t.Zeilen().Verweise.size(), 2u);
}

TEST_F(Tabelle, OhneSpaltenWarnungUndAlterInhalt) {
  TTabelle t(&db, Vorlage("Liste;3"));
  ASSERT_TRUE(t.Fuelle());
  t.Vorlage.Spalten.clear();
  // Without columns, Fuelle fails with exactly one message and keeps the three rows from the last
  // successful fill.
  EXPECT_FALSE(t.Fuelle());
  ASSERT_EQ(ia.Meldungen.size(), 1u);
  EXPECT_EQ(ia.Meldungen[0].text,
            QString::fromUtf8("Es wurden keine Felder angegeben. Die Tabelle muß mindestens eine Spalte aufweisen."));
  EXPECT_EQ(t.Zeilenanzahl(), 3);
}

TEST(TabellenText, FelderWerdenNurBeiBedarfGequotet) {
  const struct {
    const char* zelle;
    char trenner;
    const char* feld;
  } faelle[] = {
      {"Müller, Hans", ',', "\"Müller, Hans\""}, {"Müller, Hans", ';', "Müller, Hans"},
      {"a;b", ';', "\"a;b\""},                   {"a\tb", '\t', "\"a\tb\""},
      {"Weg \"3\"", ';', "\"Weg \"\"3\"\"\""},   {"Zeile\r\nzwei", ',', "\"Zeile\r\nzwei\""},
      {"", ',', ""},                              {" bleibt ", ',', " bleibt "},
  };
  // A field is quoted only if it holds the current separator, a quote or a line break. Quotes
  // inside are doubled. A comma stays bare when the separator is ";", and surrounding spaces are
  // kept.
  for (const auto& f : faelle)
    EXPECT_EQ(Feldtext(QString::fromUtf8(f.zelle), QLatin1Char(f.trenner)), QString::fromUtf8(f.feld)) << f.zelle;
  // Backslash and braces get a backslash in front. ä and € become \'e4 and \'80, their
  // Windows-1252 bytes. A line break becomes \line followed by a space.
  EXPECT_EQ(RtfText(QString::fromUtf8("a\\b{c}ä€\nx")), QString::fromUtf8("a\\\\b\\{c\\}\\'e4\\'80\\line x"));
}

TEST_F(Tabelle, DateiexporteInWindows1252MitCrLf) {
  TTabelle t(&db, Vorlage("Liste;3;25;41"));
  ASSERT_TRUE(t.Fuelle());
  const QString datei = ordner.filePath("t.csv");
  // SpeichereTabelle returns an empty string when writing succeeds.
  ASSERT_EQ(SpeichereTabelle(datei, t.ErzeugeText(t.GanzeTabelle(), TExportFormat::Komma)), QString());
  QFile f(datei);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The file is Windows-1252 (ß as DF, ü as FC, ö as F6), and every line ends in CR LF. Under the
  // comma separator, the semicolon and tab in member 3's street stay unquoted, while member 2's
  // quotes are doubled.
  EXPECT_EQ(f.readAll(), QByteArray("MNr.,Name,Stra\xDF"
                                    "e\r\n"
                                    "001,\"Zander, Eva\",Hauptstr. 1\r\n"
                                    "002,\"M\xFCller, Hans\",\"Weg \"\"Am Bach\"\" 3\"\r\n"
                                    "003,\"Adler, J\xF6rg\",Gasse;7\tHinterhaus\r\n"));
}

TEST_F(Tabelle, RtfMitSpaltenkantenInTwips) {
  TTabelle t(&db, Vorlage("Liste;3;25"));
  ASSERT_TRUE(t.Fuelle());
  // Widths are in pixels at 96 dpi. 48 px is 48 × 1440 / 96 = 720 twips and 100 px is 1500, and
  // each \cellx holds the running right edge, 720 and then 2220.
  t.Masse.Spaltenbreiten = {48, 100};
  // The block covers the header and the first row only. The header row is wrapped in \b and \b0.
  const QStringList rtf = t.ErzeugeText({0, 1, 1, 1}, TExportFormat::Rtf, 96);
  const QString zeilenkopf = "\\trowd\\cellx720\\cellx2220\\pard\\intbl";
  EXPECT_EQ(rtf, (QStringList{"{\\rtf1\\ansi\\deff0",
                              "\\b" + zeilenkopf + " MNr.\\intbl\\cell Name\\intbl\\cell\\row\\b0",
                              zeilenkopf + " 001\\intbl\\cell Zander, Eva\\intbl\\cell\\row", "}"}));
}

namespace {
// Every character 7 pixels wide, text height 13, the header font bold-wide.
class TFesterMesser : public TTextmesser {
 public:
  // Body text is 7 pixels per character and header text 9, so "Name" measures 28 in a cell and 36
  // as a header.
  int Breite(const QString& text, bool kopf) const override { return int(text.size()) * (kopf ? 9 : 7); }
  int Hoehe(bool kopf) const override { return kopf ? 15 : 13; }
};
// The grid keeps its cells in one block: rows padded or cut to the header,
// a changed cell and moved columns must still read back right.
TEST(TabellenGitter, ZeilenAenderungenUndVerschobeneSpalten) {
  TTabelle t;
  t.SetzeKopf({"A", "B", "C"});
  // The short row is padded, the four-cell row loses "zuviel", and the empty row becomes three
  // empty cells. Rows always have as many cells as the header.
  t.HaengeZeileAn({"a1", "b1"});
  t.HaengeZeileAn({"a2", "b2", "c2", "zuviel"});
  t.HaengeZeileAn({});
  ASSERT_EQ(t.Zeilenanzahl(), 3);
  t.SetzeZelle(1, 2, "B2 neu");
  // Writes to column 5, or to row 4 of three, change nothing.
  t.SetzeZelle(5, 1, "ausserhalb");
  t.SetzeZelle(0, 4, "ausserhalb");
  // Moves "C" to the front. Both the export and SetzeZelle(0, 3) below then address the moved
  // column.
  t.VerschiebeSpalte(2, 0);
  EXPECT_EQ(t.ErzeugeText(t.GanzeTabelle(), TExportFormat::Semikolon),
            (QStringList{"C;A;B", ";a1;b1", "c2;a2;B2 neu", ";;"}));
  t.SetzeZelle(0, 3, "c3");
  EXPECT_EQ(t.Zelle(0, 3), "c3");
  // A new header empties the rows, so the count drops from 3 to 0.
  t.SetzeKopf({"X"});
  EXPECT_EQ(t.Zeilenanzahl(), 0);
}

class TKaputterMesser : public TTextmesser {
 public:
  // Measures 0 for every text and height, as a font that fails would.
  int Breite(const QString&, bool) const override { return 0; }
  int Hoehe(bool) const override { return 0; }
};
}  // namespace

TEST(TabellenBreite, AusreisserZaehlenNichtUndKopfGewinnt) {
  TTabelle t;
  t.SetzeKopf({"N", "Name", "Leer", "Sehr lange Überschrift"});
  const QString lang(60, QLatin1Char('x'));
  for (const QString& name : {QString("Anna"), QString("Bernd"), QString("Carla"), lang})
    t.HaengeZeileAn({"1", name, "", "x"});
  const TTabellenmasse& m = t.OptimaleBreite(TFesterMesser());
  // Column 0: 7 + 19 + 3 = 29 -> minimum 30. Column 1: widths 47, 54, 54, 439;
  // average 148.5, the outlier differs by more than 80 %. Column 2: no cell -> 30,
  // but the header "Leer" needs 4 × 9 + 15 = 51. Column 3: header 22 × 9 + 15.
  EXPECT_EQ(m.Spaltenbreiten, (std::vector<int>{30, 54, 51, 213}));
  // The header height 23 and row height 21 are the measured 15 and 13, each plus 8. The total
  // width 348 is 30 + 54 + 51 + 213.
  EXPECT_EQ(m.Kopfhoehe, 23);
  EXPECT_EQ(m.Zeilenhoehe, 21);
  EXPECT_EQ(m.Gesamtbreite(), 348);
  // A failing font gives minimum widths, no division by zero.
  EXPECT_EQ(t.OptimaleBreite(TKaputterMesser()).Spaltenbreiten, (std::vector<int>{30, 30, 30, 30}));
}

// ---- standard tables --------------------------------------------------------------

TEST(Standardtabellen, VorlagenDerTypen) {
  const struct {
    int typ;
    const char* titel;
    QVector<qint32> spalten;
    quint8 optionen2;
    QVector<qint32> sortierung;
  } faelle[] = {
      {0, "Persönliche Daten / Adressenliste", {1, 3, 25, 41, 44, 28, 29, 47, 48, 50, 61}, 0, {}},
      {4, "Vereinsehrungen (Jubiläumsliste)", {1, 3, 25, 41, 44, 61, 65, 67, 68, 69}, 0x24, {67, 21, 22}},
      {6, "Geburtstage (Jubiläumsliste)", {1, 3, 25, 41, 44, 28, 30, 31}, 0x44, {31, 21, 22}},
      {8, "Austretende Mitglieder", {1, 3, 25, 41, 44, 70, 71}, 0x08, {21, 22, 3}},
      {11, "Ehemalige Mitglieder (Archiv)", {1, 3, 25, 41, 44, 70, 71}, 0x80, {-70, 21, 22}},
  };
  // For each listed type, Standardvorlage overwrites the title "alt" and sets Optionen to 0x11 and
  // the filter to "*".
  for (const auto& f : faelle) {
    TTabVorlage v;
    v.Titel = "alt";
    ASSERT_TRUE(Standardvorlage(v, f.typ));
    EXPECT_EQ(v.Titel, QString::fromUtf8(f.titel));
    EXPECT_EQ(v.Spalten, f.spalten) << f.typ;
    EXPECT_EQ(v.Optionen2, f.optionen2) << f.typ;
    EXPECT_EQ(v.Sortierung, f.sortierung) << f.typ;
    EXPECT_EQ(v.Optionen, 0x11);
    EXPECT_EQ(v.Filter, "*");
  }
  // Every type below StandardtabellenAnzahl yields columns, while type 12 is rejected.
  for (int typ = 0; typ < StandardtabellenAnzahl; ++typ) {
    TTabVorlage v;
    ASSERT_TRUE(Standardvorlage(v, typ));
    EXPECT_FALSE(v.Spalten.isEmpty());
  }
  TTabVorlage v;
  EXPECT_FALSE(Standardvorlage(v, 12));
}

TEST_F(Tabelle, StandardtabelleNurSelektierteUndKeinTreffer) {
  // Only member 3 is selected. The selected-only table therefore has one row, with "003" in column
  // 1, and no message is shown.
  db.SetzeSelektion(*db.Mitglieder[2], true);
  auto alle = ErzeugeStandardtabelle(db, stPersoenlich, 0, false);
  ASSERT_TRUE(alle);
  EXPECT_EQ(alle->Zeilenanzahl(), 3);
  auto selektiert = ErzeugeStandardtabelle(db, stPersoenlich, 0, true);
  ASSERT_TRUE(selektiert);
  ASSERT_EQ(selektiert->Zeilenanzahl(), 1);
  EXPECT_EQ(selektiert->Zelle(1, 1), "003");
  EXPECT_TRUE(ia.Meldungen.empty());

  // Nobody has an exit date: the table of type 8 is not opened.
  EXPECT_FALSE(ErzeugeStandardtabelle(db, stAustritte, 0, false));
  // Declining to open the table is reported by exactly one message.
  ASSERT_EQ(ia.Meldungen.size(), 1u);
  EXPECT_EQ(ia.Meldungen[0].text, KeineMitgliederGefunden());

  // A member with an exit date is listed in type 8 and sorted by name.
  db.Mitglieder[0]->Austrittsdatum = D(31, 12, 2024);
  auto austritte = ErzeugeStandardtabelle(db, stAustritte, 0, false);
  ASSERT_TRUE(austritte);
  EXPECT_EQ(austritte->Zelle(2, 1), "Zander, Eva");
}

TEST(Ehrungsliste, VorschlagUndKnoepfe) {
  // With no earlier date, 30 June proposes the end of the same year and 1 July the end of the next
  // year. An earlier date that is given is kept unchanged.
  EXPECT_EQ(EhrungslisteVorschlag(0, D(30, 6, 2024)), D(31, 12, 2024));
  EXPECT_EQ(EhrungslisteVorschlag(0, D(1, 7, 2024)), D(31, 12, 2025));
  EXPECT_EQ(EhrungslisteVorschlag(D(5, 5, 2020), D(1, 7, 2024)), D(5, 5, 2020));
  // There are three buttons, for December of the current year and of the two years after it.
  EXPECT_EQ(EhrungslisteJahrKnoepfe(D(1, 7, 2024)), (QStringList{"Dezember 2024", "Dezember 2025", "Dezember 2026"}));
  EXPECT_EQ(EhrungslisteAuswahl(D(31, 12, 2025)), "Auswahl: 31.12.2025");
}

// ---- user-defined templates -------------------------------------------------------

TEST(Tabellenvorlage, DialogZustandHinUndZurueck) {
  TTabVorlage v;
  v.Sortierung = {-21, 999};
  v.Gruppenmaske = 0b1000'0101;  // group 8 is above the listed groups
  v.Optionen = toDruckerSchriften | toNichtSkalieren;
  v.Spalten = {25, 3};
  // 4 is the group count. Bits 0 and 2 of the mask give groups 1 and 3, and bit 7 has no entry.
  TVorlagenDialog d = DialogAusVorlage(v, 4);
  EXPECT_EQ(d.Gruppen, (std::vector<bool>{true, false, true, false}));
  // The key -21 becomes field 21 with descending set.
  EXPECT_TRUE(d.Absteigend[0]);
  EXPECT_EQ(d.Sortfeld[1], KeineSortierung);  // 999 is no sort field
  EXPECT_EQ(d.Sortfeld[2], KeineSortierung);
  EXPECT_EQ(d.Schriftwahl, dsProgramm);
  EXPECT_EQ(d.Skalierung, skNicht);
  EXPECT_EQ(d.Gewaehlt.size(), 2);
  EXPECT_EQ(FeldId(d.Gewaehlt[0]), 25);

  // Key 1 "keine Sortierung" with key 2 chosen keeps three keys, the first 0.
  d.Sortfeld[1] = d.Sortfeld[0];
  d.Absteigend[1] = false;
  d.Sortfeld[0] = KeineSortierung;
  d.Gruppen[0] = false;
  d.Titel = "  Neu  ";
  d.Skalierung = skAnpassen;
  d.Schriftwahl = dsVorlage;
  DialogInVorlage(d, v);
  // An empty key in front of a chosen one is written as 0, and so is the empty third key, so the
  // chosen key stays in position 2.
  EXPECT_EQ(v.Sortierung, (QVector<qint32>{0, 21, 0}));
  // Clearing group 1 removes only bit 0. Bit 7, which has no entry in the dialog, is written back
  // unchanged.
  EXPECT_EQ(v.Gruppenmaske, 0b1000'0100u);
  // The title is trimmed of its surrounding spaces.
  EXPECT_EQ(v.Titel, "Neu");
  EXPECT_EQ(v.Optionen, toEigeneSchriften | toSeitenbreite);
  EXPECT_EQ(v.Spalten, (QVector<qint32>{25, 3}));

  // All three "keine Sortierung": no keys at all.
  d.Sortfeld = {KeineSortierung, KeineSortierung, KeineSortierung};
  DialogInVorlage(d, v);
  EXPECT_TRUE(v.Sortierung.isEmpty());
}

TEST(Tabellenvorlage, TexteDerAuswahllisten) {
  EXPECT_EQ(KriterienText(0), "Alle Mitglieder");
  // Criteria bits are named and joined with "&". Group bits name the groups joined by "; ", and a
  // mask of 0 means all groups.
  EXPECT_EQ(KriterienText(0x24), "Mitglied ohne Austritt&Anstehende Vereinsehrung");
  EXPECT_EQ(GruppenText(0, {"A", "B"}), "Alle Gruppen");
  EXPECT_EQ(GruppenText(0b11, {"A", "B"}), "A; B");
  const QStringList felder = VerfuegbareFelder();
  ASSERT_GE(felder.size(), 3);
  EXPECT_EQ(felder[0], "000;Listenangaben:");
  EXPECT_EQ(felder[1], "001;Lfd. Nummer");
  // Entries are "id;name" with three-digit ids, so sorting the strings also orders them by id.
  EXPECT_TRUE(std::is_sorted(felder.begin(), felder.end()));
  EXPECT_EQ(VorlagenDialogTitel(vmProgramm), "Programmtabellenvorlage bearbeiten");
  EXPECT_EQ(VorlagenDialogTitel(vmFilterTabelle), "Eigenschaften der Filtertabelle");
}

TEST_F(Tabelle, BenutzertabellenImMenueUndArchivrecht) {
  // One club template comes from the master data and one program template from the settings, with
  // the count under esTabellen and the title under esTabellen + 1. The menu lists the club
  // template first.
  db.Stammdaten.Tabellen.Neu().VorlageAusText("Telefonliste;3;47");
  EinstellungSchreibenZahl(esTabellen, 1);
  EinstellungSchreiben(esTabellen + 1, "Vorgabe");
  const auto menue = BenutzerTabellenMenue(db);
  ASSERT_EQ(menue.size(), 2u);
  EXPECT_EQ(menue[0].Titel, "Telefonliste");
  EXPECT_EQ(menue[0].Hinweis, "Benutzerdefinierte Tabelle aus Stammdaten");
  EXPECT_EQ(menue[1].Titel, "Vorgabe");
  EXPECT_FALSE(menue[1].Vereinsvorlage);
  TTabVorlage programm;
  // Only a title is stored for this program template, so its column list stays empty.
  Programmvorlage(1, programm);
  EXPECT_EQ(programm.Titel, "Vorgabe");
  EXPECT_TRUE(programm.Spalten.isEmpty());

  TTabVorlage archiv;
  Standardvorlage(archiv, stArchiv);
  TBenutzer& ohneRecht = db.Benutzer.Neu();
  ohneRecht.Name = "Karl";
  ohneRecht.ID = 4242;
  ohneRecht.VollerName = "Karl Kasse";
  ohneRecht.Rechte = 0;
  db.SetzeAktBenutzer(&ohneRecht);
  // The refusal names the logged-in user by full name.
  EXPECT_EQ(ArchivVerweigert(db, archiv), QString::fromUtf8("Sie sind im Moment als Karl Kasse angemeldet und besitzen "
                                                            "leider nicht das Recht auf Zugriff zum Archiv."));
  // Without the archive right, the archive table is not created, and no message reaches the test
  // interaction.
  EXPECT_FALSE(ErzeugeStandardtabelle(db, stArchiv, 0, false));
  EXPECT_TRUE(ia.Meldungen.empty());
}
