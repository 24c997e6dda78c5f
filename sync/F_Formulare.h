#pragma once
// The window "Online-Formulare": the documents the club shares in the
// folder "Formulare" of its FTP account; open or download them and, with
// the right to edit online forms, upload, rename and delete them.

#include "sync/U_Formulare.h"

#include <QDialog>

#include <functional>
#include <memory>

class QGroupBox;
class QPushButton;
class QTreeWidget;
class TOLA;

class TfrmFTPFormulare : public QDialog {
 public:
  TfrmFTPFormulare(TOLA& db, QWidget* eltern = nullptr, TFtpOptionen optionen = TFtpOptionen::AusEinstellungen());
  ~TfrmFTPFormulare() override;

  // Connects and lists the server folder; false (after the message) when
  // that failed: the window is then not shown.
  bool Vorbereiten();

  // The file to upload / the new name of a document; empty = cancelled.
  // File and input dialogs unless a test sets its own.
  std::function<QString()> DateiWaehlen;
  std::function<QString(const QString& name)> NeuenNamenErfragen;

  // The actions of the buttons (on the selected entry).
  void DateiRunterladen(bool imOrdner);
  void DateiHochladen();
  void DateiUmbenennen();
  void DateiEntfernen();

  QTreeWidget* Liste() const { return FListe; }
  QGroupBox* Gruppe() const { return FGruppe; }
  QPushButton* Knopf(const QString& text) const;

 protected:
  void done(int ergebnis) override;

 private:
  void ListeAnzeigen();
  QString Ausgewaehlt() const;

  TOLA& FDb;
  std::unique_ptr<TFormulare> FFormulare;
  QGroupBox* FGruppe = nullptr;
  QTreeWidget* FListe = nullptr;
};

// "Gemeinsame Formulare (online)...": only for a database that takes part in
// the FTP synchronisation and a user with one of the two forms rights.
void ZeigeFormulare(QWidget* eltern, TOLA& db);
