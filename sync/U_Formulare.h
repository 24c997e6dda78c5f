#pragma once
// Shared documents of a club in the folder "Formulare" at the root of the
// FTP account of its shared database: listing, download into the local
// folder "Formulare" beside the database file, upload, rename and delete.
//
// Safety rules kept here:
// - A server name becomes a local path only after FormularnameGueltig
//   (no path separators, no "..", no control characters, no leading dot),
//   so nothing can be written outside the local forms folder.
// - A downloaded document is handed to the opener hook (the desktop's
//   viewer or file manager); it is never executed by the program.
// - A failed or cancelled download opens nothing.
// - An upload goes to a hidden staging name first and is renamed only when
//   its size on the server is right, so a failed upload never removes the
//   good copy.

#include "sync/U_Ftp.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <vector>

class TOLA;

// The server folder and the local folder name.
inline const QString kFormularOrdner = QStringLiteral("Formulare");

struct TFormular {
  QString Name;
  qint64 Groesse = 0;
  QDateTime Zeit;  // UTC
};

// Whether a server name may become a local file name.
bool FormularnameGueltig(const QString& name);

// "1.234 kB": size / 1024 rounded, German thousands separators.
QString KilobyteText(qint64 groesse);
// One list line: name ";" "dd.mm.yyyy - hh:nn" (local time) ";" size in kB.
QString FormularZeile(const TFormular& formular);
// The group box caption for the total size of all listed documents.
QString SpeicherbedarfText(qint64 summe);

// The local forms folder beside the database file (not created).
QString LokalerFormularOrdner(const QString& datenbankDatei);
// The local path of a server document; empty when the name is not allowed.
QString LokalerFormularPfad(const QString& ordner, const QString& name);

// How a downloaded document reaches the user: opened by the desktop's
// associated viewer, or (imOrdner) shown in the file manager. The window
// layer installs the desktop; tests install their own. False when nothing
// could be opened (also when no opener is installed).
using TFormularOeffner = std::function<bool(const QString& pfad, bool imOrdner)>;
void SetzeFormularOeffner(TFormularOeffner oeffner);
bool FormularOeffnerGesetzt();

// Access data of the database's shared copy (password from the keyring).
TFtpZugang FormularZugang(TOLA& db);

// One forms session on one FTP connection. Every operation connects when
// needed and changes to "/Formulare"; it shows the wait window and closes it
// at its end. Failures are reported through the interaction and give false.
class TFormulare {
 public:
  TFormulare(TFtpZugang zugang, QString lokalerOrdner, TFtpOptionen optionen = TFtpOptionen::AusEinstellungen());

  // Connects, creates "/Formulare" when missing and lists it.
  bool Oeffne();
  // Lists the server folder into Liste / Summe (names beginning with "."
  // and directories are left out).
  bool Aktualisiere();
  const std::vector<TFormular>& Liste() const { return FListe; }
  qint64 Summe() const { return FSumme; }
  QStringList Zeilen() const;

  // Downloads the document into the local folder and hands it to the opener
  // (imOrdner: shown in the file manager instead). Nothing is opened when
  // the download failed or was cancelled.
  bool Herunterladen(const QString& name, bool imOrdner = false);
  // Uploads the local file under its own name (staging name, then rename).
  bool Hochladen(const QString& lokaleDatei);
  // Renames on the server; the same name or blanks send nothing (true).
  bool Umbenennen(const QString& alt, const QString& neu);
  bool Loeschen(const QString& name);
  void Trenne();

  QString LokalerOrdner() const { return FOrdner; }
  TFtpVerbindung& Verbindung() { return FFtp; }

 private:
  bool Anmelden();
  bool Verbinde();
  bool Fehler(const QString& text);
  bool NameErlaubt(const QString& name);

  TFtpVerbindung FFtp;
  TFtpZugang FZugang;
  QString FOrdner;
  std::vector<TFormular> FListe;
  qint64 FSumme = 0;
};
