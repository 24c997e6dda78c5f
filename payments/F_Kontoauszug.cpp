#include "payments/F_Kontoauszug.h"

#include "base/F_Knopfzeile.h"
#include "base/U_Datum.h"
#include "base/U_Interaktion.h"
#include "core/U_Benutzer.h"
#include "core/U_Mitglied.h"
#include "core/U_OLA.h"
#include "payments/U_Auszugsuebernahme.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QTableWidgetItem* Zelle(const QString& text, bool bearbeitbar = false) {
  auto* zelle = new QTableWidgetItem(text);
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (bearbeitbar) flags |= Qt::ItemIsEditable;
  zelle->setFlags(flags);
  return zelle;
}

}  // namespace

TfrmKontoauszug::TfrmKontoauszug(TOLA& datenbank, QWidget* eltern) : QDialog(eltern), FDatenbank(datenbank) {
  setWindowTitle(QStringLiteral("Kontoauszug abgleichen"));
  Dateiwahl = [this] {
    return QFileDialog::getOpenFileName(this, QStringLiteral("Kontoauszug öffnen"), QDir::currentPath(),
                                        QStringLiteral("Kontoauszüge (*.xml *.sta *.mt940 *.txt);;Alle Dateien (*)"));
  };

  lblDatei = new QLabel(QStringLiteral("Kein Kontoauszug geöffnet."), this);
  befOeffnen = new QPushButton(QStringLiteral("Ö&ffnen..."), this);
  auto* kopf = new QHBoxLayout;
  kopf->addWidget(lblDatei, 1);
  kopf->addWidget(befOeffnen);

  tabPosten = new QTableWidget(0, spGrund + 1, this);
  tabPosten->setHorizontalHeaderLabels({QStringLiteral("Übernehmen"), QStringLiteral("Buchungstag"),
                                        QStringLiteral("Betrag"), QStringLiteral("Name"),
                                        QStringLiteral("Verwendungszweck"), QStringLiteral("Art"),
                                        QStringLiteral("Mitglied"), QStringLiteral("Sicherheit"),
                                        QStringLiteral("Begründung"), QStringLiteral("Aktion"),
                                        QStringLiteral("Rückgabegrund")});
  tabPosten->verticalHeader()->hide();
  tabPosten->setSelectionBehavior(QAbstractItemView::SelectItems);
  tabPosten->setSelectionMode(QAbstractItemView::SingleSelection);
  tabPosten->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
  tabPosten->horizontalHeader()->setStretchLastSection(true);
  tabPosten->setToolTip(QStringLiteral("Ein anderes Mitglied: in der Spalte \"Mitglied\" Nummer oder Namen eingeben."));

  auto* hinweis = new QLabel(QStringLiteral("Angehakte Posten werden übernommen. Ein anderes Mitglied: Doppelklick "
                                            "in die Spalte \"Mitglied\" und Mitgliedsnummer oder Namen eingeben."),
                             this);
  hinweis->setWordWrap(true);
  befUebernehmen = new QPushButton(QStringLiteral("Ü&bernehmen"), this);
  befUebernehmen->setEnabled(false);
  befSchliessen = new QPushButton(QStringLiteral("&Schließen"), this);

  auto* lage = new QVBoxLayout(this);
  lage->addLayout(kopf);
  lage->addWidget(tabPosten, 1);
  lage->addWidget(hinweis);
  lage->addLayout(Knopfzeile({befUebernehmen, befSchliessen}));
  resize(1150, 540);

  connect(befOeffnen, &QPushButton::clicked, this, &TfrmKontoauszug::Oeffnen);
  connect(befUebernehmen, &QPushButton::clicked, this, &TfrmKontoauszug::Uebernehmen);
  connect(befSchliessen, &QPushButton::clicked, this, &QDialog::accept);
  connect(tabPosten, &QTableWidget::itemChanged, this, &TfrmKontoauszug::MitgliedGeaendert);
}

void TfrmKontoauszug::Oeffnen() {
  const QString name = Dateiwahl ? Dateiwahl() : QString();
  if (!name.isEmpty()) LadeDatei(name);
}

bool TfrmKontoauszug::LadeDatei(const QString& name) {
  TKontoauszug auszug;
  QString fehler;
  if (!LiesKontoauszugsdatei(name, auszug, fehler)) {
    Meldung(fehler, mtFehler);
    return false;
  }
  FAuszug = std::move(auszug);
  lblDatei->setText(QFileInfo(name).fileName() + QStringLiteral(" (") + FAuszug.Format +
                    QStringLiteral(", %1 Posten)").arg(FAuszug.Posten.size()));
  FVorschlaege = GleicheAuszugAb(FAuszug, FDatenbank);
  ZeigeVorschlaege();
  if (const QString hinweis = FremdesKontoHinweis(FAuszug, FDatenbank); !hinweis.isEmpty())
    Meldung(hinweis, mtWarnung);
  return true;
}

void TfrmKontoauszug::ZeigeVorschlaege() {
  FFuellt = true;
  tabPosten->setRowCount(int(FVorschlaege.size()));
  for (int zeile = 0; zeile < int(FVorschlaege.size()); ++zeile) {
    const TAbgleichVorschlag& v = FVorschlaege[size_t(zeile)];
    const TAuszugsposten& p = FAuszug.Posten[v.Posten];
    tabPosten->setItem(zeile, spTag, Zelle(p.Buchungstag ? DatumText(p.Buchungstag) : QString()));
    tabPosten->setItem(zeile, spBetrag, Zelle(p.BetragText()));
    tabPosten->setItem(zeile, spName, Zelle(p.Name));
    tabPosten->setItem(zeile, spZweck, Zelle(p.Verwendungszweck));
    tabPosten->setItem(zeile, spGrund,
                       Zelle(p.Rueckgabegrund.isEmpty() ? QString()
                                                        : p.Rueckgabegrund + QLatin1Char(' ') +
                                                              RueckgabegrundText(p.Rueckgabegrund)));
    auto* haken = new QTableWidgetItem;
    tabPosten->setItem(zeile, spUebernehmen, haken);
    ZeigeZeile(zeile);
    haken->setCheckState(haken->flags().testFlag(Qt::ItemIsUserCheckable) && v.Sicherheit >= kSichereZuordnung
                             ? Qt::Checked
                             : Qt::Unchecked);
  }
  tabPosten->resizeColumnsToContents();
  befUebernehmen->setEnabled(!FVorschlaege.empty());
  FFuellt = false;
}

// What "Übernehmen" does with an entry of the kind.
QString TfrmKontoauszug::Aktion(TAbgleichArt art) const {
  if (art == TAbgleichArt::Ueberweisung) return QStringLiteral("bezahlt bis vorrücken, Notiz");
  const int gruppe = FDatenbank.Stammdaten.GruppeFuerRuecklastschriften();
  return QStringLiteral("bezahlt bis zurücksetzen") +
         (gruppe > 0 ? QStringLiteral(", Gruppe \"") + FDatenbank.Stammdaten.GruppenName(gruppe) + QLatin1Char('"')
                     : QString()) +
         QStringLiteral(", Notiz");
}

// Member, kind, confidence, action and whether the entry can still be ticked.
void TfrmKontoauszug::ZeigeZeile(int zeile) {
  const bool vorher = FFuellt;
  FFuellt = true;
  const TAbgleichVorschlag& v = FVorschlaege[size_t(zeile)];
  const TAuszugsposten& p = FAuszug.Posten[v.Posten];
  const TMitglied* m = v.Mitgliedsnummer ? FDatenbank.MitgliedNr(v.Mitgliedsnummer).Mitglied : nullptr;
  const bool bekannt = PostenSchonUebernommen(FDatenbank, p);
  const bool moeglich = ArtDesPostens(p) != TAbgleichArt::NichtZugeordnet && !bekannt;
  tabPosten->setItem(zeile, spArt, Zelle(AbgleichArtText(ArtDesPostens(p))));
  tabPosten->setItem(zeile, spMitglied, Zelle(m ? m->NummerText() + QLatin1Char(' ') + m->NameVorname()
                                                : QStringLiteral("nicht zugeordnet"),
                                              moeglich));
  tabPosten->setItem(zeile, spSicherheit, Zelle(m ? QString::number(v.Sicherheit) : QString()));
  tabPosten->setItem(zeile, spBegruendung, Zelle(bekannt ? QStringLiteral("bereits übernommen") : v.Begruendung));
  tabPosten->setItem(zeile, spAktion, Zelle(moeglich && m ? Aktion(ArtDesPostens(p)) : QStringLiteral("keine")));
  QTableWidgetItem* haken = tabPosten->item(zeile, spUebernehmen);
  Qt::ItemFlags flags = Qt::ItemIsSelectable;
  if (moeglich && m) flags |= Qt::ItemIsEnabled | Qt::ItemIsUserCheckable;
  haken->setFlags(flags);
  if (!(moeglich && m)) haken->setCheckState(Qt::Unchecked);
  FFuellt = vorher;
}

void TfrmKontoauszug::MitgliedGeaendert(QTableWidgetItem* eintrag) {
  if (FFuellt || eintrag->column() != spMitglied) return;
  const int zeile = eintrag->row();
  TAbgleichVorschlag& v = FVorschlaege[size_t(zeile)];
  QString fehler;
  TMitglied* m = MitgliedZurEingabe(FDatenbank, eintrag->text(), fehler);
  if (m) {
    v.Mitgliedsnummer = m->Mitgliedsnummer;
    v.Art = ArtDesPostens(FAuszug.Posten[v.Posten]);
    v.Sicherheit = 100;
    v.Begruendung = QStringLiteral("vom Benutzer zugeordnet");
  }
  // Later: the table must not be changed inside its own change signal.
  QMetaObject::invokeMethod(
      this,
      [this, zeile, ok = m != nullptr, fehler] {
        ZeigeZeile(zeile);
        if (ok) {
          tabPosten->item(zeile, spUebernehmen)->setCheckState(Qt::Checked);
        } else {
          Meldung(fehler, mtWarnung);
        }
      },
      Qt::QueuedConnection);
}

void TfrmKontoauszug::Uebernehmen() {
  std::vector<TAbgleichVorschlag> bestaetigt;
  for (int zeile = 0; zeile < tabPosten->rowCount(); ++zeile)
    if (tabPosten->item(zeile, spUebernehmen)->checkState() == Qt::Checked)
      bestaetigt.push_back(FVorschlaege[size_t(zeile)]);
  if (bestaetigt.empty()) {
    Meldung(QStringLiteral("Es ist kein Posten zum Übernehmen angehakt."), mtInformation);
    return;
  }
  if (!FDatenbank.PruefeRecht(Recht::BeitragBearbeiten | Recht::Gruppen | Recht::NotizenBearbeiten)) return;
  if (!FDatenbank.Sicherungskopie()) {
    Meldung(QStringLiteral("Ohne Sicherungskopie wird nichts übernommen."), mtFehler);
    return;
  }
  const TUebernahmebericht bericht = UebernimmAuszug(FDatenbank, FAuszug, bestaetigt);
  FBericht = QStringLiteral("Kontoauszug abgleichen: ") + lblDatei->text() + QStringLiteral("\n\n") +
             bericht.Text(FAuszug);
  for (int zeile = 0; zeile < tabPosten->rowCount(); ++zeile) ZeigeZeile(zeile);
  ZeigeBericht(QString(FBericht).replace(QStringLiteral("\n"), QStringLiteral("\r\n")));
}

void ZeigeKontoauszug(QWidget* eltern, TOLA& datenbank) {
  TfrmKontoauszug fenster(datenbank, eltern);
  fenster.exec();
}
