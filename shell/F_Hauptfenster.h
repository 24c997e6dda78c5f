#pragma once
// The main window: owns the open member database, shows one member at a time
// read-only and is the starting point of every other function. Its menus,
// tool-button commands and run-time menus live in THauptmenue
// (F_Hauptmenue.h), which uses only the public operations below.

#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <functional>

class TOLA;
class TMitglied;
class QToolButton;
class QMenu;
class THauptmenue;

class TfrmOLA : public QMainWindow {
  Q_OBJECT

 public:
  explicit TfrmOLA(QWidget* parent = nullptr);
  ~TfrmOLA() override;

  // ---- operations used by other windows ----
  // Start routine, called once by main(): bank directory, show, open the
  // database of the arguments / the open dialog / a new one. False: end.
  bool ProgrammStart(const QStringList& argumente);

  TOLA* Datenbank() const;  // same as AktDatenbank()
  void ZeigeMitglied(TMitglied* mitglied, int position);
  bool ZeigeNummer(int nummer);
  bool ZeigeMitgliedObjekt(TMitglied* mitglied);
  bool SucheNachName(const QString& text, bool vonAnfang);
  void Aktualisieren(bool mitHinweisen = true);
  void ListeNeu();
  void MenuesAktualisieren();
  TMitglied* AktMitgliedHolen() const;
  // "number;name" of the members the current member pays for, as last shown;
  // collected only while the co-financing window wants them (a list walk).
  QStringList Mitfinanzierte() const;
  void SetzeMitfinanzierteSammeln(bool sammeln);
  int AktNummerHolen() const;
  int AktPosition() const;
  // Position 1, ListeNeu, first member current ("reload").
  void NeuLaden();
  void Vorheriges();
  void Naechstes();

  // 1 = opened, 2 = loading failed, 0 = cancelled.
  int DateiOeffnen(const QString& name = QString());
  void DateiNeu();
  // 1 = saved, 2 = failed, 0 = cancelled.
  int DateiSpeichernUnter(bool kopie);
  // Reason 1 new, 2 open, 3 end, 4 end for update. True: go on.
  bool DatenSichern(int grund);
  bool ZahlungsfensterGeschlossen();
  void DatenbankGewechselt(TOLA* neu);
  bool SitzungEndet() const;
  void SetzeSitzungEndet(bool wert);

  // ---- parts of the window the menu wires up ----
  // Tool buttons by their names: "befZur", "befVor", "befMitfin", "befNotiz",
  // "befBearb", "befHinz", "befEntf", "befSel", "befGesSel", "befTabelle",
  // "befMail", "befHttp", "befZWechsel".
  QToolButton* Knopf(const QString& name) const;
  // The member notes drop-down of befNotiz; rebuilt by Aktualisieren with
  // hints; its items carry the note index (-1 = new note) as data and
  // trigger NotizGewaehlt.
  QMenu* NotizMenue() const;
  // The search box, for tests.
  class QComboBox* Suchfeld() const;
  // A labelled field by its control name ("txtNNa", ...), the frames
  // ("Rahmen1", "Rahmen2"), the notebook and the scroll bar, for tests.
  QWidget* Element(const QString& name) const;
  // The text of status panel 0, 1 or 2.
  QString Statustext(int panel) const;

  // Folders the bank directory is looked for in at start; empty = the
  // standard folders.
  static void SetzeBankordner(const QStringList& ordner);
  // The member edit window for a new member with that number (Enter in the
  // search box); true when it was added. Unset until that window exists.
  static void SetzeNeuesMitgliedFenster(std::function<bool(TfrmOLA&, int nummer)> fenster);

 signals:
  void NotizGewaehlt(int index);
  void AnzeigeAktualisiert();

 protected:
  bool event(QEvent* ereignis) override;
  void closeEvent(QCloseEvent* ereignis) override;
  void wheelEvent(QWheelEvent* ereignis) override;
  void changeEvent(QEvent* ereignis) override;
  bool eventFilter(QObject* objekt, QEvent* ereignis) override;

 private:
  void Blaettere(int schritt);
  struct TDaten;
  TDaten* d;  // window state and controls (F_Hauptfenster.cpp)
  int DateiOeffnenMitVorschlag(const QString& name, const QString& vorschlag);
  void HoeheAnpassen();
  void AnzeigeFuellen(bool mitHinweisen);
  void NotizenAufbauen();
  void SuchmodusBeenden();
  void SuchtextGeaendert(const QString& text);
  void NummerEingegeben();
  void BildlaufGeaendert(int position);
  void OeffneAdresse(bool mail);
  THauptmenue* FMenue = nullptr;
};
