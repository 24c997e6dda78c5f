// The window "Mitglieder importieren" and the command around it.

#include "exchange/F_OLAImportMitgl.h"

#include "core/U_Mitglied.h"
#include "core/U_OLA.h"
#include "base/F_Allgemein.h"
#include "base/U_Allgemein.h"
#include "base/U_Datum.h"
#include "base/U_Interaktion.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QLineEdit* NurLesen(QWidget* eltern) {
  auto* feld = new QLineEdit(eltern);
  feld->setReadOnly(true);
  return feld;
}

QPushButton* Knopf(const QString& text, QWidget* eltern) {
  auto* knopf = new QPushButton(text, eltern);
  knopf->setAutoDefault(false);
  return knopf;
}

}  // namespace

TfrmOLAImpMitgl::TfrmOLAImpMitgl(QWidget* eltern) : QDialog(eltern) {
  setWindowTitle(QStringLiteral("Mitglieder importieren"));
  Register1 = new QTabWidget(this);
  Register1->addTab(BaueInfoseite(), QStringLiteral("Infos und Ziel"));
  Register1->addTab(BaueSuchseite(), QStringLiteral("Mitglied importieren"));
  Register1->addTab(BaueListenseite(), QStringLiteral("Gewählte Mitglieder"));
  Register1->setCurrentIndex(0);

  befAbbrechen = Knopf(QStringLiteral("Abbrechen"), this);
  befOK = Knopf(QStringLiteral("OK"), this);
  auto* knoepfe = new QHBoxLayout;
  knoepfe->addStretch(1);
  knoepfe->addWidget(befOK);
  knoepfe->addWidget(befAbbrechen);
  auto* haupt = new QVBoxLayout(this);
  haupt->addWidget(Register1, 1);
  haupt->addLayout(knoepfe);

  connect(befAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
  connect(befOK, &QPushButton::clicked, this, &TfrmOLAImpMitgl::OKClick);
  FFokus = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* neu) { StandardKnopf(neu); });

  resize(520, 400);
  if (const QScreen* schirm = screen()) move(schirm->availableGeometry().center() - rect().center());
}

// The pages give up their focus while they are destroyed; the window must
// not hear of it any more.
TfrmOLAImpMitgl::~TfrmOLAImpMitgl() { disconnect(FFokus); }

QWidget* TfrmOLAImpMitgl::BaueInfoseite() {
  auto* seite = new QWidget;
  auto* grpQuelle = new QGroupBox(QStringLiteral("Quelldatei"), seite);
  txtBeschreibung = NurLesen(grpQuelle);
  txtVerein = NurLesen(grpQuelle);
  txtOrt = NurLesen(grpQuelle);
  auto* form = new QFormLayout(grpQuelle);
  form->addRow(QStringLiteral("Dateibeschreibung:"), txtBeschreibung);
  form->addRow(QStringLiteral("Vereinsbezeichnung:"), txtVerein);
  form->addRow(QStringLiteral("PLZ / Ort des Vereins:"), txtOrt);

  auto* grpZiel = new QGroupBox(QStringLiteral("Ziel"), seite);
  optZielListe =
      new QRadioButton(QStringLiteral("Die gewählten Mitglieder werden als aktive Mitglieder eingefügt"), grpZiel);
  optZielArchiv = new QRadioButton(
      QStringLiteral("Die gewählten Mitglieder werden in das Archiv ehem. Mitglieder kopiert"), grpZiel);
  optZiel = new QButtonGroup(this);
  optZiel->addButton(optZielListe, 0);
  optZiel->addButton(optZielArchiv, 1);
  auto* zielLayout = new QVBoxLayout(grpZiel);
  zielLayout->addWidget(optZielListe);
  zielLayout->addWidget(optZielArchiv);

  auto* grpBenutzer = new QGroupBox(QStringLiteral("Benutzer"), seite);
  optBenutzerKopieren =
      new QRadioButton(QStringLiteral("Die Benutzer inkl. Verweise aus der Quelldatei mitkopieren"), grpBenutzer);
  optBenutzerVerfallen = new QRadioButton(
      QStringLiteral("Die Benutzer nicht kopieren. Ersteller und Bearbeiter verfallen"), grpBenutzer);
  optBenutzer = new QButtonGroup(this);
  optBenutzer->addButton(optBenutzerKopieren, 0);
  optBenutzer->addButton(optBenutzerVerfallen, 1);
  auto* benutzerLayout = new QVBoxLayout(grpBenutzer);
  benutzerLayout->addWidget(optBenutzerKopieren);
  benutzerLayout->addWidget(optBenutzerVerfallen);

  auto* layout = new QVBoxLayout(seite);
  layout->addWidget(grpQuelle);
  layout->addWidget(grpZiel);
  layout->addWidget(grpBenutzer);
  layout->addStretch(1);
  return seite;
}

QWidget* TfrmOLAImpMitgl::BaueSuchseite() {
  auto* seite = new QWidget;
  auto* grpSuche = new QGroupBox(QStringLiteral("Mitglied suchen"), seite);
  txtMGN = new QLineEdit(QStringLiteral("000"), grpSuche);
  txtMGN->setMaxLength(4);
  befMGN = Knopf(QStringLiteral("OK"), grpSuche);
  txtName = new QLineEdit(grpSuche);
  befZurueck = Knopf(QStringLiteral("<<"), grpSuche);
  befVor = Knopf(QStringLiteral(">>"), grpSuche);
  auto* suche = new QGridLayout(grpSuche);
  suche->addWidget(new QLabel(QStringLiteral("Mitgliedsnummer:"), grpSuche), 0, 0);
  suche->addWidget(txtMGN, 0, 1);
  suche->addWidget(befMGN, 0, 2);
  suche->addWidget(new QLabel(QStringLiteral("Suche nach Namen:"), grpSuche), 1, 0);
  suche->addWidget(txtName, 1, 1);
  suche->addWidget(befZurueck, 1, 2);
  suche->addWidget(befVor, 1, 3);

  auto* grpGefunden = new QGroupBox(QStringLiteral("Gefundenes Mitglied:"), seite);
  auto* form = new QFormLayout;
  lblName = new QLabel(QStringLiteral("-"), grpGefunden);
  lblAdresse = new QLabel(QStringLiteral("-"), grpGefunden);
  lblGeburtsdatum = new QLabel(QStringLiteral("-"), grpGefunden);
  lblAbteilungen = new QLabel(QStringLiteral("-"), grpGefunden);
  form->addRow(QStringLiteral("Name:"), lblName);
  form->addRow(QStringLiteral("Adresse:"), lblAdresse);
  form->addRow(QStringLiteral("Geburtsdatum:"), lblGeburtsdatum);
  form->addRow(QStringLiteral("Abteilungen:"), lblAbteilungen);
  befImportieren = Knopf(QStringLiteral("Importieren"), grpGefunden);
  befImportieren->setToolTip(QStringLiteral("Mitglied hinzufügen"));
  auto* gefunden = new QVBoxLayout(grpGefunden);
  gefunden->addLayout(form);
  gefunden->addWidget(befImportieren, 0, Qt::AlignRight);

  auto* layout = new QVBoxLayout(seite);
  layout->addWidget(grpSuche);
  layout->addWidget(grpGefunden);
  layout->addStretch(1);

  connect(befMGN, &QPushButton::clicked, this, &TfrmOLAImpMitgl::NummerSuchen);
  connect(txtName, &QLineEdit::textChanged, this, &TfrmOLAImpMitgl::NameSuchen);
  connect(befZurueck, &QPushButton::clicked, this, [this] { Blaettern(-1); });
  connect(befVor, &QPushButton::clicked, this, [this] { Blaettern(+1); });
  connect(befImportieren, &QPushButton::clicked, this, &TfrmOLAImpMitgl::Importieren);
  return seite;
}

QWidget* TfrmOLAImpMitgl::BaueListenseite() {
  auto* seite = new QWidget;
  lstImport = new QListWidget(seite);
  lstImport->setToolTip(QStringLiteral("Mitglieder, die importiert werden"));
  lstImport->setItemDelegate(new TSpaltenDelegate({60, 180}, lstImport));
  befEntfernen = Knopf(QStringLiteral("Entfernen"), seite);
  befAlle = Knopf(QStringLiteral("Alle importieren"), seite);
  befAlleEntfernen = Knopf(QStringLiteral("Alle entfernen"), seite);
  auto* knoepfe = new QHBoxLayout;
  knoepfe->addWidget(befEntfernen);
  knoepfe->addWidget(befAlle);
  knoepfe->addWidget(befAlleEntfernen);
  knoepfe->addStretch(1);
  auto* layout = new QVBoxLayout(seite);
  layout->addWidget(lstImport, 1);
  layout->addLayout(knoepfe);

  connect(befEntfernen, &QPushButton::clicked, this, &TfrmOLAImpMitgl::Entfernen);
  connect(lstImport, &QListWidget::itemDoubleClicked, this, &TfrmOLAImpMitgl::Entfernen);
  connect(befAlle, &QPushButton::clicked, this, &TfrmOLAImpMitgl::AlleImportieren);
  connect(befAlleEntfernen, &QPushButton::clicked, this, &TfrmOLAImpMitgl::AlleEntfernen);
  return seite;
}

void TfrmOLAImpMitgl::StandardKnopf(QWidget* fokus) {
  if (fokus == txtMGN) befMGN->setDefault(true);
  else if (fokus == txtName) befImportieren->setDefault(true);
  else if (fokus && isAncestorOf(fokus)) {
    befMGN->setDefault(false);
    befImportieren->setDefault(false);
  }
}

void TfrmOLAImpMitgl::SetzeQuelle(const TOLA& quelle) {
  Quelle = &quelle;
  FGefunden = nullptr;
  txtBeschreibung->setText(quelle.Dateibeschreibung);
  txtVerein->setText(quelle.Stammdaten.Vereinsbezeichnung);
  txtOrt->setText(quelle.Stammdaten.Postleitzahl + QLatin1Char(' ') + quelle.Stammdaten.Ort);
}

int TfrmOLAImpMitgl::ZielIndex() const { return optZiel->checkedId(); }
int TfrmOLAImpMitgl::BenutzerIndex() const { return optBenutzer->checkedId(); }

void TfrmOLAImpMitgl::ZeigeMitglied(const TMitglied& mitglied) {
  lblName->setText(mitglied.NameVorname());
  lblAdresse->setText(mitglied.Adresse());
  lblGeburtsdatum->setText(DatumText(mitglied.Geburtsdatum, true));
  lblAbteilungen->setText(mitglied.Abteilungen);
}

void TfrmOLAImpMitgl::NummerSuchen() {
  if (Quelle) {
    const TMitglied* gefunden = SucheNummer(*Quelle, txtMGN->text());
    // A refused text keeps the member found before; a number not found
    // leaves the fields as they are, but no member is chosen any more.
    if (gefunden) ZeigeMitglied(*gefunden);
    if (gefunden || IstGanzzahl(txtMGN->text())) FGefunden = gefunden;
  }
  txtMGN->setFocus();
  txtMGN->selectAll();
}

void TfrmOLAImpMitgl::NameSuchen(const QString& text) {
  if (!Quelle) return;
  int position = 0;
  FGefunden = Quelle->Suche(nullptr, text, position);
  if (FGefunden) {
    const QSignalBlocker sperre(txtMGN);
    txtMGN->setText(FGefunden->NummerText());
    ZeigeMitglied(*FGefunden);
    return;
  }
  lblName->setText(QStringLiteral("nicht gefunden"));
  lblAdresse->clear();
  lblGeburtsdatum->clear();
  lblAbteilungen->clear();
}

void TfrmOLAImpMitgl::Blaettern(int richtung) {
  const TMitglied* naechstes = (Quelle && FGefunden) ? Quelle->Verschiebe(FGefunden, richtung) : nullptr;
  if (!naechstes) {
    Meldung(QStringLiteral("Kein Datensatz mehr vorhanden."));
    return;
  }
  FGefunden = naechstes;
  ZeigeMitglied(*FGefunden);
}

void TfrmOLAImpMitgl::Importieren() {
  if (!FGefunden) {
    Meldung(QStringLiteral("Kein Mitglied gefunden!"), mtFehler);
    return;
  }
  if (!Auswahl.Fuege(FGefunden)) {
    Meldung(QStringLiteral("Diese Mitglied wird bereits importiert."), mtFehler);
    return;
  }
  ListeZeigen();
  Meldung(FGefunden->NameVorname() + QStringLiteral(" wurde ausgewählt."));
}

void TfrmOLAImpMitgl::ListeZeigen() {
  lstImport->clear();
  lstImport->addItems(Auswahl.Texte());
}

void TfrmOLAImpMitgl::Entfernen() {
  const int zeile = lstImport->currentRow();
  if (zeile < 0 || !lstImport->currentItem() || !lstImport->currentItem()->isSelected()) return;
  Auswahl.Entferne(zeile);
  ListeZeigen();
}

void TfrmOLAImpMitgl::AlleImportieren() {
  if (Quelle) Auswahl.Alle(*Quelle);
  ListeZeigen();
}

void TfrmOLAImpMitgl::AlleEntfernen() {
  Auswahl.Leeren();
  ListeZeigen();
}

void TfrmOLAImpMitgl::OKClick() {
  if (ZielIndex() < 0) Meldung(QStringLiteral("Bitte ein Ziel auswählen!"));
  if (BenutzerIndex() < 0)
    Meldung(QStringLiteral("Bitte wählen Sie, ob Verweise auf Benutzer (Ersteller, Bearbeiter) auch importiert "
                           "werden sollen! Die Benutzer können Sie später wieder löschen."));
  if (ZielIndex() >= 0 && BenutzerIndex() >= 0) accept();
}

int ImportiereAusQuelle(QWidget* eltern, TOLA& datenbank, const TOLA& quelle) {
  TfrmOLAImpMitgl fenster(eltern);
  fenster.SetzeQuelle(quelle);
  if (fenster.exec() != QDialog::Accepted) return 0;
  TWartefenster warten;
  return datenbank.ImportiereMitglieder(quelle, fenster.Gewaehlt(), TOLA::TImportZiel(fenster.ZielIndex()),
                                        TOLA::TImportBenutzer(fenster.BenutzerIndex()));
}

int MitgliederImportieren(QWidget* eltern, TOLA& datenbank, const std::function<QString()>& dateiwahl) {
  for (;;) {
    const QString name = dateiwahl();
    if (name.isEmpty()) return 0;
    if (GleicheDatei(name, datenbank.Dateiname)) {
      Meldung(QStringLiteral("Diese Datei ist bereits geöffnet. Geben Sie eine andere Datei an!"), mtFehler);
      continue;
    }
    std::unique_ptr<TOLA> quelle;
    {
      TWartefenster warten;
      quelle = TOLA::Oeffne(name);
    }
    if (!quelle) {
      Meldung(QStringLiteral("Fehler beim Öffnen der Datei!"), mtFehler);
      return 0;
    }
    const int anzahl = ImportiereAusQuelle(eltern, datenbank, *quelle);
    if (anzahl > 0)
      Meldung(QStringLiteral("Es wurden ") + QString::number(anzahl) + QStringLiteral(" Mitglieder importiert."));
    return anzahl;
  }
}
