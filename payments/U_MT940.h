#pragma once
// The reader of MT940 account statements as German banks deliver them:
// tagged fields (":20:", ":25:", ":61:", ":86:", ...), the information of
// ":86:" in the structured form of the German banks ("?00" posting text,
// "?20".."?29" and "?60".."?63" purpose with the SEPA keywords EREF+, MREF+,
// CRED+, SVWZ+, "?32"/"?33" name, "?31" account, "?34" return reason).

#include "payments/U_Kontoauszug.h"

bool IstMT940(const QByteArray& daten);
bool LiesMT940(const QByteArray& daten, TKontoauszug& auszug, QString& fehler);
