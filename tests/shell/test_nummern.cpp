#include "shell/U_Nummern.h"

#include "core/U_Mitglied.h"
#include "core/U_OLA.h"
#include "base/U_Datum.h"

#include "hilfe/TestInteraktion.h"

#include <gtest/gtest.h>

namespace {

class Nummernwerkzeuge : public ::testing::Test {
 protected:
  void SetUp() override {
    SetzeHeuteFuerTests(TagAus(2024, 1, 15));
    db.Erzeuge(false, true);
  }
  void TearDown() override { EchteUhrVerwenden(); }

  TMitglied& Neu(quint16 nummer, const QString& name) {
    auto m = TMitglied::Neu(db, nummer);
    m->Nachname = name;
    m->Vorname = QStringLiteral("Eva");
    return db.HaengeAn(std::move(m));
  }
  void ZahltFuer(TMitglied& zahler, TMitglied& kind) {
    kind.Zahlart = zaMitfinanziert;
    kind.Zahler = std::make_unique<TVerweisMitgl>();
    kind.Zahler->SetzeMitglied(&zahler);
  }
  QString LetzteMeldung() const { return interaktion.Meldungen.empty() ? QString() : interaktion.Meldungen.back().text; }
  std::vector<quint16> Nummernliste() const {
    std::vector<quint16> n;
    for (const auto& m : db.Mitglieder) n.push_back(m->Mitgliedsnummer);
    return n;
  }

  TTestInteraktion interaktion;
  TOLA db;
};

}  // namespace

TEST_F(Nummernwerkzeuge, LiesZahlPrueftUeberlauf) {
  int z = -1;
  EXPECT_TRUE(Nummern::LiesZahl("65535", 65535, z));
  EXPECT_EQ(z, 65535);
  EXPECT_FALSE(Nummern::LiesZahl("65536", 65535, z));
  EXPECT_FALSE(Nummern::LiesZahl("99999999999999999999999", 2147483647, z));
  EXPECT_FALSE(Nummern::LiesZahl("", 10, z));
  EXPECT_FALSE(Nummern::LiesZahl("-1", 10, z));
  EXPECT_FALSE(Nummern::LiesZahl("1,5", 10, z));
}

TEST_F(Nummernwerkzeuge, NeuvergabeGibtNummernInListenfolgeUndFolgtDenZahlern) {
  TMitglied& a = Neu(5, "A");
  TMitglied& b = Neu(1, "B");
  TMitglied& c = Neu(9, "C");
  ZahltFuer(a, c);
  interaktion.Antworten = {erOK};
  EXPECT_TRUE(Nummern::NeuVergeben(db, "100", "10"));
  EXPECT_EQ(Nummernliste(), (std::vector<quint16>{100, 110, 120}));
  EXPECT_EQ(c.Zahler->GetZiel(db), &a);
  EXPECT_EQ(b.Mitgliedsnummer, 110);
  EXPECT_TRUE(LetzteMeldung().startsWith("Inklusive Querverweisen wurden "));
  EXPECT_TRUE(LetzteMeldung().endsWith("Es wurden alle Verweise auf Zahler gefunden."));
}

TEST_F(Nummernwerkzeuge, NeuvergabeVerweigertUngueltigeEingaben) {
  Neu(1, "A");
  Neu(2, "B");
  Neu(3, "C");
  const QString ungueltig = "Geben Sie nur gültige Zahlen von 1 bis 9999 ein! Verringern Sie ggf. die Schrittbreite.";
  struct TFall {
    QString start, schritt, meldung;
  };
  const std::vector<TFall> faelle = {
      {"1a", "1", "Als Mitgliedsnummern können nur Zahlen eingegeben werden."},
      {"1", "-1", "Als Mitgliedsnummern können nur Zahlen eingegeben werden."},
      {"0", "1", "Es können nur Mitgliedsnummern größer als null vergeben werden."},
      {"1,5", "1", ungueltig},
      {"", "1", ungueltig},
      {"99999999999999999999", "1", ungueltig},
      {"2147483000", "1000", ungueltig},
      {"1", "0", "Die Schrittweite muss mindestens 1 betragen."},
      {"9990", "5", "Bei der hier angegebenen Startnummer und Schrittweite lautet die höchste Mitgliedsnummer 10000. "
                    "Die maximal höchstzulässige Nummer ist aber 9999."},
  };
  for (const TFall& f : faelle) {
    interaktion.Meldungen.clear();
    EXPECT_FALSE(Nummern::NeuVergeben(db, f.start, f.schritt)) << f.start.toStdString();
    ASSERT_EQ(interaktion.Meldungen.size(), 1u) << f.start.toStdString();
    EXPECT_EQ(LetzteMeldung(), f.meldung);
  }
  // Declining the confirmation changes nothing either.
  interaktion.Meldungen.clear();
  interaktion.Antworten = {erAbbrechen};
  EXPECT_FALSE(Nummern::NeuVergeben(db, "10", "1"));
  EXPECT_EQ(interaktion.Meldungen.back().knoepfe, kOK | kAbbrechen);
  EXPECT_EQ(Nummernliste(), (std::vector<quint16>{1, 2, 3}));
  EXPECT_FALSE(db.Modifiziert);
}

TEST_F(Nummernwerkzeuge, NummerAendernGlobalOderNurAktuell) {
  TMitglied& zahler = Neu(3, "Zahler");
  TMitglied& kind = Neu(4, "Kind");
  Neu(8, "Andere");
  ZahltFuer(zahler, kind);

  // Taken numbers, also the member's own one, and numbers out of range.
  struct TFall {
    QString alt, neu, meldung;
  };
  const std::vector<TFall> abgelehnt = {
      {"3", "8", "Die Mitgliedsnummer 8 ist bereits vergeben."},
      {"3", "3", "Die Mitgliedsnummer 3 ist bereits vergeben."},
      {"3", "0", "Die Mitgliedsnummer muß im Bereich von 1 bis 9999 liegen."},
      {"3", "10000", "Die Mitgliedsnummer muß im Bereich von 1 bis 9999 liegen."},
      {"3", "65536", "Ungültige Mitliedsnummer."},
      {"3", "4294967297", "Ungültige Mitliedsnummer."},
      {"x", "5", "Ungültige Mitliedsnummer."},
      {"77", "5", "Die Mitgliedsnummer konnte nicht geändert werden."},
  };
  for (const TFall& f : abgelehnt) {
    EXPECT_FALSE(Nummern::AendereNummer(db, zahler, f.alt, f.neu, true)) << f.neu.toStdString();
    EXPECT_EQ(LetzteMeldung(), f.meldung);
  }
  EXPECT_EQ(zahler.Mitgliedsnummer, 3);

  // Current only: the payer reference keeps the old number.
  EXPECT_TRUE(Nummern::AendereNummer(db, zahler, "3", "30", false));
  EXPECT_EQ(LetzteMeldung(), "Die Mitgliedsnummer wurde bei einem Mitglied geändert.");
  EXPECT_EQ(zahler.Mitgliedsnummer, 30);
  EXPECT_EQ(kind.Zahler->Mitgliedsnummer, 3);

  // Global: the reference follows.
  kind.Zahler->SetzeMitglied(&zahler);
  EXPECT_TRUE(Nummern::AendereNummer(db, kind, "30", "31", true));
  EXPECT_EQ(LetzteMeldung(), "Die Mitgliedsnummer wurde bei 2 Mitgliedern geändert.");
  EXPECT_EQ(zahler.Mitgliedsnummer, 31);
  EXPECT_EQ(kind.Zahler->Mitgliedsnummer, 31);
  EXPECT_EQ(kind.Mitgliedsnummer, 4);
}

TEST_F(Nummernwerkzeuge, FreieNummernUndLeereListe) {
  Nummern::TFreieAnzeige leer = Nummern::FreieNummernAnzeige(db);
  EXPECT_TRUE(leer.Nummern.isEmpty());
  EXPECT_EQ(leer.Kleinste, "-");
  Neu(2, "A");
  Neu(5, "B");
  const Nummern::TFreieAnzeige a = Nummern::FreieNummernAnzeige(db);
  EXPECT_EQ(a.Nummern.size(), 3);
  EXPECT_EQ(a.Kleinste, TMitglied::NummerText(2, &db));
  EXPECT_EQ(a.Hoechste, TMitglied::NummerText(5, &db));
}

TEST_F(Nummernwerkzeuge, AustrittstermineSindMonatsenden) {
  const QStringList t = Austritt::Termine(TagAus(2024, 1, 15));
  ASSERT_EQ(t.size(), 25);
  EXPECT_EQ(t.first(), "31.01.2024");
  EXPECT_EQ(t[1], "29.02.2024");
  EXPECT_EQ(t[13], "28.02.2025");
  EXPECT_EQ(t.last(), "31.01.2026");
}

TEST_F(Nummernwerkzeuge, AustrittsdialogVorgabenUndAktionen) {
  TMitglied& m = Neu(1, "Meier");
  Austritt::TVorgabe v = Austritt::Vorgabe(m, false, Heute());
  EXPECT_EQ(v.Text, "Hiermit wird " + m.VornameName() + " gelöscht.");
  EXPECT_FALSE(v.WiderrufMoeglich);
  EXPECT_EQ(v.Datum, "31.12.2024");
  EXPECT_EQ(Austritt::Vorgabe(m, true, Heute()).Text, "Hiermit werden alle selektierten Mitglieder gelöscht.");

  Austritt::TWahl wahl;
  for (Austritt::TAktion a : {Austritt::TAktion::Termin, Austritt::TAktion::Sofort}) {
    interaktion.Meldungen.clear();
    EXPECT_FALSE(Austritt::PruefeWahl(a, "", "x", wahl));
    EXPECT_EQ(LetzteMeldung(), "Ungültiges oder kein Austrittsdatum angegeben.");
  }
  interaktion.Meldungen.clear();
  EXPECT_TRUE(Austritt::PruefeWahl(Austritt::TAktion::Abbrechen, "", "", wahl));
  EXPECT_TRUE(Austritt::PruefeWahl(Austritt::TAktion::Widerrufen, "kein Datum", "", wahl));
  EXPECT_TRUE(interaktion.Meldungen.empty());

  ASSERT_TRUE(Austritt::PruefeWahl(Austritt::TAktion::Termin, "30.06.2024", "  Todesfall ", wahl));
  EXPECT_FALSE(Austritt::Anwenden(db, m, wahl));
  EXPECT_EQ(m.Austrittsdatum, TagAus(2024, 6, 30));
  EXPECT_EQ(m.Austrittsgrund, "Todesfall");
  v = Austritt::Vorgabe(m, false, Heute());
  EXPECT_TRUE(v.WiderrufMoeglich);
  EXPECT_EQ(v.Datum, "30.06.2024");
  EXPECT_FALSE(Austritt::Vorgabe(m, true, Heute()).WiderrufMoeglich);

  ASSERT_TRUE(Austritt::PruefeWahl(Austritt::TAktion::Widerrufen, "", "", wahl));
  EXPECT_FALSE(Austritt::Anwenden(db, m, wahl));
  EXPECT_EQ(m.Austrittsdatum, 0);
  EXPECT_TRUE(m.Austrittsgrund.isEmpty());

  ASSERT_TRUE(Austritt::PruefeWahl(Austritt::TAktion::Sofort, "31.01.2024", "Austritt", wahl));
  EXPECT_TRUE(Austritt::Anwenden(db, m, wahl));
}
