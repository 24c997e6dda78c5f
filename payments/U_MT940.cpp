#include "payments/U_MT940.h"

#include "base/U_Datum.h"
#include "base/U_Zeichensatz.h"

#include <QDate>
#include <QMap>
#include <QRegularExpression>
#include <QStringList>

namespace {

struct TFeld {
  QString Kennung;  // "61", "86", ...
  QString Inhalt;   // continuation lines joined by "\n"
  int Zeile = 0;
};

// The file as text: UTF-8 when it is valid UTF-8, else Windows-1252.
QString AlsText(const QByteArray& daten) {
  QString text = QString::fromUtf8(daten);
  if (text.contains(QChar::ReplacementCharacter)) text = Cp1252::Dekodiere(daten);
  return text;
}

// The tagged fields; lines before the first tag (a transmission header) and
// the "-" that ends a statement are passed over.
std::vector<TFeld> Felder(const QString& text) {
  static const QRegularExpression kennung(QStringLiteral("^:(\\d{2}[A-Z]?):(.*)$"));
  std::vector<TFeld> felder;
  const QStringList zeilen = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
  for (int i = 0; i < zeilen.size(); ++i) {
    const QString& z = zeilen[i];
    const QRegularExpressionMatch m = kennung.match(z);
    if (m.hasMatch()) {
      felder.push_back({m.captured(1), m.captured(2), i + 1});
    } else if (!felder.empty() && z.trimmed() != QLatin1String("-") && !z.startsWith(QLatin1Char('{'))) {
      felder.back().Inhalt += QLatin1Char('\n') + z;
    }
  }
  return felder;
}

qint32 Jahrestag(int jj, int mm, int tt) {
  const QDate d(jj < 80 ? 2000 + jj : 1900 + jj, mm, tt);
  return d.isValid() ? TagNachDatum(d) : -1;
}

// The sub-fields "?NN" of a structured ":86:" (the posting key before them).
struct TInformation {
  QString Schluessel;  // the three digits before the first "?"
  QMap<int, QString> Teile;
};

TInformation Zerlege86(const QString& inhalt) {
  TInformation info;
  QString text = inhalt;
  text.remove(QLatin1Char('\n'));
  const qsizetype erstes = text.indexOf(QLatin1Char('?'));
  info.Schluessel = (erstes < 0 ? text : text.left(erstes)).trimmed();
  if (erstes < 0) {
    info.Teile.insert(20, text.mid(info.Schluessel.size()));
    return info;
  }
  static const QRegularExpression teil(QStringLiteral("\\?(\\d{2})([^?]*)"));
  for (auto it = teil.globalMatch(text, erstes); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    const int nr = m.captured(1).toInt();
    info.Teile[nr] += m.captured(2);
  }
  return info;
}

// The SEPA keywords of the purpose ("EREF+...", "SVWZ+...").
QMap<QString, QString> Schluesselwoerter(const QString& zweck) {
  static const QRegularExpression wort(
      QStringLiteral("(EREF|KREF|MREF|CRED|DEBT|COAM|OAMT|SVWZ|ABWA|ABWE|IBAN|BIC|RTRN)\\+"));
  QMap<QString, QString> werte;
  QString letztes;
  qsizetype ende = 0;
  for (auto it = wort.globalMatch(zweck); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    if (!letztes.isEmpty()) werte[letztes] = zweck.mid(ende, m.capturedStart() - ende).trimmed();
    letztes = m.captured(1);
    ende = m.capturedEnd();
  }
  if (!letztes.isEmpty()) werte[letztes] = zweck.mid(ende).trimmed();
  return werte;
}

}  // namespace

bool IstMT940(const QByteArray& daten) {
  const QString anfang = AlsText(daten.left(4096));
  return anfang.contains(QRegularExpression(QStringLiteral("(^|\n):20:"))) &&
         anfang.contains(QRegularExpression(QStringLiteral("(^|\n):25:")));
}

bool LiesMT940(const QByteArray& daten, TKontoauszug& auszug, QString& fehler) {
  auszug = {};
  auszug.Format = QStringLiteral("MT940");
  static const QRegularExpression umsatz(QStringLiteral(
      "^(\\d{2})(\\d{2})(\\d{2})(\\d{2})?(\\d{2})?(RC|RD|C|D)([A-Z])?(\\d{1,15},\\d{0,2})([A-Z][A-Z0-9]{3})([^/\\n]*)(?://([^\\n]*))?"));
  const std::vector<TFeld> felder = Felder(AlsText(daten));
  QString waehrung = QStringLiteral("EUR");
  bool nachUmsatz = false;
  for (const TFeld& f : felder) {
    if (f.Kennung == QLatin1String("25")) {
      if (auszug.KontoIBAN.isEmpty()) auszug.KontoIBAN = f.Inhalt.trimmed();
    } else if (f.Kennung.startsWith(QLatin1String("60"))) {
      // Opening balance "C261214EUR1234,56": the currency of the statement.
      if (f.Inhalt.size() >= 10) waehrung = f.Inhalt.mid(7, 3);
    } else if (f.Kennung == QLatin1String("61")) {
      const QRegularExpressionMatch m = umsatz.match(f.Inhalt);
      if (!m.hasMatch()) {
        fehler = QStringLiteral("Die Umsatzzeile :61: in Zeile %1 ist nicht lesbar: „%2“.")
                     .arg(f.Zeile)
                     .arg(f.Inhalt.section(QLatin1Char('\n'), 0, 0).left(60));
        auszug = {};
        return false;
      }
      TAuszugsposten p;
      const int jj = m.captured(1).toInt(), mm = m.captured(2).toInt(), tt = m.captured(3).toInt();
      p.Valuta = Jahrestag(jj, mm, tt);
      p.Buchungstag = p.Valuta;
      if (!m.captured(4).isEmpty() && !m.captured(5).isEmpty()) {
        // The booking day has no year: the value day's, across the turn of the year.
        const int bm = m.captured(4).toInt(), bt = m.captured(5).toInt();
        const int jahr = bm == 12 && mm == 1 ? jj - 1 : bm == 1 && mm == 12 ? jj + 1 : jj;
        p.Buchungstag = Jahrestag((jahr + 100) % 100, bm, bt);
      }
      if (p.Valuta < 0 || p.Buchungstag < 0) {
        fehler = QStringLiteral("Die Umsatzzeile :61: in Zeile %1 hat ein ungültiges Datum.").arg(f.Zeile);
        auszug = {};
        return false;
      }
      const QString art = m.captured(6);
      p.Storno = art.startsWith(QLatin1Char('R'));
      // "RC" reverses a credit (a debit now), "RD" a debit (a credit now).
      p.Gutschrift = art == QLatin1String("C") || art == QLatin1String("RD");
      if (!BetragAlsCent(m.captured(8), p.Cent)) {
        fehler = QStringLiteral("Ungültiger Betrag „%1“ in Zeile %2.").arg(m.captured(8)).arg(f.Zeile);
        auszug = {};
        return false;
      }
      p.Waehrung = waehrung;
      p.Buchungscode = m.captured(9);
      p.Bankreferenz = m.captured(11).trimmed();
      if (p.Bankreferenz == QLatin1String("NONREF")) p.Bankreferenz.clear();
      const QString kunde = m.captured(10).trimmed();
      if (kunde != QLatin1String("NONREF")) p.EndToEndId = kunde;
      auszug.Posten.push_back(p);
      nachUmsatz = true;
      continue;
    } else if (f.Kennung == QLatin1String("86") && nachUmsatz) {
      const TInformation info = Zerlege86(f.Inhalt);
      QString zweck;
      for (int nr : {20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 60, 61, 62, 63}) zweck += info.Teile.value(nr);
      const QMap<QString, QString> woerter = Schluesselwoerter(zweck);
      TAuszugsposten& p = auszug.Posten.back();
      p.Verwendungszweck = woerter.isEmpty() ? zweck.trimmed() : woerter.value(QStringLiteral("SVWZ"));
      if (woerter.contains(QStringLiteral("EREF")) && woerter.value(QStringLiteral("EREF")) != QLatin1String("NOTPROVIDED"))
        p.EndToEndId = woerter.value(QStringLiteral("EREF"));
      p.Mandatsreferenz = woerter.value(QStringLiteral("MREF"));
      p.GlaeubigerId = woerter.value(QStringLiteral("CRED"));
      p.Name = (info.Teile.value(32) + info.Teile.value(33)).trimmed();
      p.IBAN = info.Teile.value(31).trimmed();
      // "?34" holds the return reason of a returned debit: three digits
      // starting with 9 (the banks' numeric form) or the ISO code itself.
      static const QRegularExpression grund(QStringLiteral("^(?:9\\d{2}|[A-Z]{2}\\d{2})$"));
      const QString ergaenzung = info.Teile.value(34).trimmed();
      if (grund.match(ergaenzung).hasMatch()) p.Rueckgabegrund = ergaenzung;
      // The return fee as the banks write it into the purpose ("ENTG.10,50").
      static const QRegularExpression entgelt(QStringLiteral("ENTG\\.?\\s*(\\d{1,9},\\d{2})"));
      if (const QRegularExpressionMatch e = entgelt.match(zweck); e.hasMatch()) BetragAlsCent(e.captured(1), p.EntgeltCent);
      if (!info.Schluessel.isEmpty()) p.Buchungscode = QStringLiteral("GVC ") + info.Schluessel;
    }
    nachUmsatz = false;
  }
  if (felder.empty()) {
    fehler = QStringLiteral("Die Datei enthält keine MT940-Felder.");
    auszug = {};
    return false;
  }
  return true;
}
