#include "config/F_OLADateieinstellungen.h"

#include "core/U_OLA.h"
#include "base/F_Allgemein.h"
#include "base/U_Allgemein.h"
#include "config/F_AnmeldungBilder.h"
#include "base/U_Datum.h"
#include "base/U_Interaktion.h"

#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDate>
#include <QDateEdit>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QImageReader>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Item data of a rights entry: its tick while entry 0 hides it.
constexpr int kVerdeckterHaken = Qt::UserRole + 1;

constexpr int kBildGroesse = 64;
constexpr int kJpegQualitaet = 98;

// Day numbers count from 30.12.1899.
const QDate kNulltag(1899, 12, 30);
QDate AlsQDate(qint32 tag) { return kNulltag.addDays(tag); }
qint32 AlsTag(const QDate& datum) { return static_cast<qint32>(kNulltag.daysTo(datum)); }

// The last picture item when no own picture is shown: three bold words.
QPixmap BildLadenZeichnen() {
  QPixmap bild(kBildGroesse, kBildGroesse);
  bild.fill(Qt::white);
  QPainter zeichner(&bild);
  QFont schrift = zeichner.font();
  schrift.setPointSize(10);
  schrift.setBold(true);
  zeichner.setFont(schrift);
  zeichner.setPen(Qt::black);
  const int oberkante = QFontMetrics(schrift).ascent();
  zeichner.drawText(5, 3 + oberkante, QStringLiteral("eigenes"));
  zeichner.drawText(5, 23 + oberkante, QStringLiteral("Bild"));
  zeichner.drawText(5, 43 + oberkante, QStringLiteral("laden"));
  return bild;
}

QListWidgetItem* HakenEintrag(QListWidget& liste, const QString& text, bool an) {
  auto* eintrag = new QListWidgetItem(text, &liste);
  eintrag->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
  eintrag->setCheckState(an ? Qt::Checked : Qt::Unchecked);
  return eintrag;
}

std::vector<bool> Haken(const QListWidget& liste) {
  std::vector<bool> haken;
  for (int i = 0; i < liste.count(); ++i) haken.push_back(liste.item(i)->checkState() == Qt::Checked);
  return haken;
}

QLineEdit* Textfeld(int laenge, bool verdeckt = false) {
  auto* feld = new QLineEdit;
  feld->setMaxLength(laenge);
  if (verdeckt) feld->setEchoMode(QLineEdit::Password);
  return feld;
}

bool StandardEingabe(QWidget* eltern, const QString& titel, const QString& frage, QString& text, bool verdeckt) {
  QInputDialog dialog(eltern);
  dialog.setWindowTitle(titel);
  dialog.setLabelText(frage);
  dialog.setTextValue(text);
  dialog.setTextEchoMode(verdeckt ? QLineEdit::Password : QLineEdit::Normal);
  if (dialog.exec() != QDialog::Accepted) return false;
  text = dialog.textValue();
  return true;
}

}  // namespace

bool LadeBild(TBenutzer& benutzer, const QString& datei) {
  const QString endung = QFileInfo(datei).suffix().toUpper();
  if (endung != QLatin1String("BMP") && endung != QLatin1String("JPG") && endung != QLatin1String("JPEG")) return false;
  TWartefenster warten(QStringLiteral("Lade Bild"));
  QImageReader leser(datei);
  QImage bild = leser.read();
  bool ok = !bild.isNull();
  if (ok) {
    const int seite = std::max(bild.width(), bild.height());
    if (seite > kBildGroesse)
      bild = bild.scaled(bild.width() * kBildGroesse / seite, bild.height() * kBildGroesse / seite, Qt::KeepAspectRatio,
                         Qt::SmoothTransformation);
    QByteArray jpeg;
    QBuffer puffer(&jpeg);
    puffer.open(QIODevice::WriteOnly);
    ok = bild.convertToFormat(QImage::Format_RGB32).save(&puffer, "JPEG", kJpegQualitaet);
    if (ok) {
      benutzer.Bild = jpeg;
      benutzer.Bildindex = TBenutzer::EigenesBild;
    }
  }
  warten.Schliessen();
  if (!ok) Meldung(QStringLiteral("Das Bild \"%1\" konnte nicht geladen werden.").arg(datei), mtFehler);
  return ok;
}

TfrmOLADateiEinst::TfrmOLADateiEinst(TOLA& datenbank, QWidget* eltern) : QDialog(eltern), Daten(datenbank) {
  setWindowTitle(QStringLiteral("Dateioptionen und Benutzerverwaltung"));
  Eingabe = [this](const QString& titel, const QString& frage, QString& text, bool verdeckt) {
    return StandardEingabe(this, titel, frage, text, verdeckt);
  };
  BildWaehlen = [this] {
    return QFileDialog::getOpenFileName(
        this, QStringLiteral("Eigenes Bild laden (nur BMP und JPG möglich, optimal 64x64 Pixel)"), QString(),
        QStringLiteral("Bitmaps und JPEGs (*.bmp *.jpg *.jpeg);;Windows-Bitmaps (*.bmp);;JPEG-Grafikdatei (*.jpg "
                       "*.jpeg);;Alle Dateien (*)"));
  };

  regAuswahl = new QTabWidget;
  BaueEigenerZugang();
  BaueDateioptionen();
  BaueBenutzerprofile();
  BaueFtpZugang();

  befOK = new QPushButton(QStringLiteral("OK"));
  befOK->setDefault(true);
  befAbbrechen = new QPushButton(QStringLiteral("Abbrechen"));
  connect(befOK, &QPushButton::clicked, this, &TfrmOLADateiEinst::OK);
  connect(befAbbrechen, &QPushButton::clicked, this, &TfrmOLADateiEinst::reject);
  auto* knoepfe = new QVBoxLayout;
  knoepfe->addWidget(befOK);
  knoepfe->addWidget(befAbbrechen);
  knoepfe->addStretch();
  auto* rahmen = new QHBoxLayout(this);
  rahmen->addWidget(regAuswahl, 1);
  rahmen->addLayout(knoepfe);

  Fuellen();
  connect(regAuswahl, &QTabWidget::currentChanged, this, &TfrmOLADateiEinst::SeiteGewechselt);
  HinweiseUmwandeln(*this);
  SeiteGewechselt(regAuswahl->currentIndex());
}

TfrmOLADateiEinst::~TfrmOLADateiEinst() = default;

void TfrmOLADateiEinst::BaueEigenerZugang() {
  seiteEigener = new QWidget;
  grpPersLogin = new QGroupBox;
  bezPersLogin = new QLabel;
  txtPersKennw1 = Textfeld(TDateieinstellungen::kKennwortLaenge, true);
  txtPersKennw2 = Textfeld(TDateieinstellungen::kKennwortLaenge, true);
  cboPersBild = new QComboBox;
  lstPersSchutz = new QListWidget;
  auto* formular = new QFormLayout(grpPersLogin);
  formular->addRow(QStringLiteral("Benutzername:"), bezPersLogin);
  formular->addRow(QStringLiteral("Kennworteingabe:"), txtPersKennw1);
  formular->addRow(QStringLiteral("Kennwortbestätigung:"), txtPersKennw2);
  formular->addRow(QStringLiteral("Anmeldebild:"), cboPersBild);
  formular->addRow(new QLabel(QStringLiteral("Hinweis: Das Kennwort wird als MD5-Hash gespeichert.")));
  auto* schutz = new QGroupBox(QStringLiteral("Aktionen, die die wiederholte Eingabe des Login-Kennworts verlangen"));
  (new QVBoxLayout(schutz))->addWidget(lstPersSchutz);
  auto* seite = new QVBoxLayout(seiteEigener);
  seite->addWidget(grpPersLogin);
  seite->addWidget(schutz, 1);
  regAuswahl->addTab(seiteEigener, QStringLiteral("&Eigener Zugang"));
  connect(cboPersBild, &QComboBox::activated, this,
          [this](int eintrag) { BildGewaehlt(*cboPersBild, Daten.Eigener(), eintrag); });
}

void TfrmOLADateiEinst::BaueDateioptionen() {
  seiteDatei = new QWidget;
  txtDatBez = Textfeld(TDateieinstellungen::kTextLaenge);
  txtDatAutor = Textfeld(TDateieinstellungen::kTextLaenge);
  txtMGNFormat = new QSpinBox;
  txtMGNFormat->setRange(1, 5);
  kntrNullMeld = new QCheckBox(QStringLiteral("N&ullbeträge bei Mitgliedsbeitragseinzug melden"));
  kntrVerschleiert = new QCheckBox(QStringLiteral("Daten auch lokal verschleiert speichern"));
  kntrOhneIDs = new QCheckBox(QStringLiteral("Unbekannte Dateiobjekte abspeichern (Versionskompatibilität)"));
  kntrAustrListe = new QCheckBox(QStringLiteral("Liste ehemaliger Mitglieder führen (Archiv)"));
  txtAustrSyncTage = new QSpinBox;
  txtAustrSyncTage->setRange(0, 10000);
  txtAustrSyncTage->setSingleStep(100);
  auto* seite = new QFormLayout(seiteDatei);
  seite->addRow(QStringLiteral("Dateibeschreibung:"), txtDatBez);
  seite->addRow(QStringLiteral("Hauptanwender:"), txtDatAutor);
  for (QLineEdit* feld : {txtDatBez, txtDatAutor}) FeldbreiteZeichen(*feld, TDateieinstellungen::kTextLaenge);
  FeldbreiteZeichen(*txtMGNFormat, 3);
  FeldbreiteZeichen(*txtAustrSyncTage, 6);
  seite->addRow(QStringLiteral("Stellen der Mitgl.-Nr."), txtMGNFormat);
  for (QCheckBox* k : {kntrNullMeld, kntrVerschleiert, kntrOhneIDs, kntrAustrListe}) seite->addRow(k);
  auto* sync = new QLabel(QStringLiteral("Bei aktivem FTP-Verfahren keine Austritte hochladen, deren Austritt mehr als "
                                         "folgende Tage zurückliegt:"));
  sync->setWordWrap(true);
  seite->addRow(sync);
  seite->addRow(QString(), txtAustrSyncTage);
  regAuswahl->addTab(seiteDatei, QStringLiteral("&Dateieoptionen"));
}

void TfrmOLADateiEinst::BaueBenutzerprofile() {
  seiteBenutzer = new QWidget;
  regBenutzer = new QTabBar;
  regBenutzer->setMovable(true);
  regBenutzer->setExpanding(false);
  txtBenName = Textfeld(TDateieinstellungen::kTextLaenge);
  txtBenFunkt = Textfeld(TDateieinstellungen::kTextLaenge);
  lstBenRechte = new QListWidget;
  lstBenRechte->setMinimumWidth(380);
  lstBenRechte->setContextMenuPolicy(Qt::CustomContextMenu);
  cboBenBild = new QComboBox;
  txtBenDatum = new TDatumsfeld;
  txtBenDatum->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  txtBenDatum->setCalendarPopup(true);
  befBenNeu = new QPushButton(QStringLiteral("Neuer Benutzer..."));
  befBenEntf = new QPushButton(QStringLiteral("Benutzer entfernen"));
  befBenKennw = new QPushButton(QStringLiteral("Kennwort ändern..."));
  befBenVerwaiste = new QPushButton(QStringLiteral("Verwaiste.."));

  for (const TRechtEintrag& e : Rechteliste()) HakenEintrag(*lstBenRechte, e.Text, false);

  mnuRechte = new QMenu(this);
  QMenu* vorlagen = mnuRechte->addMenu(QStringLiteral("Rechte aus Vorlagen vergeben"));
  for (size_t i = 0; i < Rechtevorlagen().size(); ++i) {
    QAction* a = vorlagen->addAction(Rechtevorlagen()[i].Text);
    a->setData(static_cast<int>(i) + 1);
    connect(a, &QAction::triggered, this, [this, i] { RechteAusVorlage(static_cast<int>(i) + 1); });
  }
  mnuRechteVon = mnuRechte->addMenu(QStringLiteral("Rechte übernehmen von Benutzer"));
  connect(mnuRechte, &QMenu::aboutToShow, this, &TfrmOLADateiEinst::RechteMenueAufbauen);
  connect(lstBenRechte, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { mnuRechte->popup(lstBenRechte->viewport()->mapToGlobal(p)); });

  auto* gruppe = new QGroupBox(QStringLiteral("Benutzerlogin und Rechtevergabe"));
  auto* links = new QFormLayout;
  links->addRow(QStringLiteral("Vollständiger Name:"), txtBenName);
  links->addRow(QStringLiteral("Funktion im Verein:"), txtBenFunkt);
  links->addRow(QStringLiteral("Anmeldebild:"), cboBenBild);
  links->addRow(QStringLiteral("Gültigkeit bis:"), txtBenDatum);
  auto* knoepfe = new QVBoxLayout;
  for (QPushButton* b : {befBenNeu, befBenEntf, befBenKennw, befBenVerwaiste}) knoepfe->addWidget(b);
  knoepfe->addStretch();
  links->addRow(knoepfe);
  auto* rechte = new QGroupBox(QStringLiteral("Rechte des Benutzers"));
  (new QVBoxLayout(rechte))->addWidget(lstBenRechte);
  auto* inhalt = new QHBoxLayout;
  inhalt->addLayout(links);
  inhalt->addWidget(rechte, 1);
  auto* g = new QVBoxLayout(gruppe);
  g->addWidget(regBenutzer);
  g->addLayout(inhalt);
  (new QVBoxLayout(seiteBenutzer))->addWidget(gruppe);
  regAuswahl->addTab(seiteBenutzer, QStringLiteral("&Benutzerprofile"));

  connect(regBenutzer, &QTabBar::currentChanged, this, [this](int) {
    if (FFuellt) return;
    BenutzerSpeichern();
    BenutzerAnzeigen();
  });
  connect(regBenutzer, &QTabBar::tabMoved, this, [this](int von, int nach) { Daten.Verschiebe(von, nach); });
  connect(lstBenRechte, &QListWidget::itemChanged, this, [this] { RechteAbhaengigkeit(); });
  connect(cboBenBild, &QComboBox::activated, this,
          [this](int eintrag) { BildGewaehlt(*cboBenBild, FGezeigt, eintrag); });
  connect(befBenNeu, &QPushButton::clicked, this, &TfrmOLADateiEinst::NeuerBenutzer);
  connect(befBenEntf, &QPushButton::clicked, this, &TfrmOLADateiEinst::EntferneBenutzer);
  connect(befBenKennw, &QPushButton::clicked, this, &TfrmOLADateiEinst::KennwortAendern);
  connect(befBenVerwaiste, &QPushButton::clicked, this, [this] { Meldung(Daten.VerwaisteText(), mtInformation); });
}

void TfrmOLADateiEinst::BaueFtpZugang() {
  seiteFtp = new QWidget;
  txtFTPServ = Textfeld(TDateieinstellungen::kTextLaenge);
  txtFTPName = Textfeld(TDateieinstellungen::kTextLaenge);
  txtFTPKenn = Textfeld(TDateieinstellungen::kTextLaenge, true);
  kntrFTPDeaktivieren = new QCheckBox(QStringLiteral("FTP-Zugriff temporär deaktivieren"));
  kntrFTPUnverschluesselt = new QCheckBox(QStringLiteral("Unverschlüsselte Verbindung erlauben"));
  bezFTPVerbindung = new QLabel;
  bezFTPVerbindung->setWordWrap(true);
  befFTPVerbindung = new QPushButton(QStringLiteral("Verbindung prüfen"));
  txtFTPDatei = Textfeld(TDateieinstellungen::kTextLaenge);
  bezFTPDat = new QLabel;
  befFTPSchluessel = new QPushButton(QStringLiteral("Schlüssel..."));
  kntrAufFTPLaden = new QCheckBox(QStringLiteral("Nach Schließen dieses Fensters Online-Datenbank neu generieren"));
  mnuFTPSchluessel = new QMenu(this);
  actNeuerSchluessel = mnuFTPSchluessel->addAction(QStringLiteral("Neuen Schlüssel erzeugen"));
  actSchluesselEntfernen = mnuFTPSchluessel->addAction(QStringLiteral("Schlüssel entfernen"));

  auto* zugang = new QGroupBox(QStringLiteral("Server und Zugangsdaten"));
  auto* z = new QFormLayout(zugang);
  z->addRow(QStringLiteral("Adresse:"), txtFTPServ);
  z->addRow(QStringLiteral("Benutzername:"), txtFTPName);
  z->addRow(QStringLiteral("Kennwort:"), txtFTPKenn);
  z->addRow(kntrFTPDeaktivieren);
  z->addRow(kntrFTPUnverschluesselt);
  auto* verbindung = new QHBoxLayout;
  verbindung->addWidget(bezFTPVerbindung, 1);
  verbindung->addWidget(befFTPVerbindung);
  z->addRow(verbindung);
  auto* datei = new QGroupBox(QStringLiteral("Dateiname und Verschleierung der Online-Mitgliederliste"));
  auto* d = new QFormLayout(datei);
  d->addRow(QStringLiteral("Datei auf FTP-Server:"), txtFTPDatei);
  auto* schluessel = new QHBoxLayout;
  schluessel->addWidget(bezFTPDat, 1);
  schluessel->addWidget(befFTPSchluessel);
  d->addRow(QStringLiteral("Schlüssel erstellt am:"), schluessel);
  auto* hinweis = new QLabel(QStringLiteral(
      "Die Verschleierung mit dem Schlüssel hält Neugierige ab, schützt aber nicht vor einem entschlossenen Leser; "
      "geschützt wird die Online-Mitgliederliste durch die verschlüsselte Verbindung (TLS) und die Zugriffsrechte "
      "auf dem Server."));
  hinweis->setWordWrap(true);
  d->addRow(hinweis);
  auto* seite = new QVBoxLayout(seiteFtp);
  seite->addWidget(zugang);
  seite->addWidget(datei);
  seite->addWidget(kntrAufFTPLaden);
  seite->addStretch();
  regAuswahl->addTab(seiteFtp, QStringLiteral("&FTP-Zugang"));

  connect(befFTPSchluessel, &QPushButton::clicked, this, [this] { mnuFTPSchluessel->popup(QCursor::pos()); });
  connect(actNeuerSchluessel, &QAction::triggered, this, &TfrmOLADateiEinst::NeuerSchluessel);
  connect(actSchluesselEntfernen, &QAction::triggered, this, &TfrmOLADateiEinst::SchluesselEntfernen);
  connect(kntrAufFTPLaden, &QCheckBox::clicked, this, &TfrmOLADateiEinst::AufFtpLadenGeklickt);
  connect(kntrFTPUnverschluesselt, &QCheckBox::clicked, this, &TfrmOLADateiEinst::UnverschluesseltGeklickt);
  connect(befFTPVerbindung, &QPushButton::clicked, this, &TfrmOLADateiEinst::VerbindungPruefen);
}

void TfrmOLADateiEinst::FuelleBildbox(QComboBox& box) {
  box.setIconSize(QSize(kBildGroesse, kBildGroesse));
  for (int i = 0; i < TBenutzer::Listenbilder; ++i) {
    QPixmap bild(kBildGroesse, kBildGroesse);
    bild.fill(Qt::white);
    QPainter(&bild).drawPixmap(0, 0, Listenbild(i));
    box.addItem(QIcon(bild), QStringLiteral("Intern %1").arg(i));
  }
  box.addItem(QIcon(BildLadenZeichnen()), QStringLiteral("Eigenes"));
}

void TfrmOLADateiEinst::Fuellen() {
  FFuellt = true;
  const TSeiten& s = Daten.Seiten;
  regAuswahl->setTabVisible(regAuswahl->indexOf(seiteEigener), s.Eigener);
  regAuswahl->setTabVisible(regAuswahl->indexOf(seiteDatei), s.Datei);
  regAuswahl->setTabVisible(regAuswahl->indexOf(seiteBenutzer), s.Benutzer);
  regAuswahl->setTabVisible(regAuswahl->indexOf(seiteFtp), s.Ftp);
  for (int i = 0; i < regAuswahl->count(); ++i)
    if (regAuswahl->isTabVisible(i)) {
      regAuswahl->setCurrentIndex(i);
      break;
    }

  FuelleBildbox(*cboPersBild);
  FuelleBildbox(*cboBenBild);
  for (int i = 0; i < Daten.Benutzer.Anzahl(); ++i) regBenutzer->addTab(Daten.Benutzer[i].Name);
  regBenutzer->setCurrentIndex(0);

  const TBenutzer* eigener = Daten.Eigener();
  grpPersLogin->setTitle(QStringLiteral("Login von ") + (eigener ? eigener->VollerName : QString()));
  bezPersLogin->setText(eigener ? eigener->Name : QString());
  txtPersKennw1->setText(Daten.Kennwort1);
  txtPersKennw2->setText(Daten.Kennwort2);
  for (size_t i = 0; i < Schutzliste().size(); ++i) HakenEintrag(*lstPersSchutz, Schutzliste()[i].Text, Daten.Schutz[i]);

  txtDatBez->setText(Daten.Dateibeschreibung);
  txtDatAutor->setText(Daten.Hauptanwender);
  txtMGNFormat->setValue(Daten.MGNStellen);
  kntrNullMeld->setChecked(Daten.NullbetraegeMelden);
  kntrVerschleiert->setChecked(Daten.Verschleiert);
  kntrOhneIDs->setChecked(Daten.FremdfelderSpeichern);
  kntrAustrListe->setChecked(Daten.ArchivFuehren);
  txtAustrSyncTage->setValue(Daten.AustrittSyncTage);

  txtFTPServ->setText(Daten.FtpServer);
  txtFTPName->setText(Daten.FtpBenutzername);
  txtFTPKenn->setText(Daten.FtpKennwort);
  txtFTPDatei->setText(Daten.FtpDatei);
  kntrFTPDeaktivieren->setChecked(Daten.FtpDeaktiviert);
  kntrFTPUnverschluesselt->setChecked(Daten.FtpUnverschluesselt);
  bezFTPVerbindung->setText(VerbindungsText(Daten.Datenbank.FtpDaten.Verbindungsstand));
  bezFTPDat->setText(SchluesselText(Daten.Datenbank.FtpDaten));
  FFuellt = false;
}

void TfrmOLADateiEinst::ZeigeBild(QComboBox& box, const TBenutzer* benutzer) {
  const int letzter = box.count() - 1;
  if (!benutzer) return;
  QPixmap eigenes(kBildGroesse, kBildGroesse);
  eigenes.fill(Qt::white);
  QPixmap bild;
  if (!benutzer->Bild.isEmpty() && Bild64(*benutzer, bild, true)) QPainter(&eigenes).drawPixmap(0, 0, bild);
  else eigenes = BildLadenZeichnen();
  box.setItemIcon(letzter, QIcon(eigenes));
  box.setCurrentIndex(std::clamp(Bildeintrag(*benutzer), 0, letzter));
  // With a list picture chosen, the last item invites to load one.
  if (box.currentIndex() != letzter) box.setItemIcon(letzter, QIcon(BildLadenZeichnen()));
}

void TfrmOLADateiEinst::BildGewaehlt(QComboBox& box, TBenutzer* benutzer, int eintrag) {
  if (!benutzer) return;
  const int letzter = box.count() - 1;
  if (eintrag == letzter) {
    const QString datei = BildWaehlen ? BildWaehlen() : QString();
    if (!datei.isEmpty()) LadeBild(*benutzer, datei);
    // A cancelled dialog or an unreadable file leaves the choice as it was.
    ZeigeBild(box, benutzer);
    return;
  }
  benutzer->SetzeBildindex(eintrag);
  box.setItemIcon(letzter, QIcon(BildLadenZeichnen()));
}

void TfrmOLADateiEinst::SeiteGewechselt(int seite) {
  if (FLetzteSeite >= 0 && regAuswahl->widget(FLetzteSeite) == seiteBenutzer) BenutzerSpeichern();
  FLetzteSeite = seite;
  QWidget* neu = regAuswahl->widget(seite);
  if (neu == seiteEigener) ZeigeBild(*cboPersBild, Daten.Eigener());
  if (neu == seiteBenutzer) {
    FGezeigt = nullptr;
    BenutzerAnzeigen();
  }
}

void TfrmOLADateiEinst::BenutzerAnzeigen() {
  const int tab = regBenutzer->currentIndex();
  FGezeigt = (tab >= 0 && tab < Daten.Benutzer.Anzahl()) ? &Daten.Benutzer[tab] : nullptr;
  FFuellt = true;
  if (FGezeigt) {
    const TBenutzerAnsicht a = BenutzerAnsicht(*FGezeigt);
    txtBenName->setText(a.VollerName);
    txtBenFunkt->setText(a.Funktion);
    txtBenDatum->setDate(AlsQDate(a.GueltigBis));
    for (int i = 0; i < lstBenRechte->count() && i < static_cast<int>(a.Rechte.size()); ++i) {
      QListWidgetItem* e = lstBenRechte->item(i);
      e->setCheckState(a.Rechte[i] ? Qt::Checked : Qt::Unchecked);
      e->setFlags(e->flags() | Qt::ItemIsEnabled);
    }
    lstBenRechte->setEnabled(a.RechteBearbeitbar);
    ZeigeBild(*cboBenBild, FGezeigt);
  }
  befBenKennw->setEnabled(Daten.Aenderbar(tab));
  befBenEntf->setEnabled(Daten.Aenderbar(tab));
  FFuellt = false;
  RechteAbhaengigkeit();
}

void TfrmOLADateiEinst::BenutzerSpeichern() {
  if (!FGezeigt) return;
  TBenutzerAnsicht a;
  a.VollerName = txtBenName->text();
  a.Funktion = txtBenFunkt->text();
  a.GueltigBis = AlsTag(txtBenDatum->date());
  a.Bildeintrag = cboBenBild->currentIndex();
  a.Rechte = GespeicherteRechte();
  // The own picture needs its picture data; without it the choice stays.
  if (a.Bildeintrag == TBenutzer::Listenbilder && FGezeigt->Bild.isEmpty()) a.Bildeintrag = Bildeintrag(*FGezeigt);
  SpeichereAnsicht(a, *FGezeigt);
}

void TfrmOLADateiEinst::RechteAbhaengigkeit() {
  if (FFuellt) return;
  std::vector<bool> haken = Haken(*lstBenRechte);
  const std::vector<bool> aktiv = ::RechteAbhaengigkeit(haken);
  FFuellt = true;
  for (int i = 0; i < lstBenRechte->count(); ++i) {
    QListWidgetItem* e = lstBenRechte->item(i);
    // A governed entry shows unticked while entry 0 is off, but keeps the
    // tick it had; enabled again it shows that tick. Storing takes the kept
    // tick, so that the window never drops a right it could not show.
    const bool warAktiv = e->flags().testFlag(Qt::ItemIsEnabled);
    if (!aktiv[i] && warAktiv) e->setData(kVerdeckterHaken, e->checkState() == Qt::Checked);
    if (aktiv[i] && !warAktiv) haken[i] = e->data(kVerdeckterHaken).toBool();
    e->setCheckState(haken[i] ? Qt::Checked : Qt::Unchecked);
    e->setFlags(aktiv[i] ? (e->flags() | Qt::ItemIsEnabled) : (e->flags() & ~Qt::ItemIsEnabled));
  }
  FFuellt = false;
}

std::vector<bool> TfrmOLADateiEinst::GespeicherteRechte() const {
  std::vector<bool> haken = Haken(*lstBenRechte);
  for (int i = 0; i < lstBenRechte->count(); ++i) {
    const QListWidgetItem* e = lstBenRechte->item(i);
    if (!e->flags().testFlag(Qt::ItemIsEnabled)) haken[i] = e->data(kVerdeckterHaken).toBool();
  }
  return haken;
}

void TfrmOLADateiEinst::RechteMenueAufbauen() {
  mnuRechteVon->clear();
  for (int i = 0; i < Daten.Benutzer.Anzahl(); ++i) {
    if (i == regBenutzer->currentIndex()) continue;
    const TBenutzer& b = Daten.Benutzer[i];
    QAction* a = mnuRechteVon->addAction(QStringLiteral("%1 (%2)").arg(b.Name, b.VollerName));
    connect(a, &QAction::triggered, this, [this, i] { RechteVonBenutzer(i); });
  }
}

void TfrmOLADateiEinst::RechteVonBenutzer(int index) {
  if (!FGezeigt || index < 0 || index >= Daten.Benutzer.Anzahl()) return;
  BenutzerSpeichern();
  FGezeigt->Rechte = FGezeigt->IstAdmin() ? Recht::Alle : Daten.Benutzer[index].Rechte;
  BenutzerAnzeigen();
}

void TfrmOLADateiEinst::RechteAusVorlage(int vorlage) {
  if (!FGezeigt || vorlage < 1 || vorlage > static_cast<int>(Rechtevorlagen().size())) return;
  BenutzerSpeichern();
  FGezeigt->Rechte = FGezeigt->IstAdmin() ? Recht::Alle : Rechtevorlagen()[vorlage - 1].Rechte;
  BenutzerAnzeigen();
}

void TfrmOLADateiEinst::NeuerBenutzer() {
  BenutzerSpeichern();
  QString name = QStringLiteral("Benutzername");
  if (!Eingabe(QStringLiteral("Benutzer anlegen"),
               QStringLiteral("Bitte geben Sie einen eindeutigen Login-Namen des neuen Benutzers an!"), name, false))
    return;
  int index = -1;
  const QString fehler = Daten.NeuerBenutzer(name, index);
  if (!fehler.isEmpty()) {
    Meldung(fehler, mtFehler);
    if (index >= 0) regBenutzer->setCurrentIndex(index);
    return;
  }
  FFuellt = true;
  regBenutzer->addTab(Daten.Benutzer[index].Name);
  regBenutzer->setCurrentIndex(index);
  FFuellt = false;
  BenutzerAnzeigen();
  txtBenName->setFocus();
}

void TfrmOLADateiEinst::EntferneBenutzer() {
  const int tab = regBenutzer->currentIndex();
  if (tab <= 0) return;
  int art = mtInformation;
  const QString verboten = Daten.EntfernenVerboten(tab, art);
  if (!verboten.isEmpty()) {
    Meldung(verboten, art);
    return;
  }
  if (Meldung(QStringLiteral("Benutzer wirklich löschen?"), mtFrage, kJa | kNein, 2) != erJa) return;
  FGezeigt = nullptr;
  Daten.Entferne(tab);
  FFuellt = true;
  regBenutzer->removeTab(tab);
  regBenutzer->setCurrentIndex(std::min(tab, regBenutzer->count() - 1));
  FFuellt = false;
  BenutzerAnzeigen();
}

void TfrmOLADateiEinst::KennwortAendern() {
  if (!FGezeigt) return;
  QString kennwort;
  if (!Eingabe(QStringLiteral("Kennwort festlegen"),
               QStringLiteral("Bitte geben Sie das neue Kennwort für ") + FGezeigt->VollerName + QStringLiteral(" an!"),
               kennwort, true))
    return;
  if (const QString meldung = ZeichenNichtSpeicherbar(kennwort, QStringLiteral("Kennwort")); !meldung.isEmpty()) {
    Meldung(meldung + QStringLiteral(" Das Kennwort wurde nicht geändert."), mtFehler);
    return;
  }
  FGezeigt->SetzeKennwort(kennwort);
}

void TfrmOLADateiEinst::NeuerSchluessel() {
  if (Meldung(QStringLiteral("Wenn Sie einen neuen Schlüssel erzeugen, werden die OLA-Dateien künftig mit einem neuen "
                             "Schlüssel ver- und entschlüsselt. Dateien, die mit einem anderen Schlüssel übertragen "
                             "wurden, können somit nicht mehr entschlüsselt werden."),
              mtFrage, kJa | kNein, 2) != erJa)
    return;
  ErzeugeSchluessel(Daten.Datenbank);
  bezFTPDat->setText(SchluesselText(Daten.Datenbank.FtpDaten));
}

void TfrmOLADateiEinst::SchluesselEntfernen() {
  if (Meldung(QStringLiteral("Hiermit wird der Schlüssel entfernt."), mtFrage, kJa | kNein, 2) != erJa) return;
  EntferneSchluessel(Daten.Datenbank);
  bezFTPDat->setText(SchluesselText(Daten.Datenbank.FtpDaten));
}

void TfrmOLADateiEinst::AufFtpLadenGeklickt(bool an) {
  if (!an || Daten.Datenbank.FtpDaten.IstReserviert()) return;
  const int antwort = Meldung(
      QStringLiteral("Achtung: Hierdurch wird die Version auf dem Server überschrieben\r\nund eine mögliche Reservierung "
                     "anderer Teilnehmer aufgehoben.\r\n\r\nTip: Wenn Sie vorher ausspeichern, stellen Sie sicher, daß "
                     "kein anderer\r\nTeilnehmer aus seiner Reservierung rausfliegt. Gibt es keine anderen\r\n"
                     "schreibberechtigten Teilnehmer, ist dieser Hinweis überflüssig."),
      mtWarnung, kOK | kAbbrechen, 2);
  if (antwort != erOK) kntrAufFTPLaden->setChecked(false);
}

void TfrmOLADateiEinst::UnverschluesseltGeklickt(bool an) {
  if (!an) return;
  if (Meldung(UnverschluesseltFrage(), mtWarnung, kJa | kNein, 2) != erJa) kntrFTPUnverschluesselt->setChecked(false);
}

void TfrmOLADateiEinst::VerbindungPruefen() {
  FelderInDaten();
  bezFTPVerbindung->setText(Daten.VerbindungPruefen());
}

void TfrmOLADateiEinst::FelderInDaten() {
  Daten.Kennwort1 = txtPersKennw1->text();
  Daten.Kennwort2 = txtPersKennw2->text();
  Daten.Schutz = Haken(*lstPersSchutz);
  Daten.Dateibeschreibung = txtDatBez->text();
  Daten.Hauptanwender = txtDatAutor->text();
  Daten.MGNStellen = txtMGNFormat->value();
  Daten.NullbetraegeMelden = kntrNullMeld->isChecked();
  Daten.Verschleiert = kntrVerschleiert->isChecked();
  Daten.FremdfelderSpeichern = kntrOhneIDs->isChecked();
  Daten.ArchivFuehren = kntrAustrListe->isChecked();
  Daten.AustrittSyncTage = txtAustrSyncTage->value();
  Daten.FtpServer = txtFTPServ->text();
  Daten.FtpBenutzername = txtFTPName->text();
  Daten.FtpKennwort = txtFTPKenn->text();
  Daten.FtpDatei = txtFTPDatei->text();
  Daten.FtpDeaktiviert = kntrFTPDeaktivieren->isChecked();
  Daten.FtpUnverschluesselt = kntrFTPUnverschluesselt->isChecked();
  Daten.NeuGenerieren = kntrAufFTPLaden->isChecked();
}

void TfrmOLADateiEinst::OK() {
  BenutzerSpeichern();
  FelderInDaten();
  if (!Daten.Uebernehmen()) return;
  FGezeigt = nullptr;
  accept();
}

void TfrmOLADateiEinst::reject() {
  if (txtPersKennw1->text() != txtPersKennw2->text()) {
    Meldung(QStringLiteral("Die Kennwortbestätigung stimmt nicht mit dem Kennwort überein. Bitte geben Sie beides neu ein!"),
            mtInformation);
    return;
  }
  QDialog::reject();
}

TDateieinstellungenErgebnis ZeigeDateieinstellungen(TOLA& datenbank, QWidget* eltern) {
  TfrmOLADateiEinst fenster(datenbank, eltern);
  BeimMauszeiger(fenster);
  TDateieinstellungenErgebnis ergebnis;
  ergebnis.Bestaetigt = fenster.exec() == QDialog::Accepted;
  ergebnis.NeuGenerieren = fenster.kntrAufFTPLaden->isChecked();
  return ergebnis;
}
