#pragma once
// The reader of camt.053 (account statement) and camt.054 (debit and credit
// notification), every version: elements are found by their local names,
// so the namespaces of .001.02 to .001.13 all read alike.

#include "payments/U_Kontoauszug.h"

// True when the bytes look like a camt document (an XML root "Document").
bool IstCamt(const QByteArray& daten);
bool LiesCamt(const QByteArray& daten, TKontoauszug& auszug, QString& fehler);
