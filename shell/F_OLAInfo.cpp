#include "shell/F_OLAInfo.h"

#include "core/U_OLA.h"
#include "base/F_Allgemein.h"
#include "core/U_AktDatenbank.h"
#include "base/U_Interaktion.h"
#include "lists/F_Druck.h"
#include "shell/U_Dateiinfo.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QListWidget>
#include <QMenuBar>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace {
constexpr int kSchluesselBreite = 321;
constexpr int kEintragBreite = 50;
}  // namespace

TfrmOLAInfo::TfrmOLAInfo(QWidget* eltern) : QDialog(eltern) {
  setObjectName(QStringLiteral("frmOLAInfo"));
  setWindowTitle(QStringLiteral("Informationen zur Datei"));
  setSizeGripEnabled(true);

  auto* menue = new QMenuBar(this);
  mnuSchliessen = menue->addAction(QStringLiteral("Schließen"));
  mnuDrucken = menue->addAction(QStringLiteral("Drucken"));
  mnuDrucken->setToolTip(QStringLiteral("Ausdruck"));
  mnuDrucken->setStatusTip(QStringLiteral("Ausdruck"));
  mnuKopieren = menue->addAction(QStringLiteral("Kopieren"));
  mnuKopieren->setToolTip(QStringLiteral("Kopiert Infos in die Zwischenablage"));
  mnuKopieren->setStatusTip(QStringLiteral("Kopiert Infos in die Zwischenablage"));
  connect(mnuSchliessen, &QAction::triggered, this, &QDialog::accept);
  connect(mnuKopieren, &QAction::triggered, this, &TfrmOLAInfo::mnuKopierenClick);
  connect(mnuDrucken, &QAction::triggered, this, [this] {
    const TOLA* db = AktDatenbank();
    if (!db) return;
    if (const QString fehler = DruckeStammdaten(this, *db, Druckziel); !fehler.isEmpty()) Meldung(fehler, mtFehler, kOK);
  });

  auto* kopfModell = new QStandardItemModel(0, 2, this);
  kopfModell->setHorizontalHeaderLabels({QStringLiteral("Schlüssel"), QStringLiteral("Eintrag")});
  Kopf = new QHeaderView(Qt::Horizontal);
  Kopf->setObjectName(QStringLiteral("Kopf"));
  Kopf->setModel(kopfModell);
  Kopf->setSectionsClickable(false);
  Kopf->setStretchLastSection(true);
  Kopf->resizeSection(0, kSchluesselBreite);
  Kopf->resizeSection(1, kEintragBreite);
  Kopf->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  Kopf->setFixedHeight(Kopf->fontMetrics().height() + 8);

  lstInfo = new QListWidget;
  lstInfo->setObjectName(QStringLiteral("lstInfo"));
  lstInfo->setFrameShape(QFrame::NoFrame);
  lstInfo->setUniformItemSizes(true);
  lstInfo->setSelectionMode(QAbstractItemView::SingleSelection);
  Spalten = new TSpaltenDelegate({kSchluesselBreite, kEintragBreite}, lstInfo);
  lstInfo->setItemDelegate(Spalten);
  connect(Kopf, &QHeaderView::sectionResized, this, &TfrmOLAInfo::KopfGeaendert);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->setMenuBar(menue);
  layout->addWidget(Kopf);
  layout->addWidget(lstInfo, 1);
  resize(640, 560);
}

void TfrmOLAInfo::KopfGeaendert() {
  Spalten->SetzeBreiten({Kopf->sectionSize(0), Kopf->sectionSize(1)});
  lstInfo->viewport()->update();
}

void TfrmOLAInfo::showEvent(QShowEvent* ereignis) {
  Fuellen();
  QDialog::showEvent(ereignis);
}

void TfrmOLAInfo::Fuellen() {
  lstInfo->clear();
  if (const TOLA* db = AktDatenbank()) lstInfo->addItems(DateiinfoZeilen(*db));
}

QStringList TfrmOLAInfo::Zeilen() const {
  QStringList zeilen;
  for (int i = 0; i < lstInfo->count(); ++i) zeilen << lstInfo->item(i)->text();
  return zeilen;
}

void TfrmOLAInfo::mnuKopierenClick() { QApplication::clipboard()->setText(DateiinfoZwischenablage(Zeilen())); }
