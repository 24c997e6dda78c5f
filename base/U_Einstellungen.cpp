#include "base/U_Einstellungen.h"

#include "base/U_Allgemein.h"

#include "U_Version.h"
#include "base/U_Zeichensatz.h"
#include "base/U_Ini.h"
#include "base/U_Interaktion.h"
#include "base/U_Pruefsumme.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <limits>

namespace {

const QString kAbschnitt = QStringLiteral("OLA Mitgliederverwaltung");
const QString kDateiname = QStringLiteral("ola.ini");
const QString kVorlagenname = QStringLiteral("STANDARD.INI");
const char* const kUmgebungsvariable = "OLA_EINSTELLUNGEN";
// Value of a protected setting that points into the keyring.
const QString kSchluesselbundMarke = QStringLiteral("Schlüsselbund:");

QString gEinstellungsdatei;
QString gStandardIniVerzeichnis;

struct TEintrag {
  quint16 nummer;
  const char* schluessel;
  const char* vorgabe;
};

// Every setting with a fixed key (the lists 301-399 and 401-499 are built
// in EinstellungsSchluessel). The default of 210 is the program folder.
constexpr TEintrag kTabelle[] = {
    {101, "Schrift Verein", "Arial;14;255;1;0;0"},
    {102, "Schrift Seiten", "Arial;8;0;0;0;0"},
    {103, "Schrift Zusatz", "Arial;8;16711680;1;0;0"},
    {111, "Schrift OLA-Kopf", "Arial;10;0;1;0;0"},
    {112, "Schrift OLA-Text", "Arial;10;0;0;0;0"},
    {113, "Schrift OLA-Ausdruck", "Arial;12;0;0;0;0"},
    {121, "Schrift ZEB-Kopf", "Arial;8;0;1;0;0"},
    {122, "Schrift ZEB-Text", "Courier New;8;0;1;0;0"},
    {123, "Schrift ZEB-Erweitert", "Courier New;8;0;0;0;0"},
    {124, "Schrift ZEB-Begleitzettel", "Arial;12;0;0;0;0"},
    {131, "Schrift Anzeige", "Tahoma;10;0;0;0;0"},
    {132, "Schrift Meldung", "Lucida Console;10;0;0;0;0"},
    {200, "Letzte Datei", ""},
    {201, "Ende Meldung", "0"},
    {202, "Autosuchen", "1"},
    {204, "Auto Sortieren", "0"},
    {205, "Programme anzeigen", "1"},
    {206, "Meldung vorne", "0"},
    {208, "Sicherungskopie", "0"},
    {209, "Sicherungsdatei", "0"},
    {210, "Sicherungsverzeichnis", nullptr},
    {211, "Druckabstand oben", "10"},
    {212, "Druckabstand links", "20"},
    {213, "Druckabstand rechts", "10"},
    {214, "Druckabstand unten", "10"},
    {215, "OLA-Suchen Fenster X", "0"},
    {216, "OLA-Suchen Fenster Y", "0"},
    {217, "ZEB-Suchen Fenster X", "0"},
    {218, "ZEB-Suchen Fenster Y", "0"},
    {219, "Mitfin Fenster X", "0"},
    {220, "Mitfin Fenster Y", "0"},
    {221, "Selektion", "0"},
    {222, "Sonderbuchung Betrag", "0,00"},
    {223, "Sonderbuchung Hauptverwendung", "Sonderbeitrag"},
    {225, "Jubi-Listen sortieren", "1"},
    {226, "Jubi-Listen selektiert", "0"},
    {227, "Mitfin Fenster B", "0"},
    {228, "Mitfin Fenster H", "0"},
    {229, "Datei merken", "1"},
    {230, "Block Einträge", "5"},
    {231, "Block Abstand", "150"},
    {232, "Selektion Fenster X", "0"},
    {233, "Selektion Fenster Y", "0"},
    {236, "Schattierung", "0"},
    {237, "Schattierfarbe", "12632256"},
    {238, "DTA-Sonderzeichen auflösen", "1"},
    {239, "Zeilenabstand", "110"},
    {240, "FTP-Server beim Öffnen", "0"},
    {245, "FTP-Aktualisierabstand", "5"},
    {246, "FTP passiv", "1"},
    {247, "Letzte Version", "0"},
    {248, "Gitternetz X", "0"},
    {249, "Gitternetz Y", "1"},
    {250, "Letzte ProgAkt", "0"},
    {251, "ProgAkt-Intervall", "30"},
    {252, "ProgAkt-Server", ""},
    {253, "ProgAkt-Proxy", ""},
    {254, "ProgAkt-Port", "8080"},
    {255, "ProgAkt-Name", ""},
    {256, "ProgAkt-Kennw", ""},
    {257, "Auto-Login", ""},
    {258, "Auto-Hash", ""},
    {259, "Seitenrand zeigen", "1"},
    {260, "Spalten skalieren", "1"},
    {261, "Automatisches Einspeichern", "1"},
    {262, "Verbindungsversuche", "5"},
    {300, "Programme", "0"},
    {400, "Tabellen", "0"},
};

const TEintrag* Eintrag(quint16 nummer) {
  for (const TEintrag& e : kTabelle)
    if (e.nummer == nummer) return &e;
  return nullptr;
}

bool Passt32(qint64 zahl) {
  return zahl >= std::numeric_limits<qint32>::min() && zahl <= std::numeric_limits<qint32>::max();
}

// ---- Seeding ----

QString StandardIniSuchen() {
  const QStringList orte = gStandardIniVerzeichnis.isEmpty()
                               ? QStringList{ProgrammVerzeichnis(), QStringLiteral(OLA_DATADIR)}
                               : QStringList{gStandardIniVerzeichnis};
  for (const QString& ort : orte) {
    // The name is matched without regard to case, as on the platform the
    // installer was written for.
    const QDir ordner(ort);
    const QStringList treffer = ordner.entryList({kVorlagenname}, QDir::Files, QDir::Name);
    if (!treffer.isEmpty()) return ordner.filePath(treffer.first());
  }
  return {};
}

// Copies the file byte for byte in blocks; the target appears only when
// the whole copy succeeded.
bool VorlageKopieren(const QString& quelle, const QString& ziel) {
  QFile ein(quelle);
  if (!ein.open(QIODevice::ReadOnly)) {
    Meldung(QStringLiteral("Fehler beim Öffnen der Quelldatei."), mtFehler, kOK);
    return false;
  }
  QDir().mkpath(QFileInfo(ziel).absolutePath());
  // Unbuffered: commit() does not report a failing final flush, so every
  // write has to reach the file (or fail) at once.
  QSaveFile aus(ziel);
  if (!aus.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
    Meldung(QStringLiteral("Fehler beim Öffnen der Zieldatei."), mtFehler, kOK);
    return false;
  }
  constexpr qint64 kBlock = 32768;
  while (!ein.atEnd()) {
    const QByteArray block = ein.read(kBlock);
    if (ein.error() != QFileDevice::NoError) {
      aus.cancelWriting();
      Meldung(QStringLiteral("Fehler beim Öffnen der Quelldatei."), mtFehler, kOK);
      return false;
    }
    if (aus.write(block) != block.size()) {
      aus.cancelWriting();
      Meldung(QStringLiteral("Fehler beim Öffnen der Zieldatei."), mtFehler, kOK);
      return false;
    }
  }
  if (!aus.commit()) {
    Meldung(QStringLiteral("Fehler beim Öffnen der Zieldatei."), mtFehler, kOK);
    return false;
  }
  return true;
}

// ---- Protected credentials ----

bool IstGeschuetzt(quint16 nummer) {
  return nummer == esProxyKennwort || nummer == esAutoLogin || nummer == esAutoHash;
}

// The keyring entry of a credential. It names the settings file, so two
// installations of the same user keep their credentials apart.
QString Eintragsname(quint16 nummer) {
  const QByteArray pfad = QFileInfo(Einstellungsdatei()).absoluteFilePath().toUtf8();
  return QStringLiteral("ola/%1/%2").arg(CRC32(pfad), 8, 16, QChar('0')).arg(nummer);
}

// Hex digits (either case, even count) to bytes; false for anything else.
bool HexDekodieren(const QString& hex, QByteArray& bytes) {
  if (hex.size() % 2 != 0) return false;
  for (QChar c : hex)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
  bytes = QByteArray::fromHex(hex.toLatin1());
  return true;
}

// Older settings files hold the proxy password scrambled by the settings
// scrambler before hex encoding.
QString AlteFormEntschleiern(const QString& verschleiert) { return Entschleiern(verschleiert); }

}  // namespace

QString EinstellungsAbschnitt() { return kAbschnitt; }

QString ProgrammVerzeichnis() {
  QString ordner;
  if (QCoreApplication::instance())
    ordner = QCoreApplication::applicationDirPath();
  else
    ordner = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
  if (ordner.isEmpty()) ordner = QDir::currentPath();
  ordner = QDir::toNativeSeparators(ordner);
  if (!ordner.endsWith(QDir::separator())) ordner += QDir::separator();
  return ordner;
}

QString Einstellungsdatei() {
  const QString umgebung = qEnvironmentVariable(kUmgebungsvariable);
  if (!umgebung.isEmpty()) return umgebung;
  if (!gEinstellungsdatei.isEmpty()) return gEinstellungsdatei;
  return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + '/' + kDateiname;
}

void SetzeEinstellungsdatei(const QString& datei) { gEinstellungsdatei = datei; }

QString EinstellungsSchluessel(quint16 nummer) {
  if (nummer >= 301 && nummer <= 399) return QStringLiteral("Programm %1").arg(nummer - 300);
  if (nummer >= 401 && nummer <= 499) return QStringLiteral("Tabelle %1").arg(nummer - 400);
  const TEintrag* e = Eintrag(nummer);
  return e ? QString::fromUtf8(e->schluessel) : QString();
}

QString EinstellungsVorgabe(quint16 nummer) {
  if (nummer == esSicherungsverzeichnis) return ProgrammVerzeichnis();
  const TEintrag* e = Eintrag(nummer);
  return e ? QString::fromUtf8(e->vorgabe) : QStringLiteral("0");
}

QString EinstellungLesen(quint16 nummer) {
  return IniLesen(kAbschnitt, EinstellungsSchluessel(nummer), EinstellungsVorgabe(nummer), Einstellungsdatei());
}

qint32 EinstellungLesenZahl(quint16 nummer) {
  qint64 vorgabe = 0;
  if (!IniZahl(EinstellungsVorgabe(nummer), vorgabe) || !Passt32(vorgabe)) vorgabe = 0;
  qint64 zahl = 0;
  if (!IniZahl(EinstellungLesen(nummer), zahl) || !Passt32(zahl)) return static_cast<qint32>(vorgabe);
  return static_cast<qint32>(zahl);
}

bool EinstellungSchreiben(quint16 nummer, const QString& wert) {
  const QString schluessel = EinstellungsSchluessel(nummer);
  if (schluessel.isEmpty()) return false;
  const QString datei = Einstellungsdatei();
  QDir().mkpath(QFileInfo(datei).absolutePath());
  return IniSchreiben(kAbschnitt, schluessel, wert, datei);
}

bool EinstellungSchreibenZahl(quint16 nummer, qint32 wert) {
  return EinstellungSchreiben(nummer, QString::number(wert));
}

void EinstellungenVorbereiten() {
  const QString ziel = Einstellungsdatei();
  if (QFileInfo::exists(ziel)) return;
  const QString quelle = StandardIniSuchen();
  if (!quelle.isEmpty()) VorlageKopieren(quelle, ziel);
}

void SetzeStandardIniVerzeichnis(const QString& verzeichnis) { gStandardIniVerzeichnis = verzeichnis; }

int NaechsteSicherungsnummer() {
  const qint32 bisher = EinstellungLesenZahl(esSicherungsdatei);
  const int naechste = (bisher >= 0 && bisher <= 9) ? (bisher + 1) % 10 : 0;
  EinstellungSchreibenZahl(esSicherungsdatei, naechste);
  return naechste;
}

namespace {

// Set once the auto-login data of this settings file live in the keyring.
const QString kAnmeldungUmgezogen = QStringLiteral("Anmeldedaten im Schlüsselbund");

bool AnmeldungUmgezogen() {
  return IniLesen(EinstellungsAbschnitt(), kAnmeldungUmgezogen, QString(), Einstellungsdatei()).trimmed() ==
         QStringLiteral("1");
}

void MerkeAnmeldungUmgezogen() {
  if (!AnmeldungUmgezogen())
    IniSchreiben(EinstellungsAbschnitt(), kAnmeldungUmgezogen, QStringLiteral("1"), Einstellungsdatei());
}

// The plain older form of the auto-login data (login name and password
// digest) moves into the keyring once and leaves the file. A plain entry
// found after that, or when there is no keyring, is never used as a
// credential: whoever can write the settings must not be able to log in.
QString AnmeldungUmziehen(quint16 nummer, const QString& wert) {
  if (AnmeldungUmgezogen()) {
    EinstellungSchreiben(nummer, QString());
    return {};
  }
  const QString eintrag = Eintragsname(nummer);
  if (!Schluesselbund().Schreiben(eintrag, wert)) return {};
  EinstellungSchreiben(nummer, kSchluesselbundMarke + eintrag);
  // The other half of the pair moves along; then the move is over.
  EinstellungLesenGeschuetzt(nummer == esAutoLogin ? esAutoHash : esAutoLogin);
  MerkeAnmeldungUmgezogen();
  return wert;
}

}  // namespace

bool EinstellungSchuetzen(quint16 nummer, const QString& wert) {
  if (!IstGeschuetzt(nummer)) return false;
  if (wert.isEmpty()) {
    const QString bisher = EinstellungLesen(nummer);
    if (bisher.startsWith(kSchluesselbundMarke)) Schluesselbund().Loeschen(bisher.mid(kSchluesselbundMarke.size()));
    return EinstellungSchreiben(nummer, QString());
  }
  const QString eintrag = Eintragsname(nummer);
  if (!Schluesselbund().Schreiben(eintrag, wert)) {
    Meldung(QStringLiteral("Die Anmeldedaten können nicht sicher gespeichert werden, weil auf diesem Rechner "
                           "kein Schlüsselbund zur Verfügung steht."),
            mtFehler, kOK);
    return false;
  }
  if (!EinstellungSchreiben(nummer, kSchluesselbundMarke + eintrag)) return false;
  // The auto-login data are in the keyring now: plain forms count no more.
  if (nummer == esAutoLogin || nummer == esAutoHash) MerkeAnmeldungUmgezogen();
  return true;
}

QString EinstellungLesenGeschuetzt(quint16 nummer) {
  if (!IstGeschuetzt(nummer)) return {};
  const QString gespeichert = EinstellungLesen(nummer);
  if (gespeichert.isEmpty()) return {};
  if (gespeichert.startsWith(kSchluesselbundMarke)) {
    QString wert;
    return Schluesselbund().Lesen(gespeichert.mid(kSchluesselbundMarke.size()), wert) ? wert : QString();
  }
  if (nummer == esAutoHash) return AnmeldungUmziehen(nummer, gespeichert);
  QByteArray bytes;
  if (!HexDekodieren(gespeichert, bytes)) return {};
  const QString klartext = Cp1252::Dekodiere(bytes);
  if (nummer == esAutoLogin) return AnmeldungUmziehen(nummer, klartext);
  return nummer == esProxyKennwort ? AlteFormEntschleiern(klartext) : klartext;
}
