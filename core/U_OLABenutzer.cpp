// The database's users: who is logged in, the login after opening, the
// rights check and taking over the edited user list.

#include "core/U_OLA.h"

#include "base/U_Einstellungen.h"
#include "base/U_Interaktion.h"

#include <QFileInfo>

#include <cmath>

namespace {

// Attempts of the interactive login before it counts as failed; a prompt
// that answers the same wrong password again and again must not loop.
constexpr int kAnmeldeversuche = 3;

// The digest of setting 258: exactly 32 hex digits, else empty.
QByteArray GespeicherterHash() {
  const QString hex = EinstellungLesenGeschuetzt(esAutoHash).trimmed();
  if (hex.size() != 32) return {};
  for (const QChar c : hex)
    if (!c.isDigit() && !(c.toLower() >= 'a' && c.toLower() <= 'f')) return {};
  return QByteArray::fromHex(hex.toLatin1());
}

// The last user of the list with this name and id.
TBenutzer* SucheInListe(const TBenutzerListe& liste, const QString& name, quint16 id, bool mitID) {
  for (int i = liste.Anzahl() - 1; i >= 0; --i) {
    TBenutzer& b = liste[i];
    if (b.Name == name && (!mitID || b.ID == id)) return &b;
  }
  return nullptr;
}

bool KommtInListeVor(const TBenutzerListe& liste, const TBenutzer& benutzer) {
  return SucheInListe(liste, benutzer.Name, benutzer.ID, true) != nullptr;
}

}  // namespace

// ---- who is logged in -----------------------------------------------------------

TBenutzer* TOLA::AktBenutzer() const {
  if (FAktGeneration == TBenutzer::Generation()) return FAktZeiger;
  FAktZeiger = (FAktName.isEmpty() && FAktID == 0) ? nullptr : SucheInListe(Benutzer, FAktName, FAktID, true);
  FAktGeneration = TBenutzer::Generation();
  return FAktZeiger;
}

void TOLA::SetzeAktBenutzer(const TBenutzer* benutzer) {
  FAktName = benutzer ? benutzer->Name : QString();
  FAktID = benutzer ? benutzer->ID : 0;
  // Resolved afresh, so a user that is not in the list is never remembered.
  FAktGeneration = 0;
}

TBenutzer* TOLA::BenutzerNach(const QString& name, quint16 id) const {
  const QString gesucht = name.trimmed();
  if (TBenutzer* b = SucheInListe(Benutzer, gesucht, id, id != 0)) return b;
  if (id != 0) return SucheInListe(Fremdbenutzer, gesucht, id, true);
  return nullptr;
}

// ---- login ------------------------------------------------------------------------

bool TOLA::BenutzerAnmelden(bool automatisch) {
  if (automatisch && AutomatischAnmelden()) return true;
  return InteraktivAnmelden();
}

bool TOLA::AutomatischAnmelden() {
  const QByteArray hash = GespeicherterHash();
  if (hash.size() != 16) return false;
  TBenutzer* benutzer = BenutzerNach(EinstellungLesenGeschuetzt(esAutoLogin), 0);
  if (!benutzer || benutzer->KennwortHash != hash) return false;
  if (!benutzer->IstGueltig(static_cast<qint32>(std::floor(Aenderungszeit)))) return false;
  SetzeAktBenutzer(benutzer);
  KennwortBestaetigt = false;
  return true;
}

bool TOLA::InteraktivAnmelden() {
  WartenSchliessen();
  const TBenutzer* bisher = AktBenutzer();
  QString name = bisher ? bisher->Name : QString();
  for (int versuch = 0; versuch < kAnmeldeversuche; ++versuch) {
    QString kennwort;
    if (!Interaktion().AnmeldungErfragen(*this, name, kennwort)) return false;
    TBenutzer* benutzer = BenutzerNach(name, 0);
    if (!benutzer) {
      Meldung(QStringLiteral("Einen Benutzer \"") + name.trimmed() +
                  QStringLiteral("\" gibt es in dieser Datei nicht. Bitte prüfen Sie den Anmeldenamen."),
              mtFehler, kOK);
    } else if (!benutzer->IstGueltig(static_cast<qint32>(std::floor(Aenderungszeit)))) {
      Meldung(QStringLiteral("Das Zugangsprofil ist abgelaufen. Kontaktieren Sie den Administrator."), mtInformation,
              kOK);
    } else if (!benutzer->PruefeKennwort(kennwort)) {
      Meldung(QStringLiteral("Das Kennwort ist falsch, probieren Sie es nochmal."), mtFehler, kOK);
    } else {
      SetzeAktBenutzer(benutzer);
      KennwortBestaetigt = false;
      return true;
    }
  }
  return false;
}

// ---- rights -----------------------------------------------------------------------

bool TOLA::PruefeRecht(quint32 r1, quint32 r2, quint32 r3, quint32 r4) {
  const TBenutzer* benutzer = AktBenutzer();
  if (!benutzer || !benutzer->HatRecht(r1, r2, r3, r4)) {
    Meldung(QStringLiteral("Sie sind im Moment als ") + (benutzer ? benutzer->VollerName : QString()) +
                QStringLiteral(" angemeldet und besitzen leider nicht das Recht, die gewünschte Aktion auszuführen."),
            mtWarnung, kOK);
    return false;
  }
  if (KennwortBestaetigt || !benutzer->IstGeschuetzt(r1 | r2 | r3 | r4)) return true;

  QString kennwort;
  if (!Interaktion().KennwortErfragen(*this, benutzer->Name, kennwort)) return false;
  // The prompt may have run anything; look the user up again.
  benutzer = AktBenutzer();
  if (!benutzer || !benutzer->PruefeKennwort(kennwort)) {
    Meldung(QStringLiteral("Ungültiges Kennwort."), mtWarnung, kOK);
    return false;
  }
  KennwortBestaetigt = true;
  return true;
}

// ---- the user window's OK ---------------------------------------------------------

void TOLA::UebernehmeBenutzer(const TBenutzerListe& liste) {
  const TBenutzer* angemeldet = AktBenutzer();
  const QString angemeldetName = angemeldet ? angemeldet->Name : FAktName;
  const quint16 angemeldetID = angemeldet ? angemeldet->ID : FAktID;

  // Users the window removed are kept as orphaned users for now.
  for (int i = 0; i < Benutzer.Anzahl();) {
    if (KommtInListeVor(liste, Benutzer[i])) {
      ++i;
      continue;
    }
    Fremdbenutzer.HaengeAn(Benutzer.Entnimm(i));
  }

  Benutzer.Leeren();
  for (int i = 0; i < liste.Anzahl(); ++i) Benutzer.Neu().KopiereVon(liste[i]);
  TBenutzer::NeueGeneration();

  TBenutzer* neu = SucheInListe(Benutzer, angemeldetName, angemeldetID, true);
  if (!neu) neu = SucheInListe(Benutzer, angemeldetName, 0, false);
  SetzeAktBenutzer(neu);

  // Orphaned users stay only while a member still names them.
  for (int i = 0; i < Fremdbenutzer.Anzahl();) {
    if (BenutzerWirdGenannt(Fremdbenutzer[i]))
      ++i;
    else
      Fremdbenutzer.Entnimm(i);
  }
}

bool TOLA::BenutzerWirdGenannt(const TBenutzer& benutzer) const {
  for (const auto& mitglied : Mitglieder)
    if (BenutzerKommtVor(*mitglied, benutzer)) return true;
  for (const auto& mitglied : Archiv)
    if (BenutzerKommtVor(*mitglied, benutzer)) return true;
  return false;
}

bool TOLA::BenutzerKommtVor(const TMitglied& mitglied, const TBenutzer& benutzer) const {
  if (mitglied.Ersteller.IstBenutzer(&benutzer) || mitglied.Bearbeiter.IstBenutzer(&benutzer) ||
      mitglied.Entferner.IstBenutzer(&benutzer))
    return true;
  for (int i = 0; i < mitglied.Notizen.Anzahl(); ++i) {
    const TNotiz& notiz = mitglied.Notizen[i];
    if (notiz.Verfasser.IstBenutzer(&benutzer) || notiz.Bearbeiter.IstBenutzer(&benutzer)) return true;
  }
  return false;
}
