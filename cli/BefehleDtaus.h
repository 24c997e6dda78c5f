#pragma once
// ola-cli commands around domestic debit and credit batches (.lsv/.gsv):
// "dtaus zeige", "dtaus summe".
void RegistriereDtausBefehle();
