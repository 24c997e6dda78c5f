#include "tools/U_Beispielverein.h"

#include "core/U_OLA.h"
#include "base/U_Zeichensatz.h"
#include "payments/U_SEPARegeln.h"
#include "base/U_Datum.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

// ---- deterministic chance ------------------------------------------------------

// splitmix64: small, fast and the same on every platform.
class TZufall {
 public:
  explicit TZufall(quint64 saat) : FZustand(saat) {}
  quint64 Naechste() {
    quint64 z = (FZustand += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // 0..n-1 (0 for n <= 1).
  int Zahl(int n) { return n <= 1 ? 0 : static_cast<int>(Naechste() % quint64(n)); }
  // von..bis inclusive.
  int Zwischen(int von, int bis) { return bis <= von ? von : von + Zahl(bis - von + 1); }
  bool Promille(int p) { return Zahl(1000) < p; }
  bool Prozent(int p) { return Zahl(100) < p; }
  // A digit string of the given length.
  QString Ziffern(int laenge) {
    QString text;
    for (int i = 0; i < laenge; ++i) text += QChar(u'0' + Zahl(10));
    return text;
  }

 private:
  quint64 FZustand;
};

// ---- tables ----------------------------------------------------------------------

// A table of texts, converted once.
class TTexte {
 public:
  template <size_t N>
  explicit TTexte(const char* const (&feld)[N]) {
    for (const char* t : feld) FTexte.push_back(QString::fromUtf8(t));
  }
  const QString& Wahl(TZufall& z) const { return FTexte[static_cast<size_t>(z.Zahl(static_cast<int>(FTexte.size())))]; }

 private:
  std::vector<QString> FTexte;
};

const char* const kNachnamen[] = {
    "Müller",    "Schmidt",   "Schneider",  "Fischer",    "Weber",     "Meyer",      "Wagner",     "Becker",
    "Schulz",    "Hoffmann",  "Schäfer",    "Koch",       "Bauer",     "Richter",    "Klein",      "Wolf",
    "Schröder",  "Neumann",   "Schwarz",    "Zimmermann", "Braun",     "Krüger",     "Hofmann",    "Hartmann",
    "Lange",     "Schmitt",   "Werner",     "Schmitz",    "Krause",    "Meier",      "Lehmann",    "Schmid",
    "Schulze",   "Maier",     "Köhler",     "Herrmann",   "König",     "Walter",     "Mayer",      "Huber",
    "Kaiser",    "Fuchs",     "Peters",     "Lang",       "Scholz",    "Möller",     "Weiß",       "Jung",
    "Hahn",      "Schubert",  "Vogel",      "Friedrich",  "Keller",    "Günther",    "Frank",      "Berger",
    "Winkler",   "Roth",      "Beck",       "Lorenz",     "Baumann",   "Franke",     "Albrecht",   "Schuster",
    "Simon",     "Ludwig",    "Böhm",       "Winter",     "Kraus",     "Martin",     "Schumacher", "Krämer",
    "Vogt",      "Stein",     "Jäger",      "Otto",       "Sommer",    "Groß",       "Seidel",     "Heinrich",
    "Brandt",    "Haas",      "Schreiber",  "Graf",       "Schulte",   "Dietrich",   "Ziegler",    "Kuhn",
    "Kühn",      "Pohl",      "Engel",      "Horn",       "Busch",     "Bergmann",   "Thomas",     "Voigt",
    "Sauer",     "Arnold",    "Wolff",      "Pfeiffer",   "Ernst",     "Brinkmann",  "Strauß",     "Gärtner",
    "Große",     "Döring",    "Büttner",    "Lührs",      "Nußbaum",   "Rößler",     "Süß",        "Faßbender",
    "Böttcher",  "Dürr",      "Jürgens",    "Höfer",      "Mühlbauer", "Öztürk",     "Yilmaz",     "Kowalski",
    "Nowak",     "Lewandowski", "Rossi",    "Papadopoulos", "Hübner",  "Kröger",     "Brückner",   "Grün",
    "Blümel",    "Fröhlich",  "Thißen",     "Esser",      "Dreßler",   "Schlüter",   "Lüdtke",     "Köster",
    "Wöhler",    "Bräuer",    "Möbius",     "Fürst",      "Kübler",    "Schütz",     "Götz",       "Häußler",
    "Weißenborn", "Straßer",  "Meißner",    "Großmann",   "Özdemir",   "Janßen",     "Wüst",       "Bühler",
};

// First names by generation: born before 1965, 1965..1994, from 1995.
const char* const kMaennlichAlt[] = {
    "Hans",   "Heinz",   "Helmut", "Günter",  "Gerhard", "Horst",   "Werner",  "Walter",   "Manfred",
    "Dieter", "Klaus",   "Karl",   "Karl-Heinz", "Hans-Jürgen", "Rudolf", "Herbert", "Wolfgang", "Rolf",
    "Bernd",  "Jürgen",  "Kurt",   "Friedrich", "Ernst",  "Rüdiger", "Josef",   "Erich",    "Fritz",
    "Hermann", "Otto",   "Reinhold"};
const char* const kMaennlichMitte[] = {
    "Thomas",  "Michael", "Andreas", "Stefan",   "Frank",   "Markus",  "Christian", "Oliver", "Matthias",
    "Jörg",    "Ralf",    "Sven",    "Dirk",     "Jens",    "Torsten", "Martin",    "Alexander", "Daniel",
    "Sebastian", "Tobias", "Björn",  "Marco",    "Patrick", "René",    "Uwe",       "Volker", "Holger",
    "Marcel",  "Dennis",  "Florian"};
const char* const kMaennlichJung[] = {
    "Leon",    "Finn",    "Noah",    "Elias",   "Paul",   "Jonas",   "Luca",    "Ben",    "Felix",
    "Maximilian", "Lukas", "Moritz", "Jakob",   "Emil",   "Niklas",  "Henri",   "Oskar",  "Anton",
    "Theo",    "Jannik",  "Tim",     "Jan",     "Louis",  "David",   "Konstantin", "Yusuf", "Mats",
    "Linus",   "Malte",   "Sören"};
const char* const kWeiblichAlt[] = {
    "Ursula",  "Helga",   "Renate",  "Gisela",  "Ingrid",  "Brigitte", "Erika",  "Monika",  "Christa",
    "Elisabeth", "Gerda", "Ilse",    "Irmgard", "Waltraud", "Hildegard", "Marianne", "Bärbel", "Karin",
    "Doris",   "Ruth",    "Edith",   "Hannelore", "Elfriede", "Gertrud", "Lieselotte", "Rosemarie", "Margot",
    "Anneliese", "Käthe", "Inge"};
const char* const kWeiblichMitte[] = {
    "Sabine",  "Petra",   "Andrea",  "Claudia", "Susanne", "Birgit",  "Martina", "Stefanie", "Nicole",
    "Anja",    "Tanja",   "Sandra",  "Heike",   "Kerstin", "Katrin",  "Silke",   "Daniela",  "Simone",
    "Julia",   "Christina", "Manuela", "Jessica", "Nadine", "Anke",   "Antje",   "Jana",     "Franziska",
    "Annette", "Bettina", "Jördis"};
const char* const kWeiblichJung[] = {
    "Mia",     "Emma",    "Hanna",   "Sophie",  "Lena",    "Lea",     "Emilia",  "Marie",   "Anna",
    "Lina",    "Clara",   "Ella",    "Johanna", "Luise",   "Maja",    "Laura",   "Lara",    "Charlotte",
    "Paula",   "Frieda",  "Ida",     "Greta",   "Zoë",     "Alina",   "Valentina", "Hülya", "Amélie",
    "Merle",   "Carla",   "Jule"};

const char* const kStrassen[] = {
    "Hauptstraße",    "Schulstraße",     "Gartenstraße",   "Bahnhofstraße",  "Dorfstraße",     "Bergstraße",
    "Birkenweg",      "Lindenstraße",    "Kirchstraße",    "Waldstraße",     "Ringstraße",     "Schillerstraße",
    "Goethestraße",   "Mühlenweg",       "Wiesenweg",      "Am Sportplatz",  "Jahnstraße",     "Rosenweg",
    "Feldstraße",     "Amselweg",        "Ahornweg",       "Buchenweg",      "Eichendorffstraße", "Friedhofstraße",
    "Mozartstraße",   "Beethovenstraße", "Tulpenweg",      "Uhlandstraße",   "Lessingstraße",  "Am Anger",
    "Mörikestraße",   "Brückenstraße",   "Marktplatz",     "Poststraße",     "Talstraße",      "Sonnenhalde",
    "Im Grund",       "Kastanienallee",  "Hölderlinweg",   "Fliederweg",     "Grüner Weg",     "Ölmühlenweg",
    "Zur Höhe",       "Am Weiher",       "Kreuzstraße",    "Ludwig-Jahn-Weg", "Friedrich-Ebert-Straße", "Gänsemarkt",
    "Lerchenstraße",  "Turnerstraße",    "Königsberger Straße", "Fußgängerzone", "Schützenstraße", "Über der Aue"};

struct TOrt {
  const char* Postleitzahl;
  const char* Name;
  const char* Vorwahl;
};
// The club's town comes first; most members live there.
const TOrt kOrte[] = {
    {"97999", "Beispielstadt", "09391"},      {"97999", "Beispielstadt-Nord", "09391"},
    {"97997", "Musterdorf", "09392"},         {"97996", "Altenbach", "09393"},
    {"97994", "Neuhausen am Bach", "09394"},  {"97993", "Großweiler", "09395"},
    {"97992", "Kleinöd", "09396"},            {"97990", "Oberbrück", "09397"},
    {"97991", "Unterbrück", "09397"},         {"97988", "Tannenfeld", "09398"},
    {"97987", "Mühlhausen an der Au", "09399"}, {"97985", "Schönau", "09390"},
};

const char* const kAbteilungenKinder[] = {"Fußball", "Turnen",    "Handball", "Leichtathletik", "Schwimmen",
                                          "Tischtennis", "Tennis", "Volleyball", "Badminton"};
const char* const kAbteilungenErwachsene[] = {"Fußball",    "Turnen",     "Handball",  "Leichtathletik",
                                              "Schwimmen",  "Tischtennis", "Tennis",   "Volleyball",
                                              "Badminton",  "Gymnastik",  "Wandern"};
const char* const kAbteilungenSenioren[] = {"Gymnastik", "Wandern", "Tennis", "Tischtennis", "Schwimmen", "Turnen"};

const char* const kAustrittsgruende[] = {"Umzug", "Kündigung", "Wechsel zu anderem Verein", "Zeitmangel",
                                         "gesundheitliche Gründe", "Kündigung zum Jahresende"};

const char* const kMailAnbieter[] = {"beispiel.de", "example.com", "mail.example.org", "post.example.net"};

const char* const kMobilVorwahlen[] = {"0151", "0152", "0157", "0160", "0162", "0170", "0171",
                                       "0172", "0173", "0175", "0176", "0177", "0178", "0179"};

struct TNotizVorlage {
  const char* Betreff;
  const char* Text;
};
const TNotizVorlage kMitgliedsnotizen[] = {
    {"Adressänderung prüfen", "Post kam zurück. Neue Anschrift bitte beim nächsten Training erfragen."},
    {"Beitragsrückstand", "Zahlungserinnerung verschickt. Bei Rückfragen an die Kasse verweisen."},
    {"Ehrung vorbereiten", "Urkunde und Ehrennadel für die Jahreshauptversammlung bestellen."},
    {"Übungsleiterlizenz", "Lizenz läuft ab. Fortbildung beim Landessportbund anmelden."},
    {"Rücklastschrift", "Lastschrift ist zurückgekommen. Neue Bankverbindung anfordern."},
    {"SEPA-Mandat", "Unterschriebenes Mandat liegt in der Geschäftsstelle (Ordner Mitglieder)."},
    {"Ärztliches Attest", "Attest für den Wettkampfbetrieb liegt vor, gültig für ein Jahr."},
    {"Schlüssel Sporthalle", "Hat einen Hallenschlüssel erhalten (Nr. 14). Rückgabe beim Austritt."},
};
const TNotizVorlage kVereinsnotizen[] = {
    {"Jahreshauptversammlung vorbereiten",
     "Einladung spätestens vier Wochen vorher im Amtsblatt veröffentlichen.\nTagesordnung: Berichte, Entlastung, "
     "Wahlen, Ehrungen."},
    {"Beitragseinzug", "Lastschriften zum 15.03. einreichen. Vorher Zahlungsdaten überprüfen."},
    {"Hallenbelegung Winter", "Neuer Belegungsplan der Stadt für die Großsporthalle gilt ab November."},
};

// ---- dates, texts, identifiers -----------------------------------------------------

qint32 Tag(int jahr, int monat, int tag) { return TagAus(jahr, monat, tag); }
int JahrVon(qint32 tag) { return DatumNachTag(tag).year(); }

// A day of the year, chosen at random.
qint32 TagImJahr(TZufall& z, int jahr) {
  const qint32 anfang = Tag(jahr, 1, 1);
  return anfang + z.Zahl(Tag(jahr + 1, 1, 1) - anfang);
}

// A time stamp on the day between 08:00 and 20:00, whole seconds.
double Zeitpunkt(TZufall& z, qint32 tag) { return ZeitstempelAus(tag, (8 * 3600 + z.Zahl(12 * 3600)) * 1000); }

// Umlauts and ß spelled out for e-mail addresses; other letters lower case.
QString OhneUmlaute(const QString& text) {
  QString aus;
  for (const QChar c : Cp1252::Klein(text)) {
    switch (c.unicode()) {
      case u'ä': aus += QStringLiteral("ae"); break;
      case u'ö': aus += QStringLiteral("oe"); break;
      case u'ü': aus += QStringLiteral("ue"); break;
      case u'ß': aus += QStringLiteral("ss"); break;
      case u'é': case u'ë': aus += QLatin1Char('e'); break;
      case u' ': break;
      default: aus += c;
    }
  }
  return aus;
}

// Two check digits of ISO 7064 MOD 97-10 for an identifier whose check
// digits stand at positions 3 and 4: the digits that go into the sum,
// followed by the country "DE" as 1314 and "00".
QString PruefzifferDE(const QString& ziffern) {
  const int rest = Modulo97(ziffern + QStringLiteral("131400"));
  return QStringLiteral("%1").arg(98 - rest, 2, 10, QLatin1Char('0'));
}

// Ten digits of an account number valid under check method 00 (weights
// 2, 1, 2, ... from the right, cross sums, modulus 10).
QString KontonummerVerfahren00(TZufall& z) {
  QString konto = QStringLiteral("%1").arg(z.Zwischen(1000000, 999999999), 9, 10, QLatin1Char('0'));
  int summe = 0;
  for (int i = 0; i < 9; ++i) {
    const int gewicht = (8 - i) % 2 == 0 ? 2 : 1;  // the ninth digit weighs 2
    const int produkt = (konto[i].unicode() - u'0') * gewicht;
    summe += produkt / 10 + produkt % 10;
  }
  return konto + QChar(u'0' + (10 - summe % 10) % 10);
}

QString DeutscheIBAN(const QString& bankleitzahl, const QString& konto10) {
  const QString bban = bankleitzahl + konto10;
  return QStringLiteral("DE") + PruefzifferDE(bban) + bban;
}

// "DE", check digits, business code "ZZZ", eleven characters of the
// national identifier (the business code takes no part in the check).
QString GlaeubigerID(TZufall& z) {
  const QString national = QStringLiteral("0") + z.Ziffern(10);
  return QStringLiteral("DE") + PruefzifferDE(national) + QStringLiteral("ZZZ") + national;
}

// Banks whose check method is 00.
struct TBankEintrag {
  const char* Bankleitzahl;
  const char* Name;
};
const TBankEintrag kBanken[] = {
    {"20050550", "Hamburger Sparkasse"},         {"25750001", "Sparkasse Celle"},
    {"26650001", "Sparkasse Emsland"},           {"25450110", "Sparkasse Hameln-Weserbergland"},
    {"25650106", "Sparkasse Nienburg"},          {"71152570", "Kreissparkasse Miesbach-Tegernsee"},
    {"54851440", "Sparkasse Germersheim-Kandel"}, {"45450050", "Sparkasse Gevelsberg-Wetter"},
    {"34051570", "Stadtsparkasse Wermelskirchen"}, {"55190000", "Mainzer Volksbank"},
    {"34060094", "Volksbank im Bergischen Land"},
};

void FuelleKonto(TKonto& konto, TZufall& z, const TBankEintrag& bank, const QString& inhaber) {
  const QString konto10 = KontonummerVerfahren00(z);
  konto.Bankleitzahl = QString::fromLatin1(bank.Bankleitzahl);
  QString ohneNullen = konto10;
  while (ohneNullen.size() > 1 && ohneNullen.startsWith(QLatin1Char('0'))) ohneNullen.remove(0, 1);
  konto.Kontonummer = ohneNullen;
  konto.IBAN = DeutscheIBAN(konto.Bankleitzahl, konto10);
  konto.Kontoinhaber = inhaber;
}

// ---- the generator --------------------------------------------------------------------

enum TGruppe : int {
  grVorstand = 1,
  grJugend,
  grSenioren,
  grTrainer,
  grUebungsleiter,
  grSchiedsrichter,
  grPerRechnung,
  grRuecklastschrift,
  grFoerdermitglied,
  grFestausschuss,
  grKassenpruefer,
  grEhrenrat,
};
const char* const kGruppennamen[] = {"Vorstand",       "Jugend",         "Senioren",     "Trainer",
                                     "Übungsleiter",   "Schiedsrichter", "Per Rechnung", "Rücklastschrift",
                                     "Fördermitglied", "Festausschuss",  "Kassenprüfer", "Ehrenrat"};

enum THaushaltsart { haEinzeln, haPaar, haFamilie, haAlleinerziehend };

struct THaushalt {
  QString Nachname;
  QString Strasse;
  const TOrt* Ort = nullptr;
  QString Festnetz;
};

class TGenerator {
 public:
  TGenerator(TOLA& db, quint32 saat) : FDb(db), Z(0x4F4C41ull << 32 | saat) {}

  void Erzeuge(int anzahl) {
    anzahl = std::clamp(anzahl, 0, 65535);
    ErzeugeBenutzer();
    ErzeugeStammdaten(anzahl);
    ErzeugeVereinskonten();
    ErzeugeBeitragsklassen();
    ErzeugeVereinsnotizen();
    while (static_cast<int>(FEntwuerfe.size()) < anzahl) ErzeugeHaushalt(anzahl - static_cast<int>(FEntwuerfe.size()));
    NummeriereUndHaengeAn();
    BesetzeAemter();
    ErzeugeArchiv(anzahl, (anzahl * 3 + 50) / 100);
  }

 private:
  TOLA& FDb;
  TZufall Z;
  const qint32 FHeute = Beispielverein::Bezugstag();
  const qint32 FStichtag = Beispielverein::Bezugstag() - 1;  // contribution reference date 31.12.
  TBenutzer* FAdmin = nullptr;
  TBenutzer* FGeschaeftsstelle = nullptr;
  TBenutzer* FKasse = nullptr;
  TBenutzer* FJugend = nullptr;
  // Members before numbering, in the order they were made.
  std::vector<std::unique_ptr<TMitglied>> FEntwuerfe;
  // (co-financed draft, payer draft), resolved when the numbers are known.
  std::vector<std::pair<size_t, size_t>> FMitfinanziert;

  // ---- users ----
  TBenutzer& NeuerBenutzer(const QString& name, const QString& vollerName, const QString& funktion, quint32 rechte) {
    TBenutzer& b = FDb.Benutzer.Neu();
    b.Name = name;
    b.VollerName = vollerName;
    b.Funktion = funktion;
    b.Rechte = rechte;
    b.Bildindex = static_cast<quint8>(Z.Zahl(TBenutzer::Listenbilder));
    b.SetzeKennwort(QString());
    return b;
  }

  void ErzeugeBenutzer() {
    FAdmin = FDb.Administrator();
    if (!FAdmin) {
      FAdmin = &NeuerBenutzer(QStringLiteral("Admin"), QStringLiteral("Administrator"), QString(), Recht::Alle);
      FAdmin->Bildindex = 0;
    }
    FGeschaeftsstelle = &NeuerBenutzer(QStringLiteral("Geschäftsstelle"), QStringLiteral("Petra Neumann"),
                                       QStringLiteral("Geschäftsstelle"),
                                       Recht::Alle & ~(Recht::Dateieinstellungen | Recht::FtpEinstellungen));
    FKasse = &NeuerBenutzer(QString::fromLatin1(Beispielverein::KasseName), QStringLiteral("Jürgen Weiß"),
                            QStringLiteral("Kassenwart"),
                            Recht::PersoenlicheEinstellungen | Recht::NotizenAnzeigen | Recht::NotizenBearbeiten |
                                Recht::PersoenlicheDaten | Recht::BeitragAnzeigen | Recht::BeitragBearbeiten |
                                Recht::Beitragseinzug | Recht::Stammdaten | Recht::Ausspeichern);
    FKasse->SetzeKennwort(QString::fromLatin1(Beispielverein::KasseKennwort));
    FJugend = &NeuerBenutzer(QStringLiteral("Jugend"), QStringLiteral("Lena Schäfer"), QStringLiteral("Jugendleiterin"),
                             Recht::PersoenlicheEinstellungen | Recht::NotizenAnzeigen | Recht::PersoenlicheDaten |
                                 Recht::Gruppen | Recht::FormulareAnzeigen | Recht::Ausspeichern);

    // Fixed identities instead of the random ones of a new user; the
    // administrator's password stays empty, as in every new database.
    std::vector<quint16> ids;
    for (TBenutzer* b : {FAdmin, FGeschaeftsstelle, FKasse, FJugend}) {
      quint16 id = 0;
      while (id == 0 || std::find(ids.begin(), ids.end(), id) != ids.end())
        id = static_cast<quint16>(Z.Zwischen(1, 65535));
      ids.push_back(id);
      b->ID = id;
      b->GueltigBis = AddiereJahre(FHeute, 10);
    }
    TBenutzer::NeueGeneration();
    FDb.SetzeAktBenutzer(FAdmin);
    FDb.Erstellungszeit = ZeitstempelAus(FHeute, 9 * 3600 * 1000);
    FDb.Aenderungszeit = FDb.Erstellungszeit;
    FDb.Bearbeiter.SetzeBenutzer(FAdmin, false);
    FDb.Bearbeiter.Zeit = FDb.Erstellungszeit;
  }

  void Stempel(TVerweisBen& verweis, const TBenutzer* benutzer, double zeit) {
    verweis.SetzeBenutzer(benutzer, false);
    verweis.Zeit = zeit;
  }

  // ---- club data ----
  void ErzeugeStammdaten(int anzahl) {
    TStammdaten& s = FDb.Stammdaten;
    s.Vereinsbezeichnung = QStringLiteral("TSV Beispielstadt 1898 e.V.");
    s.Postleitzahl = QString::fromLatin1(kOrte[0].Postleitzahl);
    s.Ort = QString::fromUtf8(kOrte[0].Name);
    s.Gruendungsdatum = Tag(1898, 5, 14);
    s.Vereinsnummern = QStringLiteral("VR 1898, Amtsgericht Beispielstadt; Vereinskennziffer 12 345");
    // Fixed reference dates, so ages, classes and fees of the sample club
    // do not move with the clock.
    s.StichtagArt = 3;
    s.StichtagFest = FStichtag;
    s.BeitragsStichtagArt = 3;
    s.BeitragsStichtagFest = FStichtag;
    s.JubilaeumsAlter = QStringLiteral("50;60;65;70;75;80;90");
    s.EhrungsJahre = QStringLiteral("10;25;40;50;60");
    s.GeburtstagsJahre = 2;
    s.Verwendungszweck = QStringLiteral("Mitgliedsbeitrag %Jahre%");
    s.GruppenAnzahl = static_cast<quint8>(std::size(kGruppennamen));
    for (size_t k = 0; k < std::size(kGruppennamen); ++k) s.Gruppenname[k] = QString::fromUtf8(kGruppennamen[k]);
    s.BerechneStichtage();

    const int hoechsteNummer = std::min(65535, anzahl + (anzahl * 3 + 50) / 100);
    FDb.MGNFormat = QString(std::max<qsizetype>(4, QString::number(hoechsteNummer).size()), QLatin1Char('0'));
    FDb.Dateibeschreibung = QStringLiteral("Beispielverein mit %1 Mitgliedern").arg(anzahl);
  }

  void ErzeugeVereinskonten() {
    const QString glaeubiger = GlaeubigerID(Z);
    struct TVorlage {
      const char* Schluessel;
      const char* Bezeichnung;
      const char* Inhaber;
      bool MitGlaeubiger;
    };
    const TVorlage vorlagen[] = {
        {"HAUPT", "Hauptkonto", "TSV Beispielstadt 1898 e.V.", true},
        {"JUG", "Jugendkonto", "TSV Beispielstadt Jugendabteilung", true},
        {"SPEND", "Spendenkonto", "TSV Beispielstadt 1898 e.V. Spenden", false},
    };
    for (const TVorlage& v : vorlagen) {
      TVereinskonto& k = FDb.Stammdaten.Vereinskonten.Neu();
      const TBankEintrag& bank = kBanken[Z.Zahl(static_cast<int>(std::size(kBanken)))];
      FuelleKonto(k, Z, bank, QString::fromUtf8(v.Inhaber));
      k.Schluessel = QString::fromLatin1(v.Schluessel);
      k.Bezeichnung = QString::fromUtf8(v.Bezeichnung);
      k.Bankname = QString::fromUtf8(bank.Name);
      if (v.MitGlaeubiger) k.Glaeubigerident = glaeubiger;
    }
  }

  struct TAlter {
    quint8 BisAlter;
    float Betrag;
    const char* Zweck;
  };
  void NeueKlasse(const char* schluessel, const char* bezeichnung, quint8 teilberechnung, bool faktorText,
                  std::initializer_list<TAlter> alter) {
    TBtrKlasse& k = FDb.Stammdaten.Beitragsklassen.Neu();
    k.Schluessel = QString::fromLatin1(schluessel);
    k.Bezeichnung = QString::fromUtf8(bezeichnung);
    k.Teilberechnung = teilberechnung;
    k.FaktorText = faktorText;
    for (const TAlter& a : alter) {
      TAltKlasse& ak = k.NeueAltersklasse();
      ak.BisAlter = a.BisAlter;
      ak.Betrag = a.Betrag;
      ak.Verwendungszweck = QString::fromUtf8(a.Zweck);
    }
  }

  void ErzeugeBeitragsklassen() {
    NeueKlasse("E", "Erwachsene", 3, false,
               {{26, 84.0f, "Beitrag Azubis/Studenten"}, {150, 120.0f, "Beitrag Erwachsene"}});
    NeueKlasse("J", "Kinder und Jugendliche", 2, true,
               {{5, 36.0f, "Beitrag Kinder bis 5 Jahre"},
                {13, 48.0f, "Beitrag Kinder"},
                {17, 60.0f, "Beitrag Jugendliche"},
                {150, 84.0f, "Beitrag Jugend (volljährig)"}});
    NeueKlasse("S", "Senioren", 7, false, {{150, 90.0f, "Beitrag Senioren"}});
    NeueKlasse("P", "Passive und Fördermitglieder", 0, false, {{150, 36.0f, "Förderbeitrag"}});
    NeueKlasse("F", "Familie", 12, false, {{150, 198.0f, "Familienbeitrag"}});
    TBtrKlasse& familie = FDb.Stammdaten.Beitragsklassen[FDb.Stammdaten.Beitragsklassen.Anzahl() - 1];
    familie.Familienbeitrag = true;
    familie.FamilienAlter = 18;
    familie.FamilienMax = 2;
    NeueKlasse("EHR", "Ehrenmitglieder", 0, false, {{150, 0.0f, "Ehrenmitglied (beitragsfrei)"}});
  }

  void NeueNotiz(TNotizListe& liste, const TNotizVorlage& vorlage, const TBenutzer* verfasser, double zeit,
                 qint32 termin) {
    TNotiz& n = liste.Neu();
    n.Betreff = QString::fromUtf8(vorlage.Betreff);
    n.Text = NotiztextAusKlartext(QString::fromUtf8(vorlage.Text));
    n.Termin = termin;
    Stempel(n.Verfasser, verfasser, zeit);
  }

  void ErzeugeVereinsnotizen() {
    NeueNotiz(FDb.Notizen, kVereinsnotizen[0], FAdmin, Zeitpunkt(Z, FHeute - 20), Tag(2025, 3, 21));
    NeueNotiz(FDb.Notizen, kVereinsnotizen[1], FKasse, Zeitpunkt(Z, FHeute - 45), Tag(2025, 3, 15));
    NeueNotiz(FDb.Notizen, kVereinsnotizen[2], FGeschaeftsstelle, Zeitpunkt(Z, FHeute - 70), 0);
    Stempel(FDb.Notizen[2].Bearbeiter, FAdmin, Zeitpunkt(Z, FHeute - 10));
  }

  // ---- people ----
  const TTexte& Vornamen(bool maennlich, int geburtsjahr) const {
    static const TTexte mAlt(kMaennlichAlt), mMitte(kMaennlichMitte), mJung(kMaennlichJung);
    static const TTexte wAlt(kWeiblichAlt), wMitte(kWeiblichMitte), wJung(kWeiblichJung);
    if (geburtsjahr < 1965) return maennlich ? mAlt : wAlt;
    if (geburtsjahr < 1995) return maennlich ? mMitte : wMitte;
    return maennlich ? mJung : wJung;
  }

  int Alter(const TMitglied& m) const { return JahreZwischen(m.Geburtsdatum, FStichtag); }

  // Born in a year von..bis, kept within 1930..2020.
  qint32 Geburt(int vonJahr, int bisJahr) {
    return TagImJahr(Z, std::clamp(Z.Zwischen(vonJahr, bisJahr), 1930, 2020));
  }

  // Members join at three at the earliest, not before 1950, mostly in later
  // years, most of them on the first of a month.
  qint32 Eintritt(qint32 geburt) {
    const qint32 frueh = std::max(AddiereJahre(geburt, 3), Tag(1950, 1, 1));
    const qint32 spaet = FHeute - 1;
    if (frueh >= spaet) return spaet;
    const int spanne = spaet - frueh + 1;
    const qint32 tag = frueh + std::max(Z.Zahl(spanne), Z.Zahl(spanne));
    if (!Z.Prozent(85)) return tag;
    const QDate d = DatumNachTag(tag);
    return std::max(Tag(d.year(), d.month(), 1), AddiereJahre(geburt, 1));
  }

  THaushalt NeuerHaushalt() {
    static const TTexte nachnamen(kNachnamen), strassen(kStrassen);
    THaushalt h;
    h.Nachname = nachnamen.Wahl(Z);
    h.Strasse = strassen.Wahl(Z);
    h.Strasse += QLatin1Char(' ') + QString::number(Z.Zwischen(1, 120));
    if (Z.Prozent(6)) h.Strasse += QChar(u'a' + Z.Zahl(3));
    h.Ort = Z.Prozent(55) ? &kOrte[0] : &kOrte[Z.Zahl(static_cast<int>(std::size(kOrte)))];
    if (Z.Prozent(55)) {
      const QChar erste(u'2' + Z.Zahl(8));
      h.Festnetz = QString::fromLatin1(h.Ort->Vorwahl) + QLatin1Char(' ') + erste + Z.Ziffern(Z.Zwischen(4, 6));
    }
    return h;
  }

  std::unique_ptr<TMitglied> NeuePerson(const THaushalt& h, bool maennlich, qint32 geburt) {
    auto m = std::make_unique<TMitglied>(&FDb);
    m->Nachname = h.Nachname;
    m->Geschlecht = maennlich;
    m->Geburtsdatum = geburt;
    m->Vorname = Vornamen(maennlich, JahrVon(geburt)).Wahl(Z);
    if (Z.Promille(4)) m->Vorname += QLatin1Char('-') + Vornamen(maennlich, JahrVon(geburt)).Wahl(Z);
    m->Strasse = h.Strasse;
    m->Postleitzahl = QString::fromLatin1(h.Ort->Postleitzahl);
    m->Wohnort = QString::fromUtf8(h.Ort->Name);
    m->Festnetz = h.Festnetz;
    m->Eintrittsdatum = Eintritt(geburt);

    const int alter = Alter(*m);
    if (alter >= 30 && Z.Prozent(3)) m->Titel = Z.Prozent(85) ? QStringLiteral("Dr.") : QStringLiteral("Prof. Dr.");
    if (alter >= 16 && Z.Prozent(65)) {
      static const TTexte vorwahlen(kMobilVorwahlen);
      m->Mobilruf = vorwahlen.Wahl(Z);
      m->Mobilruf += QLatin1Char(' ') + QChar(u'1' + Z.Zahl(9));
      m->Mobilruf += Z.Ziffern(Z.Zwischen(6, 7));
    }
    if (alter >= 16 && Z.Prozent(70)) {
      static const TTexte anbieter(kMailAnbieter);
      m->EMail = OhneUmlaute(m->Vorname) + QLatin1Char('.') + OhneUmlaute(m->Nachname);
      if (Z.Prozent(30)) m->EMail += QString::number(Z.Zwischen(1, 99));
      m->EMail += QLatin1Char('@') + anbieter.Wahl(Z);
    }
    if (alter >= 18 && Z.Promille(5))
      m->Link = QStringLiteral("https://www.") + OhneUmlaute(m->Nachname) + QStringLiteral("-") +
                OhneUmlaute(m->Vorname) + QStringLiteral(".example.de");
    if (Z.Prozent(5)) m->Anrechnungsjahre = static_cast<quint8>(Z.Zwischen(1, 10));
    m->Ehrung = static_cast<quint8>(LetzteEhrung(*m));
    m->Abteilungen = Abteilungen(alter);
    if (alter <= 17) m->SetzeGruppe(grJugend, true);
    if (alter >= 65) m->SetzeGruppe(grSenioren, true);
    if (alter >= 18 && alter <= 60 && Z.Prozent(3)) m->SetzeGruppe(grTrainer, true);
    if (alter >= 18 && alter <= 70 && Z.Prozent(3)) m->SetzeGruppe(grUebungsleiter, true);
    if (alter >= 16 && alter <= 60 && Z.Prozent(1)) m->SetzeGruppe(grSchiedsrichter, true);
    if (alter >= 18 && Z.Prozent(1)) m->SetzeGruppe(grFestausschuss, true);

    // Entered by the office; a third was changed in the last year.
    const qint32 erfasst = std::min(FHeute - 1, std::max(m->Eintrittsdatum, Tag(2005, 1, 1)) + Z.Zahl(14));
    const TBenutzer* ersteller = Z.Prozent(60) ? FGeschaeftsstelle : FAdmin;
    Stempel(m->Ersteller, ersteller, Zeitpunkt(Z, erfasst));
    if (Z.Prozent(30)) {
      const qint32 von = std::max(erfasst, FHeute - 365);
      const TBenutzer* bearbeiter = Z.Prozent(50) ? FGeschaeftsstelle : FKasse;
      Stempel(m->Bearbeiter, bearbeiter, Zeitpunkt(Z, Z.Zwischen(von, FHeute - 1)));
      if (m->Bearbeiter.Zeit < m->Ersteller.Zeit) m->Bearbeiter.Zeit = m->Ersteller.Zeit;
    }
    if (Z.Promille(15)) {
      const TNotizVorlage& vorlage = kMitgliedsnotizen[Z.Zahl(static_cast<int>(std::size(kMitgliedsnotizen)))];
      const qint32 termin = Z.Prozent(40) ? FHeute + Z.Zahl(180) : 0;
      const TBenutzer* verfasser = Z.Prozent(50) ? FGeschaeftsstelle : FKasse;
      const double zeit = std::max(m->Ersteller.Zeit, Zeitpunkt(Z, FHeute - 1 - Z.Zahl(300)));
      NeueNotiz(m->Notizen, vorlage, verfasser, zeit, termin);
    }
    return m;
  }

  // The largest honour of the list reached a year ago.
  int LetzteEhrung(const TMitglied& m) const {
    const int jahre = JahreZwischen(m.Eintrittsdatum, FHeute - 366) + m.Anrechnungsjahre;
    int ehrung = 0;
    for (const int e : ZahlenListe(FDb.Stammdaten.EhrungsJahre))
      if (e <= jahre) ehrung = std::max(ehrung, e);
    return ehrung;
  }

  QString Abteilungen(int alter) {
    static const TTexte kinder(kAbteilungenKinder), erwachsene(kAbteilungenErwachsene), senioren(kAbteilungenSenioren);
    if (alter <= 6) return QStringLiteral("Kinderturnen");
    const TTexte& auswahl = alter <= 17 ? kinder : alter < 65 ? erwachsene : senioren;
    if (Z.Prozent(5)) return QString();
    QString erste = auswahl.Wahl(Z);
    if (!Z.Prozent(20)) return erste;
    const QString zweite = auswahl.Wahl(Z);
    return zweite == erste ? erste : erste + QLatin1Char(',') + zweite;
  }

  // ---- contribution and payment ----
  // Class by age; some adults are passive supporters.
  void KlasseNachAlter(TMitglied& m, int alter) {
    m.Beitragsschluessel = alter <= 17 ? QStringLiteral("J") : alter >= 65 ? QStringLiteral("S") : QStringLiteral("E");
    if (alter > 17 && alter < 65 && Z.Prozent(8)) {
      m.Beitragsschluessel = QStringLiteral("P");
      m.SetzeGruppe(grFoerdermitglied, true);
      if (Z.Prozent(70)) m.Abteilungen.clear();
    }
  }

  // The member pays by direct debit from an account; the mandate reference
  // follows once the member has its number.
  void Lastschrift(TMitglied& m, const QString& inhaber, bool jugendkonto) {
    m.Zahlart = zaLastschrift;
    m.Konto = std::make_unique<TMitgliedskonto>();
    FuelleKonto(*m.Konto, Z, kBanken[Z.Zahl(static_cast<int>(std::size(kBanken)))], inhaber);
    // Mandates older than the change to SEPA carry the day of the change.
    m.Konto->Mandatsdatum = std::max(m.Eintrittsdatum, Tag(2014, 2, 1));
    m.Konto->Empfaengerkonto = jugendkonto ? QStringLiteral("JUG") : QStringLiteral("HAUPT");
    // Contributions are collected on 15 March.
    const qint32 maerz = Tag(JahrVon(m.Konto->Mandatsdatum), 3, 15);
    const qint32 erste = m.Konto->Mandatsdatum <= maerz ? maerz : AddiereJahre(maerz, 1);
    m.Konto->Erstlastschrift = erste < FHeute ? erste : 0;
    if (Z.Promille(5)) m.SetzeGruppe(grRuecklastschrift, true);
  }

  void Rechnung(TMitglied& m) {
    m.Zahlart = zaRechnung;
    m.SetzeGruppe(grPerRechnung, true);
  }

  // Paid for the current year, unless the member joined after the run of
  // 15 March or (by invoice) has not paid yet.
  void GezahltBis(TMitglied& m) {
    m.GezahltBis = Tag(2024, 12, 31);
    if (m.Zahlart == zaRechnung && Z.Prozent(15)) m.GezahltBis = Tag(2023, 12, 31);
    if (m.Eintrittsdatum > Tag(2024, 3, 15)) m.GezahltBis = m.Eintrittsdatum - 1;
  }

  // A holder for a child's account: a parent of the same name.
  QString ElternName(const TMitglied& kind) {
    const int jahr = JahrVon(kind.Geburtsdatum) - Z.Zwischen(25, 38);
    return Vornamen(Z.Prozent(50), jahr).Wahl(Z) + QLatin1Char(' ') + kind.Nachname;
  }

  void ErzeugeHaushalt(int hoechstens) {
    const int wurf = Z.Zahl(100);
    const THaushaltsart art = wurf < 62 ? haEinzeln : wurf < 77 ? haPaar : wurf < 95 ? haFamilie : haAlleinerziehend;
    const THaushalt h = NeuerHaushalt();
    std::vector<std::unique_ptr<TMitglied>> personen;
    const auto hinzu = [&](bool maennlich, qint32 geburt) {
      if (static_cast<int>(personen.size()) < hoechstens) personen.push_back(NeuePerson(h, maennlich, geburt));
    };
    switch (art) {
      case haEinzeln: {
        const bool maennlich = Z.Prozent(55);
        hinzu(maennlich, Z.Prozent(20) ? Geburt(2007, 2020) : Geburt(1930, 2006));
        break;
      }
      case haPaar: {
        const qint32 g = Geburt(1935, 2000);
        const bool maennlich = Z.Prozent(50);
        hinzu(maennlich, g);
        const bool partner = Z.Prozent(95) ? !maennlich : maennlich;
        hinzu(partner, Geburt(JahrVon(g) - 5, JahrVon(g) + 5));
        break;
      }
      case haFamilie:
      case haAlleinerziehend: {
        const int elternjahr = Z.Zwischen(1965, 1992);
        const bool maennlich = Z.Prozent(art == haFamilie ? 55 : 20);
        hinzu(maennlich, Geburt(elternjahr, elternjahr));
        if (art == haFamilie) hinzu(!maennlich, Geburt(elternjahr - 4, elternjahr + 4));
        const int kinder = art == haFamilie ? Z.Zwischen(1, 3) : Z.Zwischen(1, 2);
        for (int k = 0; k < kinder; ++k) {
          const bool sohn = Z.Prozent(50);
          hinzu(sohn, Geburt(elternjahr + Z.Zwischen(24, 40), 2020));
        }
        break;
      }
    }
    if (personen.size() == 1)
      Einzeln(*personen[0]);
    else
      Gemeinsam(personen, art);
    for (auto& p : personen) {
      GezahltBis(*p);
      FEntwuerfe.push_back(std::move(p));
    }
  }

  void Einzeln(TMitglied& m) {
    const int alter = Alter(m);
    KlasseNachAlter(m, alter);
    const bool kind = alter <= 17;
    if (Z.Prozent(88)) {
      const QString inhaber = kind ? ElternName(m) : m.VornameName();
      Lastschrift(m, inhaber, kind && Z.Prozent(40));
    } else
      Rechnung(m);

    // Honorary members after 40 years, appointed at the general meeting.
    if (m.Mitgliedschaftsjahre(FStichtag) >= 40 && Z.Prozent(30)) {
      const qint32 tag = Tag(JahrVon(AddiereJahre(m.Eintrittsdatum, 40)) + 1, 3, 21);
      if (tag < FHeute) {
        m.EhrenmitgliedSeit = tag;
        m.Beitragsschluessel = QStringLiteral("EHR");
        return;
      }
    }
    // Some leave: at the end of this year or the half-year, a few just now.
    static const TTexte gruende(kAustrittsgruende);
    if (Z.Prozent(3)) {
      m.Austrittsdatum = Z.Prozent(70) ? Tag(2025, 12, 31) : Tag(2025, 6, 30);
      m.Austrittsgrund = gruende.Wahl(Z);
      Stempel(m.Entferner, FGeschaeftsstelle, Zeitpunkt(Z, FHeute - 1 - Z.Zahl(60)));
    } else if (Z.Prozent(1)) {
      m.Austrittsdatum = Tag(2024, 12, 31);
      m.Austrittsgrund = gruende.Wahl(Z);
      Stempel(m.Entferner, FGeschaeftsstelle, Zeitpunkt(Z, FHeute - 30 - Z.Zahl(200)));
    }
  }

  // A household of several members: the first is the payer. Families may
  // take the family class when at most two of them are adults; otherwise
  // most households pay together, each member in its own class.
  void Gemeinsam(std::vector<std::unique_ptr<TMitglied>>& personen, THaushaltsart art) {
    const size_t erster = FEntwuerfe.size();
    int erwachsene = 0;
    for (const auto& p : personen) erwachsene += Alter(*p) >= 18 ? 1 : 0;
    const bool familienklasse = art == haFamilie && erwachsene <= 2 && Z.Prozent(50);
    const bool zusammen = familienklasse || Z.Prozent(50);
    bool mitKindern = false;
    for (const auto& p : personen) {
      if (familienklasse)
        p->Beitragsschluessel = QStringLiteral("F");
      else
        KlasseNachAlter(*p, Alter(*p));
      mitKindern = mitKindern || Alter(*p) <= 17;
    }
    TMitglied& zahler = *personen[0];
    Lastschrift(zahler, zahler.VornameName(), mitKindern && Z.Prozent(30));
    for (size_t i = 1; i < personen.size(); ++i) {
      TMitglied& p = *personen[i];
      if (zusammen) {
        p.Zahlart = zaMitfinanziert;
        FMitfinanziert.push_back({erster + i, erster});
      } else if (Alter(p) <= 17 || Z.Prozent(85)) {
        Lastschrift(p, Alter(p) <= 17 ? zahler.VornameName() : p.VornameName(), Alter(p) <= 17 && Z.Prozent(40));
      } else {
        Rechnung(p);
      }
    }
  }

  // Numbers follow the order of entry; then payer references and mandate
  // references can be set.
  void NummeriereUndHaengeAn() {
    std::vector<size_t> reihenfolge(FEntwuerfe.size());
    std::iota(reihenfolge.begin(), reihenfolge.end(), size_t(0));
    std::stable_sort(reihenfolge.begin(), reihenfolge.end(), [this](size_t a, size_t b) {
      return FEntwuerfe[a]->Eintrittsdatum < FEntwuerfe[b]->Eintrittsdatum;
    });
    for (size_t pos = 0; pos < reihenfolge.size(); ++pos)
      FEntwuerfe[reihenfolge[pos]]->Mitgliedsnummer = static_cast<quint16>(pos + 1);
    for (const auto& [mitfinanziert, zahler] : FMitfinanziert) {
      TMitglied& m = *FEntwuerfe[mitfinanziert];
      m.Zahler = std::make_unique<TVerweisMitgl>();
      m.Zahler->SetzeMitglied(FEntwuerfe[zahler].get());
      m.Zahler->Zeit = m.Ersteller.Zeit;
    }
    FDb.Mitglieder.reserve(FDb.Mitglieder.size() + reihenfolge.size());
    for (const size_t i : reihenfolge) {
      TMitglied& m = *FEntwuerfe[i];
      if (m.Konto) m.Konto->Mandatsreferenz = m.MandatsreferenzVorschlag(m.Vorname, m.Konto->Mandatsdatum);
      FDb.HaengeAn(std::move(FEntwuerfe[i]));
    }
    FEntwuerfe.clear();
  }

  // The offices: a board, two auditors, a council of elders.
  void BesetzeAemter() {
    const auto besetze = [this](int gruppe, int anzahl, int vonAlter, int bisAlter) {
      const int n = static_cast<int>(FDb.Mitglieder.size());
      for (int versuch = 0; anzahl > 0 && versuch < 20 * n; ++versuch) {
        TMitglied& m = *FDb.Mitglieder[static_cast<size_t>(Z.Zahl(n))];
        const int alter = Alter(m);
        if (m.HatGruppe(gruppe) || m.HatAustritt() || alter < vonAlter || alter > bisAlter) continue;
        if (m.Beitragsschluessel == QStringLiteral("P")) continue;
        m.SetzeGruppe(gruppe, true);
        --anzahl;
      }
    };
    besetze(grVorstand, 7, 30, 75);
    besetze(grKassenpruefer, 2, 30, 80);
    besetze(grEhrenrat, 3, 60, 100);
  }

  // Former members: left between their entry and last year.
  void ErzeugeArchiv(int anzahlMitglieder, int anzahl) {
    static const TTexte gruende(kAustrittsgruende);
    for (int k = 1; k <= anzahl; ++k) {
      const THaushalt h = NeuerHaushalt();
      const bool maennlich = Z.Prozent(55);
      auto m = NeuePerson(h, maennlich, Z.Prozent(15) ? Geburt(2000, 2018) : Geburt(1930, 1999));
      const qint32 frueh = std::min(FHeute - 2, AddiereJahre(m->Eintrittsdatum, 1));
      const QDate d = DatumNachTag(Z.Zwischen(frueh, FHeute - 2));
      m->Austrittsdatum = Z.Prozent(80) ? Tag(d.year(), 12, 31) : Tag(d.year(), 6, 30);
      if (m->Austrittsdatum >= FHeute) m->Austrittsdatum = Tag(2024, 6, 30);
      if (m->Austrittsdatum < m->Eintrittsdatum) m->Austrittsdatum = m->Eintrittsdatum;
      m->Austrittsgrund = JahreZwischen(m->Geburtsdatum, m->Austrittsdatum) >= 75 && Z.Prozent(60)
                              ? QStringLiteral("verstorben")
                              : gruende.Wahl(Z);
      Stempel(m->Entferner, FGeschaeftsstelle,
              Zeitpunkt(Z, std::max(m->Austrittsdatum, static_cast<qint32>(m->Ersteller.Zeit))));
      if (m->Bearbeiter.Zeit > m->Entferner.Zeit) m->Bearbeiter.SetzeBenutzer(nullptr, false);
      KlasseNachAlter(*m, JahreZwischen(m->Geburtsdatum, m->Austrittsdatum));
      // Before SEPA the club collected without mandates: those paid by invoice.
      if (m->Austrittsdatum >= Tag(2014, 2, 1) && Z.Prozent(85))
        Lastschrift(*m, m->VornameName(), false);
      else
        Rechnung(*m);
      if (m->Konto && m->Konto->Erstlastschrift > m->Austrittsdatum) m->Konto->Erstlastschrift = 0;
      m->GezahltBis = m->Austrittsdatum;
      // Numbers of former members lie above the active ones while there is
      // room; beyond 65535 old numbers were given again.
      const int nummer =
          anzahlMitglieder + k <= 65535 ? anzahlMitglieder + k : (k - 1) % std::max(1, anzahlMitglieder) + 1;
      m->Mitgliedsnummer = static_cast<quint16>(nummer);
      if (m->Konto) m->Konto->Mandatsreferenz = m->MandatsreferenzVorschlag(m->Vorname, m->Konto->Mandatsdatum);
      FDb.HaengeAn(std::move(m), true);
    }
  }
};

}  // namespace

qint32 Beispielverein::Bezugstag() { return TagAus(2025, 1, 1); }

void ErzeugeBeispielverein(TOLA& db, int anzahlMitglieder, quint32 saat) {
  TGenerator generator(db, saat);
  generator.Erzeuge(anzahlMitglieder);
  db.Modifiziert = true;
}
