#include "payments/U_SEPATexte.h"

#include "base/U_Zeichensatz.h"

bool ErweiterteZeichen = false;

namespace {

bool IstAsciiAlnum(QChar c) {
  const char16_t u = c.unicode();
  return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9');
}

// The punctuation shared by the text and the identifier set.
bool IstSatzzeichen(QChar c) {
  switch (c.unicode()) {
    case '\'': case '(': case ')': case '+': case ',': case '-': case '.': case '/': case ':': case '?':
      return true;
    default:
      return false;
  }
}

bool IstGrundzeichen(QChar c) { return IstAsciiAlnum(c) || IstSatzzeichen(c) || c == u' '; }

bool IstErweiterteZeichen(QChar c) {
  switch (c.unicode()) {
    case u'$': case u'%': case u'&': case u'*':
    case u'Ä': case u'Ö': case u'Ü': case u'ß': case u'ä': case u'ö': case u'ü':
      return true;
    default:
      return false;
  }
}

QChar Ersatz(QChar c) {
  switch (c.unicode()) {
    case u'$': case u'%': case u'*': return u'.';
    case u'&': return u'+';
    case u'Ä': return u'A';
    case u'Ö': return u'O';
    case u'Ü': return u'U';
    case u'ß': return u's';
    case u'ä': return u'a';
    case u'ö': return u'o';
    case u'ü': return u'u';
    default: return u' ';
  }
}

QString Gekuerzt(QString text, int limit) {
  if (limit >= 0 && text.size() > limit) text.truncate(limit);
  return text;
}

}  // namespace

QString FiltereText(const QString& text, int limit, bool erweitert) {
  // Most texts pass unchanged: they are shared, not copied.
  if (TextGueltig(text, limit, erweitert)) return text;
  QString ergebnis = text;
  for (QChar& c : ergebnis) {
    if (IstGrundzeichen(c) || (erweitert && IstErweiterteZeichen(c))) continue;
    c = Ersatz(c);
  }
  return Gekuerzt(std::move(ergebnis), limit);
}

bool TextGueltig(const QString& text, int limit, bool erweitert) {
  if (limit >= 0 && text.size() > limit) return false;
  for (QChar c : text)
    if (!IstGrundzeichen(c) && !(erweitert && IstErweiterteZeichen(c))) return false;
  return true;
}

bool ZeichenErlaubt(const QString& text) {
  static const QString kErlaubt = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ ÄÖÜß 0123456789 ':?,.+-()/&*$%");
  const QString gross = Cp1252::Gross(text);
  for (QChar c : gross)
    if (!kErlaubt.contains(c)) return false;
  return true;
}

QString Umschreiben(const QString& text) {
  static const QString kVon = QStringLiteral("ÁáÉéÍíÓóÚúÝýÀàÈèÌìÒòÙùÂâÊêÎîÔôÛû");
  static const QString kNach = QStringLiteral("AaEeIiOoUuYyAaEeIiOoUuAaEeIiOoUu");
  QString ergebnis = text;
  for (qsizetype i = 0; i < kVon.size(); ++i) ergebnis.replace(kVon[i], kNach[i]);
  return ergebnis;
}

QString FiltereKennung(const QString& text, int limit, bool mitLeerzeichen) {
  if (KennungGueltig(text, limit, mitLeerzeichen)) return text;
  QString ergebnis = text;
  for (QChar& c : ergebnis) {
    if (IstAsciiAlnum(c) || IstSatzzeichen(c)) continue;
    if (c != u' ') c = Ersatz(c);
    if (c == u' ' && !mitLeerzeichen) c = u'-';
  }
  return Gekuerzt(std::move(ergebnis), limit);
}

bool KennungGueltig(const QString& text, int limit, bool mitLeerzeichen) {
  if (limit >= 0 && text.size() > limit) return false;
  for (QChar c : text)
    if (!IstAsciiAlnum(c) && !IstSatzzeichen(c) && !(mitLeerzeichen && c == u' ')) return false;
  return true;
}
