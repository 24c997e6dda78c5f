#pragma once
// Opening, creating, saving and closing the member database of the main
// window, without the window: every message and question goes through the
// interaction, the file dialogs through a hook the window sets (tests
// script them). The open database is AktDatenbank(); the holder registers
// with it under its own key.

#include "core/U_AktDatenbank.h"
#include "core/U_OLA.h"

#include <QString>

#include <functional>
#include <memory>

// The file dialogs of the flows. An empty result means cancelled.
struct TDateidialoge {
  // "Datei öffnen": the suggested name may be empty; the file must exist.
  std::function<QString(const QString& vorschlag)> Oeffnen;
  // Save dialog with title and suggested name, with overwrite prompt.
  std::function<QString(const QString& titel, const QString& vorschlag)> Speichern;
};
void SetzeDateidialoge(TDateidialoge dialoge);
const TDateidialoge& Dateidialoge();

// The FTP synchronisation's part in these flows. While a database takes part
// in the synchronisation but these are unset, it is treated like a database
// that does not take part (nothing to reserve, upload or download).
struct TFtpAnbindung {
  std::function<bool(const TOLA&)> VonMirReserviert;
  std::function<bool(TOLA&)> Reservieren;
  std::function<bool(TOLA&)> HochladenUndFreigeben;
  std::function<void(TOLA&)> ReservierteKopiePruefen;
  std::function<void(TOLA&)> VomServerAktualisieren;
};
void SetzeFtpAnbindung(TFtpAnbindung anbindung);
const TFtpAnbindung& FtpAnbindung();
// Takes part in the synchronisation (and the synchronisation is there).
bool NimmtAmAbgleichTeil(const TOLA& db);
bool VonMirReserviert(const TOLA& db);

// Reasons of DatenSichern.
// The message after the changes were saved on ending the program.
QString GespeichertBeimBeenden(const TOLA& db);

enum TSicherungsgrund : int { sgNeu = 1, sgOeffnen = 2, sgBeenden = 3, sgAktualisierung = 4 };

// Offers the deletion of the members whose exit date has come (the default
// answer is "Nein"). Returns the number deleted.
int FaelligeLoeschen(TOLA& db);

// Sorting after opening by setting 204 (1 name, 2 number).
void AutomatischSortieren(TOLA& db);


class THauptfensterAblauf {
 public:
  // The holder's registration: key, title and the callback that receives a
  // replacing database object.
  // The flow owns the open database (and those still shown by table windows)
  // and is the main owner behind AktDatenbank() while it lives.
  THauptfensterAblauf(const void* fenster, TOLA::TTitel titel, TOLA::TUmbinden umbinden);
  ~THauptfensterAblauf();
  THauptfensterAblauf(const THauptfensterAblauf&) = delete;
  THauptfensterAblauf& operator=(const THauptfensterAblauf&) = delete;

  // 1 opened (now AktDatenbank), 2 loading failed, 0 cancelled. Without a
  // name the open dialog is shown with the suggestion.
  int DateiOeffnen(const QString& name, const QString& vorschlag = QString());
  // False when the user kept the old database.
  bool DateiNeu();
  // 1 saved, 2 failed, 0 cancelled.
  int DateiSpeichernUnter(bool kopie);
  // True: go on (saved or knowingly dropped).
  bool DatenSichern(int grund);
  // The questions and the saving of a close request (the payment windows
  // are the window's business). False keeps the program running.
  bool BeendenErlaubt();
  // Remembers the file (setting 200) and lets go of the database.
  void Schliessen();
  // Makes the object the open database and registers with it.
  TOLA* Uebernehmen(std::unique_ptr<TOLA> neu);

  bool SitzungEndet = false;

 private:
  void AutomatischEinspeichern();
  // Saves unsaved changes; the text of the question after a failed save
  // under the known name is given. True: go on.
  bool AenderungenSichern(const QString& fehlerfrage);

  TDatenbankbesitz FBesitz;
  const void* FFenster;
  TOLA::TTitel FTitel;
  TOLA::TUmbinden FUmbinden;
};
