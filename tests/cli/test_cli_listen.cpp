// ola-cli selektiere: criteria from the command line, trial run and saving.

#include "core/U_OLA.h"

#include "hilfe/TestInteraktion.h"
#include "base/U_Datum.h"

#include "cli/CliTest.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Four members with different names, sexes, birth years, towns, group bits, payment modes and
// classes, with a fixed reference day of 31.12.2024. Ages there are 64, 24, 34 and 74.
class CliListen : public CliTest {
protected:
  void SetUp() override {
    TTestInteraktion ia;
    TOLA db;
    db.Erzeuge(false, true);
    db.Stammdaten.StichtagArt = 3;
    db.Stammdaten.StichtagFest = TagAus(2024, 12, 31);
    // Group 0 is named "Jugend"; the group bits 0b01 and 0b11 put members 1 and 3 in it.
    db.Stammdaten.Gruppenname[0] = "Jugend";
    const struct {
      quint16 nummer;
      const char *nachname;
      bool mann;
      int geburtsjahr;
      const char *ort;
      quint32 gruppen;
      quint8 zahlart;
      const char *klasse;
    } mitglieder[] = {
        {1, "Adler", true, 1960, "Berlin", 0b01, 1, "A"},
        {2, "Meier", false, 2000, "Bonn", 0b10, 0, "B"},
        {3, "Müller", true, 1990, "Berlin", 0b11, 1, "A"},
        {4, "Zander", false, 1950, "Köln", 0, 2, "a"},
    };
    for (const auto &m : mitglieder) {
      TMitglied &neu = db.HaengeAn(TMitglied::Neu(db, m.nummer));
      neu.Nachname = QString::fromUtf8(m.nachname);
      neu.Vorname = "Hans";
      neu.Geschlecht = m.mann;
      neu.Geburtsdatum = TagAus(m.geburtsjahr, 1, 1);
      neu.Eintrittsdatum = TagAus(2010, 1, 1);
      neu.Wohnort = QString::fromUtf8(m.ort);
      neu.Gruppen = m.gruppen;
      neu.Zahlart = m.zahlart;
      neu.Beitragsschluessel = m.klasse;
    }
    ASSERT_TRUE(db.SpeichereUnter(datei, false));
  }

  // Reopens the saved file and returns the numbers of members marked as selected, in the
  // database's member order.
  std::vector<quint16> Selektierte() {
    std::vector<quint16> nummern;
    LiesDatei([&](const TOLA &db) {
      for (const auto &m : db.Mitglieder)
        if (m->Selektiert)
          nummern.push_back(m->Mitgliedsnummer);
    });
    return nummern;
  }
};

} // namespace

TEST_F(CliListen, SelektiereZeigtOderSpeichert) {
  // A trial run names the members and leaves the file alone.
  const TLauf probe = Starte(
      {"selektiere", datei, "nachname=M..N", "ort=berlin", "--nur-zeigen"});
  EXPECT_EQ(probe.ausgang, 0) << probe.fehler.toStdString();
  // Of the surnames in M..N only Meier and Müller qualify, and Meier lives in Bonn, so only 003 is
  // left; town matching ignores case.
  EXPECT_EQ(probe.aus, QString::fromUtf8("1 von 4 Mitgliedern passen (nichts "
                                         "gespeichert).\n003\tMüller, Hans\n"));
  EXPECT_TRUE(Selektierte().empty());

  // Age range, group by name, payment mode and class (case-insensitive), saved.
  const TLauf json =
      Starte({"selektiere", datei, "alter=30..70", "gruppe=jugend",
              "zahlart=lastschrift", "klasse=a", "--json"});
  ASSERT_EQ(json.ausgang, 0) << json.fehler.toStdString();
  const QJsonObject ergebnis =
      QJsonDocument::fromJson(json.aus.toUtf8()).object();
  EXPECT_EQ(ergebnis["Anzahl"].toInt(), 2);
  EXPECT_EQ(ergebnis["Selektiert"]
                .toArray()
                .at(1)
                .toObject()["Mitgliedsnummer"]
                .toString(),
            "003");
  // Ages 30..70 keep 64 and 34 (members 1 and 3). Both are in group Jugend, pay by the payment
  // mode named "lastschrift" and have class A, so the result is {1, 3}.
  EXPECT_EQ(Selektierte(), (std::vector<quint16>{1, 3}));

  // Keeping the selection (OR) adds the women; an open side of a range.
  EXPECT_EQ(Starte({"selektiere", datei, "geschlecht=w", "alter=..30",
                    "--beibehalten"})
                .ausgang,
            0);
  // Women aged up to 30 add only Meier (24); Zander is 74. The kept selection becomes {1, 2, 3}.
  EXPECT_EQ(Selektierte(), (std::vector<quint16>{1, 2, 3}));
  EXPECT_EQ(Starte({"selektiere", datei, "zahlart=mitfinanziert,rechnung",
                    "--nur-selektierte"})
                .ausgang,
            0);
  // Within {1, 2, 3} only member 2 has one of the two named payment modes, so the selection
  // shrinks to {2}.
  EXPECT_EQ(Selektierte(), (std::vector<quint16>{2}));
}

TEST_F(CliListen, SelektiereLehntFalscheKriterienAb) {
  const struct {
    QStringList kriterien;
    const char *meldung;
  } faelle[] = {
      {{"alter=x..5"}, "Ungültiges Von-Alter."},
      {{"eintritt=1.1.00"}, "Ungültiges Von-Eintrittsdatum."},
      {{"bezahlt=gestern"}, "'gestern' ist kein gültiges Datum"},
      {{"farbe=rot"}, "Unbekanntes Feld \"farbe\"."},
      {{"gruppe=99"}, "Eine Gruppe \"99\" gibt es nicht."},
      {{"zahlart=bar"}, "Unbekannte Zahlart \"bar\""},
      {{"nachname"}, "hat nicht die Form FELD=WERT"},
  };
  // Each bad criterion exits with 2, and the message names the problem. No criterion may select
  // anybody.
  for (const auto &f : faelle) {
    const TLauf lauf = Starte(QStringList{"selektiere", datei} + f.kriterien);
    EXPECT_EQ(lauf.ausgang, 2) << f.meldung;
    EXPECT_TRUE(lauf.fehler.contains(QString::fromUtf8(f.meldung)))
        << lauf.fehler.toStdString();
  }
  EXPECT_TRUE(Selektierte().empty());
}

TEST_F(CliListen, SelektiereOhneTrefferLaesstSelektionUndDateiStehen) {
  // klasse=a matches "A" and "a" alike, selecting 1, 3 and 4 before the failing runs.
  ASSERT_EQ(Starte({"selektiere", datei, "klasse=a"}).ausgang, 0);
  const std::vector<quint16> vorher = Selektierte();
  ASSERT_FALSE(vorher.empty());
  QFile f(datei);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bild = f.readAll();
  f.close();
  // "Zander" sorts before "Zz", and nobody lives in "nirgendwo". Both runs find no one, exit with
  // 1 and must keep the earlier selection and the file bytes.
  for (const QStringList &kriterien :
       {QStringList{"nachname=Zz..Zzz"}, QStringList{"ort=nirgendwo", "--nur-selektierte"}}) {
    const TLauf lauf = Starte(QStringList{"selektiere", datei} + kriterien);
    EXPECT_EQ(lauf.ausgang, 1) << lauf.fehler.toStdString();
    EXPECT_TRUE(lauf.fehler.contains("keine Mitglieder gefunden")) << lauf.fehler.toStdString();
    EXPECT_EQ(Selektierte(), vorher);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bild);
    f.close();
  }
}

TEST_F(CliListen, AufruffehlerDesParsersSindDeutsch) {
  const struct {
    QStringList argumente;
    const char *meldung;
  } faelle[] = {
      {{"selektion", datei, "--laden"}, "Nach „--laden“ fehlt der Wert."},
      {{"selektiere", datei, "--farbe"}, "Unbekannte Option „farbe“."},
  };
  // Parser errors come in German at the very start of stderr, with exit code 2.
  for (const auto &f : faelle) {
    const TLauf lauf = Starte(f.argumente);
    EXPECT_EQ(lauf.ausgang, 2) << f.meldung;
    EXPECT_TRUE(lauf.fehler.startsWith(QString::fromUtf8(f.meldung))) << lauf.fehler.toStdString();
  }
}
