#include "payments/U_SEPAPruefung.h"

#include "core/U_Mitglied.h"
#include "core/U_OLA.h"
#include "core/U_Stammdaten.h"
#include "payments/U_Bank.h"
#include "payments/U_BuchungsMitglied.h"
#include "payments/U_Geschaeftstage.h"
#include "payments/U_Postanschrift.h"
#include "payments/U_SEPA.h"
#include "payments/U_SEPALaender.h"
#include "payments/U_SEPARegeln.h"
#include "payments/U_SEPATexte.h"
#include "base/U_Datum.h"
#include "base/U_Interaktion.h"

#include <cmath>

namespace {

constexpr qint64 kHoechstbetragCent = Q_INT64_C(99999999999);  // 999,999,999.99 a booking

class TBefundsammler {
 public:
  explicit TBefundsammler(std::vector<TSepaBefund>& befunde) : FBefunde(befunde) {}
  void Formular(int nummer) { FFormular = nummer; }
  void Melde(const QString& feld, const QString& fehler) {
    FBefunde.push_back({static_cast<int>(FBefunde.size()) + 1, FFormular, feld, fehler});
  }
  // Empty (after trimming) → "nicht vorhanden"; else outside the check set → "ungültige Zeichen".
  void PruefeText(const QString& feldLeer, const QString& feldZeichen, const QString& text) {
    if (text.trimmed().isEmpty())
      Melde(feldLeer, QStringLiteral("nicht vorhanden"));
    else if (!ZeichenErlaubt(text))
      Melde(feldZeichen, QString::fromUtf8("ungültige Zeichen"));
  }
  void PruefeIBAN(const QString& feld, const QString& iban) {
    switch (TBank::PruefeIBAN(iban, true)) {
      case bpIBANLeer: Melde(feld, QStringLiteral("nicht vorhanden")); break;
      case bpIBANFormat: Melde(feld, QString::fromUtf8("ungültiges Format")); break;
      case bpIBANPruefziffer: Melde(feld, QString::fromUtf8("falsche IBAN (Prüfziffer)")); break;
      default: break;
    }
  }

 private:
  std::vector<TSepaBefund>& FBefunde;
  int FFormular = 0;
};

void PruefeVereinskonto(const TSepa& sepa, const TOLA& datenbank, TBefundsammler& s) {
  s.Formular(0);
  const TVereinskonto* konto = sepa.LadeVereinskonto(datenbank);
  if (!konto) {
    s.Melde(QString::fromUtf8("Stammdaten: Kontoschlüssel"), QString::fromUtf8("fehlt oder ungültig"));
    return;
  }
  s.PruefeText(QStringLiteral("Stammdaten: Inhaber"), QStringLiteral("Vereinskonto: Inhaber"), konto->Kontoinhaber);
  s.PruefeIBAN(QStringLiteral("Vereinskonto: IBAN"), konto->IBAN);
  if (!GlaeubigerIDGueltig(konto->Glaeubigerident))
    s.Melde(QString::fromUtf8("Vereinskonto: Gläubiger-ID"), QString::fromUtf8("ungültige"));
  // Every pain.008.001.08 file names the creditor's town.
  if (datenbank.Stammdaten.Ort.trimmed().isEmpty())
    s.Melde(QStringLiteral("Stammdaten: Ort"), QString::fromUtf8("nicht vorhanden (Anschrift des Gläubigers)"));
}

// The collection date of the master record: a TARGET2 business day at most a year ahead.
void PruefeAbbuchungsdatum(const TSepa& sepa, TBefundsammler& s) {
  s.Formular(0);
  const int tag = static_cast<int>(std::floor(sepa.LiesStammsatz().Abbuchungsdatum));
  const QString feld = QStringLiteral("Stammdaten: Abbuchungsdatum");
  if (!IstGeschaeftstag(tag))
    s.Melde(feld, QString::fromUtf8("%1 ist kein Bankgeschäftstag (TARGET2), nächster Geschäftstag: %2")
                      .arg(DatumText(tag), DatumText(NaechsterGeschaeftstag(tag))));
  if (tag > SpaetesterEinzugstag(Heute()))
    s.Melde(feld, QString::fromUtf8("%1 liegt mehr als ein Jahr im Voraus").arg(DatumText(tag)));
}

// Why an identifier breaks the rules; empty when it keeps them.
QString Kennungsbefund(const QString& kennung, bool mitLeerzeichen) {
  switch (PruefeKennung(kennung, SepaDatei::KurzLaenge, mitLeerzeichen)) {
    case TKennungsfehler::Keiner: return QString();
    case TKennungsfehler::Zeichen: return QString::fromUtf8("ungültige Zeichen");
    case TKennungsfehler::Schraegstrich: return QString::fromUtf8("\"/\" am Anfang oder Ende oder \"//\"");
    case TKennungsfehler::Laenge: return QString::fromUtf8("länger als %1 Zeichen").arg(SepaDatei::KurzLaenge);
  }
  return QString();
}

// Mandate reference (no space) and customer reference (the end-to-end id,
// space allowed); a finding names the booking.
void PruefeKennungen(const TSepaBuchung& b, const QString& bezeichnung, TBefundsammler& s) {
  const QString feldMandat = QStringLiteral("Mandatsreferenznummer");
  if (b.Mandatsreferenz.trimmed().isEmpty())
    s.Melde(feldMandat, QStringLiteral("nicht vorhanden"));
  else if (const QString befund = Kennungsbefund(b.Mandatsreferenz, false); !befund.isEmpty())
    s.Melde(feldMandat, befund + QStringLiteral(" (") + bezeichnung + u')');
  if (const QString befund = Kennungsbefund(b.Kundenreferenz, true); !befund.isEmpty())
    s.Melde(QStringLiteral("Kundenreferenznummer"), befund + QStringLiteral(" (") + bezeichnung + u')');
}

// A bank outside the EEA takes the debit only with the BIC and the payer's
// address (town and country at least); both come from the member. One
// finding a booking names everything that is missing.
void PruefeAusland(const TSepaBuchung& b, const TMitglied* m, const QString& bezeichnung, TBefundsammler& s) {
  const QString land = IBANLand(b.IBAN);
  if (land.isEmpty() || !IBANGueltig(NormalisiereKennung(b.IBAN))) return;  // an IBAN finding already
  const TSepaGebiet gebiet = SepaGebiet(land);
  if (gebiet == TSepaGebiet::KeinSepa) {
    s.Melde(QStringLiteral("IBAN"), QStringLiteral("%1 nimmt nicht an SEPA teil (%2)").arg(land, bezeichnung));
    return;
  }
  if (gebiet == TSepaGebiet::EWR) return;
  QStringList fehlt;
  if (!m || !m->Konto || m->Konto->BIC.trimmed().isEmpty()) fehlt << QStringLiteral("BIC");
  if (!m || !Postanschrift(m->Strasse, m->Postleitzahl, m->Wohnort, m->Land, b.IBAN).Vollstaendig())
    fehlt << QStringLiteral("Anschrift (Ort und Land)");
  if (!fehlt.isEmpty())
    s.Melde(QString::fromUtf8("Bank außerhalb des EWR"),
            QStringLiteral("fehlt: %1 (%2)").arg(fehlt.join(QStringLiteral(", ")), bezeichnung));
}

void PruefeBuchung(const TSepaBuchung& b, const QString& bezeichnung, TBefundsammler& s) {
  s.PruefeText(QStringLiteral("Kontoinhaber"), QStringLiteral("Kontoinhaber"), b.Kontoinhaber);
  s.PruefeIBAN(QStringLiteral("IBAN"), b.IBAN);
  PruefeKennungen(b, bezeichnung, s);
  if (!(b.Betrag > 0)) s.Melde(QStringLiteral("Betrag"), QStringLiteral("Nulleingabe oder negativ"));
  if (b.Cent() > kHoechstbetragCent) s.Melde(QStringLiteral("Betrag"), QString::fromUtf8("höher als 999.999.999,99"));
  QString zweck = b.Verwendungszweck;
  s.PruefeText(QStringLiteral("Verwendungszweck"), QStringLiteral("Verwendungszweck"),
               zweck.replace(QStringLiteral("\r\n"), QStringLiteral("//")));
}

}  // namespace

QStringList TSepaPruefung::Zeilen() const {
  QStringList zeilen;
  for (const TSepaBefund& b : Befunde)
    zeilen << QStringLiteral("%1\t%2\t%3\t%4").arg(b.Position).arg(b.Formular).arg(b.Feld, b.Fehler);
  return zeilen;
}

TSepaPruefung PruefeSepaDatei(const TSepa& sepa, const TOLA& datenbank) {
  TSepaPruefung p;
  p.Fenstertitel = QString::fromUtf8("Nicht übernommene Datensätze");
  p.Ueberschrift = sepa.LiesStammsatz().Kennung;
  p.KopfLinks = {QStringLiteral("Fehlermeldungen"), QString()};
  p.KopfRechts = {QStringLiteral("Referenznummer: "), QStringLiteral("Ausdruck: ") + DatumText(Heute())};
  p.Spalten = {QStringLiteral("Pos."), QStringLiteral("Formular"), QStringLiteral("Feld"), QStringLiteral("Fehler")};

  TWartefenster warten(QString::fromUtf8("Überprüfe Datenbank"));
  TBefundsammler sammler(p.Befunde);
  PruefeVereinskonto(sepa, datenbank, sammler);
  PruefeAbbuchungsdatum(sepa, sammler);
  const TBuchungsMitglieder mitglieder(datenbank);
  const int n = sepa.AnzahlBuchungen();
  for (int i = 1; i <= n; ++i) {
    sammler.Formular(i);
    const TSepaBuchung b = sepa.LiesBuchung(i);
    const TMitglied* mitglied = mitglieder.Zu(b);
    const QString bezeichnung = BuchungsBezeichnung(mitglied, b);
    PruefeBuchung(b, bezeichnung, sammler);
    PruefeAusland(b, mitglied, bezeichnung, sammler);
    WartenFortschritt(double(i) / n);
    if (WartenAbgebrochen()) {
      sammler.Melde(QString::fromUtf8("Ende der Prüfung"), QStringLiteral("Abbruch durch Benutzer"));
      break;
    }
  }
  return p;
}
