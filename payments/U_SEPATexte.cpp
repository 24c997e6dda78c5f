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

// The replacements of the table; a null character for every other one.
QChar TabellenErsatz(QChar c) {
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
    default: return QChar();
  }
}

// What the table makes of a character, else its base letters, a digit of
// another script or form ("²", "٣") its digit 0-9, else a space.
QString Ersatz(QChar c) {
  if (const QChar t = TabellenErsatz(c); !t.isNull()) return QString(t);
  if (QString basis = Grundbuchstaben(c); !basis.isEmpty()) return basis;
  if (const int ziffer = c.digitValue(); ziffer >= 0 && ziffer <= 9) return QString(QChar(u'0' + ziffer));
  return QStringLiteral(" ");
}

QString Gekuerzt(QString text, int limit) {
  if (limit >= 0 && text.size() > limit) text.truncate(limit);
  return text;
}

QString OhneRandSchraegstrich(QString text) {
  while (text.startsWith(u'/')) text.remove(0, 1);
  while (text.endsWith(u'/')) text.chop(1);
  return text;
}

}  // namespace

QString Grundbuchstaben(QChar c) {
  // Letters that carry their mark inside (no decomposition) and the ligatures.
  static const struct {
    char16_t zeichen;
    const char* basis;
  } kEigene[] = {
      {u'Æ', "AE"}, {u'æ', "ae"}, {u'Œ', "OE"}, {u'œ', "oe"}, {u'Ø', "O"}, {u'ø', "o"}, {u'Ł', "L"},
      {u'ł', "l"},  {u'Đ', "D"},  {u'đ', "d"},  {u'Ð', "D"},  {u'ð', "d"},  {u'Ħ', "H"}, {u'ħ', "h"},
      {u'Ŧ', "T"},  {u'ŧ', "t"},  {u'ı', "i"},  {u'Þ', "TH"}, {u'þ', "th"}, {u'Ŋ', "N"}, {u'ŋ', "n"},
  };
  if (IstAsciiAlnum(c) || !c.isLetter()) return QString();
  for (const auto& e : kEigene)
    if (c.unicode() == e.zeichen) return QString::fromLatin1(e.basis);
  // Compatibility decomposition: the letters with the marks split off
  // (ë -> e + diaeresis), ligatures such as "ﬁ" or "ĳ" into their letters.
  QString basis;
  for (QChar teil : QString(c).normalized(QString::NormalizationForm_KD)) {
    if (IstAsciiAlnum(teil) && teil.isLetter())
      basis += teil;
    else if (!teil.isMark())
      return QString();
  }
  return basis;
}

QString FiltereText(const QString& text, int limit, bool erweitert) {
  // Most texts pass unchanged: they are shared, not copied.
  if (TextGueltig(text, limit, erweitert)) return text;
  QString ergebnis;
  ergebnis.reserve(text.size());
  for (QChar c : text) {
    if (IstGrundzeichen(c) || (erweitert && IstErweiterteZeichen(c)))
      ergebnis += c;
    else
      ergebnis += Ersatz(c);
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
  QString ergebnis;
  ergebnis.reserve(text.size());
  for (QChar c : text) {
    // The batch keeps the German umlauts and ß.
    const QString basis = TabellenErsatz(c).isLetter() ? QString() : Grundbuchstaben(c);
    if (basis.isEmpty())
      ergebnis += c;
    else
      ergebnis += basis;
  }
  return ergebnis;
}

QString FiltereKennung(const QString& text, int limit, bool mitLeerzeichen) {
  if (KennungGueltig(text, limit, mitLeerzeichen)) return text;
  QString ergebnis;
  ergebnis.reserve(text.size());
  for (QChar c : text) {
    if (IstAsciiAlnum(c) || IstSatzzeichen(c) || c == u' ')
      ergebnis += c;
    else
      ergebnis += Ersatz(c);
  }
  if (!mitLeerzeichen) ergebnis.replace(u' ', u'-');
  while (ergebnis.contains(QLatin1String("//"))) ergebnis.replace(QLatin1String("//"), QLatin1String("/"));
  return OhneRandSchraegstrich(Gekuerzt(OhneRandSchraegstrich(std::move(ergebnis)), limit));
}

TKennungsfehler PruefeKennung(const QString& text, int limit, bool mitLeerzeichen) {
  for (QChar c : text)
    if (!IstAsciiAlnum(c) && !IstSatzzeichen(c) && !(mitLeerzeichen && c == u' ')) return TKennungsfehler::Zeichen;
  if (text.startsWith(u'/') || text.endsWith(u'/') || text.contains(QLatin1String("//")))
    return TKennungsfehler::Schraegstrich;
  if (limit >= 0 && text.size() > limit) return TKennungsfehler::Laenge;
  return TKennungsfehler::Keiner;
}

bool KennungGueltig(const QString& text, int limit, bool mitLeerzeichen) {
  return PruefeKennung(text, limit, mitLeerzeichen) == TKennungsfehler::Keiner;
}
