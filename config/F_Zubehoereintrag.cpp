#include "config/F_Zubehoereintrag.h"

#include "config/F_EinstellungenVerzeichnis.h"
#include "config/U_Zubehoereintrag.h"
#include "base/F_Allgemein.h"
#include "base/F_Knopfzeile.h"
#include "base/U_Interaktion.h"

#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Long enough for the paths of this system; a chosen file is never cut.
constexpr int kFeldlaenge = 255;

QLineEdit* Feld(const QString& text, const QString& hinweis) {
  auto* feld = new QLineEdit(text);
  feld->setMaxLength(kFeldlaenge);
  feld->setToolTip(hinweis);
  feld->setMinimumWidth(320);
  return feld;
}

QPushButton* Waehlknopf() {
  auto* knopf = new QPushButton(QStringLiteral("..."));
  knopf->setFixedWidth(32);
  return knopf;
}

QHBoxLayout* MitKnopf(QLineEdit* feld, QPushButton* knopf) {
  auto* zeile = new QHBoxLayout;
  zeile->addWidget(feld, 1);
  if (knopf) zeile->addWidget(knopf);
  return zeile;
}

}  // namespace

const QStringList& TfrmZubBearbeiten::Dateifilter() {
  // Programs here carry no ending: "Programme" offers every file.
  static const QStringList filter{QStringLiteral("Programme (*)"),
                                  QStringLiteral("Excel-Dateien (*.xls *.xlsx)"),
                                  QStringLiteral("Word-Dateien (*.doc *.docx)"),
                                  QStringLiteral("PDF-Dokument (*.pdf)"),
                                  QStringLiteral("Bilder (*.jpg *.jpeg *.bmp *.png)"),
                                  QStringLiteral("Musik (*.mp3 *.wav *.wma)"),
                                  QStringLiteral("Textdateien (*.txt)"),
                                  QStringLiteral("Alle Dateien (*)")};
  return filter;
}

TfrmZubBearbeiten::TfrmZubBearbeiten(const QString& eintrag, QWidget* eltern) : QDialog(eltern) {
  setWindowTitle(QStringLiteral("Zubehör-Eigenschaften"));
  const TZubehoer z = ZerlegeZubehoer(eintrag);
  txtTitel = Feld(z.Titel, QStringLiteral("Programmtitel für das Zubehör-Menü"));
  txtBefehl = Feld(z.Befehl, QStringLiteral("Angabe einer ausführbaren Datei"));
  txtParameter = Feld(z.Parameter, QStringLiteral("Parameter oder Datei, die geöffnet werden soll"));
  txtVerzeichnis = Feld(z.Verzeichnis, QStringLiteral("Arbeitsverzeichnis für das Programm"));
  befBefehl = Waehlknopf();
  befParameter = Waehlknopf();
  befVerzeichnis = Waehlknopf();

  auto* felder = new QFormLayout;
  const auto zeile = [felder](const QString& text, QLineEdit* feld, QPushButton* knopf) {
    auto* beschriftung = new QLabel(text);
    beschriftung->setBuddy(feld);  // the mnemonic moves to the field
    felder->addRow(beschriftung, MitKnopf(feld, knopf));
  };
  zeile(QStringLiteral("&Titel:"), txtTitel, nullptr);
  zeile(QStringLiteral("&Programm oder Datei:"), txtBefehl, befBefehl);
  zeile(QStringLiteral("P&arameter / Datei:"), txtParameter, befParameter);
  zeile(QStringLiteral("A&rbeitsverzeichnis / Ausführen in:"), txtVerzeichnis, befVerzeichnis);
  befOK = new QPushButton(QStringLiteral("OK"));
  befOK->setDefault(true);
  befAbbrechen = new QPushButton(QStringLiteral("Abbrechen"));
  auto* rahmen = new QVBoxLayout(this);
  rahmen->addLayout(felder);
  rahmen->addLayout(Knopfzeile({befOK, befAbbrechen}));

  DateiWaehlen = [this](const QString& titel, const QString& filter) {
    QString gewaehlt = filter;
    return QFileDialog::getOpenFileName(this, titel, QString(), Dateifilter().join(QStringLiteral(";;")), &gewaehlt);
  };
  OrdnerWaehlen = [this](QString& verzeichnis) { return VerzeichnisWaehlen(verzeichnis, this); };

  connect(befBefehl, &QPushButton::clicked, this, [this] {
    const QString datei = DateiWaehlen(QStringLiteral("Programm auswählen"), Dateifilter().at(0));
    if (!datei.isEmpty()) txtBefehl->setText(datei);
  });
  connect(befParameter, &QPushButton::clicked, this, [this] {
    const QString datei = DateiWaehlen(QStringLiteral("Datei als Parameter auswählen"), Dateifilter().at(4));
    if (!datei.isEmpty()) txtParameter->setText(u'"' + datei + u'"');
  });
  connect(befVerzeichnis, &QPushButton::clicked, this, [this] {
    QString verzeichnis = txtVerzeichnis->text();
    if (OrdnerWaehlen(verzeichnis)) txtVerzeichnis->setText(verzeichnis);
  });
  connect(befOK, &QPushButton::clicked, this, &TfrmZubBearbeiten::accept);
  connect(befAbbrechen, &QPushButton::clicked, this, &TfrmZubBearbeiten::reject);
  txtTitel->setFocus();
}

QString TfrmZubBearbeiten::Eintrag() const {
  return ZubehoerText({txtTitel->text(), txtBefehl->text(), txtParameter->text(), txtVerzeichnis->text()});
}

void TfrmZubBearbeiten::accept() {
  const QString fehler =
      ZubehoerPruefen({txtTitel->text(), txtBefehl->text(), txtParameter->text(), txtVerzeichnis->text()});
  if (!fehler.isEmpty()) {
    Meldung(fehler, mtFehler);
    return;
  }
  QDialog::accept();
}

bool BearbeiteZubehoer(QString& eintrag, QWidget* eltern) {
  TfrmZubBearbeiten fenster(eintrag, eltern);
  BeimMauszeiger(fenster);
  if (fenster.exec() != QDialog::Accepted) return false;
  eintrag = fenster.Eintrag();
  return true;
}
