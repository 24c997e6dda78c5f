/*
 * Attaches text conversions to line edits. They run on every user edit, rewrite the text when it
 * changes and put the cursor back where it was.
 */
#include "lists/F_Eingabefelder.h"

#include "base/U_Zeichensatz.h"

#include <QLineEdit>

namespace {

template <class TUmwandlung>
void BeimTippen(QLineEdit* feld, TUmwandlung umwandeln) {
  // textEdited fires only for user edits, not for setText, so the rewrite does not trigger itself.
  // The cursor is restored because setText moves it to the end.
  QObject::connect(feld, &QLineEdit::textEdited, feld, [feld, umwandeln](const QString& text) {
    const QString neu = umwandeln(text);
    if (neu == text) return;
    const int cursor = feld->cursorPosition();
    feld->setText(neu);
    feld->setCursorPosition(cursor);
  });
}

}  // namespace

void Grossschreibung(QLineEdit* feld) {
  BeimTippen(feld, [](const QString& text) { return Cp1252::Gross(text); });
}

void KommaAlsPunkt(QLineEdit* feld) {
  BeimTippen(feld, [](QString text) { return text.replace(QLatin1Char(','), QLatin1Char('.')); });
}
