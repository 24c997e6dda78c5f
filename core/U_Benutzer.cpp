#include "core/U_Benutzer.h"

#include "core/U_OLA.h"
#include "base/U_Zeichensatz.h"
#include "base/U_Datum.h"
#include "base/U_Pruefsumme.h"

#include <QRandomGenerator>

#include <atomic>

namespace {

constexpr int kHashLaenge = 16;
std::atomic<quint64> gGeneration{1};

}  // namespace

// ---- rights lists ---------------------------------------------------------------

const std::vector<TRechtEintrag>& Rechteliste() {
  static const std::vector<TRechtEintrag> liste = {
      {Recht::OnlineVerfahren, QStringLiteral("Teilnahme am Online-Verfahren (aktiver Benutzer)")},
      {Recht::PersoenlicheEinstellungen, QStringLiteral("Änderung pers. Einstellungen (Kennwort und Bild)")},
      {Recht::NotizenAnzeigen, QStringLiteral("Anzeigen von Notizen über Mitglieder")},
      {Recht::FremdeAufgabenAnzeigen, QStringLiteral("Anzeigen von Aufgaben, die an andere gerichtet sind")},
      {Recht::NotizenBearbeiten, QStringLiteral("Bearbeiten und Eintragen von Notizen und Aufgaben")},
      {Recht::PersoenlicheDaten, QStringLiteral("Bearbeiten von persönlichen Mitgliedsdaten")},
      {Recht::Gruppen, QStringLiteral("Bearbeiten der Gruppen eines Mitglieds")},
      {Recht::BeitragAnzeigen, QStringLiteral("Anzeigen von Beitragsdaten der Mitglieder")},
      {Recht::BeitragBearbeiten, QStringLiteral("Bearbeiten von Beitragsdaten eines Mitglieds")},
      {Recht::Beitragseinzug, QStringLiteral("Durchführen des Beitragseinzugs (inkl. Rechnungen)")},
      {Recht::MitgliederHinzufuegen, QStringLiteral("Hinzufügen und Löschen von Mitgliedern")},
      {Recht::Massenaenderungen | Recht::Importieren, QStringLiteral("Durchführen von Massenänderungen")},
      {Recht::Archiv, QStringLiteral("Anzeigen ausgeschiedener Mitglieder (Archiv)")},
      {Recht::Stammdaten, QStringLiteral("Bearbeiten der Vereinsstammdaten")},
      {Recht::FormulareAnzeigen, QStringLiteral("Anzeigen von Online-Formularen")},
      {Recht::FormulareBearbeiten, QStringLiteral("Bearbeiten von Online-Formularen")},
      {Recht::OhneAusspeichern, QStringLiteral("Änderungen auch ohne Ausspeichern durchführbar")},
      {Recht::Dateieinstellungen, QStringLiteral("Änderungen an Dateieinstellungen durchführen")},
      {Recht::FtpEinstellungen, QStringLiteral("Anlegen der FTP-Liste und FTP-Einstellungen")},
  };
  return liste;
}

const std::vector<TRechtEintrag>& Kennwortschutzliste() {
  static const std::vector<TRechtEintrag> liste = {
      {Recht::NotizenBearbeiten, QStringLiteral("Bearbeiten von Notizen")},
      {Recht::PersoenlicheDaten | Recht::Gruppen | Recht::BeitragBearbeiten, QStringLiteral("Bearbeiten von Mitgliedern")},
      {Recht::MitgliederHinzufuegen, QStringLiteral("Hinzufügen oder Entfernen von Mitgliedern")},
      {Recht::Stammdaten, QStringLiteral("Änderungen an den Stammdaten")},
      {Recht::Dateieinstellungen, QStringLiteral("Änderungen an den Dateieinstellungen")},
      {Recht::Massenaenderungen, QStringLiteral("Ausführung von Massenänderungen")},
      {Recht::Importieren, QStringLiteral("Importieren von Listen oder Mitgliedern")},
      {Recht::Ausspeichern, QStringLiteral("Aus- und Einspeichern der Liste")},
  };
  return liste;
}

QStringList RechteTexte(const std::vector<TRechtEintrag>& liste, quint32 maske) {
  QStringList texte;
  for (const TRechtEintrag& eintrag : liste)
    if (eintrag.Bits & maske) texte << eintrag.Text;
  return texte;
}

// ---- TBenutzer ------------------------------------------------------------------

TBenutzer::TBenutzer()
    : ID(static_cast<quint16>(QRandomGenerator::global()->bounded(1u, 65536u))),
      GueltigBis(AddiereJahre(Heute(), 2)) {
  SetzeKennwort(QString());
}

TBenutzer::~TBenutzer() { NeueGeneration(); }

quint64 TBenutzer::Generation() { return gGeneration.load(); }
void TBenutzer::NeueGeneration() { ++gGeneration; }

void TBenutzer::SetzeKennwort(const QString& kennwort) { KennwortHash = MD5Digest(kennwort + Name); }

bool TBenutzer::PruefeKennwort(const QString& kennwort) const {
  // A character the code page lacks would be hashed as '?' and match another password.
  if (!Cp1252::PasstInRepertoire(kennwort)) return false;
  return KennwortHash.size() == kHashLaenge && MD5Digest(kennwort + Name) == KennwortHash;
}

bool TBenutzer::HatKennwort() const { return !PruefeKennwort(QString()); }

bool TBenutzer::IstAdmin() const { return Cp1252::Gross(Name) == QStringLiteral("ADMIN"); }

bool TBenutzer::IstGueltig(qint32 datum) const {
  if (IstAdmin()) return true;
  if (Heute() > GueltigBis) return false;
  return datum == 0 || GueltigBis >= datum;
}

quint32 TBenutzer::WirksameRechte() const { return IstAdmin() ? Recht::Alle : (Rechte | Recht::Ausspeichern); }

bool TBenutzer::HatRecht(quint32 r1, quint32 r2, quint32 r3, quint32 r4) const {
  const quint32 rechte = WirksameRechte();
  for (const quint32 maske : {r1, r2, r3, r4})
    if (maske != 0 && (maske & rechte) == maske) return true;
  return false;
}

bool TBenutzer::IstGeschuetzt(quint32 maske) const { return (maske & Kennwortschutz) != 0; }

bool TBenutzer::SetzeBildindex(int index) {
  Bild.clear();
  const bool gueltig = index >= 0 && index < Listenbilder;
  Bildindex = gueltig ? static_cast<quint8>(index) : 0;
  return gueltig;
}

QString TBenutzer::Anzeigename() const {
  return Funktion.isEmpty() ? VollerName : VollerName + QStringLiteral(", ") + Funktion;
}

void TBenutzer::FelderSchreiben(TOLAStream& stream, quint8 /*flags*/, bool& /*ok*/) {
  QByteArray hash = KennwortHash;
  hash.resize(kHashLaenge, '\0');
  SchreibeString(stream, 10, Name);
  SchreibeFeld(stream, 20, hash.constData(), hash.size());
  SchreibeWord(stream, 30, ID);
  SchreibeString(stream, 200, VollerName);
  SchreibeString(stream, 210, Funktion);
  SchreibeByte(stream, 220, Bildindex);
  SchreibeBytes(stream, 230, Bild);
  SchreibeInt(stream, 400, GueltigBis);
  SchreibeSet32(stream, 410, Rechte);
  SchreibeSet32(stream, 420, Kennwortschutz);
}

void TBenutzer::FeldLesen(quint16 id, TOLAStream& stream, qint64 laenge, bool& /*ok*/, bool& unbekannt) {
  switch (id) {
    case 10: LeseString(stream, Name, laenge); break;
    case 20: {
      QByteArray hash(kHashLaenge, '\0');
      LeseGenau(stream, hash.data(), kHashLaenge, laenge);
      KennwortHash = hash;
      break;
    }
    case 30: LeseWert(stream, ID, laenge); break;
    case 200: LeseString(stream, VollerName, laenge); break;
    case 210: LeseString(stream, Funktion, laenge); break;
    case 220: LeseWert(stream, Bildindex, laenge); break;
    case 230: LeseBytes(stream, Bild, laenge); break;
    case 400: LeseWert(stream, GueltigBis, laenge); break;
    case 410: LeseFest(stream, &Rechte, sizeof Rechte, laenge); break;
    case 420: LeseFest(stream, &Kennwortschutz, sizeof Kennwortschutz, laenge); break;
    default: unbekannt = true;
  }
}

void TBenutzer::KopiereVon(const TDateiEA& quelle) {
  TDateiEA::KopiereVon(quelle);
  const auto& q = static_cast<const TBenutzer&>(quelle);
  Name = q.Name;
  KennwortHash = q.KennwortHash;
  ID = q.ID;
  VollerName = q.VollerName;
  Funktion = q.Funktion;
  Bildindex = q.Bildindex;
  Bild = q.Bild;
  GueltigBis = q.GueltigBis;
  Rechte = q.Rechte;
  Kennwortschutz = q.Kennwortschutz;
  NeueGeneration();
}

// ---- TVerweis -------------------------------------------------------------------

void TVerweis::FeldLesen(quint16 id, TOLAStream& stream, qint64 laenge, bool& /*ok*/, bool& unbekannt) {
  if (id == 10) LeseWert(stream, Zeit, laenge);
  else unbekannt = true;
}

void TVerweis::FelderSchreiben(TOLAStream& stream, quint8 /*flags*/, bool& /*ok*/) { SchreibeDouble(stream, 10, Zeit); }

void TVerweis::KopiereVon(const TDateiEA& quelle) {
  TDateiEA::KopiereVon(quelle);
  Zeit = static_cast<const TVerweis&>(quelle).Zeit;
}

// ---- TVerweisBen ----------------------------------------------------------------

void TVerweisBen::SetzeBenutzer(const TBenutzer* benutzer, bool mitZeit) {
  if (!benutzer) {
    Name.clear();
    ID = 0;
    Zeit = 0;
    FZiel = nullptr;
    return;
  }
  Name = benutzer->Name;
  ID = benutzer->ID;
  if (mitZeit) Zeit = OhneMillisekunden(Jetzt());
  FZiel = const_cast<TBenutzer*>(benutzer);
  FZielGeneration = TBenutzer::Generation();
}

TBenutzer* TVerweisBen::GetZiel(const TOLA& datenbank) const {
  if (ID == 0) return nullptr;
  if (FZiel && FZielGeneration == TBenutzer::Generation() && IstBenutzer(FZiel)) return FZiel;
  FZiel = datenbank.BenutzerNach(Name, ID);
  FZielGeneration = TBenutzer::Generation();
  return FZiel;
}

bool TVerweisBen::IstBenutzer(const TBenutzer* benutzer) const {
  return benutzer && benutzer->Name == Name && benutzer->ID == ID;
}

void TVerweisBen::FeldLesen(quint16 id, TOLAStream& stream, qint64 laenge, bool& ok, bool& unbekannt) {
  switch (id) {
    case 400: LeseStringGeteilt(stream, Name, laenge); break;
    case 410: LeseWert(stream, ID, laenge); break;
    default: TVerweis::FeldLesen(id, stream, laenge, ok, unbekannt);
  }
}

void TVerweisBen::FelderSchreiben(TOLAStream& stream, quint8 flags, bool& ok) {
  TVerweis::FelderSchreiben(stream, flags, ok);
  SchreibeString(stream, 400, Name);
  SchreibeWord(stream, 410, ID);
}

void TVerweisBen::KopiereVon(const TDateiEA& quelle) {
  TVerweis::KopiereVon(quelle);
  const auto& q = static_cast<const TVerweisBen&>(quelle);
  Name = q.Name;
  ID = q.ID;
  FZiel = nullptr;
}
