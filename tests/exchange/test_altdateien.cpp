// Files of older record versions: fixtures written from the byte layouts,
// the members and master data they give, the questions, and damaged files
// with their messages.

#include "core/U_OLA.h"
#include "core/U_Altdateien.h"
#include "base/U_Datum.h"

#include "Altdateihilfe.h"
#include "hilfe/TestInteraktion.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace Altdatei;

int D(int tag, int monat, int jahr) { return TagAus(jahr, monat, tag); }
constexpr double kAlt = 693594;  // old day numbering: days from 1.1.0001

class Altdateien : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ordner.isValid());
    db.Erzeuge(false, true);
  }

  // Writes the record file and the Zusatzdatei (with the right whole-file
  // checksum for 500 and 600 unless another is given) and returns its name.
  QString Schreibe(const TStamm& stamm, const std::vector<TPerson>& personen, const QString& weitere = {},
                   qint64 pruefsumme = -1, const char* name = "verein") {
    QByteArray daten = Stammsatz(stamm);
    for (const TPerson& p : personen) daten += Mitgliedssatz(stamm.Version, p);
    for (const auto& [offset, wert] : Aenderungen) daten[offset] = static_cast<char>(wert);
    const QString basis = ordner.filePath(QString::fromUtf8(name));
    Altdatei::Schreibe(basis + ".ola", daten);
    if (pruefsumme < 0) pruefsumme = Familie(stamm.Version) == 300 ? 0 : Bytesumme(daten);
    Altdatei::Schreibe(basis + ".olz", Zusatzdatei(stamm, pruefsumme, weitere));
    datei = basis + ".ola";
    zusatz = basis + ".olz";
    return datei;
  }
  int Lies(int version) {
    if (Familie(version) == 300) return LeseAlt300(datei, zusatz, db);
    return version == 500 ? LeseAlt500(datei, zusatz, db) : LeseAlt600(datei, zusatz, db);
  }

  TTestInteraktion ia;
  QTemporaryDir ordner;
  TOLA db;
  QString datei, zusatz;
  std::vector<std::pair<int, quint8>> Aenderungen;  // bytes to damage after writing
};

TPerson Person(quint16 nummer, const char* name) {
  TPerson p;
  p.Nummer = nummer;
  p.Nachname = QString::fromUtf8(name);
  p.Vorname = QStringLiteral("Eva");
  return p;
}

TEST_F(Altdateien, Version600) {
  TStamm s;
  s.Gruendung = D(1, 5, 1920);
  s.Erstellung = D(2, 1, 2010) + 0.5 + 0.4 / 86400.0;
  s.Aenderung = D(3, 4, 2015) + 0.25;
  s.Zaehler = 42.9;
  TPerson a = Person(1, "Anders");
  a.Maennlich = false;
  a.EMail = QStringLiteral("a@example.org");
  a.Geburt = D(1, 1, 1951) + 0.75;
  a.Eintritt = D(1, 6, 1990);
  a.Ehren = true;
  a.Ehrung = 25;
  a.IBAN = QStringLiteral("DE02370501980001234567");  // an IBAN alone makes an account
  a.Mandat = QStringLiteral("M1");
  a.Mandatsdatum = D(1, 2, 2014);
  a.EKS = QStringLiteral("HAUPT");
  a.Gruppen = 0x0005;
  a.Ersteller = QStringLiteral(" Karl Kasse ");
  a.Erstellzeit = D(5, 5, 2012) + 0.5;
  a.Bearbeiter = QStringLiteral("Vera Vorstand");
  a.Aenderung = D(6, 6, 2016);
  a.Selektiert = true;
  TPerson b = Person(2, "Berg");
  b.Zahler = 1;
  b.EKS = QStringLiteral("RECH");
  b.Ersteller = QStringLiteral("Vera Vorstand");
  TPerson c = Person(3, "Cramer");
  c.EKS = QStringLiteral("RECH");
  c.Konto = QStringLiteral("1234");
  c.Ersteller = QStringLiteral("Karl Kasse");
  Schreibe(s, {a, b, c},
           QStringLiteral("MGN-Format=4\r\nK-Schlüsselanzahl=1\r\nK-Schlüssel 1=HAUPT\r\nB-Schlüsselanzahl=1\r\n"
                          "B-Schlüssel 1=E\r\nTabellenanzahl=1\r\nTabelle 1=Liste;1;2\r\nGruppe 3=Chor\r\n"
                          "Jahresdatum 1=31.12.\r\nJahresberechnung=2\r\n"
                          "[KSLHAUPT]\r\nBezeichnung=Hauptkonto\r\nAuftraggebername=TSV\r\n"
                          "[BSLE]\r\nBezeichnung=Erwachsene\r\nEinmalig berechnen=ja\r\nAltersklassen=2\r\n"
                          "Betrag 1=3050\r\nAlter 1=17\r\nVerwendungszweck 2=Beitrag\r\nBetrag 2=6000\r\n"));
  ASSERT_EQ(Lies(600), asOK);
  ASSERT_EQ(ia.Meldungen.size(), 1u);  // the notice only
  EXPECT_TRUE(ia.Meldungen[0].text.contains(QStringLiteral("veralteten Datensatzversion 600 vor")));
  EXPECT_EQ(db.Dateibeschreibung, s.Beschreibung);
  EXPECT_EQ(db.Stammdaten.Vereinsbezeichnung, s.Verein);
  EXPECT_EQ(db.Stammdaten.Vereinsnummern, QStringLiteral("VR 12/34"));
  EXPECT_EQ(db.Stammdaten.Gruendungsdatum, D(1, 5, 1920));
  EXPECT_DOUBLE_EQ(db.Erstellungszeit, D(2, 1, 2010) + 0.5);
  EXPECT_EQ(db.Aenderungszeit, D(3, 4, 2015) + 0.25);
  EXPECT_EQ(db.Speicherzaehler, 42);
  EXPECT_EQ(db.Hauptanwender, QStringLiteral("Kasse"));
  EXPECT_EQ(db.Administrator()->VollerName, QStringLiteral("Karl Kasse"));

  // Orphaned users in the order met, creator first; login name = two letters.
  ASSERT_EQ(db.Fremdbenutzer.Anzahl(), 3);
  EXPECT_EQ(db.Fremdbenutzer[0].VollerName, QStringLiteral("Karl Kasse"));
  EXPECT_EQ(db.Fremdbenutzer[0].Name, QStringLiteral("Ka"));
  EXPECT_EQ(db.Fremdbenutzer[1].VollerName, QStringLiteral("Vera Vorstand"));
  EXPECT_EQ(db.Fremdbenutzer[2].VollerName, QString());  // the empty editor name of record 2

  ASSERT_EQ(db.AnzahlMitglieder(), 3);
  const TMitglied& ma = *db.Mitglieder[0];
  const TMitglied& mb = *db.Mitglieder[1];
  const TMitglied& mc = *db.Mitglieder[2];
  EXPECT_FALSE(ma.Geschlecht);
  EXPECT_EQ(ma.EMail, QStringLiteral("a@example.org"));
  EXPECT_EQ(ma.Geburtsdatum, D(1, 1, 1951));
  EXPECT_EQ(ma.Austrittsdatum, 0);
  EXPECT_EQ(ma.EhrenmitgliedSeit, 1);
  EXPECT_EQ(ma.Ehrung, 25);
  EXPECT_EQ(ma.GezahltBis, 36525);
  EXPECT_TRUE(ma.HatGruppe(1));
  EXPECT_FALSE(ma.HatGruppe(2));
  EXPECT_TRUE(ma.HatGruppe(3));
  ASSERT_TRUE(ma.Konto);
  EXPECT_EQ(ma.Konto->IBAN, a.IBAN);
  EXPECT_EQ(ma.Konto->Mandatsdatum, D(1, 2, 2014));
  EXPECT_EQ(ma.Konto->Empfaengerkonto, QStringLiteral("HAUPT"));
  EXPECT_EQ(ma.Zahlart, zaLastschrift);
  EXPECT_EQ(ma.Ersteller.GetZiel(db), &db.Fremdbenutzer[0]);
  EXPECT_EQ(ma.Ersteller.Zeit, D(5, 5, 2012) + 0.5);
  EXPECT_EQ(ma.Bearbeiter.GetZiel(db), &db.Fremdbenutzer[1]);
  EXPECT_TRUE(ma.Selektiert);
  EXPECT_EQ(db.AnzahlSelektiert(), 1);
  EXPECT_EQ(mb.Zahlart, zaMitfinanziert);  // a payer wins over "RECH"
  EXPECT_EQ(mb.ZahlerZiel(), &ma);
  EXPECT_FALSE(mb.Konto);
  EXPECT_EQ(mc.Zahlart, zaRechnung);
  ASSERT_TRUE(mc.Konto);
  EXPECT_EQ(mc.Konto->Kontonummer, QStringLiteral("1234"));

  LeseZusatzdatei(zusatz, db);
  EXPECT_EQ(db.MGNFormat, QStringLiteral("0000"));
  EXPECT_EQ(db.Stammdaten.StichtagLetztesJahr, D(31, 12, 2000));
  EXPECT_EQ(db.Stammdaten.StichtagArt, 2);
  EXPECT_EQ(db.Stammdaten.GruppenName(3), QStringLiteral("Chor"));
  ASSERT_EQ(db.Stammdaten.Tabellen.Anzahl(), 1);
  ASSERT_EQ(db.Stammdaten.Vereinskonten.Anzahl(), 1);
  EXPECT_EQ(db.Stammdaten.Vereinskonten[0].Schluessel, QStringLiteral("HAUPT"));
  EXPECT_EQ(db.Stammdaten.Vereinskonten[0].Bezeichnung, QStringLiteral("Hauptkonto"));
  EXPECT_EQ(db.Stammdaten.Vereinskonten[0].Kontoinhaber, QStringLiteral("TSV"));
  ASSERT_EQ(db.Stammdaten.Beitragsklassen.Anzahl(), 1);
  const TBtrKlasse& k = db.Stammdaten.Beitragsklassen[0];
  EXPECT_TRUE(k.Familienbeitrag);
  ASSERT_EQ(k.AnzahlAltersklassen(), 2);
  EXPECT_FLOAT_EQ(k.Altersklassen[0]->Betrag, 30.5f);
  EXPECT_EQ(k.Altersklassen[0]->BisAlter, 17);
  EXPECT_EQ(k.Altersklassen[1]->Verwendungszweck, QStringLiteral("Beitrag"));
  EXPECT_FLOAT_EQ(k.Altersklassen[1]->Betrag, 60.0f);
}

TEST_F(Altdateien, Version400AlteTageszaehlung) {
  TStamm s;
  s.Version = 400;
  s.Gruendung = D(1, 5, 1920) + kAlt;
  s.Erstellung = D(2, 1, 1999) + kAlt;
  s.AenderungText = QStringLiteral("%1,5").arg(D(3, 4, 2001) + qint64(kAlt));
  s.ZaehlerText = QStringLiteral("17");
  TPerson a = Person(10, "Alt");
  a.Geburt = D(1, 1, 1951) + kAlt;
  a.Eintritt = 0;  // stays 0, not year 1
  a.Konto = QStringLiteral("99");
  a.BLZ = QStringLiteral("37050198");
  a.EKS = QStringLiteral("RECH");
  TPerson b = Person(11, "Berg");
  b.EKS = QStringLiteral("RECH");
  b.Zahler = 10;
  TPerson c = Person(12, "Cramer");
  c.Zahler = 999;  // nobody
  Schreibe(s, {a, b, c});
  ASSERT_EQ(Lies(400), asOK);
  EXPECT_TRUE(ia.Meldungen[0].text.contains(QStringLiteral("Datensatzversion 300, 330 oder 400")));
  EXPECT_EQ(db.Stammdaten.Gruendungsdatum, D(1, 5, 1920));
  EXPECT_EQ(db.Stammdaten.Vereinsnummern, QStringLiteral("VR 12"));
  EXPECT_EQ(db.Aenderungszeit, D(3, 4, 2001) + 0.5);
  EXPECT_EQ(db.Speicherzaehler, 17);
  EXPECT_EQ(db.Fremdbenutzer.Anzahl(), 0);
  ASSERT_EQ(db.AnzahlMitglieder(), 3);
  const TMitglied& ma = *db.Mitglieder[0];
  EXPECT_EQ(ma.Geburtsdatum, D(1, 1, 1951));
  EXPECT_EQ(ma.Eintrittsdatum, 0);
  EXPECT_EQ(ma.Zahlart, zaRechnung);
  ASSERT_TRUE(ma.Konto);
  EXPECT_EQ(ma.Konto->Empfaengerkonto, QStringLiteral("RECH"));
  EXPECT_EQ(ma.Ersteller.GetZiel(db), db.Administrator());
  EXPECT_EQ(db.Mitglieder[1]->Zahlart, zaMitfinanziert);
  EXPECT_EQ(db.Mitglieder[1]->ZahlerZiel(), &ma);
  EXPECT_EQ(db.Mitglieder[2]->Zahlart, zaMitfinanziert);
  EXPECT_EQ(db.Mitglieder[2]->ZahlerZiel(), nullptr);
}

TEST_F(Altdateien, Version500KontoNurMitKontonummer) {
  TStamm s;
  s.Version = 500;
  TPerson a = Person(1, "Ohne");
  a.BLZ = QStringLiteral("37050198");
  a.Inhaber = QStringLiteral("Ohne, Eva");
  a.Austritt = D(31, 12, 2009);
  TPerson b = Person(2, "Mit");
  b.Konto = QStringLiteral("55");
  b.Inhaber = QStringLiteral("Mit, Eva");
  Schreibe(s, {a, b});
  ASSERT_EQ(Lies(500), asOK);
  EXPECT_FALSE(db.Mitglieder[0]->Konto);
  EXPECT_EQ(db.Mitglieder[0]->Austrittsdatum, D(31, 12, 2009));
  ASSERT_TRUE(db.Mitglieder[1]->Konto);
  EXPECT_EQ(db.Mitglieder[1]->Konto->Kontoinhaber, QStringLiteral("Mit, Eva"));
}

TEST_F(Altdateien, FragenUndAbbruch) {
  struct TFall {
    const char* name;
    bool falscheStammsumme;
    bool andereZusatzdatei;
    qint64 pruefsumme;  // -1: the right one
    std::deque<int> antworten;
    int status;
    size_t meldungen;
  };
  const std::vector<TFall> faelle = {
      {"Abbrechen beim Hinweis", false, false, -1, {erAbbrechen}, asAbgebrochen, 1},
      {"Stammsatzprüfsumme, Nein", true, false, -1, {erOK, erNein}, asNein, 2},
      {"Stammsatzprüfsumme, Ja", true, false, -1, {erOK, erJa}, asOK, 2},
      {"Zusatzdatei passt nicht, Nein", false, true, -1, {erOK, erNein}, asNein, 2},
      {"Gesamtprüfsumme, Nein", false, false, 12345, {erOK, erNein}, asNein, 2},
      {"Gesamtprüfsumme 0 wird nicht geprüft", false, false, 0, {erOK}, asOK, 1},
  };
  for (const TFall& f : faelle) {
    TOLA neu;
    neu.Erzeuge(false, true);
    TStamm s;
    s.FalschePruefsumme = f.falscheStammsumme;
    Schreibe(s, {Person(1, "A")}, {}, f.pruefsumme);
    if (f.andereZusatzdatei) {
      TStamm anders = s;
      anders.Beschreibung = QStringLiteral("Andere Datei");
      Altdatei::Schreibe(zusatz, Zusatzdatei(anders, 0));
    }
    ia.Meldungen.clear();
    ia.Antworten = f.antworten;
    EXPECT_EQ(LeseAlt600(datei, zusatz, neu), f.status) << f.name;
    EXPECT_EQ(ia.Meldungen.size(), f.meldungen) << f.name;
    if (f.meldungen == 2) {
      EXPECT_TRUE(ia.Meldungen[1].text.endsWith(QStringLiteral("Wollen Sie trotzdem fortfahren?"))) << f.name;
    }
  }
}

TEST_F(Altdateien, BeschaedigteDateienGebenIhrenFehler) {
  constexpr int g = 698;  // record size of version 600
  const double nan = std::numeric_limits<double>::quiet_NaN();
  TPerson nanGeburt = Person(1, "A");
  nanGeburt.Geburt = nan;
  TPerson fernesDatum = Person(1, "A");
  fernesDatum.Eintritt = 1e12;
  struct TFall {
    const char* name;
    std::vector<TPerson> personen;
    std::vector<std::pair<int, quint8>> aenderungen;
    double zaehler;
    int status;
  };
  const std::vector<TFall> faelle = {
      {"nur der Stammsatz", {}, {}, 0, asKeineDatensaetze},
      {"Länge der Dateibeschreibung über 50", {Person(1, "A")}, {{2, 51}}, 0, asStammsatzFehler},
      {"Länge des Nachnamens über 50", {Person(1, "A")}, {{g + 2, 200}}, 0, asLesefehler},
      {"Länge der Kontonummer über 10", {Person(1, "A"), Person(2, "B")}, {{2 * g + 428, 11}}, 0, asLesefehler},
      {"Geburtsdatum keine Zahl", {nanGeburt}, {}, 0, asLesefehler},
      {"Eintrittsdatum außerhalb", {fernesDatum}, {}, 0, asLesefehler},
      {"Speicherzähler über 65535", {Person(1, "A")}, {}, 70000, asLesefehler},
  };
  for (const TFall& f : faelle) {
    TOLA neu;
    neu.Erzeuge(false, true);
    TStamm s;
    s.Zaehler = f.zaehler;
    Aenderungen = f.aenderungen;
    Schreibe(s, f.personen);
    ia.Meldungen.clear();
    ia.Antworten = {erOK, erJa, erJa, erJa};
    EXPECT_EQ(LeseAlt600(datei, zusatz, neu), f.status) << f.name;
  }
  EXPECT_EQ(LeseAlt600(ordner.filePath("fehlt.ola"), zusatz, db), asNichtGeoeffnet);
  EXPECT_EQ(AltdateiMeldung(asNichtGeoeffnet, "x.ola"), QStringLiteral("Die Datenbank \"x.ola\" kann nicht geöffnet werden."));
  EXPECT_EQ(AltdateiMeldung(asKeineDatensaetze, "x.ola"), QStringLiteral("Die Datenbank \"x.ola\" enthält keine Datensätze."));
  EXPECT_EQ(AltdateiMeldung(asStammsatzFehler, "x.ola"), QStringLiteral("Kann Stammdatensatz von \"x.ola\" nicht auslesen."));
  EXPECT_EQ(AltdateiMeldung(asPruefsummenFehler, "x.ola"), QStringLiteral("Kann Prüfsumme von \"x.ola\" nicht bilden."));
  EXPECT_EQ(AltdateiMeldung(asLesefehler, "x.ola"), QStringLiteral("Fehler beim Einlesen der Datensätze aus x.ola."));
}

// A file cut inside its last record is damage: the reader asks, "Nein" by
// default, and names the whole records; only "Ja" reads them.
TEST_F(Altdateien, AbgeschnittenerLetzterDatensatz) {
  struct TFall {
    const char* name;
    std::deque<int> antworten;
    int status;
    int mitglieder;
  };
  const std::vector<TFall> faelle = {
      {"Vorgabe", {erOK}, asNein, 0},
      {"Nein", {erOK, erNein}, asNein, 0},
      {"Ja", {erOK, erJa}, asOK, 2},
  };
  for (const TFall& f : faelle) {
    TOLA neu;
    neu.Erzeuge(false, true);
    Schreibe(TStamm{}, {Person(1, "A"), Person(2, "B"), Person(3, "C")}, {}, 0);
    QFile ola(datei);
    ASSERT_TRUE(ola.resize(ola.size() - 100));
    ia.Meldungen.clear();
    ia.Antworten = f.antworten;
    EXPECT_EQ(LeseAlt600(datei, zusatz, neu), f.status) << f.name;
    ASSERT_EQ(ia.Meldungen.size(), 2u) << f.name;
    EXPECT_EQ(ia.Meldungen[1].art, mtFrage) << f.name;
    EXPECT_TRUE(ia.Meldungen[1].text.contains(QStringLiteral("abgeschnitten (598 von 698 Bytes)")))
        << ia.Meldungen[1].text.toStdString();
    EXPECT_TRUE(ia.Meldungen[1].text.contains(QStringLiteral("Vollständig sind nur 2 Mitglieder-Datensätze")))
        << ia.Meldungen[1].text.toStdString();
    if (f.status == asOK) {
      EXPECT_EQ(neu.AnzahlMitglieder(), f.mitglieder) << f.name;
    }
  }
}

TEST_F(Altdateien, OeffneAltdateiMitMeldungen) {
  // A backup copy of version 330 opens through its ".~lz".
  TStamm s;
  s.Version = 330;
  s.ZaehlerText = QStringLiteral("3");
  QByteArray daten = Stammsatz(s) + Mitgliedssatz(330, Person(5, "Fünf"));
  Altdatei::Schreibe(ordner.filePath("kopie.~la"), daten);
  Altdatei::Schreibe(ordner.filePath("kopie.~lz"), Zusatzdatei(s, 0, QStringLiteral("MGN-Format=2\r\n")));
  auto alt = OeffneAltdatei(ordner.filePath("kopie.~la"));
  ASSERT_TRUE(alt);
  EXPECT_EQ(alt->AnzahlMitglieder(), 1);
  EXPECT_EQ(alt->Mitglieder[0]->NummerText(), QStringLiteral("05"));

  struct TFall {
    const char* name;
    QByteArray daten;
    QString weitere;
    QString meldung;
  };
  TStamm v600;
  const QByteArray gut = Stammsatz(v600) + Mitgliedssatz(600, Person(1, "A"));
  TStamm v700;
  v700.Version = 700;
  const std::vector<TFall> faelle = {
      {"nur Stammsatz", Stammsatz(v600), {}, "Die Datenbank \"%1\" enthält keine Datensätze."},
      {"Version 700", Stammsatz(v700) + Mitgliedssatz(600, Person(1, "A")), {},
       "OLA kann keine Datei von Datenbankversion 700 öffnen."},
      {"Zahl in der Zusatzdatei", gut, "Nullbetrag melden=ja\r\n", "'ja' ist kein gültiger ganzzahliger Wert."},
      {"Byte zu groß", gut, "Jahresberechnung=300\r\n",
       "Der Wert 300 von \"Jahresberechnung\" liegt außerhalb des gültigen Bereichs."},
      {"Datum", gut, "Jahresdatum 3=31.02.2000\r\n", "'31.02.2000' ist kein gültiges Datum."},
  };
  for (const TFall& f : faelle) {
    const QString name = ordner.filePath("fall.ola");
    Altdatei::Schreibe(name, f.daten);
    Altdatei::Schreibe(ordner.filePath("fall.olz"), Zusatzdatei(v600, 0, f.weitere));
    ia.Meldungen.clear();
    EXPECT_FALSE(OeffneAltdatei(name)) << f.name;
    ASSERT_FALSE(ia.Meldungen.empty()) << f.name;
    EXPECT_EQ(ia.Meldungen.back().text, f.meldung.arg(name)) << f.name;
    EXPECT_EQ(ia.Meldungen.back().art, mtFehler) << f.name;
  }
}

}  // namespace
