#include "payments/F_SEPAImport.h"

#include "core/U_OLA.h"
#include "core/U_Stammdaten.h"
#include "lists/F_Selektion.h"
#include "payments/U_SEPAFormular.h"
#include "base/U_Allgemein.h"
#include "base/U_Datum.h"
#include "base/U_Einstellungen.h"
#include "base/U_Interaktion.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

QLabel* Text(const QString& text, QWidget* eltern) {
  auto* l = new QLabel(text, eltern);
  l->setWordWrap(true);
  return l;
}

}  // namespace

QString PlatzhalterHilfe() {
  return QString::fromUtf8(
      "Folgende Variablen können im Verwendungszweck verwendet werden:\r\n\r\n"
      "%Jahre%\t\"2015\", \"2015+16\" oder \"2015-17\"\r\n"
      "%JahrVon2%\t%JahrVon4%\t%JahrBis2%\t%JahrBis4%\r\n"
      "%DatVon4%\t(\"01/15\")\r\n%DatVon6%\t%DatVon8%\r\n%DatBis4%\t%DatBis6%\t%DatBis8%\r\n\r\n"
      "\"Von\" ist das bisherige Rechendatum, \"Bis\" das neue.");
}

// ---- shared frame -----------------------------------------------------------------------

TfrmSEPAEinzugBasis::TfrmSEPAEinzugBasis(TOLA& datenbank, const QString& titel, QWidget* eltern)
    : TfrmSchrittdialog(titel, QStringLiteral("Speichern"), eltern), FDatenbank(datenbank) {
  resize(460, 300);
}

bool TfrmSEPAEinzugBasis::Abschliessen() {
  Speichern();
  return true;
}

QWidget* TfrmSEPAEinzugBasis::BeschreibungsSeite(const QString& vorschlag) {
  txtBeschreibung = new QLineEdit(vorschlag, this);
  txtBeschreibung->setMaxLength(54);
  return Spalte(this, {Text(QStringLiteral("Geben Sie bitte eine Beschreibung der Lastschriftendatei ein:"), this),
                       txtBeschreibung});
}

QWidget* TfrmSEPAEinzugBasis::KontenSeite() {
  lstKonten = new QListWidget(this);
  // Shown as "Bezeichnung (SCHLÜSSEL)"; the entry "SCHLÜSSEL;Bezeichnung" stays behind it.
  for (const QString& eintrag : KontenEintraege(FDatenbank)) {
    const QString bezeichnung = eintrag.section(QLatin1Char(';'), 1).trimmed();
    const QString schluessel = eintrag.section(QLatin1Char(';'), 0, 0).trimmed();
    auto* zeile = new QListWidgetItem(
        bezeichnung.isEmpty() ? schluessel : bezeichnung + QStringLiteral(" (") + schluessel + QLatin1Char(')'), lstKonten);
    zeile->setData(Qt::UserRole, eintrag);
  }
  if (lstKonten->count() == 1) lstKonten->setCurrentRow(0);
  return Spalte(this, {Text(QString::fromUtf8("Auf welches Vereinskonto sollen die Beiträge eingezogen werden?"), this),
                       lstKonten});
}

QWidget* TfrmSEPAEinzugBasis::KontoauswahlSeite() {
  optKontoauswahl = new QRadioButton(QString::fromUtf8("Empfängerkonto berücksichtigen"), this);
  optAlleKonten = new QRadioButton(QStringLiteral("Alle Mitglieder auflisten"), this);
  (lstKonten->count() == 1 ? optAlleKonten : optKontoauswahl)->setChecked(true);
  return Spalte(this, {Text(QString::fromUtf8("Nur Mitglieder, deren Empfängerkonto das gewählte Vereinskonto ist?"),
                            this),
                       optKontoauswahl, optAlleKonten});
}

QWidget* TfrmSEPAEinzugBasis::MitgliederSeite() {
  optNurSelektierte = new QRadioButton(QStringLiteral("Nur selektierte Mitglieder heranziehen"), this);
  optAlleMitglieder = new QRadioButton(QStringLiteral("Alle Mitglieder auflisten"), this);
  befGesamtselektion = new QPushButton(QStringLiteral("Gesamtselektion..."), this);
  befListenselektion = new QPushButton(QStringLiteral("Listenselektion..."), this);
  connect(optNurSelektierte, &QRadioButton::toggled, this, [this](bool an) {
    befGesamtselektion->setEnabled(an);
    befListenselektion->setEnabled(an);
  });
  (EinstellungLesenZahl(226) == 1 ? optNurSelektierte : optAlleMitglieder)->setChecked(true);
  befGesamtselektion->setEnabled(optNurSelektierte->isChecked());
  befListenselektion->setEnabled(optNurSelektierte->isChecked());
  connect(befGesamtselektion, &QPushButton::clicked, this, [this] { Gesamtselektion(FDatenbank, this); });
  connect(befListenselektion, &QPushButton::clicked, this, [this] { Listenselektion(FDatenbank, this); });
  auto* knoepfe = new QWidget(this);
  auto* lage = new QHBoxLayout(knoepfe);
  lage->addWidget(befGesamtselektion);
  lage->addWidget(befListenselektion);
  lage->addStretch();
  return Spalte(this, {optNurSelektierte, knoepfe, optAlleMitglieder});
}

namespace {

// The check of a text field of the wizard: the message for an empty text or
// for characters the batch and the database cannot hold; empty when it passes.
QString TextPruefen(const QString& text, const QString& feld, const QString& leer) {
  if (text.trimmed().isEmpty()) return leer;
  const QString fremd = ZeichenNichtSpeicherbar(text, feld);
  return fremd.isEmpty() ? QString() : fremd + QStringLiteral(" Bitte ändern Sie den Text.");
}

}  // namespace

// ---- Mitgliedsbeiträge einziehen --------------------------------------------------------

TfrmSEPAImportOLA::TfrmSEPAImportOLA(TOLA& datenbank, QWidget* eltern)
    : TfrmSEPAEinzugBasis(datenbank, QString::fromUtf8("Mitgliedsbeiträge einziehen"), eltern) {
  const int rechendatum = BezugsJahresEnde();
  NeueSeite(QStringLiteral("Schritt 1 von 6: Dateibeschreibung"),
            BeschreibungsSeite(BeitragsBeschreibung(rechendatum, Heute())), [this] {
              return TextPruefen(txtBeschreibung->text(), QStringLiteral("Dateibeschreibung"),
                                 QStringLiteral("Geben Sie bitte eine Dateibeschreibung ein!"));
            });

  txtZweck = new QLineEdit(datenbank.Stammdaten.Verwendungszweck, this);
  txtZweck->setMaxLength(50);
  befVariablen = new QPushButton(QStringLiteral("Variablen..."), this);
  connect(befVariablen, &QPushButton::clicked, this,
          [] { Meldung(PlatzhalterHilfe(), mtInformation, kOK, 1); });
  NeueSeite(QStringLiteral("Schritt 2 von 6: Verwendungszweck"),
            Spalte(this, {Text(QStringLiteral("Hauptverwendungszweck:"), this), txtZweck, befVariablen}), [this] {
              return TextPruefen(txtZweck->text(), QStringLiteral("Hauptverwendungszweck"),
                                 QStringLiteral("Geben Sie bitte einen Verwendungszweck ein!"));
            });

  txtRechendatum = new QLineEdit(DatumText(rechendatum), this);
  txtRechendatum->setInputMask(QStringLiteral("99.99.9999;_"));
  optTestlauf = new QRadioButton(QStringLiteral("Keine Änderung, da Testlauf"), this);
  optVorlaeufig = new QRadioButton(QStringLiteral("Vorläufiges Datum setzen"), this);
  chkGanzesJahr = new QCheckBox(QStringLiteral("Vollen Jahresbeitrag einziehen"), this);
  NeueSeite(QStringLiteral("Schritt 3 von 6: Berechnungszeitraum (Rechendatum)"),
            Spalte(this, {Text(QStringLiteral("Beiträge berechnen bis einschließlich:"), this), txtRechendatum,
                          optTestlauf, optVorlaeufig, chkGanzesJahr}),
            [this] {
              if (!optTestlauf->isChecked() && !optVorlaeufig->isChecked())
                return QString::fromUtf8(
                    "Sie müssen wählen, ob das Beitrag-Bezahlt-Datum in den OAL-Datensätzen nun aktualisiert "
                    "werden sollen!");
              if (!IstDatum(txtRechendatum->text()))
                return QString::fromUtf8("Bitte geben Sie ein gültiges Rechendatum ein!");
              return QString();
            });

  NeueSeite(QStringLiteral("Schritt 4 von 6: Vereinskonto"), KontenSeite(), [this] {
    return lstKonten->currentRow() < 0 ? QString::fromUtf8("Wählen Sie bitte ein Vereinskonto aus!") : QString();
  });
  NeueSeite(QStringLiteral("Schritt 5 von 6: Kontoselektion"), KontoauswahlSeite());
  NeueSeite(QStringLiteral("Schritt 6 von 6: Mitgliederselektion"), MitgliederSeite());
}

void TfrmSEPAImportOLA::Speichern() {
  FDatenbank.Stammdaten.Verwendungszweck = txtZweck->text();
  FDatenbank.Modifiziert = true;
  FWahl.Beschreibung = txtBeschreibung->text().trimmed();
  FWahl.Vorlage = txtZweck->text();
  FWahl.Rechendatum = TextZuDatum(txtRechendatum->text());
  FWahl.GanzesJahr = chkGanzesJahr->isChecked();
  FWahl.VorlaeufigSetzen = optVorlaeufig->isChecked();
  FWahl.Kontoschluessel = SchluesselDesEintrags(lstKonten->currentItem()->data(Qt::UserRole).toString()).left(5);
  FWahl.Kontoauswahl = optKontoauswahl->isChecked();
  FWahl.NurSelektierte = optNurSelektierte->isChecked();
}

// ---- Sonderbuchungsliste erstellen ----------------------------------------------------------

TfrmSEPAImportOLASonder::TfrmSEPAImportOLASonder(TOLA& datenbank, QWidget* eltern)
    : TfrmSEPAEinzugBasis(datenbank, QStringLiteral("Sonderbuchungsliste erstellen"), eltern) {
  NeueSeite(QStringLiteral("Schritt 1 von 5: Dateibeschreibung"), BeschreibungsSeite(SonderBeschreibung(Heute())),
            [this] {
              return TextPruefen(txtBeschreibung->text(), QStringLiteral("Dateibeschreibung"),
                                 QStringLiteral("Geben Sie bitte eine Dateibeschreibung ein!"));
            });
  txtZweck = new QLineEdit(EinstellungLesen(223), this);
  txtZweck->setMaxLength(50);
  txtBetrag = new QLineEdit(EinstellungLesen(222), this);
  txtBetrag->setMaxLength(10);
  NeueSeite(QStringLiteral("Schritt 2 von 5: Betrag und Verwendungszweck"),
            Spalte(this, {Text(QStringLiteral("Hauptverwendungszweck:"), this), txtZweck,
                          Text(QStringLiteral("Geben Sie den Betrag ein, der je Mitglied berechnet wird:"), this),
                          txtBetrag}),
            [this] {
              double betrag = 0;
              if (txtZweck->text().trimmed().isEmpty() || !LiesBetrag(txtBetrag->text(), betrag))
                return QString::fromUtf8("Geben Sie bitte einen Verwendungszweck und einen gültigen Betrag ein!");
              if (!(betrag > 0)) return QString::fromUtf8("Geben Sie bitte einen Betrag größer als null ein!");
              return TextPruefen(txtZweck->text(), QStringLiteral("Hauptverwendungszweck"), QString());
            });
  NeueSeite(QStringLiteral("Schritt 3 von 5: Vereinskonto"), KontenSeite(), [this] {
    return lstKonten->currentRow() < 0 ? QString::fromUtf8("Wählen Sie bitte ein Vereinskonto aus!") : QString();
  });
  NeueSeite(QStringLiteral("Schritt 4 von 5: Kontoselektion"), KontoauswahlSeite());
  NeueSeite(QStringLiteral("Schritt 5 von 5: Mitgliederselektion"), MitgliederSeite());
}

void TfrmSEPAImportOLASonder::Speichern() {
  EinstellungSchreiben(222, txtBetrag->text());
  EinstellungSchreiben(223, txtZweck->text());
  LiesBetrag(txtBetrag->text(), FWahl.BetragProPerson);
  FWahl.Beschreibung = txtBeschreibung->text().trimmed();
  FWahl.Vorlage = txtZweck->text();
  FWahl.GanzesJahr = true;
  FWahl.Kontoschluessel = SchluesselDesEintrags(lstKonten->currentItem()->data(Qt::UserRole).toString()).left(5);
  FWahl.Kontoauswahl = optKontoauswahl->isChecked();
  FWahl.NurSelektierte = optNurSelektierte->isChecked();
}
