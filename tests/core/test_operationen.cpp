// Operations on the member list and the archive: index and counters,
// numbering, payers, removal, selection lists, sorting, comparison with
// another database, import and clean-up.

#include "core/U_Mitglied.h"
#include "core/U_OLA.h"
#include "core/U_Sortierung.h"
#include "base/U_Zeichensatz.h"
#include "hilfe/TestInteraktion.h"
#include "base/U_Datum.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Takes day, month, year and hands them to TagAus in year, month, day order, so test dates read
// like German dates; the result is an integer day number, which the tests shift by whole days and
// compare directly.
int D(int tag, int monat, int jahr) { return TagAus(jahr, monat, tag); }

// Fixture whose every test starts from the same fixed clock and an empty database with one current
// user, who appears as "Admin" in the Ersteller and Bearbeiter checks.
class Operationen : public ::testing::Test {
 protected:
  void SetUp() override {
    // Heute() then equals D(15, 6, 2024), which the exit-date, deletion and synchronisation checks
    // count from; the added 0.5 lies within that day.
    SetzeJetztFuerTests(D(15, 6, 2024) + 0.5);
    db.Erzeuge(false, true);
  }
  // Restores the real clock so a later test never inherits the fixed date.
  void TearDown() override { EchteUhrVerwenden(); }

  // Appends a member to any database and fills in the names. The birth date is derived from the
  // number (member 3 gets D(1, 1, 1970) + 3), so members differ in birth date. Selection checksums
  // and the database comparison depend on that. IndexVeraltet is called because the fields are set
  // after HaengeAn.
  TMitglied& Neu(TOLA& ziel, quint16 nummer, const QString& nachname = {}, const QString& vorname = {}) {
    TMitglied& m = ziel.HaengeAn(TMitglied::Neu(ziel, nummer));
    m.Nachname = nachname;
    m.Vorname = vorname;
    m.Geburtsdatum = D(1, 1, 1970) + nummer;
    ziel.IndexVeraltet();
    return m;
  }
  TMitglied& Neu(quint16 nummer, const QString& nachname = {}, const QString& vorname = {}) {
    return Neu(db, nummer, nachname, vorname);
  }
  // Makes mitglied co-financed by zahler through a fresh reference; the payer's own Zahlart is
  // left alone. Neither the index nor the counters are touched, so callers call ZaehleNeu where
  // the counts matter.
  static void Zahlt(TMitglied& zahler, TMitglied& mitglied) {
    mitglied.Zahler = std::make_unique<TVerweisMitgl>();
    mitglied.Zahler->SetzeMitglied(&zahler);
    mitglied.Zahlart = zaMitfinanziert;
  }
  // Member numbers in list order; used to check order after sorting, removal, import and
  // renumbering.
  std::vector<quint16> Nummern(const std::vector<std::unique_ptr<TMitglied>>& liste) const {
    std::vector<quint16> n;
    for (const auto& m : liste) n.push_back(m->Mitgliedsnummer);
    return n;
  }
  // Texts of all messages the interaction has recorded, in the order they came.
  std::vector<QString> Meldungstexte() const {
    std::vector<QString> t;
    for (const auto& m : ia.Meldungen) t.push_back(m.text);
    return t;
  }

  // Records every message as kind and text, and supplies canned answers or a cancel. It is
  // declared before db, so it is constructed before the database and destroyed after it.
  TTestInteraktion ia;
  TOLA db;
};

}  // namespace

// ---- index, counters, navigation ------------------------------------------------------

TEST_F(Operationen, IndexUndZaehlerFolgenDerListe) {
  // Two members share number 5, so the lookup must return the one earlier in the list.
  Neu(5, "A");
  TMitglied& b = Neu(7, "B");
  Neu(5, "C");  // a second 5: the first one counts
  b.Selektiert = true;
  b.Austrittsdatum = D(1, 1, 2024);
  // The fields were set directly, so the counters are recounted before they are read.
  db.ZaehleNeu();
  EXPECT_EQ(db.MitgliedNr(5).Mitglied->Nachname, "A");
  // Position is 1-based: B is the second entry.
  EXPECT_EQ(db.MitgliedNr(7).Position, 2);
  EXPECT_EQ(db.MitgliedNr(9).Mitglied, nullptr);
  EXPECT_EQ(db.AnzahlSelektiert(), 1);
  EXPECT_EQ(db.AnzahlMitAustritt(), 1);
  // B's exit date lies before the fixed today, so B is the one member to delete.
  EXPECT_EQ(db.AnzahlZuLoeschen(), 1);

  // A number changed behind the operations' back is still found after the
  // promised IndexVeraltet, and the stale slot never answers wrongly.
  b.Mitgliedsnummer = 9;
  // Even before IndexVeraltet, the old slot for 7 yields nullptr rather than b with its new
  // number.
  EXPECT_EQ(db.MitgliedNr(7).Mitglied, nullptr);
  db.IndexVeraltet();
  EXPECT_EQ(db.MitgliedNr(9).Mitglied, &b);

  // A database read back from its stream has its counters and index.
  TOLAStream stream;
  // Passes 0 as the second argument, unlike the ArchivFiltern run further down.
  ASSERT_TRUE(db.SchreibeStream(stream, 0));
  TOLA kopie;
  kopie.Erzeuge(false, false);
  ASSERT_TRUE(kopie.LeseStream(stream));
  EXPECT_EQ(kopie.AnzahlSelektiert(), 1);
  EXPECT_EQ(kopie.AnzahlMitAustritt(), 1);
  // Number 9 is found at position 2 in the copy, so loading rebuilt the index from the streamed
  // numbers.
  EXPECT_EQ(kopie.MitgliedNr(9).Position, 2);
}

TEST_F(Operationen, NavigationUndSuche) {
  TMitglied& a = Neu(1, "Ahrens", "Bert");
  TMitglied& b = Neu(2, "Becker", "Anna");
  TMitglied& c = Neu(3, "Bauer", "Anna Maria");
  c.Selektiert = true;
  // Moves by an offset in list order: from position 1 by 2 lands on position 3.
  EXPECT_EQ(db.Verschiebe(&a, 2), &c);
  // Offsets that leave the list give nullptr; there is no wrap-around.
  EXPECT_EQ(db.Verschiebe(&a, -1), nullptr);
  EXPECT_EQ(db.Verschiebe(&c, 1), nullptr);
  int position = 1;
  // Searching starts after a, finds c and writes c's 1-based position into position.
  EXPECT_EQ(db.NaechstesSelektiertes(&a, false, position), &c);
  EXPECT_EQ(position, 3);
  // The start member itself is skipped, and no other member is selected, so nothing is found.
  EXPECT_EQ(db.NaechstesSelektiertes(&c, true, position), nullptr);

  struct Fall {
    const TMitglied* ab;
    QString text;
    const TMitglied* erwartet;
  } faelle[] = {
      {nullptr, " b ", &b},            // one letter: start of the surname
      {&b, "b", &c},                   // continues after 'ab'
      {nullptr, "anna bau", &c},       // every word somewhere in "NAME, VORNAME"
      {nullptr, "maria  BAUER", &c},
      {nullptr, "", nullptr},
      {nullptr, "zorro", nullptr},
  };
  // p is reset for each case so that no case depends on an earlier one.
  for (const Fall& f : faelle) {
    int p = 0;
    // Search text " b " is trimmed and matches the start of "Becker" before "Bauer". "anna bau"
    // skips Becker, Anna, which lacks "bau", and reaches "Bauer, Anna Maria", ignoring case and
    // the number of spaces.
    EXPECT_EQ(db.Suche(f.ab, f.text, p), f.erwartet) << f.text.toStdString();
  }
  int p = 0;
  db.Suche(nullptr, "anna bau", p);
  // Suche reports the 1-based position of its hit, here 3.
  EXPECT_EQ(p, 3);
}

// ---- numbers --------------------------------------------------------------------------

TEST_F(Operationen, NaechsteFreieNummer) {
  // Each case lists the numbers in use and the expected smallest unused number from 1 upward.
  // Duplicates such as {2, 2, 1} count once, giving 3, and an empty list gives 1.
  const struct {
    std::vector<quint16> belegt;
    quint16 frei;
  } faelle[] = {{{1, 2, 4}, 3}, {{1, 2, 3}, 4}, {{}, 1}, {{5}, 1}, {{2, 2, 1}, 3}};
  for (const auto& f : faelle) {
    TOLA d;
    d.Erzeuge(false, true);
    for (quint16 n : f.belegt) Neu(d, n);
    // TMitglied::Neu with 0 assigns the next free number itself, so the number is reset to 0
    // afterwards.
    Neu(d, 0).Mitgliedsnummer = 0;  // unassigned members do not count
    // Needed again because the number changed after Neu's own IndexVeraltet.
    d.IndexVeraltet();
    EXPECT_EQ(d.NaechsteFreieNummer(), f.frei);
  }
  // With 3, 4 and 7 in use, the gaps from 1 up to the highest number are 1, 2, 5 and 6, listed
  // zero-padded to three digits; numbers above 7 are not listed.
  const TOLA::TFreieNummern frei = [&] {
    for (quint16 n : {3, 4, 7}) Neu(n);
    return db.FreieNummern();
  }();
  EXPECT_EQ(frei.Nummern, QStringList({"001", "002", "005", "006"}));
  EXPECT_EQ(frei.Kleinste, 3);
  EXPECT_EQ(frei.Hoechste, 7);
}

TEST_F(Operationen, AlleNummernVergebenMeldetKeineFreieNummer) {
  // The members are pushed straight into the list, bypassing HaengeAn, so ZaehleNeu must rebuild
  // the index and counters.
  for (int n = 1; n <= 65535; ++n) db.Mitglieder.push_back(std::make_unique<TMitglied>(&db));
  for (int n = 1; n <= 65535; ++n) db.Mitglieder[n - 1]->Mitgliedsnummer = static_cast<quint16>(n);
  db.ZaehleNeu();
  // Every quint16 number from 1 to 65535 is taken, so 0 comes back together with exactly one error
  // message.
  EXPECT_EQ(db.NaechsteFreieNummer(), 0);
  ASSERT_EQ(ia.Meldungen.size(), 1u);
  EXPECT_EQ(ia.Meldungen[0].art, mtFehler);
  // Each member sits at index n - 1, so its 1-based position equals its number, up to the last
  // one.
  EXPECT_EQ(db.MitgliedNr(65535).Position, 65535);
}

TEST_F(Operationen, AendereNummerNimmtVerweiseMit) {
  TMitglied& zahler = Neu(7, "Zahler");
  TMitglied& kind = Neu(8, "Kind");
  Zahlt(zahler, kind);
  // Cleared so the later check proves that AendereNummer itself marks the database modified.
  db.Modifiziert = false;

  // With true, the co-financed member's reference follows along; the result counts the record plus
  // the reference, giving 2.
  EXPECT_EQ(db.AendereNummer(zahler, 70, true), 2);
  EXPECT_EQ(zahler.Mitgliedsnummer, 70);
  EXPECT_EQ(kind.Zahler->Mitgliedsnummer, 70);
  EXPECT_EQ(kind.ZahlerZiel(), &zahler);
  EXPECT_EQ(db.MitgliedNr(70).Mitglied, &zahler);
  EXPECT_EQ(db.MitgliedNr(7).Mitglied, nullptr);
  EXPECT_TRUE(db.Modifiziert);

  // Only this record: the reference keeps the old number.
  EXPECT_EQ(db.AendereNummer(zahler, 71, false), 1);
  EXPECT_EQ(kind.Zahler->Mitgliedsnummer, 70);
  // No member carries 70 any more, so the reference resolves to nothing.
  EXPECT_EQ(kind.ZahlerZiel(), nullptr);
}

TEST_F(Operationen, NeueNummernMitZahlerNurImArchiv) {
  TMitglied& a = Neu(5, "A");
  TMitglied& b = Neu(3, "B");
  TMitglied& c = Neu(9, "C");
  Zahlt(a, c);
  // Number 50 exists only in the archive, because HaengeAn with true puts the member there. B's
  // payer is therefore missing from the active list.
  auto ehemaliger = TMitglied::Neu(db, 50);
  ehemaliger->Geburtsdatum = D(2, 2, 1950);
  Zahlt(*ehemaliger, b);
  db.HaengeAn(std::move(ehemaliger), true);

  // Renumbers in list order from 100 in steps of 10: A (5) gets 100, B (3) gets 110 and C (9) gets
  // 120. C's reference follows A to 100. B's reference cannot be resolved, so it is counted in
  // NichtGefunden and B loses its payer.
  const TOLA::TNeuvergabe ergebnis = db.NeueNummern(100, 10);
  EXPECT_TRUE(ergebnis.Ausgefuehrt);
  EXPECT_EQ(Nummern(db.Mitglieder), (std::vector<quint16>{100, 110, 120}));
  EXPECT_EQ(c.Zahler->Mitgliedsnummer, 100);
  EXPECT_EQ(c.ZahlerZiel(), &a);
  EXPECT_FALSE(b.HatZahler());
  EXPECT_EQ(ergebnis.NichtGefunden, 1);
  EXPECT_EQ(ergebnis.Anzahl, 5);  // two references and three numbers
  EXPECT_TRUE(db.Modifiziert);
}

TEST_F(Operationen, NeueNummernVerweigertUngueltigeBereiche) {
  // Three members; each case below must leave their numbers untouched.
  for (quint16 n : {1, 2, 3}) Neu(n);
  const struct {
    // Refused: step 0 or negative, start 0, and ranges that overflow quint16. Start 65534 with
    // three members would need 65536, and 9990 + 2 × 32000 = 73990.
    int start, schritt;
  } faelle[] = {{1, 0}, {1, -5}, {0, 1}, {65534, 1}, {9990, 32000}};
  for (const auto& f : faelle) {
    ia.Meldungen.clear();
    // Each refusal comes with exactly one message.
    EXPECT_FALSE(db.NeueNummern(f.start, f.schritt).Ausgefuehrt) << f.start << "/" << f.schritt;
    EXPECT_EQ(ia.Meldungen.size(), 1u);
    EXPECT_EQ(Nummern(db.Mitglieder), (std::vector<quint16>{1, 2, 3}));
  }
  // 65533, 65534, 65535 ends exactly at the largest quint16, so this range is accepted.
  EXPECT_TRUE(db.NeueNummern(65533, 1).Ausgefuehrt);
  EXPECT_EQ(Nummern(db.Mitglieder), (std::vector<quint16>{65533, 65534, 65535}));
}

// ---- payers ---------------------------------------------------------------------------

TEST_F(Operationen, PruefeZahlerMitDenDreiMeldungen) {
  TMitglied& zahler = Neu(1, "Zahler");
  TMitglied& kind = Neu(2, "Kind");
  Neu(3, "Frei");
  Zahlt(zahler, kind);
  // Each case checks member eigene naming zahler as payer. Member 1 already pays for 2 and so
  // cannot itself be co-financed. Member 2 is co-financed, so nobody may name it as payer. Number
  // 99 does not exist.
  const struct {
    quint16 eigene, zahler;
    bool ok;
    const char* anfang;
  } faelle[] = {
      {3, 1, true, nullptr},
      {1, 3, false, "Das aktuelle Mitglied muß eine eigene Bankverbindung aufweisen, da es bereits bei Mitglied Nummer 002 als zahlungspflichtiges"},
      {3, 2, false, "Das aktuelle Mitglied darf nur auf ein selbstzahlendes Mitglied verweisen, tut es aber nicht. Denn Mitglied Nummer 2 wird seinerseits wiederum von Mitglied Nummer 1 mitfinanziert."},
      {3, 99, false, "Die als zahlendes Mitglied angegebene Mitgliedsnummer 99 ist ungültig, weil dieses Mitglied nicht vorhanden ist."},
  };
  for (const auto& f : faelle) {
    ia.Meldungen.clear();
    EXPECT_EQ(db.PruefeZahler(f.eigene, f.zahler), f.ok);
    if (f.ok) {
      EXPECT_TRUE(ia.Meldungen.empty());
      continue;
    }
    ASSERT_EQ(ia.Meldungen.size(), 1u);
    // Only the start of the message is compared. The first text pads the number to 002, while the
    // second uses plain numbers.
    EXPECT_TRUE(ia.Meldungen[0].text.startsWith(QString::fromUtf8(f.anfang))) << ia.Meldungen[0].text.toStdString();
  }
}

TEST_F(Operationen, ZahlerKandidaten) {
  // Four Hubers in Ulm with the same postcode; member 4 is then moved to Neu-Ulm and member 3 is
  // made co-financed.
  for (quint16 n : {1, 2, 3, 4}) {
    TMitglied& m = Neu(n, "Huber", QString::number(n));
    m.Wohnort = "Ulm";
    m.Postleitzahl = "89073";
  }
  db.Mitglieder[3]->Wohnort = "Neu-Ulm";
  Zahlt(*db.Mitglieder[0], *db.Mitglieder[2]);
  // Neither member 4 nor the co-financed member 3 is among the candidates. Each entry has the form
  // "number;surname, first name;postcode town".
  const TOLA::TZahlerAuswahl auswahl = db.ZahlerKandidaten(2, "Huber", "Ulm", "89073", 3);
  EXPECT_EQ(auswahl.Nummern, (std::vector<quint16>{1, 2}));
  EXPECT_EQ(auswahl.Vorauswahl, 1);
  EXPECT_EQ(auswahl.Eintraege[0], "001;Huber, 1;89073 Ulm");
  // No Meier exists, so the list is empty and exactly one message asks for manual entry.
  EXPECT_TRUE(db.ZahlerKandidaten(0, "Meier", "Ulm", "89073", 3).Nummern.empty());
  ASSERT_EQ(ia.Meldungen.size(), 1u);
  EXPECT_EQ(ia.Meldungen[0].text, "Kein Mitglied gefunden, was passen könnte. Bitte Mitgliedsnummer manuell eingeben!");
}

// ---- adding, editing, removing ------------------------------------------------------------

TEST_F(Operationen, HinzufuegenUndBearbeiten) {
  Neu(1);
  // Number 0 lets TMitglied::Neu pick the next free number, 2.
  auto neu = TMitglied::Neu(db, 0);
  EXPECT_EQ(neu->Mitgliedsnummer, 2);
  TMitglied& m = db.FuegeNeuesMitgliedHinzu(std::move(neu));
  EXPECT_EQ(db.MitgliedNr(2).Mitglied, &m);

  auto duplikat = TMitglied::Duplikat(m);
  duplikat->Bearbeiter.SetzeBenutzer(db.AktBenutzer(), true);
  // With true, the duplicate is given the next number, 3. Its Bearbeiter is cleared to ID 0, and
  // its Ersteller becomes the current user.
  TMitglied& d = db.FuegeNeuesMitgliedHinzu(std::move(duplikat), true);
  EXPECT_EQ(d.Mitgliedsnummer, 3);
  EXPECT_EQ(d.Bearbeiter.ID, 0);
  EXPECT_EQ(d.Ersteller.Name, "Admin");

  TMitglied kopie;
  kopie.KopiereVon(m);
  kopie.Mitgliedsnummer = 20;
  kopie.Selektiert = true;
  // The edited copy is written back into m. The number change to 20 reaches the index, the
  // selection flag reaches the counter, the current user is stamped as Bearbeiter, and m stays
  // attached to db.
  db.UebernimmBearbeitung(m, kopie);
  EXPECT_EQ(db.MitgliedNr(20).Mitglied, &m);
  EXPECT_EQ(db.AnzahlSelektiert(), 1);
  EXPECT_EQ(m.Bearbeiter.Name, "Admin");
  EXPECT_EQ(m.Datenbank(), &db);
}

TEST_F(Operationen, EntfernenEinesZahlersMachtMitfinanzierteZuSelbstzahlern) {
  TMitglied& zahler = Neu(1, "Zahler", "Hans");
  zahler.Zahlart = zaRechnung;  // whatever the payer's own payment mode
  zahler.Konto = std::make_unique<TMitgliedskonto>();
  zahler.Konto->IBAN = "DE02120300000000202051";
  zahler.Konto->Kontoinhaber = "Hans Zahler";
  TMitglied& anna = Neu(2, "Zahler", "Anna");
  TMitglied& tim = Neu(3, "Zahler", "Tim");
  TMitglied& fremd = Neu(4, "Fremd");
  Zahlt(zahler, anna);
  Zahlt(zahler, tim);
  tim.Selektiert = true;
  zahler.Selektiert = true;
  // Recounted so the selection counter starts at 2 (tim and the payer).
  db.ZaehleNeu();

  QString bericht;
  // Returns the member that now follows the removed one, here anna.
  TMitglied* weiter = db.Entferne(zahler, bericht);
  EXPECT_EQ(weiter, &anna);
  // Both co-financed members become direct-debit payers with a copy of the payer's account and are
  // stamped as edited by the current user; the unrelated member gets no account.
  for (TMitglied* m : {&anna, &tim}) {
    EXPECT_FALSE(m->HatZahler());
    EXPECT_EQ(m->Zahlart, zaLastschrift);
    ASSERT_TRUE(m->Konto);
    EXPECT_EQ(m->Konto->IBAN, "DE02120300000000202051");
    EXPECT_EQ(m->Bearbeiter.Name, "Admin");
  }
  EXPECT_FALSE(fremd.Konto);
  EXPECT_EQ(bericht,
            "Hans Zahler hat bisher die untenstehenden Mitglieder mitfinanziert. Das Programm hat diese Mitglieder nun "
            "auf selbstzahlende Mitglieder geändert mit den Bankverbindungsdaten von Hans Zahler.\r\n\r\n"
            "002 Zahler, Anna\r\n003 Zahler, Tim\r\n\r\nAnzahl der umgestellten Datensätze: 2");

  ASSERT_EQ(db.Archiv.size(), 1u);
  // The archived copy gets today's date as exit date and loses its account and selection. The
  // selection counter drops to 1, because only tim is still selected.
  const TMitglied& archiviert = *db.Archiv[0];
  EXPECT_EQ(archiviert.Austrittsdatum, Heute());
  EXPECT_FALSE(archiviert.Konto);
  EXPECT_FALSE(archiviert.Selektiert);
  EXPECT_EQ(db.AnzahlMitglieder(), 3);
  EXPECT_EQ(db.AnzahlSelektiert(), 1);
  EXPECT_EQ(db.AnzahlArchiv(), 1);
  EXPECT_EQ(db.MitgliedNr(1).Mitglied, nullptr);

  // A co-financed member leaves alone.
  TMitglied& neuerZahler = Neu(5, "Neu");
  TMitglied& kind = Neu(6, "Kind");
  Zahlt(neuerZahler, kind);
  bericht.clear();
  // The removed member paid for nobody, so the report stays empty, and the payer keeps its
  // Zahlart.
  EXPECT_EQ(db.Entferne(kind, bericht), &neuerZahler);  // it was the last: the new last one
  EXPECT_TRUE(bericht.isEmpty());
  EXPECT_EQ(neuerZahler.Zahlart, zaLastschrift);
}

TEST_F(Operationen, OhneArchivVerschwindetDasMitglied) {
  // With the archive switched off, removal leaves no copy behind.
  db.ArchivFuehren = false;
  Neu(1);
  TMitglied& weg = Neu(2);
  QString bericht;
  db.Entferne(weg, bericht);
  EXPECT_EQ(Nummern(db.Mitglieder), std::vector<quint16>{1});
  EXPECT_TRUE(db.Archiv.empty());
  EXPECT_EQ(db.MitgliedNr(2).Mitglied, nullptr);
}

TEST_F(Operationen, AutomatischLoeschen) {
  // The exit date lies before today, so this member is due.
  Neu(1).Austrittsdatum = D(1, 1, 2024);
  Neu(2).Austrittsdatum = D(15, 6, 2024);  // today: not yet
  db.ZaehleNeu();
  // Only member 1 goes; the exit counter then counts member 2 alone.
  EXPECT_EQ(db.AutomatischLoeschen(), 1);
  EXPECT_EQ(Nummern(db.Mitglieder), std::vector<quint16>{2});
  EXPECT_EQ(db.AnzahlMitAustritt(), 1);

  // Now member 2's exit date is past as well. Deleting it would empty the member list, so nothing
  // is deleted and one warning is given instead.
  SetzeHeuteFuerTests(D(1, 7, 2024));
  EXPECT_EQ(db.AutomatischLoeschen(), 0);
  EXPECT_EQ(db.AnzahlMitglieder(), 1);
  ASSERT_EQ(ia.Meldungen.size(), 1u);
  EXPECT_TRUE(ia.Meldungen[0].text.startsWith("OLA hat festgestellt, daß durch die automatische Löschung nun alle"));
}

TEST_F(Operationen, ArchivFilternSchreibtNurZuSynchronisierende) {
  Neu(1);
  const struct {
    qint32 austritt;
    double bearbeitet;
    bool synchron;
  } faelle[] = {
      {D(15, 6, 2024) - 730, 0, true},
      {D(15, 6, 2024) - 731, 0, false},
      {D(15, 6, 2024) - 2000, D(1, 6, 2024) + 0.3, true},  // changed recently by a user
  };
  for (const auto& f : faelle) {
    auto m = TMitglied::Neu(db, 0);
    m->Austrittsdatum = f.austritt;
    // A value of 0 means the Bearbeiter is left unset.
    if (f.bearbeitet != 0) {
      m->Bearbeiter.SetzeBenutzer(db.AktBenutzer(), false);
      m->Bearbeiter.Zeit = f.bearbeitet;
    }
    EXPECT_EQ(db.ZuSynchronisieren(*m), f.synchron);
    db.HaengeAn(std::move(m), true);
  }
  TOLAStream stream;
  // With ArchivFiltern, only archived members for which ZuSynchronisieren holds are written, so
  // the first and third case come back, in their order.
  ASSERT_TRUE(db.SchreibeStream(stream, ArchivFiltern));
  TOLA gelesen;
  gelesen.Erzeuge(false, false);
  ASSERT_TRUE(gelesen.LeseStream(stream));
  ASSERT_EQ(gelesen.Archiv.size(), 2u);
  EXPECT_EQ(gelesen.Archiv[0]->Austrittsdatum, faelle[0].austritt);
  EXPECT_EQ(gelesen.Archiv[1]->Austrittsdatum, faelle[2].austritt);
}

// ---- selection ------------------------------------------------------------------------------

TEST_F(Operationen, Selektionsflags) {
  TMitglied& zahler = Neu(1);
  TMitglied& kind = Neu(2);
  Neu(3);
  Zahlt(zahler, kind);
  // Set beforehand so the test shows SelektiereMitfinanzierte resets it to 0.
  db.GemerkteAntwort = 2;
  // Selects the payer and its co-financed member, giving 2.
  db.SelektiereMitfinanzierte(zahler);
  EXPECT_EQ(db.AnzahlSelektiert(), 2);
  EXPECT_EQ(db.GemerkteAntwort, 0);
  // Inverting leaves only the third member selected.
  db.KehreSelektionUm();
  EXPECT_EQ(db.AnzahlSelektiert(), 1);
  EXPECT_TRUE(db.Mitglieder[2]->Selektiert);
  db.HebeSelektionAuf();
  EXPECT_EQ(db.AnzahlSelektiert(), 0);
}

// Fixture for selection-list files. The description and club name set here are written into a
// list's header and checked when it is loaded. The four members get entry dates D(1, 3, 2000) + n.
class Selektionsliste : public Operationen {
 protected:
  void SetUp() override {
    Operationen::SetUp();
    db.Dateibeschreibung = "Mitglieder 2024";
    db.Stammdaten.Vereinsbezeichnung = "TSV Beispiel";
    for (quint16 n : {1, 2, 3, 4}) Neu(n).Eintrittsdatum = D(1, 3, 2000) + n;
  }
  // Writes hand-made file content in Cp1252, the encoding SpeichereSelektion produces.
  void Schreibe(const QString& text) {
    QFile f(liste);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Cp1252::Kodiere(text));
  }
  std::vector<quint16> Selektierte() const {
    std::vector<quint16> n;
    for (const auto& m : db.Mitglieder)
      if (m->Selektiert) n.push_back(m->Mitgliedsnummer);
    return n;
  }
  // ordner is declared before liste, so the directory exists when liste's initialiser calls
  // filePath.
  QTemporaryDir ordner;
  QString liste = ordner.filePath("auswahl.ols");
};

TEST_F(Selektionsliste, HinUndZurueck) {
  db.SetzeSelektion(*db.Mitglieder[0], true);
  db.SetzeSelektion(*db.Mitglieder[2], true);
  ASSERT_TRUE(db.SpeichereSelektion(liste));
  QFile f(liste);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // Each selected member is stored as its number followed by birth date plus entry date. The
  // header line "OLA Selektion 500" is followed by the description and the club name, and every
  // line ends in CRLF.
  const qint64 summe1 = qint64(db.Mitglieder[0]->Geburtsdatum) + db.Mitglieder[0]->Eintrittsdatum;
  EXPECT_EQ(f.readAll(), Cp1252::Kodiere("OLA Selektion 500\r\nMitglieder 2024\r\nTSV Beispiel\r\n1\r\n" +
                                         QString::number(summe1) + "\r\n3\r\n") +
                            QByteArray::number(qint64(db.Mitglieder[2]->Geburtsdatum) + db.Mitglieder[2]->Eintrittsdatum) +
                            "\r\n");

  db.KehreSelektionUm();
  // After inverting, loading replaces the selection with exactly 1 and 3 and returns 0 for no
  // misses.
  EXPECT_EQ(db.LadeSelektion(liste, true), 0);
  EXPECT_EQ(Selektierte(), (std::vector<quint16>{1, 3}));
  EXPECT_EQ(db.AnzahlSelektiert(), 2);

  db.Mitglieder[2]->Geburtsdatum -= 365;  // corrected in between
  // Member 3's sum no longer matches, so it stays unselected and the miss is counted in the return
  // value, without any message.
  EXPECT_EQ(db.LadeSelektion(liste, true), 1);
  EXPECT_EQ(Selektierte(), std::vector<quint16>{1});
  EXPECT_TRUE(ia.Meldungen.empty());
}

TEST_F(Selektionsliste, AeltereVarianteUndFehler) {
  const TMitglied& m2 = *db.Mitglieder[1];
  // The header without a version carries the sum plus 1387188, and a line in that form is
  // accepted.
  const qint64 alt = qint64(m2.Geburtsdatum) + m2.Eintrittsdatum + 1387188;
  Schreibe("OLA Selektion\r\nMitglieder 2024\r\nTSV Beispiel\r\n2\r\n" + QString::number(alt) + "\r\n");
  EXPECT_EQ(db.LadeSelektion(liste, true), 0);
  EXPECT_EQ(Selektierte(), std::vector<quint16>{2});

  const struct {
    QString inhalt;
    QString meldung;
  } faelle[] = {
      {"", "Die Datei beinhaltet keine gültige Selektionsliste."},
      {"OLA Selektion 501\r\nMitglieder 2024\r\nTSV Beispiel\r\n", "Die Datei beinhaltet keine gültige Selektionsliste."},
      {"OLA Selektion 500\r\nMitglieder 2024\r\n", "Die Datei beinhaltet keine gültige Selektionsliste."},
      {"OLA Selektion 500\r\nMitglieder 2024\r\nTSV Beispiel\r\n2\r\nzwei\r\n",
       "Die Selektionsliste ist beschädigt. Datei konnte nicht bis zum Ende verarbeitet werden"},
      {"OLA Selektion 500\r\nMitglieder 2024\r\nTSV Beispiel\r\n2\r\n", 
       "Die Selektionsliste ist beschädigt. Datei konnte nicht bis zum Ende verarbeitet werden"},
  };
  for (const auto& f : faelle) {
    Schreibe(f.inhalt);
    ia.Meldungen.clear();
    EXPECT_EQ(db.LadeSelektion(liste, true), -1) << f.inhalt.toStdString();
    ASSERT_EQ(ia.Meldungen.size(), 1u);
    EXPECT_EQ(ia.Meldungen[0].text, f.meldung);
  }
  ia.Meldungen.clear();
  // A missing file gives a message of its own.
  EXPECT_EQ(db.LadeSelektion(ordner.filePath("fehlt.ols"), true), -1);
  EXPECT_EQ(Meldungstexte(), std::vector<QString>{"Kann die gewünschte Selektionsliste nicht öffnen."});
}

TEST_F(Selektionsliste, NachfrageBeiFremderListe) {
  db.SetzeSelektion(*db.Mitglieder[3], true);
  ASSERT_TRUE(db.SpeichereSelektion(liste));
  db.Stammdaten.Vereinsbezeichnung = "Anderer Verein";
  // The list now names another club, and the answer "no" refuses the load.
  ia.Antworten = {erNein};
  db.SetzeSelektion(*db.Mitglieder[0], true);
  EXPECT_EQ(db.LadeSelektion(liste, true), -1);
  // The refused load leaves the earlier selection of 1 and 4 in place.
  EXPECT_EQ(Selektierte(), (std::vector<quint16>{1, 4}));  // unchanged
  ASSERT_EQ(ia.Meldungen.size(), 1u);
  EXPECT_TRUE(ia.Meldungen[0].text.startsWith("Der in der Selektionsliste angegebene Verein"));
  // With false, there is no question, and the list replaces the selection.
  EXPECT_EQ(db.LadeSelektion(liste, false), 0);
  EXPECT_EQ(Selektierte(), std::vector<quint16>{4});

  db.Dateiname = ordner.filePath("verein.ola");
  ia.Meldungen.clear();
  // A list named like the open database, differing only in case and extension, is refused.
  EXPECT_FALSE(db.SpeichereSelektion(ordner.filePath("VEREIN.ols")));
  EXPECT_EQ(Meldungstexte(), std::vector<QString>{"Diese Datei ist bereits geöffnet."});
  const QString unmoeglich = ordner.filePath("fehlt/liste.ols");
  // The folder does not exist, so the file cannot be created, and the last message names the full
  // path.
  EXPECT_FALSE(db.SpeichereSelektion(unmoeglich));
  EXPECT_EQ(ia.Meldungen.back().text, "Kann " + unmoeglich + " nicht anlegen.");
}

// ---- sorting ----------------------------------------------------------------------------------

TEST_F(Operationen, SortierenNachNameVornameNummerIstStabil) {
  Neu(9, "Müller", "Hans");
  Neu(4, "Zander", "Eva");
  Neu(2, "Müller", "Hans");
  Neu(7, "Ärmel", "Udo");
  Neu(5, "müller", "Hans");
  Neu(1, "Adler", "Zoe");
  // Keys by surname, first name and number. Ä sorts with A and lower case before upper. The two
  // identical "Müller, Hans" are ordered 2 before 9 by number.
  db.Sortiere({21, 22, 3}, 0, false);
  // German collation: "Ä" sorts with "A", lower case before upper case.
  EXPECT_EQ(Nummern(db.Mitglieder), (std::vector<quint16>{1, 7, 5, 2, 9, 4}));
  // The index follows the new order.
  EXPECT_EQ(db.MitgliedNr(2).Position, 4);

  // A negated key sorts that key in descending order.
  db.Sortiere({-3}, 0, false);
  EXPECT_EQ(Nummern(db.Mitglieder), (std::vector<quint16>{9, 7, 5, 4, 2, 1}));
  // Equal keys keep their order: by surname only the two "Müller" stay 9, 2.
  db.Sortiere({21}, 0, false);
  EXPECT_EQ(Nummern(db.Mitglieder), (std::vector<quint16>{1, 7, 5, 9, 2, 4}));
  EXPECT_TRUE(ia.Meldungen.empty());
}

TEST_F(Operationen, VergleicheNachSchluesseln) {
  // These master data feed the jubilee key compared below.
  db.Stammdaten.JubilaeumsAlter = "50;60;70";
  db.Stammdaten.GeburtstagsJahre = 1;
  TMitglied& a = Neu(1, "A");
  TMitglied& b = Neu(2, "B");
  a.Geschlecht = false;
  a.Geburtsdatum = D(10, 3, 1975);  // 49: jubilee 50 within the year
  b.Geburtsdatum = D(10, 3, 1990);  // 34: jubilee 50 far ahead -> 0
  a.Austrittsdatum = 0;
  b.Austrittsdatum = D(1, 1, 2024);
  // Reference date for the age- and jubilee-dependent keys.
  const qint32 bezug = D(15, 6, 2024);
  const struct {
    std::vector<int> schluessel;
    int erwartet;
  } faelle[] = {
      {{27}, 1},        // male before female
      {{-27}, -1},
      {{28}, -1},
      {{29}, 1},
      {{30}, 1},        // 50 against 0
      {{-70}, 1},       // latest exit first, none last
      {{1, 0, 3}, -1},  // ids that are no sort key compare equal
      {{21}, -1},
      {{-21, 3}, 1},
      {{1}, 0},
  };
  // The result is -1, 0 or 1. With {1, 0, 3}, the first two keys tie, so number decides: 1 against
  // 2 gives -1. {-21, 3} puts "A" after "B".
  for (const auto& f : faelle) EXPECT_EQ(Vergleiche(a, b, f.schluessel, bezug), f.erwartet) << f.schluessel[0];
  // Comparing a member with itself over several keys gives 0.
  EXPECT_EQ(Vergleiche(a, a, {21, 22, 3, 28}, bezug), 0);
}

// ---- another database ----------------------------------------------------------------------------

TEST_F(Operationen, VergleicheMitAndererDatei) {
  TOLA andere;
  andere.Erzeuge(false, true);
  andere.Dateibeschreibung = "Kopie vom Mai";
  for (quint16 n : {1, 2, 3}) Neu(n);
  // Both databases hold members 1 and 2 with equal birth dates, which Neu derives from the number.
  for (quint16 n : {1, 2, 4}) Neu(andere, n);
  // Only this change-time differs, so member 2 counts as changed, 3 as extra, 4 as missing and 1
  // as identical.
  db.Mitglieder[1]->Bearbeiter.Zeit = 45000.5;  // changed here
  const TOLA::TVergleich v = db.VergleicheMit(andere);
  ASSERT_EQ(v.Zusaetzlich.size(), 1u);
  EXPECT_EQ(v.Zusaetzlich[0]->Mitgliedsnummer, 3);
  ASSERT_EQ(v.Geaendert.size(), 1u);
  EXPECT_EQ(v.Geaendert[0], db.Mitglieder[1].get());
  ASSERT_EQ(v.Fehlend.size(), 1u);
  EXPECT_EQ(v.Fehlend[0], andere.Mitglieder[2].get());
  EXPECT_EQ(v.Identisch, 1);
  EXPECT_EQ(andere.Mitglieder[1]->Vergleichsstatus, 2);
  // The title uses the other database's description.
  EXPECT_EQ(v.TitelFehlend, "Fehlende Mitglieder verglichen mit Kopie vom Mai");
  EXPECT_EQ(v.Meldung,
            "Der Dateivergleich ergab, daß bei der geöffneten Datei im Vergleich zur gewählten Datei \r\n\r\n     "
            "1 Mitglieder zusätzlich existieren,\r\n     1 Datensätze verändert wurden und\r\n     1 Mitglieder nicht "
            "vorhanden sind.\r\n\r\n1 Datensätze sind identisch.\r\n\r\nDie Identität wird mit Mitgliedsnummer, "
            "Geburts- und Eintrittsdatum bestimmt,\r\nEine Änderung über das Änderungsdatum erkannt.");

  // The interaction cancels after one query, so the comparison stops incomplete with its own
  // message.
  ia.AbbruchNachAbfragen = 1;
  const TOLA::TVergleich abgebrochen = db.VergleicheMit(andere);
  EXPECT_TRUE(abgebrochen.Abgebrochen);
  EXPECT_EQ(abgebrochen.Meldung, "Der Dateivergleich wurde abgebrochen und ist nicht vollständig.");
}

// The source database has an extra user "Kasse", a foreign user "Ehemals", payer 10 with an
// account, and co-financed member 11 with a future exit date, created and edited by Kasse. The
// target already holds 1 and 3.
class Import : public Operationen {
 protected:
  void SetUp() override {
    Operationen::SetUp();
    quelle.Erzeuge(false, true);
    TBenutzer& kasse = quelle.Benutzer.Neu();
    kasse.Name = "Kasse";
    kasse.VollerName = "Kassenwart";
    quelle.Fremdbenutzer.Neu().Name = "Ehemals";
    zahler = &Neu(quelle, 10, "Zahler");
    kind = &Neu(quelle, 11, "Kind");
    Zahlt(*zahler, *kind);
    zahler->Konto = std::make_unique<TMitgliedskonto>();
    kind->Austrittsdatum = D(1, 1, 2030);
    kind->Ersteller.SetzeBenutzer(&kasse, false);
    kind->Ersteller.Zeit = 40000.25;
    kind->Bearbeiter.SetzeBenutzer(&kasse, false);
    Neu(1);
    Neu(3);
  }
  QStringList Namen(const TBenutzerListe& liste) const {
    QStringList n;
    for (int i = 0; i < liste.Anzahl(); ++i) n << liste[i].Name + "|" + liste[i].VollerName;
    return n;
  }
  TOLA quelle;
  TMitglied* zahler = nullptr;
  TMitglied* kind = nullptr;
};

TEST_F(Import, AktiveMitgliederMitBenutzern) {
  // Imported members take the free numbers 2 and 4 in the order given and are appended.
  EXPECT_EQ(db.ImportiereMitglieder(quelle, {kind, zahler}, TOLA::izAktiv, TOLA::ibMitkopieren), 2);
  EXPECT_EQ(Nummern(db.Mitglieder), (std::vector<quint16>{1, 3, 2, 4}));
  const TMitglied& k = *db.Mitglieder[2];
  EXPECT_FALSE(k.HatZahler());
  EXPECT_EQ(k.Zahlart, zaRechnung);  // co-financed without account: pays by invoice
  // The payer keeps an account and so pays by direct debit.
  EXPECT_EQ(db.Mitglieder[3]->Zahlart, zaLastschrift);
  // The future exit date is cleared on import.
  EXPECT_EQ(k.Austrittsdatum, 0);
  EXPECT_EQ(k.Datenbank(), &db);
  // The importing administrator may change file settings: "Kasse" can log
  // in; the copied "Admin" is only an orphaned user.
  EXPECT_EQ(Namen(db.Benutzer), QStringList({"Admin|Administrator", "Kasse|Kassenwart (kopiert)"}));
  EXPECT_EQ(Namen(db.Fremdbenutzer), QStringList({"Admin|Administrator (kopiert)", "Ehemals|"}));
  // The creator reference resolves to the copied "Kasse" in the target.
  EXPECT_NE(k.Ersteller.GetZiel(db), nullptr);
  EXPECT_EQ(k.Ersteller.GetZiel(db)->Name, "Kasse");
  EXPECT_TRUE(db.Modifiziert);
}

TEST_F(Import, OhneDateirechtWerdenBenutzerVerwaist) {
  TBenutzer& mia = db.Benutzer.Neu();
  mia.Name = "Mia";
  // Mia holds only these two rights, so no source user joins Benutzer; all three become foreign
  // users, and Benutzer still holds Admin and Mia.
  mia.Rechte = Recht::Massenaenderungen | Recht::Importieren;
  db.SetzeAktBenutzer(&mia);
  db.ImportiereMitglieder(quelle, {kind}, TOLA::izAktiv, TOLA::ibMitkopieren);
  EXPECT_EQ(db.Benutzer.Anzahl(), 2);
  EXPECT_EQ(Namen(db.Fremdbenutzer),
            QStringList({"Admin|Administrator (kopiert)", "Kasse|Kassenwart (kopiert)", "Ehemals|"}));
}

// A paid-until date left at its default before the entry was never given:
// the copy has paid up to the day before joining; a real date stays.
TEST_F(Import, GezahltBisVorgabeFolgtDemEintritt) {
  kind->Eintrittsdatum = D(15, 3, 2020);
  zahler->Eintrittsdatum = D(15, 3, 2020);
  zahler->GezahltBis = D(31, 12, 2010);  // set by someone: kept, the check names it
  TMitglied& alt = Neu(quelle, 12, "Alt");
  alt.Eintrittsdatum = D(1, 1, 1980);  // joined before 1999: the default is a real date
  ASSERT_EQ(kind->GezahltBis, TMitglied::GezahltBisVorgabe);
  // Results in list order after 1 and 3. The default moves to the day before entry, 14 March 2020.
  // An explicit date stays, and the pre-1999 member keeps D(31, 12, 1999).
  EXPECT_EQ(db.ImportiereMitglieder(quelle, {kind, zahler, &alt}, TOLA::izAktiv, TOLA::ibVerfallen), 3);
  EXPECT_EQ(db.Mitglieder[2]->GezahltBis, D(14, 3, 2020));
  EXPECT_EQ(db.Mitglieder[3]->GezahltBis, D(31, 12, 2010));
  EXPECT_EQ(db.Mitglieder[4]->GezahltBis, D(31, 12, 1999));
}

TEST_F(Import, InsArchivOhneBenutzer) {
  // Archived imports get number 0 and no account or payer, and they do not count as members.
  EXPECT_EQ(db.ImportiereMitglieder(quelle, {zahler, kind}, TOLA::izArchiv, TOLA::ibVerfallen), 2);
  EXPECT_EQ(db.AnzahlMitglieder(), 2);
  ASSERT_EQ(db.Archiv.size(), 2u);
  EXPECT_EQ(db.AnzahlArchiv(), 2);
  for (const auto& m : db.Archiv) {
    EXPECT_EQ(m->Mitgliedsnummer, 0);
    EXPECT_FALSE(m->Konto);
    EXPECT_FALSE(m->HatZahler());
  }
  const TMitglied& k = *db.Archiv[1];
  // The creator maps to "Admin" but keeps its original time; the Bearbeiter is cleared and no
  // users are copied.
  EXPECT_EQ(k.Ersteller.Name, "Admin");
  EXPECT_EQ(k.Ersteller.Zeit, 40000.25);
  EXPECT_EQ(k.Bearbeiter.ID, 0);
  EXPECT_EQ(db.Benutzer.Anzahl(), 1);
  EXPECT_EQ(db.Fremdbenutzer.Anzahl(), 0);
}

// ---- clean-up and honours --------------------------------------------------------------------------

TEST_F(Operationen, Bereinige) {
  const struct {
    TOLA::TBereinigung optionen;
    QString inhaber, abteilungen, nachname;
    QString inhaberDanach, abteilungenDanach, nachnameDanach;
  } faelle[] = {
      {{.Leerzeichen = true}, " Hans  Müller ", "a", "  Ober  Huber ", "Hans  Müller", "a", "Ober  Huber"},
      {{.EinfacheLeerzeichen = true}, "x", "a", " Ober   Huber", "x", "a", " Ober Huber"},
      {{.InhaberKomma = true}, " Müller Hans ", "", "", "Müller, Hans", "", ""},
      {{.InhaberKomma = true}, "Müller, Hans", "", "", "Müller, Hans", "", ""},
      {{.InhaberOhneKomma = true}, "Dr. Hans Müller, Ulm", "", "", "Dr. Hans Müller Ulm", "", ""},
      {{.InhaberKomma = true, .InhaberOhneKomma = true}, "Müller, Hans", "", "", "Müller, Hans", "", ""},
      {{.AbteilungKapital = true}, "", " fußball,TURNEN ,a", "", "", "Fußball, Turnen, A", ""},
      {{.AbteilungGross = true}, "", "fußball, äpfel", "", "", "FUßBALL, ÄPFEL", ""},
  };
  for (const auto& f : faelle) {
    TOLA d;
    d.Erzeuge(false, true);
    TMitglied& m = Neu(d, 1);
    TMitglied& unberuehrt = Neu(d, 2, "Bleibt");
    m.Konto = std::make_unique<TMitgliedskonto>();
    m.Konto->Kontoinhaber = f.inhaber;
    m.Abteilungen = f.abteilungen;
    m.Nachname = f.nachname;
    // A member counts as changed when any of the three fields differs afterwards.
    const bool aendert = f.inhaber != f.inhaberDanach || f.abteilungen != f.abteilungenDanach || f.nachname != f.nachnameDanach;
    // The result counts changed members, and only a changed member gets a Bearbeiter.
    EXPECT_EQ(d.Bereinige(f.optionen), aendert ? 1 : 0) << f.inhaber.toStdString();
    EXPECT_EQ(m.Konto->Kontoinhaber, f.inhaberDanach);
    EXPECT_EQ(m.Abteilungen, f.abteilungenDanach);
    EXPECT_EQ(m.Nachname, f.nachnameDanach);
    EXPECT_EQ(m.Bearbeiter.ID != 0, aendert);
    EXPECT_EQ(unberuehrt.Bearbeiter.ID, 0);
  }
}

TEST_F(Operationen, AktualisiereEhrungen) {
  db.Stammdaten.EhrungsJahre = "10;25;40";
  TMitglied& a = Neu(1);
  TMitglied& b = Neu(2);
  a.Eintrittsdatum = D(1, 1, 1990);
  b.Eintrittsdatum = D(1, 1, 2020);
  a.Selektiert = true;
  // By D(1, 1, 2024), a has 34 years, whose largest reached step is 25; b's 4 years reach none.
  EXPECT_EQ(db.AktualisiereEhrungen(false, D(1, 1, 2024)), 1);
  EXPECT_EQ(a.Ehrung, 25);
  EXPECT_EQ(b.Ehrung, 0);
}
