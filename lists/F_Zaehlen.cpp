/*
 * Dialog that counts men, women and the total within a range of age, birth year or birth date,
 * optionally filtered by department or by the current selection. The constructor fills the fields
 * from ZaehlVorgabe; the current tab page chooses which range applies. Auflisten gathers the
 * fields through Felder, hands them to Auflisten with FZeilen, and ListeZeigen rebuilds the result
 * list from those semicolon-separated lines. FZeilen is the one store shared by the list, Neu and
 * Kopieren. Bestandszaehlung shows the dialog modally.
 */
#include "lists/F_Zaehlen.h"

#include "lists/F_Eingabefelder.h"
#include "base/F_Allgemein.h"
#include "base/U_Datum.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QLineEdit* Feld(const QString& text, int laenge) {
  auto* feld = new QLineEdit(text);
  // Caps typed input: 3 characters for ages, 4 for years and 10 for dates.
  feld->setMaxLength(laenge);
  return feld;
}

// A page of "Berechnung nach" with its von and bis fields.
QWidget* Seite(const QString& von, QLineEdit* vonFeld, const QString& bis, QLineEdit* bisFeld) {
  auto* seite = new QWidget;
  auto* form = new QFormLayout(seite);
  form->addRow(von, vonFeld);
  form->addRow(bis, bisFeld);
  return seite;
}

// The von field's edits go on into the bis field.
void VonNachBis(QLineEdit* von, QLineEdit* bis) {
  // textEdited fires only on typing, not on setText, so each typed von value is copied into bis,
  // which can still be changed afterwards.
  QObject::connect(von, &QLineEdit::textEdited, bis, &QLineEdit::setText);
}

}  // namespace

TfrmOLAZaehlen::TfrmOLAZaehlen(const TOLA& datenbank, QWidget* eltern) : QDialog(eltern), FDatenbank(datenbank) {
  setWindowTitle(QStringLiteral("Bestandszählung"));
  const TZaehlFelder vorgabe = ZaehlVorgabe(datenbank);

  txtAltV = Feld(vorgabe.AltVon, 3);
  txtAltB = Feld(vorgabe.AltBis, 3);
  txtBezDat = new QComboBox;
  txtBezDat->setEditable(true);
  // The drop-down offers month ends computed from today, while the edit text starts at the default
  // reference date.
  txtBezDat->addItems(Monatsenden(Heute()));
  txtBezDat->setEditText(vorgabe.Bezugsdatum);
  KommaAlsPunkt(txtBezDat->lineEdit());
  txtGebV = Feld(vorgabe.GebVon, 4);
  txtGebB = Feld(vorgabe.GebBis, 4);
  txtDatV = Feld(vorgabe.DatVon, 10);
  txtDatB = Feld(vorgabe.DatBis, 10);
  KommaAlsPunkt(txtDatV);
  KommaAlsPunkt(txtDatB);
  VonNachBis(txtAltV, txtAltB);
  VonNachBis(txtGebV, txtGebB);

  Seiten = new QTabWidget;
  // All three page tabs whole side by side: the window is at least as wide
  // as they are, instead of hiding the last one behind scroll arrows.
  Seiten->setUsesScrollButtons(false);
  Seiten->setElideMode(Qt::ElideNone);
  QWidget* alter = Seite(QStringLiteral("von"), txtAltV, QStringLiteral("bis"), txtAltB);
  // The cast holds because Seite always gives its page a QFormLayout; the reference date becomes
  // the age page's third row.
  static_cast<QFormLayout*>(alter->layout())->addRow(QStringLiteral("Bezugsdatum:"), txtBezDat);
  Seiten->addTab(alter, QStringLiteral("Alter"));
  Seiten->addTab(Seite(QStringLiteral("von"), txtGebV, QStringLiteral("bis"), txtGebB), QStringLiteral("Geburtsjahr"));
  Seiten->addTab(Seite(QStringLiteral("vom"), txtDatV, QStringLiteral("bis"), txtDatB), QStringLiteral("Geburtsdatum"));
  auto* berechnung = new QGroupBox(QStringLiteral("Berechnung nach"));
  (new QVBoxLayout(berechnung))->addWidget(Seiten);

  kntrAbteilung = new QCheckBox(QStringLiteral("Abteilung:"));
  txtAbteilung = new QLineEdit;
  txtAbteilung->setToolTip(QStringLiteral("Mehrere durch Komma trennen. Alle=*"));
  kntrSelektion = new QCheckBox(QStringLiteral("Selektion berücksichtigen"));
  auto* filter = new QGroupBox(QStringLiteral("Filter"));
  auto* filterForm = new QFormLayout(filter);
  filterForm->addRow(kntrAbteilung, txtAbteilung);
  filterForm->addRow(kntrSelektion);

  lstErgebnis = new QTreeWidget;
  lstErgebnis->setRootIsDecorated(false);
  lstErgebnis->setHeaderLabels({QStringLiteral("Von"), QStringLiteral("Bis"), QStringLiteral("Männer"),
                                QStringLiteral("Frauen"), QStringLiteral("Gesamt")});
  lstErgebnis->header()->setSectionResizeMode(QHeaderView::Stretch);

  befAuflisten = new QPushButton(QStringLiteral("Auflisten"));
  befAuflisten->setDefault(true);
  befNeu = new QPushButton(QStringLiteral("Neu"));
  befKopieren = new QPushButton(QStringLiteral("Kopieren"));
  befSchliessen = new QPushButton(QStringLiteral("Schließen"));
  connect(befAuflisten, &QPushButton::clicked, this, &TfrmOLAZaehlen::AuflistenClick);
  connect(befNeu, &QPushButton::clicked, this, [this] {
    FZeilen.clear();
    ListeZeigen();
  });
  connect(befKopieren, &QPushButton::clicked, this, [this] {
    // Copying is skipped when there are no result lines; ListeZeigen also disables the button in
    // that case.
    if (!FZeilen.isEmpty()) QApplication::clipboard()->setText(ZaehlungKopiertext(FZeilen));
  });
  connect(befSchliessen, &QPushButton::clicked, this, &QDialog::reject);

  auto* links = new QVBoxLayout;
  links->addWidget(berechnung);
  links->addWidget(filter);
  auto* knoepfe = new QVBoxLayout;
  for (QPushButton* knopf : {befAuflisten, befNeu, befKopieren, befSchliessen}) knoepfe->addWidget(knopf);
  knoepfe->addStretch();
  auto* oben = new QHBoxLayout;
  oben->addLayout(links);
  oben->addLayout(knoepfe);
  auto* gesamt = new QVBoxLayout(this);
  gesamt->addLayout(oben);
  gesamt->addWidget(lstErgebnis);
  // The first call shows an empty list and disables Kopieren, since FZeilen starts empty.
  ListeZeigen();
}

void TfrmOLAZaehlen::showEvent(QShowEvent* ereignis) {
  QDialog::showEvent(ereignis);
  // Both values are taken again each time the dialog is shown, not once at construction.
  kntrSelektion->setEnabled(ZaehlSelektionMoeglich(FDatenbank));
  kntrSelektion->setChecked(ZaehlSelektionVorgabe(FDatenbank));
}

TZaehlFelder TfrmOLAZaehlen::Felder() const {
  TZaehlFelder f;
  // The page index becomes the TZaehlSeite; clamping maps -1 (no current page) to 0.
  f.Seite = static_cast<TZaehlSeite>(std::clamp(Seiten->currentIndex(), 0, 2));
  f.AltVon = txtAltV->text();
  f.AltBis = txtAltB->text();
  f.Bezugsdatum = txtBezDat->currentText();
  f.GebVon = txtGebV->text();
  f.GebBis = txtGebB->text();
  f.DatVon = txtDatV->text();
  f.DatBis = txtDatB->text();
  f.MitAbteilung = kntrAbteilung->isChecked();
  f.Abteilung = txtAbteilung->text();
  f.NurSelektierte = kntrSelektion->isChecked();
  return f;
}

void TfrmOLAZaehlen::AuflistenClick() {
  // When Auflisten returns false, the list is not redrawn.
  if (!Auflisten(FDatenbank, Felder(), FZeilen)) return;
  ListeZeigen();
  // The last row is made current; with no rows, topLevelItem(-1) returns null and nothing is
  // selected.
  lstErgebnis->setCurrentItem(lstErgebnis->topLevelItem(lstErgebnis->topLevelItemCount() - 1));
}

void TfrmOLAZaehlen::ListeZeigen() {
  lstErgebnis->clear();
  // Each line split at ';' fills the columns Von, Bis, Männer, Frauen and Gesamt in that order.
  for (const QString& zeile : FZeilen) new QTreeWidgetItem(lstErgebnis, zeile.split(QLatin1Char(';')));
  befKopieren->setEnabled(!FZeilen.isEmpty());
}

void Bestandszaehlung(const TOLA& datenbank, QWidget* eltern) {
  TfrmOLAZaehlen fenster(datenbank, eltern);
  BeimMauszeiger(fenster);
  fenster.exec();
}
