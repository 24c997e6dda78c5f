#include "config/F_EinstellungenSchrift.h"

#include "base/F_Allgemein.h"
#include "base/U_Einstellungen.h"
#include "config/U_Einstellungsformular.h"
#include "base/U_Schrift.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

struct TFarbe {
  const char* Name;
  quint32 Wert;  // 0x00BBGGRR
};
constexpr TFarbe kFarben[] = {
    {"Schwarz", 0x000000}, {"Kastanienbraun", 0x000080}, {"Grün", 0x008000},  {"Olivgrün", 0x008080},
    {"Marineblau", 0x800000}, {"Lila", 0x800080},        {"Blaugrün", 0x808000}, {"Grau", 0x808080},
    {"Silber", 0xC0C0C0}, {"Rot", 0x0000FF},              {"Hellgrün", 0x00FF00}, {"Gelb", 0x00FFFF},
    {"Blau", 0xFF0000},   {"Fuchsie", 0xFF00FF},          {"Aqua", 0xFFFF00},     {"Weiß", 0xFFFFFF},
};

QColor AlsFarbe(quint32 wert) { return QColor(wert & 0xFF, (wert >> 8) & 0xFF, (wert >> 16) & 0xFF); }

QIcon Farbfeld(quint32 wert) {
  QPixmap feld(16, 16);
  feld.fill(AlsFarbe(wert));
  QPainter(&feld).drawRect(0, 0, 15, 15);
  return QIcon(feld);
}

}  // namespace

TFarbBox::TFarbBox(QWidget* eltern) : QComboBox(eltern) {
  for (const TFarbe& f : kFarben) addItem(Farbfeld(f.Wert), QString::fromUtf8(f.Name), f.Wert);
}

quint32 TFarbBox::Farbwert() const { return currentData().toUInt(); }

void TFarbBox::SetzeFarbwert(quint32 wert) {
  wert &= 0xFFFFFF;
  int i = findData(wert);
  if (i < 0) {
    const int eigen = findText(QStringLiteral("Benutzerdefiniert"));
    if (eigen >= 0) removeItem(eigen);
    addItem(Farbfeld(wert), QStringLiteral("Benutzerdefiniert"), wert);
    i = count() - 1;
  }
  setCurrentIndex(i);
}

TfrmSchrift::TfrmSchrift(QWidget* eltern) : QDialog(eltern) {
  setWindowTitle(QStringLiteral("Schriftarten einstellen"));
  lstElemente = new QListWidget;
  for (const TSchriftelement& e : Schriftelemente()) {
    auto* eintrag = new QListWidgetItem(lstElemente);
    if (e.Trenner) {
      eintrag->setFlags(Qt::NoItemFlags);
      eintrag->setSizeHint(QSize(10, 8));
      auto* linie = new QFrame;
      linie->setFrameShape(QFrame::HLine);
      lstElemente->setItemWidget(eintrag, linie);
    } else if (e.Nummer == 0) {
      eintrag->setText(e.Bezeichnung);
      QFont fett = lstElemente->font();
      fett.setBold(true);
      eintrag->setFont(fett);
    } else {
      eintrag->setText(QStringLiteral("     ") + e.Bezeichnung);
    }
  }

  cboName = new QComboBox;
  QStringList namen = QFontDatabase::families();
  namen.sort(Qt::CaseInsensitive);
  cboName->addItems(namen);
  cboGroesse = new QComboBox;
  for (int g : Schriftgroessen()) cboGroesse->addItem(QString::number(g), g);
  cboFarbe = new TFarbBox;
  kntrFett = new QCheckBox(QStringLiteral("&Fett"));
  kntrKursiv = new QCheckBox(QStringLiteral("K&ursiv"));
  kntrUnterstrichen = new QCheckBox(QStringLiteral("U&nterstrichen"));
  txtMuster = new QLineEdit;
  bezHinweis = new QLabel(QStringLiteral("Bitte wählen Sie ein Element aus!"));
  befSchliessen = new QPushButton(QStringLiteral("Sch&ließen"));

  grpSchrift = new QGroupBox(QStringLiteral("&Schrift"));
  auto* s = new QFormLayout(grpSchrift);
  s->addRow(QStringLiteral("Name:"), cboName);
  s->addRow(QStringLiteral("Größe:"), cboGroesse);
  s->addRow(QStringLiteral("Farbe:"), cboFarbe);
  auto* stile = new QHBoxLayout;
  for (QCheckBox* k : {kntrFett, kntrKursiv, kntrUnterstrichen}) stile->addWidget(k);
  s->addRow(stile);
  grpMuster = new QGroupBox(QStringLiteral("&Muster"));
  (new QVBoxLayout(grpMuster))->addWidget(txtMuster);
  auto* rechts = new QVBoxLayout;
  rechts->addWidget(bezHinweis);
  rechts->addWidget(grpSchrift);
  rechts->addWidget(grpMuster);
  rechts->addStretch();
  rechts->addWidget(befSchliessen, 0, Qt::AlignRight);
  auto* rahmen = new QHBoxLayout(this);
  rahmen->addWidget(lstElemente);
  rahmen->addLayout(rechts, 1);
  grpSchrift->hide();
  grpMuster->hide();

  connect(befSchliessen, &QPushButton::clicked, this, &QDialog::accept);
  connect(lstElemente, &QListWidget::currentRowChanged, this, &TfrmSchrift::ElementGewaehlt);
  connect(cboName, &QComboBox::currentIndexChanged, this, &TfrmSchrift::MusterAktualisieren);
  connect(cboGroesse, &QComboBox::currentIndexChanged, this, &TfrmSchrift::MusterAktualisieren);
  connect(cboFarbe, &QComboBox::currentIndexChanged, this, &TfrmSchrift::MusterAktualisieren);
  for (QCheckBox* k : {kntrFett, kntrKursiv, kntrUnterstrichen})
    connect(k, &QCheckBox::toggled, this, &TfrmSchrift::MusterAktualisieren);
  lstElemente->setCurrentRow(1);
}

void TfrmSchrift::ElementGewaehlt(int zeile) {
  const auto& elemente = Schriftelemente();
  if (zeile < 0 || zeile >= static_cast<int>(elemente.size())) return;
  const TSchriftelement& e = elemente[static_cast<size_t>(zeile)];
  if (e.Nummer <= 100) {
    grpSchrift->hide();
    grpMuster->hide();
    bezHinweis->show();
    return;
  }
  Speichern();
  FElement = e.Nummer;
  txtMuster->setEnabled(false);
  const TSchriftAngabe angabe = SchriftAngabeLesen(EinstellungLesen(static_cast<quint16>(e.Nummer)));
  QFont schrift;
  QColor farbe;
  SchriftLesen(e.Nummer - 100, schrift, &farbe);
  txtMuster->setFont(schrift);
  QPalette palette = txtMuster->palette();
  palette.setColor(QPalette::Text, farbe);
  txtMuster->setPalette(palette);
  cboName->setCurrentIndex(cboName->findText(angabe.Name, Qt::MatchFixedString));
  cboGroesse->setCurrentIndex(cboGroesse->findData(angabe.Groesse));
  cboFarbe->SetzeFarbwert(angabe.Farbe);
  kntrFett->setChecked(angabe.Fett);
  kntrKursiv->setChecked(angabe.Kursiv);
  kntrUnterstrichen->setChecked(angabe.Unterstrichen);
  txtMuster->setEnabled(true);
  txtMuster->setText(e.Muster);
  grpSchrift->show();
  grpMuster->show();
  bezHinweis->hide();
}

void TfrmSchrift::MusterAktualisieren() {
  if (!txtMuster->isEnabled()) return;
  QFont schrift = txtMuster->font();
  if (cboName->currentIndex() >= 0) schrift.setFamily(cboName->currentText());
  // A stored size that the box does not offer stays as it was.
  if (cboGroesse->currentIndex() >= 0) schrift.setPointSize(cboGroesse->currentData().toInt());
  schrift.setBold(kntrFett->isChecked());
  schrift.setItalic(kntrKursiv->isChecked());
  schrift.setUnderline(kntrUnterstrichen->isChecked());
  txtMuster->setFont(schrift);
  QPalette palette = txtMuster->palette();
  palette.setColor(QPalette::Text, AlsFarbe(cboFarbe->Farbwert()));
  txtMuster->setPalette(palette);
}

void TfrmSchrift::Speichern() {
  if (FElement == 0) return;
  const QFont& schrift = txtMuster->font();
  TSchriftAngabe angabe;
  angabe.Name = schrift.family();
  angabe.Groesse = schrift.pointSize();
  angabe.Farbe = cboFarbe->Farbwert();
  angabe.Fett = schrift.bold();
  angabe.Kursiv = schrift.italic();
  angabe.Unterstrichen = schrift.underline();
  EinstellungSchreiben(static_cast<quint16>(FElement), SchriftAngabeText(angabe));
}

void TfrmSchrift::done(int ergebnis) {
  Speichern();
  QDialog::done(ergebnis);
}
