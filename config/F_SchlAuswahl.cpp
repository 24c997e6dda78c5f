#include "config/F_SchlAuswahl.h"

#include "core/U_OLA.h"
#include "base/F_Allgemein.h"
#include "base/U_Interaktion.h"

#include <QCursor>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

TfrmSchlAuswahl::TfrmSchlAuswahl(const QStringList& eintraege, const QList<int>& breiten, QWidget* eltern)
    : QDialog(eltern, Qt::Tool) {
  setObjectName(QStringLiteral("frmSchlAuswahl"));
  setWindowTitle(QStringLiteral("Schlüssel wählen"));
  lstSchl = new QTreeWidget(this);
  lstSchl->setObjectName(QStringLiteral("lstSchl"));
  lstSchl->setRootIsDecorated(false);
  lstSchl->setHeaderHidden(true);
  lstSchl->setColumnCount(int(breiten.size()));
  for (int i = 0; i < breiten.size(); ++i) lstSchl->setColumnWidth(i, breiten[i]);
  for (const QString& eintrag : eintraege) new QTreeWidgetItem(lstSchl, eintrag.split(QLatin1Char(';')));
  lstSchl->setCurrentItem(nullptr);
  auto* knoepfe = new QDialogButtonBox(this);
  befUebernehmen = knoepfe->addButton(QStringLiteral("Übernehmen"), QDialogButtonBox::AcceptRole);
  befUebernehmen->setObjectName(QStringLiteral("befUebernehmen"));
  befAbbrechen = knoepfe->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
  befAbbrechen->setObjectName(QStringLiteral("befAbbrechen"));
  connect(knoepfe, &QDialogButtonBox::accepted, this, &TfrmSchlAuswahl::accept);
  connect(knoepfe, &QDialogButtonBox::rejected, this, &TfrmSchlAuswahl::reject);
  connect(lstSchl, &QTreeWidget::itemDoubleClicked, this, &TfrmSchlAuswahl::accept);
  auto* spalte = new QVBoxLayout(this);
  spalte->addWidget(lstSchl);
  spalte->addWidget(knoepfe);
  resize(360, 300);
}

void TfrmSchlAuswahl::Vorauswahl(int index) {
  if (index >= 0 && index < lstSchl->topLevelItemCount()) lstSchl->setCurrentItem(lstSchl->topLevelItem(index));
}

void TfrmSchlAuswahl::accept() {
  QTreeWidgetItem* eintrag = lstSchl->currentItem();
  if (!eintrag || !eintrag->isSelected()) {
    Meldung(QStringLiteral("Nichts ausgewählt."), mtInformation, kOK);
    FAuswahl = -1;
    QDialog::reject();
    return;
  }
  FAuswahl = lstSchl->indexOfTopLevelItem(eintrag);
  QDialog::accept();
}

bool ZeigeSchlAuswahl(QWidget* eltern, TOLA& datenbank, QString& schluessel, int art) {
  TSchluesselAuswahl auswahl;
  if (!datenbank.Stammdaten.SchluesselAuswahl(art, schluessel, auswahl)) return false;
  const QString vorausgewaehlt = auswahl.Vorauswahl >= 0 ? auswahl.Eintraege[auswahl.Vorauswahl] : QString();
  QStringList eintraege = auswahl.Eintraege;
  std::stable_sort(eintraege.begin(), eintraege.end());
  TfrmSchlAuswahl fenster(eintraege, {60, 240}, eltern);
  fenster.setWindowTitle(auswahl.Titel);
  if (!vorausgewaehlt.isEmpty()) fenster.Vorauswahl(int(eintraege.indexOf(vorausgewaehlt)));
  const QPoint zeiger = QCursor::pos();
  PlatziereFenster(fenster, zeiger.x() - 5, zeiger.y() - 5);
  if (fenster.exec() != QDialog::Accepted || fenster.Auswahl() < 0) return false;
  schluessel = SchluesselDesEintrags(eintraege[fenster.Auswahl()]);
  return true;
}
