#pragma once
// "Tabelleneigenschaften": the dialog that edits a table template (title,
// row filter, sort keys, print options, fonts and the columns chosen from
// the catalogue with two lists). The state and its conversion are
// lists/U_Tabellenvorlage.h.

#include "lists/U_Tabellenvorlage.h"

#include <QComboBox>
#include <QDialog>

#include <array>
#include <functional>

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class QStandardItemModel;
class QTabWidget;

// A combo box whose items carry ticks; the box shows a summary of the
// ticked items. The last two entries are "&Alle wählen" and "&Alle abwählen".
class TKontrollListe : public QComboBox {
  Q_OBJECT
 public:
  using TZusammenfassung = std::function<QString(const std::vector<bool>&)>;
  TKontrollListe(TZusammenfassung zusammenfassung, QWidget* eltern = nullptr);
  void Setze(const QStringList& namen, const std::vector<bool>& ticks);
  std::vector<bool> Ticks() const;
  // A click on entry i: toggles it, or ticks / unticks all.
  void Klick(int i);
  QString Zusammenfassung() const { return FZusammenfassung(Ticks()); }

 protected:
  void paintEvent(QPaintEvent* ereignis) override;
  bool eventFilter(QObject* objekt, QEvent* ereignis) override;

 private:
  QStandardItemModel* Modell;
  TZusammenfassung FZusammenfassung;
  int Anzahl = 0;
};

class TfrmOLABenutzerTab : public QDialog {
  Q_OBJECT
 public:
  TfrmOLABenutzerTab(const TTabVorlage& vorlage, const QStringList& gruppennamen, int modus, QWidget* eltern = nullptr);

  QTabWidget* Seiten;
  // "Allgemein"
  QLineEdit* txtTitel;
  QDateEdit* dtpBezugsdatum;
  QPushButton *befKopfschrift, *befZeilenschrift;  // "Kopfzeile...", "Tabelle..."
  // "Filterung"
  QLineEdit* txtAbteilungen;
  TKontrollListe *cboKriterien, *cboGruppen;
  // "Sortierung"
  std::array<QComboBox*, 3> cboSortierung;
  std::array<QCheckBox*, 3> kntrAbsteigend;
  // "Drucken"
  QRadioButton *optSchriftVorlage, *optSchriftProgramm;
  QRadioButton *optNichtSkalieren, *optVerkleinern, *optAnpassen;
  // "Spalten"
  QListWidget *lstVerfuegbar, *lstGewaehlt;
  QPushButton *befOK, *befAbbrechen;

  // Moves an entry between the lists as a double click does.
  void Waehle(QListWidgetItem* eintrag);
  void Abwaehlen(QListWidgetItem* eintrag);

  // The dialog's state now.
  TVorlagenDialog Zustand() const;
  // The template with the state written in (meaningful after OK).
  const TTabVorlage& Vorlage() const { return FVorlage; }

 private:
  void OKClick();
  void SchriftWaehlen(TFormat& format, QPushButton* knopf);

  TTabVorlage FVorlage;
  TVorlagenDialog FStart;
};

// The dialog on a copy of the template; on OK the copy is written back.
// Groups offered: the club's groups 1 to GruppenAnzahl.
bool BearbeiteVorlage(TTabVorlage& vorlage, const TOLA& datenbank, int modus, QWidget* eltern = nullptr);
// The same with group names from the (possibly unsaved) master data window.
bool BearbeiteVereinsvorlage(TTabVorlage& vorlage, const QStringList& gruppennamen, QWidget* eltern = nullptr);
// A program template in its text form: read, edit in mode 0, written back.
bool BearbeiteProgrammvorlage(QString& text, QWidget* eltern = nullptr);

// Makes TFormat::SchriftWaehlen use the platform's font dialog; called once at start-up.
void SchriftDialogEinrichten();
