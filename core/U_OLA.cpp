#include "core/U_OLA.h"

#include "core/U_Altdateien.h"

#include "base/U_Zeichensatz.h"
#include "base/U_Datei.h"
#include "base/U_Datum.h"
#include "base/U_Einstellungen.h"
#include "base/U_Interaktion.h"
#include "base/U_Pruefsumme.h"
#include "U_Version.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QtEndian>

#include <algorithm>
#include <utility>

namespace {

void Fehlermeldung(const QString& text) { WartenMeldung(text, mtFehler, kOK); }

// Mask and key XOR over one chunk, starting at body offset 'versatz'.
// XORs the data with the repeating pattern, starting at position versatz
// of the stream. Runs up to the pattern's end keep the inner loop simple.
void XorMitMuster(char* daten, qint64 laenge, qint64 versatz, const QByteArray& muster) {
  const qint64 n = muster.size();
  if (n == 0) return;
  const char* m = muster.constData();
  qint64 j = versatz % n;
  for (qint64 i = 0; i < laenge;) {
    const qint64 lauf = std::min(n - j, laenge - i);
    for (qint64 k = 0; k < lauf; ++k) daten[i + k] ^= m[j + k];
    i += lauf;
    j = 0;
  }
}

void Verwuerfle(char* daten, qint64 laenge, qint64 versatz, const QByteArray* maske, const QByteArray* schluessel) {
  if (maske) XorMitMuster(daten, laenge, versatz, *maske);
  if (schluessel) XorMitMuster(daten, laenge, versatz, *schluessel);
}

// Counts the members and former members the body announces, from the field
// heads alone (no value is read), so that a damaged or crafted body is
// refused before it costs memory. Stops at the first head that does not fit.
std::pair<qint64, qint64> AngekuendigteMitglieder(TOLAStream& stream, qint64 laenge) {
  qint64 liste = 0, archiv = 0;
  const qint64 start = stream.Position();
  try {
    while (stream.Position() - start < laenge) {
      const TFeldkopf kopf = LeseFeldkopf(stream);
      if (kopf.id == 3000) ++liste;
      if (kopf.id == 3010) ++archiv;
      if (kopf.laenge > 0) stream.Ueberspringe(kopf.laenge);
    }
  } catch (const EStreamLesefehler&) {
    // The read proper reports the damage.
  }
  stream.Seek(start);
  return {liste, archiv};
}

}  // namespace

QByteArray OLADatei::Textblock() {
  QByteArray block = Cp1252::Kodiere(QStringLiteral("\r\nOLA Mitgliederverwaltung\r\nBinärdatei. Nicht mit Texteditor bearbeiten!\r\n"));
  block.resize(TextblockLaenge, '\0');
  return block;
}

TOLA::TOLA() { Notizen.SetzeDatenbank(this); }
TOLA::~TOLA() = default;

// ---- creating ----------------------------------------------------------------

void TOLA::Erzeuge(bool mitErstemMitglied, bool mitAdmin) {
  Erstellungszeit = OhneMillisekunden(Jetzt());
  Aenderungszeit = Erstellungszeit;
  MGNFormat = QStringLiteral("000");
  ArchivFuehren = true;
  FremdfelderSpeichern = true;
  NullbetraegeMelden = true;
  Verschleiert = true;
  if (mitAdmin) {
    // The default administrator: no password yet; he works with the new file.
    TBenutzer& admin = Benutzer.Neu();
    admin.Name = QStringLiteral("Admin");
    admin.VollerName = QStringLiteral("Administrator");
    admin.SetzeKennwort(QString());
    SetzeAktBenutzer(&admin);
    Bearbeiter.SetzeBenutzer(&admin, false);
    Bearbeiter.Zeit = Erstellungszeit;
  }
  if (mitErstemMitglied) Mitglieder.push_back(TMitglied::Neu(*this, 1));
}

// ---- writing -----------------------------------------------------------------

void TOLA::StreamSchreiben(TOLAStream& stream, quint8 flags, bool& ok) {
  const quint16 vorher = Speicherzaehler;
  // The counter stops at its largest value instead of starting again at 0.
  if (Speicherzaehler < 0xFFFF) ++Speicherzaehler;
  TDateiEA::StreamSchreiben(stream, flags, ok);
  if (!stream.Unkodierbar.isEmpty()) ok = false;
  if (!ok) Speicherzaehler = vorher;
}

namespace {

// Names the record that holds the first text the code page cannot take.
void NenneUnkodierbares(TOLAStream& stream, const QString& wo) {
  if (!stream.Unkodierbar.isEmpty() && stream.UnkodierbarIn.isEmpty()) stream.UnkodierbarIn = wo;
}

QString MitgliedsAngabe(const TMitglied& m, bool archiv) {
  return QStringLiteral("%1 %2 (%3, %4)")
      .arg(archiv ? QStringLiteral("Archivmitglied") : QStringLiteral("Mitglied"))
      .arg(m.Mitgliedsnummer)
      .arg(m.Nachname, m.Vorname);
}

}  // namespace

void TOLA::FelderSchreiben(TOLAStream& stream, quint8 flags, bool& ok) {
  DateiVersion = OLADatei::FormatVersion;
  SchreibeInt(stream, 1, DateiVersion);
  const qint32 version[4] = {OLA_VERSION_MAJOR, OLA_VERSION_MINOR, OLA_VERSION_RELEASE, OLA_VERSION_BUILD};
  SchreibeFeld(stream, 2, version, sizeof version);
  SchreibeDouble(stream, 10, Erstellungszeit);
  SchreibeDouble(stream, 20, Aenderungszeit);
  SchreibeWord(stream, 30, Speicherzaehler);
  SchreibeWord(stream, 40, Reserve);
  SchreibeBool(stream, 50, ArchivFuehren);
  SchreibeBool(stream, 70, FremdfelderSpeichern);
  SchreibeUnterobjekt(stream, 60, Bearbeiter, flags, ok);
  SchreibeString(stream, 200, Dateibeschreibung);
  SchreibeString(stream, 210, MGNFormat);
  SchreibeBool(stream, 220, NullbetraegeMelden);
  SchreibeString(stream, 230, Hauptanwender);
  NenneUnkodierbares(stream, QStringLiteral("Dateieigenschaften"));
  SchreibeUnterobjekt(stream, 2000, Stammdaten, flags, ok);
  NenneUnkodierbares(stream, QStringLiteral("Vereinsstammdaten"));
  SchreibeUnterobjekt(stream, 2010, FtpDaten, flags, ok);
  NenneUnkodierbares(stream, QStringLiteral("FTP-Einstellungen"));
  SchreibeUnterobjekt(stream, 2020, Benutzer, flags, ok);
  SchreibeUnterobjekt(stream, 2030, Fremdbenutzer, flags, ok);
  NenneUnkodierbares(stream, QStringLiteral("Benutzer"));
  SchreibeUnterobjekt(stream, 2040, Notizen, flags, ok);
  NenneUnkodierbares(stream, QStringLiteral("Notizen der Datenbank"));
  for (const auto& mitglied : Mitglieder) {
    if (!ok || WartenAbgebrochen()) {
      ok = false;
      return;
    }
    SchreibeUnterobjekt(stream, 3000, *mitglied, flags, ok);
    if (!stream.Unkodierbar.isEmpty() && stream.UnkodierbarIn.isEmpty())
      NenneUnkodierbares(stream, MitgliedsAngabe(*mitglied, false));
    if (!stream.Abgeben()) ok = false;  // between records nothing before the position changes
  }
  for (const auto& mitglied : Archiv) {
    if (!ok || WartenAbgebrochen()) {
      ok = false;
      return;
    }
    if ((flags & ArchivFiltern) && !ZuSynchronisieren(*mitglied)) continue;
    SchreibeUnterobjekt(stream, 3010, *mitglied, flags, ok);
    if (!stream.Unkodierbar.isEmpty() && stream.UnkodierbarIn.isEmpty())
      NenneUnkodierbares(stream, MitgliedsAngabe(*mitglied, true));
    if (!stream.Abgeben()) ok = false;
  }
}

bool TOLA::SchreibeStream(TOLAStream& stream, quint8 flags) { return SchreibeStream(stream, flags, nullptr); }

bool TOLA::SchreibeStream(TOLAStream& stream, quint8 flags, const TBildAbfluss& abfluss) {
  if (FremdfelderSpeichern) flags |= FremdfelderSchreiben;
  const bool mitSchluessel = flags & Verschluesseln;
  const QByteArray& schluessel = FtpDaten.Schluessel;
  if (mitSchluessel && schluessel.isEmpty()) {
    Fehlermeldung(QStringLiteral("Die Datei kann nicht verschlüsselt werden, weil die Datenbank keinen Schlüssel hat."));
    return false;
  }

  QByteArray maske(OLADatei::MaskeLaenge, Qt::Uninitialized);
  for (char& b : maske) b = static_cast<char>(QRandomGenerator::system()->bounded(256));
  const quint32 pruefwert = qToLittleEndian(CRC32(schluessel));

  // About the size it had when opened (or a few hundred bytes a member);
  // a drain takes it in pieces.
  if (!abfluss)
    stream.Reserviere(std::max<qint64>(GroesseBeimOeffnen + GroesseBeimOeffnen / 8,
                                       qint64(Mitglieder.size() + Archiv.size()) * 400 + 65536));
  stream.Schreibe(OLADatei::Kennung, OLADatei::KennungLaenge);
  const QByteArray text = OLADatei::Textblock();
  stream.Schreibe(text.constData(), text.size());
  const quint8 schluesselFlag = mitSchluessel ? 1 : 0;
  const quint8 maskenFlag = Verschleiert ? 1 : 0;
  stream.Schreibe(&schluesselFlag, 1);
  stream.Schreibe(&pruefwert, 4);
  stream.Schreibe(&maskenFlag, 1);
  stream.Schreibe(maske.constData(), maske.size());

  // The body behind the head: its checksum over the plain bytes, then
  // masked (and encrypted) in place. Both go by the position in the body
  // alone, so the body may come in pieces of any size.
  quint32 crc = 0xFFFFFFFFu;
  const auto verarbeite = [&](char* daten, qint64 laenge, qint64 versatz) {
    if (versatz < OLADatei::PosRumpf) {
      const qint64 kopf = std::min(laenge, OLADatei::PosRumpf - versatz);
      daten += kopf;
      laenge -= kopf;
      versatz += kopf;
    }
    if (laenge <= 0) return;
    crc = CRC32Weiter(crc, daten, laenge);
    Verwuerfle(daten, laenge, versatz - OLADatei::PosRumpf, Verschleiert ? &maske : nullptr,
               mitSchluessel ? &schluessel : nullptr);
  };
  if (abfluss)
    stream.SetzeAbfluss([&](char* daten, qint64 laenge, qint64 versatz) {
      verarbeite(daten, laenge, versatz);
      return abfluss(daten, laenge);
    });

  bool ok = true;
  StreamSchreiben(stream, flags, ok);
  stream.SetzeAbfluss(nullptr);
  if (!stream.Unkodierbar.isEmpty()) {
    // Never a silent '?' in the file: refuse and say where the text is.
    Fehlermeldung(QStringLiteral("Die Datenbank wurde nicht gespeichert: %1 enthält den Text „%2“ mit Zeichen, die "
                                 "OLA nicht speichern kann: %3. Bitte ändern Sie diesen Text.")
                      .arg(stream.UnkodierbarIn.isEmpty() ? QStringLiteral("die Datenbank") : stream.UnkodierbarIn,
                           stream.Unkodierbar, Cp1252::ZeichenAufzaehlung(Cp1252::FremdeZeichen(stream.Unkodierbar))));
    return false;
  }
  if (!ok) return false;

  // What is still in memory (without a drain the whole image).
  TWartefenster warten(TWartefenster::OffenLassen, QStringLiteral("Verarbeite Stream"));
  char* rest = stream.Daten().data();
  const qint64 restLaenge = stream.Daten().size();
  for (qint64 start = 0; start < restLaenge; start += OLADatei::Stueckgroesse) {
    const qint64 n = std::min(OLADatei::Stueckgroesse, restLaenge - start);
    verarbeite(rest + start, n, stream.Basis() + start);
    WartenFortschritt(double(start + n) / double(restLaenge));
  }
  const quint32 ende = qToLittleEndian(~crc);
  stream.Seek(stream.Groesse());
  stream.Schreibe(&ende, 4);
  return !abfluss || abfluss(stream.Daten().constData(), stream.Daten().size());
}

bool TOLA::SchreibeDatei(const QString& name, const QString& text, quint8 flags) {
  if (name.trimmed().isEmpty()) {
    Fehlermeldung(QStringLiteral("Die Datenbank kann nicht gespeichert werden: Es ist kein Dateiname angegeben."));
    return false;
  }
  TWartefenster warten(TWartefenster::OffenLassen, QStringLiteral("Erzeuge Stream"));
  warten.Zeige(text);
  // The image goes into the temporary file piece by piece as it is made, so
  // that a large club is never held twice in memory. The target is replaced
  // only when the whole image with its checksum was written and flushed.
  bool begonnen = false, erzeugt = false, schreibfehler = false;
  const bool geschrieben = SchreibeDateiAtomar(name, [&](QIODevice& datei) {
    begonnen = true;
    TOLAStream stream;
    erzeugt = SchreibeStream(stream, flags, [&](const char* daten, qint64 laenge) {
      schreibfehler = !SchreibeAlles(datei, QByteArray::fromRawData(daten, laenge));
      return !schreibfehler;
    });
    return erzeugt && !WartenAbgebrochen();
  });
  if (geschrieben) return true;
  // A refused image has told why, a cancelled one needs no message.
  if (begonnen && !schreibfehler && (!erzeugt || WartenAbgebrochen())) return false;
  Fehlermeldung(QStringLiteral("Fehler beim Schreiben von ") + name + QStringLiteral("!"));
  return false;
}

bool TOLA::SpeichereUnter(const QString& name, bool nurKopie) {
  if (!SchreibeDatei(name, QStringLiteral("Speichere Datei"), MitSchluessel)) return false;
  if (!nurKopie) {
    Modifiziert = false;
    Dateiname = name.trimmed();
  }
  return true;
}

bool TOLA::Speichere() {
  // A database imported from an older format has no name yet; its old file
  // is never overwritten by accident.
  if (Dateiname.trimmed().isEmpty()) {
    Fehlermeldung(QStringLiteral("Die Datenbank hat noch keinen Dateinamen (sie wurde aus einer Datei im alten Format "
                                 "importiert). Bitte speichern Sie sie zuerst unter einem neuen Namen."));
    return false;
  }
  return SpeichereUnter(Dateiname, false);
}

bool TOLA::Sicherungskopie() {
  if (Cp1252::Gross(Dateiname).endsWith(QStringLiteral(".~LA"))) {
    WartenMeldung(QStringLiteral("Die Datei, die Sie gerade bearbeiten, ist eine Sicherungskopie. OLA legt von dieser "
                                 "Sicherungskopie keine weitere Sicherungskopie an. Bitte speichern Sie die Datei unter "
                                 "einem anderen Namen, falls Sie sie wiederherstellen möchten!"),
                  mtInformation, kOK);
    return false;
  }
  const int nummer = NaechsteSicherungsnummer();
  QString verzeichnis = EinstellungLesen(210);
  if (verzeichnis == QStringLiteral("Datei")) verzeichnis = QFileInfo(Dateiname).absolutePath();
  if (verzeichnis.isEmpty() || !QDir(verzeichnis).exists()) {
    Fehlermeldung(QStringLiteral("Kann keine Sicherungskopie erstellen, da ein ungültiges Verzeichnis angegeben ist. "
                                 "Bitte geben Sie in den Programmeinstellungen ein gültiges Verzeichnis für "
                                 "Sicherungskopien an!"));
    return false;
  }
  if (!verzeichnis.endsWith('/')) verzeichnis += '/';
  const QString name = verzeichnis + QStringLiteral("~Sicherungskopie") + QString::number(nummer) + QStringLiteral(".~la");
  if (!ZielIstKeineEingabe(name)) return false;
  return SchreibeDatei(name, QStringLiteral("Speichere Sicherungskopie"), MitSchluessel);
}

bool TOLA::IstGeoeffnet(const QString& name) const {
  if (Dateiname.isEmpty()) return false;
  QString a = Cp1252::Gross(name);
  QString b = Cp1252::Gross(Dateiname);
  a.chop(4);
  b.chop(4);
  return a == b;
}

void TOLA::MarkiereGeaendert() {
  const double jetzt = OhneMillisekunden(Jetzt());
  Bearbeiter.SetzeBenutzer(AktBenutzer(), false);
  Bearbeiter.Zeit = jetzt;
  Aenderungszeit = jetzt;
  Modifiziert = true;
}

// ---- users and rights: see U_OLABenutzer.cpp --------------------------------

// ---- reading -----------------------------------------------------------------

void TOLA::SetzeZurueck() {
  GroesseBeimOeffnen = GroesseStammdaten = GroesseMitglieder = GroesseArchiv = 0;
  AnzahlFremdfelder = 0;
  Mitglieder.clear();
  Archiv.clear();
}

void TOLA::LeseFortschritt(qint64 gelesen, qint64 laenge) {
  if (laenge > 0) WartenFortschritt(double(gelesen) / double(laenge));
}

bool TOLA::LesenAbgebrochen() const { return WartenAbgebrochen(); }

void TOLA::FeldLesen(quint16 id, TOLAStream& stream, qint64 laenge, bool& ok, bool& unbekannt) {
  switch (id) {
    case 1: LeseWert(stream, DateiVersion, laenge); break;
    case 2: {
      char version[16];
      LeseGenau(stream, version, 16, laenge);
      break;
    }
    case 10: LeseWert(stream, Erstellungszeit, laenge); break;
    case 20: LeseWert(stream, Aenderungszeit, laenge); break;
    case 30: LeseWert(stream, Speicherzaehler, laenge); break;
    case 40: LeseWert(stream, Reserve, laenge); break;
    case 50: LeseBool(stream, ArchivFuehren, laenge); break;
    case 70: LeseBool(stream, FremdfelderSpeichern, laenge); break;
    case 60: LeseUnterobjekt(stream, Bearbeiter, laenge, ok); break;
    case 200: LeseString(stream, Dateibeschreibung, laenge); break;
    case 210: LeseString(stream, MGNFormat, laenge); break;
    case 220: LeseBool(stream, NullbetraegeMelden, laenge); break;
    case 230: LeseString(stream, Hauptanwender, laenge); break;
    case 2000:
      LeseUnterobjekt(stream, Stammdaten, laenge, ok);
      GroesseStammdaten += std::max<qint64>(laenge, 0);
      break;
    case 2010:
      LeseUnterobjekt(stream, FtpDaten, laenge, ok);
      GroesseStammdaten += std::max<qint64>(laenge, 0);
      break;
    case 2020: LeseUnterobjekt(stream, Benutzer, laenge, ok); break;
    case 2030: LeseUnterobjekt(stream, Fremdbenutzer, laenge, ok); break;
    case 2040: LeseUnterobjekt(stream, Notizen, laenge, ok); break;
    case 3000:
    case 3010: {
      auto mitglied = std::make_unique<TMitglied>(this);
      LeseUnterobjekt(stream, *mitglied, laenge, ok);
      (id == 3000 ? GroesseMitglieder : GroesseArchiv) += std::max<qint64>(laenge, 0);
      (id == 3000 ? Mitglieder : Archiv).push_back(std::move(mitglied));
      stream.GelesenesFreigeben();  // the reader never goes back behind a member
      break;
    }
    default: unbekannt = true;
  }
}

TOLA::TLesen TOLA::LeseStreamGenau(TOLAStream& stream) {
  if (stream.Groesse() < OLADatei::MindestGroesse) return TLesen::Fehler;
  const char* kopf = stream.Daten().constData();
  const quint8 schluesselFlag = static_cast<quint8>(kopf[OLADatei::PosSchluesselFlag]);
  const quint32 pruefwert = qFromLittleEndian<quint32>(kopf + OLADatei::PosPruefwert);
  Verschleiert = kopf[OLADatei::PosMaskenFlag] != 0;
  const QByteArray maske(kopf + OLADatei::PosMaske, OLADatei::MaskeLaenge);

  TWartefenster warten(TWartefenster::OffenLassen, QStringLiteral("Verarbeite Stream"));
  const QByteArray& schluessel = FtpDaten.Schluessel;
  if (schluesselFlag != 0 && (schluessel.isEmpty() || CRC32(schluessel) != pruefwert)) {
    Fehlermeldung(QStringLiteral("Schlüssel stimmen nicht überein. Datei kann nicht entschlüsselt werden!"));
    return TLesen::Still;
  }

  char* rumpf = stream.Daten().data() + OLADatei::PosRumpf;
  const qint64 laenge = stream.Groesse() - OLADatei::MindestGroesse;
  quint32 crc = 0xFFFFFFFFu;
  for (qint64 start = 0; start < laenge; start += OLADatei::Stueckgroesse) {
    const qint64 n = std::min(OLADatei::Stueckgroesse, laenge - start);
    Verwuerfle(rumpf + start, n, start, Verschleiert ? &maske : nullptr, schluesselFlag ? &schluessel : nullptr);
    crc = CRC32Weiter(crc, rumpf + start, n);
    WartenFortschritt(double(start + n) / double(laenge));
  }
  const quint32 gespeichert = qFromLittleEndian<quint32>(rumpf + laenge);
  PruefsummeFalsch = gespeichert != ~crc;
  if (PruefsummeFalsch && NurUnbeschaedigt) return TLesen::Still;
  if (PruefsummeFalsch) {
    const int antwort = WartenMeldung(
        QStringLiteral("Die Prüfsumme der Datei stimmt nicht. Soll OLA trotzdem versuchen, die Daten zu lesen?\r\n\r\n"
                       "Beachten Sie, dass die Daten vollständig oder zumindest teilweise falsch sind, und öffnen Sie "
                       "statt dieser Datei sicherheitshalber eine Sicherungskopie."),
        mtFrage, kJa | kNein, 2);
    if (antwort != erJa) return TLesen::Still;
  }

  stream.Seek(OLADatei::PosRumpf);
  if (laenge == 0) {
    FSchaden = QStringLiteral("Sie enthält keine Daten.");
    return TLesen::Beschaedigt;
  }
  const auto [liste, archiv] = AngekuendigteMitglieder(stream, laenge);
  if (liste > OLADatei::HoechstMitglieder || archiv > OLADatei::HoechstMitglieder) {
    FSchaden = QStringLiteral("Sie gibt %1 Mitglieder an, eine Mitgliederdatenbank fasst höchstens %2.")
                   .arg(std::max(liste, archiv))
                   .arg(OLADatei::HoechstMitglieder);
    return TLesen::Beschaedigt;
  }

  SetzeZurueck();
  GroesseBeimOeffnen = laenge;
  bool ok = true;
  StreamLesen(stream, laenge, ok);
  AnzahlFremdfelder = stream.AnzahlFremdfelder;
  ZaehleNeu();
  if (!ok) return WartenAbgebrochen() ? TLesen::Still : TLesen::Fehler;
  return TLesen::Ok;
}

bool TOLA::LeseStream(TOLAStream& stream) { return LeseStreamGenau(stream) == TLesen::Ok; }

// ---- opening -----------------------------------------------------------------

std::unique_ptr<TOLA> TOLA::Oeffne(const QString& name) {
  TWartefenster warten(TWartefenster::OffenLassen, QStringLiteral("Lade Datei"));
  QFile datei(name);
  QByteArray kennung;
  if (datei.open(QIODevice::ReadOnly)) kennung = datei.read(OLADatei::KennungLaenge);
  datei.close();
  if (kennung.size() < OLADatei::KennungLaenge) {
    Fehlermeldung(QStringLiteral("Fehler beim Erkennen oder Lesen der Datei-ID bei ") + name + QStringLiteral("."));
    return nullptr;
  }
  if (kennung == QByteArray(OLADatei::Kennung, OLADatei::KennungLaenge)) return OeffneAktuell(name);
  return OeffneAlt(name);
}

std::unique_ptr<TOLA> TOLA::OeffneAktuell(const QString& name) {
  auto db = std::make_unique<TOLA>();
  db->Erzeuge(false, false);

  QFile datei(name);
  if (!datei.open(QIODevice::ReadOnly) || datei.size() > OLADatei::HoechstGroesse) {
    Fehlermeldung(QStringLiteral("Fehler beim Öffnen und Einlesen von \"") + name + QStringLiteral("."));
    return nullptr;
  }
  // Read into a buffer of the file's size: readAll grows its buffer in
  // steps and leaves a third of it unused for a file of 20 MB.
  QByteArray inhalt(datei.size(), Qt::Uninitialized);
  const qint64 gelesen = datei.read(inhalt.data(), inhalt.size());
  if (gelesen >= 0 && gelesen < inhalt.size()) inhalt.truncate(gelesen);  // the file shrank meanwhile
  TOLAStream stream(std::move(inhalt));
  stream.FreigebenErlauben();
  if (gelesen < 0 || datei.error() != QFileDevice::NoError) {
    Fehlermeldung(QStringLiteral("Fehler beim Öffnen und Einlesen von \"") + name + QStringLiteral("."));
    return nullptr;
  }
  if (stream.Groesse() < OLADatei::MindestGroesse) {
    Fehlermeldung(QStringLiteral("Die Datei \"") + name +
                  QStringLiteral("\" ist beschädigt: Sie ist zu kurz für eine Mitgliederdatenbank."));
    return nullptr;
  }
  if (WartenAbgebrochen()) return nullptr;

  TWartefenster warten(TWartefenster::OffenLassen, QStringLiteral("Lese Stream"));
  TLesen ergebnis;
  try {
    ergebnis = db->LeseStreamGenau(stream);
  } catch (const EStreamLesefehler& fehler) {
    Fehlermeldung(QString::fromUtf8(fehler.what()));
    return nullptr;
  }
  if (ergebnis == TLesen::Still) return nullptr;
  if (ergebnis == TLesen::Beschaedigt) {
    Fehlermeldung(QStringLiteral("Die Datei \"") + name + QStringLiteral("\" ist beschädigt: ") + db->FSchaden);
    return nullptr;
  }
  if (ergebnis == TLesen::Fehler) {
    Fehlermeldung(QStringLiteral("Fehler beim Einlesen des Datei-Streams zur Aufbereitung der Datenstrukur."));
    return nullptr;
  }
  if (!db->BenutzerAnmelden(true)) return nullptr;
  db->Dateiname = name.trimmed();
  return db;
}

// Files of older record versions go to their readers.
std::unique_ptr<TOLA> TOLA::OeffneAlt(const QString& name) { return OeffneAltdatei(name); }

// ---- windows -----------------------------------------------------------------

void TOLA::Anmelden(const void* fenster, TTitel titel, TUmbinden umbinden) {
  FFenster.push_back({fenster, std::move(titel), std::move(umbinden)});
}

void TOLA::Abmelden(const void* fenster) {
  std::erase_if(FFenster, [fenster](const TFensterEintrag& e) { return e.fenster == fenster; });
}

void TOLA::FensterTrennen() {
  const std::vector<TFensterEintrag> eintraege = std::exchange(FFenster, {});
  for (const TFensterEintrag& e : eintraege)
    if (e.umbinden) e.umbinden(nullptr);
}

void TOLA::UebertrageFenster(TOLA* neu) {
  std::vector<TFensterEintrag> eintraege = std::move(FFenster);
  FFenster.clear();
  for (TFensterEintrag& e : eintraege) {
    if (e.umbinden) e.umbinden(neu);
    neu->FFenster.push_back(std::move(e));
  }
}

QString TOLA::FensterTitel(int index) const {
  const TFensterEintrag& e = FFenster.at(index);
  return e.titel ? e.titel() : QString();
}
