#include "payments/U_Kontoauszug.h"

#include "payments/U_Camt.h"
#include "payments/U_MT940.h"

#include <QFile>
#include <QRegularExpression>

#include <limits>

namespace {

struct TGrund {
  const char* code;
  const char* text;
};

// The reason codes of returned SEPA direct debits with their German texts.
constexpr TGrund kGruende[] = {
    {"AC01", "IBAN fehlerhaft"},
    {"AC04", "Konto erloschen"},
    {"AC06", "Konto gesperrt"},
    {"AC13", "Konto eines Verbrauchers (keine Firmenlastschrift möglich)"},
    {"AG01", "Lastschrift nicht zulässig"},
    {"AG02", "ungültiger Buchungsschlüssel oder ungültiges Dateiformat"},
    {"AM04", "Deckung unzureichend"},
    {"AM05", "doppelte Einreichung"},
    {"BE04", "Anschrift des Gläubigers fehlt"},
    {"BE05", "Gläubiger-Identifikationsnummer unbekannt"},
    {"CNOR", "Bank des Gläubigers nicht erreichbar"},
    {"DNOR", "Bank des Zahlers nicht erreichbar"},
    {"CUST", "Rückruf auf Wunsch des Gläubigers"},
    {"DUPL", "doppelte Zahlung"},
    {"FF01", "ungültiges Dateiformat"},
    {"FF05", "Lastschriftart (Basis oder Firmen) fehlerhaft"},
    {"FOCR", "Rückgabe nach Rückrufanfrage"},
    {"FRAD", "Betrugsverdacht"},
    {"MD01", "kein Mandat"},
    {"MD02", "Mandatsangaben fehlen oder sind fehlerhaft"},
    {"MD06", "Rückgabe auf Verlangen des Zahlers"},
    {"MD07", "Zahler verstorben"},
    {"MS02", "Widerspruch des Zahlers"},
    {"MS03", "Grund nicht angegeben"},
    {"RC01", "BIC fehlerhaft"},
    {"RR01", "Konto oder Angaben des Zahlers fehlen (aufsichtsrechtlicher Grund)"},
    {"RR02", "Name oder Anschrift des Zahlers fehlen (aufsichtsrechtlicher Grund)"},
    {"RR03", "Name oder Anschrift des Gläubigers fehlen (aufsichtsrechtlicher Grund)"},
    {"RR04", "aufsichtsrechtlicher Grund"},
    {"SL01", "Lastschriftsperre der Bank des Zahlers"},
    {"TECH", "technische Gründe"},
};

// Statements of a bank are a few megabytes at most.
constexpr qint64 kHoechstgroesse = 64 * 1024 * 1024;

}  // namespace

bool LiesKontoauszugsdatei(const QString& name, TKontoauszug& auszug, QString& fehler) {
  const QString vorsatz = QStringLiteral("Der Kontoauszug \"") + name + QStringLiteral("\" ");
  QFile datei(name);
  if (!datei.open(QIODevice::ReadOnly)) {
    fehler = vorsatz + QStringLiteral("kann nicht gelesen werden.");
    return false;
  }
  if (datei.size() > kHoechstgroesse) {
    fehler = vorsatz + QStringLiteral("ist größer als 64 MB.");
    return false;
  }
  QString grund;
  if (!LiesKontoauszug(datei.readAll(), auszug, grund)) {
    fehler = vorsatz + QStringLiteral("kann nicht gelesen werden: ") + grund;
    return false;
  }
  return true;
}

QString TAuszugsposten::BetragText() const {
  return QStringLiteral("%1%2,%3 %4")
      .arg(Gutschrift ? QStringLiteral("+") : QStringLiteral("-"))
      .arg(Cent / 100)
      .arg(Cent % 100, 2, 10, QLatin1Char('0'))
      .arg(Waehrung);
}

bool TAuszugsposten::IstRuecklastschrift() const {
  if (Gutschrift || Storno) return false;
  if (!Rueckgabegrund.isEmpty() || Buchungscode == QLatin1String("GVC 109")) return true;
  // Domain "PMNT", family "RDDT" (received direct debits) or "IDDT" (issued),
  // sub-family "UPDD" / "UPCT" / "RTUR" / "RRTN": the bank's returns.
  static const QRegularExpression rueckgabe(QStringLiteral("^PMNT-(?:IDDT|RDDT)-(?:UPDD|RRTN|RTUR|PRDD)$"));
  return rueckgabe.match(Buchungscode).hasMatch();
}

bool LiesKontoauszug(const QByteArray& daten, TKontoauszug& auszug, QString& fehler) {
  auszug = {};
  if (IstCamt(daten)) return LiesCamt(daten, auszug, fehler);
  if (IstMT940(daten)) return LiesMT940(daten, auszug, fehler);
  fehler = QStringLiteral("Die Datei ist kein Kontoauszug im Format camt.053, camt.054 oder MT940.");
  return false;
}

QString RueckgabegrundText(const QString& code) {
  const QString c = code.trimmed().toUpper();
  if (c.size() == 3 && c.startsWith(QLatin1Char('9')))
    return QStringLiteral("Rückgabegrund %1 (Schlüssel der Bank)").arg(c);
  for (const TGrund& g : kGruende)
    if (c == QLatin1String(g.code)) return QString::fromUtf8(g.text);
  return c.isEmpty() ? QStringLiteral("kein Grund angegeben") : c + QStringLiteral(" (unbekannter Grund)");
}

bool BetragAlsCent(const QString& text, qint64& cent) {
  static const QRegularExpression muster(QStringLiteral("^(\\d{1,15})(?:[,.](\\d{0,2}))?$"));
  const QRegularExpressionMatch m = muster.match(text.trimmed());
  if (!m.hasMatch()) return false;
  const qint64 euro = m.captured(1).toLongLong();
  const qint64 rest = m.captured(2).leftJustified(2, QLatin1Char('0')).toLongLong();
  if (euro > (std::numeric_limits<qint64>::max() - rest) / 100) return false;
  cent = euro * 100 + rest;
  return true;
}
