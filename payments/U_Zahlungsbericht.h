#pragma once
// The report of the payment check: how the total of a run splits over the
// contribution classes and their age classes. Reads the run totals the last
// payment run left in the master data; each line holds up to four columns
// separated by ";" (description, absolute, relative, balance).

#include <QString>
#include <QStringList>

class TStammdaten;

// The report lines; empty when the total is not above 0 or no member was
// counted. A line "-" stands for a rule, an empty line for a gap.
QStringList ZahlungsberichtZeilen(const TStammdaten& stammdaten);

// A share in percent with one decimal and the decimal comma: "12,5 %".
QString ProzentText(double prozent);
// The balance of a part: how far its share of the total lies above or
// below its share of the members, "+3,2 %", "-1,0 %" or "0,0 %".
// 0,0 % when the part has no members.
QString BalanceText(double summe, int anzahl, double gesamtsumme, int gesamtanzahl);
