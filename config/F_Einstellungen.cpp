#include "config/F_Einstellungen.h"

#include "base/F_Allgemein.h"
#include "config/F_EinstellungenSchrift.h"
#include "config/F_EinstellungenVerzeichnis.h"
#include "config/F_Zubehoereintrag.h"
#include "lists/F_Tabellenvorlage.h"
#include "base/F_Knopfzeile.h"
#include "base/U_Interaktion.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString kPlatzhalter = QStringLiteral("*****");
constexpr int kTextRolle = Qt::UserRole;

QSpinBox* Zahlfeld(int von, int bis, int schritt = 1) {
  auto* feld = new QSpinBox;
  feld->setRange(von, bis);
  feld->setSingleStep(schritt);
  return feld;
}

QLineEdit* Textfeld(int laenge = 32767, bool verdeckt = false) {
  auto* feld = new QLineEdit;
  feld->setMaxLength(laenge);
  if (verdeckt) feld->setEchoMode(QLineEdit::Password);
  return feld;
}

QString Feld(const QString& text, int nummer) { return text.section(QLatin1Char(';'), nummer, nummer); }

QTreeWidgetItem* ProgrammZeile(const QString& text) {
  auto* zeile = new QTreeWidgetItem({Feld(text, 0), Feld(text, 1)});
  zeile->setData(0, kTextRolle, text);
  zeile->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
  return zeile;
}

QListWidgetItem* TabellenZeile(const QString& text) {
  auto* zeile = new QListWidgetItem(Feld(text, 0));
  zeile->setData(kTextRolle, text);
  return zeile;
}

// Three buttons "&Bearbeiten...", "&Hinzufügen...", "&Entfernen" beside a list.
QVBoxLayout* Listenknoepfe(QPushButton*& bearbeiten, QPushButton*& hinzu, QPushButton*& entfernen) {
  bearbeiten = new QPushButton(QStringLiteral("&Bearbeiten..."));
  hinzu = new QPushButton(QStringLiteral("&Hinzufügen..."));
  entfernen = new QPushButton(QStringLiteral("&Entfernen"));
  auto* spalte = new QVBoxLayout;
  for (QPushButton* b : {bearbeiten, hinzu, entfernen}) spalte->addWidget(b);
  spalte->addStretch();
  return spalte;
}

}  // namespace

TfrmEinstellungen::TfrmEinstellungen(QWidget* eltern) : QDialog(eltern) {
  setWindowTitle(QStringLiteral("Programmeinstellungen"));
  EintragBearbeiten = [this](bool tabelle, QString& text) {
    return tabelle ? BearbeiteProgrammvorlage(text, this) : BearbeiteZubehoer(text, this);
  };

  Register1 = new QTabWidget;
  Register1->setUsesScrollButtons(false);  // all nine pages in view
  Register1->addTab(SeiteOptionen(), QStringLiteral("&Optionen"));
  Register1->addTab(SeiteSortieren(), QStringLiteral("&Aut. Sortieren"));
  Register1->addTab(SeiteSicherung(), QStringLiteral("&Sicherungskopie"));
  Register1->addTab(SeiteFtp(), QStringLiteral("FTP-Aktualisierung"));
  Register1->addTab(SeiteDrucken(), QStringLiteral("&Drucken"));
  Register1->addTab(SeiteTabellen(), QStringLiteral("&Tabellen"));
  Register1->addTab(SeiteZubehoer(), QStringLiteral("&Zubehör"));
  Register1->addTab(SeiteUpdate(), QStringLiteral("Programm-Update"));
  Register1->addTab(SeiteAnmeldung(), QStringLiteral("Aut. Anmeldung"));

  befOK = new QPushButton(QStringLiteral("OK"));
  befOK->setDefault(true);
  befAbbrechen = new QPushButton(QStringLiteral("Abbrechen"));
  auto* knoepfe = Knopfzeile({befOK, befAbbrechen});
  auto* rahmen = new QVBoxLayout(this);
  rahmen->addWidget(Register1, 1);
  rahmen->addLayout(knoepfe);

  connect(befOK, &QPushButton::clicked, this, [this] { Schliessen(erOKGeschrieben); });
  connect(befJetztPruefen, &QPushButton::clicked, this, [this] { Schliessen(erJetztPruefen); });
  connect(befAbbrechen, &QPushButton::clicked, this, &TfrmEinstellungen::reject);

  FGelesen = TEinstellungsformular::Laden();
  Fuellen(FGelesen);
  Register1->setCurrentIndex(0);
  HinweiseUmwandeln(*this);
}

QWidget* TfrmEinstellungen::SeiteOptionen() {
  kntrEndeMeldung = new QCheckBox(QStringLiteral("Programmende bestätigen lassen"));
  kntrDateiMerken = new QCheckBox(QStringLiteral("Zuletzt geöffnete Datei merken"));
  kntrEinspeichern = new QCheckBox(QStringLiteral("Beim Schließen einer ausgespeicherten Datei einspeichern"));
  kntrMeldungVorne = new QCheckBox(QStringLiteral("Meldungsfenster standardmäßig immer im Vordergrund"));
  kntrAutoSuchen = new QCheckBox(QStringLiteral("\"Automatisch suchen\" standardmäßig aktivieren"));
  kntrJubiSort = new QCheckBox(QStringLiteral("Bei Jubiläumslisten standardmäßig Sortierung aktivieren"));
  kntrJubiSel = new QCheckBox(QStringLiteral("Bei Jubiläumslisten standardmäßig Selektion aktivieren"));
  kntrSonderzeichen = new QCheckBox(QStringLiteral("Für Buchungslisten Sonderzeichen (â, á, à, etc.) umwandeln"));
  auto* gruppe = new QGroupBox(QStringLiteral("Allgemeine Einstellungen"));
  auto* g = new QVBoxLayout(gruppe);
  for (QCheckBox* k : {kntrEndeMeldung, kntrDateiMerken, kntrEinspeichern, kntrMeldungVorne, kntrAutoSuchen,
                       kntrJubiSort, kntrJubiSel, kntrSonderzeichen})
    g->addWidget(k);
  auto* seite = new QWidget;
  auto* s = new QVBoxLayout(seite);
  s->addWidget(gruppe);
  s->addStretch();
  return seite;
}

QWidget* TfrmEinstellungen::SeiteSortieren() {
  kntrAutoSort = new QCheckBox(QStringLiteral("&Beim Öffnen einer OLA-Datei Datensätze sortieren"));
  grpSortKrit = new QGroupBox(QStringLiteral("So&rtierkriterium:"));
  optSortName = new QRadioButton(QStringLiteral("Nachname, Vorname, Mitgliedsnummer"));
  optSortNummer = new QRadioButton(QStringLiteral("Mitgliedsnummer"));
  auto* g = new QVBoxLayout(grpSortKrit);
  g->addWidget(optSortName);
  g->addWidget(optSortNummer);
  auto* seite = new QWidget;
  auto* s = new QVBoxLayout(seite);
  s->addWidget(kntrAutoSort);
  s->addWidget(grpSortKrit);
  s->addStretch();
  connect(kntrAutoSort, &QCheckBox::toggled, this, &TfrmEinstellungen::Sichtbarkeit);
  return seite;
}

QWidget* TfrmEinstellungen::SeiteSicherung() {
  kntrSicherung = new QCheckBox(QStringLiteral("&Beim Öffnen einer OLA-Datei eine Kopie anlegen"));
  grpSiVerz = new QGroupBox(QStringLiteral("&Verzeichnis für die Sicherungskopien"));
  optSiDatei = new QRadioButton(QStringLiteral("selbes Verzeichnis wie Mitgliederdatei"));
  optSiVerz = new QRadioButton(QStringLiteral("Festgelegtes Sicherungsverzeichnis:"));
  txtSiVerz = Textfeld();
  txtSiVerz->setReadOnly(true);
  befSiVerz = new QPushButton(QStringLiteral("Verzeichnis wählen..."));
  auto* g = new QVBoxLayout(grpSiVerz);
  g->addWidget(optSiDatei);
  g->addWidget(optSiVerz);
  g->addWidget(txtSiVerz);
  g->addWidget(befSiVerz, 0, Qt::AlignRight);
  auto* seite = new QWidget;
  auto* s = new QVBoxLayout(seite);
  s->addWidget(kntrSicherung);
  s->addWidget(grpSiVerz);
  s->addStretch();
  connect(kntrSicherung, &QCheckBox::toggled, this, &TfrmEinstellungen::Sichtbarkeit);
  connect(befSiVerz, &QPushButton::clicked, this, [this] {
    QString verzeichnis = txtSiVerz->text();
    if (!VerzeichnisWaehlen(verzeichnis, this)) return;
    txtSiVerz->setText(verzeichnis);
    optSiVerz->setChecked(true);
  });
  return seite;
}

QWidget* TfrmEinstellungen::SeiteFtp() {
  kntrFTPAuto = new QCheckBox(QStringLiteral("Mitgliederliste über FTP-Server automatisch aktualisieren"));
  grpFTPAbstand = new QGroupBox(QStringLiteral("Mindestabstand der Prüfung auf aktuelle Version"));
  txtFTPTage = Zahlfeld(1, 100);
  kntrFTPJedesmal = new QCheckBox(QStringLiteral("Kein Abstand, sondern jedesmal aktualisieren"));
  auto* g = new QFormLayout(grpFTPAbstand);
  g->addRow(QStringLiteral("Tage"), txtFTPTage);
  g->addRow(kntrFTPJedesmal);
  txtFTPVersuche = Zahlfeld(1, 20);
  kntrFTPPassiv = new QCheckBox(QStringLiteral("Passiven FTP-Modus verwenden"));
  auto* seite = new QWidget;
  auto* s = new QFormLayout(seite);
  s->addRow(kntrFTPAuto);
  s->addRow(grpFTPAbstand);
  s->addRow(QStringLiteral("Anzahl von Verbindungsversuchen:"), txtFTPVersuche);
  s->addRow(kntrFTPPassiv);
  connect(kntrFTPAuto, &QCheckBox::toggled, this, &TfrmEinstellungen::Sichtbarkeit);
  connect(kntrFTPJedesmal, &QCheckBox::toggled, this, &TfrmEinstellungen::Sichtbarkeit);
  return seite;
}

QWidget* TfrmEinstellungen::SeiteDrucken() {
  txtRandOben = Textfeld(9);
  txtRandLinks = Textfeld(9);
  txtRandRechts = Textfeld(9);
  txtRandUnten = Textfeld(9);
  auto* raender = new QGroupBox(QStringLiteral("Seitenränder in Millimeter"));
  auto* r = new QFormLayout(raender);
  r->addRow(QStringLiteral("oben:"), txtRandOben);
  r->addRow(QStringLiteral("links:"), txtRandLinks);
  r->addRow(QStringLiteral("rechts:"), txtRandRechts);
  r->addRow(QStringLiteral("unten:"), txtRandUnten);
  txtZeilenabstand = Zahlfeld(50, 500, 10);
  txtBlockZeilen = Textfeld(9);
  txtBlockAbstand = Textfeld(12);
  kntrSchattierung = new QCheckBox(QStringLiteral("Schattierung"));
  cboSchattierfarbe = new TFarbBox;
  // Margins and block values are a few digits: fields to match.
  for (QLineEdit* feld : {txtRandOben, txtRandLinks, txtRandRechts, txtRandUnten, txtBlockZeilen, txtBlockAbstand})
    FeldbreiteZeichen(*feld, 6);
  FeldbreiteZeichen(*txtZeilenabstand, 5);
  auto* tabellen = new QGroupBox(QStringLiteral("Zeilenabstand, Blockbildung und Schattierung bei Tabellen"));
  auto* t = new QFormLayout(tabellen);
  t->addRow(QStringLiteral("Zeilenanstand in %:"), txtZeilenabstand);
  t->addRow(QStringLiteral("Zeilen pro Block:"), txtBlockZeilen);
  t->addRow(QStringLiteral("Blockabstand mm:"), txtBlockAbstand);
  t->addRow(kntrSchattierung, cboSchattierfarbe);
  auto* seite = new QWidget;
  auto* s = new QVBoxLayout(seite);
  s->addWidget(raender);
  s->addWidget(tabellen);
  s->addStretch();
  connect(kntrSchattierung, &QCheckBox::toggled, this, &TfrmEinstellungen::Sichtbarkeit);
  return seite;
}

QWidget* TfrmEinstellungen::SeiteTabellen() {
  lstTabellen = new QListWidget;
  lstTabellen->setDragDropMode(QAbstractItemView::InternalMove);
  auto* seite = new QWidget;
  auto* s = new QVBoxLayout(seite);
  s->addWidget(new QLabel(QStringLiteral("Benutzerdefinierte Tabellen:")));
  auto* zeile = new QHBoxLayout;
  zeile->addWidget(lstTabellen, 1);
  zeile->addLayout(Listenknoepfe(befTabBearbeiten, befTabHinzu, befTabEntf));
  s->addLayout(zeile);
  connect(befTabBearbeiten, &QPushButton::clicked, this, [this] { Bearbeiten(true, false); });
  connect(lstTabellen, &QListWidget::itemDoubleClicked, this, [this] { Bearbeiten(true, false); });
  connect(befTabHinzu, &QPushButton::clicked, this, [this] { Bearbeiten(true, true); });
  connect(befTabEntf, &QPushButton::clicked, this, [this] { Entfernen(true); });
  return seite;
}

QWidget* TfrmEinstellungen::SeiteZubehoer() {
  kntrZubehoer = new QCheckBox(QStringLiteral("Menü mit Zubehörprogrammen anzeigen"));
  lstProgramme = new QTreeWidget;
  lstProgramme->setColumnCount(2);
  lstProgramme->setHeaderLabels({QStringLiteral("Titel"), QStringLiteral("Befehl")});
  lstProgramme->header()->resizeSection(0, 213);
  lstProgramme->header()->resizeSection(1, 105);
  lstProgramme->setRootIsDecorated(false);
  lstProgramme->setDragDropMode(QAbstractItemView::InternalMove);
  auto* seite = new QWidget;
  auto* s = new QVBoxLayout(seite);
  s->addWidget(kntrZubehoer);
  auto* zeile = new QHBoxLayout;
  zeile->addWidget(lstProgramme, 1);
  zeile->addLayout(Listenknoepfe(befProgBearbeiten, befProgHinzu, befProgEntf));
  s->addLayout(zeile);
  connect(befProgBearbeiten, &QPushButton::clicked, this, [this] { Bearbeiten(false, false); });
  connect(lstProgramme, &QTreeWidget::itemDoubleClicked, this, [this] { Bearbeiten(false, false); });
  connect(befProgHinzu, &QPushButton::clicked, this, [this] { Bearbeiten(false, true); });
  connect(befProgEntf, &QPushButton::clicked, this, [this] { Entfernen(false); });
  return seite;
}

QWidget* TfrmEinstellungen::SeiteUpdate() {
  kntrUpdate = new QCheckBox(QStringLiteral("Aktualisierung aktiv, prüfe maximal alle"));
  txtUpdateTage = Zahlfeld(1, 100);
  auto* auto_ = new QGroupBox(QStringLiteral("Automatische Aktualisierung über das Internet"));
  auto* a = new QHBoxLayout(auto_);
  a->addWidget(kntrUpdate);
  a->addWidget(txtUpdateTage);
  a->addWidget(new QLabel(QStringLiteral("Tage")));
  a->addStretch();
  txtServer = Textfeld();
  txtProxy = Textfeld();
  txtPort = Textfeld(9);
  txtProxyName = Textfeld();
  txtProxyKennw = Textfeld(32767, true);
  befJetztPruefen = new QPushButton(QStringLiteral("Jetzt prüfen"));
  auto* http = new QGroupBox(QStringLiteral("HTTP-Einstellungen zur Aktualisierung"));
  auto* h = new QFormLayout(http);
  h->addRow(QStringLiteral("Server:"), txtServer);
  auto* proxy = new QHBoxLayout;
  proxy->addWidget(txtProxy, 3);
  proxy->addWidget(txtPort, 1);
  h->addRow(QStringLiteral("Proxy / Port:"), proxy);
  auto* zugang = new QHBoxLayout;
  zugang->addWidget(txtProxyName);
  zugang->addWidget(txtProxyKennw);
  h->addRow(QStringLiteral("Benutzer / Kennw.:"), zugang);
  h->addRow(QString(), befJetztPruefen);
  auto* seite = new QWidget;
  auto* s = new QVBoxLayout(seite);
  s->addWidget(auto_);
  s->addWidget(http);
  s->addStretch();
  connect(kntrUpdate, &QCheckBox::clicked, this, [this](bool an) {
    if (an) txtUpdateTage->setValue(30);
  });
  connect(kntrUpdate, &QCheckBox::toggled, this, &TfrmEinstellungen::Sichtbarkeit);
  return seite;
}

QWidget* TfrmEinstellungen::SeiteAnmeldung() {
  txtAutoLogin = Textfeld(10);
  txtAutoKennwort = Textfeld(10, true);
  auto* gruppe = new QGroupBox(QStringLiteral("Automatisch mit folgendem Login anmelden"));
  auto* g = new QFormLayout(gruppe);
  auto* text = new QLabel(QStringLiteral(
      "Beim Öffnen einer Mitgliederliste versucht OLA, sich mit folgendem Login und Kennwort ohne Nachfrage anzumelden. "));
  text->setWordWrap(true);
  g->addRow(text);
  g->addRow(QStringLiteral("Login:"), txtAutoLogin);
  g->addRow(QStringLiteral("Kennwort:"), txtAutoKennwort);
  g->addRow(new QLabel(QStringLiteral("Hinweis: Groß- und Kleinschrift beachten auch beim Login")));
  g->addRow(new QLabel(QStringLiteral("Hinweis: Das Kennwort wird als MD5-Hash gespeichert.")));
  auto* seite = new QWidget;
  auto* s = new QVBoxLayout(seite);
  s->addWidget(gruppe);
  s->addStretch();
  connect(txtAutoLogin, &QLineEdit::textEdited, this, [this] { txtAutoKennwort->clear(); });
  return seite;
}

void TfrmEinstellungen::Fuellen(const TEinstellungsformular& f) {
  kntrEndeMeldung->setChecked(f.EndeBestaetigen);
  kntrDateiMerken->setChecked(f.DateiMerken);
  kntrEinspeichern->setChecked(f.Einspeichern);
  kntrMeldungVorne->setChecked(f.MeldungVorne);
  kntrAutoSuchen->setChecked(f.AutoSuchen);
  kntrJubiSort->setChecked(f.JubiSortierung);
  kntrJubiSel->setChecked(f.JubiSelektion);
  kntrSonderzeichen->setChecked(f.Sonderzeichen);

  kntrAutoSort->setChecked(f.Sortieren);
  optSortName->setChecked(f.Sortierkriterium == skName);
  optSortNummer->setChecked(f.Sortierkriterium == skNummer);

  kntrSicherung->setChecked(f.Sicherungskopie);
  optSiDatei->setChecked(f.SelbesVerzeichnis);
  optSiVerz->setChecked(!f.SelbesVerzeichnis);
  txtSiVerz->setText(f.Sicherungsverzeichnis);

  kntrFTPAuto->setChecked(f.FtpAktualisieren);
  txtFTPTage->setValue(f.FtpTage.toInt());
  kntrFTPJedesmal->setChecked(f.FtpJedesmal);
  txtFTPVersuche->setValue(f.Verbindungsversuche);
  kntrFTPPassiv->setChecked(f.FtpPassiv);

  txtRandOben->setText(f.RandOben);
  txtRandLinks->setText(f.RandLinks);
  txtRandRechts->setText(f.RandRechts);
  txtRandUnten->setText(f.RandUnten);
  txtZeilenabstand->setValue(f.Zeilenabstand.toInt());
  txtBlockZeilen->setText(f.ZeilenProBlock);
  txtBlockAbstand->setText(f.Blockabstand);
  kntrSchattierung->setChecked(f.Schattierung);
  cboSchattierfarbe->SetzeFarbwert(f.Schattierfarbe);

  lstTabellen->clear();
  for (const QString& t : f.Tabellen) lstTabellen->addItem(TabellenZeile(t));
  kntrZubehoer->setChecked(f.ZubehoerMenue);
  lstProgramme->clear();
  for (const QString& p : f.Programme) lstProgramme->addTopLevelItem(ProgrammZeile(p));

  kntrUpdate->setChecked(f.UpdateAktiv);
  txtUpdateTage->setValue(f.UpdateTage);
  txtServer->setText(f.UpdateServer);
  txtProxy->setText(f.Proxy);
  txtPort->setText(f.ProxyPort);
  txtProxyName->setText(f.ProxyBenutzer);
  txtProxyKennw->setText(f.ProxyKennwort);

  txtAutoLogin->setText(f.AutoLogin);
  txtAutoKennwort->setText(f.AutoKennwort);
  Sichtbarkeit();
}

void TfrmEinstellungen::Sichtbarkeit() {
  grpSortKrit->setVisible(kntrAutoSort->isChecked());
  grpSiVerz->setVisible(kntrSicherung->isChecked());
  grpFTPAbstand->setVisible(kntrFTPAuto->isChecked());
  txtFTPTage->setEnabled(!kntrFTPJedesmal->isChecked());
  cboSchattierfarbe->setVisible(kntrSchattierung->isChecked());
  txtUpdateTage->setEnabled(kntrUpdate->isChecked());
}

TEinstellungsformular TfrmEinstellungen::Formular() const {
  TEinstellungsformular f = FGelesen;
  f.EndeBestaetigen = kntrEndeMeldung->isChecked();
  f.DateiMerken = kntrDateiMerken->isChecked();
  f.Einspeichern = kntrEinspeichern->isChecked();
  f.MeldungVorne = kntrMeldungVorne->isChecked();
  f.AutoSuchen = kntrAutoSuchen->isChecked();
  f.JubiSortierung = kntrJubiSort->isChecked();
  f.JubiSelektion = kntrJubiSel->isChecked();
  f.Sonderzeichen = kntrSonderzeichen->isChecked();
  f.Sortieren = kntrAutoSort->isChecked();
  f.Sortierkriterium = optSortName->isChecked() ? skName : optSortNummer->isChecked() ? skNummer : skKeines;
  f.Sicherungskopie = kntrSicherung->isChecked();
  f.SelbesVerzeichnis = optSiDatei->isChecked();
  f.Sicherungsverzeichnis = txtSiVerz->text();
  f.FtpAktualisieren = kntrFTPAuto->isChecked();
  f.FtpTage = txtFTPTage->text();
  f.FtpJedesmal = kntrFTPJedesmal->isChecked();
  f.Verbindungsversuche = txtFTPVersuche->value();
  f.FtpPassiv = kntrFTPPassiv->isChecked();
  f.RandOben = txtRandOben->text();
  f.RandLinks = txtRandLinks->text();
  f.RandRechts = txtRandRechts->text();
  f.RandUnten = txtRandUnten->text();
  f.Zeilenabstand = txtZeilenabstand->text();
  f.ZeilenProBlock = txtBlockZeilen->text();
  f.Blockabstand = txtBlockAbstand->text();
  f.Schattierung = kntrSchattierung->isChecked();
  f.Schattierfarbe = cboSchattierfarbe->Farbwert();
  f.Tabellen.clear();
  for (int i = 0; i < lstTabellen->count(); ++i) f.Tabellen << lstTabellen->item(i)->data(kTextRolle).toString();
  f.ZubehoerMenue = kntrZubehoer->isChecked();
  f.Programme.clear();
  for (int i = 0; i < lstProgramme->topLevelItemCount(); ++i)
    f.Programme << lstProgramme->topLevelItem(i)->data(0, kTextRolle).toString();
  f.UpdateAktiv = kntrUpdate->isChecked();
  f.UpdateTage = txtUpdateTage->value();
  f.UpdateServer = txtServer->text();
  f.Proxy = txtProxy->text();
  f.ProxyPort = txtPort->text();
  f.ProxyBenutzer = txtProxyName->text();
  f.ProxyKennwort = txtProxyKennw->text();
  f.AutoLogin = txtAutoLogin->text();
  f.AutoKennwort = txtAutoKennwort->text();
  return f;
}

void TfrmEinstellungen::Schliessen(int ergebnis) {
  if (!Formular().Schreiben()) return;
  done(ergebnis);
}

void TfrmEinstellungen::reject() { done(erAbgebrochen); }

void TfrmEinstellungen::Bearbeiten(bool tabelle, bool neu) {
  const int anzahl = tabelle ? lstTabellen->count() : lstProgramme->topLevelItemCount();
  if (neu && anzahl >= kListenHoechstzahl) {
    Meldung(ListeVollText(), mtInformation);
    return;
  }
  QListWidgetItem* tabellenZeile = tabelle ? lstTabellen->currentItem() : nullptr;
  QTreeWidgetItem* programmZeile = tabelle ? nullptr : lstProgramme->currentItem();
  if (!neu && !tabellenZeile && !programmZeile) return;
  QString text;
  if (neu) text = tabelle ? QStringLiteral("Vorgabe") : QString();
  else text = tabelle ? tabellenZeile->data(kTextRolle).toString() : programmZeile->data(0, kTextRolle).toString();
  if (!EintragBearbeiten || !EintragBearbeiten(tabelle, text)) return;
  if (tabelle) {
    if (neu) lstTabellen->addItem(TabellenZeile(text));
    else {
      tabellenZeile->setText(Feld(text, 0));
      tabellenZeile->setData(kTextRolle, text);
    }
  } else {
    if (neu) lstProgramme->addTopLevelItem(ProgrammZeile(text));
    else {
      programmZeile->setText(0, Feld(text, 0));
      programmZeile->setText(1, Feld(text, 1));
      programmZeile->setData(0, kTextRolle, text);
    }
  }
}

void TfrmEinstellungen::Entfernen(bool tabelle) {
  if (tabelle) delete lstTabellen->currentItem();
  else delete lstProgramme->currentItem();
}

int ZeigeEinstellungen(int seite, QWidget* eltern) {
  TfrmEinstellungen fenster(eltern);
  BeimMauszeiger(fenster);
  if (seite >= 0 && seite < fenster.Register1->count()) fenster.Register1->setCurrentIndex(seite);
  return fenster.exec();
}

void ZeigeSchriftarten(QWidget* eltern) { ZeigeModal<TfrmSchrift>(0, eltern); }
