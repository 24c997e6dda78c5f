/*
 * Shows the text from Versionsgeschichte in a read-only, unwrapped text area with a single close
 * button.
 */
#include "shell/F_VersionInfo.h"

#include "base/F_Knopfzeile.h"
#include "shell/U_Dateiinfo.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmVersionInfo::TfrmVersionInfo(QWidget* eltern) : QDialog(eltern) {
  setObjectName(QStringLiteral("frmVersionInfo"));
  setWindowTitle(QStringLiteral("Versionsinfo"));
  setSizeGripEnabled(true);

  txtVersionen = new QPlainTextEdit;
  txtVersionen->setObjectName(QStringLiteral("txtVersionen"));
  txtVersionen->setReadOnly(true);
  txtVersionen->setLineWrapMode(QPlainTextEdit::NoWrap);
  txtVersionen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The history is joined with CRLF; the CRs are removed before display.
  txtVersionen->setPlainText(QString(Versionsgeschichte()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));

  befSchliessen = new QPushButton(QStringLiteral("Schließen"));
  befSchliessen->setObjectName(QStringLiteral("befSchliessen"));
  befSchliessen->setDefault(true);
  connect(befSchliessen, &QPushButton::clicked, this, &QDialog::accept);
  // Escape rejects the dialog, which is what a cancel button does too.

  auto* knoepfe = Knopfzeile({befSchliessen});
  auto* layout = new QVBoxLayout(this);
  // Stretch 1 gives all extra height to the text when the window is resized.
  layout->addWidget(txtVersionen, 1);
  layout->addLayout(knoepfe);
  resize(560, 360);
}
