#pragma once
// Input helpers the list windows share: fields that turn what is typed into
// capitals, and date or number fields in which a comma becomes a full stop.

class QLineEdit;

// Every edit is converted to capitals (code-page letter pairs); the cursor stays.
void Grossschreibung(QLineEdit* feld);
// A typed "," becomes ".".
void KommaAlsPunkt(QLineEdit* feld);
