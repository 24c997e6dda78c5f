// The fee formula: age classes, family amounts and every partial-period mode.

#include "core/U_Beitrag.h"
#include "core/U_OLA.h"
#include "hilfe/TestInteraktion.h"
#include "base/U_Datum.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

int D(int tag, int monat, int jahr) { return TagAus(jahr, monat, tag); }

struct TAlter {
  quint8 bis;
  float betrag;
  const char* zweck;
};

// A database on 15.06.2024: the contribution reference date is 31.12.2023.
class BeitragTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetzeJetztFuerTests(D(15, 6, 2024) + 0.5);
    db.Erzeuge(false, true);
    db.Stammdaten.BerechneStichtage();  // at the test clock
    ASSERT_EQ(db.Stammdaten.BeitragsStichtag, D(31, 12, 2023));
  }
  void TearDown() override { EchteUhrVerwenden(); }

  TBtrKlasse& Klasse(const char* schluessel, std::initializer_list<TAlter> alter, quint8 teilberechnung = 0,
                     bool faktorText = false) {
    TBtrKlasse& k = db.Stammdaten.Beitragsklassen.Neu();
    k.Schluessel = QString::fromUtf8(schluessel);
    k.Teilberechnung = teilberechnung;
    k.FaktorText = faktorText;
    for (const TAlter& a : alter) {
      TAltKlasse& ak = k.NeueAltersklasse();
      ak.BisAlter = a.bis;
      ak.Betrag = a.betrag;
      ak.Verwendungszweck = QString::fromUtf8(a.zweck);
    }
    return k;
  }

  TMitglied& Mitglied(quint16 nummer, qint32 geboren, const char* schluessel, qint32 gezahltBis = D(31, 12, 2023)) {
    TMitglied& m = db.HaengeAn(TMitglied::Neu(db, nummer));
    m.Geburtsdatum = geboren;
    m.Beitragsschluessel = QString::fromUtf8(schluessel);
    m.GezahltBis = gezahltBis;
    m.Eintrittsdatum = D(1, 1, 2000);  // the fee period starts no earlier
    return m;
  }

  TTestInteraktion ia;
  TOLA db;
};

}  // namespace

TEST_F(BeitragTest, AltersklasseNachDemBeitragsalter) {
  TBtrKlasse& k = Klasse("A", {{17, 30, "Jugend"}, {150, 60, "Erwachsen"}});
  struct Fall {
    qint32 geboren;
    float betrag;
    const char* zweck;
  } const faelle[] = {
      {D(1, 1, 2006), 30, "Jugend"},       // 17 at the reference date
      {D(31, 12, 2005), 60, "Erwachsen"},  // 18 on the reference date itself
      {D(31, 12, 1873), 60, "Erwachsen"},  // 150
      {D(30, 12, 1872), -1, ""},           // 151: no age class
      {D(1, 1, 1823), -1, ""},             // 200
  };
  for (const Fall& f : faelle) {
    const TMitglied& m = Mitglied(1, f.geboren, "A");
    const TBeitrag b = Beitrag(&k, m, D(30, 6, 2024), false, false);
    EXPECT_EQ(b.Betrag, f.betrag) << DatumText(f.geboren).toStdString();
    EXPECT_EQ(b.Verwendungszweck, QString::fromUtf8(f.zweck));
    EXPECT_EQ(BeitragWert(m, 0, false), f.betrag);
  }
  EXPECT_EQ(Beitrag(nullptr, Mitglied(2, D(1, 1, 1990), "A"), 0, false, false).Betrag, -1);
  EXPECT_EQ(BeitragWert(Mitglied(3, D(1, 1, 1990), "a"), 0, false), -1);  // keys are case-sensitive
}

TEST_F(BeitragTest, JederTeilberechnungsmodus) {
  struct Fall {
    int modus;
    qint32 gezahltBis;
    qint32 datum;
    float betrag;
    const char* zweck;
  } const faelle[] = {
      {0, D(31, 12, 2023), D(30, 6, 2024), 60, "Beitrag"},
      {2, D(31, 12, 2023), D(30, 6, 2024), 30, "6/12xBeitrag"},
      {3, D(31, 12, 2023), D(30, 6, 2024), 30, "6/12xBeitrag"},
      // A day of the end before the day of the start loses the month.
      {2, D(15, 1, 2024), D(14, 3, 2024), 5, "1/12xBeitrag"},
      {2, D(15, 1, 2024), D(15, 3, 2024), 10, "2/12xBeitrag"},
      // 5 months, rounded to 2, 3, 4 and 6 months down and up.
      {4, D(31, 12, 2023), D(31, 5, 2024), 20, "4/12xBeitrag"},
      {5, D(31, 12, 2023), D(31, 5, 2024), 30, "6/12xBeitrag"},
      {6, D(31, 12, 2023), D(31, 5, 2024), 15, "3/12xBeitrag"},
      {7, D(31, 12, 2023), D(31, 5, 2024), 30, "6/12xBeitrag"},
      {8, D(31, 12, 2023), D(31, 5, 2024), 20, "4/12xBeitrag"},
      {9, D(31, 12, 2023), D(31, 5, 2024), 40, "8/12xBeitrag"},
      {10, D(31, 12, 2023), D(31, 5, 2024), 0, "0/12xBeitrag"},
      {11, D(31, 12, 2023), D(31, 5, 2024), 30, "6/12xBeitrag"},
      {11, D(31, 12, 2023), D(31, 7, 2024), 60, "Beitrag"},
      // Yearly modes with 3 months: down to nothing, up to a full year.
      {12, D(31, 12, 2023), D(31, 3, 2024), 0, "0xBeitrag"},
      {13, D(31, 12, 2023), D(31, 3, 2024), 60, "Beitrag"},
      // 27 months: the factor has no upper bound.
      {12, D(31, 12, 2021), D(31, 3, 2024), 120, "2xBeitrag"},
      {13, D(31, 12, 2021), D(31, 3, 2024), 180, "3xBeitrag"},
      {2, D(31, 12, 2021), D(31, 3, 2024), 135, "27/12xBeitrag"},
      // Day-exact: a whole leap year counts 365 days, half a year 181/365.
      {1, D(31, 12, 2023), D(31, 12, 2024), 60, "Beitrag"},
      {1, D(31, 12, 2022), D(30, 6, 2023), 29.75f, "6/12xBeitrag"},
      // Paid beyond the computing date, or exactly up to it.
      {2, D(31, 12, 2024), D(30, 6, 2024), 0, "Beitrag"},
      {1, D(31, 12, 2024), D(30, 6, 2024), 0, "Beitrag"},
      {2, D(30, 6, 2024), D(30, 6, 2024), 0, "0/12xBeitrag"},
  };
  for (const Fall& f : faelle) {
    db.Stammdaten.Beitragsklassen.Leeren();
    TBtrKlasse& k = Klasse("A", {{150, 60, "Beitrag"}}, static_cast<quint8>(f.modus), true);
    const TMitglied& m = Mitglied(1, D(1, 1, 1980), "A", f.gezahltBis);
    const TBeitrag b = Beitrag(&k, m, f.datum, false, false);
    const std::string fall = "Modus " + std::to_string(f.modus) + " bis " + DatumText(f.datum).toStdString();
    EXPECT_FLOAT_EQ(b.Betrag, f.betrag) << fall;
    EXPECT_EQ(b.Verwendungszweck, QString::fromUtf8(f.zweck)) << fall;
    // Without partial period, or with datum 0, the full annual amount.
    EXPECT_EQ(Beitrag(&k, m, f.datum, false, true).Betrag, 60) << fall;
    EXPECT_EQ(Beitrag(&k, m, 0, false, false).Betrag, 60) << fall;
  }
}

TEST_F(BeitragTest, OhneFaktorTextBleibtDerVerwendungszweck) {
  TBtrKlasse& k = Klasse("A", {{150, 60, "Beitrag"}}, 2, false);
  const TBeitrag b = Beitrag(&k, Mitglied(1, D(1, 1, 1980), "A"), D(30, 6, 2024), false, false);
  EXPECT_EQ(b.Betrag, 30);
  EXPECT_EQ(b.Verwendungszweck, QStringLiteral("Beitrag"));
}

TEST_F(BeitragTest, HalbeCentWerdenZurGeradenZahlGerundet) {
  struct Fall {
    float jahresbetrag;
    float halb;
  } const faelle[] = {{1.25f, 0.62f}, {1.75f, 0.88f}, {0.25f, 0.12f}, {0.75f, 0.38f}, {2.25f, 1.12f},
                      // No exact halves as singles: 50.0050002 and 50.0149994.
                      {100.01f, 50.01f}, {100.03f, 50.01f}};
  for (const Fall& f : faelle) {
    EXPECT_FLOAT_EQ(AufCentGerundet(0.5f, f.jahresbetrag), f.halb) << f.jahresbetrag;
    db.Stammdaten.Beitragsklassen.Leeren();
    TBtrKlasse& k = Klasse("A", {{150, f.jahresbetrag, ""}}, 2);
    EXPECT_FLOAT_EQ(Beitrag(&k, Mitglied(1, D(1, 1, 1980), "A"), D(30, 6, 2024), false, false).Betrag, f.halb);
  }
}

TEST_F(BeitragTest, Familienbeitrag) {
  TBtrKlasse& k = Klasse("FAM", {{17, 100, "Familie"}, {150, 999, "nie"}}, 2, true);
  k.Familienbeitrag = true;
  TMitglied& zahler = Mitglied(1, D(1, 1, 1980), "FAM");
  TMitglied& kind = Mitglied(2, D(1, 1, 2015), "FAM");
  kind.Zahlart = zaMitfinanziert;
  kind.Zahler = std::make_unique<TVerweisMitgl>();
  kind.Zahler->SetzeMitglied(&zahler);

  // The first age class counts, whatever the age.
  EXPECT_EQ(Beitrag(&k, zahler, 0, false, false).Betrag, 100);
  EXPECT_EQ(Beitrag(&k, zahler, 0, false, false).Verwendungszweck, QStringLiteral("Familie"));
  EXPECT_EQ(Beitrag(&k, zahler, D(30, 6, 2024), false, false).Betrag, 50);
  // Paid for by the payer: nothing of its own, marked with the factor 0.
  const TBeitrag frei = Beitrag(&k, kind, D(30, 6, 2024), false, false);
  EXPECT_EQ(frei.Betrag, 0);
  EXPECT_EQ(frei.Verwendungszweck, QStringLiteral("0xFamilie"));
  EXPECT_EQ(BeitragWert(kind, 0, true), 0);
  EXPECT_EQ(kind.BeitragText(D(30, 6, 2024), false), QStringLiteral("0,00 € F"));
  // A payer that does not exist.
  kind.Zahler->Geburtsdatum += 1;
  EXPECT_EQ(Beitrag(&k, kind, 0, false, false).Betrag, -1);
  EXPECT_EQ(kind.BeitragText(0, true), QStringLiteral("Fehler!"));
  // No age class at all.
  k.Altersklassen.clear();
  EXPECT_EQ(Beitrag(&k, zahler, 0, false, false).Betrag, -1);
}

TEST_F(BeitragTest, ZurSummeZaehltInDerGefundenenAltersklasse) {
  TBtrKlasse& k = Klasse("A", {{17, 30, ""}, {150, 60, ""}}, 2);
  TBtrKlasse& fam = Klasse("F", {{150, 100, ""}});
  fam.Familienbeitrag = true;
  const TMitglied& jung = Mitglied(1, D(1, 1, 2010), "A");
  const TMitglied& alt = Mitglied(2, D(1, 1, 1960), "A");
  const TMitglied& uralt = Mitglied(3, D(1, 1, 1800), "A");
  TMitglied& kind = Mitglied(4, D(1, 1, 2010), "F");
  kind.Zahler = std::make_unique<TVerweisMitgl>();
  kind.Zahler->SetzeMitglied(&alt);

  Beitrag(&k, jung, D(30, 6, 2024), true, false);
  Beitrag(&k, alt, D(30, 6, 2024), true, false);
  Beitrag(&k, alt, D(30, 6, 2024), false, false);  // no totals
  Beitrag(&k, uralt, D(30, 6, 2024), true, false);  // -1: nothing counted
  Beitrag(&fam, kind, 0, true, false);              // 0 counts as a payment
  EXPECT_EQ(k.Altersklassen[0]->Summe, 15);
  EXPECT_EQ(k.Altersklassen[0]->Anzahl, 1);
  EXPECT_EQ(k.Altersklassen[1]->Summe, 30);
  EXPECT_EQ(k.Altersklassen[1]->Anzahl, 1);
  EXPECT_EQ(fam.Altersklassen[0]->Anzahl, 1);
  EXPECT_EQ(fam.Altersklassen[0]->Summe, 0);
}

TEST_F(BeitragTest, BeschaedigteWerteRechnenNicht) {
  TBtrKlasse& k = Klasse("A", {{150, std::numeric_limits<float>::quiet_NaN(), ""}}, 2);
  TMitglied& m = Mitglied(1, D(1, 1, 1980), "A", std::numeric_limits<qint32>::max());
  EXPECT_EQ(Beitrag(&k, m, D(30, 6, 2024), false, false).Betrag, -1);
  k.Altersklassen[0]->Betrag = 60;
  k.Teilberechnung = 200;  // unknown mode: no partial period
  m.GezahltBis = D(31, 12, 2023);
  EXPECT_EQ(Beitrag(&k, m, D(30, 6, 2024), false, false).Betrag, 60);
  k.Teilberechnung = 2;
  m.GezahltBis = std::numeric_limits<qint32>::max();
  EXPECT_EQ(Beitrag(&k, m, std::numeric_limits<qint32>::max(), false, false).Betrag, 0);
}

// The fee period starts at the later of the first unpaid day and the entry
// date: a member taken over with the default paid-until date 31.12.1999 is
// not charged for the years before it joined.
TEST_F(BeitragTest, KeinBeitragVorDemEintritt) {
  struct Fall {
    int modus;
    qint32 eintritt;
    qint32 gezahltBis;
    qint32 datum;
    float betrag;
    qint32 ersterTag;
  } const faelle[] = {
      // Joined 15.03.2020, paid-until left at its default: 93 months, not 28 years.
      {2, D(15, 3, 2020), D(31, 12, 1999), D(31, 12, 2027), 930, D(15, 3, 2020)},
      {13, D(15, 3, 2020), D(31, 12, 1999), D(31, 12, 2027), 960, D(15, 3, 2020)},
      // Joined on the computing date's year start: one year.
      {2, D(1, 1, 2024), D(31, 12, 1999), D(31, 12, 2024), 120, D(1, 1, 2024)},
      // Paid-until after the entry: the paid-until date rules.
      {2, D(1, 1, 1990), D(31, 12, 2023), D(30, 6, 2024), 60, D(1, 1, 2024)},
      // No entry date known: the paid-until date alone.
      {2, 0, D(31, 12, 2023), D(30, 6, 2024), 60, D(1, 1, 2024)},
      // Joining after the computing date: nothing to pay yet.
      {2, D(1, 9, 2024), D(31, 12, 1999), D(30, 6, 2024), 0, D(1, 9, 2024)},
  };
  for (const Fall& f : faelle) {
    db.Stammdaten.Beitragsklassen.Leeren();
    TBtrKlasse& k = Klasse("A", {{150, 120, "Beitrag"}}, static_cast<quint8>(f.modus));
    TMitglied& m = Mitglied(1, D(1, 1, 1980), "A", f.gezahltBis);
    m.Eintrittsdatum = f.eintritt;
    const std::string fall = "Modus " + std::to_string(f.modus) + " Eintritt " + DatumText(f.eintritt).toStdString();
    EXPECT_EQ(ErsterOffenerTag(m), f.ersterTag) << fall;
    EXPECT_FLOAT_EQ(Beitrag(&k, m, f.datum, false, false).Betrag, f.betrag) << fall;
    EXPECT_EQ(GezahltBisVorEintritt(m), f.eintritt > 0 && f.gezahltBis + 1 < f.eintritt) << fall;
  }
}
