// Total selection: every criterion row, the checks and questions of the OK
// button, and the selection question with its remembered answer.

#include "core/U_OLA.h"
#include "hilfe/TestInteraktion.h"
#include "lists/U_Selektion.h"
#include "base/U_Datum.h"
#include "base/U_Einstellungen.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

int D(int tag, int monat, int jahr) { return TagAus(jahr, monat, tag); }
double Zeit(int tag, int monat, int jahr, int stunde, int minute) {
  return D(tag, monat, jahr) + (stunde * 60 + minute) / 1440.0;
}

// A scripted question window next to the scripted messages.
class TFrageInteraktion : public TTestInteraktion, public ISelFrage {
 public:
  void FrageNurSelektierte(TSelFrage& frage) override {
    gefragt.push_back(frage);
    frage.Ergebnis = antwort;
    frage.AntwortMerken = merken;
  }
  int antwort = nsAlle;
  bool merken = false;
  std::vector<TSelFrage> gefragt;
};

class Selektion : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ordner.isValid());
    SetzeEinstellungsdatei(ordner.filePath("ola.ini"));
    SetzeJetztFuerTests(D(15, 6, 2024) + 0.5);
    db.Erzeuge(false, true);
    db.Stammdaten.Stichtag = D(31, 12, 2024);

    TMitglied& m1 = Neu(1, "Meier", true, D(1, 1, 1960), D(1, 1, 1990));
    m1.Postleitzahl = "10115";
    m1.Wohnort = "Berlin";
    m1.Land = "D";
    m1.Ehrung = 25;
    m1.Abteilungen = "Fußball";
    m1.SetzeGruppe(1, true);
    m1.Zahlart = zaLastschrift;
    m1.Beitragsschluessel = "A";
    m1.GezahltBis = D(31, 12, 2024);
    Konto(m1, "K1", "10000000", 0);
    m1.Ersteller.Zeit = Zeit(10, 3, 2020, 12, 0);

    TMitglied& m2 = Neu(2, "m", false, D(1, 1, 2000), D(1, 1, 2010));
    m2.Postleitzahl = "80331";
    m2.Wohnort = "München";
    m2.SetzeGruppe(2, true);
    m2.Zahlart = zaRechnung;
    m2.Beitragsschluessel = "b";
    m2.Ersteller.Zeit = Zeit(11, 3, 2020, 0, 0);

    TMitglied& m3 = Neu(3, "Müller", true, D(15, 6, 1950), D(1, 1, 1970));
    m3.Postleitzahl = "20095";
    m3.Wohnort = "Hamburg";
    m3.Land = "A";
    m3.Austrittsdatum = D(30, 6, 2020);
    m3.EhrenmitgliedSeit = D(1, 1, 2000);
    m3.Ehrung = 50;
    m3.Abteilungen = "Tennis, Fußball";
    m3.SetzeGruppe(1, true);
    m3.SetzeGruppe(2, true);
    m3.Zahlart = zaMitfinanziert;
    m3.Beitragsschluessel = "A";
    Konto(m3, "K2", "20000000", D(5, 1, 2015));
    m3.Ersteller.Zeit = Zeit(12, 3, 2020, 23, 59);

    TMitglied& m4 = Neu(4, "", false, D(1, 1, 1990), D(1, 1, 2020));
    m4.Zahlart = zaLastschrift;
    Konto(m4, "k1", "30000000", D(1, 2, 2021));
    m4.Ersteller.Zeit = Zeit(14, 3, 2020, 8, 0);
    m4.Bearbeiter.Zeit = Zeit(20, 5, 2022, 10, 0);
    db.ZaehleNeu();
  }
  void TearDown() override {
    EchteUhrVerwenden();
    SetzeEinstellungsdatei(QString());
  }

  TMitglied& Neu(quint16 nummer, const QString& nachname, bool mann, qint32 geburt, qint32 eintritt) {
    TMitglied& m = db.HaengeAn(TMitglied::Neu(db, nummer));
    m.Nachname = nachname;
    m.Geschlecht = mann;
    m.Geburtsdatum = geburt;
    m.Eintrittsdatum = eintritt;
    return m;
  }
  static void Konto(TMitglied& m, const QString& eks, const QString& blz, qint32 erstlastschrift) {
    m.Konto = std::make_unique<TMitgliedskonto>();
    m.Konto->Empfaengerkonto = eks;
    m.Konto->Bankleitzahl = blz;
    m.Konto->Erstlastschrift = erstlastschrift;
  }
  void Selektiert(std::initializer_list<quint16> nummern) {
    for (const auto& m : db.Mitglieder)
      db.SetzeSelektion(*m, std::find(nummern.begin(), nummern.end(), m->Mitgliedsnummer) != nummern.end());
  }
  std::vector<quint16> SelektierteNummern() const {
    std::vector<quint16> n;
    for (const auto& m : db.Mitglieder)
      if (m->Selektiert) n.push_back(m->Mitgliedsnummer);
    return n;
  }
  std::vector<QString> Texte(const TTestInteraktion& i) const {
    std::vector<QString> t;
    for (const auto& m : i.Meldungen) t.push_back(m.text);
    return t;
  }

  QTemporaryDir ordner;
  TTestInteraktion ia;
  TOLA db;
};

}  // namespace

TEST_F(Selektion, JedeZeileDerKriterien) {
  using K = TSelKriterien;
  const struct {
    const char* fall;
    std::vector<quint16> vorher;  // selected before
    std::function<void(K&)> setze;
    std::vector<quint16> erwartet;
  } faelle[] = {
      {"alles *", {}, [](K&) {}, {1, 2, 3, 4}},
      {"leerer Nachname bis", {}, [](K& k) { k.NameBis = ""; }, {4}},
      {"Name M bis M", {}, [](K& k) { k.NameVon = k.NameBis = "M"; }, {2}},
      {"Name M bis N", {}, [](K& k) { k.NameVon = "M", k.NameBis = "N"; }, {1, 2, 3}},
      {"PLZ 2 bis 8", {}, [](K& k) { k.PLZVon = "2", k.PLZBis = "8"; }, {3}},
      {"Ort", {}, [](K& k) { k.OrtVon = "hamburg", k.OrtBis = "MÜNCHEN"; }, {2, 3}},
      {"Land", {}, [](K& k) { k.LandVon = k.LandBis = "a"; }, {3}},
      {"Geburt ab 1990", {}, [](K& k) { k.GebVon = "01.01.1990"; }, {2, 4}},
      {"Alter bis Austritt", {}, [](K& k) { k.AltVon = "30", k.AltBis = "64"; }, {1, 4}},
      {"ohne Männer", {}, [](K& k) { k.Maenner = false; }, {2, 4}},
      {"Eintritt bis 2000", {}, [](K& k) { k.EinBis = "31.12.2000"; }, {1, 3}},
      {"Mitgliedschaft ab 30", {}, [](K& k) { k.MitglVon = "30"; }, {1, 3}},
      {"Austritt nur bis", {}, [](K& k) { k.AusBis = "31.12.2021"; }, {1, 2, 3, 4}},
      {"Austritt ab 2020", {}, [](K& k) { k.AusVon = "01.01.2020"; }, {3}},
      {"Ehrung 25", {}, [](K& k) { k.EhrVon = k.EhrBis = "25"; }, {1}},
      {"nur Ehrenmitglieder", {}, [](K& k) { k.Ehrenmitglied = TEhrenmitgliedFilter::Nur; }, {3}},
      {"keine Ehrenmitglieder", {}, [](K& k) { k.Ehrenmitglied = TEhrenmitgliedFilter::Ohne; }, {1, 2, 4}},
      {"ohne Abteilung", {}, [](K& k) { k.Abteilungen = ""; }, {2, 4}},
      {"Abteilung Tennis", {}, [](K& k) { k.Abteilungen = "TENNIS"; }, {3}},
      {"Abteilungsliste", {}, [](K& k) { k.Abteilungen = "fußball, schach"; }, {1, 3}},
      {"Gruppe 2", {}, [](K& k) { k.Gruppe = 2; }, {2, 3}},
      {"keine Zahlart", {}, [](K& k) { k.Rechnung = k.Lastschrift = k.Mitfinanziert = false; }, {}},
      {"ohne Lastschrift", {}, [](K& k) { k.Lastschrift = false; }, {2, 3}},
      {"Beitragsklasse", {}, [](K& k) { k.Beitragsschluessel = "a"; }, {1, 3}},
      {"Bezahlt ab 2024", {}, [](K& k) { k.BezahltVon = "01.01.2024"; }, {1}},
      {"Vereinskonto", {}, [](K& k) { k.Vereinskonto = "K1"; }, {1, 2, 4}},
      {"Bankleitzahl", {}, [](K& k) { k.BlzVon = "15000000"; }, {2, 3, 4}},
      {"ohne Erstbuchung", {}, [](K& k) { k.BuchungVon = " ", k.BuchungBis = "01.01.2000"; }, {1, 2}},
      {"Erstbuchung 2015-2020", {},
       [](K& k) { k.BuchungVon = "01.01.2015", k.BuchungBis = "31.12.2020"; }, {2, 3}},
      {"Erstellt ganzer Bis-Tag", {},
       [](K& k) { k.ErstelltVon = "11.03.2020", k.ErstelltBis = "12.03.2020"; }, {2, 3}},
      {"Geändert", {}, [](K& k) { k.GeaendertVon = "20.05.2022"; }, {4}},
      {"Geändert bis", {}, [](K& k) { k.GeaendertBis = "10.03.2020"; }, {1}},
      {"nur selektierte (UND)", {1, 3, 4}, [](K& k) { k.NurSelektierte = true, k.NameVon = "A"; }, {1, 3}},
      {"Selektion beibehalten (ODER)", {4}, [](K& k) { k.SelektionBeibehalten = true, k.Gruppe = 2; }, {2, 3, 4}},
      {"beibehalten, nichts passt", {1}, [](K& k) { k.SelektionBeibehalten = true, k.NameVon = "X"; }, {1}},
  };
  for (const auto& f : faelle) {
    TSelKriterien k;
    f.setze(k);
    Selektiert(std::initializer_list<quint16>{});
    for (const quint16 n : f.vorher) db.SetzeSelektion(*db.MitgliedNr(n).Mitglied, true);
    EXPECT_EQ(Selektiere(db, k, false), static_cast<int>(f.erwartet.size())) << f.fall;
    EXPECT_EQ(Selektiere(db, k, true), static_cast<int>(f.erwartet.size())) << f.fall;
    EXPECT_EQ(SelektierteNummern(), f.erwartet) << f.fall;
    EXPECT_EQ(db.AnzahlSelektiert(), static_cast<int>(f.erwartet.size())) << f.fall;
  }
}

TEST_F(Selektion, PruefungDerFelderInReihenfolge) {
  using K = TSelKriterien;
  const struct {
    std::function<void(K&)> setze;
    const char* meldung;
  } faelle[] = {
      {[](K&) {}, ""},
      {[](K& k) { k.AltBis = "x", k.GebVon = "32.01.2000"; }, "Ungültiges Von-Geburtsdatum."},
      {[](K& k) { k.AltBis = "1 2"; }, "Ungültiges Bis-Alter."},
      {[](K& k) { k.AltVon = ""; }, "Ungültiges Von-Alter."},
      {[](K& k) { k.EinBis = "1.1.25"; }, "Ungültiges Bis-Eintrittsdatum."},
      {[](K& k) { k.AusVon = ""; }, "Ungültiges Von-Austrittsdatum."},
      {[](K& k) { k.MitglVon = "-1", k.EhrBis = "x"; }, "Ungültige Von-Mitgliedschaft."},
      {[](K& k) { k.EhrBis = "x"; }, "Ungültige Bis-Ehrung."},
      {[](K& k) { k.BuchungVon = "  "; }, ""},
      {[](K& k) { k.BuchungVon = "x"; }, "Ungültiges Von-Erstbuchungsdatum."},
      {[](K& k) { k.BuchungBis = ""; }, "Ungültiges Bis-Erstbuchungsdatum."},
      {[](K& k) { k.ErstelltBis = "heute"; }, "Ungültiges Bis-Erstelldatum"},
      {[](K& k) { k.GeaendertVon = "x"; }, "Ungültiges Von-Änderungsdatum"},
      {[](K& k) { k.GeaendertBis = "x"; }, "Ungültiges Bis-Änderungsdatum"},
      // The paid-until fields are not checked here.
      {[](K& k) { k.BezahltVon = "x"; }, ""},
  };
  for (const auto& f : faelle) {
    TSelKriterien k;
    f.setze(k);
    EXPECT_EQ(PruefeKriterien(k), QString::fromUtf8(f.meldung)) << f.meldung;
  }
}

TEST_F(Selektion, OkKnopfMeldetFragtUndWendetAn) {
  const QString ende = "\r\n";
  TSelKriterien keiner;
  keiner.NameVon = "X";
  Selektiert({2});
  EXPECT_FALSE(SelektionBestaetigen(db, keiner));
  EXPECT_EQ(Texte(ia), std::vector<QString>{QString::fromUtf8(
                           "Es wurden keine Mitglieder gefunden, auf welche die gewählten Eigenschaften passen. ")});

  // One member, one selected before: the short question; "Nein" changes nothing.
  TSelKriterien einer;
  einer.Gruppe = 1;
  einer.Ehrenmitglied = TEhrenmitgliedFilter::Nur;
  ia.Meldungen.clear();
  ia.Antworten = {erNein};
  EXPECT_FALSE(SelektionBestaetigen(db, einer));
  EXPECT_EQ(Texte(ia), std::vector<QString>{"Hiermit wird eins von 4 Mitgliedern selektiert. " + ende +
                                            "Wollen Sie fortfahren?"});
  EXPECT_EQ(ia.Meldungen[0].art, mtFrage);
  EXPECT_EQ(SelektierteNummern(), std::vector<quint16>{2});

  // Three members, one selected before: the count of before is named.
  TSelKriterien drei;
  drei.Maenner = true;
  drei.NameVon = "M";
  ia.Meldungen.clear();
  ia.Antworten = {erJa};
  EXPECT_TRUE(SelektionBestaetigen(db, drei));
  EXPECT_EQ(Texte(ia), std::vector<QString>{"Hiermit werden 3 von 4 Mitglieder selektiert. " + ende +
                                            "Die Anzahl der vorher selektierten Mitglieder lautet 1." + ende +
                                            "Wollen Sie fortfahren?"});
  EXPECT_EQ(SelektierteNummern(), (std::vector<quint16>{1, 2, 3}));

  // One member while none was selected names the count of before (0).
  Selektiert({});
  ia.Meldungen.clear();
  ia.Antworten = {erJa};
  EXPECT_TRUE(SelektionBestaetigen(db, einer));
  EXPECT_EQ(Texte(ia), std::vector<QString>{"Hiermit wird eins von 4 Mitgliedern selektiert. " + ende +
                                            "Die Anzahl der vorher selektierten Mitglieder lautet 0." + ende +
                                            "Wollen Sie fortfahren?"});

  // The same count as before: no count of before.
  ia.Meldungen.clear();
  Selektiert({1, 2, 3});
  ia.Antworten = {erNein};
  EXPECT_FALSE(SelektionBestaetigen(db, drei));
  EXPECT_EQ(Texte(ia), std::vector<QString>{"Hiermit werden 3 von 4 Mitglieder selektiert. " + ende +
                                            "Wollen Sie fortfahren?"});

  // An invalid bound and an unreadable paid-until date stop before any change.
  ia.Meldungen.clear();
  TSelKriterien falsch;
  falsch.AltVon = "x";
  EXPECT_FALSE(SelektionBestaetigen(db, falsch));
  falsch = {};
  falsch.BezahltBis = "31.02.2020";
  EXPECT_FALSE(SelektionBestaetigen(db, falsch));
  ASSERT_EQ(ia.Meldungen.size(), 2u);
  EXPECT_EQ(ia.Meldungen[0].text, QString::fromUtf8("Ungültiges Von-Alter."));
  EXPECT_TRUE(ia.Meldungen[1].text.startsWith(QString::fromUtf8("'31.02.2020' ist kein gültiges Datum")));
  EXPECT_EQ(SelektierteNummern(), (std::vector<quint16>{1, 2, 3}));
}

TEST_F(Selektion, FrageNurSelektierteMitGemerkterAntwort) {
  TFrageInteraktion fenster;
  TNachfragenPunkt punkt;
  // Nobody selected: all members, no question.
  Selektiert({});
  EXPECT_EQ(FrageNurSelektierte(db, &punkt), nsAlle);
  EXPECT_TRUE(fenster.gefragt.empty());

  // One selected: asked; "&Selektiert" with "Antwort merken".
  Selektiert({3});
  fenster.antwort = nsSelektierte;
  fenster.merken = true;
  EXPECT_EQ(FrageNurSelektierte(db, &punkt), nsSelektierte);
  ASSERT_EQ(fenster.gefragt.size(), 1u);
  EXPECT_EQ(fenster.gefragt[0].Status, "Momentan ist eins von 4 Mitgliedern selektiert.");
  EXPECT_FALSE(fenster.gefragt[0].SelektiertVorgabe);
  EXPECT_EQ(EinstellungLesenZahl(221), 1);
  EXPECT_TRUE(punkt.Aktiv);
  EXPECT_FALSE(punkt.Markiert);

  // Remembered: no second question.
  EXPECT_EQ(FrageNurSelektierte(db, &punkt), nsSelektierte);
  EXPECT_EQ(fenster.gefragt.size(), 1u);

  // Any change of the selection forgets the answer; the focus follows 221.
  db.SetzeSelektion(*db.Mitglieder[0], true);
  fenster.antwort = nsAlle;
  fenster.merken = false;
  EXPECT_EQ(FrageNurSelektierte(db, &punkt), nsAlle);
  ASSERT_EQ(fenster.gefragt.size(), 2u);
  EXPECT_EQ(fenster.gefragt[1].Status, "Momentan sind 2 von 4 Mitgliedern selektiert.");
  EXPECT_TRUE(fenster.gefragt[1].SelektiertVorgabe);
  EXPECT_EQ(EinstellungLesenZahl(221), 0);
  EXPECT_EQ(db.GemerkteAntwort, 0);
  EXPECT_FALSE(punkt.Aktiv);
  EXPECT_TRUE(punkt.Markiert);

  // "Abbrechen": 0, setting and memory untouched, even with the box ticked.
  fenster.antwort = nsAbgebrochen;
  fenster.merken = true;
  EXPECT_EQ(FrageNurSelektierte(db), nsAbgebrochen);
  EXPECT_EQ(db.GemerkteAntwort, 0);
  EXPECT_EQ(EinstellungLesenZahl(221), 0);
}

TEST_F(Selektion, FrageOhneFrageFensterAlsMeldung) {
  Selektiert({1, 2});
  ia.Antworten = {erNein, erAbbrechen};
  EXPECT_EQ(FrageNurSelektierte(db), nsSelektierte);
  EXPECT_EQ(FrageNurSelektierte(db), nsAbgebrochen);
  ASSERT_EQ(ia.Meldungen.size(), 2u);
  EXPECT_TRUE(ia.Meldungen[0].text.startsWith("Momentan sind 2 von 4 Mitgliedern selektiert.\r\n"));
  EXPECT_EQ(ia.Meldungen[0].knoepfe, kJa | kNein | kAbbrechen);
  EXPECT_EQ(db.GemerkteAntwort, 0);
}
