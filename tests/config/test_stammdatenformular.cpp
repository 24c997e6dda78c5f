// The club master data forms without windows: German amounts and dates,
// OK checking every field before writing any, the template and archive
// copies that reach the database only with OK, and the questions before a
// contribution class or club account that members use is removed or
// re-keyed.

#include "config/U_Stammdatenformular.h"

#include "tools/U_Beispielverein.h"
#include "core/U_OLA.h"
#include "base/U_Datum.h"

#include "hilfe/TestInteraktion.h"
#include "payments/BankTestdaten.h"

#include <QLocale>

#include <functional>

#include <gtest/gtest.h>

using namespace Stammdatenformular;

namespace {

class Stammdatenformular_ : public ::testing::Test {
 protected:
  void SetUp() override {
    SetzeHeuteFuerTests(Beispielverein::Bezugstag());
    db.Erzeuge(false, true);
    ErzeugeBeispielverein(db, 100, 7);
    db.SetzeAktBenutzer(db.Administrator());
    db.Modifiziert = false;
  }
  void TearDown() override {
    EchteUhrVerwenden();
    QLocale::setDefault(QLocale::system());
  }

  QString LetzteMeldung() const { return interaktion.Meldungen.empty() ? QString() : interaktion.Meldungen.back().text; }

  int MitSchluessel(const QString& schluessel) const { return NutzerDerBeitragsklasse(db, schluessel); }

  TTestInteraktion interaktion;
  TOLA db;
};

// ---- German numbers and dates, whatever the locale ----------------------------------------------

TEST_F(Stammdatenformular_, BetraegeInDeutscherSchreibweiseUnabhaengigVomGebietsschema) {
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  struct Fall {
    const char* text;
    bool ok;
    float wert;
  };
  const Fall faelle[] = {
      {"12,50", true, 12.5f}, {" 7,5 ", true, 7.5f}, {"1.234,50", true, 1234.5f}, {"0", true, 0.0f},
      {"12.50", false, 0},    {"12,5x", false, 0},   {"", false, 0},              {"inf", false, 0},
  };
  for (const Fall& f : faelle) {
    float wert = -1;
    EXPECT_EQ(LeseBetrag(QString::fromUtf8(f.text), wert), f.ok) << f.text;
    if (f.ok) {
      EXPECT_FLOAT_EQ(wert, f.wert) << f.text;
    }
  }
  EXPECT_EQ(BetragText(1234.5f), "1234,50");
  EXPECT_EQ(BetragText(0.0f), "0,00");
}

TEST_F(Stammdatenformular_, TagMonatFelderLiegenImJahr2000) {
  struct Fall {
    const char* text;
    int tag;  // 0: refused
    const char* meldung;
  };
  const Fall faelle[] = {
      {"29.02.", TagAus(2000, 2, 29), nullptr},
      {"31,12,", TagAus(2000, 12, 31), nullptr},
      {"1.7", TagAus(2000, 7, 1), nullptr},
      {"31.02.", 0, "'31.02.2000' ist kein gültiges Datum"},
      {"", 0, "'.2000' ist kein gültiges Datum"},
  };
  for (const Fall& f : faelle) {
    qint32 tag = -1;
    interaktion.Meldungen.clear();
    EXPECT_EQ(LeseTagMonat(QString::fromUtf8(f.text), tag), f.tag != 0) << f.text;
    if (f.tag) EXPECT_EQ(tag, f.tag) << f.text;
    else EXPECT_EQ(LetzteMeldung(), QString::fromUtf8(f.meldung));
  }
  EXPECT_EQ(TagMonatText(TagAus(2000, 2, 29)), "29.02.");
}

// ---- OK: check everything, then write everything ---------------------------------------------------

TEST_F(Stammdatenformular_, FalschesDatumIrgendwoSchreibtGarNichts) {
  const QString vorher = db.Stammdaten.Vereinsbezeichnung;
  const int gruppen = db.Stammdaten.GruppenAnzahl;
  const int art = db.Stammdaten.StichtagArt;
  struct Fall {
    const char* feld;
    std::function<void(TStammdatenwerte&)> setze;
  };
  const Fall faelle[] = {
      {"Gruendung", [](TStammdatenwerte& w) { w.Gruendungsdatum = "1.13.1900"; }},
      {"Stichtag letztes Jahr", [](TStammdatenwerte& w) { w.Stichtag.LetztesJahr = "32.01."; }},
      {"Beitragsstichtag fest", [](TStammdatenwerte& w) { w.BeitragsStichtag.Fest = "31.12."; }},
  };
  for (const Fall& f : faelle) {
    TStammdatenbearbeitung formular(db);
    formular.Werte.Vereinsbezeichnung = "Neuer Name";
    formular.Werte.GruppenAnzahl = gruppen + 1;
    formular.Werte.Stichtag.Art = (art + 1) % 4;
    formular.MarkiereAlle(true);
    f.setze(formular.Werte);
    EXPECT_FALSE(formular.Speichern()) << f.feld;
    EXPECT_TRUE(LetzteMeldung().endsWith("' ist kein gültiges Datum")) << f.feld;
    EXPECT_EQ(db.Stammdaten.Vereinsbezeichnung, vorher) << f.feld;
    EXPECT_EQ(db.Stammdaten.GruppenAnzahl, gruppen) << f.feld;
    EXPECT_EQ(db.Stammdaten.StichtagArt, art) << f.feld;
    EXPECT_FALSE(db.Archiv.front()->Selektiert) << f.feld;
    EXPECT_FALSE(db.Modifiziert) << f.feld;
  }
}

TEST_F(Stammdatenformular_, OKSchreibtAlleSeitenUndBerechnetStichtage) {
  db.Stammdaten.StichtagLetztesJahr = TagAus(2000, 12, 31);
  db.Stammdaten.StichtagFest = TagAus(2010, 12, 31);
  TStammdatenbearbeitung formular(db);
  TStammdatenwerte& w = formular.Werte;
  EXPECT_EQ(w.Stichtag.LetztesJahr, "31.12.");
  EXPECT_EQ(w.Stichtag.Fest, "31.12.2010");
  w.Vereinsbezeichnung = "  SV Test  ";
  w.Postleitzahl = " 12345";
  w.Gruendungsdatum = "1,5,1950";
  w.JubilaeumsAlter = " 50;60 ";
  w.Gruppenname[31] = "Letzte";
  w.GruppenAnzahl = 32;
  w.Stichtag = {1, "30,06", "29.02.", "01.01.2020"};
  w.BeitragsStichtag = {3, "31.12.", "31.12.", "15.03.2024"};
  w.NullbetraegeMelden = false;
  ASSERT_TRUE(formular.Speichern());

  const TStammdaten& s = db.Stammdaten;
  EXPECT_EQ(s.Vereinsbezeichnung, "SV Test");
  EXPECT_EQ(s.Postleitzahl, "12345");
  EXPECT_EQ(s.Gruendungsdatum, TagAus(1950, 5, 1));
  EXPECT_EQ(s.JubilaeumsAlter, " 50;60 ");  // as typed
  EXPECT_EQ(s.GruppenName(32), "Letzte");
  EXPECT_EQ(s.GruppenAnzahl, 32);
  EXPECT_EQ(s.StichtagArt, 1);
  EXPECT_EQ(s.StichtagAktuellesJahr, TagAus(2000, 2, 29));
  EXPECT_EQ(s.BeitragsStichtag, TagAus(2024, 3, 15));
  EXPECT_EQ(s.Stichtag, TagAus(2024, 6, 30));
  EXPECT_FALSE(db.NullbetraegeMelden);
  EXPECT_TRUE(db.Modifiziert);
  EXPECT_EQ(db.Bearbeiter.GetZiel(db), db.Administrator());
}

// ---- table templates: copies until OK ----------------------------------------------------------------

TEST_F(Stammdatenformular_, TabellenvorlagenErstMitOKUndInListenfolge) {
  const int vorher = db.Stammdaten.Tabellen.Anzahl();
  QStringList angeboteneGruppen;
  int angeboteneAnzahl = -1;
  auto benenne = [&](const QString& titel, bool bestaetigen) {
    return [&, titel, bestaetigen](TTabVorlage& v, const QStringList& namen, int anzahl) {
      angeboteneGruppen = namen;
      angeboteneAnzahl = anzahl;
      v.Titel = titel;
      return bestaetigen;
    };
  };
  {
    TStammdatenbearbeitung formular(db);
    formular.Werte.Gruppenname[0] = "Neu benannt";
    formular.Werte.GruppenAnzahl = 5;
    EXPECT_FALSE(formular.VorlageHinzufuegen(benenne("verworfen", false)));
    EXPECT_TRUE(formular.VorlageHinzufuegen(benenne("A", true)));
    EXPECT_EQ(angeboteneGruppen.value(0), "Neu benannt");
    EXPECT_EQ(angeboteneAnzahl, 5);
    EXPECT_TRUE(formular.VorlageDuplizieren(formular.AnzahlVorlagen() - 1, benenne("B", true)));
    formular.VerschiebeVorlage(formular.AnzahlVorlagen() - 1, 0);
    ASSERT_EQ(formular.AnzahlVorlagen(), vorher + 2);
    EXPECT_EQ(formular.Vorlage(0).Titel, "B");
    // cancelled: the database keeps its templates
  }
  EXPECT_EQ(db.Stammdaten.Tabellen.Anzahl(), vorher);

  TStammdatenbearbeitung formular(db);
  formular.VorlageHinzufuegen(benenne("A", true));
  formular.VorlageHinzufuegen(benenne("B", true));
  formular.VerschiebeVorlage(formular.AnzahlVorlagen() - 1, 0);
  formular.VorlageEntfernen(formular.AnzahlVorlagen() - 1);
  ASSERT_TRUE(formular.Speichern());
  ASSERT_EQ(db.Stammdaten.Tabellen.Anzahl(), vorher + 1);
  EXPECT_EQ(db.Stammdaten.Tabellen[0].Titel, "B");
}

TEST_F(Stammdatenformular_, HoechstensNeunundneunzigTabellen) {
  TStammdatenbearbeitung formular(db);
  auto ja = [](TTabVorlage&, const QStringList&, int) { return true; };
  while (formular.AnzahlVorlagen() < MaxVorlagen) ASSERT_TRUE(formular.VorlageHinzufuegen(ja));
  EXPECT_FALSE(formular.VorlageHinzufuegen(ja));
  EXPECT_FALSE(formular.VorlageDuplizieren(0, ja));
  EXPECT_EQ(formular.AnzahlVorlagen(), MaxVorlagen);
  EXPECT_EQ(LetzteMeldung(), "Es können höchstens 99 Tabellen angelegt werden.");
}

// ---- archive: copies until OK ----------------------------------------------------------------------

TEST_F(Stammdatenformular_, ArchivmarkierungUndEntfernenErstMitOK) {
  const int anzahl = int(db.Archiv.size());
  ASSERT_GE(anzahl, 2);
  TMitglied* erstes = db.Archiv[0].get();
  const QString zweiter = db.Archiv[1]->NameVorname();
  {
    TStammdatenbearbeitung formular(db);
    ASSERT_TRUE(formular.ArchivSichtbar());
    EXPECT_EQ(formular.Archivzeile(0).value(0), erstes->NameVorname());
    formular.Markiere(0, true);
    EXPECT_EQ(formular.Archivfarbe(0), TArchivfarbe::Rot);
    interaktion.Antworten = {erAbbrechen};
    EXPECT_FALSE(formular.ArchiveintragEntfernen(1));
    EXPECT_TRUE(LetzteMeldung().startsWith("Hiermit entfernen Sie " + db.Archiv[1]->VornameName() + " endgültig."));
    EXPECT_EQ(interaktion.Meldungen.back().knoepfe, kOK | kAbbrechen);
    interaktion.Antworten = {erOK};
    EXPECT_TRUE(formular.ArchiveintragEntfernen(1));
    EXPECT_EQ(formular.AnzahlArchiv(), anzahl - 1);
  }
  EXPECT_EQ(int(db.Archiv.size()), anzahl);
  EXPECT_FALSE(erstes->Selektiert);

  TStammdatenbearbeitung formular(db);
  formular.Markiere(0, true);
  interaktion.Antworten = {erOK};
  formular.ArchiveintragEntfernen(1);
  ASSERT_TRUE(formular.Speichern());
  ASSERT_EQ(int(db.Archiv.size()), anzahl - 1);
  EXPECT_TRUE(db.Archiv[0]->Selektiert);
  EXPECT_EQ(db.AnzahlArchiv(), anzahl - 2);  // the marked one no longer counts
  for (const auto& m : db.Archiv) EXPECT_NE(m->NameVorname(), zweiter);
}

TEST_F(Stammdatenformular_, ArchivLoeschenFragtMitNeinAlsVorgabe) {
  TStammdatenbearbeitung formular(db);
  EXPECT_FALSE(formular.ArchivLeeren());  // the default answers
  EXPECT_EQ(interaktion.Meldungen.back().text, "Achtung: Hier wird das gesamte Archiv unwiderruflich gelöscht.");
  EXPECT_GT(formular.AnzahlArchiv(), 0);
  interaktion.Antworten = {erJa};
  EXPECT_TRUE(formular.ArchivLeeren());
  ASSERT_TRUE(formular.Speichern());
  EXPECT_TRUE(db.Archiv.empty());
  EXPECT_EQ(db.AnzahlArchiv(), 0);
}

TEST_F(Stammdatenformular_, OhneArchivrechtBleibtDasArchivUnberuehrt) {
  TBenutzer* ohne = nullptr;
  for (int i = 0; i < db.Benutzer.Anzahl(); ++i)
    if (!db.Benutzer[i].HatRecht(Recht::Archiv)) ohne = &db.Benutzer[i];
  if (!ohne) GTEST_SKIP() << "Beispielverein ohne Benutzer ohne Archivrecht";
  db.SetzeAktBenutzer(ohne);
  const size_t anzahl = db.Archiv.size();
  TStammdatenbearbeitung formular(db);
  EXPECT_FALSE(formular.ArchivSichtbar());
  EXPECT_EQ(formular.AnzahlArchiv(), 0);
  ASSERT_TRUE(formular.Speichern());
  EXPECT_EQ(db.Archiv.size(), anzahl);
}

// ---- classes and accounts: at once, asking with the number of users ----------------------------------

TEST_F(Stammdatenformular_, EntfernenNenntDieNutzerUndWirktSofort) {
  struct Fall {
    const char* schluessel;
    bool klasse;
  };
  for (const Fall f : {Fall{"E", true}, Fall{"HAUPT", false}}) {
    const QString schluessel = QString::fromLatin1(f.schluessel);
    const int nutzer = f.klasse ? NutzerDerBeitragsklasse(db, schluessel) : NutzerDesVereinskontos(db, schluessel);
    ASSERT_GT(nutzer, 1) << f.schluessel;
    auto entferne = [&](TStammdatenbearbeitung& formular) {
      return f.klasse ? formular.BeitragsklasseEntfernen(schluessel) : formular.VereinskontoEntfernen(schluessel);
    };
    auto vorhanden = [&] {
      return f.klasse ? db.Stammdaten.Beitragsklasse(schluessel) != nullptr
                      : db.Stammdaten.Vereinskonto(schluessel) != nullptr;
    };
    db.Modifiziert = false;
    TStammdatenbearbeitung formular(db);
    EXPECT_FALSE(entferne(formular));  // Cancel is the default
    EXPECT_TRUE(LetzteMeldung().contains("von " + QString::number(nutzer) + " Mitgliedern verwendet"))
        << LetzteMeldung().toStdString();
    EXPECT_TRUE(vorhanden());
    interaktion.Antworten = {erOK};
    EXPECT_TRUE(entferne(formular));
    EXPECT_FALSE(vorhanden());
    EXPECT_TRUE(db.Modifiziert);
    // no OK of the window needed
  }
}

TEST_F(Stammdatenformular_, KlasseHinzufuegenUndAendernWirktOhneOK) {
  {
    TStammdatenbearbeitung formular(db);
    EXPECT_FALSE(formular.BeitragsklasseHinzufuegen([](TBtrKlasse&) { return false; }));
    EXPECT_TRUE(formular.BeitragsklasseHinzufuegen([](TBtrKlasse& k) {
      k.Schluessel = "NEU";
      return true;
    }));
    EXPECT_TRUE(formular.BeitragsklasseAendern("S", [](TBtrKlasse& k) {
      k.Bezeichnung = "Ruheständler";
      return true;
    }));
    EXPECT_TRUE(formular.Beitragsklassen().contains("NEU;"));
  }
  EXPECT_NE(db.Stammdaten.Beitragsklasse("NEU"), nullptr);
  EXPECT_EQ(db.Stammdaten.Beitragsklasse("S")->Bezeichnung, "Ruheständler");
}

// ---- the contribution class dialog ------------------------------------------------------------------

class Beitragsklasse_ : public Stammdatenformular_ {
 protected:
  TBtrKlasse& Klasse(const char* schluessel) { return *db.Stammdaten.Beitragsklasse(QString::fromLatin1(schluessel)); }
};

TEST_F(Beitragsklasse_, LadenZeigtAltersklassenUndBetraegeDeutsch) {
  TBtrKlasse& j = Klasse("J");
  TBeitragsklassenformular formular(db, j);
  EXPECT_EQ(formular.Titel(), "Beitragsklasse bearbeiten");
  EXPECT_EQ(formular.Werte.Anzahl, j.AnzahlAltersklassen());
  EXPECT_EQ(formular.Werte.Zeilen[0].Betrag, BetragText(j.Altersklassen[0]->Betrag));
  EXPECT_TRUE(formular.Werte.Zeilen[0].Betrag.contains(','));
  EXPECT_EQ(formular.VonAlter(1), j.Altersklassen[0]->BisAlter + 1);
  EXPECT_EQ(formular.Werte.FamilienText, "Familienbeitrag");

  TBtrKlasse neu;
  TBeitragsklassenformular leer(db, neu);
  EXPECT_EQ(leer.Titel(), "Beitragsklasse hinzufügen");
  EXPECT_EQ(leer.Bestaetigung(), "Hinzufügen");
}

TEST_F(Beitragsklasse_, UngueltigeEingabeLaesstDieKlasseUnveraendert) {
  struct Fall {
    const char* name;
    std::function<void(TBeitragsklassenwerte&)> setze;
    const char* meldung;
  };
  const Fall faelle[] = {
      {"leerer Schlüssel", [](TBeitragsklassenwerte& w) { w.Schluessel = "  "; }, "Geben Sie bitte einen Schlüssel an."},
      {"Schlüssel einer anderen Klasse, klein geschrieben", [](TBeitragsklassenwerte& w) { w.Schluessel = "s"; },
       "Beitragsschlüssel existiert bereits. Wählen Sie einen anderen!"},
      {"Betrag mit Punkt", [](TBeitragsklassenwerte& w) { w.Zeilen[1].Betrag = "12.50"; },
       "Fehler beim Speichern, bitte überprüfen Sie alle Angaben!"},
      {"Altersgrenzen absteigend",
       [](TBeitragsklassenwerte& w) {
         w.Zeilen[0].BisAlter = 40;
         w.Zeilen[1].BisAlter = 30;
       },
       "Fehler beim Speichern, bitte überprüfen Sie alle Angaben!"},
      {"Familienbetrag leer",
       [](TBeitragsklassenwerte& w) {
         w.Familienbeitrag = true;
         w.FamilienBetrag.clear();
       },
       "Fehler beim Speichern, bitte überprüfen Sie alle Angaben!"},
  };
  TBtrKlasse& j = Klasse("J");
  const int altersklassen = j.AnzahlAltersklassen();
  ASSERT_GE(altersklassen, 2);
  const float betrag = j.Altersklassen[1]->Betrag;
  for (const Fall& f : faelle) {
    TBeitragsklassenformular formular(db, j);
    formular.Werte.Bezeichnung = "geändert";
    f.setze(formular.Werte);
    EXPECT_FALSE(formular.Speichern()) << f.name;
    EXPECT_EQ(LetzteMeldung(), QString::fromUtf8(f.meldung)) << f.name;
    EXPECT_EQ(j.Schluessel, "J") << f.name;
    EXPECT_NE(j.Bezeichnung, "geändert") << f.name;
    EXPECT_EQ(j.AnzahlAltersklassen(), altersklassen) << f.name;
    EXPECT_FLOAT_EQ(j.Altersklassen[1]->Betrag, betrag) << f.name;
  }
}

TEST_F(Beitragsklasse_, SpeichernSchreibtAltersklassenOderEineFamilienklasse) {
  TBtrKlasse& e = Klasse("E");
  TBeitragsklassenformular formular(db, e);
  TBeitragsklassenwerte& w = formular.Werte;
  w.Schluessel = " e ";  // its own key, lower case
  w.Anzahl = 2;
  w.Zeilen[0] = {17, "Jugend", "1.020,5"};
  w.Zeilen[1] = {150, "Erwachsene", "60"};
  w.Hoechstzahl = true;
  w.Zahl = 3;
  w.Teilberechnung = 13;
  ASSERT_TRUE(formular.Speichern());
  EXPECT_EQ(e.Schluessel, "E");
  ASSERT_EQ(e.AnzahlAltersklassen(), 2);
  EXPECT_FLOAT_EQ(e.Altersklassen[0]->Betrag, 1020.5f);
  EXPECT_EQ(e.Altersklasse(18), e.Altersklassen[1].get());
  EXPECT_EQ(e.FamilienMax, 3);
  EXPECT_EQ(e.FamilienIst, 0);
  EXPECT_EQ(e.Teilberechnung, 13);

  TBeitragsklassenformular familie(db, e);
  familie.Werte.Familienbeitrag = true;
  familie.Werte.FamilienBetrag = "180,00";
  ASSERT_TRUE(familie.Speichern());
  ASSERT_EQ(e.AnzahlAltersklassen(), 1);
  EXPECT_EQ(e.Altersklassen[0]->BisAlter, 0);
  EXPECT_FLOAT_EQ(e.Altersklassen[0]->Betrag, 180.0f);
  EXPECT_EQ(e.Altersklassen[0]->Verwendungszweck, "Familienbeitrag");

  // loaded again, the family page shows the amount and row 1 is reset
  TBeitragsklassenformular wieder(db, e);
  EXPECT_EQ(wieder.Werte.FamilienBetrag, "180,00");
  EXPECT_EQ(wieder.Werte.Zeilen[0].BisAlter, 150);
  EXPECT_EQ(wieder.Werte.Zahl, 3);
}

TEST_F(Beitragsklasse_, UmschluesselnFragtMitDerZahlDerNutzer) {
  TBtrKlasse& e = Klasse("E");
  const int nutzer = MitSchluessel("E");
  ASSERT_GT(nutzer, 1);
  TBeitragsklassenformular formular(db, e);
  formular.Werte.Schluessel = "ERW";
  EXPECT_FALSE(formular.Speichern());  // No is the default
  EXPECT_TRUE(LetzteMeldung().startsWith("Die Beitragsklasse \"E\" wird von " + QString::number(nutzer) +
                                         " Mitgliedern verwendet."));
  EXPECT_EQ(e.Schluessel, "E");
  interaktion.Antworten = {erJa};
  EXPECT_TRUE(formular.Speichern());
  EXPECT_EQ(e.Schluessel, "ERW");
  EXPECT_EQ(MitSchluessel("E"), nutzer);  // members keep their key
}

// ---- the club account dialog -----------------------------------------------------------------------

TEST_F(Stammdatenformular_, KontoformularPrueftSchluesselUndSpeichertGepolstert) {
  TVerzeichnisOrdner ordner({TTestbank("37040044", "13", "Commerzbank", "000000")});
  TBank bank{QStringList{ordner.Pfad()}};
  TVereinskonto konto;
  db.Stammdaten.Vereinsbezeichnung = "SV Test";
  TKontoformular formular(db, konto, &bank);
  EXPECT_EQ(formular.Titel(), "Vereinskonto hinzufügen");
  EXPECT_FALSE(formular.Speichern());
  EXPECT_EQ(LetzteMeldung(), "Geben Sie bitte einen Schlüssel an.");
  formular.Werte.Schluessel = "haupt";
  EXPECT_FALSE(formular.Speichern());
  EXPECT_EQ(LetzteMeldung(), "Kontoschlüssel existiert bereits. Wählen Sie einen anderen!");

  formular.Werte.Schluessel = "neu";
  formular.Werte.Bankleitzahl = "370 400 44";
  formular.Werte.Kontonummer = "532 013 000";
  EXPECT_TRUE(formular.IBANVorschlagen());
  EXPECT_EQ(formular.Werte.IBAN, "DE89 3704 0044 0532 0130 00");
  EXPECT_TRUE(formular.InhaberVorschlagen());
  EXPECT_EQ(formular.Werte.Kontoinhaber, "SV Test");
  EXPECT_TRUE(formular.BanknameVorschlagen());
  EXPECT_EQ(formular.Werte.Bankname, "Commerzbank");
  ASSERT_TRUE(formular.Speichern());
  EXPECT_EQ(konto.Schluessel, "NEU");
  EXPECT_EQ(konto.Bankleitzahl, "37040044");
  EXPECT_EQ(konto.Kontonummer, "0532013000");
  EXPECT_EQ(konto.IBAN, "DE89370400440532013000");
}

TEST_F(Stammdatenformular_, KontoUmschluesselnFragtMitDerZahlDerNutzer) {
  TVereinskonto& haupt = *db.Stammdaten.Vereinskonto("HAUPT");
  const int nutzer = NutzerDesVereinskontos(db, "HAUPT");
  ASSERT_GT(nutzer, 1);
  TKontoformular formular(db, haupt, nullptr);
  formular.Werte.Schluessel = "H";
  EXPECT_FALSE(formular.Speichern());
  EXPECT_TRUE(LetzteMeldung().startsWith("Das Vereinskonto \"HAUPT\" wird von " + QString::number(nutzer)));
  EXPECT_EQ(interaktion.Meldungen.back().knoepfe, kJa | kNein);
  EXPECT_EQ(haupt.Schluessel, "HAUPT");
  interaktion.Antworten = {erJa};
  EXPECT_TRUE(formular.Speichern());
  EXPECT_EQ(haupt.Schluessel, "H");
}

}  // namespace

TEST_F(Stammdatenformular_, NichtSpeicherbareZeichenNurMitZustimmungErsetzt) {
  const QString vorher = db.Stammdaten.Vereinsbezeichnung;
  {
    TStammdatenbearbeitung formular(db);
    formular.Werte.Gruppenname[2] = "Gruppa Łódź";
    interaktion.Antworten = {erNein};
    EXPECT_FALSE(formular.Speichern());
    EXPECT_TRUE(LetzteMeldung().contains("Das Feld „Gruppe 3“")) << LetzteMeldung().toStdString();
    EXPECT_FALSE(db.Modifiziert);
  }
  TStammdatenbearbeitung formular(db);
  formular.Werte.Vereinsbezeichnung = "SK Şişli";
  interaktion.Antworten = {erJa};
  EXPECT_TRUE(formular.Speichern());
  EXPECT_EQ(db.Stammdaten.Vereinsbezeichnung, "SK Sisli");
  EXPECT_NE(db.Stammdaten.Vereinsbezeichnung, vorher);
}
