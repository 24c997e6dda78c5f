#include "payments/F_Rechnungen.h"

#include "core/U_OLA.h"
#include "core/U_Zahlungen.h"
#include "lists/F_Selektion.h"
#include "lists/U_Standardtabellen.h"
#include "payments/F_ZahlungenPruefen.h"
#include "base/F_Allgemein.h"
#include "base/U_Datum.h"
#include "base/U_Einstellungen.h"
#include "base/U_Interaktion.h"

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

}  // namespace

TfrmOLARechnungen::TfrmOLARechnungen(TOLA& datenbank, QWidget* eltern)
    : TfrmSchrittdialog(QStringLiteral("Rechnungen für Mitgliedsbeiträge ausstoßen"), QStringLiteral("OK"), eltern),
      FDatenbank(datenbank) {
  NeueSeite(QStringLiteral("Schritt 1 von 3: Berechnungszeitraum (Rechendatum)"), DatumSeite());
  NeueSeite(QStringLiteral("Schritt 2 von 3: Mitgliederselektion"), SelektionsSeite());
  NeueSeite(QStringLiteral("Schritt 3 von 3: Vorläufige Rechendaten aktualisieren"), AktualisierungsSeite());
  DatumAnzeigen();
  resize(480, 380);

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

void TfrmOLARechnungen::DatumAnzeigen() {
  lblNeuesDatum->setText(QStringLiteral("Neues Rechendatum : ") + DatumText(TagNachDatum(calDatum->selectedDate())));
}

bool TfrmOLARechnungen::Abschliessen() {
  if (!optTestlauf->isChecked() && !optAktualisieren->isChecked()) {
    Meldung(QStringLiteral("Sie müssen wählen, ob die Rechendaten (Beitrag-Bezahlt-Datum) in den OAL-Datensätzen nun "
                           "aktualisiert werden sollen!"),
            mtFehler, kOK);
    return false;
  }
  TRechnungsergebnis ergebnis;
  {
    TWartefenster warten;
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
