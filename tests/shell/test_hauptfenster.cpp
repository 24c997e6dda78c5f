// The main window's logic without a window: member display, status and note
// texts, search box rules, and the open/new/save/close flows.

#include "shell/U_Hauptfenster.h"
#include "base/U_Allgemein.h"
#include "shell/U_Hauptfensterablauf.h"

#include "tools/U_Beispielverein.h"
#include "core/U_Mitglied.h"
#include "core/U_OLA.h"
#include "core/U_AktDatenbank.h"
#include "base/U_Datum.h"
#include "base/U_Einstellungen.h"

#include "hilfe/Beispieldaten.h"
#include "hilfe/Dateidialoge.h"
#include "hilfe/Einstellungsordner.h"
#include "hilfe/TestInteraktion.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>

namespace {

// Line break used inside the message and tooltip texts. The expected strings join their parts with
// it, so a display that used a bare "\n" would fail these checks.
const QString kCRLF = QStringLiteral("\r\n");

// Builds a member with this number and surname and appends it to db. It returns the reference that
// HaengeAn gives back, so callers set further fields on the stored member and not on the
// moved-from pointer.
TMitglied& NeuesMitglied(TOLA& db, quint16 nummer, const QString& nachname) {
  auto m = TMitglied::Neu(db, nummer);
  m->Nachname = nachname;
  return db.HaengeAn(std::move(m));
}

// True when any recorded message has exactly this text. Flows that show several messages are
// checked for one of them without depending on its position.
bool EnthaeltMeldung(const TTestInteraktion& i, const QString& text) {
  for (const auto& m : i.Meldungen)
    if (m.text == text) return true;
  return false;
}

// The display tests pin "today" and the reference date, so the ages and date texts below come out
// the same on every run.
class Anzeige : public ::testing::Test {
 protected:
  void SetUp() override {
    // Today is fixed to 1 June 2024. TearDown puts the real clock back; without that, later tests
    // would still see this date.
    SetzeHeuteFuerTests(TagAus(2024, 6, 1));
    db.Erzeuge(false, true);
    // The reference date of the master data is set here explicitly, so the expected ages do not
    // depend on what Erzeuge leaves in it.
    db.Stammdaten.Stichtag = TagAus(2024, 12, 31);
  }
  void TearDown() override { EchteUhrVerwenden(); }
  // The tests never pass this recorder in. While it exists, the messages raised by the calls under
  // test are recorded in it.
  TTestInteraktion interaktion;
  TOLA db;
};

TEST_F(Anzeige, FelderDesMitglieds) {
  TMitglied& m = NeuesMitglied(db, 7, "Müller");
  m.Vorname = "Anna";
  // The title has spaces on both sides. NameMitTitel and NameVoll below show it trimmed.
  m.Titel = " Dr. ";
  m.Zusatz = "jun.";
  // false is the case that yields "weibl." in txtGes.
  m.Geschlecht = false;
  m.Ehrung = 25;
  m.Geburtsdatum = TagAus(1980, 3, 15);
  m.Eintrittsdatum = TagAus(2000, 1, 1);
  m.EMail = "anna@example.org";
  // With an empty link, both LinkSichtbar and HttpAktiv stay false.
  m.Link = "";
  m.GezahltBis = TagAus(2023, 12, 31);
  // While a provisional date is set, the expected pay-date text carries a trailing "*". The
  // provisional date itself goes to HinweisZahlDt, after a CRLF and ending in "|".
  m.VorlZahldatum = TagAus(2024, 12, 31);
  m.Zahlart = zaRechnung;

  // The fourth argument false is the variant that, as the last-change test shows, leaves
  // HinweisName empty.
  const TMitgliedAnzeige a = MitgliedAnzeige(db, m, nullptr, false);
  EXPECT_EQ(a.Felder.at("txtNNa"), "Müller");
  EXPECT_EQ(a.Felder.at("txtGes"), "weibl.");
  EXPECT_EQ(a.Felder.at("txtEhr"), "25");
  // The age follows the date in brackets. Born 15.03.1980, the member is 44 at both pinned dates
  // of 2024.
  EXPECT_EQ(a.Felder.at("txtGDt"), "15.03.1980 (44)");
  EXPECT_EQ(a.Felder.at("txtEDt"), "01.01.2000 (24)");
  EXPECT_EQ(a.Felder.at("txtEMG"), "");
  EXPECT_EQ(a.Felder.at("txtZahlDt"), "31.12.2023*");
  EXPECT_EQ(a.HinweisZahlDt, "Vorläufiges, neues Zahldatum:" + kCRLF + "31.12.2024|");
  // The search text is "Nr. " plus the number padded to three digits, so 7 gives "Nr. 007".
  EXPECT_EQ(a.Suchtext, "Nr. 007");
  // zaRechnung maps to combo index 0. KontoUndZahler shows zaMitfinanziert mapping to 2.
  EXPECT_EQ(a.Zahlart, 0);
  EXPECT_TRUE(a.MailAktiv);
  EXPECT_FALSE(a.HttpAktiv);
  EXPECT_FALSE(a.LinkSichtbar);
  EXPECT_FALSE(a.EhrenSichtbar);
  EXPECT_EQ(a.Felder.at("txtKIn"), "");  // no account: the debit page is empty
  // The surname comes first. Title, first name and suffix follow after the comma, and the title is
  // trimmed.
  EXPECT_EQ(NameMitTitel(m), "Müller, Dr. Anna jun.");
  EXPECT_EQ(NameVoll(m), "Dr. Anna Müller jun.");

  m.Link = "www";  // no dot: shown, but the button stays off
  // An honorary date makes the honour frame visible and fills txtEMG with that date.
  m.EhrenmitgliedSeit = TagAus(2020, 5, 1);
  const TMitgliedAnzeige b = MitgliedAnzeige(db, m, nullptr, false);
  EXPECT_TRUE(b.LinkSichtbar);
  EXPECT_FALSE(b.HttpAktiv);
  EXPECT_TRUE(b.EhrenSichtbar);
  EXPECT_EQ(b.Felder.at("txtEMG"), "01.05.2020");
}

TEST_F(Anzeige, RahmentitelAustrittVorSelektion) {
  TMitglied& m = NeuesMitglied(db, 1, "A");
  EXPECT_EQ(MitgliedAnzeige(db, m, nullptr, false).Rahmen1, "Persönliche Daten");
  m.Selektiert = true;
  EXPECT_EQ(MitgliedAnzeige(db, m, nullptr, false).Rahmen1, "Persönliche Daten (selektiert)");
  // Selektiert is still true here, so the exit note takes the place of the selection note in the
  // frame title.
  m.Austrittsdatum = TagAus(2019, 12, 31);
  EXPECT_EQ(MitgliedAnzeige(db, m, nullptr, false).Rahmen1,
            "Persönliche Daten (automatisches Löschen nach dem 31.12.2019)");
  // The second frame title stays the same whatever the exit date or selection.
  EXPECT_EQ(MitgliedAnzeige(db, m, nullptr, false).Rahmen2, "Beitragsdaten");
}

TEST_F(Anzeige, KontoUndZahler) {
  TMitglied& zahler = NeuesMitglied(db, 3, "Schmidt");
  zahler.Vorname = "Karl";
  zahler.Strasse = "Hauptstr. 1";
  zahler.Postleitzahl = "12345";
  zahler.Wohnort = "Berg";
  zahler.Geburtsdatum = TagAus(1970, 1, 2);
  // Only the payer holds an account. The child reaches the payer's data through Zahler.
  zahler.Konto = std::make_unique<TMitgliedskonto>();
  zahler.Konto->Bankleitzahl = "12345678";
  zahler.Konto->Kontonummer = "0000123456";
  zahler.Konto->IBAN = "DE02120300000000202051";
  zahler.Konto->Kontoinhaber = "Karl Schmidt";
  TMitglied& kind = NeuesMitglied(db, 4, "Schmidt");
  kind.Vorname = "Lena";
  kind.Zahlart = zaMitfinanziert;
  kind.Zahler = std::make_unique<TVerweisMitgl>();
  // The child refers to the payer by address, so the payer must live as long as the child's
  // display is built.
  kind.Zahler->SetzeMitglied(&zahler);

  const TMitgliedAnzeige k = MitgliedAnzeige(db, kind, nullptr, true);
  EXPECT_EQ(k.Zahlart, 2);
  EXPECT_EQ(k.Felder.at("txtZNr"), "003");
  EXPECT_EQ(k.Felder.at("txtZNa"), "Schmidt, Karl");
  EXPECT_EQ(k.Felder.at("txtZGd"), "02.01.1970 (54)");
  EXPECT_EQ(k.Felder.at("txtZAd"), "Hauptstr. 1, 12345 Berg");
  // The bank code is grouped 3-3-2, so "12345678" gives "123 456 78".
  EXPECT_EQ(k.Felder.at("txtZBa"), "123 456 78");
  // The account number loses its leading zeros and is grouped in threes from the left:
  // "0000123456" gives "123 456".
  EXPECT_EQ(k.Felder.at("txtZKo"), "123 456");
  // The IBAN is grouped in fours, and the last group keeps the two remaining characters.
  EXPECT_EQ(k.Felder.at("txtZIb"), "DE02 1203 0000 0000 2020 51");

  // This time the call is for the payer, with a fifth argument true. Its own account fills txtKIn
  // and txtSepaIBAN, and the payer fields stay empty. Each member it pays for is listed as
  // "number;Surname, First name".
  const TMitgliedAnzeige z = MitgliedAnzeige(db, zahler, nullptr, true, true);
  EXPECT_EQ(z.Felder.at("txtKIn"), "Karl Schmidt");
  EXPECT_EQ(z.Felder.at("txtSepaIBAN"), "DE02 1203 0000 0000 2020 51");
  EXPECT_EQ(z.Felder.at("txtZNr"), "");
  EXPECT_EQ(z.Mitfinanzierte, QStringList{"004;Schmidt, Lena"});

  // Without a street, the address loses the street and its comma and starts at the postcode.
  zahler.Strasse.clear();
  EXPECT_EQ(MitgliedAnzeige(db, kind, nullptr, true).Felder.at("txtZAd"), "12345 Berg");
}

TEST_F(Anzeige, HinweisLetzteAenderungUndNotizen) {
  TMitglied& m = NeuesMitglied(db, 1, "Meier");
  m.Vorname = "Max";
  // No editor has been set yet, so there is no last-change hint even with the fourth argument
  // true.
  EXPECT_EQ(MitgliedAnzeige(db, m, nullptr, true).HinweisName, "");
  TBenutzer* admin = db.Administrator();
  ASSERT_NE(admin, nullptr);
  m.Bearbeiter.SetzeBenutzer(admin, false);
  // Zeit is a day number plus a fraction of a day: +0.5 is noon, shown as 12:00:00. The hint ends
  // with the editor's display name and "|".
  m.Bearbeiter.Zeit = TagAus(2024, 5, 2) + 0.5;
  EXPECT_EQ(MitgliedAnzeige(db, m, nullptr, true).HinweisName,
            "Letzte Änderung am 02.05.2024, 12:00:00" + kCRLF + "durch " + admin->Anzeigename() + "|");
  // The same member with false shows no hint at all.
  EXPECT_EQ(MitgliedAnzeige(db, m, nullptr, false).HinweisName, "");

  // With no notes, the hint invites creating one. NotizEintraege then holds only that entry, with
  // Index -1 because it is no stored note.
  EXPECT_EQ(NotizHinweis(m), "Neue Notiz für Max Meier anlegen.");
  auto leer = NotizEintraege(db, m);
  ASSERT_EQ(leer.size(), 1u);
  EXPECT_EQ(leer[0].Text, "Neue Notiz für Max Meier anlegen");
  EXPECT_EQ(leer[0].Index, -1);

  TNotiz& n1 = m.Notizen.Neu();
  n1.Betreff = "Anruf";
  n1.Verfasser.SetzeBenutzer(admin, false);
  TNotiz& n2 = m.Notizen.Neu();
  n2.Betreff = "Brief";
  n2.Verfasser.Name = "Weg";  // no longer resolves
  // This ID matches no user, so the entry falls back to the stored name "Weg".
  n2.Verfasser.ID = 4711;
  EXPECT_EQ(NotizHinweis(m), "Für Max Meier sind 2 Notizen hinterlegt.");
  const auto eintraege = NotizEintraege(db, m);
  // The entries are the two notes, then a separator, then the "new note" entry with Index -1.
  ASSERT_EQ(eintraege.size(), 4u);
  EXPECT_EQ(eintraege[0].Text, "Anruf (" + admin->VollerName + ")");
  EXPECT_EQ(eintraege[1].Text, "Brief (Weg)");
  // Index is the note's position in m.Notizen, so the second note has 1.
  EXPECT_EQ(eintraege[1].Index, 1);
  EXPECT_TRUE(eintraege[2].Trenner);
  EXPECT_EQ(eintraege[3].Index, -1);
  m.Notizen.Entnimm(1);
  // With one note left, the hint switches to the singular wording.
  EXPECT_EQ(NotizHinweis(m), "Für Max Meier ist eine Notiz hinterlegt.");
}

TEST(Status, Texte) {
  EXPECT_EQ(StatusAnzahl(1, 0), "Ein Mitglied");
  // With a single member, the selection count is left out of the text.
  EXPECT_EQ(StatusAnzahl(1, 1), "Ein Mitglied");
  EXPECT_EQ(StatusAnzahl(12, 0), "12 Mitglieder");
  // With a selection, the text uses the short forms "Mitgl." and "Sel.".
  EXPECT_EQ(StatusAnzahl(12, 3), "12 Mitgl. (3 Sel.)");
  EXPECT_EQ(StatusDatensatz(5), "Datensatz 5");
  // The weekday abbreviation comes before the date; 03.06.2024 is a Monday.
  EXPECT_EQ(StatusDatum(TagAus(2024, 6, 3)), "Mo, 03.06.2024");
}

TEST(Suchfeld, NummernPruefung) {
  const QString k9999 = "Die Mitgliedsnummer muß eine ganze Zahl im Bereich von 1 bis 9999 sein.";
  const QString k99999 = "Die Mitgliedsnummer muß im Bereich von 1 bis 99999 liegen.";
  struct Fall {
    QString text;
    int ergebnis;
    QString meldung;
  };
  // Non-digits, an empty text and a minus sign give the first message. Values outside 1..99999
  // give the second, even when they exceed every integer type. Leading zeros are accepted. A
  // result of 0 means rejected.
  for (const Fall& f : std::vector<Fall>{{"12a", 0, k9999},
                                         {"", 0, k9999},
                                         {"-3", 0, k9999},
                                         {"0", 0, k99999},
                                         {"100000", 0, k99999},
                                         {"99999999999999999999", 0, k99999},
                                         {"007", 7, ""},
                                         {"99999", 99999, ""}}) {
    // Each case gets a fresh recorder, so its messages are counted on their own.
    TTestInteraktion interaktion;
    EXPECT_EQ(SuchnummerPruefen(f.text), f.ergebnis) << f.text.toStdString();
    if (f.meldung.isEmpty()) {
      EXPECT_TRUE(interaktion.Meldungen.empty());
    } else {
      ASSERT_EQ(interaktion.Meldungen.size(), 1u) << f.text.toStdString();
      EXPECT_EQ(interaktion.Meldungen[0].text, f.meldung);
    }
  }
}

TEST(Suchfeld, HoechstensZwanzigTrefferInListenfolge) {
  TTestInteraktion interaktion;
  TOLA db;
  db.Erzeuge(false, true);
  // Odd numbers get "Müller" and even numbers "Maier", 15 of each, plus one "Abel". So "Mü" fits
  // 15 members, while "m" would fit all 30 Müller and Maier entries.
  for (int i = 1; i <= 30; ++i) NeuesMitglied(db, static_cast<quint16>(i), i % 2 ? "Müller" : "Maier");
  NeuesMitglied(db, 31, "Abel");
  const auto treffer = Suchtreffer(db, "Mü");
  ASSERT_EQ(treffer.size(), 15u);
  const auto m = Suchtreffer(db, "m");
  // The hit list is cut at 20 entries.
  ASSERT_EQ(m.size(), 20u);
  // Hits come in list order: each later hit sits further down the database.
  for (size_t i = 1; i < m.size(); ++i) EXPECT_LT(db.Position(m[i - 1]), db.Position(m[i]));
  EXPECT_TRUE(Suchtreffer(db, "Zorro").empty());
  // The first Müller is number 1, shown as "Nr. 001".
  EXPECT_EQ(SuchEintrag(*treffer[0]), "Nr. 001");
}

// ---- flows ----

class Ablauf : public ::testing::Test {
 protected:
  void SetUp() override {
    datei = ordner.filePath("verein.ola");
    // If the sample file cannot be written, setup stops the test before any flow runs.
    ASSERT_TRUE(SpeichereBeispielverein(datei, 25, 7));
  }
  // Closes whatever the flow opened, so no current database is left for the next test.
  void TearDown() override { ablauf.Schliessen(); }
  // Opens the sample file as "Admin".
  void OeffneBeispiel() {
    // Queues the login answer the password prompt will take: the user name with an empty password.
    interaktion.Anmeldungen.push_back({"Admin", ""});
    ASSERT_EQ(ablauf.DateiOeffnen(datei), 1);
    ASSERT_NE(AktDatenbank(), nullptr);
  }

  TEinstellungsordner ordner;
  QString datei;
  TTestInteraktion interaktion;
  int kennung = 0;
  // The flow gets the address of kennung and two callbacks. Here the second callback does nothing
  // with the database it receives.
  THauptfensterAblauf ablauf{&kennung, [] { return QStringLiteral("Test"); }, [](TOLA*) {}};
  // The file dialogs answer from the queues oeffnen and speichern, and record the titles and
  // suggested names they were called with.
  TSkriptDateidialoge dialoge;
};

TEST_F(Ablauf, OeffnenMitUndOhneKennwort) {
  // A wrong password comes first, then the right one. After the error message the flow asks again
  // and takes the second answer.
  interaktion.Anmeldungen.push_back({"Kasse", "falsch"});
  interaktion.Anmeldungen.push_back({"Kasse", "kasse"});
  // 1 is the result of a completed load; the database counts one window.
  ASSERT_EQ(ablauf.DateiOeffnen(datei), 1);
  EXPECT_TRUE(EnthaeltMeldung(interaktion, "Das Kennwort ist falsch, probieren Sie es nochmal."));
  ASSERT_NE(AktDatenbank(), nullptr);
  EXPECT_EQ(AktDatenbank()->AktBenutzer()->Name, "Kasse");
  EXPECT_EQ(AktDatenbank()->AnzahlFenster(), 1);

  // A cancelled login counts as a failed load; the open database stays.
  TOLA* vorher = AktDatenbank();
  const QString zweite = ordner.filePath("zweite.ola");
  // A copy under another name, so the already-open check does not refuse it before the login. With
  // no login answers left, the login is cancelled.
  ASSERT_TRUE(QFile::copy(datei, zweite));
  EXPECT_EQ(ablauf.DateiOeffnen(zweite), 2);
  EXPECT_EQ(AktDatenbank(), vorher);
}

TEST_F(Ablauf, BereitsGeoeffneteDateiWirdAbgelehnt) {
  OeffneBeispiel();
  // The dialog first returns the open file spelled with "./", then an empty name. The path still
  // counts as the open file, and the empty name ends the flow with 0.
  dialoge.oeffnen = {QDir(ordner.path()).filePath("./verein.ola"), ""};
  EXPECT_EQ(ablauf.DateiOeffnen(QString(), "vorschlag.ola"), 0);
  EXPECT_TRUE(EnthaeltMeldung(interaktion, "Diese Datei ist bereits geöffnet. Geben Sie eine andere Datei an!"));
  // The suggestion is passed to both dialog calls, including the repeat after the refusal.
  EXPECT_EQ(dialoge.oeffnenVorschlaege, (QStringList{"vorschlag.ola", "vorschlag.ola"}));
}

TEST_F(Ablauf, FaelligeMitgliederNurAufJa) {
  TOLA db;
  db.Erzeuge(false, true);
  // The clock is pinned so the exit date of 1 January 2024 is already due.
  SetzeHeuteFuerTests(TagAus(2024, 6, 1));
  NeuesMitglied(db, 1, "Bleibt");
  NeuesMitglied(db, 2, "Geht").Austrittsdatum = TagAus(2024, 1, 1);
  // The counts are refreshed after adding members and before the due check runs.
  db.ZaehleNeu();
  EXPECT_EQ(FaelligeLoeschen(db), 0);  // default answer: Nein
  ASSERT_EQ(interaktion.Meldungen.size(), 1u);
  EXPECT_EQ(interaktion.Meldungen[0].text,
            "Es sind 1 Mitglieder zur Löschung ab dem heutigen Tag festgelegt. " + kCRLF +
                "Möchten Sie, daß diese Mitglieder nun endgültig gelöscht werden?");
  EXPECT_EQ(db.AnzahlMitglieder(), 2);
  // With Ja the due member is deleted. The result is the number of members deleted.
  interaktion.Antworten.push_back(erJa);
  EXPECT_EQ(FaelligeLoeschen(db), 1);
  EXPECT_EQ(db.AnzahlMitglieder(), 1);
  // The Ablauf fixture does not reset the clock, so this test restores it itself.
  EchteUhrVerwenden();
}

TEST_F(Ablauf, NeueListeUngespeichert) {
  // A new list starts with one member and no file name.
  ASSERT_TRUE(ablauf.DateiNeu());
  TOLA* db = AktDatenbank();
  ASSERT_NE(db, nullptr);
  EXPECT_EQ(db->AnzahlMitglieder(), 1);
  db->MarkiereGeaendert();
  const QString frage = "Die aktuelle Liste wurde verändert und ist noch nicht gespeichert. Speichern?";

  // Abbrechen makes DatenSichern return false, so the step that asked for it does not go on.
  interaktion.Antworten = {erAbbrechen};
  EXPECT_FALSE(ablauf.DatenSichern(sgNeu));
  EXPECT_EQ(interaktion.Meldungen.back().text, frage);

  interaktion.Antworten = {erJa};
  // The list has no file name yet, so Ja opens the save dialog, which answers with neu.ola.
  dialoge.speichern = {ordner.filePath("neu.ola")};
  EXPECT_TRUE(ablauf.DatenSichern(sgNeu));
  EXPECT_EQ(dialoge.speichernTitel.back(), "Datei speichern unter");
  EXPECT_FALSE(db->Modifiziert);
  // GleicheDatei compares the paths as files rather than as strings.
  EXPECT_TRUE(GleicheDatei(db->Dateiname, ordner.filePath("neu.ola")));

  db->MarkiereGeaendert();
  EXPECT_TRUE(ablauf.DatenSichern(sgNeu));  // named: saved without a question
  EXPECT_FALSE(db->Modifiziert);
}

TEST_F(Ablauf, SpeichernUnterGleichemNamen) {
  OeffneBeispiel();
  TOLA* db = AktDatenbank();
  db->MarkiereGeaendert();
  // A copy under the open name is refused and the dialog comes again.
  dialoge.speichern = {datei, ordner.filePath("kopie.ola")};
  // The first dialog answer is the open file and is refused; the second answer saves the copy. The
  // result 1 means saved.
  EXPECT_EQ(ablauf.DateiSpeichernUnter(true), 1);
  EXPECT_EQ(interaktion.Meldungen.back().text, datei + " ist bereits geöffnet. Wählen Sie einen anderen Namen!");
  EXPECT_EQ(dialoge.speichernTitel.front(), "Kopie speichern untern");
  // Only the file name of the open file is suggested, without its folder.
  EXPECT_EQ(dialoge.speichernVorschlaege.front(), "verein.ola");
  // A copy leaves the open database modified and under its old name.
  EXPECT_TRUE(db->Modifiziert);
  EXPECT_TRUE(QFile::exists(ordner.filePath("kopie.ola")));

  // Not a copy: the question, Nein = the dialog again, then cancelled.
  dialoge.speichern = {datei, ""};
  interaktion.Antworten = {erNein};
  // Nein brings the dialog back, and its empty answer cancels, giving 0.
  EXPECT_EQ(ablauf.DateiSpeichernUnter(false), 0);
  EXPECT_EQ(dialoge.speichernTitel.back(), "Datei speichern unter");
  dialoge.speichern = {datei};
  interaktion.Antworten = {erJa};
  // Ja to the question saves under the open name and clears the modified flag.
  EXPECT_EQ(ablauf.DateiSpeichernUnter(false), 1);
  EXPECT_FALSE(db->Modifiziert);
}

TEST_F(Ablauf, SpeicherfehlerBeimBeenden) {
  OeffneBeispiel();
  TOLA* db = AktDatenbank();
  // The folder "fehlt" does not exist, so saving on exit fails.
  db->Dateiname = ordner.filePath("fehlt/verein.ola");  // cannot be written
  db->MarkiereGeaendert();
  EXPECT_FALSE(ablauf.BeendenErlaubt());  // default "Nein" keeps the program running
  const QString erwartet =
      "Fehler beim Speichern der aktuell geöffneten Datei. Sie können versuchen, die Datei evtl. unter einem anderen "
      "Namen abzuspeichern. Wollen Sie OLA trotzdem beenden, wodurch Änderungen an " +
      QDir::toNativeSeparators(ordner.filePath("fehlt/verein.ola")) + " verloren gehen?";
  EXPECT_EQ(interaktion.Meldungen.back().text, erwartet);
  interaktion.Antworten = {erJa};
  // Ja ends the program even though the changes are lost.
  EXPECT_TRUE(ablauf.BeendenErlaubt());

  // With "Ende Meldung" the question comes first.
  db->Dateiname = datei;
  // Setting 201 set to 1 turns on the exit question.
  EinstellungSchreibenZahl(201, 1);
  interaktion.Antworten = {erNein};
  EXPECT_FALSE(ablauf.BeendenErlaubt());
  EXPECT_EQ(interaktion.Meldungen.back().text, "Wollen Sie das Programm wirklick verlassen?");
  ablauf.SitzungEndet = true;  // the session ends: no question, the file is saved
  EXPECT_TRUE(ablauf.BeendenErlaubt());
  EXPECT_FALSE(db->Modifiziert);
  ablauf.Schliessen();
  EXPECT_EQ(AktDatenbank(), nullptr);
  // After closing, setting 200 holds the name of the last open file.
  EXPECT_EQ(EinstellungLesen(200), datei);
}

TEST_F(Ablauf, SortierenNachEinstellung) {
  TOLA db;
  db.Erzeuge(false, true);
  // Numbers are added in the order 3, 1, 2. Only number 2 is named "Adam"; the others are "Zeh".
  for (quint16 nr : {3, 1, 2}) NeuesMitglied(db, nr, nr == 2 ? "Adam" : "Zeh");
  auto nummern = [&db] {
    QList<int> n;
    for (const auto& m : db.Mitglieder) n << m->Mitgliedsnummer;
    return n;
  };
  AutomatischSortieren(db);  // setting 204 = 0: as it is
  EXPECT_EQ(nummern(), (QList<int>{3, 1, 2}));
  EinstellungSchreibenZahl(204, 2);
  AutomatischSortieren(db);
  // Value 2 sorts by member number alone.
  EXPECT_EQ(nummern(), (QList<int>{1, 2, 3}));
  EinstellungSchreibenZahl(204, 1);
  AutomatischSortieren(db);
  // Value 1 sorts by name first: Adam (2) comes before the two Zeh members, which are then in
  // number order (1, 3).
  EXPECT_EQ(nummern(), (QList<int>{2, 1, 3}));
}

}  // namespace
