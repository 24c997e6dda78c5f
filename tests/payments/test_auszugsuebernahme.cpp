// Applying confirmed entries of a bank statement: returns take back what
// their run gave, transfers pay, every entry only once.

#include "payments/U_Auszugsuebernahme.h"

#include "base/U_Datum.h"
#include "core/U_Mitglied.h"
#include "core/U_OLA.h"
#include "core/U_Stammdaten.h"
#include "core/U_Zahlungen.h"
#include "hilfe/TestInteraktion.h"

#include <gtest/gtest.h>

namespace {

// Three members, each paid until 31.12.2025, with the group at index 4 named for returns; tests
// add entries and matching suggestions, then apply them to db.
class Auszugsuebernahme : public ::testing::Test {
 protected:
  void SetUp() override {
    // Fixes "today" at 17.12.2026 for every test here; TearDown switches back to the real clock so
    // later tests do not see this date.
    SetzeHeuteFuerTests(TagAus(2026, 12, 17));
    db.Erzeuge(false, true);
    TBtrKlasse& erw = db.Stammdaten.Beitragsklassen.Neu();
    erw.Schluessel = QStringLiteral("ERW");
    erw.NeueAltersklasse().Betrag = 60;
    db.Stammdaten.Gruppenname[4] = QStringLiteral("Rücklastschrift");
    Mitglied(17, "Müller", zaRechnung);
    Mitglied(42, "Yilmaz", zaLastschrift);
    Mitglied(43, "Rhein", zaLastschrift);
  }
  void TearDown() override { EchteUhrVerwenden(); }

  // The reference is taken before the unique_ptr is moved into db, which owns the member from then
  // on.
  TMitglied& Mitglied(quint16 nr, const char* name, quint8 zahlart) {
    auto m = TMitglied::Neu(db, nr);
    m->Nachname = QString::fromUtf8(name);
    m->Vorname = QStringLiteral("Eva");
    m->Eintrittsdatum = TagAus(2010, 1, 1);
    m->Beitragsschluessel = QStringLiteral("ERW");
    m->Zahlart = zahlart;
    m->GezahltBis = TagAus(2025, 12, 31);
    TMitglied& ref = *m;
    db.HaengeAn(std::move(m));
    return ref;
  }
  TMitglied& Nr(quint16 nr) { return *db.MitgliedNr(nr).Mitglied; }

  // A run that set the provisional date 31.12.2026, taken over or not.
  void Lauf(TMitglied& m, bool uebernommen) {
    m.GezahltBisVorLauf = m.GezahltBis;
    m.LaufZahldatum = m.VorlZahldatum = std::max(TagAus(2026, 12, 31), m.GezahltBis);
    if (uebernommen) {
      m.GezahltBis = m.VorlZahldatum;
      m.VorlZahldatum = 0;
    }
  }

  // Appends an entry and a suggestion that points at its index with confidence 90, which keeps
  // auszug.Posten and vorschlaege aligned.
  void Posten(TAbgleichArt art, quint16 nr, TAuszugsposten p, qint32 einzugsdatum = 0) {
    TAbgleichVorschlag v;
    v.Einzugsdatum = einzugsdatum;
    v.Posten = auszug.Posten.size();
    v.Art = art;
    v.Mitgliedsnummer = nr;
    v.Sicherheit = 90;
    auszug.Posten.push_back(std::move(p));
    vorschlaege.push_back(v);
  }
  // The booking day and the 300-cent fee must show up in the member's note as "15.12.2026" and
  // "3,00".
  static TAuszugsposten Rueckgabe(const char* referenz, qint64 cent, const char* grund) {
    TAuszugsposten p;
    p.Cent = cent;
    p.Waehrung = QStringLiteral("EUR");
    p.Rueckgabegrund = QString::fromLatin1(grund);
    p.Bankreferenz = QString::fromLatin1(referenz);
    p.Buchungstag = TagAus(2026, 12, 15);
    p.EntgeltCent = 300;
    return p;
  }
  static TAuszugsposten Ueberweisung(const char* referenz, qint64 cent) {
    TAuszugsposten p;
    p.Gutschrift = true;
    p.Cent = cent;
    p.Waehrung = QStringLiteral("EUR");
    p.Bankreferenz = QString::fromLatin1(referenz);
    p.Name = QStringLiteral("Eva Müller");
    p.Verwendungszweck = QStringLiteral("Beitrag Mitglied 17");
    return p;
  }
  // The last note added, or an empty string if there is none; the text is compared in its stored
  // escaped form.
  QString Notiztext(const TMitglied& m) const {
    return m.Notizen.Anzahl() ? QString::fromLatin1(m.Notizen[m.Notizen.Anzahl() - 1].Text) : QString();
  }

  TTestInteraktion ia;
  TOLA db;
  TKontoauszug auszug;
  std::vector<TAbgleichVorschlag> vorschlaege;
};

// Member 42's run was taken over, so the return must restore 31.12.2025; member 43's run is still
// provisional, so only the provisional date is cleared.
TEST_F(Auszugsuebernahme, RuecklastschriftNimmDenLaufZurueckUndZweimalAendertNichts) {
  Lauf(Nr(42), true);            // taken over: back to 31.12.2025
  Lauf(Nr(43), false);           // still provisional: the provisional date goes
  Posten(TAbgleichArt::Ruecklastschrift, 42, Rueckgabe("R1", 6000, "AM04"));
  Posten(TAbgleichArt::Ruecklastschrift, 43, Rueckgabe("R2", 6000, "MD06"));

  const TUebernahmebericht bericht = UebernimmAuszug(db, auszug, vorschlaege);
  EXPECT_EQ(bericht.Uebernommen, 2);
  EXPECT_EQ(Nr(42).GezahltBis, TagAus(2025, 12, 31));
  EXPECT_EQ(Nr(43).GezahltBis, TagAus(2025, 12, 31));
  EXPECT_EQ(Nr(43).VorlZahldatum, 0);
  for (quint16 nr : {42, 43}) {
    // Each return must set group bit 4 and add exactly one note.
    EXPECT_TRUE(Nr(nr).Gruppen & (1u << 4)) << nr;
    EXPECT_EQ(Nr(nr).Notizen.Anzahl(), 1) << nr;
  }
  const QString notiz = Notiztext(Nr(42));
  for (const char* teil : {"15.12.2026", "60,00 \\'80", "AM04 Deckung unzureichend", "Entgelt der Bank: 3,00"})
    EXPECT_TRUE(notiz.contains(QString::fromLatin1(teil))) << teil << "\n" << notiz.toStdString();
  EXPECT_TRUE(Notiztext(Nr(43)).contains(QStringLiteral("MD06 R\\'fcckgabe auf Verlangen des Zahlers")));
  EXPECT_TRUE(db.Modifiziert);

  // The same statement again, read anew: nothing changes.
  db.Modifiziert = false;
  // Moving GezahltBis after the first apply shows that a second apply of the same entries leaves
  // the member untouched.
  Nr(42).GezahltBis = TagAus(2026, 12, 31);  // whatever happened since stays
  const TUebernahmebericht zweiter = UebernimmAuszug(db, auszug, vorschlaege);
  EXPECT_EQ(zweiter.Uebernommen, 0);
  // Both entries count as already applied, no note is added and db is not marked modified.
  EXPECT_EQ(zweiter.SchonUebernommen, 2);
  EXPECT_EQ(Nr(42).GezahltBis, TagAus(2026, 12, 31));
  EXPECT_EQ(Nr(42).Notizen.Anzahl(), 1);
  EXPECT_FALSE(db.Modifiziert);
}

TEST_F(Auszugsuebernahme, BezahltBisNurZurueckWennDerLaufEsGesetztHat) {
  // Member 42 is paid past the run date, so the run set nothing that a return could take back.
  Nr(42).GezahltBis = TagAus(2027, 12, 31);  // paid beyond the run
  Lauf(Nr(42), true);
  Lauf(Nr(43), true);
  // Member 43's date no longer equals the run's, so the report line for entry 1 must say the date
  // was not set by this collection.
  Nr(43).GezahltBis = TagAus(2027, 6, 30);  // changed by hand since
  // The return of an earlier collection than the last one sent to the bank.
  Lauf(Nr(17), true);
  // The account says the last collection was on 1.12.2026, while the return names 1.12.2025; entry
  // 2 is reported as belonging to the older collection and GezahltBis stays.
  Nr(17).Konto = std::make_unique<TMitgliedskonto>();
  Nr(17).Konto->EingezogenAm = TagAus(2026, 12, 1);
  Posten(TAbgleichArt::Ruecklastschrift, 42, Rueckgabe("R1", 6000, "AC04"));
  Posten(TAbgleichArt::Ruecklastschrift, 43, Rueckgabe("R2", 6000, "AC04"));
  Posten(TAbgleichArt::Ruecklastschrift, 17, Rueckgabe("R3", 6000, "MD06"), TagAus(2025, 12, 1));
  const TUebernahmebericht bericht = UebernimmAuszug(db, auszug, vorschlaege);
  EXPECT_EQ(Nr(42).GezahltBis, TagAus(2027, 12, 31));
  EXPECT_EQ(Nr(43).GezahltBis, TagAus(2027, 6, 30));
  EXPECT_EQ(Nr(17).GezahltBis, TagAus(2026, 12, 31));
  EXPECT_TRUE(bericht.Zeilen[1].Text.contains(QStringLiteral("nicht durch diesen Einzug gesetzt")));
  EXPECT_TRUE(bericht.Zeilen[2].Text.contains(QStringLiteral("gehört zum Einzug vom 01.12.2025")))
      << bericht.Zeilen[2].Text.toStdString();
  EXPECT_TRUE(Nr(17).Gruppen & (1u << 4));  // the group and the note all the same
}

TEST_F(Auszugsuebernahme, GruppeNachStammdaten) {
  struct TFall {
    quint8 einstellung;
    int gruppe;  // 0: none
  } faelle[] = {{0, 5}, {3, 3}, {TStammdaten::kKeineGruppe, 0}, {40, 0}};
  for (const TFall& f : faelle) {
    db.Stammdaten.RuecklastschriftGruppe = f.einstellung;
    EXPECT_EQ(db.Stammdaten.GruppeFuerRuecklastschriften(), f.gruppe) << int(f.einstellung);
  }
  db.Stammdaten.RuecklastschriftGruppe = 0;
  db.Stammdaten.Gruppenname[4] = QStringLiteral("Vorstand");
  db.Stammdaten.Gruppenname[7] = QStringLiteral("Sonstige");  // the new file's own "Rücklastschrift"
  // Once no name marks returns, the return sets no group bit at all.
  EXPECT_EQ(db.Stammdaten.GruppeFuerRuecklastschriften(), 0);
  Posten(TAbgleichArt::Ruecklastschrift, 42, Rueckgabe("R1", 6000, "AC04"));
  UebernimmAuszug(db, auszug, vorschlaege);
  EXPECT_EQ(Nr(42).Gruppen, 0u);
}

TEST_F(Auszugsuebernahme, UeberweisungZahltRechnungOderGanzeMonate) {
  // The run writes an invoice only for member 17, the invoice payer, with provisional date
  // 31.12.2026.
  const TRechnungsergebnis lauf = ErstelleRechnungen(db, TagAus(2026, 12, 31), false, false, false, true);
  ASSERT_EQ(lauf.Zahler.size(), 1u);
  ASSERT_EQ(Nr(17).VorlZahldatum, TagAus(2026, 12, 31));
  EXPECT_EQ(Nr(17).GezahltBisVorLauf, TagAus(2025, 12, 31));

  // Exactly the invoice amount takes the provisional date over as paid-until.
  Posten(TAbgleichArt::Ueberweisung, 17, Ueberweisung("U1", 6000));  // the invoice
  UebernimmAuszug(db, auszug, vorschlaege);
  EXPECT_EQ(Nr(17).GezahltBis, TagAus(2026, 12, 31));
  EXPECT_EQ(Nr(17).VorlZahldatum, 0);

  auszug = {};
  vorschlaege.clear();
  // With a fee of 60 per year, a month costs 5,00: 3000 cents buy six months, taking 31.12.2026 to
  // 30.06.2027. 400 cents buy no whole month, and the huge amount is refused against the 100-fee
  // limit.
  Posten(TAbgleichArt::Ueberweisung, 17, Ueberweisung("U2", 3000));  // half a year
  Posten(TAbgleichArt::Ueberweisung, 17, Ueberweisung("U3", 400));   // not a whole month
  Posten(TAbgleichArt::Ueberweisung, 17, Ueberweisung("U4", 900000000000000000));  // no fee
  const TUebernahmebericht bericht = UebernimmAuszug(db, auszug, vorschlaege);
  EXPECT_EQ(Nr(17).GezahltBis, TagAus(2027, 6, 30));
  EXPECT_TRUE(bericht.Zeilen[1].Text.contains(QStringLiteral("keinen ganzen Monat"))) << bericht.Zeilen[1].Text.toStdString();
  EXPECT_TRUE(bericht.Zeilen[2].Text.contains(QStringLiteral("höher als 100 Jahresbeiträge")));
  // Four transfers across the two statements are expected to leave four notes.
  EXPECT_EQ(Nr(17).Notizen.Anzahl(), 4);
}

TEST_F(Auszugsuebernahme, PostenschluesselNachReferenzenSonstNachDaten) {
  const TAuszugsposten a = Ueberweisung("REF-1", 6000);
  const auto anders = [&a](auto aendern) {
    TAuszugsposten b = a;
    aendern(b);
    return Postenschluessel(b) != Postenschluessel(a);
  };
  // The same entry in another file: texts may differ, references not.
  EXPECT_FALSE(anders([](TAuszugsposten& b) { b.Verwendungszweck = QStringLiteral("Beitrag Mitgl. 17"); }));
  EXPECT_TRUE(anders([](TAuszugsposten& b) { b.Bankreferenz = QStringLiteral("REF-2"); }));
  EXPECT_TRUE(anders([](TAuszugsposten& b) { b.Cent = 6001; }));
  EXPECT_TRUE(anders([](TAuszugsposten& b) { b.Gutschrift = false; }));
  // "NONREF" is no reference: two transfers of one day tell apart by their texts.
  TAuszugsposten ohne = Ueberweisung("NONREF", 6000);
  TAuszugsposten zweite = ohne;
  zweite.Verwendungszweck = QStringLiteral("Beitrag Mitglied 18");
  EXPECT_NE(Postenschluessel(ohne), Postenschluessel(zweite));
  zweite.Bankreferenz.clear();
  zweite.Verwendungszweck = ohne.Verwendungszweck;
  EXPECT_EQ(Postenschluessel(ohne), Postenschluessel(zweite));
}

TEST(MitgliedZurEingabe, NummerOderEindeutigerName) {
  TTestInteraktion ia;
  TOLA db;
  db.Erzeuge(false, true);
  for (auto [nr, name, vorname] : {std::tuple{3, "Müller", "Eva"}, {4, "Müller", "Jan"}, {5, "Rhein", "Jan"}}) {
    auto m = TMitglied::Neu(db, quint16(nr));
    m->Nachname = QString::fromUtf8(name);
    m->Vorname = QString::fromUtf8(vorname);
    db.HaengeAn(std::move(m));
  }
  struct TFall {
    const char* eingabe;
    quint16 nummer;  // 0: refused
  } faelle[] = {{"5", 5}, {" 4 ", 4}, {"9", 0}, {"Eva Müller", 3}, {"müller, jan", 4},
                {"Rh", 5},  {"Müller", 0}, {"Schmidt", 0}, {"", 0}};
  for (const TFall& f : faelle) {
    QString fehler;
    const TMitglied* m = MitgliedZurEingabe(db, QString::fromUtf8(f.eingabe), fehler);
    EXPECT_EQ(m ? m->Mitgliedsnummer : 0, f.nummer) << f.eingabe;
    // An error text must be set exactly when no member is returned.
    EXPECT_EQ(fehler.isEmpty(), f.nummer != 0) << f.eingabe;
  }
}

}  // namespace
