#include "payments/U_Auszugsabgleich.h"

#include "base/U_Datum.h"
#include "base/U_Zeichensatz.h"
#include "core/U_Mitglied.h"
#include "core/U_OLA.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>

#include <cmath>

namespace {

QString OhneLeer(const QString& text) { return QString(text).remove(u' ').toUpper(); }

// A name in the form banks print it, for comparison: capitals, letters and
// digits only, the words sorted ("Müller, Eva" and "Eva Müller" alike).
QString Namensform(const QString& name) {
  static const QRegularExpression trenner(QStringLiteral("[^\\w]+"), QRegularExpression::UseUnicodePropertiesOption);
  QStringList woerter = Cp1252::Gross(name).split(trenner, Qt::SkipEmptyParts);
  woerter.sort();
  return woerter.join(u' ');
}

qint64 BeitragCent(const TMitglied& m, qint32 datum) {
  const float beitrag = m.Beitrag(datum, false);
  return beitrag < 0 ? -1 : std::llround(double(beitrag) * 100.0);
}

class TAbgleich {
 public:
  TAbgleich(const TOLA& db, qint32 datum) : FDb(db), FDatum(datum) {
    for (const auto& m : db.Mitglieder) {
      if (m->Konto) {
        if (!m->Konto->Mandatsreferenz.trimmed().isEmpty())
          FNachMandat.insert(OhneLeer(m->Konto->Mandatsreferenz), m.get());
        if (!m->Konto->IBAN.trimmed().isEmpty()) FNachIBAN.insert(OhneLeer(m->Konto->IBAN), m.get());
      }
      FNachName.insert(Namensform(m->Vorname + u' ' + m->Nachname), m.get());
    }
  }

  TAbgleichVorschlag Vorschlag(const TAuszugsposten& p) const {
    switch (ArtDesPostens(p)) {
      case TAbgleichArt::Ruecklastschrift: return Ruecklastschrift(p);
      case TAbgleichArt::Ueberweisung: return Ueberweisung(p);
      case TAbgleichArt::NichtZugeordnet: break;
    }
    return {};
  }

 private:
  static TAbgleichVorschlag Fund(TAbgleichArt art, const TMitglied* m, int sicherheit, const QString& wie) {
    TAbgleichVorschlag v;
    v.Art = art;
    v.Mitgliedsnummer = m->Mitgliedsnummer;
    v.Sicherheit = sicherheit;
    v.Begruendung = wie;
    return v;
  }

  // The member a number names is the one collected from, unless mandate or
  // account of the entry say otherwise (members renumbered since).
  static bool PasstZumKonto(const TMitglied& m, const TAuszugsposten& p) {
    if (!m.Konto) return p.Mandatsreferenz.isEmpty() && p.IBAN.isEmpty();
    const TMitgliedskonto& k = *m.Konto;
    if (!p.Mandatsreferenz.trimmed().isEmpty())
      return OhneLeer(p.Mandatsreferenz) == OhneLeer(k.Mandatsreferenz) ||
             OhneLeer(p.Mandatsreferenz) == OhneLeer(k.EingezogenMandatsreferenz);
    if (!p.IBAN.trimmed().isEmpty())
      return OhneLeer(p.IBAN) == OhneLeer(k.IBAN) || OhneLeer(p.IBAN) == OhneLeer(k.EingezogenIBAN);
    return true;
  }

  TAbgleichVorschlag Ruecklastschrift(const TAuszugsposten& p) const {
    const TAbgleichArt art = TAbgleichArt::Ruecklastschrift;
    quint16 nummer = 0;
    qint32 einzug = 0;
    if (LiesEigeneEndToEndId(p.EndToEndId, nummer, einzug)) {
      if (const TMitglied* m = FDb.MitgliedNr(nummer).Mitglied; m && PasstZumKonto(*m, p)) {
        TAbgleichVorschlag v = Fund(art, m, 98, QStringLiteral("Ende-zu-Ende-Referenz"));
        v.Einzugsdatum = einzug;
        return v;
      }
    }
    if (const TMitglied* m = FNachMandat.value(OhneLeer(p.Mandatsreferenz)); m && !p.Mandatsreferenz.isEmpty())
      return Fund(art, m, BeitragCent(*m, FDatum) == p.Cent ? 90 : 80, QStringLiteral("Mandatsreferenz und Betrag"));
    if (const TMitglied* m = FNachIBAN.value(OhneLeer(p.IBAN)); m && !p.IBAN.isEmpty())
      return Fund(art, m, BeitragCent(*m, FDatum) == p.Cent ? 70 : 50, QStringLiteral("IBAN und Betrag"));
    TAbgleichVorschlag v;
    v.Art = art;
    return v;  // a return nobody can be found for: listed, not applied
  }

  TAbgleichVorschlag Ueberweisung(const TAuszugsposten& p) const {
    const TAbgleichArt art = TAbgleichArt::Ueberweisung;
    // "Mitglied 17", "Mitgl.-Nr. 17", "Mitgliedsnummer: 0017", "Nr. 17".
    static const QRegularExpression nummer(
        QStringLiteral("(?:MITGLIED(?:SNUMMER|SNR\\.?)?|MITGL\\.?(?:-?NR\\.?)?|NR\\.?)\\s*:?\\s*(\\d{1,5})\\b"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch treffer = nummer.match(p.Verwendungszweck);
    if (treffer.hasMatch()) {
      const int n = treffer.captured(1).toInt();
      if (const TMitglied* m = n > 0 && n <= 65535 ? FDb.MitgliedNr(quint16(n)).Mitglied : nullptr)
        return Fund(art, m, m->Zahlart == zaRechnung ? 90 : 75, QStringLiteral("Mitgliedsnummer im Verwendungszweck"));
    }
    for (const TMitglied* m : FNachName.values(Namensform(p.Name)))
      if (m->Zahlart == zaRechnung && BeitragCent(*m, FDatum) == p.Cent)
        return Fund(art, m, 75, QStringLiteral("Name und Betrag"));
    if (const TMitglied* m = FNachIBAN.value(OhneLeer(p.IBAN)); m && !p.IBAN.isEmpty())
      return Fund(art, m, m->Zahlart == zaRechnung ? 60 : 40, QStringLiteral("IBAN"));
    return {};
  }

  const TOLA& FDb;
  qint32 FDatum;
  QHash<QString, const TMitglied*> FNachMandat, FNachIBAN;
  QMultiHash<QString, const TMitglied*> FNachName;
};

}  // namespace

bool LiesEigeneEndToEndId(const QString& id, quint16& nummer, qint32& einzugsdatum) {
  static const QRegularExpression muster(QStringLiteral("^(\\d{1,5})-(\\d{8})-\\d{1,9}$"));
  const QRegularExpressionMatch m = muster.match(id.trimmed());
  if (!m.hasMatch()) return false;
  const int n = m.captured(1).toInt();
  const QDate tag = QDate::fromString(m.captured(2), QStringLiteral("yyyyMMdd"));
  if (n < 1 || n > 65535 || !tag.isValid()) return false;
  nummer = quint16(n);
  einzugsdatum = TagNachDatum(tag);
  return true;
}

std::vector<TAbgleichVorschlag> GleicheAuszugAb(const TKontoauszug& auszug, const TOLA& datenbank, qint32 datum) {
  const TAbgleich abgleich(datenbank, datum);
  std::vector<TAbgleichVorschlag> vorschlaege;
  vorschlaege.reserve(auszug.Posten.size());
  for (std::size_t i = 0; i < auszug.Posten.size(); ++i) {
    TAbgleichVorschlag v = abgleich.Vorschlag(auszug.Posten[i]);
    v.Posten = i;
    vorschlaege.push_back(v);
  }
  return vorschlaege;
}

std::vector<TAbgleichVorschlag> GleicheAuszugAb(const TKontoauszug& auszug, const TOLA& datenbank) {
  const qint32 stichtag = datenbank.Stammdaten.BeitragsStichtag;
  return GleicheAuszugAb(auszug, datenbank, stichtag > 0 ? stichtag : Heute());
}

QString FremdesKontoHinweis(const TKontoauszug& auszug, const TOLA& db) {
  const QString konto = OhneLeer(auszug.KontoIBAN);
  if (konto.isEmpty()) return {};
  const auto ohneNullen = [](QString text) {
    while (text.startsWith(u'0')) text.remove(0, 1);
    return text;
  };
  const QString blz = konto.section(u'/', 0, 0), nummer = ohneNullen(konto.section(u'/', 1));
  bool vereinHatKonten = false;
  const TVereinskontenListe& konten = db.Stammdaten.Vereinskonten;
  for (int i = 0; i < konten.Anzahl(); ++i) {
    const TVereinskonto& k = konten[i];
    const QString iban = OhneLeer(k.IBAN);
    // A German IBAN holds bank code and account number.
    const QString ibanBlz = iban.startsWith(QLatin1String("DE")) ? iban.mid(4, 8) : QString();
    const QString ibanNummer = iban.startsWith(QLatin1String("DE")) ? ohneNullen(iban.mid(12)) : QString();
    vereinHatKonten = vereinHatKonten || !iban.isEmpty() || !k.Kontonummer.trimmed().isEmpty();
    if (!iban.isEmpty() && iban == konto) return {};
    if (konto.contains(u'/') && !nummer.isEmpty() &&
        ((blz == ibanBlz && nummer == ibanNummer) ||
         (blz == k.Bankleitzahl.trimmed() && nummer == ohneNullen(k.Kontonummer.trimmed()))))
      return {};
  }
  if (!vereinHatKonten) return {};
  return QStringLiteral("Der Kontoauszug ist für das Konto %1, das keines der Vereinskonten ist. Bitte prüfen Sie, "
                        "ob Sie den richtigen Auszug geöffnet haben.")
      .arg(auszug.KontoIBAN.trimmed());
}

TAbgleichArt ArtDesPostens(const TAuszugsposten& p) {
  if (p.IstRuecklastschrift()) return TAbgleichArt::Ruecklastschrift;
  if (p.Gutschrift && !p.Storno && p.Waehrung == QLatin1String("EUR")) return TAbgleichArt::Ueberweisung;
  return TAbgleichArt::NichtZugeordnet;
}

TMitglied* MitgliedZurEingabe(const TOLA& db, const QString& eingabe, QString& fehler) {
  const QString text = eingabe.trimmed();
  if (text.isEmpty()) {
    fehler = QStringLiteral("Bitte geben Sie eine Mitgliedsnummer oder einen Namen ein.");
    return nullptr;
  }
  bool zahl = false;
  const uint nummer = text.toUInt(&zahl);
  if (zahl) {
    TMitglied* m = nummer >= 1 && nummer <= 65535 ? db.MitgliedNr(quint16(nummer)).Mitglied : nullptr;
    if (!m) fehler = QStringLiteral("Es gibt kein Mitglied mit der Nummer %1.").arg(text);
    return m;
  }
  const QString gesucht = Namensform(text);
  const QString anfang = Cp1252::Gross(text);
  std::vector<TMitglied*> genau, beginnt;
  for (const auto& m : db.Mitglieder) {
    if (Namensform(m->Vorname + u' ' + m->Nachname) == gesucht) genau.push_back(m.get());
    if (Cp1252::Gross(m->Nachname).startsWith(anfang)) beginnt.push_back(m.get());
  }
  const std::vector<TMitglied*>& treffer = genau.empty() ? beginnt : genau;
  if (treffer.size() == 1) return treffer.front();
  fehler = treffer.empty() ? QStringLiteral("Kein Mitglied heißt \"%1\".").arg(text)
                           : QStringLiteral("Zu \"%1\" passen %2 Mitglieder; bitte geben Sie die Mitgliedsnummer ein.")
                                 .arg(text)
                                 .arg(treffer.size());
  return nullptr;
}

QString AbgleichArtText(TAbgleichArt art) {
  switch (art) {
    case TAbgleichArt::Ruecklastschrift: return QStringLiteral("Rücklastschrift");
    case TAbgleichArt::Ueberweisung: return QStringLiteral("Überweisung");
    case TAbgleichArt::NichtZugeordnet: break;
  }
  return QStringLiteral("nicht zugeordnet");
}
