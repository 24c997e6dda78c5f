/*
 * Runs an update check and reports its result. PruefeUpdate asks TUpdatePruefung for a result,
 * closes the wait window, then shows either the "up to date" message (only when not silent) or,
 * after a download, a small window with the text and a button that opens the installer's folder.
 * The result code goes back to the caller unchanged.
 */
#include "shell/F_Update.h"

#include "base/U_Interaktion.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

TfrmUpdate::TfrmUpdate(const TVersion& neueste, const QString& installer, QWidget* eltern) : QDialog(eltern) {
  setWindowTitle(QStringLiteral("Neue OLA-Ausgabe"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  auto* haupt = new QVBoxLayout(this);
  // The text comes with CRLF line ends; they become plain line feeds for the label.
  auto* text = new QLabel(UpdateHeruntergeladenText(neueste, installer).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), this);
  text->setWordWrap(true);
  text->setTextInteractionFlags(Qt::TextSelectableByMouse);
  haupt->addWidget(text);
  auto* knoepfe = new QHBoxLayout;
  knoepfe->addStretch();
  auto* ordner = new QPushButton(QStringLiteral("Ordner öffnen"), this);
  ordner->setToolTip(QStringLiteral("Zeigt den Ordner mit der geprüften Setup-Datei"));
  ordner->setAutoDefault(false);
  // The folder is computed once and captured by value, so the button depends on no dialog state.
  const QString pfad = QFileInfo(installer).absolutePath();
  connect(ordner, &QPushButton::clicked, this, [pfad] { QDesktopServices::openUrl(QUrl::fromLocalFile(pfad)); });
  knoepfe->addWidget(ordner);
  auto* schliessen = new QPushButton(QStringLiteral("Schließen"), this);
  schliessen->setDefault(true);
  connect(schliessen, &QPushButton::clicked, this, &QDialog::accept);
  knoepfe->addWidget(schliessen);
  haupt->addLayout(knoepfe);
  setMinimumWidth(480);
}

int PruefeUpdate(QWidget* eltern, bool stumm) {
  TUpdatePruefung pruefung;
  const int ergebnis = pruefung.Pruefe(!stumm);
  // Closed in every case, before any message or window opens.
  WartenSchliessen();
  if (ergebnis == upAktuell && !stumm) Meldung(UpdateAktuellText(pruefung.Laufend), mtInformation);
  // Every other result shows nothing here; the caller sees it only in the return value.
  if (ergebnis == upHeruntergeladen) {
    TfrmUpdate fenster(pruefung.Neueste, pruefung.Installer, eltern);
    fenster.exec();
  }
  return ergebnis;
}
