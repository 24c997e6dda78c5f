#pragma once
// The pain.008 customer direct-debit initiation: document model, validation
// (English messages, all findings in a fixed order) and the line writer for
// the schemas "pain.008.001.02", "pain.008.002.02", "pain.008.003.02" and
// "pain.008.001.08".
//
// Texts filtered "when set" pass FiltereText (no length limit) in their
// setter; lengths are cut only when written. Identifiers are written through
// the identifier filter of U_SEPATexte. Owners free what they own.
//
// Building a document from a batch: fill a TLastschriftAuftrag and call
// ErstelleLastschriftDokument with the schema of XmlVersionZu(version).

#include "payments/SEPACommon.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>
#include <vector>

// Amendment details of the German versions 2.6-2.9 (002.02, 003.02).
class TAmendmentInformationDetails26 {
 public:
  QString OrgnlMndtId;
  QString OrgnlCdtrSchmeIdNm;
  void SetzeOrgnlCdtrSchmeIdIdPrvtIdOthrId(const QString& kennung);  // normalised
  const QString& OrgnlCdtrSchmeIdIdPrvtIdOthrId() const { return glaeubigerId_; }
  TAccountIdentification OrgnlDbtrAcct;
  QString OrgnlDbtrAgtFinInstIdOthrId;

  bool Leer() const;
  void Pruefe(const QString& schema, const QString& sequenz, QStringList& meldungen) const;
  void Schreibe(TXmlZeilen& aus, const QString& schema) const;

 private:
  QString glaeubigerId_;
};

// Amendment details of version 3.0 (001.02) and of 001.08.
class TAmendmentInformationDetails30 {
 public:
  QString OrgnlMndtId;
  QString OrgnlCdtrSchmeIdNm;
  void SetzeOrgnlCdtrSchmeIdIdPrvtIdOthrId(const QString& kennung);  // normalised
  const QString& OrgnlCdtrSchmeIdIdPrvtIdOthrId() const { return glaeubigerId_; }
  QString OrgnlDbtrAcct;  // only "SMNDA" is valid (the German banks' form of a new account)
  // A new account at the same bank: the IBAN the mandate was collected from.
  TAccountIdentification OrgnlDbtrAcctIBAN;
  // A new bank: "SMNDA" (same mandate, new debtor agent).
  QString OrgnlDbtrAgtFinInstIdOthrId;

  bool Leer() const;
  void Pruefe(const QString& schema, QStringList& meldungen) const;
  void Schreibe(TXmlZeilen& aus) const;

 private:
  QString glaeubigerId_;
};

class TMandateRelatedInformation {
 public:
  QString MndtId;
  int DtOfSgntr = 0;  // day number
  bool AmdmntInd = false;
  TAmendmentInformationDetails26 Aenderung26;
  TAmendmentInformationDetails30 Aenderung30;

  void Pruefe(const QString& schema, const QString& sequenz, QStringList& meldungen) const;
  void Schreibe(TXmlZeilen& aus, const QString& schema) const;
};

class TDirectDebitTransactionInformation {
 public:
  QString PmtIdEndToEndId = QStringLiteral("NOTPROVIDED");
  QString InstdAmtCcy = QStringLiteral("EUR");
  qint64 InstdAmt = 0;  // ten-thousandths of a euro
  TMandateRelatedInformation Mandat;
  TFinancialInstitution DbtrAgt;
  TAccountIdentification DbtrAcct;
  TPostalAddress DbtrPstlAdr;  // written in pain.008.001.08 only
  QString UltmtDbtrNm;
  void SetzeDbtrNm(const QString& name);          // filtered
  void SetzeRmtInfUstrd(const QString& zweck);    // filtered
  const QString& DbtrNm() const { return dbtrNm_; }
  const QString& RmtInfUstrd() const { return ustrd_; }

  // The amount as written and summed.
  qint64 BetragCent() const { return ZehntausendstelNachCent(InstdAmt); }

  void Pruefe(const QString& schema, const QString& sequenz, QStringList& meldungen) const;
  void Schreibe(TXmlZeilen& aus, const QString& schema) const;

 private:
  void PruefeGebiet(const QString& schema, QStringList& meldungen) const;
  QString dbtrNm_;
  QString ustrd_;
};

class TDirectDebitPaymentInformation {
 public:
  TDirectDebitPaymentInformation();

  QString PmtInfId;  // a new identifier
  QString PmtMtd = QStringLiteral("DD");
  QString PmtTpInfSvcLvlCd = QStringLiteral("SEPA");
  QString PmtTpInfLclInstrmCd;
  QString PmtTpInfSeqTp;
  int ReqdColltnDt = 0;  // day number
  TAccountIdentification CdtrAcct;
  TPostalAddress CdtrPstlAdr;  // written in pain.008.001.08 only
  TFinancialInstitution CdtrAgt;
  QString ChrgBr = QStringLiteral("SLEV");
  QString CdtrSchmeIdIdPrvtIdOthrSchmeNmPrtry = QStringLiteral("SEPA");
  void SetzeCdtrNm(const QString& name);  // filtered
  const QString& CdtrNm() const { return cdtrNm_; }
  void SetzeCdtrSchmeIdIdPrvtIdOthrId(const QString& kennung);  // normalised
  const QString& CdtrSchmeIdIdPrvtIdOthrId() const { return glaeubigerId_; }

  // Ownership passes; kept in the order added.
  TDirectDebitTransactionInformation& FuegeTransaktionHinzu(std::unique_ptr<TDirectDebitTransactionInformation> t);
  const std::vector<std::unique_ptr<TDirectDebitTransactionInformation>>& Transaktionen() const { return transaktionen_; }
  // Sum of the amounts in whole cents.
  qint64 Kontrollsumme() const;

  void Pruefe(const QString& schema, QStringList& meldungen) const;
  void Schreibe(TXmlZeilen& aus, const QString& schema) const;

 private:
  QString cdtrNm_;
  QString glaeubigerId_;
  std::vector<std::unique_ptr<TDirectDebitTransactionInformation>> transaktionen_;
};

// Earliest allowed collection date (day number) from "heute" on: the lead
// time of the schema counted in TARGET2 business days.
int FruehesterEinzug(const QString& schema, const QString& lokalesInstrument, const QString& sequenz, int heute);

class TDirectDebitInitiation {
 public:
  TDirectDebitInitiation();

  QString Schema;  // empty means "pain.008.001.02"
  QString GrpHdrMsgId;  // a new identifier
  QString GrpHdrCreDtTm;  // creation moment, UTC, "yyyy-MM-ddTHH:mm:ss.zzzZ"
  void SetzeGrpHdrInitgPtyName(const QString& name);  // filtered
  const QString& GrpHdrInitgPtyName() const { return initgPty_; }

  TDirectDebitPaymentInformation& FuegeZahlungHinzu(std::unique_ptr<TDirectDebitPaymentInformation> block);
  const std::vector<std::unique_ptr<TDirectDebitPaymentInformation>>& Zahlungen() const { return bloecke_; }

  int AnzahlTransaktionen() const;
  qint64 Kontrollsumme() const;  // whole cents

  // Appends every finding, in order; the empty schema counts as "pain.008.001.02".
  void Pruefe(QStringList& meldungen) const;
  QStringList Pruefe() const;
  // The whole document as UTF-8 lines with CR LF.
  void Schreibe(TXmlZeilen& aus) const;
  QByteArray Dokument() const;
  // Writes the document atomically (temporary file, then rename); false with
  // a German text in *fehler when the file cannot be written.
  bool SpeichereDatei(const QString& datei, QString* fehler = nullptr) const;

 private:
  QString WirksamesSchema() const;
  QString initgPty_;
  std::vector<std::unique_ptr<TDirectDebitPaymentInformation>> bloecke_;
};

// ---------------------------------------------------------------------------
// From a batch to a document.

// The versions the XML export offers, in the order of the save dialog.
struct TXmlVersion {
  int Nummer;            // 38, 30, 29: the version number of the export
  const char* Schema;    // e.g. "pain.008.001.08"
  const char* Bezeichnung;  // text of the save dialog's filter
  bool FrstHinweis;      // show the notice that FRST is no longer produced
};
const QVector<TXmlVersion>& XmlVersionen();
// nullptr for an unknown version number.
const TXmlVersion* XmlVersionZu(int nummer);
// The collection date to propose: the earliest business day the version's
// lead time allows (CORE, RCUR or OOFF); an unknown version counts as the
// first one offered.
int VorschlagAbbuchungsdatum(int version, bool wiederkehrend, int heute);

// One booking of a batch as the export needs it.
struct TLastschriftBuchung {
  QString Kontoinhaber;       // debtor name
  QString IBAN;
  QString BIC;                // written for a bank outside the EEA only (else NOTPROVIDED)
  TPostalAddress Anschrift;   // the debtor's, written for a bank outside the EEA
  double Betrag = 0;          // euros as stored; rounded to whole cents
  QString Mandatsreferenz;
  int Mandatsdatum = 0;       // day number
  QString Verwendungszweck;   // lines separated by CR LF (written joined by "//")
  QString Kundenreferenz;     // end-to-end id when given and a valid identifier
  QString Mitgliedsnummer;    // of the payer: part of a formed end-to-end id
  // IBAN and mandate reference of the payer's last collection (empty: none
  // known); where they differ the debit announces the amendment.
  QString EingezogenIBAN;
  QString EingezogenMandatsreferenz;
};

// A batch with its club account and the chosen collection date.
struct TLastschriftAuftrag {
  QString Kontoinhaber;       // creditor and initiating party
  QString IBAN;               // creditor account
  QString Glaeubigerident;    // creditor identifier
  TPostalAddress Anschrift;   // the club's address, written in pain.008.001.08
  int Abbuchungsdatum = 0;    // requested collection date, day number
  bool Wiederkehrend = true;  // RCUR, otherwise OOFF (FRST is never produced)
  QVector<TLastschriftBuchung> Buchungen;
};

// An end-to-end id formed for a booking without a usable customer
// reference: member number, collection date and running number
// ("1042-20261229-7"), so that a return leads back to the booking.
QString BildeEndToEndId(const QString& mitgliedsnummer, int abbuchungsdatum, int laufendeNummer);
// The end-to-end ids of the bookings, in order: the customer reference where
// it is a valid identifier not used before in the file, else a formed id;
// no two are equal.
QStringList EndToEndIds(const TLastschriftAuftrag& auftrag);

// What a debit has to announce about its mandate since the last collection.
struct TMandatsaenderung {
  QString OrgnlMndtId;  // the earlier mandate reference when it changed
  QString OrgnlIBAN;    // the earlier IBAN when it changed
  bool NeueBank = false;  // the IBAN changed to another bank
  bool Geaendert() const { return !OrgnlMndtId.isEmpty() || !OrgnlIBAN.isEmpty(); }
};
TMandatsaenderung Mandatsaenderung(const TLastschriftBuchung& buchung);

// One payment block (CORE) with one transaction per booking, in order;
// creditor bank as OthrID "NOTPROVIDED", debtor banks too unless outside the
// EEA with a BIC. A changed mandate reference or IBAN sets the amendment
// indicator: the earlier reference, the earlier IBAN for a new account at the
// same bank, "SMNDA" as original debtor agent for a new bank.
std::unique_ptr<TDirectDebitInitiation> ErstelleLastschriftDokument(const TLastschriftAuftrag& auftrag,
                                                                   const QString& schema);
