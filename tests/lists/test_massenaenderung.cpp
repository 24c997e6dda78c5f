// Bulk changes: the replace rows with their counting and changing passes,
// the payment-mode rule, the buttons of the replace window, the honours
// update and the clean-up with their questions.

#include "core/U_OLA.h"
#include "hilfe/TestInteraktion.h"
#include "lists/U_Massenaenderung.h"
#include "lists/U_MassenaenderungBereinigung.h"
#include "lists/U_MassenaenderungEhrungen.h"
#include "base/U_Datum.h"
#include "base/U_Einstellungen.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

int D(int tag, int monat, int jahr) { return TagAus(jahr, monat, tag); }

class Massenaenderung : public ::testing::Test {
 public:  // the table rows reach the members through the fixture
  void SetUp() override {
    ASSERT_TRUE(ordner.isValid());
    SetzeEinstellungsdatei(ordner.filePath("ola.ini"));
    SetzeJetztFuerTests(D(15, 3, 2025) + 0.5);
    db.Erzeuge(false, true);
    BaueMitglieder();
  }
  // Four members; again from the start for every row of a table.
  void BaueMitglieder() {
    db.Mitglieder.clear();
    TMitglied& m1 = Neu(1, "Berlin", 25, D(1, 1, 1990));
    m1.Konto = Konto(D(1, 2, 2020));
    m1.GezahltBis = D(31, 12, 2024);
    Neu(2, "Berlin ", 0, D(1, 1, 2010));  // trailing blank
    TMitglied& m3 = Neu(3, "Berliner", 10, D(1, 1, 2014));
    m3.Zahler = std::make_unique<TVerweisMitgl>();
    m3.Zahler->SetzeMitglied(&m1);
    TMitglied& m4 = Neu(4, "berlin", 40, D(1, 1, 1970));
    m4.Konto = Konto(0);
    m4.Konto->Kontoinhaber = "Muster Hans";
    db.ZaehleNeu();
    db.Modifiziert = false;
  }
  void TearDown() override {
    EchteUhrVerwenden();
    SetzeEinstellungsdatei(QString());
  }

  TMitglied& Neu(quint16 nummer, const QString& ort, quint8 ehrung, qint32 eintritt) {
    TMitglied& m = db.HaengeAn(TMitglied::Neu(db, nummer));
    m.Nachname = QStringLiteral("N%1").arg(nummer);
    m.Wohnort = ort;
    m.Ehrung = ehrung;
    m.Eintrittsdatum = eintritt;
    m.Zahlart = zaRechnung;
    m.Beitragsschluessel = "A";
    return m;
  }
  static std::unique_ptr<TMitgliedskonto> Konto(qint32 erstlastschrift) {
    auto k = std::make_unique<TMitgliedskonto>();
    k->Bankleitzahl = "10000000";
    k->Kontoinhaber = "Inhaber";
    k->Erstlastschrift = erstlastschrift;
    return k;
  }
  TMitglied& M(int i) { return *db.Mitglieder[i - 1]; }

  QTemporaryDir ordner;
  TTestInteraktion ia;
  TOLA db;
};

TEST_F(Massenaenderung, ZeilenZaehlenUndAendern) {
  using K = TErsetzKriterien;
  const struct {
    const char* name;
    std::function<void(K&)> setzen;
    int anzahl;
    std::function<bool(Massenaenderung&)> danach;
  } faelle[] = {
      {"Ort * leert alle", [](K& k) { k.Wohnort = {true, "*", ""}; }, 4,
       [](Massenaenderung& t) {
         for (int i = 1; i <= 4; ++i)
           if (!t.M(i).Wohnort.isEmpty()) return false;
         return true;
       }},
      // Upper-case search, whole value, no trimming.
      {"Ort BERLIN", [](K& k) { k.Wohnort = {true, "BERLIN", "Bonn"}; }, 2,
       [](Massenaenderung& t) {
         return t.M(1).Wohnort == "Bonn" && t.M(4).Wohnort == "Bonn" && t.M(2).Wohnort == "Berlin " &&
                t.M(3).Wohnort == "Berliner";
       }},
      {"Zahlart Rechnung zählt auch Unveränderte", [](K& k) { k.ZahlartAktiv = true, k.Zahlart = zaRechnung; }, 4,
       [](Massenaenderung& t) { return t.M(2).Zahlart == zaRechnung; }},
      {"Gruppe setzen zählt alle", [](K& k) { k.GruppeAktiv = true, k.Gruppe = 3; }, 4,
       [](Massenaenderung& t) { return t.M(1).HatGruppe(3) && t.M(4).HatGruppe(3) && !t.M(4).HatGruppe(2); }},
      {"Gruppe ohne Auswahl", [](K& k) { k.GruppeAktiv = true, k.Gruppe = 0; }, 0, nullptr},
      {"Bankleitzahl nur mit Konto", [](K& k) { k.Bankleitzahl = {true, "*", "20000000"}; }, 2,
       [](Massenaenderung& t) {
         return t.M(1).Konto->Bankleitzahl == "20000000" && t.M(4).Konto->Bankleitzahl == "20000000" && !t.M(2).Konto;
       }},
      {"Buchungsdatum leer löscht", [](K& k) { k.Erstlastschrift = {true, "01.02.2020", " "}; }, 1,
       [](Massenaenderung& t) { return t.M(1).Konto->Erstlastschrift == 0; }},
      {"Ehrung 25 wird 40", [](K& k) { k.Ehrung = {true, "25", "40"}; }, 1,
       [](Massenaenderung& t) { return t.M(1).Ehrung == 40 && t.M(3).Ehrung == 10; }},
      {"Beitragsschlüssel gekürzt", [](K& k) { k.Beitragsschluessel = {true, "A", "ABCDEFG"}; }, 4,
       [](Massenaenderung& t) { return t.M(3).Beitragsschluessel == "ABCDE"; }},
      {"Bezahlt-Datum", [](K& k) { k.GezahltBis = {true, "31.12.2024", "31.12.2025"}; }, 1,
       [](Massenaenderung& t) { return t.M(1).GezahltBis == D(31, 12, 2025); }},
      {"nichts aktiv", [](K&) {}, 0, nullptr},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    BaueMitglieder();
    K k;
    f.setzen(k);
    const TErsetzErgebnis zaehlung = ErsetzeDaten(db, k, false);
    EXPECT_EQ(zaehlung.Anzahl, f.anzahl);
    EXPECT_FALSE(db.Modifiziert) << "the counting pass changes nothing";
    EXPECT_EQ(M(1).Wohnort, "Berlin");
    EXPECT_EQ(ErsetzeDaten(db, k, true).Anzahl, f.anzahl);
    if (f.danach) {
      EXPECT_TRUE(f.danach(*this));
    }
    EXPECT_EQ(db.Modifiziert, f.anzahl > 0);
    EXPECT_TRUE(ia.Meldungen.empty());
  }
}

TEST_F(Massenaenderung, LesefehlerBeendenDenDurchgang) {
  const struct {
    const char* name;
    TErsetzZeile TErsetzKriterien::*zeile;
    TErsetzZeile wert;
  } faelle[] = {
      {"Bezahlt-Datum leer", &TErsetzKriterien::GezahltBis, {true, "*", ""}},
      {"Ehrung 300", &TErsetzKriterien::Ehrung, {true, "*", "300"}},
      {"Ehrung Suchtext", &TErsetzKriterien::Ehrung, {true, "x", "1"}},
      {"Buchungsdatum", &TErsetzKriterien::Erstlastschrift, {true, "*", "32.01.2020"}},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    ia.Meldungen.clear();
    TErsetzKriterien k;
    k.Wohnort = {true, "*", "Bonn"};
    k.*(f.zeile) = f.wert;
    const TErsetzErgebnis e = ErsetzeDaten(db, k, true);
    EXPECT_TRUE(e.Fehler);
    EXPECT_EQ(e.Anzahl, 0);
    ASSERT_EQ(ia.Meldungen.size(), 1u);
    EXPECT_EQ(ia.Meldungen[0].text, "Ungültiges Zahlenformat eingegeben!");
    EXPECT_EQ(M(1).Wohnort, "Berlin");
    // Counting and carrying out report the error alone, and as a failure.
    ia.Meldungen.clear();
    EXPECT_EQ(ZaehleErsetzungen(db, k), -1);
    ASSERT_EQ(ia.Meldungen.size(), 1u);
    EXPECT_EQ(ia.Meldungen[0].text, "Ungültiges Zahlenformat eingegeben!");
    if (f.zeile != &TErsetzKriterien::Ehrung) {
      ia.Meldungen.clear();
      EXPECT_FALSE(FuehreErsetzungAus(db, k));
      ASSERT_EQ(ia.Meldungen.size(), 1u);
      EXPECT_EQ(ia.Meldungen[0].text, "Ungültiges Zahlenformat eingegeben!");
    }
  }
}

TEST_F(Massenaenderung, ZahlartOhneKontoOderZahlerWirdUebersprungen) {
  TErsetzKriterien k;
  k.ZahlartAktiv = true;
  k.Zahlart = zaLastschrift;
  TErsetzErgebnis e = ErsetzeDaten(db, k, true);
  EXPECT_EQ(e.Anzahl, 2);  // members 1 and 4 have an account
  EXPECT_EQ(e.Uebersprungen, 2);
  EXPECT_EQ(M(1).Zahlart, zaLastschrift);
  EXPECT_EQ(M(2).Zahlart, zaRechnung);
  EXPECT_EQ(M(3).Zahlart, zaRechnung);

  k.Zahlart = zaMitfinanziert;
  k.Wohnort = {true, "*", "Bonn"};  // the whole member is left out
  e = ErsetzeDaten(db, k, false);
  EXPECT_EQ(e.Anzahl, 1);
  EXPECT_EQ(e.Uebersprungen, 3);

  ia.Antworten = {erNein};
  EXPECT_FALSE(FuehreErsetzungAus(db, k));
  ASSERT_EQ(ia.Meldungen.size(), 1u);
  EXPECT_EQ(ia.Meldungen[0].text,
            "Achtung! Es werden 1 Datensätze geändert, was nicht mehr rückgängig gemacht werden kann. 3 Mitglieder "
            "ohne Bankverbindung bzw. ohne Zahler werden bei der Zahlart übersprungen. Wollen Sie fortfahren?");
  EXPECT_EQ(M(3).Wohnort, "Berliner");
}

TEST_F(Massenaenderung, AusfuehrenPruefenFragenAendern) {
  TErsetzKriterien k;
  k.Wohnort = {true, "BERLIN", "Bonn"};
  // The honour replacement is checked even when its row is not ticked.
  k.Ehrung.Ersatz = "";
  EXPECT_FALSE(FuehreErsetzungAus(db, k));
  k.Ehrung = {false, "1a", "0"};
  EXPECT_FALSE(FuehreErsetzungAus(db, k));
  k.Ehrung = {false, "*", "0"};
  k.Wohnort.Suche = "KÖLN";
  EXPECT_FALSE(FuehreErsetzungAus(db, k));
  ASSERT_EQ(ia.Meldungen.size(), 3u);
  EXPECT_EQ(ia.Meldungen[0].text, "Ungültige Angabe bei den Ehrungen.");
  EXPECT_EQ(ia.Meldungen[1].text, "Ungültige Angabe bei den Ehrungen.");
  EXPECT_EQ(ia.Meldungen[2].text, "Es sind keine Datensätze mit übereinstimmenden Ersetzungskriterien vorhanden.");

  // The question defaults to "Nein".
  ia.Meldungen.clear();
  k.Wohnort.Suche = "BERLIN";
  EXPECT_FALSE(FuehreErsetzungAus(db, k));
  ASSERT_EQ(ia.Meldungen.size(), 1u);
  EXPECT_EQ(ia.Meldungen[0].knoepfe, kJa | kNein);
  EXPECT_EQ(M(1).Wohnort, "Berlin");

  // Only the selected members; "Ja" changes them and records the box.
  db.SetzeSelektion(M(4), true);
  k.NurSelektierte = true;
  ia.Antworten = {erJa};
  EinstellungSchreibenZahl(221, 0);
  EXPECT_TRUE(FuehreErsetzungAus(db, k));
  EXPECT_EQ(M(4).Wohnort, "Bonn");
  EXPECT_EQ(M(1).Wohnort, "Berlin");
  EXPECT_EQ(EinstellungLesenZahl(221), 1);
  EXPECT_TRUE(db.Modifiziert);

  ia.Meldungen.clear();
  k.NurSelektierte = false;
  EXPECT_EQ(ZaehleErsetzungen(db, k), 1);
  EXPECT_EQ(ia.Meldungen.back().text, "Die Anzahl der gefundenen Datensätze lautet 1.");
}

TEST_F(Massenaenderung, ErsatztexteNurMitSpeicherbarenZeichen) {
  const struct {
    const char* name;
    const char* ersatz;
    std::vector<int> antworten;
    bool geaendert;
    const char* ort;  // of member 1 afterwards
  } faelle[] = {
      {"ohne ähnlichen Buchstaben", "北京", {}, false, "Berlin"},
      {"Ersatz abgelehnt", "Łódź", {erNein}, false, "Berlin"},
      {"Ersatz angenommen", "Łódź", {erJa, erJa}, true, "Lódz"},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    BaueMitglieder();
    ia.Meldungen.clear();
    ia.Antworten = {f.antworten.begin(), f.antworten.end()};
    TErsetzKriterien k;
    k.Wohnort = {true, "BERLIN", QString::fromUtf8(f.ersatz)};
    EXPECT_EQ(FuehreErsetzungAus(db, k), f.geaendert);
    EXPECT_EQ(M(1).Wohnort, QString::fromUtf8(f.ort));
    ASSERT_FALSE(ia.Meldungen.empty());
    EXPECT_TRUE(ia.Meldungen[0].text.startsWith("Das Feld „Ort“ enthält Zeichen")) << ia.Meldungen[0].text.toStdString();
  }
}

TEST_F(Massenaenderung, SelektionAnzeigen) {
  TErsetzSelektion s = ErsetzSelektionAnzeigen(db);
  EXPECT_FALSE(s.Aktiv);
  EXPECT_FALSE(s.Markiert);
  EXPECT_EQ(s.Text, "Änderungen der Daten nur auf selektierte Mitglieder anwenden.");
  EXPECT_EQ(s.Status, "Momentan ist kein Mitglied selektiert.");
  EinstellungSchreibenZahl(226, 1);
  EXPECT_FALSE(ErsetzSelektionVorgabe(db));
  db.SetzeSelektion(M(2), true);
  db.SetzeSelektion(M(3), true);
  s = ErsetzSelektionAnzeigen(db);
  EXPECT_TRUE(s.Aktiv && s.Markiert);
  EXPECT_EQ(s.Text, "Änderungen der Daten nur auf die 2 selektierten Mitglieder anwenden.");
  EXPECT_EQ(s.Status, "Momentan sind 2 von 4 Mitgliedern selektiert.");
  EXPECT_TRUE(ErsetzSelektionVorgabe(db));
  EXPECT_TRUE(EhrungenSelektionVorgabe(db));
}

// ---- honours ----

TEST_F(Massenaenderung, EhrungenAktualisierenMitAnzahlUndNein) {
  // At 31.12.2025: member 1 has 35 years (25 -> 25), member 2 15 (0 -> 10),
  // member 3 11 (10 -> 10), member 4 55 (40 -> 50).
  EXPECT_FALSE(EhrungenAktualisieren(db, "31.13.2025", false));
  EXPECT_EQ(ia.Meldungen.back().text, "Ungültige Datumsangabe");
  EXPECT_EQ(ZaehleFaelligeEhrungen(db, false, D(31, 12, 2025)), 2);

  ia.Meldungen.clear();
  EXPECT_FALSE(EhrungenAktualisieren(db, "31.12.2025", false));  // default "Nein"
  ASSERT_EQ(ia.Meldungen.size(), 1u);
  EXPECT_EQ(ia.Meldungen[0].text,
            "Hiermit werden die Ehrungen von 2 Mitgliedern unwiderruflich aktualisiert. Wollen Sie fortfahren?");
  EXPECT_EQ(M(2).Ehrung, 0);

  ia.Meldungen.clear();
  ia.Antworten = {erJa};
  EinstellungSchreibenZahl(221, 1);
  EXPECT_TRUE(EhrungenAktualisieren(db, "31.12.2025", false));
  EXPECT_EQ(M(2).Ehrung, 10);
  EXPECT_EQ(M(4).Ehrung, 50);
  EXPECT_EQ(ia.Meldungen.back().text, "2 Datensätze wurden aktualisiert.");
  EXPECT_EQ(EinstellungLesenZahl(221), 0);

  // Nothing due any more: information, the window stays open.
  ia.Meldungen.clear();
  EXPECT_FALSE(EhrungenAktualisieren(db, "31.12.2025", false));
  ASSERT_EQ(ia.Meldungen.size(), 1u);
  EXPECT_EQ(ia.Meldungen[0].text, "Es stehen für die ausgewählte Zeit keine Ehrungen zum aktualisieren an.");
}

TEST(EhrungenVorgabe, BezugsdatumNachHalbjahr) {
  SetzeHeuteFuerTests(TagAus(2025, 6, 30));
  EXPECT_EQ(EhrungenBezugsdatumVorgabe(), "31.12.2025");
  SetzeHeuteFuerTests(TagAus(2025, 7, 1));
  EXPECT_EQ(EhrungenBezugsdatumVorgabe(), "31.12.2026");
  EchteUhrVerwenden();
}

// ---- clean-up ----

TEST(BereinigungWahl, VorgabeUndPaare) {
  using TB = TOLA::TBereinigung;
  TB w = BereinigungVorgabe();
  EXPECT_TRUE(w.Leerzeichen && w.InhaberKomma && w.AbteilungKapital && w.EinfacheLeerzeichen);
  EXPECT_FALSE(w.InhaberOhneKomma || w.AbteilungGross);
  SetzeBereinigung(w, &TB::InhaberOhneKomma, true);
  EXPECT_TRUE(w.InhaberOhneKomma);
  EXPECT_FALSE(w.InhaberKomma);
  SetzeBereinigung(w, &TB::AbteilungGross, true);
  EXPECT_FALSE(w.AbteilungKapital);
  SetzeBereinigung(w, &TB::AbteilungKapital, true);
  EXPECT_FALSE(w.AbteilungGross);
  SetzeBereinigung(w, &TB::AbteilungKapital, false);  // both may stay unticked
  EXPECT_FALSE(w.AbteilungKapital || w.AbteilungGross);
  EXPECT_TRUE(w.InhaberOhneKomma);
}

TEST_F(Massenaenderung, BereinigenFragtMitAnzahl) {
  const TOLA::TBereinigung wahl = BereinigungVorgabe();
  EXPECT_EQ(ZaehleBereinigung(db, wahl), 2);  // the blank of member 2, the holder of member 4
  EXPECT_EQ(M(2).Wohnort, "Berlin ");
  EXPECT_FALSE(db.Modifiziert);

  EXPECT_FALSE(BereinigeMitFrage(db, wahl));  // default "Nein"
  ASSERT_EQ(ia.Meldungen.size(), 1u);
  EXPECT_EQ(ia.Meldungen[0].text,
            "Hiermit wird die Datenbank unwiderruflich bereinigt. Dabei werden 2 Datensätze geändert. Wollen Sie "
            "fortfahren?");
  EXPECT_EQ(ia.Meldungen[0].knoepfe, kJa | kNein);
  EXPECT_EQ(M(2).Wohnort, "Berlin ");

  ia.Antworten = {erJa};
  EXPECT_TRUE(BereinigeMitFrage(db, wahl));
  EXPECT_EQ(M(2).Wohnort, "Berlin");
  EXPECT_EQ(M(4).Konto->Kontoinhaber, "Muster, Hans");
  EXPECT_EQ(ZaehleBereinigung(db, wahl), 0);
}

}  // namespace
