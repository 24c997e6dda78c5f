#pragma once
// Building blocks shared by the pain.008 document model: schema names,
// value formats, the line writer, and the bank and account parts.
//
// Amounts are fixed-point: a qint64 counting ten-thousandths of a euro
// (12.50 EUR = 125000). Everything that is written or summed is first
// rounded to whole cents, so written control sums always equal the sum of
// the written amounts. Dates are day numbers (days since 30.12.1899, as in
// base/U_Datum.h); 0 means "no date".

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>

namespace SepaSchema {
inline constexpr const char* k001_02 = "pain.008.001.02";  // SEPA version 3.0
inline constexpr const char* k002_02 = "pain.008.002.02";  // SEPA version 2.6-2.8
inline constexpr const char* k003_02 = "pain.008.003.02";  // SEPA version 2.9
inline constexpr const char* k001_08 = "pain.008.001.08";  // SEPA version 3.7 and later

bool Bekannt(const QString& schema);
// The German 2.x formats (002.02, 003.02): restricted structures, BIC rules.
bool IstVersion2x(const QString& schema);
// ISO version 08: BICFI instead of BIC.
bool IstVersion08(const QString& schema);
}  // namespace SepaSchema

// --- Formats ---
// Ten-thousandths rounded half away from zero to whole cents.
qint64 ZehntausendstelNachCent(qint64 zehntausendstel);
// Euro amount (e.g. a single from a batch file) to cents, rounded half away from zero.
qint64 EuroNachCent(double euro);
// "1234.57": cents with two decimals and "." as separator, no grouping.
QString CentText(qint64 cent);
// "12.3450": ten-thousandths with four decimals.
QString ZehntausendstelText(qint64 zehntausendstel);
// "2026-12-16" for a day number.
QString IsoDatum(int tag);
// A new identifier: a GUID as 32 upper-case hexadecimal digits.
QString NeueKennung();

// --- Line writer ---
// Collects the document as UTF-8 lines ending with CR LF. Element texts are
// filtered by the caller and escaped here.
class TXmlZeilen {
 public:
  // erwarteteGroesse: bytes to reserve at once (a large document then grows
  // without copying itself over and over).
  explicit TXmlZeilen(qsizetype erwarteteGroesse = 1 << 16);
  // Writes to the device in blocks of about a megabyte instead of holding
  // the whole document; Daten() then holds only what is not written yet.
  explicit TXmlZeilen(QIODevice& ziel);
  // Writes what is left; false when any write failed.
  bool Abschliessen();
  void Zeile(QStringView text);  // written as it is
  // <name>text</name> with the text escaped.
  void Element(QStringView name, QStringView text);
  // <a><b>text</b></a> ... : every name in "huelle" opens before and closes after.
  void Verschachtelt(std::initializer_list<QStringView> huelle, QStringView text);
  const QByteArray& Daten() const { return daten_; }

 private:
  void Anhaengen(QStringView text);
  void AnhaengenMaskiert(QStringView text);
  void Weitergeben(qsizetype ab);
  QByteArray daten_;
  QIODevice* ziel_ = nullptr;
  bool schreibfehler_ = false;
};

// --- A bank ---
class TFinancialInstitution {
 public:
  // Normalised (upper case, no spaces) when set.
  void SetzeBIC(const QString& bic);
  const QString& BIC() const { return bic_; }
  QString OthrID;  // "NOTPROVIDED" when no BIC is given

  void Pruefe(const QString& schema, QStringList& meldungen) const;
  // The bank line: <FinInstnId><BIC>..</BIC></FinInstnId> (BICFI for
  // version 08) or <FinInstnId><Othr><Id>..</Id></Othr></FinInstnId>.
  void Schreibe(TXmlZeilen& aus, const QString& schema) const;

 private:
  QString bic_;
};

// --- An account ---
class TAccountIdentification {
 public:
  // Normalised when set.
  void SetzeIBAN(const QString& iban);
  const QString& IBAN() const { return iban_; }

  void Pruefe(const QString& schema, QStringList& meldungen) const;
  void Schreibe(TXmlZeilen& aus) const;  // <Id><IBAN>..</IBAN></Id>

 private:
  QString iban_;
};

// --- A postal address, structured as pain.008.001.08 wants it ---
class TPostalAddress {
 public:
  QString StrtNm;   // street without the house number
  QString BldgNb;   // house number
  QString PstCd;
  QString TwnNm;
  QString Ctry;     // ISO 3166 code

  bool Leer() const;
  // Town and country given: what a bank outside the EEA needs at least.
  bool Vollstaendig() const { return !TwnNm.isEmpty() && !Ctry.isEmpty(); }
  // <PstlAdr>..</PstlAdr> with the parts that are given, filtered and cut to
  // their lengths; nothing when all are empty.
  void Schreibe(TXmlZeilen& aus) const;
};

// Replaces the first "%s" of an English message by the value.
QString SepaMeldung(const char* muster, const QString& wert = QString());
