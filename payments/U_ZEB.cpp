#include "payments/U_ZEB.h"
#include "base/U_Datei.h"

#include "base/U_Zeichensatz.h"
#include "base/U_Allgemein.h"
#include "base/U_Datum.h"
#include "base/U_Interaktion.h"

#include <QCollator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

using namespace ZebDatei;

namespace {

// ---- field coding ----

QString LiesKurz(const QByteArray& satz, int pos, int laenge) {
  const int n = std::min<int>(static_cast<unsigned char>(satz[pos]), laenge);
  return Cp1252::Dekodiere(satz.constData() + pos + 1, n);
}

// Writes the short string unless the record holds exactly that text, so an
// unchanged field keeps the bytes after its text.
void SetzeKurz(QByteArray& satz, int pos, int laenge, const QString& text) {
  const QByteArray bytes = Cp1252::Kodiere(text).left(laenge);
  if (static_cast<unsigned char>(satz[pos]) == bytes.size() &&
      std::memcmp(satz.constData() + pos + 1, bytes.constData(), static_cast<size_t>(bytes.size())) == 0)
    return;
  satz[pos] = static_cast<char>(bytes.size());
  std::memcpy(satz.data() + pos + 1, bytes.constData(), static_cast<size_t>(bytes.size()));
}

float LiesSingle(const QByteArray& satz, int pos) {
  const quint32 bits = qFromLittleEndian<quint32>(satz.constData() + pos);
  float wert;
  std::memcpy(&wert, &bits, 4);
  return std::isfinite(wert) ? wert : 0.0f;
}

// Writes the amount unless the record holds that value already.
void SetzeSingle(QByteArray& satz, int pos, float wert) {
  quint32 bits;
  std::memcpy(&bits, &wert, 4);
  const quint32 alt = qFromLittleEndian<quint32>(satz.constData() + pos);
  if (alt == bits || (LiesSingle(satz, pos) == wert && wert != 0.0f)) return;
  qToLittleEndian(bits, satz.data() + pos);
}

int Zweckposition(int zeile) { return PosZweck + Feldabstand * (zeile - 1); }

bool HatKennung(const QByteArray& satz, const char* kennung) {
  const size_t n = std::strlen(kennung);
  return static_cast<unsigned char>(satz[0]) == n && std::memcmp(satz.constData() + 1, kennung, n) == 0;
}

QByteArray LeererRohsatz() { return QByteArray(Satzlaenge, '\0'); }

void Fehler(const QString& text) { Meldung(text, mtFehler, kOK); }

QString Schreibfehler(const QString& name) { return QStringLiteral("Schreibfehler in \"%1\".").arg(name); }

// A bank code or account number as a decimal integer.
qint64 Ziffernwert(const QString& text) {
  bool ok = !text.isEmpty() && text.size() <= 18 && IstGanzzahl(text);
  const qint64 wert = ok ? text.toLongLong(&ok) : 0;
  if (!ok) throw EKonvertierungsfehler(u'\'' + text + QStringLiteral("' ist keine gültige Ganzzahl."));
  return wert;
}

}  // namespace

// ---- records ----

void TZEBBuchung::KodiereIn(QByteArray& satz) const {
  if (satz.size() != Satzlaenge) satz = LeererRohsatz();
  SetzeKurz(satz, PosName, FeldLaenge, Kontoinhaber);
  SetzeKurz(satz, PosBLZ, BLZLaenge, Bankleitzahl);
  SetzeKurz(satz, PosKonto, KontoLaenge, Kontonummer);
  SetzeSingle(satz, PosBetrag, Betrag);
  for (int k = 1; k <= Zweckzeilen; ++k) SetzeKurz(satz, Zweckposition(k), FeldLaenge, Zeile(k));
}

TZEBBuchung TZEBBuchung::Dekodiere(const QByteArray& satz) {
  TZEBBuchung b;
  if (satz.size() != Satzlaenge) return b;
  b.Kontoinhaber = LiesKurz(satz, PosName, FeldLaenge);
  b.Bankleitzahl = LiesKurz(satz, PosBLZ, BLZLaenge);
  b.Kontonummer = LiesKurz(satz, PosKonto, KontoLaenge);
  b.Betrag = LiesSingle(satz, PosBetrag);
  for (int k = 1; k <= Zweckzeilen; ++k) b.Zeile(k) = LiesKurz(satz, Zweckposition(k), FeldLaenge);
  return b;
}

void TZEBStammsatz::KodiereIn(QByteArray& satz) const {
  if (satz.size() != Satzlaenge) satz = LeererRohsatz();
  SetzeKurz(satz, PosName, FeldLaenge, Kennung);
  SetzeKurz(satz, PosBLZ, BLZLaenge, Bankleitzahl);
  SetzeKurz(satz, PosKonto, KontoLaenge, Kontonummer);
  SetzeKurz(satz, PosReferenz, FeldLaenge, Referenznummer);
  SetzeKurz(satz, PosVerein, FeldLaenge, Vereinsbezeichnung);
  SetzeKurz(satz, PosBank, FeldLaenge, Bankname);
  SetzeKurz(satz, PosBeschreibung, FeldLaenge, Beschreibung.left(FeldLaenge));
  SetzeKurz(satz, PosBeschreibung + Feldabstand, FeldLaenge, Beschreibung.mid(FeldLaenge, FeldLaenge));
}

TZEBStammsatz TZEBStammsatz::Dekodiere(const QByteArray& satz) {
  TZEBStammsatz s;
  if (satz.size() != Satzlaenge) return s;
  s.Kennung = LiesKurz(satz, PosName, FeldLaenge);
  s.Bankleitzahl = LiesKurz(satz, PosBLZ, BLZLaenge);
  s.Kontonummer = LiesKurz(satz, PosKonto, KontoLaenge);
  s.Referenznummer = LiesKurz(satz, PosReferenz, FeldLaenge);
  s.Vereinsbezeichnung = LiesKurz(satz, PosVerein, FeldLaenge);
  s.Bankname = LiesKurz(satz, PosBank, FeldLaenge);
  s.Beschreibung = LiesKurz(satz, PosBeschreibung, FeldLaenge) +
                   LiesKurz(satz, PosBeschreibung + Feldabstand, FeldLaenge);
  return s;
}

// ---- the file ----

std::unique_ptr<TZEB> TZEB::Oeffne(const QString& name) {
  if (!QFileInfo(name).isFile()) {
    Fehler(QStringLiteral("Die Datei \"%1\" existiert nicht.").arg(name));
    return nullptr;
  }
  std::unique_ptr<TZEB> zeb(new TZEB);
  if (!zeb->OeffneDatei(name)) return nullptr;
  return zeb;
}

bool TZEB::OeffneDatei(const QString& name) {
  QFile datei(name);
  if (!datei.open(QIODevice::ReadWrite)) {
    Fehler(QStringLiteral("Datei kann nicht geöffnet werden."));
    return false;
  }
  const qint64 saetze = datei.size() / Satzlaenge;
  if (saetze > HoechstSaetze) {
    Fehler(QStringLiteral("Die Datei \"%1\" hat mehr als %2 Datensätze und kann nicht bearbeitet werden.")
               .arg(name)
               .arg(HoechstSaetze));
    return false;
  }
  const QByteArray alles = datei.readAll();
  if (alles.size() != datei.size()) {
    Fehler(QStringLiteral("Datei kann nicht geöffnet werden."));
    return false;
  }
  const QByteArray stamm = alles.left(Satzlaenge);
  int art = 0;
  if (stamm.size() == Satzlaenge) {
    if (HatKennung(stamm, KennungLastschrift)) art = Lastschriften;
    else if (HatKennung(stamm, KennungGutschrift)) art = Gutschriften;
  }
  if (art == 0) {
    Fehler(QStringLiteral("Die Datei hat einen ungültigen Textschlüssel."));
    return false;
  }
  if (!AbgeschnittenTrotzdemLesen(name, alles.size(), Satzlaenge, saetze - 1, QStringLiteral("Buchungen"))) return false;
  FSaetze = alles.left(saetze * Satzlaenge);
  FRest = alles.mid(saetze * Satzlaenge);
  FDateiart = art;
  FDateiname = name;
  return true;
}

void TZEB::Schliessen() {
  FDateiname.clear();
  FDateiart = 0;
  FSaetze.clear();
  FRest.clear();
}

bool TZEB::IstDatei(const QString& name) const { return IstOffen() && GleicheDatei(name, FDateiname); }

namespace {

bool SchreibeAtomar(const QString& name, const QByteArray& saetze, const QByteArray& rest) {
  // Unbuffered: commit() does not report a failing final flush, so every
  // write has to reach the file (or fail) at once.
  return SchreibeDateiAtomar(
      name, [&](QIODevice& datei) { return SchreibeAlles(datei, saetze) && SchreibeAlles(datei, rest); });
}

}  // namespace

bool TZEB::SpeichernUnter(const QString& name) {
  if (!IstOffen() || !ZielKonflikt(name).isEmpty()) return false;
  if (!SchreibeAtomar(name, FSaetze, FRest)) {
    Fehler(QStringLiteral("Die Datei \"%1\" kann nicht angelegt werden.").arg(name));
    return false;
  }
  FDateiname = name;
  return true;
}

void TZEB::Uebernimm(QByteArray saetze) {
  if (!IstOffen()) throw EZEBFehler(QStringLiteral("Es ist keine Buchungsdatei geöffnet."));
  if (!SchreibeAtomar(FDateiname, saetze, FRest)) throw EZEBFehler(Schreibfehler(FDateiname));
  FSaetze = std::move(saetze);
}

void TZEB::PruefeNummer(int nummer) const {
  if (nummer < 0 || nummer >= AnzahlSaetze())
    throw EZEBFehler(QStringLiteral("Datensatz %1 liegt außerhalb der Datei.").arg(nummer));
}

QByteArray TZEB::Rohsatz(int nummer) const {
  PruefeNummer(nummer);
  return FSaetze.mid(qsizetype(nummer) * Satzlaenge, Satzlaenge);
}

TZEBStammsatz TZEB::LiesStammsatz() const { return TZEBStammsatz::Dekodiere(Rohsatz(0)); }

void TZEB::SchreibeStammsatz(const TZEBStammsatz& stamm) {
  QByteArray satz = Rohsatz(0);
  stamm.KodiereIn(satz);
  QByteArray neu = FSaetze;
  neu.replace(0, Satzlaenge, satz);
  Uebernimm(std::move(neu));
}

TZEBBuchung TZEB::LiesSatz(int nummer) const {
  if (nummer < 1) throw EZEBFehler(QStringLiteral("Datensatz %1 ist keine Buchung.").arg(nummer));
  return TZEBBuchung::Dekodiere(Rohsatz(nummer));
}

void TZEB::SchreibeSatz(int nummer, const TZEBBuchung& buchung) {
  if (nummer < 1) throw EZEBFehler(QStringLiteral("Datensatz %1 ist keine Buchung.").arg(nummer));
  QByteArray satz = Rohsatz(nummer);
  buchung.KodiereIn(satz);
  QByteArray neu = FSaetze;
  neu.replace(qsizetype(nummer) * Satzlaenge, Satzlaenge, satz);
  Uebernimm(std::move(neu));
}

bool TZEB::NeueBuchung() {
  if (AnzahlSaetze() >= HoechstSaetze) {
    Fehler(QStringLiteral("Die Buchungsliste ist voll: eine Datei nimmt höchstens %1 Datensätze auf.")
               .arg(HoechstSaetze));
    return false;
  }
  QByteArray satz = LeererRohsatz();
  TZEBBuchung().KodiereIn(satz);
  Uebernimm(FSaetze + satz);
  return true;
}

void TZEB::LoescheSatz(int nummer) {
  if (nummer < 1 || nummer >= AnzahlSaetze()) return;
  QByteArray neu = FSaetze;
  neu.remove(qsizetype(nummer) * Satzlaenge, Satzlaenge);
  Uebernimm(std::move(neu));
}

int TZEB::Suche(const QString& text, int erster) const {
  const QStringList woerter = Cp1252::Gross(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
  for (int i = std::max(1, erster); i < AnzahlSaetze(); ++i) {
    const TZEBBuchung b = LiesSatz(i);
    const QString inhalt = Cp1252::Gross(b.Kontoinhaber + b.Bankleitzahl + b.Kontonummer);
    if (std::all_of(woerter.begin(), woerter.end(), [&](const QString& w) { return inhalt.contains(w); }))
      return i;
  }
  return 0;
}

QString ZEBSortierText(int schluessel) {
  static const char* const texte[] = {"Nach Kontoinhaber...", "Nach Verwendungszweck...", "Nach Bankverbindung...",
                                      "Nach Betrag..."};
  return schluessel >= 1 && schluessel <= 4 ? QString::fromUtf8(texte[schluessel - 1]) : QString();
}

void TZEB::Sortiere(int schluessel) {
  const int n = AnzahlBuchungen();
  if (n < 2 || schluessel < 1 || schluessel > 4) return;
  TWartefenster warten(QStringLiteral("Sortiere Datensätze"));
  std::vector<TZEBBuchung> buchungen;
  buchungen.reserve(static_cast<size_t>(n));
  for (int i = 1; i <= n; ++i) buchungen.push_back(LiesSatz(i));
  WartenFortschritt(0.25);
  if (WartenAbgebrochen()) return;

  std::vector<int> folge(static_cast<size_t>(n));
  std::iota(folge.begin(), folge.end(), 0);
  if (schluessel == 4) {
    std::stable_sort(folge.begin(), folge.end(),
                     [&](int a, int b) { return buchungen[size_t(a)].Betrag < buchungen[size_t(b)].Betrag; });
  } else {
    // German case-sensitive collation, whatever the system's locale; the
    // second text decides between equal first ones.
    QCollator vergleich{QLocale(QLocale::German, QLocale::Germany)};
    vergleich.setCaseSensitivity(Qt::CaseSensitive);
    auto texte = [schluessel](const TZEBBuchung& b) -> std::pair<QString, QString> {
      switch (schluessel) {
        case 1: return {b.Kontoinhaber, QString()};
        case 2: return {b.Zeile(1), b.Zeile(2)};
        default: return {b.Bankleitzahl, b.Kontonummer};
      }
    };
    std::vector<std::pair<QCollatorSortKey, QCollatorSortKey>> schluesselText;
    schluesselText.reserve(buchungen.size());
    for (const TZEBBuchung& b : buchungen) {
      const auto [erster, zweiter] = texte(b);
      schluesselText.emplace_back(vergleich.sortKey(erster), vergleich.sortKey(zweiter));
    }
    std::stable_sort(folge.begin(), folge.end(), [&](int a, int b) {
      const auto& x = schluesselText[size_t(a)];
      const auto& y = schluesselText[size_t(b)];
      const int erst = x.first.compare(y.first);
      return erst != 0 ? erst < 0 : x.second.compare(y.second) < 0;
    });
  }
  WartenFortschritt(0.75);
  if (WartenAbgebrochen()) return;
  QByteArray neu = FSaetze.left(Satzlaenge);
  neu.reserve(FSaetze.size());
  for (int i : folge) neu.append(FSaetze.constData() + qsizetype(i + 1) * Satzlaenge, Satzlaenge);
  Uebernimm(std::move(neu));
}

qint64 ZEBCent(float betrag) { return std::llround(static_cast<double>(betrag) * 100.0); }

TZEBSumme TZEB::Summiere() const {
  TZEBSumme summe;
  summe.Buchungen = AnzahlBuchungen();
  for (int i = 1; i <= summe.Buchungen; ++i) {
    const TZEBBuchung b = LiesSatz(i);
    summe.Bankleitzahlen += Ziffernwert(b.Bankleitzahl);
    summe.Kontonummern += Ziffernwert(b.Kontonummer);
    summe.BetraegeCent += ZEBCent(b.Betrag);
  }
  return summe;
}

void TZEB::SchreibeAlle(const std::vector<TZEBBuchung>& buchungen) {
  if (static_cast<int>(buchungen.size()) != AnzahlBuchungen())
    throw EZEBFehler(QStringLiteral("Die Zahl der Buchungen stimmt nicht."));
  QByteArray neu = FSaetze;
  for (int i = 1; i <= AnzahlBuchungen(); ++i) {
    QByteArray satz = Rohsatz(i);
    buchungen[size_t(i - 1)].KodiereIn(satz);
    neu.replace(qsizetype(i) * Satzlaenge, Satzlaenge, satz);
  }
  Uebernimm(std::move(neu));
}

bool ZEBBetragLesen(const QString& text, float& betrag) {
  static const QRegularExpression muster(QStringLiteral("^(\\d+(,\\d*)?|,\\d+)$"));
  if (!muster.match(text).hasMatch()) return false;
  QString punkt = text;
  punkt.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  const double wert = punkt.toDouble(&ok);
  if (!ok || !std::isfinite(wert) || wert > 3.0e38) return false;
  betrag = static_cast<float>(wert);
  return true;
}

// ---- mass change ----

TZweckAenderung TZweckAenderung::Vorgabe() {
  TZweckAenderung a;
  a.Felder.fill(QStringLiteral("#"));
  a.Felder[1] = QStringLiteral("Ab 2015 erfolgt der Einzug");
  a.Felder[2] = QStringLiteral("per SEPA zum 10. Feb.");
  a.Felder[3] = QStringLiteral("Mandatsref %SEPA%");
  a.Felder[4] = QStringLiteral("GI-ID DE98ZZZ09999999999");
  return a;
}

TZEBBuchung AendereBuchung(const TZEBBuchung& buchung, const TZweckAenderung& aenderung, float betrag) {
  TZEBBuchung b = buchung;
  int versatz = 0;
  if (aenderung.Anfuegen)
    for (int k = 2; k <= Zweckzeilen; ++k)
      if (b.Zeile(k).isEmpty()) {
        versatz = k - 2;
        break;
      }
  QString referenz;
  if (b.Zeile(14).left(5) == QStringLiteral("#SEPA")) {
    referenz = b.Zeile(14).mid(5, 21);
    b.Zeile(14).clear();
  }
  auto eingesetzt = [&referenz](const QString& feld) {
    QString text = feld;
    text.replace(QStringLiteral("%SEPA%"), referenz, Qt::CaseInsensitive);
    return text.left(FeldLaenge);
  };
  const QString keine = QStringLiteral("#");
  if (aenderung.Betrag != keine) b.Betrag = betrag;
  if (aenderung.Felder[0] != keine) b.Zeile(1) = eingesetzt(aenderung.Felder[0]);
  for (int j = 2; j <= Zweckzeilen; ++j) {
    const QString& feld = aenderung.Felder[size_t(j - 1)];
    if (feld != keine && j + versatz <= Zweckzeilen) b.Zeile(j + versatz) = eingesetzt(feld);
  }
  return b;
}

bool SetzeVerwendungszwecke(TZEB& zeb, const TZweckAenderung& aenderung) {
  float betrag = 0;
  if (aenderung.Betrag != QStringLiteral("#") && !ZEBBetragLesen(aenderung.Betrag, betrag)) {
    Fehler(QStringLiteral("Bitte geben Sie einen gültigen Buchungsbetrag ein!"));
    return false;
  }
  std::vector<TZEBBuchung> buchungen;
  buchungen.reserve(static_cast<size_t>(zeb.AnzahlBuchungen()));
  for (int i = 1; i <= zeb.AnzahlBuchungen(); ++i) buchungen.push_back(AendereBuchung(zeb.LiesSatz(i), aenderung, betrag));
  zeb.SchreibeAlle(buchungen);
  return true;
}
