#pragma once
// The font window "Schriftarten einstellen" and the colour box it shares
// with the settings window.

#include <QComboBox>
#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// A colour box with the standard colours, named; a value outside them is
// added as "Benutzerdefiniert". Values are decimal colour values with red in
// the low byte.
class TFarbBox : public QComboBox {
 public:
  explicit TFarbBox(QWidget* eltern = nullptr);
  quint32 Farbwert() const;
  void SetzeFarbwert(quint32 wert);
};

class TfrmSchrift : public QDialog {
 public:
  explicit TfrmSchrift(QWidget* eltern = nullptr);

  QListWidget* lstElemente;
  QGroupBox *grpSchrift, *grpMuster;
  QComboBox *cboName, *cboGroesse;
  TFarbBox* cboFarbe;
  QCheckBox *kntrFett, *kntrKursiv, *kntrUnterstrichen;
  QLineEdit* txtMuster;
  QLabel* bezHinweis;
  QPushButton* befSchliessen;

  // The setting of the element being edited (0 = none yet).
  int AktElement() const { return FElement; }
  void ElementGewaehlt(int zeile);

  void done(int ergebnis) override;

 private:
  int FElement = 0;
  void Speichern();
  void MusterAktualisieren();
};
