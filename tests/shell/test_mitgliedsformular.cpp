// The member edit form without a window: the checks of OK in their order,
// writing back page by page as the rights allow, the input helpers and the
// add, duplicate and edit flows.

#include "shell/U_Mitgliedsformular.h"

#include "tools/U_Beispielverein.h"
#include "core/U_OLA.h"
#include "base/U_Datum.h"

#include "hilfe/Beispieldaten.h"
#include "hilfe/TestInteraktion.h"
#include "payments/BankTestdaten.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class Mitgliedsformular : public ::testing::Test {
 protected:
  void SetUp() override {
    SetzeHeuteFuerTests(Beispielverein::Bezugstag());
    ErzeugeBeispieldatenbank(db, 6, 11);
    db.SetzeAktBenutzer(db.Administrator());
    mitglied = &HaengeMaxMusterAn(db);
    formular.Laden(*mitglied);
    GueltigeLastschrift(formular.Werte);
  }

  // A complete direct debit as a user would type it.
  static void GueltigeLastschrift(TMitgliedsformular& w) {
    w.Zahlart = zaLastschrift;
    w.Bankleitzahl = QStringLiteral("370 400 44");
    w.Kontonummer = QStringLiteral("532 013 000");
    w.IBAN = QStringLiteral("DE89 3704 0044 0532 0130 00");
    w.Mandatsreferenz = QStringLiteral("100M010180");
    w.Mandatsdatum = QStringLiteral("01.02.2014");
    w.Kontoinhaber = QStringLiteral("Muster, Max");
    w.Empfaengerkonto = QStringLiteral("HAUPT");
  }

  // The administrator always has every right: another user with only these.
  void NurRechte(quint32 rechte) {
    TBenutzer* kasse = db.BenutzerNach(QString::fromLatin1(Beispielverein::KasseName), 0);
    kasse->Rechte = rechte;
    db.SetzeAktBenutzer(kasse);
    formular.Laden(*mitglied);
    GueltigeLastschrift(formular.Werte);
  }

  QString LetzteMeldung() const { return interaktion.Meldungen.empty() ? QString() : interaktion.Meldungen.back().text; }

  TTestInteraktion interaktion;
  TOLA db;
  TMitglied* mitglied = nullptr;
  TMitgliedsbearbeitung formular{db, nullptr};
};

// Paid by the member with the number typed in, without bank details.
void ZahltUeber(TMitgliedsformular& w, const QString& zahlernummer) {
  w.Zahlart = zaMitfinanziert;
  w.Bankleitzahl = w.Kontonummer = w.IBAN = "";
  w.Zahlernummer = zahlernummer;
}

struct TOKFall {
  const char* name;
  std::function<void(TMitgliedsbearbeitung&)> aendern;
  QString meldung;  // empty: OK passes without a message
};

TEST_F(Mitgliedsformular, OKPrueftInDerVorgeschriebenenReihenfolge) {
  const quint16 eigene = 100;
  const std::vector<TOKFall> faelle = {
      {"gültig", [](auto&) {}, {}},
      {"Nachname leer", [](auto& f) { f.Werte.Nachname = "  "; }, "Geben Sie bitte einen Nachnamen ein!"},
      {"Vorname leer, Nachname zuerst", [](auto& f) { f.Werte.Nachname = f.Werte.Vorname = ""; },
       "Geben Sie bitte einen Nachnamen ein!"},
      {"Vorname leer", [](auto& f) { f.Werte.Vorname = " "; }, "Geben Sie bitte einen Vornamen ein!"},
      {"Eintritt vor Geburt", [](auto& f) { f.Werte.Eintrittsdatum = f.Werte.Geburtsdatum - 1; },
       "Das Eintrittsdatum darf nicht vor dem Geburtsdatum liegen."},
      {"Schlüssel unbekannt", [](auto& f) { f.Werte.Beitragsschluessel = "XX"; },
       "Geben Sie bitte einen gültigen Beitragsschlüssel an."},
      {"Schlüssel mit Leerzeichen", [](auto& f) { f.Werte.Beitragsschluessel = " E "; }, {}},
      {"Lastschrift ohne Bankdaten",
       [](auto& f) { f.Werte.Bankleitzahl = f.Werte.Kontonummer = f.Werte.IBAN = " "; },
       "Geben Sie bitte eine Bankverbindung an oder stellen Sie die Zahlmethode um!"},
      {"nur IBAN genügt als Bankverbindung", [](auto& f) { f.Werte.Bankleitzahl = f.Werte.Kontonummer = ""; }, {}},
      {"BIC falsch", [](auto& f) { f.Werte.BIC = "UBSW CH"; }, "Der BIC \"UBSWCH\" ist ungültig."},
      {"BIC klein mit Leerzeichen", [](auto& f) { f.Werte.BIC = "ubsw chzh 80a"; }, {}},
      {"Mandatsreferenz leer", [](auto& f) { f.Werte.Mandatsreferenz = " "; },
       "Bitte geben Sie eine Mandatsreferenznummer an!"},
      {"Mandatsdatum leer", [](auto& f) { f.Werte.Mandatsdatum = ""; }, "Ungültiges oder kein Mandatsdatum angegeben."},
      {"Mandatsdatum falsch", [](auto& f) { f.Werte.Mandatsdatum = "30.02.2014"; },
       "Ungültiges oder kein Mandatsdatum angegeben."},
      {"Kontoinhaber leer", [](auto& f) { f.Werte.Kontoinhaber = ""; }, "Geben Sie bitte einen Kontoinhaber an!"},
      {"Empfängerkonto unbekannt", [](auto& f) { f.Werte.Empfaengerkonto = "XYZ"; },
       "Geben Sie bitte einen gültigen Empfängerkontoschlüssel an!"},
      {"Zahler eigene Nummer", [&](auto& f) { ZahltUeber(f.Werte, QString::number(eigene)); },
       "Als zahlende Mitgliedsnummer darf nicht die Nummer des aktuellen Mitglieds eingegeben werden."},
      {"Zahler 0", [](auto& f) { ZahltUeber(f.Werte, "0"); },
       "Bitte eine zahlende Mitgliedsnummer eingeben!"},
      {"Zahler leer", [](auto& f) { ZahltUeber(f.Werte, ""); },
       "Bitte eine zahlende Mitgliedsnummer eingeben!"},
      {"Zahler 1,5", [](auto& f) { ZahltUeber(f.Werte, "1,5"); },
       "Ungültige Mitgliedsnummer für das zahlende Mitglied eingegeben."},
      {"Zahler über 65535", [](auto& f) { ZahltUeber(f.Werte, "65536"); },
       "Ungültige Mitgliedsnummer für das zahlende Mitglied eingegeben."},
      {"Zahler nicht vorhanden", [](auto& f) { ZahltUeber(f.Werte, "4711"); },
       "Die als zahlendes Mitglied angegebene Mitgliedsnummer 4711 ist ungültig, weil dieses Mitglied nicht "
       "vorhanden ist."},
      {"Austrittsdatum falsch", [](auto& f) { f.Werte.Austrittsdatum = "31.02.2025"; }, "Ungültiges Austrittsdatum."},
      {"Austrittsdatum gültig", [](auto& f) { f.Werte.Austrittsdatum = "31.03.2025"; }, {}},
      {"Archiv prüft keine Beitragsdaten",
       [](auto& f) {
         f.Archivmodus = true;
         f.Werte.Beitragsschluessel = "XX";
         f.Werte.Kontoinhaber = "";
       },
       {}},
  };
  for (const TOKFall& fall : faelle) {
    SCOPED_TRACE(fall.name);
    formular.Laden(*mitglied);
    GueltigeLastschrift(formular.Werte);
    interaktion.Meldungen.clear();
    fall.aendern(formular);
    const bool ok = formular.PruefeOK();
    EXPECT_EQ(ok, fall.meldung.isEmpty());
    EXPECT_EQ(LetzteMeldung(), fall.meldung);
  }
}

TEST_F(Mitgliedsformular, ZahlerMussSelbstZahlen) {
  TMitglied& zahler = *db.MitgliedNr(1).Mitglied;
  zahler.Zahler.reset();
  TMitglied& bezahlter = *db.MitgliedNr(2).Mitglied;
  bezahlter.Zahler = std::make_unique<TVerweisMitgl>();
  bezahlter.Zahler->SetzeMitglied(&zahler);
  ZahltUeber(formular.Werte, QStringLiteral("2"));
  EXPECT_FALSE(formular.PruefeOK());
  EXPECT_TRUE(LetzteMeldung().startsWith("Das aktuelle Mitglied darf nur auf ein selbstzahlendes Mitglied verweisen"));
  formular.Werte.Zahlernummer = QStringLiteral("001");
  EXPECT_TRUE(formular.PruefeOK());
  formular.Speichern();
  ASSERT_TRUE(mitglied->HatZahler());
  EXPECT_EQ(mitglied->ZahlerZiel(), &zahler);
  EXPECT_FALSE(mitglied->Konto);
}

TEST_F(Mitgliedsformular, RechnungMitBankverbindungFragtUndLoeschtSie) {
  formular.Werte.Zahlart = zaRechnung;
  interaktion.Antworten = {erNein};
  EXPECT_FALSE(formular.PruefeOK());
  ASSERT_EQ(interaktion.Meldungen.size(), 1u);
  EXPECT_EQ(interaktion.Meldungen[0].art, mtFrage);
  EXPECT_TRUE(interaktion.Meldungen[0].text.startsWith("Als Zahlungmethode wurde nicht Lastschrift gewählt"));

  interaktion.Antworten = {erJa};
  EXPECT_TRUE(formular.PruefeOK());
  formular.Speichern();
  EXPECT_EQ(mitglied->Zahlart, zaRechnung);
  EXPECT_FALSE(mitglied->Konto);
}

TEST_F(Mitgliedsformular, SpeichertKontoAufgefuellt) {
  formular.Werte.Bankleitzahl = QStringLiteral("123 456 7");
  formular.Werte.Kontonummer = QString();
  formular.Werte.Empfaengerkonto = QStringLiteral(" HAUPT ");
  formular.Werte.Nachname = QStringLiteral("  Muster-Neu ");
  formular.Speichern();
  ASSERT_TRUE(mitglied->Konto);
  EXPECT_EQ(mitglied->Konto->Bankleitzahl, "01234567");
  EXPECT_EQ(mitglied->Konto->Kontonummer, "0000000000");
  EXPECT_EQ(mitglied->Konto->IBAN, "DE89370400440532013000");
  EXPECT_EQ(mitglied->Konto->Mandatsdatum, TagAus(2014, 2, 1));
  EXPECT_EQ(mitglied->Konto->Empfaengerkonto, "HAUPT");
  EXPECT_EQ(mitglied->Nachname, "Muster-Neu");
  EXPECT_EQ(mitglied->Zahlart, zaLastschrift);
}

// The account is rebuilt from the form: the BIC comes from it, what the bank
// last collected stays, whatever was changed.
TEST_F(Mitgliedsformular, SpeichernBehaeltDenLetztenEinzug) {
  mitglied->Konto = std::make_unique<TMitgliedskonto>();
  mitglied->Konto->EingezogenIBAN = QStringLiteral("DE02120300000000202051");
  mitglied->Konto->EingezogenMandatsreferenz = QStringLiteral("ALT-1");
  formular.Laden(*mitglied);
  GueltigeLastschrift(formular.Werte);
  formular.Werte.BIC = QStringLiteral("cobade ffxxx");
  formular.Speichern();
  ASSERT_TRUE(mitglied->Konto);
  EXPECT_EQ(mitglied->Konto->BIC, "COBADEFFXXX");
  EXPECT_EQ(mitglied->Konto->EingezogenIBAN, "DE02120300000000202051");
  EXPECT_EQ(mitglied->Konto->EingezogenMandatsreferenz, "ALT-1");
}

TEST_F(Mitgliedsformular, ArchivmodusBehaeltWederKontoNochZahler) {
  formular.Archivmodus = true;
  formular.Speichern();
  EXPECT_FALSE(mitglied->Konto);
  EXPECT_FALSE(mitglied->Zahler);
  EXPECT_EQ(mitglied->Zahlart, zaLastschrift);
}

TEST_F(Mitgliedsformular, NurGruppenrechtSpeichertNurGruppen) {
  NurRechte(Recht::Gruppen);
  const TSeitenfreigabe s = formular.Seiten();
  EXPECT_FALSE(s.Persoenlich);
  EXPECT_TRUE(s.Gruppen);
  EXPECT_FALSE(s.Beitrag);
  EXPECT_FALSE(s.Austritt);
  formular.Werte.Nachname.clear();  // no name check without the personal page
  formular.Werte.Gruppen = 0b101;
  formular.Werte.Austrittsdatum = QStringLiteral("kein Datum");
  EXPECT_TRUE(formular.PruefeOK());
  EXPECT_TRUE(interaktion.Meldungen.empty());
  formular.Speichern();
  EXPECT_EQ(mitglied->Gruppen, 0b101u);
  EXPECT_EQ(mitglied->Nachname, "Muster");
  EXPECT_EQ(mitglied->Zahlart, zaRechnung);
  EXPECT_FALSE(mitglied->Konto);
}

TEST_F(Mitgliedsformular, BeitragsseiteNurMitAnzeigerecht) {
  // May edit contributions but not see them: the page is neither checked nor stored.
  NurRechte(Recht::PersoenlicheDaten | Recht::BeitragBearbeiten);
  EXPECT_TRUE(formular.Seiten().Beitrag);
  EXPECT_FALSE(formular.Seiten().BeitragSichtbar);
  formular.Werte.Beitragsschluessel = QStringLiteral("XX");
  formular.Werte.Vorname = QStringLiteral("Moritz");
  EXPECT_TRUE(formular.PruefeOK());
  formular.Speichern();
  EXPECT_EQ(mitglied->Vorname, "Moritz");
  EXPECT_EQ(mitglied->Beitragsschluessel, "E");
  EXPECT_FALSE(mitglied->Konto);
}

TEST_F(Mitgliedsformular, AustrittVermerktUndEntferntDenEntferner) {
  formular.Werte.Austrittsdatum = QStringLiteral("31.12.2025");
  formular.Werte.Austrittsgrund = QStringLiteral(" Todesfall ");
  formular.Speichern();
  EXPECT_EQ(mitglied->Austrittsdatum, TagAus(2025, 12, 31));
  EXPECT_EQ(mitglied->Austrittsgrund, "Todesfall");
  EXPECT_TRUE(mitglied->Entferner.IstBenutzer(db.Administrator()));
  EXPECT_TRUE(formular.Entfernung().Sichtbar);
  EXPECT_EQ(formular.Entfernung().Durch, "durch Administrator");

  formular.Laden(*mitglied);
  formular.Werte.Austrittsdatum.clear();
  formular.Speichern();
  EXPECT_EQ(mitglied->Austrittsdatum, 0);
  EXPECT_EQ(mitglied->Entferner.ID, 0);
}

TEST_F(Mitgliedsformular, GruppennameAendertSichErstMitOK) {
  const QString alt = db.Stammdaten.GruppenName(2);
  db.Modifiziert = false;
  db.KennwortBestaetigt = true;  // the rights check would ask for the password
  EXPECT_TRUE(formular.DarfGruppeUmbenennen());
  formular.BenenneGruppeUm(2, QStringLiteral("Neue Gruppe"));
  EXPECT_EQ(formular.Gruppenname(2), "Neue Gruppe");
  EXPECT_EQ(db.Stammdaten.GruppenName(2), alt);
  EXPECT_FALSE(db.Modifiziert);
  formular.Speichern();
  EXPECT_EQ(db.Stammdaten.GruppenName(2), "Neue Gruppe");
  EXPECT_TRUE(db.Modifiziert);

  NurRechte(Recht::Gruppen);
  EXPECT_FALSE(formular.DarfGruppeUmbenennen());
}

TEST_F(Mitgliedsformular, LadenFormatiertKontoUndZahler) {
  mitglied->Konto = std::make_unique<TMitgliedskonto>();
  mitglied->Konto->Bankleitzahl = QStringLiteral("37040044");
  mitglied->Konto->Kontonummer = QStringLiteral("0532013000");
  mitglied->Konto->IBAN = QStringLiteral("DE89370400440532013000");
  mitglied->VorlZahldatum = TagAus(2025, 12, 31);
  mitglied->Zahler = std::make_unique<TVerweisMitgl>();
  mitglied->Zahler->Mitgliedsnummer = 1;
  mitglied->Zahler->Geburtsdatum = 3;  // matches nobody
  formular.Laden(*mitglied);
  EXPECT_EQ(formular.Werte.Bankleitzahl, "370 400 44");
  EXPECT_EQ(formular.Werte.Kontonummer, "532 013 000");
  EXPECT_EQ(formular.Werte.IBAN, "DE89 3704 0044 0532 0130 00");
  EXPECT_EQ(formular.Werte.Mandatsdatum, "");
  EXPECT_EQ(formular.Werte.Zahlernummer, "?");
  EXPECT_TRUE(formular.Werte.VorlaeufigGesetzt);
  EXPECT_EQ(formular.Werte.VorlaeufigText, "vorläufig bis zum 31.12.2025 bezahlt");
  EXPECT_EQ(formular.Werte.EhrenmitgliedSeit, "");
}

TEST_F(Mitgliedsformular, EingabehilfenFuerDaten) {
  struct TFall {
    qint32 eintritt, gezahltBis;
    qint32 gezahltDanach;
    QString mandatsdatumVorschlag;
  };
  const std::vector<TFall> faelle = {
      {TagAus(2010, 3, 15), 36525, TagAus(2010, 3, 14), "20.01.2014"},
      {TagAus(2012, 5, 1), 36525, TagAus(2012, 4, 30), "20.01.2014"},
      {TagAus(2014, 1, 20), TagAus(2020, 12, 31), TagAus(2020, 12, 31), "20.01.2014"},
      {TagAus(2016, 7, 1), TagAus(2020, 12, 31), TagAus(2020, 12, 31), "01.07.2016"},
  };
  for (const TFall& f : faelle) {
    SCOPED_TRACE(DatumText(f.eintritt).toStdString());
    formular.Werte.Eintrittsdatum = f.eintritt;
    formular.Werte.GezahltBis = f.gezahltBis;
    formular.EintrittsdatumVerlassen();
    EXPECT_EQ(formular.Werte.GezahltBis, f.gezahltDanach);
    formular.Werte.Mandatsdatum.clear();
    EXPECT_TRUE(formular.MandatsdatumVorschlagen());
    EXPECT_EQ(formular.Werte.Mandatsdatum, f.mandatsdatumVorschlag);
    EXPECT_FALSE(formular.MandatsdatumVorschlagen());  // only into an empty field
  }

  QString text = TMitgliedsbearbeitung::DatumsEingabe(QStringLiteral("1,2,2015"));
  EXPECT_TRUE(TMitgliedsbearbeitung::DatumsfeldVerlassen(text));
  EXPECT_EQ(text, "01.02.2015");
  text = QStringLiteral("32.1.2015");
  EXPECT_FALSE(TMitgliedsbearbeitung::DatumsfeldVerlassen(text));
  EXPECT_EQ(LetzteMeldung(), "Ungültiges Datum!");
}

TEST_F(Mitgliedsformular, EingabehilfenFuerKonto) {
  TVerzeichnisOrdner ordner({TTestbank("37040044", "13", "Commerzbank", "000000")});
  TBank bank{QStringList{ordner.Pfad()}};
  TMitgliedsbearbeitung mitBank(db, &bank);
  mitBank.Laden(*mitglied);
  TMitgliedsformular& w = mitBank.Werte;
  w.Zusatz = QStringLiteral("jun.");
  EXPECT_TRUE(mitBank.KontoinhaberVorschlagen());
  EXPECT_EQ(w.Kontoinhaber, "Muster, Max jun.");
  EXPECT_FALSE(mitBank.KontoinhaberVorschlagen());

  w.Geburtsdatum = TagAus(1980, 1, 1);
  EXPECT_TRUE(mitBank.MandatsreferenzVorschlagen());
  EXPECT_EQ(w.Mandatsreferenz, mitglied->MandatsreferenzVorschlag("Max", TagAus(1980, 1, 1)));

  w.Bankleitzahl = QStringLiteral("370 400 44");
  w.Kontonummer = QStringLiteral("532 013 000");
  EXPECT_TRUE(mitBank.IBANVorschlagen());
  EXPECT_EQ(w.IBAN, "DE89 3704 0044 0532 0130 00");
  mitBank.BanknameAktualisieren();
  EXPECT_EQ(w.Bankname, "Commerzbank");

  EXPECT_TRUE(TMitgliedsbearbeitung::PostleitzahlVollstaendig("12345"));
  EXPECT_FALSE(TMitgliedsbearbeitung::PostleitzahlVollstaendig("1234"));
}

TEST_F(Mitgliedsformular, BankpruefungGehoertZuOK) {
  TVerzeichnisOrdner ordner({TTestbank("37040044", "13", "Commerzbank", "000000")});
  TBank bank{QStringList{ordner.Pfad()}};
  TMitgliedsbearbeitung mitBank(db, &bank);
  mitBank.Laden(*mitglied);
  GueltigeLastschrift(mitBank.Werte);
  EXPECT_TRUE(mitBank.PruefeOK());
  EXPECT_TRUE(interaktion.Meldungen.empty());

  // A bank code of seven digits is the directory's finding, before the
  // mandate checks; the stored code would be padded, the typed one is not.
  mitBank.Werte.Bankleitzahl = QStringLiteral("370 400 4");
  mitBank.Werte.Mandatsreferenz.clear();
  EXPECT_FALSE(mitBank.PruefeOK());
  EXPECT_EQ(LetzteMeldung(), "Eine Bankleitzahl ist immer achtstellig. Prüfen Sie bitte Ihre Eingabe!");
}

TEST_F(Mitgliedsformular, Zahlernummern) {
  const std::vector<std::pair<QString, int>> faelle = {
      {"", 0},   {"0", 0},        {"7", 7},      {" 007 ", 7},     {"65535", 65535},
      {"65536", -1}, {"99999", -1}, {"123456", -1}, {"1,5", -1},     {"-3", -1},   {"?", -1},
  };
  for (const auto& [text, nummer] : faelle) EXPECT_EQ(::Mitgliedsformular::Zahlernummer(text), nummer) << text.toStdString();
}

// ---- flows --------------------------------------------------------------------------------------------

TEST_F(Mitgliedsformular, HinzufuegenAbbrechenLaesstDieListe) {
  const int vorher = db.AnzahlMitglieder();
  QString titel;
  bool austrittSichtbar = true;
  EXPECT_EQ(NeuesMitglied(db, nullptr, 0,
                          [&](TMitgliedsbearbeitung& f) {
                            titel = f.Titel;
                            austrittSichtbar = f.Seiten().AustrittSichtbar;
                            return false;
                          }),
            nullptr);
  EXPECT_EQ(db.AnzahlMitglieder(), vorher);
  EXPECT_EQ(titel, "Mitglied " + TMitglied::NummerText(7, &db) + " hinzufügen");
  EXPECT_FALSE(austrittSichtbar);

  TMitglied* neu = NeuesMitglied(db, nullptr, 0, [](TMitgliedsbearbeitung& f) {
    f.Werte.Nachname = QStringLiteral("Neu");
    f.Werte.Vorname = QStringLiteral("Nina");
    f.Werte.Zahlart = zaRechnung;
    f.Werte.Beitragsschluessel = QStringLiteral("E");
    f.Werte.Bankleitzahl = f.Werte.Kontonummer = f.Werte.IBAN = "";
    return f.PruefeOK();
  });
  ASSERT_NE(neu, nullptr);
  EXPECT_EQ(db.AnzahlMitglieder(), vorher + 1);
  EXPECT_EQ(neu->Mitgliedsnummer, 7);
  EXPECT_EQ(neu->Nachname, "Neu");
  EXPECT_TRUE(neu->Ersteller.IstBenutzer(db.Administrator()));
}

TEST_F(Mitgliedsformular, DuplizierenLeertVornameUndGeburtsdatum) {
  const int vorher = db.AnzahlMitglieder();
  TMitgliedsformular gesehen;
  QString titel;
  EXPECT_EQ(DupliziereMitglied(db, nullptr, *mitglied,
                               [&](TMitgliedsbearbeitung& f) {
                                 gesehen = f.Werte;
                                 titel = f.Titel;
                                 return false;
                               }),
            nullptr);
  EXPECT_EQ(db.AnzahlMitglieder(), vorher);
  EXPECT_EQ(titel, "Mitglied " + TMitglied::NummerText(7, &db) + " hinzufügen (dupliziert)");
  EXPECT_EQ(gesehen.Vorname, "");
  EXPECT_EQ(gesehen.Geburtsdatum, 2);
  EXPECT_EQ(gesehen.Nachname, "Muster");

  TMitglied* kopie = DupliziereMitglied(db, nullptr, *mitglied, [](TMitgliedsbearbeitung& f) {
    f.Werte.Vorname = QStringLiteral("Moritz");
    f.Werte.Zahlart = zaRechnung;
    f.Werte.Bankleitzahl = f.Werte.Kontonummer = f.Werte.IBAN = "";
    return f.PruefeOK();
  });
  ASSERT_NE(kopie, nullptr);
  EXPECT_EQ(db.AnzahlMitglieder(), vorher + 1);
  EXPECT_EQ(kopie->Vorname, "Moritz");
  EXPECT_EQ(kopie->Bearbeiter.ID, 0);
}

TEST_F(Mitgliedsformular, BearbeitenNurMitOK) {
  const auto bearbeite = [&](bool ok) {
    return BearbeiteMitglied(db, nullptr, *mitglied, false, [ok](TMitgliedsbearbeitung& f) {
      f.Werte.Vorname = QStringLiteral("Maximilian");
      return ok;
    });
  };
  EXPECT_FALSE(bearbeite(false));
  EXPECT_EQ(mitglied->Vorname, "Max");
  EXPECT_EQ(mitglied->Bearbeiter.ID, 0);
  EXPECT_TRUE(bearbeite(true));
  EXPECT_EQ(mitglied->Vorname, "Maximilian");
  EXPECT_TRUE(mitglied->Bearbeiter.IstBenutzer(db.Administrator()));

  QString titel;
  BearbeiteMitglied(db, nullptr, *mitglied, false, [&](TMitgliedsbearbeitung& f) {
    titel = f.Titel;
    return false;
  });
  EXPECT_EQ(titel, "Mitglied " + mitglied->NummerText() + " bearbeiten: Muster, Maximilian");
}

}  // namespace

namespace {

TEST_F(Mitgliedsformular, OKBietetFuerNichtSpeicherbareZeichenDenErsatzAn) {
  struct Fall {
    QString nachname;
    int antwort;  // to "Ersetzen durch ...?"; 0: no question
    bool ok;
    QString danach;
    const char* meldung;
  } faelle[] = {
      {"Yılmaz-Şahin", erJa, true, "Yilmaz-Sahin", "„ı“ (U+0131), „Ş“ (U+015E)"},
      {"Yılmaz-Şahin", erNein, false, "Yılmaz-Şahin", "Ersetzen durch „Yilmaz-Sahin“?"},
      {"Nagy Ő", erJa, true, "Nagy Ö", "„Ő“"},
      {"王 Wang", 0, false, "王 Wang", "Für „王“ (U+738B) gibt es keinen ähnlichen Buchstaben"},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.nachname.toStdString());
    formular.Werte.Nachname = f.nachname;
    interaktion.Meldungen.clear();
    if (f.antwort) interaktion.Antworten = {f.antwort};
    EXPECT_EQ(formular.PruefeOK(), f.ok);
    EXPECT_EQ(formular.Werte.Nachname, f.danach);
    ASSERT_FALSE(interaktion.Meldungen.empty());
    EXPECT_TRUE(interaktion.Meldungen.front().text.contains("Das Feld „Nachname“"));
    EXPECT_TRUE(interaktion.Meldungen.front().text.contains(QString::fromUtf8(f.meldung)))
        << interaktion.Meldungen.front().text.toStdString();
  }
  // What OK let through is stored and saved as typed.
  formular.Werte.Nachname = "Łukasz";
  interaktion.Antworten = {erJa};
  ASSERT_TRUE(formular.PruefeOK());
  formular.Speichern();
  EXPECT_EQ(mitglied->Nachname, "Lukasz");
}

}  // namespace
