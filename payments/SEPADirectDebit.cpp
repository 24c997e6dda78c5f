#include "payments/SEPADirectDebit.h"

#include "payments/U_Geschaeftstage.h"
#include "payments/U_SEPALaender.h"
#include "payments/U_SEPARegeln.h"
#include "payments/U_SEPATexte.h"
#include "base/U_Datei.h"
#include "base/U_Datum.h"

#include <QDateTime>
#include <QSet>

namespace {

const QString kNotProvided = QStringLiteral("NOTPROVIDED");
const QString kSmnda = QStringLiteral("SMNDA");

constexpr int kKennungLaenge = 35;
constexpr int kNamensLaenge = 70;
constexpr int kZweckLaenge = 140;
constexpr qint64 kHoechstbetrag = Q_INT64_C(9999999999900);  // 999,999,999.99 in ten-thousandths

// Message, block and end-to-end ids allow the space; mandate and creditor ids do not.
QString Kennung(const QString& text) { return FiltereKennung(text, kKennungLaenge, true); }
QString KennungOhneLeerzeichen(const QString& text) { return FiltereKennung(text, kKennungLaenge, false); }

void PruefeOriginalGlaeubiger(const QString& mndtId, const QString& name, const QString& glaeubigerId,
                              QStringList& meldungen) {
  if (!KennungGueltig(mndtId, kKennungLaenge, false)) meldungen << SepaMeldung("OrgnlMndtId \"%s\" not valid.", mndtId);
  if (!TextGueltig(name, kNamensLaenge)) meldungen << SepaMeldung("OrgnlCdtrSchmeIdNm \"%s\" not valid.", name);
  if (!glaeubigerId.isEmpty() && !GlaeubigerIDGueltig(glaeubigerId))
    meldungen << SepaMeldung("OrgnlCdtrSchmeIdIdPrvtIdOthrId \"%s\" not valid.", glaeubigerId);
}

void SchreibeOriginalGlaeubiger(TXmlZeilen& aus, const QString& mndtId, const QString& name,
                                const QString& glaeubigerId) {
  if (!mndtId.isEmpty()) aus.Element(u"OrgnlMndtId", KennungOhneLeerzeichen(mndtId));
  if (name.isEmpty() && glaeubigerId.isEmpty()) return;
  aus.Zeile(u"<OrgnlCdtrSchmeId>");
  if (!name.isEmpty()) aus.Element(u"Nm", FiltereText(name, kNamensLaenge));
  if (!glaeubigerId.isEmpty()) {
    aus.Zeile(QStringLiteral("<Id><PrvtId><Othr><Id>%1</Id><SchmeNm><Prtry>SEPA</Prtry></SchmeNm></Othr></PrvtId></Id>")
                  .arg(KennungOhneLeerzeichen(glaeubigerId)));
  }
  aus.Zeile(u"</OrgnlCdtrSchmeId>");
}

// <Dbtr> or <Cdtr>: the name, and in 001.08 the structured address.
void SchreibePartei(TXmlZeilen& aus, QStringView element, const QString& name, const TPostalAddress& adresse,
                    const QString& schema) {
  if (!SepaSchema::IstVersion08(schema) || adresse.Leer()) {
    aus.Verschachtelt({element, u"Nm"}, FiltereText(name, kNamensLaenge));
    return;
  }
  aus.Zeile(QStringLiteral("<%1>").arg(element));
  aus.Element(u"Nm", FiltereText(name, kNamensLaenge));
  adresse.Schreibe(aus);
  aus.Zeile(QStringLiteral("</%1>").arg(element));
}

const char* kLeereAenderung = "Not all fields of mandate amendment information details may be empty at once.";

}  // namespace

// --- Amendment details 2.6-2.9 ---

void TAmendmentInformationDetails26::SetzeOrgnlCdtrSchmeIdIdPrvtIdOthrId(const QString& kennung) {
  glaeubigerId_ = NormalisiereKennung(kennung);
}

bool TAmendmentInformationDetails26::Leer() const {
  return OrgnlMndtId.isEmpty() && OrgnlCdtrSchmeIdNm.isEmpty() && glaeubigerId_.isEmpty() &&
         OrgnlDbtrAcct.IBAN().isEmpty() && OrgnlDbtrAgtFinInstIdOthrId.isEmpty();
}

void TAmendmentInformationDetails26::Pruefe(const QString& schema, const QString& sequenz,
                                            QStringList& meldungen) const {
  if (Leer()) meldungen << SepaMeldung(kLeereAenderung);
  if (!SepaSchema::IstVersion2x(schema))
    meldungen << SepaMeldung(
        "Mandate amendment information details according to specification in version 2.6 to 2.9 does not apply for "
        "schema \"%s\".",
        schema);
  PruefeOriginalGlaeubiger(OrgnlMndtId, OrgnlCdtrSchmeIdNm, glaeubigerId_, meldungen);
  const bool smnda = OrgnlDbtrAgtFinInstIdOthrId == kSmnda;
  if (!OrgnlDbtrAgtFinInstIdOthrId.isEmpty() && !smnda)
    meldungen << SepaMeldung("OrgnlDbtrAgtFinInstIdOthrId \"%s\" not valid (valid: SMNDA).", OrgnlDbtrAgtFinInstIdOthrId);
  if (!Leer() && sequenz == QLatin1String("FRST") && !smnda)
    meldungen << SepaMeldung(
        "Mandate amendment details must be marked \"SMNDA\" (same mandate, new debtor agent) for sequence type "
        "\"FRST\".");
  if (sequenz != QLatin1String("FRST") && smnda)
    meldungen << SepaMeldung(
        "Mandate amendment details are marked \"SMNDA\" (same mandate, new debtor agent) but the sequence type is not "
        "\"FRST\".");
  if (!OrgnlDbtrAcct.IBAN().isEmpty()) OrgnlDbtrAcct.Pruefe(schema, meldungen);
}

void TAmendmentInformationDetails26::Schreibe(TXmlZeilen& aus, const QString&) const {
  aus.Zeile(u"<AmdmntInfDtls>");
  SchreibeOriginalGlaeubiger(aus, OrgnlMndtId, OrgnlCdtrSchmeIdNm, glaeubigerId_);
  if (!OrgnlDbtrAcct.IBAN().isEmpty()) {
    aus.Zeile(u"<OrgnlDbtrAcct>");
    OrgnlDbtrAcct.Schreibe(aus);
    aus.Zeile(u"</OrgnlDbtrAcct>");
  }
  if (!OrgnlDbtrAgtFinInstIdOthrId.isEmpty())
    aus.Verschachtelt({u"OrgnlDbtrAgt", u"FinInstnId", u"Othr", u"Id"}, FiltereText(OrgnlDbtrAgtFinInstIdOthrId));
  aus.Zeile(u"</AmdmntInfDtls>");
}

// --- Amendment details 3.0 ---

void TAmendmentInformationDetails30::SetzeOrgnlCdtrSchmeIdIdPrvtIdOthrId(const QString& kennung) {
  glaeubigerId_ = NormalisiereKennung(kennung);
}

bool TAmendmentInformationDetails30::Leer() const {
  return OrgnlMndtId.isEmpty() && OrgnlCdtrSchmeIdNm.isEmpty() && glaeubigerId_.isEmpty() && OrgnlDbtrAcct.isEmpty() &&
         OrgnlDbtrAcctIBAN.IBAN().isEmpty() && OrgnlDbtrAgtFinInstIdOthrId.isEmpty();
}

void TAmendmentInformationDetails30::Pruefe(const QString& schema, QStringList& meldungen) const {
  if (Leer()) meldungen << SepaMeldung(kLeereAenderung);
  if (SepaSchema::IstVersion2x(schema) || !SepaSchema::Bekannt(schema))
    meldungen << SepaMeldung(
        "Mandate amendment information details according to specification in version 3.0 does not apply for schema "
        "\"%s\".",
        schema);
  PruefeOriginalGlaeubiger(OrgnlMndtId, OrgnlCdtrSchmeIdNm, glaeubigerId_, meldungen);
  if (!OrgnlDbtrAcct.isEmpty() && OrgnlDbtrAcct != kSmnda)
    meldungen << SepaMeldung("OrgnlDbtrAcct \"%s\" not valid (valid: SMNDA = same mandate, new debtor account).",
                             OrgnlDbtrAcct);
  if (!OrgnlDbtrAcct.isEmpty() && !OrgnlDbtrAcctIBAN.IBAN().isEmpty())
    meldungen << SepaMeldung("OrgnlDbtrAcct may be either SMNDA or an IBAN, not both.");
  if (!OrgnlDbtrAcctIBAN.IBAN().isEmpty()) OrgnlDbtrAcctIBAN.Pruefe(schema, meldungen);
  if (!OrgnlDbtrAgtFinInstIdOthrId.isEmpty() && OrgnlDbtrAgtFinInstIdOthrId != kSmnda)
    meldungen << SepaMeldung("OrgnlDbtrAgtFinInstIdOthrId \"%s\" not valid (valid: SMNDA).", OrgnlDbtrAgtFinInstIdOthrId);
}

void TAmendmentInformationDetails30::Schreibe(TXmlZeilen& aus) const {
  aus.Zeile(u"<AmdmntInfDtls>");
  SchreibeOriginalGlaeubiger(aus, OrgnlMndtId, OrgnlCdtrSchmeIdNm, glaeubigerId_);
  if (!OrgnlDbtrAcct.isEmpty()) {
    aus.Zeile(u"<OrgnlDbtrAcct>");
    aus.Verschachtelt({u"Id", u"Othr", u"Id"}, FiltereText(OrgnlDbtrAcct));
    aus.Zeile(u"</OrgnlDbtrAcct>");
  } else if (!OrgnlDbtrAcctIBAN.IBAN().isEmpty()) {
    aus.Zeile(u"<OrgnlDbtrAcct>");
    OrgnlDbtrAcctIBAN.Schreibe(aus);
    aus.Zeile(u"</OrgnlDbtrAcct>");
  }
  if (!OrgnlDbtrAgtFinInstIdOthrId.isEmpty())
    aus.Verschachtelt({u"OrgnlDbtrAgt", u"FinInstnId", u"Othr", u"Id"}, FiltereText(OrgnlDbtrAgtFinInstIdOthrId));
  aus.Zeile(u"</AmdmntInfDtls>");
}

// --- Mandate ---

void TMandateRelatedInformation::Pruefe(const QString& schema, const QString& sequenz, QStringList& meldungen) const {
  if (MndtId.isEmpty()) meldungen << SepaMeldung("MndtId required.");
  if (DtOfSgntr == 0) meldungen << SepaMeldung("DtOfSgntr required.");
  if (!KennungGueltig(MndtId, kKennungLaenge, false)) meldungen << SepaMeldung("MndtId \"%s\" not valid.", MndtId);
  if (DtOfSgntr > Heute())
    meldungen << SepaMeldung("DtOfSgntr \"%s\" not valid (may not be in the future).", DatumText(DtOfSgntr));
  if (!AmdmntInd) return;
  if (SepaSchema::IstVersion2x(schema))
    Aenderung26.Pruefe(schema, sequenz, meldungen);
  else
    Aenderung30.Pruefe(schema, meldungen);
}

void TMandateRelatedInformation::Schreibe(TXmlZeilen& aus, const QString& schema) const {
  aus.Zeile(u"<MndtRltdInf>");
  aus.Element(u"MndtId", KennungOhneLeerzeichen(MndtId));
  aus.Element(u"DtOfSgntr", IsoDatum(DtOfSgntr));
  aus.Element(u"AmdmntInd", AmdmntInd ? u"true" : u"false");
  if (AmdmntInd) {
    if (SepaSchema::IstVersion2x(schema))
      Aenderung26.Schreibe(aus, schema);
    else
      Aenderung30.Schreibe(aus);
  }
  aus.Zeile(u"</MndtRltdInf>");
}

// --- Transaction ---

void TDirectDebitTransactionInformation::SetzeDbtrNm(const QString& name) { dbtrNm_ = FiltereText(name); }

void TDirectDebitTransactionInformation::SetzeRmtInfUstrd(const QString& zweck) { ustrd_ = FiltereText(zweck); }

void TDirectDebitTransactionInformation::Pruefe(const QString& schema, const QString& sequenz,
                                                QStringList& meldungen) const {
  if (PmtIdEndToEndId.isEmpty()) meldungen << SepaMeldung("PmtIdEndToEndId required, set to NOTPROVIDED if necessary.");
  if (InstdAmtCcy.isEmpty()) meldungen << SepaMeldung("InstdAmtCcy required.");
  if (dbtrNm_.isEmpty()) meldungen << SepaMeldung("DbtrNm required.");
  if (ustrd_.isEmpty()) meldungen << SepaMeldung("RmtInfUstrd required.");
  if (!KennungGueltig(PmtIdEndToEndId, kKennungLaenge, true))
    meldungen << SepaMeldung("PmtIdEndToEndId \"%s\" not valid.", PmtIdEndToEndId);
  if (InstdAmt <= 0 || InstdAmt % 100 != 0)
    meldungen << SepaMeldung("InstdAmt \"%s\" not valid, positive value with at most 2 decimal places required.",
                             ZehntausendstelText(InstdAmt));
  if (InstdAmt > kHoechstbetrag)
    meldungen << SepaMeldung("InstdAmt \"%s\" not valid, at most 999999999.99 allowed.", ZehntausendstelText(InstdAmt));
  if (!TextGueltig(dbtrNm_, kNamensLaenge)) meldungen << SepaMeldung("DbtrNm \"%s\" not valid.", dbtrNm_);
  if (!TextGueltig(UltmtDbtrNm, kNamensLaenge)) meldungen << SepaMeldung("UltmtDbtrNm \"%s\" not valid.", UltmtDbtrNm);
  if (!TextGueltig(ustrd_, kZweckLaenge)) meldungen << SepaMeldung("RmtInfUstrd \"%s\" not valid.", ustrd_);
  DbtrAgt.Pruefe(schema, meldungen);
  DbtrAcct.Pruefe(schema, meldungen);
  Mandat.Pruefe(schema, sequenz, meldungen);
  PruefeGebiet(schema, meldungen);
}

// IBAN-only is enough within the EEA; a bank elsewhere in SEPA needs the BIC
// and the debtor's address, which only 001.08 carries structured.
void TDirectDebitTransactionInformation::PruefeGebiet(const QString& schema, QStringList& meldungen) const {
  const QString land = IBANLand(DbtrAcct.IBAN());
  if (land.isEmpty() || !IBANGueltig(DbtrAcct.IBAN())) return;  // reported as an IBAN finding
  const TSepaGebiet gebiet = SepaGebiet(land);
  if (gebiet == TSepaGebiet::KeinSepa) {
    meldungen << QStringLiteral("Debtor \"%1\": the IBAN's country %2 takes no part in SEPA.").arg(dbtrNm_, land);
    return;
  }
  if (gebiet == TSepaGebiet::EWR) return;
  QStringList fehlt;
  if (DbtrAgt.BIC().isEmpty()) fehlt << QStringLiteral("BIC required");
  if (!DbtrPstlAdr.Vollstaendig()) fehlt << QStringLiteral("postal address with town and country required");
  if (!SepaSchema::IstVersion08(schema))
    fehlt << QStringLiteral("the structured postal address needs schema \"pain.008.001.08\"");
  if (!fehlt.isEmpty())
    meldungen << QStringLiteral("Debtor \"%1\" banks outside the EEA (%2): %3.").arg(dbtrNm_, land, fehlt.join(QStringLiteral("; ")));
}

void TDirectDebitTransactionInformation::Schreibe(TXmlZeilen& aus, const QString& schema) const {
  aus.Zeile(u"<DrctDbtTxInf>");
  aus.Verschachtelt({u"PmtId", u"EndToEndId"}, Kennung(PmtIdEndToEndId));
  aus.Zeile(QStringLiteral("<InstdAmt Ccy=\"") + FiltereText(InstdAmtCcy) + QStringLiteral("\">") +
            CentText(BetragCent()) + QStringLiteral("</InstdAmt>"));
  aus.Zeile(u"<DrctDbtTx>");
  Mandat.Schreibe(aus, schema);
  aus.Zeile(u"</DrctDbtTx>");
  aus.Zeile(u"<DbtrAgt>");
  DbtrAgt.Schreibe(aus, schema);
  aus.Zeile(u"</DbtrAgt>");
  SchreibePartei(aus, u"Dbtr", dbtrNm_, DbtrPstlAdr, schema);
  aus.Zeile(u"<DbtrAcct>");
  DbtrAcct.Schreibe(aus);
  aus.Zeile(u"</DbtrAcct>");
  if (!UltmtDbtrNm.isEmpty()) aus.Verschachtelt({u"UltmtDbtr", u"Nm"}, FiltereText(UltmtDbtrNm, kNamensLaenge));
  aus.Verschachtelt({u"RmtInf", u"Ustrd"}, FiltereText(ustrd_, kZweckLaenge));
  aus.Zeile(u"</DrctDbtTxInf>");
}

// --- Payment block ---

TDirectDebitPaymentInformation::TDirectDebitPaymentInformation() : PmtInfId(NeueKennung()) {}

void TDirectDebitPaymentInformation::SetzeCdtrNm(const QString& name) { cdtrNm_ = FiltereText(name); }

void TDirectDebitPaymentInformation::SetzeCdtrSchmeIdIdPrvtIdOthrId(const QString& kennung) {
  glaeubigerId_ = NormalisiereKennung(kennung);
}

TDirectDebitTransactionInformation& TDirectDebitPaymentInformation::FuegeTransaktionHinzu(
    std::unique_ptr<TDirectDebitTransactionInformation> t) {
  transaktionen_.push_back(std::move(t));
  return *transaktionen_.back();
}

qint64 TDirectDebitPaymentInformation::Kontrollsumme() const {
  qint64 summe = 0;
  for (const auto& t : transaktionen_) summe += t->BetragCent();
  return summe;
}

int FruehesterEinzug(const QString& schema, const QString& lokalesInstrument, const QString& sequenz, int heute) {
  int schritte = 1;
  if (lokalesInstrument == QLatin1String("CORE") && SepaSchema::IstVersion2x(schema))
    schritte = (sequenz == QLatin1String("FRST") || sequenz == QLatin1String("OOFF")) ? 5 : 2;
  int tag = heute;
  for (int i = 0; i < schritte; ++i) tag = NaechsterGeschaeftstag(tag + 1);
  return tag;
}

int VorschlagAbbuchungsdatum(int version, bool wiederkehrend, int heute) {
  const TXmlVersion* v = XmlVersionZu(version);
  const QString schema = QString::fromLatin1(v ? v->Schema : XmlVersionen().front().Schema);
  return FruehesterEinzug(schema, QStringLiteral("CORE"), wiederkehrend ? QStringLiteral("RCUR") : QStringLiteral("OOFF"),
                          heute);
}

void TDirectDebitPaymentInformation::Pruefe(const QString& schema, QStringList& meldungen) const {
  if (PmtInfId.isEmpty()) meldungen << SepaMeldung("PmtInfId required.");
  if (cdtrNm_.isEmpty()) meldungen << SepaMeldung("CdtrNm required.");
  if (glaeubigerId_.isEmpty()) meldungen << SepaMeldung("CdtrSchmeIdIdPrvtIdOthrId required.");
  if (!KennungGueltig(PmtInfId, kKennungLaenge, true)) meldungen << SepaMeldung("PmtInfId \"%s\" not valid.", PmtInfId);
  if (PmtMtd != QLatin1String("DD")) meldungen << SepaMeldung("PmtMtd \"%s\" not valid (valid: DD).", PmtMtd);
  const QString& instrument = PmtTpInfLclInstrmCd;
  if (instrument != QLatin1String("CORE") && instrument != QLatin1String("COR1") && instrument != QLatin1String("B2B"))
    meldungen << SepaMeldung(
        "PmtTpInfLclInstrmCd \"%s\" not valid (valid: CORE, B2B and COR1 depending on schema).", instrument);
  if (instrument == QLatin1String("COR1")) {
    if (schema == QLatin1String(SepaSchema::k002_02))
      meldungen << SepaMeldung("PmtTpInfLclInstrmCd \"COR1\" is not supported with schema \"pain.008.002.02\".");
    else if (schema != QLatin1String(SepaSchema::k003_02))
      meldungen << SepaMeldung("PmtTpInfLclInstrmCd \"COR1\" must be replaced by \"CORE\" for schema \"%s\".", schema);
  }
  static const QStringList kSequenzen = {QStringLiteral("FRST"), QStringLiteral("RCUR"), QStringLiteral("OOFF"),
                                         QStringLiteral("FNAL")};
  if (!kSequenzen.contains(PmtTpInfSeqTp))
    meldungen << SepaMeldung("PmtTpInfSeqTp \"%s\" not valid (valid: FRST, RCUR, OOFF, FNAL).", PmtTpInfSeqTp);
  if (ReqdColltnDt < FruehesterEinzug(schema, instrument, PmtTpInfSeqTp, Heute()))
    meldungen << SepaMeldung("ReqdColltnDt \"%s\" too early.", DatumText(ReqdColltnDt));
  if (!IstGeschaeftstag(ReqdColltnDt))
    meldungen << SepaMeldung("ReqdColltnDt \"%s\" is no TARGET2 business day", DatumText(ReqdColltnDt)) +
                     QStringLiteral(" (next: %1).").arg(DatumText(NaechsterGeschaeftstag(ReqdColltnDt)));
  if (ReqdColltnDt > SpaetesterEinzugstag(Heute()))
    meldungen << SepaMeldung("ReqdColltnDt \"%s\" is more than a year ahead.", DatumText(ReqdColltnDt));
  if (PmtTpInfSvcLvlCd != QLatin1String("SEPA"))
    meldungen << SepaMeldung("PmtTpInfSvcLvlCd \"%s\" not valid (valid: SEPA).", PmtTpInfSvcLvlCd);
  if (ChrgBr != QLatin1String("SLEV")) meldungen << SepaMeldung("ChrgBr \"%s\" not valid (valid: SLEV).", ChrgBr);
  if (!TextGueltig(cdtrNm_, kNamensLaenge)) meldungen << SepaMeldung("CdtrNm \"%s\" not valid.", cdtrNm_);
  if (!GlaeubigerIDGueltig(glaeubigerId_))
    meldungen << SepaMeldung("CdtrSchmeIdIdPrvtIdOthrId \"%s\" not valid.", glaeubigerId_);
  if (CdtrSchmeIdIdPrvtIdOthrSchmeNmPrtry != QLatin1String("SEPA"))
    meldungen << SepaMeldung("CdtrSchmeIdIdPrvtIdOthrSchmeNmPrtry \"%s\" not valid (valid: SEPA).",
                             CdtrSchmeIdIdPrvtIdOthrSchmeNmPrtry);
  CdtrAcct.Pruefe(schema, meldungen);
  CdtrAgt.Pruefe(schema, meldungen);
  if (SepaSchema::IstVersion08(schema) && !CdtrPstlAdr.Vollstaendig())
    meldungen << SepaMeldung("Creditor postal address with town and country required.");
  for (const auto& t : transaktionen_) t->Pruefe(schema, PmtTpInfSeqTp, meldungen);
  if (!IstDeutscheIBAN(CdtrAcct.IBAN())) meldungen << SepaMeldung("Creditor bank account should be of a German bank.");
}

void TDirectDebitPaymentInformation::Schreibe(TXmlZeilen& aus, const QString& schema) const {
  aus.Zeile(u"<PmtInf>");
  aus.Element(u"PmtInfId", Kennung(PmtInfId));
  aus.Element(u"PmtMtd", FiltereText(PmtMtd));
  aus.Element(u"NbOfTxs", QString::number(transaktionen_.size()));
  aus.Element(u"CtrlSum", CentText(Kontrollsumme()));
  aus.Zeile(u"<PmtTpInf>");
  aus.Verschachtelt({u"SvcLvl", u"Cd"}, FiltereText(PmtTpInfSvcLvlCd));
  aus.Verschachtelt({u"LclInstrm", u"Cd"}, FiltereText(PmtTpInfLclInstrmCd));
  aus.Element(u"SeqTp", FiltereText(PmtTpInfSeqTp));
  aus.Zeile(u"</PmtTpInf>");
  aus.Element(u"ReqdColltnDt", IsoDatum(ReqdColltnDt));
  SchreibePartei(aus, u"Cdtr", cdtrNm_, CdtrPstlAdr, schema);
  aus.Zeile(u"<CdtrAcct>");
  CdtrAcct.Schreibe(aus);
  aus.Zeile(u"</CdtrAcct>");
  aus.Zeile(u"<CdtrAgt>");
  CdtrAgt.Schreibe(aus, schema);
  aus.Zeile(u"</CdtrAgt>");
  aus.Element(u"ChrgBr", FiltereText(ChrgBr));
  aus.Zeile(u"<CdtrSchmeId><Id><PrvtId><Othr>");
  aus.Element(u"Id", KennungOhneLeerzeichen(glaeubigerId_));
  aus.Verschachtelt({u"SchmeNm", u"Prtry"}, FiltereText(CdtrSchmeIdIdPrvtIdOthrSchmeNmPrtry));
  aus.Zeile(u"</Othr></PrvtId></Id></CdtrSchmeId>");
  for (const auto& t : transaktionen_) t->Schreibe(aus, schema);
  aus.Zeile(u"</PmtInf>");
}

// --- Document ---

TDirectDebitInitiation::TDirectDebitInitiation()
    : GrpHdrMsgId(NeueKennung()),
      GrpHdrCreDtTm(QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + u'Z') {}

void TDirectDebitInitiation::SetzeGrpHdrInitgPtyName(const QString& name) { initgPty_ = FiltereText(name); }

TDirectDebitPaymentInformation& TDirectDebitInitiation::FuegeZahlungHinzu(
    std::unique_ptr<TDirectDebitPaymentInformation> block) {
  bloecke_.push_back(std::move(block));
  return *bloecke_.back();
}

int TDirectDebitInitiation::AnzahlTransaktionen() const {
  int anzahl = 0;
  for (const auto& b : bloecke_) anzahl += int(b->Transaktionen().size());
  return anzahl;
}

qint64 TDirectDebitInitiation::Kontrollsumme() const {
  qint64 summe = 0;
  for (const auto& b : bloecke_) summe += b->Kontrollsumme();
  return summe;
}

QString TDirectDebitInitiation::WirksamesSchema() const {
  return Schema.isEmpty() ? QString::fromLatin1(SepaSchema::k001_02) : Schema;
}

void TDirectDebitInitiation::Pruefe(QStringList& meldungen) const {
  const QString schema = WirksamesSchema();
  if (!SepaSchema::Bekannt(schema))
    meldungen << SepaMeldung("ISO schema \"%s\" not known or invalid for this type of XML file.", schema);
  if (GrpHdrMsgId.isEmpty()) meldungen << SepaMeldung("GrpHdrMsgId required.");
  if (initgPty_.isEmpty()) meldungen << SepaMeldung("GrpHdrInitgPtyName required.");
  if (!KennungGueltig(GrpHdrMsgId, kKennungLaenge, true))
    meldungen << SepaMeldung("GrpHdrMsgId \"%s\" not valid.", GrpHdrMsgId);
  if (!TextGueltig(initgPty_, kNamensLaenge)) meldungen << SepaMeldung("GrpHdrInitgPtyName \"%s\" not valid.", initgPty_);
  for (const auto& b : bloecke_) b->Pruefe(schema, meldungen);
  if (AnzahlTransaktionen() == 0) meldungen << SepaMeldung("No transactions contained.");
  for (const auto& b : bloecke_) {
    if (b->PmtTpInfLclInstrmCd != bloecke_.front()->PmtTpInfLclInstrmCd) {
      meldungen << SepaMeldung(
          "One file may only contain payment instructions with the same PmtTpInfLclInstrmCd.");
      break;
    }
  }
}

QStringList TDirectDebitInitiation::Pruefe() const {
  QStringList meldungen;
  Pruefe(meldungen);
  return meldungen;
}

void TDirectDebitInitiation::Schreibe(TXmlZeilen& aus) const {
  const QString schema = WirksamesSchema();
  aus.Zeile(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  aus.Zeile(QStringLiteral("<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:%1\" "
                           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                           "xsi:schemaLocation=\"urn:iso:std:iso:20022:tech:xsd:%1 %1.xsd\">")
                .arg(schema));
  aus.Zeile(u"<CstmrDrctDbtInitn>");
  aus.Zeile(u"<GrpHdr>");
  aus.Element(u"MsgId", Kennung(GrpHdrMsgId));
  aus.Element(u"CreDtTm", FiltereText(GrpHdrCreDtTm));
  aus.Element(u"NbOfTxs", QString::number(AnzahlTransaktionen()));
  aus.Element(u"CtrlSum", CentText(Kontrollsumme()));
  aus.Verschachtelt({u"InitgPty", u"Nm"}, FiltereText(initgPty_, kNamensLaenge));
  aus.Zeile(u"</GrpHdr>");
  for (const auto& b : bloecke_)
    if (!b->Transaktionen().empty()) b->Schreibe(aus, schema);
  aus.Zeile(u"</CstmrDrctDbtInitn>");
  aus.Zeile(u"</Document>");
}

QByteArray TDirectDebitInitiation::Dokument() const {
  // About 600 bytes a transaction.
  TXmlZeilen aus(4096 + qsizetype(AnzahlTransaktionen()) * 640);
  Schreibe(aus);
  return aus.Daten();
}

bool TDirectDebitInitiation::SpeichereDatei(const QString& datei, QString* fehler) const {
  TSchreibfehler grund;
  const bool geschrieben = SchreibeDateiAtomar(
      datei,
      [this](QIODevice& aus) {
        TXmlZeilen zeilen(aus);
        Schreibe(zeilen);
        return zeilen.Abschliessen();
      },
      &grund);
  if (geschrieben) return true;
  if (fehler) *fehler = QStringLiteral("Die XML-Datei \"%1\" konnte nicht geschrieben werden: %2").arg(datei, grund.Text);
  return false;
}

// --- From a batch to a document ---

const QVector<TXmlVersion>& XmlVersionen() {
  static const QVector<TXmlVersion> kVersionen = {
      {38, SepaSchema::k001_08, "SEPA-Version 3.7 ff. (pain.008.001.08)", false},
      {30, SepaSchema::k001_02, "SEPA-Version 3.0", false},
      {29, SepaSchema::k003_02, "SEPA-Version 2.9", true},
  };
  return kVersionen;
}

const TXmlVersion* XmlVersionZu(int nummer) {
  for (const TXmlVersion& v : XmlVersionen())
    if (v.Nummer == nummer) return &v;
  return nullptr;
}

namespace {

// The amendment details in the form of the schema.
void SetzeAenderung(TMandateRelatedInformation& mandat, const TMandatsaenderung& a, const QString& schema) {
  if (!a.Geaendert()) return;
  mandat.AmdmntInd = true;
  const QString agent = a.NeueBank ? kSmnda : QString();
  const QString iban = a.NeueBank ? QString() : a.OrgnlIBAN;
  if (SepaSchema::IstVersion2x(schema)) {
    mandat.Aenderung26.OrgnlMndtId = a.OrgnlMndtId;
    mandat.Aenderung26.OrgnlDbtrAcct.SetzeIBAN(iban);
    mandat.Aenderung26.OrgnlDbtrAgtFinInstIdOthrId = agent;
  } else {
    mandat.Aenderung30.OrgnlMndtId = a.OrgnlMndtId;
    mandat.Aenderung30.OrgnlDbtrAcctIBAN.SetzeIBAN(iban);
    mandat.Aenderung30.OrgnlDbtrAgtFinInstIdOthrId = agent;
  }
}

std::unique_ptr<TDirectDebitTransactionInformation> TransaktionAus(const TLastschriftBuchung& b, const QString& endToEndId,
                                                                   const QString& schema) {
  auto t = std::make_unique<TDirectDebitTransactionInformation>();
  t->PmtIdEndToEndId = endToEndId;
  t->InstdAmt = EuroNachCent(b.Betrag) * 100;
  t->SetzeDbtrNm(b.Kontoinhaber);
  t->DbtrAcct.SetzeIBAN(b.IBAN);
  // Within the EEA the bank goes unnamed (IBAN-only); outside it the BIC
  // and the address are written when known.
  if (SepaGebiet(IBANLand(b.IBAN)) == TSepaGebiet::AusserhalbEWR) {
    t->DbtrPstlAdr = b.Anschrift;
    if (!b.BIC.trimmed().isEmpty()) t->DbtrAgt.SetzeBIC(b.BIC);
  }
  if (t->DbtrAgt.BIC().isEmpty()) t->DbtrAgt.OthrID = kNotProvided;
  QString zweck = b.Verwendungszweck;
  // Line breaks become "//" (same length: changed in place).
  if (zweck.contains(QLatin1String("\r\n"))) {
    QChar* z = zweck.data();
    for (qsizetype i = 0; i + 1 < zweck.size(); ++i)
      if (z[i] == u'\r' && z[i + 1] == u'\n') {
        z[i] = z[i + 1] = u'/';
        ++i;
      }
  }
  t->SetzeRmtInfUstrd(zweck);
  t->Mandat.MndtId = b.Mandatsreferenz;
  t->Mandat.DtOfSgntr = b.Mandatsdatum;
  SetzeAenderung(t->Mandat, Mandatsaenderung(b), schema);
  return t;
}

}  // namespace

TMandatsaenderung Mandatsaenderung(const TLastschriftBuchung& b) {
  TMandatsaenderung a;
  const QString alteReferenz = b.EingezogenMandatsreferenz.trimmed();
  if (!alteReferenz.isEmpty() && alteReferenz != b.Mandatsreferenz.trimmed()) a.OrgnlMndtId = alteReferenz;
  const QString alteIBAN = NormalisiereKennung(b.EingezogenIBAN);
  if (!alteIBAN.isEmpty() && alteIBAN != NormalisiereKennung(b.IBAN)) {
    a.OrgnlIBAN = alteIBAN;
    a.NeueBank = !GleicheBank(alteIBAN, b.IBAN);
  }
  return a;
}

QString BildeEndToEndId(const QString& mitgliedsnummer, int abbuchungsdatum, int laufendeNummer) {
  const QString nummer = FiltereKennung(mitgliedsnummer.trimmed(), 12, false);
  return (nummer.isEmpty() ? QStringLiteral("0") : nummer) + u'-' +
         DatumNachTag(abbuchungsdatum).toString(QStringLiteral("yyyyMMdd")) + u'-' + QString::number(laufendeNummer);
}

QStringList EndToEndIds(const TLastschriftAuftrag& auftrag) {
  const qsizetype n = auftrag.Buchungen.size();
  QStringList ids(n);
  QSet<QString> vergeben;
  for (qsizetype i = 0; i < n; ++i) {
    const QString& referenz = auftrag.Buchungen[i].Kundenreferenz;
    if (!referenz.isEmpty() && KennungGueltig(referenz, kKennungLaenge, true) && !vergeben.contains(referenz)) {
      ids[i] = referenz;
      vergeben.insert(referenz);
    }
  }
  // The running number is the booking's; should a customer reference already
  // hold that id, numbers after the last booking are taken.
  int weitere = int(n);
  for (qsizetype i = 0; i < n; ++i) {
    if (!ids[i].isEmpty()) continue;
    const QString& nummer = auftrag.Buchungen[i].Mitgliedsnummer;
    QString id = BildeEndToEndId(nummer, auftrag.Abbuchungsdatum, int(i) + 1);
    while (vergeben.contains(id)) id = BildeEndToEndId(nummer, auftrag.Abbuchungsdatum, ++weitere);
    ids[i] = id;
    vergeben.insert(id);
  }
  return ids;
}

std::unique_ptr<TDirectDebitInitiation> ErstelleLastschriftDokument(const TLastschriftAuftrag& auftrag,
                                                                   const QString& schema) {
  // The export writes the extended character set from now on.
  ErweiterteZeichen = true;
  auto dokument = std::make_unique<TDirectDebitInitiation>();
  dokument->Schema = schema;
  dokument->SetzeGrpHdrInitgPtyName(auftrag.Kontoinhaber);
  auto block = std::make_unique<TDirectDebitPaymentInformation>();
  block->PmtTpInfLclInstrmCd = QStringLiteral("CORE");
  block->PmtTpInfSeqTp = auftrag.Wiederkehrend ? QStringLiteral("RCUR") : QStringLiteral("OOFF");
  block->ReqdColltnDt = auftrag.Abbuchungsdatum;
  block->SetzeCdtrNm(auftrag.Kontoinhaber);
  block->CdtrAcct.SetzeIBAN(auftrag.IBAN);
  block->CdtrPstlAdr = auftrag.Anschrift;
  block->CdtrAgt.OthrID = kNotProvided;
  block->SetzeCdtrSchmeIdIdPrvtIdOthrId(auftrag.Glaeubigerident);
  const QStringList ids = EndToEndIds(auftrag);
  for (qsizetype i = 0; i < auftrag.Buchungen.size(); ++i)
    block->FuegeTransaktionHinzu(TransaktionAus(auftrag.Buchungen[i], ids[i], schema));
  dokument->FuegeZahlungHinzu(std::move(block));
  return dokument;
}
