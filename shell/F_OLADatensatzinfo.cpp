#include "shell/F_OLADatensatzinfo.h"

#include "core/U_OLA.h"
#include "config/F_AnmeldungBilder.h"
#include "base/F_Knopfzeile.h"
#include "shell/U_Dateiinfo.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel* Bildfeld(const char* name) {
  auto* bild = new QLabel;
  bild->setObjectName(QString::fromLatin1(name));
  bild->setFixedSize(64, 64);
  return bild;
}

QLabel* Textfeld(const char* name) {
  auto* text = new QLabel;
  text->setObjectName(QString::fromLatin1(name));
  text->setWordWrap(true);
  text->setTextFormat(Qt::PlainText);
  text->setMinimumWidth(340);
  return text;
}

// The texts break their lines with CR LF; a label wants LF alone.
QString Zeilen(const QString& text) { return QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

// The user's picture beside a text; hidden when there is none (or no user),
// unless it is to be shown in any case.
void SetzeBild(QLabel& feld, const TBenutzer* benutzer, bool immer) {
  QPixmap bild;
  const bool vorhanden = benutzer && Bild64(*benutzer, bild);
  feld.setPixmap(vorhanden ? bild : QPixmap());
  feld.setVisible(vorhanden || immer);
}

}  // namespace

TfrmOLADatensatzinfo::TfrmOLADatensatzinfo(QWidget* eltern) : QDialog(eltern) {
  setObjectName(QStringLiteral("frmOLADatensatzinfo"));
  setWindowTitle(QStringLiteral("Datensatzinfo"));

  imgErsteller = Bildfeld("imgErsteller");
  imgBearbeiter = Bildfeld("imgBearbeiter");
  imgEntferner = Bildfeld("imgEntferner");
  bezErstellt = Textfeld("bezErstellt");
  bezGeaendert = Textfeld("bezGeaendert");
  bezAustritt = Textfeld("bezAustritt");
  bezSpeicher = Textfeld("bezSpeicher");

  auto* aufnahme = new QGroupBox(QStringLiteral("Aufnahme und letzte Änderung"));
  auto* gitter = new QGridLayout(aufnahme);
  gitter->addWidget(imgErsteller, 0, 0, Qt::AlignTop);
  gitter->addWidget(bezErstellt, 0, 1);
  gitter->addWidget(imgBearbeiter, 1, 0, Qt::AlignTop);
  gitter->addWidget(bezGeaendert, 1, 1);
  gitter->setColumnMinimumWidth(0, 64);
  gitter->setColumnStretch(1, 1);

  auto* austritt = new QGroupBox(QStringLiteral("Austritt"));
  auto* austrittZeile = new QHBoxLayout(austritt);
  austrittZeile->addWidget(imgEntferner, 0, Qt::AlignTop);
  austrittZeile->addWidget(bezAustritt, 1);

  auto* speicher = new QGroupBox(QStringLiteral("Speicherbedarf"));
  (new QVBoxLayout(speicher))->addWidget(bezSpeicher);

  befOK = new QPushButton(QStringLiteral("OK"));
  befOK->setObjectName(QStringLiteral("befOK"));
  befOK->setDefault(true);
  connect(befOK, &QPushButton::clicked, this, &QDialog::accept);
  auto* knoepfe = Knopfzeile({befOK});

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(aufnahme);
  layout->addWidget(austritt);
  layout->addWidget(speicher);
  layout->addLayout(knoepfe);
}

void TfrmOLADatensatzinfo::Fuellen(const TOLA& datenbank, const TMitglied& mitglied) {
  const TDatensatzinfo info = Datensatzinfo(datenbank, mitglied);
  SetzeBild(*imgErsteller, info.Ersteller, false);
  bezErstellt->setText(Zeilen(info.Aufnahme));
  SetzeBild(*imgBearbeiter, info.Bearbeiter, false);
  bezGeaendert->setText(Zeilen(info.Aenderung));
  SetzeBild(*imgEntferner, info.Entferner, info.MitAustritt);
  bezAustritt->setText(Zeilen(info.Austritt));
  bezSpeicher->setText(info.Speicherbedarf);
  adjustSize();
}
