#pragma once
// Menus, tool-button commands and run-time menus of the main window, with
// the rights check and the reservation guard in front of every changing
// command. Uses only the public operations of TfrmOLA.

#include <QObject>

class TfrmOLA;
class QMenuBar;

class THauptmenue : public QObject {
  Q_OBJECT

 public:
  // Builds the menu bar of the window and connects the tool buttons.
  explicit THauptmenue(TfrmOLA& fenster);
  ~THauptmenue() override;

  // Run-time menus, caption, colour, enabled states (called by
  // TfrmOLA::MenuesAktualisieren).
  void Aktualisieren();
  // Enabled state of "&Vorheriges" / "&Nächstes" and the selection tick of
  // "Se&lektiert" (called at the end of TfrmOLA::Aktualisieren).
  void NavigationAktualisieren(bool hatVorgaenger, bool hatNachfolger, bool selektiert);

 private:
  struct TDaten;
  TDaten* d;
};
