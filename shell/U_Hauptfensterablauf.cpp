/*
 * Runs the file flows of the main window: opening, creating, saving under a name, saving before a
 * database is dropped, ending the program and closing. The open database lives in FBesitz, which
 * the constructor makes the main owner. Each incoming database is registered under the window's
 * key before the old one is unregistered. File dialogs and FTP synchronisation come in as function
 * hooks that the window stores in function-local statics. A flow skips an unset hook: it returns
 * early or leaves out that step.
 */
#include "shell/U_Hauptfensterablauf.h"
#include "base/U_Allgemein.h"

#include "base/U_Zeichensatz.h"
#include "core/U_AktDatenbank.h"
#include "base/U_Datum.h"
#include "base/U_Einstellungen.h"
#include "base/U_Interaktion.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kCRLF = QStringLiteral("\r\n");

// Function-local statics are created on first use and live until the program ends;
// SetzeDateidialoge replaces all hooks at once.
TDateidialoge& DialogeSpeicher() {
  static TDateidialoge dialoge;
  return dialoge;
}

TFtpAnbindung& FtpSpeicher() {
  static TFtpAnbindung anbindung;
  return anbindung;
}

QString VollerPfad(const TOLA& db) {
  // An unsaved database has no file name, so its messages show an empty path.
  return db.Dateiname.isEmpty() ? QString() : QDir::toNativeSeparators(QFileInfo(db.Dateiname).absoluteFilePath());
}

QString Verwerfentext(int grund, const TOLA& db) {
  QString anfang;
  // sgBeenden and any unknown reason take the default text about ending the program.
  switch (grund) {
    case sgNeu:
      anfang = QStringLiteral("Wollen Sie trotzdem mit dem Anlegen einer neuen Mitgliederliste fortfahren, wodurch Änderungen an ");
      break;
    case sgOeffnen:
      anfang = QStringLiteral("Wollen Sie trotzdem mit dem Öffnen einer vorhandenen Mitgliederliste fortfahren, wodurch Änderungen an ");
      break;
    case sgAktualisierung:
      anfang = QStringLiteral("Wollen Sie trotzdem die Mitgliederverwaltung beenden und die Aktualisierung durchführen, wodurch Änderungen an ");
      break;
    default:
      anfang = QStringLiteral("Wollen Sie trotzdem die Mitgliederverwaltung beenden, wodurch Änderungen an ");
  }
  return anfang + VollerPfad(db) + QStringLiteral(" verloren gehen?");
}

}  // namespace

void SetzeDateidialoge(TDateidialoge dialoge) { DialogeSpeicher() = std::move(dialoge); }
const TDateidialoge& Dateidialoge() { return DialogeSpeicher(); }

void SetzeFtpAnbindung(TFtpAnbindung anbindung) { FtpSpeicher() = std::move(anbindung); }
const TFtpAnbindung& FtpAnbindung() { return FtpSpeicher(); }

bool NimmtAmAbgleichTeil(const TOLA& db) {
  // Here the hooks are tested only for being set; VonMirReserviert below then actually calls the
  // reservation hook.
  return db.FtpDaten.IstAktiv() && FtpAnbindung().VonMirReserviert && FtpAnbindung().Reservieren &&
         FtpAnbindung().HochladenUndFreigeben;
}

bool VonMirReserviert(const TOLA& db) { return NimmtAmAbgleichTeil(db) && FtpAnbindung().VonMirReserviert(db); }

int FaelligeLoeschen(TOLA& db) {
  const int anzahl = db.AnzahlZuLoeschen();
  if (anzahl == 0) return 0;
  const QString frage = QStringLiteral("Es sind ") + QString::number(anzahl) +
                        QStringLiteral(" Mitglieder zur Löschung ab dem heutigen Tag festgelegt. ") + kCRLF +
                        QStringLiteral("Möchten Sie, daß diese Mitglieder nun endgültig gelöscht werden?");
  // Without synchronisation, or while holding the reservation, a plain question and a local
  // deletion suffice.
  if (!NimmtAmAbgleichTeil(db) || VonMirReserviert(db)) {
    if (WartenMeldung(frage, mtFrage, kJa | kNein, 2) != erJa) return 0;
    return db.AutomatischLoeschen();
  }
  const TBenutzer* benutzer = db.AktBenutzer();
  // A user without the online right gets no question, and nothing is deleted.
  if (!benutzer || !benutzer->HatRecht(Recht::OnlineVerfahren)) return 0;
  const QString mitHinweis = frage + kCRLF + kCRLF +
                             QStringLiteral("Zum Löschen wird die Datei automatisch aus- und wieder eingespeichert.");
  if (WartenMeldung(mitHinweis, mtFrage, kJa | kNein, 2) != erJa) return 0;
  // A failed reservation ends the flow with nothing deleted and nothing uploaded.
  if (!FtpAnbindung().Reservieren(db)) return 0;
  int geloescht = 0;
  // Counted again because reserving may have brought in a state in which another user already
  // deleted these members.
  if (db.AnzahlZuLoeschen() == 0)
    Meldung(QStringLiteral("Die Mitglieder wurden zwischenzeitlich bereits in der Online-Datenbank gelöscht."),
            mtInformation);
  else
    geloescht = db.AutomatischLoeschen();
  // Uploading and releasing also run when nothing was deleted, which gives back the reservation
  // taken above.
  FtpAnbindung().HochladenUndFreigeben(db);
  return geloescht;
}

void AutomatischSortieren(TOLA& db) {
  // Any setting other than 1 or 2 keeps the list order.
  switch (EinstellungLesenZahl(204)) {
    case 1:
      db.Sortiere({21, 22, 3}, 0, false);
      break;
    case 2:
      db.Sortiere({3}, 0, false);
      break;
    default:
      break;
  }
}

THauptfensterAblauf::THauptfensterAblauf(const void* fenster, TOLA::TTitel titel, TOLA::TUmbinden umbinden)
    : FFenster(fenster), FTitel(std::move(titel)), FUmbinden(std::move(umbinden)) {
  // Registers this holder as the owner behind AktDatenbank() for the holder's whole lifetime.
  SetzeHauptbesitz(&FBesitz);
}

THauptfensterAblauf::~THauptfensterAblauf() {
  // Unregisters the window key so the database no longer calls back into this holder.
  if (TOLA* db = FBesitz.Aktuell()) db->Abmelden(FFenster);
}

TOLA* THauptfensterAblauf::Uebernehmen(std::unique_ptr<TOLA> neu) {
  // The new object is registered before the old one is unregistered. Passing null only unregisters
  // from the current database and empties the holder, which is how Schliessen lets go.
  if (neu) neu->Anmelden(FFenster, FTitel, FUmbinden);
  if (TOLA* alt = FBesitz.Aktuell()) alt->Abmelden(FFenster);
  return FBesitz.Uebernehmen(std::move(neu));
}

int THauptfensterAblauf::DateiOeffnen(const QString& name, const QString& vorschlag) {
  TWartefenster warten;  // closes on every way out of the flow
  // If the user keeps unsaved changes, nothing is opened and 0 is returned.
  if (!DatenSichern(sgOeffnen)) return 0;
  QString datei = name.trimmed();
  for (;;) {
    if (datei.isEmpty()) {
      if (!Dateidialoge().Oeffnen) return 0;
      datei = Dateidialoge().Oeffnen(vorschlag).trimmed();
      if (datei.isEmpty()) return 0;
    }
    // Choosing the file that is already open gives an error and asks again through the dialog.
    if (FBesitz.Aktuell() && GleicheDatei(FBesitz.Aktuell()->Dateiname, datei)) {
      Meldung(QStringLiteral("Diese Datei ist bereits geöffnet. Geben Sie eine andere Datei an!"), mtFehler);
      datei.clear();
      continue;
    }
    break;
  }
  std::unique_ptr<TOLA> geladen = TOLA::Oeffne(datei);
  // On a failed load the current database stays open and registered.
  if (!geladen) return 2;
  TOLA* db = Uebernehmen(std::move(geladen));
  if (EinstellungLesenZahl(208) == 1) db->Sicherungskopie();
  if (VonMirReserviert(*db) && FtpAnbindung().ReservierteKopiePruefen) FtpAnbindung().ReservierteKopiePruefen(*db);
  // An automatic download needs an .ola file, setting 240 set, synchronisation without a current
  // reservation, the hook set, and setting 245 exceeded since the last synchronisation.
  if (QFileInfo(datei).suffix().compare(QStringLiteral("ola"), Qt::CaseInsensitive) == 0 &&
      EinstellungLesenZahl(240) == 1 && NimmtAmAbgleichTeil(*db) && !db->FtpDaten.IstReserviert() &&
      FtpAnbindung().VomServerAktualisieren &&
      Jetzt() > db->FtpDaten.LetzterAbgleich + EinstellungLesenZahl(245))
    FtpAnbindung().VomServerAktualisieren(*db);
  // The download may have replaced the object.
  if (TOLA* aktuell = FBesitz.Aktuell()) {
    FaelligeLoeschen(*aktuell);
    AutomatischSortieren(*aktuell);
  }
  return 1;
}

bool THauptfensterAblauf::DateiNeu() {
  if (!DatenSichern(sgNeu)) return false;
  auto neu = std::make_unique<TOLA>();
  neu->Erzeuge(true, true);
  Uebernehmen(std::move(neu));
  return true;
}

int THauptfensterAblauf::DateiSpeichernUnter(bool kopie) {
  TWartefenster warten;  // closes on every way out of the flow
  TOLA* db = FBesitz.Aktuell();
  if (!db || !Dateidialoge().Speichern) return 0;
  for (;;) {
    const QString titel = kopie ? QStringLiteral("Kopie speichern untern") : QStringLiteral("Datei speichern unter");
    // The suggestion keeps the base name but always ends in ".ola"; an unsaved database gets no
    // suggestion.
    const QString vorschlag =
        db->Dateiname.isEmpty() ? QString() : QFileInfo(db->Dateiname).completeBaseName() + QStringLiteral(".ola");
    const QString name = Dateidialoge().Speichern(titel, vorschlag).trimmed();
    if (name.isEmpty()) return 0;
    int ergebnis;
    // A different name saves there. The same name is refused for a copy; otherwise the user is
    // asked, and "Nein" opens the dialog again.
    if (!GleicheDatei(name, db->Dateiname)) {
      ergebnis = db->SpeichereUnter(name, kopie) ? 1 : 2;
    } else if (kopie) {
      Meldung(name + QStringLiteral(" ist bereits geöffnet. Wählen Sie einen anderen Namen!"), mtFehler);
      continue;
    } else {
      const int antwort =
          Meldung(name + QStringLiteral(" ist bereits geöffnet. Möchten Sie die Änderungen unter gleichem Dateinamen speichern?"),
                  mtFrage, kJa | kNein | kAbbrechen);
      if (antwort == erAbbrechen) return 0;
      if (antwort != erJa) continue;
      ergebnis = db->Speichere() ? 1 : 2;
    }
    if (ergebnis == 1) return 1;
    if (Meldung(QStringLiteral("Fehler beim Speichern der Datei."), mtFehler, kWiederholen | kAbbrechen) != erWiederholen)
      return 0;
    // Any retry after a failed save runs as a normal save-as, not as a copy.
    kopie = false;
  }
}

void THauptfensterAblauf::AutomatischEinspeichern() {
  TOLA* db = FBesitz.Aktuell();
  // Uploads only while the session runs, setting 261 is 1 and this user holds the reservation.
  if (SitzungEndet || !db || EinstellungLesenZahl(261) != 1 || !VonMirReserviert(*db)) return;
  FtpAnbindung().HochladenUndFreigeben(*db);
}

bool THauptfensterAblauf::AenderungenSichern(const QString& fehlerfrage) {
  TOLA* db = FBesitz.Aktuell();
  // With a known name the changes are saved without asking; after a failed save, "Ja" drops them.
  // An unnamed list asks first: "Nein" drops the changes, and cancelling the save dialog keeps the
  // program where it was.
  if (!db || !db->Modifiziert) return true;
  if (!db->Dateiname.isEmpty()) {
    if (db->Speichere()) return true;
    return Meldung(fehlerfrage, mtFehler, kJa | kNein, 2) == erJa;
  }
  const int antwort =
      Meldung(QStringLiteral("Die aktuelle Liste wurde verändert und ist noch nicht gespeichert. Speichern?"), mtFrage,
              kJa | kNein | kAbbrechen);
  if (antwort == erAbbrechen) return false;
  if (antwort != erJa) return true;
  return DateiSpeichernUnter(false) == 1;
}

bool THauptfensterAblauf::DatenSichern(int grund) {
  TWartefenster warten;  // closes on every way out of the flow
  TOLA* db = FBesitz.Aktuell();
  if (!db) return true;
  // The upload runs before the local save question.
  AutomatischEinspeichern();
  return AenderungenSichern(
      QStringLiteral("Speichern der aktuell geöffneten Datei ist fehlgeschlagen. Sie können versuchen, die Datei evtl. "
                     "unter einem anderen Namen abzuspeichern. ") +
      Verwerfentext(grund, *db));
}

bool THauptfensterAblauf::BeendenErlaubt() {
  TWartefenster warten;  // closes on every way out of the flow
  // The confirmation is asked only when setting 201 is 1 and the session is not already ending.
  if (!SitzungEndet && EinstellungLesenZahl(201) == 1 &&
      Meldung(QStringLiteral("Wollen Sie das Programm wirklick verlassen?"), mtFrage, kJa | kNein) != erJa)
    return false;
  TOLA* db = FBesitz.Aktuell();
  if (!db) return true;
  AutomatischEinspeichern();
  // Read before saving, so the information below appears only when this call saved the changes.
  const bool geaendert = db->Modifiziert;
  const bool weiter = AenderungenSichern(
      QStringLiteral("Fehler beim Speichern der aktuell geöffneten Datei. Sie können versuchen, die Datei evtl. unter "
                     "einem anderen Namen abzuspeichern. Wollen Sie OLA trotzdem beenden, wodurch Änderungen an ") +
      VollerPfad(*db) + QStringLiteral(" verloren gehen?"));
  // Saved on the way out: the user learns where to.
  if (TOLA* gespeichert = AktDatenbank(); weiter && geaendert && gespeichert && !gespeichert->Modifiziert)
    Meldung(GespeichertBeimBeenden(*gespeichert), mtInformation);
  return weiter;
}

QString GespeichertBeimBeenden(const TOLA& db) {
  return QStringLiteral("Die Änderungen wurden in \"%1\" gespeichert (%2 Mitglieder).")
      .arg(VollerPfad(db))
      .arg(db.AnzahlMitglieder());
}

void THauptfensterAblauf::Schliessen() {
  if (TOLA* db = FBesitz.Aktuell()) {
    // The file name is stored as setting 200 before the database is released. The wait window is
    // closed and SitzungEndet is set even without a database, which later suppresses the end
    // question and the automatic upload.
    EinstellungSchreiben(200, db->Dateiname);
    Uebernehmen(nullptr);
  }
  WartenSchliessen();
  SitzungEndet = true;
}
