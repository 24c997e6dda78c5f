#include "payments/U_SEPALaender.h"

#include "payments/U_IBANVerzeichnis.h"
#include "payments/U_SEPARegeln.h"

#include <QStringList>

namespace {

struct TLand {
  const char* Code;
  bool EWR;
  const char* Namen;  // "|"-separated, upper case
};

// The SEPA countries and territories with their own country code, December
// 2026: the EU, the EEA members Iceland, Liechtenstein and Norway, then the
// members outside the EEA. Territories that bank with the IBANs of their
// country (Åland, the French overseas departments, the Canaries) need no
// line of their own.
const TLand kLaender[] = {
    {"AT", true, "ÖSTERREICH|OESTERREICH|AUSTRIA|A"},
    {"BE", true, "BELGIEN|BELGIUM|BELGIQUE|B"},
    {"BG", true, "BULGARIEN|BULGARIA"},
    {"CY", true, "ZYPERN|CYPRUS"},
    {"CZ", true, "TSCHECHIEN|TSCHECHISCHE REPUBLIK|CZECHIA|CZECH REPUBLIC"},
    {"DE", true, "DEUTSCHLAND|GERMANY|BRD|D"},
    {"DK", true, "DÄNEMARK|DAENEMARK|DENMARK"},
    {"EE", true, "ESTLAND|ESTONIA"},
    {"ES", true, "SPANIEN|SPAIN|ESPAÑA|ESPANA|E"},
    {"FI", true, "FINNLAND|FINLAND"},
    {"FR", true, "FRANKREICH|FRANCE|F"},
    {"GR", true, "GRIECHENLAND|GREECE"},
    {"HR", true, "KROATIEN|CROATIA"},
    {"HU", true, "UNGARN|HUNGARY"},
    {"IE", true, "IRLAND|IRELAND|IRL"},
    {"IS", true, "ISLAND|ICELAND"},
    {"IT", true, "ITALIEN|ITALY|ITALIA|I"},
    {"LI", true, "LIECHTENSTEIN|FL"},
    {"LT", true, "LITAUEN|LITHUANIA"},
    {"LU", true, "LUXEMBURG|LUXEMBOURG|L"},
    {"LV", true, "LETTLAND|LATVIA"},
    {"MT", true, "MALTA"},
    {"NL", true, "NIEDERLANDE|HOLLAND|NETHERLANDS"},
    {"NO", true, "NORWEGEN|NORWAY"},
    {"PL", true, "POLEN|POLAND"},
    {"PT", true, "PORTUGAL|P"},
    {"RO", true, "RUMÄNIEN|RUMAENIEN|ROMANIA"},
    {"SE", true, "SCHWEDEN|SWEDEN"},
    {"SI", true, "SLOWENIEN|SLOVENIA"},
    {"SK", true, "SLOWAKEI|SLOVAKIA"},
    {"AD", false, "ANDORRA"},
    {"AL", false, "ALBANIEN|ALBANIA"},
    {"CH", false, "SCHWEIZ|SWITZERLAND|SUISSE|SVIZZERA"},
    {"GB", false, "GROSSBRITANNIEN|VEREINIGTES KÖNIGREICH|UNITED KINGDOM|UK|ENGLAND|SCHOTTLAND|"
                  "SCOTLAND|WALES|NORDIRLAND|NORTHERN IRELAND"},
    {"GG", false, "GUERNSEY"},
    {"GI", false, "GIBRALTAR"},
    {"IM", false, "ISLE OF MAN|INSEL MAN"},
    {"JE", false, "JERSEY"},
    {"MC", false, "MONACO"},
    {"MD", false, "MOLDAU|MOLDAWIEN|REPUBLIK MOLDAU|MOLDOVA"},
    {"ME", false, "MONTENEGRO"},
    {"MK", false, "NORDMAZEDONIEN|MAZEDONIEN|NORTH MACEDONIA"},
    {"PM", false, "SAINT-PIERRE UND MIQUELON|SAINT-PIERRE-ET-MIQUELON"},
    {"RS", false, "SERBIEN|SERBIA"},
    {"SM", false, "SAN MARINO"},
    {"VA", false, "VATIKAN|VATIKANSTADT|VATICAN|HEILIGER STUHL"},
};

const TLand* LandZu(QStringView code) {
  for (const TLand& l : kLaender)
    if (code == QLatin1String(l.Code)) return &l;
  return nullptr;
}

// Position of the bank identifier in the account part (after country code
// and check digits).
struct TBankstelle {
  const char* Land;
  int Ab;
  int Laenge;
};
const TBankstelle kBankstellen[] = {
    {"AT", 0, 5}, {"BE", 0, 3}, {"CH", 0, 5}, {"DE", 0, 8}, {"ES", 0, 4}, {"FR", 0, 5}, {"GB", 0, 4},
    {"IE", 0, 4}, {"IT", 1, 5}, {"LI", 0, 5}, {"LU", 0, 3}, {"MC", 0, 5}, {"NL", 0, 4}, {"PT", 0, 4},
    {"SM", 1, 5},
};

}  // namespace

TSepaGebiet SepaGebiet(QStringView laendercode) {
  const TLand* land = LandZu(laendercode);
  if (!land) return TSepaGebiet::KeinSepa;
  return land->EWR ? TSepaGebiet::EWR : TSepaGebiet::AusserhalbEWR;
}

QString IBANLand(const QString& iban) {
  const QString land = NormalisiereKennung(iban).left(2);
  return land.size() == 2 && land[0].isLetter() && land[1].isLetter() ? land : QString();
}

QString LaenderCodeZu(const QString& land) {
  const QString text = land.trimmed().toUpper();
  if (text.isEmpty()) return QString();
  for (const TLand& l : kLaender) {
    if (text == QLatin1String(l.Code)) return text;
    if (QString::fromUtf8(l.Namen).split(u'|').contains(text)) return QString::fromLatin1(l.Code);
  }
  if (text.size() == 2 && IBANLandZu(text)) return text;
  return QString();
}

bool GleicheBank(const QString& iban1, const QString& iban2) {
  const QString a = NormalisiereKennung(iban1), b = NormalisiereKennung(iban2);
  if (a == b) return true;
  if (a.left(2) != b.left(2)) return false;
  for (const TBankstelle& s : kBankstellen)
    if (a.startsWith(QLatin1String(s.Land)))
      return a.size() >= 4 + s.Ab + s.Laenge && a.mid(4 + s.Ab, s.Laenge) == b.mid(4 + s.Ab, s.Laenge);
  return false;
}
