#pragma once
// Menus, tool-button commands and run-time menus of the main window, with
// the rights check and the reservation guard in front of every changing
// command. Uses only the public operations of TfrmOLA.

#include "shell/U_Hauptmenue.h"

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class TfrmOLA;
class QAction;
class QMenu;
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

  // ---- for other windows and tests ----
  // Runs the command as its menu item does (also when the item is disabled).
  void Ausfuehren(TBefehl befehl);
  QAction* Aktion(TBefehl befehl) const;
  // A menu of the menu bar by its title ("&Tabellen", "Aufgaben", ...).
  QMenu* Menue(const QString& titel) const;
  // While a payment window is shown, the menu bar has the entry titel
  // ("&ZEB" or "SE&PA") in place of "&Beiträge"; a click on it calls
  // zurueck (which brings that window back).
  void ZeigeZahlungseintrag(const QString& titel, bool sichtbar, std::function<void()> zurueck = {});
  // The long-lived tool windows "Mitglied suchen" and "Mitfinanzierungen".
  class TfrmOLASuchen* Suchfenster() const;
  class TfrmOLAMitfin* Mitfinanzierungsfenster() const;

  // The file dialogs of the commands: title, filter in Qt's form, default
  // suffix, save (with overwrite prompt) or open (the file must exist).
  // Returns the chosen name, empty when cancelled. Tests replace it.
  using TDateiDialog =
      std::function<QString(const QString& titel, const QString& filter, const QString& endung, bool speichern)>;
  void SetzeDateiDialog(TDateiDialog dialog);

 private:
  struct TDaten;
  TDaten* d;

  void BaueMenues();
  void VerbindeKnoepfe();
  void BaueWerkzeugfenster();
  void Umschalten(QWidget* fenster);
  void BaueLaufzeitmenues();
  void BefehlAusfuehren(TBefehl befehl);
  bool MitgliedsbefehlAusfuehren(TBefehl befehl);
  bool NotizAusfuehren(const std::function<class TNotizListe*()>& liste, int index, TBefehl oeffnen, TBefehl neu);
  void MitgliedsnotizOeffnen(int index);
  void VereinsnotizOeffnen(int index);
  void ListeVergleichen();
  void VergleichstabelleZeigen(class TOLA& quelle, const std::vector<class TMitglied*>& mitglieder,
                               const QString& titel, bool nurTexte);
  void SelektionSpeichern();
  void SelektionLaden();
  void TextExportieren();
};
