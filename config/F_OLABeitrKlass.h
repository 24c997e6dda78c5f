#pragma once
// "Beitragsklasse bearbeiten": a contribution class with up to seven age
// classes or one family contribution. The rules live in
// TBeitragsklassenformular; the window moves values between its controls
// and the form.

#include "config/U_StammdatenformularKlassen.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QWidget;

class TfrmOLABeitrKlass : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmOLABeitrKlass(TBeitragsklassenformular& formular, QWidget* eltern = nullptr);

  void Laden();
  void LeseWerte();
  void accept() override;

  QLineEdit *txtSchl, *txtBez;
  QRadioButton *optAltersklassen, *optFamilie;
  QSpinBox* txtAnzahl;
  QStackedWidget* Seiten;
  struct TZeile {
    QWidget* Zeile;
    QLineEdit* Von;
    QSpinBox* Bis;
    QLineEdit *Zweck, *Betrag;
  };
  std::array<TZeile, Stammdatenformular::MaxAltersklassen> Zeilen;
  QLineEdit *txtFamZweck, *txtFamBetrag;
  QCheckBox *kntrFest, *kntrHoechst;
  QSpinBox *txtZahl, *txtErwAlter;
  QComboBox* cboTeil;
  QCheckBox* kntrFaktor;
  QPushButton *befInfo, *befOK, *befAbbrechen;

 protected:
  void showEvent(QShowEvent* ereignis) override;

 private:
  QWidget* BaueAltersklassen();
  QWidget* BaueFamilie();
  void ArtGewaehlt();
  void AnzahlGeaendert();
  void BisGeaendert(int zeile);

  TBeitragsklassenformular& Formular;
};

// Edits the class in place; true when confirmed. A class without a key is
// offered as new ("Beitragsklasse hinzufügen").
bool BearbeiteBeitragsklasse(QWidget* eltern, TOLA& datenbank, TBtrKlasse& klasse);
