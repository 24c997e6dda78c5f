// ola-cli sortiere, vergleiche and selektion on database files.

#include "core/U_OLA.h"

#include "hilfe/TestInteraktion.h"
#include "base/U_Datum.h"

#include "cli/CliTest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Fixture that writes two files before each test. datei gets members 3, 1, 2 and 4 in that
// insertion order, with member 1 selected and the user Mia. andere is built from the same object
// after that save, so it equals datei without member 4 and with a new member 5.
class CliOperationen : public CliTest {
protected:
  void SetUp() override {
    TTestInteraktion ia;
    TOLA db;
    db.Erzeuge(false, true);
    db.Dateibeschreibung = "Hauptdatei";
    const struct {
      quint16 nummer;
      const char *nachname;
      const char *vorname;
    } mitglieder[] = {{3, "Müller", "Hans"},
                      {1, "Zander", "Eva"},
                      {2, "Müller", "Hans"},
                      {4, "Adler", "Udo"}};
    for (const auto &m : mitglieder) {
      TMitglied &neu = db.HaengeAn(TMitglied::Neu(db, m.nummer));
      neu.Nachname = m.nachname;
      neu.Vorname = m.vorname;
      // The birth date is 30000 plus the member number, so the two identical "Müller, Hans"
      // records (2 and 3) still differ and sort in number order under key 3.
      neu.Geburtsdatum = 30000 + m.nummer;
      neu.Eintrittsdatum = 40000;
    }
    // Index 1 is the second record appended, member 1 (Zander), because Mitglieder keeps insertion
    // order.
    db.SetzeSelektion(*db.Mitglieder[1], true);
    // Mia holds only Recht::PersoenlicheDaten, which the --archiv run below needs to fail with
    // exit code 4.
    NeueBenutzerinMia(db, Recht::PersoenlicheDaten);
    ASSERT_TRUE(db.SpeichereUnter(datei, false));
    // The other file: member 4 is missing, member 5 is new there.
    db.Dateibeschreibung = "Andere";
    QString bericht;
    // Index 3 is member 4 (Adler). datei was already saved, so the removal and the new member 5
    // only reach andere.
    db.Entferne(*db.Mitglieder[3], bericht);
    db.HaengeAn(TMitglied::Neu(db, 5)).Nachname = "Neu";
    ASSERT_TRUE(db.SpeichereUnter(andere, false));
  }

  // Reopens datei and returns member numbers in stored order, so each check sees what the CLI
  // wrote to disk rather than in-memory state.
  std::vector<quint16> Reihenfolge() {
    std::vector<quint16> nummern;
    LiesDatei([&](const TOLA &db) {
      for (const auto &m : db.Mitglieder)
        nummern.push_back(m->Mitgliedsnummer);
    });
    return nummern;
  }

  QString andere = ordner.filePath("andere.ola");
};

} // namespace

TEST_F(CliOperationen, SortiereVergleicheUndSelektion) {
  // Keys 21 and 22 put Adler first and Zander last. Key 3 breaks the tie between the two Müller
  // records, giving 4, 2, 3, 1.
  const TLauf sortiert = Starte({"sortiere", datei, "--schluessel", "21,22,3"});
  ASSERT_EQ(sortiert.ausgang, 0) << sortiert.fehler.toStdString();
  EXPECT_EQ(Reihenfolge(), (std::vector<quint16>{4, 2, 3, 1}));

  // A non-numeric key is a usage error, exit code 2, and leaves the order from the previous run
  // untouched.
  EXPECT_EQ(Starte({"sortiere", datei, "--schluessel", "21,x"}).ausgang, 2);
  // The last argument is Mia's password. Exit 4 is the missing-right code because Mia cannot use
  // --archiv.
  EXPECT_EQ(Starte({"sortiere", datei, "--schluessel", "3", "--archiv",
                    "--benutzer", "Mia"},
                   "mia")
                .ausgang,
            4);
  // A leading minus reverses key 3, which alone orders the file 4, 3, 2, 1.
  EXPECT_EQ(
      Starte({"sortiere", datei, "--schluessel", "-3", "--benutzer", "Mia"},
             "mia")
          .ausgang,
      0);
  EXPECT_EQ(Reihenfolge(), (std::vector<quint16>{4, 3, 2, 1}));

  // The comparison ignores order, since datei was just re-sorted and three records still count as
  // identical. Numbers are zero-padded to three digits, and the name is "Nachname, Vorname", hence
  // "Neu, " for member 5 without a first name.
  const TLauf vergleich = Starte({"vergleiche", datei, andere, "--json"});
  ASSERT_EQ(vergleich.ausgang, 0) << vergleich.fehler.toStdString();
  const QJsonObject json =
      QJsonDocument::fromJson(vergleich.aus.toUtf8()).object();
  EXPECT_EQ(json["Zusaetzlich"]
                .toArray()
                .at(0)
                .toObject()["Mitgliedsnummer"]
                .toString(),
            "004");
  EXPECT_EQ(json["Fehlend"].toArray().at(0).toObject()["Name"].toString(),
            "Neu, ");
  EXPECT_EQ(json["Identisch"].toInt(), 3);
  EXPECT_TRUE(
      json["Meldung"].toString().contains("3 Datensätze sind identisch."));
  const TLauf text = Starte({"vergleiche", datei, andere});
  EXPECT_TRUE(
      text.aus.contains("Fehlende Mitglieder verglichen mit Andere (1):"))
      << text.aus.toStdString();

  // Member 1 (Zander) is selected in the file.
  const QString liste = ordner.filePath("auswahl.ols");
  // The list is written from datei, so it refers to that file and not to andere.
  const TLauf gespeichert = Starte({"selektion", datei, "--speichern", liste});
  ASSERT_EQ(gespeichert.ausgang, 0) << gespeichert.fehler.toStdString();
  const TLauf geladen = Starte({"selektion", andere, "--laden", liste});
  EXPECT_EQ(geladen.ausgang,
            1); // another file: the question is answered "Nein"
  EXPECT_TRUE(
      geladen.fehler.contains("Die Selektionsliste verweist nicht auf die "
                              "momentan geöffnete Mitgliederdatei."));
  // --ohne-nachfrage skips the question. Member 1 exists in andere too, so exactly one member is
  // selected.
  const TLauf trotzdem =
      Starte({"selektion", andere, "--laden", liste, "--ohne-nachfrage"});
  ASSERT_EQ(trotzdem.ausgang, 0) << trotzdem.fehler.toStdString();
  EXPECT_EQ(trotzdem.aus, "Alle 1 Mitglieder wurden selektiert.\n");
  // selektion without --speichern or --laden is a usage error, exit 2.
  EXPECT_EQ(Starte({"selektion", datei}).ausgang, 2);
}
