#include "config/F_EinstellungenVerzeichnis.h"

#include "base/F_Allgemein.h"
#include "base/U_Interaktion.h"

#include <QDir>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

TfrmVerzAuswahl::TfrmVerzAuswahl(QWidget* eltern) : QDialog(eltern) {
  setWindowTitle(QStringLiteral("Verzeichnis wählen"));
  FModell = new QFileSystemModel(this);
  FModell->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
  FModell->setRootPath(QDir::rootPath());
  tvVerzeichnisse = new QTreeView;
  tvVerzeichnisse->setModel(FModell);
  for (int spalte = 1; spalte < FModell->columnCount(); ++spalte) tvVerzeichnisse->hideColumn(spalte);
  tvVerzeichnisse->header()->hide();
  bezVerzeichnis = new QLabel;
  befOK = new QPushButton(QStringLiteral("OK"));
  befOK->setDefault(true);
  befAbbrechen = new QPushButton(QStringLiteral("Abbrechen"));
  befNeu = new QPushButton(QStringLiteral("Neu..."));
  auto* knoepfe = new QHBoxLayout;
  knoepfe->addWidget(befNeu);
  knoepfe->addStretch();
  knoepfe->addWidget(befOK);
  knoepfe->addWidget(befAbbrechen);
  auto* rahmen = new QVBoxLayout(this);
  rahmen->addWidget(bezVerzeichnis);
  rahmen->addWidget(tvVerzeichnisse, 1);
  rahmen->addLayout(knoepfe);
  resize(380, 420);

  connect(tvVerzeichnisse->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this] { bezVerzeichnis->setText(Verzeichnis()); });
  connect(befOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(befAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
  connect(befNeu, &QPushButton::clicked, this, [this] {
    bool ok = false;
    const QString name = QInputDialog::getText(
        this, QStringLiteral("Neues Verzeichnis"), QStringLiteral("Bitte geben Sie den Namen\ndes neuen Verzeichnisses ein!"),
        QLineEdit::Normal, QString(), &ok);
    if (ok && !name.isEmpty()) NeuesVerzeichnis(name);
  });
}

QString TfrmVerzAuswahl::Verzeichnis() const {
  const QModelIndex i = tvVerzeichnisse->currentIndex();
  return i.isValid() ? QDir::toNativeSeparators(FModell->filePath(i)) : bezVerzeichnis->text();
}

void TfrmVerzAuswahl::SetzeVerzeichnis(const QString& verzeichnis) {
  if (verzeichnis.isEmpty()) return;
  const QModelIndex i = FModell->index(QDir::fromNativeSeparators(verzeichnis));
  if (i.isValid()) {
    tvVerzeichnisse->setCurrentIndex(i);
    tvVerzeichnisse->scrollTo(i);
  }
  bezVerzeichnis->setText(verzeichnis);
}

bool TfrmVerzAuswahl::NeuesVerzeichnis(const QString& name) {
  QString pfad = QDir::fromNativeSeparators(Verzeichnis());
  if (!pfad.endsWith(QLatin1Char('/'))) pfad += QLatin1Char('/');
  pfad += name;
  QDir().mkpath(pfad);
  if (!QDir(pfad).exists()) {
    Meldung(QStringLiteral("Verzeichnis konnte nicht erstellt werden."), mtFehler);
    return false;
  }
  SetzeVerzeichnis(QDir::toNativeSeparators(pfad));
  return true;
}

bool VerzeichnisWaehlen(QString& verzeichnis, QWidget* eltern) {
  TfrmVerzAuswahl fenster(eltern);
  BeimMauszeiger(fenster);
  fenster.SetzeVerzeichnis(verzeichnis);
  if (fenster.exec() != QDialog::Accepted) return false;
  verzeichnis = fenster.Verzeichnis();
  return true;
}
