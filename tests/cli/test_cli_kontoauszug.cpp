// ola-cli kontoauszug: the proposals for a statement, the database left as
// it was, damaged statements and wrong calls refused; with --uebernehmen a
// collection run's returns and the transfers of invoice payers applied once.

#include "cli/CliTest.h"

#include "base/U_Datum.h"
#include "core/U_OLA.h"
#include "hilfe/Dateihilfe.h"
#include "hilfe/TestInteraktion.h"
#include "payments/Kontoauszugtestdaten.h"

#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// The database holds member 42 with IBAN and mandate reference. The statement is a camt.054 with
// one debit of 45.50 returned for reason MD06, written beside the database.
class CliKontoauszug : public CliTest {
 protected:
  void SetUp() override {
    TTestInteraktion ia;
    TOLA db;
    db.Erzeuge(false, true);
    TMitglied& m = db.HaengeAn(TMitglied::Neu(db, 42));
    m.Nachname = QStringLiteral("Yilmaz");
    m.Vorname = QStringLiteral("Ayse");
    m.Konto = std::make_unique<TMitgliedskonto>();
    m.Konto->IBAN = QStringLiteral("DE12500105170648489890");
    m.Konto->Mandatsreferenz = QStringLiteral("M-42");
    ASSERT_TRUE(db.SpeichereUnter(datei, false));
    // Byte image of the saved database; each test compares against it to prove that a run without
    // --uebernehmen writes nothing.
    vorher = Lies(datei);

    TTestposten r;
    r.Betrag = QStringLiteral("45.50");
    r.Gutschrift = false;
    r.Name = QStringLiteral("Yilmaz, Ayse");
    r.IBAN = QStringLiteral("DE12500105170648489890");
    // The EndToEndId begins with the member number 42, which lets the statement entry be matched
    // to that member.
    r.EndToEndId = QStringLiteral("42-20261201-1");
    r.Grund = QStringLiteral("MD06");
    r.Referenz = QStringLiteral("R-9");
    ASSERT_TRUE(Schreibe(ordner.filePath("auszug.xml"), Kontoauszugtest::Camt("054", "08", {r}).toUtf8()));
  }
  QByteArray vorher;
};

}  // namespace

TEST_F(CliKontoauszug, SchlaegtVorUndAendertNichts) {
  const TLauf lauf = Starte({"kontoauszug", datei, "--auszug", ordner.filePath("auszug.xml"), "--json"});
  ASSERT_EQ(lauf.ausgang, 0) << lauf.fehler.toStdString();
  const QJsonObject json = QJsonDocument::fromJson(lauf.aus.toUtf8()).object();
  EXPECT_EQ(json["Format"].toString(), "camt.054.001.08");
  const QJsonArray posten = json["Posten"].toArray();
  ASSERT_EQ(posten.size(), 1);
  const QJsonObject p = posten[0].toObject();
  EXPECT_EQ(p["Art"].toString(), QStringLiteral("Rücklastschrift"));
  EXPECT_EQ(p["Mitglied"].toString(), "042");
  // A returned debit of 45.50 becomes -4550 cents: negative because the money goes out again.
  EXPECT_EQ(p["Cent"].toInt(), -4550);
  EXPECT_EQ(p["Rueckgabegrund"].toString(), "MD06");
  // The proposal run must leave the database byte for byte as it was saved.
  EXPECT_EQ(Lies(datei), vorher);

  const TLauf text = Starte({"kontoauszug", datei, "--auszug", ordner.filePath("auszug.xml")});
  ASSERT_EQ(text.ausgang, 0);
  // The text output expands the return code into its German description.
  EXPECT_TRUE(text.aus.contains(QStringLiteral("MD06 Rückgabe auf Verlangen des Zahlers"))) << text.aus.toStdString();
}

TEST_F(CliKontoauszug, KaputteAuszuegeUndFalscheAufrufe) {
  // The first 300 bytes of a valid statement form broken XML. The expected message includes the
  // line where parsing failed.
  ASSERT_TRUE(Schreibe(ordner.filePath("kaputt.xml"), Lies(ordner.filePath("auszug.xml")).left(300)));
  const struct {
    QStringList argumente;
    int ausgang;
    const char* meldung;
  } faelle[] = {
      {{"kontoauszug", datei}, 2, "--auszug ist anzugeben."},
      {{"kontoauszug", datei, "--auszug", ordner.filePath("fehlt.xml")}, 1, "kann nicht gelesen werden."},
      {{"kontoauszug", datei, "--auszug", ordner.filePath("kaputt.xml")}, 1, "kein gültiges XML (Zeile"},
  };
  // A missing --auszug is a call error with exit code 2, and an unreadable or broken statement
  // exits with 1. No case may touch the database.
  for (const auto& f : faelle) {
    const TLauf lauf = Starte(f.argumente);
    EXPECT_EQ(lauf.ausgang, f.ausgang) << f.meldung;
    EXPECT_TRUE(lauf.fehler.contains(QString::fromUtf8(f.meldung))) << lauf.fehler.toStdString();
  }
  EXPECT_EQ(Lies(datei), vorher);
}

namespace {

class CliKontoauszugUebernahme : public CliTest {
 protected:
  // Backups made by --uebernehmen go to the test's temporary folder through the ini file, whose
  // lines end in CRLF.
  void SetUp() override {
    // Backups beside the test's files, not in the program folder.
    ASSERT_TRUE(Schreibe(ordner.filePath("ola.ini"),
                         ("[OLA Mitgliederverwaltung]\r\nSicherungsverzeichnis=" + ordner.path() + "\r\n").toUtf8()));
  }
  struct TEinzug {
    QString EndToEndId, Betrag;
  };
  // EndToEndId and amount of every debit of a pain.008 file.
  static std::vector<TEinzug> Einzuege(const QString& xml) {
    QFile f(xml);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    // Non-greedy matching pairs each EndToEndId with the next EUR InstdAmt after it.
    // DotMatchesEverything lets a pair span line breaks; the static object is compiled once for
    // all calls.
    static const QRegularExpression tx(QStringLiteral(
        "<EndToEndId>([^<]+)</EndToEndId>.*?<InstdAmt Ccy=\"EUR\">([^<]+)</InstdAmt>"),
        QRegularExpression::DotMatchesEverythingOption);
    std::vector<TEinzug> ergebnis;
    for (auto it = tx.globalMatch(text); it.hasNext();) {
      const auto m = it.next();
      ergebnis.push_back({m.captured(1), m.captured(2)});
    }
    return ergebnis;
  }
};

}  // namespace

TEST_F(CliKontoauszugUebernahme, EinzugRuecklastschriftenUndUeberweisungenEinmalUebernommen) {
  // Builds a sample club of 40 members and runs a collection to 31.12.2026. The batch sets
  // provisional paid-until dates and is then turned into a pain.008 file whose debits drive the
  // test.
  ASSERT_EQ(Starte({"beispiel", datei, "--mitglieder", "40"}).ausgang, 0);
  const QString stapel = ordner.filePath("beitrag.rok"), xml = ordner.filePath("beitrag.xml");
  const TLauf einzug = Starte(
      {"sepa", "einzug", datei, "--konto", "HAUPT", "--ziel", stapel, "--vorlaeufig-setzen", "--datum", "31.12.2026"});
  ASSERT_EQ(einzug.ausgang, 0) << einzug.fehler.toStdString();
  const TLauf schreibe = Starte({"sepa", "xml", stapel, datei, "--ziel", xml});
  ASSERT_EQ(schreibe.ausgang, 0) << schreibe.fehler.toStdString();
  const std::vector<TEinzug> einzuege = Einzuege(xml);
  // At least three debits are needed: two come back and at least one must stay collected.
  ASSERT_GE(einzuege.size(), 3u);

  // Two debits come back; an invoice payer transfers a year's fee.
  struct TStand {
    quint16 nummer;
    qint32 gezahltBis, vorlaeufig;
    quint32 gruppen;
    int notizen;
  };
  std::vector<TStand> vorher;
  quint16 rechnungszahler = 0;
  QString jahresbeitrag;
  LiesDatei([&](TOLA& db) {
    // Group 3 is named "Rücklastschrift"; after a return the check below expects bit 3 set in the
    // member's groups.
    db.Stammdaten.Gruppenname[3] = QStringLiteral("Rücklastschrift");
    for (const TEinzug& e : einzuege) {
      // The member number is the part of the EndToEndId before the first dash; for example
      // "42-20261201-1" gives 42.
      const TMitglied* m = db.MitgliedNr(quint16(e.EndToEndId.section(u'-', 0, 0).toUInt())).Mitglied;
      ASSERT_TRUE(m) << e.EndToEndId.toStdString();
      vorher.push_back({m->Mitgliedsnummer, m->GezahltBis, m->VorlZahldatum, m->Gruppen, m->Notizen.Anzahl()});
    }
    auto zahltFuerAndere = [&db](const TMitglied* zahler) {
      for (const auto& m : db.Mitglieder)
        if (m->HatZahler() && m->ZahlerZiel() == zahler) return true;
      return false;
    };
    // Picks the first invoice payer who has no payer, owes a positive fee and pays for nobody
    // else. The !rechnungszahler test stops after one, so that member's snapshot is appended after
    // all the debit snapshots.
    for (const auto& m : db.Mitglieder)
      if (m->Zahlart == zaRechnung && !m->HatZahler() && m->Beitrag(0, true) > 0 && !rechnungszahler &&
          !zahltFuerAndere(m.get())) {
        rechnungszahler = m->Mitgliedsnummer;
        jahresbeitrag = QString::number(double(m->Beitrag(0, true)), 'f', 2);
        vorher.push_back({m->Mitgliedsnummer, m->GezahltBis, m->VorlZahldatum, m->Gruppen, m->Notizen.Anzahl()});
      }
    ASSERT_TRUE(db.Speichere());
  });
  ASSERT_NE(rechnungszahler, 0);
  // The first debit's provisional date must lie past its paid-until date. Otherwise rolling back a
  // return could not be told apart from no change.
  ASSERT_GT(vorher[0].vorlaeufig, vorher[0].gezahltBis);
  // The run's dates taken over: a return has to move them back.
  const TLauf uebernahme = Starte({"vorlaeufig-uebernehmen", datei});
  ASSERT_EQ(uebernahme.ausgang, 0) << uebernahme.fehler.toStdString();

  std::vector<TTestposten> rueck(2);
  const char* gruende[] = {"AM04", "MD06"};
  // The first two debits come back with their original amounts and IDs, reasons AM04 and MD06, and
  // a 3.00 fee each.
  for (int i = 0; i < 2; ++i) {
    rueck[i].Gutschrift = false;
    rueck[i].Betrag = einzuege[i].Betrag;
    rueck[i].EndToEndId = einzuege[i].EndToEndId;
    rueck[i].Grund = QString::fromLatin1(gruende[i]);
    rueck[i].Entgelt = QStringLiteral("3.00");
    rueck[i].Referenz = QStringLiteral("RUECK-%1").arg(i);
    rueck[i].Code = QStringLiteral("PMNT-RDDT-UPDD");
  }
  TTestposten ueberweisung;
  ueberweisung.Betrag = jahresbeitrag;
  ueberweisung.Name = QStringLiteral("Jemand");
  // The purpose names the invoice payer's number, and the amount is exactly one year's fee, so the
  // transfer can be matched to that member.
  ueberweisung.Zweck = QStringLiteral("Beitrag Mitglied %1").arg(rechnungszahler);
  ueberweisung.Referenz = QStringLiteral("GUT-1");
  TTestposten fremd;  // nobody's
  fremd.Betrag = QStringLiteral("12.34");
  fremd.Name = QStringLiteral("Getränkemarkt");
  fremd.Referenz = QStringLiteral("GUT-2");
  const QString camt054 = ordner.filePath("ruecklastschriften.xml"), camt053 = ordner.filePath("auszug.xml");
  ASSERT_TRUE(Schreibe(camt054, Kontoauszugtest::Camt("054", "08", rueck).toUtf8()));
  ASSERT_TRUE(Schreibe(camt053, Kontoauszugtest::Camt("053", "02", {ueberweisung, fremd}).toUtf8()));

  // The returns (camt.054) are applied first, then the statement with the transfers (camt.053).
  // Each run must report that it made a backup.
  for (const QString& auszug : {camt054, camt053}) {
    const TLauf lauf = Starte({"kontoauszug", datei, "--auszug", auszug, "--uebernehmen"});
    ASSERT_EQ(lauf.ausgang, 0) << lauf.fehler.toStdString();
    EXPECT_TRUE(lauf.aus.contains("Sicherungskopie Nummer")) << lauf.aus.toStdString();
  }
  LiesDatei([&](TOLA& db) {
    for (std::size_t i = 0; i < vorher.size(); ++i) {
      const TStand& s = vorher[i];
      const TMitglied& m = *db.MitgliedNr(s.nummer).Mitglied;
      SCOPED_TRACE(s.nummer);
      EXPECT_EQ(m.VorlZahldatum, 0);
      // Returned debits get paid-until restored to before the run, group bit 3 added and one note
      // appended. The note's text holds the ü as an escape sequence.
      if (i < 2) {  // returned: paid-until back to before the run, group and note
        EXPECT_EQ(m.GezahltBis, s.gezahltBis);
        EXPECT_EQ(m.Gruppen, s.gruppen | (1u << 3));
        ASSERT_EQ(m.Notizen.Anzahl(), s.notizen + 1);
        EXPECT_TRUE(m.Notizen[s.notizen].Text.contains(i == 0 ? "AM04 Deckung unzureichend" : "MD06 R\\'fcckgabe"));
      } else if (s.nummer == rechnungszahler) {  // a year paid
        // A year is added to the later of the old paid-until and the day before entry; for example
        // 31.12.2025 becomes 31.12.2026.
        EXPECT_EQ(m.GezahltBis, TagNachDatum(DatumNachTag(std::max(s.gezahltBis, m.Eintrittsdatum - 1)).addYears(1)));
        EXPECT_EQ(m.Notizen.Anzahl(), s.notizen + 1);
      } else {  // collected and not returned: paid by the run
        // Debits not returned keep the provisional date that was taken over, or the old date if
        // that was later, with groups and notes untouched.
        EXPECT_EQ(m.GezahltBis, std::max(s.gezahltBis, s.vorlaeufig));
        EXPECT_EQ(m.Gruppen, s.gruppen);
        EXPECT_EQ(m.Notizen.Anzahl(), s.notizen);
      }
    }
  });

  // The same statements again: nothing changes, not a byte.
  const QByteArray stand = Lies(datei);
  // Reading the same statements again must find nothing new to apply and leave every byte of the
  // file unchanged.
  for (const QString& auszug : {camt054, camt053}) {
    const TLauf lauf = Starte({"kontoauszug", datei, "--auszug", auszug, "--uebernehmen"});
    ASSERT_EQ(lauf.ausgang, 0) << lauf.fehler.toStdString();
    EXPECT_TRUE(lauf.aus.contains("Nichts zu übernehmen")) << lauf.aus.toStdString();
  }
  EXPECT_EQ(Lies(datei), stand);
}

TEST_F(CliKontoauszugUebernahme, UebernehmenVerlangtDieRechte) {
  {
    TTestInteraktion ia;
    TOLA db;
    db.Erzeuge(false, true);
    // Mia may only view contributions. Showing proposals must succeed, but applying them needs a
    // right she lacks.
    NeueBenutzerinMia(db, Recht::BeitragAnzeigen);
    ASSERT_TRUE(db.SpeichereUnter(datei, false));
  }
  TTestposten p;
  p.Betrag = QStringLiteral("1.00");
  ASSERT_TRUE(Schreibe(ordner.filePath("a.xml"), Kontoauszugtest::Camt("053", "08", {p}).toUtf8()));
  const QByteArray vorher = Lies(datei);
  const QStringList basis{"kontoauszug", datei, "--auszug", ordner.filePath("a.xml"), "--benutzer", "Mia"};
  EXPECT_EQ(Starte(basis, "mia").ausgang, 0);
  const TLauf lauf = Starte(basis + QStringList{"--uebernehmen"}, "mia");
  EXPECT_EQ(lauf.ausgang, 4) << lauf.fehler.toStdString();
  // Combining --mindestens 0 with --uebernehmen is refused as a call error, exit code 2, before
  // anything is applied.
  EXPECT_EQ(Starte(basis + QStringList{"--mindestens", "0", "--uebernehmen"}, "mia").ausgang, 2);
  EXPECT_EQ(Lies(datei), vorher);
}
