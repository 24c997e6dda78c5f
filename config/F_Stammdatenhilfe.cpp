#include "config/F_Stammdatenhilfe.h"

#include "config/U_Stammdatenformular.h"
#include "base/U_Zeichensatz.h"

#include <QLineEdit>
#include <QSpinBox>

namespace {

// Rewrites what the user typed, keeping the cursor where it was.
template <class F>
void Umschreiben(QLineEdit* feld, F umschreiben) {
  QObject::connect(feld, &QLineEdit::textEdited, feld, [feld, umschreiben](const QString& text) {
    const QString neu = umschreiben(text);
    if (neu == text) return;
    const int position = feld->cursorPosition();
    feld->setText(neu);
    feld->setCursorPosition(position);
  });
}

}  // namespace

namespace Stammdatenhilfe {

QLineEdit* Eingabe(const QString& name, int laenge, QWidget* eltern) {
  auto* feld = new QLineEdit(eltern);
  feld->setObjectName(name);
  feld->setMaxLength(laenge);
  return feld;
}

QLineEdit* Schluesselfeld(const QString& name, QWidget* eltern) {
  QLineEdit* feld = Eingabe(name, Stammdatenformular::MaxSchluessellaenge, eltern);
  feld->setFixedWidth(70);
  Umschreiben(feld, [](const QString& text) { return Cp1252::Gross(text); });
  return feld;
}

QLineEdit* Datumsfeld(const QString& name, int laenge, QWidget* eltern) {
  QLineEdit* feld = Eingabe(name, laenge, eltern);
  feld->setFixedWidth(100);
  Umschreiben(feld, [](const QString& text) { return Stammdatenformular::DatumsEingabe(text); });
  return feld;
}

QSpinBox* Zahlfeld(const QString& name, int von, int bis, QWidget* eltern) {
  auto* feld = new QSpinBox(eltern);
  feld->setObjectName(name);
  feld->setRange(von, bis);
  feld->setMaximumWidth(80);
  return feld;
}

}  // namespace Stammdatenhilfe
