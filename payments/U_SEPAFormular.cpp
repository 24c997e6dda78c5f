#include "payments/U_SEPAFormular.h"

#include "core/U_Mitglied.h"
#include "core/U_OLA.h"
#include "core/U_Stammdaten.h"
#include "payments/U_Geschaeftstage.h"
#include "payments/U_SEPAListe.h"
#include "base/U_Allgemein.h"
#include "base/U_Datum.h"
#include "base/U_Interaktion.h"

#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

void Fehler(const QString& text) { Meldung(text, mtFehler, kOK, 1); }

}  // namespace

// ---- amounts and dates ------------------------------------------------------

bool LiesBetrag(const QString& text, double& betrag) {
  static const QRegularExpression muster(QStringLiteral("^-?(\\d+([,.]\\d*)?|[,.]\\d+)$"));
  const QString t = text.trimmed();
  if (!muster.match(t).hasMatch()) return false;
  bool ok = false;
  const double wert = QString(t).replace(u',', u'.').toDouble(&ok);
  if (!ok || !std::isfinite(wert)) return false;
  betrag = wert;
  return true;
}

QString FormularBetrag(double betrag) { return QString::number(betrag, 'f', 2).replace(u'.', u','); }

QString GesamtbetragText(double betrag) {
  return QLocale(QLocale::German, QLocale::Germany).toString(betrag, 'f', 2) + QStringLiteral(" €");
}

bool LiesMandatsdatum(const QString& text, double& datum) {
  if (text.trimmed().isEmpty()) {
    datum = 0;
    return true;
  }
  if (!IstDatum(text)) return false;
  datum = TextZuDatum(text);
  return true;
}

QString MandatsdatumText(double datum) { return DatumText(static_cast<int>(std::floor(datum)), true); }

// ---- form <-> booking ---------------------------------------------------------

TSepaFormular FormularAus(const TSepaBuchung& b) {
  TSepaFormular f;
  f.Kontoinhaber = b.Kontoinhaber;
  f.IBAN = IBANInGruppen(b.IBAN);
  f.Mandatsreferenz = b.Mandatsreferenz;
  f.Betrag = FormularBetrag(b.Betrag);
  f.Mandatsdatum = MandatsdatumText(b.Mandatsdatum);
  f.Verwendungszweck = b.Verwendungszweck;
  f.Kundenreferenz = b.Kundenreferenz;
  return f;
}

QString PruefeVorIBAN(const TSepaFormular& f) {
  double zahl = 0;
  if (!LiesBetrag(f.Betrag, zahl)) return QString::fromUtf8("Bitte geben Sie einen gültigen Buchungsbetrag ein!");
  if (f.Kontoinhaber.trimmed().isEmpty()) return QStringLiteral("Bitte geben Sie einen Kontoinhaber ein!");
  if (!LiesMandatsdatum(f.Mandatsdatum, zahl))
    return QString::fromUtf8("Bitte geben Sie das Mandatsdatum als TT.MM.JJJJ ein oder lassen Sie es leer!");
  return QString();
}

QString BaueBuchung(const TSepaFormular& f, TSepaBuchung& b) {
  if (const QString fehler = PruefeVorIBAN(f); !fehler.isEmpty()) return fehler;
  double betrag = 0, datum = 0;
  LiesBetrag(f.Betrag, betrag);
  LiesMandatsdatum(f.Mandatsdatum, datum);
  TSepaBuchung neu;
  neu.Kontoinhaber = f.Kontoinhaber.trimmed();
  neu.IBAN = OhneLeerzeichen(f.IBAN);
  neu.Mandatsreferenz = OhneLeerzeichen(f.Mandatsreferenz);
  neu.Betrag = static_cast<float>(betrag);
  neu.Mandatsdatum = datum;
  neu.Verwendungszweck = f.Verwendungszweck.trimmed();
  neu.Kundenreferenz = f.Kundenreferenz.trimmed();
  neu.Buchungsart = 0;
  if (!(neu.Cent() > 0)) return QString::fromUtf8("Bitte geben Sie einen Betrag größer als null ein!");
  if (neu.Verwendungszweck.isEmpty()) return QStringLiteral("Bitte geben Sie einen Verwendungszweck ein!");
  b = neu;
  return QString();
}

// ---- captions -----------------------------------------------------------------

QString FormularTitel(int nummer, int anzahl, bool geaendert) {
  QString titel = QStringLiteral("Formular %1 von %2").arg(nummer).arg(anzahl);
  if (geaendert) titel += QString::fromUtf8(" (geändert)");
  return titel;
}

QString ZweckBeschriftung(int laenge) {
  return QStringLiteral("Verwendungszweck (%1/%2 Zeichen)").arg(laenge).arg(SepaFormular::ZweckLaenge);
}

QString SepaFenstertitel(const QString& dateiname) {
  return QStringLiteral("SEPA-Lastschriften - [") + QFileInfo(dateiname).fileName() + QStringLiteral("]");
}

// ---- editing --------------------------------------------------------------------

TSepaBearbeitung::TSepaBearbeitung(TSepa& sepa, TIBANFrage ibanFrage)
    : FSepa(sepa), FIBANFrage(std::move(ibanFrage)) {
  Zeige(1);
}

TSepaFormular TSepaBearbeitung::Formular() const {
  if (Anzahl() < 1) return {};
  return FormularAus(FSepa.LiesBuchung(FNummer));
}

void TSepaBearbeitung::Zeige(int nummer) {
  FNummer = std::clamp(nummer, 1, std::max(1, Anzahl()));
  FGeaendert = false;
}

bool TSepaBearbeitung::Speichere(const TSepaFormular& formular) {
  if (const QString fehler = PruefeVorIBAN(formular); !fehler.isEmpty()) {
    Fehler(fehler);
    return false;
  }
  if (FIBANFrage && !FIBANFrage(OhneLeerzeichen(formular.IBAN))) return false;
  TSepaBuchung buchung;
  if (const QString fehler = BaueBuchung(formular, buchung); !fehler.isEmpty()) {
    Fehler(fehler);
    return false;
  }
  // The batch holds the code page's characters only: offered near letters or refused.
  if (!EingabeZeichenPruefen({{QStringLiteral("Kontoinhaber"), &buchung.Kontoinhaber},
                              {QStringLiteral("Mandatsreferenz"), &buchung.Mandatsreferenz},
                              {QStringLiteral("Verwendungszweck"), &buchung.Verwendungszweck},
                              {QStringLiteral("Kundenreferenz"), &buchung.Kundenreferenz}}))
    return false;
  FSepa.SchreibeBuchung(FNummer, buchung);
  FGeaendert = false;
  return true;
}

bool TSepaBearbeitung::Verlasse(const TSepaFormular& formular) {
  if (!FGeaendert) return true;
  switch (Meldung(QStringLiteral("Das aktuelle Formular wurde geändert. Sollen die Änderungen gespeichert werden?"),
                  mtFrage, kJa | kNein | kAbbrechen, 1)) {
    case erJa: return Speichere(formular);
    case erNein: FGeaendert = false; return true;
    default: return false;
  }
}

bool TSepaBearbeitung::GeheZu(int nummer, const TSepaFormular& formular) {
  if (!Verlasse(formular)) return false;
  Zeige(nummer);
  return true;
}

bool TSepaBearbeitung::Hinzufuegen(const TSepaFormular& formular) {
  if (!Verlasse(formular)) return false;
  if (!FSepa.NeueBuchung()) return false;
  Zeige(Anzahl());
  return true;
}

bool TSepaBearbeitung::Entferne(const TSepaFormular& formular) {
  if (Anzahl() <= 1) {
    Meldung(QString::fromUtf8("Mindestens ein Formular muß vorhanden sein."), mtWarnung, kOK, 1);
    return false;
  }
  if (!Verlasse(formular)) return false;
  if (Meldung(QStringLiteral("Hiermit entfernen Sie dieses Formular. Fortfahren?"), mtFrage, kJa | kNein, 2) != erJa)
    return false;
  FSepa.LoescheSatz(FNummer);
  Zeige(FNummer);
  return true;
}

bool TSepaBearbeitung::FuegeMitgliedEin(const TMitglied& mitglied) {
  if (!FSepa.FuegeMitgliedEin(mitglied)) {
    Fehler(QStringLiteral("Bei ") + mitglied.VornameName() +
           QString::fromUtf8(" ist keine Bankverbindung angegeben. Bitte wählen Sie ein anderes Mitglied!"));
    return false;
  }
  Zeige(Anzahl());
  return true;
}

// ---- collection date ------------------------------------------------------------

int StartAbbuchungsdatum(int vorschlag, int heute) {
  const int tag = NaechsterGeschaeftstag(std::clamp(vorschlag, heute + 1, heute + 14));
  // Past the window only when its last days are no business days: the last one before.
  if (tag <= heute + 14) return tag;
  int letzter = heute + 14;
  while (letzter > heute + 1 && !IstGeschaeftstag(letzter)) --letzter;
  return letzter;
}

QString PruefeAbbuchungsdatum(int datum, int heute) {
  if (datum < heute + 1)
    return QString::fromUtf8("Bitte geben Sie kein Datum an, welches heute ist oder in der Vergangenheit liegt.");
  if (datum > heute + 14) return QStringLiteral("Das Buchungsdatum darf maximal 14 Tage im Voraus liegen.");
  if (!IstGeschaeftstag(datum))
    return QString::fromUtf8("Der %1 ist kein Bankgeschäftstag (TARGET2). Nächster Geschäftstag: %2.")
        .arg(DatumText(datum), DatumText(NaechsterGeschaeftstag(datum)));
  return QString();
}

// ---- run dialogs ------------------------------------------------------------------

QString BeitragsBeschreibung(int rechendatum, int heute) {
  return QString::fromUtf8("Mitgliedsbeiträge ") + QString::number(DatumNachTag(rechendatum).year()) +
         QStringLiteral(" vom ") + DatumText(heute);
}

QString SonderBeschreibung(int heute) { return QString::fromUtf8("Sonderbeiträge vom ") + DatumText(heute); }

QStringList KontenEintraege(const TOLA& datenbank) {
  QStringList eintraege;
  const TVereinskontenListe& konten = datenbank.Stammdaten.Vereinskonten;
  for (int i = 0; i < konten.Anzahl(); ++i)
    eintraege << konten[i].Schluessel + QStringLiteral(";") + konten[i].Bezeichnung;
  return eintraege;
}
