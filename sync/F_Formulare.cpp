#include "sync/F_Formulare.h"

#include "core/U_OLA.h"
#include "base/F_Allgemein.h"
#include "base/U_Interaktion.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The desktop opens documents with their viewer, or the folder holding one.
bool DesktopOeffnet(const QString& pfad, bool imOrdner) {
  const QString ziel = imOrdner ? QFileInfo(pfad).absolutePath() : pfad;
  return QDesktopServices::openUrl(QUrl::fromLocalFile(ziel));
}

const QString kErsteUeberschrift = QStringLiteral("Auf dem Server befinden sich folgende Formulare:");

}  // namespace

TfrmFTPFormulare::TfrmFTPFormulare(TOLA& db, QWidget* eltern, TFtpOptionen optionen) : QDialog(eltern), FDb(db) {
  setWindowTitle(QStringLiteral("Online-Formulare"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setFixedSize(847, 518);
  // Plain FTP only where the database explicitly allows it.
  optionen.NurTls = optionen.NurTls && !db.FtpDaten.UnverschluesseltErlaubt;
  FFormulare = std::make_unique<TFormulare>(FormularZugang(db), LokalerFormularOrdner(db.Dateiname),
                                            std::move(optionen));

  DateiWaehlen = [this]() {
    return QFileDialog::getOpenFileName(this, QStringLiteral("Formulare hochladen"), QString(),
                                        QStringLiteral("Alle Dateien (*);;PDF-Dateien (*.pdf);;Word-Dokumente (*.doc "
                                                       "*.docx);;Excel-Tabellen (*.xls *.xlsx);;Bilder (*.jpg "
                                                       "*.png);;Grafiken (*.emf *.wmf);;Textdateien (*.txt)"));
  };
  NeuenNamenErfragen = [this](const QString& name) {
    bool ok = false;
    const QString neu = QInputDialog::getText(this, QStringLiteral("Datei umbenennen"),
                                              QStringLiteral("Bitte geben Sie einen neuen Dateinamen an."),
                                              QLineEdit::Normal, name, &ok);
    return ok ? neu : QString();
  };

  auto* haupt = new QVBoxLayout(this);
  auto* leiste = new QHBoxLayout;
  struct TKnopf {
    const char* text;
    const char* hinweis;
    std::function<void()> aktion;
    bool bearbeiten;
  };
  const bool darfBearbeiten = db.AktBenutzer() && db.AktBenutzer()->HatRecht(Recht::FormulareBearbeiten);
  const TKnopf knoepfe[] = {
      {"Formular öffnen", "Formular herunterladen und öffnen", [this] { DateiRunterladen(false); }, false},
      {"Datei runterladen", "", [this] { DateiRunterladen(true); }, false},
      {"Datei hochladen", "Neues Formular hochladen", [this] { DateiHochladen(); }, true},
      {"Datei umbenennen", "Ausgewähltes Fomrular umbenennen", [this] { DateiUmbenennen(); }, true},
      {"Datei löschen", "Ausgewähltes Formular löschen", [this] { DateiEntfernen(); }, true},
  };
  for (const TKnopf& k : knoepfe) {
    auto* knopf = new QPushButton(QString::fromUtf8(k.text), this);
    knopf->setToolTip(QString::fromUtf8(k.hinweis));
    knopf->setAutoDefault(false);
    knopf->setEnabled(!k.bearbeiten || darfBearbeiten);
    connect(knopf, &QPushButton::clicked, this, k.aktion);
    leiste->addWidget(knopf);
  }
  leiste->addStretch();
  haupt->addLayout(leiste);

  FGruppe = new QGroupBox(kErsteUeberschrift, this);
  auto* gruppe = new QVBoxLayout(FGruppe);
  auto* anmerkung = new QLabel(
      QStringLiteral("Anmerkung: keine sensiblen Daten hochladen, da hier keine Verschlüsselung stattfindet."), FGruppe);
  gruppe->addWidget(anmerkung);
  FListe = new QTreeWidget(FGruppe);
  FListe->setColumnCount(3);
  FListe->setHeaderLabels({QStringLiteral("Dateiname"), QStringLiteral("Stand"), QStringLiteral("Größe")});
  FListe->setRootIsDecorated(false);
  FListe->setUniformRowHeights(true);
  FListe->setAllColumnsShowFocus(true);
  QFont fett = FListe->font();
  fett.setBold(true);
  FListe->setFont(fett);
  FListe->header()->setStretchLastSection(false);
  FListe->setColumnWidth(0, 419);
  FListe->setColumnWidth(1, 179);
  FListe->setColumnWidth(2, 86);
  FListe->headerItem()->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
  connect(FListe, &QTreeWidget::itemDoubleClicked, this, [this] { DateiRunterladen(false); });
  gruppe->addWidget(FListe);
  haupt->addWidget(FGruppe, 1);

  auto* unten = new QHBoxLayout;
  unten->addStretch();
  auto* schliessen = new QPushButton(QStringLiteral("Schließen"), this);
  connect(schliessen, &QPushButton::clicked, this, &QDialog::accept);
  unten->addWidget(schliessen);
  haupt->addLayout(unten);
}

TfrmFTPFormulare::~TfrmFTPFormulare() = default;

QPushButton* TfrmFTPFormulare::Knopf(const QString& text) const {
  for (QPushButton* k : findChildren<QPushButton*>())
    if (k->text() == text) return k;
  return nullptr;
}

bool TfrmFTPFormulare::Vorbereiten() {
  const bool ok = FFormulare->Oeffne();
  WartenSchliessen();
  if (ok) ListeAnzeigen();
  return ok;
}

void TfrmFTPFormulare::done(int ergebnis) {
  FFormulare->Trenne();
  QDialog::done(ergebnis);
}

void TfrmFTPFormulare::ListeAnzeigen() {
  const QString vorher = Ausgewaehlt();
  FListe->clear();
  for (const TFormular& f : FFormulare->Liste()) {
    const QStringList felder = FormularZeile(f).split(QLatin1Char(';'));
    auto* eintrag = new QTreeWidgetItem(FListe, felder);
    eintrag->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    if (f.Name == vorher) FListe->setCurrentItem(eintrag);
  }
  FGruppe->setTitle(SpeicherbedarfText(FFormulare->Summe()));
}

QString TfrmFTPFormulare::Ausgewaehlt() const {
  const QTreeWidgetItem* eintrag = FListe->currentItem();
  return eintrag ? eintrag->text(0) : QString();
}

void TfrmFTPFormulare::DateiRunterladen(bool imOrdner) {
  const QString name = Ausgewaehlt();
  if (name.isEmpty()) return;
  FFormulare->Herunterladen(name, imOrdner);
  WartenSchliessen();
}

void TfrmFTPFormulare::DateiHochladen() {
  const QString datei = DateiWaehlen ? DateiWaehlen() : QString();
  if (datei.isEmpty()) return;
  FFormulare->Hochladen(datei);
  WartenSchliessen();
  ListeAnzeigen();
}

void TfrmFTPFormulare::DateiUmbenennen() {
  const QString name = Ausgewaehlt();
  if (name.isEmpty() || !NeuenNamenErfragen) return;
  const QString neu = NeuenNamenErfragen(name);
  if (neu.trimmed().isEmpty() || neu.trimmed() == name) return;
  FFormulare->Umbenennen(name, neu);
  WartenSchliessen();
  ListeAnzeigen();
}

void TfrmFTPFormulare::DateiEntfernen() {
  const QString name = Ausgewaehlt();
  if (name.isEmpty()) return;
  if (Meldung(QStringLiteral("Hiermit wird die Datei ") + name + QStringLiteral(" vom Server gelöscht."), mtFrage,
              kJa | kNein) != erJa)
    return;
  FFormulare->Loeschen(name);
  WartenSchliessen();
  ListeAnzeigen();
}

void ZeigeFormulare(QWidget* eltern, TOLA& db) {
  const TBenutzer* benutzer = db.AktBenutzer();
  if (!db.FtpDaten.IstAktiv() || !benutzer ||
      !benutzer->HatRecht(Recht::FormulareAnzeigen, Recht::FormulareBearbeiten))
    return;
  if (!FormularOeffnerGesetzt()) SetzeFormularOeffner(&DesktopOeffnet);
  TfrmFTPFormulare fenster(db, eltern);
  if (!fenster.Vorbereiten()) return;
  BeimMauszeiger(fenster);
  fenster.exec();
}
