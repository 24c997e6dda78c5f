// German throughout: Qt's own texts (message box buttons, key names in the
// menus) come from the installed German translation, and a label with an
// access key ("&Zeilen von:") always leads to a field, so that no "&"
// shows as a character.
//
// With OLA_SCHAUBILD=meldung or dateidialog the test "Schaubild" shows a
// question of the program or Qt's file dialog for OLA_SCHAUBILD_SEKUNDEN
// seconds (default 6), for scripts/screenshots.

#include "base/F_Allgemein.h"
#include "base/U_Interaktion.h"
#include "lists/F_TabelleDrucken.h"
#include "shell/F_Interaktion.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A label text with an access key: one "&" not doubled.
bool HatKuerzel(const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] != u'&') continue;
    if (i + 1 < text.size() && text[i + 1] == u'&') {
      ++i;
      continue;
    }
    return true;
  }
  return false;
}

// Every visible label with an access key names a field to go to.
void PruefeKuerzel(const QWidget& fenster) {
  for (const QLabel* label : fenster.findChildren<QLabel*>()) {
    if (!label->isVisibleTo(&fenster) || !HatKuerzel(label->text())) continue;
    EXPECT_NE(label->buddy(), nullptr) << label->text().toStdString();
  }
}

TEST(Deutsch, QtTexteUndTastennamen) {
  ASSERT_TRUE(DeutscheQtTexteLaden()) << "qt6-translations-l10n fehlt";
  struct Fall {
    QKeySequence taste;
    const char* text;
  };
  for (const Fall& f : {Fall{QKeySequence(Qt::CTRL | Qt::Key_S), "Strg+S"},
                        Fall{QKeySequence(Qt::CTRL | Qt::Key_PageUp), "Strg+Bild auf"},
                        Fall{QKeySequence(Qt::Key_PageDown), "Bild ab"},
                        Fall{QKeySequence(Qt::SHIFT | Qt::Key_Delete), "Umschalt+Entf"}})
    EXPECT_EQ(f.taste.toString(QKeySequence::NativeText), QString::fromUtf8(f.text));

  // The buttons of Qt's own dialogs.
  QDialogButtonBox knoepfe(QDialogButtonBox::Cancel | QDialogButtonBox::Yes | QDialogButtonBox::No |
                           QDialogButtonBox::Save);
  EXPECT_EQ(knoepfe.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Abbrechen"));
  EXPECT_EQ(knoepfe.button(QDialogButtonBox::Yes)->text().remove(u'&'), QStringLiteral("Ja"));
  EXPECT_EQ(knoepfe.button(QDialogButtonBox::No)->text().remove(u'&'), QStringLiteral("Nein"));
  EXPECT_EQ(knoepfe.button(QDialogButtonBox::Save)->text().remove(u'&'), QStringLiteral("Speichern"));

  // A menu entry shows its shortcut with the German key names.
  QMenu menue;
  QAction* eintrag = menue.addAction(QStringLiteral("Vorherige Seite"));
  eintrag->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageUp));
  EXPECT_EQ(eintrag->shortcut().toString(QKeySequence::NativeText), QStringLiteral("Strg+Bild auf"));
}

TEST(Deutsch, KuerzelNurMitZielfeld) {
  TfrmTabDrucken drucken(QStringLiteral("Liste"), 10, 0);
  PruefeKuerzel(drucken);
  drucken.FuerBuchungen();
  PruefeKuerzel(drucken);
}

TEST(Deutsch, Schaubild) {
  const QByteArray art = qgetenv("OLA_SCHAUBILD");
  if (art != "meldung" && art != "dateidialog") GTEST_SKIP() << "nur für scripts/screenshots";
  const int sekunden = qEnvironmentVariableIntValue("OLA_SCHAUBILD_SEKUNDEN");
  DeutscheQtTexteLaden();
  std::unique_ptr<QDialog> fenster;
  if (art == "meldung") {
    fenster = MeldungsfensterBauen(QStringLiteral("Die Datei wurde geändert.\nSollen die Änderungen gespeichert werden?"),
                                   mtFrage, kJa | kNein | kAbbrechen, 1);
  } else {
    auto dialog = std::make_unique<QFileDialog>(nullptr, QStringLiteral("Datei öffnen"), QDir::tempPath(),
                                                QStringLiteral("OLA-Dateien (*.ola);;Alle Dateien (*.*)"));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    fenster = std::move(dialog);
  }
  fenster->show();
  fenster->move(40, 40);
  QTest::qWait((sekunden > 0 ? sekunden : 6) * 1000);
}

}  // namespace
