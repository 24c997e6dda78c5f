/*
 * Backs the two edit dialogs for a contribution class and a club account. Each constructor turns
 * the referenced object into text values in Werte; Speichern runs the character check, then
 * Pruefen (key present and unique, values readable or bank data confirmed, and a question when a
 * used key changes), and only then writes into the referenced object. Shared helpers format and
 * read amounts the German way, normalise keys, and count the members that use a key.
 */
#include "config/U_StammdatenformularKlassen.h"

#include "base/U_Zeichensatz.h"
#include "payments/U_Bank.h"
#include "base/U_Allgemein.h"
#include "base/U_Interaktion.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace {

const QString kFehlerBeimSpeichern = QStringLiteral("Fehler beim Speichern, bitte überprüfen Sie alle Angaben!");
const QString kKeinSchluessel = QStringLiteral("Geben Sie bitte einen Schlüssel an.");

bool Fehler(const QString& text) {
  Meldung(text, mtFehler, kOK);
  return false;
}

QLocale Deutsch() {
  // Group separators are left out, so 1234.5 shows as "1234,50", not "1.234,50".
  QLocale deutsch(QLocale::German, QLocale::Germany);
  deutsch.setNumberOptions(QLocale::OmitGroupSeparator);
  return deutsch;
}

// Asks before a key that members use changes; true when it may change.
bool UmschluesselnErlaubt(const QString& art, const QString& alt, int nutzer) {
  // An unused key may change without a question.
  if (nutzer == 0) return true;
  const QString text = art + QStringLiteral(" \"") + alt + QStringLiteral("\" wird von ") +
                       Stammdatenformular::MitgliederText(nutzer) +
                       QStringLiteral(" verwendet. Diese Mitglieder behalten den bisherigen Schlüssel und verweisen "
                                      "danach auf keinen gültigen Eintrag mehr.\r\n\r\n"
                                      "Möchten Sie den Schlüssel trotzdem ändern?");
  // Only Yes allows the change; the default second button is No.
  return Meldung(text, mtFrage, kJa | kNein, 2) == erJa;
}

}  // namespace

namespace Stammdatenformular {

// Two decimals with a decimal comma, e.g. 12.5 shows as "12,50".
QString BetragText(float betrag) { return Deutsch().toString(double(betrag), 'f', 2); }

bool LeseBetrag(const QString& text, float& betrag) {
  bool ok = false;
  // Read with the German locale, so "12,50" gives 12.5. Non-finite values and values beyond the
  // float range are refused, so the float conversion cannot overflow.
  const double wert = QLocale(QLocale::German, QLocale::Germany).toDouble(text.trimmed(), &ok);
  if (!ok || !std::isfinite(wert) || std::fabs(wert) > double(std::numeric_limits<float>::max())) return false;
  betrag = float(wert);
  return true;
}

// Trimmed, uppercased and cut to MaxSchluessellaenge characters, e.g. " ab " becomes "AB".
QString Schluessel(const QString& text) { return Cp1252::Gross(text.trimmed()).left(MaxSchluessellaenge); }

QString MitgliederText(int anzahl) {
  // "1 Mitglied", otherwise e.g. "3 Mitgliedern", fitting the messages' "von …".
  return QString::number(anzahl) + (anzahl == 1 ? QStringLiteral(" Mitglied") : QStringLiteral(" Mitgliedern"));
}

int NutzerDerBeitragsklasse(const TOLA& datenbank, const QString& schluessel) {
  // A blank key counts no users, so a new entry never causes a question; otherwise the comparison
  // is exact.
  if (schluessel.trimmed().isEmpty()) return 0;
  int anzahl = 0;
  for (const auto& m : datenbank.Mitglieder)
    if (m->Beitragsschluessel == schluessel) ++anzahl;
  return anzahl;
}

int NutzerDesVereinskontos(const TOLA& datenbank, const QString& schluessel) {
  if (schluessel.trimmed().isEmpty()) return 0;
  int anzahl = 0;
  for (const auto& m : datenbank.Mitglieder)
    if (m->Konto && m->Konto->Empfaengerkonto == schluessel) ++anzahl;
  return anzahl;
}

QString Familieninfo() {
  return QStringLiteral(
      "Familienbeitrag bedeutet, daß das zahlungspflichtige Mitglied einen festen Beitrag zu zahlen hat und zwar für "
      "alle weiteren Mitglieder, für die er den Beitrag bezahlt und die ebenfalls in der selben Beitragsklasse sind. "
      "Der Betrag bleibt also unabhängig von der Anzahl der mitfinanzierten Mitglieder konstant.\r\n\r\n"
      "Weiterhin kann angegeben werden, ob innerhalb eines Familienbeitrags nur eine bestimmte bzw. maximale Anzahl "
      "an erwachsenen Mitgliedern (standardmäßig ab dem 18. Lebensjahr) auftreten darf. Wird die Zahl überschritten, "
      "meldet dies OLA bei der Beitragsberechnung.\r\n\r\n"
      "Die Beschränkung von erwachsenen Mitgliedern in einer Familienbeitragsklasse bezieht sich nur auf die jeweilige "
      "Beitragsklasse, andere Beitragsklassen - auch Familienbeiträge - werden gesondert gezählt. Somit ist es "
      "möglich, verschiedene Familienbeiträge mit unterschiedlichen Beschränkungen zu definieren.\r\n\r\n"
      "Mitfinanzierte Mitglieder, die eine andere Beitragsklasse aufweisen, werden wie gewöhnlich addiert und gehören "
      "nicht zum Familienbeitrag.");
}

}  // namespace Stammdatenformular

using namespace Stammdatenformular;

// ---- contribution class -------------------------------------------------------------

TBeitragsklassenformular::TBeitragsklassenformular(TOLA& datenbank, TBtrKlasse& klasse)
    : FDatenbank(datenbank), FKlasse(klasse) {
  TBeitragsklassenwerte& w = Werte;
  w.Schluessel = klasse.Schluessel;
  w.Bezeichnung = klasse.Bezeichnung;
  // A stored mode out of range is shown as 0.
  w.Teilberechnung = klasse.Teilberechnung < AnzahlTeilberechnungen ? klasse.Teilberechnung : 0;
  w.FaktorText = klasse.FaktorText;
  w.Familienbeitrag = klasse.Familienbeitrag;
  // At least one row is shown, even for a class without age classes.
  w.Anzahl = qBound(1, klasse.AnzahlAltersklassen(), MaxAltersklassen);
  w.Hoechstzahl = klasse.FamilienMax > 0;
  w.FesteZahl = klasse.FamilienIst > 0;
  // Both stored counts feed the one number box, bounded to 1..9; with neither set it shows 1.
  w.Zahl = qBound(1, klasse.FamilienMax + klasse.FamilienIst, 9);
  w.ErwachsenAlter = qMin<int>(klasse.FamilienAlter, 99);
  for (int i = 0; i < MaxAltersklassen && i < klasse.AnzahlAltersklassen(); ++i) {
    const TAltKlasse& a = *klasse.Altersklassen[size_t(i)];
    // Upper ages above 150 are shown as 150; amounts become text through BetragText.
    w.Zeilen[size_t(i)] = {qMin<int>(a.BisAlter, 150), a.Verwendungszweck, BetragText(a.Betrag)};
  }
  // A family class keeps its amount in the first age class; it moves to the family fields and row
  // 0 is cleared.
  if (klasse.Familienbeitrag) {
    w.FamilienText = w.Zeilen[0].Verwendungszweck;
    w.FamilienBetrag = w.Zeilen[0].Betrag;
    w.Zeilen[0] = {};
  }
}

// An object with a blank key counts as new, which selects title, button and the skip of the
// re-keying question.
bool TBeitragsklassenformular::IstNeu() const { return FKlasse.Schluessel.trimmed().isEmpty(); }

QString TBeitragsklassenformular::Titel() const {
  return IstNeu() ? QStringLiteral("Beitragsklasse hinzufügen") : QStringLiteral("Beitragsklasse bearbeiten");
}

QString TBeitragsklassenformular::Bestaetigung() const {
  return IstNeu() ? QStringLiteral("Hinzufügen") : QStringLiteral("OK");
}

// Row 0 starts at age 0; each later row starts one past the row above, e.g. row 0 up to 17 makes
// row 1 start at 18.
int TBeitragsklassenformular::VonAlter(int zeile) const {
  if (zeile <= 0 || zeile >= MaxAltersklassen) return 0;
  return Werte.Zeilen[size_t(zeile - 1)].BisAlter + 1;
}

bool TBeitragsklassenformular::WerteLesbar() const {
  const TBeitragsklassenwerte& w = Werte;
  // Returns false without a message; Pruefen shows the general one.
  if (w.Teilberechnung < 0 || w.Teilberechnung >= AnzahlTeilberechnungen) return false;
  if (w.Zahl < 1 || w.Zahl > 9 || w.ErwachsenAlter < 0 || w.ErwachsenAlter > 99) return false;
  float betrag = 0;
  // A family class checks only the family amount; the rows are ignored.
  if (w.Familienbeitrag) return LeseBetrag(w.FamilienBetrag, betrag);
  if (w.Anzahl < 1 || w.Anzahl > MaxAltersklassen) return false;
  // Rows up to 17 and 64 pass; a second row up to 10 fails, since 10 is below its start of 18.
  for (int i = 0; i < w.Anzahl; ++i) {
    const TAltersklassenzeile& z = w.Zeilen[size_t(i)];
    // consecutive ranges in ascending order, as the age lookup expects
    if (z.BisAlter < VonAlter(i) || z.BisAlter > 150) return false;
    if (!LeseBetrag(z.Betrag, betrag)) return false;
  }
  return true;
}

bool TBeitragsklassenformular::Pruefen() {
  // Both sides are normalised before comparing, and the class itself is skipped by address.
  const QString schluessel = Schluessel(Werte.Schluessel);
  if (schluessel.isEmpty()) return Fehler(kKeinSchluessel);
  for (int i = 0; i < FDatenbank.Stammdaten.Beitragsklassen.Anzahl(); ++i) {
    const TBtrKlasse& andere = FDatenbank.Stammdaten.Beitragsklassen[i];
    if (&andere != &FKlasse && Schluessel(andere.Schluessel) == schluessel)
      return Fehler(QStringLiteral("Beitragsschlüssel existiert bereits. Wählen Sie einen anderen!"));
  }
  // Key checks, then readability, then the re-keying question, so it is asked only when everything
  // else passes.
  if (!WerteLesbar()) return Fehler(kFehlerBeimSpeichern);
  // The normalised new key is compared with the stored old one; a new class is never asked about.
  if (!IstNeu() && schluessel != FKlasse.Schluessel &&
      !UmschluesselnErlaubt(QStringLiteral("Die Beitragsklasse"), FKlasse.Schluessel,
                            NutzerDerBeitragsklasse(FDatenbank, FKlasse.Schluessel)))
    return false;
  return true;
}

bool TBeitragsklassenformular::Speichern() {
  if (!EingabeZeichenPruefen({{QStringLiteral("Schlüssel"), &Werte.Schluessel},
                              {QStringLiteral("Bezeichnung"), &Werte.Bezeichnung},
                              {QStringLiteral("Familienbeitrag"), &Werte.FamilienText}}))
    return false;
  if (!Pruefen()) return false;
  const TBeitragsklassenwerte& w = Werte;
  TBtrKlasse& k = FKlasse;
  // Fields are written in the same normalised form the checks used.
  k.Schluessel = Schluessel(w.Schluessel);
  k.Bezeichnung = w.Bezeichnung.trimmed();
  k.Teilberechnung = quint8(w.Teilberechnung);
  k.FaktorText = w.FaktorText;
  k.Familienbeitrag = w.Familienbeitrag;
  // The one number goes to the maximum or the fixed count according to its checkbox; an unchecked
  // one stores 0.
  k.FamilienMax = quint8(w.Hoechstzahl ? w.Zahl : 0);
  k.FamilienIst = quint8(w.FesteZahl ? w.Zahl : 0);
  k.FamilienAlter = quint8(w.ErwachsenAlter);
  // The age classes are rebuilt from the rows on every save.
  k.Altersklassen.clear();
  auto neue = [&k](const QString& text, const QString& betrag, int bisAlter) {
    TAltKlasse& a = k.NeueAltersklasse();
    a.Verwendungszweck = text;
    LeseBetrag(betrag, a.Betrag);  // readable: checked by Pruefen
    a.BisAlter = quint8(bisAlter);
  };
  if (w.Familienbeitrag) {
    // A family class is stored as a single age class with upper age 0.
    neue(w.FamilienText, w.FamilienBetrag, 0);
  } else {
    // Only the first Anzahl rows are stored; further rows are dropped.
    for (int i = 0; i < w.Anzahl; ++i) neue(w.Zeilen[size_t(i)].Verwendungszweck, w.Zeilen[size_t(i)].Betrag,
                                            w.Zeilen[size_t(i)].BisAlter);
  }
  return true;
}

// ---- club account ---------------------------------------------------------------------

TKontoformular::TKontoformular(TOLA& datenbank, TVereinskonto& konto, TBank* bank)
    : FDatenbank(datenbank), FKonto(konto), FBank(bank) {
  Werte.Schluessel = konto.Schluessel;
  Werte.Bezeichnung = konto.Bezeichnung;
  Werte.Kontoinhaber = konto.Kontoinhaber;
  // Bank data are shown through the formatting helpers; Speichern converts them back.
  Werte.Bankleitzahl = BLZText(konto.Bankleitzahl);
  Werte.Kontonummer = KontoText(konto.Kontonummer);
  Werte.IBAN = IBANText(konto.IBAN);
  Werte.Glaeubigerident = konto.Glaeubigerident;
  Werte.Bankname = konto.Bankname;
}

bool TKontoformular::IstNeu() const { return FKonto.Schluessel.trimmed().isEmpty(); }

QString TKontoformular::Titel() const {
  return IstNeu() ? QStringLiteral("Vereinskonto hinzufügen") : QStringLiteral("Vereinskonto bearbeiten");
}

QString TKontoformular::Bestaetigung() const { return IstNeu() ? QStringLiteral("Hinzufügen") : QStringLiteral("OK"); }

bool TKontoformular::IBANVorschlagen() {
  // Only an empty IBAN field is filled; otherwise nothing changes and the result is false.
  if (!Werte.IBAN.trimmed().isEmpty()) return false;
  const QString iban = IBANVorschlag(FBank, Werte.Bankleitzahl, Werte.Kontonummer);
  if (iban.isEmpty()) return false;
  Werte.IBAN = iban;
  return true;
}

bool TKontoformular::InhaberVorschlagen() {
  // Not trimmed: a holder of spaces only counts as filled.
  if (!Werte.Kontoinhaber.isEmpty()) return false;
  Werte.Kontoinhaber = FDatenbank.Stammdaten.Vereinsbezeichnung;
  return !Werte.Kontoinhaber.isEmpty();
}

bool TKontoformular::BanknameVorschlagen() {
  // Needs an open bank; the name is looked up from bank code and IBAN without spaces.
  if (!Werte.Bankname.isEmpty() || !FBank || !FBank->Geoeffnet()) return false;
  Werte.Bankname = FBank->BanknameZu(OhneLeerzeichen(Werte.Bankleitzahl), OhneLeerzeichen(Werte.IBAN));
  return !Werte.Bankname.isEmpty();
}

bool TKontoformular::Pruefen() {
  const QString schluessel = Schluessel(Werte.Schluessel);
  if (schluessel.isEmpty()) return Fehler(kKeinSchluessel);
  for (int i = 0; i < FDatenbank.Stammdaten.Vereinskonten.Anzahl(); ++i) {
    const TVereinskonto& anderes = FDatenbank.Stammdaten.Vereinskonten[i];
    if (&anderes != &FKonto && Schluessel(anderes.Schluessel) == schluessel)
      return Fehler(QStringLiteral("Kontoschlüssel existiert bereits. Wählen Sie einen anderen!"));
  }
  // Bank data are checked only when a bank is open; without one this step passes.
  if (FBank && FBank->Geoeffnet() &&
      !FBank->FrageBankverbindung(OhneLeerzeichen(Werte.Bankleitzahl), OhneLeerzeichen(Werte.Kontonummer), false,
                                  OhneLeerzeichen(Werte.IBAN)))
    return false;
  if (!IstNeu() && schluessel != FKonto.Schluessel &&
      !UmschluesselnErlaubt(QStringLiteral("Das Vereinskonto"), FKonto.Schluessel,
                            NutzerDesVereinskontos(FDatenbank, FKonto.Schluessel)))
    return false;
  return true;
}

bool TKontoformular::Speichern() {
  if (!EingabeZeichenPruefen({{QStringLiteral("Schlüssel"), &Werte.Schluessel},
                              {QStringLiteral("Bezeichnung"), &Werte.Bezeichnung},
                              {QStringLiteral("Kontoinhaber"), &Werte.Kontoinhaber},
                              {QStringLiteral("Bankname"), &Werte.Bankname}}))
    return false;
  if (!Pruefen()) return false;
  TVereinskonto& k = FKonto;
  k.Schluessel = Schluessel(Werte.Schluessel);
  k.Bezeichnung = Werte.Bezeichnung.trimmed();
  // Holder and bank name are stored untrimmed, unlike key and designation.
  k.Kontoinhaber = Werte.Kontoinhaber;
  k.Bankname = Werte.Bankname;
  k.Glaeubigerident = Werte.Glaeubigerident;
  // Bank code and account number go through the storage conversions; the IBAN loses its spaces.
  k.Bankleitzahl = GespeicherteBLZ(Werte.Bankleitzahl);
  k.Kontonummer = GespeicherteKontonummer(Werte.Kontonummer);
  k.IBAN = OhneLeerzeichen(Werte.IBAN);
  return true;
}
