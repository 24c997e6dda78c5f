// The contribution of a member.

#include "core/U_Beitrag.h"

#include "core/U_OLA.h"
#include "base/U_Datum.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

qint32 Folgetag(qint32 tag) { return tag < std::numeric_limits<qint32>::max() ? tag + 1 : tag; }

// Whole months rounded down or up to a multiple of 'schritt' months, as a
// share of the year.
float Monatsanteil(int monate, int schritt, bool aufrunden) {
  const int bloecke = aufrunden ? (monate + schritt - 1) / schritt : monate / schritt;
  return static_cast<float>(bloecke * schritt) / 12.0f;
}

// The family amount of the class's first age class; 0 for a member whose
// payer pays it, -1 when the named payer does not exist.
TBeitrag Familienbeitrag(const TBtrKlasse& klasse, const TMitglied& mitglied, TAltKlasse*& altersklasse) {
  TBeitrag ergebnis;
  if (klasse.Altersklassen.empty()) return ergebnis;
  altersklasse = klasse.Altersklassen.front().get();
  if (!mitglied.HatZahler()) {
    ergebnis.Betrag = altersklasse->Betrag;
    ergebnis.Verwendungszweck = altersklasse->Verwendungszweck;
    return ergebnis;
  }
  if (!mitglied.ZahlerZiel()) {
    altersklasse = nullptr;
    return ergebnis;
  }
  ergebnis.Betrag = 0;
  ergebnis.Verwendungszweck =
      (klasse.FaktorText ? QStringLiteral("0x") : QString()) + altersklasse->Verwendungszweck;
  return ergebnis;
}

// Reduces the fee to the unpaid part of the year up to the computing date.
void Teilberechnung(const TBtrKlasse& klasse, const TMitglied& mitglied, qint32 datum, TBeitrag& beitrag) {
  const qint32 beginn = ErsterOffenerTag(mitglied);
  const qint32 ende = Folgetag(datum);
  if (MonateZwischen(beginn, ende) < 0) {  // paid beyond the computing date
    beitrag.Betrag = 0;
    return;
  }
  const float faktor = Teilfaktor(klasse.Teilberechnung, beginn, ende);
  if (faktor == 1.0f || beitrag.Betrag == 0) return;
  beitrag.Betrag = AufCentGerundet(faktor, beitrag.Betrag);
  if (klasse.FaktorText) beitrag.Verwendungszweck = Faktorvorsatz(klasse.Teilberechnung, faktor) + beitrag.Verwendungszweck;
}

}  // namespace

qint32 ErsterOffenerTag(const TMitglied& mitglied) {
  // Nobody pays for the time before joining, whatever the paid-until date says.
  return std::max(Folgetag(mitglied.GezahltBis), mitglied.Eintrittsdatum);
}

bool GezahltBisVorEintritt(const TMitglied& mitglied) {
  return mitglied.Eintrittsdatum > 0 && Folgetag(mitglied.GezahltBis) < mitglied.Eintrittsdatum;
}

float Teilfaktor(int modus, qint32 beginn, qint32 ende) {
  const int m = MonateZwischen(beginn, ende);
  switch (modus) {
    case 1: return static_cast<float>(TageOhneSchalttag(beginn, ende)) / 365.0f;
    case 2:
    case 3: return static_cast<float>(m) / 12.0f;
    case 4: return Monatsanteil(m, 2, false);
    case 5: return Monatsanteil(m, 2, true);
    case 6: return Monatsanteil(m, 3, false);
    case 7: return Monatsanteil(m, 3, true);
    case 8: return Monatsanteil(m, 4, false);
    case 9: return Monatsanteil(m, 4, true);
    case 10: return Monatsanteil(m, 6, false);
    case 11: return Monatsanteil(m, 6, true);
    case 12: return static_cast<float>(m / 12);
    case 13: return static_cast<float>((m + 11) / 12);
    default: return 1.0f;
  }
}

QString Faktorvorsatz(int modus, float faktor) {
  if (modus >= 1 && modus <= 11) return QString::number(std::lround(double(faktor) * 12)) + QStringLiteral("/12x");
  // "0.##": at most two decimals, none when they are zero; decimal comma.
  QString text = QString::number(double(faktor), 'f', 2);
  while (text.endsWith(QLatin1Char('0'))) text.chop(1);
  if (text.endsWith(QLatin1Char('.'))) text.chop(1);
  text.replace(QLatin1Char('.'), QLatin1Char(','));
  return text + QLatin1Char('x');
}

float AufCentGerundet(float faktor, float betrag) {
  // The product of two singles times 100 is exact in the extended type, so
  // a half cent is really a half and goes to the even neighbour.
  const long double cent = std::nearbyint(static_cast<long double>(faktor) * betrag * 100.0L);
  return static_cast<float>(cent / 100.0L);
}

TBeitrag Beitrag(TBtrKlasse* klasse, const TMitglied& mitglied, qint32 datum, bool zurSumme, bool ohneTeilberechnung) {
  TBeitrag beitrag;
  if (!klasse) return beitrag;
  TAltKlasse* altersklasse = nullptr;
  if (klasse->Familienbeitrag) {
    beitrag = Familienbeitrag(*klasse, mitglied, altersklasse);
  } else {
    altersklasse = klasse->Altersklasse(mitglied.BeitragsAlter());
    if (altersklasse) {
      beitrag.Betrag = altersklasse->Betrag;
      beitrag.Verwendungszweck = altersklasse->Verwendungszweck;
    }
  }
  // An amount that is no number (a damaged file) cannot be computed with.
  if (!std::isfinite(beitrag.Betrag)) beitrag.Betrag = -1;
  if (!ohneTeilberechnung && datum != 0 && beitrag.Betrag >= 0 && klasse->Teilberechnung != 0)
    Teilberechnung(*klasse, mitglied, datum, beitrag);
  if (zurSumme && beitrag.Betrag >= 0 && altersklasse) {
    altersklasse->Summe += beitrag.Betrag;
    altersklasse->Anzahl += 1;
  }
  return beitrag;
}

float BeitragWert(const TMitglied& mitglied, qint32 datum, bool ohneTeilberechnung) {
  return Beitrag(mitglied.Beitragsklasse(), mitglied, datum, false, ohneTeilberechnung).Betrag;
}

float TMitglied::Beitrag(qint32 datum, bool ohneTeilberechnung) const { return BeitragWert(*this, datum, ohneTeilberechnung); }
