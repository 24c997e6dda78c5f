// Bank statements read into entries: camt.053 and camt.054 of two versions
// and MT940 from one generator, returns with their reasons and fees, batch
// entries, reversals, foreign currency, and damaged files refused by name.

#include "payments/U_Kontoauszug.h"

#include "base/U_Datum.h"
#include "payments/Kontoauszugtestdaten.h"

#include <QDate>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using namespace Kontoauszugtest;

std::vector<TTestposten> Beispielposten() {
  TTestposten beitrag;
  beitrag.Betrag = QStringLiteral("60.00");
  beitrag.Name = QStringLiteral("Müller, Eva");
  beitrag.IBAN = QStringLiteral("DE02120300000000202051");
  beitrag.Zweck = QStringLiteral("Mitglied 17 Beitrag 2026");
  beitrag.Referenz = QStringLiteral("R-1");
  TTestposten rueckgabe;
  rueckgabe.Betrag = QStringLiteral("45.50");
  rueckgabe.Gutschrift = false;
  rueckgabe.Name = QStringLiteral("Yilmaz, Ayse");
  rueckgabe.IBAN = QStringLiteral("DE12500105170648489890");
  rueckgabe.Zweck = QStringLiteral("Beitrag 2026");
  rueckgabe.EndToEndId = QStringLiteral("M0042-20261201-1");
  rueckgabe.Mandat = QStringLiteral("M-42");
  rueckgabe.Grund = QStringLiteral("AC04");
  rueckgabe.Entgelt = QStringLiteral("3.00");
  rueckgabe.Referenz = QStringLiteral("R-2");
  rueckgabe.Code = QStringLiteral("PMNT-RDDT-UPDD");
  return {beitrag, rueckgabe};
}

TKontoauszug Lies(const QString& text) {
  TKontoauszug auszug;
  QString fehler;
  EXPECT_TRUE(LiesKontoauszug(text.toUtf8(), auszug, fehler)) << fehler.toStdString();
  return auszug;
}

}  // namespace

TEST(Kontoauszug, JedesFormatLiefertDieselbenPosten) {
  const std::vector<TTestposten> posten = Beispielposten();
  struct TFall {
    QString Text;
    const char* Format;
  } faelle[] = {
      {Camt(QStringLiteral("053"), QStringLiteral("02"), posten), "camt.053.001.02"},
      {Camt(QStringLiteral("053"), QStringLiteral("08"), posten), "camt.053.001.08"},
      {Camt(QStringLiteral("054"), QStringLiteral("02"), posten), "camt.054.001.02"},
      {Camt(QStringLiteral("054"), QStringLiteral("08"), posten), "camt.054.001.08"},
      {MT940(posten), "MT940"},
  };
  for (const TFall& f : faelle) {
    SCOPED_TRACE(f.Format);
    const TKontoauszug a = Lies(f.Text);
    EXPECT_EQ(a.Format, QString::fromLatin1(f.Format));
    ASSERT_EQ(a.Posten.size(), 2u);
    const TAuszugsposten& g = a.Posten[0];
    EXPECT_TRUE(g.Gutschrift);
    EXPECT_EQ(g.Cent, 6000);
    EXPECT_EQ(g.Buchungstag, TagNachDatum(QDate(2026, 12, 15)));
    EXPECT_EQ(g.Name, QStringLiteral("Müller, Eva"));
    EXPECT_EQ(g.IBAN, QStringLiteral("DE02120300000000202051"));
    EXPECT_EQ(g.Verwendungszweck, QStringLiteral("Mitglied 17 Beitrag 2026"));
    EXPECT_EQ(g.Bankreferenz, QStringLiteral("R-1"));
    EXPECT_FALSE(g.IstRuecklastschrift());
    const TAuszugsposten& r = a.Posten[1];
    EXPECT_FALSE(r.Gutschrift);
    EXPECT_EQ(r.Cent, 4550);
    EXPECT_EQ(r.Name, QStringLiteral("Yilmaz, Ayse"));  // the member, not the club
    EXPECT_EQ(r.IBAN, QStringLiteral("DE12500105170648489890"));
    EXPECT_EQ(r.EndToEndId, QStringLiteral("M0042-20261201-1"));
    EXPECT_EQ(r.Mandatsreferenz, QStringLiteral("M-42"));
    EXPECT_EQ(r.Rueckgabegrund, QStringLiteral("AC04"));
    EXPECT_EQ(r.EntgeltCent, 300);
    EXPECT_TRUE(r.IstRuecklastschrift());
  }
}

TEST(Kontoauszug, SammelpostenStornoUndFremdwaehrung) {
  std::vector<TTestposten> sammel = Beispielposten();
  for (TTestposten& p : sammel) {
    p.Gutschrift = true;
    p.Grund.clear();
    p.Entgelt.clear();
  }
  sammel[1].Referenz = QStringLiteral("R-3");
  const TKontoauszug a = Lies(Camt(QStringLiteral("053"), QStringLiteral("08"), sammel, true));
  ASSERT_EQ(a.Posten.size(), 2u);  // one entry, two payers
  EXPECT_EQ(a.Posten[0].Cent + a.Posten[1].Cent, 10550);
  EXPECT_EQ(a.Posten[1].Bankreferenz, QStringLiteral("R-3"));
  EXPECT_EQ(a.KontoIBAN, QStringLiteral("DE89370400440532013000"));

  TTestposten storno = Beispielposten()[0];
  storno.Storno = true;
  storno.Gutschrift = false;
  TTestposten franken = Beispielposten()[0];
  franken.Waehrung = QStringLiteral("CHF");
  for (const QString& text : {Camt(QStringLiteral("053"), QStringLiteral("02"), {storno, franken}), MT940({storno})}) {
    const TKontoauszug b = Lies(text);
    ASSERT_GE(b.Posten.size(), 1u);
    EXPECT_TRUE(b.Posten[0].Storno);
    EXPECT_FALSE(b.Posten[0].IstRuecklastschrift());
    if (b.Posten.size() > 1) {
      EXPECT_EQ(b.Posten[1].Waehrung, QStringLiteral("CHF"));
    }
  }
}

TEST(Kontoauszug, MT940BuchungstagUeberDenJahreswechsel) {
  // Value day 02.01.2027, booked on 31.12.2026: the booking day has no year.
  const QString text = QStringLiteral(
      ":20:X\r\n:25:DE89370400440532013000\r\n:60F:C261231EUR0,00\r\n:61:2701021231C12,50NTRFNONREF\r\n"
      ":86:166?00GUTSCHRIFT?20SVWZ+Beitrag?32Eva Rhein\r\n:62F:C270102EUR12,50\r\n-\r\n");
  const TKontoauszug a = Lies(text);
  ASSERT_EQ(a.Posten.size(), 1u);
  EXPECT_EQ(a.Posten[0].Valuta, TagNachDatum(QDate(2027, 1, 2)));
  EXPECT_EQ(a.Posten[0].Buchungstag, TagNachDatum(QDate(2026, 12, 31)));
  EXPECT_EQ(a.Posten[0].Cent, 1250);
  EXPECT_EQ(a.Posten[0].Name, QStringLiteral("Eva Rhein"));
}

TEST(Kontoauszug, BeschaedigteDateienWerdenBenannt) {
  const QString gut = Camt(QStringLiteral("054"), QStringLiteral("08"), Beispielposten());
  QString ohneBetrag = gut;
  ohneBetrag.replace(QRegularExpression(QStringLiteral("<Ntry><Amt Ccy=\"EUR\">[^<]*</Amt>")), QStringLiteral("<Ntry>"));
  const struct {
    QByteArray Daten;
    const char* Meldung;
  } faelle[] = {
      {gut.toUtf8().left(gut.toUtf8().size() / 2), "kein gültiges XML (Zeile"},
      {ohneBetrag.toUtf8(), "hat kein Element Amt"},
      {QString(gut).replace(QStringLiteral(">60.00<"), QStringLiteral(">60.001<")).toUtf8(), "Ungültiger Betrag „60.001“"},
      {QByteArray("<?xml version=\"1.0\"?><Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:pain.008.001.08\">"
                  "<CstmrDrctDbtInitn/></Document>"),
       "ist kein Kontoauszug (Element „CstmrDrctDbtInitn“"},
      {MT940(Beispielposten()).replace(QStringLiteral(":61:261215"), QStringLiteral(":61:26AB15")).toUtf8(),
       "Die Umsatzzeile :61: in Zeile"},
      {QByteArray("Name;Betrag\r\nEva;12,50\r\n"), "kein Kontoauszug im Format"},
  };
  for (const auto& f : faelle) {
    TKontoauszug auszug;
    QString fehler;
    EXPECT_FALSE(LiesKontoauszug(f.Daten, auszug, fehler)) << f.Meldung;
    EXPECT_TRUE(fehler.contains(QString::fromUtf8(f.Meldung))) << fehler.toStdString();
    EXPECT_TRUE(auszug.Posten.empty());
  }
}

TEST(Kontoauszug, RueckgabegruendeAufDeutsch) {
  const std::pair<const char*, const char*> faelle[] = {
      {"AC01", "IBAN fehlerhaft"},       {"AC04", "Konto erloschen"},
      {"AC06", "Konto gesperrt"},        {"AG01", "Lastschrift nicht zulässig"},
      {"AM04", "Deckung unzureichend"},  {"MD01", "kein Mandat"},
      {"MD06", "Rückgabe auf Verlangen des Zahlers"}, {"MS02", "Widerspruch des Zahlers"},
      {"MS03", "Grund nicht angegeben"}, {"ZZ99", "ZZ99 (unbekannter Grund)"},
  };
  for (const auto& [code, text] : faelle) EXPECT_EQ(RueckgabegrundText(QString::fromLatin1(code)), QString::fromUtf8(text));
  qint64 cent = 0;
  for (const char* gut : {"12,50", "12.5", "0", "1234567"}) EXPECT_TRUE(BetragAlsCent(QString::fromLatin1(gut), cent)) << gut;
  for (const char* schlecht : {"12,505", "-1", "1e3", "1.000,00", ""}) EXPECT_FALSE(BetragAlsCent(QString::fromLatin1(schlecht), cent)) << schlecht;
}
