#pragma once
// What the table print dialog asks for, checked before anything is printed:
// the row range, the number of copies and the scaling choice, read from
// the texts the user typed. Nothing here throws; a bad entry gives a
// message text.

#include <QString>

struct TDruckauswahl {
  int Von = 1;
  int Bis = 1;
  int Exemplare = 1;
};

inline constexpr int MaxExemplare = 100;

// Reads von, bis and the copies. Empty result: the entries are valid and
// stored in auswahl; otherwise the message to show (auswahl unchanged).
// zeilen is the number of data rows of the table.
QString PruefeDruckauswahl(const QString& von, const QString& bis, const QString& exemplare, int zeilen,
                           TDruckauswahl& auswahl);

// The scaling radio buttons of the dialog, in order.
enum TDruckSkalierung : int { dsKeine = 0, dsVerkleinern = 1, dsAnpassen = 2 };
// The button the template's print bits preset (0x04, 0x10, 0x08; shrink
// when none is set).
int DruckSkalierungAus(quint8 optionen);
// The print bits with 0x04, 0x08 and 0x10 replaced by the chosen one.
quint8 MitDruckSkalierung(quint8 optionen, int wahl);
