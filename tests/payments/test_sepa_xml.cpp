#include "payments/SEPADirectDebit.h"
#include "payments/U_SEPATexte.h"
#include "base/U_Datum.h"
#include "hilfe/Schemapruefung.h"

#include <gtest/gtest.h>

#include <ostream>

// Readable texts in failure messages.
[[maybe_unused]] static void PrintTo(const QString& text, std::ostream* aus) { *aus << '"' << text.toStdString() << '"'; }

#include <QFile>
#include <QSet>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <functional>

namespace {

const QString kGlaeubiger = QStringLiteral("DE98ZZZ09999999999");
const QString kVereinsIBAN = QStringLiteral("DE89370400440532013000");

class SEPAXml : public ::testing::Test {
 protected:
  void SetUp() override {
    heute_ = TagAus(2026, 12, 16);  // a Wednesday
    SetzeHeuteFuerTests(heute_);
    ErweiterteZeichen = true;
  }
  void TearDown() override {
    EchteUhrVerwenden();
    ErweiterteZeichen = false;
  }
  int heute_ = 0;
};

// One debit; bic empty means IBAN-only (OthrID "NOTPROVIDED").
std::unique_ptr<TDirectDebitTransactionInformation> Lastschrift(const QString& name, const QString& iban,
                                                               const QString& bic, qint64 cent, const QString& zweck) {
  auto t = std::make_unique<TDirectDebitTransactionInformation>();
  t->SetzeDbtrNm(name);
  t->DbtrAcct.SetzeIBAN(iban);
  if (bic.isEmpty())
    t->DbtrAgt.OthrID = QStringLiteral("NOTPROVIDED");
  else
    t->DbtrAgt.SetzeBIC(bic);
  t->InstdAmt = cent * 100;
  t->SetzeRmtInfUstrd(zweck);
  t->Mandat.MndtId = QStringLiteral("MANDAT-") + QString::number(cent);
  t->Mandat.DtOfSgntr = TagAus(2024, 3, 1);
  return t;
}

std::unique_ptr<TDirectDebitPaymentInformation> Block(const QString& sequenz, int datum, const QString& bic) {
  auto b = std::make_unique<TDirectDebitPaymentInformation>();
  b->PmtTpInfLclInstrmCd = QStringLiteral("CORE");
  b->PmtTpInfSeqTp = sequenz;
  b->ReqdColltnDt = datum;
  b->SetzeCdtrNm(QStringLiteral("Turnverein Groß-Umstadt & Söhne e.V."));
  b->CdtrAcct.SetzeIBAN(kVereinsIBAN);
  if (bic.isEmpty())
    b->CdtrAgt.OthrID = QStringLiteral("NOTPROVIDED");
  else
    b->CdtrAgt.SetzeBIC(bic);
  b->SetzeCdtrSchmeIdIdPrvtIdOthrId(kGlaeubiger);
  b->CdtrPstlAdr.TwnNm = QStringLiteral("Groß-Umstadt");
  b->CdtrPstlAdr.Ctry = QStringLiteral("DE");
  return b;
}

// Two blocks, four debits, umlauts and "&" in names and purposes, one
// mandate amendment in the form the schema uses.
std::unique_ptr<TDirectDebitInitiation> BeispielDokument(const QString& schema, int heute) {
  const bool nurBIC = schema == QLatin1String(SepaSchema::k002_02);  // no IBAN-only there
  auto d = std::make_unique<TDirectDebitInitiation>();
  d->Schema = schema;
  d->SetzeGrpHdrInitgPtyName(QStringLiteral("Turnverein Groß-Umstadt & Söhne e.V."));

  auto erster = Block(QStringLiteral("RCUR"), heute + 14, QStringLiteral("COBADEFFXXX"));
  erster->FuegeTransaktionHinzu(Lastschrift(QStringLiteral("Jürgen Weiß"), QStringLiteral("DE02120300000000202051"),
                                            QStringLiteral("BYLADEM1001"), 123457,
                                            QStringLiteral("Beitrag 2027 für Jürgen Weiß & Söhne")));
  auto& geaendert = erster->FuegeTransaktionHinzu(
      Lastschrift(QStringLiteral("Änne Öztürk"), QStringLiteral("DE02500105170137075030"),
                  nurBIC ? QStringLiteral("INGDDEFFXXX") : QString(), 1250, QStringLiteral("Beitrag//Übungsleiter")));
  geaendert.Mandat.AmdmntInd = true;
  if (SepaSchema::IstVersion2x(schema)) {
    geaendert.Mandat.Aenderung26.OrgnlMndtId = QStringLiteral("ALT-17");
    geaendert.Mandat.Aenderung26.OrgnlCdtrSchmeIdNm = QStringLiteral("Alter Verein");
    geaendert.Mandat.Aenderung26.SetzeOrgnlCdtrSchmeIdIdPrvtIdOthrId(kGlaeubiger);
    geaendert.Mandat.Aenderung26.OrgnlDbtrAcct.SetzeIBAN(QStringLiteral("DE12500105170648489890"));
  } else {
    geaendert.Mandat.Aenderung30.OrgnlMndtId = QStringLiteral("ALT-17");
    geaendert.Mandat.Aenderung30.OrgnlCdtrSchmeIdNm = QStringLiteral("Alter Verein");
    geaendert.Mandat.Aenderung30.SetzeOrgnlCdtrSchmeIdIdPrvtIdOthrId(kGlaeubiger);
    geaendert.Mandat.Aenderung30.OrgnlDbtrAcct = QStringLiteral("SMNDA");
  }
  d->FuegeZahlungHinzu(std::move(erster));

  auto zweiter = Block(QStringLiteral("OOFF"), heute + 14, nurBIC ? QStringLiteral("COBADEFFXXX") : QString());
  for (int i = 1; i <= 2; ++i) {
    zweiter->FuegeTransaktionHinzu(Lastschrift(QStringLiteral("Müller-Lüdenscheidt, Käthe %1").arg(i),
                                               QStringLiteral("DE89370400440532013000"),
                                               nurBIC ? QStringLiteral("COBADEFF") : QString(), 999 * i + 1,
                                               QStringLiteral("Sonderumlage 50%*$ Grüße")));
  }
  d->FuegeZahlungHinzu(std::move(zweiter));
  d->FuegeZahlungHinzu(Block(QStringLiteral("RCUR"), heute + 14, nurBIC ? QStringLiteral("COBADEFFXXX") : QString()));  // empty: not written
  return d;
}

qint64 TextNachCent(const QString& text) {
  const QStringList teile = text.split(u'.');
  if (teile.size() != 2 || teile[1].size() != 2) return -1;
  return teile[0].toLongLong() * 100 + teile[1].toLongLong();
}

// Sums and counts as a bank would read them from the file.
struct TGelesen {
  qint64 kopfSumme = -1, summeBetraege = 0;
  int kopfAnzahl = -1, anzahlBetraege = 0;
  int bloecke = 0;
  bool blockSummenStimmen = true;
  QStringList sequenzen, endToEnd, zwecke, namen;
};

TGelesen LiesDokument(const QByteArray& xml) {
  TGelesen g;
  QXmlStreamReader r(xml);
  bool imKopf = false;
  qint64 blockSumme = 0, blockIst = 0;
  int blockAnzahl = 0, blockIstAnzahl = 0;
  while (!r.atEnd()) {
    r.readNext();
    const QStringView name = r.name();
    if (r.isStartElement()) {
      if (name == u"GrpHdr") imKopf = true;
      else if (name == u"PmtInf") {
        ++g.bloecke;
        blockIst = 0;
        blockIstAnzahl = 0;
      } else if (name == u"NbOfTxs") {
        const int n = r.readElementText().toInt();
        imKopf ? g.kopfAnzahl = n : blockAnzahl = n;
      } else if (name == u"CtrlSum") {
        const qint64 s = TextNachCent(r.readElementText());
        imKopf ? g.kopfSumme = s : blockSumme = s;
      } else if (name == u"InstdAmt") {
        const qint64 c = TextNachCent(r.readElementText());
        g.summeBetraege += c;
        blockIst += c;
        ++g.anzahlBetraege;
        ++blockIstAnzahl;
      } else if (name == u"SeqTp") g.sequenzen << r.readElementText();
      else if (name == u"EndToEndId") g.endToEnd << r.readElementText();
      else if (name == u"Ustrd") g.zwecke << r.readElementText();
      else if (name == u"Nm") g.namen << r.readElementText();
    } else if (r.isEndElement()) {
      if (name == u"GrpHdr") imKopf = false;
      if (name == u"PmtInf" && (blockSumme != blockIst || blockAnzahl != blockIstAnzahl)) g.blockSummenStimmen = false;
    }
  }
  EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
  return g;
}

bool XmllintFehlt() { return QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty(); }

}  // namespace

// Every schema version: the file validates, and the sums and counts agree.
TEST_F(SEPAXml, JedeVersionIstNachSchemaGueltig) {
  if (XmllintFehlt()) GTEST_SKIP() << "xmllint is not installed";
  QTemporaryDir ordner;
  ASSERT_TRUE(ordner.isValid());
  for (const char* schema : {SepaSchema::k001_02, SepaSchema::k002_02, SepaSchema::k003_02, SepaSchema::k001_08}) {
    SCOPED_TRACE(schema);
    const auto dokument = BeispielDokument(QString::fromLatin1(schema), heute_);
    EXPECT_EQ(dokument->Pruefe(), QStringList());
    const QString datei = ordner.filePath(QString::fromLatin1(schema) + QStringLiteral(".xml"));
    ASSERT_TRUE(dokument->SpeichereDatei(datei));
    EXPECT_TRUE(NachSchemaGueltig(datei, QString::fromLatin1(schema)));

    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray inhalt = f.readAll();
    const TGelesen g = LiesDokument(inhalt);
    EXPECT_EQ(g.bloecke, 2);  // the empty block is left out
    EXPECT_EQ(g.kopfAnzahl, 4);
    EXPECT_EQ(g.anzahlBetraege, g.kopfAnzahl);
    EXPECT_EQ(g.kopfSumme, 123457 + 1250 + 1000 + 1999);
    EXPECT_EQ(g.summeBetraege, g.kopfSumme);
    EXPECT_TRUE(g.blockSummenStimmen);
    EXPECT_TRUE(g.namen.contains(QStringLiteral("Jürgen Weiß")));
    EXPECT_TRUE(g.zwecke.contains(QStringLiteral("Beitrag 2027 für Jürgen Weiß & Söhne")));
    EXPECT_TRUE(inhalt.contains("Wei\xC3\x9F"));  // UTF-8
    EXPECT_TRUE(inhalt.contains("&amp; S"));
    EXPECT_TRUE(inhalt.contains("<InstdAmt Ccy=\"EUR\">1234.57</InstdAmt>\r\n"));
    EXPECT_EQ(inhalt.contains("<BICFI>"), QString::fromLatin1(schema) == QLatin1String(SepaSchema::k001_08));
    EXPECT_EQ(inhalt.count("\r\n"), inhalt.count('\n'));  // every line ends with CR LF
  }
}

TEST_F(SEPAXml, LeeresSchemaIstVersion30) {
  auto dokument = BeispielDokument(QString::fromLatin1(SepaSchema::k001_02), heute_);
  dokument->Schema.clear();
  EXPECT_EQ(dokument->Pruefe(), QStringList());
  EXPECT_TRUE(dokument->Dokument().contains("xmlns=\"urn:iso:std:iso:20022:tech:xsd:pain.008.001.02\""));
}

// From batch data: the mapping of the export and a file per offered version.
TEST_F(SEPAXml, StapelWirdZumDokument) {
  ErweiterteZeichen = false;  // the export switches it on
  TLastschriftAuftrag auftrag;
  auftrag.Kontoinhaber = QStringLiteral("Schützenverein Hüttental & Co");
  auftrag.IBAN = QStringLiteral("de89 3704 0044 0532 0130 00");
  auftrag.Glaeubigerident = kGlaeubiger;
  auftrag.Anschrift.TwnNm = QStringLiteral("Hüttental");
  auftrag.Anschrift.Ctry = QStringLiteral("DE");
  auftrag.Abbuchungsdatum = heute_ + 13;  // Tuesday 29.12.2026
  auftrag.Wiederkehrend = false;
  TLastschriftBuchung b;
  b.Kontoinhaber = QStringLiteral("Weiß, Jürgen");
  b.IBAN = QStringLiteral("DE02120300000000202051");
  b.Betrag = 1234.57f;  // stored as a single
  b.Mandatsreferenz = QStringLiteral("M 17");
  b.Mitgliedsnummer = QStringLiteral("17");
  b.Mandatsdatum = heute_;
  b.Verwendungszweck = QStringLiteral("A\r\nB");
  auftrag.Buchungen << b;
  b.Betrag = 0.1f;
  b.Kundenreferenz = QStringLiteral("KR-2");
  b.Mandatsreferenz = QStringLiteral("M-18");
  auftrag.Buchungen << b;

  ASSERT_NE(XmlVersionZu(38), nullptr);
  EXPECT_EQ(XmlVersionen().front().Nummer, 38);
  EXPECT_EQ(XmlVersionZu(31), nullptr);
  QTemporaryDir ordner;
  for (const TXmlVersion& version : XmlVersionen()) {
    SCOPED_TRACE(version.Schema);
    const QString schema = QString::fromLatin1(version.Schema);
    const auto dokument = ErstelleLastschriftDokument(auftrag, schema);
    EXPECT_TRUE(ErweiterteZeichen);
    // The space in "M 17" is outside the mandate id set.
    EXPECT_EQ(dokument->Pruefe(), QStringList{QStringLiteral("MndtId \"M 17\" not valid.")});
    const QByteArray xml = dokument->Dokument();
    const TGelesen g = LiesDokument(xml);
    EXPECT_EQ(g.sequenzen, QStringList{QStringLiteral("OOFF")});
    EXPECT_EQ(g.endToEnd, (QStringList{QStringLiteral("17-20261229-1"), QStringLiteral("KR-2")}));
    EXPECT_EQ(g.zwecke.value(0), QStringLiteral("A//B"));
    EXPECT_EQ(g.kopfSumme, 123467);
    EXPECT_EQ(g.summeBetraege, g.kopfSumme);
    EXPECT_TRUE(xml.contains("<MndtId>M-17</MndtId>"));
    EXPECT_TRUE(xml.contains("<FinInstnId><Othr><Id>NOTPROVIDED</Id></Othr></FinInstnId>"));
    EXPECT_TRUE(xml.contains("<Nm>Sch\xC3\xBCtzenverein H\xC3\xBCttental &amp; Co</Nm>"));
    if (XmllintFehlt()) continue;
    const QString datei = ordner.filePath(schema + QStringLiteral(".xml"));
    ASSERT_TRUE(dokument->SpeichereDatei(datei));
    EXPECT_TRUE(NachSchemaGueltig(datei, schema));
  }
  auftrag.Wiederkehrend = true;
  EXPECT_TRUE(ErstelleLastschriftDokument(auftrag, QString::fromLatin1(SepaSchema::k001_08))
                  ->Dokument()
                  .contains("<SeqTp>RCUR</SeqTp>"));
}

// A return must lead back to its booking: the customer reference where it is
// a valid identifier not used before, else member number, collection date
// and running number; never "NOTPROVIDED", never twice in a file.
TEST_F(SEPAXml, EndToEndIdsSindEindeutigUndRueckverfolgbar) {
  struct Fall {
    const char* kundenreferenz;
    const char* mitglied;
    const char* erwartet;
  } faelle[] = {
      {"", "1042", "1042-20261229-1"},
      {"RECHNUNG 2026/17", "1043", "RECHNUNG 2026/17"},  // kept: space and "/" are allowed
      {"RECHNUNG 2026/17", "1044", "1044-20261229-3"},   // used already
      {"/R-1", "1045", "1045-20261229-4"},               // "/" at the start
      {"R//1", "1045", "1045-20261229-5"},               // "//"
      {"R-1/", "1046", "1046-20261229-6"},               // "/" at the end
      {"Zoë-1", "1047", "1047-20261229-7"},              // outside the identifier set
      {"1050-20261229-9", "1048", "1050-20261229-9"},    // a customer reference shaped like a formed id ...
      {"", "1049", "1049-20261229-9"},
      {"", "1050", "1050-20261229-10"},                  // ... pushes the formed one past the last booking
      {"", "", "0-20261229-11"},                          // no member known
  };
  TLastschriftAuftrag auftrag;
  auftrag.Abbuchungsdatum = TagAus(2026, 12, 29);
  for (const Fall& f : faelle) {
    TLastschriftBuchung b;
    b.Kundenreferenz = QString::fromUtf8(f.kundenreferenz);
    b.Mitgliedsnummer = QString::fromUtf8(f.mitglied);
    auftrag.Buchungen << b;
  }
  const QStringList ids = EndToEndIds(auftrag);
  ASSERT_EQ(ids.size(), std::size(faelle));
  for (size_t i = 0; i < std::size(faelle); ++i) EXPECT_EQ(ids[qsizetype(i)].toStdString(), faelle[i].erwartet) << i;
  EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), ids.size());
}

// The identifier rules: the set, no "/" at either end, no "//", 35 characters.
TEST_F(SEPAXml, KennungsregelnVorDemSchreiben) {
  struct Fall {
    const char* kennung;
    bool mitLeerzeichen;
    TKennungsfehler fehler;
    const char* gefiltert;
  } faelle[] = {
      {"M-2024/17", false, TKennungsfehler::Keiner, "M-2024/17"},
      {"M 17", true, TKennungsfehler::Keiner, "M 17"},
      {"M 17", false, TKennungsfehler::Zeichen, "M-17"},
      {"/M17", false, TKennungsfehler::Schraegstrich, "M17"},
      {"M17/", false, TKennungsfehler::Schraegstrich, "M17"},
      {"M//17", false, TKennungsfehler::Schraegstrich, "M/17"},
      {"//M///17//", false, TKennungsfehler::Schraegstrich, "M/17"},
      {"M_1", false, TKennungsfehler::Zeichen, "M-1"},
      {"A'(B)+C,D.E:F?G", false, TKennungsfehler::Keiner, "A'(B)+C,D.E:F?G"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345678", false, TKennungsfehler::Keiner, "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345678"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", false, TKennungsfehler::Laenge, "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345678"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123/45678", false, TKennungsfehler::Laenge, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123/4567"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ01234567/8", false, TKennungsfehler::Laenge, "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234567"},
  };
  for (const Fall& f : faelle) {
    const QString kennung = QString::fromUtf8(f.kennung);
    EXPECT_EQ(PruefeKennung(kennung, 35, f.mitLeerzeichen), f.fehler) << f.kennung;
    const QString gefiltert = FiltereKennung(kennung, 35, f.mitLeerzeichen);
    EXPECT_EQ(gefiltert.toStdString(), f.gefiltert) << f.kennung;
    EXPECT_TRUE(KennungGueltig(gefiltert, 35, f.mitLeerzeichen)) << f.kennung;
  }
  // Checked before writing: a mandate id with "//" and a block id with a leading "/".
  auto d = BeispielDokument(QString::fromLatin1(SepaSchema::k001_08), heute_);
  d->Zahlungen().front()->PmtInfId = QStringLiteral("/P1");
  d->Zahlungen().front()->Transaktionen().front()->Mandat.MndtId = QStringLiteral("M//1");
  const QStringList meldungen = d->Pruefe();
  EXPECT_TRUE(meldungen.contains("PmtInfId \"/P1\" not valid.")) << meldungen.join('\n').toStdString();
  EXPECT_TRUE(meldungen.contains("MndtId \"M//1\" not valid.")) << meldungen.join('\n').toStdString();
}

TEST_F(SEPAXml, SpeichernInUnbeschreibbarenOrdnerMeldetFehler) {
  const auto dokument = BeispielDokument(QString::fromLatin1(SepaSchema::k001_08), heute_);
  QString fehler;
  EXPECT_FALSE(dokument->SpeichereDatei(QStringLiteral("/nicht/vorhanden/x.xml"), &fehler));
  EXPECT_FALSE(fehler.isEmpty());
}

// Validation: each case changes a valid one-booking document; the messages
// must come exactly and in this order.
TEST_F(SEPAXml, PruefungMeldetInFesterReihenfolge) {
  using Aenderung = std::function<void(TDirectDebitInitiation&)>;
  auto block = [](TDirectDebitInitiation& d) -> TDirectDebitPaymentInformation& { return *d.Zahlungen().front(); };
  auto buchung = [&](TDirectDebitInitiation& d) -> TDirectDebitTransactionInformation& {
    return *block(d).Transaktionen().front();
  };
  const int morgen = heute_ + 1;  // Thursday
  struct Fall {
    const char* name;
    const char* schema;
    Aenderung aendere;
    QStringList erwartet;
  } faelle[] = {
      {"gueltig", SepaSchema::k001_02, [](TDirectDebitInitiation&) {}, {}},
      {"kopf ungueltig", SepaSchema::k001_08,
       [](TDirectDebitInitiation& d) {
         d.GrpHdrMsgId = QStringLiteral("ID_1");
         d.SetzeGrpHdrInitgPtyName(QString(71, u'X'));
       },
       {"GrpHdrMsgId \"ID_1\" not valid.", QStringLiteral("GrpHdrInitgPtyName \"%1\" not valid.").arg(QString(71, u'X'))}},
      {"block", SepaSchema::k001_02,
       [&](TDirectDebitInitiation& d) {
         auto& b = block(d);
         b.PmtInfId = QStringLiteral("P@1");
         b.PmtMtd = QStringLiteral("TRF");
         b.PmtTpInfLclInstrmCd = QStringLiteral("XYZ");
         b.PmtTpInfSeqTp = QStringLiteral("FIRST");
         b.ReqdColltnDt = TagAus(2026, 12, 16);
         b.PmtTpInfSvcLvlCd = QStringLiteral("URGP");
         b.ChrgBr = QStringLiteral("DEBT");
         b.SetzeCdtrNm(QString(71, u'C'));
         b.SetzeCdtrSchmeIdIdPrvtIdOthrId(QStringLiteral("de00zzz"));
         b.CdtrSchmeIdIdPrvtIdOthrSchmeNmPrtry = QStringLiteral("X");
         b.CdtrAcct.SetzeIBAN(QStringLiteral("AT611904300234573201"));
         b.CdtrAgt.OthrID.clear();
       },
       {"PmtInfId \"P@1\" not valid.", "PmtMtd \"TRF\" not valid (valid: DD).",
        "PmtTpInfLclInstrmCd \"XYZ\" not valid (valid: CORE, B2B and COR1 depending on schema).",
        "PmtTpInfSeqTp \"FIRST\" not valid (valid: FRST, RCUR, OOFF, FNAL).", "ReqdColltnDt \"16.12.2026\" too early.",
        "PmtTpInfSvcLvlCd \"URGP\" not valid (valid: SEPA).", "ChrgBr \"DEBT\" not valid (valid: SLEV).",
        QStringLiteral("CdtrNm \"%1\" not valid.").arg(QString(71, u'C')), "CdtrSchmeIdIdPrvtIdOthrId \"DE00ZZZ\" not valid.",
        "CdtrSchmeIdIdPrvtIdOthrSchmeNmPrtry \"X\" not valid (valid: SEPA).",
        "BIC required (or OthrID = NOTPROVIDED must be given).", "Creditor bank account should be of a German bank."}},
      {"block pflichtfelder", SepaSchema::k001_02,
       [&](TDirectDebitInitiation& d) {
         auto& b = block(d);
         b.PmtInfId.clear();
         b.SetzeCdtrNm(QString());
         b.SetzeCdtrSchmeIdIdPrvtIdOthrId(QString());
         b.CdtrAcct.SetzeIBAN(QString());
       },
       {"PmtInfId required.", "CdtrNm required.", "CdtrSchmeIdIdPrvtIdOthrId required.",
        "CdtrSchmeIdIdPrvtIdOthrId \"\" not valid.", "IBAN required.",
        "Creditor bank account should be of a German bank."}},
      {"cor1 3.0", SepaSchema::k001_02,
       [&](TDirectDebitInitiation& d) { block(d).PmtTpInfLclInstrmCd = QStringLiteral("COR1"); },
       {"PmtTpInfLclInstrmCd \"COR1\" must be replaced by \"CORE\" for schema \"pain.008.001.02\"."}},
      {"cor1 2.6", SepaSchema::k002_02,
       [&](TDirectDebitInitiation& d) {
         block(d).PmtTpInfLclInstrmCd = QStringLiteral("COR1");
         block(d).CdtrAgt.OthrID.clear();
         block(d).CdtrAgt.SetzeBIC(QStringLiteral("COBADEFFXXX"));
         buchung(d).DbtrAgt.OthrID.clear();
         buchung(d).DbtrAgt.SetzeBIC(QStringLiteral("COBADEFFXXX"));
       },
       {"PmtTpInfLclInstrmCd \"COR1\" is not supported with schema \"pain.008.002.02\"."}},
      {"cor1 2.9", SepaSchema::k003_02,
       [&](TDirectDebitInitiation& d) { block(d).PmtTpInfLclInstrmCd = QStringLiteral("COR1"); }, {}},
      {"iban-only 2.6", SepaSchema::k002_02, [](TDirectDebitInitiation&) {},
       {"IBAN-only is not allowed (or not yet allowed, before 2014-02-01) for this schema.",
        "IBAN-only is not allowed (or not yet allowed, before 2014-02-01) for this schema."}},
      {"einmalig 2.9 einen tag voraus", SepaSchema::k003_02,
       [&](TDirectDebitInitiation& d) { block(d).ReqdColltnDt = morgen; }, {"ReqdColltnDt \"17.12.2026\" too early."}},
      {"wiederkehrend 2.9 einen tag voraus", SepaSchema::k003_02,
       [&](TDirectDebitInitiation& d) {
         block(d).ReqdColltnDt = morgen;
         block(d).PmtTpInfSeqTp = QStringLiteral("RCUR");
       },
       {"ReqdColltnDt \"17.12.2026\" too early."}},
      {"wiederkehrend 2.9 zwei tage voraus", SepaSchema::k003_02,
       [&](TDirectDebitInitiation& d) {
         block(d).ReqdColltnDt = morgen + 1;
         block(d).PmtTpInfSeqTp = QStringLiteral("RCUR");
       },
       {}},
      {"einmalig 2.9 fuenf tage ueber das wochenende", SepaSchema::k003_02,
       [&](TDirectDebitInitiation& d) { block(d).ReqdColltnDt = TagAus(2026, 12, 23); }, {}},
      {"einmalig 2.9 vier tage", SepaSchema::k003_02,
       [&](TDirectDebitInitiation& d) { block(d).ReqdColltnDt = TagAus(2026, 12, 22); },
       {"ReqdColltnDt \"22.12.2026\" too early."}},
      {"einmalig 3.0 einen tag voraus", SepaSchema::k001_02,
       [&](TDirectDebitInitiation& d) { block(d).ReqdColltnDt = morgen; }, {}},
      {"weihnachten", SepaSchema::k001_08,
       [&](TDirectDebitInitiation& d) { block(d).ReqdColltnDt = TagAus(2026, 12, 25); },
       {"ReqdColltnDt \"25.12.2026\" is no TARGET2 business day (next: 28.12.2026)."}},
      {"wiederkehrend 2.9 ueber weihnachten", SepaSchema::k003_02,
       [&](TDirectDebitInitiation& d) {
         SetzeHeuteFuerTests(TagAus(2026, 12, 23));
         block(d).ReqdColltnDt = TagAus(2026, 12, 24);
         block(d).PmtTpInfSeqTp = QStringLiteral("RCUR");
       },
       {"ReqdColltnDt \"24.12.2026\" too early."}},
      {"ein jahr voraus", SepaSchema::k001_08,
       [&](TDirectDebitInitiation& d) { block(d).ReqdColltnDt = TagAus(2027, 12, 16); }, {}},
      {"glaeubiger ohne ort 001.08", SepaSchema::k001_08,
       [&](TDirectDebitInitiation& d) { block(d).CdtrPstlAdr.TwnNm.clear(); },
       {"Creditor postal address with town and country required."}},
      {"glaeubiger ohne ort 3.0", SepaSchema::k001_02,
       [&](TDirectDebitInitiation& d) { block(d).CdtrPstlAdr = {}; }, {}},
      {"mehr als ein jahr voraus", SepaSchema::k001_08,
       [&](TDirectDebitInitiation& d) { block(d).ReqdColltnDt = TagAus(2027, 12, 17); },
       {"ReqdColltnDt \"17.12.2027\" is more than a year ahead."}},
      {"hoechstbetrag", SepaSchema::k001_08,
       [&](TDirectDebitInitiation& d) { buchung(d).InstdAmt = Q_INT64_C(99999999999) * 100; }, {}},
      {"ueber dem hoechstbetrag", SepaSchema::k001_08,
       [&](TDirectDebitInitiation& d) { buchung(d).InstdAmt = Q_INT64_C(100000000000) * 100; },
       {"InstdAmt \"1000000000.0000\" not valid, at most 999999999.99 allowed."}},
      {"buchung", SepaSchema::k001_02,
       [&](TDirectDebitInitiation& d) {
         auto& t = buchung(d);
         t.PmtIdEndToEndId.clear();
         t.InstdAmtCcy.clear();
         t.SetzeDbtrNm(QString());
         t.SetzeRmtInfUstrd(QString());
         t.InstdAmt = 123450;  // 12.345
         t.UltmtDbtrNm = QStringLiteral("Tom_Tailor");
         t.DbtrAgt.SetzeBIC(QStringLiteral("COBADEF"));
         t.DbtrAgt.OthrID = QStringLiteral("NOTGIVEN");
         t.DbtrAcct.SetzeIBAN(QStringLiteral("DE88370400440532013000"));
         t.Mandat.MndtId.clear();
         t.Mandat.DtOfSgntr = 0;
       },
       {"PmtIdEndToEndId required, set to NOTPROVIDED if necessary.", "InstdAmtCcy required.", "DbtrNm required.",
        "RmtInfUstrd required.",
        "InstdAmt \"12.3450\" not valid, positive value with at most 2 decimal places required.",
        "UltmtDbtrNm \"Tom_Tailor\" not valid.", "BIC and OthrID must not be both given at the same time.",
        "BIC \"COBADEF\" not valid.", "OthrID \"NOTGIVEN\" not valid (valid: empty or NOTPROVIDED).",
        "IBAN \"DE88370400440532013000\" not valid.", "MndtId required.", "DtOfSgntr required."}},
      {"buchung ungueltige werte", SepaSchema::k001_02,
       [&](TDirectDebitInitiation& d) {
         auto& t = buchung(d);
         t.PmtIdEndToEndId = QString(36, u'E');
         t.InstdAmt = -100;
         t.SetzeDbtrNm(QString(71, u'D'));
         t.SetzeRmtInfUstrd(QString(141, u'R'));
         t.DbtrAcct.SetzeIBAN(QStringLiteral("AT611904300234573201"));
         t.Mandat.MndtId = QStringLiteral("M 1");
         t.Mandat.DtOfSgntr = TagAus(2026, 12, 17);
       },
       {QStringLiteral("PmtIdEndToEndId \"%1\" not valid.").arg(QString(36, u'E')),
        "InstdAmt \"-0.0100\" not valid, positive value with at most 2 decimal places required.",
        QStringLiteral("DbtrNm \"%1\" not valid.").arg(QString(71, u'D')),
        QStringLiteral("RmtInfUstrd \"%1\" not valid.").arg(QString(141, u'R')), "MndtId \"M 1\" not valid.",
        "DtOfSgntr \"17.12.2026\" not valid (may not be in the future)."}},  // IBAN-only is fine in Austria
      {"mandat von heute", SepaSchema::k001_02,
       [&](TDirectDebitInitiation& d) { buchung(d).Mandat.DtOfSgntr = TagAus(2026, 12, 16); }, {}},
      {"leere aenderung 3.0", SepaSchema::k001_08,
       [&](TDirectDebitInitiation& d) { buchung(d).Mandat.AmdmntInd = true; },
       {"Not all fields of mandate amendment information details may be empty at once."}},
      {"aenderung 3.0", SepaSchema::k001_02,
       [&](TDirectDebitInitiation& d) {
         auto& a = buchung(d).Mandat;
         a.AmdmntInd = true;
         a.Aenderung30.OrgnlMndtId = QStringLiteral("A B");
         a.Aenderung30.OrgnlCdtrSchmeIdNm = QStringLiteral("x_y");
         a.Aenderung30.SetzeOrgnlCdtrSchmeIdIdPrvtIdOthrId(QStringLiteral("DE00ZZZ1"));
         a.Aenderung30.OrgnlDbtrAcct = QStringLiteral("DE89370400440532013000");
       },
       {"OrgnlMndtId \"A B\" not valid.", "OrgnlCdtrSchmeIdNm \"x_y\" not valid.",
        "OrgnlCdtrSchmeIdIdPrvtIdOthrId \"DE00ZZZ1\" not valid.",
        "OrgnlDbtrAcct \"DE89370400440532013000\" not valid (valid: SMNDA = same mandate, new debtor account)."}},
      {"aenderung 2.9 smnda ohne frst", SepaSchema::k003_02,
       [&](TDirectDebitInitiation& d) {
         auto& a = buchung(d).Mandat;
         a.AmdmntInd = true;
         a.Aenderung26.OrgnlDbtrAgtFinInstIdOthrId = QStringLiteral("SMNDA");
         a.Aenderung26.OrgnlDbtrAcct.SetzeIBAN(QStringLiteral("DE00"));
       },
       {"Mandate amendment details are marked \"SMNDA\" (same mandate, new debtor agent) but the sequence type is not "
        "\"FRST\".",
        "IBAN \"DE00\" not valid."}},
      {"aenderung 2.9 frst ohne smnda", SepaSchema::k003_02,
       [&](TDirectDebitInitiation& d) {
         block(d).PmtTpInfSeqTp = QStringLiteral("FRST");
         auto& a = buchung(d).Mandat;
         a.AmdmntInd = true;
         a.Aenderung26.OrgnlDbtrAgtFinInstIdOthrId = QStringLiteral("OTHER");
       },
       {"OrgnlDbtrAgtFinInstIdOthrId \"OTHER\" not valid (valid: SMNDA).",
        "Mandate amendment details must be marked \"SMNDA\" (same mandate, new debtor agent) for sequence type "
        "\"FRST\"."}},
      {"gemischte instrumente", SepaSchema::k001_02,
       [&](TDirectDebitInitiation& d) {
         for (const char* art : {"B2B", "B2B"}) {
           auto b = Block(QStringLiteral("OOFF"), TagAus(2027, 1, 15), QString());
           b->PmtTpInfLclInstrmCd = QString::fromLatin1(art);
           d.FuegeZahlungHinzu(std::move(b));
         }
       },
       {"One file may only contain payment instructions with the same PmtTpInfLclInstrmCd."}},
  };
  for (Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    SetzeHeuteFuerTests(heute_);  // a case may move today
    TDirectDebitInitiation d;
    d.Schema = QString::fromLatin1(f.schema);
    d.SetzeGrpHdrInitgPtyName(QStringLiteral("Verein"));
    auto b = Block(QStringLiteral("OOFF"), TagAus(2027, 1, 15), QString());
    b->FuegeTransaktionHinzu(Lastschrift(QStringLiteral("Änne Weiß"), QStringLiteral("DE02120300000000202051"),
                                         QString(), 1000, QStringLiteral("Beitrag")));
    d.FuegeZahlungHinzu(std::move(b));
    f.aendere(d);
    EXPECT_EQ(d.Pruefe(), f.erwartet);
  }
}

// A club with members in six countries: IBAN-only within the EEA; the
// Swiss and the British bank get BIC and the structured address; the club's
// own address goes into every 001.08 file.
namespace {

TLastschriftAuftrag AuslandsAuftrag(int abbuchung) {
  TLastschriftAuftrag auftrag;
  auftrag.Kontoinhaber = QStringLiteral("TSV Grenzland");
  auftrag.IBAN = kVereinsIBAN;
  auftrag.Glaeubigerident = kGlaeubiger;
  auftrag.Abbuchungsdatum = abbuchung;
  auftrag.Anschrift.PstCd = QStringLiteral("79539");
  auftrag.Anschrift.TwnNm = QStringLiteral("Lörrach");
  auftrag.Anschrift.Ctry = QStringLiteral("DE");
  struct Zahler {
    const char* name;
    const char* iban;
    const char* bic;
    const char* strasse;
    const char* ort;
  } zahler[] = {
      {"Anna Deutsch", "DE02120300000000202051", "BYLADEM1001", "Hauptstr. 1", "Berlin"},
      {"Bert Alpen", "AT611904300234573201", "", "", ""},
      {"Cees Polder", "NL91ABNA0417164300", "", "", ""},
      {"Didier Seine", "FR1420041010050500013M02606", "", "", ""},
      {"Urs Rhein", "CH9300762011623852957", "UBSWCHZH80A", "Bahnhofstr. 12a", "Genève"},
      {"Jane Thames", "GB29NWBK60161331926819", "NWBKGB2L", "10 Downing Street", "London"},
  };
  int nummer = 0;
  for (const Zahler& z : zahler) {
    TLastschriftBuchung b;
    b.Kontoinhaber = QString::fromUtf8(z.name);
    b.IBAN = QString::fromLatin1(z.iban);
    b.BIC = QString::fromLatin1(z.bic);
    b.Anschrift = {};
    if (*z.ort) {
      b.Anschrift.StrtNm = QString::fromUtf8(z.strasse).section(u' ', 0, -2);
      b.Anschrift.BldgNb = QString::fromUtf8(z.strasse).section(u' ', -1);
      b.Anschrift.PstCd = QStringLiteral("4051");
      b.Anschrift.TwnNm = QString::fromUtf8(z.ort);
      b.Anschrift.Ctry = b.IBAN.left(2);
    }
    b.Betrag = 10 + nummer;
    b.Mandatsreferenz = QStringLiteral("M-%1").arg(++nummer);
    b.Mandatsdatum = TagAus(2024, 3, 1);
    b.Verwendungszweck = QStringLiteral("Beitrag");
    b.Mitgliedsnummer = QString::number(nummer);
    auftrag.Buchungen << b;
  }
  return auftrag;
}

// The <DrctDbtTxInf> of a debtor.
QString Transaktion(const QString& xml, const QString& name) {
  const qsizetype ende = xml.indexOf(QStringLiteral("<Nm>") + name + QStringLiteral("</Nm>"));
  const qsizetype anfang = xml.lastIndexOf(QStringLiteral("<DrctDbtTxInf>"), ende);
  return anfang < 0 || ende < 0 ? QString() : xml.mid(anfang, xml.indexOf(QStringLiteral("</DrctDbtTxInf>"), ende) - anfang);
}

}  // namespace

TEST_F(SEPAXml, AuslandAusserhalbDesEWRMitBicUndAnschrift) {
  const TLastschriftAuftrag auftrag = AuslandsAuftrag(heute_ + 13);
  const auto dokument = ErstelleLastschriftDokument(auftrag, QString::fromLatin1(SepaSchema::k001_08));
  EXPECT_EQ(dokument->Pruefe(), QStringList());
  const QString xml = QString::fromUtf8(dokument->Dokument());
  for (const char* name : {"Anna Deutsch", "Bert Alpen", "Cees Polder", "Didier Seine"}) {
    const QString t = Transaktion(xml, QString::fromUtf8(name));
    EXPECT_TRUE(t.contains("<FinInstnId><Othr><Id>NOTPROVIDED</Id></Othr></FinInstnId>")) << name;
    EXPECT_FALSE(t.contains("<PstlAdr>")) << name;
  }
  const QString urs = Transaktion(xml, QStringLiteral("Urs Rhein"));
  EXPECT_TRUE(urs.contains("<FinInstnId><BICFI>UBSWCHZH80A</BICFI></FinInstnId>")) << urs.toStdString();
  EXPECT_TRUE(urs.contains("<Dbtr>\r\n<Nm>Urs Rhein</Nm>\r\n<PstlAdr>\r\n<StrtNm>Bahnhofstr.</StrtNm>\r\n"
                           "<BldgNb>12a</BldgNb>\r\n<PstCd>4051</PstCd>\r\n<TwnNm>Geneve</TwnNm>\r\n<Ctry>CH</Ctry>\r\n"
                           "</PstlAdr>\r\n</Dbtr>"))
      << urs.toStdString();
  const QString jane = Transaktion(xml, QStringLiteral("Jane Thames"));
  EXPECT_TRUE(jane.contains("<BICFI>NWBKGB2L</BICFI>"));
  EXPECT_TRUE(jane.contains("<TwnNm>London</TwnNm>\r\n<Ctry>GB</Ctry>"));
  EXPECT_TRUE(xml.contains("<Cdtr>\r\n<Nm>TSV Grenzland</Nm>\r\n<PstlAdr>\r\n<PstCd>79539</PstCd>\r\n"
                           "<TwnNm>Lörrach</TwnNm>\r\n<Ctry>DE</Ctry>\r\n</PstlAdr>\r\n</Cdtr>"));
  if (XmllintFehlt()) GTEST_SKIP() << "xmllint is not installed";
  QTemporaryDir ordner;
  const QString datei = ordner.filePath(QStringLiteral("ausland.xml"));
  ASSERT_TRUE(dokument->SpeichereDatei(datei));
  EXPECT_TRUE(NachSchemaGueltig(datei, QString::fromLatin1(SepaSchema::k001_08)));
}

// What is missing is named per debtor; the German formats carry no
// structured address at all.
TEST_F(SEPAXml, AuslandOhneBicOderAnschriftIstEinBefundJeSchuldner) {
  TLastschriftAuftrag auftrag = AuslandsAuftrag(heute_ + 13);
  auftrag.Buchungen[4].BIC.clear();
  auftrag.Buchungen[5].Anschrift = {};
  auftrag.Buchungen[5].BIC.clear();
  EXPECT_EQ(ErstelleLastschriftDokument(auftrag, QString::fromLatin1(SepaSchema::k001_08))->Pruefe(),
            (QStringList{"Debtor \"Urs Rhein\" banks outside the EEA (CH): BIC required.",
                         "Debtor \"Jane Thames\" banks outside the EEA (GB): BIC required; postal address with town and "
                         "country required."}));
  const QStringList alt = ErstelleLastschriftDokument(AuslandsAuftrag(heute_ + 13), QString::fromLatin1(SepaSchema::k003_02))->Pruefe();
  EXPECT_EQ(alt, (QStringList{"Debtor \"Urs Rhein\" banks outside the EEA (CH): the structured postal address needs schema "
                              "\"pain.008.001.08\".",
                              "Debtor \"Jane Thames\" banks outside the EEA (GB): the structured postal address needs "
                              "schema \"pain.008.001.08\"."}));
  // Outside SEPA there is no direct debit.
  auftrag.Buchungen[0].IBAN = QStringLiteral("TR330006100519786457841326");
  EXPECT_TRUE(ErstelleLastschriftDokument(auftrag, QString::fromLatin1(SepaSchema::k001_08))
                  ->Pruefe()
                  .contains("Debtor \"Anna Deutsch\": the IBAN's country TR takes no part in SEPA."));
}

// A changed mandate reference or IBAN since the last collection: the
// amendment in the form of each schema, and a file that still validates.
TEST_F(SEPAXml, MandatsaenderungSeitDemLetztenEinzug) {
  const QString iban = QStringLiteral("DE02120300000000202051");
  struct Fall {
    const char* name;
    const char* eingezogenIBAN;
    const char* eingezogenReferenz;
    const char* ab001_08;  // "" = no amendment
    const char* ab003_02;
  } faelle[] = {
      {"nie eingezogen", "", "", "", ""},
      {"unveraendert", "DE02 1203 0000 0000 2020 51", "M-1", "", ""},
      {"neue referenz", "DE02120300000000202051", "ALT-1",
       "<AmdmntInd>true</AmdmntInd>\r\n<AmdmntInfDtls>\r\n<OrgnlMndtId>ALT-1</OrgnlMndtId>\r\n</AmdmntInfDtls>",
       "<AmdmntInd>true</AmdmntInd>\r\n<AmdmntInfDtls>\r\n<OrgnlMndtId>ALT-1</OrgnlMndtId>\r\n</AmdmntInfDtls>"},
      {"neues konto gleiche bank", "DE14120300000000202999", "M-1",
       "<AmdmntInfDtls>\r\n<OrgnlDbtrAcct>\r\n<Id><IBAN>DE14120300000000202999</IBAN></Id>\r\n</OrgnlDbtrAcct>\r\n"
       "</AmdmntInfDtls>",
       "<AmdmntInfDtls>\r\n<OrgnlDbtrAcct>\r\n<Id><IBAN>DE14120300000000202999</IBAN></Id>\r\n</OrgnlDbtrAcct>\r\n"
       "</AmdmntInfDtls>"},
      {"neue bank und referenz", "DE02500105170137075030", "ALT-1",
       "<AmdmntInfDtls>\r\n<OrgnlMndtId>ALT-1</OrgnlMndtId>\r\n"
       "<OrgnlDbtrAgt><FinInstnId><Othr><Id>SMNDA</Id></Othr></FinInstnId></OrgnlDbtrAgt>\r\n</AmdmntInfDtls>",
       "<AmdmntInfDtls>\r\n<OrgnlMndtId>ALT-1</OrgnlMndtId>\r\n"
       "<OrgnlDbtrAgt><FinInstnId><Othr><Id>SMNDA</Id></Othr></FinInstnId></OrgnlDbtrAgt>\r\n</AmdmntInfDtls>"},
  };
  QTemporaryDir ordner;
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    TLastschriftAuftrag auftrag = AuslandsAuftrag(heute_ + 14);
    auftrag.Buchungen.resize(1);
    TLastschriftBuchung& b = auftrag.Buchungen[0];
    b.IBAN = iban;
    b.EingezogenIBAN = QString::fromLatin1(f.eingezogenIBAN);
    b.EingezogenMandatsreferenz = QString::fromLatin1(f.eingezogenReferenz);
    for (const char* schema : {SepaSchema::k001_08, SepaSchema::k003_02}) {
      SCOPED_TRACE(schema);
      const bool neu = QString::fromLatin1(schema) == QLatin1String(SepaSchema::k001_08);
      const QString erwartet = QString::fromLatin1(neu ? f.ab001_08 : f.ab003_02);
      const auto dokument = ErstelleLastschriftDokument(auftrag, QString::fromLatin1(schema));
      const QString xml = QString::fromUtf8(dokument->Dokument());
      if (erwartet.isEmpty()) {
        EXPECT_TRUE(xml.contains("<AmdmntInd>false</AmdmntInd>"));
        EXPECT_FALSE(xml.contains("AmdmntInfDtls"));
      } else {
        EXPECT_TRUE(xml.contains(erwartet)) << xml.toStdString();
      }
      // A new bank under 2.9 still asks for a first debit, which the export no longer makes.
      const bool smnda = erwartet.contains("SMNDA");
      EXPECT_EQ(dokument->Pruefe().isEmpty(), neu || !smnda) << dokument->Pruefe().join('\n').toStdString();
      if (XmllintFehlt()) continue;
      const QString datei = ordner.filePath(QString::fromLatin1(schema) + QStringLiteral(".xml"));
      ASSERT_TRUE(dokument->SpeichereDatei(datei));
      EXPECT_TRUE(NachSchemaGueltig(datei, QString::fromLatin1(schema)));
    }
  }
}

TEST_F(SEPAXml, LeererKopfUndUnbekanntesSchema) {
  TDirectDebitInitiation d;
  d.Schema = QStringLiteral("pain.008.009.99");
  d.GrpHdrMsgId.clear();
  d.FuegeZahlungHinzu(std::make_unique<TDirectDebitPaymentInformation>());
  QStringList meldungen = d.Pruefe();
  meldungen = meldungen.mid(0, 3) + meldungen.mid(meldungen.size() - 2);  // without the block's findings
  EXPECT_EQ(meldungen, (QStringList{"ISO schema \"pain.008.009.99\" not known or invalid for this type of XML file.",
                                    "GrpHdrMsgId required.", "GrpHdrInitgPtyName required.",
                                    "Creditor bank account should be of a German bank.",
                                    "No transactions contained."}));
}

// The amendment classes on their own, with a schema they do not belong to.
TEST_F(SEPAXml, AenderungFuerFremdesSchema) {
  QStringList meldungen;
  TAmendmentInformationDetails26 a26;
  a26.OrgnlMndtId = QStringLiteral("ALT");
  a26.Pruefe(QString::fromLatin1(SepaSchema::k001_02), QStringLiteral("RCUR"), meldungen);
  TAmendmentInformationDetails30 a30;
  a30.OrgnlMndtId = QStringLiteral("ALT");
  a30.Pruefe(QString::fromLatin1(SepaSchema::k003_02), meldungen);
  EXPECT_EQ(meldungen,
            (QStringList{"Mandate amendment information details according to specification in version 2.6 to 2.9 does "
                         "not apply for schema \"pain.008.001.02\".",
                         "Mandate amendment information details according to specification in version 3.0 does not "
                         "apply for schema \"pain.008.003.02\"."}));
}

TEST(SEPAFormate, BetraegeUndKennungen) {
  EXPECT_EQ(CentText(123457), QStringLiteral("1234.57"));
  EXPECT_EQ(CentText(5), QStringLiteral("0.05"));
  EXPECT_EQ(CentText(-1250), QStringLiteral("-12.50"));
  EXPECT_EQ(EuroNachCent(1234.57f), 123457);
  EXPECT_EQ(EuroNachCent(0.1f), 10);
  EXPECT_EQ(ZehntausendstelNachCent(123450), 1235);
  EXPECT_EQ(ZehntausendstelNachCent(-123450), -1235);
  EXPECT_EQ(ZehntausendstelNachCent(123449), 1234);
  const QString kennung = NeueKennung();
  EXPECT_EQ(kennung.size(), 32);
  EXPECT_TRUE(KennungGueltig(kennung, 35, false));
  EXPECT_EQ(kennung, kennung.toUpper());
  EXPECT_NE(kennung, NeueKennung());
}
