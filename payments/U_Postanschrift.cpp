#include "payments/U_Postanschrift.h"

#include "payments/U_SEPALaender.h"

#include <QRegularExpression>

namespace {

// A house number: digits, then letters, digits, "-" or "/" ("12a", "3-5",
// "12/1"), perhaps a single letter after a space ("7 b").
const QString kNummer = QStringLiteral("(\\d[0-9A-Za-z/\\-]*(?:\\s+[A-Za-z])?)");

}  // namespace

TStrassenteile TeileStrasse(const QString& strasse) {
  static const QRegularExpression kAmEnde(QStringLiteral("^(.*[^\\d\\s,/\\-])[\\s,]*") + kNummer + u'$');
  static const QRegularExpression kAmAnfang(QStringLiteral("^") + kNummer + QStringLiteral("[\\s,]+(\\D.*)$"));
  const QString text = strasse.simplified();
  if (const QRegularExpressionMatch m = kAmEnde.match(text); m.hasMatch())
    return {m.captured(1).trimmed(), m.captured(2)};
  if (const QRegularExpressionMatch m = kAmAnfang.match(text); m.hasMatch())
    return {m.captured(2).trimmed(), m.captured(1)};
  return {text, QString()};
}

TPostalAddress Postanschrift(const QString& strasse, const QString& postleitzahl, const QString& ort,
                             const QString& land, const QString& iban) {
  TPostalAddress a;
  const TStrassenteile teile = TeileStrasse(strasse);
  a.StrtNm = teile.Strasse;
  a.BldgNb = teile.Hausnummer;
  a.PstCd = postleitzahl.trimmed();
  a.TwnNm = ort.trimmed();
  a.Ctry = LaenderCodeZu(land);
  if (a.Ctry.isEmpty()) a.Ctry = IBANLand(iban);
  return a;
}
