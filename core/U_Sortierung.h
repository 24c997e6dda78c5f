#pragma once
// Comparing members by a sort-key list: column ids of the column catalogue,
// compared key by key; a negative id sorts that key descending. The member
// list is sorted with TOLA::Sortiere, table rows with the same comparison.

#include <QString>

#include <vector>

class TMitglied;

// -1, 0 or 1: the first key that differs decides; ids that are no sort key
// compare equal. datum is the reference date of ages and years (0: the
// Stichtag of a's database, today without one).
int Vergleiche(const TMitglied& a, const TMitglied& b, const std::vector<int>& schluessel, qint32 datum);

// True for a column id that compares members (its absolute value).
bool IstSortierbar(int spalte);
