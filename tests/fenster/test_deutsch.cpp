// German throughout: Qt's own texts (message box buttons, key names in the
// menus) come from the installed German translation, and a label with an
// access key ("&Zeilen von:") always leads to a field, so that no "&"
// shows as a character.

#include "base/F_Allgemein.h"
#include "lists/F_TabelleDrucken.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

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

}  // namespace
