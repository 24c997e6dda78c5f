// Domestic debit and credit batches: opening and refusing files, the record
// layout, byte-exact round trips, totals, search, sort, delete, the mass
// change and the batch list.

#include "payments/U_ZEB.h"
#include "payments/U_ZEBFormular.h"
#include "payments/U_ZEBListe.h"

#include "base/U_Datei.h"
#include "base/U_Datum.h"

#include "hilfe/TestInteraktion.h"
#include "payments/ZEBTestdaten.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ZEBTest;

namespace {

class ZEB : public ::testing::Test {
 protected:
  QString Datei(const QByteArray& daten, const QString& name = QStringLiteral("stapel.lsv")) {
    const QString pfad = ordner.filePath(name);
    EXPECT_TRUE(Schreibe(pfad, daten));
    return pfad;
  }
  std::unique_ptr<TZEB> Oeffne(const std::vector<TBuchung>& buchungen) {
    auto zeb = TZEB::Oeffne(Datei(ZEBTest::Datei(Stammsatz(), buchungen)));
    EXPECT_NE(zeb, nullptr);
    return zeb;
  }
  QStringList Namen(const TZEB& zeb) const {
    QStringList namen;
    for (int i = 1; i <= zeb.AnzahlBuchungen(); ++i) namen << zeb.LiesSatz(i).Kontoinhaber;
    return namen;
  }

  QTemporaryDir ordner;
  TTestInteraktion interaktion;
};

TEST_F(ZEB, OeffnenErkenntDieArtUndWeistFremdeDateienAb) {
  struct TFall {
    const char* name;
    QByteArray daten;
    int art;  // 0: refused
    QString meldung;
  };
  QByteArray falscheLaenge = Stammsatz();
  falscheLaenge[0] = 19;  // "05 000 LASTSCHRIFTE"
  const std::vector<TFall> faelle = {
      {"Lastschriften", Stammsatz(), TZEB::Lastschriften, {}},
      {"Gutschriften", Stammsatz("51 000 GUTSCHRIFTEN"), TZEB::Gutschriften, {}},
      {"Längenbyte falsch", falscheLaenge, 0, "Die Datei hat einen ungültigen Textschlüssel."},
      {"fremde Kennung", Stammsatz("SEPA-LASTSCHRIFTEN"), 0, "Die Datei hat einen ungültigen Textschlüssel."},
      {"kürzer als ein Satz", Stammsatz().left(300), 0, "Die Datei hat einen ungültigen Textschlüssel."},
      {"leer", QByteArray(), 0, "Die Datei hat einen ungültigen Textschlüssel."},
  };
  for (const TFall& fall : faelle) {
    SCOPED_TRACE(fall.name);
    interaktion.Meldungen.clear();
    const QString name = Datei(fall.daten);
    const auto zeb = TZEB::Oeffne(name);
    if (fall.art == 0) {
      EXPECT_EQ(zeb, nullptr);
      ASSERT_EQ(interaktion.Meldungen.size(), 1u);
      EXPECT_EQ(interaktion.Meldungen[0].text, fall.meldung);
      EXPECT_EQ(interaktion.Meldungen[0].art, mtFehler);
      continue;
    }
    ASSERT_NE(zeb, nullptr);
    EXPECT_TRUE(zeb->IstOffen());
    EXPECT_EQ(zeb->Dateiart(), fall.art);
    EXPECT_EQ(zeb->AnzahlBuchungen(), 0);
    EXPECT_TRUE(zeb->IstDatei(name));
    EXPECT_TRUE(interaktion.Meldungen.empty());
  }

  interaktion.Meldungen.clear();
  const QString fehlt = ordner.filePath("fehlt.lsv");
  EXPECT_EQ(TZEB::Oeffne(fehlt), nullptr);
  EXPECT_EQ(interaktion.Meldungen.at(0).text, "Die Datei \"" + fehlt + "\" existiert nicht.");
}

TEST_F(ZEB, SatznummernUeber65535WerdenAbgewiesen) {
  // 65 536 records: one more than a 16-bit record number reaches.
  QByteArray daten = Stammsatz();
  daten += QByteArray(444 * 65535, '\0');
  interaktion.Meldungen.clear();
  EXPECT_EQ(TZEB::Oeffne(Datei(daten)), nullptr);
  ASSERT_EQ(interaktion.Meldungen.size(), 1u);
  EXPECT_TRUE(interaktion.Meldungen[0].text.contains("65535")) << interaktion.Meldungen[0].text.toStdString();

  // Exactly 65 535 records open, and the full file takes no new booking.
  daten.chop(444);
  const auto zeb = TZEB::Oeffne(Datei(daten));
  ASSERT_NE(zeb, nullptr);
  EXPECT_EQ(zeb->AnzahlBuchungen(), 65534);
  interaktion.Meldungen.clear();
  EXPECT_FALSE(zeb->NeueBuchung());
  EXPECT_EQ(zeb->AnzahlBuchungen(), 65534);
  EXPECT_EQ(interaktion.Meldungen.size(), 1u);
}

// A file whose size is no whole number of records lost the end of its last
// booking: opening asks ("Nein" by default) and names the whole bookings.
TEST_F(ZEB, AbgeschnittenerLetzterSatzWirdErfragt) {
  QByteArray daten = ZEBTest::Datei(Stammsatz(), {{"A", "12345678", "0000000001", 1, {}},
                                                  {"B", "12345678", "0000000002", 2, {}},
                                                  {"C", "12345678", "0000000003", 3, {}}});
  daten.chop(44);
  const QString name = Datei(daten);
  struct TFall {
    const char* name;
    std::deque<int> antworten;
    bool offen;
  };
  for (const TFall& f : {TFall{"Vorgabe", {}, false}, TFall{"Nein", {erNein}, false}, TFall{"Ja", {erJa}, true}}) {
    interaktion.Meldungen.clear();
    interaktion.Antworten = f.antworten;
    const auto zeb = TZEB::Oeffne(name);
    EXPECT_EQ(zeb != nullptr, f.offen) << f.name;
    ASSERT_EQ(interaktion.Meldungen.size(), 1u) << f.name;
    EXPECT_EQ(interaktion.Meldungen[0].art, mtFrage);
    EXPECT_TRUE(interaktion.Meldungen[0].text.contains(QStringLiteral("abgeschnitten (400 von 444 Bytes)")))
        << interaktion.Meldungen[0].text.toStdString();
    EXPECT_TRUE(interaktion.Meldungen[0].text.contains(QStringLiteral("Vollständig sind nur 2 Buchungen")));
    if (zeb) {
      EXPECT_EQ(Namen(*zeb), QStringList({"A", "B"}));
    }
  }
}

TEST_F(ZEB, FelderLiegenAnDenFestenStellen) {
  TBuchung b{"M\xFC" "ller, Hans", "12345678", "0000000042", 12.5f, {}};
  for (int k = 1; k <= 14; ++k) b.Zweck.push_back("Zeile " + QByteArray::number(k));
  const auto zeb = Oeffne({b});
  ASSERT_NE(zeb, nullptr);
  const TZEBBuchung gelesen = zeb->LiesSatz(1);
  EXPECT_EQ(gelesen.Kontoinhaber, QString::fromUtf8("Müller, Hans"));
  EXPECT_EQ(gelesen.Bankleitzahl, "12345678");
  EXPECT_EQ(gelesen.Kontonummer, "0000000042");
  EXPECT_FLOAT_EQ(gelesen.Betrag, 12.5f);
  EXPECT_EQ(gelesen.Zeile(1), "Zeile 1");
  EXPECT_EQ(gelesen.Zeile(14), "Zeile 14");

  const TZEBStammsatz stamm = zeb->LiesStammsatz();
  EXPECT_EQ(stamm.Kennung, "05 000 LASTSCHRIFTEN");
  EXPECT_EQ(stamm.Bankleitzahl, "37040044");
  EXPECT_EQ(stamm.Kontonummer, "0532013000");
  EXPECT_EQ(stamm.Referenznummer, "0000004711");
  EXPECT_EQ(stamm.Vereinsbezeichnung, "TSV Beispiel e.V.");
  EXPECT_EQ(stamm.Bankname, "Beispielbank");
  EXPECT_EQ(stamm.Beschreibung, "Beitraege 2014, erstes Halbjahr");

  // A description of 54 characters splits after 27.
  TZEBStammsatz neu = stamm;
  neu.Beschreibung = QString(27, 'a') + QString(27, 'b');
  zeb->SchreibeStammsatz(neu);
  const QByteArray roh = Lies(zeb->Dateiname());
  EXPECT_EQ(roh.mid(388, 28), char(27) + QByteArray(27, 'a'));
  EXPECT_EQ(roh.mid(416, 28), char(27) + QByteArray(27, 'b'));

  // An oversized length byte is cut to the field, never read past it.
  QByteArray kaputt = Buchungssatz(b);
  kaputt[0] = char(200);
  const TZEBBuchung begrenzt = TZEBBuchung::Dekodiere(kaputt);
  EXPECT_EQ(begrenzt.Kontoinhaber.size(), 27);
}

TEST_F(ZEB, UnveraenderteDateiBleibtByteGenau) {
  // Unused master slots, bytes after short strings and a trailing partial
  // record all carry junk that the program must keep.
  QByteArray stamm = Stammsatz();
  for (int i = 136; i < 388; ++i) stamm[i] = char(i * 7);
  stamm[48] = char(0xAB);
  std::vector<TBuchung> buchungen = {{"Zeta", "12345678", "0000000002", 5.5f, {"Beitrag"}},
                                     {"Alpha", "12345678", "0000000001", 10.0f, {"Beitrag", "2014"}}};
  QByteArray daten = ZEBTest::Datei(stamm, buchungen);
  for (int i = 444 + 20; i < 444 + 28; ++i) daten[i] = char(0x5A);  // behind "Zeta"
  daten += QByteArray("REST", 4);
  const QString name = Datei(daten);
  interaktion.Antworten = {erJa};  // open it in spite of the cut last record
  auto zeb = TZEB::Oeffne(name);
  ASSERT_NE(zeb, nullptr);

  // Reading and writing back every record changes nothing.
  zeb->SchreibeStammsatz(zeb->LiesStammsatz());
  for (int i = 1; i <= zeb->AnzahlBuchungen(); ++i) zeb->SchreibeSatz(i, zeb->LiesSatz(i));
  EXPECT_EQ(Lies(name), daten);

  // Saved under another name: the same bytes, and the copy is the open file.
  const QString kopie = ordner.filePath("kopie.lsv");
  ASSERT_TRUE(zeb->SpeichernUnter(kopie));
  EXPECT_EQ(Lies(kopie), daten);
  EXPECT_TRUE(zeb->IstDatei(kopie));
  EXPECT_FALSE(zeb->SpeichernUnter(kopie));
  {
    // Nor over another open input such as the database, which stays as it was.
    const QString datenbank = ordner.filePath("verein.ola");
    ASSERT_TRUE(SchreibeDateiAtomar(datenbank, QByteArray("OLA")));
    const TOffeneEingabe offen([datenbank] { return datenbank; });
    EXPECT_FALSE(zeb->SpeichernUnter(datenbank));
    EXPECT_EQ(Lies(datenbank), "OLA");
    EXPECT_TRUE(zeb->IstDatei(kopie));
  }

  // Sorting moves whole records; the master record and the rest stay.
  zeb->Sortiere(1);
  const QByteArray sortiert = Lies(kopie);
  EXPECT_EQ(sortiert.size(), daten.size());
  EXPECT_EQ(sortiert.left(444), daten.left(444));
  EXPECT_EQ(sortiert.mid(444, 444), daten.mid(888, 444));
  EXPECT_EQ(sortiert.mid(888, 444), daten.mid(444, 444));
  EXPECT_TRUE(sortiert.endsWith("REST"));
  EXPECT_EQ(interaktion.Wartetexte.back(), "Sortiere Datensätze");
}

TEST_F(ZEB, SummiereBildetKontrollsummen) {
  const auto zeb = Oeffne({{"A", "12345678", "0000000001", 10.0f, {}}, {"B", "12345678", "0000000002", 5.5f, {}}});
  ASSERT_NE(zeb, nullptr);
  const TZEBSumme summe = zeb->Summiere();
  EXPECT_EQ(summe.Buchungen, 2);
  EXPECT_EQ(summe.Bankleitzahlen, 24691356);
  EXPECT_EQ(summe.Kontonummern, 3);
  EXPECT_EQ(summe.BetraegeCent, 1550);

  // Large numbers need the 64-bit sums.
  TZEBBuchung gross = zeb->LiesSatz(1);
  gross.Kontonummer = QStringLiteral("9999999999");
  zeb->SchreibeSatz(1, gross);
  zeb->SchreibeSatz(2, gross);
  EXPECT_EQ(zeb->Summiere().Kontonummern, Q_INT64_C(19999999998));

  for (const char* falsch : {"1234567X", "", " 1234567"}) {
    TZEBBuchung b = zeb->LiesSatz(2);
    b.Bankleitzahl = QString::fromLatin1(falsch);
    zeb->SchreibeSatz(2, b);
    EXPECT_THROW(zeb->Summiere(), EKonvertierungsfehler) << falsch;
  }
}

TEST_F(ZEB, SortierenNachDenVierSchluesseln) {
  const std::vector<TBuchung> buchungen = {{"Carl", "50000000", "0000000009", 1.0f, {"B", "2"}},
                                           {"anton", "10000000", "0000000005", 3.0f, {"B", "1"}},
                                           {"Bert", "50000000", "0000000001", 2.0f, {"A", "9"}}};
  struct TFall {
    int schluessel;
    QStringList folge;
  };
  const std::vector<TFall> faelle = {
      {1, {"anton", "Bert", "Carl"}},
      {2, {"Bert", "anton", "Carl"}},  // line 1, then line 2
      {3, {"anton", "Bert", "Carl"}},  // equal bank codes by account number
      {4, {"Carl", "Bert", "anton"}},
  };
  for (const TFall& fall : faelle) {
    SCOPED_TRACE(fall.schluessel);
    const auto zeb = Oeffne(buchungen);
    ASSERT_NE(zeb, nullptr);
    zeb->Sortiere(fall.schluessel);
    EXPECT_EQ(Namen(*zeb), fall.folge);
    // The file holds the new order, not only the object.
    EXPECT_EQ(Namen(*TZEB::Oeffne(zeb->Dateiname())), fall.folge);
  }
  EXPECT_EQ(ZEBSortierText(3), "Nach Bankverbindung...");

  // A cancel in the wait window leaves the file alone.
  const auto zeb = Oeffne(buchungen);
  const QByteArray vorher = Lies(zeb->Dateiname());
  interaktion.AbbruchNachAbfragen = 0;
  zeb->Sortiere(1);
  EXPECT_EQ(Lies(zeb->Dateiname()), vorher);
  EXPECT_EQ(Namen(*zeb).value(0), "Carl");
}

TEST_F(ZEB, HinzufuegenLoeschenUndSuchen) {
  const auto zeb = Oeffne({{"Eins", "11111111", "0000000001", 1, {}},
                           {"Zwei", "22222222", "0000000002", 2, {}},
                           {"Drei Meier", "33333333", "0000000003", 3, {}},
                           {"Vier Meier", "44444444", "0000000004", 4, {}},
                           {"Fuenf", "55555555", "0000000005", 5, {}}});
  ASSERT_NE(zeb, nullptr);
  const qint64 groesse = QFileInfo(zeb->Dateiname()).size();
  zeb->LoescheSatz(3);
  EXPECT_EQ(QFileInfo(zeb->Dateiname()).size(), groesse - 444);
  EXPECT_EQ(Namen(*zeb), QStringList({"Eins", "Zwei", "Vier Meier", "Fuenf"}));
  zeb->LoescheSatz(0);  // the master record is never removed
  EXPECT_EQ(zeb->AnzahlBuchungen(), 4);

  ASSERT_TRUE(zeb->NeueBuchung());
  const TZEBBuchung neu = zeb->LiesSatz(5);
  EXPECT_EQ(neu.Kontoinhaber, "");
  EXPECT_EQ(neu.Bankleitzahl, "00000000");
  EXPECT_EQ(neu.Kontonummer, "0000000000");
  EXPECT_EQ(neu.Betrag, 0.0f);

  // Name, bank code and account number are searched as one text.
  EXPECT_EQ(zeb->Suche("meier", 1), 3);
  EXPECT_EQ(zeb->Suche("meier", 4), 0);
  EXPECT_EQ(zeb->Suche("MEIER44444444", 1), 3);
  EXPECT_EQ(zeb->Suche("zwei 0000000002", 1), 2);
  EXPECT_EQ(zeb->Suche("", 2), 2);
}

// Single-precision sums drift: these 20,000 bookings summed as floats give
// 2.012.484,88 instead of 2.012.393,00. Each stored amount counts as its
// rounded cents.
TEST_F(ZEB, BetragssummeInGanzenCent) {
  std::vector<TBuchung> buchungen(20000, TBuchung{"A", "12345678", "0000000001", 100.62f, {}});
  buchungen.back().Betrag = 93.62f;
  const auto zeb = Oeffne(buchungen);
  ASSERT_NE(zeb, nullptr);
  const TZEBSumme summe = zeb->Summiere();
  EXPECT_EQ(summe.BetraegeCent, Q_INT64_C(201239300));
  EXPECT_EQ(ZEBSummenTexte(summe).Betraege, "2.012.393,00");
  EXPECT_EQ(ZEBCent(0.615f), 62);  // 0.61500001 as a single
  EXPECT_EQ(ZEBCent(-2.5f), -250);
}

TEST_F(ZEB, BetraegeNurAlsDezimalzahl) {
  const std::vector<std::pair<QString, float>> gut = {{"12,50", 12.5f}, {"12", 12.0f}, {",5", 0.5f}, {"0,01", 0.01f}};
  for (const auto& [text, wert] : gut) {
    float betrag = -1;
    EXPECT_TRUE(ZEBBetragLesen(text, betrag)) << text.toStdString();
    EXPECT_FLOAT_EQ(betrag, wert);
  }
  for (const char* schlecht : {"12.50", "1,2,3", ",", "", "-5", " 5", "1e3"}) {
    float betrag = 0;
    EXPECT_FALSE(ZEBBetragLesen(QString::fromLatin1(schlecht), betrag)) << schlecht;
  }
}

// ---- mass change -------------------------------------------------------------------

TZweckAenderung AlleUnveraendert() {
  TZweckAenderung a;
  a.Felder.fill(QStringLiteral("#"));
  return a;
}

TZEBBuchung Buchung(std::vector<QString> zeilen) {
  TZEBBuchung b;
  for (size_t k = 0; k < zeilen.size(); ++k) b.Verwendungszweck[k] = zeilen[k];
  return b;
}

TEST_F(ZEB, MehrfachaenderungSetztZeilenNachDenRegeln) {
  // Appending: lines 2 and 3 filled, 4 empty: fields 2..5 land in 4..7,
  // fields 13 and 14 fall off the end.
  TZweckAenderung anfuegen = AlleUnveraendert();
  for (int j = 2; j <= 5; ++j) anfuegen.Felder[size_t(j - 1)] = "F" + QString::number(j);
  anfuegen.Felder[12] = "F13";
  anfuegen.Felder[13] = "F14";
  TZEBBuchung b = AendereBuchung(Buchung({"Beitrag", "zwei", "drei"}), anfuegen, 0);
  EXPECT_EQ(b.Zeile(2), "zwei");
  EXPECT_EQ(b.Zeile(3), "drei");
  EXPECT_EQ(b.Zeile(4), "F2");
  EXPECT_EQ(b.Zeile(7), "F5");
  EXPECT_EQ(b.Zeile(14), "");
  // Without appending the fields replace their own lines.
  anfuegen.Anfuegen = false;
  b = AendereBuchung(Buchung({"Beitrag", "zwei", "drei"}), anfuegen, 0);
  EXPECT_EQ(b.Zeile(2), "F2");
  EXPECT_EQ(b.Zeile(14), "F14");

  // The mandate reference from line 14 replaces %SEPA% in any case.
  TZweckAenderung sepa = AlleUnveraendert();
  sepa.Anfuegen = false;
  sepa.Felder[0] = "Ref %sepa%";
  sepa.Felder[3] = "Mandatsref %SEPA% gilt";
  std::vector<QString> mitReferenz(14);
  mitReferenz[0] = "alt";
  mitReferenz[13] = "#SEPAABC123";
  b = AendereBuchung(Buchung(mitReferenz), sepa, 0);
  EXPECT_EQ(b.Zeile(1), "Ref ABC123");
  EXPECT_EQ(b.Zeile(4), "Mandatsref ABC123 gilt");
  EXPECT_EQ(b.Zeile(14), "");
  b = AendereBuchung(Buchung({"alt"}), sepa, 0);
  EXPECT_EQ(b.Zeile(1), "Ref ");

  // Every field "#": only the "#SEPA" line goes.
  b = AendereBuchung(Buchung(mitReferenz), AlleUnveraendert(), 0);
  EXPECT_EQ(b.Zeile(1), "alt");
  EXPECT_EQ(b.Zeile(14), "");

  // Long results are cut to 27 characters.
  TZweckAenderung lang = AlleUnveraendert();
  lang.Felder[0] = QString(40, 'x');
  EXPECT_EQ(AendereBuchung(Buchung({}), lang, 0).Zeile(1).size(), 27);
}

TEST_F(ZEB, MehrfachaenderungSchreibtAlleBuchungen) {
  const auto zeb = Oeffne({{"A", "12345678", "0000000001", 1, {"eins"}}, {"B", "12345678", "0000000002", 2, {"zwei"}}});
  ASSERT_NE(zeb, nullptr);
  TZweckAenderung a = AlleUnveraendert();
  a.Betrag = "12.50";
  EXPECT_FALSE(SetzeVerwendungszwecke(*zeb, a));
  EXPECT_EQ(interaktion.Meldungen.back().text, "Bitte geben Sie einen gültigen Buchungsbetrag ein!");
  EXPECT_EQ(zeb->LiesSatz(1).Betrag, 1.0f);

  a.Betrag = "12,50";
  a.Felder[0] = "Beitrag 2015";
  ASSERT_TRUE(SetzeVerwendungszwecke(*zeb, a));
  const auto wieder = TZEB::Oeffne(zeb->Dateiname());
  for (int i = 1; i <= 2; ++i) {
    EXPECT_EQ(wieder->LiesSatz(i).Betrag, 12.5f);
    EXPECT_EQ(wieder->LiesSatz(i).Zeile(1), "Beitrag 2015");
  }
  EXPECT_EQ(TZweckAenderung::Vorgabe().Felder[3], "Mandatsref %SEPA%");
  EXPECT_EQ(TZweckAenderung::Vorgabe().Felder[0], "#");
}

// ---- batch list --------------------------------------------------------------------------

TEST_F(ZEB, BuchungslisteMitKopfUndZeilen) {
  std::vector<QByteArray> zweck(14);
  zweck[0] = "Beitrag";
  zweck[1] = "zwei";
  zweck[4] = "fuenf";     // pair 4/5
  zweck[13] = "vierzehn";
  const auto zeb = Oeffne({{"Meier", "12345678", "0000000042", 1234.5f, zweck}, {"Kurz", "12345678", "1", 2, {"x"}}});
  ASSERT_NE(zeb, nullptr);
  EXPECT_EQ(ZEBZeilen(zeb->LiesSatz(1)), 4);
  EXPECT_EQ(ZEBZeilen(zeb->LiesSatz(2)), 2);
  EXPECT_EQ(ZEBBetragText(1234.5f), QString::fromUtf8("Gesamtbetrag:    1.234,50 €"));

  const TSepaListe liste = ErstelleZEBListe(*zeb);
  EXPECT_EQ(liste.Kopien, 1);
  ASSERT_EQ(liste.Seiten.size(), 1u);
  QStringList texte;
  for (const TSeitenText& t : liste.Seiten[0].Texte) texte << t.Text;
  EXPECT_EQ(texte.value(0), "TSV Beispiel e.V.");
  for (const char* erwartet : {"Beitraege 2014, erstes Halbjahr", "Lastschriften aus stapel.lsv",
                               "Referenznummer: 0000004711", "Bankleitzahl: 370 400 44", "Beispielbank",
                               "Nr.", "Zahlungspflichtiger /", "Bankverbindung", "12345678 - 0000000042", "fuenf",
                               "vierzehn", "OLA Mitgliederverwaltung"})
    EXPECT_TRUE(texte.contains(QString::fromUtf8(erwartet))) << erwartet;
  EXPECT_EQ(interaktion.Wartetexte.back(), "Drucke Datensätze");
}

}  // namespace
