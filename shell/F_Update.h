#pragma once
// The update check of the menu, the settings window and the start: runs the
// check with the wait window, shows "up to date" on demand and announces a
// verified download in a small window that can show its folder.

#include "shell/U_Update.h"

#include <QDialog>

class QWidget;

// The announcement of a downloaded and verified installer.
class TfrmUpdate : public QDialog {
 public:
  TfrmUpdate(const TVersion& neueste, const QString& installer, QWidget* eltern = nullptr);
};

// stumm = the automatic check at start-up (only when due, no "up to date"
// message). Returns the TUpdateErgebnis; the program goes on in every case.
int PruefeUpdate(QWidget* eltern, bool stumm);
