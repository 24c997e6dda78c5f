/*
 * Builds the check dialog: a calendar for the computing date, a full-year checkbox and a
 * four-column report list. Berechnen runs UeberpruefeZahlungen over the database while a wait
 * window is shown. It then passes the result to ZeigePruefergebnis and refills the list from
 * ZahlungsberichtZeilen. The free functions show this dialog modally, open a member table for a
 * payment run, and show the findings table followed by the summary message.
 */
#include "payments/F_ZahlungenPruefen.h"

#include "core/U_OLA.h"
#include "lists/F_Tabelle.h"
#include "lists/U_Standardtabellen.h"
#include "payments/U_Zahlungsbericht.h"
#include "base/F_Allgemein.h"
#include "base/U_Datum.h"
#include "base/U_Interaktion.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TfrmZahlungenPruefen::TfrmZahlungenPruefen(TOLA& datenbank, QWidget* eltern) : QDialog(eltern), FDatenbank(datenbank) {
  setWindowTitle(QStringLiteral("Mitgliedsbeiträge überprüfen"));

  auto* fraDatum = new QGroupBox(QStringLiteral("Berechnungszeitraum (Rechendatum)"), this);
  calDatum = new QCalendarWidget(fraDatum);
  // German day and month names, with weeks starting on Monday.
  calDatum->setLocale(QLocale(QLocale::German, QLocale::Germany));
  calDatum->setFirstDayOfWeek(Qt::Monday);
  calDatum->setGridVisible(true);
  chkGanzesJahr = new QCheckBox(QStringLiteral("Vollen Jahresbeitrag einziehen"), fraDatum);
  befBerechnen = new QPushButton(QStringLiteral("Berechnen"), fraDatum);
  befBerechnen->setDefault(true);
  befSchliessen = new QPushButton(QStringLiteral("Schließem"), fraDatum);
  auto* rechts = new QVBoxLayout;
  rechts->addWidget(chkGanzesJahr);
  rechts->addStretch();
  rechts->addWidget(befBerechnen);
  rechts->addWidget(befSchliessen);
  auto* datumLage = new QHBoxLayout(fraDatum);
  datumLage->addWidget(calDatum);
  datumLage->addLayout(rechts, 1);

  auto* fraReport = new QGroupBox(QStringLiteral("Report"), this);
  auto* erklaerung = new QLabel(
      QStringLiteral("Mitglieder, die in der Fehlertabelle aufgeführt sind, sind in den Summen nicht enthalten. "
                     "Eine Balance von 0 % bedeutet, dass der Anteil der Beitragsklasse an den Mitgliedern und "
                     "ihr Anteil an der Gesamtsumme übereinstimmen."),
      fraReport);
  erklaerung->setWordWrap(true);
  lstReport = new QTreeWidget(fraReport);
  lstReport->setRootIsDecorated(false);
  lstReport->setUniformRowHeights(true);
  lstReport->setSelectionMode(QAbstractItemView::SingleSelection);
  lstReport->setHeaderLabels({QStringLiteral("Bezeichnung"), QStringLiteral("Ergebnis absolut"),
                              QStringLiteral("Ergebnis relativ"), QStringLiteral("Balance")});
  // Fixed starting widths for the four report columns; the last column then stretches.
  const int breiten[] = {301, 148, 122, 52};
  for (int s = 0; s < 4; ++s) lstReport->setColumnWidth(s, breiten[s]);
  lstReport->header()->setStretchLastSection(true);
  auto* reportLage = new QVBoxLayout(fraReport);
  reportLage->addWidget(erklaerung);
  reportLage->addWidget(lstReport, 1);

  auto* haupt = new QVBoxLayout(this);
  haupt->addWidget(fraDatum);
  haupt->addWidget(fraReport, 1);
  resize(760, 640);

  connect(befBerechnen, &QPushButton::clicked, this, &TfrmZahlungenPruefen::Berechnen);
  connect(befSchliessen, &QPushButton::clicked, this, &QDialog::reject);
  // The calendar opens on the proposed date rather than on today.
  DatumVorschlagen();
}

// BezugsJahresEnde gives a day number, which DatumNachTag turns into the calendar's date.
void TfrmZahlungenPruefen::DatumVorschlagen() { calDatum->setSelectedDate(DatumNachTag(BezugsJahresEnde())); }

void TfrmZahlungenPruefen::Berechnen() {
  TPruefergebnis ergebnis;
  {
    TWartefenster warten;
    ergebnis = UeberpruefeZahlungen(FDatenbank, TagNachDatum(calDatum->selectedDate()), chkGanzesJahr->isChecked(),
                                    false);
  }
  // The findings are shown with the dialog's parent as their parent, not with the dialog itself.
  ZeigePruefergebnis(parentWidget(), FDatenbank, ergebnis);
  ZeigeZeilen(ZahlungsberichtZeilen(FDatenbank.Stammdaten));
}

QStringList TfrmZahlungenPruefen::Zeilen() const { return FZeilen; }

void TfrmZahlungenPruefen::ZeigeZeilen(const QStringList& zeilen) {
  // FZeilen keeps the lines exactly as passed, "-" separators included, and that is what Zeilen()
  // returns.
  FZeilen = zeilen;
  lstReport->clear();
  for (const QString& zeile : zeilen) {
    // A "-" line becomes a row that cannot be selected, with a sunken horizontal line in each of
    // the four columns.
    if (zeile == QLatin1String("-")) {
      auto* eintrag = new QTreeWidgetItem(lstReport);
      eintrag->setFlags(Qt::NoItemFlags);
      for (int s = 0; s < 4; ++s) {
        auto* linie = new QFrame;
        linie->setFrameShape(QFrame::HLine);
        linie->setFrameShadow(QFrame::Sunken);
        // The tree widget takes ownership of each line frame.
        lstReport->setItemWidget(eintrag, s, linie);
      }
      continue;
    }
    // Every other line is split at ';' into cells, for example "A;1;2;3" gives four cells.
    new QTreeWidgetItem(lstReport, zeile.split(QLatin1Char(';')));
  }
}

void ZeigeZahlungenPruefen(QWidget* eltern, TOLA& datenbank) {
  // The dialog lives on the stack; it is positioned with BeimMauszeiger, then exec() blocks until
  // it is closed.
  TfrmZahlungenPruefen fenster(datenbank, eltern);
  BeimMauszeiger(fenster);
  fenster.exec();
}

TfrmTab* ZeigeZahlungstabelle(QWidget* eltern, TOLA& datenbank, int typ, const std::vector<TMitglied*>& mitglieder,
                              qint32 datum, const QString& titelzusatz) {
  // The standard template of the type, with the title extended and the club's Stichtag and the
  // given date as reference and computing dates. Rows refer to the members in the order passed.
  TTabVorlage vorlage;
  Standardvorlage(vorlage, typ);
  vorlage.Titel += titelzusatz;
  vorlage.Bezugsdatum = datenbank.Stammdaten.Stichtag;
  vorlage.Rechendatum = datum;
  TTabellenZeilen zeilen;
  for (const TMitglied* m : mitglieder) zeilen.Verweise.push_back(VerweisAuf(*m));
  return ZeigeListe(eltern, datenbank, std::move(zeilen), vorlage);
}

void ZeigePruefergebnis(QWidget* eltern, TOLA& datenbank, const TPruefergebnis& ergebnis) {
  // The findings table appears only when ergebnis.Tabelle is set; the message is shown in every
  // case, after the table.
  if (ergebnis.Tabelle)
    ZeigeZahlungstabelle(eltern, datenbank, stEinzugsfehler, ergebnis.FehlerListe, ergebnis.Rechendatum);
  Meldung(ergebnis.Meldung, mtInformation, kOK);
}
