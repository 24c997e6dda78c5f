#include "payments/F_ZEB.h"

#include "core/U_OLA.h"
#include "lists/F_Druck.h"
#include "payments/F_BankInfo.h"
#include "payments/F_SEPADialoge.h"
#include "payments/F_ZEBDialoge.h"
#include "payments/U_Bank.h"
#include "payments/U_SEPAFormular.h"
#include "payments/U_ZEB.h"
#include "payments/U_ZEBFormular.h"
#include "payments/U_ZEBListe.h"
#include "base/F_Allgemein.h"
#include "config/F_Einstellungen.h"
#include "core/U_AktDatenbank.h"
#include "base/U_Allgemein.h"
#include "base/U_Interaktion.h"

#include <QCloseEvent>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QWheelEvent>

namespace {

void Fehler(const QString& text) { Meldung(text, mtFehler, kOK, 1); }

const QString kFenstertitel = QStringLiteral("Last- und Gutschriftenverwaltung");
const QString kLastschriften = QStringLiteral("Lastschriften (*.lsv)");
const QString kGutschriften = QStringLiteral("Gutschriften (*.gsv)");
const QString kAlleDateien = QStringLiteral("Alle Dateien (*)");

}  // namespace

TfrmZEB::TfrmZEB(TOLA* datenbank, QWidget* eltern) : TfrmBuchungsfenster(eltern), FDatenbank(datenbank) {
  setWindowTitle(kFenstertitel);
  DateiDialog = [this](const QString& titel, const QStringList& filter, int erster, const QString& endung,
                       const QString& vorschlag, bool speichern) {
    return StandardDateiDialog(titel, filter, erster, endung, vorschlag, speichern);
  };
  Druckziel = [this]() -> std::unique_ptr<TDruckziel> {
    if (!Systemdrucker().isEmpty()) return TDruckziel::Drucker(QString(), false, 1);
    const QString datei = DateiDialog(QStringLiteral("Ausdruck als PDF-Datei speichern"),
                                      {QStringLiteral("PDF-Dateien (*.pdf)")}, 0, QStringLiteral("pdf"), QString(), true);
    return datei.isEmpty() ? nullptr : TDruckziel::Pdf(datei, false);
  };
  BaueFormular();
  BaueMenues();
  VerbindeFelder();
  FSuchen = new TfrmSEPASuchen([this](const QString& text, TSuchart art) { return Suche(text, int(art)); }, this);
  connect(FSuchen, &QDialog::finished, this, [this] {
    befSuchen->setChecked(false);
    mnuSuchen->setChecked(false);
  });
  Aktualisieren();
}

TfrmZEB::~TfrmZEB() = default;

// ---- building ---------------------------------------------------------------------------

void TfrmZEB::BaueFormular() {
  QWidget* mitte = BaueRahmen();
  txtKin = Feld(fraFormular, ZEBFormular::NameLaenge);
  txtBLZ = Feld(fraFormular, ZEBFormular::BLZLaenge);
  txtKNR = Feld(fraFormular, ZEBFormular::KontoLaenge);
  txtBtr = Feld(fraFormular, ZEBFormular::BetragLaenge);
  txtV01 = Feld(fraFormular, ZEBFormular::ZweckLaenge);
  lblBtr = new QLabel(QStringLiteral("Euro-Betrag"), fraFormular);

  tabVerZw = new QTableWidget(ZEBFormular::Zeilen, ZEBFormular::Spalten, fraFormular);
  tabVerZw->horizontalHeader()->hide();
  tabVerZw->verticalHeader()->hide();
  tabVerZw->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  tabVerZw->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  tabVerZw->setEditTriggers(QAbstractItemView::AllEditTriggers);
  tabVerZw->setTabKeyNavigation(true);
  for (int zeile = 0; zeile < ZEBFormular::Zeilen; ++zeile)
    for (int spalte = 0; spalte < ZEBFormular::Spalten; ++spalte) {
      auto* zelle = new QTableWidgetItem;
      if (ZEBZellenzeile(spalte, zeile) == 0) zelle->setFlags(Qt::NoItemFlags);  // no remittance line here
      tabVerZw->setItem(zeile, spalte, zelle);
    }
  // Cells are limited to the 27 characters of a line.
  connect(tabVerZw, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* zelle) {
    if (zelle->text().size() > ZEBFormular::ZweckLaenge) zelle->setText(zelle->text().left(ZEBFormular::ZweckLaenge));
  });

  auto* raster = new QGridLayout(fraFormular);
  raster->addWidget(new QLabel(QStringLiteral("Kontoinhaber"), fraFormular), 0, 0);
  raster->addWidget(txtKin, 0, 1, 1, 3);
  raster->addWidget(new QLabel(QStringLiteral("Bankleitzahl"), fraFormular), 1, 0);
  raster->addWidget(txtBLZ, 1, 1);
  raster->addWidget(new QLabel(QStringLiteral("Kontonummer"), fraFormular), 1, 2);
  raster->addWidget(txtKNR, 1, 3);
  raster->addWidget(new QLabel(QStringLiteral("Institut"), fraFormular), 2, 0);
  raster->addWidget(txtBank, 2, 1, 1, 3);
  raster->addWidget(lblBtr, 3, 0);
  raster->addWidget(txtBtr, 3, 1);
  raster->addWidget(new QLabel(QStringLiteral("Verwendungszweck"), fraFormular), 4, 0);
  raster->addWidget(txtV01, 4, 1, 1, 3);
  raster->addWidget(new QLabel(QStringLiteral("Verwendungszweck-Ergänzung:"), fraFormular), 5, 0, 1, 4);
  raster->addWidget(tabVerZw, 6, 0, 1, 4);
  raster->setColumnStretch(1, 1);
  raster->setColumnStretch(3, 1);
  raster->setRowStretch(6, 1);

  BaueLeiste(mitte);
  bldlPos->setPageStep(20);
  befSummieren = Knopf(QStringLiteral("Buchungen summieren"), mitte);
  OrdneAn(mitte,
          {befVorherige, befNaechste, befSpeichern, befNeueBuchung, befLoeschen, befSuchen, befSortieren,
           befSummieren, befStammdaten, befDrucken},
          5);
  resize(760, 560);
}

void TfrmZEB::BaueMenues() {
  BaueDateiMenue(menuBar()->addMenu(QStringLiteral("&Datei")), QStringLiteral("&Drucken"));
  QMenu* bearbeiten = menuBar()->addMenu(QStringLiteral("&Bearbeiten"));
  BaueBearbeitenMenue(bearbeiten, QStringLiteral("Nächster"), QStringLiteral("Vorheriger"));
  bearbeiten->addSeparator();
  QMenu* sortieren = bearbeiten->addMenu(QStringLiteral("Datenbank s&ortieren"));
  for (int schluessel = 1; schluessel <= 4; ++schluessel)
    sortieren->addAction(ZEBSortierText(schluessel), this, [this, schluessel] {
      Geschuetzt([this, schluessel] { Sortiere(schluessel); });
    });
  bearbeiten->addAction(QStringLiteral("Datenbank s&ummieren..."), this, [this] { Geschuetzt([this] { Summieren(); }); })
      ->setShortcut(Qt::CTRL | Qt::Key_S);
  bearbeiten->addAction(QStringLiteral("Mehrfachänderung..."), this, [this] { Geschuetzt([this] { Mehrfachaenderung(); }); });

  QMenu* extras = menuBar()->addMenu(QStringLiteral("E&xtras"));
  extras->addAction(QStringLiteral("B&ankenverzeichnis..."), this, [this] { Geschuetzt([this] { Bankenverzeichnis(); }); });
  extras->addAction(QStringLiteral("S&chriftarten..."), this, [this] { ZeigeSchriftarten(this); });
  BaueOlaEintrag();
}

void TfrmZEB::VerbindeFelder() {
  for (QLineEdit* feld : {txtKin, txtBLZ, txtKNR, txtBtr, txtV01})
    connect(feld, &QLineEdit::textChanged, this, [this] { FormularGeaendert(); });
  connect(tabVerZw, &QTableWidget::itemChanged, this, [this] { FormularGeaendert(); });
  connect(befSummieren, &QPushButton::clicked, this, [this] { Geschuetzt([this] { Summieren(); }); });
}

// ---- opening ----------------------------------------------------------------------------

std::unique_ptr<TZEB> TfrmZEB::DateiWaehlenUndOeffnen() {
  const QString name = DateiDialog(QStringLiteral("Datei öffnen"),
                                   {QStringLiteral("Last- und Gutschriften (*.lsv *.gsv)"), kLastschriften,
                                    kGutschriften, kAlleDateien},
                                   0, QString(), QString(), false);
  if (name.isEmpty()) return nullptr;
  auto zeb = TZEB::Oeffne(name);
  if (!zeb)
    Fehler(QStringLiteral("Das Programm konnte die ausgewähle Datei nicht öffnen.\r\n\r\n"
                          "Entweder ist diese Datei ungültig bzw. beschädigt oder das eingegebene Kennwort ist falsch."));
  return zeb;
}

bool TfrmZEB::OeffneUndZeige(const QString& datei) {
  std::unique_ptr<TZEB> zeb;
  if (datei.isEmpty()) {
    zeb = DateiWaehlenUndOeffnen();
  } else {
    zeb = TZEB::Oeffne(datei);
    if (!zeb)
      Fehler(QStringLiteral("Das Programm konnte die ausgewähle Datei nicht öffnen.\r\n\r\n"
                            "Entweder ist diese Datei ungültig bzw. beschädigt oder das eingegebene Kennwort ist falsch."));
  }
  if (!zeb) return false;
  Uebernimm(std::move(zeb));
  show();
  raise();
  activateWindow();
  txtKin->setFocus();
  return true;
}

void TfrmZEB::Uebernimm(std::unique_ptr<TZEB> zeb) {
  FBearbeitung.reset();
  if (FZeb) FZeb->Schliessen();
  FZeb = std::move(zeb);
  FBearbeitung = std::make_unique<TZEBBearbeitung>(
      *FZeb, [this](const QString& blz, const QString& konto) { return KontoFragen(blz, konto); });
  Aktualisieren();
}

bool TfrmZEB::Oeffnen() {
  if (!Verlassen()) return false;
  auto zeb = DateiWaehlenUndOeffnen();
  if (!zeb) return false;
  Uebernimm(std::move(zeb));
  return true;
}

bool TfrmZEB::SpeichernUnter() {
  if (!FZeb || !Verlassen()) return false;
  const bool gutschrift = FZeb->Dateiart() == TZEB::Gutschriften;
  const QString name = DateiDialog(
      gutschrift ? QStringLiteral("Gutschriften speichern unter") : QStringLiteral("Lastschriften speichern unter"),
      {kLastschriften, kGutschriften, kAlleDateien}, gutschrift ? 1 : 0,
      gutschrift ? QStringLiteral("gsv") : QStringLiteral("lsv"),
      QDir::current().filePath(gutschrift ? QStringLiteral("Gutschriften.gsv") : QStringLiteral("Lastschriften.lsv")),
      true);
  if (name.isEmpty()) return false;
  if (!FZeb->SpeichernUnter(name)) {
    Fehler(QStringLiteral("Diese Datei ist bereits geöffnet. Bitte wählen Sie eine andere Datei."));
    return false;
  }
  Aktualisieren();
  return true;
}

// ---- showing ----------------------------------------------------------------------------

void TfrmZEB::Aktualisieren(bool zumEnde) {
  const bool offen = FZeb && FBearbeitung;
  centralWidget()->setEnabled(offen);
  if (!offen) {
    setWindowTitle(kFenstertitel);
    return;
  }
  if (zumEnde) FBearbeitung->Zeige(FBearbeitung->Anzahl());
  setWindowTitle(ZEBFenstertitel(FZeb->Dateiart(), FZeb->Dateiname()));
  lblBtr->setText(ZEBBetragBeschriftung(FZeb->Dateiart()));
  ZeigeFormular();
}

void TfrmZEB::ZeigeFormular() {
  const TZEBFormular f = FBearbeitung->Formular();
  FLaedt = true;
  txtKin->setText(f.Kontoinhaber);
  txtBLZ->setText(f.Bankleitzahl);
  txtKNR->setText(f.Kontonummer);
  txtBtr->setText(f.Betrag);
  txtV01->setText(f.Zeile(1));
  for (int zeile = 0; zeile < ZEBFormular::Zeilen; ++zeile)
    for (int spalte = 0; spalte < ZEBFormular::Spalten; ++spalte) {
      const int k = ZEBZellenzeile(spalte, zeile);
      tabVerZw->item(zeile, spalte)->setText(k > 0 ? f.Zeile(k) : QString());
    }
  FLaedt = false;

  TBank* bank = AktBankverzeichnis();
  const TZEBBuchung gespeichert = FZeb->LiesSatz(FBearbeitung->Nummer());
  txtBank->setText(bank && bank->SucheBLZ(gespeichert.Bankleitzahl) ? bank->Bezeichnung() : QString());

  const int nummer = FBearbeitung->Nummer(), anzahl = FBearbeitung->Anzahl();
  fraFormular->setTitle(FormularTitel(nummer, anzahl, false));
  ZeigeStand(nummer, anzahl, FBearbeitung->HatVorherige(), FBearbeitung->HatNaechste());
}

void TfrmZEB::FormularGeaendert() {
  if (FLaedt || !FBearbeitung || FBearbeitung->Geaendert()) return;
  FBearbeitung->MarkiereGeaendert();
  fraFormular->setTitle(FormularTitel(FBearbeitung->Nummer(), FBearbeitung->Anzahl(), true));
}

TZEBFormular TfrmZEB::FormularAusFeldern() const {
  TZEBFormular f;
  f.Kontoinhaber = txtKin->text();
  f.Bankleitzahl = txtBLZ->text();
  f.Kontonummer = txtKNR->text();
  f.Betrag = txtBtr->text();
  f.Zeile(1) = txtV01->text();
  for (int zeile = 0; zeile < ZEBFormular::Zeilen; ++zeile)
    for (int spalte = 0; spalte < ZEBFormular::Spalten; ++spalte)
      if (const int k = ZEBZellenzeile(spalte, zeile); k > 0) f.Zeile(k) = tabVerZw->item(zeile, spalte)->text();
  return f;
}

bool TfrmZEB::KontoFragen(const QString& blz, const QString& konto) {
  return FrageZEBKonto(AktBankverzeichnis(), blz, konto, true);
}

bool TfrmZEB::Verlassen() {
  if (!FBearbeitung) return true;
  tabVerZw->setCurrentItem(nullptr);  // an open cell editor hands its text over first
  const bool geaendert = FBearbeitung->Geaendert();
  if (!FBearbeitung->Verlasse(FormularAusFeldern())) return false;
  if (geaendert) ZeigeFormular();  // saved or dropped: the file's state
  return true;
}

int TfrmZEB::AktuelleNummer() const { return FBearbeitung ? FBearbeitung->Nummer() : 0; }

bool TfrmZEB::GeheZu(int nummer) {
  if (!FBearbeitung) return false;
  if (!Verlassen()) {
    // The user stayed on the changed form: the scroll bar goes back, the fields keep the edits.
    SetzePosition(FBearbeitung->Nummer());
    return false;
  }
  FBearbeitung->Zeige(nummer);
  ZeigeFormular();
  return true;
}

// ---- commands ---------------------------------------------------------------------------

void TfrmZEB::Naechste() {
  if (FBearbeitung && FBearbeitung->HatNaechste()) GeheZu(FBearbeitung->Nummer() + 1);
}

void TfrmZEB::Vorherige() {
  if (FBearbeitung && FBearbeitung->HatVorherige()) GeheZu(FBearbeitung->Nummer() - 1);
}

bool TfrmZEB::Speichern() {
  if (!FBearbeitung) return false;
  tabVerZw->setCurrentItem(nullptr);  // an open cell editor hands its text over first
  if (!FBearbeitung->Speichere(FormularAusFeldern())) return false;
  ZeigeFormular();
  return true;
}

bool TfrmZEB::Hinzufuegen() {
  if (!FBearbeitung || !Verlassen()) return false;
  if (!FBearbeitung->Hinzufuegen(FormularAusFeldern())) return false;
  Aktualisieren(true);
  txtKin->setFocus();
  return true;
}

bool TfrmZEB::Entfernen() {
  if (!FBearbeitung || !FBearbeitung->Entferne()) return false;
  Aktualisieren();
  txtKin->setFocus();
  return true;
}

bool TfrmZEB::Stammdaten() {
  if (!FZeb) return false;
  TfrmZEBStammdat dialog(*FZeb, FDatenbank, this);
  BeimMauszeiger(dialog);
  return dialog.exec() == QDialog::Accepted;
}

bool TfrmZEB::Drucken() {
  if (!FZeb || !Verlassen()) return false;
  const std::unique_ptr<TDruckziel> ziel = Druckziel ? Druckziel() : nullptr;
  if (!ziel) return false;
  bool abgebrochen = false;
  QString fehler;
  try {
    fehler = DruckeListe(*ziel, [this](const TSeitenrahmen& rahmen) { return ErstelleZEBListe(*FZeb, rahmen); },
                         &abgebrochen);
  } catch (...) {
    WartenSchliessen();
    throw;
  }
  WartenSchliessen();
  return MeldeDruckergebnis(fehler, abgebrochen);
}

void TfrmZEB::Sortiere(int schluessel) {
  if (!FZeb || !Verlassen()) return;
  try {
    FZeb->Sortiere(schluessel);
  } catch (...) {
    WartenSchliessen();
    throw;
  }
  WartenSchliessen();
  FBearbeitung->Zeige(FBearbeitung->Nummer());
  ZeigeFormular();
}

bool TfrmZEB::Summieren() {
  if (!FZeb || !Verlassen()) return false;
  try {
    TfrmZEBSummieren dialog(*FZeb, this);
    BeimMauszeiger(dialog);
    dialog.exec();
  } catch (const EKonvertierungsfehler& fehler) {
    Fehler(QString::fromStdString(fehler.what()));
    return false;
  }
  return true;
}

bool TfrmZEB::Mehrfachaenderung() {
  if (!FZeb || !Verlassen()) return false;
  TfrmZEBZweck dialog(*FZeb, this);
  BeimMauszeiger(dialog);
  const bool geaendert = dialog.exec() == QDialog::Accepted;
  FBearbeitung->Zeige(FBearbeitung->Nummer());
  ZeigeFormular();
  return geaendert;
}

void TfrmZEB::Bankenverzeichnis() {
  const QString blz = OhneLeerzeichen(txtBLZ->text());
  ZeigeBankdaten(this, blz.isEmpty() ? QStringLiteral("00000000") : blz);
}

bool TfrmZEB::Suche(const QString& text, int art) {
  if (!FBearbeitung) return false;
  if (!Verlassen()) return true;  // the user stayed: no search, no message
  if (art == int(TSuchart::ErsteZeigen)) return GeheZu(1);
  const int ab = art == int(TSuchart::VonAnfang) ? 1 : FBearbeitung->Nummer() + 1;
  const int gefunden = FZeb->Suche(text, ab);
  return gefunden > 0 && GeheZu(gefunden);
}

// ---- events -----------------------------------------------------------------------------

void TfrmZEB::SchliesseStapel() {
  FBearbeitung.reset();
  if (FZeb) FZeb->Schliessen();
  FZeb.reset();
  Aktualisieren();
}

// ---- the main window's entry ---------------------------------------------------------

namespace {
// The window lives from its first use to the end of the run.
QPointer<TfrmZEB>& ZebFenster() {
  static QPointer<TfrmZEB> fenster;
  return fenster;
}
}  // namespace

void HoleZEBZurueck() {
  if (TfrmZEB* fenster = ZebFenster()) fenster->HoleZurueck();
}

bool ZEBFensterOffen() { return ZebFenster() && ZebFenster()->isVisible(); }

bool SchliesseZEBFenster() { return !ZEBFensterOffen() || ZebFenster()->close(); }

bool ZeigeZEB(QWidget* eltern, TOLA* db, const QString& datei, std::function<void(bool)> sichtbarkeit) {
  QPointer<TfrmZEB>& fenster = ZebFenster();
  if (fenster && !fenster->isVisible()) delete fenster;  // a new start may come with another database
  if (!fenster) {
    fenster = new TfrmZEB(db, eltern);
    fenster->setWindowFlag(Qt::Window);
    if (eltern) fenster->move(eltern->pos() + QPoint(100, 50));
  }
  if (sichtbarkeit) fenster->SichtbarkeitGeaendert = std::move(sichtbarkeit);
  if (fenster->OeffneUndZeige(datei)) return true;
  if (fenster->Zeb()) {
    fenster->raise();
    fenster->activateWindow();
  }
  return false;
}
