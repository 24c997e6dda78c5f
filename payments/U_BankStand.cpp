#include "payments/U_BankStand.h"

#include "base/U_Datei.h"
#include "base/U_Datum.h"
#include "base/U_Interaktion.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

bool GBankwarnungGezeigt = false;

QString IsoDatum(int tag) { return tag == 0 ? QString() : DatumNachTag(tag).toString(Qt::ISODate); }
int AusIso(const QString& text) {
  const QDate d = QDate::fromString(text.trimmed(), Qt::ISODate);
  return d.isValid() ? TagNachDatum(d) : 0;
}

const QString kKopf = QStringLiteral("[BLZ-Verzeichnis]");

}  // namespace

QByteArray KodiereBankStand(const TBankverzeichnisStand& stand) {
  QString text = kKopf + QStringLiteral("\r\n");
  text += QStringLiteral("GueltigAb=") + IsoDatum(stand.GueltigAb) + QStringLiteral("\r\n");
  text += QStringLiteral("GueltigBis=") + IsoDatum(stand.GueltigBis) + QStringLiteral("\r\n");
  text += QStringLiteral("IBANRegeln=") + (stand.MitIBANRegeln ? QStringLiteral("1") : QStringLiteral("0")) +
          QStringLiteral("\r\n");
  return text.toLatin1();
}

bool DekodiereBankStand(const QByteArray& inhalt, TBankverzeichnisStand& stand) {
  stand = TBankverzeichnisStand{};
  const QStringList zeilen = QString::fromLatin1(inhalt).split(u'\n');
  if (zeilen.isEmpty() || zeilen.first().trimmed() != kKopf) return false;
  for (const QString& roh : zeilen) {
    const QString zeile = roh.trimmed();
    const qsizetype gleich = zeile.indexOf(u'=');
    if (gleich <= 0) continue;
    const QString schluessel = zeile.left(gleich);
    const QString wert = zeile.mid(gleich + 1);
    if (schluessel == QLatin1String("GueltigAb")) stand.GueltigAb = AusIso(wert);
    else if (schluessel == QLatin1String("GueltigBis")) stand.GueltigBis = AusIso(wert);
    else if (schluessel == QLatin1String("IBANRegeln")) stand.MitIBANRegeln = wert.trimmed() != QLatin1String("0");
  }
  stand.Bekannt = true;
  return true;
}

TBankverzeichnisStand LiesBankStand(const QString& ordner) {
  TBankverzeichnisStand stand;
  QFile datei(QDir(ordner).filePath(QString::fromLatin1(kBankStandDatei)));
  if (ordner.isEmpty() || !datei.open(QIODevice::ReadOnly)) return stand;
  if (!DekodiereBankStand(datei.read(4096), stand)) stand = TBankverzeichnisStand{};
  return stand;
}

bool SchreibeBankStand(const QString& ordner, const TBankverzeichnisStand& stand, QString& fehler) {
  const QString ziel = QDir(ordner).filePath(QString::fromLatin1(kBankStandDatei));
  if (SchreibeDateiAtomar(ziel, KodiereBankStand(stand))) return true;
  fehler = QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden.").arg(ziel);
  return false;
}

int NaechsterAenderungstermin(int tag) {
  const QDate d = DatumNachTag(tag);
  int jahr = d.year();
  // The quarter months in which the file changes, from the month of `tag` on.
  for (int monat = d.month();; ++monat) {
    if (monat > 12) {
      monat = 1;
      ++jahr;
    }
    if (monat % 3 != 0) continue;
    QDate montag(jahr, monat, 1);
    while (montag.dayOfWeek() != Qt::Monday) montag = montag.addDays(1);
    const int termin = TagNachDatum(montag);
    if (termin >= tag) return termin;
  }
}

TBankverzeichnisStand BankStandAusDateiname(const QString& pfad) {
  TBankverzeichnisStand stand;
  static const QRegularExpression datum(QStringLiteral("(20\\d\\d)(\\d\\d)(\\d\\d)"));
  const QRegularExpressionMatch treffer = datum.match(QFileInfo(pfad).fileName());
  if (!treffer.hasMatch()) return stand;
  const QDate ab(treffer.captured(1).toInt(), treffer.captured(2).toInt(), treffer.captured(3).toInt());
  if (!ab.isValid()) return stand;
  stand.GueltigAb = TagNachDatum(ab);
  stand.GueltigBis = NaechsterAenderungstermin(stand.GueltigAb + 1) - 1;
  return stand;
}

bool BankverzeichnisAbgelaufen(const TBankverzeichnisStand& stand, int heute) {
  return stand.GueltigBis != 0 && heute > stand.GueltigBis;
}

QString BankStandText(const TBankverzeichnisStand& stand, int heute) {
  QString text;
  if (stand.GueltigBis == 0) text = QString::fromUtf8("Gültigkeit unbekannt");
  else if (BankverzeichnisAbgelaufen(stand, heute))
    text = QStringLiteral("abgelaufen seit %1").arg(DatumText(stand.GueltigBis + 1));
  else if (stand.GueltigAb != 0 && heute < stand.GueltigAb)
    text = QString::fromUtf8("gültig erst ab %1").arg(DatumText(stand.GueltigAb));
  else if (stand.GueltigAb != 0)
    text = QString::fromUtf8("gültig vom %1 bis %2").arg(DatumText(stand.GueltigAb), DatumText(stand.GueltigBis));
  else text = QString::fromUtf8("gültig bis %1").arg(DatumText(stand.GueltigBis));
  if (stand.Bekannt && !stand.MitIBANRegeln) text += QStringLiteral(" (ohne IBAN-Regeln)");
  return text;
}

QString BankverzeichnisAbgelaufenText(const TBankverzeichnisStand& stand) {
  return QString::fromUtf8("Das BLZ-Verzeichnis ist seit dem %1 abgelaufen. Bankleitzahlen, BIC und IBAN-Regeln "
                           "können sich seitdem geändert haben. Bitte das BLZ-Verzeichnis aus der aktuellen "
                           "Bankleitzahlendatei der Bundesbank neu erzeugen.")
      .arg(DatumText(stand.GueltigBis + 1));
}

bool WarneAbgelaufenesBankverzeichnis(const TBankverzeichnisStand& stand, int heute) {
  if (GBankwarnungGezeigt || !BankverzeichnisAbgelaufen(stand, heute)) return false;
  GBankwarnungGezeigt = true;
  Meldung(BankverzeichnisAbgelaufenText(stand), mtWarnung, kOK);
  return true;
}

void BankwarnungZuruecksetzenFuerTests() { GBankwarnungGezeigt = false; }
