#pragma once
// Business days of the euro payment system (TARGET2): every day but
// Saturday, Sunday, 1 January, Good Friday, Easter Monday, 1 May, 25 and
// 26 December. Direct debits are collected on such days only.
//
// Days are day numbers as in shell/U_Datum.h. The member program does not
// link the calendar program's holiday code, so Easter is computed here.

// Easter Sunday of a Gregorian year (day number).
int OstersonntagTag(int jahr);
bool IstGeschaeftstag(int tag);
// The day itself when it is a business day, else the next one.
int NaechsterGeschaeftstag(int tag);
// The last day a collection may be asked for: one year after today.
int SpaetesterEinzugstag(int heute);
