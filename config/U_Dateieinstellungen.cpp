#include "config/U_Dateieinstellungen.h"

#include "core/U_OLA.h"
#include "base/U_Zeichensatz.h"
#include "base/U_Allgemein.h"
#include "base/U_Datum.h"
#include "base/U_Interaktion.h"
#include "base/U_Schluesselbund.h"
#include "sync/U_FtpSync.h"

#include <QRandomGenerator>

#include <algorithm>

namespace {

const QString kKeinSchluessel = QStringLiteral("kein Schlüssel vorhanden.");
constexpr quint32 kMassenUndImport = Recht::Massenaenderungen | Recht::Importieren;

}  // namespace

// ---- password protection ------------------------------------------------------------

const std::vector<TSchutzEintrag>& Schutzliste() {
  static const std::vector<TSchutzEintrag> liste = {
      {QStringLiteral("Bearbeiten von Notizen"), 0x10, 0x10},
      {QStringLiteral("Bearbeiten von Mitgliedern"), 0x580, 0x580},
      {QStringLiteral("Hinzufügen oder Entfernen von Mitgliedern"), 0x800, 0x800},
      {QStringLiteral("Änderungen an den Stammdaten"), 0x8000, 0x8000},
      {QStringLiteral("Änderungen an den Dateieinstellungen"), 0x10002, 0x10000},
      {QStringLiteral("Ausführung von Massenänderungen"), 0x1000, 0x1000},
      {QStringLiteral("Importieren von Listen oder Mitgliedern"), 0x20000, 0x20000},
      {QStringLiteral("Aus- und Einspeichern der Liste"), 0x80000, 0x80000},
  };
  return liste;
}

std::vector<bool> SchutzHaken(quint32 kennwortschutz) {
  std::vector<bool> haken;
  for (const TSchutzEintrag& e : Schutzliste()) haken.push_back((kennwortschutz & e.Testmaske) != 0);
  return haken;
}

quint32 SchutzAusHaken(const std::vector<bool>& haken) {
  quint32 maske = 0;
  const auto& liste = Schutzliste();
  for (size_t i = 0; i < liste.size() && i < haken.size(); ++i)
    if (haken[i]) maske |= liste[i].Speichermaske;
  return maske;
}

// ---- rights ---------------------------------------------------------------------------

bool RechtHaengtAbVonOnline(int eintrag) {
  static const int abhaengig[] = {4, 5, 6, 8, 9, 10, 11, 12, 13, 15, 16, 17, 18};
  return std::find(std::begin(abhaengig), std::end(abhaengig), eintrag) != std::end(abhaengig);
}

std::vector<bool> RechteHaken(quint32 rechte) {
  std::vector<bool> haken;
  for (const TRechtEintrag& e : Rechteliste()) {
    // Entry 11 stands for two bits and shows ticked with either of them.
    const bool zwei = e.Bits == kMassenUndImport;
    haken.push_back(zwei ? (rechte & e.Bits) != 0 : (rechte & e.Bits) == e.Bits);
  }
  return haken;
}

quint32 RechteAusHaken(const std::vector<bool>& haken, quint32 bisher) {
  quint32 gelistet = 0;
  quint32 rechte = 0;
  const auto& liste = Rechteliste();
  for (size_t i = 0; i < liste.size(); ++i) {
    gelistet |= liste[i].Bits;
    if (i >= haken.size() || !haken[i]) continue;
    // A ticked entry that already stood for part of its bits keeps that
    // part (bulk changes without imports stay so); a new tick sets all.
    const quint32 vorhanden = bisher & liste[i].Bits;
    rechte |= vorhanden ? vorhanden : liste[i].Bits;
  }
  return rechte | (bisher & ~gelistet);
}

std::vector<bool> RechteAbhaengigkeit(std::vector<bool>& haken) {
  const bool online = !haken.empty() && haken[kRechtOnline];
  std::vector<bool> aktiv(haken.size(), true);
  for (size_t i = 0; i < haken.size(); ++i) {
    if (!RechtHaengtAbVonOnline(static_cast<int>(i)) || online) continue;
    haken[i] = false;
    aktiv[i] = false;
  }
  return aktiv;
}

const std::vector<TRechteVorlage>& Rechtevorlagen() {
  static const std::vector<TRechteVorlage> vorlagen = {
      {QStringLiteral("Administratorrechte (alle Rechte)"), 0x1FFFFF},
      {QStringLiteral("Hauptbenutzer (alle Rechte bis auf Datei- und FTP-Konfiguration)"), 0x8FFFF},
      {QStringLiteral("Nur Lesen mit Zahldaten (Zuteilung von Mitgliedern zu Gruppen erlaubt)"), 0x8233F},
      {QStringLiteral("Nur Lesen ohne Zahldaten (Zuteilung von Mitgliedern zu Gruppen erlaubt)"), 0x8213F},
      {QStringLiteral("Gäste (kein Ausspeichern, keine Änderungen, keine Zahldateneinsicht)"), 0x2},
  };
  return vorlagen;
}

// ---- pages ----------------------------------------------------------------------------

TSeiten SichtbareSeiten(const TBenutzer* angemeldet) {
  TSeiten seiten;
  if (!angemeldet) return seiten;
  seiten.Eigener = angemeldet->HatRecht(Recht::PersoenlicheEinstellungen);
  seiten.Datei = angemeldet->HatRecht(Recht::Dateieinstellungen | Recht::OnlineVerfahren);
  seiten.Benutzer = seiten.Datei;
  seiten.Ftp = angemeldet->HatRecht(Recht::FtpEinstellungen | Recht::OnlineVerfahren);
  return seiten;
}

// ---- FTP page ------------------------------------------------------------------------------

QString SchluesselText(const TFtpDaten& ftp) {
  return ftp.Schluessel.isEmpty() ? kKeinSchluessel : ZeitText(ftp.SchluesselZeit);
}

void ErzeugeSchluessel(TOLA& datenbank) {
  // Five random bytes per member; a database without members still gets a
  // key, since an empty key reads as "no key".
  const int laenge = 5 * std::max(1, datenbank.AnzahlMitglieder());
  QByteArray schluessel(laenge, '\0');
  for (char& c : schluessel) c = static_cast<char>(QRandomGenerator::system()->bounded(256));
  datenbank.FtpDaten.Schluessel = schluessel;
  datenbank.FtpDaten.SchluesselZeit = OhneMillisekunden(Jetzt());
  datenbank.MarkiereGeaendert();
}

void EntferneSchluessel(TOLA& datenbank) {
  datenbank.FtpDaten.Schluessel.clear();
  datenbank.FtpDaten.SchluesselZeit = 0;
  datenbank.MarkiereGeaendert();
}

QString FtpKennwortLesen(const TFtpDaten& ftp) {
  QString kennwort;
  if (!ftp.Server.trimmed().isEmpty() && Schluesselbund().Lesen(FtpKennwortEintrag(ftp), kennwort)) return kennwort;
  return ftp.Kennwort;
}

QString UnverschluesseltFrage() {
  return QStringLiteral(
      "Achtung: Ohne Verschlüsselung werden das FTP-Kennwort und alle Vereinsdaten lesbar über das Netz "
      "übertragen. Wer die Verbindung mitlesen kann (z. B. in einem öffentlichen WLAN oder beim Anbieter), erhält "
      "damit Zugang zum Server und zu den Mitgliederdaten.\r\n\r\nErlauben Sie das nur, wenn Ihr Server keine "
      "verschlüsselte Verbindung (TLS) anbietet.\r\n\r\nUnverschlüsselte Verbindung für diese Datenbank trotzdem "
      "erlauben?");
}

QString VerbindungsText(int stand) {
  switch (stand) {
    case TFtpDaten::vsVerschluesselt: return QStringLiteral("Verbindung: verschlüsselt (TLS).");
    case TFtpDaten::vsUnverschluesselt:
      return QStringLiteral("Verbindung: unverschlüsselt – Kennwort und Daten wurden lesbar übertragen!");
    default: return QStringLiteral("Verbindung: in dieser Sitzung noch nicht hergestellt.");
  }
}

bool FtpKennwortSpeichern(const QString& server, const QString& benutzername, const QString& kennwort) {
  TFtpDaten zugang;
  zugang.Server = server;
  zugang.Benutzername = benutzername;
  zugang.Kennwort = kennwort;
  const bool ok = FtpKennwortMerken(zugang);
  if (!ok)
    Meldung(QStringLiteral("Das FTP-Kennwort konnte nicht im Schlüsselbund des Systems gespeichert werden. "
                           "Die Einstellungen wurden nicht übernommen."),
            mtFehler);
  return ok;
}

// ---- one user ---------------------------------------------------------------------------------

int Bildeintrag(const TBenutzer& benutzer) {
  return benutzer.Bildindex == TBenutzer::EigenesBild ? TBenutzer::Listenbilder : benutzer.Bildindex;
}

TBenutzerAnsicht BenutzerAnsicht(const TBenutzer& benutzer) {
  TBenutzerAnsicht a;
  a.VollerName = benutzer.VollerName;
  a.Funktion = benutzer.Funktion;
  a.GueltigBis = benutzer.GueltigBis;
  a.Bildeintrag = Bildeintrag(benutzer);
  a.Rechte = RechteHaken(benutzer.IstAdmin() ? Recht::Alle : benutzer.Rechte);
  a.RechteBearbeitbar = !benutzer.IstAdmin();
  return a;
}

void SpeichereAnsicht(const TBenutzerAnsicht& ansicht, TBenutzer& benutzer) {
  benutzer.VollerName = ansicht.VollerName;
  benutzer.Funktion = ansicht.Funktion;
  benutzer.GueltigBis = ansicht.GueltigBis;
  if (ansicht.Bildeintrag >= TBenutzer::Listenbilder)
    benutzer.Bildindex = TBenutzer::EigenesBild;
  else
    benutzer.Bildindex = static_cast<quint8>(std::max(0, ansicht.Bildeintrag));
  benutzer.Rechte = benutzer.IstAdmin() ? Recht::Alle : RechteAusHaken(ansicht.Rechte, benutzer.Rechte);
}

// ---- the window's data -------------------------------------------------------------------------

TDateieinstellungen::TDateieinstellungen(TOLA& datenbank) : Datenbank(datenbank) {
  const TBenutzer* angemeldet = datenbank.AktBenutzer();
  Seiten = SichtbareSeiten(angemeldet);
  for (int i = 0; i < datenbank.Benutzer.Anzahl(); ++i) Benutzer.Neu().KopiereVon(datenbank.Benutzer[i]);
  if (angemeldet) {
    FEigenerName = angemeldet->Name;
    FEigeneID = angemeldet->ID;
  }
  const TBenutzer* eigener = Eigener();
  if (eigener && eigener->HatKennwort()) Kennwort1 = Kennwort2 = QString::fromLatin1(kKennwortPlatzhalter);
  Schutz = SchutzHaken(eigener ? eigener->Kennwortschutz : 0);

  Dateibeschreibung = datenbank.Dateibeschreibung;
  Hauptanwender = datenbank.Hauptanwender;
  MGNStellen = std::clamp(static_cast<int>(datenbank.MGNFormat.size()), 1, 5);
  NullbetraegeMelden = datenbank.NullbetraegeMelden;
  Verschleiert = datenbank.Verschleiert;
  FremdfelderSpeichern = datenbank.FremdfelderSpeichern;
  ArchivFuehren = datenbank.ArchivFuehren;

  const TFtpDaten& ftp = datenbank.FtpDaten;
  AustrittSyncTage = ftp.AustrittSyncTage;
  FtpServer = ftp.Server;
  FtpBenutzername = ftp.Benutzername;
  // Read only for a visible page: the keyring is not asked for a password
  // the user cannot see anyway.
  FtpKennwort = Seiten.Ftp ? FtpKennwortLesen(ftp) : QString();
  FtpDatei = ftp.Datei;
  FtpDeaktiviert = ftp.Deaktiviert;
  FtpUnverschluesselt = ftp.UnverschluesseltErlaubt;
}

QString TDateieinstellungen::VerbindungPruefen() {
  TFtpZugang zugang{FtpServer.trimmed(), FtpBenutzername.trimmed(), FtpKennwort};
  TFtpOptionen optionen = TFtpOptionen::AusEinstellungen();
  optionen.NurTls = !FtpUnverschluesselt;
  TFtpVerbindung ftp(optionen);
  const int code = ftp.Verbinde(zugang);
  const bool verschluesselt = ftp.Verschluesselt();
  const QString fehler = ftp.LetzterFehler();
  ftp.Trenne();
  WartenSchliessen();
  switch (code) {
    case fvOK: return VerbindungsText(verschluesselt ? TFtpDaten::vsVerschluesselt : TFtpDaten::vsUnverschluesselt);
    case fvKeinZugang: return QStringLiteral("Verbindung: Adresse, Benutzername oder Kennwort fehlen.");
    case fvAbgebrochen: return QStringLiteral("Verbindung: abgebrochen.");
    default:
      return QStringLiteral("Verbindung: keine (") + fehler + QStringLiteral(")") +
             (FtpUnverschluesselt ? QString()
                                  : QStringLiteral(". Bietet der Server kein TLS an, wird nicht unverschlüsselt "
                                                   "verbunden."));
  }
}

TBenutzer* TDateieinstellungen::Eigener() const {
  const int i = EigenerIndex();
  return i < 0 ? nullptr : &Benutzer[i];
}

int TDateieinstellungen::EigenerIndex() const {
  if (FEigenerName.isEmpty() && FEigeneID == 0) return -1;
  for (int i = 0; i < Benutzer.Anzahl(); ++i)
    if (Benutzer[i].Name == FEigenerName && Benutzer[i].ID == FEigeneID) return i;
  return -1;
}

int TDateieinstellungen::IndexVon(const QString& name) const {
  const QString gesucht = Cp1252::Gross(name);
  for (int i = 0; i < Benutzer.Anzahl(); ++i)
    if (Cp1252::Gross(Benutzer[i].Name) == gesucht) return i;
  return -1;
}

bool TDateieinstellungen::Aenderbar(int index) const {
  if (index < 0 || index >= Benutzer.Anzahl()) return false;
  return index != EigenerIndex() && !Benutzer[index].IstAdmin();
}

QString TDateieinstellungen::NeuerBenutzer(const QString& eingabe, int& index) {
  const QString name = eingabe.trimmed();
  index = -1;
  if (name.size() < 3) return QStringLiteral("Name muß aus mindestens 3 Zeichen bestehen.");
  index = IndexVon(name);
  if (index >= 0) return QStringLiteral("Dieser Login-Name exisiert bereits!");
  TBenutzer& neu = Benutzer.Neu();
  neu.Name = name;
  neu.SetzeKennwort(QString());
  index = Benutzer.Anzahl() - 1;
  return {};
}

QString TDateieinstellungen::EntfernenVerboten(int index, int& art) const {
  art = mtInformation;
  if (index < 0 || index >= Benutzer.Anzahl()) return {};
  if (Benutzer[index].IstAdmin()) {
    art = mtFehler;
    return QStringLiteral("Der Administrator kann nicht gelöscht werden!");
  }
  if (index == EigenerIndex())
    return QStringLiteral("Dieser Benutzer kann nicht gelöscht werden, da Sie sich mit diesem Account angemeldet haben.");
  return {};
}

void TDateieinstellungen::Entferne(int index) {
  if (index < 0 || index >= Benutzer.Anzahl()) return;
  Benutzer.Entnimm(index);
}

void TDateieinstellungen::Verschiebe(int von, int nach) {
  const int n = Benutzer.Anzahl();
  if (von < 0 || von >= n || nach < 0 || nach >= n || von == nach) return;
  Benutzer.FuegeEin(nach, Benutzer.Entnimm(von));
}

QString TDateieinstellungen::VerwaisteText() const {
  QString text;
  const TBenutzerListe& fremde = Datenbank.Fremdbenutzer;
  for (int i = 0; i < fremde.Anzahl(); ++i)
    text += QStringLiteral("(%1) %2 als %3\r\n").arg(i + 1).arg(fremde[i].Name, fremde[i].Anzeigename());
  return text;
}

QString TDateieinstellungen::Pruefen() const {
  if (!KennwoerterGleich())
    return QStringLiteral("Die Kennwortbestätigung stimmt nicht mit dem Kennwort überein.\r\n"
                          "Bitte überprüfen Sie die Eingaben.");
  if (Kennwort1.trimmed() != QLatin1String(kKennwortPlatzhalter))
    if (QString meldung = ZeichenNichtSpeicherbar(Kennwort1, QStringLiteral("Kennwort")); !meldung.isEmpty())
      return meldung + QStringLiteral(" Bitte wählen Sie ein anderes Kennwort.");
  if (Seiten.Datei && (MGNStellen < 1 || MGNStellen > 5))
    return QStringLiteral("Die Mitgliedsnummer kann nur 1 bis 5 Stellen haben.");
  if (Seiten.Ftp && (AustrittSyncTage < 0 || AustrittSyncTage > 10000))
    return QStringLiteral("Geben Sie für die Austritte bitte 0 bis 10000 Tage an.");
  return {};
}

bool TDateieinstellungen::Uebernehmen() {
  const QString fehler = Pruefen();
  if (!fehler.isEmpty()) {
    Meldung(fehler, mtWarnung);
    return false;
  }
  if (!TexteSpeicherbar()) return false;
  TBenutzer* eigener = Eigener();
  if (eigener && Seiten.Eigener) {
    if (Kennwort1.trimmed() != QLatin1String(kKennwortPlatzhalter)) eigener->SetzeKennwort(Kennwort1);
    eigener->Kennwortschutz = SchutzAusHaken(Schutz);
  }
  const bool alles = eigener && eigener->HatRecht(Recht::OnlineVerfahren) && (Seiten.Datei || Seiten.Ftp);
  if (!alles) {
    // Only the own record; every other edit of the window is dropped.
    if (TBenutzer* angemeldet = Datenbank.AktBenutzer(); angemeldet && eigener) {
      angemeldet->KopiereVon(*eigener);
      Datenbank.Modifiziert = true;
    }
    return true;
  }
  // The keyring is the one step that can still fail: it goes first, so a
  // failure leaves the database untouched.
  const TFtpDaten& ftp = Datenbank.FtpDaten;
  const bool zugangGeaendert =
      Seiten.Ftp && (FtpKennwort != FtpKennwortLesen(ftp) || FtpServer.trimmed() != ftp.Server.trimmed() ||
                     FtpBenutzername.trimmed() != ftp.Benutzername.trimmed());
  if (zugangGeaendert && Schluesselbund().Erreichbar()) {
    if (!FtpKennwortSpeichern(FtpServer, FtpBenutzername, FtpKennwort)) return false;
  } else if (zugangGeaendert && !FtpKennwort.isEmpty()) {
    // No keyring: the password serves this session from memory only.
    Meldung(KeinSchluesselbundText() + QStringLiteral(" Das FTP-Kennwort gilt daher nur bis zum Ende dieser Sitzung "
                                                     "und wird beim nächsten Verbinden erneut erfragt."),
            mtInformation);
  }
  if (Seiten.Datei) UebernehmeDateioptionen();
  Datenbank.UebernehmeBenutzer(Benutzer);
  if (Seiten.Ftp) UebernehmeFtp();
  Datenbank.MarkiereGeaendert();
  return true;
}

bool TDateieinstellungen::TexteSpeicherbar() {
  // The texts of the window go into the file: only characters it can hold.
  std::vector<TEingabefeld> felder;
  for (int i = 0; i < Benutzer.Anzahl(); ++i) {
    TBenutzer& b = Benutzer[i];
    const QString wer = QStringLiteral("Benutzer %1: ").arg(i + 1);
    felder.push_back({wer + QStringLiteral("Login-Name"), &b.Name});
    felder.push_back({wer + QStringLiteral("Voller Name"), &b.VollerName});
    felder.push_back({wer + QStringLiteral("Funktion"), &b.Funktion});
  }
  if (Seiten.Datei) {
    felder.push_back({QStringLiteral("Dateibeschreibung"), &Dateibeschreibung});
    felder.push_back({QStringLiteral("Hauptanwender"), &Hauptanwender});
  }
  if (Seiten.Ftp) {
    felder.push_back({QStringLiteral("FTP-Server"), &FtpServer});
    felder.push_back({QStringLiteral("FTP-Benutzername"), &FtpBenutzername});
    felder.push_back({QStringLiteral("FTP-Datei"), &FtpDatei});
  }
  return EingabeZeichenPruefen(felder);
}

void TDateieinstellungen::UebernehmeDateioptionen() {
  Datenbank.MGNFormat = QString(MGNStellen, QLatin1Char('0'));
  Datenbank.Dateibeschreibung = Dateibeschreibung.trimmed();
  Datenbank.Hauptanwender = Hauptanwender.trimmed();
  Datenbank.Verschleiert = Verschleiert;
  Datenbank.NullbetraegeMelden = NullbetraegeMelden;
  Datenbank.FremdfelderSpeichern = FremdfelderSpeichern;
  Datenbank.ArchivFuehren = ArchivFuehren;
}

void TDateieinstellungen::UebernehmeFtp() {
  TFtpDaten& ftp = Datenbank.FtpDaten;
  ftp.Server = FtpServer.trimmed();
  ftp.Benutzername = FtpBenutzername.trimmed();
  // The password as typed: blanks can belong to it. The running session
  // needs it; the keyring holds it across sessions.
  ftp.Kennwort = FtpKennwort;
  ftp.Datei = FtpDatei.trimmed();
  ftp.Deaktiviert = FtpDeaktiviert;
  ftp.UnverschluesseltErlaubt = FtpUnverschluesselt;
  // A password typed here needs no question later in this session.
  if (!FtpKennwort.isEmpty()) ftp.KennwortErfragt = true;
  ftp.AustrittSyncTage = static_cast<quint16>(AustrittSyncTage);
}
