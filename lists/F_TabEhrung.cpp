#include "lists/F_TabEhrung.h"

#include "core/U_OLA.h"
#include "base/F_Allgemein.h"
#include "base/U_Datum.h"
#include "base/U_Einstellungen.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr quint16 kSelektionGemerkt = 221;     // "Selektion": the last tick
constexpr quint16 kJubilistenSelektiert = 226;  // "Jubi-Listen selektiert"

qint32 Jahresende(int jahr) { return TagAus(jahr, 12, 31); }

}  // namespace

qint32 EhrungslistenVorschlag(qint32 heute) {
  const QDate datum = DatumNachTag(heute);
  return Jahresende(datum.month() <= 6 ? datum.year() : datum.year() + 1);
}

TfrmOLATabEhrung::TfrmOLATabEhrung(const TOLA& datenbank, qint32 datum, QWidget* eltern) : QDialog(eltern) {
  setWindowTitle(QStringLiteral("Ehrungsliste erstellen"));
  auto* haupt = new QVBoxLayout(this);
  Kalender = new QCalendarWidget(this);
  Kalender->setFirstDayOfWeek(Qt::Monday);
  Kalender->setGridVisible(true);
  Kalender->setSelectedDate(DatumNachTag(datum > 0 ? datum : EhrungslistenVorschlag(Heute())));
  haupt->addWidget(Kalender);

  auto* jahre = new QHBoxLayout;
  const int jahr = DatumNachTag(Heute()).year();
  for (int j = jahr; j <= jahr + 2; ++j) {
    auto* knopf = new QPushButton(QStringLiteral("Dezember ") + QString::number(j), this);
    connect(knopf, &QPushButton::clicked, this, [this, j] { Kalender->setSelectedDate(DatumNachTag(Jahresende(j))); });
    jahre->addWidget(knopf);
  }
  haupt->addLayout(jahre);

  lblAuswahl = new QLabel(this);
  haupt->addWidget(lblAuswahl);
  auto* hinweis = new QLabel(QStringLiteral("Info: Bis Juni schlägt OLA den 31. Dezember des aktuellen Jahres vor, ab "
                                            "Juli den des nächsten Jahres."),
                             this);
  hinweis->setWordWrap(true);
  haupt->addWidget(hinweis);

  chkSelektiert = new QCheckBox(QStringLiteral("Nur &selektierte Mitglieder auflisten"), this);
  const bool selektierte = datenbank.AnzahlSelektiert() > 0;
  chkSelektiert->setEnabled(selektierte);
  chkSelektiert->setChecked(selektierte && EinstellungLesenZahl(kJubilistenSelektiert) == 1);
  haupt->addWidget(chkSelektiert);

  auto* knoepfe = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  knoepfe->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
  connect(knoepfe, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(knoepfe, &QDialogButtonBox::rejected, this, &QDialog::reject);
  haupt->addWidget(knoepfe);

  connect(Kalender, &QCalendarWidget::selectionChanged, this, &TfrmOLATabEhrung::AuswahlZeigen);
  AuswahlZeigen();
}

void TfrmOLATabEhrung::AuswahlZeigen() {
  lblAuswahl->setText(QStringLiteral("Auswahl: ") + Kalender->selectedDate().toString(QStringLiteral("dd.MM.yyyy")));
}

TEhrungslistenWahl TfrmOLATabEhrung::Wahl() const {
  const QDate datum = Kalender->selectedDate();
  return {TagAus(datum.year(), datum.month(), datum.day()), chkSelektiert->isChecked()};
}

bool EhrungslisteErstellen(const TOLA& datenbank, TEhrungslistenWahl& wahl, QWidget* eltern) {
  TfrmOLATabEhrung fenster(datenbank, 0, eltern);
  BeimMauszeiger(fenster);
  if (fenster.exec() != QDialog::Accepted) return false;
  wahl = fenster.Wahl();
  EinstellungSchreibenZahl(kSelektionGemerkt, wahl.NurSelektierte ? 1 : 0);
  return true;
}
