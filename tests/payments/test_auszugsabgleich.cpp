// Entries of a bank statement matched to members: returns by EndToEndId,
// else mandate reference, else IBAN; transfers by member number in the
// purpose, else name and amount, else IBAN; the rest stays unassigned.

#include "payments/U_Auszugsabgleich.h"

#include "base/U_Datum.h"
#include "core/U_Mitglied.h"
#include "core/U_OLA.h"
#include "core/U_Stammdaten.h"

#include <QDate>

#include <cmath>

#include <gtest/gtest.h>

namespace {

// A database with one contribution class (amount 60) and three members: 17 pays by invoice and has
// no account, while 42 and 43 pay by direct debit with a mandate and an IBAN.
class Auszugsabgleich : public ::testing::Test {
 protected:
  void SetUp() override {
    db.Erzeuge(false, true);
    TBtrKlasse& erw = db.Stammdaten.Beitragsklassen.Neu();
    erw.Schluessel = QStringLiteral("ERW");
    erw.NeueAltersklasse().Betrag = 60;
    Mitglied(17, "Müller", "Eva", zaRechnung, "", "");
    Mitglied(42, "Yilmaz", "Ayse", zaLastschrift, "M-42", "DE12500105170648489890");
    Mitglied(43, "Rhein", "Jan", zaLastschrift, "M-43", "DE02120300000000202051");
  }
  // An account object is created only for a non-empty IBAN, so member 17 has neither an IBAN nor a
  // mandate to match on.
  void Mitglied(quint16 nr, const char* name, const char* vorname, quint8 zahlart, const char* mandat, const char* iban) {
    auto m = TMitglied::Neu(db, nr);
    m->Nachname = QString::fromUtf8(name);
    m->Vorname = QString::fromUtf8(vorname);
    m->Eintrittsdatum = TagNachDatum(QDate(2010, 1, 1));
    m->Beitragsschluessel = QStringLiteral("ERW");
    m->Zahlart = zahlart;
    if (*iban) {
      m->Konto = std::make_unique<TMitgliedskonto>();
      m->Konto->IBAN = QString::fromLatin1(iban);
      m->Konto->Mandatsreferenz = QString::fromLatin1(mandat);
    }
    db.HaengeAn(std::move(m));
  }
  // The member's fee on the test date in cents, rounded with llround so that a float fee does not
  // drop a cent when scaled.
  qint64 Beitrag(quint16 nr) const {
    return std::llround(double(db.MitgliedNr(nr).Mitglied->Beitrag(datum, false)) * 100.0);
  }
  TOLA db;
  qint32 datum = TagNachDatum(QDate(2026, 12, 31));
};

// Every entry starts in EUR; the "fremde Währung" case changes only this field.
TAuszugsposten Posten(bool gutschrift, qint64 cent) {
  TAuszugsposten p;
  p.Gutschrift = gutschrift;
  p.Cent = cent;
  p.Waehrung = QStringLiteral("EUR");
  return p;
}

}  // namespace

TEST_F(Auszugsabgleich, JederPostenBekommtSeinenVorschlag) {
  struct TFall {
    const char* was;
    TAuszugsposten posten;
    TAbgleichArt art;
    quint16 nummer;
    int mindestens;  // confidence at least
    const char* begruendung;
  };
  // A returned direct debit with reason AC04; empty EndToEndId, mandate or IBAN strings stay
  // empty, so each case offers only the clue it names.
  auto rueck = [&](const char* e2e, const char* mandat, const char* iban, qint64 cent) {
    TAuszugsposten p = Posten(false, cent);
    p.Rueckgabegrund = QStringLiteral("AC04");
    p.EndToEndId = QString::fromLatin1(e2e);
    p.Mandatsreferenz = QString::fromLatin1(mandat);
    p.IBAN = QString::fromLatin1(iban);
    return p;
  };
  auto ueber = [&](const char* name, const char* zweck, const char* iban, qint64 cent) {
    TAuszugsposten p = Posten(true, cent);
    p.Name = QString::fromUtf8(name);
    p.Verwendungszweck = QString::fromUtf8(zweck);
    p.IBAN = QString::fromLatin1(iban);
    return p;
  };
  // Both copies would match member 17 by the number in the purpose; the reversal flag or the CHF
  // currency alone must keep them unassigned.
  TAuszugsposten storno = ueber("Müller, Eva", "Mitglied 17", "", 6000);
  storno.Storno = true;
  TAuszugsposten franken = ueber("Müller, Eva", "Mitglied 17", "", 6000);
  franken.Waehrung = QStringLiteral("CHF");
  // The 1-cent amounts show that matching by EndToEndId, IBAN or number ignores the amount, while
  // mandate and name matches are given the member's real fee; the spaced IBAN must still match
  // member 42's unspaced one.
  const TFall faelle[] = {
      {"eigene EndToEndId", rueck("42-20261201-3", "M-42", "", 1), TAbgleichArt::Ruecklastschrift, 42, 95,
       "Ende-zu-Ende-Referenz"},
      // Renumbered since: the number names another member than the mandate.
      {"Nummer und Mandat passen nicht", rueck("42-20261201-3", "M-43", "", 1), TAbgleichArt::Ruecklastschrift, 43,
       80, "Mandatsreferenz und Betrag"},
      {"Mandat", rueck("NOTPROVIDED", "M-43", "", Beitrag(43)), TAbgleichArt::Ruecklastschrift, 43, 90,
       "Mandatsreferenz und Betrag"},
      {"IBAN", rueck("", "", "DE12 5001 0517 0648 4898 90", 1), TAbgleichArt::Ruecklastschrift, 42, 50,
       "IBAN und Betrag"},
      {"Rückgabe ohne Mitglied", rueck("", "X", "DE00", 1), TAbgleichArt::Ruecklastschrift, 0, 0, ""},
      {"Nummer im Zweck", ueber("Jemand", "Beitrag 2026 Mitgl.-Nr. 17", "", 100), TAbgleichArt::Ueberweisung, 17, 90,
       "Mitgliedsnummer im Verwendungszweck"},
      {"Name und Betrag", ueber("EVA MÜLLER", "Beitrag", "", Beitrag(17)), TAbgleichArt::Ueberweisung, 17, 75,
       "Name und Betrag"},
      {"Name, falscher Betrag", ueber("Eva Müller", "Beitrag", "", 1), TAbgleichArt::NichtZugeordnet, 0, 0, ""},
      {"IBAN", ueber("Vater", "Beitrag", "DE02120300000000202051", 1), TAbgleichArt::Ueberweisung, 43, 40, "IBAN"},
      {"Storno", storno, TAbgleichArt::NichtZugeordnet, 0, 0, ""},
      {"fremde Währung", franken, TAbgleichArt::NichtZugeordnet, 0, 0, ""},
      {"Lastschrift an Dritte", Posten(false, 500), TAbgleichArt::NichtZugeordnet, 0, 0, ""},
  };
  TKontoauszug auszug;
  for (const TFall& f : faelle) auszug.Posten.push_back(f.posten);
  // All cases go into one statement; each suggestion must point back to its entry by index, in
  // order.
  const std::vector<TAbgleichVorschlag> v = GleicheAuszugAb(auszug, db, datum);
  ASSERT_EQ(v.size(), std::size(faelle));
  for (std::size_t i = 0; i < v.size(); ++i) {
    SCOPED_TRACE(faelle[i].was);
    EXPECT_EQ(v[i].Posten, i);
    EXPECT_EQ(v[i].Art, faelle[i].art);
    EXPECT_EQ(v[i].Mitgliedsnummer, faelle[i].nummer);
    EXPECT_GE(v[i].Sicherheit, faelle[i].mindestens);
    EXPECT_EQ(v[i].Begruendung, QString::fromUtf8(faelle[i].begruendung));
  }
  // The collection day comes from the EndToEndId "42-20261201-3", which gives 1 December 2026.
  EXPECT_EQ(v[0].Einzugsdatum, TagNachDatum(QDate(2026, 12, 1)));
  // A match by IBAN must rank below a match by mandate.
  EXPECT_LT(v[3].Sicherheit, v[2].Sicherheit);
}

// Accepted form: member number, eight-digit date and sequence number separated by '-'; leading
// zeros are allowed, "00017" gives 17.
TEST(EigeneEndToEndId, NummerUndEinzugstag) {
  quint16 nummer = 0;
  qint32 tag = 0;
  EXPECT_TRUE(LiesEigeneEndToEndId(QStringLiteral("00017-20261201-12"), nummer, tag));
  EXPECT_EQ(nummer, 17);
  EXPECT_EQ(tag, TagNachDatum(QDate(2026, 12, 1)));
  // Rejected: no number, month 13, number 0, a number too large for quint16, a seven-digit date
  // and a letter before the number.
  for (const char* fremd : {"NOTPROVIDED", "17-20261301-1", "0-20261201-1", "70000-20261201-1", "17-2026121-1", "A17-20261201-1"})
    EXPECT_FALSE(LiesEigeneEndToEndId(QString::fromLatin1(fremd), nummer, tag)) << fremd;
}

TEST_F(Auszugsabgleich, HinweisBeiEinemFremdenKonto) {
  TKontoauszug auszug;
  auszug.KontoIBAN = QStringLiteral("DE89370400440532013000");
  // With no club account configured, no statement account is reported as foreign.
  EXPECT_TRUE(FremdesKontoHinweis(auszug, db).isEmpty());  // the club names no account
  TVereinskonto& konto = db.Stammdaten.Vereinskonten.Neu();
  konto.IBAN = QStringLiteral("DE89 3704 0044 0532 0130 00");
  const struct {
    const char* konto;
    bool fremd;
  } faelle[] = {{"DE89370400440532013000", false}, {"37040044/0532013000", false}, {"37040044/532013000", false},
                {"DE02120300000000202051", true},  {"12030000/202051", true},     {"", false}};
  for (const auto& f : faelle) {
    auszug.KontoIBAN = QString::fromLatin1(f.konto);
    EXPECT_EQ(!FremdesKontoHinweis(auszug, db).isEmpty(), f.fremd) << f.konto;
  }
}
