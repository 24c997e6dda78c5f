#pragma once
// Bank information window: shows what the bank directory knows about one
// bank code.
#include <QString>

class QWidget;

// Shows the window modally for the given bank code ("00000000" when empty).
void ZeigeBankdaten(QWidget* eltern, const QString& bankleitzahl = QString());
