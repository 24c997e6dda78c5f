#pragma once
// Small control makers shared by the club master data windows.

#include <QString>

class QLineEdit;
class QSpinBox;
class QWidget;

namespace Stammdatenhilfe {
// A line edit with a name and a length limit.
QLineEdit* Eingabe(const QString& name, int laenge, QWidget* eltern);
// A key field: at most five characters, typed letters become upper case.
QLineEdit* Schluesselfeld(const QString& name, QWidget* eltern);
// A date field: a typed "," becomes ".".
QLineEdit* Datumsfeld(const QString& name, int laenge, QWidget* eltern);
QSpinBox* Zahlfeld(const QString& name, int von, int bis, QWidget* eltern);
}  // namespace Stammdatenhilfe
