#pragma once
// Typing in window tests as a keyboard with any layout does: every character
// arrives as a key event to the widget, letters outside ASCII (ı, Ł, ş) with
// their text, as a German, Turkish or Polish layout delivers them.

#include <QString>
#include <QWidget>
#include <QtTest/QTest>

inline void TippeText(QWidget* feld, const QString& text) {
  for (const QChar c : text) {
    if (c.unicode() < 0x80)
      QTest::keyClick(feld, c.toLatin1());
    else
      QTest::sendKeyEvent(QTest::Click, feld, Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
}
