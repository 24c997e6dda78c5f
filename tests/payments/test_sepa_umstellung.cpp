#include "BankTestdaten.h"
#include "hilfe/TestInteraktion.h"
#include "payments/U_SEPAUmstellung.h"

namespace {

struct TTestmitglied {
  bool konto = true;
  TMitgliedsbank bank;
  QString vorschlag;
  int geaendert = 0;
};

class TTestmitglieder : public ISEPAMitglieder {
 public:
  std::vector<TTestmitglied> liste;
  int datenbankGeaendert = 0;

  int Anzahl() const override { return static_cast<int>(liste.size()); }
  bool HatKonto(int i) const override { return liste[static_cast<std::size_t>(i)].konto; }
  TMitgliedsbank Bank(int i) const override { return liste[static_cast<std::size_t>(i)].bank; }
  void SetzeBank(int i, const TMitgliedsbank& b) override {
    liste[static_cast<std::size_t>(i)].bank = b;
    ++liste[static_cast<std::size_t>(i)].geaendert;
  }
  QString MandatsreferenzVorschlag(int i) const override { return liste[static_cast<std::size_t>(i)].vorschlag; }
  void MarkiereGeaendert() override { ++datenbankGeaendert; }
};

TTestmitglied Mitglied(QString blz, QString konto, QString iban = {}, QString referenz = {}) {
  TTestmitglied m;
  m.bank.Bankleitzahl = blz;
  m.bank.Kontonummer = konto;
  m.bank.IBAN = iban;
  m.bank.Mandatsreferenz = referenz;
  m.vorschlag = "00042M010190";
  return m;
}

}  // namespace

TEST(SEPAUmstellung, IBANBerechnenZaehltErfolgeUndFehler) {
  TVerzeichnisOrdner ordner({{"37040044", "13", "Commerzbank"}, {"37050000", "06", "Andere Regel", "000501"},
                             {"37040045", "09", "Ohne Verfahren"}});
  TTestInteraktion interaktion;
  TBank bank(QStringList{ordner.Pfad()});
  TTestmitglieder m;
  m.liste = {
      Mitglied("37040044", "0532013000"),                            // generated
      Mitglied("37040044", "0532013000", "DE12 3456"),               // has an IBAN: nowhere
      Mitglied("00000000", "0532013000"),                            // no bank code: nowhere
      Mitglied("", "0532013000"),                                    // nowhere
      Mitglied("37040044", "0542013000"),                            // fails the check method
      Mitglied("37050000", "0532013000"),                            // other IBAN rule
      Mitglied("37049999", "0532013000"),                            // unknown bank
      Mitglied("37040044", "532013000"),                             // not ten digits as stored
      Mitglied("37040045", "0000012345"),                            // no method: generated
  };
  m.liste[0].bank.BIC = "";
  m.liste.push_back(Mitglied("37040044", "0532013000"));
  m.liste.back().konto = false;  // no account: passed over

  const TIBANZaehlung z = IBANBerechnen(bank, m);
  EXPECT_EQ(z.Erzeugt, 2);
  EXPECT_EQ(z.Fehlgeschlagen, 4);
  EXPECT_EQ(m.liste[0].bank.IBAN, "DE89370400440532013000");
  EXPECT_EQ(m.liste[0].bank.BIC, "TESTDEFFXXX");
  EXPECT_EQ(m.liste[8].bank.IBAN.left(2), "DE");
  for (std::size_t i : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 9u}) EXPECT_EQ(m.liste[i].geaendert, 0) << i;
  EXPECT_EQ(m.datenbankGeaendert, 1);
  ASSERT_EQ(interaktion.Meldungen.size(), 1u);
  EXPECT_EQ(interaktion.Meldungen[0].text,
            "Es wurde bei 2 Mitgliedern die IBAN generiert. Bei 4 konnte leider keine IBAN automatisch berechnet werden.");
}

TEST(SEPAUmstellung, MandateGenerierenErsetztNurNachRueckfrage) {
  const QDate datum(2024, 2, 1);
  auto liste = [] {
    TTestmitglieder m;
    m.liste = {Mitglied("", ""), Mitglied("", "", "", "ALT-1"), Mitglied("", "", "", " "), Mitglied("", "")};
    m.liste[3].konto = false;
    return m;
  };

  struct Fall {
    std::deque<int> antworten;
    int erwartet;
    bool altErsetzt;
  } faelle[] = {
      {{}, 0, false},                // default No to both questions: nothing changes
      {{erJa}, 3, true},             // replace the existing one as well
      {{erNein, erJa}, 2, false},    // fill only the empty ones
  };
  for (const Fall& f : faelle) {
    TTestInteraktion interaktion;
    interaktion.Antworten = f.antworten;
    TTestmitglieder m = liste();
    EXPECT_EQ(MandateGenerieren(m, datum), f.erwartet);
    ASSERT_GE(interaktion.Meldungen.size(), 1u);
    EXPECT_EQ(interaktion.Meldungen[0].text,
              "Bei 1 Mitgliedern ist bereits eine Mandatsreferenz eingetragen. Sollen diese Mandatsreferenzen durch neu "
              "generierte ersetzt werden?");
    EXPECT_EQ(interaktion.Meldungen[0].knoepfe, kJa | kNein);
    EXPECT_EQ(m.liste[1].bank.Mandatsreferenz, f.altErsetzt ? "00042M010190" : "ALT-1");
    EXPECT_EQ(m.liste[3].geaendert, 0);
    EXPECT_EQ(m.datenbankGeaendert, f.erwartet > 0 ? 1 : 0);
    if (f.erwartet > 0) {
      EXPECT_EQ(m.liste[0].bank.Mandatsreferenz, "00042M010190");
      EXPECT_EQ(m.liste[0].bank.Mandatsdatum, datum);
      EXPECT_EQ(interaktion.Meldungen.back().text,
                QStringLiteral("Es wurden bei %1 Mitgliedern die Mandate erstellt.").arg(f.erwartet));
    }
  }

  // Without existing references no question is asked; an invalid date changes nothing.
  TTestInteraktion interaktion;
  TTestmitglieder m;
  m.liste = {Mitglied("", "")};
  EXPECT_EQ(MandateGenerieren(m, datum), 1);
  EXPECT_EQ(interaktion.Meldungen.size(), 1u);
  EXPECT_EQ(MandateGenerieren(m, QDate()), 0);
  EXPECT_EQ(m.liste[0].geaendert, 1);
}
