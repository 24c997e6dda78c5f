/*
 * Builds the replace dialog from rows of enabling box, search text and replacement, grouped into
 * personal, club and fee data, plus a group row, a payment-type row and a selection box with its
 * menu. Kriterien reads every row at the moment Zählen or Ausführen is clicked and passes the
 * record to ZaehleErsetzungen or FuehreErsetzungAus. The dialog closes only when the execution
 * succeeds. SelektionAnzeigen refreshes the selection box and the status bar after each menu
 * action and whenever the dialog is shown.
 */
#include "lists/F_Ersetzen.h"

#include "core/U_OLA.h"
#include "lists/F_Eingabefelder.h"
#include "lists/F_Selektion.h"
#include "base/F_Allgemein.h"
#include "base/F_Knopfzeile.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QVBoxLayout>

// Packs the box state and both texts exactly as they stand; nothing is checked here.
TErsetzZeile TErsetzFelder::Zeile() const { return {Aktiv->isChecked(), Suche->text(), Ersatz->text()}; }

namespace {

// Builds the rows of one group box: box, search text, replacement.
class TErsetzGruppe {
 public:
  // Row 0 holds the two column headings, which is why Zeilen starts at 1; column 0 is left for the
  // boxes.
  explicit TErsetzGruppe(QGroupBox* gruppe) : Gitter(new QGridLayout(gruppe)) {
    Gitter->addWidget(new QLabel(QStringLiteral("Suchtext:")), 0, 1);
    Gitter->addWidget(new QLabel(QStringLiteral("Ersetzen durch:")), 0, 2);
  }
  // laenge limits both texts. The search text starts as "*" and is always turned into capitals,
  // the replacement only when ersatzGross is set. Example: the Ehrung row allows 3 characters and
  // its replacement starts as "0".
  TErsetzFelder Zeile(const QString& text, int laenge, bool ersatzGross = false, const QString& ersatz = QString()) {
    TErsetzFelder z;
    z.Aktiv = new QCheckBox(text);
    z.Suche = new QLineEdit(QStringLiteral("*"));
    z.Suche->setMaxLength(laenge);
    Grossschreibung(z.Suche);
    z.Ersatz = new QLineEdit(ersatz);
    z.Ersatz->setMaxLength(laenge);
    if (ersatzGross) Grossschreibung(z.Ersatz);
    Hinzu(z.Aktiv, z.Suche, z.Ersatz);
    return z;
  }
  // Puts up to three widgets into the next row and advances the row count. A null ersatz leaves
  // column 2 empty, as in the payment-type row.
  void Hinzu(QWidget* kasten, QWidget* suche, QWidget* ersatz) {
    Gitter->addWidget(kasten, Zeilen, 0);
    Gitter->addWidget(suche, Zeilen, 1);
    if (ersatz) Gitter->addWidget(ersatz, Zeilen, 2);
    ++Zeilen;
  }

  QGridLayout* Gitter;
  int Zeilen = 1;
};

}  // namespace

TfrmOLAErsetzen::TfrmOLAErsetzen(TOLA& datenbank, QWidget* eltern) : QDialog(eltern), FDatenbank(datenbank) {
  setWindowTitle(QStringLiteral("Mitgliedsdaten ersetzen"));

  auto* persoenlich = new QGroupBox(QStringLiteral("&Persönliche Angaben"));
  TErsetzGruppe p(persoenlich);
  zStrasse = p.Zeile(QStringLiteral("Straße:"), 100);
  zPostleitzahl = p.Zeile(QStringLiteral("Postleitzahl:"), 100);
  zOrt = p.Zeile(QStringLiteral("Ort:"), 100);
  zLand = p.Zeile(QStringLiteral("Land:"), 100);

  auto* verein = new QGroupBox(QStringLiteral("&Vereinsbezogene Daten"));
  TErsetzGruppe v(verein);
  zAbteilungen = v.Zeile(QStringLiteral("&Abteilungen:"), 100);
  kntrGruppe = new QCheckBox(QStringLiteral("Gruppe:"));
  lstGruppe = new QComboBox;
  for (const QString& name : datenbank.Stammdaten.Gruppenname) lstGruppe->addItem(name);
  // Index -1 leaves no group chosen, which Kriterien passes on as group 0.
  lstGruppe->setCurrentIndex(-1);
  optSetzen = new QRadioButton(QStringLiteral("Setzen"));
  optLoeschen = new QRadioButton(QStringLiteral("Löschen"));
  optSetzen->setChecked(true);
  auto* gruppenWahl = new QWidget;
  auto* gruppenZeile = new QHBoxLayout(gruppenWahl);
  gruppenZeile->setContentsMargins(0, 0, 0, 0);
  gruppenZeile->addWidget(optSetzen);
  gruppenZeile->addWidget(optLoeschen);
  v.Hinzu(kntrGruppe, lstGruppe, gruppenWahl);
  zEhrung = v.Zeile(QStringLiteral("&Ehrung:"), 3, false, QStringLiteral("0"));

  auto* beitrag = new QGroupBox(QStringLiteral("&Beitragsdaten"));
  TErsetzGruppe b(beitrag);
  zBeitragsschluessel = b.Zeile(QStringLiteral("&Beitragsschlüssel:"), 5, true);
  zBezahlt = b.Zeile(QStringLiteral("Btr.-Bezahlt-Datum:"), 10);
  kntrZahlart = new QCheckBox(QStringLiteral("Zahlart:"));
  cboZahlart = new QComboBox;
  cboZahlart->addItems({QStringLiteral("Rechnung"), QStringLiteral("Lastschrift"), QStringLiteral("Mitfinanzierung")});
  b.Hinzu(kntrZahlart, cboZahlart, nullptr);
  zEmpfaengerkonto = b.Zeile(QStringLiteral("&Empf.-Kontoschlüssel:"), 5, true);
  zBankleitzahl = b.Zeile(QStringLiteral("Bank&leitzahl:"), 8);
  zKontoinhaber = b.Zeile(QStringLiteral("Konto&inhaber:"), 100);
  zBuchungsdatum = b.Zeile(QStringLiteral("Buchungsdatum:"), 10);
  // In both date rows, a comma typed in either text becomes a full stop.
  for (const TErsetzFelder* z : {&zBezahlt, &zBuchungsdatum}) {
    KommaAlsPunkt(z->Suche);
    KommaAlsPunkt(z->Ersatz);
  }

  // Selection box and its menu.
  kntrSelektion = new QCheckBox;
  befSelektion = new QPushButton(QStringLiteral("Selektion..."));
  mnuSel = new QMenu(this);
  // Each menu action changes the database's selection and then refreshes the box text, its enabled
  // state and the status bar.
  mnuSel->addAction(QStringLiteral("Gesamtselektion..."), this, [this] {
    Gesamtselektion(FDatenbank, this);
    SelektionAnzeigen();
  });
  mnuSel->addAction(QStringLiteral("Listenselektion..."), this, [this] {
    Listenselektion(FDatenbank, this);
    SelektionAnzeigen();
  });
  mnuSel->addSeparator();
  mnuSel->addAction(QStringLiteral("Umkehren"), this, [this] {
    FDatenbank.KehreSelektionUm();
    SelektionAnzeigen();
  });
  mnuSel->addAction(QStringLiteral("Zurücksetzen"), this, [this] {
    FDatenbank.HebeSelektionAuf();
    SelektionAnzeigen();
  });
  // The menu opens at the mouse pointer from the button, or at the clicked spot after a right
  // click on the box.
  connect(befSelektion, &QPushButton::clicked, this, [this] { mnuSel->popup(QCursor::pos()); });
  kntrSelektion->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(kntrSelektion, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& ort) { mnuSel->popup(kntrSelektion->mapToGlobal(ort)); });

  befZaehlen = new QPushButton(QStringLiteral("Zählen..."));
  befZaehlen->setDefault(true);
  befAusfuehren = new QPushButton(QStringLiteral("Ausführen"));
  befSchliessen = new QPushButton(QStringLiteral("Schließen"));
  // Counting leaves the dialog open whatever the result.
  connect(befZaehlen, &QPushButton::clicked, this, [this] { ZaehleErsetzungen(FDatenbank, Kriterien()); });
  connect(befAusfuehren, &QPushButton::clicked, this, [this] {
    // The dialog closes only when FuehreErsetzungAus returns true; otherwise every row keeps its
    // input.
    if (FuehreErsetzungAus(FDatenbank, Kriterien())) accept();
  });
  connect(befSchliessen, &QPushButton::clicked, this, &QDialog::reject);

  auto* statusleiste = new QStatusBar;
  lblStatus = new QLabel;
  statusleiste->addWidget(lblStatus, 1);
  statusleiste->setSizeGripEnabled(false);

  auto* oben = new QHBoxLayout;
  oben->addWidget(kntrSelektion, 1);
  oben->addWidget(befSelektion);
  auto* knoepfe = Knopfzeile({befZaehlen, befAusfuehren, befSchliessen});
  auto* gesamt = new QVBoxLayout(this);
  gesamt->addLayout(oben);
  gesamt->addWidget(persoenlich);
  gesamt->addWidget(verein);
  gesamt->addWidget(beitrag);
  gesamt->addLayout(knoepfe);
  gesamt->addWidget(statusleiste);
  SelektionAnzeigen();
}

// The order matters: the refresh sets the box from Markiert, and then ErsetzSelektionVorgabe
// overrides that checked state on every show.
void TfrmOLAErsetzen::showEvent(QShowEvent* ereignis) {
  QDialog::showEvent(ereignis);
  SelektionAnzeigen();
  kntrSelektion->setChecked(ErsetzSelektionVorgabe(FDatenbank));
}

// Box state, box text and status line all come from one ErsetzSelektionAnzeigen result, so they
// agree with each other.
void TfrmOLAErsetzen::SelektionAnzeigen() {
  const TErsetzSelektion s = ErsetzSelektionAnzeigen(FDatenbank);
  kntrSelektion->setEnabled(s.Aktiv);
  kntrSelektion->setChecked(s.Markiert);
  kntrSelektion->setText(s.Text);
  lblStatus->setText(s.Status);
}

TErsetzKriterien TfrmOLAErsetzen::Kriterien() const {
  TErsetzKriterien k;
  k.Strasse = zStrasse.Zeile();
  k.Postleitzahl = zPostleitzahl.Zeile();
  k.Wohnort = zOrt.Zeile();
  k.Land = zLand.Zeile();
  k.Abteilungen = zAbteilungen.Zeile();
  k.GruppeAktiv = kntrGruppe->isChecked();
  // Example: the third name in the list (index 2) becomes group 3.
  k.Gruppe = lstGruppe->currentIndex() + 1;  // 0: none chosen
  k.GruppeSetzen = optSetzen->isChecked();
  k.Ehrung = zEhrung.Zeile();
  k.Beitragsschluessel = zBeitragsschluessel.Zeile();
  k.GezahltBis = zBezahlt.Zeile();
  k.ZahlartAktiv = kntrZahlart->isChecked();
  // max turns a current index of -1 into 0, the first payment type.
  k.Zahlart = std::max(0, cboZahlart->currentIndex());
  k.Empfaengerkonto = zEmpfaengerkonto.Zeile();
  k.Bankleitzahl = zBankleitzahl.Zeile();
  k.Kontoinhaber = zKontoinhaber.Zeile();
  // The booking-date row fills the Erstlastschrift field of the record.
  k.Erstlastschrift = zBuchungsdatum.Zeile();
  k.NurSelektierte = kntrSelektion->isChecked();
  return k;
}

// Runs the dialog modally, placed near the mouse pointer. True only when Ausführen succeeded.
bool MitgliedsdatenErsetzen(TOLA& datenbank, QWidget* eltern) {
  TfrmOLAErsetzen fenster(datenbank, eltern);
  BeimMauszeiger(fenster);
  return fenster.exec() == QDialog::Accepted;
}
