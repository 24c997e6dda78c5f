// Payment checks, payment texts and the payment runs.

#include "core/U_OLA.h"
#include "core/U_Zahlungen.h"
#include "hilfe/TestInteraktion.h"
#include "base/U_Datum.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace {

// Takes day, month and year in that order and passes them to TagAus as year, month, day.
int D(int tag, int monat, int jahr) { return TagAus(jahr, monat, tag); }

// Turns a member list into the members' number texts (such as "001"), so lists can be compared in
// order.
QStringList Nummern(const std::vector<TMitglied*>& liste) {
  QStringList nummern;
  for (const TMitglied* m : liste) nummern << m->NummerText();
  return nummern;
}

// A club on 15.06.2024 (contribution reference date 31.12.2023) with the
// classes E (60 €, from 18), K (30 €, up to 17), F (family, 100 €, adults
// from 18) and N (nothing to pay) and the club account "VK".
class ZahlungenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Adding 0.5 puts the clock half a day into 15.06.2024.
    SetzeJetztFuerTests(D(15, 6, 2024) + 0.5);
    db.Erzeuge(false, true);
    db.Stammdaten.BerechneStichtage();  // at the test clock
    // Lastschrift points at "VK". Because the key lookup is case-sensitive, the flag test's "vk"
    // counts as an invalid key.
    db.Stammdaten.Vereinskonten.Neu().Schluessel = QStringLiteral("VK");
    // Each class gets a single age class. An upper bound of 150 covers all ages, and K covers only
    // ages up to 17.
    Klasse("E", 60, "Beitrag", 150);
    Klasse("K", 30, "Kind", 17);
    Klasse("N", 0, "Frei", 150);
    TBtrKlasse& f = Klasse("F", 100, "Familie", 150);
    f.Familienbeitrag = true;
  }
  void TearDown() override { EchteUhrVerwenden(); }

  // Adds a class with exactly one age class carrying the amount, purpose and upper age.
  TBtrKlasse& Klasse(const char* schluessel, float betrag, const char* zweck, quint8 bis) {
    TBtrKlasse& k = db.Stammdaten.Beitragsklassen.Neu();
    k.Schluessel = QString::fromUtf8(schluessel);
    TAltKlasse& a = k.NeueAltersklasse();
    a.Betrag = betrag;
    a.Verwendungszweck = QString::fromUtf8(zweck);
    a.BisAlter = bis;
    return k;
  }
  // Dereferences the lookup result, so the key must exist.
  TBtrKlasse& K(const char* schluessel) { return *db.Stammdaten.Beitragsklasse(QString::fromUtf8(schluessel)); }

  // A member paying by invoice, paid until 31.12.2023.
  TMitglied& Mitglied(quint16 nummer, const char* name, const char* schluessel, qint32 geboren = D(1, 1, 1980)) {
    // The new member is appended to db.Mitglieder. JedesPruefflagMitText relies on that when it
    // removes each member with pop_back.
    TMitglied& m = db.HaengeAn(TMitglied::Neu(db, nummer));
    m.Nachname = QString::fromUtf8(name);
    m.Vorname = QStringLiteral("Eva");
    m.Geburtsdatum = geboren;
    m.Beitragsschluessel = QString::fromUtf8(schluessel);
    m.Zahlart = zaRechnung;
    m.GezahltBis = D(31, 12, 2023);
    m.Eintrittsdatum = D(1, 1, 2000);  // the fee period starts no earlier
    return m;
  }
  // A member paying by direct debit with a complete mandate.
  TMitglied& Lastschrift(quint16 nummer, const char* name, const char* schluessel) {
    TMitglied& m = Mitglied(nummer, name, schluessel);
    m.Zahlart = zaLastschrift;
    // Gives the member a fresh account with IBAN, mandate reference and date, and receiving
    // account "VK", which is the valid case of every account check.
    m.Konto = std::make_unique<TMitgliedskonto>();
    m.Konto->IBAN = QStringLiteral("DE02120300000000202051");
    m.Konto->Mandatsreferenz = QStringLiteral("M1");
    m.Konto->Mandatsdatum = D(1, 1, 2020);
    m.Konto->Empfaengerkonto = QStringLiteral("VK");
    return m;
  }
  // Marks fuer as financed by someone else and points its payer reference at zahler.
  static void Zahlt(TMitglied& zahler, TMitglied& fuer) {
    fuer.Zahlart = zaMitfinanziert;
    fuer.Zahler = std::make_unique<TVerweisMitgl>();
    fuer.Zahler->SetzeMitglied(&zahler);
  }
  // Checks as of 30.06.2024. The class found is returned through klasse, which this helper
  // ignores.
  static quint32 Pruefe(const TMitglied& m, bool ohneBeitragspruefung = false) {
    TBtrKlasse* klasse = nullptr;
    return PruefeZahldaten(m, D(30, 6, 2024), klasse, ohneBeitragspruefung);
  }

  TTestInteraktion ia;
  TOLA db;
};

}  // namespace

TEST_F(ZahlungenTest, JedesPruefflagMitText) {
  // This member's number is later replaced in the reference by 999, a number no member has.
  TMitglied& unbekannt = Mitglied(90, "Weg", "E");  // no longer in the list below
  TMitglied& selbstMitfinanziert = Mitglied(91, "Auch", "E");
  // Member 91 is itself financed, so using it as a payer must raise the "payer does not pay
  // itself" flag.
  Zahlt(Mitglied(92, "Irgendwer", "E"), selbstMitfinanziert);

  struct Fall {
    const char* was;
    std::function<void(TMitglied&)> aendere;
    quint32 flags;
    const char* text;
  } const faelle[] = {
      {"alles gut", [](TMitglied&) {}, 0, ""},
      {"kein Schlüssel", [](TMitglied& m) { m.Beitragsschluessel = "  "; }, 0x2, "keine Beitragsklasse angegeben"},
      {"falscher Schlüssel", [](TMitglied& m) { m.Beitragsschluessel = "e"; }, 0x4, "Falsche Beitragsklasse"},
      {"200 Jahre alt", [](TMitglied& m) { m.Geburtsdatum = D(1, 1, 1823); }, 0x8, "Fehler in Beitragsklasse"},
      {"Zahlart 3", [](TMitglied& m) { m.Zahlart = 3; }, 0x10, "Falsche oder keine Zahlart"},
      {"ohne Zahler", [](TMitglied& m) { m.Zahlart = zaMitfinanziert; }, 0x20, "Verweis auf Zahler fehlt"},
      {"Zahler fehlt", [&](TMitglied& m) { Zahlt(unbekannt, m); m.Zahler->Mitgliedsnummer = 999; }, 0x40,
       "Zahler existiert nicht"},
      {"Zahler zahlt nicht selbst", [&](TMitglied& m) { Zahlt(selbstMitfinanziert, m); }, 0x80,
       "Zahler nicht selbstzahlend"},
      {"kein Konto", [](TMitglied& m) { m.Konto.reset(); }, 0x100, "Mitglied hat kein Konto."},
      {"keine IBAN", [](TMitglied& m) { m.Konto->IBAN = " "; }, 0x200, "Fehlende Bankverbindung (d.h. IBAN)"},
      {"keine Mandatsreferenz", [](TMitglied& m) { m.Konto->Mandatsreferenz.clear(); }, 0x400,
       "Fehlende Mandatsreferenz"},
      {"kein Mandatsdatum", [](TMitglied& m) { m.Konto->Mandatsdatum = 0; }, 0x800, "Fehlendes Mandatsdatum"},
      {"kein Empfängerkonto", [](TMitglied& m) { m.Konto->Empfaengerkonto = " "; }, 0x3000,
       "Kein Empfängerkontoschlüssel; Ungültiger Empfängerkontoschlüssel"},
      {"falsches Empfängerkonto", [](TMitglied& m) { m.Konto->Empfaengerkonto = "vk"; }, 0x2000,
       "Ungültiger Empfängerkontoschlüssel"},
      {"mehreres", [](TMitglied& m) { m.Beitragsschluessel.clear(); m.Konto->IBAN.clear(); m.Konto->Mandatsdatum = 0; },
       0xA02, "keine Beitragsklasse angegeben; Fehlende Bankverbindung (d.h. IBAN); Fehlendes Mandatsdatum"},
  };
  // Each case starts from a valid direct-debit member, applies one change and expects that flag
  // and its text. A blank receiving key sets both 0x1000 and 0x2000 (0x3000), while "vk" sets only
  // 0x2000. Several faults combine bits, 0x2 | 0x200 | 0x800 = 0xA02, and their texts are joined
  // by "; " in bit order.
  for (const Fall& f : faelle) {
    TMitglied& m = Lastschrift(1, "Muster", "E");
    f.aendere(m);
    EXPECT_EQ(Pruefe(m), f.flags) << f.was;
    EXPECT_EQ(ZahldatenText(f.flags), QString::fromUtf8(f.text)) << f.was;
    // Removes the member just added so the next case starts from the same list.
    db.Mitglieder.pop_back();
  }
  // The class checks can be left out; the class is returned all the same.
  TMitglied& m = Lastschrift(1, "Muster", "E");
  m.Geburtsdatum = D(1, 1, 1823);
  // The birth in 1823 gives an age of 200, which flags 0x8, but skipping the class checks clears
  // it.
  EXPECT_EQ(Pruefe(m, true), 0u);
  TBtrKlasse* klasse = nullptr;
  PruefeZahldaten(m, 0, klasse, false);
  EXPECT_EQ(klasse, &K("E"));
  // Bits 1, 2 and 4 each add one text, joined by "; ".
  EXPECT_EQ(FamilienText(7), QStringLiteral("Beinhaltet fehlerhafte Zahlung; Falsche Erwachsenenzahl im "
                                            "Familienbeitrag; Zu viele Erwachsene im Familienbeitrag"));
}

TEST_F(ZahlungenTest, ErwachseneImFamilienbeitrag) {
  struct Fall {
    quint8 ist, max;
    int erwachsene, kinder;
    bool fehlerhaft;
    quint32 flags;
  } const faelle[] = {
      {2, 0, 2, 1, false, 0},  {2, 0, 3, 0, false, 2}, {2, 0, 1, 2, false, 2}, {0, 2, 3, 0, false, 4},
      {0, 2, 2, 3, false, 0},  {2, 2, 3, 0, false, 6}, {0, 0, 5, 0, false, 0},
      // A faulty member hides the counts.
      {2, 0, 3, 0, true, 1},
  };
  for (const Fall& f : faelle) {
    // From the table: ist fixes the number of adults, so 2 wants exactly two, and max is the upper
    // limit, so 2 allows two. Breaking the fixed count gives 2, going over the limit gives 4, and
    // breaking both gives 6. A faulty member yields only 1.
    K("F").FamilienIst = f.ist;
    K("F").FamilienMax = f.max;
    db.Mitglieder.clear();
    TMitglied& zahler = Mitglied(1, "Familie", "F");
    // The payer counts as one adult, so one fewer is added. Born 31.12.2005 means 18 on the fee
    // reference date of 31.12.2023, an adult. Born 01.01.2006 means 17, a child.
    for (int i = 0; i < f.erwachsene - 1; ++i) Zahlt(zahler, Mitglied(10 + i, "Erwachsen", "F", D(31, 12, 2005)));
    for (int i = 0; i < f.kinder; ++i) Zahlt(zahler, Mitglied(20 + i, "Kind", "F", D(1, 1, 2006)));
    // Key "XX" has no class, so this member's payment is faulty.
    if (f.fehlerhaft) Zahlt(zahler, Mitglied(30, "Fehler", "XX"));
    // Gathers the payer's group before the family check, as the other tests here do before
    // evaluating a group.
    zahler.Mitfinanzierte(false);
    EXPECT_EQ(PruefeFamilie(zahler, D(30, 6, 2024)), f.flags)
        << int(f.ist) << "/" << int(f.max) << " bei " << f.erwachsene << " Erwachsenen";
  }
}

TEST_F(ZahlungenTest, FamilienbetragNurEinmal) {
  TMitglied& vater = Mitglied(1, "Muster", "F");
  TMitglied& kind = Mitglied(2, "Muster", "F", D(1, 1, 2015));
  TMitglied& fremd = Mitglied(3, "Fremd", "K", D(1, 1, 2010));
  Zahlt(vater, kind);
  Zahlt(vater, fremd);
  // The child in the family class shows 0 with "F". The child in K is charged its own 30.
  EXPECT_EQ(kind.BeitragText(0, true), QStringLiteral("0,00 € F"));
  EXPECT_EQ(fremd.BeitragText(0, true), QStringLiteral("30,00 €"));
  ASSERT_EQ(vater.Mitfinanzierte(false), 3);
  const TZahlung z = Zahlungstext(vater, D(31, 12, 2024), QString(), QStringLiteral("; "), 0, false, false, true);
  // The family amount is counted once: 100 + 0 + 30 = 130.
  EXPECT_EQ(z.Summe, 130);
  EXPECT_EQ(z.Text, QStringLiteral("001 Muster, Eva (Familie); 002 Muster, Eva (Familie); 003 Fremd, Eva (Kind)"));
}

TEST_F(ZahlungenTest, ZahlungstextMitVorlageUndKuerzung) {
  TMitglied& erika = Mitglied(1, "Mustermann", "E");
  erika.Vorname = QStringLiteral("Erika");
  TMitglied& max = Mitglied(2, "Mustermann", "E");
  max.Vorname = QStringLiteral("Max");
  max.GezahltBis = D(31, 12, 2022);
  Zahlt(erika, max);
  erika.Mitfinanzierte(false);
  const QString vorlage = QStringLiteral("Beitrag %DatVon8%");

  // 31 + 2 + 29 characters of entries and 18 + 2 of the template: 82.
  const TZahlung lang = Zahlungstext(erika, D(31, 12, 2024), vorlage, QStringLiteral("; "), 82, false, false, false);
  EXPECT_EQ(lang.Text, QStringLiteral("Beitrag 01.01.2023; 001 Mustermann, Erika (Beitrag); 002 Mustermann, Max (Beitrag)"));
  EXPECT_EQ(lang.Summe, 120);
  // Six characters too many: every name loses three.
  const TZahlung kurz = Zahlungstext(erika, D(31, 12, 2024), vorlage, QStringLiteral("; "), 76, true, false, false);
  // 82 - 76 = 6 characters over. Each surname keeps six letters plus a hyphen, so "Mustermann"
  // becomes "Muster-", three shorter.
  EXPECT_EQ(kurz.Text, QStringLiteral("Beitrag 01.01.2023; 001 Muster-, Erika (Beitrag); 002 Muster-, Max (Beitrag)"));
  EXPECT_EQ(K("E").Altersklassen[0]->Anzahl, 2);
  // Without partial period the period starts at the computing date.
  EXPECT_EQ(Zahlungstext(erika, D(31, 12, 2024), vorlage, "; ", 0, false, false, true).Text.left(18),
            QStringLiteral("Beitrag 31.12.2024"));
  // A fee that cannot be computed counts 0 and reads "Fehler".
  max.Beitragsschluessel = QStringLiteral("XX");
  // Key "XX" makes Max's fee impossible to compute. It shows as "(Fehler)" and adds nothing, so
  // only Erika's 60 counts.
  const TZahlung fehler = Zahlungstext(erika, D(31, 12, 2024), QString(), QStringLiteral(", "), 0, false, false, true);
  EXPECT_EQ(fehler.Text, QStringLiteral("001 Mustermann, Erika (Beitrag), 002 Mustermann, Max (Fehler)"));
  EXPECT_EQ(fehler.Summe, 60);

  // The second argument is a length limit, and 0 sets none. The optional heading comes first, and
  // lines are joined by the given separator.
  EXPECT_EQ(Mitgliederliste(erika, 0, QString(), QStringLiteral("\r\n")),
            QStringLiteral("001 Mustermann, Erika\r\n002 Mustermann, Max"));
  // "Sonder" (6) + 2 + 21 + 2 + 19 = 50, which fits exactly.
  EXPECT_EQ(Mitgliederliste(erika, 50, QStringLiteral("Sonder"), QStringLiteral("\r\n")),
            QStringLiteral("Sonder\r\n001 Mustermann, Erika\r\n002 Mustermann, Max"));
  // Two over the limit of 48: each name drops two letters and gains a hyphen, one character
  // shorter per line.
  EXPECT_EQ(Mitgliederliste(erika, 48, QStringLiteral("Sonder"), QStringLiteral("\r\n")),
            QStringLiteral("Sonder\r\n001 Musterma-, Erika\r\n002 Musterma-, Max"));
}

TEST_F(ZahlungenTest, VorlaeufigeDatenSchiebenNieZurueck) {
  TMitglied& zahler = Mitglied(1, "Zahler", "E");
  TMitglied& voraus = Mitglied(2, "Voraus", "K", D(1, 1, 2010));
  voraus.GezahltBis = D(31, 12, 2025);
  Zahlt(zahler, voraus);
  TMitglied& ohne = Mitglied(3, "Ohne", "E");
  // With true the member goes into db.Archiv. Its provisional date must not be taken over, and the
  // check below confirms it.
  db.HaengeAn(TMitglied::Neu(db, 4), true).VorlZahldatum = D(31, 12, 2030);
  const QString bearbeiterName = zahler.Bearbeiter.Name;
  const double bearbeiterZeit = zahler.Bearbeiter.Zeit;

  zahler.Mitfinanzierte(false);
  db.Modifiziert = false;
  // With this flag set, the payer gets the computing date as its provisional date. The financed
  // member already paid until 2025 keeps 2025 and is not moved back.
  Zahlungstext(zahler, D(31, 12, 2024), QString(), "; ", 0, false, true, false);
  EXPECT_TRUE(db.Modifiziert);
  EXPECT_EQ(zahler.VorlZahldatum, D(31, 12, 2024));
  EXPECT_EQ(voraus.VorlZahldatum, D(31, 12, 2025));

  db.Modifiziert = false;
  // Counts the two members that had a provisional date. Member "Ohne" had none and keeps
  // 31.12.2023.
  EXPECT_EQ(UebernehmeVorlaeufigeDaten(db), 2);
  EXPECT_TRUE(db.Modifiziert);
  EXPECT_EQ(zahler.GezahltBis, D(31, 12, 2024));
  EXPECT_EQ(voraus.GezahltBis, D(31, 12, 2025));
  EXPECT_EQ(ohne.GezahltBis, D(31, 12, 2023));
  EXPECT_EQ(zahler.VorlZahldatum + voraus.VorlZahldatum, 0);
  EXPECT_EQ(db.Archiv.back()->VorlZahldatum, D(31, 12, 2030));
  // Taking over the dates does not change the editor stamp.
  EXPECT_EQ(zahler.Bearbeiter.Name, bearbeiterName);
  EXPECT_EQ(zahler.Bearbeiter.Zeit, bearbeiterZeit);
  // A provisional date set by hand below the paid-until date moves nothing.
  ohne.VorlZahldatum = D(31, 12, 2000);
  db.Modifiziert = false;
  // The hand-set date is counted and cleared, but GezahltBis stays at the later 31.12.2023.
  EXPECT_EQ(UebernehmeVorlaeufigeDaten(db), 1);
  EXPECT_EQ(ohne.GezahltBis, D(31, 12, 2023));
  EXPECT_EQ(UebernehmeVorlaeufigeDaten(db), 0);
  // Modifiziert was reset only before the first of the two calls, so this checks what the two
  // together left.
  EXPECT_TRUE(db.Modifiziert);
}

// A small club through the whole run.
class ZahlungslaufTest : public ZahlungenTest {
 protected:
  // Members are appended in number order, so db.Mitglieder[i] holds number i + 1 (index 0 is 001,
  // index 6 is 007).
  void SetUp() override {
    ZahlungenTest::SetUp();
    K("E").Teilberechnung = 2;
    K("K").Teilberechnung = 2;
    TMitglied& a = Mitglied(1, "Anders", "E");    // invoice, 60 + 30 for the child
    Zahlt(a, Mitglied(2, "Anders", "K", D(1, 1, 2010)));
    Lastschrift(3, "Berg", "E").Konto->IBAN.clear();  // direct debit without IBAN
    Lastschrift(4, "Cramer", "E");                    // direct debit, 60
    Mitglied(5, "Dorn", "N");                         // zero amount
    Mitglied(6, "Engel", "E").Zahlart = 3;            // no valid payment mode
    Mitglied(7, "Fink", "E").GezahltBis = D(31, 12, 2024);  // paid ahead: zero
  }
};

TEST_F(ZahlungslaufTest, PruefeZahlungen) {
  TZahlungsParameter p;
  // Zahlarten is a bit set of payment modes, one bit per mode from ZahlartBit.
  p.Zahlarten = ZahlartBit(zaRechnung) | ZahlartBit(zaLastschrift);
  p.OkListeFuehren = true;
  PruefeZahlungen(db, D(31, 12, 2024), false, p);
  // 150 = 001's group (60 + 30 for the child) + 004's 60. Member 003 has no IBAN, 005 and 007 owe
  // nothing, and 006 has an invalid mode.
  EXPECT_EQ(p.Summe, 150);
  EXPECT_EQ(Nummern(p.OkListe), QStringList({"001", "004"}));
  EXPECT_EQ(Nummern(p.FehlerListe), QStringList({"003", "005", "006", "007"}));
  const auto hinweis = [this](int i) { return db.Mitglieder[i]->HinweiseIntern; };
  // The payer's hint lists its group. The financed child 002 appears there and has no hint of its
  // own.
  EXPECT_EQ(hinweis(0), QStringLiteral("001 Anders, Eva (Beitrag); 002 Anders, Eva (Kind)"));
  EXPECT_EQ(hinweis(1), QString());
  EXPECT_EQ(hinweis(2), QStringLiteral("Fehlende Bankverbindung (d.h. IBAN); Beinhaltet fehlerhafte Zahlung"));
  EXPECT_EQ(hinweis(4), QStringLiteral("Zahler-Nullbetrag"));
  EXPECT_EQ(hinweis(5), QStringLiteral("Falsche oder keine Zahlart"));
  EXPECT_EQ(hinweis(6), QStringLiteral("Zahler-Nullbetrag"));
  EXPECT_EQ(K("E").Gesamtanzahl(), 3);
  EXPECT_EQ(K("K").Gesamtsumme(), 30);

  // Zero amounts unreported; the hints of the last run are cleared.
  db.NullbetraegeMelden = false;
  p.NullAufnehmen = true;
  PruefeZahlungen(db, D(31, 12, 2024), false, p);
  // With zero amounts neither reported nor excluded, 005 and 007 move to the OK list, and 005's
  // old hint is cleared by the new run.
  EXPECT_EQ(Nummern(p.OkListe), QStringList({"001", "004", "005", "007"}));
  EXPECT_EQ(Nummern(p.FehlerListe), QStringList({"003", "006"}));
  EXPECT_EQ(hinweis(4), QString());
  // Without class checks no amount is computed.
  p.OhneBeitragspruefung = true;
  p.NullAufnehmen = false;
  PruefeZahlungen(db, D(31, 12, 2024), false, p);
  // With the class checks skipped no amount is computed, so nothing counts as OK. Only the faults
  // unrelated to classes remain: 003 (IBAN) and 006 (mode).
  EXPECT_EQ(p.Summe, 0);
  EXPECT_TRUE(p.OkListe.empty());
  EXPECT_EQ(Nummern(p.FehlerListe), QStringList({"003", "006"}));
}

TEST_F(ZahlungslaufTest, NurSelektierteZaehlen) {
  // Selects 001, 004 and 006.
  for (int i : {0, 3, 5}) db.Mitglieder[i]->Selektiert = true;
  db.Mitglieder[1]->HinweiseIntern = QStringLiteral("alt");
  TZahlungsParameter p;
  p.Zahlarten = ZahlartBit(zaRechnung) | ZahlartBit(zaLastschrift);
  p.NurSelektierte = true;
  p.VorlaeufigSetzen = true;
  PruefeZahlungen(db, D(31, 12, 2024), false, p);
  // 120 = 001's own 60 + 004's 60.
  EXPECT_EQ(p.Summe, 120);  // the unselected child is not paid for
  EXPECT_EQ(Nummern(p.FehlerListe), QStringList({"006"}));
  // The old hint of the unselected child is cleared all the same.
  EXPECT_EQ(db.Mitglieder[1]->HinweiseIntern, QString());
  EXPECT_EQ(db.Mitglieder[0]->VorlZahldatum, D(31, 12, 2024));
  // Only selected payers get a provisional date. The unselected 002 and 003 stay at 0.
  EXPECT_EQ(db.Mitglieder[1]->VorlZahldatum, 0);
  EXPECT_EQ(db.Mitglieder[2]->VorlZahldatum, 0);
}

// The payment check names a member whose paid-until date lies before its
// entry; its payment goes through, counted from the entry date.
TEST_F(ZahlungslaufTest, GezahltBisVorDemEintrittWirdGenannt) {
  TMitglied& neu = Mitglied(8, "Gruen", "E");
  neu.GezahltBis = D(31, 12, 1999);
  neu.Eintrittsdatum = D(1, 7, 2024);
  TMitglied& puenktlich = Mitglied(9, "Horn", "E");
  puenktlich.Eintrittsdatum = D(1, 1, 2024);  // paid up to the day before joining
  const TPruefergebnis r = UeberpruefeZahlungen(db, D(31, 12, 2024), false, false);
  // 008's paid-until date lies before its entry, so it is listed with the hint, yet its amount
  // still counts.
  EXPECT_EQ(Nummern(r.FehlerListe), QStringList({"003", "005", "006", "007", "008"}));
  EXPECT_EQ(neu.HinweiseIntern,
            QStringLiteral("Bezahlt bis 31.12.1999 liegt vor dem Eintritt am 01.07.2024; 008 Gruen, Eva (Beitrag)"));
  EXPECT_EQ(r.Summe, 150 + 30 + 60);  // half a year for 008, a whole one for 009
  // The run of a batch leaves the date unnamed: it lists only members left out.
  TZahlungsParameter p;
  p.Zahlarten = ZahlartBit(zaRechnung);
  p.OkListeFuehren = true;
  // With the entry check turned off, 008 counts as OK.
  p.EintrittPruefen = false;
  PruefeZahlungen(db, D(31, 12, 2024), false, p);
  EXPECT_FALSE(Nummern(p.FehlerListe).contains(QStringLiteral("008")));
  EXPECT_TRUE(Nummern(p.OkListe).contains(QStringLiteral("008")));
}

// Over the selected members: an unselected payer pays for its selected
// members only, and every selected member left out is listed with the reason.
TEST_F(ZahlungslaufTest, NurSelektierteMitUnselektiertemZahler) {
  // Member 008 (index 7) is financed by 003 (index 2), whose payment is faulty because of the
  // missing IBAN.
  Zahlt(*db.Mitglieder[2], Mitglied(8, "Berg", "K", D(1, 1, 2012)));  // paid by 003, which has no IBAN
  struct TFall {
    const char* name;
    std::vector<int> selektiert;
    quint32 zahlarten;
    double summe;
    QStringList ok;
    QStringList fehler;
    std::vector<std::pair<int, const char*>> hinweise;  // list index, text
  };
  const quint32 beide = ZahlartBit(zaRechnung) | ZahlartBit(zaLastschrift);
  // Indexes refer to db.Mitglieder. In the first case only child 002 is selected: the unselected
  // payer 001 appears in the OK list, but only the child's 30 counts.
  const std::vector<TFall> faelle = {
      {"Kind ohne seinen Zahler", {1}, beide, 30, {"001"}, {}, {{0, "002 Anders, Eva (Kind)"}, {1, ""}}},
      {"Zahler zahlt nicht in diesem Lauf",
       {1},
       ZahlartBit(zaLastschrift),
       0,
       {},
       {"002"},
       {{1, "Nicht berücksichtigt: die Zahlart des Zahlers 001 gehört nicht zu diesem Lauf"}}},
      {"eigene Zahlart nicht in diesem Lauf",
       {0},
       ZahlartBit(zaLastschrift),
       0,
       {},
       {"001"},
       {{0, "Nicht berücksichtigt: seine Zahlart gehört nicht zu diesem Lauf"}}},
      {"Zahlung des Zahlers fehlerhaft",
       {7},
       beide,
       0,
       {},
       {"003", "008"},
       {{2, "Fehlende Bankverbindung (d.h. IBAN); Beinhaltet fehlerhafte Zahlung"},
        {7, "Nicht berücksichtigt: die Zahlung des Zahlers 003 ist fehlerhaft"}}},
  };
  for (const TFall& f : faelle) {
    // Each case resets every selection and uses fresh parameters, so cases do not affect each
    // other.
    for (const auto& m : db.Mitglieder) m->Selektiert = false;
    for (int i : f.selektiert) db.Mitglieder[i]->Selektiert = true;
    TZahlungsParameter p;
    p.Zahlarten = f.zahlarten;
    p.OkListeFuehren = true;
    p.NurSelektierte = true;
    PruefeZahlungen(db, D(31, 12, 2024), false, p);
    EXPECT_EQ(p.Summe, f.summe) << f.name;
    EXPECT_EQ(Nummern(p.OkListe), f.ok) << f.name;
    EXPECT_EQ(Nummern(p.FehlerListe), f.fehler) << f.name;
    for (const auto& [i, text] : f.hinweise)
      EXPECT_EQ(db.Mitglieder[i]->HinweiseIntern, QString::fromUtf8(text)) << f.name;
  }
}

TEST_F(ZahlungslaufTest, UeberpruefeZahlungen) {
  const TPruefergebnis mitFehlern = UeberpruefeZahlungen(db, D(31, 12, 2024), false, false);
  // A table is requested when there are errors. The four are 003, 005, 006 and 007.
  EXPECT_TRUE(mitFehlern.Tabelle);
  EXPECT_EQ(mitFehlern.FehlerListe.size(), 4u);
  EXPECT_EQ(mitFehlern.Meldung, QStringLiteral("Es wurden Fehler oder Hinweise festgestellt.\r\n\r\nDie Summe der "
                                               "korrekten Beiträge lautet: 150,00 €."));
  EXPECT_EQ(ia.Wartetexte.front(), QStringLiteral("Überprüfe Zahlungen"));

  // Keeps only 001 and 002. With zero amounts unreported nothing is left to complain about.
  db.Mitglieder.erase(db.Mitglieder.begin() + 2, db.Mitglieder.end());
  db.NullbetraegeMelden = false;
  // 1234.56 + 30 for the child = 1264.56, formatted as "1.264,56".
  K("E").Altersklassen[0]->Betrag = 1234.56f;
  const TPruefergebnis sauber = UeberpruefeZahlungen(db, D(31, 12, 2024), false, false);
  EXPECT_FALSE(sauber.Tabelle);
  EXPECT_EQ(sauber.Meldung, QStringLiteral("Es wurden keinerlei Fehler oder Hinweise festgestellt.\r\n\r\nDie Summe "
                                           "der Mitgliedsbeiträge lautet: 1.264,56 €."));
}

TEST_F(ZahlungslaufTest, ErstelleRechnungen) {
  TRechnungsergebnis r = ErstelleRechnungen(db, D(31, 12, 2024), false, false, false, false);
  // Only invoice payers are listed, so direct-debit 004 is missing. 90 = 001's 60 + the child's
  // 30.
  EXPECT_EQ(Nummern(r.Zahler), QStringList({"001"}));
  EXPECT_EQ(Nummern(r.Rechnungsmitglieder), QStringList({"001", "002"}));
  EXPECT_TRUE(r.Rechnungstabelle);
  EXPECT_EQ(r.Titelzusatz, QStringLiteral(" (Rechendatum: 31.12.2024)"));
  EXPECT_EQ(r.Rechnungsmeldung, QString());
  EXPECT_EQ(Nummern(r.FehlerListe), QStringList({"003", "005", "006", "007"}));
  EXPECT_EQ(r.Fehlermeldung, QStringLiteral("Es wurden Fehler festgestellt bzw. es sind Hinweise vorhanden.\r\n\r\n"
                                            "Die Summe der korrekten Beiträge lautet: 90,00 €."));
  EXPECT_EQ(ia.Wartetexte.front(), QStringLiteral("Erstelle Rechnungen"));

  // The child paid ahead: only with zero contributions on the invoice.
  db.Mitglieder[1]->GezahltBis = D(31, 12, 2025);
  // Owing nothing, the child is left off. The payer's provisional date is the computing date.
  r = ErstelleRechnungen(db, D(31, 12, 2024), false, false, false, true);
  EXPECT_EQ(Nummern(r.Rechnungsmitglieder), QStringList({"001"}));
  EXPECT_EQ(db.Mitglieder[0]->VorlZahldatum, D(31, 12, 2024));
  // The call with the second flag set lists the child again, with zero contributions.
  r = ErstelleRechnungen(db, D(31, 12, 2024), false, true, false, false);
  EXPECT_EQ(Nummern(r.Rechnungsmitglieder), QStringList({"001", "002"}));

  // Nobody left to pay.
  db.Mitglieder[0]->GezahltBis = D(31, 12, 2025);
  // The payer now owes nothing as well, so there is no table, only a message.
  r = ErstelleRechnungen(db, D(31, 12, 2024), false, true, false, false);
  EXPECT_FALSE(r.Rechnungstabelle);
  EXPECT_EQ(r.Rechnungsmeldung,
            QStringLiteral("Es wurden keine Zahler gefunden, die den Beitrag per Rechnung noch zu bezahlen haben."));
  db.Mitglieder.erase(db.Mitglieder.begin() + 2, db.Mitglieder.end());
  db.NullbetraegeMelden = false;
  // With 003 to 007 removed and zero amounts unreported, no error is left and the sum is 0,00 €.
  r = ErstelleRechnungen(db, D(31, 12, 2024), false, true, false, false);
  EXPECT_EQ(r.Fehlermeldung, QStringLiteral("Es wurden keinerlei Fehler festgestellt.\r\n\r\nDie Summe der "
                                            "Mitgliedsbeiträge lautet: 0,00 €."));
}

TEST_F(ZahlungenTest, ZahlerIndexGibtDieselbenGruppenWieMitfinanzierte) {
  // The fixed seed makes the random club the same on every run.
  std::mt19937 zufall(7);
  for (quint16 n = 1; n <= 300; ++n) {
    // Numbers repeat (n % 97 + 1) and births fall on three neighbouring days, to test the index
    // with ties.
    TMitglied& m = Mitglied(n % 97 + 1, "M", "E", D(1, 1, 1950) + int(zufall() % 3));  // numbers and births repeat
    m.Selektiert = zufall() % 2;
    // Payment modes are drawn from 0 to 2.
    m.Zahlart = static_cast<quint8>(zufall() % 3);
  }
  for (auto& m : db.Mitglieder) {
    const TMitglied& ziel = *db.Mitglieder[zufall() % db.Mitglieder.size()];
    // About a third of the members get no payer. The others may get themselves as payer.
    if (zufall() % 3 == 0) continue;
    m->Zahler = std::make_unique<TVerweisMitgl>();
    m->Zahler->SetzeMitglied(&ziel);  // sometimes the member itself
  }
  const TZahlerIndex index(db);
  for (const bool nurSelektierte : {false, true}) {
    for (size_t i = 0; i < db.Mitglieder.size(); ++i) {
      TMitglied& m = *db.Mitglieder[i];
      const int erwartet = m.Mitfinanzierte(nurSelektierte);
      const std::vector<TMitglied*> gruppe = m.MitfinanzierteListe();
      // The index must give the same count as Mitfinanzierte and leave the same group list, for
      // selected-only and for all members.
      ASSERT_EQ(index.BildeGruppe(m, i, nurSelektierte), erwartet) << i;
      ASSERT_EQ(m.MitfinanzierteListe(), gruppe) << i;
    }
  }
}

TEST(Betragstext, TausenderUndKomma) {
  EXPECT_EQ(BetragText(0), QStringLiteral("0,00"));
  // Two decimals with rounding (.891 becomes ,89), a dot between thousands and a comma before the
  // decimals.
  EXPECT_EQ(BetragText(1234567.891), QStringLiteral("1.234.567,89"));
  // 0.1 + 0.2 is not exactly 0.3 in binary, but it still prints as 0,30.
  EXPECT_EQ(BetragText(0.1 + 0.2), QStringLiteral("0,30"));
}
