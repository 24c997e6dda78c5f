#include "payments/F_SEPA.h"

#include "core/U_Benutzer.h"
#include "core/U_Mitglied.h"
#include "core/U_OLA.h"
#include "lists/F_Druck.h"
#include "lists/F_Selektion.h"
#include "lists/F_Tabelle.h"
#include "lists/U_Tabelle.h"
#include "lists/F_TabelleDrucken.h"
#include "payments/F_BankInfo.h"
#include "payments/F_SEPADialoge.h"
#include "payments/F_SEPAImport.h"
#include "payments/U_SEPAListe.h"
#include "payments/SEPADirectDebit.h"
#include "payments/U_Bank.h"
#include "payments/U_SEPA.h"
#include "payments/U_SEPAFormular.h"
#include "payments/U_SEPAPruefung.h"
#include "config/F_Einstellungen.h"
#include "base/F_Allgemein.h"
#include "core/U_AktDatenbank.h"
#include "base/U_Datum.h"
#include "base/U_Interaktion.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QLocale>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QWheelEvent>

#include <cmath>
#include <optional>

namespace {

void Fehler(const QString& text) { Meldung(text, mtFehler, kOK, 1); }

// "Mo., 16.12.2024" as the first status panel shows today.
QString HeuteText() {
  return QLocale(QLocale::German).toString(DatumNachTag(Heute()), QStringLiteral("ddd, dd.MM.yyyy"));
}

const QString kRokFilter = QStringLiteral("SEPA-Lastschriften (*.rok)");
const QString kAlleFilter = QStringLiteral("Alle Dateien (*)");

}  // namespace

TfrmSEPA::TfrmSEPA(TOLA& datenbank, QWidget* eltern) : TfrmBuchungsfenster(eltern), FDatenbank(datenbank) {
  setWindowTitle(QStringLiteral("SEPA-Lastschriftenverwaltung ROK"));
  DateiDialog = [this](const QString& titel, const QStringList& filter, const QString& endung,
                       const QString& vorschlag, bool speichern, int& gewaehlt) {
    return StandardDateiDialog(titel, filter, 0, endung, vorschlag, speichern, &gewaehlt);
  };
  NummerEingabe = [this](QString& eingabe) {
    bool ok = false;
    eingabe = QInputDialog::getText(
        this, QStringLiteral("Mitglied einfügen"),
        QStringLiteral("Geben Sie bitte die Nummer des Mitglieds an, welches Sie einfügen möchten!"),
        QLineEdit::Normal, eingabe, &ok);
    return ok;
  };
  BaueFormular();
  BaueMenues();
  VerbindeFelder();
  FSuchen = new TfrmSEPASuchen([this](const QString& text, TSuchart art) { return Suche(text, int(art)); }, this);
  Aktualisieren();
}

TfrmSEPA::~TfrmSEPA() = default;

// ---- building ---------------------------------------------------------------------------

void TfrmSEPA::BaueFormular() {
  QWidget* mitte = BaueRahmen();
  txtName = Feld(fraFormular, SepaFormular::NameLaenge);
  txtIBAN = Feld(fraFormular, SepaFormular::IBANLaenge);
  txtMand = Feld(fraFormular, SepaFormular::MandatLaenge);
  txtBetr = Feld(fraFormular, SepaFormular::BetragLaenge);
  txtDate = Feld(fraFormular, SepaFormular::DatumLaenge);
  txtDate->setPlaceholderText(QStringLiteral("TT.MM.JJJJ"));
  txtText = new QPlainTextEdit(fraFormular);
  txtText->setTabChangesFocus(true);
  txtKRef = Feld(fraFormular, SepaFormular::KundenreferenzLaenge);
  lblZweck = new QLabel(ZweckBeschriftung(0), fraFormular);

  auto* raster = new QGridLayout(fraFormular);
  raster->addWidget(new QLabel(QStringLiteral("Kontoinhaber"), fraFormular), 0, 0);
  raster->addWidget(txtName, 0, 1, 1, 3);
  raster->addWidget(new QLabel(QStringLiteral("IBAN"), fraFormular), 1, 0);
  raster->addWidget(txtIBAN, 1, 1, 1, 3);
  raster->addWidget(new QLabel(QStringLiteral("Geldinstitut"), fraFormular), 2, 0);
  raster->addWidget(txtBank, 2, 1, 1, 3);
  raster->addWidget(new QLabel(QStringLiteral("Mandatsreferenznummer"), fraFormular), 3, 0);
  raster->addWidget(txtMand, 3, 1);
  raster->addWidget(new QLabel(QStringLiteral("Mandatsdatum:"), fraFormular), 3, 2);
  raster->addWidget(txtDate, 3, 3);
  raster->addWidget(new QLabel(QStringLiteral("Euro-Betrag"), fraFormular), 4, 0);
  raster->addWidget(txtBetr, 4, 1);
  raster->addWidget(new QLabel(QStringLiteral("Kundenreferenznummer"), fraFormular), 4, 2);
  raster->addWidget(txtKRef, 4, 3);
  raster->addWidget(lblZweck, 5, 0, 1, 4);
  raster->addWidget(txtText, 6, 0, 1, 4);
  raster->setColumnStretch(1, 1);
  raster->setColumnStretch(3, 1);

  BaueLeiste(mitte);
  befMitglied = Knopf(QStringLiteral("Mitglied einfügen"), mitte);
  befAktuellesMitglied = Knopf(QStringLiteral("Aktuelles Mitglied aus OLA übernehmen"), mitte);
  befXML = Knopf(QStringLiteral("XML-Datei erzeugen"), mitte);

  OrdneAn(mitte,
          {befVorherige, befNaechste, befSpeichern, befNeueBuchung, befLoeschen, befMitglied, befAktuellesMitglied,
           befSuchen, befSortieren, befStammdaten, befDrucken, befXML},
          4);

  stbDatum = new QLabel(this);
  stbSumme = new QLabel(this);
  stbHilfe = new QLabel(QStringLiteral("Kurzhilfe"), this);
  statusBar()->addWidget(stbDatum);
  statusBar()->addWidget(stbSumme);
  statusBar()->addWidget(stbHilfe, 1);
  resize(720, 520);
}

void TfrmSEPA::BaueMenues() {
  QMenu* datei = menuBar()->addMenu(QStringLiteral("&Datei"));
  datei->addAction(QStringLiteral("&Neu..."), this, [this] { Geschuetzt([this] { Neu(); }); });
  BaueDateiMenue(datei, QStringLiteral("&Drucken..."));
  QMenu* bearbeiten = menuBar()->addMenu(QStringLiteral("&Bearbeiten"));
  BaueBearbeitenMenue(bearbeiten, QStringLiteral("Nächste"), QStringLiteral("Vorherige"));
  bearbeiten->addSeparator();
  bearbeiten->addAction(QStringLiteral("Mitglied per Nummer aus OLA einfügen..."), this, [this] {
    Geschuetzt([this] { MitgliedPerNummer(); });
  })->setShortcut(Qt::Key_F11);
  bearbeiten->addAction(QStringLiteral("Angezeigtes Mitglied aus OLA einfügen..."), this, [this] {
    Geschuetzt([this] { AngezeigtesMitgliedEinfuegen(); });
  })->setShortcut(Qt::Key_F12);
  bearbeiten->addSeparator();
  QMenu* sortieren = bearbeiten->addMenu(QStringLiteral("Datenbank s&ortieren"));
  for (int schluessel = 1; schluessel <= 6; ++schluessel)
    sortieren->addAction(SortierText(schluessel), this, [this, schluessel] {
      Geschuetzt([this, schluessel] { Sortiere(schluessel); });
    });

  QMenu* extras = menuBar()->addMenu(QStringLiteral("E&xtras"));
  extras->addAction(QStringLiteral("&Bankverbindungen prüfen..."), this, [this] { Geschuetzt([this] { PruefeBankverbindungen(); }); });
  extras->addAction(QStringLiteral("XML-Datei erzeugen..."), this, [this] { Geschuetzt([this] { ErzeugeXMLDatei(); }); });
  extras->addSeparator();
  extras->addAction(QStringLiteral("B&ankenverzeichnis..."), this, [this] { ZeigeBankverzeichnis(); });
  extras->addAction(QStringLiteral("S&chriftarten..."), this, [this] { ZeigeSchriftarten(this); });
  BaueOlaEintrag();
}

void TfrmSEPA::VerbindeFelder() {
  for (QLineEdit* feld : {txtName, txtIBAN, txtMand, txtBetr, txtDate, txtKRef})
    connect(feld, &QLineEdit::textChanged, this, [this] { FormularGeaendert(); });
  connect(txtText, &QPlainTextEdit::textChanged, this, [this] { FormularGeaendert(); });
  connect(txtIBAN, &QLineEdit::textEdited, this, [this] { IBANAnzeigen(); });
  connect(befMitglied, &QPushButton::clicked, this, [this] { Geschuetzt([this] { MitgliedPerNummer(); }); });
  connect(befAktuellesMitglied, &QPushButton::clicked, this, [this] { Geschuetzt([this] { AngezeigtesMitgliedEinfuegen(); }); });
  connect(befXML, &QPushButton::clicked, this, [this] { Geschuetzt([this] { ErzeugeXMLDatei(); }); });
}

// ---- start ------------------------------------------------------------------------------

bool TfrmSEPA::Starte(int modus) {
  switch (modus) {
    case ssOeffnen: return Oeffnen();
    case ssAnlegen: return Neu();
    case ssTestlauf:
    case ssBeitraege:
    case ssSonderbuchungen: return BeitragsLauf(modus);
    default: return false;
  }
}

bool TfrmSEPA::Starte(std::unique_ptr<TSepa> sepa) {
  if (!sepa) return false;
  FBearbeitung.reset();
  if (FSepa) FSepa->Schliessen();
  FSepa = std::move(sepa);
  FBearbeitung = std::make_unique<TSepaBearbeitung>(*FSepa, [this](const QString& iban) { return IBANFragen(iban); });
  Aktualisieren();
  stbDatum->setText(HeuteText());
  show();
  raise();
  txtName->setFocus();
  return true;
}

bool TfrmSEPA::BeitragsLauf(int modus) {
  TBuchungslistenErgebnis ergebnis;
  std::unique_ptr<TSepa> sepa;
  std::optional<TWartefenster> warten;
  if (modus == ssTestlauf) {
    const int antwort = FrageAlleOderSelektierte(FDatenbank);
    if (antwort == 0) return false;
    warten.emplace(QStringLiteral("Erstelle Mitgliedsbeiträge"));
    sepa = ErstelleEinzug(FDatenbank, Testlauf(FDatenbank, antwort == 2), ergebnis);
  } else {
    std::unique_ptr<TfrmSEPAEinzugBasis> dialog;
    if (modus == ssBeitraege)
      dialog = std::make_unique<TfrmSEPAImportOLA>(FDatenbank, this);
    else
      dialog = std::make_unique<TfrmSEPAImportOLASonder>(FDatenbank, this);
    if (dialog->exec() != QDialog::Accepted) return false;
    const TEinzugWahl wahl = dialog->Wahl();
    const QString datei = NeueDateiFragen(wahl.Beschreibung + QStringLiteral(" - ") + wahl.Kontoschluessel);
    if (datei.isEmpty()) return false;
    TEinzug einzug;
    if (modus == ssBeitraege) {
      einzug = Beitragseinzug(datei, wahl.Beschreibung, wahl.Vorlage, wahl.Kontoschluessel);
      einzug.Parameter.Rechendatum = wahl.Rechendatum;
      einzug.Parameter.GanzesJahr = wahl.GanzesJahr;
      einzug.Parameter.VorlaeufigSetzen = wahl.VorlaeufigSetzen;
      einzug.Parameter.Kontoauswahl = wahl.Kontoauswahl;
      einzug.Parameter.NurSelektierte = wahl.NurSelektierte;
    } else {
      einzug = Sonderbuchung(datei, wahl.Beschreibung, wahl.Vorlage, wahl.Kontoschluessel,
                             static_cast<float>(wahl.BetragProPerson), wahl.Kontoauswahl, wahl.NurSelektierte);
    }
    warten.emplace(modus == ssBeitraege ? QStringLiteral("Erstelle Mitgliedsbeiträge")
                                        : QStringLiteral("Erstelle Sonderbeiträge"));
    sepa = ErstelleEinzug(FDatenbank, einzug, ergebnis);
  }
  warten->Schliessen();
  if (!sepa) return false;
  if (const QString bericht = Laufbericht(ergebnis); !bericht.isEmpty()) ZeigeBericht(bericht);
  return Starte(std::move(sepa));
}

QString TfrmSEPA::NeueDateiFragen(const QString& vorschlag) {
  QString name = QDir::current().filePath(vorschlag);
  for (;;) {
    int filter = 0;
    name = DateiDialog(QStringLiteral("SEPA-Lastschriften anlegen"), {kRokFilter, kAlleFilter},
                       QStringLiteral("rok"), name, true, filter);
    if (name.isEmpty()) return QString();
    if (!ZielKonflikt(name).isEmpty()) {  // the open batch, the database or another open input
      Fehler(QStringLiteral("Das Programm konnte die Datei nicht anlegen."));
      continue;
    }
    return name;
  }
}

bool TfrmSEPA::Neu() {
  if (!Verlassen()) return false;
  for (;;) {
    const QString name = NeueDateiFragen(QStringLiteral("Neue Lastschriften"));
    if (name.isEmpty()) return false;
    if (auto sepa = TSepa::Anlegen(name)) {
      sepa->NeueBuchung();
      return Starte(std::move(sepa));
    }
    Fehler(QStringLiteral("Das Programm konnte die Datei nicht anlegen."));
  }
}

bool TfrmSEPA::Oeffnen() {
  if (!Verlassen()) return false;
  int filter = 0;
  const QString name =
      DateiDialog(QStringLiteral("Datei öffnen"), {kRokFilter, kAlleFilter}, QStringLiteral("rok"), QString(), false, filter);
  if (name.isEmpty()) return false;
  auto sepa = TSepa::Oeffne(name);
  if (!sepa) {
    Fehler(QStringLiteral("Das Programm konnte die ausgewähle Datei nicht öffnen.\r\n\r\n"
                          "Entweder ist diese Datei ungültig bzw. beschädigt oder das eingegebene Kennwort ist falsch."));
    return false;
  }
  return Starte(std::move(sepa));
}

bool TfrmSEPA::SpeichernUnter() {
  if (!FSepa || !Verlassen()) return false;
  int filter = 0;
  const QString name = DateiDialog(QStringLiteral("SEPA-Lastschriften speichern unter"), {kRokFilter, kAlleFilter},
                                   QStringLiteral("rok"), QDir::current().filePath(QStringLiteral("Lastschriften")),
                                   true, filter);
  if (name.isEmpty()) return false;
  if (!FSepa->SpeichernUnter(name)) {
    Fehler(QStringLiteral("Diese Datei ist bereits geöffnet. Bitte wählen Sie eine andere Datei."));
    return false;
  }
  Aktualisieren();
  return true;
}

// ---- showing ----------------------------------------------------------------------------

void TfrmSEPA::Aktualisieren() {
  const bool offen = FSepa && FBearbeitung;
  centralWidget()->setEnabled(offen);
  if (!offen) {
    setWindowTitle(QStringLiteral("SEPA-Lastschriftenverwaltung ROK"));
    return;
  }
  setWindowTitle(SepaFenstertitel(FSepa->Dateiname()));
  ZeigeFormular();
}

void TfrmSEPA::ZeigeFormular() {
  const TSepaFormular f = FBearbeitung->Formular();
  FLaedt = true;
  txtName->setText(f.Kontoinhaber);
  txtIBAN->setText(f.IBAN);
  txtMand->setText(f.Mandatsreferenz);
  txtBetr->setText(f.Betrag);
  txtDate->setText(f.Mandatsdatum);
  txtText->setPlainText(QString(f.Verwendungszweck).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  txtKRef->setText(f.Kundenreferenz);
  FLaedt = false;

  IBANAnzeigen();

  const int nummer = FBearbeitung->Nummer(), anzahl = FBearbeitung->Anzahl();
  fraFormular->setTitle(FormularTitel(nummer, anzahl, false));
  lblZweck->setText(ZweckBeschriftung(static_cast<int>(f.Verwendungszweck.size())));
  stbSumme->setText(GesamtbetragText(FSepa->Gesamtbetrag()));
  ZeigeStand(nummer, anzahl, FBearbeitung->HatVorherige(), FBearbeitung->HatNaechste());
}

void TfrmSEPA::IBANAnzeigen() {
  const QString iban = txtIBAN->text().remove(u' ');
  TBank* bank = AktBankverzeichnis();
  txtBank->setText(bank ? bank->BanknameZu(QString(), iban) : QString());
  QPalette farben = txtMand->palette();
  if (TBank::PruefeIBAN(iban, true) != bpOK) farben.setColor(QPalette::Base, QColor(255, 160, 160));
  txtIBAN->setPalette(farben);
}

void TfrmSEPA::FormularGeaendert() {
  if (FLaedt || !FBearbeitung) return;
  FBearbeitung->MarkiereGeaendert();
  fraFormular->setTitle(FormularTitel(FBearbeitung->Nummer(), FBearbeitung->Anzahl(), true));
  lblZweck->setText(ZweckBeschriftung(static_cast<int>(txtText->toPlainText().size())));
}

TSepaFormular TfrmSEPA::FormularAusFeldern() const {
  TSepaFormular f;
  f.Kontoinhaber = txtName->text();
  f.IBAN = txtIBAN->text();
  f.Mandatsreferenz = txtMand->text();
  f.Betrag = txtBetr->text();
  f.Mandatsdatum = txtDate->text();
  f.Verwendungszweck =
      txtText->toPlainText().replace(QStringLiteral("\n"), QStringLiteral("\r\n")).left(SepaFormular::ZweckLaenge);
  f.Kundenreferenz = txtKRef->text();
  return f;
}

bool TfrmSEPA::IBANFragen(const QString& iban) {
  if (TBank* bank = AktBankverzeichnis()) return bank->FrageIBAN(iban, true);
  if (iban.isEmpty()) return true;
  const int code = TBank::PruefeIBAN(iban, true);
  if (code == 0) return true;
  Fehler(BankPruefcodeText(code));
  return false;
}

bool TfrmSEPA::Verlassen() {
  if (!FBearbeitung) return true;
  const bool geaendert = FBearbeitung->Geaendert();
  if (!FBearbeitung->Verlasse(FormularAusFeldern())) return false;
  if (geaendert) ZeigeFormular();  // saved or dropped: the file's state
  return true;
}

int TfrmSEPA::AktuelleNummer() const { return FBearbeitung ? FBearbeitung->Nummer() : 0; }

bool TfrmSEPA::GeheZu(int nummer) {
  if (!FBearbeitung) return false;
  if (!FBearbeitung->GeheZu(nummer, FormularAusFeldern())) {
    // The user stayed on the changed form: the scroll bar goes back, the fields keep the edits.
    SetzePosition(FBearbeitung->Nummer());
    return false;
  }
  Aktualisieren();
  return true;
}

// ---- commands ---------------------------------------------------------------------------

void TfrmSEPA::Naechste() {
  if (FBearbeitung && FBearbeitung->HatNaechste()) GeheZu(FBearbeitung->Nummer() + 1);
}

void TfrmSEPA::Vorherige() {
  if (FBearbeitung && FBearbeitung->HatVorherige()) GeheZu(FBearbeitung->Nummer() - 1);
}

bool TfrmSEPA::Speichern() {
  if (!FBearbeitung || !FBearbeitung->Speichere(FormularAusFeldern())) return false;
  ZeigeFormular();
  return true;
}

bool TfrmSEPA::Hinzufuegen() {
  if (!FBearbeitung) return false;
  const TSepaFormular f = FormularAusFeldern();
  if (!FBearbeitung->Hinzufuegen(f)) return false;
  Aktualisieren();
  txtName->setFocus();
  return true;
}

bool TfrmSEPA::Entfernen() {
  if (!FBearbeitung || !FBearbeitung->Entferne(FormularAusFeldern())) return false;
  Aktualisieren();
  return true;
}

bool TfrmSEPA::FuegeEin(const TMitglied& mitglied) {
  if (!FBearbeitung || !Verlassen()) return false;
  if (!FBearbeitung->FuegeMitgliedEin(mitglied)) return false;
  Aktualisieren();
  return true;
}

bool TfrmSEPA::MitgliedPerNummer() {
  if (!FBearbeitung || !FDatenbank.PruefeRecht(Recht::Beitragseinzug)) return false;
  QString eingabe;
  while (NummerEingabe(eingabe)) {
    bool ok = false;
    const uint nummer = eingabe.trimmed().toUInt(&ok);
    if (!ok || eingabe.trimmed().isEmpty()) {
      Fehler(QStringLiteral("Ungültige Mitgliedsnummer."));
      continue;
    }
    const TMitglied* gefunden = nullptr;
    for (const auto& m : FDatenbank.Mitglieder)
      if (m->Mitgliedsnummer == nummer) gefunden = m.get();
    if (!gefunden) {
      Fehler(QStringLiteral("Mitgliedsnummer ist nicht vorhanden."));
      continue;
    }
    if (FuegeEin(*gefunden)) return true;
  }
  return false;
}

bool TfrmSEPA::AngezeigtesMitgliedEinfuegen() {
  TMitglied* mitglied = AngezeigtesMitglied ? AngezeigtesMitglied() : nullptr;
  return mitglied && FDatenbank.PruefeRecht(Recht::Beitragseinzug) && FuegeEin(*mitglied);
}

bool TfrmSEPA::Stammdaten() {
  if (!FSepa || !Verlassen()) return false;
  TfrmSEPAStammdat dialog(*FSepa, FDatenbank, this);
  return dialog.exec() == QDialog::Accepted;
}

void TfrmSEPA::Sortiere(int schluessel) {
  if (!FSepa || !Verlassen()) return;
  FSepa->Sortiere(schluessel);
  FBearbeitung->Zeige(FBearbeitung->Nummer());
  Aktualisieren();
}

bool TfrmSEPA::Suche(const QString& text, int art) {
  if (!FBearbeitung) return false;
  if (art == int(TSuchart::ErsteZeigen)) return GeheZu(1);
  const int ab = art == int(TSuchart::VonAnfang) ? 1 : FBearbeitung->Nummer() + 1;
  const int gefunden = FSepa->Suche(text, ab);
  return gefunden > 0 && GeheZu(gefunden);
}

bool TfrmSEPA::PruefeBankverbindungen() {
  if (!FSepa || !Verlassen()) return false;
  const TSepaPruefung pruefung = PruefeSepaDatei(*FSepa, FDatenbank);
  if (pruefung.Fehlerfrei()) {
    Meldung(QStringLiteral("Die Datenbank ist in Ordnung!"), mtInformation, kOK, 1);
    return true;
  }
  ZeigeBefunde(pruefung);
  return false;
}

void TfrmSEPA::ZeigeBefunde(const TSepaPruefung& pruefung) {
  auto* tabelle = new TfrmTab(this);
  TTabelle& t = tabelle->Tabelle();
  t.Vorlage.Titel = pruefung.Fenstertitel;
  t.Vereinsname = pruefung.Ueberschrift;
  t.Titelzeilen = pruefung.KopfLinks;
  t.Infozeilen = pruefung.KopfRechts;
  t.SetzeKopf(pruefung.Spalten);
  for (const QString& zeile : pruefung.Zeilen()) t.HaengeZeileAn(zeile.split(QLatin1Char('\t')));
  tabelle->Anzeigen();
  // A table without a database keeps the title it is given.
  tabelle->setWindowTitle(pruefung.Fenstertitel);
}

bool TfrmSEPA::ErzeugeXMLDatei() {
  if (!FSepa || !Verlassen()) return false;
  const TSepaPruefung pruefung = PruefeSepaDatei(*FSepa, FDatenbank);
  if (!pruefung.Fehlerfrei()) {
    ZeigeBefunde(pruefung);
    if (Meldung(QStringLiteral("Die Datenbank beinhaltet Fehler. Fortfahren mit dem Erstellen der XML-Datei?"), mtFrage,
                kJa | kNein, 2) != erJa)
      return false;
  }
  QStringList filter;
  for (const TXmlVersion& v : XmlVersionen()) filter << QString::fromUtf8(v.Bezeichnung) + QStringLiteral(" (*.xml)");
  const QFileInfo rok(FSepa->Dateiname());
  int gewaehlt = -1;
  const QString datei = DateiDialog(QStringLiteral("SEPA-XML-Datei erzeugen"), filter, QStringLiteral("xml"),
                                    rok.dir().filePath(rok.completeBaseName()), true, gewaehlt);
  if (datei.isEmpty() || gewaehlt < 0 || gewaehlt >= XmlVersionen().size()) return false;
  const TXmlVersion& version = XmlVersionen()[gewaehlt];
  if (version.FrstHinweis &&
      Meldung(QStringLiteral("Achtung: OLA unterstützt den Sequenztyp \"Erstlastschrift\" (FRST) nicht mehr, da diese ab "
                             "21.11.2016 mit der neuen SEPA-Version 3.0 entfällt. Es werden alle Lastschriften mit dem "
                             "Typ Einmallastschrift bzw. Folgelastschrift erzeugt, je nachdem, was in den "
                             "SEPA-Stammdaten hinterlegt ist."),
              mtInformation, kOK | kAbbrechen, 1) != erOK)
    return false;
  if (!FSepa->LadeVereinskonto(FDatenbank)) {
    Fehler(QStringLiteral("Konnte das Vereinskonto nicht laden, auf das der Kontoschlüssel in den "
                          "Buchungsstammdaten zeigt."));
    return false;
  }
  const int abbuchung = FrageAbbuchungsdatum(FSepa->AbbuchungsVorschlag(version.Nummer), this);
  if (abbuchung == 0) return false;
  if (!FSepa->ErzeugeXML(FDatenbank, datei, version.Nummer, abbuchung, false)) return false;
  Meldung(XmlBestaetigung(datei, FSepa->AnzahlBuchungen(), FSepa->GesamtCent()), mtInformation);
  return true;
}

bool TfrmSEPA::Drucken() {
  if (!FSepa || !Verlassen()) return false;
  TfrmTabDrucken dialog(FSepa->LiesStammsatz().Beschreibung, FSepa->AnzahlBuchungen(), 0, this);
  dialog.FuerBuchungen();
  if (dialog.exec() != QDialog::Accepted) return false;
  const std::unique_ptr<TDruckziel> ziel = dialog.Ziel();
  const TDruckauswahl& auswahl = dialog.Auswahl();
  return DruckeBuchungen(*ziel, dialog.Titel(), auswahl.Exemplare, auswahl.Von, auswahl.Bis);
}

bool TfrmSEPA::DruckeBuchungen(TDruckziel& ziel, const QString& titel, int exemplare, int von, int bis) {
  if (!FSepa) return false;
  bool abgebrochen = false;
  const QString fehler = DruckeListe(
      ziel,
      [&](const TSeitenrahmen& rahmen) {
        return ErstelleSepaListe(*FSepa, FDatenbank, titel, exemplare, von, bis, rahmen);
      },
      &abgebrochen);
  return MeldeDruckergebnis(fehler, abgebrochen);
}

void TfrmSEPA::ZeigeBankverzeichnis() {
  QString bankleitzahl;
  TBank* bank = AktBankverzeichnis();
  if (bank && bank->SucheBank(QString(), txtIBAN->text().remove(QLatin1Char(' '))))
    bankleitzahl = bank->Bankleitzahl().remove(QLatin1Char(' '));
  ZeigeBankdaten(this, bankleitzahl);
}

// ---- events -----------------------------------------------------------------------------

void TfrmSEPA::SchliesseStapel() {
  FBearbeitung.reset();
  if (FSepa) FSepa->Schliessen();
  FSepa.reset();
  Aktualisieren();
}

void TfrmSEPA::changeEvent(QEvent* ereignis) {
  if (ereignis->type() == QEvent::ActivationChange && isActiveWindow())
    stbDatum->setText(HeuteText());
  QMainWindow::changeEvent(ereignis);
}

// ---- the main menu's entry ------------------------------------------------------------

namespace {
// The window lives from its first use to the end of the run.
QPointer<TfrmSEPA>& SepaFenster() {
  static QPointer<TfrmSEPA> fenster;
  return fenster;
}
}  // namespace

void HoleSepaZurueck() {
  if (TfrmSEPA* fenster = SepaFenster()) fenster->HoleZurueck();
}

bool SepaFensterOffen() { return SepaFenster() && SepaFenster()->isVisible(); }

bool SchliesseSepaFenster() { return !SepaFensterOffen() || SepaFenster()->close(); }

bool ZeigeSepa(QWidget* eltern, TOLA& db, int startmodus, std::function<TMitglied*()> angezeigt,
               std::function<void(bool)> sichtbarkeit) {
  QPointer<TfrmSEPA>& fenster = SepaFenster();
  if (fenster && !fenster->isVisible()) delete fenster;  // a new start may come with another database
  if (!fenster) {
    fenster = new TfrmSEPA(db, eltern);
    fenster->setWindowFlag(Qt::Window);
    if (eltern) {
      fenster->resize(eltern->size());
      fenster->move(eltern->pos() + QPoint(100, 50));
    }
  }
  if (angezeigt) fenster->AngezeigtesMitglied = std::move(angezeigt);
  if (sichtbarkeit) fenster->SichtbarkeitGeaendert = std::move(sichtbarkeit);
  return fenster->Starte(startmodus);
}
