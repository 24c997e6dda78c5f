#include "payments/U_ZEBFormular.h"

#include "payments/U_Bank.h"
#include "base/U_Allgemein.h"
#include "base/U_Interaktion.h"

#include <QFileInfo>
#include <QLocale>

#include <algorithm>

namespace {

QString Feldtext(const QString& text, int laenge) { return text.trimmed().left(laenge); }

}  // namespace

int ZEBZellenzeile(int spalte, int zeile) {
  if (spalte < 0 || spalte >= ZEBFormular::Spalten || zeile < 0 || zeile >= ZEBFormular::Zeilen) return 0;
  if (zeile == ZEBFormular::Zeilen - 1) return spalte == 0 ? ZebDatei::Zweckzeilen : 0;
  return 2 + 2 * zeile + spalte;
}

QString ZEBFormularBetrag(float betrag) { return QString::number(double(betrag), 'f', 2).replace(u'.', u','); }

TZEBFormular ZEBFormularAus(const TZEBBuchung& b) {
  TZEBFormular f;
  f.Kontoinhaber = b.Kontoinhaber;
  f.Bankleitzahl = BLZText(b.Bankleitzahl);
  f.Kontonummer = KontoText(b.Kontonummer);
  f.Betrag = ZEBFormularBetrag(b.Betrag);
  f.Zweck = b.Verwendungszweck;
  return f;
}

QString PruefeZEBVorBank(const TZEBFormular& f) {
  float betrag = 0;
  if (!ZEBBetragLesen(f.Betrag.trimmed(), betrag))
    return QStringLiteral("Bitte geben Sie einen gültigen Buchungsbetrag ein!");
  if (f.Kontoinhaber.trimmed().isEmpty()) return QStringLiteral("Bitte geben Sie einen Kontoinhaber ein!");
  return QString();
}

QString ZEBBankleitzahl(const QString& eingabe) {
  return MitNullen(OhneLeerzeichen(eingabe), ZebDatei::BLZLaenge).left(ZebDatei::BLZLaenge);
}

QString ZEBKontonummer(const QString& eingabe) {
  return MitNullen(OhneLeerzeichen(eingabe), ZebDatei::KontoLaenge).left(ZebDatei::KontoLaenge);
}

QString BaueZEBBuchung(const TZEBFormular& f, TZEBBuchung& buchung) {
  if (const QString fehler = PruefeZEBVorBank(f); !fehler.isEmpty()) return fehler;
  TZEBBuchung neu;
  neu.Kontoinhaber = Feldtext(f.Kontoinhaber, ZebDatei::FeldLaenge);
  neu.Bankleitzahl = ZEBBankleitzahl(f.Bankleitzahl);
  neu.Kontonummer = ZEBKontonummer(f.Kontonummer);
  ZEBBetragLesen(f.Betrag.trimmed(), neu.Betrag);
  for (int k = 1; k <= ZebDatei::Zweckzeilen; ++k) neu.Zeile(k) = Feldtext(f.Zeile(k), ZebDatei::FeldLaenge);
  if (!(neu.Betrag > 0)) return QStringLiteral("Bitte geben Sie einen Betrag größer als null ein!");
  if (neu.Zeile(1).isEmpty()) return QStringLiteral("Bitte geben Sie einen Verwendungszweck ein!");
  buchung = neu;
  return QString();
}

bool FrageZEBKonto(TBank* bank, const QString& blz, const QString& konto, bool leerErlaubt) {
  if (bank) return bank->FrageKonto(blz, konto, leerErlaubt);
  const auto nurNullen = [](const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c == u'0' || c == u' '; });
  };
  const bool leer = nurNullen(blz) && nurNullen(konto);
  return TBank::BeantwortePruefcode(leer ? bpAllesLeer : bpOK, konto, leerErlaubt, QString());
}

// ---- captions -------------------------------------------------------------------

QString ZEBFenstertitel(int dateiart, const QString& dateiname) {
  const QString art = dateiart == TZEB::Gutschriften ? QStringLiteral("Gutschriften") : QStringLiteral("Lastschriften");
  return art + QStringLiteral(" - [") + QFileInfo(dateiname).fileName() + QStringLiteral("]");
}

QString ZEBBetragBeschriftung(int dateiart) {
  return dateiart == TZEB::Gutschriften ? QStringLiteral("Überweisungsbetrag") : QStringLiteral("Abbuchungsbetrag");
}

// ---- master data -------------------------------------------------------------------

TZEBStammFormular ZEBStammFormularAus(const TZEBStammsatz& stamm) {
  TZEBStammFormular f;
  f.Referenznummer = stamm.Referenznummer;
  f.Bankname = stamm.Bankname;
  f.Vereinsbezeichnung = stamm.Vereinsbezeichnung;
  f.Beschreibung = stamm.Beschreibung;
  f.Bankleitzahl = BLZText(stamm.Bankleitzahl);
  f.Kontonummer = KontoText(stamm.Kontonummer);
  return f;
}

QString PruefeZEBStammdaten(const TZEBStammFormular& f) {
  if (!IstGanzzahl(f.Referenznummer.trimmed()) || f.Referenznummer.trimmed().size() > 10)
    return QStringLiteral("Ungültige Referenznummer.");
  if (f.Vereinsbezeichnung.trimmed().isEmpty()) return QStringLiteral("Keine Vereinsbezeichnung angegeben.");
  if (f.Bankname.trimmed().isEmpty()) return QStringLiteral("Kein Bankname angegeben.");
  return QString();
}

void UebernimmZEBStammdaten(const TZEBStammFormular& f, TZEBStammsatz& stamm) {
  stamm.Bankleitzahl = ZEBBankleitzahl(f.Bankleitzahl);
  stamm.Kontonummer = ZEBKontonummer(f.Kontonummer);
  stamm.Referenznummer = MitNullen(f.Referenznummer.trimmed(), 10);
  stamm.Vereinsbezeichnung = Feldtext(f.Vereinsbezeichnung, ZebDatei::FeldLaenge);
  stamm.Bankname = Feldtext(f.Bankname, ZebDatei::FeldLaenge);
  stamm.Beschreibung = Feldtext(f.Beschreibung, ZEBFormular::BeschreibungLaenge);
}

// ---- totals -------------------------------------------------------------------------

TZEBSummenTexte ZEBSummenTexte(const TZEBSumme& summe) {
  TZEBSummenTexte t;
  t.Anzahl = QString::number(summe.Buchungen);
  t.Betraege = QLocale(QLocale::German, QLocale::Germany).toString(double(summe.BetraegeCent) / 100.0, 'f', 2);
  t.Kontonummern = QString::number(summe.Kontonummern);
  t.Bankleitzahlen = QString::number(summe.Bankleitzahlen);
  return t;
}

// ---- editing ------------------------------------------------------------------------

TZEBBearbeitung::TZEBBearbeitung(TZEB& zeb, TKontoFrage kontoFrage) : FZeb(zeb), FKontoFrage(std::move(kontoFrage)) {
  Zeige(1);
}

TZEBFormular TZEBBearbeitung::Formular() const {
  if (Anzahl() < 1) return {};
  return ZEBFormularAus(FZeb.LiesSatz(Nummer()));
}

bool TZEBBearbeitung::SchreibeFormular(const TZEBFormular& formular) {
  const auto fehler = [](const QString& text) {
    Meldung(text, mtFehler, kOK, 1);
    return false;
  };
  if (const QString text = PruefeZEBVorBank(formular); !text.isEmpty()) return fehler(text);
  if (FKontoFrage && !FKontoFrage(OhneLeerzeichen(formular.Bankleitzahl), OhneLeerzeichen(formular.Kontonummer)))
    return false;
  TZEBBuchung buchung;
  if (const QString text = BaueZEBBuchung(formular, buchung); !text.isEmpty()) return fehler(text);
  // The batch holds the code page's characters only: offered near letters or refused.
  std::vector<TEingabefeld> texte{{QStringLiteral("Kontoinhaber"), &buchung.Kontoinhaber}};
  for (int k = 1; k <= ZebDatei::Zweckzeilen; ++k)
    texte.push_back({QStringLiteral("Verwendungszweck, Zeile %1").arg(k), &buchung.Zeile(k)});
  if (!EingabeZeichenPruefen(texte)) return false;
  FZeb.SchreibeSatz(Nummer(), buchung);
  return true;
}
