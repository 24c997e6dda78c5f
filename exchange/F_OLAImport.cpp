// The text import window.

#include "exchange/F_OLAImport.h"

#include "core/U_OLA.h"
#include "base/F_Allgemein.h"

#include <QButtonGroup>
#include <QCursor>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <map>

namespace {

// The default column width, also the smallest width ZeigeTabelle gives a column.
constexpr int kStandardBreite = 50;

const QString kHinweis = QStringLiteral(
    "Import von Textdateien: Jede Zeile der Datei ist ein Mitglied, die Felder einer Zeile sind durch "
    "Trenner getrennt. Erkannte Trenner: Semikolon, Tabulatur, Schrägstrich, Komma.\n"
    "Geschlecht: W oder F = weiblich, ansonsten männlich.\n"
    "Zahlart: LA = per Lastschrift, RE = per Rechnung, ZA = Zahler (Verweis auf MNr.).\n"
    "Datumsangaben im Format TT.MM.JJJJ. Benutzer (Ersteller, Bearbeiter) werden mit ihrem Anmeldenamen "
    "angegeben. Die Spalte der Mitgliedsnummer ist notwendig.\n"
    "1. Datei laden\n"
    "2. Zahl von Kopfzeilen einstellen\n"
    "3. Felder wählen (rechte Maustaste auf Tabelle)\n"
    "4. Tabelle kontrollieren\n"
    "5. Importieren");

// A function-local static shared by every import window. While it is empty, befLadenClick falls
// back to the standard file dialog.
TfrmOLAImport::TDateiwahl& Dateiwahl() {
  static TfrmOLAImport::TDateiwahl wahl;
  return wahl;
}

QString StandardDateiwahl(QWidget* eltern) {
  QFileDialog dialog(eltern, QStringLiteral("Datei importieren"));
  dialog.setNameFilters({QStringLiteral("Textdateien (*.txt)"), QStringLiteral("Alle Dateien (*)")});
  dialog.setDefaultSuffix(QStringLiteral("txt"));
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.selectFile(QStringLiteral("mitglied.txt"));
  // Returns an empty string on cancel, and befLadenClick then loads nothing.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first();
}

}  // namespace

// Passing an empty TDateiwahl brings back the standard dialog.
void TfrmOLAImport::SetzeDateiwahl(TDateiwahl wahl) { Dateiwahl() = std::move(wahl); }

TfrmOLAImport::TfrmOLAImport(TOLA& datenbank, QWidget* eltern) : QDialog(eltern), Datenbank(datenbank) {
  setWindowTitle(QStringLiteral("Datei importieren"));
  setSizeGripEnabled(true);

  memHinweis = new QPlainTextEdit(kHinweis, this);
  memHinweis->setReadOnly(true);
  memHinweis->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  memHinweis->setMaximumHeight(130);

  txtKopf = new QSpinBox(this);
  // The spin box starts at the import's current header count and is limited to 0..100.
  txtKopf->setRange(0, 100);
  txtKopf->setValue(FImport.Kopfzeilen);
  auto* lblKopf = new QLabel(QStringLiteral("Anzahl von Kopfzeilen:"), this);
  lblKopf->setBuddy(txtKopf);

  auto* grpZiel = new QGroupBox(QStringLiteral("Ziel der Datensätze:"), this);
  optListe = new QRadioButton(QStringLiteral("Mitgliederliste"), grpZiel);
  optArchiv = new QRadioButton(QStringLiteral("Archiv"), grpZiel);
  // The ids are 0 and 1. Neither button is checked at the start, and then befImportClick passes
  // TImportziel::Keins.
  Ziel = new QButtonGroup(this);
  Ziel->addButton(optListe, 0);
  Ziel->addButton(optArchiv, 1);
  auto* zielLayout = new QHBoxLayout(grpZiel);
  zielLayout->addWidget(optListe);
  zielLayout->addWidget(optArchiv);

  befLaden = new QPushButton(QStringLiteral("&Datei laden..."), this);
  befImport = new QPushButton(QStringLiteral("&Importieren"), this);
  befSchliessen = new QPushButton(QStringLiteral("Schließen"), this);
  // With autoDefault off, pressing Enter, for example in the spin box, does not press one of these
  // buttons.
  for (QPushButton* knopf : {befLaden, befImport, befSchliessen}) knopf->setAutoDefault(false);

  Tabelle = new QTableWidget(this);
  Tabelle->horizontalHeader()->setDefaultSectionSize(kStandardBreite);
  Tabelle->horizontalHeader()->setSectionsClickable(true);
  Tabelle->horizontalHeader()->setToolTip(QStringLiteral("Klicken, um der Spalte ein Feld zuzuordnen"));
  // The table stays hidden until ZeigeTabelle has data to show.
  Tabelle->setVisible(false);

  PopupMenu1 = new QMenu(this);
  // The menu is built once. Its actions read FMenuSpalte, which KopfGeklickt sets before each
  // popup.
  BaueFeldmenue();

  auto* bedienung = new QGridLayout;
  bedienung->addWidget(lblKopf, 0, 0);
  bedienung->addWidget(txtKopf, 0, 1);
  bedienung->addWidget(grpZiel, 0, 2, 2, 1);
  bedienung->setColumnStretch(3, 1);
  auto* knoepfe = new QHBoxLayout;
  knoepfe->addWidget(befLaden);
  knoepfe->addStretch(1);
  knoepfe->addWidget(befImport);
  knoepfe->addWidget(befSchliessen);

  auto* haupt = new QVBoxLayout(this);
  haupt->addWidget(memHinweis);
  haupt->addLayout(bedienung);
  haupt->addWidget(Tabelle, 1);
  haupt->addLayout(knoepfe);

  connect(befLaden, &QPushButton::clicked, this, &TfrmOLAImport::befLadenClick);
  connect(befImport, &QPushButton::clicked, this, &TfrmOLAImport::befImportClick);
  connect(befSchliessen, &QPushButton::clicked, this, &QDialog::reject);
  // The table is rebuilt from FImport, so cell edits that UebernimmZellen has not yet copied back
  // are replaced.
  connect(txtKopf, &QSpinBox::valueChanged, this, [this](int anzahl) {
    FImport.SetzeKopfzeilen(anzahl);
    ZeigeTabelle();
  });
  connect(Tabelle->horizontalHeader(), &QHeaderView::sectionClicked, this, &TfrmOLAImport::KopfGeklickt);
  // The right mouse button on a cell offers the same menu for its column.
  Tabelle->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(Tabelle, &QWidget::customContextMenuRequested, this, [this](const QPoint& punkt) {
    // columnAt returns -1 outside the columns, and then no menu opens.
    const int spalte = Tabelle->columnAt(punkt.x());
    if (spalte >= 0) KopfGeklickt(spalte);
  });

  resize(760, 560);
  // Centres the window on its screen's available area.
  if (const QScreen* schirm = screen()) move(schirm->availableGeometry().center() - rect().center());
}

void TfrmOLAImport::BaueFeldmenue() {
  // Submenus are created on first use and keyed by name. The fields keep the order given by
  // Importfelder.
  std::map<QString, QMenu*> untermenues;
  for (const TImportfeldInfo& feld : Importfelder()) {
    QMenu* ziel = PopupMenu1;
    if (!feld.Untermenue.isEmpty()) {
      QMenu*& unter = untermenues[feld.Untermenue];
      if (!unter) unter = PopupMenu1->addMenu(feld.Untermenue);
      ziel = unter;
    }
    QAction* punkt = ziel->addAction(feld.Menuetext);
    punkt->setData(feld.Code);
    // The field code is captured by value. The column is read when the action fires.
    connect(punkt, &QAction::triggered, this, [this, code = feld.Code] { WaehleFeld(FMenuSpalte, code); });
  }
}

bool TfrmOLAImport::LadeDatei(const QString& name) {
  // The table is redrawn even when loading fails, so a stale table is not left showing.
  const bool gelesen = FImport.LadeDatei(name);
  ZeigeTabelle();
  return gelesen;
}

void TfrmOLAImport::befLadenClick() {
  const QString name = Dateiwahl() ? Dateiwahl()(this) : StandardDateiwahl(this);
  if (!name.isEmpty()) LadeDatei(name);
}

void TfrmOLAImport::ZeigeTabelle() {
  // Hidden while rebuilding. clear() removes the items and header items but keeps the row and
  // column counts, which are set again below.
  Tabelle->setVisible(false);
  Tabelle->clear();
  if (!FImport.TabelleSichtbar) {
    Tabelle->setRowCount(0);
    Tabelle->setColumnCount(0);
    return;
  }
  const int zeilen = static_cast<int>(FImport.Tabelle.size());
  Tabelle->setColumnCount(FImport.Spalten);
  Tabelle->setRowCount(zeilen);
  QStringList koepfe, nummern;
  // FImport.Kopf numbers columns from 1.
  for (int k = 1; k <= FImport.Spalten; ++k) koepfe << FImport.Kopf(k);
  for (int r = 1; r <= zeilen; ++r) nummern << QString::number(r);
  Tabelle->setHorizontalHeaderLabels(koepfe);
  Tabelle->setVerticalHeaderLabels(nummern);

  const QFontMetrics masse(Tabelle->font());
  std::vector<int> breiten(FImport.Spalten, kStandardBreite);
  for (int r = 0; r < zeilen; ++r) {
    const QStringList& felder = FImport.Tabelle[r];
    for (int k = 0; k < FImport.Spalten; ++k) {
      // value() yields an empty string for rows shorter than Spalten.
      Tabelle->setItem(r, k, new QTableWidgetItem(felder.value(k)));
      // Each column grows to its widest text plus 10 pixels, but never below kStandardBreite.
      breiten[k] = std::max(breiten[k], masse.horizontalAdvance(felder.value(k)) + 10);
    }
  }
  for (int k = 0; k < FImport.Spalten; ++k) Tabelle->setColumnWidth(k, breiten[k]);
  Tabelle->setVisible(true);
}

void TfrmOLAImport::KopfGeklickt(int spalte) {
  // FMenuSpalte is 1-based, matching WaehleFeld and FImport.
  FMenuSpalte = spalte + 1;
  Tabelle->clearSelection();
  Tabelle->selectColumn(spalte);
  PopupMenu1->popup(QCursor::pos());
}

void TfrmOLAImport::WaehleFeld(int spalte, int code) {
  // Rejects a column that no longer exists after the table has changed.
  if (spalte < 1 || spalte > FImport.Spalten) return;
  FImport.SetzeZuordnung(spalte, code);
  const QString kopf = FImport.Kopf(spalte);
  Tabelle->setHorizontalHeaderItem(spalte - 1, new QTableWidgetItem(kopf));
  // The field's name stays readable in its header.
  const int breite = Tabelle->horizontalHeader()->fontMetrics().horizontalAdvance(kopf) + 16;
  if (breite > Tabelle->columnWidth(spalte - 1)) Tabelle->setColumnWidth(spalte - 1, breite);
}

// Copies the edited cells back into FImport.Tabelle, bounded by both the import data and the
// widget sizes.
void TfrmOLAImport::UebernimmZellen() {
  for (int r = 0; r < static_cast<int>(FImport.Tabelle.size()) && r < Tabelle->rowCount(); ++r)
    for (int k = 0; k < FImport.Spalten && k < Tabelle->columnCount(); ++k)
      if (const QTableWidgetItem* zelle = Tabelle->item(r, k)) FImport.Tabelle[r][k] = zelle->text();
}

void TfrmOLAImport::befImportClick() {
  UebernimmZellen();
  const TImportziel ziel = optListe->isChecked()   ? TImportziel::Mitgliederliste
                           : optArchiv->isChecked() ? TImportziel::Archiv
                                                    : TImportziel::Keins;
  // The window closes only when the import succeeds; otherwise it stays open for corrections.
  if (FImport.Importiere(Datenbank, ziel)) accept();
}

bool TextdateiImportieren(QWidget* eltern, TOLA& datenbank) {
  TfrmOLAImport fenster(datenbank, eltern);
  // Modal; the result is true only when an import was accepted.
  return fenster.exec() == QDialog::Accepted;
}
