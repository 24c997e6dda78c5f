#include "payments/SEPACommon.h"

#include "payments/U_SEPARegeln.h"
#include "payments/U_SEPATexte.h"
#include "base/U_Datum.h"

#include <QRandomGenerator>
#include <QUuid>

#include <algorithm>
#include <cstdlib>

namespace SepaSchema {

bool Bekannt(const QString& schema) {
  return schema == QLatin1String(k001_02) || schema == QLatin1String(k002_02) || schema == QLatin1String(k003_02) ||
         schema == QLatin1String(k001_08);
}

bool IstVersion2x(const QString& schema) {
  return schema == QLatin1String(k002_02) || schema == QLatin1String(k003_02);
}

bool IstVersion08(const QString& schema) { return schema == QLatin1String(k001_08); }

}  // namespace SepaSchema

qint64 ZehntausendstelNachCent(qint64 zehntausendstel) {
  const qint64 betrag = zehntausendstel < 0 ? -zehntausendstel : zehntausendstel;
  const qint64 cent = (betrag + 50) / 100;
  return zehntausendstel < 0 ? -cent : cent;
}

qint64 EuroNachCent(double euro) { return qRound64(euro * 100.0); }

namespace {

QString FestkommaText(qint64 wert, qint64 teiler, int stellen) {
  const bool negativ = wert < 0;
  const quint64 betrag = negativ ? quint64(0) - quint64(wert) : quint64(wert);
  QString text = QString::number(betrag / quint64(teiler)) + u'.' +
                 QString::number(betrag % quint64(teiler)).rightJustified(stellen, u'0');
  return negativ ? u'-' + text : text;
}

}  // namespace

QString CentText(qint64 cent) { return FestkommaText(cent, 100, 2); }

QString ZehntausendstelText(qint64 zehntausendstel) { return FestkommaText(zehntausendstel, 10000, 4); }

// Written for every transaction of a file, so formed by hand.
QString IsoDatum(int tag) {
  const QDate datum = DatumNachTag(tag);
  int jahr = 0, monat = 0, tagImMonat = 0;
  datum.getDate(&jahr, &monat, &tagImMonat);
  if (!datum.isValid() || jahr < 1 || jahr > 9999) return datum.toString(QStringLiteral("yyyy-MM-dd"));
  const auto ziffer = [](int wert) { return QChar(u'0' + wert % 10); };
  const QChar text[10] = {ziffer(jahr / 1000), ziffer(jahr / 100), ziffer(jahr / 10), ziffer(jahr), QChar(u'-'),
                          ziffer(monat / 10), ziffer(monat), QChar(u'-'), ziffer(tagImMonat / 10), ziffer(tagImMonat)};
  return QString(text, 10);
}

QString NeueKennung() {
  const QUuid guid = QUuid::createUuid();
  if (guid.isNull()) return QString::number(QRandomGenerator::global()->bounded(10000, 2147483647));
  return guid.toString(QUuid::Id128).toUpper();
}

// --- Line writer ---

namespace {
constexpr qsizetype kBlock = 1 << 20;
}

TXmlZeilen::TXmlZeilen(qsizetype erwarteteGroesse) { daten_.reserve(erwarteteGroesse); }

TXmlZeilen::TXmlZeilen(QIODevice& ziel) : ziel_(&ziel) { daten_.reserve(kBlock + (1 << 16)); }

void TXmlZeilen::Weitergeben(qsizetype ab) {
  if (!ziel_ || daten_.size() < ab) return;
  if (!schreibfehler_ && ziel_->write(daten_) != daten_.size()) schreibfehler_ = true;
  daten_.resize(0);
}

bool TXmlZeilen::Abschliessen() {
  Weitergeben(0);
  return !schreibfehler_;
}

// UTF-8 of the text appended in place; a lone surrogate becomes U+FFFD.
void TXmlZeilen::Anhaengen(QStringView text) {
  // Plain ASCII, by far the most text, is copied in one go.
  const qsizetype alt = daten_.size();
  if (daten_.capacity() < alt + text.size()) daten_.reserve(std::max(2 * daten_.capacity(), alt + text.size()));
  daten_.resize(alt + text.size());
  char* ziel = daten_.data() + alt;
  qsizetype i = 0;
  for (; i < text.size() && text[i].unicode() < 0x80; ++i) ziel[i] = char(text[i].unicode());
  daten_.resize(alt + i);
  for (; i < text.size(); ++i) {
    char32_t c = text[i].unicode();
    if (c < 0x80) {
      daten_.append(char(c));
      continue;
    }
    if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      c = QChar::surrogateToUcs4(char16_t(c), text[i + 1].unicode());
      ++i;
    } else if (QChar::isSurrogate(c)) {
      c = 0xFFFD;
    }
    if (c < 0x800) {
      daten_.append(char(0xC0 | (c >> 6)));
    } else if (c < 0x10000) {
      daten_.append(char(0xE0 | (c >> 12)));
      daten_.append(char(0x80 | ((c >> 6) & 0x3F)));
    } else {
      daten_.append(char(0xF0 | (c >> 18)));
      daten_.append(char(0x80 | ((c >> 12) & 0x3F)));
      daten_.append(char(0x80 | ((c >> 6) & 0x3F)));
    }
    daten_.append(char(0x80 | (c & 0x3F)));
  }
}

void TXmlZeilen::AnhaengenMaskiert(QStringView text) {
  qsizetype von = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (c != u'&' && c != u'<' && c != u'>') continue;
    Anhaengen(text.mid(von, i - von));
    daten_.append(c == u'&' ? "&amp;" : c == u'<' ? "&lt;" : "&gt;");
    von = i + 1;
  }
  Anhaengen(text.mid(von));
}

void TXmlZeilen::Zeile(QStringView text) {
  Anhaengen(text);
  daten_.append("\r\n");
  Weitergeben(kBlock);
}

void TXmlZeilen::Element(QStringView name, QStringView text) { Verschachtelt({name}, text); }

void TXmlZeilen::Verschachtelt(std::initializer_list<QStringView> huelle, QStringView text) {
  for (QStringView name : huelle) {
    daten_.append('<');
    Anhaengen(name);
    daten_.append('>');
  }
  AnhaengenMaskiert(text);
  for (auto it = std::rbegin(huelle); it != std::rend(huelle); ++it) {
    daten_.append("</");
    Anhaengen(*it);
    daten_.append('>');
  }
  daten_.append("\r\n");
  Weitergeben(kBlock);
}

QString SepaMeldung(const char* muster, const QString& wert) {
  QString text = QString::fromUtf8(muster);
  const qsizetype stelle = text.indexOf(QLatin1String("%s"));
  if (stelle >= 0) text.replace(stelle, 2, wert);
  return text;
}

// --- A bank ---

void TFinancialInstitution::SetzeBIC(const QString& bic) { bic_ = NormalisiereKennung(bic); }

void TFinancialInstitution::Pruefe(const QString& schema, QStringList& meldungen) const {
  if (bic_.isEmpty() && OthrID.isEmpty()) meldungen << SepaMeldung("BIC required (or OthrID = NOTPROVIDED must be given).");
  if (!bic_.isEmpty() && !OthrID.isEmpty()) meldungen << SepaMeldung("BIC and OthrID must not be both given at the same time.");
  if (!bic_.isEmpty() && !BICGueltig(bic_)) meldungen << SepaMeldung("BIC \"%s\" not valid.", bic_);
  if (!OthrID.isEmpty() && OthrID != QLatin1String("NOTPROVIDED"))
    meldungen << SepaMeldung("OthrID \"%s\" not valid (valid: empty or NOTPROVIDED).", OthrID);
  if ((schema == QLatin1String(SepaSchema::k002_02) || schema == QLatin1String("pain.001.002.03")) && bic_.isEmpty() &&
      !OthrID.isEmpty())
    meldungen << SepaMeldung("IBAN-only is not allowed (or not yet allowed, before 2014-02-01) for this schema.");
}

void TFinancialInstitution::Schreibe(TXmlZeilen& aus, const QString& schema) const {
  if (!bic_.isEmpty() || OthrID.isEmpty()) {
    const QStringView element = SepaSchema::IstVersion08(schema) ? u"BICFI" : u"BIC";
    aus.Verschachtelt({u"FinInstnId", element}, FiltereText(bic_));
  } else {
    aus.Verschachtelt({u"FinInstnId", u"Othr", u"Id"}, FiltereText(OthrID));
  }
}

// --- An account ---

void TAccountIdentification::SetzeIBAN(const QString& iban) { iban_ = NormalisiereKennung(iban); }

void TAccountIdentification::Pruefe(const QString&, QStringList& meldungen) const {
  if (iban_.isEmpty())
    meldungen << SepaMeldung("IBAN required.");
  else if (!IBANGueltig(iban_))
    meldungen << SepaMeldung("IBAN \"%s\" not valid.", iban_);
}

void TAccountIdentification::Schreibe(TXmlZeilen& aus) const {
  aus.Verschachtelt({u"Id", u"IBAN"}, FiltereText(iban_));
}

// --- A postal address ---

bool TPostalAddress::Leer() const {
  return StrtNm.isEmpty() && BldgNb.isEmpty() && PstCd.isEmpty() && TwnNm.isEmpty() && Ctry.isEmpty();
}

void TPostalAddress::Schreibe(TXmlZeilen& aus) const {
  if (Leer()) return;
  aus.Zeile(u"<PstlAdr>");
  const auto teil = [&aus](QStringView name, const QString& wert, int laenge) {
    // Accented letters lose their accent rather than become a space ("Genève").
    const QString text = FiltereText(Umschreiben(wert.trimmed()), laenge).trimmed();
    if (!text.isEmpty()) aus.Element(name, text);
  };
  teil(u"StrtNm", StrtNm, 70);
  teil(u"BldgNb", BldgNb, 16);
  teil(u"PstCd", PstCd, 16);
  teil(u"TwnNm", TwnNm, 35);
  teil(u"Ctry", Ctry, 2);
  aus.Zeile(u"</PstlAdr>");
}
