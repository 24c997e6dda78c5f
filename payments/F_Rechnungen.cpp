#include "payments/F_Rechnungen.h"

#include "core/U_OLA.h"
#include "core/U_Zahlungen.h"
#include "lists/F_Selektion.h"
#include "lists/U_Standardtabellen.h"
#include "payments/F_ZahlungenPruefen.h"
#include "payments/F_Schrittrahmen.h"
#include "shell/F_Allgemein.h"
#include "shell/U_Datum.h"
#include "shell/U_Einstellungen.h"
#include "shell/U_Interaktion.h"

#include <QButtonGroup>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

template <class T>
T* Fett(T* steuerelement) {
  QFont schrift = steuerelement->font();
  schrift.setBold(true);
  steuerelement->setFont(schrift);
  return steuerelement;
}

QWidget* Spalte(QWidget* eltern, std::initializer_list<QWidget*> inhalt) {
  auto* seite = new QWidget(eltern);
  auto* lage = new QVBoxLayout(seite);
  for (QWidget* w : inhalt) lage->addWidget(w);
  lage->addStretch();
  return seite;
}

}  // namespace

TfrmOLARechnungen::TfrmOLARechnungen(TOLA& datenbank, QWidget* eltern) : QDialog(eltern), FDatenbank(datenbank) {
  setWindowTitle(QStringLiteral("Rechnungen für Mitgliedsbeiträge ausstoßen"));
  const TSchrittrahmen rahmen = BaueSchrittrahmen(this);
  lblSchritt = rahmen.Schritt;
  pagSeiten = rahmen.Seiten;
  befZurueck = rahmen.Zurueck;
  befWeiter = rahmen.Weiter;
  befAbbrechen = rahmen.Abbrechen;

  FSchritte = {QStringLiteral("Schritt 1 von 3: Berechnungszeitraum (Rechendatum)"),
               QStringLiteral("Schritt 2 von 3: Mitgliederselektion"),
               QStringLiteral("Schritt 3 von 3: Vorläufige Rechendaten aktualisieren")};
  pagSeiten->addWidget(DatumSeite());
  pagSeiten->addWidget(SelektionsSeite());
  pagSeiten->addWidget(AktualisierungsSeite());
  DatumAnzeigen();
  SeiteAnzeigen();
  resize(480, 380);

  connect(befZurueck, &QPushButton::clicked, this, [this] { Blaettern(-1); });
  connect(befWeiter, &QPushButton::clicked, this, [this] { Blaettern(+1); });
  connect(befAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
  connect(calDatum, &QCalendarWidget::selectionChanged, this, &TfrmOLARechnungen::DatumAnzeigen);
}

QWidget* TfrmOLARechnungen::DatumSeite() {
  calDatum = Fett(new QCalendarWidget(this));
  calDatum->setLocale(QLocale(QLocale::German, QLocale::Germany));
  calDatum->setFirstDayOfWeek(Qt::Monday);
  calDatum->setGridVisible(true);
  calDatum->setSelectedDate(DatumNachTag(BezugsJahresEnde()));
  chkGanzesJahr = Fett(new QCheckBox(QStringLiteral("Vollen Jahresbeitrag einziehen"), this));
  chkNullbeitrag = Fett(new QCheckBox(QStringLiteral("Mitfinanzierte Mitglieder mit Nullbeitrag mit auflisten"), this));
  chkNullbeitrag->setChecked(FDatenbank.NullbetraegeMelden);
  return Spalte(this, {calDatum, chkGanzesJahr, chkNullbeitrag});
}

QWidget* TfrmOLARechnungen::SelektionsSeite() {
  optNurSelektierte = Fett(new QRadioButton(QStringLiteral("Nur selektierte Mitglieder heranziehen"), this));
  optAlleMitglieder = Fett(new QRadioButton(QStringLiteral("Alle Mitglieder auflisten"), this));
  befGesamtselektion = Fett(new QPushButton(QStringLiteral("Gesamtselektion..."), this));
  befListenselektion = Fett(new QPushButton(QStringLiteral("Listenselektion..."), this));
  (EinstellungLesenZahl(226) == 1 ? optNurSelektierte : optAlleMitglieder)->setChecked(true);
  auto schalten = [this] {
    befGesamtselektion->setEnabled(optNurSelektierte->isChecked());
    befListenselektion->setEnabled(optNurSelektierte->isChecked());
  };
  schalten();
  connect(optNurSelektierte, &QRadioButton::toggled, this, schalten);
  connect(befGesamtselektion, &QPushButton::clicked, this, [this] { Gesamtselektion(FDatenbank, this); });
  connect(befListenselektion, &QPushButton::clicked, this, [this] { Listenselektion(FDatenbank, this); });
  auto* selektion = new QWidget(this);
  auto* lage = new QHBoxLayout(selektion);
  lage->setContentsMargins(20, 0, 0, 0);
  lage->addWidget(befGesamtselektion);
  lage->addWidget(befListenselektion);
  lage->addStretch();
  return Spalte(this, {optNurSelektierte, selektion, optAlleMitglieder});
}

QWidget* TfrmOLARechnungen::AktualisierungsSeite() {
  lblNeuesDatum = new QLabel(this);
  optTestlauf = Fett(new QRadioButton(QStringLiteral("Nein, keine Änderung, da Testlauf"), this));
  optAktualisieren =
      Fett(new QRadioButton(QStringLiteral("Ja, vorläufige Rechendaten tatsächlich aktualisieren."), this));
  // Neither option is proposed: the user has to decide.
  auto* gruppe = new QButtonGroup(this);
  gruppe->addButton(optTestlauf);
  gruppe->addButton(optAktualisieren);
  return Spalte(this, {lblNeuesDatum, optTestlauf, optAktualisieren});
}

int TfrmOLARechnungen::Seite() const { return pagSeiten->currentIndex(); }

void TfrmOLARechnungen::DatumAnzeigen() {
  lblNeuesDatum->setText(QStringLiteral("Neues Rechendatum : ") + DatumText(TagNachDatum(calDatum->selectedDate())));
}

void TfrmOLARechnungen::SeiteAnzeigen() {
  const int seite = Seite();
  lblSchritt->setText(FSchritte[static_cast<size_t>(seite)]);
  befZurueck->setEnabled(seite > 0);
  befWeiter->setText(seite + 1 == pagSeiten->count() ? QStringLiteral("OK") : QStringLiteral("Weiter"));
}

void TfrmOLARechnungen::Blaettern(int richtung) {
  const int seite = Seite();
  if (richtung > 0 && seite + 1 >= pagSeiten->count()) {
    if (Ausfuehren()) accept();
    return;
  }
  pagSeiten->setCurrentIndex(std::clamp(seite + richtung, 0, pagSeiten->count() - 1));
  SeiteAnzeigen();
}

bool TfrmOLARechnungen::Ausfuehren() {
  if (!optTestlauf->isChecked() && !optAktualisieren->isChecked()) {
    Meldung(QStringLiteral("Sie müssen wählen, ob die Rechendaten (Beitrag-Bezahlt-Datum) in den OAL-Datensätzen nun "
                           "aktualisiert werden sollen!"),
            mtFehler, kOK);
    return false;
  }
  TRechnungsergebnis ergebnis;
  {
    TWartenSchliesser zu;
    ergebnis = ErstelleRechnungen(FDatenbank, TagNachDatum(calDatum->selectedDate()), chkGanzesJahr->isChecked(),
                                  chkNullbeitrag->isChecked(), optNurSelektierte->isChecked(),
                                  optAktualisieren->isChecked());
  }
  QWidget* tabellenEltern = parentWidget();
  if (ergebnis.Rechnungstabelle)
    ZeigeZahlungstabelle(tabellenEltern, FDatenbank, stRechnungszahler, ergebnis.Rechnungsmitglieder,
                         ergebnis.Rechendatum, ergebnis.Titelzusatz);
  else
    Meldung(ergebnis.Rechnungsmeldung, mtInformation, kOK);
  if (ergebnis.Fehlertabelle)
    ZeigeZahlungstabelle(tabellenEltern, FDatenbank, stEinzugsfehler, ergebnis.FehlerListe, ergebnis.Rechendatum);
  Meldung(ergebnis.Fehlermeldung, mtInformation, kOK);
  return true;
}

bool ZeigeRechnungen(QWidget* eltern, TOLA& datenbank) {
  TfrmOLARechnungen fenster(datenbank, eltern);
  BeimMauszeiger(fenster);
  return fenster.exec() == QDialog::Accepted;
}
