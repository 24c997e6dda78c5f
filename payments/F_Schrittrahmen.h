#pragma once
// The frame of the step-by-step dialogs (contribution collection, invoices):
// the bold step caption on top, the pages below it and the row "Zurück",
// "Weiter" (default), "Abbrechen". The dialog connects the buttons.

class QDialog;
class QLabel;
class QPushButton;
class QStackedWidget;

struct TSchrittrahmen {
  QLabel* Schritt;
  QStackedWidget* Seiten;
  QPushButton* Zurueck;
  QPushButton* Weiter;
  QPushButton* Abbrechen;
};

// Lays the frame out in the dialog (which must not have a layout yet).
TSchrittrahmen BaueSchrittrahmen(QDialog* dialog);
