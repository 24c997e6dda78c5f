#include "payments/U_Bank.h"

#include "base/U_Allgemein.h"
#include "base/U_Zeichensatz.h"
#include "payments/U_Pruefziffer.h"
#include "payments/U_IBANRegeln.h"
#include "base/U_Interaktion.h"
#include "payments/U_SEPARegeln.h"
#include "payments/U_BankStand.h"
#include "base/U_Datum.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Offsets and sizes (length byte included) of the fields of a bank record.
struct TFeld {
  int offset, groesse;
};
constexpr TFeld fBankleitzahl{0, 9};
constexpr TFeld fBezeichnung{9, 59};
constexpr TFeld fKurzbezeichnung{68, 28};
constexpr TFeld fPostleitzahl{96, 6};
constexpr TFeld fOrt{102, 36};
constexpr int oPruefverfahren = 138;
constexpr TFeld fBIC{139, 12};
constexpr int oIBANRegel = 151;
constexpr int oIBANRegelVersion = 153;

constexpr int kKontoLaenge = 10;
constexpr int kIBANMin = 5;
constexpr int kIBANMax = 34;

void SchreibeKurztext(QByteArray& satz, TFeld feld, const QByteArray& text) {
  const int laenge = std::min<int>(static_cast<int>(text.size()), feld.groesse - 1);
  satz[feld.offset] = static_cast<char>(laenge);
  std::memcpy(satz.data() + feld.offset + 1, text.constData(), static_cast<std::size_t>(laenge));
}

QByteArray LiesKurztext(const char* satz, TFeld feld) {
  const int laenge = std::min<int>(static_cast<unsigned char>(satz[feld.offset]), feld.groesse - 1);
  return QByteArray(satz + feld.offset + 1, laenge);
}

std::uint16_t LiesU16(const char* p) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(p[0]) | (static_cast<unsigned char>(p[1]) << 8));
}
std::int32_t LiesI32(const char* p) {
  const std::uint32_t u = static_cast<std::uint32_t>(static_cast<unsigned char>(p[0])) |
                          (static_cast<std::uint32_t>(static_cast<unsigned char>(p[1])) << 8) |
                          (static_cast<std::uint32_t>(static_cast<unsigned char>(p[2])) << 16) |
                          (static_cast<std::uint32_t>(static_cast<unsigned char>(p[3])) << 24);
  return static_cast<std::int32_t>(u);
}
void SchreibeU16(char* p, std::uint16_t v) {
  p[0] = static_cast<char>(v & 0xFF);
  p[1] = static_cast<char>(v >> 8);
}
void SchreibeI32(char* p, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<char>((u >> (8 * i)) & 0xFF);
}

bool IstZiffer(char c) { return c >= '0' && c <= '9'; }
bool AlleZiffern(const char* text, int laenge) {
  if (laenge <= 0) return false;
  for (int i = 0; i < laenge; ++i)
    if (!IstZiffer(text[i])) return false;
  return true;
}
bool AlleNullen(const char* text, int laenge) {
  for (int i = 0; i < laenge; ++i)
    if (text[i] != '0') return false;
  return true;
}

const QString kDateienFehlen = QStringLiteral(
    "Die Dateien \"OLA-BLZ.IND\" und \"OLA-BLZ.DAT\" für die BLZ-Datenbank fehlen oder sind unvollständig. "
    "Ohne diese Dateien kann OLA Mitgliederverwaltung nicht ausgeführt werden. Bitte richten Sie das Programm neu ein!");

void Fehlermeldung(const QString& text) { WartenMeldung(text, mtFehler, kOK); }
bool JaNeinFrage(const QString& text) { return Meldung(text, mtFrage, kJa | kNein, 2) == erJa; }

}  // namespace

// ---- Record codecs -----------------------------------------------------------

QByteArray KodiereBanksatz(const TBanksatz& satz) {
  QByteArray daten(kBanksatzLaenge, '\0');
  SchreibeKurztext(daten, fBankleitzahl, satz.Bankleitzahl);
  SchreibeKurztext(daten, fBezeichnung, satz.Bezeichnung);
  SchreibeKurztext(daten, fKurzbezeichnung, satz.Kurzbezeichnung);
  SchreibeKurztext(daten, fPostleitzahl, satz.Postleitzahl);
  SchreibeKurztext(daten, fOrt, satz.Ort);
  daten[oPruefverfahren] = static_cast<char>(satz.Pruefverfahren);
  SchreibeKurztext(daten, fBIC, satz.BIC);
  SchreibeU16(daten.data() + oIBANRegel, satz.IBANRegel);
  daten[oIBANRegelVersion] = static_cast<char>(satz.IBANRegelVersion);
  return daten;
}

TBanksatz DekodiereBanksatz(const char* daten) {
  TBanksatz satz;
  satz.Bankleitzahl = LiesKurztext(daten, fBankleitzahl);
  satz.Bezeichnung = LiesKurztext(daten, fBezeichnung);
  satz.Kurzbezeichnung = LiesKurztext(daten, fKurzbezeichnung);
  satz.Postleitzahl = LiesKurztext(daten, fPostleitzahl);
  satz.Ort = LiesKurztext(daten, fOrt);
  satz.Pruefverfahren = static_cast<std::uint8_t>(daten[oPruefverfahren]);
  satz.BIC = LiesKurztext(daten, fBIC);
  satz.IBANRegel = LiesU16(daten + oIBANRegel);
  satz.IBANRegelVersion = static_cast<std::uint8_t>(daten[oIBANRegelVersion]);
  return satz;
}

QByteArray KodiereIndexsatz(const TIndexsatz& satz) {
  QByteArray daten(kIndexsatzLaenge, '\0');
  daten[0] = satz.Ziffer;
  SchreibeI32(daten.data() + 1, satz.Ziel);
  SchreibeU16(daten.data() + 5, satz.Anzahl);
  return daten;
}

TIndexsatz DekodiereIndexsatz(const char* daten) {
  TIndexsatz satz;
  satz.Ziffer = daten[0];
  satz.Ziel = LiesI32(daten + 1);
  satz.Anzahl = LiesU16(daten + 5);
  return satz;
}

QString BankPruefcodeText(int code) {
  switch (code) {
    case bpOK: return QStringLiteral("Bankverbindung in Ordnung");
    case bpAllesLeer: return QStringLiteral("Bankleitzahl, Kontonummer und IBAN fehlen");
    case bpBLZFehlt: return QStringLiteral("Kontonummer ohne Bankleitzahl");
    case bpBLZLaenge: return QStringLiteral("Bankleitzahl nicht achtstellig");
    case bpBLZZeichen: return QStringLiteral("Bankleitzahl enthält andere Zeichen als Ziffern");
    case bpBLZUnbekannt: return QStringLiteral("Bankleitzahl nicht im BLZ-Verzeichnis");
    case bpKontoFehlt: return QStringLiteral("Bankleitzahl ohne Kontonummer");
    case bpKontoLaenge: return QStringLiteral("Kontonummer länger als zehn Stellen");
    case bpKontoZeichen: return QStringLiteral("Kontonummer enthält andere Zeichen als Ziffern");
    case bpKeinVerfahren: return QStringLiteral("kein Prüfziffernverfahren für diese Bank");
    case bpKontoFalsch: return QStringLiteral("Kontonummer besteht die Prüfung nicht");
    case bpIBANLeer: return QStringLiteral("IBAN fehlt");
    case bpIBANFormat: return QStringLiteral("IBAN mit falscher Länge oder unzulässigen Zeichen");
    case bpIBANPruefziffer: return QStringLiteral("Prüfziffern der IBAN falsch");
    default: return QStringLiteral("unbekannter Prüfcode");
  }
}

// ---- Input without spaces --------------------------------------------------------

// A bank code, account number or IBAN with every space removed, held in a
// fixed buffer (longer texts keep their true length); characters outside
// ASCII become a placeholder that is neither digit nor letter.
struct TBank::TEingabe {
  static constexpr int kPlatz = 40;
  char z[kPlatz];
  int laenge = 0;

  explicit TEingabe(const QString& text) {
    for (QChar c : text) {
      if (c == u' ') continue;
      if (laenge < kPlatz) z[laenge] = c.unicode() < 128 ? static_cast<char>(c.unicode()) : '\x01';
      ++laenge;
    }
  }
  bool Leer() const { return laenge == 0; }
  // Pads with leading '0' to the given width (only when shorter and it fits).
  void Auffuellen(int breite) {
    if (laenge >= breite || breite > kPlatz) return;
    const int fehlt = breite - laenge;
    std::memmove(z + fehlt, z, static_cast<std::size_t>(laenge));
    std::memset(z, '0', static_cast<std::size_t>(fehlt));
    laenge = breite;
  }
};

// ---- Opening -------------------------------------------------------------------

TBank::TBank() : TBank(Suchordner()) {}

TBank::TBank(const QStringList& ordner) {
  FLeererSatz[fBankleitzahl.offset] = kBLZLaenge;
  std::memset(FLeererSatz.data() + 1, '0', kBLZLaenge);
  Oeffne(ordner);
}

TBank::~TBank() {
  if (AktBankverzeichnis() == this) SetzeAktBankverzeichnis(nullptr);
  Schliesse();
}

QStringList TBank::Suchordner() {
  QStringList ordner;
  if (QCoreApplication::instance() != nullptr) {
    const QString programm = QCoreApplication::applicationDirPath();
    ordner << programm << QDir::cleanPath(programm + QStringLiteral("/../share/ola"));
  }
#ifdef OLA_DATENORDNER
  ordner << QStringLiteral(OLA_DATENORDNER);
#endif
  ordner.removeDuplicates();
  return ordner;
}

void TBank::Oeffne(const QStringList& ordner) {
  for (const QString& kandidat : ordner) {
    const QDir dir(kandidat);
    if (QFileInfo::exists(dir.filePath(kBankDatenDatei)) && QFileInfo::exists(dir.filePath(kBankIndexDatei))) {
      FOrdner = kandidat;
      break;
    }
  }
  if (FOrdner.isEmpty()) {
    Fehlermeldung(kDateienFehlen);
    return;
  }
  const QDir dir(FOrdner);
  FDaten.setFileName(dir.filePath(kBankDatenDatei));
  FIndex.setFileName(dir.filePath(kBankIndexDatei));
  if (!FDaten.open(QIODevice::ReadOnly)) {
    Fehlermeldung(QStringLiteral("Datei OLA-BLZ.DAT kann nicht geöffnet werden."));
    return;
  }
  if (!FIndex.open(QIODevice::ReadOnly)) {
    FDaten.close();
    Fehlermeldung(QStringLiteral("Datei OLA-BLZ.IND kann nicht geöffnet werden."));
    return;
  }
  const qint64 datenGroesse = FDaten.size();
  const qint64 indexGroesse = FIndex.size();
  const bool groessenStimmen = datenGroesse > 0 && datenGroesse % kBanksatzLaenge == 0 &&
                               datenGroesse / kBanksatzLaenge < INT32_MAX && indexGroesse > 0 &&
                               indexGroesse % kIndexsatzLaenge == 0 && indexGroesse / kIndexsatzLaenge < INT32_MAX;
  if (groessenStimmen) {
    FDatenZeiger = FDaten.map(0, datenGroesse);
    FIndexZeiger = FIndex.map(0, indexGroesse);
    FAnzahlBanken = static_cast<int>(datenGroesse / kBanksatzLaenge);
    FAnzahlKnoten = indexGroesse / kIndexsatzLaenge;
    FErsteEbeneEnde = 0;
    while (FIndexZeiger != nullptr && FErsteEbeneEnde < FAnzahlKnoten && Indexsatz(FErsteEbeneEnde).Ziel != -1)
      ++FErsteEbeneEnde;
  }
  if (!groessenStimmen || FDatenZeiger == nullptr || FIndexZeiger == nullptr || !VerzeichnisStimmig()) {
    Schliesse();
    Fehlermeldung(kDateienFehlen);
    return;
  }
  FGeoeffnet = true;
}

void TBank::Schliesse() {
  if (FDatenZeiger != nullptr) FDaten.unmap(const_cast<uchar*>(FDatenZeiger));
  if (FIndexZeiger != nullptr) FIndex.unmap(const_cast<uchar*>(FIndexZeiger));
  FDatenZeiger = FIndexZeiger = nullptr;
  FSatz = FLeererSatz.data();
  FDaten.close();
  FIndex.close();
  FAnzahlBanken = 0;
  FAnzahlKnoten = 0;
  FGeoeffnet = false;
}

TIndexsatz TBank::Indexsatz(qint64 r) const {
  return DekodiereIndexsatz(reinterpret_cast<const char*>(FIndexZeiger) + r * kIndexsatzLaenge);
}

// Walks the whole tree once: first level closed by the end marker, every
// inner node's children lie after it and inside the file, digits rise among
// siblings, every bank code has exactly eight levels and its leaf names the
// bank record that carries this very code.
bool TBank::VerzeichnisStimmig() const {
  const qint64 ende = FErsteEbeneEnde;
  if (ende == 0 || ende > 10 || ende == FAnzahlKnoten) return false;

  struct TGeschwister {
    qint64 von, bis;  // record range [von, bis)
    int ebene;        // 1..8
    char pfad[kBLZLaenge];
  };
  std::vector<TGeschwister> offen;
  offen.push_back({0, ende, 1, {}});
  qint64 besucht = 0;
  while (!offen.empty()) {
    const TGeschwister g = offen.back();
    offen.pop_back();
    char vorige = '\0';
    for (qint64 r = g.von; r < g.bis; ++r) {
      if (++besucht > FAnzahlKnoten) return false;
      const TIndexsatz k = Indexsatz(r);
      if (!IstZiffer(k.Ziffer) || k.Ziffer <= vorige) return false;
      vorige = k.Ziffer;
      char pfad[kBLZLaenge];
      std::memcpy(pfad, g.pfad, kBLZLaenge);
      pfad[g.ebene - 1] = k.Ziffer;
      if (g.ebene == kBLZLaenge) {
        if (k.Anzahl != 0 || k.Ziel < 0 || k.Ziel >= FAnzahlBanken) return false;
        const char* bank = reinterpret_cast<const char*>(FDatenZeiger) + qint64(k.Ziel) * kBanksatzLaenge;
        if (static_cast<unsigned char>(bank[0]) != kBLZLaenge || std::memcmp(bank + 1, pfad, kBLZLaenge) != 0)
          return false;
        continue;
      }
      if (k.Anzahl == 0 || k.Anzahl > 10 || k.Ziel <= ende || k.Ziel <= r ||
          qint64(k.Ziel) + k.Anzahl > FAnzahlKnoten)
        return false;
      TGeschwister kinder{k.Ziel, qint64(k.Ziel) + k.Anzahl, g.ebene + 1, {}};
      std::memcpy(kinder.pfad, pfad, kBLZLaenge);
      offen.push_back(kinder);
    }
  }
  return true;
}

// ---- Lookup ----------------------------------------------------------------------

bool TBank::LiesBank(int satz) {
  if (!FGeoeffnet || satz < 0 || satz >= FAnzahlBanken) return false;
  FSatz = reinterpret_cast<const char*>(FDatenZeiger) + qint64(satz) * kBanksatzLaenge;
  return true;
}

int TBank::IndexSucheZiffern(const char* blz) const {
  if (!FGeoeffnet || AlleNullen(blz, kBLZLaenge)) return -1;
  // Siblings are in rising digit order (checked at opening), so a level's
  // scan ends at the first larger digit.
  const char* index = reinterpret_cast<const char*>(FIndexZeiger);
  qint64 r = 0;
  qint64 grenze = FErsteEbeneEnde - 1;
  int stelle = 0;
  while (r <= grenze) {
    const char* satz = index + r * kIndexsatzLaenge;
    if (satz[0] != blz[stelle]) {
      if (satz[0] > blz[stelle]) return -1;
      ++r;
      continue;
    }
    const std::int32_t ziel = LiesI32(satz + 1);
    const std::uint16_t anzahl = LiesU16(satz + 5);
    if (stelle == kBLZLaenge - 1) return anzahl == 0 ? ziel : -1;
    if (anzahl == 0) return -1;
    r = ziel;
    grenze = qint64(ziel) + anzahl - 1;
    ++stelle;
  }
  return -1;
}

int TBank::IndexSuche(const QString& blz) const {
  if (blz.size() != kBLZLaenge) return -1;
  char ziffern[kBLZLaenge];
  for (int i = 0; i < kBLZLaenge; ++i) {
    const QChar c = blz[i];
    if (c < u'0' || c > u'9') return -1;
    ziffern[i] = static_cast<char>(c.unicode());
  }
  return IndexSucheZiffern(ziffern);
}

bool TBank::SucheBLZ(const QString& blz) {
  const int satz = IndexSuche(blz);
  return satz >= 0 && LiesBank(satz);
}

bool TBank::SucheBank(const QString& blz, const QString& iban) {
  const QString ibanOhneRand = iban.trimmed();
  QString code = blz;
  if (ibanOhneRand.size() > 12 && ibanOhneRand.startsWith(QLatin1String("DE"))) code = ibanOhneRand.mid(4, 8);
  code = code.trimmed();
  if (code.isEmpty()) return false;
  return SucheBLZ(code);
}

QString TBank::Feld(int offset, int groesse) const {
  return Cp1252::Dekodiere(LiesKurztext(FSatz, {offset, groesse}));
}

QString TBank::Bankleitzahl() const { return Feld(fBankleitzahl.offset, fBankleitzahl.groesse); }
QString TBank::Bezeichnung() const { return Feld(fBezeichnung.offset, fBezeichnung.groesse); }
QString TBank::Kurzbezeichnung() const { return Feld(fKurzbezeichnung.offset, fKurzbezeichnung.groesse); }
QString TBank::Postleitzahl() const { return Feld(fPostleitzahl.offset, fPostleitzahl.groesse); }
QString TBank::Ort() const { return Feld(fOrt.offset, fOrt.groesse); }
int TBank::Pruefverfahren() const { return static_cast<unsigned char>(FSatz[oPruefverfahren]); }
QString TBank::BIC() const { return Feld(fBIC.offset, fBIC.groesse); }
int TBank::IBANRegel() const { return LiesU16(FSatz + oIBANRegel); }
int TBank::IBANRegelVersion() const { return static_cast<unsigned char>(FSatz[oIBANRegelVersion]); }

QString TBank::BanknameZu(const QString& blz, const QString& iban) {
  return SucheBank(blz, iban) ? Bezeichnung() : QString();
}
QString TBank::KurznameZu(const QString& blz, const QString& iban) {
  return SucheBank(blz, iban) ? Kurzbezeichnung() : QString();
}

bool TBank::VerfahrenImplementiert(int verfahren) { return ::VerfahrenImplementiert(verfahren); }
bool TBank::PruefverfahrenImplementiert() const { return VerfahrenImplementiert(Pruefverfahren()); }
bool TBank::IBANRegelImplementiert() const { return IBANRegelFunktion(IBANRegel(), IBANRegelVersion()) != nullptr; }

// ---- Checks ------------------------------------------------------------------------

namespace {

int PruefeIBANZeichen(const char* iban, int laenge, bool mitPruefziffer) {
  switch (PruefeIBANAufbau(QString::fromLatin1(iban, laenge), mitPruefziffer)) {
    case TIBANBefund::Gueltig: return bpOK;
    case TIBANBefund::Leer: return bpIBANLeer;
    case TIBANBefund::Aufbau: return bpIBANFormat;
    case TIBANBefund::Pruefziffer: break;
  }
  return bpIBANPruefziffer;
}

}  // namespace

int TBank::PruefeIBAN(const QString& iban, bool mitPruefziffer) {
  if (iban.size() > kIBANMax) return bpIBANFormat;
  char zeichen[kIBANMax];
  for (qsizetype i = 0; i < iban.size(); ++i) {
    const char16_t c = iban[i].unicode();
    zeichen[i] = c < 128 ? static_cast<char>(c) : '\x01';
  }
  return PruefeIBANZeichen(zeichen, static_cast<int>(iban.size()), mitPruefziffer);
}

int TBank::Pruefe(const TEingabe& blzEingabe, const TEingabe& kontoEingabe, const TEingabe* ibanEingabe) {
  TEingabe blz = blzEingabe;
  TEingabe konto = kontoEingabe;
  const bool ibanLeer = ibanEingabe == nullptr || ibanEingabe->Leer();
  if (blz.Leer() && konto.Leer() && ibanLeer) return bpAllesLeer;
  if (!blz.Leer() && blz.laenge != kBLZLaenge) return bpBLZLaenge;
  if (konto.laenge > kKontoLaenge) return bpKontoLaenge;
  if (!ibanLeer && (ibanEingabe->laenge < kIBANMin || ibanEingabe->laenge > kIBANMax)) return bpIBANFormat;
  blz.Auffuellen(kBLZLaenge);
  konto.Auffuellen(kKontoLaenge);
  const bool blzNull = AlleNullen(blz.z, kBLZLaenge);
  const bool kontoNull = AlleNullen(konto.z, kKontoLaenge);
  if (!kontoNull && blzNull) return bpBLZFehlt;
  if (!blzNull && kontoNull) return bpKontoFehlt;
  if (ibanEingabe != nullptr && ibanLeer) return bpIBANLeer;
  if (blzNull && !ibanLeer && ibanEingabe->z[0] == 'D' && ibanEingabe->z[1] == 'E') {
    // The bank code inside a German IBAN; a too short IBAN leaves a code that is not found.
    const int vorhanden = std::clamp(ibanEingabe->laenge - 4, 0, kBLZLaenge);
    std::memcpy(blz.z, ibanEingabe->z + 4, static_cast<std::size_t>(vorhanden));
    std::memset(blz.z + vorhanden, '\x01', static_cast<std::size_t>(kBLZLaenge - vorhanden));
  }
  if (!AlleZiffern(blz.z, kBLZLaenge)) return bpBLZZeichen;
  if (!AlleZiffern(konto.z, kKontoLaenge)) return bpKontoZeichen;
  if (!AlleNullen(blz.z, kBLZLaenge)) {
    const int satz = IndexSucheZiffern(blz.z);
    if (satz < 0) return bpBLZUnbekannt;
    if (!kontoNull) {
      LiesBank(satz);
      TKontoZiffern ziffern;
      TBLZZiffern blzZiffern;
      ZiffernAusText(std::string_view(konto.z, kKontoLaenge), ziffern);
      BLZAusText(std::string_view(blz.z, kBLZLaenge), blzZiffern);
      switch (PruefeKontonummer(Pruefverfahren(), ziffern, &blzZiffern)) {
        case TPruefung::OhneVerfahren: return bpKeinVerfahren;
        case TPruefung::Falsch: return bpKontoFalsch;
        case TPruefung::Gueltig: break;
      }
    }
  }
  if (ibanEingabe == nullptr) return bpOK;
  return PruefeIBANZeichen(ibanEingabe->z, ibanEingabe->laenge, true);
}

int TBank::PruefeBankverbindung(const QString& blz, const QString& konto, const QString& iban) {
  const TEingabe i(iban);
  return Pruefe(TEingabe(blz), TEingabe(konto), &i);
}

int TBank::PruefeKonto(const QString& blz, const QString& konto) {
  return Pruefe(TEingabe(blz), TEingabe(konto), nullptr);
}

bool TBank::FrageBankverbindung(const QString& blz, const QString& konto, bool leerErlaubt, const QString& iban) {
  return BeantwortePruefcode(PruefeBankverbindung(blz, konto, iban), konto, leerErlaubt, iban);
}

bool TBank::FrageKonto(const QString& blz, const QString& konto, bool leerErlaubt) {
  return BeantwortePruefcode(PruefeKonto(blz, konto), konto, leerErlaubt, QString());
}

bool TBank::BeantwortePruefcode(int code, const QString& konto, bool leerErlaubt, const QString& iban) {
  switch (code) {
    case bpOK: return true;
    case bpAllesLeer:
      if (leerErlaubt) return true;
      Meldung(QStringLiteral("Bitte geben Sie eine vollständige Bankverbindung an!"), mtFehler, kOK);
      return false;
    case bpBLZFehlt:
      Meldung(QStringLiteral("Bitte geben Sie eine vollständige Bankleitzahl an oder lassen Sie die Kontonummer gleich ganz weg!"),
              mtFehler, kOK);
      return false;
    case bpBLZLaenge:
      Meldung(QStringLiteral("Eine Bankleitzahl ist immer achtstellig. Prüfen Sie bitte Ihre Eingabe!"), mtFehler, kOK);
      return false;
    case bpBLZZeichen:
      Meldung(QStringLiteral("Eine Bankleitzahl darf nur aus Ziffern bestehen. Prüfen Sie bitte Ihre Eingabe!"), mtFehler, kOK);
      return false;
    case bpBLZUnbekannt:
      return JaNeinFrage(QStringLiteral(
          "Die angegebende Bankleitzahl ist nicht in der Bankleitzahlendatei vorhanden und höchstwahrscheinlich falsch. "
          "Deshalb kann auch die Kontonummer nicht geprüft werden. Wollen Sie diese Bankleitzahl trotzdem verwenden?"));
    case bpKontoFehlt:
      Meldung(QStringLiteral("Bitte geben Sie eine vollständige Kontonummer an oder lassen Sie die Bankleitzahl weg!"), mtFehler, kOK);
      return false;
    case bpKontoLaenge:
      Meldung(QStringLiteral("Eine Kontonummer darf nicht mehr als zehn Stellen aufweisen. Prüfen Sie bitte Ihre Eingabe!"),
              mtFehler, kOK);
      return false;
    case bpKontoZeichen:
      Meldung(QStringLiteral("Eine Kontonummer darf nur aus Ziffern bestehen. Prüfen Sie bitte Ihre Eingabe!"), mtFehler, kOK);
      return false;
    case bpKeinVerfahren:
      return JaNeinFrage(QStringLiteral("Für diese Bankleitzahl besteht kein Prüfziffernberechnungsverfahren. Soll die eingegebene Kontonummer ") +
                         konto + QStringLiteral(" verwendet werden?"));
    case bpKontoFalsch:
      return JaNeinFrage(QStringLiteral("Die angegebende Kontonummer ") + konto +
                         QStringLiteral(" wurde geprüft und ist wahrscheinlich falsch. Wollen Sie sie trotzdem verwenden?"));
    case bpIBANLeer:
      Meldung(QStringLiteral("Bitte geben Sie eine vollständige IBAN an!"), mtFehler, kOK);
      return false;
    case bpIBANFormat:
      Meldung(QStringLiteral("Eine IBAN darf nicht mehr als 34 Stellen und nicht weniger als fünf Stellen aufweisen. "
                             "Außerdem sind nur die Zeichen A...Z sowie Ziffern erlaubt. Prüfen Sie bitte Ihre Eingabe!"),
              mtFehler, kOK);
      return false;
    case bpIBANPruefziffer:
      return JaNeinFrage(QStringLiteral("Die angegebende IBAN ") + iban +
                         QStringLiteral(" wurde geprüft und ist wahrscheinlich falsch. Wollen Sie sie trotzdem verwenden?"));
    default:
      Meldung(QStringLiteral("Unbekannter Fehler bei Prüfung der Bankverbindung. Bitte überprüfen Sie Ihre Eingabe!"), mtFehler, kOK);
      return false;
  }
}

bool TBank::FrageIBAN(const QString& iban, bool leerErlaubt) {
  return FrageBankverbindung(QString(), QString(), leerErlaubt, iban);
}

bool TBank::ErzeugeIBAN(const QString& blz, const QString& konto, QString& iban) {
  return BildeIBAN(blz, konto, iban) == TIBANErzeugung::Erzeugt;
}

TIBANErzeugung TBank::BildeIBAN(const QString& blz, const QString& konto, QString& iban, QString* bic) {
  const auto nurZiffern = [](const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
  };
  if (blz.size() != kBLZLaenge || konto.size() != kKontoLaenge || !nurZiffern(blz) || !nurZiffern(konto))
    return TIBANErzeugung::Eingabe;
  if (!SucheBLZ(blz)) return TIBANErzeugung::BankUnbekannt;
  const TIBANRegelFunktion regel = IBANRegelFunktion(IBANRegel(), IBANRegelVersion());
  if (regel == nullptr) return TIBANErzeugung::RegelUnbekannt;
  TIBANKonto k{blz, konto, Pruefverfahren(), BIC()};
  if (regel(k) == TIBANRegelBefund::KeineBerechnung) return TIBANErzeugung::KeineBerechnung;
  iban = DeutscheIBAN(k.Bankleitzahl, k.Kontonummer);
  if (bic != nullptr) *bic = k.BIC;
  return TIBANErzeugung::Erzeugt;
}

QString GespeicherteBLZ(const QString& text) { return OhneLeerzeichen(text).rightJustified(8, QLatin1Char('0')); }

QString GespeicherteKontonummer(const QString& text) {
  return OhneLeerzeichen(text).rightJustified(10, QLatin1Char('0'));
}

namespace {
TBank* gBankverzeichnis = nullptr;
}  // namespace

TBank* AktBankverzeichnis() { return gBankverzeichnis; }
void SetzeAktBankverzeichnis(TBank* bank) { gBankverzeichnis = bank; }

QString BankverzeichnisFehltHinweis(const QStringList& ordner) {
  return QStringLiteral("Hinweis: Das BLZ-Verzeichnis (\"OLA-BLZ.DAT\" und \"OLA-BLZ.IND\") wurde nicht gefunden "
                        "(gesucht in: %1). Bankangaben wie der Name der Bank bleiben leer.")
      .arg(ordner.join(QStringLiteral(", ")));
}

std::unique_ptr<TBank> LadeBankverzeichnis(const QStringList& ordner, TOhneBankverzeichnis ohne) {
  const QStringList suche = ordner.isEmpty() ? TBank::Suchordner() : ordner;
  if (ohne == TOhneBankverzeichnis::Weiter) {
    const bool vorhanden = std::any_of(suche.begin(), suche.end(), [](const QString& kandidat) {
      const QDir dir(kandidat);
      return QFileInfo::exists(dir.filePath(kBankDatenDatei)) && QFileInfo::exists(dir.filePath(kBankIndexDatei));
    });
    if (!vorhanden) {
      Meldung(BankverzeichnisFehltHinweis(suche), mtInformation, kOK);
      return nullptr;
    }
  }
  auto bank = std::make_unique<TBank>(suche);
  if (!bank->Geoeffnet()) return nullptr;
  SetzeAktBankverzeichnis(bank.get());
  WarneAbgelaufenesBankverzeichnis(LiesBankStand(bank->Ordner()), Heute());
  return bank;
}

QString IBANVorschlag(TBank* bank, const QString& bankleitzahl, const QString& kontonummer) {
  if (!bank || !bank->Geoeffnet()) return QString();
  const QString blz = OhneLeerzeichen(bankleitzahl);
  const QString konto = OhneLeerzeichen(kontonummer);
  if (blz.isEmpty() || konto.isEmpty()) return QString();
  QString iban;
  if (!bank->ErzeugeIBAN(blz, konto.rightJustified(10, QLatin1Char('0')), iban)) return QString();
  return IBANText(iban);
}

